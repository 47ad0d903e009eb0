/*
 * Writes a file beside its target and renames it into place, so that the target's name shows the
 * old content or the whole new one. open() examines the target and picks a way: a replacement, an
 * append in place, or direct writing to a device or pipe. Data passes through a buffer to the
 * descriptor, and commit() syncs it and then either renames it or hands it to a LoteSalidas, which
 * names its files together. The first failure is kept and makes every later step fail, and
 * descartar() undoes what was begun. Steps report to paso(), where failures can be simulated.
 */
#include "platform/SaveFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <optional>

namespace platform {

namespace {

// Both the level at which buffered data goes to the descriptor and the size of a block when an old
// file is copied.
constexpr qsizetype kBloque = 1 << 16;
constexpr int kLargoAzar = 6;
const QString kPrefijo = QStringLiteral(".tdq~");
constexpr int kMaxNombre = 255;  // bytes of one name in a folder

// --- Failures on purpose ---

struct EstadoSimulacion {
    // Guards the fields below; leerEntorno() expects its caller to hold it.
    std::mutex m;
    std::optional<SaveFile::Simulacion> simulacion;
    std::function<void(SaveFile::Paso, const QString&)> observador;
    bool leidoEntorno = false;
};

EstadoSimulacion& estado() {
    static EstadoSimulacion e;
    return e;
}

// Takes a listed name in any letter case or a positive number. Anything else gives 0, which
// leerEntorno() takes as no simulation.
int errnoPorNombre(const QString& n) {
    static const std::pair<const char*, int> nombres[] = {
        {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EROFS", EROFS},   {"EACCES", EACCES},
        {"EPERM", EPERM},   {"EFBIG", EFBIG},   {"EIO", EIO},       {"EISDIR", EISDIR},
        {"ENOENT", ENOENT}, {"ENOTDIR", ENOTDIR}, {"ELOOP", ELOOP}, {"EBUSY", EBUSY}};
    for (const auto& [nombre, numero] : nombres)
        if (n.compare(QLatin1StringView(nombre), Qt::CaseInsensitive) == 0) return numero;
    bool ok = false;
    const int numero = n.toInt(&ok);
    return ok && numero > 0 ? numero : 0;
}

// "<errno>:<step>[:<bytes>[:<name>]]" from the environment, once.
void leerEntorno(EstadoSimulacion& e) {
    if (e.leidoEntorno) return;
    // Set before parsing, so that an empty or malformed value is not parsed again at each step.
    e.leidoEntorno = true;
    const QString valor = qEnvironmentVariable("TDQ_SIMULAR_ESCRITURA");
    if (valor.isEmpty()) return;
    const QStringList partes = valor.split(u':');
    if (partes.size() < 2) return;
    SaveFile::Simulacion s;
    s.intErrno = errnoPorNombre(partes.at(0));
    const QString paso = partes.at(1).toLower();
    if (paso == u"open") s.paso = SaveFile::Paso::Abrir;
    else if (paso == u"write") s.paso = SaveFile::Paso::Escribir;
    else if (paso == u"fsync") s.paso = SaveFile::Paso::Sincronizar;
    else if (paso == u"rename") s.paso = SaveFile::Paso::Renombrar;
    else return;
    if (partes.size() > 2) s.lngTrasBytes = partes.at(2).toLongLong();
    // The name may itself hold colons, so the remaining pieces are joined again:
    // "ENOSPC:write:4096:a:b" fails writes to targets ending in "a:b" once they pass 4096 bytes.
    if (partes.size() > 3) s.strNombre = partes.mid(3).join(u':');
    if (s.intErrno != 0) e.simulacion = s;
}

// The observer is told of the step; then the failure set for that step and
// target, if any: its errno (0: none).
int paso(SaveFile::Paso p, const QString& destino, qint64 bytes = 0) {
    EstadoSimulacion& e = estado();
    std::function<void(SaveFile::Paso, const QString&)> observador;
    std::optional<SaveFile::Simulacion> s;
    {
        std::lock_guard<std::mutex> l(e.m);
        leerEntorno(e);
        // Copied under the lock and called after its release, so that an observer may call the
        // setters, which take the same mutex.
        observador = e.observador;
        s = e.simulacion;
    }
    if (observador) observador(p, destino);
    if (!s || s->paso != p) return 0;
    if (!s->strNombre.isEmpty() && !destino.endsWith(s->strNombre)) return 0;
    // The limit itself still passes: with lngTrasBytes at 100, a total of 100 bytes is written and
    // 101 fails.
    if (p == SaveFile::Paso::Escribir && bytes <= s->lngTrasBytes) return 0;
    return s->intErrno;
}

bool& soloConNombre() {
    // The environment gives only the starting value, read at the first call; setSoloConNombre()
    // overwrites it.
    static bool b = qEnvironmentVariableIsSet("TDQ_ESCRITURA_CON_NOMBRE");
    return b;
}

// --- The folder and the names in it ---

QByteArray local(const QString& s) { return QFile::encodeName(s); }

// Whether a user other than this one may change the folder's entries.
bool compartida(int dirfd) {
    struct stat st {};
    // A folder that cannot be examined counts as shared, the stricter answer, which makes links in
    // it refused.
    if (::fstat(dirfd, &st) != 0) return true;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || st.st_uid != ::geteuid();
}

// Whether this user's permission bits let it write the entry (root: always).
bool escribiblePorBits(const struct stat& st) {
    const uid_t yo = ::geteuid();
    if (yo == 0) return true;
    // The first class that matches decides, as in the kernel: an owner without the write bit is
    // not helped by the group's or others' bits.
    if (st.st_uid == yo) return (st.st_mode & S_IWUSR) != 0;
    if (st.st_gid == ::getegid()) return (st.st_mode & S_IWGRP) != 0;
    gid_t grupos[256];
    const int n = ::getgroups(256, grupos);
    for (int i = 0; i < n; ++i)
        if (grupos[i] == st.st_gid) return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

// The cause of a refused creation or write in the open folder.
Causa causaEnCarpeta(int numero, int dirfd) {
    struct stat st {};
    // The qualified name selects the namespace's function rather than this overload. It gets a
    // null stat when the folder is not open or cannot be examined.
    return platform::causaEnCarpeta(numero, dirfd >= 0 && ::fstat(dirfd, &st) == 0 ? &st : nullptr);
}

// Builds ".tdq~", six random characters, "~" and the target's name, such as ".tdq~Ab3xY9~a.ini".
// booEsNombreTemporal() and strDestinoDeTemporal() rely on this layout, so the three must change
// together.
QString nombreTemporal(const QString& hoja) {
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString n = kPrefijo;
    for (int i = 0; i < kLargoAzar; ++i)
        n += QLatin1Char(kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))]);
    n += u'~';
    // The target's name as far as one name holds it.
    QString resto = hoja;
    // Measured in encoded bytes, not characters. The fixed part takes 12 bytes, which leaves 243
    // for the target's name.
    while (!resto.isEmpty() && local(n + resto).size() > kMaxNombre) {
        resto.chop(1);
        // The character cut may have been the second half of a surrogate pair; its first half
        // alone cannot be encoded, so it goes too.
        if (!resto.isEmpty() && resto.back().isHighSurrogate()) resto.chop(1);
    }
    return n + resto;
}

// Repeats because one write() may take only part of the data. An interrupted call is tried again,
// and a write of zero bytes is reported as ENOSPC, since otherwise the loop would not advance.
bool escribirTodo(int fd, const char* datos, qint64 largo, int& numero) {
    while (largo > 0) {
        const ssize_t n = ::write(fd, datos, size_t(std::min<qint64>(largo, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR) continue;
            numero = errno;
            return false;
        }
        if (n == 0) {
            numero = ENOSPC;
            return false;
        }
        datos += n;
        largo -= n;
    }
    return true;
}

// Leaves -1 behind, so that closing the same member again does nothing.
void cerrar(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

// A file committed into a batch: whole on disk, not yet under its name.
struct SaveFile::Pendiente {
    // Owns both descriptors. The destructor removes a work name that is still set, which must come
    // before dirfd is closed; booRenombrar() clears the name once the file is in place.
    int dirfd = -1;
    int fd = -1;
    QString temporal;  // "" while unnamed
    QString hoja;
    QString destino;
    QString nombre;
    bool esperarDisco = true;
    ~Pendiente() {
        if (!temporal.isEmpty() && dirfd >= 0) ::unlinkat(dirfd, local(temporal).constData(), 0);
        cerrar(fd);
        cerrar(dirfd);
    }
};

SaveFile::SaveFile(const QString& p_strDestino, const QString& p_strNombre)
    : destino_(p_strDestino), nombre_(p_strNombre.isEmpty() ? p_strDestino : p_strNombre) {}

SaveFile::~SaveFile() {
    if (isOpen()) {
        // Destroyed without commit(): marking the failure first makes descartar() cut an append
        // back.
        fallo_ = true;
        descartar();
    }
}

void SaveFile::Simular(const Simulacion& p_Simulacion) {
    std::lock_guard<std::mutex> l(estado().m);
    // Marks the environment as read, so that the next step does not replace this simulation with
    // the one set there.
    estado().leidoEntorno = true;
    estado().simulacion = p_Simulacion;
}

void SaveFile::SimularDesdeEntorno() {
    std::lock_guard<std::mutex> l(estado().m);
    // Forces a new reading, with the lock already held as leerEntorno() needs.
    estado().leidoEntorno = false;
    estado().simulacion.reset();
    leerEntorno(estado());
}

void SaveFile::setSoloConNombre(bool p_booSi) { soloConNombre() = p_booSi; }

void SaveFile::QuitarSimulacion() {
    std::lock_guard<std::mutex> l(estado().m);
    // Without this the next step would read the environment and could bring a simulation back.
    estado().leidoEntorno = true;
    estado().simulacion.reset();
}

void SaveFile::setObservador(std::function<void(Paso, const QString&)> p_Observador) {
    std::lock_guard<std::mutex> l(estado().m);
    estado().observador = std::move(p_Observador);
}

QString SaveFile::strFallo() const {
    if (!fallo_) return QString();
    // A cancelled write has no errno and no particular cause, so its text is the one left by
    // setErrorString().
    if (errno_ == 0 && causa_ == Causa::Otra) return errorString();
    return strCausa(causa_, nombre_);
}

vb::Error SaveFile::errFallo() const {
    if (!fallo_) return vb::Error(vb::errPathFileAccess);
    return vb::Error(lngNumeroError(causa_), strFallo());
}

void SaveFile::anotarFallo(Causa p_Causa, int p_intErrno) {
    // Only the first failure is kept, so that errors met while cleaning up do not hide the cause.
    if (fallo_) return;
    fallo_ = true;
    causa_ = p_Causa;
    errno_ = p_intErrno;
    setErrorString(strCausa(p_Causa, nombre_));
}

void SaveFile::anotarFallo(int p_intErrno) { anotarFallo(causaEnCarpeta(p_intErrno, dirfd_), p_intErrno); }

bool SaveFile::open(OpenMode mode) {
    // These refusals record no failure; booEscribir() adds a general one when it finds none.
    if (isOpen() || destino_.isEmpty()) return false;
    // A replacement always starts empty: Truncate changes nothing either.
    if (!(mode & WriteOnly) || (mode & (ReadOnly | NewOnly | ExistingOnly))) return false;
    mode &= ~Truncate;
    fallo_ = false;
    causa_ = Causa::Otra;
    errno_ = 0;
    // Everything left from an earlier use is reset, so that one object can be opened again after a
    // commit or a failure.
    escritos_ = enDisco_ = 0;
    buffer_.clear();
    anexar_ = directo_ = permisosViejos_ = false;
    temporal_.clear();
    const bool agregar = (mode & Append) != 0;

    QString ruta = destino_;
    while (ruta.size() > 1 && ruta.endsWith(u'/')) ruta.chop(1);
    // "/a/b" splits into "/a" and "b", "/b" into "/" and "b", and a bare "b" into "." and "b".
    const qsizetype barra = ruta.lastIndexOf(u'/');
    carpeta_ = barra < 0 ? QStringLiteral(".") : barra == 0 ? QStringLiteral("/") : ruta.left(barra);
    hoja_ = ruta.mid(barra + 1);
    if (hoja_.isEmpty() || hoja_ == u"." || hoja_ == u"..") {
        anotarFallo(Causa::EsCarpeta, EISDIR);
        return false;
    }
    if (const int e = paso(Paso::Abrir, destino_)) {
        anotarFallo(e);
        return false;
    }
    // The folder stays open and later calls name entries relative to it, so that the work file and
    // the target are in the same folder even if its path changes meanwhile.
    dirfd_ = ::open(local(carpeta_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd_ < 0) {
        const int e = errno;
        anotarFallo(e == ENOENT || e == ENOTDIR ? Causa::SinCarpeta
                    : e == EACCES ? Causa::AccesoDenegado
                                                : causaDeErrno(e),
                    e);
        return false;
    }
    const QByteArray hoja = local(hoja_);
    struct stat st {};
    bool copiarViejo = false;
    // Looks at the entry itself, so that a link is seen as a link and not as what it points to.
    if (::fstatat(dirfd_, hoja.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) {
            anotarFallo(Causa::EsCarpeta, EISDIR);
            descartar();
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            // Never written through; in a folder of others, not even replaced.
            if (compartida(dirfd_)) {
                anotarFallo(Causa::Enlace, ELOOP);
                descartar();
                return false;
            }
        } else if (S_ISREG(st.st_mode)) {
            // A rename needs only the folder's permission and would replace a read-only file, so
            // the owner's write bit is checked here, for root as well.
            if (!(st.st_mode & S_IWUSR)) {
                anotarFallo(Causa::SoloLectura, EACCES);
                descartar();
                return false;
            }
            if (!escribiblePorBits(st)) {
                anotarFallo(Causa::AccesoDenegado, EACCES);
                descartar();
                return false;
            }
            permisosViejos_ = true;
            // Kept for abrirReemplazo(), since the replacement is a new file and would otherwise
            // get default permissions.
            modoViejo_ = st.st_mode & 07777;
            // Appending in place is kept for a file with a single name. One with further hard
            // links is copied and replaced, which leaves its other names with the old content.
            if (agregar && st.st_nlink == 1) {
                // O_NONBLOCK keeps the open from waiting if a pipe has taken the name since the
                // look above; the flag is dropped once the file is known to be regular.
                fd_ = ::openat(dirfd_, hoja.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                struct stat abierto {};
                // Device and inode must match the earlier look, so that the file opened is the one
                // whose permissions were checked.
                if (fd_ >= 0 && ::fstat(fd_, &abierto) == 0 && S_ISREG(abierto.st_mode) &&
                    abierto.st_dev == st.st_dev && abierto.st_ino == st.st_ino && abierto.st_nlink == 1) {
                    ::fcntl(fd_, F_SETFL, O_APPEND);
                    anexar_ = true;
                    // Both start at the present size. booAsentar() moves tamanoAnexar_ forward,
                    // while tamanoAbierto_ stays as the point to return to when a sync fails.
                    tamanoAnexar_ = tamanoAbierto_ = abierto.st_size;
                    QIODevice::open(mode);
                    return true;
                }
                // ELOOP means that a link took the name in between; that case goes on to the copy
                // instead of failing.
                if (fd_ < 0 && errno != ELOOP) {
                    anotarFallo(errno);
                    descartar();
                    return false;
                }
                cerrar(fd_);
                // Changed under our feet: appended to as a copy.
                copiarViejo = true;
            } else if (agregar) {
                copiarViejo = true;
            }
        } else {
            // A device or a pipe: written in place, nothing to keep whole.
            fd_ = ::openat(dirfd_, hoja.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0) {
                anotarFallo(errno);
                descartar();
                return false;
            }
            ::fcntl(fd_, F_SETFL, agregar ? O_APPEND : 0);
            // commit() sees this and skips the rename, as there is no work file.
            directo_ = true;
            QIODevice::open(mode);
            return true;
        }
    } else if (errno != ENOENT) {
        anotarFallo(errno);
        descartar();
        return false;
    }
    // Reached for a missing target, a regular file to replace, an append that needs a copy, or a
    // link in a folder that is not shared, where the rename replaces the link itself.
    if (!abrirReemplazo(copiarViejo)) {
        descartar();
        return false;
    }
    // Done last, so that isOpen() holds only once a descriptor is ready.
    QIODevice::open(mode);
    return true;
}

bool SaveFile::abrirReemplazo(bool p_booCopiarViejo) {
    if (!soloConNombre()) {
        // An unnamed file disappears by itself if the process dies. O_EXCL is left out because
        // linkat() could not name the file later with it.
        fd_ = ::openat(dirfd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // These errors mean that the file system or kernel offers no unnamed files, and lead to
        // the named way below; others, such as ENOSPC, are real refusals.
        if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
            anotarFallo(errno);
            return false;
        }
    }
    if (fd_ < 0) {
        // O_EXCL refuses a name already in use, a link included. Only that case draws another
        // random name, up to 100 times.
        for (int intento = 0; intento < 100 && fd_ < 0; ++intento) {
            const QString nombre = nombreTemporal(hoja_);
            fd_ = ::openat(dirfd_, local(nombre).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           0666);
            if (fd_ >= 0) {
                temporal_ = nombre;
                // Held while it is written: the cleaning of a later start
                // leaves a work file alone while its writer lives.
                ::flock(fd_, LOCK_EX | LOCK_NB);
            } else if (errno != EEXIST) {
                anotarFallo(errno);
                return false;
            }
        }
        if (fd_ < 0) {
            anotarFallo(EEXIST);
            return false;
        }
    }
    // fchmod() is not subject to the umask, unlike the 0666 given at creation. The old file's bits
    // take precedence over permisosNuevo_.
    if (permisosViejos_)
        ::fchmod(fd_, modoViejo_);
    else if (permisosNuevo_ != 0)
        ::fchmod(fd_, permisosNuevo_);
    if (p_booCopiarViejo) {
        const int viejo = ::openat(dirfd_, local(hoja_).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (viejo >= 0 && ::fstat(viejo, &st) == 0 && S_ISREG(st.st_mode)) {
            char bloque[kBloque];
            for (;;) {
                const ssize_t n = ::read(viejo, bloque, sizeof bloque);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    // What cannot be read back is not dropped from the file.
                    const int numero = errno;
                    ::close(viejo);
                    anotarFallo(Causa::Otra, numero);
                    return false;
                }
                if (n == 0) break;
                int numero = 0;
                // Written past the buffer, so the old content counts neither in escritos_ nor in
                // enDisco_, and a simulated byte limit applies to new data alone.
                if (!escribirTodo(fd_, bloque, n, numero)) {
                    ::close(viejo);
                    anotarFallo(numero);
                    return false;
                }
            }
        }
        if (viejo >= 0) ::close(viejo);
    }
    return true;
}

qint64 SaveFile::writeData(const char* data, qint64 len) {
    // Once a failure is recorded nothing more is accepted, so a file with a gap cannot be
    // committed.
    if (fallo_ || fd_ < 0) return -1;
    buffer_.append(data, len);
    escritos_ += len;
    // Below this level data is only held in memory, so a full disk may show only in a later write,
    // flush() or commit().
    if (buffer_.size() >= kBloque && !escribirBuffer()) return -1;
    return len;
}

bool SaveFile::escribirBuffer() {
    if (fallo_) return false;
    if (buffer_.isEmpty()) return true;
    // Passes the total that this block would reach: with 65536 bytes written and 100 in the
    // buffer, the step is told 65636.
    int numero = paso(Paso::Escribir, destino_, enDisco_ + buffer_.size());
    const bool ok = numero == 0 && escribirTodo(fd_, buffer_.constData(), buffer_.size(), numero);
    if (ok) enDisco_ += buffer_.size();
    // Cleared after a failure too: part of the block may already be written, and sending it again
    // would repeat that part.
    buffer_.clear();
    if (!ok) anotarFallo(numero);
    return ok;
}

bool SaveFile::flush() { return isOpen() && escribirBuffer(); }

// Settles what was written so far. If an append opened at 100 bytes settles 20, writes 30 more and
// is then cancelled, the file is cut back to 120. A replacement is only flushed, and is still
// dropped whole when cancelled.
bool SaveFile::booAsentar() {
    if (!flush()) return false;
    struct stat st {};
    if (anexar_ && ::fstat(fd_, &st) == 0) tamanoAnexar_ = st.st_size;
    return true;
}

void SaveFile::cancelWriting() {
    if (!isOpen() || fallo_) return;
    // The device stays open, but later writes return -1 and commit() discards the work and returns
    // false.
    fallo_ = true;
    causa_ = Causa::Otra;
    errno_ = 0;
    setErrorString(QStringLiteral("Writing canceled by the application"));
}

void SaveFile::close() {
    if (!isOpen()) return;
    // Closing without commit() counts as a cancellation. An earlier failure keeps its own text.
    fallo_ = true;
    if (errno_ == 0 && causa_ == Causa::Otra) setErrorString(QStringLiteral("Writing canceled by the application"));
    descartar();
}

bool SaveFile::sincronizar() {
    // Without waiting for the disk the step counts as done, unless a failure is already recorded.
    if (!esperarDisco_ || fallo_) return !fallo_;
    if (const int e = paso(Paso::Sincronizar, destino_)) {
        anotarFallo(e);
        return false;
    }
    // EINVAL and EROFS come from descriptors that do not support syncing, such as a pipe, and are
    // no loss of data.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        anotarFallo(errno);
        return false;
    }
    return true;
}

void SaveFile::descartar() {
    // Also runs after a successful append, which must keep its bytes, so the cut depends on
    // fallo_. It needs fd_ still open, just as the unlink below needs dirfd_.
    if (anexar_ && fd_ >= 0 && fallo_) {
        // What this write added is cut back off.
        ::ftruncate(fd_, tamanoAnexar_);
    }
    cerrar(fd_);
    if (!temporal_.isEmpty() && dirfd_ >= 0) ::unlinkat(dirfd_, local(temporal_).constData(), 0);
    temporal_.clear();
    cerrar(dirfd_);
    buffer_.clear();
    // open() calls this on its failures before the base device is open, hence the test.
    if (isOpen()) QIODevice::close();
}

bool SaveFile::booPonerEnSuSitio(Pendiente& p, Causa& causa, int& numero) {
    // A single file is checked and renamed in one go; a batch calls the two halves separately.
    return booComprobarSitio(p, causa, numero) && booRenombrar(p, causa, numero);
}

bool SaveFile::booComprobarSitio(Pendiente& p, Causa& causa, int& numero) {
    // A simulated rename failure is raised here, in the check, and so before a batch has renamed
    // anything.
    if (const int e = paso(Paso::Renombrar, p.destino)) {
        causa = causaEnCarpeta(e, p.dirfd);
        numero = e;
        return false;
    }
    const QByteArray hoja = local(p.hoja);
    struct stat st {};
    // Repeats the checks of open(), as the name may have been taken by a folder or a link while
    // the data was written.
    if (::fstatat(p.dirfd, hoja.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) {
            causa = Causa::EsCarpeta;
            numero = EISDIR;
            return false;
        }
        if (S_ISLNK(st.st_mode) && compartida(p.dirfd)) {
            causa = Causa::Enlace;
            numero = ELOOP;
            return false;
        }
    }
    return true;
}

bool SaveFile::booRenombrar(Pendiente& p, Causa& causa, int& numero) {
    const QByteArray hoja = local(p.hoja);
    // An unnamed file takes a work name first, then the target's.
    if (p.temporal.isEmpty()) {
        // The second way to name the file goes through /proc, because linkat() on the bare
        // descriptor may need a privilege that the process lacks.
        const QByteArray proc = QByteArray("/proc/self/fd/") + QByteArray::number(p.fd);
        // linkat() cannot replace an existing name, so the file is not linked to the target
        // directly: the link takes a free name and renameat() does the replacing.
        for (int intento = 0; intento < 100 && p.temporal.isEmpty(); ++intento) {
            const QString nombre = nombreTemporal(p.hoja);
            const QByteArray n = local(nombre);
            if (::linkat(p.fd, "", p.dirfd, n.constData(), AT_EMPTY_PATH) == 0 ||
                (errno != EEXIST && ::linkat(AT_FDCWD, proc.constData(), p.dirfd, n.constData(), AT_SYMLINK_FOLLOW) == 0)) {
                p.temporal = nombre;
            } else if (errno != EEXIST) {
                numero = errno;
                causa = causaEnCarpeta(numero, p.dirfd);
                return false;
            }
        }
        if (p.temporal.isEmpty()) {
            causa = Causa::Otra;
            numero = EEXIST;
            return false;
        }
    }
    // The rename is atomic: a reader that opens the target finds either the old file or the new
    // one.
    if (::renameat(p.dirfd, local(p.temporal).constData(), p.dirfd, hoja.constData()) != 0) {
        numero = errno;
        // These errors are taken to mean that a folder now stands at the target's name.
        causa = numero == EISDIR || numero == ENOTEMPTY || numero == EEXIST ? Causa::EsCarpeta
                                                                            : causaEnCarpeta(numero, p.dirfd);
        return false;
    }
    // The work name no longer exists, and the destructor must not try to remove it.
    p.temporal.clear();
    // The new name on disk too; a folder that cannot be synced changes nothing.
    if (p.esperarDisco) ::fsync(p.dirfd);
    return true;
}

bool SaveFile::commit() {
    if (!isOpen()) return false;
    // The result is not needed: a failure is recorded in fallo_, which both ways below test
    // through sincronizar() or directly.
    escribirBuffer();
    if (directo_ || anexar_) {
        // What did not reach the disk is all in doubt: an append that cannot
        // be synced takes back all it added, settled or not.
        if (!fallo_ && !sincronizar() && anexar_) tamanoAnexar_ = tamanoAbierto_;
        const bool ok = !fallo_;
        descartar();
        return ok;
    }
    if (!sincronizar()) {
        descartar();
        return false;
    }
    // From here the pending object owns the descriptors and the work name, and its destructor
    // cleans up on every way out.
    auto p = std::make_unique<Pendiente>();
    p->dirfd = dirfd_;
    p->fd = fd_;
    p->temporal = temporal_;
    p->hoja = hoja_;
    p->destino = destino_;
    p->nombre = nombre_;
    p->esperarDisco = esperarDisco_;
    // Given up here, so that descartar() or a later open() does not close or remove what now
    // belongs to the pending object.
    dirfd_ = fd_ = -1;
    temporal_.clear();
    // The base version is called because this class's close() would record a cancellation.
    QIODevice::close();
    // In a batch, success means only that the content is complete; the target is unchanged until
    // booConfirmar().
    if (lote_) {
        lote_->pendientes_.push_back(std::move(p));
        return true;
    }
    Causa causa = Causa::Otra;
    int numero = 0;
    if (booPonerEnSuSitio(*p, causa, numero)) return true;
    anotarFallo(causa, numero);
    return false;
}

bool SaveFile::booEscribir(const QString& p_strDestino, const QByteArray& p_Contenido, QString* p_strFallo,
                           const QString& p_strNombre, Causa* p_Causa) {
    SaveFile f(p_strDestino, p_strNombre);
    const bool ok = f.open(WriteOnly) && f.write(p_Contenido) == p_Contenido.size() && f.commit();
    if (!ok) {
        // Covers a refusal that left no cause, such as an empty target path, so that strFallo()
        // does not return an empty text.
        if (!f.booFallo()) f.anotarFallo(Causa::Otra, 0);
        if (p_strFallo) *p_strFallo = f.strFallo();
        if (p_Causa) *p_Causa = f.causa();
    }
    return ok;
}

// --- Work files left behind ---

bool SaveFile::booEsNombreTemporal(const QString& p_strNombre) {
    if (!p_strNombre.startsWith(kPrefijo)) return false;
    const qsizetype fin = kPrefijo.size() + kLargoAzar;
    // The prefix and the random part take 11 characters, so the second "~" is at index 11 and the
    // shortest name accepted has 12, with nothing after it.
    if (p_strNombre.size() < fin + 1 || p_strNombre.at(fin) != u'~') return false;
    for (qsizetype i = kPrefijo.size(); i < fin; ++i) {
        const char16_t c = p_strNombre.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    }
    return true;
}

QString SaveFile::strDestinoDeTemporal(const QString& p_strNombre) {
    if (!booEsNombreTemporal(p_strNombre)) return QString();
    // For a long target this is only the beginning of its name, as nombreTemporal() cuts it to
    // fit.
    return p_strNombre.mid(kPrefijo.size() + kLargoAzar + 1);
}

// Deletes the work files of writers that are gone and returns their paths. A given p_esDestino
// must accept the target's name, perhaps shortened, for a file to go; an empty one leaves no name
// out.
QStringList SaveFile::BorrarTemporales(const QString& p_strCarpeta,
                                       const std::function<bool(const QString&)>& p_esDestino) {
    QStringList borrados;
    if (p_strCarpeta.isEmpty()) return borrados;
    const int dirfd = ::open(local(p_strCarpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return borrados;
    // closedir() closes the descriptor that it reads from, while dirfd is still needed to open and
    // unlink the entries.
    const int lectura = ::dup(dirfd);
    DIR* d = lectura >= 0 ? ::fdopendir(lectura) : nullptr;
    if (!d) {
        if (lectura >= 0) ::close(lectura);
        ::close(dirfd);
        return borrados;
    }
    // Names are gathered first, so that the folder does not change while readdir() goes through
    // it.
    QStringList candidatos;
    while (const dirent* e = ::readdir(d)) {
        const QString nombre = QFile::decodeName(e->d_name);
        if (booEsNombreTemporal(nombre)) candidatos << nombre;
    }
    ::closedir(d);
    const QString carpeta = p_strCarpeta.endsWith(u'/') ? p_strCarpeta : p_strCarpeta + u'/';
    for (const QString& nombre : candidatos) {
        if (p_esDestino && !p_esDestino(strDestinoDeTemporal(nombre))) continue;
        const QByteArray n = local(nombre);
        // A link is not followed and a pipe is not waited for; either is skipped, here or by the
        // check for a regular file.
        const int fd = ::openat(dirfd, n.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A work file whose writer still holds it stays.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(dirfd, n.constData(), 0) == 0)
            borrados << carpeta + nombre;
        ::close(fd);
    }
    ::close(dirfd);
    return borrados;
}

// --- The outputs of a run ---

LoteSalidas::LoteSalidas() = default;

LoteSalidas::~LoteSalidas() { Descartar(); }

// Dropping the pending objects closes their files and removes any work names, and leaves the
// targets as they were.
void LoteSalidas::Descartar() { pendientes_.clear(); }

QStringList LoteSalidas::lstDestinos() const {
    QStringList r;
    for (const auto& p : pendientes_) r << p->destino;
    return r;
}

bool LoteSalidas::booConfirmar() {
    fallo_.clear();
    // Every target is looked at before any takes its name, so that what
    // can be told beforehand (a link planted in a shared folder, a folder
    // at a name) places none of them.
    Causa causa = Causa::Otra;
    int numero = 0;
    // Phase 0 checks every target and phase 1 renames. If a rename fails, targets already renamed
    // keep their new content and the remaining files are discarded.
    for (int fase = 0; fase < 2; ++fase) {
        for (auto& p : pendientes_) {
            const bool ok = fase == 0 ? SaveFile::booComprobarSitio(*p, causa, numero)
                                      : SaveFile::booRenombrar(*p, causa, numero);
            if (!ok) {
                fallo_ = strCausa(causa, p->nombre);
                pendientes_.clear();
                return false;
            }
        }
    }
    pendientes_.clear();
    return true;
}

}  // namespace platform
