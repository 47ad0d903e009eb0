#pragma once
// A filing run of this program in progress, recorded in the user's
// configuration folder, so that a run cut short (the program killed or the
// machine stopped while the print module worked) is found at the next start:
// the files it left behind (the exchange files in the temporary folder, an
// internet file the run was making) are removed and the user is told. The
// print module itself ends with the program (see clsGesPresentacion).
//
// The record is an INI file "PresentacionEnCurso-<machine>-<process>.ini":
//   [Presentacion]
//   Maquina=<host name>   Proceso=<process id>   Arranque=<process start, in
//   clock ticks since boot>   Ficheros=<n>   Fichero1=<path> ... Fichero<n>
// A record whose process is gone (no process by that id, or one started at
// another time) belongs to a run cut short.
#include <QString>
#include <QStringList>

namespace model {

class RegistroPresentacionEnCurso {
public:
    RegistroPresentacionEnCurso() = default;
    RegistroPresentacionEnCurso(const RegistroPresentacionEnCurso&) = delete;
    RegistroPresentacionEnCurso& operator=(const RegistroPresentacionEnCurso&) = delete;
    ~RegistroPresentacionEnCurso() { Terminar(); }

    // Records the run with the files to remove should it never end (empty
    // paths are left out); a later call adds files. False when the record
    // cannot be written (the run goes on all the same).
    bool booAgregar(const QStringList& p_Ficheros);
    // The run ended, whatever its result: its record goes.
    void Terminar();

    // The runs of this user on this machine whose program is gone: removes
    // the files they left (regular files only) and their records. Answers the
    // files removed, for the box that tells the user.
    static QStringList Recoger();

private:
    QString strRegistro_;
    QStringList ficheros_;
};

// The temporary folder of one run of the program: made at its start under
// the system temporary folder ("TDQ73_2011_TMP-XXXXXX", the user's own),
// made the temporary folder of the process and of the programs it starts
// (TMPDIR), and recorded as a filing run is
// ("TemporalEnCurso-<machine>-<process>.ini", the same keys and
// Carpeta=<folder>). The run removes it when it ends; a
// run cut short leaves it with what it held (a restore's copy of the user
// database, the print module's files with payee data) to the next start.
class CarpetaTemporalEnCurso {
public:
    CarpetaTemporalEnCurso() = default;
    CarpetaTemporalEnCurso(const CarpetaTemporalEnCurso&) = delete;
    CarpetaTemporalEnCurso& operator=(const CarpetaTemporalEnCurso&) = delete;
    ~CarpetaTemporalEnCurso() { Terminar(); }

    // Makes, records and sets the folder. False when it cannot be made or
    // recorded: the run then goes on in the system temporary folder.
    bool booIniciar();
    // Removes the folder with everything in it, and its record; the
    // temporary folder is the system's again.
    void Terminar();
    const QString& strCarpeta() const { return strCarpeta_; }

    // The folders of this user's runs on this machine whose program is gone:
    // removes them with everything in them, and their records. A record that
    // names anything but such a folder of this user loses only the record.
    // Answers the folders removed.
    static QStringList Recoger();

private:
    QString strRegistro_, strCarpeta_;
    QByteArray tmpdirAnterior_;
};

}  // namespace model
