// The certificate data file: template records, box records, appending, and
// what happens when a record cannot be built or the file cannot be written.
#include "Certificado.h"

#include "platform/Cp1252.h"

#include <QFile>

using namespace certtest;

namespace {

// Builds certificate groups in memory, so these tests need no stored records. A test changes the
// group, has booCrearFicheroDatosM6RK append it to Fichero() and compares the text that Lineas()
// reads back.
class FicheroTest : public CertificadoTest {
protected:
    // A certificate group built in memory: a withholder with a
    // representative, a payee, the run's values and an empty certificate.
    vb::Collection Grupo() {
        auto ret = Nuevo("RETENEDOR");
        Poner(*ret, "RETENEDOR", "NIF", QStringLiteral("A20000001"));
        Poner(*ret, "RETENEDOR", "NOMBRE", QStringLiteral("TALLERES ARRATE SL"));
        Poner(*ret, "RETENEDOR", "SIGLAS", QStringLiteral("CL"));
        Poner(*ret, "RETENEDOR", "VIA", QStringLiteral("MAYOR"));
        Poner(*ret, "RETENEDOR", "NUMERO", qint32(7));
        // Four digits on purpose, like the single digit of the province below: the record must
        // come out with 01001 and 01, which shows the padding on the left.
        Poner(*ret, "RETENEDOR", "CP", QStringLiteral("1001"));
        Poner(*ret, "RETENEDOR", "MUNICIPIO", QStringLiteral("VITORIA-GASTEIZ"));
        Poner(*ret, "RETENEDOR", "PROVINCIA_COD", QStringLiteral("1"));
        Poner(*ret, "RETENEDOR", "NIFREPRESENT6RK", QStringLiteral("12345678Z"));
        Poner(*ret, "RETENEDOR", "NOMBREREPRESENT6RK", QStringLiteral("PEREZ IBAÑEZ ANA"));
        Poner(*ret, "RETENEDOR", "TITULOREPRESENT6RK", QStringLiteral("ADMINISTRADORA"));
        auto per = Nuevo("PERCEPTOR");
        Poner(*per, "PERCEPTOR", "NIF", QStringLiteral("87654321X"));
        Poner(*per, "PERCEPTOR", "NOMBRE", QStringLiteral("GARCIA LOPEZ JUAN"));
        Poner(*per, "PERCEPTOR", "DISCAPACIDAD", QStringLiteral("2"));
        auto otros = Nuevo("OTROS");
        Poner(*otros, "OTROS", "MODELO", QStringLiteral("6RK"));
        Poner(*otros, "OTROS", "IDIOMA", QStringLiteral("C"));
        Poner(*otros, "OTROS", "FIRMA_LOC", QStringLiteral("DONOSTIA"));
        Poner(*otros, "OTROS", "FIRMA_DIA", QStringLiteral("5"));
        Poner(*otros, "OTROS", "FIRMA_MES", QStringLiteral("Marzo"));
        Poner(*otros, "OTROS", "FIRMA_ANO", QStringLiteral("2012"));
        Poner(*otros, "OTROS", "PIE_PAG", QString());
        Poner(*otros, "OTROS", "EJERCICIO", qint32(2011));
        // This local group hides the fixture's g inside the function. Its members are made anew in
        // each call, so a test can change one group without touching another.
        vb::Collection g;
        // The certificate has no amounts, so a group as it stands gives three template records and
        // five text boxes, eight lines in all.
        g.Add(vb::Variant(Nuevo("DEC_6RK")), QStringLiteral("DEC_6RK"));
        g.Add(vb::Variant(ret), QStringLiteral("RETENEDOR"));
        g.Add(vb::Variant(per), QStringLiteral("PERCEPTOR"));
        g.Add(vb::Variant(otros), QStringLiteral("OTROS"));
        return g;
    }

    QString Fichero() const { return dir.filePath(QStringLiteral("ZNVDAT.TXT")); }

    // The file's lines (Windows-1252, each ended by CR LF); a last line
    // without its end is marked.
    QStringList Lineas() const {
        // Decoded before anything is measured, so that the Ñ of IBAÑEZ, one byte in Windows-1252,
        // counts as one character in the fixed widths.
        const QString texto = platform::fromCp1252(testsupport::readAll(Fichero()));
        QStringList lineas = texto.split(QStringLiteral("\r\n"));
        // A file that ends in CR LF leaves an empty last piece after the split, which is dropped.
        // Another last piece is a record without its end; the mark makes the comparison fail. An
        // empty file gives an empty list.
        if (lineas.last().isEmpty()) lineas.removeLast();
        else lineas.last() += QStringLiteral("<sin fin de línea>");
        return lineas;
    }

    // The withholder's box records of Grupo().
    static QStringList CasillasRetenedor() {
        // P00, the type TX and four digits of box number are followed by a text of 60 characters,
        // 69 in total. The NIF has 9 characters and takes 51 blanks, TALLERES ARRATE SL has 18 and
        // takes 42.
        return {QStringLiteral("P00TX0001A20000001") + QString(51, u' '),
                QStringLiteral("P00TX0002TALLERES ARRATE SL") + QString(42, u' '),
                QStringLiteral("P00TX000312345678Z") + QString(51, u' '),
                QStringLiteral("P00TX0004PEREZ IBAÑEZ ANA") + QString(44, u' '),
                QStringLiteral("P00TX0005ADMINISTRADORA") + QString(46, u' ')};
    }
};

}  // namespace

// Compares a full certificate with a file kept among the test data. It mixes positive and negative
// amounts, a year and the smallest cent, so that one run passes through several kinds of box.
TEST_F(FicheroTest, OneCertificateAsTheReferenceFile) {
    vb::Collection grupo = Grupo();
    vb::Collection& dec = M6RK(grupo);
    Poner(dec, "DEC_6RK", "EJERCICIO", qint32(2011));
    Poner(dec, "DEC_6RK", "M6RK_RI_1", eur("1000.00"));
    Poner(dec, "DEC_6RK", "M6RK_RAI_1", eur("1000.00"));
    Poner(dec, "DEC_6RK", "M6RK_RET_1", eur("150.00"));
    Poner(dec, "DEC_6RK", "M6RK_COTIZ", eur("63.50"));
    Poner(dec, "DEC_6RK", "M6RK_AAD_1", qint32(2010));
    Poner(dec, "DEC_6RK", "M6RK_AIMP_1", eur("400.00"));
    Poner(dec, "DEC_6RK", "M6RK_PR_DIN_IMP", eur("0.01"));
    Poner(dec, "DEC_6RK", "M6RK_COOP", eur("-12.34"));
    model::ClsM6RK m6rk(g);
    ASSERT_TRUE(m6rk.booCrearFicheroDatosM6RK(grupo, Fichero())) << Cajas().join(u'\n').toStdString();
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();

    const QString referencia = QStringLiteral(TDQ_TEST_DATA_DIR "/certificado.txt");
    const QByteArray hecho = testsupport::readAll(Fichero());
    // Without a reference the output is saved under another name and the test fails, so a new
    // result cannot pass until somebody has looked at it.
    if (!QFile::exists(referencia)) {
        const QString nuevo = QStringLiteral(TDQ_TEST_DATA_DIR "/certificado.txt.nuevo");
        QFile f(nuevo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hecho);
        FAIL() << "No reference file. The output was written to " << nuevo.toStdString()
               << "; check it against docs/record-layouts.md and rename it to certificado.txt.";
    }
    // Bytes are compared and not decoded lines, so the encoding and the line ends count too.
    EXPECT_EQ(hecho, testsupport::readAll(referencia));
}

// Sets one property at a time in an empty certificate and looks at the box it produces, or at its
// absence.
TEST_F(FicheroTest, BoxRecordsByDataType) {
    struct Caso {
        const char* nombre;
        const char* propiedad;
        vb::Variant valor;
        QStringList casillas;
    };
    // An amount is written as a sign and 15 digits of cents: -12.34 becomes - and 000000000001234.
    // Half a cent rounds away from zero, so -12.345 gives 1235, while 0.0049 is 0.49 cents, rounds
    // to 0 and gives no box. A year takes ten digits without a sign. Whole numbers of 0 or below,
    // and properties that have no box, write nothing.
    const std::vector<Caso> casos = {
        {"negative amount", "M6RK_RI_1", eur("-12.34"), {QStringLiteral("P00IM0101-000000000001234")}},
        {"positive amount", "M6RK_RI_1", eur("12.34"), {QStringLiteral("P00IM0101+000000000001234")}},
        {"largest amount in cents", "M6RK_COOP", eur("-9223372036854.77"), {QStringLiteral("P00IM0145-922337203685477")}},
        {"fraction of a cent rounds half up", "M6RK_RI_1", eur("-12.345"), {QStringLiteral("P00IM0101-000000000001235")}},
        {"fraction of a cent rounds down", "M6RK_RI_1", eur("12.3449"), {QStringLiteral("P00IM0101+000000000001234")}},
        {"less than half a cent is no box", "M6RK_RI_1", eur("0.0049"), {}},
        {"amount 0", "M6RK_RI_1", vb::Currency(), {}},
        {"year of arrears", "M6RK_AAD_2", qint32(2009), {QStringLiteral("P00FE01320000002009")}},
        {"whole number 0", "M6RK_AAD_1", qint32(0), {}},
        {"negative whole number", "M6RK_AAD_1", qint32(-1), {}},
        {"property without a box", "EJERCICIO", qint32(2009), {}},
    };
    model::ClsM6RK m6rk(g);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The file is appended to, so the lines of the case before would otherwise come first.
        QFile::remove(Fichero());
        vb::Collection grupo = Grupo();
        Poner(M6RK(grupo), "DEC_6RK", c.propiedad, c.valor);
        ASSERT_TRUE(m6rk.booCrearFicheroDatosM6RK(grupo, Fichero())) << Cajas().join(u'\n').toStdString();
        const QStringList lineas = Lineas();
        // Three template records and five withholder boxes come before the certificate's own. The
        // check stops the test before the slices below are taken from a shorter file.
        ASSERT_GE(lineas.size(), 8);
        EXPECT_EQ(lineas.mid(3, 5), CasillasRetenedor());
        EXPECT_EQ(lineas.mid(8), c.casillas);
    }
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();
}

// Checks the three template records by position, and that empty texts give no box: without the
// representative's three texts, boxes 3 to 5 are missing and 3 + 2 = 5 lines remain.
TEST_F(FicheroTest, TemplateRecordsAndEmptyTexts) {
    vb::Collection grupo = Grupo();
    vb::Collection& ret = *grupo.Sub(QStringLiteral("RETENEDOR"));
    for (const char* p : {"NIFREPRESENT6RK", "NOMBREREPRESENT6RK", "TITULOREPRESENT6RK"}) Poner(ret, "RETENEDOR", p, QString());
    model::ClsM6RK m6rk(g);
    ASSERT_TRUE(m6rk.booCrearFicheroDatosM6RK(grupo, Fichero()));
    const QStringList lineas = Lineas();
    // Three template records and the withholder's two filled text boxes.
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_EQ(lineas.mid(3), CasillasRetenedor().mid(0, 2));
    const QString r01 = lineas[0], r04 = lineas[1], r05 = lineas[2];
    EXPECT_EQ(r01.size(), 100);
    // The expected text has 19 + 22 + 16 = 57 characters, hence left(57); the remaining 43 are not
    // compared.
    EXPECT_EQ(r01.left(57), QStringLiteral("R016RK2011CDONOSTIA") + QString(22, u' ') + QStringLiteral("5 Marzo     2012"));
    EXPECT_EQ(r04.size(), 300);
    EXPECT_EQ(r04.mid(0, 12), QStringLiteral("R04A20000001"));
    EXPECT_EQ(r04.mid(72, 2), QStringLiteral("CL"));
    // The house number 7 is filled with zeros on the left up to five digits.
    EXPECT_EQ(r04.mid(124, 5), QStringLiteral("00007"));
    EXPECT_EQ(r04.mid(135, 5), QStringLiteral("01001"));  // postal code padded on the left
    EXPECT_EQ(r04.mid(170, 2), QStringLiteral("01"));
    EXPECT_EQ(r04.mid(172), QString(128, u' '));          // no representative
    // The pieces add up to 12 + 9 + 17 + 23 + 1 + 38 = 100 characters. The name starts at 21 and
    // takes 40, which puts the disability digit at position 61, counted from 0.
    EXPECT_EQ(r05, QStringLiteral("R0587654321X") + QString(9, u' ') + QStringLiteral("GARCIA LOPEZ JUAN") +
                       QString(23, u' ') + QStringLiteral("2") + QString(38, u' '));
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();
}

// What the file already holds is kept, and a second certificate goes after the first with its own
// template and withholder records.
TEST_F(FicheroTest, CertificatesAreAppended) {
    {
        QFile f(Fichero());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PREVIO\r\n");
    }
    model::ClsM6RK m6rk(g);
    vb::Collection primero = Grupo();
    Poner(M6RK(primero), "DEC_6RK", "M6RK_RI_1", eur("1.00"));
    vb::Collection segundo = Grupo();
    // Another NIF for the second payee, so that the order of the two certificates can be read from
    // their R05 records.
    Poner(*segundo.Sub(QStringLiteral("PERCEPTOR")), "PERCEPTOR", "NIF", QStringLiteral("11111111H"));
    Poner(M6RK(segundo), "DEC_6RK", "M6RK_RI_1", eur("2.00"));
    ASSERT_TRUE(m6rk.booCrearFicheroDatosM6RK(primero, Fichero()));
    ASSERT_TRUE(m6rk.booCrearFicheroDatosM6RK(segundo, Fichero()));
    const QStringList lineas = Lineas();
    // The earlier line plus two certificates of nine lines: three template records, five
    // withholder boxes and one amount.
    ASSERT_EQ(lineas.size(), 1 + 9 + 9);
    EXPECT_EQ(lineas[0], QStringLiteral("PREVIO"));
    EXPECT_TRUE(lineas[3].startsWith(QStringLiteral("R0587654321X")));
    EXPECT_EQ(lineas[9], QStringLiteral("P00IM0101+000000000000100"));
    EXPECT_TRUE(lineas[10].startsWith(QStringLiteral("R01")));
    EXPECT_TRUE(lineas[12].startsWith(QStringLiteral("R0511111111H")));
    // The last line: 1 + 9 + 8 = 18, with 2.00 written as 200 cents.
    EXPECT_EQ(lineas[18], QStringLiteral("P00IM0101+000000000000200"));
}

// Three failures at different points of building the records. In each the file must not even be
// created, so a certificate that fails leaves no half of itself behind.
TEST_F(FicheroTest, NothingIsWrittenForACertificateThatCannotBeBuilt) {
    model::ClsM6RK m6rk(g);
    // A postal code that is not a number: the engine refuses the withholder's record.
    vb::Collection cp = Grupo();
    // The middle characters are capital letters O and not zeros.
    Poner(*cp.Sub(QStringLiteral("RETENEDOR")), "RETENEDOR", "CP", QStringLiteral("2OOO1"));
    EXPECT_FALSE(m6rk.booCrearFicheroDatosM6RK(cp, Fichero()));
    EXPECT_FALSE(QFile::exists(Fichero()));
    EXPECT_FALSE(Cajas().isEmpty());  // the record engine says why

    // An amount whose cents overflow.
    sink.clear();
    vb::Collection grande = Grupo();
    // One cent above the largest amount that BoxRecordsByDataType writes. Times 100 it is
    // 922337203685478, past the currency limit of 922337203685477.5807.
    Poner(M6RK(grande), "DEC_6RK", "M6RK_RI_1", eur("9223372036854.78"));
    EXPECT_FALSE(m6rk.booCrearFicheroDatosM6RK(grande, Fichero()));
    EXPECT_FALSE(QFile::exists(Fichero()));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Recuperar partidas"));

    // No run values: the template records cannot be loaded.
    sink.clear();
    vb::Collection sinOtros = Grupo();
    sinOtros.Remove(QStringLiteral("OTROS"));
    EXPECT_FALSE(m6rk.booCrearFicheroDatosM6RK(sinOtros, Fichero()));
    EXPECT_FALSE(QFile::exists(Fichero()));
    // Further boxes may follow the first, so the count is a minimum and the title is checked on
    // box 0.
    ASSERT_GE(sink.count(), 1);
    EXPECT_EQ(sink.boxes()[0].shownTitle(), QStringLiteral("Cargar MAC"));
}

// When the file itself cannot be opened, the answer is False with exactly one box, whatever the
// cause.
TEST_F(FicheroTest, AFileThatCannotBeOpened) {
    model::ClsM6RK m6rk(g);
    vb::Collection grupo = Grupo();
    // A folder in the place of the file, and a file in a missing folder.
    for (const QString& ruta : {dir.path(), dir.filePath(QStringLiteral("no/existe/ZNVDAT.TXT"))}) {
        // Emptied for each path, so that the count of 1 belongs to that path alone.
        sink.clear();
        EXPECT_FALSE(m6rk.booCrearFicheroDatosM6RK(grupo, ruta));
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Guardar Registros M6RK"));
    }
    // The missing folder must not be created along the way.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no"))));
}
