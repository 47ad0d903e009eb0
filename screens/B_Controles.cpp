/*
 * Handles screen controls by the name of their kind: booAsignarControl finds the object, and the
 * caller then passes it with its kind to the functions that prepare it, caption it, or read and
 * write its value as text. Those functions choose a Qt class or a named property from the kind and
 * raise error 438 when the object does not fit. They work inside steps of a vb::Trap, while the
 * lookup and property helpers outside B_Controles throw straight to their caller.
 * booAsignarControl and InicializarControl compare the kind exactly; the others trim and
 * upper-case it first.
 */
#include "B_Controles.h"

#include "jet/Dialect.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"
#include "vb/Variant.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace screens {

namespace {

// Falls back to 96 dots per inch when there is no primary screen, which makes a pixel 15 twips
// (1440 / 96).
double ppp() {
    if (auto* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInch();
    return 96.0;
}

vb::Error noAdmitePropiedad() {
    return vb::Error(438, QStringLiteral("El objeto no admite esta propiedad o método"));
}

void aviso(const QString& titulo, const QString& texto) {
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, titulo, platform::appTitle());
}

QString normalizado(const QString& tipo) { return tipo.trimmed().toUpper(); }

// Throws 438 for a null object too, because qobject_cast of null gives null.
QWidget* widget(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) throw noAdmitePropiedad();
    return w;
}

// A QAction is a QObject but not a QWidget, so it is tried first; widget() would reject it.
void ponerToolTip(QObject* o, const QString& texto) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setToolTip(texto);
        return;
    }
    widget(o)->setToolTip(texto);
}

Qt::Alignment alineacionQt(qint16 codigo) {
    switch (codigo) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// Rounds to the nearest pixel: at 96 dots per inch 100 twips are 6.67, so 7 pixels. pixelesATwips
// turns those into 105, so a round trip need not return the first value.
int twipsAPixeles(qint32 twips) { return int(std::lround(double(twips) * ppp() / 1440.0)); }

qint32 pixelesATwips(int pixeles) { return qint32(std::lround(double(pixeles) * 1440.0 / ppp())); }

qint32 lngIndiceControl(const QObject* p_Control) {
    if (!p_Control) return -1;
    const QVariant v = p_Control->property("index");
    if (!v.isValid()) return -1;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : -1;
}

// Searches all descendants of the window, not just its direct children, and returns the first
// match. The window itself is not among them, which is why booAsignarControl treats FORM apart.
QObject* objBuscarControl(QWidget* p_Form, const QString& p_strNombre, qint32 p_lngIndice) {
    if (!p_Form) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    const QString nombre = p_strNombre.trimmed();
    bool hayNombre = false;
    const auto hijos = p_Form->findChildren<QObject*>();
    for (QObject* o : hijos) {
        if (o->objectName().compare(nombre, Qt::CaseInsensitive) != 0) continue;
        hayNombre = true;
        const qint32 indice = lngIndiceControl(o);
        // A negative p_lngIndice matches only a control outside an array, so asking for a name
        // with -1 finds nothing when just its elements 0 and 1 exist.
        if (p_lngIndice < 0 ? indice < 0 : indice == p_lngIndice) return o;
    }
    // hayNombre separates the two failures: index 7 of a name that exists only with other indices
    // gives 340, and an unknown name gives 730. A search with a negative index ends in 730 even if
    // array elements bear the name.
    if (hayNombre && p_lngIndice >= 0)
        throw vb::Error(340, QStringLiteral("El elemento %1 de la matriz de controles '%2' no existe")
                                 .arg(p_lngIndice)
                                 .arg(nombre));
    throw vb::Error(730, QStringLiteral("No se encuentra el control '%1'").arg(nombre));
}

// Sees only properties declared by the class; a dynamic one such as "index" is not found here.
bool booTienePropiedad(const QObject* p_Control, const char* p_Nombre) {
    return p_Control && p_Control->metaObject()->indexOfProperty(p_Nombre) >= 0;
}

void AsignarPropiedad(QObject* p_Control, const char* p_Nombre, const QVariant& p_Valor) {
    // Must come before setProperty, which would add an unknown name as a new dynamic property.
    // After this test, a false result from setProperty is reported as a type mismatch.
    if (!booTienePropiedad(p_Control, p_Nombre)) throw noAdmitePropiedad();
    if (!p_Control->setProperty(p_Nombre, p_Valor)) throw vb::Error(vb::errTypeMismatch);
}

QVariant LeerPropiedad(const QObject* p_Control, const char* p_Nombre) {
    if (!booTienePropiedad(p_Control, p_Nombre)) throw noAdmitePropiedad();
    return p_Control->property(p_Nombre);
}

QString strClaseControl(const QObject* p_Control) {
    if (!p_Control) return QString();
    QString clase = QString::fromLatin1(p_Control->metaObject()->className());
    // className() includes the namespace, so only what follows the last colon is kept.
    const qsizetype sep = clase.lastIndexOf(u':');
    if (sep >= 0) clase = clase.mid(sep + 1);
    clase = clase.toUpper();
    // Tested before the casts, so a class of this name keeps it even if it derives from QLineEdit.
    // The casts give subclasses of QLineEdit and QLabel the standard names.
    if (clase == u"CTLTEXTBOX") return clase;
    if (qobject_cast<const QLineEdit*>(p_Control)) return QStringLiteral("TEXTBOX");
    if (qobject_cast<const QLabel*>(p_Control)) return QStringLiteral("LABEL");
    return clase;
}

qint32 lngNumeroInicial(const QString& p_strTexto) {
    const double v = jet::jetVal(p_strTexto);
    // Comparisons with NaN are false, so the size test alone would let it pass. The range is
    // checked on the double, before the conversion to 32 bits.
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.5) throw vb::Error(vb::errOverflow);
    return vb::Variant(v).toLong();
}

namespace B_Controles {

qint16 intCodigoAlineacion(const QString& p_strAlineacion) {
    const QString a = normalizado(p_strAlineacion);
    if (a == u"DER") return 1;
    if (a == u"CEN") return 2;
    return 0;
}

// For FORM the name and index are ignored and the window itself is the result. Any other kind
// text, "form" in lower case included, leads to a search by name.
bool booAsignarControl(QWidget* p_Form, const QString& p_strControl, qint32 p_lngIndice,
                       const QString& p_strTipoControl, QObject*& p_Control) {
    vb::Trap trap(QStringLiteral("Asignar control"), platform::appTitle());
    QObject* encontrado = nullptr;
    trap.step([&] {
        if (p_strTipoControl == u"FORM") {
            if (!p_Form) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
            encontrado = p_Form;
        } else {
            encontrado = objBuscarControl(p_Form, p_strControl, p_lngIndice);
        }
    });
    // Assigned after the step whatever its outcome; encontrado starts null, so a failed search
    // does not leave the caller with an earlier pointer.
    p_Control = encontrado;
    return trap.ok() && encontrado;
}

void AsignarDescripcion(QObject* p_Control, const QString& p_strTipoControl, const QString& p_strDescripcion) {
    vb::Trap trap(QStringLiteral("Control: Asignar Descripción"), platform::appTitle());
    const QString tipo = normalizado(p_strTipoControl);
    trap.step([&] {
        // These kinds hold a value and take no caption here, so the call leaves them untouched and
        // raises nothing.
        if (tipo == u"TEXTBOX" || tipo == u"CUSTOM_TEXTBOX" || tipo == u"CUSTOM_SINO" || tipo == u"COMBO") return;
        if (tipo == u"LABEL") {
            auto* l = qobject_cast<QLabel*>(p_Control);
            if (!l) throw noAdmitePropiedad();
            l->setText(p_strDescripcion);
        } else if (tipo == u"CHECK" || tipo == u"OPTION" || tipo == u"BOTON") {
            auto* b = qobject_cast<QAbstractButton*>(p_Control);
            if (!b) throw noAdmitePropiedad();
            b->setText(p_strDescripcion);
        } else if (tipo == u"FORM") {
            widget(p_Control)->setWindowTitle(p_strDescripcion);
        } else if (tipo == u"FRAME") {
            auto* g = qobject_cast<QGroupBox*>(p_Control);
            if (!g) throw noAdmitePropiedad();
            g->setTitle(p_strDescripcion);
        } else if (tipo == u"MENU") {
            // A menu entry is a QAction and a submenu a QMenu; neither class derives from the
            // other, so both are tried.
            if (auto* a = qobject_cast<QAction*>(p_Control))
                a->setText(p_strDescripcion);
            else if (auto* m = qobject_cast<QMenu*>(p_Control))
                m->setTitle(p_strDescripcion);
            else
                throw noAdmitePropiedad();
        } else {
            // An unknown kind is announced, not raised as an error. No cast has checked the
            // pointer on this path, so null is allowed for.
            const QString nombre = p_Control ? p_Control->objectName() : QString();
            aviso(QStringLiteral("Asignar Descripcion"), QStringLiteral("No se encuentra el tipo de control '") +
                                                             p_strTipoControl + QStringLiteral("' del control '") +
                                                             nombre + u'\'');
        }
    });
}

// The result starts empty and is filled inside the step, so an error or an unknown kind gives the
// same empty text as an empty control.
QString strRecuperarValor(QObject* p_Control, const QString& p_strTipoControl) {
    vb::Trap trap(QStringLiteral("Control: Recuperar valor"), platform::appTitle());
    const QString tipo = normalizado(p_strTipoControl);
    QString valor;
    trap.step([&] {
        if (tipo == u"TEXTBOX") {
            auto* e = qobject_cast<QLineEdit*>(p_Control);
            if (!e) throw noAdmitePropiedad();
            valor = e->text().trimmed();
        } else if (tipo == u"CUSTOM_TEXTBOX" || tipo == u"CUSTOM_SINO") {
            valor = LeerPropiedad(p_Control, "Text").toString().trimmed();
        } else if (tipo == u"COMBO") {
            auto* c = qobject_cast<QComboBox*>(p_Control);
            if (!c) throw noAdmitePropiedad();
            // Returns the stored code, not the text on display. With nothing selected
            // currentIndex() is -1 and the result stays empty.
            if (c->currentIndex() >= 0) valor = c->itemData(c->currentIndex()).toString();
        } else if (tipo == u"LABEL") {
            auto* l = qobject_cast<QLabel*>(p_Control);
            if (!l) throw noAdmitePropiedad();
            valor = l->text().trimmed();
        } else if (tipo == u"CHECK") {
            auto* c = qobject_cast<QCheckBox*>(p_Control);
            if (!c) throw noAdmitePropiedad();
            // A box in the partially checked state counts as "N".
            valor = c->checkState() == Qt::Checked ? QStringLiteral("S") : QStringLiteral("N");
        } else if (tipo == u"OPTION") {
            auto* r = qobject_cast<QAbstractButton*>(p_Control);
            if (!r) throw noAdmitePropiedad();
            valor = r->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        } else {
            aviso(QStringLiteral("Recuperar Valor"),
                  QStringLiteral("Tipo de control no tratable: '") + p_strTipoControl + u'\'');
        }
    });
    return valor;
}

bool booValorTecleado(QObject* p_Control, const QString& p_strTipoControl) {
    const QString tipo = normalizado(p_strTipoControl);
    if (tipo == u"TEXTBOX") {
        const auto* e = qobject_cast<const QLineEdit*>(p_Control);
        // QLineEdit sets its modified flag on user edits and clears it in setText, so a value put
        // in by AsignarValorControl reads as not typed. An object that is not a QLineEdit, null
        // included, counts as typed.
        return !e || e->isModified();
    }
    // A null control or one without booTecleado counts as typed. The order matters: LeerPropiedad
    // would throw if reached without the property.
    if (tipo == u"CUSTOM_TEXTBOX" || tipo == u"CUSTOM_SINO")
        return !p_Control || !booTienePropiedad(p_Control, "booTecleado") ||
               LeerPropiedad(p_Control, "booTecleado").toBool();
    return false;
}

void AsignarValorControl(QObject* p_Control, const QString& p_strTipoControl, const QString& p_strValor) {
    vb::Trap trap(QStringLiteral("Control: Asignar Valor"), platform::appTitle());
    const QString tipo = normalizado(p_strTipoControl);
    trap.step([&] {
        if (tipo == u"TEXTBOX") {
            auto* e = qobject_cast<QLineEdit*>(p_Control);
            if (!e) throw noAdmitePropiedad();
            e->setText(p_strValor);
        } else if (tipo == u"CUSTOM_TEXTBOX" || tipo == u"CUSTOM_SINO") {
            AsignarPropiedad(p_Control, "Text", p_strValor);
        } else if (tipo == u"COMBO") {
            auto* c = qobject_cast<QComboBox*>(p_Control);
            if (!c) throw noAdmitePropiedad();
            const QString v = p_strValor.trimmed();
            // An empty or non-numeric value leaves the selection as it was.
            if (v.isEmpty() || !jet::jetIsNumeric(v)) return;
            const double d = jet::jetVal(v);
            if (std::fabs(d) > 32767.5) throw vb::Error(vb::errOverflow);
            // Rounds by the same conversion as lngNumeroInicial, half to even, so "2.5" looks for
            // the item with code 2.
            const qint16 codigo = vb::Variant(d).toLong();
            for (int i = 0; i < c->count(); ++i) {
                bool ok = false;
                const int dato = c->itemData(i).toInt(&ok);
                // toInt() returns 0 for data that is not a number, so without ok an item with no
                // data would match code 0. If no item matches, the selection stays.
                if (ok && dato == codigo) {
                    c->setCurrentIndex(i);
                    return;
                }
            }
        } else if (tipo == u"LABEL") {
            auto* l = qobject_cast<QLabel*>(p_Control);
            if (!l) throw noAdmitePropiedad();
            l->setText(p_strValor);
        } else if (tipo == u"CHECK") {
            auto* c = qobject_cast<QCheckBox*>(p_Control);
            if (!c) throw noAdmitePropiedad();
            // Only "S", in either case, ticks the box. OPTION below leans the other way: only "N"
            // clears the button, and an empty text selects it.
            c->setCheckState(normalizado(p_strValor) == u"S" ? Qt::Checked : Qt::Unchecked);
        } else if (tipo == u"OPTION") {
            auto* r = qobject_cast<QAbstractButton*>(p_Control);
            if (!r) throw noAdmitePropiedad();
            // Selecting a button clears the others of its group, as a click
            // does; a button of an exclusive group is cleared only with the
            // group's exclusion set aside for the moment.
            if (normalizado(p_strValor) != u"N") {
                r->setChecked(true);
            } else {
                const bool exclusivo = r->autoExclusive();
                r->setAutoExclusive(false);
                r->setChecked(false);
                r->setAutoExclusive(exclusivo);
            }
        } else {
            aviso(QStringLiteral("Asignar Valor"), QStringLiteral("Tipo de control no tratable: '") + p_strTipoControl + u'\'');
        }
    });
}

// The kind decides which settings apply: TEXTBOX takes length, alignment and tooltip,
// CUSTOM_TEXTBOX takes them all through named properties, and the other kinds use only the
// tooltip. Arguments that do not apply are ignored without a message.
void InicializarControl(QObject* p_Control, const QString& p_strTipoControl, const QString& p_strAlineacion,
                        const QString& p_strFormatoGenerico, bool p_booSigno, bool p_booMayusculas,
                        qint32 p_lngLongitud, const QString& p_strToolTip, qint32 p_lngDecimales,
                        qint32 p_lngNumeroMaximoDigitos, bool p_booCualquierCaracter, bool p_booAlfabeticos,
                        bool p_booDigitos, bool p_booEspacios, const QString& p_strOtrosCaracteres,
                        const QString& p_strProhibidos) {
    vb::Trap trap(QStringLiteral("Inicializar Control"), platform::appTitle());
    const QString& tipo = p_strTipoControl;  // compared exactly, as stored
    const bool texto = tipo == u"TEXTBOX";
    const bool tipado = tipo == u"CUSTOM_TEXTBOX";
    const bool sino = tipo == u"CUSTOM_SINO";

    if (texto) {
        trap.step([&] {
            auto* e = qobject_cast<QLineEdit*>(p_Control);
            if (!e) throw noAdmitePropiedad();
            // A length of 0 lets any length be typed, as the legacy MaxLength did.
            e->setMaxLength(p_lngLongitud > 0 ? p_lngLongitud : 32767);
        });
    } else if (tipado) {
        // The typed box receives the length as given, 0 included; only TEXTBOX has it replaced by
        // 32767.
        trap.step([&] { AsignarPropiedad(p_Control, "lngMaxLength", p_lngLongitud); });
    }
    const qint16 alineacion = intCodigoAlineacion(p_strAlineacion);
    if (tipado) {
        trap.step([&] { AsignarPropiedad(p_Control, "strFormato", p_strFormatoGenerico); });
        trap.step([&] { AsignarPropiedad(p_Control, "booSigno", p_booSigno); });
        trap.step([&] { AsignarPropiedad(p_Control, "booMayusculas", p_booMayusculas); });
        trap.step([&] { AsignarPropiedad(p_Control, "lngDecimales", p_lngDecimales); });
        trap.step([&] { AsignarPropiedad(p_Control, "lngNumeroMaximoDigitos", p_lngNumeroMaximoDigitos); });
    }
    trap.step([&] {
        if (tipado || sino) {
            AsignarPropiedad(p_Control, "strToolTipText", p_strToolTip);
        } else {
            // A window and a menu have no tooltip of their own.
            if (tipo == u"FORM" || tipo == u"MENU") throw noAdmitePropiedad();
            // ponerToolTip would accept a window or an action, so those two kinds must be refused
            // before this call.
            ponerToolTip(p_Control, p_strToolTip);
        }
    });
    if (texto) {
        trap.step([&] {
            auto* e = qobject_cast<QLineEdit*>(p_Control);
            if (!e) throw noAdmitePropiedad();
            e->setAlignment(alineacionQt(alineacion));
        });
    } else if (tipado) {
        // The typed box takes the numeric code itself, while the QLineEdit above needs it
        // translated by alineacionQt.
        trap.step([&] { AsignarPropiedad(p_Control, "intAlineacion", alineacion); });
    }
    if (tipado) {
        trap.step([&] { AsignarPropiedad(p_Control, "booCualquierCaracter", p_booCualquierCaracter); });
        trap.step([&] { AsignarPropiedad(p_Control, "booAlfabeticos", p_booAlfabeticos); });
        trap.step([&] { AsignarPropiedad(p_Control, "booDigitos", p_booDigitos); });
        trap.step([&] { AsignarPropiedad(p_Control, "booEspacios", p_booEspacios); });
        trap.step([&] { AsignarPropiedad(p_Control, "strOtrosCaracteres", p_strOtrosCaracteres); });
        trap.step([&] { AsignarPropiedad(p_Control, "strProhibidos", p_strProhibidos); });
    }
}

}  // namespace B_Controles
}  // namespace screens
