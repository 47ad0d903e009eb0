#pragma once
// The frame of the entry forms: the members through which the opener works
// with a form, the screen set-up from the screen tables, the moves between
// screen and business objects through the screen manager, Enter as Tab, the
// check when a text box is left, and the offer to reuse a known person.
//
// A form builds its controls in its constructor (text boxes "Txt" by index,
// buttons "Cmd" 0 Accept and 1 Cancel) and supplies its own PantallaMemoria,
// MemoriaPantalla and field checks.
#include "controls/ctlTextBox.h"
#include "shell/GlobalesPrograma.h"
#include "vb/Collection.h"
#include "vb/Trap.h"

#include <QDialog>
#include <QGridLayout>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QRadioButton;
class QCheckBox;

namespace forms {

class FormularioEntrada : public QDialog {
    Q_OBJECT
public:
    FormularioEntrada(shell::GlobalesPrograma& g, const QString& p_strNombre, QWidget* parent = nullptr);
    ~FormularioEntrada() override;

    QString strIdioma = QStringLiteral("C");
    QString strNombre;
    vb::CollectionRef Datos = vb::Collection::create();
    vb::CollectionRef DatosGrabados;  // null until a successful Accept
    bool booAceptar = false;
    bool booActivo = false;

    controls::ctlTextBox* Txt(int p_intIndice) const;

    // Set-up, once, after the opener has set strIdioma and Datos: captions
    // from the screen definition, formats from the screen interface,
    // booActivo, then the form's own steps (CargarDatos). Showing the form
    // runs it when the opener has not.
    void Form_Load();

protected:
    // The heading label "lblTitulo" in bold, larger type.
    QLabel* nuevoTitulo(const QString& p_strTexto);
    // The form's own set-up steps after the frame's: the record and the
    // objects it needs, the derived values and the first MemoriaPantalla.
    // Each step runs in p_Trap, titled strTituloCarga.
    virtual void CargarDatos(vb::Trap& p_Trap) = 0;
    // The first activation: the initial focus. By default the key "NIF" of
    // a new record, the name of an existing one, on objeto().
    virtual void Form_Activate();
    // The object kind of the record the form edits.
    virtual QString objeto() const = 0;
    void showEvent(QShowEvent* e) override;

    // --- building the screen
    controls::ctlTextBox* nuevaCaja(int p_intIndice, int p_intAncho);
    QLabel* nuevaEtiqueta(const QString& p_strControl, int p_intIndice, const QString& p_strTexto);
    QPushButton* nuevoBoton(const QString& p_strControl, int p_intIndice, const QString& p_strTexto);
    QRadioButton* nuevaOpcion(const QString& p_strControl, int p_intIndice, const QString& p_strTexto);
    QCheckBox* nuevaCasilla(const QString& p_strControl, int p_intIndice, const QString& p_strTexto);
    // Accept and Cancel in a row under the fields, wired to Cmd_Click.
    QWidget* filaBotones(int p_intBotones);

    // --- the frame's steps
    // Captions from the screen definition, formats from the screen interface.
    void InicializarPantalla(vb::Trap& p_Trap);
    // Screen manager operations on the control of a property of this screen.
    void Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad);
    // Accept of a one-object form: validates the group with the object's
    // class (focusing the field at fault), saves it, keeps the saved group
    // and closes. A refused or failed save leaves the form as it is.
    template <class Clase>
    void ValidarGrabarYCerrar(Clase& cls, const QString& p_strObjeto, const vb::CollectionRef& grupo, bool p_booNuevo) {
        QString prop;
        if (!cls.booValidar(*grupo, prop, strIdioma)) {
            if (!prop.trimmed().isEmpty()) Enfocar(p_strObjeto, prop);
            return;
        }
        DatosGrabados = nullptr;
        if (!cls.booMEM_BAS(*grupo, p_booNuevo, strIdioma, false)) return;
        DatosGrabados = grupo;
        booAceptar = true;
        close();
    }
    void DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad);
    // The interface's transfers; True when every bound control was moved.
    bool booMEM_PAN(vb::Collection& p_Valores);
    bool booPAN_MEM(vb::Collection& p_Valores);
    // Property access on a business object.
    QString strValor(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_Objeto) const;
    void Asignar(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Variant& p_Valor,
                 vb::Collection& p_Objeto);
    // Replaces the box's text by the NIF validator's formatted text.
    void FormatearNif(int p_intIndice);
    // PantallaMemoria into a new collection and MemoriaPantalla from it.
    void Refrescar();
    // Gives p_Objeto, a new object of kind p_strObjeto, the values of the
    // record the form holds in Datos, before the screen's values go over
    // them: a save keeps what the form does not show.
    void PartirDelRegistro(const QString& p_strObjeto, const vb::CollectionRef& p_Objeto);
    // The province of p_Objeto (kind p_strObjeto) in its box: the name of
    // its stored code in the form's language, since a name stored in the
    // other language (the user's of another day, an import's) is the same
    // province; without a listed code the stored name as it is.
    void MostrarProvincia(const QString& p_strObjeto, const vb::Collection& p_Objeto);
    // PROVINCIA_COD of p_Objeto, read from the screen: the two-digit code of
    // the province its PROVINCIA names (found as the rules find it), or "".
    // When that is the province the record's own name names, PROVINCIA
    // keeps the record's wording: the box showed it in the form's language.
    void CodificarProvincia(const QString& p_strObjeto, vb::Collection& p_Objeto);
    // The offer to take over a known person's data into p_strObjeto.
    bool booRecuperarPersonaExistente(const QString& p_strNif, const QString& p_strObjeto);
    QString strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const;

    virtual void MemoriaPantalla(vb::Collection& p_Datos) = 0;
    virtual void PantallaMemoria(vb::Collection& p_Datos) = 0;
    virtual void Cmd_Click(int p_intIndice) = 0;
    virtual void Txt_Change(int p_intIndice);
    virtual void Txt_LostFocus(int p_intIndice) = 0;
    virtual void Txt_GotFocus(int) {}

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    shell::GlobalesPrograma& g_;
    QPointer<QGridLayout> rejilla_;  // the fields, inside fraGeneral (owned here until a form installs it)
    std::map<int, controls::ctlTextBox*> cajas_;
    bool booCargandoPantalla = true;
    bool booRegistroNuevo = false;
    bool booCambiosPantalla = false;
    bool booCambioNif = false;
    bool booYaActivado = false;
    std::map<int, bool> nifs_;  // indexes of the NIF boxes
    QString strTituloCarga = QStringLiteral("Carga de Pantalla");  // error title of the set-up

private:
    bool booCargado_ = false;
};

}  // namespace forms
