#pragma once
// Starting a program and handing a document or folder to the desktop.
//
// A program is always started from an argument list (the command line split
// into words, double quotes grouping blanks) and never through a shell, so no
// character of a path or argument can change what runs. Documents and folders
// go to the desktop through one replaceable function, so tests see the request
// and nothing is ever opened on the test machine.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace general::B_API {

// What the desktop is asked to do: verb "open" (the program associated with
// the document) or "explore" (the file manager on a folder).
struct PeticionEscritorio {
    QString strVerbo;
    QString strRuta;
    QString strParametros;
    QString strCarpetaTrabajo;
};
// True when the desktop took the request; False when it could not open the
// document or folder (no program for it, nothing there).
using FuncionEscritorio = std::function<bool(const PeticionEscritorio&)>;
// Installs the function that serves desktop requests; an empty function
// restores the desktop's own. Returns the previous one.
FuncionEscritorio setFuncionEscritorio(FuncionEscritorio f);
// The text that tells the user a document or folder could not be opened,
// given its path: the program installs one in its user's language. Without
// one, or when it gives an empty text, the text is "No se pudo abrir '<path>'.".
// Returns the previous one.
using FuncionTextoNoAbierto = std::function<QString(const QString& p_strRuta)>;
FuncionTextoNoAbierto setTextoNoAbierto(FuncionTextoNoAbierto f);

// What starting a program asks of the system; true when it started (and,
// with p_booEsperar, has ended). Tests install their own, so that nothing
// runs and they can see what would have run.
using FuncionLanzar = std::function<bool(const QString& p_strPrograma, const QStringList& p_colArgumentos,
                                         bool p_booEsperar)>;
// Installs the function that starts programs; an empty function restores the
// real start. Returns the previous one.
FuncionLanzar setFuncionLanzar(FuncionLanzar f);

// intEstilo: legacy window style (0 hidden ... 6 minimised without focus);
// a windowing system decides itself here, so it has no effect. A blank
// command starts nothing and answers True. With booEsperar the call returns
// when the program has ended (whatever its exit status). A program that cannot
// be started puts the reason into strError, shows it in a box titled
// "booLanzarProceso" and answers False.
bool booLanzarProceso(const QString& strComando, qint32 intEstilo, bool booEsperar, QString& strError);
// The same for a program and its arguments given apart: nothing in the
// program's path (blanks, quotes) is read as a separator.
bool booLanzarPrograma(const QString& strPrograma, const QStringList& colArgumentos, qint32 intEstilo,
                       bool booEsperar, QString& strError);
// Asks the desktop to open the document with its associated program. False
// when the desktop could not open it (the "could not open" text in a box
// titled "Abrir con programa asociado").
bool booAbrirConProgramaAsociado(QWidget* p_Propietario, const QString& strDocumento, QString& strParametros,
                                 QString& strCarpetaTrabajo);
// Asks the desktop to show the folder in its file manager; the "could not
// open" text in a box without a title of its own when it cannot.
void ExplorarCarpeta(QWidget* p_Propietario, const QString& strCarpeta);

}  // namespace general::B_API
