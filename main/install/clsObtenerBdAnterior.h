#pragma once
// Finds the user database of the previous edition of the program: first in
// the data folder of the programs registered in ZNV.INI of the configuration
// folder (section "PROGRAMAS DE AYUDA", one code after another), else, after
// asking, through the database file chooser.
#include "vb/Collection.h"

#include <QString>

namespace install {

class clsObtenerBdAnterior {
public:
    QString strTituloAplicacion;        // title of the file chooser
    QString strBaseDatosEscritura;      // file name of the database sought
    QString StrFicheroINI;              // file name of that edition's program INI
    QString strRutaInstalacionDefecto;  // where the user's search starts
    bool booOmitirPregunta = false;     // give up without asking when nothing is registered
    vb::CollectionRef colCodigos = vb::Collection::create();  // program codes, tried first to last (consumed)

    // True with the full path in p_strBD; False with p_strBD empty.
    bool booObtenerBdEjAnterior(QString& p_strBD);

private:
    QString strRutaAplicacion(const QString& codigo);
};

}  // namespace install
