#pragma once
// One sequential text file held open under a file number between booAbrir and
// Cerrar; the error manager keeps the run's error file open through it.
#include <QString>

namespace printsupport {

class clsManejadorFichero {
public:
    clsManejadorFichero() = default;
    ~clsManejadorFichero();
    clsManejadorFichero(const clsManejadorFichero&) = delete;
    clsManejadorFichero& operator=(const clsManejadorFichero&) = delete;

    // Opens for writing or for reading under a free number. A file opened
    // for writing is made empty now and each line is added to it in place
    // as it is written, so that its reader finds the lines written so far
    // (the error file after a run cut short). A failure shows its box
    // titled "booAbrir" and answers False.
    bool booAbrir(const QString& p_strFic, bool p_booEscritura);
    // Writes one line (CR LF) to the file with that number; a failure shows
    // its box titled "Escritura De Fichero Errores" and answers False.
    bool booEscribirFichero(int p_intNumFile, const QString& p_strTexto);
    // The number of the open file; -1 when none is open.
    int intApuntador() const { return intApuntador_; }
    // Raises the cause when the lines written cannot reach the disk.
    void Cerrar();

private:
    int intApuntador_ = -1;
    bool abierto_ = false;
};

}  // namespace printsupport
