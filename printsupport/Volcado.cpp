/*
 * Pumps bytes through one reused buffer until a read returns 0, leaving the commit to the caller.
 */
#include "Volcado.h"

#include "platform/SaveFile.h"

#include <QByteArray>

namespace printsupport {

bool volcar(QIODevice& p_Origen, platform::SaveFile& p_Destino) {
    QByteArray pieza(qsizetype(1) << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = p_Origen.read(pieza.data(), pieza.size());
        if (n < 0) return false;
        if (n == 0) return true;
        // A short write counts as failed.
        if (p_Destino.write(pieza.constData(), n) != n) return false;
    }
}

}  // namespace printsupport
