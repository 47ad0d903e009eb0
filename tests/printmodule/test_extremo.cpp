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
#include "FCC.h"
#include "Entorno.h"
#include "SoloLectura.h"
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

// A valid DNI: the number and its check letter.
QString dni(int numero) {
    return QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}

// One payee of each payment key that the rules accept for a withholder
// that is not a public body (keys C and B with subkey 01 need one), with
// the key's first subkey.
struct Clave {
    const char* clave;
    const char* subclave;
};
const Clave kClavesEmpresa[] = {{"A", "00"}, {"B", "02"}, {"D", "00"}, {"E", "00"}, {"F", "01"}, {"G", "01"},
                                {"H", "01"}, {"I", "01"}, {"J", "00"}, {"K", "01"}, {"L", "01"}, {"M", "00"}};
const Clave kClavesOrganismo[] = {{"C", "00"}, {"B", "01"}};

class Extremo : public ::testing::Test {
protected:
    // The payees of one withholder, one per key: income 1.000,00 + n, 15 %
    // withheld (nothing on exempt income, key L). Adds to the totals.
    QStringList perceptores(const QString& nifRet, const Clave* claves, int n, int& primero, qint64& total,
                            qint64& retenido) const {
        QStringList lineas;
        for (int i = 0; i < n; ++i, ++primero) {
            const QString clave = QString::fromLatin1(claves[i].clave);
            const qint64 importe = 100000 + 100 * primero;
            const qint64 retencion = clave == u"L"_s ? 0 : 15000;
            total += importe;
            retenido += retencion;
            lineas << r.perceptor2({{"NIF_RET", nifRet},
                                    {"NIF_PER", dni(30000000 + primero)},
                                    {"NOMBRE_PER", QStringLiteral("PERCEPTOR CLAVE %1%2").arg(clave).arg(primero, 2, 10, QLatin1Char('0'))},
                                    {"CLAVE_PER", clave},
                                    {"SUBCLAVE", QString::fromLatin1(claves[i].subclave)},
                                    {"IMP_PERC_INT", QString::number(importe)},
                                    {"RETEN_PRACT", QString::number(retencion)}});
        }
        return lineas;
    }
    QStringList declaracion(const QString& nif, const QString& nombre, const QStringList& pagos, qint64 total,
                            qint64 retenido) const {
        const QString t = QString::number(total);
        return QStringList{r.declarante1({{"NIF_RET", nif},
                                          {"NOMBRE_RET", nombre},
                                          {"TOT_PER", QString::number(pagos.size())},
                                          {"IMP_TOT_PER_IMPORTE", t},
                                          {"IMP_TOT_RET_ING_CUENTA", QString::number(retenido)}}),
                           r.declarante8({{"NIF_RET", nif},
                                          {"REF_8", nif},
                                          {"NOMBRE_RET", nombre},
                                          {"ENERO", t},
                                          {"TOTAL", t}})} +
               pagos;
    }
    // The filing: presenter; withholder B12345674 with a payee of every key
    // a company may pay; public body S2000000F with the keys of public bodies.
    QStringList filing() const {
        int n = 0;
        qint64 total1 = 0, ret1 = 0, total2 = 0, ret2 = 0;
        const QStringList pagos1 = perceptores(kNif1, kClavesEmpresa, std::size(kClavesEmpresa), n, total1, ret1);
        const QStringList pagos2 = perceptores(kNif2, kClavesOrganismo, std::size(kClavesOrganismo), n, total2, ret2);
        return QStringList{r.presentador0({{"TOT_RETENEDORES", u"2"_s}, {"TOT_PERCEPTORES", QString::number(n)}}),
                           r.presentador6()} +
               declaracion(kNif1, u"EMPRESA EJEMPLO SL"_s, pagos1, total1, ret1) +
               declaracion(kNif2, u"AYUNTAMIENTO DE EJEMPLO"_s, pagos2, total2, ret2);
    }
    static constexpr int kPagos1 = int(std::size(kClavesEmpresa));
    static constexpr int kPagos2 = int(std::size(kClavesOrganismo));
    const QString kNif1 = u"B12345674"_s;
    const QString kNif2 = u"S2000000F"_s;
    int ejecutar() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        p.start(inst.ejecutable(), {inst.parametros()});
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

// The filing records as the record engine reads them back.
class Lector {
public:
    Lector() {
        auto db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
        EXPECT_TRUE(fto.booFormatos_Cargar(*db, u"MI_FORMATO_ENTRADA"_s));
    }
    QString campo(const QString& registro, const char* nombre) const {
        return fto.strFTO_ExtraerCampo(registro, QString::fromLatin1(nombre), QString(), 0).trimmed();
    }
    records::clsProcesadorFicheros fto;
};

TEST_F(Extremo, PaperRunDeliversTheDiskCopyAndThePrintedForms) {
    const QStringList datos = filing();
    inst.escribirDatos(datos);
    // No SOLO_UN_DOC: a PDF file takes both copies as one job all the same.
    inst.escribirParametros();
    EXPECT_EQ(ejecutar(), 0) << codigos().join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(inst.destino() + u"/RT2011"_s)) << codigos().join(u'\n').toStdString();
    QFile disco(inst.destino() + u"/RT2011"_s);
    ASSERT_TRUE(disco.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromLatin1(disco.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // The presenter's record, then each declarant with its payees; the
    // presenter's and the declarants' records carry the run's seal, the
    // declarants' also their statistical mark and the support letter.
    ASSERT_EQ(lineas.size(), 1 + 1 + kPagos1 + 1 + kPagos2);
    const Lector l;
    const QString sello = l.campo(lineas[0], "SELLO");
    EXPECT_TRUE(QRegularExpression(u"^ZNV [A-V0-9]{9}$"_s).match(sello).hasMatch()) << sello.toStdString();
    EXPECT_EQ(l.campo(lineas[0], "SOPORTE"), u"C"_s);
    for (int i : {1, 2 + kPagos1}) {
        EXPECT_EQ(l.campo(lineas[i], "TIPO_REG"), u"1"_s);
        EXPECT_EQ(l.campo(lineas[i], "SELLO"), sello);
        EXPECT_EQ(l.campo(lineas[i], "ORIGEN_FIC"), u"M"_s);
        EXPECT_EQ(l.campo(lineas[i], "SOPORTE"), u"C"_s);
    }
    EXPECT_EQ(l.campo(lineas[1], "NIF_RET"), kNif1);
    EXPECT_EQ(l.campo(lineas[2 + kPagos1], "NIF_RET"), kNif2);
    // The payee records go to the disk copy exactly as read.
    QStringList pagos = datos.filter(QRegularExpression(u"^2"_s));
    EXPECT_EQ(lineas.filter(QRegularExpression(u"^2"_s)), pagos);

    const QString pdf = inst.trabajo(u"salida.pdf"_s);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texto = ejecutarPrograma(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    for (const QString& s : {u"GARCIA LOPEZ JUAN"_s, u"12345678Z"_s, u"EMPRESA EJEMPLO SL"_s, kNif1,
                             u"AYUNTAMIENTO DE EJEMPLO"_s, kNif2, sello})
        EXPECT_TRUE(texto.contains(s)) << s.toStdString();
    // Every payee on the payee lists of both copies, with its key and amounts.
    for (int n = 0; n < kPagos1 + kPagos2; ++n) {
        EXPECT_EQ(texto.count(dni(30000000 + n)), 2) << n;
        EXPECT_EQ(texto.count(QStringLiteral("PERCEPTOR CLAVE %1%2")
                                  .arg(QLatin1String(n < kPagos1 ? kClavesEmpresa[n].clave
                                                                 : kClavesOrganismo[n - kPagos1].clave))
                                  .arg(n, 2, 10, QLatin1Char('0'))),
                  2)
            << n;
        EXPECT_TRUE(texto.contains(QStringLiteral("1.0%1,00").arg(n, 2, 10, QLatin1Char('0')))) << n;
    }
    EXPECT_TRUE(texto.contains(u"150,00"_s));
    // The administration copy: presenter sheet; each form, its payee list (12
    // payees take two sheets) and its barcode page; labels. Then the
    // interested party's presenter sheet, forms and payee lists.
    EXPECT_TRUE(ejecutarPrograma(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Pages:\\s+15\\b"_s)))
        << ejecutarPrograma(u"pdfinfo"_s, {pdf}).toStdString();
    // Each barcode page gives back its declaration's filing data: the
    // declarant's record and one record per payee, in the barcode layouts.
    if (!decoders::have(u"ZXingReader"_s)) GTEST_SKIP() << "ZXingReader not installed";
    struct Barras {
        int pagina;
        QString nif, nombre;
        int primero, pagos;
    };
    const Barras barras[] = {{5, kNif1, u"EMPRESA EJEMPLO SL"_s, 0, kPagos1},
                             {8, kNif2, u"AYUNTAMIENTO DE EJEMPLO"_s, kPagos1, kPagos2}};
    for (const Barras& b : barras) {
        const QString pagina = QString::number(b.pagina);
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
        ASSERT_EQ(registros.size(), 1 + b.pagos) << registros.join(u'|').toStdString();
        EXPECT_TRUE(registros[0].startsWith(u"1Q732011"_s + b.nif + b.nombre)) << registros[0].toStdString();
        EXPECT_TRUE(registros[0].contains(sello)) << registros[0].toStdString();
        for (int i = 0; i < b.pagos; ++i)
            EXPECT_TRUE(registros[1 + i].startsWith(u"2Q73"_s + dni(30000000 + b.primero + i)))
                << registros[1 + i].toStdString();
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
    // The header names the model and the year.
    EXPECT_TRUE(envio.contains(u"<MODELO>Q73</MODELO>"_s)) << envio.left(600).toStdString();
    EXPECT_TRUE(envio.contains(u"<EJERCICIO>2011</EJERCICIO>"_s)) << envio.left(600).toStdString();
    ASSERT_FALSE(leidos.isEmpty());
    const QString sello = fto.strFTO_ExtraerCampo(leidos[0], u"SELLO"_s, QString(), 0).trimmed();
    EXPECT_TRUE(QRegularExpression(u"^ZNV [A-V0-9]{9}$"_s).match(sello).hasMatch()) << sello.toStdString();
    QStringList esperados;
    for (QString registro : filing()) {
        const QChar tipo = registro.at(0);
        if (tipo == u'6' || tipo == u'8') continue;
        if (tipo != u'2') {
            ASSERT_TRUE(
                fto.booFTO_AsignarValor(registro, u"I"_s, u"SOPORTE"_s, QString(), 0, QString(), false));
            ASSERT_TRUE(fto.booFTO_AsignarValor(registro, sello, u"SELLO"_s, QString(), 0, QString(), false));
        }
        if (tipo == u'1') {
            ASSERT_TRUE(fto.booFTO_AsignarValor(registro, u"M"_s, u"ORIGEN_FIC"_s, QString(), 0, QString(), false));
        }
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
    // The sheet gives the internet file's size and date as written (it takes
    // its name only once the run has ended).
    const QFileInfo info(internet);
    QStringList lineas = texto.split(u'\n');
    for (QString& l : lineas) l = l.simplified();
    // The name as written (it fits its box whole here), then its date and size.
    ASSERT_LE(internet.size(), 60) << internet.toStdString();
    const qsizetype nombre = lineas.indexOf(internet);
    ASSERT_GE(nombre, 0) << texto.toStdString();
    qsizetype siguiente = nombre + 1;
    while (siguiente < lineas.size() && lineas[siguiente].isEmpty()) ++siguiente;
    ASSERT_LT(siguiente, lineas.size()) << texto.toStdString();
    EXPECT_EQ(lineas[siguiente], info.lastModified().toString(u"dd/MM/yyyy"_s) + u' ' +
                                     FCC::strPonerSeparadoresMiles(QString::number(info.size())))
        << texto.toStdString();
    // 13 of the 14 payees have 150,00 withheld.
    EXPECT_TRUE(texto.contains(u"1.950,00"_s)) << texto.toStdString();
}

TEST_F(Extremo, FailedInternetRunLeavesNoInternetFile) {
    // The second withholder's payee total disagrees with its summary.
    QStringList datos = filing();
    const int segundo = 2 + 2 + kPagos1;
    ASSERT_TRUE(datos[segundo].startsWith(u"1"_s));
    datos[segundo] = r.declarante1({{"NIF_RET", kNif2},
                                    {"NOMBRE_RET", u"AYUNTAMIENTO DE EJEMPLO"_s},
                                    {"TOT_PER", QString::number(kPagos2)},
                                    {"IMP_TOT_PER_IMPORTE", u"999900"_s},
                                    {"IMP_TOT_RET_ING_CUENTA", u"30000"_s}});
    inst.escribirDatos(datos);
    const QString internet = inst.trabajo(u"2011Q73.Q73"_s);
    inst.escribirParametros({{u"FICHEROINTERNET"_s, internet}});
    EXPECT_NE(ejecutar(), 0);
    EXPECT_TRUE(codigos().join(u'\n').contains(u"840 GRV"_s)) << codigos().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(internet));
}

// A run that fails after writing the internet file (its sheet cannot be
// printed: the PDF file's folder does not exist) removes that file, as a
// failed paper run removes its disk copy: nothing is left to send.
TEST_F(Extremo, InternetRunFailingAfterItsFileRemovesIt) {
    inst.escribirDatos(filing());
    const QString internet = inst.trabajo(u"2011Q73.Q73"_s);
    inst.escribirParametros(
        {{u"FICHEROINTERNET"_s, internet}, {u"IMPRESORA"_s, u"PDF:"_s + inst.trabajo(u"no-existe/hoja.pdf"_s)}});
    EXPECT_NE(ejecutar(), 0);
    const QStringList c = codigos();
    EXPECT_FALSE(c.filter(QRegularExpression(u"^1007 GRV "_s)).isEmpty()) << c.join(u'\n').toStdString();
    ASSERT_FALSE(c.isEmpty());
    EXPECT_TRUE(c.last().startsWith(u"099 MEN"_s)) << c.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(internet));
}

// The internet file of a filing before: a run that fails after making its
// own (its sheet cannot be printed) leaves that one as it was.
TEST_F(Extremo, InternetRunFailingAfterItsFileKeepsTheOneThereBefore) {
    inst.escribirDatos(filing());
    const QString internet = inst.trabajo(u"2011Q73.Q73"_s);
    {
        QFile f(internet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("EL FICHERO DE UNA PRESENTACION ANTERIOR");
    }
    inst.escribirParametros(
        {{u"FICHEROINTERNET"_s, internet}, {u"IMPRESORA"_s, u"PDF:"_s + inst.trabajo(u"no-existe/hoja.pdf"_s)}});
    EXPECT_NE(ejecutar(), 0);
    const QStringList c = codigos();
    ASSERT_FALSE(c.isEmpty());
    EXPECT_TRUE(c.last().startsWith(u"099 MEN"_s)) << c.join(u'\n').toStdString();
    EXPECT_EQ(testsupport::readAll(internet), QByteArray("EL FICHERO DE UNA PRESENTACION ANTERIOR"));
}

// An internet file that cannot be written (its folder takes no new file):
// the run fails, and the serious error that ends it names the file's
// folder and the cause; no internet file is left.
TEST_F(Extremo, InternetFileThatCannotBeWrittenNamesTheCause) {
    inst.escribirDatos(filing());
    const QString carpeta = inst.trabajo(u"cerrada"_s);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString internet = carpeta + u"/2011Q73.Q73"_s;
    inst.escribirParametros({{u"FICHEROINTERNET"_s, internet}});
    int estado = 0;
    {
        testsupport::SoloLectura cerrada(carpeta);
        ASSERT_TRUE(cerrada.ok());
        estado = ejecutar();
    }
    EXPECT_NE(estado, 0);
    const QStringList c = codigos();
    EXPECT_EQ(c.filter(QRegularExpression(u"^107 GRV "_s)).join(u'\n'),
              QString{u"107 GRV No se ha podido generar el fichero para Internet.: La carpeta «"_s + carpeta +
                          u"» es de solo lectura: no se puede grabar en ella."_s})
        << c.join(u'\n').toStdString();
    ASSERT_FALSE(c.isEmpty());
    EXPECT_TRUE(c.last().startsWith(u"099 MEN"_s)) << c.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(internet));
}

}  // namespace

namespace {

// The contact telephone of the internet file: when the contact person is the
// entry's person itself (the declarant, the form's default for a person; the
// presenter on a collective filing's presenter entry), each entry carries
// that person's telephone of its own record, and reading it shows no box.
struct Contacto {
    const char* caso;
    bool colectiva;
    const char* telefono;  // the declarant's (one declaration) or the presenter's
    const char* enviado;   // what the internet file carries for it
};

class Telefono : public Extremo, public ::testing::WithParamInterface<Contacto> {};

TEST_P(Telefono, ContactWhoIsThePersonGivesItsTelephoneWithoutABox) {
    QStringList datos;
    if (GetParam().colectiva) {
        datos = filing();
        // The presenter's contact is the presenter (record 6).
        datos[1] = r.presentador6(
            {{"NOM_CONTACTO", u"GARCIA LOPEZ JUAN"_s}, {"TEL_CONTACTO", QString::fromLatin1(GetParam().telefono)}});
    } else {
        datos = {r.declarante1(),
                 r.declarante8({{"NOM_CONTACTO", u"EMPRESA EJEMPLO SL"_s},
                                {"TEL_CONTACTO", QString::fromLatin1(GetParam().telefono)}}),
                 r.perceptor2()};
    }
    // Every declarant of the collective filing is its own contact as well,
    // with another telephone.
    for (QString& linea : datos)
        if (GetParam().colectiva && linea.startsWith(u'8')) {
            const Lector l;
            linea = r.declarante8({{"NIF_RET", l.campo(linea, "NIF_RET")},
                                   {"REF_8", l.campo(linea, "NIF_RET")},
                                   {"NOMBRE_RET", l.campo(linea, "NOMBRE_RET")},
                                   {"NOM_CONTACTO", u"  "_s + l.campo(linea, "NOMBRE_RET").toLower() + u" "_s},
                                   {"TEL_CONTACTO", u"945111222"_s},
                                   {"ENERO", l.campo(linea, "ENERO")},
                                   {"TOTAL", l.campo(linea, "TOTAL")}});
        }
    inst.escribirDatos(datos);
    const QString internet = inst.trabajo(u"2011Q73.Q73"_s);
    inst.escribirParametros({{u"FICHEROINTERNET"_s, internet}});
    EXPECT_EQ(ejecutar(), 0) << codigos().join(u'\n').toStdString();
    // No box was shown: none reached the error file.
    EXPECT_TRUE(codigos().filter(QRegularExpression(u"^1050 "_s)).isEmpty()) << codigos().join(u'\n').toStdString();
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, internet});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    const QString envio = platform::fromCp1252(unzip.readAllStandardOutput());
    QStringList telefonos;
    const QRegularExpression telefono(u"<TELEFONO>([^<]*)</TELEFONO>|<TELEFONO */>"_s);
    for (auto it = telefono.globalMatch(envio); it.hasNext();) telefonos << it.next().captured(1);
    const QString enviado = QString::fromLatin1(GetParam().enviado);
    const QStringList esperados = GetParam().colectiva ? QStringList{enviado, u"945111222"_s, u"945111222"_s}
                                                       : QStringList{enviado};
    EXPECT_EQ(telefonos, esperados) << envio.left(3000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Internet, Telefono,
                         ::testing::Values(Contacto{"OneDeclaration", false, "944555777", "944555777"},
                                           Contacto{"Collective", true, "944555777", "944555777"},
                                           // A telephone of zeros is no number: nothing is sent.
                                           Contacto{"ZeroTelephone", false, "000000000", ""}),
                         [](const auto& info) { return std::string(info.param.caso); });

}  // namespace
