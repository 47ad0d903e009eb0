// XRP form data into print records through the four definition files of a
// print library.
#include "ApoyoSellados.h"

#include "sealed/clsConversorFormatos.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <cerrno>

using printengine::clsConversorFormatos;
namespace B = printengine::B_FUN_IMAGEN;

namespace {

// TYPE plus the named properties of a record, e.g. "PAG P1C 2".
QString resumen(const QString& registro, const QStringList& propiedades) {
    // A record that cannot be split gives "?", so a comparison fails with a visible odd entry.
    // Property values are trimmed, so padding inside a record does not count.
    QString tipo, resto;
    if (!B::booDescomponerRegistroImpresion(registro, tipo, resto)) return QStringLiteral("?");
    vb::CollectionRef p = B::colObtenerValoresRegistro(resto);
    QString r = tipo;
    for (const QString& n : propiedades) r += u' ' + B::strPropiedadObjeto(*p, n).trimmed();
    return r;
}

// SetUp writes the definition files and the form anew for each test, so a test may overwrite or
// remove them. Most data belongs to model M01, whose three pages cover plain, bilingual, missing
// and misnumbered fields; M03 and M04 serve the fault cases.
class Conversor : public sellados::EntornoSellados {
protected:
    void SetUp() override {
        EntornoSellados::SetUp();
        carpeta = ruta(QStringLiteral("def"));
        // RP_ASOCIADO ties a document to the TIPO_REG rows of FXML.TXT. M01 says "rp1" where those
        // rows say "RP1", so converting M01 also needs a match that ignores case. M03 has two
        // rows, and M04 has one row but no fields in CPOS.TXT.
        sellados::escribir(carpeta + QStringLiteral("/DOCS.TXT"),
                           "ID_DOCUMENTO;RP_ASOCIADO\r\nM01;rp1\r\nM03;RP1\r\nM03;RP2\r\nM04;RP1\r\n");
        // Records carry the bare file name, and COD_PAGINA is that name without its extension:
        // "C:\WMF\P1C.WMF" is expected as "P1C" and "P1C.WMF". The language chooses between the
        // CAS and EUS columns for both picture and description.
        sellados::escribir(carpeta + QStringLiteral("/PAGS.TXT"),
                           "ID_DOCUMENTO;ID_PAGINA;FIC_CAS;FIC_EUS;DES_CAS;DES_EUS;NUM_HOJA;ORIENTACION\r\n"
                           "M01;P1;C:\\WMF\\P1C.WMF;P1E.WMF;Hoja uno;Lehen orria;1;V\r\n"
                           "M01;P2;P2C.WMF;P2E.WMF;Hoja dos;Bigarren orria;2;H\r\n"
                           "M01;P3;P3C.WMF;P3E.WMF;Hoja tres;Hirugarren orria;3;V\r\n"
                           "M04;P9;P9C.WMF;P9E.WMF;Sin campos;Eremurik gabe;1;V\r\n");
        // CONTADORPARTIDA points to CONTADOR in FXML.TXT: 1 leads to NOMBRE, 2 to DESCRIP, 3 to
        // IMPORTE and 4 to FALTA. The rows of one page must stay together, or the load fails.
        sellados::escribir(carpeta + QStringLiteral("/CPOS.TXT"),
                           "ID_DOCUMENTO;ID_PAGINA;PX;PY;TIPO;CONTADORPARTIDA;NUM;ALINEACION\r\n"
                           "M01;P1;100;200;TXT;1;20;I\r\n"
                           "M01;P1;100;400;TXT;2;20;I\r\n"
                           "M01;P2;300;300;TXT;3;10;I\r\n"
                           "M01;P2;300;600;TXT;5;10;I\r\n"
                           "M01;P3;300;300;TXT;4;10;I\r\n");
        // BILING "S" makes the form field depend on the language: DESCRIP is read from DESCRIP_C
        // for "C" and from DESCRIP_E for "E". With "N" the name is used as it stands.
        sellados::escribir(carpeta + QStringLiteral("/FXML.TXT"),
                           "TIPO_REG;CONTADOR;NOMBRE_PORDALIA;BILING\r\n"
                           "RP1;1;NOMBRE;N\r\nRP1;2;DESCRIP;S\r\nRP1;3;IMPORTE;N\r\nRP1;4;FALTA;N\r\nRP1;05;CERO;N\r\n");
        xrp = ruta(QStringLiteral("form.xrp"));
        // The value A<B & C is not escaped, so this form is not well-formed XML. The tests expect
        // the converter to take the value literally, with no character lost.
        sellados::escribir(xrp,
                           "<FIELDS><FIELD NAME=\"NOMBRE\"><VALUE>A<B & C</VALUE></FIELD>"
                           "<FIELD NAME=\"DESCRIP_C\"><VALUE>casa</VALUE></FIELD>"
                           "<FIELD NAME=\"DESCRIP_E\"><VALUE>etxea</VALUE></FIELD>"
                           "<FIELD NAME=\"IMPORTE\"><VALUE>12</VALUE></FIELD>"
                           "<FIELD NAME=\"CERO\"><VALUE>0</VALUE></FIELD></FIELDS>");
    }
    QString def(const char* nombre) const { return carpeta + u'/' + QLatin1String(nombre); }
    // Each call uses a new converter, while log and falta stay in the fixture for the test to look
    // at. With a null regs the records go to a file whose name comes back in fichero. The log is
    // not cleared here, so a test with several calls resets it itself.
    bool convertir(const QString& modelo, const QString& idioma, bool online, const vb::CollectionRef& regs,
                   QString& fichero) {
        clsConversorFormatos c;
        c.setBooOmitirMsgCampoNoEncontrado(omitir);
        return c.booXRP_to_RIM(xrp, def("DOCS.TXT"), def("PAGS.TXT"), def("CPOS.TXT"), def("FXML.TXT"), fichero,
                               QStringLiteral("APP"), QStringLiteral("V0100"), modelo, idioma, online, regs, log,
                               falta);
    }
    // The record type decides which properties are shown. Whatever is neither PAG nor CAM is
    // handled like a DOC, but its own type still leads the summary, so an unexpected record shows
    // up in the comparison.
    QStringList paginas(const vb::CollectionRef& regs) {
        QStringList r;
        for (const QString& t : sellados::textos(regs))
            r << (t.startsWith(u"PAG")
                      ? resumen(t, {QStringLiteral("COD_PAGINA"), QStringLiteral("PREIMPRESO_WMF"),
                                    QStringLiteral("DESCRIPCION"), QStringLiteral("NUM_CAMPOS"),
                                    QStringLiteral("NUM_HOJA"), QStringLiteral("ORIENTACION")})
                  : t.startsWith(u"CAM") ? resumen(t, {QStringLiteral("PX"), QStringLiteral("PY"), QStringLiteral("VALOR")})
                                         : resumen(t, {QStringLiteral("CODIGO_APLICACION"),
                                                       QStringLiteral("VERSION_APLICACION")}));
        return r;
    }

    QString carpeta, xrp;
    vb::CollectionRef log;
    bool falta = false;
    // True asks the converter to leave out the message boxes for fields it does not find. The
    // online test turns it off because it reads those boxes from the sink.
    bool omitir = true;
};

TEST_F(Conversor, OfflineConvertsTheFirstPageOnly) {
    auto regs = vb::Collection::create();
    QString fichero;
    // The model in lower case must still find M01. Counters 1 and 2 of the first page both have a
    // value, and the gaps on P2 and P3 are not reached offline, so falta stays false.
    ASSERT_TRUE(convertir(QStringLiteral("m01"), QStringLiteral("C"), false, regs, fichero));
    EXPECT_EQ(paginas(regs), (QStringList{QStringLiteral("DOC APP V0100"),
                                          QStringLiteral("PAG P1C P1C.WMF Hoja uno 2 1 V"),
                                          QStringLiteral("CAM 100 200 A<B & C"), QStringLiteral("CAM 100 400 casa")}));
    EXPECT_FALSE(falta);
    EXPECT_TRUE(fichero.isEmpty());  // records went to the collection
}

TEST_F(Conversor, OnlineBasqueEveryPageAndMissingValuesLeftOut) {
    omitir = false;
    auto regs = vb::Collection::create();
    QString fichero;
    ASSERT_TRUE(convertir(QStringLiteral("M01"), QStringLiteral("E"), true, regs, fichero));
    // NUM_CAMPOS counts the fields written, not the rows of CPOS.TXT. P2 has rows for counters 3
    // and 5 but only 3 gives a value, hence 1; P3 has counter 4 alone, hence 0, and its PAG record
    // is written all the same.
    EXPECT_EQ(paginas(regs),
              (QStringList{QStringLiteral("DOC APP V0100"), QStringLiteral("PAG P1E P1E.WMF Lehen orria 2 1 V"),
                           QStringLiteral("CAM 100 200 A<B & C"), QStringLiteral("CAM 100 400 etxea"),
                           QStringLiteral("PAG P2E P2E.WMF Bigarren orria 1 2 H"), QStringLiteral("CAM 300 300 12"),
                           QStringLiteral("PAG P3E P3E.WMF Hirugarren orria 0 3 V")}));
    EXPECT_TRUE(falta);
    // Counter 5 is written "05" in FXML.TXT: never found. Counter 4 has no form field.
    const QStringList cajas = sink.summary();
    // The boxes follow the page order: counter 5 on P2, then counter 4 on P3. The second also
    // gives the XML name, since its row in FXML.TXT was found.
    ASSERT_EQ(cajas.size(), 2);
    EXPECT_TRUE(cajas[0].endsWith(QStringLiteral("Código Númerico del campo: 5.")));
    EXPECT_TRUE(cajas[1].endsWith(QStringLiteral("Código Númerico del campo: 4. Código XML: 'FALTA'.")));
}

TEST_F(Conversor, RecordsGoToATemporaryFileWhenNoCollectionIsGiven) {
    QString fichero;
    ASSERT_TRUE(convertir(QStringLiteral("M01"), QString(), false, nullptr, fichero));
    ASSERT_FALSE(fichero.isEmpty());
    const QList<QByteArray> lineas = sellados::leer(fichero).split('\n');
    // The lines are DOC, PAG and two CAM; splitting at LF leaves a fifth, empty piece after the
    // last line end.
    ASSERT_EQ(lineas.size(), 5);  // four CR LF lines
    EXPECT_TRUE(lineas[0].startsWith("DOC:"));
    EXPECT_TRUE(lineas[3].startsWith("CAM:") && lineas[3].endsWith("\r"));
}

struct Fallo {
    const char* nombre;
    QString modelo;
    QString esperado;
};

TEST_F(Conversor, DefinitionFaultsFailWithTheirMessage) {
    const QList<Fallo> fallos{
        {"two documents", QStringLiteral("M03"),
         QStringLiteral("Error en la carga del fichero de documentos: Se cargaron 2 documentos.")},
        {"no document", QStringLiteral("M09"),
         QStringLiteral("Error en la carga del fichero de documentos: Se cargaron 0 documentos.")},
        {"a page without fields", QStringLiteral("M04"),
         QStringLiteral("No se pudo recuperar los campos de la página 'P9'.")},
    };
    for (const Fallo& f : fallos) {
        SCOPED_TRACE(f.nombre);
        // Without this reset, a message left by an earlier case could satisfy the check of a later
        // one.
        log.reset();
        auto regs = vb::Collection::create();
        QString fichero;
        EXPECT_FALSE(convertir(f.modelo, QStringLiteral("C"), true, regs, fichero));
        EXPECT_TRUE(sellados::textos(log).join(u'\n').contains(f.esperado)) << sellados::textos(log).join(u'\n').toStdString();
        // The document row of M04 is found and its fault lies further on, in the page. The
        // collection must be empty even then, with no DOC record left in it.
        EXPECT_EQ(regs->Count(), 0);
    }
}

TEST_F(Conversor, PagesWhoseRowsAreSplitFailTheLoad) {
    // P1 comes back after P2 has begun, which breaks the rule that the rows of a page are
    // adjacent. The expected message is the load error of CPOS.TXT, not the one about a page
    // without fields.
    sellados::escribir(def("CPOS.TXT"),
                       "ID_DOCUMENTO;ID_PAGINA;PX;PY;TIPO;CONTADORPARTIDA\r\nM01;P1;1;1;TXT;1\r\n"
                       "M01;P2;1;1;TXT;3\r\nM01;P1;2;2;TXT;2\r\n");
    auto regs = vb::Collection::create();
    QString fichero;
    EXPECT_FALSE(convertir(QStringLiteral("M01"), QStringLiteral("C"), true, regs, fichero));
    EXPECT_TRUE(sellados::textos(log).join(u'\n').contains(QStringLiteral("Error al cargar ") + def("CPOS.TXT")));
}

TEST_F(Conversor, OneCallWritesAWellFormedXmlRimFile) {
    clsConversorFormatos c;
    c.setBooOmitirMsgCampoNoEncontrado(true);
    const QString salida = ruta(QStringLiteral("rim.xml"));
    bool faltaDato = false;
    ASSERT_TRUE(c.booGenerarXML_RIM(xrp, carpeta, salida, QStringLiteral("APP"), QStringLiteral("V0100"),
                                    QStringLiteral("M01"), QStringLiteral("C"), log, faltaDato));
    // A missing value is reported through faltaDato and does not fail the call. Counters 4 and 5
    // sit on P3 and P2, so this also shows that all pages are converted, as in the online case.
    EXPECT_TRUE(faltaDato);
    const QByteArray texto = sellados::leer(salida);
    const QList<QByteArray> lineas = texto.split('\n');
    EXPECT_EQ(lineas.first(), "<IMPRESOS>\r");
    EXPECT_EQ(lineas[1], "<REG NAME='1'>\r");
    EXPECT_TRUE(lineas[2].startsWith("<SUBREG ORDEN='1'>DOC:"));
    EXPECT_TRUE(texto.contains("VALOR=&apos;A&lt;B &amp; C"));
    EXPECT_TRUE(texto.endsWith("</REG>\r\n</IMPRESOS>\r\n"));
    QXmlStreamReader xml(texto);
    int subregs = 0;
    // atEnd() is also true after a parse error, so the loop stops on malformed XML too; hasError()
    // below tells the two endings apart.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"SUBREG") ++subregs;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(subregs, 1 + 3 + 3);  // DOC, three pages, the three fields found
}

// A form value that XML cannot carry (a control character): the call fails,
// its report names the value, and no RIM file is written.
TEST_F(Conversor, OneCallRefusesAValueXmlCannotCarry) {
    sellados::escribir(xrp, "<FIELDS><FIELD NAME=\"NOMBRE\"><VALUE>A\x01Z</VALUE></FIELD></FIELDS>");
    clsConversorFormatos c;
    c.setBooOmitirMsgCampoNoEncontrado(true);
    const QString salida = ruta(QStringLiteral("rim.xml"));
    bool faltaDato = false;
    EXPECT_FALSE(c.booGenerarXML_RIM(xrp, carpeta, salida, QStringLiteral("APP"), QStringLiteral("V0100"),
                                     QStringLiteral("M01"), QStringLiteral("C"), log, faltaDato));
    EXPECT_FALSE(QFile::exists(salida));
    const QString informe = sellados::textos(log).join(u'\n');
    // The report puts "?" in place of the control character and gives its code as a number, so A,
    // \x01, Z reads "A?Z" with code 1.
    EXPECT_TRUE(informe.contains(QStringLiteral("VALOR='A?Z ")) &&
                informe.contains(QStringLiteral("(código 1)")))
        << informe.toStdString();
}

// The XML RIM file onto a full disk: the report names the file and the
// cause, and no file is left at its name.
TEST_F(Conversor, AnXmlRimFileThatCannotBeWrittenNamesItsCause) {
    // The simulated fault is static state of SaveFile and would outlast this test. The guard
    // clears it however the test is left; the explicit call further down clears it before the
    // results are read.
    struct Quitar {
        ~Quitar() { platform::SaveFile::QuitarSimulacion(); }
    } quitar;
    clsConversorFormatos c;
    c.setBooOmitirMsgCampoNoEncontrado(true);
    const QString salida = ruta(QStringLiteral("rim.xml"));
    bool faltaDato = false;
    platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/rim.xml")});
    EXPECT_FALSE(c.booGenerarXML_RIM(xrp, carpeta, salida, QStringLiteral("APP"), QStringLiteral("V0100"),
                                     QStringLiteral("M01"), QStringLiteral("C"), log, faltaDato));
    platform::SaveFile::QuitarSimulacion();
    EXPECT_FALSE(QFile::exists(salida));
    // contains() on a string list looks for a whole entry, so this log line must match in full,
    // unlike the checks that join the log and search for a part.
    EXPECT_TRUE(sellados::textos(log).contains(QStringLiteral("Error de ejecución: booGenerarFicRIM_XML: ") +
                                               platform::strCausa(platform::Causa::DiscoLleno, salida)))
        << sellados::textos(log).join(u'\n').toStdString();
}

TEST_F(Conversor, OneCallNamesEveryMissingFile) {
    QFile::remove(def("FXML.TXT"));
    clsConversorFormatos c;
    bool faltaDato = false;
    EXPECT_FALSE(c.booGenerarXML_RIM(ruta(QStringLiteral("no.xrp")), carpeta, ruta(QStringLiteral("rim.xml")),
                                     QStringLiteral("APP"), QStringLiteral("V0100"), QStringLiteral("M01"),
                                     QStringLiteral("C"), log, faltaDato));
    // Comparing the whole list checks three things at once: one call reports both files, the form
    // comes first, and the definition files still present are not named.
    EXPECT_EQ(sellados::textos(log),
              (QStringList{QStringLiteral("No se encuentra: ") + ruta(QStringLiteral("no.xrp")),
                           QStringLiteral("No se encuentra: ") + def("FXML.TXT")}));
    EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("rim.xml"))));
}

}  // namespace

// The XML RIM file has no declaration, so a reader takes it as UTF-8: a
// letter beyond ASCII travels as a character reference and reads back as
// the form holds it.
TEST_F(Conversor, TheXmlRimFileReadsBackLettersBeyondAscii) {
    // The form bytes are Windows-1252: F1 is ñ, 80 is the euro sign, 93 and 94 are curly quotes.
    // The literal is split after \xF1 because the "a" is a hexadecimal digit and would be read as
    // part of the escape.
    sellados::escribir(xrp, "<FIELDS><FIELD NAME=\"NOMBRE\"><VALUE>Pe\xF1" "a \x80 \x93x\x94</VALUE></FIELD></FIELDS>");
    clsConversorFormatos c;
    c.setBooOmitirMsgCampoNoEncontrado(true);
    const QString salida = ruta(QStringLiteral("rim.xml"));
    bool faltaDato = false;
    ASSERT_TRUE(c.booGenerarXML_RIM(xrp, carpeta, salida, QStringLiteral("APP"), QStringLiteral("V0100"),
                                    QStringLiteral("M01"), QStringLiteral("C"), log, faltaDato));
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), salida});
    // xmllint gives a second opinion besides Qt's parser and has to be installed:
    // waitForFinished() returns false when the program cannot start, which fails the test here.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    QXmlStreamReader xml(sellados::leer(salida));
    QStringList registros;
    // readElementText() returns the text with its character references resolved. DOC and PAG come
    // first, so index 2 below is the first field, NOMBRE.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"SUBREG") registros << xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_GE(registros.size(), 3);
    EXPECT_TRUE(registros[2].startsWith(QStringLiteral("CAM:"))) << registros[2].toStdString();
    EXPECT_TRUE(registros[2].contains(QStringLiteral("VALOR='Pe\u00F1a \u20AC \u201Cx\u201D"))) << registros[2].toStdString();
}
