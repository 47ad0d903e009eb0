#include "platform/Registro.h"

#include "platform/Folders.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace platform {

QString strFicheroRegistro() { return Folders::config() + QStringLiteral("/TDQ73.LOG"); }

void Registrar(const QString& p_strTexto) {
    const QString linea = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) +
                          QString(p_strTexto).replace(u'\n', u' ').replace(u'\r', u' ');
    std::fprintf(stderr, "%s\n", linea.toLocal8Bit().constData());
    QFile f(strFicheroRegistro());
    const bool nuevo = !f.exists();
    // A log that cannot be written (a full disk) loses the line: standard error has it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    if (nuevo) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(linea.toUtf8() + "\n");
}

}  // namespace platform
