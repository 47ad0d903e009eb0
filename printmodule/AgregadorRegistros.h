#pragma once
// Appends records, one a line, to a file that stays open between records: a
// declaration writes two lines per payee, and opening, checking and closing
// the file for each of them cost more than the lines themselves. Every
// record is handed to the system when it is written (nothing waits in a
// buffer), so a reader of the file sees each record as soon as it returns.
#include <QFile>
#include <QString>

namespace printmodule {

class AgregadorRegistros {
public:
    // Appends the text and CR LF to the file, creating it when missing; a
    // file other than the open one closes that one first. Box
    // "Agregar Registro " and False on failure.
    bool booAgregar(const QString& p_strDestino, const QString& p_strTexto);
    // Closes the file; the next record opens it again.
    void Cerrar();

private:
    QFile fichero_;
};

}  // namespace printmodule
