#pragma once
// The offer to carry the previous year's data into a new installation: on
// the first start of the first workstation the start-up locates the previous
// edition's user database (clsObtenerBdAnterior) and, when one is found,
// shows the recovery dialog, which asks the user and copies the data.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace install {

// What the start-up needs of the recovery dialog F_RDQ73.
class IDialogoRecuperacion {
public:
    virtual ~IDialogoRecuperacion() = default;
    QString strIdioma;
    QString strBaseDatosAnterior;  // the database found (source)
    QString strBaseDestino;        // the new user database (target)
    // Shows the dialog without blocking.
    virtual void Show() = 0;
    // True from its creation until it unloads.
    virtual bool booActivo() const = 0;
    // The window shown, when there is one: the wait also ends when it goes.
    virtual QWidget* ventana() { return nullptr; }
    // True when the user asked for the copy and it could not be made: the
    // program ends, and the first start is not done.
    virtual bool booCopiaFallida() const { return false; }
};
using FabricaDialogoRecuperacion = std::function<std::unique_ptr<IDialogoRecuperacion>()>;

namespace TDQ73_MAIN {

// Locates "TDQ73W10.MDB" of the previous edition (code "KZ10") and, when
// found, shows the recovery dialog made by crearDialogo with the language,
// the path found and the working folder's "TDQ73W11.MDB", and waits until it
// unloads (pending window events keep running). Errors show a box titled
// "Recuperar Datos Ejercicio Anterior" and never stop the caller. False only
// when the dialog's copy failed: the caller ends the program then, so that
// the next start offers the data again.
bool RecuperarDatosEjercicioAnterior(const QString& strIdioma, const QString& strCarpetaTrabajo,
                                     const FabricaDialogoRecuperacion& crearDialogo);

// The test the finder applies to each candidate: the file is a database of
// this program's kind (an SQLite file holding the user tables, or a file of
// the former database engine, which the recovery reads through mdbtools).
bool booValidarBdEjAnterior(const QString& strRuta);

}  // namespace TDQ73_MAIN

namespace VarGlobal {
// The Program Files folder joined with "ZNV\MOD_LIBREW24\2011".
QString strRutaW24ArchivosPrograma();
// "C:\ZNV\MOD_LIBREW24\2011".
QString strRutaW24UnidadC();
}  // namespace VarGlobal

}  // namespace install
