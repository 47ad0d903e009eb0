#pragma once
// Network users and record locks of a shared working folder.
//
// Each running copy of the program registers as a numbered user: it holds
// the file "Usuario_NNNN.TXT" of the users folder open, with an exclusive
// advisory lock, for its whole life. A user whose file can be locked (and
// so deleted) by someone else belongs to a program that no longer runs.
// Record locks are rows (OBJETO, VALOR, USUARIO) of table BLOQUEOS in the
// network database; the unique pair (OBJETO, VALOR) makes taking a lock one
// atomic insert. Operations that need the user database alone open the
// network database exclusively, which is refused while anyone else has it
// open.
//
// Network management can be switched off in section "Configuracion Red" of
// the INI files of the program folder ("Habilitado" = "NO"); then every
// operation succeeds at once and nothing is written anywhere.
//
// No error escapes a member: each reports through its result and its boxes.
#include "jet/Database.h"

#include <QString>
#include <memory>

namespace network {

class clsGestorRed {
public:
    // Reads the configuration (LeerConfiguracionRed); not registered, not connected.
    clsGestorRed();
    // Disconnects (own locks removed), closes and deletes the own user file.
    ~clsGestorRed();
    clsGestorRed(const clsGestorRed&) = delete;
    clsGestorRed& operator=(const clsGestorRed&) = delete;

    // Path of the network database; set before connecting.
    QString strBD_RED;
    // After booBloquear found the lock held by a running workstation: that
    // workstation's identifier as stored in USUARIO (empty otherwise).
    QString strUsuarioenLinea;
    // After booBloquear could not write or read the lock (the network
    // database full, read-only, locked or damaged): the cause in words,
    // naming the file (empty otherwise). A failed lock is not another user's.
    QString strErrorBloqueo;
    // After a connection failed for another reason than another program's
    // use of the network database: the cause in words (empty otherwise).
    QString strErrorConexion;

    // True when management is off; otherwise while the network database is open.
    bool booConectado() const;
    // True when management is off; otherwise while the own user file is held.
    bool booActivo() const;

    // Registers this program as the first free user number (1 to 9999) of
    // the users folder: p_strCarpetaUsuarios (trimmed in place) when not
    // blank, else the configured or default folder, created when missing.
    // With management off shows the warning naming the configuration file.
    bool booInicializar(QString& p_strCarpetaUsuarios);
    bool booInicializar(const QString& p_strCarpetaUsuarios);

    // Opens the network database shared; removes the stale locks of the own identifier.
    bool booConectarAccesoCompartido();
    // Opens the network database exclusively (removing every lock); when
    // refused, connects shared again and answers False. strErrorConexion
    // then holds the cause when it was not another program's use (the
    // network database could not be written, for one).
    bool booConectarAccesoExclusivo();

    // Takes the lock of a record (object and value upper-cased and trimmed;
    // an empty value is "-"). True when the lock is ours afterwards. A lock
    // of a workstation that no longer runs is taken over; a lock of a
    // running one answers False with its identifier in strUsuarioenLinea; a
    // lock that could not be written answers False with strErrorBloqueo.
    bool booBloquear(const QString& p_strObjeto, const QString& p_strValor);
    // Releases locks: both empty, every own lock; value empty, the own locks
    // of the object; otherwise the record's lock, whoever holds it.
    void Desbloquear(const QString& p_strObjeto, const QString& p_strValor);

    // What the instance found and holds, for the callers' messages and tests.
    bool booHabilitado() const { return booHabilitado_; }
    const QString& strFicheroConfiguracion() const { return strFicheroConfiguracion_; }
    const QString& strCarpetaUsuarios() const { return strCarpetaUsuarios_; }
    const QString& strUsuario() const { return strUsuario_; }

    // Identifiers have this form: "Usuario_" + four digits + ".TXT".
    static QString strIdentificador(int numero);
    static bool booIdentificadorValido(const QString& identificador);

private:
    void LeerConfiguracionRed();
    QString strRutaUsuario(const QString& identificador) const;
    bool booCrearUsuario();
    bool booAbrirFicheroUsuario(const QString& identificador);
    bool booConectar(bool exclusivo);
    void Desconectar();
    void BorrarBloqueosUsuario(const QString& identificador);
    bool booUsuarioEnLinea(const QString& identificador);
    // The holder of a lock ("" when none); raises vb::Error when it cannot be read.
    QString strUsuarioBloqueo(const QString& objeto, const QString& valor);
    void EliminarUsuario();
    // Runs one statement on the network database; a failure raises vb::Error.
    void Ejecutar(const QString& sql, const jet::Params& params);

    bool booHabilitado_ = true;
    QString strFicheroConfiguracion_;
    QString strCarpetaUsuarios_;
    QString strUsuario_;
    int intFicheroUsuario_ = -1;  // descriptor of the own user file
    std::shared_ptr<jet::Database> dbRed_;
};

}  // namespace network
