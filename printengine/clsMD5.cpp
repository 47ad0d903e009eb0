/*
 * Computes MD5 digests of texts, byte buffers and files and gives them as upper-case hexadecimal
 * text. Input from each source ends in update, which gathers bytes in buffer_ and runs Transform
 * on state_ whenever 64 are together. A digest needs the order MD5Init, feeding, MD5Final,
 * GetValues, because these share count_, buffer_ and state_; the two Digest methods run that order
 * themselves. The file digest also keeps its last error, the trailing mark and the cancel flag in
 * members.
 */
#include "clsMD5.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "FCC.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QFile>
#include <algorithm>

namespace printengine {

IControlProceso::~IControlProceso() = default;

namespace {

// One additive constant per step, indexed by the step number 0 to 63 in Transform. The order is
// part of the algorithm: moving an entry changes the digests.
constexpr quint32 K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Rotation per step, four values repeated through each round of 16. They lie between 4 and 23, so
// the shifts by s and 32 - s in pasoMD5 stay inside the 32-bit word.
constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// "##0.00" with the system's decimal comma ("33,33%").
QString porcentaje(double v) {
    // QString::number writes a dot whatever the locale, so replacing the dot is enough.
    QString t = QString::number(v, 'f', 2);
    t.replace(u'.', FCC::strSeparadorDecimal());
    return t + u'%';
}

}  // namespace

clsMD5::clsMD5() { MD5Init(); }

QString clsMD5::strError() const { return intError_ == 0 ? QString() : vb::Error::standardDescription(intError_); }

quint32 clsMD5::LongLeftRotate(quint32 value, qint32 bits) {
    // Brings the count into 0 to 31, negative ones too: -1 gives 31 and 33 gives 1. Zero is
    // answered apart because shifting a 32-bit value by 32 is undefined in C++.
    int b = ((bits % 32) + 32) % 32;
    return b == 0 ? value : (value << b) | (value >> (32 - b));
}

void clsMD5::MD5Init() {
    // Resets only the running digest; the error, the mark and the cancel flag are reset by
    // DigestFileToHexStr.
    count_ = 0;
    state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    buffer_.fill(0);
}

namespace {
// One step of a round: a = b + ((a + f(b, c, d) + x + k) <<< s).
template <typename F>
inline void pasoMD5(F f, quint32& a, quint32 b, quint32 c, quint32 d, quint32 x, quint32 k, int s) {
    a += f(b, c, d) + x + k;
    // b is added after the rotation, not before. The sums wrap modulo 2^32, which the algorithm
    // counts on, so the operands must stay unsigned 32-bit.
    a = ((a << s) | (a >> (32 - s))) + b;
}
}  // namespace

void clsMD5::Transform(const unsigned char* block) {
    quint32 x[16];
    // The words are built low byte first with shifts, so the result does not depend on the
    // machine's byte order: bytes 01 23 45 67 give 0x67452301.
    for (int i = 0; i < 16; ++i)
        x[i] = quint32(block[i * 4]) | quint32(block[i * 4 + 1]) << 8 | quint32(block[i * 4 + 2]) << 16 |
               quint32(block[i * 4 + 3]) << 24;
    // (b & c) | (~b & d), (b & d) | (c & ~d), b ^ c ^ d and c ^ (b | ~d).
    const auto f1 = [](quint32 b, quint32 c, quint32 d) { return d ^ (b & (c ^ d)); };
    const auto f2 = [](quint32 b, quint32 c, quint32 d) { return c ^ (d & (b ^ c)); };
    const auto f3 = [](quint32 b, quint32 c, quint32 d) { return b ^ c ^ d; };
    const auto f4 = [](quint32 b, quint32 c, quint32 d) { return c ^ (b | ~d); };
    // The steps work on copies because the sums at the end need the state as it was before this
    // block.
    quint32 a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // The 64 steps four at a time, the words turning a, d, c, b; the message
    // word of step i is i, 5i + 1, 3i + 5 and 7i (mod 16) by round.
    for (int i = 0; i < 16; i += 4) {
        pasoMD5(f1, a, b, c, d, x[i], K[i], S[i]);
        pasoMD5(f1, d, a, b, c, x[i + 1], K[i + 1], S[i + 1]);
        pasoMD5(f1, c, d, a, b, x[i + 2], K[i + 2], S[i + 2]);
        pasoMD5(f1, b, c, d, a, x[i + 3], K[i + 3], S[i + 3]);
    }
    for (int i = 16; i < 32; i += 4) {
        // At i = 16 the four indexes are 81, 86, 91 and 96 modulo 16, that is words 1, 6, 11 and
        // 0.
        pasoMD5(f2, a, b, c, d, x[(5 * i + 1) % 16], K[i], S[i]);
        pasoMD5(f2, d, a, b, c, x[(5 * i + 6) % 16], K[i + 1], S[i + 1]);
        pasoMD5(f2, c, d, a, b, x[(5 * i + 11) % 16], K[i + 2], S[i + 2]);
        pasoMD5(f2, b, c, d, a, x[(5 * i + 16) % 16], K[i + 3], S[i + 3]);
    }
    for (int i = 32; i < 48; i += 4) {
        pasoMD5(f3, a, b, c, d, x[(3 * i + 5) % 16], K[i], S[i]);
        pasoMD5(f3, d, a, b, c, x[(3 * i + 8) % 16], K[i + 1], S[i + 1]);
        pasoMD5(f3, c, d, a, b, x[(3 * i + 11) % 16], K[i + 2], S[i + 2]);
        pasoMD5(f3, b, c, d, a, x[(3 * i + 14) % 16], K[i + 3], S[i + 3]);
    }
    for (int i = 48; i < 64; i += 4) {
        pasoMD5(f4, a, b, c, d, x[(7 * i) % 16], K[i], S[i]);
        pasoMD5(f4, d, a, b, c, x[(7 * i + 7) % 16], K[i + 1], S[i + 1]);
        pasoMD5(f4, c, d, a, b, x[(7 * i + 14) % 16], K[i + 2], S[i + 2]);
        pasoMD5(f4, b, c, d, a, x[(7 * i + 21) % 16], K[i + 3], S[i + 3]);
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void clsMD5::update(const unsigned char* data, qint64 len) {
    // With 60 bytes waiting and 8 arriving, 4 complete the buffer, Transform runs, and the other 4
    // start the next block. Whole blocks after that are digested straight from data, without a
    // copy.
    qint64 index = qint64(count_ % 64);
    count_ += quint64(len);
    qint64 i = 0;
    if (len >= 64 - index) {
        std::memcpy(buffer_.data() + index, data, size_t(64 - index));
        Transform(buffer_.data());
        for (i = 64 - index; i + 63 < len; i += 64) Transform(data + i);
        index = 0;
    }
    if (len > i) std::memcpy(buffer_.data() + index, data + i, size_t(len - i));
}

void clsMD5::MD5Update(qint32 InputLen, const QByteArray& InputBuffer) {
    if (InputLen < 0 || InputLen > InputBuffer.size()) throw vb::Error(vb::errInvalidCall);
    update(reinterpret_cast<const unsigned char*>(InputBuffer.constData()), InputLen);
}

void clsMD5::MD5UpdateClave(const QString& p_strClave) {
    unsigned char bloque[64];
    // The block has exactly 64 bytes, so after MD5Init it leaves nothing waiting and the file's
    // bytes start on a block boundary. Characters past the 64th are left out.
    for (int i = 0; i < 64; ++i)
        bloque[i] = i < p_strClave.size() ? (unsigned char)(p_strClave.at(i).unicode() & 0xff) : 0x20;
    update(bloque, 64);
}

void clsMD5::MD5Final() {
    // Taken before the padding, since update adds the padding bytes to count_ as well.
    const quint64 bits = count_ * 8;
    unsigned char padding[64] = {0x80};
    qint64 index = qint64(count_ % 64);
    // Leaves 8 bytes free for the length: 3 waiting bytes take 53 of padding, 60 take 60 and reach
    // into a further block. The result runs from 1 to 64, so the array suffices.
    qint64 padLen = index < 56 ? 56 - index : 120 - index;
    update(padding, padLen);
    unsigned char len[8];
    for (int i = 0; i < 8; ++i) len[i] = (unsigned char)(bits >> (8 * i));
    update(len, 8);
}

QString clsMD5::GetValues() const {
    QString out;
    // Each word is written low byte first: 0x67452301 comes out as "01234567".
    for (quint32 w : state_)
        for (int i = 0; i < 4; ++i) out += QStringLiteral("%1").arg((w >> (8 * i)) & 0xff, 2, 16, QChar(u'0')).toUpper();
    return out;
}

QString clsMD5::DigestStrToHexStr(const QString& SourceString) {
    bool exacto = true;
    QByteArray bytes = platform::toCp1252(SourceString, &exacto);
    // Checked before MD5Init, so a refused text leaves the current state untouched.
    if (!exacto) throw vb::Error(vb::errOverflow);
    MD5Init();
    MD5Update(qint32(bytes.size()), bytes);
    MD5Final();
    return GetValues();
}

QString clsMD5::DigestFileToHexStr(const QString& FileName, qint32 p_lngLongitudMarca,
                                   const std::optional<QString>& p_strClave, IControlProceso* p_objControlProceso) {
    // Results of an earlier run go first; a cancel request made before this call is dropped too.
    intError_ = 0;
    strMarcaFichero_.clear();
    booSolicitudCancelacion_ = false;

    QFile f(platform::nativePath(FileName));
    bool abierto = f.open(QIODevice::ReadOnly);
    if (!abierto) setError(vb::errFileNotFound);
    MD5Init();

    if (p_strClave) MD5UpdateClave(*p_strClave);

    const qint64 tamano = abierto ? f.size() : 0;
    qint64 digerido = tamano - p_lngLongitudMarca;
    if (digerido < 0) {
        setError(vb::errInvalidCall);  // the file is shorter than its mark
        digerido = 0;
    }
    const qint64 bloques = digerido / 64 + (digerido % 64 ? 1 : 0);
    bool cancelado = false;
    if (!p_objControlProceso) {
        // No notice between blocks and so no cancel request: the same bytes
        // read in large pieces (a short read, as with a block, is error 57
        // and the digest covers what was read).
        QByteArray pieza(qsizetype(1) << 16, Qt::Uninitialized);
        for (qint64 resto = digerido; resto > 0;) {
            const qint64 largo = std::min<qint64>(resto, pieza.size());
            const qint64 leido = f.read(pieza.data(), largo);
            if (leido > 0) update(reinterpret_cast<const unsigned char*>(pieza.constData()), leido);
            if (leido != largo) {
                setError(57);
                break;
            }
            resto -= leido;
        }
    }
    for (qint64 b = 1; p_objControlProceso && b <= bloques && !cancelado; ++b) {
        auto aviso = vb::Collection::create();
        // The share counts the block about to be read. 130 bytes make 3 blocks, so the notices say
        // 33.33, 66.67 and 100.00, the last one before the final 2 bytes are read.
        aviso->Add(porcentaje(100.0 / double(bloques) * double(b)));
        try {
            p_objControlProceso->ControlProceso(aviso);
        } catch (...) {
            // A failing receiver does not stop the digest.
        }
        const qint64 largo = (b == bloques && digerido % 64) ? digerido % 64 : 64;
        QByteArray datos = f.read(largo);
        if (datos.size() != largo) setError(57);  // device I/O error
        update(reinterpret_cast<const unsigned char*>(datos.constData()), datos.size());
        // The flag is raised through its setter, for instance from inside ControlProceso.
        // Answering No lowers it, so the question returns only after a new request.
        if (booSolicitudCancelacion_) {
            ui::Answer a = ui::msgBox(strMensajeSolicitudCancelacion_, ui::Icon::Question, ui::Buttons::YesNo,
                                      QString());
            if (a == ui::Answer::Yes)
                cancelado = true;
            else
                booSolicitudCancelacion_ = false;
        }
    }
    if (cancelado) return QString();
    MD5Final();

    if (p_lngLongitudMarca > 0) {
        if (p_lngLongitudMarca > 64 || p_lngLongitudMarca < 3) {
            setError(vb::errInvalidCall);
        } else if (abierto && tamano >= p_lngLongitudMarca) {
            // The mark starts where the digested part ends.
            f.seek(digerido);
            QByteArray marca = f.read(64).left(p_lngLongitudMarca);
            QString texto = platform::fromCp1252(marca);
            // Drops the first character and the last two, so a 10-character mark yields 7; this is
            // why lengths under 3 are refused above.
            strMarcaFichero_ = texto.mid(1, texto.size() - 3);
        }
    }
    return GetValues();
}

}  // namespace printengine
