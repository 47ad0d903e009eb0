#pragma once
// Sequential text files held open under a number, as the legacy file numbers
// were: lines in Windows-1252, each ending in CR LF unless asked otherwise.
// One table serves the whole process (one thread).
//
// Files are written as every file is (platform::SaveFile), never through a
// link at their name. A file written anew takes its name only when it is
// closed whole: until then, and after any write that failed, the old file
// stays as it was. A file appended to is added to in place, each write on
// the file at once (a reader, or the user after a run cut short, finds what
// was written so far); a write that fails adds nothing of itself.
//
// A write that fails raises the legacy run-time error of its cause
// (records::ErrorDeEscritura: 61 a full disk, 76 a missing folder, 75 any
// other), its text the cause naming the file.
#include <QByteArray>
#include <QString>
#include <vector>

namespace printsupport {

// Lectura: reading. Escritura: a new content for the file. Anexar: added at
// its end, the file made (empty) when missing. AnexarVacio: the file made
// empty now, then added to as Anexar does (a log its reader follows).
enum class ModoFichero { Lectura, Escritura, Anexar, AnexarVacio };

// Opens the file under the lowest free number (from 1) and returns it.
// Raises vb::Error 53 (no path, or a missing file to read), 75 (refused) or
// 76 (missing folder), the last two with the cause.
int intAbrirFichero(const QString& ruta, ModoFichero modo);
// The same for a run's own work file, one it reads back and removes: its
// writes and its close never wait for the disk (platform::WorkFile).
int intAbrirFicheroTrabajo(const QString& ruta, ModoFichero modo);
// Writes the text, and CR LF after it when finLinea. Raises 52 for a number
// that is not open for writing and the write's error when it fails (in a
// file written anew, every write after one that failed fails).
void EscribirTexto(int numero, const QString& texto, bool finLinea = true);
// Writes a line already in the file's bytes (Windows-1252, with its CR LF
// when it ends one), with the same checks and errors as EscribirTexto.
void EscribirBytes(int numero, QByteArrayView bytes);
// Writes the bytes at once and answers True when all went to the file. Once a
// write to the file has failed (a block or a line), nothing is written and it
// answers False; so too for a number not open for writing. A block that fails
// leaves a file appended to as it was before the block and open at its end:
// the caller writes the same lines again one by one with EscribirTexto, so a
// full disk shows at the same line and leaves the file as writing line by
// line does (in a file written anew, the lines after it fail as the block
// did). Raises nothing.
bool booEscribirBloque(int numero, const QByteArray& bytes);

// Lines gathered for one file and written in blocks (booEscribirBloque). The
// caller writes when lleno() or when it would show anything (a box) before
// the next line; a refused block leaves its lines in lineas() for the caller
// to write one by one as it would have.
class BloqueLineas {
public:
    struct Linea {
        qsizetype inicio;  // where its bytes lie among the block's
        qsizetype largo;   // its bytes, with its line end when it has one
        bool* escrita;     // set to whether the line was written; may be null
    };
    explicit BloqueLineas(int numero) : numero_(numero) {}
    void Agregar(const QString& texto, bool finLinea = true, bool* escrita = nullptr);
    // A line already in the file's bytes: the text in Windows-1252 followed
    // by CR LF, as Agregar(texto) would put it.
    void AgregarBytes(QByteArrayView linea);
    // A line's bytes, to write it alone (EscribirBytes) once a block is refused.
    QByteArrayView bytes(const Linea& l) const { return QByteArrayView(bytes_.constData() + l.inicio, l.largo); }
    bool lleno() const { return bytes_.size() >= kTamano; }
    bool vacio() const { return lineas_.empty(); }
    // Writes the lines gathered; True when the block went whole (each line's
    // mark set). On False the lines stay in lineas() until Vaciar.
    bool booEscribir();
    const std::vector<Linea>& lineas() const { return lineas_; }
    void Vaciar();
    // Writes the lines gathered, and on a refused block each one with
    // EscribirBytes (raising at the first that fails, the rest left).
    void Escribir();

private:
    static constexpr qsizetype kTamano = 64 * 1024;
    int numero_;
    QByteArray bytes_;
    std::vector<Linea> lineas_;
};

// Reads the next line without its line end; False at the end of the file.
// Lines longer than 1 MB are cut there (a reader of outside files bounds them).
bool booLeerLinea(int numero, QString& linea);
// Closes the number; nothing happens when it is not open. A file written
// takes its name (or its additions reach the disk) now: the write's error
// when they cannot, unless a write that failed was raised to the caller
// already (a refused block, written again line by line, is not).
void CerrarFichero(int numero);
bool booAbierto(int numero);

}  // namespace printsupport
