/*
 * Holds a set of identifiers in one normal form and answers whether a given identifier is in it.
 * The loader empties the set, finds the marks file through the parameter file, reads it whole and
 * passes each line to the same adding method that callers can use directly. Adding and looking up
 * both go through strClave, so " ab1 " and "AB1" meet on one key; a change to that form has to
 * stay common to both.
 */
#include "clsGestorMarImpMI.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"

#include <QFile>

namespace general {

QString clsGestorMarImpMI::strClave(const QString& id) {
    // Spaces only, as the legacy Trim: tabs stay part of the identifier.
    qsizetype a = 0, b = id.size();
    while (a < b && id.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && id.at(b - 1) == QLatin1Char(' ')) --b;
    return id.mid(a, b - a).toUpper();
}

void clsGestorMarImpMI::AgregarIdentificador(const QString& p_strID) {
    const QString clave = strClave(p_strID);
    if (!clave.isEmpty()) colIdentificadores_.insert(clave);
}

bool clsGestorMarImpMI::booMarcado(const QString& p_strID) const {
    return colIdentificadores_.contains(strClave(p_strID));
}

bool clsGestorMarImpMI::booCargarFicheroMarcas(const QString& p_strFicheroParametros) {
    // The path is read whole: the exchange files may lie in a folder of any
    // length and script.
    const QString ruta =
        platform::IniFile::value(platform::nativePath(p_strFicheroParametros), QStringLiteral("ZNV"),
                                 QStringLiteral("FicheroMarcasImportacion"))
            .value_or(QString())
            .trimmed();
    colIdentificadores_.clear();
    if (ruta.isEmpty()) return true;
    QFile f(platform::nativePath(ruta));
    if (!f.open(QIODevice::ReadOnly)) {
        ui::msgBox(QStringLiteral("No se puede acceder al fichero '") + ruta + QStringLiteral("'."));
        return false;
    }
    if (f.size() > kTamanoMaximo) {
        ui::msgBox(QStringLiteral("El fichero '") + ruta + QStringLiteral("' es demasiado grande."),
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("booCargarFicheroMarcas"));
        return false;
    }
    const QByteArray todo = f.readAll();
    // readAll reports no error of its own, so a short read shows only as fewer bytes than the file
    // size. Nothing has been added yet, and the set stays empty.
    if (todo.size() != f.size()) {
        ui::msgBox(f.errorString(), ui::Icon::Information, ui::Buttons::Ok,
                   QStringLiteral("booCargarFicheroMarcas"));
        return false;
    }
    for (QByteArray linea : todo.split('\n')) {
        // strClave strips spaces only; a carriage return left here would become part of the key
        // and no look-up would match it.
        if (linea.endsWith('\r')) linea.chop(1);
        AgregarIdentificador(platform::fromCp1252(linea));
    }
    return true;
}

}  // namespace general
