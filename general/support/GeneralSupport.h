#pragma once
// The handful of file, INI, text and digest routines the general library
// needs. They follow the common routines' rules (one "/" between folder and
// name, private-profile INI reading, fixed-width fitting, Windows-1252 bytes)
// and are kept here so this library does not depend on their build order.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace general::support {

// The configuration folder that stands for the Windows folder and for the
// root of drive C: (TDQ73_CONFIG_DIR, else ~/.config/tdq73). Created on demand
// with owner-only permissions.
QString configFolder();

// Folder and name joined with exactly one "/" between them (both trimmed; an
// empty folder gives the name alone).
QString componerRuta(const QString& carpeta, const QString& nombre);

// The system temporary folder, ending in "/"; "" when it does not exist.
QString tempFolder();

// A new, empty, uniquely named file in the temporary folder whose name starts
// with the first three characters of the prefix ("_$$" when empty) and ends
// in ".TMP"; "" when the file could not be created.
QString nombreFicheroTemporal(const QString& prefijo);

bool existeFichero(const QString& ruta);
// Deletes a file; an empty path is success, a missing file is failure.
bool borrarFichero(const QString& ruta);
// Copies, replacing an existing destination.
bool copiarFichero(const QString& origen, const QString& destino);

// The folder part of a path up to and including its last "/" ("" if none).
QString extraerRuta(const QString& ruta);
// The file name without its last extension, trimmed; "" when it starts with ".".
QString extraerNombreSinExtension(const QString& ruta);

// A value of a Windows-style INI file read with the private-profile rules:
// sections and keys without regard to case, first match wins, value trimmed,
// one pair of surrounding quotes removed, cut to 255 characters, file read as
// Windows-1252. The default when the file, section or key is missing.
QString leerValorIni(const QString& fichero, const QString& seccion, const QString& clave,
                     const QString& valorDefecto);

// Fixed-width fitting: tipo 33 numeric ("0" fill, keeps the rightmost
// characters when too long), any other tipo text (space fill, keeps the
// leftmost); alineacion 10 fills in front, 11 behind, 12 on both sides.
QString justificar(const QString& texto, int tipo, int alineacion, int longitud);

// Splits at the first character of the separator, trimming each part; a run
// of separators counts as one, a leading separator yields one empty part, a
// trailing one adds nothing.
QStringList descomponerCadena(const QString& cadena, const QString& separador);

// True when every character is a digit 0-9 (an empty text gives true).
bool todoDigitos(const QString& texto);

QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// RFC 1321 MD5 of the text taken as Windows-1252 bytes, 32 hexadecimal
// characters (lower case).
QString md5Hex(const QString& text);

// An integer with "." every three digits ("1.234.567").
QString groupThousands(qint64 value);

// Appends one line plus CR LF to a file (created owner-only when missing),
// in Windows-1252. Every failure is ignored; false when nothing was written.
bool appendLine(const QString& path, const QString& line);

}  // namespace general::support
