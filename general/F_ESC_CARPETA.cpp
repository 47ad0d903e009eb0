/*
 * Asks for a folder through the message sink and leaves the outcome in the object's own fields.
 * Mostrar fills one request with captions and a starting folder, waits for the answer and stores
 * it.
 */
#include "F_ESC_CARPETA.h"

#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QDir>

namespace general {

QString F_ESC_CARPETA::strTitulo() const {
    return strIdioma == QStringLiteral("E") ? QStringLiteral("Karpeta aukeratu") : QStringLiteral("Seleccionar Carpeta");
}

QString F_ESC_CARPETA::strCarpetaInicial() const {
    const QString carpeta = platform::nearestExistingFolder(strCarpeta);
    return carpeta.isEmpty() ? QDir::currentPath() : carpeta;
}

void F_ESC_CARPETA::Mostrar() {
    // Cleared first, so that an acceptance from an earlier call does not survive a cancel.
    booAceptar = false;
    const bool euskera = strIdioma == QStringLiteral("E");
    ui::FileRequest peticion;
    peticion.kind = ui::FileRequest::Kind::Folder;
    peticion.title = strTitulo();
    peticion.folder = strCarpetaInicial();
    peticion.acceptLabel = euskera ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar");
    peticion.rejectLabel = euskera ? QStringLiteral("&Ezeztatu") : QStringLiteral("&Cancelar");
    const QString elegida = ui::sink().askFile(peticion);
    // An empty answer means cancelled: strCarpeta keeps its value.
    if (elegida.isEmpty()) return;
    booAceptar = true;
    strCarpeta = elegida;
}

}  // namespace general
