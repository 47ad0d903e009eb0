/*
 * Seals files with a keyed MD5 mark and checks such marks. Sealing computes the digest first and
 * then adds the mark, either to the file itself or to a temporary copy, as booUtilizarTemporal_
 * says; checking computes the digest again without the mark and compares. The piecewise seal uses
 * the same md5_ and strMD5_ as the file methods, so the two must not be interleaved on one object.
 * The file methods return false on failure and leave the cause in intError_ and, for failed
 * writes, in strFallo_.
 */
#include "clsZnvMD5.h"

#include "Internos.h"
#include "zng/ZNG_FIC.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/WorkFile.h"
#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>

namespace printengine {

namespace {
// The built-in key, used when the program INI sets none.
const QString kClavePredeterminada = QStringLiteral("CLAVE DE SELLO IMPRESO");
const QString kFicheroIni = QStringLiteral("TDQ73_2011.INI");
}  // namespace

QString clsZnvMD5::strClaveConfigurada() {
    // The program INI of the program folder; the print module, one level
    // below, reads the one of its parent folder.
    const QString programa = platform::Folders::program();
    // The program folder wins over its parent. An INI without the setting does not end the search;
    // the next folder is still tried.
    for (const QString& carpeta : {programa, QFileInfo(programa).absolutePath()}) {
        const QString ini = carpeta + u'/' + kFicheroIni;
        if (!QFileInfo::exists(ini)) continue;
        if (auto v = platform::IniFile::value(ini, QStringLiteral("ZNV"), QStringLiteral("ClaveSello"))) return *v;
    }
    return kClavePredeterminada;
}

clsZnvMD5::clsZnvMD5() { strClave(strClaveConfigurada()); }

void clsZnvMD5::strClave(const QString& clave) {
    // A refused key leaves the one set before in force.
    if (clave.size() > LongitudClave) {
        ui::msgBox(QStringLiteral("La longitud de la clave no puede ser superior a ") + QString::number(LongitudClave) +
                       QStringLiteral(" caracteres."),
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("ZNV"));
        return;
    }
    // The padding fills the whole 64-character key block: "ABC" gets 61 blanks after it, so "ABC"
    // and "ABC " are the same key. An empty key is not padded, which is how clave() recognises
    // that there is none.
    clave_ = clave.isEmpty() ? QString() : clave.leftJustified(LongitudClave, u' ');
}

std::optional<QString> clsZnvMD5::clave() const {
    if (clave_.isEmpty()) return std::nullopt;
    return clave_;
}

// The order matters: a wrong mark has its own text, as -2 is a number of this class, and a failed
// write has a cause that names the file and so goes before the general description of the number.
QString clsZnvMD5::strError() const {
    if (intError_ == ErrorClave) return QStringLiteral("La clave del fichero no coincide con su contenido.");
    if (!strFallo_.isEmpty()) return strFallo_;
    if (intError_ > 0) return vb::Error::standardDescription(intError_);
    return QString();
}

void clsZnvMD5::MsgBoxError() const {
    if (intError_ != 0) internos::caja(strError(), QStringLiteral("MD5"));
}

// Opens the file only to learn whether it can be read; the local QFile closes it again on return.
bool clsZnvMD5::booComprobarFichero(const QString& ruta) {
    QFile f(platform::nativePath(ruta));
    if (!f.exists()) {
        intError_ = vb::errFileNotFound;
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        intError_ = vb::errPathFileAccess;
        return false;
    }
    return true;
}

bool clsZnvMD5::booAgregarMarca(const QString& ruta) {
    // Added in place, or not at all: a failed write takes the mark back off.
    platform::SaveFile f(platform::nativeTargetPath(ruta), ruta);
    // One letter, 32 digits and two line-end bytes make 35, the LongitudMarca that the check
    // leaves out of the digest. The layout and that constant must change together.
    const QByteArray marca = "Z" + strMD5_.toLatin1() + "\r\n";
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(marca) != marca.size() || !f.commit()) {
        anotarFallo(f);
        return false;
    }
    return true;
}

void clsZnvMD5::anotarFallo(const platform::SaveFile& f) {
    const vb::Error e = f.errFallo();
    intError_ = qint16(e.number());
    strFallo_ = e.description();
}

bool clsZnvMD5::booCodificarFichero(const QString& p_strFichero) {
    // Clears what an earlier call left, so a failure here cannot show an old cause or an old
    // result file.
    intError_ = 0;
    strFallo_.clear();
    strFicheroCodificado_.clear();
    if (!booComprobarFichero(p_strFichero)) return false;
    // The digest is taken before any mark is written, with 0 trailing bytes left out; the check
    // passes LongitudMarca instead, so both cover the same content.
    strMD5_ = md5_.DigestFileToHexStr(p_strFichero, 0, clave(), nullptr);
    if (!md5_.booProcesoOK()) {
        intError_ = md5_.intError();
        return false;
    }
    if (!booUtilizarTemporal_) {
        if (!booAgregarMarca(p_strFichero)) return false;
        strFicheroCodificado_ = p_strFichero;
        return true;
    }
    // The sealed copy, a work file of the run: the file's bytes and the mark.
    const QString destino = ::ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNV"));
    QFile origen(platform::nativePath(p_strFichero));
    if (destino.isEmpty() || !origen.open(QIODevice::ReadOnly)) {
        intError_ = vb::errPathFileAccess;
        // The temporary file may already exist under that name, so it is removed when the source
        // cannot be opened.
        if (!destino.isEmpty()) ::ZNG_FIC::booBorrarFichero(destino);
        return false;
    }
    platform::WorkFile copia(platform::nativeTargetPath(destino), destino);
    const QByteArray marca = "Z" + strMD5_.toLatin1() + "\r\n";
    bool ok = copia.open(QIODevice::WriteOnly);
    while (ok && !origen.atEnd()) {
        // Copies in blocks of 65536 bytes to keep large files out of memory. An empty block before
        // the end means a failed read; without leaving there, the loop would never finish.
        const QByteArray bloque = origen.read(1 << 16);
        if (bloque.isEmpty()) {
            intError_ = 57;
            ::ZNG_FIC::booBorrarFichero(destino);
            return false;
        }
        ok = copia.write(bloque) == bloque.size();
    }
    if (!ok || copia.write(marca) != marca.size() || !copia.commit()) {
        // No copy stays: neither a part of it nor the empty file it was to fill.
        anotarFallo(copia);
        ::ZNG_FIC::booBorrarFichero(destino);
        return false;
    }
    // Set only after the commit, so the name never points to a partial copy.
    strFicheroCodificado_ = destino;
    return true;
}

// The key has to enter the digest before the first piece of content; without a key the digest
// starts with the content.
void clsZnvMD5::IniciarSello() {
    md5_.MD5Init();
    if (const auto c = clave()) md5_.MD5UpdateClave(*c);
}

void clsZnvMD5::AgregarAlSello(const QByteArray& p_Bytes) { md5_.MD5Update(qint32(p_Bytes.size()), p_Bytes); }

// Finishes the digest, so it is called once, after the last piece; another seal needs IniciarSello
// again.
QByteArray clsZnvMD5::baMarcaSello() {
    md5_.MD5Final();
    strMD5_ = md5_.GetValues();
    return "Z" + strMD5_.toLatin1() + "\r\n";
}

bool clsZnvMD5::booDecodificarFichero(const QString& p_strFichero) {
    intError_ = 0;
    strFallo_.clear();
    if (!booComprobarFichero(p_strFichero)) return false;
    strMD5_ = md5_.DigestFileToHexStr(p_strFichero, LongitudMarca, clave(), nullptr);
    if (!md5_.booProcesoOK()) {
        intError_ = md5_.intError();
        return false;
    }
    strMarcaFichero_ = md5_.strMarcaFichero();
    // strMD5_ keeps the computed digest and strMarcaFichero_ the one found in the file, so both
    // can still be read after a mismatch.
    if (strMD5_ != strMarcaFichero_) {
        intError_ = ErrorClave;
        return false;
    }
    return true;
}

void clsZnvMD5::DestruirFicheroTemporal() {
    // When sealing in place strFicheroCodificado_ is the caller's own file, which must not be
    // deleted. For the same reason the flag must not change between sealing and this call.
    if (!booUtilizarTemporal_) return;
    if (!strFicheroCodificado_.isEmpty() && !::ZNG_FIC::booBorrarFichero(strFicheroCodificado_))
        ui::msgBox(::ZNG_FIC::strUltimoError());
}

}  // namespace printengine
