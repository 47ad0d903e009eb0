#pragma once
// Installation packages (.CIN): a zip whose members are packed files under
// aliases ("A00001.DAT" ...) and an index (alias "A00000.DAT") that names each
// file and its folder relative to the installation folder. The package P is
// installed into the folder beside it named like P without its extension; a
// control file (P with extension "ini", section CIN, key HASH) keeps the
// stamp of the package last installed, so an unchanged package is not
// installed twice.
//
// Every index entry must stay inside the installation folder: a name with a
// folder in it, or a folder that is absolute or climbs out with "..", makes
// the package invalid. The package is unpacked and its whole index checked
// before the installed folder is replaced, so a bad package leaves the
// installed files as they were.
#include "vb/Collection.h"

#include <QString>
#include <QStringList>

namespace general {

class clsInstalacionCIN {
public:
    clsInstalacionCIN();

    // p_strCarpeta names the installation folder where its reader spells it
    // otherwise than the package (the help pages' "_html" for "_HTML.CIN");
    // empty: the folder beside the package named like it.
    //
    // Installs the package when it exists, otherwise builds it (on a
    // development workstation only). Results are not reported.
    void GestionarArchivoCIN(const QString& p_strArchivoCIN, const QString& p_strCarpeta = QString());
    // True when installed now or already installed. The files land in the
    // installation folder as spelt; the folder they replace is the one whose
    // name differs from it at most in letter case. Two such folders are
    // refused: which one is meant cannot be told.
    bool booInstalarPaquete_CIN(const QString& p_strArchivoCIN, const QString& p_strCarpeta = QString());
    // Builds the package from its installation folder; False at once, with no
    // message, outside a development workstation.
    bool booGenerarPaquete_CIN(const QString& p_strArchivoCIN, const QString& p_strCarpeta = QString());

    // Named steps, public for their readers.
    static QString strArchivoControl(const QString& p_strArchivoCIN);
    // Date, time and size of the file: "YYYYMMDD-HHMMSS-" + twelve digits.
    static QString strHashArchivo(const QString& p_strArchivo);
    static bool booPaqueteInstalado(const QString& p_strArchivoCIN);
    static QString strNombreAlias(qint32 p_lngNumero);
    QString strNombreCarpetaTemporal();
    // Keys RG_ALIAS, RG_NOMBRE, RG_SUBRUTA; null for a blank line.
    static vb::CollectionRef colLeerRegistro(const QString& p_strLinea);
    // Keys ALIAS, NOMBRE, SUBRUTA of a build record.
    static QString strGenerarRegistro(const vb::Collection& p_Registro);
    // True when the parsed record names a file inside the installation folder.
    static bool booRegistroSeguro(const vb::Collection& p_Registro);

    // The development workstation: this folder and its marker file must exist.
    static QString strCarpetaDesarrollo();
    static QString strMarcaDesarrollo();
    static QString strCarpetaGeneracion();

private:
    bool booTrasladarArchivo(const QString& p_strOrigen, const QString& p_strDestino, bool p_booBorrarOrigen);
};

}  // namespace general
