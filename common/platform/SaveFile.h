#pragma once
// The one way the programs write a file.
//
// The new content goes into a work file made in the target's own folder,
// relative to that folder's open descriptor (so no name is looked up twice
// between a check and the write): an unnamed file where the file system has
// them, else a hidden name of its own (".tdq~" six letters "~" the target's
// name) made with O_EXCL | O_NOFOLLOW and locked while it is written. Every
// write, the last flush and the fsync are checked; only when all of it is on
// disk does the work file take the target's name (renameat). A failure
// leaves the old target whole and no work file; it names the file the user
// chose (never the work name) and its cause in the session's language.
//
// A link at the target's name is never written through: the rename replaces
// the link itself, or, in a folder that other users can write (a shared
// working folder, /tmp), the write is refused with the link named, since a
// fellow user may have planted it. A hard link is replaced as a name: the
// other names keep the old content. An existing target without its owner's
// write permission is read-only (the legacy attribute) and is not replaced.
// A device at the target's name (/dev/null, a printer port) is written in
// place: it has no content to keep whole.
//
// Appending (open with Append) adds to the file in place when it is a plain
// file of one name, and cuts what was added back off when a write fails (back
// to the last booAsentar); a hard link is appended to as a copy that replaces
// the name.
//
// An output that belongs to a run can wait for the run's end: commit() with
// a batch (setLote) leaves it on disk under no name of its own until the
// batch is confirmed; a batch dropped without confirmation removes it, so an
// output appears under its name only when its run finished.
//
// Work files that a cut run left (a killed program) are removed by
// BorrarTemporales at the next start.
#include "platform/CausaAlmacenamiento.h"
#include "vb/Error.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class LoteSalidas;

class SaveFile : public QIODevice {
public:
    // p_strDestino: the path where the write acts (a native path, spelt as
    // nativeTargetPath() spells it). p_strNombre: the name the user knows the
    // file by, for messages; empty: the target's path.
    explicit SaveFile(const QString& p_strDestino, const QString& p_strNombre = QString());
    ~SaveFile() override;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // WriteOnly, with Append to add to the file; Text and Unbuffered are
    // accepted and change nothing. False with causa() when the file cannot
    // be written.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Writes what waits in the buffer; false once any write has failed.
    bool flush();
    // Appending in place: flushes, and what was written so far stays in the
    // file whatever write follows; a later failed write takes back only what
    // was added after this point (a failed sync at the commit, all that was
    // added). The same as flush for any other write.
    bool booAsentar();
    // Puts the whole file in place (or hands it to its batch); false, with
    // the old target whole and nothing left, after any failure.
    bool commit();
    // The commit that follows fails (without a cause of the disk); what was
    // written is removed.
    void cancelWriting();
    // Gives the write up, as an object dropped without its commit: the
    // target stays as it was and nothing of the work file is left.
    void close() override;
    // Whether the commit waits for the disk (fsync). A run's own work file,
    // which it reads back and removes, need not survive a power cut.
    void setEsperarDisco(bool p_booEsperar) { esperarDisco_ = p_booEsperar; }
    // Permissions of a file that did not exist (a replaced file keeps its
    // own); 0: those of a new file (0666 less the umask).
    void setPermisosNuevo(unsigned p_intModo) { permisosNuevo_ = p_intModo; }
    // The batch whose confirmation puts this file in place (nullptr: the commit does).
    void setLote(LoteSalidas* p_Lote) { lote_ = p_Lote; }

    QString fileName() const { return destino_; }
    const QString& strNombre() const { return nombre_; }
    // Bytes written so far (buffered ones included).
    qint64 lngEscritos() const { return escritos_; }
    // Whether anything has failed; why; the system's number (0: none, or a cancel).
    bool booFallo() const { return fallo_; }
    Causa causa() const { return causa_; }
    int intErrno() const { return errno_; }
    // The failure in the user's words, naming the file; "" while none.
    QString strFallo() const;
    // The failure as the legacy run-time error: the cause's number
    // (lngNumeroError) and strFallo; 75 without a cause of the disk.
    vb::Error errFallo() const;

    // Writes p_Contenido as the whole file p_strDestino; false with
    // p_strFallo (the cause, naming p_strNombre or the path) after a failure.
    static bool booEscribir(const QString& p_strDestino, const QByteArray& p_Contenido, QString* p_strFallo = nullptr,
                            const QString& p_strNombre = QString(), Causa* p_Causa = nullptr);

    // Whether p_strNombre (a name, no folder) is the name of a work file.
    static bool booEsNombreTemporal(const QString& p_strNombre);
    // The target's name of a work file's name ("" when it is none, or when
    // the target's name was too long to be kept whole in it).
    static QString strDestinoDeTemporal(const QString& p_strNombre);
    // Removes from the folder p_strCarpeta the work files no one writes any
    // more (their writer was cut short), of the targets p_esDestino accepts
    // (null: every one). Links and every other name stay. The paths removed.
    static QStringList BorrarTemporales(const QString& p_strCarpeta,
                                        const std::function<bool(const QString&)>& p_esDestino = {});

    // --- Failures on purpose, for the tests of every writer ---
    enum class Paso { Abrir, Escribir, Sincronizar, Renombrar };
    struct Simulacion {
        Paso paso = Paso::Escribir;
        int intErrno = 0;
        // The write that takes the file past this many bytes fails (Escribir).
        qint64 lngTrasBytes = 0;
        // Only targets whose file name ends with this text (empty: every one).
        QString strNombre;
    };
    // The failure every write that follows meets (until QuitarSimulacion);
    // Escribir fails the write to disk that takes the file past lngTrasBytes
    // (a small file meets it at its last flush, in the commit).
    // The environment variable TDQ_SIMULAR_ESCRITURA sets one for a whole
    // program: "<errno name>:<open|write|fsync|rename>[:<bytes>[:<name>]]",
    // e.g. "ENOSPC:write:0:RT2011".
    static void Simular(const Simulacion& p_Simulacion);
    // Reads TDQ_SIMULAR_ESCRITURA again (the first write of a program reads it).
    static void SimularDesdeEntorno();
    static void QuitarSimulacion();
    // Called at each step, with the target's path, before the step is
    // done: a test plants or swaps links exactly there.
    static void setObservador(std::function<void(Paso, const QString&)> p_Observador);
    // Work files are made under a name of their own even where the file
    // system has unnamed ones (as on a network share); the environment
    // variable TDQ_ESCRITURA_CON_NOMBRE sets it for a whole program.
    static void setSoloConNombre(bool p_booSi);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    friend class LoteSalidas;
    struct Pendiente;

    void anotarFallo(int p_intErrno);
    void anotarFallo(Causa p_Causa, int p_intErrno);
    bool escribirBuffer();
    bool abrirReemplazo(bool p_booCopiarViejo);
    void descartar();
    bool sincronizar();
    static bool booPonerEnSuSitio(Pendiente& p, Causa& causa, int& numero);
    static bool booComprobarSitio(Pendiente& p, Causa& causa, int& numero);
    static bool booRenombrar(Pendiente& p, Causa& causa, int& numero);

    QString destino_;
    QString nombre_;
    QString carpeta_;
    QString hoja_;           // the target's name in its folder
    int dirfd_ = -1;
    int fd_ = -1;
    QString temporal_;       // the work file's name; "" while unnamed
    bool anexar_ = false;    // writes go into the target itself
    bool directo_ = false;   // a device at the name
    qint64 tamanoAnexar_ = 0;   // what a failed append is cut back to
    qint64 tamanoAbierto_ = 0;  // the file's size when it was opened to append
    bool permisosViejos_ = false;
    unsigned modoViejo_ = 0;
    unsigned permisosNuevo_ = 0;
    bool esperarDisco_ = true;
    LoteSalidas* lote_ = nullptr;
    QByteArray buffer_;
    qint64 escritos_ = 0;
    qint64 enDisco_ = 0;
    bool fallo_ = false;
    Causa causa_ = Causa::Otra;
    int errno_ = 0;
};

// The outputs of one run: each committed into the batch waits, whole on
// disk, until the run confirms them all; a batch destroyed unconfirmed
// removes them.
class LoteSalidas {
public:
    LoteSalidas();
    ~LoteSalidas();
    LoteSalidas(const LoteSalidas&) = delete;
    LoteSalidas& operator=(const LoteSalidas&) = delete;

    // Puts every output in place, in the order committed, once each target
    // was found fit to take it; false at the first that cannot be (its cause
    // in strFallo): those not yet placed are removed.
    bool booConfirmar();
    void Descartar();
    bool booVacio() const { return pendientes_.empty(); }
    // The targets waiting, in order.
    QStringList lstDestinos() const;
    const QString& strFallo() const { return fallo_; }

private:
    friend class SaveFile;
    std::vector<std::unique_ptr<SaveFile::Pendiente>> pendientes_;
    QString fallo_;
};

}  // namespace platform
