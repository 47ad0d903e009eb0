/*
 * Keeps a small INI record on disk for as long as a filing run or the run's temporary folder
 * exists, so that a later start can remove what a killed program left. Both classes write host,
 * process id and process start time, and delete the record when they finish. The two Recoger
 * methods share one walk over the records, which skips live processes by comparing pid and start
 * time, and each applies its own checks before deleting what a record names.
 */
#include "RegistroPresentacionEnCurso.h"

#include <stdlib.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "vb/Error.h"

namespace model {

namespace {

const QString kSeccion = QStringLiteral("Presentacion");
const QString kPrefijo = QStringLiteral("PresentacionEnCurso-");

// The start time of a process (field 22 of /proc/<pid>/stat, clock ticks
// since boot); empty when there is no such process.
QString strArranque(qint64 proceso) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(proceso));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray linea = f.readAll();
    // The command name (field 2) is in parentheses and may hold blanks.
    const qsizetype cierre = linea.lastIndexOf(')');
    // The name may itself hold a ')', hence the search for the last one; without any, the line
    // cannot be split into fields.
    if (cierre < 0) return QString();
    const QList<QByteArray> campos = linea.mid(cierre + 2).split(' ');
    // Field 3 is the first after the name; field 22 is 19 further on.
    return campos.size() > 19 ? QString::fromLatin1(campos.at(19)) : QString();
}

QString strMaquina() {
    char nombre[256] = {};
    // The buffer starts zeroed and its last byte is kept out of the call, so a name that fills it
    // still ends in a null.
    if (::gethostname(nombre, sizeof nombre - 1) != 0 || !nombre[0]) return QStringLiteral("local");
    return QString::fromLocal8Bit(nombre);
}

// Writes the record of a run of this process; false when it cannot.
bool booRegistrar(const QString& registro, const QString& seccion,
                  const std::vector<std::pair<QString, QString>>& claves) {
    try {
        platform::IniFile::write(registro, seccion, QStringLiteral("Maquina"), strMaquina());
        platform::IniFile::write(registro, seccion, QStringLiteral("Proceso"), QString::number(::getpid()));
        platform::IniFile::write(registro, seccion, QStringLiteral("Arranque"), strArranque(::getpid()));
        for (const auto& [clave, valor] : claves) platform::IniFile::write(registro, seccion, clave, valor);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// Calls f(record, value of a key) for each record of a run of this user on
// this machine whose program is gone; f removes what the run left, and then
// the record goes.
template <class F>
void RecorrerCortadas(const QString& prefijo, const QString& seccion, F&& f) {
    const QDir carpeta(platform::Folders::config());
    const QString maquina = strMaquina();
    for (const QString& nombre : carpeta.entryList({prefijo + QStringLiteral("*.ini")}, QDir::Files)) {
        const QString registro = carpeta.filePath(nombre);
        const auto valor = [&](const QString& clave) {
            return platform::IniFile::value(registro, seccion, clave).value_or(QString());
        };
        // Runs of another machine sharing this folder are that machine's.
        if (valor(QStringLiteral("Maquina")) != maquina) continue;
        bool ok = false;
        const qint64 proceso = valor(QStringLiteral("Proceso")).toLongLong(&ok);
        // A pid can be reused: with Proceso=4242 and Arranque=1000, a process 4242 that started at
        // tick 9000 is another program, so the run counts as cut short. This program's own record
        // matches both values and is passed over. A Proceso that is no positive number also counts
        // as a run that is gone.
        if (ok && proceso > 0) {
            const QString arranque = strArranque(proceso);
            if (!arranque.isEmpty() && arranque == valor(QStringLiteral("Arranque")))
                continue;  // still running
        }
        // f reads its values from the record on demand, so the record is deleted only after f
        // returns.
        f(valor);
        QFile::remove(registro);
    }
}

const QString kSeccionTemporal = QStringLiteral("Temporal");
const QString kPrefijoTemporal = QStringLiteral("TemporalEnCurso-");
const QString kNombreTemporal = QStringLiteral("TDQ73_2011_TMP-");

}  // namespace

bool RegistroPresentacionEnCurso::booAgregar(const QStringList& p_Ficheros) {
    for (const QString& f : p_Ficheros)
        if (!f.isEmpty() && !ficheros_.contains(f)) ficheros_ << f;
    try {
        // The name is fixed on the first call; later calls rewrite the same file with the longer
        // list.
        if (strRegistro_.isEmpty())
            strRegistro_ = QDir(platform::Folders::config())
                               .filePath(kPrefijo + strMaquina() + u'-' + QString::number(::getpid()) +
                                         QStringLiteral(".ini"));
        const auto escribir = [&](const QString& clave, const QString& valor) {
            platform::IniFile::write(strRegistro_, kSeccion, clave, valor);
        };
        escribir(QStringLiteral("Maquina"), strMaquina());
        escribir(QStringLiteral("Proceso"), QString::number(::getpid()));
        escribir(QStringLiteral("Arranque"), strArranque(::getpid()));
        for (qsizetype i = 0; i < ficheros_.size(); ++i)
            escribir(QStringLiteral("Fichero") + QString::number(i + 1), ficheros_.at(i));
        // The count goes after the paths, so a run cut short between the writes leaves a count
        // that covers only paths already written.
        escribir(QStringLiteral("Ficheros"), QString::number(ficheros_.size()));
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

void RegistroPresentacionEnCurso::Terminar() {
    if (!strRegistro_.isEmpty()) QFile::remove(strRegistro_);
    strRegistro_.clear();
    ficheros_.clear();
}

QStringList RegistroPresentacionEnCurso::Recoger() {
    QStringList borrados;
    RecorrerCortadas(kPrefijo, kSeccion, [&](const auto& valor) {
        const int n = valor(QStringLiteral("Ficheros")).toInt();
        // A missing or unreadable count reads as 0 and removes nothing; a count above 1000 is cut
        // to the first 1000 paths.
        for (int i = 1; i <= n && i <= 1000; ++i) {
            const QString f = valor(QStringLiteral("Fichero") + QString::number(i));
            const QFileInfo info(f);
            // Folders, links and paths that no longer exist are passed over. isFile follows a link
            // to its target, so isSymLink is needed as well.
            if (f.isEmpty() || !info.isFile() || info.isSymLink()) continue;
            if (QFile::remove(f)) borrados << f;
        }
    });
    return borrados;
}

bool CarpetaTemporalEnCurso::booIniciar() {
    // A second start first gives up the folder of the first, whose path would otherwise be
    // overwritten below and no longer removed by this object.
    Terminar();
    QByteArray plantilla = QFile::encodeName(
        QDir(platform::Folders::temp()).filePath(kNombreTemporal + QStringLiteral("XXXXXX")));
    // mkdtemp makes the folder the user's alone (0700).
    if (!::mkdtemp(plantilla.data())) return false;
    // mkdtemp writes the final name over the XXXXXX in the buffer, so plantilla holds the real
    // path from here on.
    const QString carpeta = QFile::decodeName(plantilla);
    const QString registro = QDir(platform::Folders::config())
                                 .filePath(kPrefijoTemporal + strMaquina() + u'-' +
                                           QString::number(::getpid()) + QStringLiteral(".ini"));
    // A folder without its record would outlive a run cut short.
    if (!booRegistrar(registro, kSeccionTemporal, {{QStringLiteral("Carpeta"), carpeta}})) {
        QFile::remove(registro);
        QDir(carpeta).removeRecursively();
        return false;
    }
    strCarpeta_ = carpeta;
    strRegistro_ = registro;
    // Saved before TMPDIR is replaced, for Terminar to put back.
    tmpdirAnterior_ = qgetenv("TMPDIR");
    platform::Folders::setSystemTemp(platform::Folders::temp());
    qputenv("TMPDIR", plantilla);
    return true;
}

void CarpetaTemporalEnCurso::Terminar() {
    // An empty strCarpeta_ means no folder is held, so a second call, or the destructor after a
    // failed start, does nothing.
    if (strCarpeta_.isEmpty()) return;
    // An empty saved value stands for a variable that was unset or empty; in both cases it ends up
    // unset.
    if (tmpdirAnterior_.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdirAnterior_);
    platform::Folders::setSystemTemp(QString());
    // The folder goes before its record, so a run cut short between the two is still found at the
    // next start.
    QDir(strCarpeta_).removeRecursively();
    QFile::remove(strRegistro_);
    strCarpeta_.clear();
    strRegistro_.clear();
}

QStringList CarpetaTemporalEnCurso::Recoger() {
    QStringList borradas;
    RecorrerCortadas(kPrefijoTemporal, kSeccionTemporal, [&](const auto& valor) {
        const QString carpeta = valor(QStringLiteral("Carpeta"));
        const QFileInfo info(carpeta);
        // The delete below is recursive, so the path must be absolute, a real folder rather than a
        // link, named with the program's prefix and owned by the effective user.
        if (carpeta.isEmpty() || !info.isAbsolute() || info.isSymLink() || !info.isDir() ||
            !info.fileName().startsWith(kNombreTemporal) || info.ownerId() != ::geteuid())
            return;
        if (QDir(carpeta).removeRecursively()) borradas << carpeta;
    });
    return borradas;
}

}  // namespace model
