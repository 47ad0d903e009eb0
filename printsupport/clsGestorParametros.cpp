/*
 * Joins a template of parameters, read from the rules database, with the values found in an INI
 * file. booCargarConfiguracion must come first, then changes to the defaults, then
 * booCargar_FicParametros, which walks the template and fills valores_ under the same keys, and
 * last booValidarParametros, which checks those values by the template's rules and reports the
 * first error. The getters read valores_, except for the reserved name, which BooZnv looks up in
 * the file itself at each call.
 */
#include "clsGestorParametros.h"

#include "FuncionesBasicas.h"
#include "Impresoras.h"
#include "ZNG_BAS.h"
#include "ZNG_COL.h"
#include "frmCargarParametros.h"
#include "jet/Dialect.h"
#include "platform/IniFile.h"
#include "vb/Trap.h"

namespace printsupport {

namespace {

// Compared with names that have been trimmed and upper-cased, so it has to stay in capitals.
const QString kReservado = QStringLiteral("ZNV");

// Process-wide hook; while it is empty, the dialog is run modally.
clsGestorParametros::MostrarDialogo& mostrar() {
    static clsGestorParametros::MostrarDialogo m;
    return m;
}

// A null row or an absent column reads as empty text, so the template table may lack a column
// without raising an error.
QString texto(const vb::CollectionRef& fila, const char* columna) {
    const QString c = QString::fromLatin1(columna);
    return fila && fila->Contains(c) ? fila->Text(c) : QString();
}

// A whole number read with "." as decimal point (and "," taken as one), half
// to even; vb::Error 13 when the text is no number. Fixed rules, whatever the
// machine's locale.
qint32 lngNumero(const QString& valor) {
    QString t = valor.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // "2,5" becomes "2.5" and rounds to 2, while "3,5" rounds to 4. There is no thousands
    // separator: "1.000" is 1.
    return vb::Variant(t).toLong();
}

// A number in the numeric test of the templates: a text the numeric
// parameters' reading takes as a whole number, so that a file accepted here
// never shows a box when its numbers are read.
bool booEsNumero(const QString& valor) {
    return vb::Trap().silent([&] { lngNumero(valor); });
}

}  // namespace

// Both collections exist from the start, so the methods can use them before anything is loaded.
clsGestorParametros::clsGestorParametros()
    : plantilla_(vb::Collection::create()), valores_(vb::Collection::create()) {}

clsGestorParametros::MostrarDialogo clsGestorParametros::setMostrarDialogo(MostrarDialogo m) {
    MostrarDialogo antes = mostrar();
    mostrar() = std::move(m);
    return antes;
}

void clsGestorParametros::FijarDefecto(const QString& p_strValor, const QString& p_strNomClave) {
    vb::Trap t(QStringLiteral("Establecer valor Parámetro"));
    t.step([&] {
        // The row belongs to the template, so changing it changes the default that the next load
        // reads. Call this after booCargarConfiguracion, which builds a new template, and before
        // booCargar_FicParametros, which uses the defaults.
        const vb::CollectionRef fila = plantilla_->Sub(p_strNomClave);
        ZNG_COL::SustituirElementoConClave(*fila, QStringLiteral("VALOR_DEFECTO"), p_strValor);
    });
}

void clsGestorParametros::FicheroDatosDefecto(const QString& p_strValor, const QString& p_strNomClave) {
    FijarDefecto(p_strValor, p_strNomClave);
}

void clsGestorParametros::FicheroLOGDefecto(const QString& p_strValor, const QString& p_strNomClave) {
    FijarDefecto(p_strValor, p_strNomClave);
}

QString clsGestorParametros::strParametro(const QString& p_strNombre) const {
    // Answered before valores_ is consulted, since this name has no template and so no loaded
    // value.
    if (p_strNombre.trimmed().toUpper() == kReservado)
        return BooZnv() ? QStringLiteral("S") : QStringLiteral("N");
    QString valor;
    vb::Trap t(QStringLiteral("strParametro"));
    t.step([&] { valor = valores_->Text(p_strNombre); });
    return valor;
}

void clsGestorParametros::strParametro(const QString& p_strNombre, const QString& p_strValor) {
    vb::Trap t(QStringLiteral("Establecer valor Parámetro"));
    // Two separate steps, so that the new value is still added when the removal fails.
    t.step([&] { valores_->Remove(p_strNombre); });
    t.step([&] { valores_->Add(p_strValor, p_strNombre); });
}

qint32 clsGestorParametros::lngParametro(const QString& p_strNombre) const {
    const QString valor = strParametro(p_strNombre);
    qint32 n = 0;
    vb::Trap t(QStringLiteral("lngParametro"));
    t.step([&] { n = lngNumero(valor); });
    return t.ok() ? n : 0;
}

bool clsGestorParametros::BooZnv() const {
    // With no file set the user gets a box and the answer is False, which strParametro turns into
    // "N".
    if (strFicheroParametros_.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("No se puede recupera Znv antes de cargar el fichero de parámetros"),
                   ui::Icon::None);
        return false;
    }
    const QString v = FuncionesBasicas::strLeerCadenaIni(strFicheroParametros_, QStringLiteral("Parametros"),
                                                         kReservado, QStringLiteral("N"));
    return v.trimmed().toUpper() == QLatin1String("S");
}

QString clsGestorParametros::strParametroCont(qint16 p_intContador) const {
    QString valor;
    vb::Trap t(QStringLiteral("strParametro"));
    t.step([&] {
        for (const auto& e : plantilla_->entries()) {
            const vb::CollectionRef fila = e.value.asCollection();
            // Compared as numbers, not as text. The first match in template order wins, and both a
            // missing match and a template without a value give "".
            if (jet::jetVal(texto(fila, "SECUENCIA")) == double(p_intContador)) {
                valor = valores_->Contains(e.key) ? valores_->Text(e.key) : QString();
                return;
            }
        }
    });
    return valor;
}

bool clsGestorParametros::booCargarConfiguracion(jet::Database& p_Dtb, const QString& p_strTabla) {
    vb::Trap t(QStringLiteral("Cargar Configuración"));
    bool ok = true;
    t.step([&] {
        // A new collection is made rather than the old one emptied, so a reference copied earlier
        // from colPlantilla still holds the old rows.
        plantilla_ = vb::Collection::create();
        const vb::CollectionRef filas = ZNG_BAS::colConsultaDAO(
            p_Dtb, QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("] ORDER BY [SECUENCIA]"));
        if (!filas) {
            ui::msgBox(QStringLiteral("Error al cargar la lista de parámetros."), ui::Icon::None);
            ok = false;
            return;
        }
        for (const auto& e : filas->entries()) {
            const vb::CollectionRef fila = e.value.asCollection();
            const QString nombre = texto(fila, "NOMBRE");
            // A template with this name could never be read back, because strParametro answers the
            // name from the file; the row is skipped and the load reported as failed.
            if (nombre.trimmed().toUpper() == kReservado) {
                ui::msgBox(QStringLiteral("No se puede utilizar ZNV como parametro"), ui::Icon::None);
                ok = false;
                continue;
            }
            // A nested step confines the failure to this row; the remaining ones are still added.
            if (!t.step([&] { plantilla_->Add(fila, nombre); })) ok = false;
        }
    });
    return ok && t.ok();
}

bool clsGestorParametros::booCargar_FicParametros(const QString& p_strFichero, bool& p_booAceptado,
                                                  bool p_booValDef) {
    vb::Trap t(QStringLiteral("Cargar Parámetros"));
    // Only the dialog can change this: with a file given by the caller it stays True, whatever the
    // result.
    p_booAceptado = true;
    // Old values go before the new file is known, so a dialog that yields no file name leaves no
    // values, though strFicheroParametros_ keeps the earlier name.
    valores_ = vb::Collection::create();
    rechazados_.clear();
    QString fichero;
    bool ok = true;
    if (!p_strFichero.isEmpty()) {
        fichero = p_strFichero;
    } else {
        t.step([&] {
            frmCargarParametros dlg;
            dlg.booValdef = p_booValDef;
            dlg.colPlantillaForm = plantilla_;
            if (!dlg.booCrearControles()) {
                ok = false;
                return;
            }
            if (mostrar())
                mostrar()(dlg);
            else
                dlg.exec();
            p_booAceptado = dlg.booAceptar;
            fichero = dlg.strFicheroINI;
        });
    }
    if (!ok || fichero.isEmpty()) return false;
    strFicheroParametros_ = fichero;
    for (const auto& e : plantilla_->entries()) {
        // One step per template, so that a failure on one leaves the others loaded.
        t.step([&] {
            const vb::CollectionRef fila = e.value.asCollection();
            QString defecto = texto(fila, "VALOR_DEFECTO");
            const QString seccion = texto(fila, "SECCION_INI"), entrada = texto(fila, "ENTRADA_INI");
            // The system's default printer is asked for only when the file
            // names none: asking loads the printing system.
            const bool impresora = defecto.trimmed().toUpper() == QLatin1String("$(PRINTER)");
            // For the printer marker the default passed is empty, which makes an empty result mean
            // that the file names no printer.
            std::optional<QString> leido =
                strLeerValor(fichero, seccion, entrada, impresora ? QString() : defecto);
            if (impresora && leido && leido->isEmpty()) {
                defecto = strImpresoraPredeterminada();
                // Read again with the real name as default, so the length limit covers it too. If
                // the entry exists but is empty, this gives "" once more and the fallback below
                // supplies the printer.
                leido = strLeerValor(fichero, seccion, entrada, defecto);
            }
            // A value too long to be a path is not kept: validation names it.
            if (!leido) rechazados_ << e.key;
            QString valor = leido.value_or(QString());
            // An entry present but empty takes the default as well. A refused value stays ""
            // instead, so that the default does not hide the refusal.
            if (leido && valor.isEmpty()) valor = defecto;
            valores_->Add(valor, e.key);
        });
    }
    return t.ok();
}

std::optional<QString> clsGestorParametros::strLeerValor(const QString& p_strFichero,
                                                         const QString& p_strSeccion,
                                                         const QString& p_strEntrada,
                                                         const QString& p_strDefecto) {
    QString valor = platform::IniFile::value(p_strFichero, p_strSeccion, p_strEntrada).value_or(p_strDefecto);
    // Counts QString characters: 4096 pass, 4097 do not. The default is measured too, as it may be
    // what was read.
    if (valor.size() > kLongitudMaximaValor) return std::nullopt;
    return valor;
}

bool clsGestorParametros::booValidarParametros(QString& p_strError) const {
    p_strError.clear();
    for (const auto& e : plantilla_->entries()) {
        QString mensaje;
        // Checked before the type rules, because a refused value is stored as "" and an optional
        // parameter would pass them.
        if (rechazados_.contains(e.key)) {
            const vb::CollectionRef fila = e.value.asCollection();
            p_strError = QStringLiteral(
                             "Error en Fichero de Parámetros. El valor tiene más de %1 caracteres en la "
                             "entrada '")
                             .arg(kLongitudMaximaValor) +
                         texto(fila, "ENTRADA_INI") + QStringLiteral("' de la sección '") +
                         texto(fila, "SECCION_INI") + QLatin1Char('\'');
            return false;
        }
        vb::Trap(QStringLiteral("Validar")).silent([&] {
            const vb::CollectionRef fila = e.value.asCollection();
            const QString valor = valores_->Text(e.key);
            const bool obligatorio = texto(fila, "OBLIGATORIO") == QLatin1String("S");
            const QString tipo = texto(fila, "TIPO_DATO").trimmed().toUpper();
            if (tipo == QLatin1String("NUM")) {
                // An optional number may be empty or 0. A mandatory one must be above 0, so "0"
                // and "" get the second message and "abc" the first.
                if (!valor.isEmpty() && !booEsNumero(valor))
                    mensaje = QStringLiteral(
                        "Error en Fichero de Parámetros. No hay un dato numérico en la entrada '");
                else if (obligatorio && !(jet::jetVal(valor) > 0))
                    mensaje = QStringLiteral(
                        "Error en Fichero de Parámetros. Se espera un valor numérico mayor que 0 en la "
                        "entrada '");
            } else if (tipo == QLatin1String("TXT")) {
                // Types other than NUM and TXT have no rule here, even when mandatory.
                if (obligatorio && valor.isEmpty())
                    mensaje = QStringLiteral("Error en Fichero de Parámetros. Se espera un valor en la entrada '");
            }
            // The messages above end in an open quote, which this closes after the entry's name
            // before adding the section.
            if (!mensaje.isEmpty())
                mensaje += texto(fila, "ENTRADA_INI") + QStringLiteral("' de la sección '") +
                           texto(fila, "SECCION_INI") + QLatin1Char('\'');
        });
        if (!mensaje.isEmpty()) {
            p_strError = mensaje;
            return false;
        }
    }
    return true;
}

}  // namespace printsupport
