#pragma once
// The installation settings of the program INI and the working folder.
//
// The program runs stand-alone, with its data in the program folder, or as a
// network installation whose workstations share a working folder. On the
// first run (section "Instalacion", key "PrimeraVez" still "S") the
// installation asks for the type and, for a network installation, for the
// shared folder, which it fills with the shared databases; the choice goes
// to the INI. At every start it then checks the user database's version
// (and upgrades an older one).
//
// The INI values are read again at each property read; nothing is cached.
#include "upgrade/ClsActualizacionBD.h"
#include "vb/Collection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace install {

// The two questions of the first run. The program shows the dialogs F_RED
// and F_RUTA_BD; tests answer from a script.
class IDialogosInstalacion {
public:
    virtual ~IDialogosInstalacion() = default;
    // F_RED: True when the user chose the network installation and confirmed.
    virtual bool booRed() = 0;
    // F_RUTA_BD: True when the user confirmed a folder (trimmed, without a
    // final separator, created when missing), given in strRuta.
    virtual bool booRutaBD(QString& strRuta) = 0;
};

// The dialogs of the program (F_RED, F_RUTA_BD), shown modally.
std::shared_ptr<IDialogosInstalacion> dialogosPrograma();

class ClsConfInstalacion {
public:
    ClsConfInstalacion();
    ~ClsConfInstalacion();
    ClsConfInstalacion(const ClsConfInstalacion&) = delete;
    ClsConfInstalacion& operator=(const ClsConfInstalacion&) = delete;

    // Optional data recovery, called with the working folder after the
    // first-run set-up (RecuperarDatos).
    std::function<void(const QString& strCarpetaTrabajo)> objRecuperador;
    // The database converter used by the version check.
    std::shared_ptr<backup::ClsConversionBD> clsConverBD;
    // File name of the empty template database in the program folder.
    QString strBDVacia;
    // Full path of the program INI.
    QString StrFicheroINI;
    // File name of the network database of the working folder. In a network
    // installation an upgrade of the shared user database runs only while
    // this program holds that database alone, so no other workstation is
    // using the user database while it is replaced.
    QString strBDRed;
    // The program's database version, read by the version check (0 until then).
    qint32 lngVersionBD = 0;
    // The first-run questions; the program's dialogs unless replaced.
    std::shared_ptr<IDialogosInstalacion> dialogos;

    // False once a shared file was found already present in the network folder.
    bool booPrimerPuesto() const { return booPrimerPuesto_; }
    // True while "Instalacion"/"PrimeraVez" reads "S" (its default).
    bool booPrimeraVez() const;
    // "Instalacion"/"TipoInstalacion", upper-cased and trimmed (default "LOCAL").
    QString strTipoInstalacion() const;
    // For "LOCAL" the folder "TDQ73_2011" of the configuration folder (the
    // program folder of an installed program cannot be written); otherwise
    // "Instalacion"/"CarpetaRed" (trimmed; the program folder when missing).
    QString strCarpetaTrabajo() const;
    static QString strCarpetaLocal();
    // "Opciones"/"Idioma", upper-cased and trimmed (default "C").
    QString strIdioma() const;

    // Registers a file of the shared working folder (full path), under the
    // key when it is not blank. The user database goes under "BD_ESCRITURA".
    void AgregarArchivosRed(const QString& p_strArchivo, const QString& p_strkey);
    // The shared files registered, in order.
    const vb::Collection& colArchivosRed() const { return *colArchivosRed_; }

    // First-run set-up (installation type, shared folder, INI keys, data
    // recovery); for a stand-alone installation the working folder is created
    // and given the shared files it lacks; then the version check and
    // upgrade. True when nothing failed.
    bool booCompletarInstalacion();
    // The shared files of the working folder in which booCompletarInstalacion
    // found a write cut short at an earlier run (the program killed in the
    // middle of a save) and undid it before anything read them.
    const QStringList& strEscriturasDeshechas() const { return deshechas_; }

    // Hands a table to carry over on an upgrade to the converter.
    bool booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos);

private:
    bool booInstalarArchivosRed(const QString& strCarpeta);
    bool booCopiarArchivoRed(const QString& strOrigen, const QString& strDestino);
    bool booCompletarCarpetaLocal();
    QString strLeer(const QString& seccion, const QString& clave, const QString& defecto) const;

    // The user database's version check and upgrade, run at every start
    // after the first-run set-up, with this object's settings.
    bool booActualizarVersion();
    upgrade::ClsActualizacionBD& Actualizacion();

    upgrade::ClsActualizacionBD actualizacion_;
    vb::CollectionRef colArchivosRed_;
    bool booPrimerPuesto_ = true;
    QStringList deshechas_;
};

}  // namespace install
