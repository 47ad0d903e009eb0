#pragma once
// What the windows of the attached documents share: a fixed modal dialog laid
// out in twips, control arrays found by the screen manager (object name plus
// an "index" property), the light-grey frames, and the key preview that turns
// Enter into a move to the next control. A box left by the user is reported
// to Txt_LostFocus once the box itself has finished with the focus.
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace controls {
class ctlTextBox;
}
namespace objects {
class clsgestorObjetos;
}
namespace screens {
class clsGestorPantallas;
}
namespace vb {
class Collection;
class Error;
}

namespace attached {

// The component's object and screen managers while a letter is open; error
// 91 when none is.
objects::clsgestorObjetos& gestorObjetos();
screens::clsGestorPantallas& gestorPantallas();
vb::Error sinObjeto();

class IDocumento;
// The letter's check of a screen that holds neither the fiscal year nor the
// period (the persons, the suspension request): those two are checked by
// the screens that hold them and before printing, so a letter whose persons
// come first can be written at all.
bool booValidarPantallaSinEjercicio(IDocumento& p_Documento, vb::Collection& p_colObjeto, const QString& p_strIdioma,
                                    QString& p_strCampo, const QString& p_strPantalla);

class VentanaDA : public QDialog {
    Q_OBJECT
public:
    // p_booEnterComoTab: the window previews its controls' keys and Enter
    // moves the focus on (no default button takes it).
    explicit VentanaDA(const QString& p_strNombre, bool p_booEnterComoTab = true, QWidget* parent = nullptr);

protected:
    // Client area and places in twips.
    void TamanoTwips(qint32 p_lngAncho, qint32 p_lngAlto);
    static void Colocar(QWidget* w, qint32 izq, qint32 arriba, qint32 ancho, qint32 alto);
    // A control of an array (index >= 0) or a single control (index < 0).
    template <class W>
    W* conNombre(W* w, const QString& p_strNombre, int p_intIndice) {
        w->setObjectName(p_strNombre);
        if (p_intIndice >= 0) w->setProperty("index", p_intIndice);
        return w;
    }
    QFrame* nuevoMarco(QWidget* padre, const QString& p_strNombre, int p_intIndice);
    QLabel* nuevaEtiqueta(QWidget* padre, const QString& p_strNombre, int p_intIndice, const QString& p_strTexto);
    QPushButton* nuevoBoton(QWidget* padre, const QString& p_strNombre, int p_intIndice, const QString& p_strTexto);
    QCheckBox* nuevaCasilla(QWidget* padre, const QString& p_strNombre, int p_intIndice, const QString& p_strTexto);
    QComboBox* nuevoCombo(QWidget* padre, const QString& p_strNombre, int p_intIndice);
    controls::ctlTextBox* nuevaCaja(QWidget* padre, const QString& p_strNombre, int p_intIndice);

    // Puts the focus on the control bound to a property of the screen; a
    // property that the screen does not show gets none, without a box.
    void EnfocarCampo(const QString& p_strObjeto, const QString& p_strCampo, const QString& p_strPantalla);

    // Called after a box of the array "txt" lost the focus.
    virtual void Txt_LostFocus(int) {}

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The window's own loading, once, at its first showing.
    virtual void Form_Load() {}

private:
    bool booEnterComoTab_;
    bool cargado_ = false;
};

}  // namespace attached
