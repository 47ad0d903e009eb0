/*
 * Carries out the deletions left pending in a task file of the program folder, one task per line
 * with its fields separated by "|". PA_ProcesarTareasPendientes reads the lines, gives them in
 * order to booProcesarTarea and writes back those that must be tried again. The bool of the task
 * methods means that the line can be dropped, so a target that is already gone counts as done.
 * ACTZNV_RegistrarBorradoCarpetaEjecucion is the writing side: it adds a task to the file in
 * another folder.
 */
#include "install/clsProcesadorTareas.h"

#include "install/CarpetasPropias.h"
#include "install/Textos.h"
#include "ZNG_COL.h"
#include "ZNG_FIC.h"
#include "ZNG_STR.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace install {

namespace {

const QString kFicheroTareas = QStringLiteral("PROG_TASKS.TXT");
const QString kTitulo = QStringLiteral("PA_ProcesarTareasPendientes");
// A task file is a few lines; anything larger is not one.
constexpr qint64 kTamanoMaximo = 1 << 20;

}  // namespace

void clsProcesadorTareas::PA_ProcesarTareasPendientes() {
    vb::Trap trap(kTitulo);
    const QString fichero = ZNG_FIC::strComponerRuta(platform::Folders::program(), kFicheroTareas);
    if (!ZNG_FIC::booExisteFichero(fichero)) return;

    QStringList tareas;
    const bool leido = trap.step([&] {
        QFile f(platform::nativePath(fichero));
        if (!f.open(QIODevice::ReadOnly)) throw vb::Error(vb::errPathFileAccess, f.errorString());
        // The limit is 1,048,576 bytes, tested before readAll so that an oversized file is not
        // loaded into memory.
        if (f.size() > kTamanoMaximo)
            throw vb::Error(vb::errPathFileAccess, QStringLiteral("El archivo de tareas es demasiado grande: ") + fichero);
        const QString texto = platform::fromCp1252(f.readAll());
        for (QString linea : texto.split(u'\n')) {
            // Splitting at the line feed leaves the carriage return on lines ended by both; files
            // with bare line feeds are read as well.
            if (linea.endsWith(u'\r')) linea.chop(1);
            linea = ZNG_STR::Trim(linea);
            if (!linea.isEmpty()) tareas << linea;
        }
    });

    QStringList restantes;
    for (const QString& tarea : tareas) {
        // booProcesarTarea catches vb::Error itself, so a task that fails does not keep the later
        // ones from running. The remaining lines keep their order.
        if (!booProcesarTarea(tarea)) restantes << tarea;
    }
    // A file that could not be read whole stays as it is.
    if (!leido) return;
    trap.step([&] {
        if (restantes.isEmpty()) {
            if (!ZNG_FIC::booBorrarFichero(fichero)) throw vb::Error(vb::errPathFileAccess, ZNG_FIC::strUltimoError());
            return;
        }
        QString porque;
        platform::Causa causa = platform::Causa::Otra;
        // join puts line ends only between the tasks. The extra one at the end is needed so that a
        // task appended later starts on a line of its own.
        if (!platform::SaveFile::booEscribir(
                platform::nativeTargetPath(fichero),
                platform::toCp1252(restantes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")), &porque,
                fichero, &causa))
            throw vb::Error(platform::lngNumeroError(causa), porque);
    });
}

QString clsProcesadorTareas::strCampo(const vb::Collection& campos, int i) {
    // Fields are counted from 1; one that is not there reads as blank.
    return i <= campos.Count() ? campos.Text(i) : QString();
}

bool clsProcesadorTareas::booProcesarTarea(const QString& tarea) {
    try {
        vb::Collection campos;
        // The added "|" guarantees at least two fields: "DELETE_FILE" alone gives that name and a
        // blank argument. With a path the last field is blank and is ignored.
        for (const QString& campo : (ZNG_STR::Trim(tarea) + u'|').split(u'|')) campos.Add(vb::Variant(ZNG_STR::Trim(campo)));
        const QString tipo = strCampo(campos, 1).toUpper();
        const QString argumento = strCampo(campos, 2);
        // These are the kinds that take a path from the file. DELETE_WZSE_FOLDERS takes none, so
        // it has nothing to check here.
        const bool borrado = tipo == u"DELETE_SIMPLE_FOLDER" || tipo == u"DELETE_EMPTY_FOLDER" || tipo == u"DELETE_FILE";
        if (borrado && !booDentroDeCarpetas(argumento, carpetasPropias(true))) {
            // Written by someone else; it will never be allowed, so it leaves the file.
            ui::msgBox(Textos::strTexto(Textos::kInsTareaFuera) + argumento, ui::Icon::Warning, ui::Buttons::Ok, kTitulo);
            return true;
        }
        if (tipo == u"DELETE_SIMPLE_FOLDER") return booEliminarCarpetaSimple(argumento);
        if (tipo == u"DELETE_EMPTY_FOLDER") return booEliminarCarpetaVacia(argumento);
        if (tipo == u"DELETE_FILE") return booEliminarFichero(argumento);
        // This kind, like an unknown one, falls through to true: its line is dropped whatever
        // happened, even if the user answered no.
        if (tipo == u"DELETE_WZSE_FOLDERS") ProcesarCarpetasWZSE();
        return true;
    } catch (const vb::Error&) {
        // The line stays in the file, so the task is tried again at a later run.
        return false;
    }
}

bool clsProcesadorTareas::booEliminarCarpetaVacia(const QString& carpeta) {
    // Only the folder of exactly this name goes.
    const QString nativa = platform::nativeTargetPath(carpeta);
    if (nativa.isEmpty()) return false;
    if (!QFileInfo(nativa).isDir()) return true;
    // rmdir does not remove a folder that still has contents. Its result is ignored because the
    // test below tells whether the folder is gone.
    QDir().rmdir(nativa);
    return !QFileInfo(nativa).isDir();
}

void clsProcesadorTareas::QuitarAtributos(const QString& fichero) { ZNG_FIC::booQuitarAtributos(fichero); }

bool clsProcesadorTareas::booEliminarFichero(const QString& fichero) {
    // Only the file of exactly this name goes.
    const QString nativa = platform::nativeTargetPath(fichero);
    if (nativa.isEmpty()) return false;
    // A folder of this name is not a file either, so it is left alone and the task counts as done.
    if (!QFileInfo(nativa).isFile()) return true;
    QuitarAtributos(fichero);
    QFile::remove(nativa);
    return !QFileInfo(nativa).exists();
}

bool clsProcesadorTareas::booEliminarCarpetaSimple(const QString& carpeta) {
    if (!ZNG_FIC::booExisteCarpeta(carpeta)) return true;
    vb::Collection subcarpetas;
    ZNG_FIC::booObtenerListaCarpetas(carpeta, subcarpetas, 1);
    // Decided before any file is deleted, so a folder with subfolders keeps all its contents and
    // its task stays pending.
    if (subcarpetas.Count() > 0) return false;
    vb::Collection ficheros;
    ZNG_FIC::booObtenerListaArchivos(carpeta, QStringLiteral("*.*"), ficheros, false);
    for (int i = 1; i <= ficheros.Count(); ++i) {
        // Stops at the first file that will not go. Those already deleted stay deleted, and the
        // next attempt carries on with the rest.
        if (!booEliminarFichero(ZNG_FIC::strComponerRuta(carpeta, ficheros.Text(i)))) return false;
    }
    return booEliminarCarpetaVacia(carpeta);
}

bool clsProcesadorTareas::booOLC_WZSE(const QString& p_strCarpeta, vb::Collection& p_Lista) {
    // Emptied before the folder is looked at, so an error cannot leave names from an earlier call
    // in the list.
    ZNG_COL::VaciarColeccion(p_Lista);
    vb::Trap trap(QStringLiteral("Funciones generales de colecciones:Obtener lista carpetas"));
    trap.step([&] {
        const QDir dir(platform::nativePath(p_strCarpeta));
        if (!dir.exists()) throw vb::Error(vb::errPathNotFound);
        // Gives bare names, hidden folders included, which the caller must join to the folder:
        // "WZSE0.TMP" matches, "WZSE0.TXT" does not.
        const QStringList nombres =
            dir.entryList({QStringLiteral("WZSE*.TMP")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QString& nombre : nombres) p_Lista.Add(vb::Variant(nombre));
    });
    return trap.ok();
}

void clsProcesadorTareas::ProcesarCarpetasWZSE() {
    vb::Trap trap(QStringLiteral("ProcesarCarpetasWZSE"));
    trap.step([&] {
        // The installer's folders are in the system's temporary folder, not
        // in this run's own.
        const QString temporal = platform::Folders::systemTemp();
        if (temporal.isEmpty() || !ZNG_FIC::booExisteCarpeta(temporal)) return;
        vb::Collection lista;
        if (!booOLC_WZSE(temporal, lista) || lista.Count() == 0) return;
        QStringList vacias;
        for (int i = 1; i <= lista.Count(); ++i) {
            const QString carpeta = ZNG_FIC::strComponerRuta(temporal, lista.Text(i));
            // Only the empty ones are counted in the question: with five folders found and two of
            // them empty, it asks about 2.
            if (ZNG_FIC::booCarpetaVacia(carpeta)) vacias << carpeta;
        }
        if (vacias.isEmpty()) return;
        const QString pregunta = Textos::strTexto(Textos::kInsCarpetasWZSE1) + QString::number(vacias.size()) +
                                 Textos::strTexto(Textos::kInsCarpetasWZSE2);
        if (ui::msgBox(pregunta, ui::Icon::Question, ui::Buttons::YesNo, QStringLiteral("Valdriako Zenvora")) !=
            ui::Answer::Yes)
            return;
        // A folder that received a file while the question was open stays, because
        // booEliminarCarpetaVacia relies on rmdir.
        for (const QString& carpeta : vacias) booEliminarCarpetaVacia(carpeta);
    });
}

void clsProcesadorTareas::ACTZNV_RegistrarBorradoCarpetaEjecucion(const QString& p_strCarpetaPrograma) {
    // Errors are silent; a line the disk refuses is taken back off, and a
    // link at the file's name is never written through.
    platform::SaveFile f(
        platform::nativeTargetPath(ZNG_FIC::strComponerRuta(p_strCarpetaPrograma, kFicheroTareas)));
    // Append mode keeps the tasks already waiting there. The file belongs to p_strCarpetaPrograma,
    // while the folder written in the task is that of the program now running.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write(platform::toCp1252(QStringLiteral("DELETE_EMPTY_FOLDER|") + platform::Folders::program() +
                               QStringLiteral("\r\n")));
    f.commit();
}

}  // namespace install
