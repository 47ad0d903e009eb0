#pragma once
// A file of a run's own work (a print file it reads back, a temporary copy, a
// diagnostic copy of an exchange file): written under a temporary name in its
// target's folder and put in the target's place only once complete, as
// QSaveFile does, so a reader never finds it half written and a failed write
// leaves the target as it was. Unlike QSaveFile, the commit does not wait for
// the disk (no fsync): such a file need not survive a power cut. Files the
// user keeps (the internet file, the disk copy, settings, backups, stamps)
// stay with QSaveFile.
//
// The same calls as QSaveFile: open(WriteOnly), write, commit, cancelWriting,
// errorString; fileName() is the target's name. A write that fails makes the
// commit fail; an object destroyed before its commit removes what it wrote.
// The temporary file takes the target's permissions when the target exists.
#include <QFile>
#include <QStringList>
#include <functional>

namespace platform {

class WorkFile : public QFile {
public:
    explicit WorkFile(const QString& name);
    ~WorkFile() override;
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    // Only WriteOnly (with Text or Unbuffered) is accepted.
    bool open(OpenMode mode) override;
    QString fileName() const override { return destino_; }
    // Writes what is buffered, closes the file and puts it in place; false
    // (the target untouched, the temporary file removed) after any failed
    // write, a cancel, or a failed rename.
    bool commit();
    // The commit that follows fails; what was written is removed then.
    void cancelWriting();
    // Writes straight into the target when no temporary file can be made in
    // its folder (as QSaveFile's fallback; off by default).
    void setDirectWriteFallback(bool enabled) { fallbackDirecto_ = enabled; }

    // The name of the target whose temporary file the name p_strNombre (a
    // file name, no folder) is: its target's name, a dot and six letters or
    // digits; empty for any other name. What a run killed before its commit
    // leaves beside the target has such a name, and so has what a QSaveFile
    // leaves where the file system has no unnamed files (a network share).
    static QString strDestinoDeTemporal(const QString& p_strNombre);
    // Removes from the folder p_strCarpeta (a native path) the temporary
    // files of the targets that p_esDestino accepts (it gets the target's
    // file name); links and every other name stay. Answers the paths removed.
    // Only for a caller that knows no one is writing those targets.
    static QStringList BorrarTemporales(const QString& p_strCarpeta,
                                        const std::function<bool(const QString&)>& p_esDestino);

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    void descartar();

    QString destino_;
    QString temporal_;
    bool directo_ = false;
    bool fallbackDirecto_ = false;
    bool fallo_ = false;
    QString errorEscritura_;
};

}  // namespace platform
