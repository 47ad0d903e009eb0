#pragma once
// The definition-driven query engine of the query screens. A screen owns one
// engine, sets its public variables and hands it its window and result list;
// everything that differs between screens comes from two tables of the rules
// database: which boxes of the screen filter which column
// (CONSULTA_CAMPOS_SELECCION) and which columns the list shows
// (CONSULTA_CAMPOS_SALIDA). Every statement reads one view of the user
// database (strConsultaDatos).
//
// The screen's controls are found by object name and the "index" property
// (the legacy control arrays): the filter boxes "Txt" (controls::ctlTextBox),
// the status label "lblEstado" 0, the buttons "Cmd" 1 and 4. The screen may
// answer the Boolean property "booDesarrollo".
//
// Filter values are bound to the statement, never pasted into it; the
// statement as people read it (values written in) is kept for messages. A
// LIKE filter matches the typed text literally: wildcard characters the user
// types are escaped. The stored sort order from the program INI is used only
// for output columns and the directions ASC and DESC.
#include "jet/Database.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <functional>
#include <memory>

class QTreeWidget;
class QWidget;

namespace shell {
struct GlobalesPrograma;
}

namespace query {

class F_ORDENAR_CONSULTA;

// The hooks a screen's controller may offer the engine.
class IControlConsultas {
public:
    virtual ~IControlConsultas() = default;
    virtual void IniciarConsulta() {}
    // The row of display texts (keyed by field name) before it is listed.
    virtual void ElementoListado(vb::CollectionRef& /*p_colFila*/) {}
    // Items {DESCRIPCION, VALOR[, TIPO]}; an item without TIPO is an amount.
    virtual void ObtenerTotalesAdicionales(vb::Collection& /*p_colTotales*/) {}
};

// One statement of a load: the SQL with "?" for each bound value, the values,
// and the statement as people read it.
struct ConsultaSQL {
    QString strSQL;
    jet::Params parametros;
    QString strTexto;
};

class clsConsultas {
public:
    explicit clsConsultas(shell::GlobalesPrograma& g);
    ~clsConsultas();
    clsConsultas(const clsConsultas&) = delete;
    clsConsultas& operator=(const clsConsultas&) = delete;

    vb::CollectionRef colCamposSeleccion = vb::Collection::create();
    vb::CollectionRef colCamposSalida = vb::Collection::create();
    vb::CollectionRef colResultadoConsulta = vb::Collection::create();
    QString strConsultaDatos;
    std::shared_ptr<jet::Database> DtbLectura;
    std::shared_ptr<jet::Database> DtbEscritura;
    QString strIdioma = QStringLiteral("C");
    bool booApaisado = true;
    QString StrFicheroINI;
    QString strTituloImpreso;
    QString strTituloNumRegs;
    QString strTituloModelo;
    bool booLetraGrande = false;
    IControlConsultas* objControlConsultas = nullptr;

    // --- set-up
    bool booInicializar(QWidget* p_Form, QTreeWidget* p_objListView);
    bool booCargarCombo(QObject* p_objComboBox, const QString& p_strSQL,
                        const vb::CollectionRef& p_colValoresAuxiliares = nullptr);
    void ObtenerCamposOrdenarPor();
    bool booExisteCampoConsulta(jet::Database* p_Dtb, const QString& p_strConsulta, const QString& p_strCampo);

    // --- loading
    bool booCargarListView(QWidget* p_Form, QTreeWidget* p_objListView, qint32 p_lngCodMen, bool p_booOrdenar);
    // The statement of the screen's current filters (public for its table test).
    bool booGenerarConsulta(QWidget* p_Form, ConsultaSQL& p_Consulta);

    // --- printing
    bool booImprimirListView(QWidget* p_Form, QTreeWidget* p_objListView);

    // --- sorting
    void OrdenarList(QWidget* p_Form, QTreeWidget* p_objList, qint32 p_intColumna);
    void OrdenarPor(QWidget* p_Form, QTreeWidget* p_objListView, qint32 p_lngCodMen, bool p_booOrdenar);
    // Shows the sort dialog modally (tests replace it; the default runs exec()).
    std::function<void(F_ORDENAR_CONSULTA&)> mostrarOrdenar;

    // --- screen
    void VaciarCampos(QWidget* p_Form, QTreeWidget* p_objListView);
    bool booNUEVO(const QString& p_strOBJConsulta, vb::Collection& p_Objeto);
    void Resize(QWidget* p_Form);
    // The index stored for an option-button array (0 when none), and its
    // storing, replacing an earlier one: the bookkeeping of VaciarCampos.
    qint32 intIndiceOpcion(const QString& p_strArray, vb::Collection& p_col) const;
    void GuardarIndiceOpcion(const QString& p_strArray, qint32 p_intIndice, vb::Collection& p_col) const;
    // The controls' design geometry: one entry per control of the form
    // (NAME, INDEX, TYPENAME, LEFT, WIDTH, HEIGHT) appended to colControles,
    // and the first entry recorded for a control (null when none).
    void CargarControlesForm(QWidget* p_Form);
    vb::CollectionRef objControlForm(QWidget* p_Control) const;
    vb::CollectionRef colControles = vb::Collection::create();

    // State a load leaves behind (read by printing and by tests).
    qint32 lngNumRegistros() const { return lngNumRegistros_; }
    const vb::CollectionRef& colTotales() const { return colTotales_; }
    const vb::CollectionRef& colOrden() const { return colOrden_; }
    const vb::CollectionRef& colCamposOrdenables() const { return colCamposOrdenables_; }
    bool booAnchoImpresionExcedido() const { return booAnchoImpresionExcedido_; }
    // Rows per printed page of the last listing.
    qint32 intLineasPagina() const { return intLineasPagina_; }

    // The position in colCamposSalida of the column shown at a list position; -1 for none.
    qint32 intIdxColSalida(qint32 p_intColumna);

    // The legacy type name of a control of a screen ("ListView", "ctlTextBox",
    // "CommandButton", ...); empty for a control that is no element of a
    // control array.
    static QString strTipoControl(const QObject* p_Control);

private:
    bool booComprobarCampos(QWidget* p_Form);
    void ConfigurarListView(QWidget* p_Form, QTreeWidget* p_objListView);
    bool booExisteCampoSeleccion(qint32 p_intIndice) const;
    void CompletarTotalesAdicionales(vb::Collection& p_colTotales);
    static bool booExisteTipo(const vb::Collection& p_colTotal);
    QString strTextoEstado(qint32 p_lngCodMen);
    bool booOrdenValido(const QString& p_strCampo, const QString& p_strTipo) const;
    void LeerOrdenIni(const QString& p_strForm);
    void GrabarOrdenIni(const QString& p_strForm);
    QString strSeccionIni(const QString& p_strForm) const;
    qint32 lngAnchoImpresion() const;
    QString strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const;

    // printing
    struct Impresion;
    void InicializarImpresora(Impresion& p);
    void intTotalHojas(Impresion& p, QTreeWidget* p_objList);
    void ImprimirCabecerasPagina(Impresion& p, qint32 p_intPagina);
    void ImprimirPiePagina(Impresion& p);

    shell::GlobalesPrograma& g_;
    qint32 intAltoMinimo_ = 0, intAnchoMinimo_ = 0, intAltoAnterior_ = 0, intAnchoAnterior_ = 0;
    vb::CollectionRef colTotales_ = vb::Collection::create();
    vb::CollectionRef colTotalesAdicionales_ = vb::Collection::create();
    bool booAnchoImpresionExcedido_ = false;
    qint32 lngNumRegistros_ = 0;
    vb::CollectionRef colOrden_ = vb::Collection::create();
    vb::CollectionRef colCamposOrdenables_ = vb::Collection::create();
    qint32 intLineasPagina_ = 0;
};

}  // namespace query
