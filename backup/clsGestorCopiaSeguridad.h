#pragma once
// Backup of files of the working folder into one compressed backup file, and
// restore of such a file into the working folder.
//
// The caller registers the files to save (booAgregarFichero), sets the key,
// the folders and the language, and calls booSalvar (choose a file name,
// compress, write, verify) or booRestaurar (choose a backup file, check its
// key, unpack it into "_TmpCs" of the working folder, show its content and
// refuse another year's data, carry the data into the working database, clean
// up). Every operation answers a Boolean and shows its own boxes.
//
// Safety: a backup is written and verified as a work file of its own, and
// only then written to the chosen file, which takes it whole or keeps what it
// held (platform::SaveFile); a restore checks the
// entry names, the unpacked sizes and the unpacked database before anything
// is carried over, and keeps a safety copy of the working database in "_bak"
// before it is replaced (whole, never written in place: a working folder that
// takes no new file fails the restore). The file layout is described beside its writer
// (clsGestorCopiaSeguridad_Fichero.cpp).
#include "ClsConversionBD.h"
#include "vb/Collection.h"
#include "vb/Error.h"

#include <QString>
#include <memory>

namespace platform {
class SaveFile;
}

namespace backup {

struct AccesoPruebas;

class clsGestorCopiaSeguridad {
    friend struct AccesoPruebas;

public:
    clsGestorCopiaSeguridad();

    // Key written into the backup header and expected on restore.
    QString strClave;
    // Working folder: registered files are relative to it; restores go into it.
    QString strCarpetaTrabajo;
    // Folder in which both file choosers open.
    QString strCarpetaSeleccionArchivos;
    // Converter used by a restore with conversion.
    std::shared_ptr<ClsConversionBD> objConversorBD;
    // Model and tax year: the default backup file name.
    QString strModelo;
    qint16 intEjercicio = 0;
    // "C" Spanish, "E" Basque.
    QString strIdioma = QStringLiteral("C");
    // Rules database and program INI, handed to the content report.
    QString strBDLectura;
    QString strFIni;
    // Names of the stored queries the content report shows (texts).
    vb::CollectionRef colConsultas;
    // The last safety copy made during a restore.
    QString strFicheroBAK;
    // Title texts handed to the content report.
    QString strTituloListaElementos;
    QString strTituloNumElementos;

    // Registers one file (sub-route relative to the working folder, name).
    bool booAgregarFichero(const QString& p_strSubRuta, const QString& p_strArchivo);
    // Asks for the backup file name, writes the backup and verifies it. True
    // also after a cancel (p_booCancelado). p_strFichero: the chosen file,
    // also after a failure. A failure of the chosen file's own write names
    // it and the cause; one of a work file in the temporary folder says that
    // the backup of the chosen file could not be made, then names the folder,
    // the work file and the cause.
    bool booSalvar(QString& p_strFichero, bool& p_booCancelado);
    // Asks for a backup file and restores it, through objConversorBD with
    // p_booUtilizarConversor, else by a plain copy. True also when the user
    // cancels, declines the content or the content is refused as another
    // year's (p_booCancelado True).
    bool booRestaurar(bool& p_booCancelado, bool p_booUtilizarConversor);

    // The entries of the backup last written or read ({SUBRUTINA, NOMBRE,
    // TAMCOMP, TAMORIG} items).
    vb::CollectionRef colCabeceras() const { return colCabeceras_; }

    // The fitting rule of the file's fields: trimmed, then padded on the
    // right with blanks or cut to the width.
    static QString strAjustar(const QString& p_strTexto, qint32 p_lngLongitud);

    // The folder a restore unpacks into: "_TmpCs" of the working folder. It
    // exists only while a restore runs, or after one was cut short.
    static QString strCarpetaRestauracion(const QString& p_strCarpetaTrabajo);
    // What a restore cut short (the program killed) left in the working
    // folder: the unpacking folder and the half-written copies of its files
    // beside their targets there and in "_bak". Removes them and answers
    // what it removed. Only for a caller that holds the working folder alone:
    // a restore that is still running holds exactly these files.
    static QStringList RecogerRestauracionCortada(const QString& p_strCarpetaTrabajo);

private:
    QString strComponerRuta(const QString& p_strCarpeta, const QString& p_strNombre);
    bool booRellenarCabeceras(const QString& p_strSubRuta, const QString& p_strNombre, qint32 p_lngTamComp,
                              qint32 p_lngTamOrig);
    bool booAgregarFicheroBinario(const QString& p_strDestino, const QString& p_strOrigen);
    // The header and the bodies, written as one work file of the run.
    bool booCrearFichero(const QString& p_strFicheroCuerpos, const QString& p_strFichero);
    // Writes the verified backup p_strCopia to the chosen file, whole or not
    // at all; a failure names the chosen file and its cause.
    bool booPonerCopia(const QString& p_strCopia, const QString& p_strFichero);
    bool booRecuperarCabeceras(const QString& p_strFichero);
    bool booRecomponerFicheros(const QString& p_strFichero, bool p_booComprobar, bool& p_booCancelado,
                               const QString& p_strCarpetaDestino, QString& p_strFicheroDescomprimido);
    bool booComprobarArchivo(const QString& p_strComprimido, const QString& p_strOriginal);
    bool booComprobarCopiaSeguridad(const QString& p_strFichero);
    bool booDescomprimirFichero(const QString& p_strDestino, const QString& p_strComprimido);
    bool booExisteRuta(const QString& p_strRuta);
    QString strNombreCopiaDefecto();
    bool booAceptarContenido(const QString& p_strFichero, const QString& p_strComprimido);

    // Copies an existing file into the next free "_bak/<base><n>.BAK".
    bool booCopiaSeguridadPrevia(const QString& p_strFichero);
    // The unpacked database is a sound database file.
    bool booBaseDatosIntegra(const QString& p_strBD);

    // A work file of the run in the temporary folder failed, with this
    // cause naming it: while a backup runs, the text says first that the
    // backup (of the chosen file, once chosen) could not be made and names
    // the temporary folder; otherwise it is the cause alone.
    QString strFalloTemporal(const QString& p_strCausa) const;
    // A work file could not even be made: the temporary folder and its cause,
    // after the same first line while a backup runs.
    QString strSinTemporal() const;
    QString strCopiaNoHecha() const;
    // The error of a work file that could not be written, worded as strFalloTemporal.
    vb::Error errTrabajo(const platform::SaveFile& p_Fichero) const;

    // The largest file and body the file's nine digits hold.
    static constexpr qint64 kTamanoMaximoEntrada = 999999999;

    vb::CollectionRef colFicheros_;
    vb::CollectionRef colCabeceras_;
    // The size the entry being unpacked recorded (-1: none to check; the
    // unpacking is then bounded by kTamanoMaximoEntrada).
    qint64 lngTamEsperado_ = -1;
    // A backup runs (booSalvar), and the file the user chose for it ("" until chosen).
    bool booSalvando_ = false;
    QString strElegido_;
};

}  // namespace backup
