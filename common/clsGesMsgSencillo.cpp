/*
 * Keeps two lists of texts in two languages, messages found by code and captions found by screen,
 * and puts the captions on a window's controls. Both database loads go through booCargarFilas,
 * which hands each row to the same booAgregar methods that code can call directly. The lists must
 * be filled before strObtenerMensaje or Pantalla_CargarMensajes is called. strIdioma is read on
 * each of those calls, so after a change of language a window keeps its old captions until
 * Pantalla_CargarMensajes runs on it again.
 */
#include "clsGesMsgSencillo.h"

#include "ZNG_BAS.h"
#include "ZNG_STR.h"
#include "platform/Program.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QWidget>

using ZNG_STR::Trim;

namespace {

// A window's control by name (without regard to letter case) and control-array index.
QObject* buscarControl(QWidget& form, const QString& nombre, qint32 indice) {
    // Objects without a name have an empty objectName, so an empty name would otherwise match the
    // first unnamed child.
    if (nombre.isEmpty()) return nullptr;
    const QList<QObject*> hijos = form.findChildren<QObject*>();
    for (QObject* o : hijos) {
        if (o->objectName().compare(nombre, Qt::CaseInsensitive) != 0) continue;
        // An object without the "index" property gives an invalid QVariant and counts as 0.
        // Objects sharing a name are told apart by this number alone, and the first match wins.
        const QVariant idx = o->property("index");
        const qint32 suyo = idx.isValid() ? idx.toInt() : 0;
        if (suyo == indice) return o;
    }
    return nullptr;
}

// The caption goes to whichever caption property the control has.
void ponerCaption(QObject* control, const QString& texto) {
    // Only properties the class declares count: setProperty on an undeclared name would merely
    // create a dynamic property and show nothing. A QLabel takes the text through "text", a
    // QGroupBox through "title".
    for (const char* prop : {"text", "title"}) {
        if (control->metaObject()->indexOfProperty(prop) >= 0) {
            control->setProperty(prop, texto);
            return;
        }
    }
    if (auto* w = qobject_cast<QWidget*>(control)) w->setWindowTitle(texto);
}

}  // namespace

clsGesMsgSencillo::clsGesMsgSencillo()
    : mensajes_(vb::Collection::create()), pantallas_(vb::Collection::create()) {}

// The body runs before the members are destroyed, so the lists still exist during this call.
clsGesMsgSencillo::~clsGesMsgSencillo() { platform::doEvents(); }

namespace {
// Reads the rows of a query keyed by CODIGO and hands each to agregar, which
// answers whether the entry was taken; the first refusal or failure stops the
// load.
template <class Agregar>
bool booCargarFilas(jet::Database& p_Dtb, const QString& p_strSQL, const QString& titulo, Agregar agregar) {
    vb::Trap trap(titulo);
    auto filas = vb::Collection::create();
    if (!ZNG_BAS::booConsultaDAO(p_Dtb, filas, p_strSQL, 0, QStringLiteral("CODIGO"), false, false, false))
        return false;
    // A return inside the lambda leaves only the lambda, so a refusal by `agregar` is carried out
    // through this flag, while an exception shows in trap.failed(). Rows taken before a failure
    // stay in the list, and a query without rows counts as success.
    bool ok = true;
    for (const auto& e : filas->entries()) {
        trap.step([&] {
            const vb::CollectionRef fila = e.value.asCollection();
            if (!fila) throw vb::Error(vb::errTypeMismatch);
            if (!agregar(*fila)) ok = false;
        });
        if (!ok || trap.failed()) return false;
    }
    return true;
}
}  // namespace

bool clsGesMsgSencillo::booCargarMensajesSimplesBD(jet::Database& p_Dtb, const QString& p_strSQL) {
    // The texts are read by position from 1, so the order of the query's columns matters: code,
    // Spanish text, Basque text.
    return booCargarFilas(p_Dtb, p_strSQL, QStringLiteral("booCargarMensajesSimplesBD"), [&](const vb::Collection& f) {
        return booAgregarMensajeSimple(f.Text(1), f.Text(2), f.Text(3));
    });
}

bool clsGesMsgSencillo::booCargarMensajesPantallaBD(jet::Database& p_Dtb, const QString& p_strSQL) {
    return booCargarFilas(p_Dtb, p_strSQL, QStringLiteral("booCargarMensajesPantallaBD"), [&](const vb::Collection& f) {
        // Here columns 1 to 5 must be screen, control, index, Spanish caption and Basque caption,
        // in that order.
        return booAgregarMensajePantalla(f.Text(1), f.Text(2), f.Item(3).toLong(), f.Text(4), f.Text(5));
    });
}

bool clsGesMsgSencillo::booAgregarMensajeSimple(const QString& p_strCodigo,
                                                const QString& p_strTxtCas,
                                                const QString& p_strTxtEus) {
    vb::Trap trap(QStringLiteral("booAgregarMensajeSimple"));
    trap.step([&] {
        auto entrada = vb::Collection::create();
        // The code is trimmed and upper-cased, and the same stored value then serves as the key in
        // mensajes_: " ab1 " is kept under "AB1".
        entrada->Add(vb::Variant(Trim(p_strCodigo).toUpper()), QStringLiteral("CODIGO"));
        entrada->Add(vb::Variant(p_strTxtCas), QStringLiteral("TXT_CAS"));
        entrada->Add(vb::Variant(p_strTxtEus), QStringLiteral("TXT_EUS"));
        // The entry joins the list only once it is complete, so a failure in an earlier line
        // leaves no half-filled message behind.
        mensajes_->Add(vb::Variant(entrada), entrada->Text(QStringLiteral("CODIGO")));
    });
    return trap.ok();
}

bool clsGesMsgSencillo::booAgregarMensajePantalla(const QString& p_strPantalla,
                                                  const QString& p_strControl, qint32 p_lngIndex,
                                                  const QString& p_strTxtCas,
                                                  const QString& p_strTxtEus) {
    vb::Trap trap(QStringLiteral("booAgregarMensajePantalla"));
    trap.step([&] {
        auto entrada = vb::Collection::create();
        entrada->Add(vb::Variant(Trim(p_strPantalla).toUpper()), QStringLiteral("PANTALLA"));
        entrada->Add(vb::Variant(p_strControl), QStringLiteral("CONTROL_NAME"));
        entrada->Add(vb::Variant(p_lngIndex), QStringLiteral("CONTROL_INDEX"));
        entrada->Add(vb::Variant(p_strTxtCas), QStringLiteral("TXT_CAS"));
        entrada->Add(vb::Variant(p_strTxtEus), QStringLiteral("TXT_EUS"));
        // Added without a key, since many entries share one screen; Pantalla_CargarMensajes walks
        // the whole list instead of looking one up.
        pantallas_->Add(vb::Variant(entrada));
    });
    return trap.ok();
}

QString clsGesMsgSencillo::strObtenerMensaje(const QString& p_strCodigo) {
    try {
        // The code is searched for as given, without the trimming done when it was stored, so
        // callers pass it without surrounding spaces.
        const vb::CollectionRef entrada = mensajes_->Sub(p_strCodigo);
        // An entry that is no collection takes the same way out as a failed search: the box, then
        // an empty text.
        if (!entrada) throw vb::Error(vb::errTypeMismatch);
        return entrada->Text(strIdioma == u"E" ? QStringLiteral("TXT_EUS") : QStringLiteral("TXT_CAS"));
    } catch (const vb::Error&) {
        ui::msgBox(QStringLiteral("No se pudo encontrar el mensaje '") + p_strCodigo +
                       QStringLiteral("' en el idioma '") + strIdioma + QStringLiteral("'."),
                   ui::Icon::Information, ui::Buttons::Ok, std::nullopt, platform::appTitle());
        return QString();
    }
}

void clsGesMsgSencillo::Pantalla_CargarMensajes(QWidget& p_Form, const QString& p_strPantalla) {
    // The same trimming and upper-casing as in booAgregarMensajePantalla, which lets the plain
    // comparison below match.
    const QString pantalla = Trim(p_strPantalla).toUpper();
    const QString columna = strIdioma == u"E" ? QStringLiteral("TXT_EUS") : QStringLiteral("TXT_CAS");
    for (const auto& e : pantallas_->entries()) {
        // The try sits inside the loop so that an entry that fails does not keep the remaining
        // captions from being set.
        try {
            const vb::CollectionRef entrada = e.value.asCollection();
            if (!entrada || entrada->Text(QStringLiteral("PANTALLA")) != pantalla) continue;
            const QString nombre = entrada->Text(QStringLiteral("CONTROL_NAME"));
            const qint32 indice = entrada->Item(QStringLiteral("CONTROL_INDEX")).toLong();
            const QString texto = entrada->Text(columna);
            // No control name together with index 0 stands for the window itself. An empty name
            // with another index finds no control and ends in the box below.
            if (nombre.isEmpty() && indice == 0) {
                p_Form.setWindowTitle(texto);
                continue;
            }
            QObject* control = buscarControl(p_Form, nombre, indice);
            if (!control) {
                ui::msgBox(QStringLiteral("No se encuentra el control ") + nombre + u'(' +
                               QString::number(indice) + QStringLiteral(") de la pantalla '") + pantalla +
                               QStringLiteral("'."),
                           ui::Icon::Information, ui::Buttons::Ok, QString());
                // A missing control is reported and the walk goes on, so several missing controls
                // give one box each.
                continue;
            }
            ponerCaption(control, texto);
        } catch (const vb::Error&) {
            // Any other failure passes over this entry silently.
        }
    }
}
