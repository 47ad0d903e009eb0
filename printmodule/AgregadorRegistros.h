#pragma once
// Appends records, one a line, to a file that stays open between records: a
// declaration writes two lines per payee, and opening, checking and closing
// the file for each of them cost more than the lines themselves.
//
// The file is written as every file is (printsupport::Anexador over
// platform::SaveFile: never through a link at its name). Every record is on
// the file when it is written, and a record that does not fit (a full disk,
// the file-size limit) fails at that very record and leaves nothing of
// itself: the records before it stay. A file that did not exist takes its
// name at booVaciar() or Cerrar(), or once enough records were written: a
// reader of the file calls booVaciar() first.
#include <QString>
#include <memory>

namespace printsupport {
class Anexador;
}

namespace printmodule {

class AgregadorRegistros {
public:
    AgregadorRegistros();
    ~AgregadorRegistros();
    AgregadorRegistros(const AgregadorRegistros&) = delete;
    AgregadorRegistros& operator=(const AgregadorRegistros&) = delete;

    // Appends the text and CR LF to the file, creating it when missing; a
    // file other than the open one closes that one first. Box
    // "Agregar Registro " (the cause, naming the file) and False on failure.
    bool booAgregar(const QString& p_strDestino, const QString& p_strTexto);
    // Puts the records written so far under the file's name; the same box
    // and False when they cannot be.
    bool booVaciar();
    // The same without a box; the next record opens the file again.
    void Cerrar();

private:
    std::unique_ptr<printsupport::Anexador> fichero_;
    QString destino_;
};

}  // namespace printmodule
