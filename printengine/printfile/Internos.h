#pragma once
// Small helpers shared by the print-file routines (not part of their interface).
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QIODevice>
#include <QString>
#include <optional>

namespace printengine::internos {

// The leading number of a text ("." decimal point), rounded to a whole
// number with halves to even; 0 when there is none or it does not fit 32 bits.
qint32 lngNumero(const QString& texto);
// The key a record's property is kept under: its name trimmed, in capitals.
inline QString clavePropiedad(const QString& nombre) { return nombre.trimmed().toUpper(); }
// An information box; no title means the component's own name.
void caja(const QString& texto, std::optional<QString> titulo = std::nullopt);
// Windows-1252 bytes of one line, CR LF added.
QByteArray lineaCp1252(const QString& linea);
// ISO-8859-1 bytes of one line of an XML document declared in that charset,
// CR LF added: a character it lacks, and a control character of 127 to 159,
// becomes a character reference ("&#8364;"), so a reader gets the very text.
// The bytes read the same as Windows-1252.
QByteArray lineaLatin1XML(const QString& linea);
// The same for an XML document without declaration (read as UTF-8): ASCII
// bytes only, every other character as a character reference.
QByteArray lineaAsciiXML(const QString& linea);
// A line read from a print file without its line end.
QString textoLinea(const QByteArray& bytes);
// The longest line a print file may hold (bytes); longer ones are faults.
inline constexpr qint64 MaxLinea = 1 << 20;
// Reads one line with its line end; false at the end of the file and for a
// line longer than MaxLinea (then `demasiadoLarga` is set).
bool leerLinea(QIODevice& f, QByteArray& linea, bool* demasiadoLarga = nullptr);

}  // namespace printengine::internos
