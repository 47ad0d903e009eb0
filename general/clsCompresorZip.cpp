#include "clsCompresorZip.h"

#include "DeflatePorPiezas.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "platform/SaveFile.h"
#include "support/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <zip.h>

namespace general {

namespace {

struct ZipCloser {
    zip_t* z = nullptr;
    ~ZipCloser() {
        if (z) zip_discard(z);
    }
};

// The general purpose flags of a member deflated at level 8 or 9, as the
// archive library writes them when it deflates a member itself.
constexpr zip_uint16_t kFlagsDeflateMaximo = 0x0002;
constexpr zip_uint16_t kMascaraFlagsDeflate = 0x0006;

// A file's content already deflated (DeflatePorPiezas), handed to the
// archive as it is: the archive copies the stream without compressing it
// again, and writes the file's own date and attributes.
struct FuenteDeflate {
    DeflatePorPiezas deflate;
    time_t fecha = 0;
    zip_file_attributes_t atributos;
    zip_uint64_t leidos = 0;
    zip_error_t error;

    static zip_int64_t llamada(void* estado, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        auto* f = static_cast<FuenteDeflate*>(estado);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            f->leidos = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t quedan = zip_uint64_t(f->deflate.datos.size()) - f->leidos;
            const zip_uint64_t n = std::min(len, quedan);
            std::memcpy(data, f->deflate.datos.constData() + f->leidos, n);
            f->leidos += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (len < sizeof(zip_stat_t)) break;
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = zip_uint64_t(f->deflate.tamano);
            st->comp_size = zip_uint64_t(f->deflate.datos.size());
            st->crc = f->deflate.crc;
            st->comp_method = ZIP_CM_DEFLATE;
            st->encryption_method = ZIP_EM_NONE;
            st->mtime = f->fecha;
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                        ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            if (len < sizeof(zip_file_attributes_t)) break;
            auto* a = static_cast<zip_file_attributes_t*>(data);
            *a = f->atributos;
            a->general_purpose_bit_flags = kFlagsDeflateMaximo;
            a->general_purpose_bit_mask = kMascaraFlagsDeflate;
            a->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            return 0;
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&f->error, data, len);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&f->error);
            delete f;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            break;
        }
        zip_error_set(&f->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
};

// A source of the file's content deflated in pieces on several threads, in
// place of the file source: for a file of more than one piece (and no more
// than kMaximoPorPiezas, whose stream is held in memory), without password.
// Null when the file's content is read by the file source as before; sets
// `fallo` when the file cannot be read (the file source is freed then).
constexpr qint64 kMaximoPorPiezas = qint64(256) << 20;

zip_source_t* fuentePorPiezas(zip_t* z, zip_source_t*& archivo, const QString& path, bool& fallo) {
    fallo = false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(archivo, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_MTIME) ||
        qint64(st.size) <= DeflatePorPiezas::kTamanoPieza || qint64(st.size) > kMaximoPorPiezas)
        return nullptr;
    auto f = std::make_unique<FuenteDeflate>();
    zip_error_init(&f->error);
    zip_file_attributes_init(&f->atributos);
    if (zip_source_get_file_attributes(archivo, &f->atributos) != 0) {
        zip_error_fini(&f->error);
        return nullptr;
    }
    f->fecha = st.mtime;
    zip_source_free(archivo);
    archivo = nullptr;
    if (!f->deflate.booComprimir(path) || f->deflate.tamano != qint64(st.size)) {
        zip_error_fini(&f->error);
        fallo = true;
        return nullptr;
    }
    zip_source_t* src = zip_source_function(z, &FuenteDeflate::llamada, f.get());
    if (!src) {
        zip_error_fini(&f->error);
        fallo = true;
        return nullptr;
    }
    f.release();  // the source frees it
    return src;
}

}  // namespace

bool booNombreMiembroSeguro(const QString& name) {
    if (name.isEmpty()) return false;
    if (name.startsWith(u'/') || name.startsWith(u'\\')) return false;
    if (name.size() >= 2 && name.at(1) == u':') return false;
    QString normal = name;
    normal.replace(u'\\', u'/');
    const QStringList parts = normal.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return false;
    for (const QString& p : parts)
        if (p == QStringLiteral("..") || p == QStringLiteral(".")) return false;
    return true;
}

clsCompresorZip::clsCompresorZip() : colFiles_(vb::Collection::create()) {}

void clsCompresorZip::AddFile(const QString& p_strFile) { colFiles_->Add(vb::Variant(p_strFile)); }

namespace {

// The archive, built in memory by the library, written into the file (opened
// here, and committed, when p_booEntero).
bool escribirArchivo(zip_source_t* archivo, platform::SaveFile& salida, bool p_booEntero) {
    if (p_booEntero && !salida.open(QIODevice::WriteOnly)) return false;
    if (zip_source_open(archivo) < 0) {
        salida.cancelWriting();
        return false;
    }
    char bloque[65536];
    bool leido = true;
    bool escrito = true;
    for (;;) {
        const zip_int64_t n = zip_source_read(archivo, bloque, sizeof bloque);
        if (n < 0) leido = false;
        if (n <= 0) break;
        if (salida.write(bloque, n) != n) {
            escrito = false;
            break;
        }
    }
    zip_source_close(archivo);
    if (!leido) salida.cancelWriting();
    if (p_booEntero) return salida.commit();
    return leido && escrito && salida.flush();
}

}  // namespace

bool clsCompresorZip::booComprimir(const QString& p_strFile, const QString& p_strNombre) {
    platform::SaveFile salida(p_strFile, p_strNombre);
    return booArchivar(salida, true);
}

bool clsCompresorZip::booComprimir(platform::SaveFile& p_Salida) { return booArchivar(p_Salida, false); }

bool clsCompresorZip::booArchivar(platform::SaveFile& p_Salida, bool p_booEntero) {
    QStringList names;
    while (colFiles_->Count() > 0) {
        const QString name = colFiles_->Item(1).toStr().trimmed();
        colFiles_->Remove(1);
        if (!name.isEmpty()) names << name;
    }
    support::WaitCursor wait;
    errnoEscritura_ = 0;
    causaEscritura_.reset();
    strFalloEscritura_.clear();
    if (names.isEmpty()) return false;

    // The library writes the archive into a buffer of its own; the file then
    // takes it whole, or keeps what it held.
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* archivo = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_error_fini(&err);
    if (!archivo) return false;
    struct Liberar {
        zip_source_t* s;
        ~Liberar() { zip_source_free(s); }
    } liberar{archivo};
    ZipCloser zc;
    zip_error_init(&err);
    zc.z = zip_open_from_source(archivo, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    if (!zc.z) return false;
    // The archive holds the source from now on; this call keeps it too, to
    // read what was written.
    zip_source_keep(archivo);
    const QByteArray password = strPassword_.toUtf8();
    for (const QString& path : names) {
        zip_source_t* src = zip_source_file(zc.z, QFile::encodeName(path).constData(), 0, -1);
        if (!src) return false;
        bool porPiezas = false;
        if (password.isEmpty()) {
            bool fallo = false;
            if (zip_source_t* piezas = fuentePorPiezas(zc.z, src, path, fallo)) {
                src = piezas;
                porPiezas = true;
            }
            if (fallo) return false;
        }
        const QByteArray bare = QFileInfo(path).fileName().toUtf8();
        const zip_int64_t idx = zip_file_add(zc.z, bare.constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            return false;
        }
        // A member the library deflates itself, at the same level as the pieces.
        if (!porPiezas &&
            zip_set_file_compression(zc.z, zip_uint64_t(idx), ZIP_CM_DEFLATE, zip_uint32_t(DeflatePorPiezas::kNivel)) < 0)
            return false;
        if (!password.isEmpty() &&
            zip_file_set_encryption(zc.z, zip_uint64_t(idx), ZIP_EM_TRAD_PKWARE, password.constData()) < 0)
            return false;
    }
    if (zip_close(zc.z) < 0) return false;  // a source that cannot be read fails here
    zc.z = nullptr;
    if (escribirArchivo(archivo, p_Salida, p_booEntero)) return true;
    if (p_Salida.booFallo() && (p_Salida.intErrno() != 0 || p_Salida.causa() != platform::Causa::Otra)) {
        errnoEscritura_ = p_Salida.intErrno();
        causaEscritura_ = p_Salida.causa();
        strFalloEscritura_ = p_Salida.strFallo();
    }
    return false;
}

LimitesExtraccion LimitesExtraccion::leer() {
    LimitesExtraccion l;
    const QString ini = ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioWindows(), QStringLiteral("ZNV.INI"));
    const QString seccion = QStringLiteral("Zip");
    auto numero = [&](const QString& clave, qint64 defecto, qint64 maximo) {
        bool ok = false;
        const qint64 n = ZNG_FINI::strLeerValorIni(ini, seccion, clave, QString()).toLongLong(&ok);
        return ok && n > 0 ? std::min(n, maximo) : defecto;
    };
    l.lngTamanoMaximo = numero(QStringLiteral("TamanoMaximoMB"), kTamanoMaximoMB, qint64(1) << 20) << 20;
    l.lngProporcionMaxima = numero(QStringLiteral("ProporcionMaxima"), kProporcionMaxima, qint64(1) << 20);
    return l;
}

qint64 LimitesExtraccion::lngTope(qint64 tamanoArchivo) const {
    // Small outputs are never refused for their ratio: headers make the
    // ratio of a tiny archive meaningless.
    constexpr qint64 kSinProporcion = qint64(1) << 20;
    const qint64 porProporcion = tamanoArchivo > 0 && tamanoArchivo > INT64_MAX / lngProporcionMaxima
                                     ? INT64_MAX
                                     : std::max<qint64>(tamanoArchivo, 0) * lngProporcionMaxima;
    return std::min(lngTamanoMaximo, std::max(porProporcion, kSinProporcion));
}

namespace {

// What one extraction has written: the members, each whole on disk beside
// its name (platform::SaveFile in a batch of its own), and the folders it
// created. Unless kept, everything goes when the object ends.
class Extraccion {
public:
    ~Extraccion() {
        miembros_.clear();  // removes the members not put in place
        for (auto it = carpetas_.rbegin(); it != carpetas_.rend(); ++it) QDir().rmdir(*it);
    }

    // Creates the folder and every missing level above it, noting each one.
    bool booCrearCarpeta(const QString& carpeta) {
        QStringList faltan;
        for (QString c = QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()); !QFileInfo(c).exists();
             c = QFileInfo(c).absolutePath()) {
            faltan.prepend(c);
            if (c == QFileInfo(c).absolutePath()) break;
        }
        for (const QString& c : faltan) {
            if (!QDir().mkdir(c)) return false;
            carpetas_ << c;
        }
        return QFileInfo(carpeta).isDir();
    }

    // The file of a member's content; null when it cannot be made.
    platform::SaveFile* nuevoMiembro(const QString& destino, const QString& nombre) {
        auto m = std::make_unique<Miembro>(destino, nombre);
        m->fichero.setLote(&m->lote);
        m->fichero.setPermisosNuevo(0644);
        if (!m->fichero.open(QIODevice::WriteOnly)) {
            fallo_ = m->fichero.strFallo();
            return nullptr;
        }
        miembros_.push_back(std::move(m));
        return &miembros_.back()->fichero;
    }

    // The member last made, once all of it was written: false when the disk
    // refused any of it.
    bool booTerminarMiembro() {
        platform::SaveFile& f = miembros_.back()->fichero;
        if (f.commit()) return true;
        fallo_ = f.strFallo();
        return false;
    }

    // Puts every member under its name; what was written stays from then on.
    // When one cannot be, those already placed are removed again.
    bool booConservar() {
        std::vector<QString> movidos;
        for (auto& m : miembros_) {
            if (!m->lote.booConfirmar()) {
                fallo_ = m->lote.strFallo();
                for (const QString& d : movidos) QFile::remove(d);
                return false;
            }
            movidos.push_back(m->destino);
        }
        miembros_.clear();
        carpetas_.clear();
        return true;
    }

    // Why a member could not be written, naming it; "" when none failed so.
    const QString& strFallo() const { return fallo_; }

private:
    struct Miembro {
        Miembro(const QString& d, const QString& nombre) : destino(d), fichero(d, nombre) {}
        QString destino;
        platform::LoteSalidas lote;
        platform::SaveFile fichero;
    };
    std::vector<std::unique_ptr<Miembro>> miembros_;
    QStringList carpetas_;
    QString fallo_;
};

}  // namespace

bool clsCompresorZip::booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino) {
    return booExtraer(p_strFileZip, p_strCarpetaDestino, QString(), QString());
}

bool clsCompresorZip::booDescomprimirFichero(const QString& p_strFileZip, const QString& p_strFichero,
                                             const QString& p_strNombre) {
    return booExtraer(p_strFileZip, QString(), p_strFichero,
                      p_strNombre.isEmpty() ? p_strFichero : p_strNombre);
}

bool clsCompresorZip::booExtraer(const QString& p_strFileZip, const QString& p_strCarpetaDestino,
                                 const QString& p_strFichero, const QString& p_strNombre) {
    const bool unFichero = !p_strFichero.isEmpty();
    colFiles_ = vb::Collection::create();
    m_strCarpetaDestino.clear();
    strFalloEscritura_.clear();
    fallo_ = FalloExtraccion::Otro;
    support::WaitCursor wait;

    int err = 0;
    ZipCloser zc;
    zc.z = zip_open(QFile::encodeName(p_strFileZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!zc.z) return false;
    const zip_int64_t n = zip_get_num_entries(zc.z, 0);
    if (n < 0) return false;

    QStringList names;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(zc.z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw) return false;
        const QString name = QString::fromUtf8(raw);
        if (!booNombreMiembroSeguro(name)) return false;
        names << name;
    }
    if (unFichero && (names.size() != 1 || names.first().endsWith(u'/'))) return false;
    if (names.isEmpty()) {
        fallo_ = FalloExtraccion::Ninguno;
        return true;
    }

    // The sizes the archive declares are not trusted: the bytes really
    // written are counted against the bound.
    const LimitesExtraccion limites = LimitesExtraccion::leer();
    const qint64 tope = limites.lngTope(QFileInfo(p_strFileZip).size());
    qint64 escritos = 0;
    // Why a content that passes the bound is refused: the bound is either the
    // settings' largest size or the one the archive's own size allows.
    const FalloExtraccion falloPorTope = tope >= limites.lngTamanoMaximo ? FalloExtraccion::DemasiadoGrande
                                                                         : FalloExtraccion::DemasiadoExpandido;

    Extraccion extraccion;
    QString root;
    if (!unFichero) {
        if (!extraccion.booCrearCarpeta(p_strCarpetaDestino)) return false;
        root = QFileInfo(p_strCarpetaDestino).canonicalFilePath();
        if (root.isEmpty()) return false;
    }
    if (!strPassword_.isEmpty()) zip_set_default_password(zc.z, strPassword_.toUtf8().constData());

    for (int i = 0; i < names.size(); ++i) {
        const QString target = unFichero ? p_strFichero : root + u'/' + names[i];
        const QFileInfo ti(target);
        if (!unFichero) {
            if (names[i].endsWith(u'/')) {
                if (ti.isSymLink()) return false;
                if (!extraccion.booCrearCarpeta(target)) return false;
                continue;
            }
            if (!extraccion.booCrearCarpeta(ti.absolutePath())) return false;
            const QString parent = QFileInfo(ti.absolutePath()).canonicalFilePath();
            if (parent != root && !parent.startsWith(root + u'/')) return false;
        }
        // A folder or a link at a member's name is the member's file's
        // business: it refuses a folder, and never writes through a link.
        platform::SaveFile* out = extraccion.nuevoMiembro(target, unFichero ? p_strNombre : target);
        if (!out) {
            strFalloEscritura_ = extraccion.strFallo();
            return false;
        }
        // A member may not expand past the size the archive declares for it.
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zc.z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
        if (qint64(st.size) > tope - escritos) {
            fallo_ = falloPorTope;
            return false;
        }
        const qint64 declarado = qint64(st.size);
        zip_file_t* zf = zip_fopen_index(zc.z, zip_uint64_t(i), 0);
        if (!zf) return false;
        bool ok = true;
        qint64 delMiembro = 0;
        char buf[65536];
        while (ok) {
            const zip_int64_t got = zip_fread(zf, buf, sizeof buf);
            if (got < 0) ok = false;
            if (got <= 0) break;
            escritos += got;
            delMiembro += got;
            if (escritos > tope) {
                fallo_ = falloPorTope;
                ok = false;
            } else if (delMiembro > declarado || out->write(buf, got) != got) {
                ok = false;
            }
        }
        if (zip_fclose(zf) != 0) ok = false;  // a member whose CRC does not match
        if (!ok && !out->booFallo()) return false;
        if (!extraccion.booTerminarMiembro()) {
            strFalloEscritura_ = extraccion.strFallo();
            return false;
        }
    }
    if (!extraccion.booConservar()) {
        strFalloEscritura_ = extraccion.strFallo();
        return false;
    }
    if (!unFichero) {
        for (const QString& name : names) colFiles_->Add(vb::Variant(name));
        m_strCarpetaDestino = p_strCarpetaDestino;
    }
    fallo_ = FalloExtraccion::Ninguno;
    return true;
}

QString clsCompresorZip::strArchivo(qint32 p_lngNumArchivo) const {
    if (p_lngNumArchivo < 1 || p_lngNumArchivo > colFiles_->Count()) return QString();
    return ZNG_FIC::strComponerRuta(m_strCarpetaDestino, colFiles_->Item(p_lngNumArchivo).toStr());
}

}  // namespace general
