// The output copy to a folder or to the legacy diskette drives.
#include "ClsGestorErrores.h"
#include "Entorno.h"
#include "F_SELECDIRECT.h"
#include "clsFicherosSalida.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using printsupport::clsFicherosSalida;
using namespace Qt::Literals::StringLiterals;

namespace {

// Common ground for the copy tests: recorded boxes, a temporary folder, the messages loaded from
// the rules database, and a ready copy object for each scenario.
class Salida : public ::testing::Test {
protected:
    void SetUp() override {
        db = pstest::reglas();
        mensajes = std::make_shared<printsupport::clsGestorMensajes>();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use the
        // messages without checking them.
        ASSERT_TRUE(mensajes->booCargarMensajes(*db, "MI_MENSAJES"));
        disco = dir.filePath("disco.tmp");
    }
    // Writes the disk file afresh and returns a copy object ready to run. It may be called again
    // within a test: a successful copy removes the disk file, and each call replaces both registro
    // and progreso.
    clsFicherosSalida nueva(const QByteArray& contenido) {
        pstest::escribir(disco, contenido);
        // Owned by the progress manager created just below; the fixture keeps a plain pointer to
        // read the steps.
        registro = new printsupport::RegistroProgreso;
        clsFicherosSalida s;
        s.GestorMensajes = mensajes;
        progreso = std::make_shared<printsupport::clsGestorProgreso>(
            std::unique_ptr<printsupport::VistaProgreso>(registro));
        s.GestorProgreso = progreso;
        s.GestorErrores = std::make_shared<printsupport::ClsGestorErrores>();
        s.strFicheroDisco = disco;
        s.strFicheroSalida = "RT2011";
        s.strIdioma = "C";
        return s;
    }

    ui::RecordingSink cajas;
    // Declared after cajas because it refers to it: members are destroyed in reverse order, so the
    // sink outlives its registration.
    ui::ScopedSink ambito{cajas};
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
    std::shared_ptr<printsupport::clsGestorMensajes> mensajes;
    QString disco;
    // Valid while progreso holds the manager that owns it.
    printsupport::RegistroProgreso* registro = nullptr;
    // The copy lets go of its progress manager; the test keeps it.
    std::shared_ptr<printsupport::clsGestorProgreso> progreso;
};

TEST_F(Salida, CopiaEnteraAUnaCarpetaYPasoDeProgreso) {
    QDir(dir.path()).mkdir("destino");
    const QString destino = dir.filePath("destino");
    auto s = nueva("registros\r\n");
    // A file of the same name is already there and has to be replaced by the copy.
    pstest::escribir(destino + "/RT2011", "anterior");
    ASSERT_TRUE(s.booMostrar(destino, nullptr, false));
    EXPECT_TRUE(s.BooAceptar);
    EXPECT_EQ(pstest::leer(destino + "/RT2011"), QByteArray("registros\r\n"));
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList({"RT2011"})) << "no temporary name is left";
    EXPECT_FALSE(QFile::exists(disco)) << "the disk file goes once copied";
    EXPECT_EQ(s.strRutaSoporte, destino);
    // The steps are gathered as a list because the test asks that certain texts appear, not in
    // what order.
    QStringList pasos;
    for (const auto& p : registro->pasos) pasos << p.texto;
    EXPECT_TRUE(pasos.contains("100%"));
    EXPECT_TRUE(pasos.contains(mensajes->strMensaje("300", "MEN", "C")));
    EXPECT_TRUE(pasos.contains(destino + "/RT2011"));
    EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
}

TEST_F(Salida, NombresNumerados) {
    QDir(dir.path()).mkdir("d");
    const QString destino = dir.filePath("d");
    // Numbers 1 and 2 are taken, so the copy must choose 3: the base name, an E and six digits.
    pstest::escribir(destino + "/OUTE000001", "1");
    pstest::escribir(destino + "/OUTE000002", "2");
    auto s = nueva("nuevo");
    s.strFicheroSalida = "OUT";
    ASSERT_TRUE(s.booMostrar(destino, nullptr, true));
    // The chosen name is written back into the object, where the caller can find it.
    EXPECT_EQ(s.strFicheroSalida, "OUTE000003");
    EXPECT_EQ(pstest::leer(destino + "/OUTE000003"), QByteArray("nuevo"));
    EXPECT_EQ(pstest::leer(destino + "/OUTE000001"), QByteArray("1"));
}

TEST_F(Salida, DisqueteDemasiadoGrandeEsErrorGrave) {
    // One byte over the diskette size, the smallest file that has to be refused.
    auto s = nueva(QByteArray(clsFicherosSalida::kTamanoDisquete + 1, 'x'));
    vb::Collection errores;
    EXPECT_FALSE(s.booMostrar("a", &errores, false));
    // BooAceptar tells that the user did not cancel, not that the copy worked; here it is True
    // while the result is False.
    EXPECT_TRUE(s.BooAceptar);
    // The bare letter "a" is turned into the drive name "A:".
    EXPECT_EQ(s.strRutaSoporte, "A:");
    // As a collection was passed, the failure arrives there as an entry with code, type and
    // description.
    ASSERT_EQ(errores.Count(), 1);
    EXPECT_EQ(errores.Sub(1)->Text("CODIGO"), "308");
    EXPECT_EQ(errores.Sub(1)->Text("TIPO"), "GRV");
    EXPECT_EQ(errores.Sub(1)->Text("DESCRIPCION"), mensajes->strMensaje("308", "GRV", "C"));
    EXPECT_TRUE(QFile::exists(disco)) << "a refused copy keeps the disk file";
    EXPECT_EQ(cajas.count(), 0) << "never shown in a box";
}

TEST_F(Salida, DisqueteDeTamanoJustoPideElDisco) {
    // Exactly the diskette size still fits, so the run gets as far as asking for the disk.
    auto s = nueva(QByteArray(clsFicherosSalida::kTamanoDisquete, 'x'));
    s.strIdioma = "E";
    // Answers are queued before the call, since the box comes up inside it.
    cajas.answer(ui::Answer::Cancel);
    EXPECT_FALSE(s.booMostrar("B:", nullptr, false));
    ASSERT_EQ(cajas.count(), 1);
    EXPECT_EQ(cajas.last().text, "Sar ezazu disko unitatean:B:");
    EXPECT_EQ(cajas.last().shownTitle(), "Atención...");
    EXPECT_FALSE(s.BooAceptar);
}

TEST_F(Salida, CarpetaInexistenteOfreceReintentar) {
    auto s = nueva("x");
    const QString destino = dir.filePath("no/existe");
    // The answers are used in order: Retry checks the folder again and brings a second box, Cancel
    // ends the run. Hence two boxes below.
    cajas.answer(ui::Answer::Retry);
    cajas.answer(ui::Answer::Cancel);
    EXPECT_FALSE(s.booMostrar(destino, nullptr, false));
    ASSERT_EQ(cajas.count(), 2);
    EXPECT_EQ(cajas.last().text, mensajes->strMensaje("307", "MEN", "C") + ": " + destino);
    EXPECT_EQ(cajas.last().buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(cajas.last().shownTitle(), "Generar Ficheros");
    EXPECT_FALSE(s.BooAceptar);
    EXPECT_TRUE(QFile::exists(disco));
}

TEST_F(Salida, DestinoDeSoloLecturaSeInforma) {
    // /proc takes no files, whoever runs the test: for a user its folder may
    // not be written; root is refused by the file system itself. The box
    // tells why in the program's words (Spanish until the run sets its
    // language; the Basque ones are checked with the windows), naming the
    // folder or the target, not in the system's own words.
    const bool root = ::geteuid() == 0;
    auto s = nueva("x");
    EXPECT_FALSE(s.booMostrar("/proc", nullptr, false));
    // One box and no offer to retry, unlike the folder that does not exist.
    ASSERT_EQ(cajas.count(), 1);
    EXPECT_EQ(cajas.last().shownTitle(), "Generar Ficheros");
    EXPECT_EQ(cajas.last().icon, ui::Icon::Information);
    EXPECT_EQ(cajas.last().text.toStdString(),
              root ? "Error del disco al leer o grabar «/proc/RT2011»."
                   : "La carpeta «/proc» es de solo lectura: no se puede grabar en ella.");
    EXPECT_TRUE(QFile::exists(disco));
    // A folder of the user's own that it may not write (modes do not bind root).
    if (!root) {
        QDir(dir.path()).mkdir("cerrada");
        const QString cerrada = dir.filePath("cerrada");
        // Read and enter, but not write: the folder exists and can be looked into, so it is the
        // missing write permission that has to be noticed.
        ASSERT_TRUE(QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::ExeOwner));
        cajas.clear();
        auto c = nueva("x");
        EXPECT_FALSE(c.booMostrar(cerrada, nullptr, false));
        ASSERT_EQ(cajas.count(), 1);
        EXPECT_EQ(cajas.last().text.toStdString(),
                  (u"La carpeta «"_s + cerrada + u"» es de solo lectura: no se puede grabar en ella."_s).toStdString());
        EXPECT_TRUE(QFile::exists(disco));
        // The refusal must come without leaving even a partial file behind.
        EXPECT_TRUE(QDir(cerrada).isEmpty());
        QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(Salida, DialogoAceptadoOCancelado) {
    QDir(dir.path()).mkdir("elegida");
    // Puts a function in place of the dialog and keeps the earlier one. The setting is static, so
    // it has to be put back at the end or later tests would get this one.
    auto antes = clsFicherosSalida::setMostrarDialogo([&](printsupport::F_SELECDIRECT& d) {
        d.strArchivoDefecto = dir.filePath("elegida");
        // The default folder is set before the form loads, and accepting comes last, as it would
        // with a user.
        d.Form_Load();
        d.CmdAceptar_Click();
    });
    auto s = nueva("datos");
    // An empty destination is what brings up the dialog.
    ASSERT_TRUE(s.booMostrar("", nullptr, false));
    EXPECT_TRUE(s.BooAceptar);
    EXPECT_EQ(pstest::leer(dir.filePath("elegida/RT2011")), QByteArray("datos"));
    clsFicherosSalida::setMostrarDialogo([](printsupport::F_SELECDIRECT& d) { d.CmdCancelar_Click(); });
    auto c = nueva("datos");
    // Cancelling gives True with BooAceptar False, so a caller has to look at both to know whether
    // a file was written.
    EXPECT_TRUE(c.booMostrar("", nullptr, false)) << "a cancelled dialog is no error";
    EXPECT_FALSE(c.BooAceptar);
    EXPECT_TRUE(QFile::exists(disco));
    clsFicherosSalida::setMostrarDialogo(antes);
}

// The folder dialog and the retry box come up while the run shows its wait
// cursor: the user chooses with the normal pointer, and the wait comes back.
class CajasConPuntero : public ui::RecordingSink {
public:
    // Notes the pointer at the moment the box appears, then leaves the answer to the base class.
    // With no override cursor set, the arrow stands for the normal pointer.
    ui::Answer show(const ui::MessageBox& box) override {
        punteros.push_back(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                            : Qt::ArrowCursor);
        return ui::RecordingSink::show(box);
    }
    std::vector<Qt::CursorShape> punteros;
};

TEST_F(Salida, SeEligeConElPunteroNormal) {
    QDir(dir.path()).mkdir("elegida");
    std::vector<Qt::CursorShape> enDialogo;
    auto antes = clsFicherosSalida::setMostrarDialogo([&](printsupport::F_SELECDIRECT& d) {
        enDialogo.push_back(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                             : Qt::ArrowCursor);
        d.strArchivoDefecto = dir.filePath("elegida");
        d.Form_Load();
        d.CmdAceptar_Click();
    });
    auto s = nueva("datos");
    // Showing the progress sets the wait cursor; the checks below make sure of it, or the arrow
    // seen in the dialog would prove nothing.
    progreso->Mostrar();
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    ASSERT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ASSERT_TRUE(s.booMostrar("", nullptr, false));
    ASSERT_EQ(enDialogo.size(), 1u);
    EXPECT_EQ(enDialogo[0], Qt::ArrowCursor);
    // The wait has to be back once the dialog closes, and the pointer is checked before it is used
    // because it is null without an override.
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    clsFicherosSalida::setMostrarDialogo(antes);

    CajasConPuntero reintento;
    // From here to the end of the test the boxes go to this sink instead of the fixture's.
    ui::ScopedSink ambitoReintento(reintento);
    reintento.answer(ui::Answer::Retry);
    reintento.answer(ui::Answer::Cancel);
    auto r = nueva("x");
    progreso->Mostrar();
    EXPECT_FALSE(r.booMostrar(dir.filePath("no/existe"), nullptr, false));
    // Both boxes need the arrow, the one after Retry too, so the pointer must be right each time a
    // box comes up.
    EXPECT_EQ(reintento.punteros, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The copy object still exists here. The wait ends because the copy has let go of the manager
    // and the test held the last reference.
    progreso.reset();
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "the run's wait ends with its progress window";
}

}  // namespace
