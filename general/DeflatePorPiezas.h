#pragma once
// A file's content as one raw deflate stream (RFC 1951) at the archives'
// level, compressed in pieces on several threads.
//
// Each piece is compressed on its own, its window primed with the 32 KiB of
// content before it, and ends on a byte boundary (an empty stored block);
// the last piece ends the stream. The pieces put one after the other are one
// valid stream, a few bytes per piece larger than compressing the content in
// one go, and any inflater reads it as one.
#include <QByteArray>
#include <QString>

namespace general {

struct DeflatePorPiezas {
    static constexpr qint64 kTamanoPieza = qint64(2) << 20;
    static constexpr int kMaximoHilos = 8;
    // The level every member of our archives is deflated at. Level 9 searches
    // four times as far back for each match as 8: on the internet file's XML
    // it took two to three times as long for archives the same size or under
    // 1 % smaller. Both are written with the same general purpose flags.
    static constexpr int kNivel = 8;

    QByteArray datos;  // the raw deflate stream
    quint32 crc = 0;   // CRC-32 of the content
    qint64 tamano = 0; // bytes of content

    // Threads for a content of this many pieces: as many as the processors
    // this process may run on, at most kMaximoHilos, never more than the pieces.
    static int intHilos(qint64 piezas);

    // Compresses the whole file; false when it cannot be opened, read whole
    // or compressed (nothing is kept then).
    bool booComprimir(const QString& fichero, qint64 tamanoPieza = kTamanoPieza);
};

}  // namespace general
