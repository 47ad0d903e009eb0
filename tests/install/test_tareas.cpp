// Pending tasks of the program folder's PROG_TASKS.TXT.
#include "InstalacionFixture.h"
#include "filing/RegistroPresentacionEnCurso.h"
#include "install/clsProcesadorTareas.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"

#include <cerrno>

namespace {

// Gives the tests one way to write a task file, run it and read back what the run left. The
// folders (programa, temporal, fuera), the configuration folder and the message sink are used here
// without being declared: they come from InstalacionFixture.
class Tareas : public InstalacionFixture {
protected:
    QString FicheroTareas() const { return programa + QStringLiteral("/PROG_TASKS.TXT"); }
    // Writes the task file (the marks @P, @T and @F stand for the program,
    // temporary and outside folders), runs it, and answers what is left.
    QByteArray Procesar(const QByteArray& lineas) {
        // The file is written afresh on each call, so lines left by an earlier run do not mix with
        // the new ones.
        Escribir(FicheroTareas(), Sustituir(lineas));
        install::clsProcesadorTareas().PA_ProcesarTareasPendientes();
        // The marker tells a removed file from one left empty, which would read as an empty array.
        // It holds none of the three marks, so it passes through Sustituir unchanged and can stand
        // in the tables of expected results.
        return Existe(FicheroTareas()) ? Leer(FicheroTareas()) : QByteArray("<borrado>");
    }
    // Takes its argument by value because replace() edits in place. Tasks, expected remains and
    // expected paths all go through it, so "@P/a.txt" means the same file on both sides of a
    // comparison.
    QByteArray Sustituir(QByteArray texto) const {
        return texto.replace("@P", programa.toUtf8()).replace("@T", temporal.toUtf8()).replace("@F", fuera.toUtf8());
    }
};

// The rule under test: a task that is done, has nothing left to do or is of an unknown type loses
// its line. A task that fails keeps its line for the next run, and the tasks after it are still
// tried.
TEST_F(Tareas, CadaTareaSeHaceOQuedaParaLaProxima) {
    // In "primera falla" the folder llena holds x.txt, so it is not empty and its line stays,
    // while a.txt is deleted and its line goes. In "carpeta con subcarpeta" f1.txt must survive
    // too: the folder is refused before any of its files is touched.
    struct Caso {
        const char* nombre;
        QByteArray tareas;
        QByteArray quedan;  // "<borrado>" when the file goes
        QStringList existen;
        QStringList noExisten;
    } casos[] = {
        {"fichero ya borrado", "DELETE_FILE|@P/no_esta.txt\r\n", "<borrado>", {}, {}},
        {"tipo en minusculas y blancos", "  delete_file | @P/a.txt | extra \r\n", "<borrado>", {}, {"@P/a.txt"}},
        {"solo lectura", "DELETE_FILE|@P/ro.txt\r\n", "<borrado>", {}, {"@P/ro.txt"}},
        {"primera falla", "DELETE_EMPTY_FOLDER|@P/llena\r\nDELETE_FILE|@P/a.txt\r\n",
         "DELETE_EMPTY_FOLDER|@P/llena\r\n", {"@P/llena/x.txt"}, {"@P/a.txt"}},
        {"carpeta con subcarpeta", "DELETE_SIMPLE_FOLDER|@P/arbol\r\n", "DELETE_SIMPLE_FOLDER|@P/arbol\r\n",
         {"@P/arbol/f1.txt", "@P/arbol/sub"}, {}},
        {"carpeta simple", "DELETE_SIMPLE_FOLDER|@P/llena\r\n", "<borrado>", {}, {"@P/llena"}},
        {"lineas en blanco y tipos desconocidos", "   \r\nCOPY_FILE|@P/a.txt\r\n\r\n", "<borrado>", {"@P/a.txt"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cases delete files and may leave a task file behind, so the whole program folder is
        // rebuilt for each one.
        QDir(programa).removeRecursively();
        QDir().mkpath(programa);
        Escribir(programa + QStringLiteral("/a.txt"), "a");
        Escribir(programa + QStringLiteral("/ro.txt"), "r");
        // Owner read-only: the processor has to delete the file all the same. The folder was
        // emptied just before, so Escribir creates this file instead of opening an earlier
        // read-only copy.
        QFile::setPermissions(programa + QStringLiteral("/ro.txt"), QFile::ReadOwner);
        Escribir(programa + QStringLiteral("/llena/x.txt"), "x");
        Escribir(programa + QStringLiteral("/arbol/f1.txt"), "1");
        QDir().mkpath(programa + QStringLiteral("/arbol/sub"));
        EXPECT_EQ(Procesar(c.tareas), Sustituir(c.quedan));
        for (const QString& e : c.existen) EXPECT_TRUE(Existe(QString::fromUtf8(Sustituir(e.toUtf8())))) << e.toStdString();
        for (const QString& e : c.noExisten) EXPECT_FALSE(Existe(QString::fromUtf8(Sustituir(e.toUtf8())))) << e.toStdString();
        // Failed deletions and unknown types are silent; the only trace of a failure is the line
        // that stays.
        EXPECT_EQ(sink.count(), 0);
    }
}

// A refused path differs from a failed task: it is reported with a box and its line is dropped,
// since trying it again could not help.
TEST_F(Tareas, RutasFueraDeLasCarpetasDelProgramaSeRechazan) {
    Escribir(fuera + QStringLiteral("/victima.txt"), "v");
    QDir().mkpath(fuera + QStringLiteral("/vacia"));
    // A link inside the program folder that leads out of it. Seen as text the path is inside, so
    // the check has to look at where the path really ends.
    QFile::link(fuera, programa + QStringLiteral("/enlace"));
    // Four ways out: an absolute path elsewhere, a climb with "..", a path through the link, and a
    // relative path.
    const QStringList rutas{fuera + QStringLiteral("/victima.txt"),
                            programa + QStringLiteral("/../fuera/victima.txt"),
                            programa + QStringLiteral("/enlace/victima.txt"),
                            QStringLiteral("fuera/victima.txt")};
    for (const QString& ruta : rutas) {
        SCOPED_TRACE(ruta.toStdString());
        sink.clear();
        // The second line repeats the check for a folder task and shows that a refusal does not
        // stop the run: two lines, two boxes.
        const QByteArray tareas = "DELETE_FILE|" + ruta.toUtf8() + "\r\nDELETE_EMPTY_FOLDER|@F/vacia\r\n";
        EXPECT_EQ(Procesar(tareas), QByteArray("<borrado>"));  // refused lines leave the file
        EXPECT_TRUE(Existe(fuera + QStringLiteral("/victima.txt")));
        EXPECT_TRUE(Existe(fuera + QStringLiteral("/vacia")));
        // ASSERT, because the next lines index the list of boxes.
        ASSERT_EQ(sink.count(), 2);
        EXPECT_EQ(sink.boxes()[0].shownTitle(), QStringLiteral("PA_ProcesarTareasPendientes"));
        EXPECT_EQ(sink.boxes()[0].text,
                  QStringLiteral("Tarea pendiente rechazada: la ruta está fuera de las carpetas del programa: ") + ruta);
    }
    // The temporary folder and the configuration folder are the program's own.
    Escribir(temporal + QStringLiteral("/t.txt"), "t");
    Escribir(config.path() + QStringLiteral("/c.txt"), "c");
    sink.clear();
    // All three accepted places are exercised by this test's paths or its neighbours'; here
    // "C:\c.txt" is resolved to c.txt in the configuration folder, as the check on config.path()
    // below shows.
    EXPECT_EQ(Procesar("DELETE_FILE|@T/t.txt\r\nDELETE_FILE|C:\\c.txt\r\n"), QByteArray("<borrado>"));
    EXPECT_FALSE(Existe(temporal + QStringLiteral("/t.txt")));
    EXPECT_FALSE(Existe(config.path() + QStringLiteral("/c.txt")));
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(Tareas, CarpetasTemporalesDeInstalacion) {
    // "No" goes first and leaves the folders in place; "Yes" then finds them again, as mkpath also
    // succeeds on a folder that exists.
    for (ui::Answer respuesta : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(int(respuesta));
        sink.clear();
        // Three of these four count: the name is matched whatever its case, so wzse1.tmp is in,
        // and OTRA.TMP is out.
        for (const char* d : {"WZSE0.TMP", "wzse1.tmp", "WZSE2.TMP", "OTRA.TMP"}) QDir(temporal).mkpath(QString::fromLatin1(d));
        // WZSE3.TMP is not empty and WZSE4.TMP is a file, so neither adds to the 3 in the
        // question.
        Escribir(temporal + QStringLiteral("/WZSE3.TMP/resto.bin"), "r");
        Escribir(temporal + QStringLiteral("/WZSE4.TMP"), "un fichero, no una carpeta");
        sink.answer(respuesta);
        // The task line goes with either answer, so a user who says "No" is not asked again by the
        // same line.
        EXPECT_EQ(Procesar("DELETE_WZSE_FOLDERS\r\n"), QByteArray("<borrado>"));
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, QStringLiteral("¿Desea eliminar las 3 carpetas temporales vacías creadas en el proceso "
                                                   "de instalación?"));
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Valdriako Zenvora"));
        EXPECT_EQ(sink.last().icon, ui::Icon::Question);
        const bool quedan = respuesta == ui::Answer::No;
        EXPECT_EQ(Existe(temporal + QStringLiteral("/WZSE0.TMP")), quedan);
        EXPECT_EQ(Existe(temporal + QStringLiteral("/wzse1.tmp")), quedan);
        EXPECT_TRUE(Existe(temporal + QStringLiteral("/WZSE3.TMP/resto.bin")));
        EXPECT_TRUE(Existe(temporal + QStringLiteral("/OTRA.TMP")));
    }
}

// The program runs in a temporary folder of its own (TMPDIR points into it
// from its first step on): the installation's folders and the paths of the
// tasks are still those of the system's temporary folder it was made in.
TEST_F(Tareas, CarpetaTemporalDelSistemaConLaEjecucionEnLaSuya) {
    // Made before the run gets its own temporary folder, so they lie in the system's one.
    for (const char* d : {"WZSE0.TMP", "WZSE1.TMP"}) QDir(temporal).mkpath(QString::fromLatin1(d));
    Escribir(temporal + QStringLiteral("/instalador.log"), "l");
    model::CarpetaTemporalEnCurso enCurso;
    ASSERT_TRUE(enCurso.booIniciar());
    // Checks that the two folders really differ by now; if they were the same, the rest of the
    // test would prove nothing.
    ASSERT_NE(QFileInfo(platform::Folders::temp()).absoluteFilePath(), QFileInfo(temporal).absoluteFilePath());
    sink.answer(ui::Answer::Yes);
    EXPECT_EQ(Procesar("DELETE_FILE|@T/instalador.log\r\nDELETE_WZSE_FOLDERS\r\n"), QByteArray("<borrado>"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("¿Desea eliminar las 2 carpetas temporales vacías creadas en el proceso "
                                               "de instalación?"));
    EXPECT_FALSE(Existe(temporal + QStringLiteral("/instalador.log")));
    EXPECT_FALSE(Existe(temporal + QStringLiteral("/WZSE0.TMP")));
    EXPECT_FALSE(Existe(temporal + QStringLiteral("/WZSE1.TMP")));
    // Cleaning the system's temporary folder must not take away the folder the run is working in.
    EXPECT_TRUE(QFileInfo(enCurso.strCarpeta()).isDir());
    enCurso.Terminar();
    // Back in the system's temporary folder: the same folder.
    EXPECT_EQ(platform::Folders::systemTemp(), platform::Folders::temp());
}

// The tasks left are written back as every file is: a write the disk
// refuses leaves the task file as it was and says which file and why, in the
// box of the task run; a link planted at its name is not written through.
TEST_F(Tareas, LasTareasQueQuedanSeGrabanEnteras) {
    using platform::SaveFile;
    // The first task fails because llena is not empty and the second succeeds, so the run has to
    // write back a shorter file. That write is the one made to fail.
    const QByteArray tareas = Sustituir("DELETE_EMPTY_FOLDER|@P/llena\r\nDELETE_FILE|@P/a.txt\r\n");
    // Each case pairs the step that fails and its errno with the cause the user must see: ENOSPC
    // gives DiscoLleno, whether on writing or on synchronising, and EROFS gives SoloLectura.
    const struct {
        const char* nombre;
        platform::Causa causa;
        SaveFile::Simulacion simulacion;
    } casos[] = {
        {"disco lleno",
         platform::Causa::DiscoLleno,
         {SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/PROG_TASKS.TXT")}},
        {"fallo al sincronizar",
         platform::Causa::DiscoLleno,
         {SaveFile::Paso::Sincronizar, ENOSPC, 0, QStringLiteral("/PROG_TASKS.TXT")}},
        {"solo lectura",
         platform::Causa::SoloLectura,
         {SaveFile::Paso::Abrir, EROFS, 0, QStringLiteral("/PROG_TASKS.TXT")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sink.clear();
        Escribir(programa + QStringLiteral("/a.txt"), "a");
        Escribir(programa + QStringLiteral("/llena/x.txt"), "x");
        Escribir(FicheroTareas(), tareas);
        // Set after the task file is written and removed right after the run, so that the failure
        // falls within the run alone.
        SaveFile::Simular(c.simulacion);
        install::clsProcesadorTareas().PA_ProcesarTareasPendientes();
        SaveFile::QuitarSimulacion();
        // Both lines are still there, though a.txt is already deleted. That does no harm: on the
        // next run a file already gone counts as done.
        EXPECT_EQ(Leer(FicheroTareas()), tareas);
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("PA_ProcesarTareasPendientes"));
        EXPECT_EQ(sink.last().text, platform::strCausa(c.causa, FicheroTareas()));
    }
    // A link at the file's name in a program folder that others can write.
    sink.clear();
    Escribir(fuera + QStringLiteral("/suyo.txt"), Sustituir("DELETE_EMPTY_FOLDER|@P/llena\r\n"));
    // The real file has to go first, as QFile::link does not replace an existing one.
    QFile::remove(FicheroTareas());
    ASSERT_TRUE(QFile::link(fuera + QStringLiteral("/suyo.txt"), FicheroTareas()));
    QFile::setPermissions(programa, QFile::permissions(programa) | QFile::WriteOther | QFile::ExeOther);
    Escribir(programa + QStringLiteral("/llena/otro.txt"), "x");
    install::clsProcesadorTareas().PA_ProcesarTareasPendientes();
    // Neither the target nor the link may change: a save that put a new file at this name would
    // leave a plain file where the link was.
    EXPECT_EQ(Leer(fuera + QStringLiteral("/suyo.txt")), Sustituir("DELETE_EMPTY_FOLDER|@P/llena\r\n"));
    EXPECT_TRUE(QFileInfo(FicheroTareas()).isSymLink());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, platform::strCausa(platform::Causa::Enlace, FicheroTareas()));
}

// Registers the running program's folder in the task file of another program, so that the other
// one removes it once it is empty.
TEST_F(Tareas, RegistroDelBorradoEnOtroPrograma) {
    const QString otro = tmp.filePath(QStringLiteral("otro"));
    QDir().mkpath(otro);
    Escribir(otro + QStringLiteral("/PROG_TASKS.TXT"), "DELETE_FILE|x\r\n");
    // The new line is added after those already present; a task registered earlier must not be
    // lost.
    install::clsProcesadorTareas().ACTZNV_RegistrarBorradoCarpetaEjecucion(otro);
    EXPECT_EQ(Leer(otro + QStringLiteral("/PROG_TASKS.TXT")),
              "DELETE_FILE|x\r\nDELETE_EMPTY_FOLDER|" + programa.toUtf8() + "\r\n");
    // A folder that cannot hold the file: silent.
    install::clsProcesadorTareas().ACTZNV_RegistrarBorradoCarpetaEjecucion(tmp.filePath(QStringLiteral("no/existe")));
    EXPECT_EQ(sink.count(), 0);
}

}  // namespace
