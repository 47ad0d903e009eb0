// The library windows' message table, process start, desktop requests and
// the folder chooser.
#include "EntornoQtGTest.h"

#include "B_API.h"
#include "F_ESC_CARPETA.h"
#include "clsGesMsgDll.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

using namespace general;

// The language is read when a message is loaded, not when it is asked for. "E" keeps the last text
// passed; "C", the unknown "X" and an empty language all keep the Castilian one. Code 8 is never
// loaded, so its default comes back marked as "$def".
TEST(MensajesDll, IdiomaEligeElTextoYLoNoCargadoLlevaDolar) {
    struct Caso {
        QString idioma;
        QString esperado;
    };
    for (const Caso& c : {Caso{"E", "Euskaraz"}, Caso{"C", "En castellano"}, Caso{"X", "En castellano"},
                          Caso{"", "En castellano"}}) {
        // Each case needs its own table: loading code 7 twice into one object would be refused as
        // a repeat.
        clsGesMsgDll m;
        m.strIdioma = c.idioma;
        B_MAIN::CargarMensaje(m, "PARSAPP", "7", "En castellano", "Euskaraz");
        EXPECT_EQ(m.strMensaje(7, "def"), c.esperado) << c.idioma.toStdString();
        EXPECT_EQ(m.strMensaje(8, "def"), "$def");
    }
    clsGesMsgDll vacia;
    EXPECT_EQ(vacia.strMensaje(1, "Uno"), "$Uno");
}

// A code is the number at the start of its text, so "3abc" is 3 again: the second load shows one
// box and "primero" stays. Text with no leading digits, such as "abc", becomes code 0, which is
// stored and found like any other code.
TEST(MensajesDll, CodigoRepetidoMuestraUnaCajaYGuardaElPrimero) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    clsGesMsgDll m;
    m.CargarMensaje("primero", "3");
    m.CargarMensaje("segundo", "3abc");
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), "CargarMensaje");
    EXPECT_EQ(m.strMensaje(3, "x"), "primero");
    m.CargarMensaje("cero", "abc");
    EXPECT_EQ(m.strMensaje(0, "x"), "cero");
}

// A code beyond the long range is no code: loading it shows the overflow
// under "CargarMensaje" and stores nothing; a caption tagged with it keeps
// its text, silently.
TEST(MensajesDll, CodigoDemasiadoGrandeNoSeGuarda) {
    ui::RecordingSink sink;
    // Declared after the sink it refers to, so it is destroyed first and never outlives it.
    ui::ScopedSink s(sink);
    clsGesMsgDll m;
    m.CargarMensaje("grande", "99999999999");
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), "CargarMensaje");
    EXPECT_EQ(sink.last().text, vb::Error(vb::errOverflow).description());
    // Code 0 is asked for because unreadable text lands there; "$x" shows that the oversized
    // number did not end up there too.
    EXPECT_EQ(m.strMensaje(0, "x"), "$x");
    // With code 0 loaded, a tag wrongly read as 0 would turn the label into "cero" and the check
    // below would catch it.
    m.CargarMensaje("cero", "0");
    QWidget form;
    auto* l = new QLabel("orig", &form);
    l->setProperty("tag", "M99999999999");
    m.CargarMensajesFormulario(&form);
    EXPECT_EQ(l->text(), "orig");
    EXPECT_EQ(sink.count(), 1);
}

// The form pass looks at each control's tag: an M in either case followed by a code. The control's
// own caption serves as the default text, so a code that is not loaded turns "orig" into "$orig",
// while an empty caption stays empty and gets no "$".
TEST(MensajesDll, CargarMensajesFormularioSigueLasEtiquetas) {
    clsGesMsgDll m;
    m.CargarMensaje("Cinco", "5");
    QWidget form;
    struct Caso {
        const char* tag;
        const char* caption;
        const char* esperado;
    };
    const Caso casos[] = {
        {"m5  ", "orig", "Cinco"},  // lower-case m, trailing blanks
        {"M", "orig", "orig"},      // the letter alone
        {"X5", "orig", "orig"},     // another letter
        {"M5", "", ""},             // no caption
        {"MAB", "orig", "$orig"},   // code 0, not loaded
        {"M9", "orig", "$orig"},    // not loaded
    };
    // Kept in the order of casos, so that index i below pairs each label with its expected text.
    // The form owns the labels.
    std::vector<QLabel*> etiquetas;
    for (const Caso& c : casos) {
        auto* l = new QLabel(c.caption, &form);
        l->setProperty("tag", c.tag);
        etiquetas.push_back(l);
    }
    // A button takes part as well, so the pass is not limited to labels.
    auto* boton = new QPushButton("orig", &form);
    boton->setProperty("tag", "M5");
    m.CargarMensajesFormulario(&form);
    for (size_t i = 0; i < etiquetas.size(); ++i) EXPECT_EQ(etiquetas[i]->text(), casos[i].esperado) << casos[i].tag;
    EXPECT_EQ(boton->text(), "Cinco");
}

// A command of blanks counts as success and empties the error text. The text starts as "previo" so
// that the clearing can be seen.
TEST(ProcesoApi, ComandoEnBlancoNoArrancaNada) {
    QString error = "previo";
    EXPECT_TRUE(B_API::booLanzarProceso("   ", 1, true, error));
    EXPECT_TRUE(error.isEmpty());
}

TEST(ProcesoApi, ArgumentosVanSinShellYLaEsperaTerminaConElPrograma) {
    QTemporaryDir dir;
    // The file name holds blanks and a semicolon. Split at the blanks, the command would hand
    // touch several names, the last of them "inyectado".
    const QString marca = dir.filePath("hecho; touch inyectado");
    QString error;
    // The quoted argument reaches the program whole: ";" is no shell operator here.
    ASSERT_TRUE(B_API::booLanzarProceso("/usr/bin/touch \"" + marca + "\"", 1, true, error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(marca));  // waited: the file is there on return
    // A relative name, because a stray file would be created in the current folder and not in the
    // temporary one.
    EXPECT_FALSE(QFile::exists("inyectado"));
    // A failing exit status is still a started and ended program.
    EXPECT_TRUE(B_API::booLanzarProceso("/bin/false", 1, true, error));
}

// A program that cannot be started gives false, and the same text goes both to the caller's error
// and to a box titled with the function's name.
TEST(ProcesoApi, ProgramaInexistenteDaErrorYCaja) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    QString error;
    EXPECT_FALSE(B_API::booLanzarProceso("/no/existe/programa -x", 1, true, error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), "booLanzarProceso");
    EXPECT_EQ(sink.last().text, error);
}

// Both calls reach the desktop function as a request with a verb, "open" or "explore", and the
// path unchanged, blanks included. An error thrown by that function does not escape: it becomes a
// false result and one box with the error's own text.
TEST(ProcesoApi, EscritorioRecibeLaPeticionYSusErroresSeMuestran) {
    std::vector<B_API::PeticionEscritorio> vistas;
    // The setter hands back the function it replaces, which must be put back later. The lambda
    // holds vistas by reference, so it must not stay installed after this test ends.
    auto anterior = B_API::setFuncionEscritorio([&](const B_API::PeticionEscritorio& p) {
        vistas.push_back(p);
        // The request is recorded before the throw, which is why three requests are expected and
        // not two.
        if (p.strRuta == "/falla") throw vb::Error(vb::errFileNotFound, "no va");
        return true;
    });
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    QString par, carpeta;
    EXPECT_TRUE(B_API::booAbrirConProgramaAsociado(nullptr, "/ruta con blanco/a.ini", par, carpeta));
    B_API::ExplorarCarpeta(nullptr, "/tmp/x");
    EXPECT_FALSE(B_API::booAbrirConProgramaAsociado(nullptr, "/falla", par, carpeta));
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // skip this line.
    B_API::setFuncionEscritorio(anterior);
    ASSERT_EQ(vistas.size(), 3u);
    EXPECT_EQ(vistas[0].strVerbo, "open");
    EXPECT_EQ(vistas[0].strRuta, "/ruta con blanco/a.ini");
    EXPECT_EQ(vistas[1].strVerbo, "explore");
    EXPECT_EQ(vistas[1].strRuta, "/tmp/x");
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), "Abrir con programa asociado");
    EXPECT_EQ(sink.last().text, "no va");
}

// A document or folder that the desktop cannot open is told with the
// program's own text when it has installed one, else with the Spanish one.
TEST(ProcesoApi, EscritorioQueNoAbreLoDiceConElTextoDelPrograma) {
    // Here the desktop refuses by returning false, without an exception, so the box text has to
    // come from B_API itself.
    auto anterior = B_API::setFuncionEscritorio([](const B_API::PeticionEscritorio&) { return false; });
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    QString par, carpeta;
    EXPECT_FALSE(B_API::booAbrirConProgramaAsociado(nullptr, "/sin programa.pdf", par, carpeta));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), "Abrir con programa asociado");
    EXPECT_EQ(sink.last().text, "No se pudo abrir '/sin programa.pdf'.");
    auto textoAnterior =
        B_API::setTextoNoAbierto([](const QString& ruta) { return QStringLiteral("Ezin izan da '%1' ireki.").arg(ruta); });
    EXPECT_FALSE(B_API::booAbrirConProgramaAsociado(nullptr, "/sin programa.pdf", par, carpeta));
    B_API::ExplorarCarpeta(nullptr, "/no/hay");
    // An installed function that returns an empty text counts as having none, so the next box
    // falls back to the Spanish sentence.
    B_API::setTextoNoAbierto([](const QString&) { return QString(); });
    B_API::ExplorarCarpeta(nullptr, "/no/hay");
    B_API::setTextoNoAbierto(textoAnterior);
    B_API::setFuncionEscritorio(anterior);
    // Box 0 is the default text, boxes 1 and 2 use the installed one, and box 3 follows the empty
    // answer.
    ASSERT_EQ(sink.count(), 4);
    EXPECT_EQ(sink.boxes()[1].text, "Ezin izan da '/sin programa.pdf' ireki.");
    EXPECT_EQ(sink.boxes()[2].text, "Ezin izan da '/no/hay' ireki.");
    EXPECT_FALSE(sink.boxes()[2].title.has_value());  // no title of its own
    EXPECT_EQ(sink.boxes()[3].text, "No se pudo abrir '/no/hay'.");
}

TEST(SelectorCarpeta, AceptarYCancelar) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    QTemporaryDir dir;
    const QString inicio = dir.filePath("inicio");
    ASSERT_TRUE(QDir().mkpath(inicio));
    F_ESC_CARPETA f;
    f.strIdioma = "E";
    f.strCarpeta = inicio;
    // The answer must be given before Mostrar, which asks the sink for a folder while it runs.
    sink.answerFile(inicio);
    f.Mostrar();
    EXPECT_TRUE(f.booAceptar);
    EXPECT_EQ(f.strCarpeta, inicio);
    ASSERT_EQ(sink.fileRequests().size(), 1u);
    EXPECT_EQ(sink.fileRequests()[0].kind, ui::FileRequest::Kind::Folder);
    EXPECT_EQ(sink.fileRequests()[0].title, "Karpeta aukeratu");
    EXPECT_EQ(sink.fileRequests()[0].folder, inicio);
    EXPECT_EQ(sink.fileRequests()[0].acceptLabel, "&Onartu");
    EXPECT_EQ(sink.fileRequests()[0].rejectLabel, "&Ezeztatu");
    // The language is left unset here, which gives the Spanish title and button labels.
    F_ESC_CARPETA c;
    c.strCarpeta = "/otra";
    // An empty answer stands for cancelling: booAceptar stays false and strCarpeta keeps "/otra".
    sink.answerFile("");
    c.Mostrar();
    EXPECT_FALSE(c.booAceptar);
    EXPECT_EQ(c.strCarpeta, "/otra");
    EXPECT_EQ(sink.fileRequests()[1].title, "Seleccionar Carpeta");
    EXPECT_EQ(sink.fileRequests()[1].acceptLabel, "&Aceptar");
    EXPECT_EQ(sink.fileRequests()[1].rejectLabel, "&Cancelar");
}

// A start folder that does not exist opens the chooser at the nearest
// existing folder above it; an empty one at the current folder.
TEST(SelectorCarpeta, EmpiezaEnLaCarpetaExistenteMasCercana) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("red/datos")));
    struct Caso {
        QString inicio, esperada;
    };
    // A trailing slash is dropped, and missing levels are climbed one after another:
    // "red/datos/nueva/otra" goes up twice to "red/datos". Backslashes count as separators too, so
    // a path written with them finds the same folder.
    const std::vector<Caso> casos = {
        {dir.filePath("red/datos"), dir.filePath("red/datos")},
        {dir.filePath("red/datos/"), dir.filePath("red/datos")},
        {dir.filePath("red/nueva"), dir.filePath("red")},
        {dir.filePath("red/datos/nueva/otra"), dir.filePath("red/datos")},
        {dir.path() + "\\red\\datos\\nueva", dir.filePath("red/datos")},
        {"", QDir::currentPath()},
    };
    for (const Caso& c : casos) {
        // A new sink for each case keeps its request at index 0.
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_ESC_CARPETA f;
        f.strCarpeta = c.inicio;
        sink.answerFile("");
        f.Mostrar();
        ASSERT_EQ(sink.fileRequests().size(), 1u);
        EXPECT_EQ(sink.fileRequests()[0].folder, c.esperada) << c.inicio.toStdString();
        // The nearest folder is used only to open the chooser; after a cancel the caller still has
        // the path it gave, even one that does not exist.
        EXPECT_EQ(f.strCarpeta, c.inicio);
    }
}
