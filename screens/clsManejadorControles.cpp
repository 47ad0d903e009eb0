/*
 * Works on three sets of records about a window's controls: geometry that follows the window's
 * size, values kept in an INI file, and a snapshot of enabled states. The first two are property
 * collections laid out by the definitions the constructor registers, and they hold a control's
 * name and index, so the control is looked up again in the window at the time of use. The snapshot
 * holds guarded widget pointers instead. One of the two InicializarFormulario methods must have
 * stored the starting size before controls are assigned or resized. Failures on a single control
 * are trapped so that the loop goes on with the next one.
 */
#include "clsManejadorControles.h"

#include "B_Controles.h"
#include "platform/IniFile.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QWidget>

#include <cfenv>
#include <cmath>

namespace screens {

namespace {

// Kinds of record in objDefiniciones_: OBJ1 describes a control that adapts to the window's size,
// OBJ2 a control whose value is remembered. The same key must be used to create a record and to
// read it.
const QString OBJ1 = QStringLiteral("OBJ1");
const QString OBJ2 = QStringLiteral("OBJ2");

// A null pointer fails the cast as well, so a control that was not found and an object that is not
// a widget both end in error 438.
QWidget* comoWidget(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) throw vb::Error(438, QStringLiteral("El objeto no admite esta propiedad o método"));
    return w;
}

// The test looks at the direct parent alone: a form nested deeper inside a subwindow does not
// count as an MDI child. Null gives false.
bool esMdiChild(const QWidget* w) { return w && qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr; }

// The control's default value property (Qt's user property: a text box's
// text, a check box's state ...).
QMetaProperty propiedadValor(const QObject* o) {
    // Asking the meta-object lets the load and save code treat unlike controls in the same way. A
    // class that declares no user property raises 438.
    const QMetaProperty p = o->metaObject()->userProperty();
    if (!p.isValid()) throw vb::Error(438, QStringLiteral("El objeto no admite esta propiedad o método"));
    return p;
}

// Rounds half to even into 32 bits; 6 on overflow.
qint32 redondear(double v) {
    // NaN must be caught here: both range comparisons below are false for it, and the cast to an
    // integer would then be undefined.
    if (!std::isfinite(v)) throw vb::Error(vb::errOverflow);
    // nearbyint follows the current rounding mode, which is to nearest even by default: 2.5 gives
    // 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The range is tested after rounding, because rounding can cross the limit: 2147483647.4 still
    // fits, while 2147483647.5 becomes 2147483648 and overflows.
    if (r > 2147483647.0 || r < -2147483648.0) throw vb::Error(vb::errOverflow);
    return qint32(r);
}

// Used by the two InicializarFormulario methods when they are given the wrong kind of window.
void sinIcono(const QString& texto) {
    ui::msgBox(texto, ui::Icon::None, ui::Buttons::Ok, std::nullopt, platform::appTitle());
}

}  // namespace

// Works out the settings path first and then registers the layouts of both kinds of record, which
// the other methods address by the property names given here.
clsManejadorControles::clsManejadorControles() {
    vb::Trap t;
    // The path is built in its own trap, so a failure leaves strFicheroConfiguracion unset and the
    // definitions below are still registered.
    t.silent([&] {
        // The application paths need a QCoreApplication; without one both parts stay empty and the
        // result is just ".INI". With it, a program "app.exe" in "/opt/x" gives "/opt/x/app.INI".
        QString carpeta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        if (!carpeta.isEmpty() && !carpeta.endsWith(u'/')) carpeta += u'/';
        const QString programa = QCoreApplication::instance()
                                     ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                     : QString();
        strFicheroConfiguracion = carpeta + programa + QStringLiteral(".INI");
    });
    QString sinCampo;
    // Takes the type before the description, whereas booAgregarPropiedad wants the description
    // first. The text by reference is emptied before the call so that nothing is carried over from
    // the previous property.
    auto prop = [&](const QString& obj, const char16_t* nombre, const char16_t* tipo, bool obligatorio,
                    const char16_t* defecto, const char16_t* descripcion) {
        sinCampo.clear();
        objDefiniciones_.booAgregarPropiedad(obj, QString::fromUtf16(nombre), QString::fromUtf16(descripcion),
                                             QString::fromUtf16(tipo), obligatorio, QString::fromUtf16(defecto),
                                             sinCampo, QString());
    };
    objDefiniciones_.booAgregarObjeto(OBJ1, QStringLiteral("Control que cuando cambia de tamaño el fomulario se adapta al nuevo tamaño."), QString());
    prop(OBJ1, u"strNombre", u"STR", true, u"", u"Propiedad Name del control");
    // -1 stands for a control without an index; the message in RedimensionarControl mentions an
    // index from 0 upwards.
    prop(OBJ1, u"lngIndex", u"LNG", false, u"-1", u"Propiedad Index del control");
    prop(OBJ1, u"lngLeft", u"LNG", true, u"0", u"Propiedad Left del control");
    prop(OBJ1, u"lngTop", u"LNG", true, u"0", u"Propiedad Top del control");
    prop(OBJ1, u"lngWidth", u"LNG", true, u"0", u"Propiedad Width del control");
    prop(OBJ1, u"lngHeight", u"LNG", true, u"0", u"Propiedad Height del control");
    prop(OBJ1, u"booControlAncho", u"BOO", false, u"False", u"Indica si vamos a controlar la anchura del control");
    prop(OBJ1, u"booControlAlto", u"BOO", false, u"False", u"Indica si vamos a controlar la altura del control");
    prop(OBJ1, u"booControlHorizontal", u"BOO", false, u"False", u"Indica si vamos a controlar la posición horizontal del control");
    prop(OBJ1, u"booControlVertical", u"BOO", false, u"False", u"Indica si vamos a controlar la posición vertical del control");
    // The proportions are divisors of the window's change of size: 1 follows it fully, 2 by half.
    // Zero is refused when the control is resized.
    prop(OBJ1, u"lngProporcionAncho", u"LNG", false, u"1", u"Indica la proporción del control de anchura.");
    prop(OBJ1, u"lngProporcionAlto", u"LNG", false, u"1", u"Indica la proporción del control de altura.");
    // A remembered control is a name and index to find it by, a section and variable to find its
    // value by, and a default.
    objDefiniciones_.booAgregarObjeto(OBJ2, QStringLiteral("Control cuyo valor se guarda/recupera automáticamente"), QString());
    prop(OBJ2, u"strNombre", u"STR", true, u"", u"Propiedad Name del Control");
    prop(OBJ2, u"lngIndex", u"LNG", true, u"", u"Propiedad Index del Control");
    prop(OBJ2, u"strSECCION", u"STR", true, u"", u"Nombre de la sección donde se guarda.");
    prop(OBJ2, u"strVARIABLE", u"STR", true, u"", u"Nombre de la variable donde se guarda.");
    prop(OBJ2, u"strVDEFECTO", u"STR", true, u"", u"Valor por defecto para el control.");
}

// Both sizes start at -1, so a stored size of 0 counts as initialised. When it returns false the
// user has already been told, and callers just leave.
bool clsManejadorControles::booFormularioInicializado() {
    if (lngAltoInicial_ >= 0 && lngAnchoInicial_ >= 0) return true;
    ui::msgBox(QStringLiteral("No ha inicializado todavía el control"), ui::Icon::Information, ui::Buttons::Ok,
               QStringLiteral("Desarrollo"), platform::appTitle());
    return false;
}

// Stores the size that Resize later measures against; a second call replaces it. A window of the
// wrong kind gets a message and the stored size stays as it was.
void clsManejadorControles::InicializarFormularioNormal(QWidget* p_Form) {
    if (!p_Form) return;
    if (!esMdiChild(p_Form)) {
        lngAnchoInicial_ = p_Form->width();
        lngAltoInicial_ = p_Form->height();
    } else {
        sinIcono(QStringLiteral("Lo formularios MDIChild deben inicilizarse con la función InicializarFormularioMDIChild"));
    }
}

// Counterpart for MDI children: the starting size is the one the caller passes, not the window's
// current one.
void clsManejadorControles::InicializarFormularioMdiChild(QWidget* p_Form, qint32 p_lngWidth, qint32 p_lngHeight) {
    if (!p_Form) return;
    if (esMdiChild(p_Form)) {
        lngAnchoInicial_ = p_lngWidth;
        lngAltoInicial_ = p_lngHeight;
    } else {
        sinIcono(QStringLiteral("Lo formularios Normales (no MDIchild) deben inicilizarse con la función InicializarFormularioNormal"));
    }
}

// Records the control's geometry as it is now, and Resize applies the window's change since
// initialisation to it. Call this while the window still has its starting size; otherwise a change
// already present in the geometry would be applied a second time.
void clsManejadorControles::AsignarControlAdaptable(QObject* p_Control, bool p_booControlarAncho,
                                                    bool p_booControlarAlto, bool p_booDesplazarHorizontal,
                                                    bool p_booDesplazarVertical, qint32 p_lngProporcionAncho,
                                                    qint32 p_lngProporcionAlto) {
    if (!booFormularioInicializado()) return;
    auto r = vb::Collection::create();
    if (!objDefiniciones_.booCrearObjeto(OBJ1, *r)) return;
    vb::Trap t;
    t.silent([&] {
        objDefiniciones_.strValor(*r, OBJ1, QStringLiteral("strNombre"), p_Control->objectName());
        objDefiniciones_.lngValor(*r, OBJ1, QStringLiteral("lngIndex"), lngIndiceControl(p_Control));
    });
    // Kept apart from the name and index, so that an object that is not a widget still gets a
    // record that identifies it. The cast fails before the first of the four values is written.
    t.silent([&] {
        const QWidget* w = comoWidget(p_Control);
        objDefiniciones_.lngValor(*r, OBJ1, QStringLiteral("lngHeight"), w->height());
        objDefiniciones_.lngValor(*r, OBJ1, QStringLiteral("lngWidth"), w->width());
        objDefiniciones_.lngValor(*r, OBJ1, QStringLiteral("lngLeft"), w->x());
        objDefiniciones_.lngValor(*r, OBJ1, QStringLiteral("lngTop"), w->y());
    });
    objDefiniciones_.booValor(*r, OBJ1, QStringLiteral("booControlAncho"), p_booControlarAncho);
    objDefiniciones_.booValor(*r, OBJ1, QStringLiteral("booControlAlto"), p_booControlarAlto);
    objDefiniciones_.booValor(*r, OBJ1, QStringLiteral("booControlHorizontal"), p_booDesplazarHorizontal);
    objDefiniciones_.booValor(*r, OBJ1, QStringLiteral("booControlVertical"), p_booDesplazarVertical);
    objDefiniciones_.lngValor(*r, OBJ1, QStringLiteral("lngProporcionAncho"), p_lngProporcionAncho);
    objDefiniciones_.lngValor(*r, OBJ1, QStringLiteral("lngProporcionAlto"), p_lngProporcionAlto);
    // Added without a key and without looking for an earlier record: a control assigned twice is
    // processed twice, in order of assignment, and the later record has the last word.
    colControlesAdaptables_->Add(vb::Variant(r));
}

// The empty check comes first so that a window with no adaptable controls does not get the "not
// initialised" message on being resized.
void clsManejadorControles::Resize(QWidget* p_Form) {
    if (colControlesAdaptables_->isEmpty()) return;
    if (!booFormularioInicializado()) return;
    if (!p_Form) return;
    // Starting size minus current size, so growth is negative: from 800 to 1000 gives -200.
    // RedimensionarControl subtracts this, which turns growth into a larger value.
    const qint32 difAncho = lngAnchoInicial_ - p_Form->width();
    const qint32 difAlto = lngAltoInicial_ - p_Form->height();
    // Collections count from 1.
    for (int i = 1; i <= colControlesAdaptables_->Count(); ++i)
        RedimensionarControl(p_Form, *colControlesAdaptables_->Sub(i), difAncho, difAlto);
}

// Computes new values from the recorded geometry, not from the current one, so repeated resizing
// does not pile up rounding errors and returning to the starting size gives the recorded values
// back.
void clsManejadorControles::RedimensionarControl(QWidget* p_Form, const vb::Collection& p_Registro,
                                                 qint32 p_lngDifAncho, qint32 p_lngDifAlto) {
    vb::Trap trap(QStringLiteral("Resize Control"), platform::appTitle());
    const QString nombre = objDefiniciones_.strValor(p_Registro, OBJ1, QStringLiteral("strNombre"));
    const qint32 indice = objDefiniciones_.lngValor(p_Registro, OBJ1, QStringLiteral("lngIndex"));
    QWidget* w = nullptr;
    // Covers both a failed search and a result that is not a widget. Nothing further can be done
    // for this control, so it is named to the user and left.
    if (!trap.step([&] { w = comoWidget(objBuscarControl(p_Form, nombre, indice)); })) {
        QString texto = QStringLiteral("No se pudo recuperar el control '") + nombre + u'\'';
        if (indice >= 0) texto += QStringLiteral(" de índice '%1'").arg(indice);
        ui::msgBox(texto + u'.', ui::Icon::Information, ui::Buttons::Ok, std::nullopt, platform::appTitle());
        return;
    }
    const qint32 propAlto = objDefiniciones_.lngValor(p_Registro, OBJ1, QStringLiteral("lngProporcionAlto"));
    const qint32 propAncho = objDefiniciones_.lngValor(p_Registro, OBJ1, QStringLiteral("lngProporcionAncho"));
    // New value = recorded value minus difference / proportion. A width of 300 with a window grown
    // from 800 to 1000 and proportion 2 gives 300 - (-200 / 2) = 400.
    auto valor = [&](const char16_t* propiedad, qint32 diferencia, qint32 proporcion) {
        // Floating-point division by zero would not raise by itself: it would yield infinity or
        // NaN, which redondear would report as an overflow.
        if (proporcion == 0) throw vb::Error(11, QStringLiteral("División por cero"));
        const double base = objDefiniciones_.lngValor(p_Registro, OBJ1, QString::fromUtf16(propiedad));
        return redondear(base - double(diferencia) / double(proporcion));
    };
    auto bandera = [&](const char16_t* p) { return objDefiniciones_.booValor(p_Registro, OBJ1, QString::fromUtf16(p)); };
    // The four adjustments have a step of their own, so one that fails, for example on a zero
    // proportion, does not hold back the others.
    if (bandera(u"booControlAlto")) {
        trap.step([&] {
            const qint32 v = valor(u"lngHeight", p_lngDifAlto, propAlto);
            // A result of zero or less is not applied and the control keeps its present height: a
            // recorded 50 with the window 60 lower would give -10.
            if (v > 0) w->resize(w->width(), v);
        });
    }
    if (bandera(u"booControlVertical")) {
        trap.step([&] {
            const qint32 v = valor(u"lngTop", p_lngDifAlto, propAlto);
            // The same limit holds for positions, so a computed top of exactly 0 leaves the
            // control where it is.
            if (v > 0) w->move(w->x(), v);
        });
    }
    if (bandera(u"booControlAncho")) {
        trap.step([&] {
            const qint32 v = valor(u"lngWidth", p_lngDifAncho, propAncho);
            // Takes the current height, which already includes the change made above, so width and
            // height can both adapt in one pass.
            if (v > 0) w->resize(v, w->height());
        });
    }
    if (bandera(u"booControlHorizontal")) {
        trap.step([&] {
            const qint32 v = valor(u"lngLeft", p_lngDifAncho, propAncho);
            if (v > 0) w->move(v, w->y());
        });
    }
}

// The window must have been initialised here too, although no size goes into the record. Nothing
// is read from the settings file yet; CargarControlesConMemoria does that.
void clsManejadorControles::AsignarControlConMemoria(QObject* p_Control, const QString& p_strSeccion,
                                                     const QString& p_strVariable, const QString& p_strVDefecto) {
    const QString seccion = p_strSeccion.trimmed();
    const QString variable = p_strVariable.trimmed();
    if (!booFormularioInicializado()) return;
    auto r = vb::Collection::create();
    if (!objDefiniciones_.booCrearObjeto(OBJ2, *r)) return;
    vb::Trap t;
    t.silent([&] {
        objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strNombre"), p_Control->objectName());
        objDefiniciones_.lngValor(*r, OBJ2, QStringLiteral("lngIndex"), lngIndiceControl(p_Control));
    });
    objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strSECCION"), seccion);
    objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strVARIABLE"), variable);
    // Stored untrimmed, unlike section and variable, but strLeerValorIni trims whatever it
    // returns, the default included.
    objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strVDEFECTO"), p_strVDefecto);
    colControlesConMemoria_->Add(vb::Variant(r));
}

// The result is trimmed. A read that raises gives an empty text, not the default, because the
// default takes part in the lookup itself.
QString clsManejadorControles::strLeerValorIni(const QString& fichero, const QString& seccion, const QString& clave,
                                               const QString& defecto) {
    QString valor;
    vb::Trap t;
    t.silent([&] {
        QString buffer;
        const int n = platform::IniFile::getString(seccion, clave, defecto, buffer, 256, fichero);
        valor = n > 0 ? buffer.left(n).trimmed() : QString();
    });
    return valor;
}

// A failed write is swallowed: the caller is not told and the value is simply not remembered.
void clsManejadorControles::EscribirValorIni(const QString& fichero, const QString& seccion, const QString& clave,
                                             const QString& valor) {
    vb::Trap t;
    t.silent([&] { platform::IniFile::write(fichero, seccion, clave, valor); });
}

// A control that fails is reported and skipped; the others keep their memory.
void clsManejadorControles::CargarControlesConMemoria(QWidget* p_Form) {
    // The trap is made anew for each record, so an error belongs to one control.
    for (int i = 1; i <= colControlesConMemoria_->Count(); ++i) {
        vb::Trap trap(QStringLiteral("Cargar Controles con Memoria"), platform::appTitle());
        const vb::CollectionRef r = colControlesConMemoria_->Sub(i);
        const QString nombre = objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strNombre"));
        const qint32 indice = objDefiniciones_.lngValor(*r, OBJ2, QStringLiteral("lngIndex"));
        const QString valor = strLeerValorIni(strFicheroConfiguracion,
                                              objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strSECCION")),
                                              objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strVARIABLE")),
                                              objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strVDEFECTO")));
        trap.step([&] {
            QObject* c = objBuscarControl(p_Form, nombre, indice);
            const QMetaProperty p = propiedadValor(c);
            // The file holds text, so it is converted to the type of the control's value property
            // before writing: "12" suits an integer property, "abc" does not and raises a type
            // mismatch. A property that refuses the write is reported in the same way.
            QVariant v(valor);
            if (!v.convert(p.metaType()) || !p.write(c, v)) throw vb::Error(vb::errTypeMismatch);
        });
    }
}

// Mirror of CargarControlesConMemoria: reads each recorded control's value property as text and
// writes it under the same section and variable.
void clsManejadorControles::GuardarControlesConMemoria(QWidget* p_Form) {
    for (int i = 1; i <= colControlesConMemoria_->Count(); ++i) {
        vb::Trap trap(QStringLiteral("Guardar Controles con Memoria"), platform::appTitle());
        const vb::CollectionRef r = colControlesConMemoria_->Sub(i);
        const QString nombre = objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strNombre"));
        const qint32 indice = objDefiniciones_.lngValor(*r, OBJ2, QStringLiteral("lngIndex"));
        const QString seccion = objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strSECCION"));
        const QString variable = objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strVARIABLE"));
        // Starts from the value already stored, or the default. If reading the control fails
        // below, this text is written back and the earlier value survives.
        QString texto = strLeerValorIni(strFicheroConfiguracion, seccion, variable,
                                        objDefiniciones_.strValor(*r, OBJ2, QStringLiteral("strVDEFECTO")));
        QObject* c = nullptr;
        // When the search raises, the record is skipped before the write, so its entry in the file
        // is left alone.
        if (!trap.step([&] { c = objBuscarControl(p_Form, nombre, indice); })) continue;
        trap.step([&] {
            const QMetaProperty p = propiedadValor(c);
            texto = p.read(c).toString();
        });
        EscribirValorIni(strFicheroConfiguracion, seccion, variable, texto);
    }
}

// Replaces the previous snapshot. Both lists are emptied before the null check, so a null window
// leaves an empty snapshot and a later restore does nothing.
void clsManejadorControles::GuardarEstadoControles(QWidget* p_frmForm) {
    vb::Trap trap(QStringLiteral("Guardar Estado Controles"), platform::appTitle());
    trap.step([&] { colEstadoControles_->Clear(); });
    estados_.clear();
    if (!p_frmForm) return;
    for (QWidget* w : p_frmForm->findChildren<QWidget*>()) {
        EstadoWidget estado{w, !w->testAttribute(Qt::WA_Disabled), 0};
        // Unnamed parts of composite widgets and Qt's own inner parts are no
        // controls of the window, but their state is kept all the same.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            const qint32 indice = lngIndiceControl(w);
            auto item = vb::Collection::create();
            // An index of -1 is kept as an empty text, so "0" remains distinct from having no
            // index.
            item->Add(vb::Variant(indice >= 0 ? QString::number(indice) : QString()), QStringLiteral("INDEX"));
            item->Add(vb::Variant(w->objectName()), QStringLiteral("NAME"));
            item->Add(vb::Variant(w->isEnabled()), QStringLiteral("ENABLED"));
            colEstadoControles_->Add(vb::Variant(item));
            // The count just after adding is the new item's position, counting from 1. This leaves
            // 0 free to mean that the widget has no item.
            estado.intElemento = colEstadoControles_->Count();
        }
        estados_.push_back(estado);
    }
}

// Each widget of the snapshot gets its own state back, found by the widget
// itself. Parents come before their children in the snapshot, so a child's
// own state is set after its parent's. A control gone since is reported.
void clsManejadorControles::RecuperarEstadoControles(QWidget*) {
    // The snapshot is not used up, so the same state can be restored more than once.
    for (const EstadoWidget& e : estados_) {
        vb::Trap trap(QStringLiteral("Restaurar Control"), platform::appTitle());
        trap.step([&] {
            if (e.widget) {
                e.widget->setEnabled(e.booHabilitado);
            } else if (e.intElemento > 0) {
                // The guarded pointer becomes null when its widget is destroyed, and the name then
                // comes from the item in colEstadoControles_. Widgets without an item have no name
                // to report and are passed over silently.
                throw vb::Error(730, QStringLiteral("No se encuentra el control '%1'")
                                         .arg(colEstadoControles_->Sub(e.intElemento)->Text(QStringLiteral("NAME"))));
            }
        });
    }
}

// Reaches descendants at all depths but not the window itself. It keeps no record of what was
// enabled, so call GuardarEstadoControles first if the state is to be restored.
void clsManejadorControles::DeshabilitarControles(QWidget* p_frmForm) {
    if (!p_frmForm) return;
    for (QWidget* w : p_frmForm->findChildren<QWidget*>()) w->setEnabled(false);
}

}  // namespace screens
