#pragma once
// Pending tasks: clean-up that another program could not do itself is
// written as a line "TYPE|argument" into the file "PROG_TASKS.TXT" of this
// program's folder, and is carried out at this program's next start.
//
//   DELETE_SIMPLE_FOLDER  delete a folder and the files directly in it, when it has no subfolder
//   DELETE_EMPTY_FOLDER   remove a folder when it is empty
//   DELETE_FILE           delete a file (a read-only one too)
//   DELETE_WZSE_FOLDERS   offer to remove the empty "WZSE*.TMP" folders of the temporary folder
//
// A task that is done leaves the file; one that cannot be done yet stays for
// the next start; a line of any other type is dropped. Tasks act only inside
// the program's own folders (the program folder, the configuration folder
// and the temporary folder): a task naming any other path is refused with a
// box and dropped.
#include "vb/Collection.h"

#include <QString>

namespace install {

class clsProcesadorTareas {
public:
    // Runs the tasks of the program folder's task file.
    void PA_ProcesarTareasPendientes();
    // Appends "DELETE_EMPTY_FOLDER|<this program's folder>" to the task file
    // of another program's folder. Failures are silent.
    void ACTZNV_RegistrarBorradoCarpetaEjecucion(const QString& p_strCarpetaPrograma);
    // The names of the subfolders of p_strCarpeta that match "WZSE*.TMP".
    bool booOLC_WZSE(const QString& p_strCarpeta, vb::Collection& p_Lista);

private:
    bool booProcesarTarea(const QString& tarea);
    static QString strCampo(const vb::Collection& campos, int i);
    bool booEliminarCarpetaVacia(const QString& carpeta);
    bool booEliminarFichero(const QString& fichero);
    void QuitarAtributos(const QString& fichero);
    bool booEliminarCarpetaSimple(const QString& carpeta);
    void ProcesarCarpetasWZSE();
};

}  // namespace install
