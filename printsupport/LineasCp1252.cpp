/*
 * Works in two passes: the first only records where each line with content starts and how long it
 * is, the second grows the caller's list once and decodes each line straight into its slot.
 */
#include "LineasCp1252.h"

#include "platform/Cp1252.h"

#include <cstring>
#include <vector>

namespace printsupport {

namespace {

struct TramoLineaCp1252 {
    qsizetype inicio;
    qsizetype largo;
};

bool booLineaCp1252EnBlanco(const char* c, qsizetype largo) {
    for (qsizetype i = 0; i < largo; ++i)
        switch (c[i]) {
            case ' ': case '\t': case '\n': case '\v': case '\f': case '\r': break;
            default: return false;
        }
    return true;
}

}  // namespace

void LineasCp1252::Agregar(QByteArrayView bytes, QStringList& lineas) {
    // Where each line with something in it lies, then each converted into
    // its place.
    std::vector<TramoLineaCp1252> tramos;
    const char* const datos = bytes.data();
    const qsizetype total = bytes.size();
    // The bound lets an empty remainder through once, with largo 0, and the blank test drops it.
    // For "a\r\n\r\nb" the recorded spans are {0,1} and {5,1}.
    for (qsizetype inicio = 0; inicio <= total;) {
        const void* salto = total > inicio ? std::memchr(datos + inicio, '\n', size_t(total - inicio)) : nullptr;
        const qsizetype fin = salto ? static_cast<const char*>(salto) - datos : total;
        qsizetype largo = fin - inicio;
        if (largo > 0 && datos[fin - 1] == '\r') --largo;
        if (!booLineaCp1252EnBlanco(datos + inicio, largo)) tramos.push_back({inicio, largo});
        inicio = fin + 1;
    }
    const qsizetype base = lineas.size();
    lineas.resize(base + qsizetype(tramos.size()));
    QString* destino = lineas.data() + base;
    // fromRawData wraps the caller's bytes without copying them.
    for (const TramoLineaCp1252& t : tramos)
        *destino++ = platform::fromCp1252(QByteArray::fromRawData(datos + t.inicio, t.largo));
}

}  // namespace printsupport
