/*
 * Keeps both languages of a message set in one collection, telling them apart by a key built from
 * number and language. Adding and reading build that key through strClave, so they agree on its
 * form.
 */
#include "clsTablaMensajes.h"

#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace messages {

QString seisDigitos(qint32 n) {
    // Widened to 64 bits first, because the lowest 32-bit number has no positive counterpart in 32
    // bits.
    qint64 v = n;
    QString digits = QStringLiteral("%1").arg(v < 0 ? -v : v, 6, 10, QChar(u'0'));
    return v < 0 ? u'-' + digits : digits;
}

clsTablaMensajes::clsTablaMensajes() : colMensajes_(vb::Collection::create()) {}

// Number 12 with " e " gives "K_000012_E"; an empty or unknown language falls back to "C".
QString clsTablaMensajes::strClave(qint32 indice, const QString& idioma) {
    QString i = idioma.trimmed().toUpper();
    if (i != u"E") i = QStringLiteral("C");
    return QStringLiteral("K_") + seisDigitos(indice) + u'_' + i;
}

void clsTablaMensajes::Inicializar() {
    strNombre_.clear();
    colMensajes_->Clear();
}

bool clsTablaMensajes::booAgregarMensaje(qint32 p_lngIndice, const QString& p_strMensaje_CAS,
                                         const QString& p_strMensaje_EUS) {
    vb::Trap trap(QStringLiteral("Agregar Mensaje"));
    // The texts are added in separate steps, so a refused Spanish text does not stop the Basque
    // one from being tried.
    trap.step([&] { colMensajes_->Add(p_strMensaje_CAS, strClave(p_lngIndice, QStringLiteral("C"))); });
    trap.step([&] { colMensajes_->Add(p_strMensaje_EUS, strClave(p_lngIndice, QStringLiteral("E"))); });
    return trap.ok();
}

QString clsTablaMensajes::strMensaje(qint32 p_lngIndice, const QString& p_strIdioma) const {
    QString clave = strClave(p_lngIndice, p_strIdioma);
    if (colMensajes_->Contains(clave)) return colMensajes_->Text(clave);
    ui::msgBox(QStringLiteral("No se encuentra el mensaje número '") + QString::number(p_lngIndice) +
                   QStringLiteral("':'") + p_strIdioma + QStringLiteral("' en la tabla '") + strNombre_ +
                   u'\'',
               ui::Icon::Warning, ui::Buttons::Ok, QStringLiteral("Mensaje"));
    return QString();
}

}  // namespace messages
