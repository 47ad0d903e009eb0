#pragma once
// Sequential text files held open under a number, as the legacy file numbers
// were: lines in Windows-1252, each ending in CR LF unless asked otherwise.
// One table serves the whole process (one thread).
#include <QString>

namespace printsupport {

enum class ModoFichero { Lectura, Escritura, Anexar };

// Opens the file under the lowest free number (from 1) and returns it. Writing
// empties or creates the file; appending creates it when missing and writes at
// its end. Raises vb::Error 53 (missing file to read), 75 (refused) or 76
// (missing folder).
int intAbrirFichero(const QString& ruta, ModoFichero modo);
// Writes the text, and CR LF after it when finLinea. Raises 52 for a number
// that is not open for writing and 61 when the write fails.
void EscribirTexto(int numero, const QString& texto, bool finLinea = true);
// Reads the next line without its line end; False at the end of the file.
// Lines longer than 1 MB are cut there (a reader of outside files bounds them).
bool booLeerLinea(int numero, QString& linea);
// Closes the number; nothing happens when it is not open.
void CerrarFichero(int numero);
bool booAbierto(int numero);

}  // namespace printsupport
