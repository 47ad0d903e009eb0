// The filing manager's services to a run: the internet file name, the start
// of the print module and the error tree model.
#include "EntornoQtGTest.h"
#include "F_ARBOL_ERRORES.h"
#include "clsArbolErrores.h"
#include "clsGesMSG.h"
#include "clsGesPresentacion.h"
#include "TestSupport.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The rules database of the build, read-only.
std::shared_ptr<jet::Database> reglas() {
    // In a call such as booCargarMensajes(*reglas()) the returned pointer is a temporary, so the
    // caller's hold on the database ends with that statement.
    return jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
}

// One row of the table below: the arguments of strNombreFicheroInternet, then the name and the box
// they should give.
struct Nombre {
    const char* caso;
    int ejercicio;
    QString periodicidad;
    int periodo;
    int declaraciones;
    QString nif;
    QString esperado;  // file name; "%Y" the current year
    QString aviso;     // start of the one box shown, "" for none
};

TEST(NombreFicheroInternet, PartesDelNombre) {
    // A year that is refused is replaced by the current one, so the names expected for 10000 and
    // -1 are built at run time.
    const QString anio = QString::number(QDate::currentDate().year());
    // The first row traced: " a " is trimmed and upper-cased to A, an annual period of 7 becomes
    // 00 without a box, one declaration gives the letter i, "12345678zx" comes out as 12345678 and
    // the extension " q73" as Q73. With no declarations at all the name takes the counter form
    // cE000001 and the NIF is left out. A wrong periodicity puts X in its place but keeps the
    // period, 07.
    const std::vector<Nombre> casos = {
        {"una declaracion", 2011, u" a "_s, 7, 1, u"12345678zx"_s, u"2011A00i12345678.Q73"_s, ""},
        {"nif corto", 2011, u"A"_s, 0, 1, u" b12 "_s, u"2011A00iB12.Q73"_s, ""},
        {"nif vacio", 2011, u"A"_s, 0, 1, QString(), u"2011A00i.Q73"_s, ""},
        {"mensual 13", 2011, u"M"_s, 13, 1, u"X"_s, u"2011M00iX.Q73"_s, u"Número de periodo erróneo '13' se asume 0"_s},
        {"trimestral 5", 2011, u"T"_s, 5, 1, u"X"_s, u"2011T00iX.Q73"_s,
         u"Número de periodo erróneo '5' para una periodicidad 'T'.(Se asume 0)."_s},
        {"trimestral 3", 2011, u"T"_s, 3, 1, u"X"_s, u"2011T03iX.Q73"_s, ""},
        {"periodicidad Q", 2011, u"Q"_s, 7, 1, u"X"_s, u"2011X07iX.Q73"_s,
         u"Periodicidad para el nombre del fichero de internet incorrecta: 'Q'"_s},
        {"ejercicio 10000", 10000, u"A"_s, 0, 1, u"X"_s, anio + u"A00iX.Q73"_s, u"Ejercicio incorrecto '10000' se asume '"_s + anio},
        {"ejercicio -1", -1, u"A"_s, 0, 1, u"X"_s, anio + u"A00iX.Q73"_s, u"Ejercicio incorrecto '-1'"_s},
        {"cero declaraciones", 2011, u"A"_s, 0, 0, u"X"_s, u"2011A00cE000001.Q73"_s, ""},
    };
    for (const auto& c : casos) {
        // A new sink for each row, so that the count checked below belongs to this row alone.
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        filing::clsGesPresentacion g;
        const QString r = g.strNombreFicheroInternet(c.ejercicio, c.periodicidad, c.periodo, c.declaraciones, c.nif,
                                                     u" q73"_s, u"/carpeta/Pordalia"_s);
        EXPECT_EQ(r, u"/carpeta/Pordalia/"_s + c.esperado) << c.caso;
        if (c.aviso.isEmpty()) {
            EXPECT_EQ(sink.count(), 0) << c.caso;
        } else {
            ASSERT_EQ(sink.count(), 1) << c.caso;
            EXPECT_TRUE(sink.last().text.startsWith(c.aviso)) << c.caso << sink.last().text.toStdString();
            EXPECT_FALSE(sink.last().title.has_value()) << "no title of its own";
        }
    }
}

TEST(NombreFicheroInternet, ContadorBuscaElPrimeroLibre) {
    QTemporaryDir dir;
    // The counter form depends on what the folder holds, so this test needs a real folder, where
    // the table above can use a made-up path.
    filing::clsGesPresentacion g;
    // Two declarations select the counter form. The lambda asks again at each call, so the second
    // answer can see the files made in between.
    auto nombre = [&] { return g.strNombreFicheroInternet(2011, u"A"_s, 0, 2, QString(), u"Q73"_s, dir.path()); };
    EXPECT_EQ(nombre(), dir.filePath(u"2011A00cE000001.Q73"_s));
    // The files are left empty: their existence is enough to make the name taken. With 000001 and
    // 000002 present the next answer is 000003.
    for (const char* n : {"2011A00cE000001.Q73", "2011A00cE000002.Q73"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(nombre(), dir.filePath(u"2011A00cE000003.Q73"_s));
    // Without a folder the result is the bare file name, with no slash in front.
    EXPECT_EQ(g.strNombreFicheroInternet(2011, u"A"_s, 0, 1, u"B1"_s, u"Q73"_s, QString()), u"2011A00iB1.Q73"_s);
}

// The print module's start: status, crash, hang and a missing program.
TEST(LlamarModuloImpresion, ResultadoSegunComoTermina) {
    QTemporaryDir dir;
    const QString par = dir.filePath(u"par.txt"_s);
    {
        QFile f(par);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Caso {
        const char* modo;
        const char* estado;
        bool esperado;
    };
    // The last two rows keep the status 0, so their failure has to come from how the module ended:
    // "abortar" crashes and "colgar" sleeps for 60 seconds, far beyond the limit of 1500 ms set
    // below.
    const Caso casos[] = {{"", "0", true}, {"", "3", false}, {"abortar", "0", false}, {"colgar", "0", false}};
    for (const auto& c : casos) {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        // The child process inherits these variables, so they are set before the start.
        qputenv("TDQ_SIM_MODO", c.modo);
        qputenv("TDQ_SIM_ESTADO", c.estado);
        filing::clsGesPresentacion g;
        ASSERT_TRUE(g.booCargarMensajes(*reglas()));
        g.lngEsperaMaximaMs = 1500;
        // The program and its argument are quoted one by one, so that a blank in either path does
        // not split it.
        const bool r = g.booLlamarModuloImpresion(u"\""_s + QStringLiteral(MODIMP_SIMULADO) + u"\" \""_s + par + u'"');
        EXPECT_EQ(r, c.esperado) << c.modo << c.estado;
        // A start that succeeds shows nothing; each kind of failure shows exactly one box.
        ASSERT_EQ(sink.count(), c.esperado ? 0 : 1) << "a failed start says so";
        if (!c.esperado) {
            EXPECT_TRUE(sink.last().text.contains(u"No se ha marcado ninguna declaración"_s)) << sink.last().text.toStdString();
        }
    }
    qunsetenv("TDQ_SIM_MODO");
    qunsetenv("TDQ_SIM_ESTADO");
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    filing::clsGesPresentacion g;
    ASSERT_TRUE(g.booCargarMensajes(*reglas()));
    // A blank command counts as success and adds no box, so the single box counted at the end
    // belongs to the missing program.
    EXPECT_TRUE(g.booLlamarModuloImpresion(u"   "_s)) << "a blank command starts nothing";
    EXPECT_FALSE(g.booLlamarModuloImpresion(dir.filePath(u"no-existe"_s)));
    EXPECT_EQ(sink.count(), 1);
}

TEST(GesPresentacion, CampoComun) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    // Builds one row for each value given, every row with the single field NIF.
    auto filas = [](QStringList valores) {
        vb::Collection c;
        for (const QString& v : valores) {
            auto f = vb::Collection::create();
            f->Add(v, u"NIF"_s);
            c.Add(vb::Variant(f));
        }
        return c;
    };
    filing::clsGesPresentacion g;
    EXPECT_TRUE(g.booComprobarCampoComun(u"NIF"_s, filas({u"A"_s})));
    // The values are compared after trimming and without regard to case: "b1 ", " B1" and "B1" are
    // one value.
    EXPECT_TRUE(g.booComprobarCampoComun(u"NIF"_s, filas({u"b1 "_s, u" B1"_s, u"B1"_s})));
    // Two different values answer False in silence, since that is an ordinary result. A field that
    // the rows do not have also answers False, but with a box.
    EXPECT_FALSE(g.booComprobarCampoComun(u"NIF"_s, filas({u"B1"_s, u"B2"_s})));
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(g.booComprobarCampoComun(u"OTRO"_s, filas({u"B1"_s, u"B1"_s})));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QString()) << "an empty title";
}

TEST(ArbolErrores, GruposErroresYTope) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    filing::clsArbolErrores a;
    EXPECT_EQ(a.lngNumeroMaximoErrores, 500);
    a.lngNumeroMaximoErrores = 3;
    a.Inicializar();
    EXPECT_EQ(a.lngNumeroMaximoErrores, 3) << "Inicializar keeps the cap";
    // AgregarGrupo trims and upper-cases the key, so " k_1 " is stored as K_1 and the child below
    // finds it as "k_1".
    a.AgregarGrupo(u"Retenedor: A"_s, u" k_1 "_s, QString(), true, u"INFORMATIVO"_s);
    a.AgregarGrupo(u"Perceptores"_s, u"K_2"_s, u"k_1"_s, true, u"GRUPO"_s);
    a.AgregarGrupo(u"Otra vez"_s, u"K_1"_s, QString(), true, u"GRUPO"_s);
    // A group whose parent is unknown brings a box but is added all the same, while the repeated
    // key above is refused. That leaves K_1, K_2 and K_9, the three counted below.
    a.AgregarGrupo(u"Huerfano"_s, u"K_9"_s, u"K_8"_s, true, u"GRUPO"_s);
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.boxes()[0].text, u"Ya existe un grupo de errores con la clave 'K_1'"_s);
    EXPECT_EQ(sink.boxes()[1].text, u"No se encuentra el grupo padre 'K_8'."_s);
    EXPECT_EQ(a.colErrores->Count(), 3);
    auto k1 = filing::grupoDe(a.colErrores->Item(u"K_1"_s));
    EXPECT_EQ(k1->strDescripcion, u"Retenedor: A"_s) << "the first group stays";
    EXPECT_EQ(k1->colHijos->Count(), 1);
    EXPECT_EQ(k1->intImagen(), 3);

    EXPECT_TRUE(a.booAgregarError(u"k_2"_s, u" uno "_s, u"NIF"_s, u"x"_s)) << "case is ignored";
    // Unlike AgregarGrupo, booAgregarError does not trim the key, so a caller has to pass it
    // without blanks around it.
    EXPECT_FALSE(a.booAgregarError(u" K_2 "_s, u"dos"_s, u""_s, u""_s)) << "blanks are not";
    EXPECT_EQ(sink.last().text, u"No existe el grupo de errores ' K_2 '"_s);
    vb::Collection lista;
    auto e1 = vb::Collection::create();
    e1->Add(u"solo"_s);
    lista.Add(vb::Variant(e1));
    auto e2 = vb::Collection::create();
    e2->Add(u"a"_s);
    e2->Add(u"b"_s);
    e2->Add(u"c"_s);
    lista.Add(vb::Variant(e2));
    lista.Add(vb::Variant(e2));
    // One error is in the tree already and the cap is 3, so the first two of these three entries
    // fit and the third sets booDemasiadosErrores without being counted.
    a.AgregarColeccionErrores(u"K_1"_s, lista);
    EXPECT_EQ(e1->Count(), 3) << "the caller's entry is lengthened";
    EXPECT_EQ(a.lngNumErrores, 3);
    EXPECT_TRUE(a.booDemasiadosErrores) << "the third entry passed the cap";
    // The count of a group takes in its descendants: two errors of K_1's own and one of its child
    // K_2.
    EXPECT_EQ(k1->lngNumeroErrores(*a.colErrores), 3);
    EXPECT_EQ(k1->colErrores->Sub(1)->Text(1), u"solo"_s) << "one item becomes (item, \"\", \"\")";
    EXPECT_EQ(filing::grupoDe(a.colErrores->Item(u"K_2"_s))->colErrores->Sub(1)->Text(1), u"uno"_s);
}

TEST(ArbolErrores, EliminarNodosVaciosDeAbajoArriba) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    filing::clsArbolErrores a;
    a.AgregarGrupo(u"R1"_s, u"K_1"_s, QString(), true, u"INFORMATIVO"_s);
    a.AgregarGrupo(u"P"_s, u"K_2"_s, u"K_1"_s, true, u"GRUPO"_s);
    a.AgregarGrupo(u"P1"_s, u"K_3"_s, u"K_2"_s, true, u"INFORMATIVO"_s);
    a.AgregarGrupo(u"R2"_s, u"K_4"_s, QString(), true, u"INFORMATIVO"_s);
    a.AgregarGrupo(u"P"_s, u"K_5"_s, u"K_4"_s, true, u"GRUPO"_s);
    a.AgregarGrupo(u"P2"_s, u"K_6"_s, u"K_5"_s, true, u"INFORMATIVO"_s);
    // The single error sits in the deepest group of the second branch. It keeps K_6 and, through
    // it, K_5 and K_4, while K_3, K_2 and K_1 have nothing below them and go.
    ASSERT_TRUE(a.booAgregarError(u"K_6"_s, u"mal"_s, u"NIF"_s, u"1"_s));
    printengine::clsGesMSG msg;
    // The table has to be named before booCargar, which reads the messages from it.
    msg.setStrTabla(u"PRESENTACION_MENSAJES"_s);
    ASSERT_TRUE(msg.booCargar(*reglas()));
    a.EliminarNodosVacios(msg);
    EXPECT_EQ(a.colErrores->Keys(), (QStringList{u"K_4"_s, u"K_5"_s, u"K_6"_s}));
    int vistas = 0;
    // The hook takes the place of showing the dialog, so the test counts the windows without
    // waiting for a user. The empty tree gets a copy that adds to the same counter.
    a.mostrarModal = [&](QDialog&) { ++vistas; };
    filing::clsArbolErrores vacio;
    vacio.mostrarModal = a.mostrarModal;
    vacio.MostrarVentana(msg, true);
    EXPECT_EQ(vistas, 0) << "a tree without groups shows nothing";
    a.MostrarVentana(msg, false);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(sink.count(), 0);
}

// A run's tree, as the filing routine fills it, with more payees than the
// error cap lets in: two withholders, each with its payees group; only the
// first payees got their errors, so the second withholder goes whole, one
// level a pass. Removal leaves the groups with errors and
// their ancestors, each parent listing exactly its children that are left,
// in the order they were added. Among them the odd groups the model takes:
// one whose parent never came (removed, no box), one added before its parent
// (the parent never listed it: one "Eliminar Hijo" box) and one without a key,
// which stays and ends the removal.
TEST(ArbolErrores, EliminarNodosVaciosDejaCadaGrupoConErroresYSusPadres) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    filing::clsArbolErrores a;
    // A third of 3000 is 1000 payees in error for each withholder. The cap of 500 is therefore
    // used up by the first one, at its payee 1500.
    constexpr int kPerceptores = 3000;
    int n = 0;
    auto clave = [](int k) { return u"K_"_s + QString::number(k); };
    std::map<QString, QStringList> hijosEsperados;  // parent -> children left
    QStringList quedan;
    a.AgregarGrupo(u"Hijo antes que su padre"_s, u"K_PRONTO"_s, u"K_TARDE"_s, true, u"INFORMATIVO"_s);
    for (int r = 0; r < 2; ++r) {
        // The two initialisers run in the order written, so the withholder takes the lower number:
        // K_1 and K_2 in the first round, K_3003 and K_3004 in the second.
        const QString ret = clave(++n), grupo = clave(++n);
        a.AgregarGrupo(u"Retenedor"_s, ret, QString(), true, u"INFORMATIVO"_s);
        a.AgregarGrupo(u"Perceptores"_s, grupo, ret, true, u"GRUPO"_s);
        if (r == 1) {
            ASSERT_TRUE(a.booAgregarError(ret, u"Sin resumen"_s, QString(), QString()));
        }
        QStringList conErrores;
        for (int p = 1; p <= kPerceptores; ++p) {
            const QString per = clave(++n);
            a.AgregarGrupo(u"Perceptor"_s, per, grupo, true, u"INFORMATIVO"_s);
            // One payee in three is in error; the cap of 500 keeps the later
            // ones empty, the second withholder's too, its own error included.
            if (p % 3 == 0) {
                ASSERT_TRUE(a.booAgregarError(per, u"NIF incorrecto"_s, u"NIF"_s, u"X"_s));
                // An error refused by the cap still answers True, so the flag is what tells
                // whether it was kept. It is set at the 501st error, whose payee must not be
                // expected.
                if (a.booDemasiadosErrores) continue;
                conErrores << per;
            }
        }
        if (!conErrores.isEmpty()) {
            // Written in the order of adding, because the keys left are compared as an ordered
            // list.
            quedan << ret << grupo << conErrores;
            hijosEsperados[ret] = {grupo};
            hijosEsperados[grupo] = conErrores;
        }
    }
    // Without this reset the cap would refuse the error of K_TARDE as well, and the group would be
    // removed as empty.
    a.lngNumErrores = 0;  // room for the odd groups' errors
    a.AgregarGrupo(u"Padre que llega tarde"_s, u"K_TARDE"_s, QString(), true, u"INFORMATIVO"_s);
    ASSERT_TRUE(a.booAgregarError(u"K_TARDE"_s, u"Error propio"_s, QString(), QString()));
    a.AgregarGrupo(u"Huerfano"_s, u"K_HUERFANO"_s, u"K_NADIE"_s, true, u"INFORMATIVO"_s);
    a.AgregarGrupo(u"Sin clave"_s, u"  "_s, QString(), true, u"INFORMATIVO"_s);
    quedan << u"K_TARDE"_s << QString();
    hijosEsperados[u"K_TARDE"_s] = {};
    // Drops the boxes shown while groups with an unknown parent were added, so that the count at
    // the end covers the removal alone.
    sink.clear();

    printengine::clsGesMSG msg;
    msg.setStrTabla(u"PRESENTACION_MENSAJES"_s);
    ASSERT_TRUE(msg.booCargar(*reglas()));
    a.EliminarNodosVacios(msg);

    QStringList claves;
    for (int i = 1; i <= a.colErrores->Count(); ++i) {
        auto g = filing::grupoDe(a.colErrores->Item(i));
        claves << g->strClave;
        EXPECT_FALSE(g->colHijos->isEmpty() && g->colErrores->isEmpty() && !g->strClave.isEmpty()) << g->strClave.toStdString();
        if (g->strClave.isEmpty()) continue;
        QStringList hijos;
        for (int h = 1; h <= g->colHijos->Count(); ++h) hijos << g->colHijos->Text(h);
        // A key that should have gone has no entry here. The lookup then gives an empty list, and
        // the comparison of the whole key list below catches it.
        EXPECT_EQ(hijos, hijosEsperados[g->strClave]) << g->strClave.toStdString();
    }
    EXPECT_EQ(claves, quedan);
    EXPECT_EQ(filing::grupoDe(a.colErrores->Item(u"K_1"_s))->lngNumeroErrores(*a.colErrores), 500);
    // The one box comes from K_PRONTO: it is empty and goes, and its parent K_TARDE exists but
    // does not list it.
    ASSERT_EQ(sink.count(), 1) << sink.last().text.toStdString();
    EXPECT_EQ(sink.boxes()[0].title, u"Eliminar Hijo"_s);
}

}  // namespace
