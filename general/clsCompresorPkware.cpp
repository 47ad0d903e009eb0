#include "clsCompresorPkware.h"

#include "clsCompresorZip.h"
#include "platform/SaveFile.h"
#include "platform/WorkFile.h"
#include "support/DclImplode.h"

#include <QFile>
#include <algorithm>
#include <vector>

namespace general {

namespace {

struct Streams {
    QFile* in = nullptr;
    platform::SaveFile* out = nullptr;
    unsigned int padding = 0;  // zero bytes given after the end of the input
    qint64 written = 0;
    qint64 limit = -1;       // the most bytes the output may hold; negative: no bound
    bool overLimit = false;  // once set, nothing more is read or written
};

unsigned int readCb(char* buf, unsigned int* size, void* param) {
    auto* s = static_cast<Streams*>(param);
    // An input that ends stops the decoder; so does an output that failed.
    if (!s->in || s->overLimit || s->out->booFallo()) return 0;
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
    // The first failed write is kept by the file; what follows is not written.
    s->out->write(buf, *size);
}

// Why a destination could not be made or written, for the caller that asks.
void causa(std::optional<platform::Causa>* p_Causa, const platform::SaveFile& dst) {
    if (p_Causa && dst.booFallo()) *p_Causa = dst.causa();
}

// Explodes sSource into sDestiny, writing at most lngLimite bytes. The
// destination takes the output only when all of it is on disk: a failed
// extraction leaves what was at its name as it was.
bool extraer(const QString& sSource, const QString& sDestiny, qint64 lngLimite,
             std::optional<platform::Causa>* p_Causa) {
    if (p_Causa) p_Causa->reset();
    QFile src(sSource);
    if (!src.open(QIODevice::ReadOnly)) return false;
    platform::SaveFile dst(sDestiny);
    if (!dst.open(QIODevice::WriteOnly)) {
        causa(p_Causa, dst);
        return false;
    }

    Streams s{&src, &dst};
    s.limit = lngLimite;
    // The library wants more than four bytes in hand, while the stream of an
    // empty file is four bytes long: bits after the end code are not read.
    if (src.size() <= 4) s.padding = 1;
    std::vector<char> work(support::kDclWorkSize, 0);
    const unsigned int rc = explode(readCb, writeCb, work.data(), &s);
    // A stream cut short before its end code answers a non-zero code; the
    // file given up at the end of the call leaves nothing.
    if (!dst.booFallo() && (rc != support::kDclOk || s.overLimit)) return false;
    if (!dst.booFallo() && dst.commit()) return true;
    causa(p_Causa, dst);
    return false;
}

}  // namespace

bool clsCompresorPkware::bPKWCompress(const QString& sSource, const QString& sDestiny,
                                      std::optional<platform::Causa>* p_Causa) const {
    if (p_Causa) p_Causa->reset();
    // The stream is a work file of its caller, read back and removed: its
    // commit does not wait for the disk.
    platform::WorkFile dst(sDestiny);
    if (!dst.open(QIODevice::WriteOnly)) {
        causa(p_Causa, dst);
        return false;
    }
    QFile src(sSource);
    if (!src.open(QIODevice::ReadOnly)) return false;  // the library would refuse the handle

    Streams s{&src, &dst};
    std::vector<char> work(support::kDclWorkSize, 0);
    unsigned int type = support::kDclAscii;
    unsigned int dsize = 4096;
    const unsigned int rc = implode(readCb, writeCb, work.data(), &s, &type, &dsize);
    if (!dst.booFallo() && rc != support::kDclOk) return false;
    if (!dst.booFallo() && dst.commit()) return true;
    causa(p_Causa, dst);
    return false;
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
