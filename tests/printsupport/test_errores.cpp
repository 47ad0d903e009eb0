// The error manager, the error file's lines and the one reader of it.
#include "ClsGestorErrores.h"
#include "Entorno.h"
#include "LecturaFicheroErrores.h"
#include "platform/Cp1252.h"
#include "ui/MessageSink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using printsupport::ClsGestorErrores;

namespace {

class Errores : public ::testing::Test {
protected:
    // The file is named but not opened. Each test opens it when it needs to, which leaves room to
    // test a write without opening.
    void SetUp() override {
        db = pstest::reglas();
        g.strFicheroErrores(dir.filePath("ZNVERR.TXT"));
        ASSERT_TRUE(g.booInicializar(*db, "MI_FORMATO_LOG"));
    }
    QStringList lineas() const {
        const QByteArray b = pstest::leer(dir.filePath("ZNVERR.TXT"));
        // Text that ends in CR LF splits into its lines plus one empty piece, which is checked and
        // then dropped. An empty file gives just that piece, and so an empty list.
        QStringList l = platform::fromCp1252(b).split("\r\n");
        EXPECT_TRUE(l.last().isEmpty()) << "every line ends in CR LF";
        l.removeLast();
        return l;
    }
    // Fields as the shipped layout places them.
    static QString codigo(const QString& l) { return l.mid(48, 4); }
    // The code takes columns 48 to 51 and the type 53 to 57, with one column between fields.
    static QString tipo(const QString& l) { return l.mid(53, 5); }
    // In a line of 209 characters this leaves 150 for the text, the width at which long texts are
    // continued.
    static QString texto(const QString& l) { return l.mid(59); }

    // Must stay above ambito, whose initialiser uses it.
    ui::RecordingSink cajas;
    ui::ScopedSink ambito{cajas};
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
    ClsGestorErrores g;
};

TEST(DescomponerDescripcion, TrozosEnBlancos) {
    struct Caso {
        const char* nombre;
        QString texto;
        int w;
        QStringList trozos;
    };
    const QString w10(10, 'a');
    // At width 10, "uno dos tres cuatro" breaks at the last blank that fits, and the blank opens
    // the next piece: "uno dos", " tres", " cuatro". A blank just past the width still allows a
    // full piece of 10. A blank at the very start is no place to break, as it would give an empty
    // piece, so that text is cut at the width.
    const std::vector<Caso> casos = {
        {"vacio", "", 10, {}},
        {"exacto", w10, 10, {w10}},
        {"una palabra mas", w10 + " bb", 10, {w10, " bb"}},
        {"palabras", "uno dos tres cuatro", 10, {"uno dos", " tres", " cuatro"}},
        {"blanco en w+1", "abcdefghij klm", 10, {"abcdefghij", " klm"}},
        // A run without blanks is cut at the width: no character is lost.
        {"sin blancos", QString(25, 'x'), 10, {QString(10, 'x'), QString(10, 'x'), QString(5, 'x')}},
        {"blanco inicial", " " + QString(12, 'y'), 10, {" " + QString(9, 'y'), QString(3, 'y')}},
    };
    for (const auto& c : casos) {
        const QStringList t = ClsGestorErrores::DescomponerDescripcion(c.texto, c.w);
        EXPECT_EQ(t, c.trozos) << c.nombre;
        EXPECT_EQ(t.join(QString()), c.texto) << c.nombre << ": the pieces give the text back";
        for (const QString& p : t) EXPECT_LE(p.size(), c.w) << c.nombre;
    }
}

TEST_F(Errores, LineasDeUnaEntradaYContinuaciones) {
    ASSERT_TRUE(g.booAbrirFicErrores());
    // 30 times 8 characters, less the last blank. In a field of 150, 18 words (143 characters) fit
    // on the first line and the other 12 go on a continuation, so this entry takes two lines and
    // the test expects three in all.
    const QString largo = QString("palabra ").repeated(30).trimmed();  // 239 characters
    ASSERT_TRUE(g.booActualizarFicheroErrores(3, "810", "GRV", largo, "A12345678-2011"));
    ASSERT_TRUE(g.booActualizarFicheroErrores(0, "1000", " avi ", "Extensión", ""));
    ASSERT_TRUE(g.booCerrarFicErrores());
    const QStringList l = lineas();
    ASSERT_EQ(l.size(), 3);
    for (const QString& x : l) EXPECT_EQ(x.size(), 209);
    EXPECT_TRUE(l[0].startsWith("000003 A12345678-2011"));
    EXPECT_EQ(codigo(l[0]), "810 ");
    EXPECT_EQ(tipo(l[0]), "GRV  ");
    // A continuation line carries the code 000 and a type of dashes in place of the entry's own,
    // which is how it can be told from a new entry.
    EXPECT_EQ(codigo(l[1]), "000 ");
    EXPECT_EQ(tipo(l[1]), "-----");
    // The first text is padded with blanks up to the field's width; simplified() reduces them to
    // one, so the two parts can be compared with the source.
    EXPECT_EQ((texto(l[0]) + texto(l[1])).simplified(), largo) << "nothing of the text is lost";
    EXPECT_TRUE(texto(l[1]).startsWith("palabra")) << "the field's alignment drops the piece's leading blank";
    // A four-digit code fits its field; the type is the caller's, aligned.
    EXPECT_EQ(codigo(l[2]), "1000");
    EXPECT_EQ(tipo(l[2]), "avi  ");
    // Entries are counted, not lines: the serious error above takes two lines and counts once.
    EXPECT_EQ(g.lngErroresGraves(), 1);
    EXPECT_EQ(g.lngAvisos(), 1);
    EXPECT_EQ(cajas.count(), 0) << cajas.summary().join('\n').toStdString();
}

TEST_F(Errores, TopesDejanPasarTopeMasUno) {
    struct Caso {
        const char* tipo;
        int tope;
    };
    for (const Caso c : {Caso{"GRV", 4}, Caso{"AVISO", 3}, Caso{"men", 2}}) {
        ClsGestorErrores e;
        e.strFicheroErrores(dir.filePath("topes.txt"));
        ASSERT_TRUE(e.booInicializar(*db, "MI_FORMATO_LOG"));
        // Just the cap of the type under test is small. The others stay far above the number of
        // entries, or at 0 for messages, which sets no cap.
        e.lngNumMaximoErrores(c.tipo == QString("GRV") ? c.tope : 1000);
        e.lngNumMaximoAvisos(c.tipo == QString("AVISO") ? c.tope : 2500);
        e.lngNumMaximoMensajes(c.tipo == QString("men") ? c.tope : 0);
        vb::Collection col;
        // With a cap of 4 there are 9 calls and 5 entries are kept. The calls past the cap still
        // return true, so the caller learns of the excess from the booDemasiados methods.
        for (int i = 0; i < c.tope + 5; ++i)
            ASSERT_TRUE(e.booActualizarColeccionErrores(1, "100", c.tipo, "x", "", col));
        EXPECT_EQ(col.Count(), c.tope + 1) << c.tipo;
        const bool demasiados = c.tipo == QString("GRV")     ? e.booDemasiadosErroresGraves()
                                : c.tipo == QString("AVISO") ? e.booDemasiadosAvisos()
                                                              : e.booDemasiadosMensajes();
        EXPECT_TRUE(demasiados) << c.tipo;
    }
    // A cap below 1 is no cap; other types count nowhere.
    ClsGestorErrores e;
    e.lngNumMaximoErrores(0);
    vb::Collection col;
    // 1100 entries pass the 1000 used above. GRAVE counts as a serious error just as GRV does,
    // while OTRO is stored without being counted: 1101 entries, 1100 errors.
    for (int i = 0; i < 1100; ++i) e.booActualizarColeccionErrores(1, "100", "GRAVE", "x", "", col);
    e.booActualizarColeccionErrores(1, "100", "OTRO", "x", "", col);
    EXPECT_EQ(col.Count(), 1101);
    EXPECT_FALSE(e.booDemasiadosErroresGraves());
    EXPECT_EQ(e.lngErroresGraves(), 1100);
}

// Splitting an empty text gives no pieces, so a writer that made one line per piece would lose the
// entry. Its code and type must still reach the file.
TEST_F(Errores, EntradaSinTextoDejaSuLinea) {
    ASSERT_TRUE(g.booAbrirFicErrores());
    ASSERT_TRUE(g.booActualizarFicheroErrores(1, "826", "GRV", "", "REF"));
    g.booCerrarFicErrores();
    const QStringList l = lineas();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(tipo(l[0]), "GRV  ");
}

TEST_F(Errores, EscribirSinAbrirEsUnFallo) {
    EXPECT_FALSE(g.booActualizarFicheroErrores(1, "826", "GRV", "texto", ""));
    // The error is counted although its line could not be written, so the totals still show it.
    EXPECT_EQ(g.lngErroresGraves(), 1);
    ASSERT_GE(cajas.count(), 1);
    EXPECT_EQ(cajas.boxes().front().shownTitle(), "Escritura De Fichero Errores");
}

TEST_F(Errores, AbrirVaciaYAnexarCrea) {
    // Old content shows that opening empties the file. The second half deletes the file and checks
    // that the append calls create it, even for an empty list.
    pstest::escribir(dir.filePath("ZNVERR.TXT"), "antiguo\r\n");
    ASSERT_TRUE(g.booAbrirFicErrores());
    g.booCerrarFicErrores();
    EXPECT_TRUE(pstest::leer(dir.filePath("ZNVERR.TXT")).isEmpty());
    QFile::remove(dir.filePath("ZNVERR.TXT"));
    EXPECT_TRUE(g.booGrabarListaErrores(vb::Collection()));
    EXPECT_TRUE(QFile::exists(dir.filePath("ZNVERR.TXT")));
    vb::Collection lista;
    lista.Add(ClsGestorErrores::colEntrada(2, "095", "GRV", "Falta", "R"));
    lista.Add(ClsGestorErrores::colEntrada(2, "940", "AVI", "Suma", "R"));
    EXPECT_TRUE(g.booGrabarListaErrores(lista));
    // Sets the code that booGrabarErrorEjGrave writes; the call itself passes just a text and a
    // reference.
    g.strCodigoErroresEjecucion("107");
    EXPECT_TRUE(g.booGrabarErrorEjGrave("Fallo", "R"));
    const QStringList l = lineas();
    // Two entries from the list and one run error. The empty list added no line.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(codigo(l[2]), "107 ");
    EXPECT_EQ(tipo(l[2]), "GRAVE");
    EXPECT_EQ(g.lngErroresGraves(), 0) << "the append mode counts nothing";
}

TEST_F(Errores, LectorDelFicheroDeErrores) {
    struct Entrada {
        const char* codigo;
        const char* tipo;
        QString texto;
    };
    struct Caso {
        const char* nombre;
        std::vector<Entrada> entradas;
        bool grave;
        bool correcta;
    };
    // Without blanks this is cut into 150, 150 and 100 characters, so the reader meets two
    // continuation lines between the entries and must not take them for entries after or before
    // the end line.
    const QString largo(400, 'z');
    const std::vector<Caso> casos = {
        {"vacio", {}, false, false},
        {"correcta", {{"094", "MEN", "Inicio"}, {"940", "AVI", largo}, {"098", "MEN", "Fin"}}, false, true},
        {"grave", {{"094", "MEN", "Inicio"}, {"810", "GRV", "NIF"}, {"099", "MEN", "Fin"}}, true, false},
        {"grave largo", {{"094", "MEN", "I"}, {"1000", "grave", "x"}, {"098", "MEN", "F"}}, true, false},
        {"cancelada", {{"094", "MEN", "Inicio"}, {"111", "MEN", "Cancelado"}}, false, false},
        {"sin final", {{"094", "MEN", "Inicio"}}, false, false},
        // Warnings after the end line (a failed diagnostic copy) leave the run
        // as it ended; anything else after it does not.
        {"avisos tras el final",
         {{"094", "MEN", "I"}, {"098", "MEN", "F"}, {"1008", "AVI", "copia"}, {"1050", "AVI", "caja"}},
         false,
         true},
        {"aviso antes de un final fallido",
         {{"094", "MEN", "I"}, {"099", "MEN", "F"}, {"1008", "AVI", "copia"}},
         false,
         false},
        {"mensaje tras el final",
         {{"094", "MEN", "I"}, {"098", "MEN", "F"}, {"094", "MEN", "otra"}},
         false,
         false},
        {"solo avisos", {{"1008", "AVI", "copia"}}, false, false},
    };
    for (const auto& c : casos) {
        QFile::remove(dir.filePath("ZNVERR.TXT"));
        // A new manager and a new file for each case, so neither counts nor lines carry over.
        ClsGestorErrores e;
        e.strFicheroErrores(dir.filePath("ZNVERR.TXT"));
        ASSERT_TRUE(e.booInicializar(*db, "MI_FORMATO_LOG"));
        ASSERT_TRUE(e.booAbrirFicErrores());
        for (const auto& x : c.entradas) ASSERT_TRUE(e.booActualizarFicheroErrores(1, x.codigo, x.tipo, x.texto, "R"));
        e.booCerrarFicErrores();
        const auto r = printsupport::LeerFicheroErrores(dir.filePath("ZNVERR.TXT"), *db);
        EXPECT_TRUE(r.booLeido) << c.nombre << r.strFallo.toStdString();
        // The two results are separate: a cancelled run has no serious error and is still not
        // correct.
        EXPECT_EQ(r.booHayErrorGrave, c.grave) << c.nombre;
        EXPECT_EQ(r.booEjecucionCorrecta(), c.correcta) << c.nombre;
    }
    // A file that cannot be read whole is never a success.
    const QString ruta = dir.filePath("ZNVERR.TXT");
    EXPECT_FALSE(printsupport::LeerFicheroErrores(dir.filePath("falta.txt"), *db).booEjecucionCorrecta());
    QByteArray b = pstest::leer(ruta);
    ASSERT_FALSE(b.isEmpty());
    // The file is the one left by the last case, a single line of 209 characters plus CR LF.
    // Taking 30 bytes off its 211 leaves 181, so both the line end and part of the text field are
    // gone.
    b.chop(30);  // a cut last line
    pstest::escribir(ruta, b);
    const auto cortado = printsupport::LeerFicheroErrores(ruta, *db);
    EXPECT_FALSE(cortado.booLeido);
    EXPECT_FALSE(cortado.booEjecucionCorrecta());
}

}  // namespace
