/*
 * Gives a run-time error number its Spanish text and builds the exception that carries both. The
 * one-argument constructor looks the text up in standardDescription and hands it to the
 * two-argument one, which also prepares the joined text that what() returns.
 */
#include "vb/Error.h"

namespace vb {

// The joined text is built from description_, since the parameter has already been moved from;
// this relies on description_ being declared before what_. Number 6 with its standard text gives
// "6: Desbordamiento". Storing it keeps the pointer from what() valid as long as the exception
// lives.
Error::Error(long number, QString description)
    : number_(number), description_(std::move(description)),
      what_((QString::number(number) + QStringLiteral(": ") + description_).toStdString()) {}

Error::Error(long number) : Error(number, standardDescription(number)) {}

QString Error::standardDescription(long number) {
    switch (number) {
    case 5: return QStringLiteral("Argumento o llamada a procedimiento no válida");
    case 6: return QStringLiteral("Desbordamiento");
    case 9: return QStringLiteral("El subíndice está fuera del intervalo");
    case 11: return QStringLiteral("División por cero");
    case 13: return QStringLiteral("No coinciden los tipos");
    case 52: return QStringLiteral("Nombre o número de archivo incorrecto");
    case 53: return QStringLiteral("No se ha encontrado el archivo");
    case 57: return QStringLiteral("Error de E/S en el dispositivo");
    case 58: return QStringLiteral("El archivo ya existe");
    case 70: return QStringLiteral("Permiso denegado");
    case 75: return QStringLiteral("Error de acceso a la ruta o al archivo");
    case 76: return QStringLiteral("No se ha encontrado la ruta de acceso");
    case 91: return QStringLiteral("Variable de objeto o bloque With no establecido");
    case 424: return QStringLiteral("Se requiere un objeto");
    case 457: return QStringLiteral("Esta clave ya está asociada con un elemento de esta colección");
    case 3022:
        return QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente "
                              "porque crearían valores duplicados en el índice, clave principal o relación.");
    case 3201:
        return QStringLiteral("No se puede agregar o cambiar el registro porque se necesita un "
                              "registro relacionado en otra tabla.");
    case 3356:
        return QStringLiteral("La base de datos ya está abierta por otro usuario.");
    // Numbers without a text of their own end here, errDbGeneric (3000) among them.
    default: return QStringLiteral("Error definido por la aplicación o por el objeto");
    }
}

}  // namespace vb
