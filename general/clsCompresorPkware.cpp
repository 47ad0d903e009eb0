#include "clsCompresorPkware.h"

#include "clsCompresorZip.h"
#include "support/DclImplode.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace general {

namespace {

struct Streams {
    QFile* in = nullptr;
    QFile* out = nullptr;
    bool writeFailed = false;
    int writeErrno = 0;  // the system's error number of the first failed write
    unsigned int padding = 0;  // zero bytes given after the end of the input
    qint64 written = 0;
    qint64 limit = -1;       // the most bytes the output may hold; negative: no bound
    bool overLimit = false;  // once set, nothing more is read or written
};

unsigned int readCb(char* buf, unsigned int* size, void* param) {
    auto* s = static_cast<Streams*>(param);
    if (!s->in || s->overLimit) return 0;  // an input that ends stops the decoder
    const qint64 got = s->in->read(buf, *size);
    const unsigned int n = got > 0 ? static_cast<unsigned int>(got) : 0;
    const unsigned int pad = std::min(s->padding, *size - n);
    std::fill(buf + n, buf + n + pad, char(0));
    s->padding -= pad;
    return n + pad;
}

void writeCb(char* buf, unsigned int* size, void* param) {
    auto* s = static_cast<Streams*>(param);
    if (s->overLimit) return;
    if (s->limit >= 0 && qint64(*size) > s->limit - s->written) {
        s->overLimit = true;
        return;
    }
    s->written += *size;
    if (s->out->write(buf, *size) != qint64(*size) && !s->writeFailed) {
        s->writeFailed = true;
        s->writeErrno = errno;
    }
}

// Why a destination could not be made or written, for the caller that asks.
void causa(std::optional<platform::Causa>* p_Causa, const QFile& dst, int sistema) {
    if (p_Causa) *p_Causa = platform::causaDeEscritura(dst, sistema);
}

// Explodes sSource into sDestiny, writing at most lngLimite bytes; a failed
// extraction removes what it wrote.
bool extraer(const QString& sSource, const QString& sDestiny, qint64 lngLimite,
             std::optional<platform::Causa>* p_Causa) {
    if (p_Causa) p_Causa->reset();
    QFile src(sSource);
    if (!src.open(QIODevice::ReadOnly)) return false;
    QFile dst(sDestiny);
    if (!dst.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        causa(p_Causa, dst, errno);
        return false;
    }

    Streams s{&src, &dst};
    s.limit = lngLimite;
    // The library wants more than four bytes in hand, while the stream of an
    // empty file is four bytes long: bits after the end code are not read.
    if (src.size() <= 4) s.padding = 1;
    std::vector<char> work(support::kDclWorkSize, 0);
    const unsigned int rc = explode(readCb, writeCb, work.data(), &s);
    // What is still buffered is written now, so that a failure is seen.
    errno = 0;
    const bool vaciado = dst.flush();
    const int alVaciar = errno;
    dst.close();
    if (!vaciado && !s.writeFailed) {
        s.writeFailed = true;
        s.writeErrno = alVaciar;
    }
    // A stream cut short before its end code answers a non-zero code.
    if (rc == support::kDclOk && !s.overLimit && !s.writeFailed && dst.error() == QFileDevice::NoError)
        return true;
    if (s.writeFailed || dst.error() != QFileDevice::NoError) causa(p_Causa, dst, s.writeErrno);
    dst.remove();
    return false;
}

}  // namespace

bool clsCompresorPkware::bPKWCompress(const QString& sSource, const QString& sDestiny,
                                      std::optional<platform::Causa>* p_Causa) const {
    if (p_Causa) p_Causa->reset();
    QFile dst(sDestiny);
    if (!dst.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        causa(p_Causa, dst, errno);
        return false;
    }
    QFile src(sSource);
    if (!src.open(QIODevice::ReadOnly)) return false;  // the library would refuse the handle

    Streams s{&src, &dst};
    std::vector<char> work(support::kDclWorkSize, 0);
    unsigned int type = support::kDclAscii;
    unsigned int dsize = 4096;
    const unsigned int rc = implode(readCb, writeCb, work.data(), &s, &type, &dsize);
    // What is still buffered is written now, so that a failure is seen.
    errno = 0;
    const bool vaciado = dst.flush();
    const int alVaciar = errno;
    dst.close();
    if (!vaciado && !s.writeFailed) {
        s.writeFailed = true;
        s.writeErrno = alVaciar;
    }
    if (s.writeFailed || dst.error() != QFileDevice::NoError) {
        causa(p_Causa, dst, s.writeErrno);
        return false;
    }
    return rc == support::kDclOk;
}

bool clsCompresorPkware::bPKWExtract(const QString& sSource, const QString& sDestiny,
                                     qint64 lngTamMaximo) const {
    const qint64 maximo = LimitesExtraccion::leer().lngTamanoMaximo;
    return extraer(sSource, sDestiny, lngTamMaximo >= 0 ? std::min(lngTamMaximo, maximo) : maximo, nullptr);
}

bool clsCompresorPkware::bPKWExtractDeclarado(const QString& sSource, const QString& sDestiny,
                                              qint64 lngTamDeclarado,
                                              std::optional<platform::Causa>* p_Causa) const {
    if (p_Causa) p_Causa->reset();
    if (lngTamDeclarado < 0) return false;
    return extraer(sSource, sDestiny, lngTamDeclarado, p_Causa);
}

}  // namespace general
