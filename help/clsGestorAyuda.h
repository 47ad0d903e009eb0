#pragma once
// Shows a page of the program's help. The caller names the folder, the page,
// the language code, an optional bookmark and the file's extension; the page
// file is "<folder>/<page>_<language>.<extension>". Pages with the extension
// "HTML" or "HTM" (exactly so) open in the help window, any other file with
// the program the desktop associates with it.
#include "vb/Variant.h"

#include <QString>
#include <functional>

namespace help {

class F_INTERNET;

class clsGestorAyuda {
public:
    clsGestorAyuda();

    QString strRuta;

    // Always answers an empty value.
    vb::Variant Ayuda(QString p_strRuta, QString p_strNombre, QString p_strIdioma, const QString& p_strMarcador,
                      const QString& p_strExtenFichero);
    void MostrarAyuda(const QString& p_strNombre, const QString& p_strIdioma, const QString& p_strMarcador,
                      const QString& p_strExtenFichero);

    // The desktop's associated program of a file: above 32 with the
    // program's full path, else one of the error codes 0 to 32 (2 file not
    // found, 31 no association...). Tests replace it.
    std::function<qint32(const QString& p_strFichero, QString& p_strPrograma)> buscarPrograma;
    // Opens a file, or starts a program with its parameters as one argument
    // (never through a shell). Tests replace it.
    std::function<qint32(const QString& p_strFichero, const QString& p_strParametros)> abrir;
    // Shows the help window and returns when it is closed. Tests replace it.
    std::function<void(F_INTERNET&)> mostrarVentana;

    // The text of an error code of the look-up.
    static QString strTextoError(qint32 p_lngCodigo);

private:
    qint32 lngEjecutarFichero(const QString& strFichero, const QString& strParametros);
};

// The look-up and the opening the desktop offers here.
qint32 lngBuscarProgramaAsociado(const QString& p_strFichero, QString& p_strPrograma);
qint32 lngAbrirConEscritorio(const QString& p_strFichero, const QString& p_strParametros);

}  // namespace help
