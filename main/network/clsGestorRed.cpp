#include "network/clsGestorRed.h"

#include "install/Textos.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace network {

namespace {

const QString kSeccion = QStringLiteral("Configuracion Red");
const QString kTabla = QStringLiteral("BLOQUEOS");
const QString kTituloOrganismo = QStringLiteral("Valdriako Zenvora");

QString Normalizar(const QString& texto) { return ZNG_STR::Trim(texto).toUpper(); }

// A user file is created, locked and deleted under its exact name; empty
// when a file of another case stands beside it.
QByteArray Nativo(const QString& ruta) { return QFile::encodeName(platform::nativeTargetPath(ruta)); }

// The outcome of trying to take a user file's lock.
enum class Bloqueo { Tomado, Ocupado, NoExiste, Error };

// Opens the file (creating it when asked) and takes its exclusive lock
// without waiting. The lock holds only when the path still names the file
// that was locked: a file deleted by its former holder in between is not a
// registration. A link at its name (planted in the shared folder) is not
// followed: that number cannot be taken. The file holds nothing (its lock is
// the registration), so it is not written as a file is (platform::SaveFile).
Bloqueo TomarFichero(const QByteArray& ruta, bool crear, int& fd) {
    fd = -1;
    if (ruta.isEmpty()) return Bloqueo::Error;
    fd = ::open(ruta.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (crear ? O_CREAT : 0), 0644);
    if (fd < 0) return errno == ENOENT ? Bloqueo::NoExiste : Bloqueo::Error;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        fd = -1;
        return err == EWOULDBLOCK ? Bloqueo::Ocupado : Bloqueo::Error;
    }
    struct stat abierto {}, nombrado {};
    if (::fstat(fd, &abierto) != 0 || ::stat(ruta.constData(), &nombrado) != 0 ||
        abierto.st_dev != nombrado.st_dev || abierto.st_ino != nombrado.st_ino) {
        ::close(fd);
        fd = -1;
        return Bloqueo::Ocupado;
    }
    return Bloqueo::Tomado;
}

}  // namespace

clsGestorRed::clsGestorRed() {
    strCarpetaUsuarios_ = ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("_Usuarios"));
    LeerConfiguracionRed();
}

clsGestorRed::~clsGestorRed() {
    Desconectar();
    EliminarUsuario();
}

QString clsGestorRed::strIdentificador(int numero) {
    return QStringLiteral("Usuario_%1.TXT").arg(numero, 4, 10, QLatin1Char('0'));
}

bool clsGestorRed::booIdentificadorValido(const QString& identificador) {
    static const QRegularExpression patron(QStringLiteral("^USUARIO_[0-9]{4}\\.TXT$"));
    return patron.match(Normalizar(identificador)).hasMatch();
}

bool clsGestorRed::booConectado() const { return !booHabilitado_ || (dbRed_ && dbRed_->isOpen()); }

bool clsGestorRed::booActivo() const { return !booHabilitado_ || intFicheroUsuario_ != -1; }

void clsGestorRed::LeerConfiguracionRed() {
    try {
        const QString programa = platform::Folders::program();
        vb::Collection ficheros;
        if (!ZNG_FIC::booObtenerListaArchivos(programa, QStringLiteral("*.INI"), ficheros)) return;
        for (int i = 1; i <= ficheros.Count(); ++i) {
            const QString ruta = ZNG_FIC::strComponerRuta(programa, ficheros.Text(i));
            const QString habilitado = Normalizar(
                ZNG_FINI::strLeerValorIni(ruta, kSeccion, QStringLiteral("Habilitado"), QString()));
            if (habilitado != u"SI" && habilitado != u"NO") continue;
            const QString carpeta =
                ZNG_FINI::strLeerValorIni(ruta, kSeccion, QStringLiteral("Carpeta Usuarios"), QString());
            booHabilitado_ = habilitado == u"SI";
            if (!ZNG_STR::Trim(carpeta).isEmpty()) strCarpetaUsuarios_ = carpeta;
            strFicheroConfiguracion_ = ruta;
            return;
        }
    } catch (const vb::Error&) {
        // The configuration stays as it was.
    }
}

QString clsGestorRed::strRutaUsuario(const QString& identificador) const {
    return ZNG_FIC::strComponerRuta(strCarpetaUsuarios_, identificador);
}

bool clsGestorRed::booInicializar(const QString& p_strCarpetaUsuarios) {
    QString copia = p_strCarpetaUsuarios;
    return booInicializar(copia);
}

bool clsGestorRed::booInicializar(QString& p_strCarpetaUsuarios) {
    p_strCarpetaUsuarios = ZNG_STR::Trim(p_strCarpetaUsuarios);
    if (!p_strCarpetaUsuarios.isEmpty()) strCarpetaUsuarios_ = p_strCarpetaUsuarios;
    // The user files are made and deleted in the working folder's own
    // folder: a link planted in its place is refused, naming it.
    if (booHabilitado_ && platform::isSymLink(strCarpetaUsuarios_)) {
        ui::msgBox(install::Textos::strTexto(install::Textos::kInsNoCrearCarpeta) + strCarpetaUsuarios_,
                   ui::Icon::Information, ui::Buttons::Ok, kTituloOrganismo);
        return false;
    }
    ZNG_FIC::CrearCarpeta(strCarpetaUsuarios_);
    if (!booCrearUsuario()) return false;
    return booActivo();
}

bool clsGestorRed::booCrearUsuario() {
    if (!booHabilitado_) {
        ui::msgBox(install::Textos::strTexto(install::Textos::kRedSinGestion) + QStringLiteral("\r\n\r\n") +
                       install::Textos::strTexto(install::Textos::kRedComprobarConfiguracion) +
                       strFicheroConfiguracion_ + QStringLiteral("'."),
                   ui::Icon::Warning, ui::Buttons::Ok, kTituloOrganismo);
        return true;
    }
    if (intFicheroUsuario_ != -1) return true;  // already registered
    for (int n = 1; n <= 9999; ++n) {
        if (booAbrirFicheroUsuario(strIdentificador(n))) return true;
    }
    return false;
}

bool clsGestorRed::booAbrirFicheroUsuario(const QString& identificador) {
    int fd = -1;
    if (TomarFichero(Nativo(strRutaUsuario(identificador)), true, fd) != Bloqueo::Tomado) return false;
    intFicheroUsuario_ = fd;
    strUsuario_ = identificador;
    return true;
}

void clsGestorRed::Ejecutar(const QString& sql, const jet::Params& params) {
    if (!dbRed_ || !dbRed_->isOpen())
        throw vb::Error(3420, QStringLiteral("La base de datos de red no está abierta."));
    dbRed_->execute(sql, params);
}

bool clsGestorRed::booConectarAccesoCompartido() { return booConectar(false); }

bool clsGestorRed::booConectarAccesoExclusivo() {
    if (booConectar(true)) return true;
    // Why the exclusive use failed is what the caller tells the user, not
    // what the shared connection that follows finds.
    const QString causa = strErrorConexion;
    booConectar(false);
    if (!causa.isEmpty()) strErrorConexion = causa;
    return false;
}

bool clsGestorRed::booConectar(bool exclusivo) {
    if (!booHabilitado_) return true;
    if (!booActivo()) {
        ui::msgBox(install::Textos::strTexto(install::Textos::kRedNoDadoDeAlta), ui::Icon::Information,
                   ui::Buttons::Ok);
        return false;
    }
    Desconectar();
    strErrorConexion.clear();
    if (ZNG_STR::Trim(strBD_RED).isEmpty()) {
        ui::msgBox(install::Textos::strTexto(install::Textos::kRedFaltaBD), ui::Icon::None, ui::Buttons::Ok);
        Desconectar();
        return false;
    }
    try {
        dbRed_ = jet::Database::open(platform::nativeTargetPath(strBD_RED), exclusivo, false);
        if (exclusivo)
            Ejecutar(QStringLiteral("DELETE FROM BLOQUEOS"), {});
        else
            Ejecutar(QStringLiteral("DELETE FROM BLOQUEOS WHERE USUARIO = ?"), {vb::Variant(strUsuario_)});
        return true;
    } catch (const vb::Error& e) {
        if (e.number() != vb::errDbLocked) strErrorConexion = e.description();
        Desconectar();
        return false;
    }
}

void clsGestorRed::Desconectar() {
    Desbloquear(QString(), QString());
    try {
        if (dbRed_) dbRed_->close();
    } catch (const vb::Error&) {
    }
    dbRed_.reset();
}

bool clsGestorRed::booBloquear(const QString& p_strObjeto, const QString& p_strValor) {
    if (!booHabilitado_) return true;
    const QString objeto = Normalizar(p_strObjeto);
    QString valor = Normalizar(p_strValor);
    if (objeto.isEmpty()) {
        ui::msgBox(install::Textos::strTexto(install::Textos::kRedFaltaObjeto), ui::Icon::Warning,
                   ui::Buttons::Ok, QStringLiteral("Red"));
        return true;
    }
    if (valor.isEmpty()) valor = QStringLiteral("-");
    strUsuarioenLinea.clear();
    strErrorBloqueo.clear();
    const QString insertar = QStringLiteral("INSERT INTO BLOQUEOS (OBJETO, VALOR, USUARIO) VALUES (?, ?, ?)");
    const jet::Params fila{vb::Variant(objeto), vb::Variant(valor), vb::Variant(strUsuario_)};
    // Only a lock row that is there refuses the lock; any other failure is
    // the network database's, and says its cause.
    try {
        Ejecutar(insertar, fila);
        return true;
    } catch (const vb::Error& e) {
        if (e.number() != vb::errDbDuplicateKey) {
            strErrorBloqueo = e.description();
            return false;
        }
    }
    QString titular;
    try {
        titular = strUsuarioBloqueo(objeto, valor);
    } catch (const vb::Error& e) {
        strErrorBloqueo = e.description();
        return false;
    }
    if (Normalizar(titular) == Normalizar(strUsuario_)) return true;
    if (!titular.isEmpty() && booUsuarioEnLinea(titular)) return false;
    // The holder no longer runs (or let go in between): the lock is taken over.
    try {
        Ejecutar(insertar, fila);
        return true;
    } catch (const vb::Error& e) {
        strErrorBloqueo = e.description();
        return false;
    }
}

QString clsGestorRed::strUsuarioBloqueo(const QString& objeto, const QString& valor) {
    if (!dbRed_ || !dbRed_->isOpen())
        throw vb::Error(3420, QStringLiteral("La base de datos de red no está abierta."));
    jet::Recordset rs = dbRed_->openRecordset(QStringLiteral("SELECT USUARIO FROM BLOQUEOS WHERE OBJETO = ? AND VALOR = ?"),
                                              {vb::Variant(objeto), vb::Variant(valor)});
    const QString titular = rs.eof() ? QString() : rs.text(0);
    rs.close();
    return ZNG_STR::Trim(titular);
}

bool clsGestorRed::booUsuarioEnLinea(const QString& identificador) {
    strUsuarioenLinea.clear();
    // Only identifiers this class writes name a user file; any other text in
    // the table names no file and no running workstation.
    if (booIdentificadorValido(identificador)) {
        const QByteArray ruta = Nativo(strRutaUsuario(identificador));
        int fd = -1;
        const Bloqueo b = TomarFichero(ruta, false, fd);
        bool enLinea = b == Bloqueo::Ocupado || b == Bloqueo::Error;
        if (b == Bloqueo::Tomado) {
            // Deleted while locked, so no new registration can reuse it half-way.
            if (::unlink(ruta.constData()) != 0 && errno != ENOENT) enLinea = true;
            ::close(fd);
        }
        if (enLinea) {
            strUsuarioenLinea = identificador;
            return true;
        }
    }
    BorrarBloqueosUsuario(identificador);
    return false;
}

void clsGestorRed::BorrarBloqueosUsuario(const QString& identificador) {
    try {
        Ejecutar(QStringLiteral("DELETE FROM BLOQUEOS WHERE USUARIO = ?"), {vb::Variant(identificador)});
    } catch (const vb::Error&) {
    }
}

void clsGestorRed::Desbloquear(const QString& p_strObjeto, const QString& p_strValor) {
    if (!booHabilitado_) return;
    const QString objeto = Normalizar(p_strObjeto);
    const QString valor = Normalizar(p_strValor);
    try {
        if (objeto.isEmpty() && valor.isEmpty())
            Ejecutar(QStringLiteral("DELETE FROM BLOQUEOS WHERE USUARIO = ?"), {vb::Variant(strUsuario_)});
        else if (valor.isEmpty())
            Ejecutar(QStringLiteral("DELETE FROM BLOQUEOS WHERE OBJETO = ? AND USUARIO = ?"),
                     {vb::Variant(objeto), vb::Variant(strUsuario_)});
        else
            Ejecutar(QStringLiteral("DELETE FROM BLOQUEOS WHERE OBJETO = ? AND VALOR = ?"),
                     {vb::Variant(objeto), vb::Variant(valor)});
    } catch (const vb::Error&) {
    }
}

void clsGestorRed::EliminarUsuario() {
    if (intFicheroUsuario_ != -1) {
        // Deleted before the lock goes, so that no other start registers the
        // file in between and then loses it.
        ::unlink(Nativo(strRutaUsuario(strUsuario_)).constData());
        ::close(intFicheroUsuario_);
        intFicheroUsuario_ = -1;
    }
    strUsuario_.clear();
}

}  // namespace network
