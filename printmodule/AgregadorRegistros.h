#pragma once
// Appends records, one a line, to a file that stays open between records: a
// declaration writes two lines per payee, and opening, checking and closing
// the file for each of them cost more than the lines themselves.
//
// By default every record is handed to the system when it is written
// (nothing waits in a buffer), so a reader of the file sees each record as
// soon as it returns, and a record that does not fit (a full disk) fails at
// that very record. An appender made with reserva ahead (the declaration's
// record files) reserves the file's disk space ahead, a block at a time,
// and gathers into one write the records that go into space already
// reserved: a record that fits there cannot fail for want of space, so the
// records fail or pass exactly as one by one. When a block cannot be
// reserved (a full disk, the process's file-size limit, a file system that
// cannot reserve), what was gathered is written and every record from then
// on is written on its own as before, failing at the same record. Its
// records reach the file at the latest when a block fills, at booVaciar()
// and at Cerrar(): a reader of the file calls booVaciar() first.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace printmodule {

class AgregadorRegistros {
public:
    AgregadorRegistros() = default;
    explicit AgregadorRegistros(bool p_booReservaAdelantada) : reservaAdelantada_(p_booReservaAdelantada) {}
    ~AgregadorRegistros() { Cerrar(); }
    AgregadorRegistros(const AgregadorRegistros&) = delete;
    AgregadorRegistros& operator=(const AgregadorRegistros&) = delete;

    // Appends the text and CR LF to the file, creating it when missing; a
    // file other than the open one closes that one first. Box
    // "Agregar Registro " and False on failure.
    bool booAgregar(const QString& p_strDestino, const QString& p_strTexto);
    // Writes the records gathered so far; the same box and False when they
    // cannot be written (the file is then closed).
    bool booVaciar();
    // Writes what was gathered, gives back the space reserved beyond it and
    // closes the file; the next record opens it again.
    void Cerrar();

    // The size of the blocks reserved and written at once.
    static constexpr qint64 kBloque = 64 * 1024;

private:
    // Writes the gathered records; error 61 (the file closed, nothing kept)
    // when they cannot be written whole.
    void EscribirReunido();
    // Reserves the file's space from the end written on for at least
    // p_lngBytes more; False (and nothing left reserved) when it cannot.
    bool booReservar(qint64 p_lngBytes);
    void CerrarSinEscribir();

    QFile fichero_;
    bool reservaAdelantada_ = false;
    // For the open file: whether records still go into reserved space, the
    // bytes written to it and the offset up to which its space is reserved.
    bool conReserva_ = false;
    qint64 escrito_ = 0;
    qint64 reservado_ = 0;
    QByteArray reunido_;
};

}  // namespace printmodule
