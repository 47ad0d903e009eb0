// The application settings dialog: what it reads, what it writes, what it refuses.
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "SoloLectura.h"
#include "TestSupport.h"
#include "F_APP_PARAM.h"
#include "B_API.h"
#include "ZNG_FINI.h"
#include "clsGesMsgDll.h"
#include "clsGesParamApp.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <optional>

using namespace general;

namespace {

// Asking with "<ninguno>" as the default lets a test tell a key that was never written from one
// written empty, which reads back as "". The reader also trims outer blanks, so the stored text
// has to be checked another way.
QString leer(const QString& ini, const QString& sec, const QString& clave) {
    return ZNG_FINI::strLeerValorIni(vb::Variant(ini), sec, clave, QStringLiteral("<ninguno>"));
}

// ASSERT_TRUE leaves just this helper when the file cannot be opened; the calling test goes on.
// The data reaches the disk when f is destroyed on return, so the caller may read the file
// straight away.
void escribir(const QString& ruta, const QByteArray& texto) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// The order of the members matters. ini is built from dir, and dlg keeps a plain pointer to msg,
// so dlg comes last in order to be destroyed first; the temporary folder goes after both.
struct Entorno {
    QTemporaryDir dir;
    QString ini = dir.filePath("TDQ73_2011.INI");
    clsGesMsgDll msg;
    std::unique_ptr<F_APP_PARAM> dlg;
    // A null QByteArray leaves the INI uncreated, while "" is empty but not null and creates an
    // empty file. The language, texts and paths are all set before Form_Load, which fills the
    // controls from them and from the INI.
    void abrir(const QByteArray& contenido, const QString& idioma = "C") {
        if (!contenido.isNull()) escribir(ini, contenido);
        msg.strIdioma = idioma;
        clsGesParamApp::CargarMensajes(msg);
        dlg = std::make_unique<F_APP_PARAM>();
        dlg->objGesMsg = &msg;
        dlg->strIni = ini;
        // Neither folder is created by the tests. What the network check uses of these two paths
        // is the file name, which it looks for inside the folder typed by the user.
        dlg->strBaseDatosRed = "/prog/TDQ73N11.MDB";
        dlg->strBaseDatosEscritura = "/trabajo/TDQ73W11.MDB";
        dlg->Form_Load();
    }
};

}  // namespace

// Accepting must write all five keys whether or not the user touched them: a key left out would
// read back as "<ninguno>" and fail the row. Each row loads an INI, may change some controls,
// presses cmd[0] and reads the file again.
TEST(DialogoAjustes, TablaDeClavesEscritas) {
    struct Caso {
        const char* nombre;
        QByteArray ini;
        std::function<void(F_APP_PARAM&)> cambiar;
        QStringList esperado;  // Automatica, Periodo, TipoInstalacion, CarpetaRed, Activa
    };
    // The rows show how values are normalised. Automatica=s comes back as "S" and " s " as "S";
    // Periodo=0 means no interval and is stored empty; missing keys become "N", "LOCAL" or empty.
    // A folder is kept even when the installation is local, so /x/y is not lost.
    const std::vector<Caso> casos = {
        {"sin secciones", QByteArray(""), {}, {"N", "", "LOCAL", "", "N"}},
        {"siempre con periodo 0", "[Actualizacion]\r\nAutomatica=s\r\nPeriodo=0\r\n", {}, {"S", "", "LOCAL", "", "N"}},
        {"cada 15 dias", "[Actualizacion]\r\nAutomatica=S\r\nPeriodo=15\r\n[CSA]\r\nActiva= s \r\n", {},
         {"S", "15", "LOCAL", "", "S"}},
        {"local guarda la carpeta tecleada", "[Instalacion]\r\nTipoInstalacion=LOCAL\r\nCarpetaRed=/x/y\r\n",
         [](F_APP_PARAM& d) { d.optComprobar[0]->setChecked(true); d.chkCSA->setChecked(true); },
         {"S", "", "LOCAL", "/x/y", "S"}},
        {"dias con texto", "", [](F_APP_PARAM& d) {
             // The three choices map to the keys like this: index 0 stores Automatica=S with an
             // empty Periodo, index 1 stores S with the number of days, and index 2 stands for N.
             d.optComprobar[1]->setChecked(true);
             // Leading digits count and the rest is dropped, so "7ab" is stored as 7. The test
             // does not call txtIntervalo_LostFocus, so accepting has to give the clean number
             // without that help.
             d.txtIntervalo->setText("7ab");
         },
         {"S", "7", "LOCAL", "", "N"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new sink for each row starts its count at zero. It is declared before the dialog's
        // holder, so it outlives the dialog and can still take any box shown while that is
        // destroyed.
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        Entorno e;
        e.abrir(c.ini);
        // Rows with {} hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (c.cambiar) c.cambiar(*e.dlg);
        e.dlg->cmd_Click(0);
        // One box is expected, the restart notice. This is an ASSERT because last() needs a box to
        // return; a failure here ends the test and the later rows do not run.
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, "Para que tengan efecto los cambios, debe reiniciar la aplicación");
        EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
        EXPECT_EQ(sink.last().shownTitle(), "Configuración de la aplicación");
        EXPECT_EQ(e.dlg->result(), QDialog::Accepted);
        // Read from the file and not from the controls, in the same order as esperado, so that one
        // comparison covers the row.
        const QStringList leido = {leer(e.ini, "Actualizacion", "Automatica"), leer(e.ini, "Actualizacion", "Periodo"),
                                   leer(e.ini, "Instalacion", "TipoInstalacion"),
                                   leer(e.ini, "Instalacion", "CarpetaRed"), leer(e.ini, "CSA", "Activa")};
        EXPECT_EQ(leido, c.esperado);
    }
}

// Periodo=20 is ignored because Automatica=N: the days field is left empty and disabled. "red "
// selects the network option in spite of its lower case and trailing blank.
TEST(DialogoAjustes, LecturaDelIni) {
    Entorno e;
    e.abrir("[Actualizacion]\r\nAutomatica=N\r\nPeriodo=20\r\n[Instalacion]\r\nTipoInstalacion=red \r\n");
    EXPECT_TRUE(e.dlg->optComprobar[2]->isChecked());
    EXPECT_TRUE(e.dlg->txtIntervalo->text().isEmpty());
    EXPECT_FALSE(e.dlg->txtIntervalo->isEnabled());
    EXPECT_TRUE(e.dlg->optTipoInstalacion[1]->isChecked());
    EXPECT_TRUE(e.dlg->txtCarpetaRed->isEnabled());
    EXPECT_TRUE(e.dlg->cmdCarpetaRed->isEnabled());
    EXPECT_EQ(e.dlg->lblArchivoConfiguracion->text(), e.ini);
    // Choosing the interval is enough to enable its field; the test calls no handler for it.
    e.dlg->optComprobar[1]->setChecked(true);
    EXPECT_TRUE(e.dlg->txtIntervalo->isEnabled());
    // "12x" keeps its leading digits, "abc" has none and becomes empty, and "0" becomes empty too
    // because an interval of zero days is not accepted.
    for (auto [entra, sale] : std::vector<std::pair<QString, QString>>{{"12x", "12"}, {"abc", ""}, {"0", ""}}) {
        e.dlg->txtIntervalo->setText(entra);
        // Setting the text from code moves no focus, so the handler is called by hand.
        e.dlg->txtIntervalo_LostFocus();
        EXPECT_EQ(e.dlg->txtIntervalo->text(), sale);
    }
}

// A period edited by hand beyond the long range: the reading's own box, and
// the rest of the file read as it stands.
TEST(DialogoAjustes, PeriodoDemasiadoGrande) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Entorno e;
    e.abrir("[Actualizacion]\r\nAutomatica=S\r\nPeriodo=99999999999\r\n[Instalacion]\r\nTipoInstalacion=RED\r\n"
            "CarpetaRed=/red\r\n");
    // 99999999999 is above 2147483647, the largest 32-bit Long. The overflow gives one box while
    // loading, under the title "Cargar", and does not stop the load.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), "Cargar");
    EXPECT_EQ(sink.last().text, vb::Error(vb::errOverflow).description());
    // With the period unusable, Automatica=S falls back to option 0 with no days, the same state
    // as an INI without Periodo.
    EXPECT_TRUE(e.dlg->optComprobar[0]->isChecked());
    EXPECT_TRUE(e.dlg->txtIntervalo->text().isEmpty());
    EXPECT_TRUE(e.dlg->optTipoInstalacion[1]->isChecked());
    EXPECT_EQ(e.dlg->txtCarpetaRed->text(), "/red");
}

// A refused accept shows one message, moves to the page with the field at fault, leaves the dialog
// open and writes nothing. red has just one of the two databases, and it is declared before casos
// because the last row captures it by reference and builds its message from it.
TEST(DialogoAjustes, AceptarRechazadoNoEscribe) {
    QTemporaryDir red;
    escribir(red.filePath("TDQ73W11.MDB"), "x");
    struct Caso {
        const char* nombre;
        std::function<void(F_APP_PARAM&)> cambiar;
        QString mensaje;
        int pagina;
    };
    // The network rows follow the order of the checks: an empty folder, then one that does not
    // exist, then one without the databases. Each row gets past the check before it and stops at
    // the next.
    const std::vector<Caso> casos = {
        {"dias vacios", [](F_APP_PARAM& d) { d.optComprobar[1]->setChecked(true); },
         "Debe introducir un número de días superior a Cero", 0},
        {"dias negativos", [](F_APP_PARAM& d) {
             // "-5" is a number but not above zero, so it gets the same refusal as an empty field.
             d.optComprobar[1]->setChecked(true);
             d.txtIntervalo->setText("-5");
         },
         "Debe introducir un número de días superior a Cero", 0},
        {"red sin carpeta", [](F_APP_PARAM& d) { d.optTipoInstalacion[1]->setChecked(true); },
         "Debe indicar la carpeta de Red de Instalación de la aplicación", 1},
        {"red carpeta inexistente", [](F_APP_PARAM& d) {
             d.optTipoInstalacion[1]->setChecked(true);
             d.txtCarpetaRed->setText("/no/existe/carpeta");
         },
         "No se encuentra la carpeta de Red", 1},
        {"red sin la base de red", [&](F_APP_PARAM& d) {
             // The message lists both expected paths although TDQ73W11.MDB is there; it is the
             // missing TDQ73N11.MDB that causes the refusal.
             d.optTipoInstalacion[1]->setChecked(true);
             d.txtCarpetaRed->setText(red.path());
         },
         "La carpeta de Red seleccionada no contiene una instalación en Red\n\nNo se han encontrado los archivos "
         "necesarios\n\n" + red.filePath("TDQ73N11.MDB") + "\n" + red.filePath("TDQ73W11.MDB"),
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        Entorno e;
        e.abrir("[CSA]\r\nActiva=S\r\n");
        // Asking for page 3 first makes the later check mean something: the refusal itself has to
        // bring up page 0 for the days or page 1 for the network folder.
        e.dlg->lblOpcion_Click(3);
        c.cambiar(*e.dlg);
        e.dlg->cmd_Click(0);
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, c.mensaje);
        EXPECT_EQ(e.dlg->intPagina(), c.pagina);
        EXPECT_NE(e.dlg->result(), QDialog::Accepted);
        // The INI was created without [Actualizacion], so any write by the refused accept would
        // show up here as a value.
        EXPECT_EQ(leer(e.ini, "Actualizacion", "Automatica"), "<ninguno>");
    }
}

// With both databases in the folder the network check passes, even though the typed path has two
// blanks before it and one after.
TEST(DialogoAjustes, RedValidaConBlancosEscribeLoTecleado) {
    QTemporaryDir red;
    escribir(red.filePath("TDQ73W11.MDB"), "x");
    escribir(red.filePath("TDQ73N11.MDB"), "x");
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Entorno e;
    e.abrir("");
    e.dlg->optTipoInstalacion[1]->setChecked(true);
    e.dlg->txtCarpetaRed->setText("  " + red.path() + " ");
    e.dlg->cmd_Click(0);
    EXPECT_EQ(e.dlg->result(), QDialog::Accepted);
    EXPECT_EQ(leer(e.ini, "Instalacion", "TipoInstalacion"), "RED");
    // The value is stored with its blanks (between quotes, so that it reads
    // back as typed); the program's reader of the setting trims them.
    QFile f(e.ini);
    f.open(QIODevice::ReadOnly);
    EXPECT_TRUE(f.readAll().contains(("CarpetaRed=\"  " + red.path() + " \"").toUtf8()));
    // The two readers differ on purpose in this test: IniFile::value removes the quotes and keeps
    // the blanks, which proves what was stored, while strLeerValorIni gives a path ready for use.
    EXPECT_EQ(platform::IniFile::value(e.ini, "Instalacion", "CarpetaRed"), "  " + red.path() + " ");
    EXPECT_EQ(leer(e.ini, "Instalacion", "CarpetaRed"), red.path());
}

// The dialog is built by hand here because booHabilitarCSA has to be set before Form_Load, and
// Entorno::abrir creates and loads it in one go.
TEST(DialogoAjustes, PaginaDeCopiaDeshabilitadaYBorradoDelArchivo) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Entorno e;
    QTemporaryDir d;
    const QString csa = d.filePath("csa.bak");
    escribir(csa, "datos");
    escribir(e.ini, ("[CSA]\r\nActiva=S\r\nArchivoCSA=" + csa + "\r\n").toUtf8());
    e.msg.strIdioma = "C";
    clsGesParamApp::CargarMensajes(e.msg);
    e.dlg = std::make_unique<F_APP_PARAM>();
    e.dlg->objGesMsg = &e.msg;
    e.dlg->strIni = e.ini;
    e.dlg->booHabilitarCSA = false;
    e.dlg->Form_Load();
    e.dlg->lblOpcion_Click(2);
    // The click on the disabled page is ignored and the dialog stays on page 0. The check box
    // behind that page is still loaded from the INI.
    EXPECT_EQ(e.dlg->intPagina(), 0);
    EXPECT_TRUE(e.dlg->chkCSA->isChecked());

    // Each answer is queued before the click that uses it. No gives one box and keeps the file;
    // Yes gives the question and then the notice, so the count is 1 + 2 = 3 and the notice is
    // boxes()[2].
    sink.answer(ui::Answer::No);
    e.dlg->cmdCSA_Click();
    EXPECT_TRUE(QFile::exists(csa));
    sink.answer(ui::Answer::Yes);
    e.dlg->cmdCSA_Click();
    EXPECT_FALSE(QFile::exists(csa));
    ASSERT_EQ(sink.count(), 3);
    EXPECT_EQ(sink.boxes()[2].text, "El archivo ya está eliminado");

    e.dlg->cmd_Click(0);
    // Accepting rewrites Activa from its check box, so a disabled page must still load its value
    // or the user's "S" would be lost here.
    EXPECT_EQ(leer(e.ini, "CSA", "Activa"), "S");
}

TEST(DialogoAjustes, CarpetaDeRedYArchivoDeConfiguracion) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Entorno e;
    // TipoInstalacion=RED enables the folder field and its button, and "E" makes the title of the
    // folder picker Basque.
    e.abrir("[Instalacion]\r\nTipoInstalacion=RED\r\n", "E");
    sink.answerFile("/elegida");
    e.dlg->cmdCarpetaRed_Click();
    ASSERT_EQ(sink.fileRequests().size(), 1u);
    EXPECT_EQ(sink.fileRequests()[0].title, "Karpeta aukeratu");
    // With no network folder stored, the picker starts in or below the folder of the INI. The
    // answer "/elegida" is copied to the field without checking that it exists; that is left for
    // accepting.
    EXPECT_TRUE(sink.fileRequests()[0].folder.startsWith(e.dir.path()));
    EXPECT_EQ(e.dlg->txtCarpetaRed->text(), "/elegida");

    QStringList abiertos;
    // The replacement records the path instead of opening anything on the desktop. It captures a
    // local list by reference, so the previous function must be put back before this test ends.
    auto anterior = B_API::setFuncionEscritorio([&](const B_API::PeticionEscritorio& p) {
        abiertos << p.strRuta;
        return true;
    });
    e.dlg->cmdArchivoConfiguracion_Click();
    B_API::setFuncionEscritorio(anterior);
    EXPECT_EQ(abiertos, QStringList{e.ini});
}

TEST(DialogoAjustes, TextosEnLosDosIdiomasYCaptura) {
    struct Caso {
        QString idioma, titulo, aceptar, cancelar, opcion;
    };
    for (const Caso& c : {Caso{"C", "Configuración de la aplicación", "&Aceptar", "&Cancelar", "Instalación en red"},
                          Caso{"E", "Aplikazioaren konfigurazioa", "&Onartu", "&Utzi", "Sareko instalazioa"}}) {
        clsGesParamApp gestor;
        // The checks run inside the callback, so without this flag the test would pass even if
        // Gestionar never called it.
        bool visto = false;
        gestor.mostrar = [&](F_APP_PARAM& d) {
            visto = true;
            EXPECT_EQ(d.windowTitle(), c.titulo);
            EXPECT_EQ(d.cmd[0]->text(), c.aceptar);
            EXPECT_EQ(d.cmd[1]->text(), c.cancelar);
            EXPECT_EQ(d.optTipoInstalacion[1]->text(), c.opcion);
            for (QLabel* l : d.findChildren<QLabel*>()) {
                EXPECT_FALSE(l->text().startsWith('$')) << l->text().toStdString();
            }
            EXPECT_TRUE(d.lblAplicacion->text().startsWith("TDQ73_2011.EXE\n"));
            // Gestionar receives 1, 2, 0 as the version numbers and the label ends in "v1.2", with
            // the final zero left out.
            EXPECT_TRUE(d.lblAplicacion->text().endsWith("     v1.2"));
            // QPixmap::save does not create folders. Its result is not checked, so a picture that
            // cannot be saved does not fail the test.
            QDir().mkpath(TDQ_PICTURES_DIR);
            for (int pagina : {0, 1}) {
                d.lblOpcion_Click(pagina);
                d.adjustSize();
                d.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/ajustes_%1_%2.png").arg(c.idioma).arg(pagina));
            }
        };
        QTemporaryDir dir;
        const QString exe = dir.filePath("TDQ73_2011.EXE");
        escribir(exe, "x");
        // The INI named here is never created, so this also opens the dialog on a file that does
        // not exist.
        gestor.Gestionar(c.idioma, dir.filePath("TDQ73_2011.INI"), "/w/TDQ73W11.MDB", "/n/TDQ73N11.MDB", exe, 1, 2, 0,
                         true);
        EXPECT_TRUE(visto);
    }
}

// A program installed for every user: the program folder and its INI cannot
// be written. The user's settings are saved without a box but the dialog's
// own, and the next opening shows them; the shipped INI is left as it was
// and still gives the settings the user did not change.
TEST(DialogoAjustes, CarpetaDelProgramaDeSoloLectura) {
    // Must come first: the user's copy of the settings is written below this temporary
    // configuration folder, not in the real one.
    testsupport::TempConfig config;
    QTemporaryDir programa;
    const QString ini = programa.filePath("TDQ73_2011.INI");
    escribir(ini, "[Actualizacion]\r\nAutomatica=N\r\n[Instalacion]\r\nTipoInstalacion=LOCAL\r\n[CSA]\r\nActiva=N\r\n");
    const QByteArray enviado = testsupport::readAll(ini);
    platform::Folders::setProgram(programa.path());
    // Puts the program folder back on every way out, including the returns made by GTEST_SKIP and
    // the ASSERT macros; otherwise later tests would inherit a deleted folder.
    struct Restaurar {
        ~Restaurar() { platform::Folders::setProgram(QString()); }
    } restaurar;
    // The guards are optionals so that the test can lift them before it ends. Being declared after
    // programa, they are also destroyed before the temporary folder has to delete its contents.
    std::optional<testsupport::SoloLectura> fichero(std::in_place, ini), carpeta(std::in_place, programa.path());
    if (!fichero->ok() || !carpeta->ok()) GTEST_SKIP() << "this file system cannot make a folder read-only";
    // The second pass starts from what the first one saved. "C" opens with Activa N and saves S;
    // "E" opens with S and saves N.
    for (const QString idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma.toStdString());
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        clsGesMsgDll msg;
        msg.strIdioma = idioma;
        clsGesParamApp::CargarMensajes(msg);
        // Each call builds a new dialog, so what it shows after saving comes from the stored
        // settings and not from earlier controls.
        auto abrir = [&] {
            auto d = std::make_unique<F_APP_PARAM>();
            d->objGesMsg = &msg;
            d->strIni = ini;
            d->strBaseDatosRed = "/prog/TDQ73N11.MDB";
            d->strBaseDatosEscritura = "/trabajo/TDQ73W11.MDB";
            d->Form_Load();
            return d;
        };
        auto dlg = abrir();
        // The shipped "N" first; then what the user saved in Spanish.
        EXPECT_EQ(dlg->chkCSA->isChecked(), idioma == "E");
        dlg->chkCSA->setChecked(idioma == "C");
        dlg->optComprobar[0]->setChecked(true);
        dlg->cmd_Click(0);
        ASSERT_EQ(sink.count(), 1) << sink.summary().join('\n').toStdString();
        EXPECT_EQ(sink.last().text, idioma == "C" ? "Para que tengan efecto los cambios, debe reiniciar la aplicación"
                                                  : "Aldaketek eragina izan dezaten, aplikazioa berrabiarazi behar duzu ");
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        dlg = abrir();
        EXPECT_EQ(dlg->chkCSA->isChecked(), idioma == "C");
        EXPECT_TRUE(dlg->optComprobar[0]->isChecked());
        // The reader is given the path of the program's INI and returns the user's value, although
        // the bytes of that file have not changed.
        EXPECT_EQ(leer(ini, "CSA", "Activa"), idioma == "C" ? "S" : "N");
        EXPECT_EQ(leer(ini, "Actualizacion", "Automatica"), "S");
        EXPECT_EQ(testsupport::readAll(ini), enviado);
    }
    // The settings the user saved live in the user's own copy only.
    const QString copia = config.file("TDQ73_2011/TDQ73_2011.INI");
    EXPECT_EQ(leer(copia, "CSA", "Activa"), "N");
    carpeta.reset();
    fichero.reset();
    // Once the program folder can be written again, its INI is the one file.
    EXPECT_EQ(leer(ini, "CSA", "Activa"), "N");
    // This key tells the two files apart: the user's copy holds S and the shipped INI holds N,
    // while Activa is N in both by now.
    EXPECT_EQ(leer(ini, "Actualizacion", "Automatica"), "N");
}
