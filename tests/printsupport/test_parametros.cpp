// Parameter templates and the parameter file.
#include "Entorno.h"
#include "Impresoras.h"
#include "clsGestorParametros.h"
#include "frmCargarParametros.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using printsupport::clsGestorParametros;

namespace {

// Replaces the process-wide source of printers with a fixed list and default for as long as the
// object lives, then puts the former source back, so tests don't depend on the machine's printers.
class Impresoras {
public:
    // The lambdas capture by value because the source keeps them after the constructor's arguments
    // are gone.
    explicit Impresoras(QStringList lista, QString defecto)
        : antes_(printsupport::setFuenteImpresoras({[lista] { return lista; }, [defecto] { return defecto; }})) {}
    ~Impresoras() { printsupport::setFuenteImpresoras(antes_); }

private:
    printsupport::FuenteImpresoras antes_;
};

// A rules database holding only a template table of the given rows.
std::shared_ptr<jet::Database> plantillas(const QString& ruta, const QStringList& filas) {
    // Each row is the inside of a VALUES clause: eight SQL values in the order of the columns,
    // with their own quotes. The file is created anew, so a caller that uses a path twice removes
    // the old file first.
    auto db = jet::Database::create(ruta);
    db->executeScript("CREATE TABLE P (NOMBRE TEXT, SECUENCIA INTEGER, SECCION_INI TEXT, ENTRADA_INI TEXT,"
                      " VALOR_DEFECTO TEXT, OBLIGATORIO TEXT, TIPO_DATO TEXT, TIPO_CONTROL_PANTALLA TEXT);");
    for (const QString& f : filas) db->executeScript("INSERT INTO P VALUES (" + f + ");");
    return db;
}

class Parametros : public ::testing::Test {
protected:
    ui::RecordingSink cajas;
    ui::ScopedSink ambito{cajas};
    QTemporaryDir dir;
};

TEST_F(Parametros, PlantillasDeLaBaseYFicheroDelProgramaPrincipal) {
    // The default is not the first of the list, so taking the first printer by mistake would fail
    // the test.
    Impresoras imp({"Oficina", "Planta 2"}, "Planta 2");
    auto db = pstest::reglas();
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(*db, "MI_PARAMETROS"));
    // The file as the main program writes it (ZNV always S, copies 0 on internet runs).
    const QString par = dir.filePath("ZNVPAR.TXT");
    pstest::escribir(par, "[Parametros]\r\nFICHERODATOS=/tmp/d/ZNVDAT.TXT\r\nFICHEROERRORES=/tmp/d/ZNVERR.TXT\r\n"
                          "FICHEROINTERNET=/tmp/d/2011A00i12345678.Q73\r\nCOPIASINTERESADO=0\r\n"
                          "COPIASADMINISTRACION=0\r\nIMPRESORA=\r\nZNV=S\r\nIDIOMA=E\r\nPREVISUALIZAR=N\r\n"
                          "TIPO_ORIGEN=C\r\n");
    // Output of the load, apart from its result: the result tells whether the load worked, this
    // flag whether the values were accepted.
    bool aceptado = false;
    ASSERT_TRUE(g.booCargar_FicParametros(par, aceptado, false));
    EXPECT_TRUE(aceptado);
    QString error;
    EXPECT_TRUE(g.booValidarParametros(error)) << error.toStdString();
    EXPECT_EQ(g.strParametro("F_DATOS"), "/tmp/d/ZNVDAT.TXT");
    // Look-ups take a name in either letter case.
    EXPECT_EQ(g.strParametro("f_internet"), "/tmp/d/2011A00i12345678.Q73");
    EXPECT_EQ(g.lngParametro("COP_INT"), 0);
    EXPECT_EQ(g.strParametro("IMPRESORA"), "Planta 2") << "an empty entry takes the default printer";
    EXPECT_EQ(g.strParametro("IDIOMA"), "E");
    EXPECT_EQ(g.strParametro("TIPO_ORIGEN"), "C");
    // This entry and the next two are not in the file, so their values come from the template's
    // defaults.
    EXPECT_EQ(g.strParametro("UNIDAD"), "");
    EXPECT_EQ(g.strParametro("SOLO_UN_DOC"), "N");
    EXPECT_EQ(g.strParametro("TIPO_CARACTERES"), "ANSI");
    EXPECT_TRUE(g.BooZnv());
    // ZNV is the reserved name and is matched after trimming. Ordinary names are not trimmed, as
    // the look-up with a blank before IDIOMA shows at the end.
    for (const char* znv : {"ZNV", "znv", " ZNV "}) EXPECT_EQ(g.strParametro(znv), "S");
    // Positions start at 1. One past the end gives an empty text without a box, which the count
    // below confirms.
    EXPECT_EQ(g.strParametroCont(1), "/tmp/d/ZNVDAT.TXT");
    EXPECT_EQ(g.strParametroCont(9), "E");
    EXPECT_EQ(g.strParametroCont(99), "");
    EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
    // A name with blanks around it finds nothing.
    EXPECT_EQ(g.strParametro(" IDIOMA"), "");
    EXPECT_EQ(cajas.last().shownTitle(), "strParametro");
}

TEST_F(Parametros, ReservadoDuplicadoYDefectos) {
    Impresoras sin({}, "");
    // Four rows, two of them refused: " znv " is the reserved name once trimmed and put in one
    // letter case, and "b" repeats "B". The load returns false but keeps A and B, and the test
    // goes on with them.
    auto db = plantillas(dir.filePath("p.mdb"),
                         {"'A',1,'S','EA','$(PRINTER)','N','TXT','PRI'", "' znv ',2,'S','EZ','','N','TXT','TXT'",
                          "'B',3,'S','EB','def','N','TXT','TXT'", "'b',4,'S','EB2','x','N','TXT','TXT'"});
    clsGestorParametros g;
    EXPECT_FALSE(g.booCargarConfiguracion(*db, "P"));
    ASSERT_GE(cajas.count(), 2);
    EXPECT_EQ(cajas.boxes()[0].text, "No se puede utilizar ZNV como parametro");
    EXPECT_EQ(g.colPlantilla()->Count(), 2);
    // A file that does not exist gives every default; an empty entry too.
    bool aceptado = false;
    // A missing file is not a failure. The load returns true and the parameters take their
    // defaults.
    ASSERT_TRUE(g.booCargar_FicParametros(dir.filePath("no-existe.ini"), aceptado, false));
    EXPECT_EQ(g.strParametro("A"), "") << "no printer: empty";
    EXPECT_EQ(g.strParametro("B"), "def");
    pstest::escribir(dir.filePath("p.ini"), "[S]\r\nEB=\r\n");
    // Changes the template's default, not the current value, so it takes effect at the next load:
    // the empty entry EB then gives "nuevo" in place of "def".
    g.FicheroDatosDefecto("nuevo", "B");
    ASSERT_TRUE(g.booCargar_FicParametros(dir.filePath("p.ini"), aceptado, false));
    EXPECT_EQ(g.strParametro("B"), "nuevo");
    // Positions count from 1 and VALOR_DEFECTO is the fifth column of the table. Replacing the
    // value by removing and adding the key would move it to the end.
    EXPECT_EQ(g.colPlantilla()->Sub("B")->KeyAt(5), "VALOR_DEFECTO") << "the column keeps its place";
    cajas.clear();
    g.FicheroLOGDefecto("x", "NO_EXISTE");
    ASSERT_EQ(cajas.count(), 1);
    EXPECT_EQ(cajas.last().shownTitle(), "Establecer valor Parámetro");
    // ZNV before any file: its box and False.
    clsGestorParametros vacio;
    cajas.clear();
    // Asking too early is answered with false as well as a box, so the result alone doesn't tell
    // "not ZNV" from "not loaded yet".
    EXPECT_FALSE(vacio.BooZnv());
    EXPECT_EQ(cajas.last().text, "No se puede recupera Znv antes de cargar el fichero de parámetros");
}

// The printing system is asked for its default printer only for a file
// that names no printer.
TEST_F(Parametros, ImpresoraPredeterminadaSoloSiElFicheroNoNombraNinguna) {
    // Counts the calls for the default printer. The lambda takes it by reference, which is why the
    // source is set by hand here and not through Impresoras, whose answers are fixed.
    int preguntas = 0;
    const printsupport::FuenteImpresoras antes =
        printsupport::setFuenteImpresoras({[] { return QStringList{"Oficina"}; },
                                           [&preguntas] {
                                               ++preguntas;
                                               return QStringLiteral("Oficina");
                                           }});
    auto db = plantillas(dir.filePath("p.mdb"), {"'A',1,'S','EA','$(PRINTER)','N','TXT','PRI'"});
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(*db, "P"));
    struct Caso {
        const char* fichero;
        const char* impresora;
        int preguntas;
    } casos[] = {{"[S]\r\nEA=PDF:/tmp/x.pdf\r\n", "PDF:/tmp/x.pdf", 0},
                 {"[S]\r\nEA=\r\n", "Oficina", 1},
                 {"[S]\r\n", "Oficina", 1}};
    for (const Caso& c : casos) {
        // Back to zero for each case, so the expected numbers are per load and not running totals.
        preguntas = 0;
        pstest::escribir(dir.filePath("p.ini"), c.fichero);
        bool aceptado = false;
        ASSERT_TRUE(g.booCargar_FicParametros(dir.filePath("p.ini"), aceptado, false));
        EXPECT_EQ(g.strParametro("A"), c.impresora) << c.fichero;
        EXPECT_EQ(preguntas, c.preguntas) << c.fichero;
    }
    printsupport::setFuenteImpresoras(antes);
}

TEST_F(Parametros, ValidacionEnOrdenYPrimerFallo) {
    struct Caso {
        const char* nombre;
        QString tipo;
        QString obligatorio;
        QString valor;
        QString mensaje;  // "" passes
    };
    // The beginnings of the three messages: A for text that isn't a number, B for a mandatory
    // number that isn't above 0, C for a mandatory text left empty. The entry and section names
    // are added when they are compared.
    const QString A = "Error en Fichero de Parámetros. No hay un dato numérico en la entrada '";
    const QString B = "Error en Fichero de Parámetros. Se espera un valor numérico mayor que 0 en la entrada '";
    const QString C = "Error en Fichero de Parámetros. Se espera un valor en la entrada '";
    // An optional number may be empty but not malformed. "0,5" gets message B, so it counts as a
    // number yet not as one above 0, while " 1e3 " passes. 99999999999 is refused as no number
    // because it doesn't fit in 32 bits. The quotes keep the single blank, which is enough for a
    // mandatory text, and a type other than NUM or TXT passes even when mandatory and empty.
    const std::vector<Caso> casos = {
        {"num opcional vacio", "NUM", "N", "", ""},
        {"num abc opcional", "NUM", "N", "abc", A},
        {"num -3 obligatorio", "NUM", "S", "-3", B},
        {"num 0 obligatorio", "NUM", "S", "0", B},
        {"num 0,5 obligatorio", "NUM", "S", "0,5", B},
        {"num 12 obligatorio", "NUM", "S", "12", ""},
        {"num 1e3 obligatorio", "NUM", "S", " 1e3 ", ""},
        // What passes is what the numbers' reading takes without a box.
        {"num 1- signo detras", "NUM", "N", "1-", A},
        {"num desbordado", "NUM", "N", "99999999999", A},
        {"txt blancos obligatorio", "TXT", "S", "\" \"", ""},
        {"txt vacio obligatorio", "TXT", "S", "", C},
        {"otro tipo", "FEC", "S", "", ""},
    };
    for (const auto& c : casos) {
        // The path is used again in each case, and the table can be created just once in a
        // database.
        QFile::remove(dir.filePath("v.mdb"));
        auto db = plantillas(dir.filePath("v.mdb"), {"'X',1,'S','EX','','" + c.obligatorio + "','" + c.tipo + "','TXT'",
                                                     "'Y',2,'S','EY','','S','TXT','TXT'"});
        // EY has a value each time, so a failure can come from EX alone.
        pstest::escribir(dir.filePath("v.ini"), ("[S]\r\nEX=" + c.valor + "\r\nEY=y\r\n").toUtf8());
        clsGestorParametros g;
        ASSERT_TRUE(g.booCargarConfiguracion(*db, "P"));
        bool aceptado;
        ASSERT_TRUE(g.booCargar_FicParametros(dir.filePath("v.ini"), aceptado, false));
        QString error;
        EXPECT_EQ(g.booValidarParametros(error), c.mensaje.isEmpty()) << c.nombre;
        EXPECT_EQ(error, c.mensaje.isEmpty() ? QString() : c.mensaje + "EX' de la sección 'S'") << c.nombre;
        // Ties validation to reading: a number that passes must also be read by lngParametro
        // without a box. An empty optional number is left out.
        if (c.mensaje.isEmpty() && c.tipo == "NUM" && !c.valor.isEmpty()) {
            cajas.clear();
            g.lngParametro("X");
            EXPECT_EQ(cajas.count(), 0) << c.nombre;
        }
    }
    // Only the first failure is reported, in sequence order.
    auto db = plantillas(dir.filePath("o.mdb"), {"'X',2,'S','EX','','S','TXT','TXT'", "'Y',1,'S','EY','','S','NUM','TXT'"});
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(*db, "P"));
    bool aceptado;
    ASSERT_TRUE(g.booCargar_FicParametros(dir.filePath("nada.ini"), aceptado, false));
    QString error;
    EXPECT_FALSE(g.booValidarParametros(error));
    EXPECT_EQ(error, B + "EY' de la sección 'S'");
}

TEST_F(Parametros, SinFicheroPideLosValoresEnElDialogo) {
    Impresoras imp({"Oficina", "Planta 2"}, "Oficina");
    // The dialog writes its file in the program folder, so this keeps it inside the temporary one.
    // The setting is shared by the process and is cleared at the end.
    platform::Folders::setProgram(dir.path());
    auto db = pstest::reglas();
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(*db, "MI_PARAMETROS"));
    // Accept with typed values: the dialog's file becomes the parameter file.
    auto antes = clsGestorParametros::setMostrarDialogo([](printsupport::frmCargarParametros& d) {
        // The controls are numbered from 1 in the order of the parameters: 1 is the data file and
        // 6 the printer. The casts hold as long as the template gives them a text box and a list.
        // Index 1 of the list is its second printer, "Planta 2", and not the default.
        static_cast<QLineEdit*>(d.ctlEntrada(1))->setText("/datos/ZNVDAT.TXT");
        static_cast<QComboBox*>(d.ctlEntrada(6))->setCurrentIndex(1);
        d.cmdAceptar_Click();
    });
    bool aceptado = false;
    // An empty path is what opens the dialog; the function set above then stands in for the user.
    ASSERT_TRUE(g.booCargar_FicParametros("", aceptado, false));
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(g.strFicheroParametros(), dir.filePath("~FicPar.ini"));
    EXPECT_EQ(g.strParametro("F_DATOS"), "/datos/ZNVDAT.TXT");
    EXPECT_EQ(g.strParametro("IMPRESORA"), "Planta 2");
    // Cancel: the result is True, not accepted, and the values are the file's.
    clsGestorParametros::setMostrarDialogo([](printsupport::frmCargarParametros& d) {
        static_cast<QLineEdit*>(d.ctlEntrada(1))->setText("otro");
        d.cmdCancelar_Click();
    });
    // aceptado is still true from the first round, so the false below shows that cancelling sets
    // it. The typed "otro" is dropped, and the values are read from the file saved by the earlier
    // accept.
    ASSERT_TRUE(g.booCargar_FicParametros("", aceptado, false));
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(g.strParametro("F_DATOS"), "/datos/ZNVDAT.TXT");
    // The hook is static, so leaving it in place would change the dialog for the tests that
    // follow.
    clsGestorParametros::setMostrarDialogo(antes);
    platform::Folders::setProgram(QString());
}

}  // namespace
