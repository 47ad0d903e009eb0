// One filing from data file to outputs with the built program: a presenter,
// two withholders and their payees. A paper run delivers the disk copy and a
// PDF whose pages carry the filing's names, identifiers and amounts; an
// internet run writes the internet file, whose records read back with the
// record engine, and prints the internet sheet.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "Decoders.h"
#include "Entorno.h"
#include "clsCompresorPkware.h"
#include "clsPDF.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString ejecutarPrograma(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Extremo : public ::testing::Test {
protected:
    // The filing: presenter, withholder B12345674 with two payees, withholder
    // B76543214 with one.
    QStringList filing() const {
        return {r.presentador0({{"TOT_RETENEDORES", u"2"_s}, {"TOT_PERCEPTORES", u"3"_s}}),
                r.presentador6(),
                r.declarante1({{"TOT_PER", u"2"_s},
                               {"IMP_TOT_PER_IMPORTE", u"350000"_s},
                               {"IMP_TOT_RET_ING_CUENTA", u"52500"_s}}),
                r.declarante8(),
                r.perceptor2(),
                r.perceptor2({{"NIF_PER", u"87654321X"_s},
                              {"NOMBRE_PER", u"MARTINEZ RUIZ ANA"_s},
                              {"IMP_PERC_INT", u"250000"_s},
                              {"RETEN_PRACT", u"37500"_s}}),
                r.declarante1({{"NIF_RET", u"B76543214"_s},
                               {"NOMBRE_RET", u"TALLERES SEGUNDO SA"_s},
                               {"TOT_PER", u"1"_s},
                               {"IMP_TOT_PER_IMPORTE", u"120000"_s},
                               {"IMP_TOT_RET_ING_CUENTA", u"18000"_s}}),
                r.declarante8({{"NIF_RET", u"B76543214"_s},
                               {"REF_8", u"B76543214"_s},
                               {"NOMBRE_RET", u"TALLERES SEGUNDO SA"_s},
                               {"ENERO", u"120000"_s},
                               {"TOTAL", u"120000"_s}}),
                r.perceptor2({{"NIF_RET", u"B76543214"_s},
                              {"NIF_PER", u"11111111H"_s},
                              {"NOMBRE_PER", u"ECHEVERRIA SANZ LUIS"_s},
                              {"IMP_PERC_INT", u"120000"_s},
                              {"RETEN_PRACT", u"18000"_s}})};
    }
    int ejecutar() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TDQ_DIST_DIR "/MODIMP/KZMQ7311"), {inst.parametros()});
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QStringList codigos() const {
        QStringList c;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            c << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        return c;
    }
    pmtest::Registros r;
    pmtest::Instalacion inst;
};

TEST_F(Extremo, PaperRunDeliversTheDiskCopyAndThePrintedForms) {
    inst.escribirDatos(filing());
    // Both copies in one print job, so that the PDF file holds them all.
    inst.escribirParametros({{u"SOLO_UN_DOC"_s, u"X"_s}});
    EXPECT_EQ(ejecutar(), 0) << codigos().join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(inst.destino() + u"/RT2011"_s)) << codigos().join(u'\n').toStdString();
    QFile disco(inst.destino() + u"/RT2011"_s);
    ASSERT_TRUE(disco.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromLatin1(disco.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // The presenter's record, then each declarant with its payees.
    ASSERT_EQ(lineas.size(), 6);
    EXPECT_TRUE(lineas[0].startsWith(u"0Q73"_s));
    EXPECT_TRUE(lineas[1].startsWith(u"1Q732011B12345674"_s));
    EXPECT_TRUE(lineas[4].startsWith(u"1Q732011B76543214"_s));
    const QString pdf = inst.trabajo(u"salida.pdf"_s);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texto = ejecutarPrograma(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    for (const char* s : {"GARCIA LOPEZ JUAN", "12345678Z", "EMPRESA EJEMPLO SL", "B12345674",
                          "TALLERES SEGUNDO SA", "B76543214", "3.500,00", "1.200,00", "525,00"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(s))) << s;
    // The administration copy: presenter sheet, each form with its barcode
    // page, labels; then the interested party's presenter sheet and forms.
    EXPECT_TRUE(ejecutarPrograma(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Pages:\\s+9\\b"_s)));
    // Each barcode page gives back its declaration's filing data: the
    // declarant's record and one record per payee, in the barcode layouts.
    if (!decoders::have(u"ZXingReader"_s)) GTEST_SKIP() << "ZXingReader not installed";
    const QStringList esperado[] = {
        {u"1Q732011B12345674EMPRESA EJEMPLO SL"_s, u"2Q7312345678Z"_s, u"2Q7387654321X"_s},
        {u"1Q732011B76543214TALLERES SEGUNDO SA"_s, u"2Q7311111111H"_s}};
    for (int n = 0; n < 2; ++n) {
        const QString pagina = QString::number(3 + 2 * n);
        const QString png = inst.trabajo(u"barras"_s + pagina);
        ejecutarPrograma(u"pdftoppm"_s, {u"-r"_s, u"200"_s, u"-gray"_s, u"-png"_s, u"-singlefile"_s, u"-f"_s,
                                         pagina, u"-l"_s, pagina, pdf, png});
        const auto leido = decoders::zxing(png + u".png"_s, u"PDF417"_s);
        ASSERT_TRUE(leido.found) << pagina.toStdString();
        {
            QFile f(inst.trabajo(u"junto"_s));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(leido.bytes);
        }
        QFile::remove(inst.trabajo(u"explotado"_s));
        ASSERT_TRUE(general::clsCompresorPkware().bPKWExtract(inst.trabajo(u"junto"_s),
                                                              inst.trabajo(u"explotado"_s)));
        general::clsPDF lector;
        QString resto, codigo;
        ASSERT_TRUE(lector.booExtraerRC(inst.trabajo(u"explotado"_s), resto, codigo)) << codigo.toStdString();
        QFile f(resto);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList registros = QString::fromLatin1(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        f.close();
        QFile::remove(resto);
        ASSERT_EQ(registros.size(), esperado[n].size()) << registros.join(u'|').toStdString();
        for (int i = 0; i < registros.size(); ++i)
            EXPECT_TRUE(registros[i].startsWith(esperado[n][i])) << registros[i].toStdString();
    }
}

TEST_F(Extremo, InternetRunWritesTheInternetFileAndItsSheet) {
    inst.escribirDatos(filing());
    const QString internet = inst.trabajo(u"2011Q73.Q73"_s);
    inst.escribirParametros({{u"FICHEROINTERNET"_s, internet}});
    EXPECT_EQ(ejecutar(), 0) << codigos().join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(internet)) << codigos().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(inst.destino() + u"/RT2011"_s));
    // The file's data section gives back every filing record of the data
    // file, read by the record engine, with the support mark "I" on the
    // presenter's and the declarants' records.
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, internet});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    const QString envio = platform::fromCp1252(unzip.readAllStandardOutput());
    const QString datos = envio.section(u"<DATOS>"_s, 1).section(u"</DATOS>"_s, 0, 0);
    QStringList leidos;
    const QRegularExpression subreg(u"<SUBREG ORDEN='\\d+'>([^\\r\\n<]*)"_s);
    for (auto it = subreg.globalMatch(datos); it.hasNext();) leidos << it.next().captured(1);
    records::clsProcesadorFicheros fto;
    auto db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    ASSERT_TRUE(fto.booFormatos_Cargar(*db, u"MI_FORMATO_ENTRADA"_s));
    QStringList esperados;
    for (QString registro : filing()) {
        const QChar tipo = registro.at(0);
        if (tipo == u'6' || tipo == u'8') continue;
        if (tipo != u'2')
            ASSERT_TRUE(
                fto.booFTO_AsignarValor(registro, u"I"_s, u"SOPORTE"_s, QString(), 0, QString(), false));
        esperados << registro;
    }
    EXPECT_EQ(leidos, esperados);
    for (const QString& registro : leidos) {
        vb::Collection errores;
        EXPECT_TRUE(fto.booVerificarRegistro(registro, errores)) << registro.toStdString();
    }
    const QString pdf = inst.trabajo(u"salida.pdf"_s);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texto = ejecutarPrograma(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(texto.contains(u"2011Q73.Q73"_s));
    EXPECT_TRUE(texto.contains(u"705,00"_s)) << texto.toStdString();
}

TEST_F(Extremo, FailedInternetRunLeavesNoInternetFile) {
    // The second withholder's payee total disagrees with its summary.
    QStringList datos = filing();
    datos[6] = r.declarante1({{"NIF_RET", u"B76543214"_s},
                              {"NOMBRE_RET", u"TALLERES SEGUNDO SA"_s},
                              {"TOT_PER", u"1"_s},
                              {"IMP_TOT_PER_IMPORTE", u"999900"_s},
                              {"IMP_TOT_RET_ING_CUENTA", u"18000"_s}});
    inst.escribirDatos(datos);
    const QString internet = inst.trabajo(u"2011Q73.Q73"_s);
    inst.escribirParametros({{u"FICHEROINTERNET"_s, internet}});
    EXPECT_NE(ejecutar(), 0);
    EXPECT_TRUE(codigos().join(u'\n').contains(u"840 GRV"_s)) << codigos().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(internet));
}

}  // namespace
