#include "clsCompresorZip.h"

#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "support/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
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

bool clsCompresorZip::booComprimir(const QString& p_strFile) {
    QStringList names;
    while (colFiles_->Count() > 0) {
        const QString name = colFiles_->Item(1).toStr().trimmed();
        colFiles_->Remove(1);
        if (!name.isEmpty()) names << name;
    }
    support::WaitCursor wait;
    QFile::remove(p_strFile);
    if (names.isEmpty()) return false;

    int err = 0;
    ZipCloser zc;
    zc.z = zip_open(QFile::encodeName(p_strFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!zc.z) return false;
    const QByteArray password = strPassword_.toUtf8();
    for (const QString& path : names) {
        zip_source_t* src = zip_source_file(zc.z, QFile::encodeName(path).constData(), 0, -1);
        if (!src) return false;
        const QByteArray bare = QFileInfo(path).fileName().toUtf8();
        const zip_int64_t idx = zip_file_add(zc.z, bare.constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            return false;
        }
        if (!password.isEmpty() &&
            zip_file_set_encryption(zc.z, zip_uint64_t(idx), ZIP_EM_TRAD_PKWARE, password.constData()) < 0)
            return false;
    }
    if (zip_close(zc.z) < 0) return false;  // a source that cannot be read fails here
    zc.z = nullptr;
    return true;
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

// What one extraction has written: the members in temporary files beside
// their targets, and the folders it created. Unless kept, everything goes
// when the object ends.
class Extraccion {
public:
    ~Extraccion() {
        miembros_.clear();  // removes the temporary files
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

    // A new temporary file beside the target, for the member's content.
    QTemporaryFile* nuevoMiembro(const QString& destino) {
        auto f = std::make_unique<QTemporaryFile>(QFileInfo(destino).absolutePath() + QStringLiteral("/.zip-XXXXXX"));
        if (!f->open()) return nullptr;
        miembros_.push_back({std::move(f), destino});
        return miembros_.back().fichero.get();
    }

    // Moves every member to its name; what was written stays from then on.
    bool booConservar() {
        std::vector<QString> movidos;
        for (Miembro& m : miembros_) {
            m.fichero->close();
            m.fichero->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
            if (::rename(QFile::encodeName(m.fichero->fileName()).constData(),
                         QFile::encodeName(m.destino).constData()) != 0) {
                for (const QString& d : movidos) QFile::remove(d);
                return false;
            }
            m.fichero->setAutoRemove(false);
            movidos.push_back(m.destino);
        }
        miembros_.clear();
        carpetas_.clear();
        return true;
    }

private:
    struct Miembro {
        std::unique_ptr<QTemporaryFile> fichero;
        QString destino;
    };
    std::vector<Miembro> miembros_;
    QStringList carpetas_;
};

}  // namespace

bool clsCompresorZip::booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino) {
    colFiles_ = vb::Collection::create();
    m_strCarpetaDestino.clear();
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
    if (!extraccion.booCrearCarpeta(p_strCarpetaDestino)) return false;
    const QString root = QFileInfo(p_strCarpetaDestino).canonicalFilePath();
    if (root.isEmpty()) return false;
    if (!strPassword_.isEmpty()) zip_set_default_password(zc.z, strPassword_.toUtf8().constData());

    for (int i = 0; i < names.size(); ++i) {
        const QString target = root + u'/' + names[i];
        const QFileInfo ti(target);
        if (ti.isSymLink()) return false;
        if (names[i].endsWith(u'/')) {
            if (!extraccion.booCrearCarpeta(target)) return false;
            continue;
        }
        if (!extraccion.booCrearCarpeta(ti.absolutePath())) return false;
        const QString parent = QFileInfo(ti.absolutePath()).canonicalFilePath();
        if (parent != root && !parent.startsWith(root + u'/')) return false;
        if (ti.isDir()) return false;

        QTemporaryFile* out = extraccion.nuevoMiembro(target);
        if (!out) return false;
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
        if (!ok || !out->flush() || out->error() != QFileDevice::NoError) return false;
    }
    if (!extraccion.booConservar()) return false;
    for (const QString& name : names) colFiles_->Add(vb::Variant(name));
    m_strCarpetaDestino = p_strCarpetaDestino;
    fallo_ = FalloExtraccion::Ninguno;
    return true;
}

QString clsCompresorZip::strArchivo(qint32 p_lngNumArchivo) const {
    if (p_lngNumArchivo < 1 || p_lngNumArchivo > colFiles_->Count()) return QString();
    return ZNG_FIC::strComponerRuta(m_strCarpetaDestino, colFiles_->Item(p_lngNumArchivo).toStr());
}

}  // namespace general
