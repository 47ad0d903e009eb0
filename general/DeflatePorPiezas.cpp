/*
 * Splits a file into pieces, compresses them on several threads and joins the results into one raw
 * deflate stream with the CRC-32 of the content. booComprimir fixes the number of pieces and the
 * result vector first, then runs a Compresor on each thread. The workers share an atomic piece
 * counter, a failure flag and the vector, where each writes only the slots it drew. Joining starts
 * once the threads have ended and follows piece order, so the order in which pieces finish does
 * not matter.
 */
#include "DeflatePorPiezas.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include <zlib.h>

#ifdef __linux__
#include <sched.h>
#endif

namespace general {

namespace {

// The window of a deflate stream: what a piece may refer back to.
constexpr qint64 kVentana = 32 * 1024;

struct Pieza {
    // crc and tamano describe the piece's own uncompressed content, without the window before it;
    // crc32_combine needs both.
    QByteArray datos;
    quint32 crc = 0;
    qint64 tamano = 0;
};

// One thread's share: takes the next piece until none is left or one failed.
class Compresor {
public:
    Compresor(const QString& fichero, qint64 tamano, qint64 tamanoPieza, std::vector<Pieza>& piezas,
              std::atomic<qint64>& siguiente, std::atomic<bool>& fallo)
        : fichero_(fichero), tamano_(tamano), tamanoPieza_(tamanoPieza), piezas_(piezas), siguiente_(siguiente),
          fallo_(fallo) {}

    // Each worker opens its own file and z_stream, since the read position and the compressor
    // state cannot be shared between threads.
    void operator()() {
        QFile entrada(fichero_);
        z_stream z{};
        // Negative window bits select raw deflate, without zlib header or trailer. A failed open
        // skips deflateInit2, so there is no state to release.
        if (!entrada.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
            deflateInit2(&z, DeflatePorPiezas::kNivel, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
            fallo_ = true;
            return;
        }
        std::vector<char> lectura;
        const qint64 n = qint64(piezas_.size());
        for (qint64 i = siguiente_++; i < n && !fallo_; i = siguiente_++) {
            if (!booPieza(entrada, z, lectura, i)) fallo_ = true;
        }
        deflateEnd(&z);
    }

private:
    bool booPieza(QFile& entrada, z_stream& z, std::vector<char>& lectura, qint64 i) {
        // With 2 MiB pieces and 5 MiB of content, piece 0 has no window, piece 1 starts at 2 MiB
        // with 32 KiB before it, and piece 2 is the last 1 MiB.
        const qint64 inicio = i * tamanoPieza_;
        const qint64 previo = std::min(inicio, kVentana);
        const qint64 largo = std::min(tamanoPieza_, tamano_ - inicio);
        lectura.resize(size_t(previo + largo));
        if (!entrada.seek(inicio - previo) || entrada.read(lectura.data(), previo + largo) != previo + largo)
            return false;
        // The reset must come before the dictionary, which it would discard.
        if (deflateReset(&z) != Z_OK) return false;
        if (previo > 0 &&
            deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(lectura.data()), uInt(previo)) != Z_OK)
            return false;

        const bool ultima = i + 1 == qint64(piezas_.size());
        const int flush = ultima ? Z_FINISH : Z_SYNC_FLUSH;
        Pieza& p = piezas_[size_t(i)];
        p.tamano = largo;
        p.crc = quint32(crc32_z(0, reinterpret_cast<const Bytef*>(lectura.data() + previo), size_t(largo)));
        // The bound of a finished stream, and room for the empty block of a flush.
        salida_.resize(std::max(salida_.size(), size_t(deflateBound(&z, uLong(largo)) + 16)));
        z.next_in = reinterpret_cast<Bytef*>(lectura.data() + previo);
        z.avail_in = uInt(largo);
        size_t escritos = 0;
        for (;;) {
            // Pointers are recomputed on each pass because growing salida_ may move it.
            z.next_out = reinterpret_cast<Bytef*>(salida_.data() + escritos);
            z.avail_out = uInt(salida_.size() - escritos);
            const int r = deflate(&z, flush);
            escritos = salida_.size() - z.avail_out;
            if (r == Z_STREAM_END) break;
            if (r != Z_OK && r != Z_BUF_ERROR) return false;
            // A flush is complete when it left room in the output.
            if (!ultima && z.avail_in == 0 && z.avail_out > 0) break;
            if (z.avail_out == 0) salida_.resize(salida_.size() * 2);
            else if (r == Z_BUF_ERROR) return false;
        }
        p.datos = QByteArray(salida_.data(), qsizetype(escritos));
        return true;
    }

    std::vector<char> salida_;

    const QString& fichero_;
    const qint64 tamano_;
    const qint64 tamanoPieza_;
    std::vector<Pieza>& piezas_;
    std::atomic<qint64>& siguiente_;
    std::atomic<bool>& fallo_;
};

}  // namespace

int DeflatePorPiezas::intHilos(qint64 piezas) {
    qint64 procesadores = std::max(1u, std::thread::hardware_concurrency());
#ifdef __linux__
    // The processors this process may run on, when fewer.
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    if (sched_getaffinity(0, sizeof permitidos, &permitidos) == 0)
        procesadores = std::clamp<qint64>(CPU_COUNT(&permitidos), 1, procesadores);
#endif
    return int(std::clamp<qint64>(std::min<qint64>(procesadores, piezas), 1, kMaximoHilos));
}

bool DeflatePorPiezas::booComprimir(const QString& fichero, qint64 tamanoPieza) {
    datos.clear();
    crc = 0;
    tamano = 0;
    if (tamanoPieza < 1) return false;
    qint64 total = 0;
    {
        QFile f(fichero);
        if (!f.open(QIODevice::ReadOnly)) return false;
        total = f.size();
    }
    // Rounds up, so 5 MiB in 2 MiB pieces gives 3. An empty file still gets one piece, which
    // writes the final block.
    const qint64 n = std::max<qint64>(1, (total + tamanoPieza - 1) / tamanoPieza);
    std::vector<Pieza> piezas(static_cast<size_t>(n));
    std::atomic<qint64> siguiente{0};
    std::atomic<bool> fallo{false};

    // The calling thread works too; a thread that cannot be started leaves
    // its share to the others.
    std::vector<std::thread> hilos;
    for (int h = 1; h < intHilos(n); ++h) {
        try {
            hilos.emplace_back(Compresor(fichero, total, tamanoPieza, piezas, siguiente, fallo));
        } catch (const std::system_error&) {
            break;
        }
    }
    Compresor(fichero, total, tamanoPieza, piezas, siguiente, fallo)();
    // The workers hold references to this function's locals, so they must end before any return.
    for (std::thread& h : hilos) h.join();
    if (fallo) return false;

    qsizetype comprimido = 0;
    for (const Pieza& p : piezas) comprimido += p.datos.size();
    QByteArray salida;
    salida.reserve(comprimido);
    quint32 suma = quint32(crc32_z(0, nullptr, 0));
    for (const Pieza& p : piezas) {
        salida += p.datos;
        // Order matters here: suma covers the content so far, and p follows it.
        suma = quint32(crc32_combine(suma, p.crc, z_off_t(p.tamano)));
    }
    datos = std::move(salida);
    crc = suma;
    tamano = total;
    return true;
}

}  // namespace general
