#pragma once
// The operations that depend on a control's kind (TIPOCONTROL of the screen
// tables): find it on a window, caption it, read and write its value as text,
// and prepare it from a field format.
//
// Controls are found by name and index: a widget's objectName is its name
// (compared without regard to letter case) and an int dynamic property
// "index" makes it element `index` of the control array of that name. A
// control without that property is not part of an array. Menu items are
// QAction objects found the same way.
//
// Kind -> control: TEXTBOX QLineEdit; CUSTOM_TEXTBOX and CUSTOM_SINO the typed
// text box (reached through its Qt properties by name: Text, lngMaxLength,
// strFormato, ...); COMBO QComboBox with the numeric code as item data; LABEL
// QLabel; CHECK QCheckBox; OPTION QRadioButton; FORM the window; BOTON a
// button; FRAME QGroupBox; MENU QAction or QMenu.
#include "vb/Error.h"
#include <QString>
#include <QVariant>

class QObject;
class QWidget;

namespace screens {

// Twips (1/1440 inch) and pixels of the screen.
int twipsAPixeles(qint32 twips);
qint32 pixelesATwips(int pixeles);

// The control of that name (index < 0) or the element of that control
// array (index >= 0); raises 730 / 340 when there is none.
QObject* objBuscarControl(QWidget* p_Form, const QString& p_strNombre, qint32 p_lngIndice);
// The control's index in its array, -1 when it is not an element of one.
qint32 lngIndiceControl(const QObject* p_Control);

// Late-bound property access: 438 when the control has no such property.
bool booTienePropiedad(const QObject* p_Control, const char* p_Nombre);
void AsignarPropiedad(QObject* p_Control, const char* p_Nombre, const QVariant& p_Valor);
QVariant LeerPropiedad(const QObject* p_Control, const char* p_Nombre);

// The control's class as the legacy code compares it: "CTLTEXTBOX" for the
// typed text box, "TEXTBOX" for a standard text box, "LABEL" for a label,
// else the upper-cased Qt class name.
QString strClaseControl(const QObject* p_Control);

// The leading number of a text ("." decimal point), rounded half to even to a
// 32-bit integer; 0 when the text does not begin with a number.
qint32 lngNumeroInicial(const QString& p_strTexto);

namespace B_Controles {

bool booAsignarControl(QWidget* p_Form, const QString& p_strControl, qint32 p_lngIndice,
                       const QString& p_strTipoControl, QObject*& p_Control);
void AsignarDescripcion(QObject* p_Control, const QString& p_strTipoControl, const QString& p_strDescripcion);
QString strRecuperarValor(QObject* p_Control, const QString& p_strTipoControl);
// True when the value of a text box was typed by the user since the program
// last put one in; false for a text the program put (a stored value, a list's
// text, a proposed default) and for controls the user types nothing into
// (lists, labels, check and option buttons).
bool booValorTecleado(QObject* p_Control, const QString& p_strTipoControl);
void AsignarValorControl(QObject* p_Control, const QString& p_strTipoControl, const QString& p_strValor);
void InicializarControl(QObject* p_Control, const QString& p_strTipoControl, const QString& p_strAlineacion,
                        const QString& p_strFormatoGenerico, bool p_booSigno, bool p_booMayusculas,
                        qint32 p_lngLongitud, const QString& p_strToolTip, qint32 p_lngDecimales,
                        qint32 p_lngNumeroMaximoDigitos, bool p_booCualquierCaracter, bool p_booAlfabeticos,
                        bool p_booDigitos, bool p_booEspacios, const QString& p_strOtrosCaracteres,
                        const QString& p_strProhibidos);
// "DER" 1 (right), "CEN" 2 (centre), anything else 0 (left).
qint16 intCodigoAlineacion(const QString& p_strAlineacion);

}  // namespace B_Controles
}  // namespace screens
