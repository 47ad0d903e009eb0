#include "clsCompresorZip.h"

#include "ZNG_FIC.h"
#include "support/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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

bool clsCompresorZip::booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino) {
    colFiles_ = vb::Collection::create();
    m_strCarpetaDestino.clear();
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
    if (names.isEmpty()) return true;

    if (!QDir().mkpath(p_strCarpetaDestino)) return false;
    const QString root = QFileInfo(p_strCarpetaDestino).canonicalFilePath();
    if (root.isEmpty()) return false;
    if (!strPassword_.isEmpty()) zip_set_default_password(zc.z, strPassword_.toUtf8().constData());

    for (int i = 0; i < names.size(); ++i) {
        const QString target = root + u'/' + names[i];
        const QFileInfo ti(target);
        if (ti.isSymLink()) return false;
        if (names[i].endsWith(u'/')) {
            if (!QDir().mkpath(target)) return false;
            continue;
        }
        if (!QDir().mkpath(ti.absolutePath())) return false;
        const QString parent = QFileInfo(ti.absolutePath()).canonicalFilePath();
        if (parent != root && !parent.startsWith(root + u'/')) return false;

        zip_file_t* zf = zip_fopen_index(zc.z, zip_uint64_t(i), 0);
        if (!zf) return false;
        QFile out(target);
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        char buf[65536];
        while (ok) {
            const zip_int64_t got = zip_fread(zf, buf, sizeof buf);
            if (got < 0) ok = false;
            if (got <= 0) break;
            if (out.write(buf, got) != got) ok = false;
        }
        zip_fclose(zf);  // also checks the member's CRC
        out.close();
        if (!ok || out.error() != QFileDevice::NoError) return false;
    }
    for (const QString& name : names) colFiles_->Add(vb::Variant(name));
    m_strCarpetaDestino = p_strCarpetaDestino;
    return true;
}

QString clsCompresorZip::strArchivo(qint32 p_lngNumArchivo) const {
    if (p_lngNumArchivo < 1 || p_lngNumArchivo > colFiles_->Count()) return QString();
    return ZNG_FIC::strComponerRuta(m_strCarpetaDestino, colFiles_->Item(p_lngNumArchivo).toStr());
}

}  // namespace general
