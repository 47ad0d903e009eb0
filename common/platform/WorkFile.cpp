/*
 * Fills a randomly named sibling of the target and renames it over the target at commit, so until
 * then the old content stays under its name. A successful open leaves the sibling's name in
 * temporal_, writeData latches the first short write in fallo_, and commit either renames or
 * removes the sibling. When the sibling cannot be made and fallbackDirecto_ is set, writes go
 * straight into the target and directo_ turns the rename and removal off.
 */
#include "platform/WorkFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {
std::filesystem::path rutaNativa(const QString& ruta) {
#ifdef Q_OS_WIN
    return std::filesystem::path(ruta.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
#endif
}
}  // namespace

constexpr int kLargoSufijo = 6;

WorkFile::WorkFile(const QString& name) : destino_(name) {}

// For "a.txt.Ab3dE9" (12 characters) punto is 12 - 6 - 1 = 5, giving "a.txt". An ordinary name
// such as "notes.backup" fits the pattern too, so BorrarTemporales relies on p_esDestino to narrow
// what it deletes.
QString WorkFile::strDestinoDeTemporal(const QString& p_strNombre) {
    const qsizetype punto = p_strNombre.size() - kLargoSufijo - 1;
    if (punto < 1 || p_strNombre.at(punto) != u'.') return QString();
    for (qsizetype i = punto + 1; i < p_strNombre.size(); ++i) {
        const char16_t c = p_strNombre.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return QString();
    }
    return p_strNombre.left(punto);
}

QStringList WorkFile::BorrarTemporales(const QString& p_strCarpeta,
                                       const std::function<bool(const QString&)>& p_esDestino) {
    QStringList borrados;
    if (p_strCarpeta.isEmpty()) return borrados;
    for (const QFileInfo& f :
         QDir(p_strCarpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString destino = strDestinoDeTemporal(f.fileName());
        if (f.isSymLink() || destino.isEmpty() || !p_esDestino(destino)) continue;
        if (QFile::remove(f.filePath())) borrados << f.filePath();
    }
    return borrados;
}

WorkFile::~WorkFile() {
    // After commit the device is closed and this does nothing; an object dropped while open loses
    // its sibling and leaves the target untouched, except in direct mode, where what was written
    // stays.
    if (isOpen()) {
        QFile::close();
        if (!directo_) descartar();
    }
}

bool WorkFile::open(OpenMode mode) {
    if (isOpen() || destino_.isEmpty()) return false;
    const OpenMode permitido = WriteOnly | Text | Unbuffered;
    // ReadWrite carries the ReadOnly bit, so it is refused here, as is Append.
    if (!(mode & WriteOnly) || (mode & ~permitido)) return false;
    fallo_ = false;
    directo_ = false;
    errorEscritura_.clear();
    const QFileInfo destino(destino_);
    // A name of the target's own, beside it: the rename stays within one folder.
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int intento = 0; intento < 100; ++intento) {
        QString nombre = destino_ + u'.';
        for (int i = 0; i < kLargoSufijo; ++i)
            nombre += QLatin1Char(kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))]);
        setFileName(nombre);
        if (QFile::open(mode | NewOnly)) {
            temporal_ = nombre;
            if (destino.exists()) setPermissions(QFile::permissions(destino_));
            return true;
        }
        // Another name is tried only when this one was already taken; any other failure would
        // repeat, so the loop ends.
        if (error() != OpenError || !QFileInfo(destino.absolutePath()).isDir() || !QFileInfo::exists(nombre)) break;
    }
    if (!fallbackDirecto_) {
        setFileName(destino_);
        return false;
    }
    setFileName(destino_);
    directo_ = true;
    return QFile::open(mode | Truncate);
}

qint64 WorkFile::writeData(const char* data, qint64 len) {
    if (fallo_) return -1;
    const qint64 n = QFile::writeData(data, len);
    if (n != len) {
        // Stays set until the next open, so a later good write cannot hide a gap; the text is
        // saved because later calls may replace errorString().
        fallo_ = true;
        errorEscritura_ = errorString();
    }
    return n;
}

void WorkFile::cancelWriting() {
    if (!isOpen()) return;
    // Only marks the failure: the sibling is removed by commit or the destructor.
    fallo_ = true;
    errorEscritura_ = QStringLiteral("Writing canceled by the application");
}

void WorkFile::descartar() {
    if (!temporal_.isEmpty()) QFile::remove(temporal_);
    temporal_.clear();
}

bool WorkFile::commit() {
    if (!isOpen()) return false;
    // Flushed before closing because close() returns no result.
    bool ok = flush();
    QFile::close();
    ok = ok && !fallo_ && error() == NoError;
    if (directo_) return ok;
    if (!ok) {
        if (fallo_ && !errorEscritura_.isEmpty()) setErrorString(errorEscritura_);
        descartar();
        return false;
    }
    std::error_code ec;
    // Replaces the target in one step, as QSaveFile's commit does.
    std::filesystem::rename(rutaNativa(temporal_), rutaNativa(destino_), ec);
    if (ec) {
        setErrorString(QString::fromLocal8Bit(ec.message()));
        descartar();
        return false;
    }
    temporal_.clear();
    return true;
}

}  // namespace platform
