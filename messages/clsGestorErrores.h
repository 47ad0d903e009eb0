#pragma once
// The error manager: the error model of validation, read once from the rules
// database. Every error, warning and message a rule can raise (by code), and
// every validated object kind with its fields (by name), with their ranks and
// their Spanish and Basque descriptions. It creates the error lists that the
// validation runs fill.
//
// Table layouts (column names are fixed; table names are settable):
//   strTablaErrores        CODIGO, TXT_CAS, TXT_EUS, TIPO, ORDEN
//   strTablaMaestroObjetos OBJETO, DES_CAS, DES_EUS, ORDEN
//   strTablaObjetos        OBJETO, CAMPO, DES_CAS, DES_EUS, ORDEN
//
// Managers are held through std::shared_ptr (create()): each list keeps its
// manager alive.
#include "ByRef.h"
#include "clsDefError.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace jet {
class Database;
}

namespace messages {

class clsListaErrores;
class clsRegError;
using clsListaErroresRef = std::shared_ptr<clsListaErrores>;

class clsGestorErrores : public vb::Object, public std::enable_shared_from_this<clsGestorErrores> {
public:
    static std::shared_ptr<clsGestorErrores> create() { return std::make_shared<clsGestorErrores>(); }
    clsGestorErrores();

    const QString& strTablaErrores() const { return strTablaErrores_; }
    void setStrTablaErrores(const QString& v) { strTablaErrores_ = v; }
    const QString& strTablaMaestroObjetos() const { return strTablaMaestroObjetos_; }
    void setStrTablaMaestroObjetos(const QString& v) { strTablaMaestroObjetos_ = v; }
    const QString& strTablaObjetos() const { return strTablaObjetos_; }
    void setStrTablaObjetos(const QString& v) { strTablaObjetos_ = v; }
    // Path of the rules database.
    const QString& strBDL() const { return strBDL_; }
    void setStrBDL(const QString& v) { strBDL_ = v; }

    // clsDefError keyed by the code in decimal; clsDefObjeto keyed by name.
    vb::CollectionRef colErrores() const { return colErrores_; }
    void setColErrores(vb::CollectionRef c) { colErrores_ = std::move(c); }
    vb::CollectionRef colObjetos() const { return colObjetos_; }
    void setColObjetos(vb::CollectionRef c) { colObjetos_ = std::move(c); }

    // Look-ups; each shows its "No existe ..." box and gives none when the
    // definition is missing. Names are normalised in the caller's variables.
    clsDefErrorRef objDefError(qint32 p_lngCodigoError) const;
    clsDefObjetoRef objDefObjeto(TextRef p_strNombreObjeto) const;
    clsDefCampoRef objDefCampo(TextRef p_strNombreObjeto, TextRef p_strNombreCampo) const;

    // Loads the three tables; true only when every definition loaded.
    bool booInicializar();
    // A new, empty list bound to this manager (none on failure).
    clsListaErroresRef objCrearListaErrores();

    // "$AVISO" or "$GENERAL" once normalised.
    bool booCampoGenerico(const QString& p_strCampo) const;

    QString strCodigoGRAVE() const { return QStringLiteral("GRAVE"); }
    QString strCodigoAVISO() const { return QStringLiteral("AVISO"); }
    QString strCodigoMENSAJE() const { return QStringLiteral("MENSAJE"); }
    QString strCampoGenerico_Aviso() const { return QStringLiteral("$AVISO"); }
    QString strCampoGenerico_Error() const { return QStringLiteral("$GENERAL"); }

private:
    friend class clsListaErrores;
    friend class clsRegError;

    // The record's definition exists and its type is p_strTipo exactly.
    bool booRegistroDeTipo(const clsRegError& p_objRegistro, const QString& p_strTipo) const;
    bool booRegistroGrave(const clsRegError& r) const { return booRegistroDeTipo(r, strCodigoGRAVE()); }
    bool booRegistroAviso(const clsRegError& r) const { return booRegistroDeTipo(r, strCodigoAVISO()); }
    bool booRegistroMensaje(const clsRegError& r) const { return booRegistroDeTipo(r, strCodigoMENSAJE()); }

    bool booAbrirBaseDatos();
    bool booCargarErrores();
    bool booCargarObjetos();
    vb::CollectionRef colCargarCampos(const QString& objeto);
    void CerrarBD();

    QString strTablaErrores_;
    QString strTablaMaestroObjetos_;
    QString strTablaObjetos_;
    QString strBDL_;
    vb::CollectionRef colErrores_ = vb::Collection::create();
    vb::CollectionRef colObjetos_ = vb::Collection::create();
    std::shared_ptr<jet::Database> db_;
};
using clsGestorErroresRef = std::shared_ptr<clsGestorErrores>;

}  // namespace messages
