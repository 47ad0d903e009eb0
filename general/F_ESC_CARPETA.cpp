#include "F_ESC_CARPETA.h"

#include "ui/MessageSink.h"

namespace general {

QString F_ESC_CARPETA::strTitulo() const {
    return strIdioma == QStringLiteral("E") ? QStringLiteral("Karpeta aukeratu") : QStringLiteral("Seleccionar Carpeta");
}

void F_ESC_CARPETA::Mostrar() {
    booAceptar = false;
    ui::FileRequest peticion;
    peticion.kind = ui::FileRequest::Kind::Folder;
    peticion.title = strTitulo();
    peticion.folder = strCarpeta;
    const QString elegida = ui::sink().askFile(peticion);
    if (elegida.isEmpty()) return;
    booAceptar = true;
    strCarpeta = elegida;
}

}  // namespace general
