/*
 * Declares a Qt widget that a host form configures through paired getters and setters, drives
 * through load, position and sort calls, and listens to through an event object. The setters
 * defined inline store their argument and start no query, so connections, SQL text, bound values
 * and definition can be given one after another before a load. The loaded recordset, the rows of
 * the page, the page and row counters and the three element collections are state shared by
 * paging, selection, search and printing. The inner widgets and the button handlers are public
 * too, so a host or a test can drive the control without real clicks.
 */
#pragma once
// The list control of the list forms: one page at a time of a database query
// built from a column-definition table (DefGListas), with a record counter,
// find, sort and print buttons above it and a page bar below it; the current
// row and its neighbours as element collections; positioning by key values;
// dependent controls of the host form enabled while the list has rows; a sort
// order remembered per list in the program INI.
//
// SQL safety: the host's row condition may use "?" with values given by
// setParametrosWhere; the definition is read with the list name bound; an
// order read from the INI is used only when every field is a column of the
// list and every direction ASC or DESC; positioning compares values in
// memory. Geometry is in twips (1/1440 inch).
#include "controls/Registros.h"
#include "controls/clsControlLista.h"
#include "controls/frmListaBuscar.h"
#include "vb/Collection.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <vector>

// Pointers to these widgets are all this header needs, so declarations are enough and the Qt
// headers stay out of the files that include it.
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace printengine {
// Incomplete here on purpose: it is held through a unique_ptr, which allows this as long as the
// owner's destructor is defined where the full type is known.
class clsListView;
}

namespace controls {


// The control's events to its host, every argument by reference.
class ctrlListaEventos {
public:
    // Virtual so that a host's derived listener is destroyed properly through a base pointer.
    virtual ~ctrlListaEventos() = default;
    // The bodies are empty instead of pure so that a host overrides just the events it wants. The
    // control also holds an instance of this class as its default listener, so a pure virtual
    // added here would stop it compiling.
    virtual void MouseUp(qint16&, qint16&, float&, float&) {}
    virtual void MouseMove(qint16&, qint16&, float&, float&) {}
    virtual void MouseDown(qint16&, qint16&, float&, float&) {}
    virtual void KeyUp(qint16&, qint16&) {}
    virtual void KeyPress(qint16&) {}
    virtual void KeyDown(qint16&, qint16&) {}
    virtual void DblClick() {}
    virtual void Click() {}
    virtual void BeforePrint() {}
    // Both arguments are non-const references, so an override can change the collection or the
    // text in place. The parameter names stay in comments because the empty body does not use
    // them.
    virtual void BeforeShow(vb::CollectionRef& /*p_colItem*/, QString& /*p_strMarca*/) {}
    virtual void ItemSelChange() {}
};

// Properties are overload pairs: the name without arguments reads and the same name with one
// argument writes. Because of this, taking a member's address, for instance in a connect call,
// needs qOverload or a cast to choose one of the two.
class ctrlLista : public QWidget {
    Q_OBJECT
public:
    explicit ctrlLista(QWidget* parent = nullptr);
    // Must be defined in a source file that includes the full printengine::clsListView; defaulting
    // it here would make the unique_ptr delete an incomplete type.
    ~ctrlLista() override;

    // The listener is borrowed, not owned: it has to outlive its use here or be detached by
    // passing null. Null is valid and sends events to the built-in empty listener.
    void setEventos(ctrlListaEventos* p_Eventos) { eventos_ = p_Eventos; }

    // --- loading and paging
    void CargarDatos(bool p_booActualizarConsulta, bool p_booActualizarContador = false);
    void Clear();
    void Posicionar(const vb::CollectionRef& p_colValores);
    QString strNumRegistros() const;
    // The count as text can be set by the host, while the numeric form below has no setter.
    void strNumRegistros(const QString& p_strNumRegistros);
    qint32 lngNumRegistros() const;

    // --- properties
    bool VisibleNReg() const { return VisibleNReg_; }
    void VisibleNReg(bool p_booVisibleNReg);
    qint16 MousePointer() const { return MousePointer_; }
    void MousePointer(qint16 v);
    qint16 Index() const { return Index_; }
    void Index(qint16 v) { Index_ = v; }
    qint32 ForeColor() const { return ForeColor_; }
    void ForeColor(qint32 v);
    // Asks QWidget for the effective state, so it can differ from the last value set: after
    // Enabled(true) under a disabled parent this still returns false. Disabling the control also
    // disables its inner buttons and list.
    bool Enabled() const { return isEnabled(); }
    void Enabled(bool v) { setEnabled(v); }
    qint32 BackColor() const { return BackColor_; }
    void BackColor(qint32 v);
    const vb::CollectionRef& Definicion() const { return Definicion_; }
    void Definicion(vb::CollectionRef v) { Definicion_ = std::move(v); }
    const std::shared_ptr<jet::Database>& BDRead() const { return BDRead_; }
    // Ownership is shared, so the connection stays alive until it is replaced or the control is
    // destroyed. Reading and writing have separate properties, and setting one leaves the other as
    // it was.
    void BDRead(std::shared_ptr<jet::Database> v) { BDRead_ = std::move(v); }
    const std::shared_ptr<jet::Database>& BDWrite() const { return BDWrite_; }
    void BDWrite(std::shared_ptr<jet::Database> v) { BDWrite_ = std::move(v); }
    const QString& strSQLSelect() const { return strSQLSelect_; }
    void strSQLSelect(const QString& v) { strSQLSelect_ = v; }
    const QString& strSQLWhere() const { return strSQLWhere_; }
    // Changes the condition text and leaves the bound values alone; when the number or order of
    // "?" changes, setParametrosWhere must be called as well.
    void strSQLWhere(const QString& v) { strSQLWhere_ = v; }
    // Values bound, in order, to the "?" of strSQLWhere.
    const jet::Params& ParametrosWhere() const { return parametrosWhere_; }
    // Replaces the whole set of values. For a condition such as "A = ? AND B = ?" it must hold two
    // values, the one for A first.
    void setParametrosWhere(jet::Params p) { parametrosWhere_ = std::move(p); }
    qint32 WidthLista() const { return WidthLista_; }
    void WidthLista(qint32 p_lngAncho);
    qint32 HeightLista() const { return HeightLista_; }
    void HeightLista(qint32 p_lngAlto);
    qint32 FilasPagina() const { return FilasPagina_; }
    // Stores the number without reloading, so the page on screen keeps its rows until something
    // loads it again.
    void FilasPagina(qint32 v) { FilasPagina_ = v; }
    const QString& Idioma() const { return Idioma_; }
    void Idioma(const QString& p_strIdioma);
    bool VisibleBuscar() const { return VisibleBuscar_; }
    void VisibleBuscar(bool v);
    bool VisibleOrdenar() const { return VisibleOrdenar_; }
    void VisibleOrdenar(bool v);
    bool VisibleImprimir() const { return VisibleImprimir_; }
    void VisibleImprimir(bool v);

    // Stored settings: a new placement, the restore and the save.
    void InitProperties();
    void ReadProperties(const QVariantMap& p_Valores);
    // Produces the same kind of map that ReadProperties takes, so a property added to one needs
    // the same key in the other to survive a save and restore.
    QVariantMap WriteProperties() const;

    // --- definition
    void ConfigurarLista(const QString& p_strNombre, const QString& p_strDefGListasTabla = QStringLiteral("DefGListas"));

    // --- selection, keys and dependent controls
    void SeleccionarFilaLista(QTreeWidget* p_objLista, qint32 p_lngNum);
    void Terminar();
    const vb::CollectionRef& colClaves() const { return colClaves_; }
    // Like the three setters that follow, this swaps the stored collection and nothing else: the
    // row highlighted in the list and lngFilaActual_ do not move with it.
    void colClaves(vb::CollectionRef c) { colClaves_ = std::move(c); }
    const vb::CollectionRef& colElementoSeleccionado() const { return colElementoSeleccionado_; }
    void colElementoSeleccionado(vb::CollectionRef c) { colElementoSeleccionado_ = std::move(c); }
    const vb::CollectionRef& colElementoSiguiente() const { return colElementoSiguiente_; }
    void colElementoSiguiente(vb::CollectionRef c) { colElementoSiguiente_ = std::move(c); }
    const vb::CollectionRef& colElementoAnterior() const { return colElementoAnterior_; }
    void colElementoAnterior(vb::CollectionRef c) { colElementoAnterior_ = std::move(c); }
    void ModificarCampoElementoSel(const vb::CollectionRef& p_colSeleccion, const QString& p_strClave,
                                   const QString& p_strValor);
    QWidget* objFormulario() const { return objFormulario_; }
    // Borrowed pointer to the host form; the control does not delete it, and it must stay valid
    // for as long as it is set.
    void objFormulario(QWidget* f) { objFormulario_ = f; }
    void AddControlDependiente(const QString& p_strNombre, qint16 p_intIndex);
    void InicializarColeccionSeleccion(const vb::CollectionRef& p_colSeleccion);

    // --- sorting
    vb::CollectionRef Orden();
    void Orden(const vb::CollectionRef& p_colOrden);
    bool booEstablecerOrden(const QString& p_strCampo, vb::CollectionRef p_colOrden, const QString& p_strTipoOrden);
    const QString& FicheroINI() const { return FicheroINI_; }
    void FicheroINI(const QString& p_strFichIni) { FicheroINI_ = p_strFichIni; }
    QString INI_strLeerString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                              const QString& p_defecto);
    qint16 INI_intEscribirString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                                 const QString& p_valor);

    // --- printing
    QString strTituloImpresion;
    QString strSubTituloImpresion;
    QString strTituloModelo;
    // The name contains a non-ASCII letter, so this file has to stay in an encoding the compiler
    // reads correctly, normally UTF-8. These print settings are plain fields: assigning one runs
    // no code, so they must be filled before printing starts.
    qint16 intTamañoFuenteImpresion = 0;
    qint32 TipoImpresion = 0;
    vb::CollectionRef colTotalesImpresion;

    // --- the inner parts (for the host form and for tests)
    QTreeWidget* lsvLista() const { return lsvLista_; }
    QFrame* fraBotonera() const { return fraBotonera_; }
    QFrame* franumreg() const { return franumreg_; }
    // Valid for 0 and 1; the index is not range-checked.
    QLabel* lblNReg(int i) const { return lblNReg_[i]; }
    QToolButton* cmdBuscar() const { return cmdBuscar_; }
    QToolButton* cmdOrden() const { return cmdOrden_; }
    QToolButton* cmdImprimirLista() const { return cmdImprimirLista_; }
    QToolButton* cmdPrimero() const { return cmdPrimero_; }
    QToolButton* cmdAnterior() const { return cmdAnterior_; }
    QToolButton* cmdSiguiente() const { return cmdSiguiente_; }
    QToolButton* cmdUltimo() const { return cmdUltimo_; }
    QLineEdit* txtPag() const { return txtPag_; }
    // Null when no search dialog exists, including after one has been destroyed, so callers must
    // test it.
    frmListaBuscar* frmBuscar() const { return frmBuscar_; }
    qint32 lngPaginaActual() const { return lngPaginaActual_; }
    qint32 lngNumPaginas() const { return lngNumPaginas_; }
    qint32 lngFilaActual() const { return lngFilaActual_; }
    const vb::CollectionRef& colFilasPagina() const { return colFilasPagina_; }
    const RegistrosRef& rstLista() const { return rstLista_; }
    qint32 lngFilasPorPagina() const;

    // Handlers of the inner parts.
    void cmdPrimero_Click();
    void cmdAnterior_Click();
    void cmdSiguiente_Click();
    void cmdUltimo_Click();
    void cmdBuscar_Click();
    void cmdOrden_Click();
    void cmdImprimirLista_Click();
    void lsvLista_ItemClick(QTreeWidgetItem* p_Item);

    // Hook for the modal sort dialog (tests replace it; the default runs exec()).
    std::function<void(QWidget*)> mostrarModal;

protected:
    void resizeEvent(QResizeEvent* e) override;
    // Receives events of the objects this control is installed on as a filter. Returning true
    // stops an event from reaching its object; false lets it through.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class ctrlListaPrueba;
    // loading
    void CargarElementos();
    void RellenarLista();
    vb::CollectionRef colDatos(qint32 p_lngNum);
    void ActualizarContadorPaginas(qint32 p_lngPagina);
    void BuscarPosicion(const std::vector<std::pair<QString, vb::Variant>>& p_Criterio);
    bool booHayRegistros() const;
    // A null collection counts as having no elements, and the null test must come first because
    // Count() is called through the reference. booColeccionVacia is the exact opposite.
    static bool booTieneElementos(const vb::CollectionRef& c) { return c && c->Count() > 0; }
    // Returns a number despite the prefix, so callers should not assume just two outcomes.
    qint16 booTipo(const QString& p_strDato) const;
    qint32 lngAlinearColumna(const QString& p_strAlineacion) const;
    vb::Variant valorCelda(const vb::Variant& p_Valor, int p_intDefinicion) const;
    void ejecutarConsulta(const QString& p_strSQL);
    // definition
    vb::CollectionRef colLeerDefinicion(const QString& p_strNombre, const QString& p_strTabla);
    bool ObtenerCamposVisibles(const vb::CollectionRef& p_col);
    vb::CollectionRef colLeerRegistros(Registros* p_rst, qint32 p_lngMaximo);
    // layout
    void EncuadrarControlLista();
    void ActualizarPosicionesBotones(bool p_booGuardar, qint32 p_lngDesplazamiento);
    void EmpaquetarBotones();
    void RedimensionarControlLista();
    vb::CollectionRef colElementoPosicion(const vb::CollectionRef& p_col) const;
    static bool booColeccionVacia(const vb::CollectionRef& c) { return !c || c->Count() == 0; }
    // selection
    void RellenarElemento(qint32 n);
    // The bool is the outcome, and the element itself comes back through the reference argument.
    bool booObtenerElemento(vb::CollectionRef& p_col, qint32 p_lngFila);
    qint32 lngBuscarClave(qint32 p_lngNum) const;
    void DeshabilitarControlLista();
    void HabilitarControlLista();
    void HabilitarControlesDependientes(bool p_booValor);
    void EsperaActiva(frmListaBuscar* p_Dialogo, qint16 p_intEstado);
    // search
    void Buscar(QString& p_strTexto, const QString& p_strCampo, qint16 p_intModo, bool p_booSiguiente);
    // Both strings are non-const references, so a caller must pass named variables and keep its
    // own copy if it needs the text unchanged.
    static int intBuscarCadena(QString& p_strTexto, QString& p_strValor, qint16 p_intModo);
    // sorting
    vb::CollectionRef ObtenerColeccionINI(qint16 p_intNumero);
    bool Ordenar(const vb::CollectionRef& p_colOrden, bool p_booAbrir);
    // Column names and ASC or DESC cannot be bound as SQL parameters, so checking them against
    // known values takes the place of binding.
    bool booOrdenValido(const vb::CollectionRef& p_colOrden) const;
    void AvisoFicheroINI();
    // printing
    void ImprimirListView(const vb::CollectionRef& p_colFilas, bool p_booHorizontal, qint32 p_lngTama);
    void ImprimirTitulo(const QString& p_strSeparador, qint32 p_lngTama);
    QString strTexto(int k) const;

    // Twips to pixels; atw goes the other way. At 96 dpi a pixel is 1440 / 96 = 15 twips, so a 405
    // twip button is 27 pixels wide. Heights such as 1700 twips are not whole pixels (113.3), so a
    // round trip through both can change a value slightly.
    int tw(qint32 twips) const;
    qint32 atw(int px) const;

    ctrlListaEventos* eventos_ = nullptr;
    ctrlListaEventos eventosNulos_;
    // Events should be raised through this and not through eventos_, which may be null; the
    // fallback spares each call its own test.
    ctrlListaEventos& ev() { return eventos_ ? *eventos_ : eventosNulos_; }

    // parts
    QFrame* franumreg_;
    // These widget pointers have no initialiser, so the constructor must assign them before an
    // accessor or a resize uses them.
    QLabel* lblNReg_[2];
    QToolButton* cmdBuscar_;
    QToolButton* cmdOrden_;
    QToolButton* cmdImprimirLista_;
    QTreeWidget* lsvLista_;
    QFrame* fraBotonera_;
    QToolButton* cmdPrimero_;
    QToolButton* cmdAnterior_;
    QLineEdit* txtPag_;
    QToolButton* cmdSiguiente_;
    QToolButton* cmdUltimo_;
    std::unique_ptr<printengine::clsListView> objListView_;

    // properties
    bool VisibleNReg_ = true;
    qint16 MousePointer_ = 0;
    qint16 Index_ = 0;
    // The literal does not fit a positive qint32, hence the cast. The stored value is negative
    // (-2147483640), so a sign test cannot tell a valid colour from an invalid one.
    qint32 ForeColor_ = qint32(0x80000008);
    qint32 BackColor_ = qint32(0x8000000F);
    vb::CollectionRef Definicion_;
    std::shared_ptr<jet::Database> BDRead_, BDWrite_;
    QString strSQLSelect_, strSQLWhere_;
    jet::Params parametrosWhere_;
    qint32 WidthLista_ = 7000;
    qint32 HeightLista_ = 1700;
    qint32 FilasPagina_ = 0;
    QString Idioma_ = QStringLiteral("CAS");
    bool VisibleBuscar_ = true, VisibleOrdenar_ = true, VisibleImprimir_ = true;

    // layout and language
    QString strCodIdioma_ = QStringLiteral("CAS");
    // Starts at 0 beside the code "CAS" in the two strings; a language change has to keep the
    // three in step.
    qint16 intIdioma_ = 0;
    vb::CollectionRef colPosicionesBotones_;
    bool booCabeceraOculta_ = false;
    bool booEncuadrado_ = true;
    bool booRedimensionar_ = true;
    qint32 lngAltoAnterior_ = 0;
    qint32 lngAltoListaInicial_ = 0;
    // Geometry of the inner parts in twips (the legacy Left/Top/Width/Height).
    struct Caja {
        // The last two are sizes, not right and bottom edges. The order matters because the boxes
        // below are filled by position: {30, 330, 5535, 2235} starts 330 down and ends at 330 +
        // 2235 = 2565.
        qint32 left, top, width, height;
    };
    void colocar(QWidget* w, const Caja& c);
    Caja cajaLista_{30, 330, 5535, 2235};
    // Its top, 2565, is exactly the list's bottom edge; its own bottom, 2955, leaves 15 twips of
    // the 2970 control height. Changing one height means moving the others.
    Caja cajaBotonera_{720, 2565, 4110, 390};
    // Spaced 510 apart, that is 405 of width and a gap of 105. They end at 15 + 315 = 330, where
    // the list begins.
    Caja cajaBuscar_{4095, 15, 405, 315}, cajaOrden_{4605, 15, 405, 315}, cajaImprimir_{5115, 15, 405, 315};
    Caja cajaNReg1_{1665, 45, 1005, 195};
    qint32 altoControl_ = 2970;  // twips
    bool ajustando_ = false;

    // data
    RegistrosRef rstLista_;
    vb::CollectionRef colFilasPagina_;
    qint32 lngNumPaginas_ = 0, lngPaginaActual_ = 0, lngFilaActual_ = 0;
    bool booBotoneraOculta_ = false, booPendienteHabilitar_ = false;
    QString strNombreLista_;
    qint32 lngAnchoTotal_ = 0;
    // Not twips like the boxes above, so these must not go through tw() again.
    std::vector<int> anchosColumnas_;  // the defined widths, in pixels
    void AjustarAnchoColumnas();

    // selection
    vb::CollectionRef colClaves_, colElementoSeleccionado_, colElementoSiguiente_, colElementoAnterior_;
    QWidget* objFormulario_ = nullptr;
    vb::CollectionRef colControlesDependientes_;
    bool booTerminado_ = false;
    // QPointer turns null by itself when the dialog is destroyed, so no dangling pointer remains;
    // it does not own the dialog.
    QPointer<frmListaBuscar> frmBuscar_;

    // search
    QString strTextoBuscado_;
    qint16 intCampoBuscado_ = 0;
    qint16 intModoBuscado_ = 0;

    // sorting
    QString FicheroINI_;
    vb::CollectionRef colOrden_;
    bool booGuardarOrden_ = false;
    vb::CollectionRef colCamposVisibles_;
};

}  // namespace controls
