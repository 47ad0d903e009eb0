#pragma once
// The plain routines behind the General object: temporary and system folders,
// blank tests, fixed-width alignment of numbers and texts, rounding and
// truncation, INI entries, splitting, emptying of collections, OEM/ANSI
// conversion, the computer name and text replacement. Each catches its own
// failures and answers its documented fallback; only strSustituirString lets a
// failure reach its caller.
//
// Paths may be written the legacy way ("\" between levels); routines that add a
// separator write "/" and never change a path's letter case.
#include <QString>
#include <QStringList>

#include "vb/Collection.h"
#include "vb/Currency.h"

namespace FuncionesBasicas {

// Suspends the calling thread.
void Parar(qint32 p_lngMilliseconds);
// The system temporary folder, ending in "/"; "" when it cannot be told.
QString strGetTempPath();
// "" for a blank name; else the name unchanged (paths have no short form here).
QString strGetShortFileName(const QString& p_strFileName);
// True for an empty text or one of blanks only (a tab is not blank).
bool booStrVacio(const QString& p_strString);
// The path without surrounding blanks, ending in a separator ("/" added unless
// it ends in "/" or "\"); a blank path gives "/".
QString strAgregarBarraFinal(const QString& p_strPath);

// A number text aligned in a field of p_intLong characters with the first
// character of the fill (none when empty). A leading "+" or "-" stays in front
// and takes one place; longer digits are cut: the rightmost kept by the right
// alignment, the leftmost by the left one. (ZNG_STR::strJustificar of type 33
// drops the sign and always fills with "0".)
QString strAlinearNumeroDerecha(const QString& p_strNumero, qint16 p_intLong,
                                const QString& p_strCarRelleno = QStringLiteral("0"));
QString strAlinNumeroIzq(const QString& p_strNumero, qint16 p_intLong,
                         const QString& p_strCarRelleno = QStringLiteral("0"));
// A text aligned in a field: left and centre keep the leftmost characters of a
// longer text, right the rightmost. Centring puts half the shortfall, rounded
// half to even, behind the text and the rest in front; ZNG_STR::strJustificar
// puts half, rounded down, in front, so the two differ for odd shortfalls.
QString strAlinCadenaIzq(const QString& p_strCadena, qint16 p_longitud,
                         const QString& p_strCarRelleno = QStringLiteral(" "));
QString strCentrarCadena(const QString& p_strCadena, qint16 p_longitud,
                         const QString& p_strCarRelleno = QStringLiteral(" "));
QString strAlinCadenaDer(const QString& p_strCadena, qint16 p_longitud,
                         const QString& p_strCarRelleno = QStringLiteral(" "));

// The greater / smaller; the first when equal.
double dblMax(double p_dblNumero1, double p_dblNumero2);
double dblMin(double p_dblNumero1, double p_dblNumero2);
// Rounds halves towards plus infinity in double arithmetic (2.5 -> 3,
// -2.5 -> -2); negative decimals round to tens, hundreds... 0 on overflow.
// Not for money: use curRound or vb::Currency.
double dblRound(double p_dblNumero, qint16 p_intDecimales = 0);
// Cuts towards minus infinity; a whole number is returned unchanged; the
// number itself on overflow.
double dblTruncar(double p_dblNumero, qint16 p_intDecimales = 0);
// dblRound's rule in currency arithmetic; 0 on a failure (overflow, or fewer
// than -4 decimals). FCC::curRedondear rounds halves away from zero instead
// (-0.125 to two decimals: -0.13 there, -0.12 here).
vb::Currency curRound(vb::Currency p_curNumero, qint16 p_intDecimales = 0);

// False for a blank name; else whether the path names a file or a folder
// (ZNG_FIC::booExisteFichero answers for files only).
bool booExisteFile(const QString& p_strFile);
// The key names of a section, in file order, into p_strEntradas (positions
// from 1 are its indexes from 0); the number of names. At most 4096
// characters of names (each counted with one terminator) are listed.
qint16 INI_intLeerSeccion(const QString& p_strFichero, const QString& p_strSeccion,
                          QStringList& p_strEntradas);
// The value of a key, at most 254 characters; the default when the file,
// section or key is missing. ZNG_FINI::strLeerValorIni keeps 255 characters
// and trims; both read through platform::IniFile.
QString strLeerCadenaIni(const QString& p_strFichero, const QString& p_strSeccion,
                         const QString& p_strEntrada, const QString& p_strDefecto);
// Writes a key; nonzero on success, 0 when the file could not be written.
qint16 intEscribirCadenaIni(const QString& p_strFichero, const QString& p_strSeccion,
                            const QString& p_strEntrada, const QString& p_strValor);
// Splits a line at a separator into p_strDestino; the number of parts. Empty
// parts between separators are kept, a trailing separator adds none, an empty
// line gives 0 (the array then holds one empty text). An empty separator gives
// the whole line as one part.
qint16 intTrocear(const QString& p_strLinea, const QString& p_strSeparador, QStringList& p_strDestino);

QString strGetWindowsDirectory();
QString strGetSystemDirectory();

// Empties the collection and releases it (the reference becomes empty); the
// number of items it held, 0 without a collection.
qint32 lngBorrarColeccion(vb::CollectionRef& p_col);
// Empties the collection; the number of items it held, 0 without a collection.
qint32 lngClearColeccion(const vb::CollectionRef& p_col);

// Text read from OEM bytes (code page 850) taken as ANSI (Windows-1252) bytes
// and back: each character is turned into its byte in one code page and read
// in the other. The input unchanged when a character has no byte there.
QString strOemAAnsi(const QString& p_strOEM);
QString strAnsiAOem(const QString& p_strANSI);

// The machine's host name; "" when it cannot be told.
QString strGetComputerName();

// Replaces up to p_intVeces occurrences (every one when negative) of
// p_strOrigen, searching again from where each replacement was put in. A
// negative count whose replacement holds the searched text would never end:
// it fails at once with 6, as the count's overflow did.
QString strSustituirString(const QString& p_strDonde, const QString& p_strOrigen, const QString& p_strDestino,
                           bool p_booCaseSensitive = true, qint16 p_intVeces = 1);

}  // namespace FuncionesBasicas
