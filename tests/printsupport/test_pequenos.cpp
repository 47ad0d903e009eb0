// The file channel, the keyed replacement, the statistical mark, the record
// counter and the progress manager without a window.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>

#include "Entorno.h"
#include "FicherosSecuenciales.h"
#include "ZNG_COL.h"
#include "clsGestorProgreso.h"
#include "clsInspectorFicheros.h"
#include "clsManejadorFichero.h"
#include "clsMarcasEspeciales.h"
#include "platform/Regional.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

namespace {

// One handler goes through open, write and close, then through two failures. The sink installed
// first collects the message boxes, which is what lets their titles be asserted.
TEST(Canal, AbrirEscribirCerrar) {
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    QTemporaryDir dir;
    printsupport::clsManejadorFichero c;
    EXPECT_EQ(c.intApuntador(), -1);
    // Closing a handler that has opened nothing must pass quietly; an exception here would fail
    // the test.
    c.Cerrar();
    // The old text has to be gone afterwards: opening with true replaces the contents, it does not
    // append to them.
    pstest::escribir(dir.filePath("a.txt"), "viejo");
    ASSERT_TRUE(c.booAbrir(dir.filePath("a.txt"), true));
    // Kept apart because closing sets the handler's own number back to -1, and the stale number is
    // needed below.
    const int n = c.intApuntador();
    EXPECT_GT(n, 0);
    EXPECT_TRUE(c.booEscribirFichero(n, "línea"));
    c.Cerrar();
    EXPECT_EQ(c.intApuntador(), -1);
    // The í is the single byte ED of Windows-1252, where UTF-8 would give two, and the CR LF is
    // added by the write itself.
    EXPECT_EQ(pstest::leer(dir.filePath("a.txt")), QByteArray("l\xEDnea\r\n"));
    // The number is closed by now, so the write answers False and shows a box instead of throwing.
    EXPECT_FALSE(c.booEscribirFichero(n, "x"));
    EXPECT_EQ(cajas.last().shownTitle(), "Escritura De Fichero Errores");
    EXPECT_FALSE(c.booAbrir(dir.filePath("no.txt"), false));
    EXPECT_EQ(cajas.last().shownTitle(), "booAbrir");
}

// A file opened for writing with no name (empty, or blanks) is the error of
// a missing file, as before; no write is tried.
TEST(Canal, AbrirSinNombreEsUnFicheroQueNoSeEncuentra) {
    // A null string and one of three blanks must end alike, so the name has to be judged after
    // trimming.
    for (const QString& nombre : {QString(), QString("   ")}) {
        ui::RecordingSink cajas;
        ui::ScopedSink ambito(cajas);
        printsupport::clsManejadorFichero c;
        EXPECT_FALSE(c.booAbrir(nombre, true));
        // The summary holds one "title|text" entry per box, so comparing the whole list also
        // proves that a single box came up.
        EXPECT_EQ(cajas.summary(), QStringList{"booAbrir|No se ha encontrado el archivo"}) << nombre.size();
        EXPECT_EQ(c.intApuntador(), -1);
    }
}

// A close that fails (the lines cannot reach the disk) raises its cause and
// still frees the number: the handler forgets it, and closing again later
// never closes the file another caller opened under that number since.
TEST(Canal, CierreQueFallaLiberaElNumero) {
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    QTemporaryDir dir;
    const QString errores = dir.filePath("errores.txt");
    printsupport::clsManejadorFichero c;
    ASSERT_TRUE(c.booAbrir(errores, true));
    const int n = c.intApuntador();
    ASSERT_TRUE(c.booEscribirFichero(n, "una"));
    // The failure is set on the sync step, not on the write: the line above is accepted and the
    // trouble shows when the file is closed.
    platform::SaveFile::Simular({platform::SaveFile::Paso::Sincronizar, EIO, 0, "errores.txt"});
    bool lanzado = false;
    try {
        c.Cerrar();
    } catch (const vb::Error& e) {
        lanzado = true;
        EXPECT_EQ(e.description(), platform::strCausa(platform::Causa::Otra, errores));
    }
    // The simulation is set through a static call and would outlast this test, so it is lifted
    // before anything else is opened.
    platform::SaveFile::QuitarSimulacion();
    EXPECT_TRUE(lanzado);
    // The cause travels in the exception alone; a box as well would tell the user twice.
    EXPECT_EQ(cajas.count(), 0);
    EXPECT_EQ(c.intApuntador(), -1);
    EXPECT_FALSE(printsupport::booAbierto(n));
    // Opening takes the lowest free number, so this unrelated file receives the one the failed
    // close gave up, which is the dangerous situation.
    const int otro =
        printsupport::intAbrirFichero(dir.filePath("otro.txt"), printsupport::ModoFichero::Escritura);
    ASSERT_EQ(otro, n) << "the lowest free number";
    // The handler now holds -1. Had it kept n, this second close would shut the other caller's
    // file.
    c.Cerrar();
    EXPECT_TRUE(printsupport::booAbierto(otro)) << "another caller's file was closed";
    printsupport::EscribirTexto(otro, "suya");
    printsupport::CerrarFichero(otro);
    EXPECT_EQ(pstest::leer(dir.filePath("otro.txt")), QByteArray("suya\r\n"));
}

// A file appended to whose block was refused, its lines then written one by
// one: a failure to close is raised, not taken for one told already; once a
// failed line was raised to the caller, the close does not raise it again.
TEST(Canal, CierreTrasBloqueRechazadoDiceSuFallo) {
    using platform::SaveFile;
    // Both cases refuse the block and fail the final sync; they differ in whether a line's failure
    // was thrown in between.
    const struct {
        const char* caso;
        bool lineaFallida;  // a line's write failed and was raised
        bool cierreLanza;
    } casos[] = {{"block refused, lines written", false, true}, {"a line's failure raised", true, false}};
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("anexo.txt");
        const int n = printsupport::intAbrirFichero(ruta, printsupport::ModoFichero::Anexar);
        SaveFile::Simular({SaveFile::Paso::Escribir, ENOSPC, 0, "anexo.txt"});
        // A refused block answers False without throwing, so nobody has been told a cause yet. In
        // the first case the close must therefore speak.
        EXPECT_FALSE(printsupport::booEscribirBloque(n, "uno\r\ndos\r\n"));
        if (k.lineaFallida) {
            // The simulation is still on, so this single line fails too and its exception tells
            // the caller.
            EXPECT_THROW(printsupport::EscribirBytes(n, "uno\r\n"), vb::Error);
        }
        // With the disk accepting writes again both lines go in, which leaves the sync below as
        // the one failure still to come.
        SaveFile::QuitarSimulacion();
        printsupport::EscribirBytes(n, "uno\r\n");
        printsupport::EscribirBytes(n, "dos\r\n");
        SaveFile::Simular({SaveFile::Paso::Sincronizar, EIO, 0, "anexo.txt"});
        bool lanzado = false;
        try {
            printsupport::CerrarFichero(n);
        } catch (const vb::Error& e) {
            lanzado = true;
            EXPECT_EQ(e.description(), platform::strCausa(platform::Causa::Otra, ruta));
        }
        SaveFile::QuitarSimulacion();
        EXPECT_EQ(lanzado, k.cierreLanza);
        // Whether or not the close throws, the number has to be free afterwards.
        EXPECT_FALSE(printsupport::booAbierto(n));
    }
}

// Lines read back without their ends, in Windows-1252; one longer than the
// bound comes in pieces of the bound less one byte.
TEST(Canal, LineasLeidasSinSuFinYLasLargasPorPartes) {
    QTemporaryDir dir;
    // 2 * 1048575 + 3 bytes must come back as two pieces of 1048575 and a rest of 3, the "aaa"
    // expected below.
    const QByteArray larga(2 * 1048575 + 3, 'a');
    // The content mixes CR LF, an empty line, a bare LF, a CR in mid-line, which is text and not
    // an end, and a last line with no end at all.
    pstest::escribir(dir.filePath("l.txt"), "uno\r\n\r\nd\xF3s\n" + larga + "\r\n\xF1\rx\nfin");
    const int n = printsupport::intAbrirFichero(dir.filePath("l.txt"), printsupport::ModoFichero::Lectura);
    QStringList lineas;
    QString linea;
    while (printsupport::booLeerLinea(n, linea)) lineas << linea;
    printsupport::CerrarFichero(n);
    const QStringList esperadas = {"uno",
                                   "",
                                   QString::fromUtf8("dós"),
                                   QString(1048575, u'a'),
                                   QString(1048575, u'a'),
                                   "aaa",
                                   QString::fromUtf8("ñ\rx"),
                                   "fin"};
    // This stops the test on a mismatch, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(lineas.size(), esperadas.size());
    for (qsizetype i = 0; i < lineas.size(); ++i) EXPECT_EQ(lineas[i], esperadas[i]) << i;
}

TEST(SustituirElementoConClave, MantienePosicionYClave) {
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    vb::Collection c;
    c.Add(QString("1"), "A");
    c.Add(QString("2"), "B");
    c.Add(QString("3"), "C");
    // The lower-case "b" must find the key "B", and the key keeps the spelling it was added with.
    ZNG_COL::SustituirElementoConClave(c, "b", QString("nuevo"));
    ASSERT_EQ(c.Count(), 3);
    // The order shows a replacement in place: removing and adding again at the end would give A,
    // C, B.
    EXPECT_EQ(c.Keys(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(c.Text(2), "nuevo");
    EXPECT_EQ(c.Text("B"), "nuevo");
    EXPECT_EQ(cajas.count(), 0);
    // An unknown key adds nothing and is reported in a box.
    ZNG_COL::SustituirElementoConClave(c, "Z", QString("x"));
    EXPECT_EQ(c.Keys(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(cajas.last().shownTitle(), "SustituirElementoConClave");
}

TEST(MarcaEstadistica, Tabla) {
    struct Caso {
        bool znv;
        const char* origen;
        bool importado;
        const char* marca;
    };
    // Without znv the mark is M in both rows. With it, origin C gives U if imported and V if not,
    // and the other origins give W or X. The " c " row shows that blanks and case do not count.
    const Caso casos[] = {{false, "C", true, "M"}, {false, "", false, "M"}, {true, " c ", true, "U"},
                          {true, "C", false, "V"}, {true, "I", true, "W"},  {true, "", false, "X"}};
    printsupport::clsMarcasEspeciales m;
    for (const auto& c : casos)
        EXPECT_EQ(m.strMarcaEstadistica(c.znv, c.origen, c.importado), c.marca) << c.origen << c.znv << c.importado;
}

TEST(InspectorFicheros, MarcaH) {
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    QTemporaryDir dir;
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        qint32 tope;
        bool resultado;
        qint32 contados;
    };
    // Builds n records, each a type followed by "xxx" and CR LF; the type may carry a leading
    // blank.
    auto registros = [](int n, const char* tipo) { return QByteArray(tipo).append("xxx\r\n").repeated(n); };
    // The result is True once the count passes the limit: 1 + 9 = 10 is not over 10, 1 + 10 = 11
    // is. Reading stops at 11 even with 41 records. Records 6 and 8 in front are not counted, a 0
    // ends the count (1 + 3 = 4), and a file that starts with a 2 stops at 1. Blank lines and
    // indentation are skipped.
    const std::vector<Caso> casos = {
        {"exacto", registros(1, "1") + registros(9, "2"), 10, false, 10},
        {"uno mas", registros(1, "1") + registros(10, "2"), 10, true, 11},
        {"se para en tope+1", registros(1, "1") + registros(40, "2"), 10, true, 11},
        {"primero un 2", registros(20, "2"), 10, false, 1},
        {"6 y 8 delante", registros(1, "6") + registros(1, "8") + registros(1, "1") + registros(10, "2"), 10, true, 11},
        {"un 0 corta", registros(1, "1") + registros(3, "2") + registros(1, "0") + registros(20, "2"), 10, false, 4},
        {"blancos y sangria", "\r\n  1abc\r\n\r\n" + registros(10, " 2"), 10, true, 11},
    };
    for (const auto& c : casos) {
        pstest::escribir(dir.filePath("d.txt"), c.contenido);
        printsupport::clsInspectorFicheros i;
        EXPECT_EQ(i.booCalculoGeneral_MarcaH(dir.filePath("d.txt"), c.tope), c.resultado) << c.nombre;
        EXPECT_EQ(i.lngRegistrosProcesados(), c.contados) << c.nombre;
    }
    printsupport::clsInspectorFicheros i;
    // A missing file counts as no records, and even with a limit of 0 that is not over it; no box
    // is shown either.
    EXPECT_FALSE(i.booCalculoGeneral_MarcaH(dir.filePath("falta.txt"), 0));
    EXPECT_EQ(i.lngRegistrosProcesados(), 0);
    EXPECT_EQ(cajas.count(), 0);
}

TEST(Progreso, PorcentajeRepetidoConLaComaDelSistema) {
    // The same percentage asked over and over, then another, while the
    // machine's decimal separator changes: the text is made anew for each
    // value, always with the system's decimal comma.
    struct Caso {
        double puesto;
        QChar separador;
        const char* texto;
    };
    // The order of the rows matters: repeats, a change of separator under the same value, and a
    // return to 50.4 after 0 would each expose a stale text. Zero gives an empty text, not "0%".
    const Caso casos[] = {{7, u'.', "7%"},     {7, u'.', "7%"},     {50.4, u'.', "50,4%"}, {50.4, u',', "50,4%"},
                          {50.4, u',', "50,4%"}, {50.4, u'.', "50,4%"}, {0, u'.', ""},         {50.4, u'.', "50,4%"},
                          {100, u'.', "100%"},  {7, u',', "7%"},     {8, u',', "8%"}};
    auto registro = std::make_unique<printsupport::RegistroProgreso>();
    // The manager takes ownership on the next line, so this plain pointer is good for as long as g
    // lives.
    auto* r = registro.get();
    printsupport::clsGestorProgreso g(std::move(registro));
    for (const auto& c : casos) {
        // The other character goes in second so that the two separators differ; the setting lasts
        // for one turn of the loop.
        platform::ScopedRegional regional(c.separador, c.separador == u'.' ? u',' : u'.');
        g.curProgreso(vb::Currency::fromDouble(c.puesto));
        // Calling back() on an empty vector is undefined, hence the hard stop.
        ASSERT_FALSE(r->pasos.empty());
        EXPECT_EQ(r->pasos.back().texto, c.texto) << c.puesto << ' ' << c.separador.toLatin1();
    }
}

TEST(Progreso, PorcentajeLeidoYCancelacionSinVentana) {
    struct Caso {
        double puesto;
        double leido;
        const char* texto;
    };
    // The value read back is whole and capped while the text keeps its decimal: 50.4 reads as 50
    // but shows "50,4%", and 150 becomes 100 in both.
    const Caso casos[] = {{0, 0, ""}, {3, 3, "3%"}, {50, 50, "50%"}, {50.4, 50, "50,4%"}, {100, 100, "100%"}, {150, 100, "100%"}};
    auto registro = std::make_unique<printsupport::RegistroProgreso>();
    auto* r = registro.get();
    printsupport::clsGestorProgreso g(std::move(registro));
    // The question is already in place after construction, before any step is reported.
    EXPECT_EQ(r->mensajeCancelacion, "¿Está Vd. seguro que desea cancelar el proceso?");
    for (const auto& c : casos) {
        g.curProgreso(vb::Currency::fromDouble(c.puesto));
        EXPECT_EQ(g.curProgreso().toDouble(), c.leido) << c.puesto;
        EXPECT_EQ(r->pasos.back().texto, c.texto) << c.puesto;
    }
    // A run that polls between steps stops at the step the user cancelled.
    r->cancelarTrasPasos = 3;
    int hechos = 0;
    // The third step triggers the cancellation and the loop leaves before counting it, hence 2.
    // The bound of ten turns a lost cancellation into a failed count instead of an endless loop.
    for (int paso = 1; paso <= 10; ++paso) {
        g.strProcesoEnCurso(QString("paso %1").arg(paso));
        if (g.booCancelado()) break;
        ++hechos;
    }
    EXPECT_EQ(hechos, 2);
    // The cancellation stays set after it has been read once.
    EXPECT_TRUE(g.booCancelado());
}

}  // namespace
