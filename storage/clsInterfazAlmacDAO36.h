#pragma once
// The storage interface: one object per open database file. Programs open
// their databases and run every action statement through it; components
// that only read are handed the object or its open database (Dtb).
//
// Reads deliver rows as keyed collections of value texts (see clsSGBD.h):
//   booRecuperarDatos     distinct rows, values by position, trimmed
//   booRecuperarDatosSQL  every row, keyed by column name when asked, trimmed
//   booObtenerDatosQuery  a stored query's rows, keyed by column, untrimmed
//   booCargarColeccion    at most n rows, keyed by upper-case column, untrimmed
// Each answers False on failure, after the boxes of the step that failed.
// Values are bound to the statements, never pasted into them.
#include "clsSGBD.h"
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace storage {

class clsInterfazAlmacDAO36 : public vb::Object {
public:
    clsInterfazAlmacDAO36() = default;
    ~clsInterfazAlmacDAO36() override;
    clsInterfazAlmacDAO36(const clsInterfazAlmacDAO36&) = delete;
    clsInterfazAlmacDAO36& operator=(const clsInterfazAlmacDAO36&) = delete;

    // The open database; empty after creation and after CerrarBD.
    const std::shared_ptr<jet::Database>& Dtb() const { return Dtb_; }
    void setDtb(std::shared_ptr<jet::Database> p_Dtb) { Dtb_ = std::move(p_Dtb); }

    // Runs one action statement. On failure, with p_booMensajeError, the box
    // "Error de grabación en Base de Datos " shows "Error <n>", an empty line
    // and the statement; a duplicate key (3022) only with p_booMensajeSiDuplicado.
    bool booEjecutarSQL(const QString& p_strSQL, bool p_booMensajeError = true,
                        bool p_booMensajeSiDuplicado = false);
    // The same with values bound to the statement's "?" in order; the box
    // shows p_strSQLMensaje (the statement as people read it) when given.
    bool booEjecutarSQL(const QString& p_strSQL, const jet::Params& p_Parametros, bool p_booMensajeError = true,
                        bool p_booMensajeSiDuplicado = false, const QString& p_strSQLMensaje = QString());
    // True when the last booEjecutarSQL failed with a duplicate key.
    bool booClaveDuplicada() const { return SGBD_.booClaveDuplicada(); }
    // Rows the last booEjecutarSQL changed.
    qint32 lngFilasAfectadas() const { return SGBD_.lngFilasAfectadas(); }
    // The last booEjecutarSQL's failure: its number (0 = none) and the
    // engine's description.
    qint32 lngUltimoError() const { return SGBD_.lngUltimoError(); }
    const QString& strDescripcionUltimoError() const { return SGBD_.strDescripcionUltimoError(); }

    // Opens p_strBD into Dtb (closing what Dtb held first). A shared open that
    // fails asks "Base de Datos" with Retry and Cancel; an exclusive one fails
    // silently, for its caller to report.
    bool booConectar(const QString& p_strBD, bool p_booExclusivo, bool p_booSoloLectura);

    // Whether the file can be opened exclusively now, asking Retry / Cancel
    // while it cannot. True and not cancelled: it can; True and cancelled:
    // another user has it and the user gave up; False: it cannot be opened.
    bool booModoExclusivo(const QString& p_strBD, bool& p_booCancel);

    // Adds the code list p_strNombre (upper case, trimmed) to p_Listas: one
    // entry {CODIGO, DES_CAS, DES_EUS} per distinct row of p_strTabla, keyed
    // "K_" + code, or "K_" + order value when p_booKeyOrden (then sorted by it).
    bool booAgregarLista(const QString& p_strNombre, const QString& p_strCampoCodigo, bool p_booCodigoNumerico,
                         const QString& p_strCampoDesCas, const QString& p_strCampoDesEus,
                         const QString& p_strCampoOrden, const QString& p_strTabla, vb::Collection& p_Listas,
                         bool p_booKeyOrden);

    bool booRecuperarDatosSQL(const QString& p_strSQL, vb::Collection& p_Datos, bool p_booIndexar = false);
    // The same with values bound to the statement's "?" in order.
    bool booRecuperarDatosSQL(const QString& p_strSQL, const jet::Params& p_Parametros, vb::Collection& p_Datos,
                              bool p_booIndexar = false);

    // Runs the stored query with its parameter items {PARAMETRO, VALOR}.
    bool booObtenerDatosQuery(const QString& p_strNombreQuery, const vb::Collection& p_colParametrosQuery,
                              vb::Collection& p_colResultado);

    // The distinct rows of the named columns of the named tables that meet
    // every condition item {CAMPO, TIPO, VALOR}, ordered by the order columns.
    bool booRecuperarDatos(vb::Collection& p_Campos, vb::Collection& p_Tablas, vb::Collection& p_Opciones,
                           vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos);

    // Closes the database held in Dtb and empties Dtb.
    void CerrarBD();

    // Checks that every table (or stored query) and column of the design
    // description exists; consumes the description up to the first failure.
    bool booValidarDiseñoBaseDatos(vb::Collection& p_Diseño);

    // The rows of a SELECT, a table or a stored query, at most p_lngMaximo (all when 0 or less).
    bool booCargarColeccion(vb::Collection& p_Col, const QString& p_strSQL, qint32 p_lngMaximo);

    // Several statements that save one thing run in one transaction.
    // No box: False when the engine refused.
    bool booIniciarTransaccion();
    bool booConfirmarTransaccion();
    bool booDeshacerTransaccion();

    // The condition text of booRecuperarDatos, as people read it:
    // [CAMPO]=VALOR joined by " AND ", texts quoted with inner quotes doubled.
    // Box "Construir Where" when an item cannot be read or a "NUMERICO"
    // value is not a number.
    QString strConstruirWhere(const vb::Collection& p_Opciones);

private:
    // The condition with its values bound: "[A]=? AND [B]=?" and the values.
    // False (after the "Construir Where" box) when an item is unusable.
    bool construirWhere(const vb::Collection& p_Opciones, QString& p_strTexto, QString& p_strParametrizada,
                        jet::Params& p_Parametros);
    bool booCrearLista(vb::Collection& p_Lista, const QStringList& p_Descripcion, bool p_booCodigoNumerico,
                       bool p_booKeyOrden);

    std::shared_ptr<jet::Database> Dtb_;
    clsSGBD SGBD_;
};

}  // namespace storage
