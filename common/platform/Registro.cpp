#include "platform/Registro.h"

#include "platform/Folders.h"
#include "platform/SaveFile.h"

#include <QDateTime>

#include <cstdio>

namespace platform {

QString strFicheroRegistro() { return Folders::config() + QStringLiteral("/TDQ73.LOG"); }

void Registrar(const QString& p_strTexto) {
    const QString linea = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) +
                          QString(p_strTexto).replace(u'\n', u' ').replace(u'\r', u' ');
    std::fprintf(stderr, "%s\n", linea.toLocal8Bit().constData());
    // A log that cannot be written (a full disk, a link planted at its name
    // in a shared folder) loses the line: standard error has it. A line cut
    // short is taken back off.
    SaveFile f(strFicheroRegistro());
    // A log line need not survive a power cut.
    f.setEsperarDisco(false);
    f.setPermisosNuevo(0600);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write(linea.toUtf8() + "\n");
    f.commit();
}

}  // namespace platform
