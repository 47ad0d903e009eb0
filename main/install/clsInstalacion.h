#pragma once
// Installation file completion: the program INI lists files that must exist
// in other places, each with the file to copy from and up to 99 places to
// copy it to. Every start copies each listed file where it is missing;
// existing files are never overwritten.
//
//   [Configuracion]           ArchivosInstalacion = n
//   [ArchivosInstalacion<i>]  NombreOrigen = ($APPPATH)\FILE          i = 1..n
//                             NombreDestino<j> = ($SYSPATH)\FILE     j = 1..99, the first blank one ends the list
//
// Paths may begin with a folder macro: "($APPPATH)" the program folder,
// "($SYSPATH)" the system folder, "($WINPATH)" the Windows folder (both the
// configuration folder here). Only files inside the program folder and the
// configuration folder are copied; an entry naming another place is refused
// with a box and skipped.
#include "vb/Collection.h"

#include <QString>

namespace install {

class clsInstalacion {
public:
    clsInstalacion();

    // Upper-cases and trims p_strFichero; when it begins with a macro, the
    // macro is taken out of p_strFichero and the result is the macro's folder
    // joined with the rest. Without a macro the result is the upper-cased text.
    QString strResolverFichero(QString& p_strFichero);

    // Copies the missing files listed in the INI p_strNombFicConfiguracion of
    // the folder p_strRutaFicConfiguracion. False only after a run-time error
    // (such as a count that is not a number); failed copies are silent.
    bool booCompletarInstalacion(const QString& p_strRutaFicConfiguracion,
                                 const QString& p_strNombFicConfiguracion);

    // The macros, in the order they are tested: items {macro, folder}.
    const vb::Collection& colMacros() const { return *colMacros_; }

private:
    void CopiarFichero(const QString& origen, const QString& destino);

    vb::CollectionRef colMacros_;
};

}  // namespace install
