// The barcode page of a paper filing read back as the administration reads
// it: every symbol of each declaration's page decoded (ZXingReader) from the
// PDF rendered at 150 and at 300 dpi, the segments joined in order and
// expanded, and every field of the declarant's record (S01) and of each
// payee's record (S02) compared with the data file and with the printed
// form. A declaration whose data do not fit its page prints without it, and
// the run warns by name.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "Entorno.h"
#include "LecturaFicheroErrores.h"
#include "PaginaBarras.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString ejecutarPrograma(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A valid DNI: the number and its check letter.
QString dni(int numero) {
    return QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}

// An amount in cents as the forms print it: "-1.234,50".
QString impreso(qint64 centimos) {
    const qint64 a = centimos < 0 ? -centimos : centimos;
    QString enteros = QString::number(a / 100);
    for (qsizetype i = enteros.size() - 3; i > 0; i -= 3) enteros.insert(i, u'.');
    return (centimos < 0 ? u"-"_s : QString()) + enteros + u',' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

// An amount in cents as the barcode records carry it: whole euros, halves
// away from zero, a leading "-" when negative, nothing for 0.
QString enteros(qint64 centimos) {
    if (centimos == 0) return QString();
    const qint64 a = centimos < 0 ? -centimos : centimos;
    return (centimos < 0 ? u"-"_s : QString()) + QString::number((a + 50) / 100);
}

struct Pago {
    QString nif, nombre, provincia, clave, subclave, devengo;
    qint64 integra = 0, retencion = 0, especie = 0, ingreso = 0, repercutido = 0;  // cents, signed
};

struct Declaracion {
    QString nif, nombre, cp, provincia, telefono;
    std::vector<Pago> pagos;
    qint64 percepciones() const {
        qint64 s = 0;
        for (const Pago& p : pagos) s += p.integra + p.especie;
        return s;
    }
    qint64 retenciones() const {
        qint64 s = 0;
        for (const Pago& p : pagos) s += p.retencion + p.ingreso;
        return s;
    }
};

// The keys (and a subkey of each) that a company may pay.
const char* const kClaves[][2] = {{"A", "00"}, {"B", "02"}, {"D", "00"}, {"E", "00"},
                                  {"F", "01"}, {"G", "01"}, {"H", "01"}, {"I", "01"},
                                  {"J", "00"}, {"K", "01"}, {"L", "01"}, {"M", "00"}};
const char* const kProvincias[] = {"01", "20", "48"};

// n payees of every key, province and amount shape: a negative income of an
// earlier year, income in kind with payments on account, amounts whose cents
// are a half.
std::vector<Pago> pagos(int n, int primero) {
    std::vector<Pago> v;
    for (int i = 0; i < n; ++i) {
        Pago p;
        const int k = primero + i;
        p.nif = dni(30000000 + k);
        p.nombre = QStringLiteral("PERCEPTOR NUMERO %1").arg(k, 4, 10, QChar(u'0'));
        p.provincia = QString::fromLatin1(kProvincias[i % 3]);
        p.clave = QString::fromLatin1(kClaves[i % 12][0]);
        p.subclave = QString::fromLatin1(kClaves[i % 12][1]);
        p.devengo = u"0000"_s;
        p.integra = 100000 + 1050 * i;  // odd i: 50 cents
        p.retencion = p.clave == u"L"_s ? 0 : 15000 + 25 * i;
        if (i == 0) {
            // -500,00 of 2009, nothing withheld.
            p.clave = u"A"_s, p.subclave = u"00"_s, p.devengo = u"2009"_s;
            p.integra = -50000, p.retencion = 0;
        } else if (i == 1) {
            p.clave = u"A"_s, p.subclave = u"00"_s;
            p.integra = 2500000, p.retencion = 375050, p.especie = 120050, p.ingreso = 30049,
            p.repercutido = 10000;
        }
        v.push_back(p);
    }
    return v;
}

class Barras : public ::testing::Test {
protected:
    void SetUp() override {
        // The program runs from its own copy of the program folder: the print
        // module and the page backgrounds beside the rules database.
        const QString modulo = inst.programa() + u"/KZMQ7311"_s;
        ASSERT_TRUE(QFile::copy(QStringLiteral(TDQ_DIST_DIR "/MODIMP/KZMQ7311"), modulo));
        QDir(inst.raiz()).mkpath(u"_WMF"_s);
        const QDir fondos(QStringLiteral(TDQ_DIST_DIR "/_WMF"));
        for (const QString& f : fondos.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(fondos.filePath(f), inst.raiz() + u"/_WMF/"_s + f));
    }
    QStringList registros(const std::vector<Declaracion>& declaraciones, bool presentador) const {
        QStringList l;
        if (presentador) {
            int n = 0;
            for (const Declaracion& d : declaraciones) n += int(d.pagos.size());
            l << r.presentador0({{"TOT_RETENEDORES", QString::number(declaraciones.size())},
                                 {"TOT_PERCEPTORES", QString::number(n)}})
              << r.presentador6();
        }
        for (const Declaracion& d : declaraciones) {
            const qint64 total = d.percepciones();
            l << r.declarante1({{"NIF_RET", d.nif},
                                {"NOMBRE_RET", d.nombre},
                                {"CP", d.cp},
                                {"PROVINCIA_COD", d.provincia},
                                {"TOT_PER", QString::number(d.pagos.size())},
                                {"IMP_TOT_PER_SIGNO", total < 0 ? u"N"_s : QString()},
                                {"IMP_TOT_PER_IMPORTE", QString::number(std::abs(total))},
                                {"IMP_TOT_RET_ING_CUENTA", QString::number(d.retenciones())}})
              << r.declarante8({{"NIF_RET", d.nif},
                                {"REF_8", d.nif},
                                {"NOMBRE_RET", d.nombre},
                                {"TEL_CONTACTO", d.telefono},
                                {"ENERO", QString::number(total)},
                                {"TOTAL", QString::number(total)}});
            for (const Pago& p : d.pagos)
                l << r.perceptor2({{"NIF_RET", d.nif},
                                   {"NIF_PER", p.nif},
                                   {"NOMBRE_PER", p.nombre},
                                   {"PROVINCIA_COD", p.provincia},
                                   {"CLAVE_PER", p.clave},
                                   {"SUBCLAVE", p.subclave},
                                   {"SIGNO_PERC_INT", p.integra < 0 ? u"N"_s : QString()},
                                   {"IMP_PERC_INT", QString::number(std::abs(p.integra))},
                                   {"RETEN_PRACT", QString::number(p.retencion)},
                                   {"VAL_PERC_ESP", QString::number(p.especie)},
                                   {"ING_CUEN_EFEC", QString::number(p.ingreso)},
                                   {"ING_CUEN_REP", QString::number(p.repercutido)},
                                   {"EJ_DEVENGO", p.devengo}});
        }
        return l;
    }
    int ejecutar(const QMap<QString, QString>& parametros = {}) {
        inst.escribirParametros(parametros);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        p.start(inst.programa() + u"/KZMQ7311"_s, {inst.parametros()});
        EXPECT_TRUE(p.waitForFinished(300000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString errores() const {
        QStringList c;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            c << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        return c.join(u'\n');
    }
    // The text of every page of the PDF, in page order.
    QStringList paginas(const QString& pdf) const {
        QStringList p = ejecutarPrograma(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).split(u'\f');
        if (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
        return p;
    }
    // The barcode records of one barcode page: every symbol decoded from the
    // page rendered at the resolution, joined in segment order, expanded and
    // stripped of its control record; one record a line.
    QStringList decodificar(const QString& pdf, int pagina, int ppp) {
        const testsupport::PaginaBarras leida = testsupport::leerPaginaBarras(
            pdf, pagina, ppp, inst.trabajo(QStringLiteral("barras_%1_%2").arg(pagina).arg(ppp)));
        EXPECT_TRUE(leida.error.isEmpty()) << leida.error.toStdString();
        simbolosLeidos = leida.simbolos;
        return leida.registros;
    }
    int simbolosLeidos = 0;  // of the last page decoded
    pmtest::Registros r;
    pmtest::Instalacion inst;
};

// Every field of a barcode record against the values it must hold; the
// layout's own field list, so that no field goes unchecked.
class Disposicion {
public:
    Disposicion() {
        db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
        EXPECT_TRUE(fto.booFormatos_Cargar(*db, u"MI_FORMATO_PDF"_s));
    }
    void comparar(const QString& registro, const QString& tipo, const QMap<QString, QString>& esperado,
                  const std::string& quien) {
        jet::Recordset rs = db->openRecordset(
            u"SELECT NOMBRE FROM MI_FORMATO_PDF WHERE TIPO_REG = ? ORDER BY ORDEN"_s, {vb::Variant(tipo)});
        int campos = 0;
        for (; !rs.eof(); rs.moveNext(), ++campos) {
            const QString nombre = rs.text(0);
            EXPECT_TRUE(esperado.contains(nombre)) << quien << ' ' << nombre.toStdString();
            EXPECT_EQ(fto.strFTO_ExtraerCampo(registro, nombre, QString(), 0, tipo).trimmed(),
                      esperado.value(nombre))
                << quien << ' ' << nombre.toStdString() << " in " << registro.toStdString();
        }
        EXPECT_EQ(campos, esperado.size()) << quien;
    }
    std::shared_ptr<jet::Database> db;
    records::clsProcesadorFicheros fto;
};

TEST_F(Barras, EveryFieldOfEveryBarcodePageMatchesTheDataFileAndTheForm) {
    if (!decoders::have(u"ZXingReader"_s) || !decoders::have(u"pdftoppm"_s)) GTEST_SKIP() << "no decoder";
    // A presenter files two declarations: 380 payees (a full page of symbols) and 3.
    const std::vector<Declaracion> decl{
        {u"B12345674"_s, u"EMPRESA EJEMPLO SL"_s, u"01001"_s, u"01"_s, u"943123456"_s, pagos(380, 0)},
        {u"A12345674"_s, u"TALLERES DEL NORTE SA"_s, u"48001"_s, u"48"_s, u"944654321"_s, pagos(3, 380)}};
    inst.escribirDatos(registros(decl, true));
    ASSERT_EQ(ejecutar(), 0) << errores().toStdString();
    const auto lineas = pmtest::leerErrores(inst.errores());
    ASSERT_FALSE(lineas.empty());
    EXPECT_EQ(lineas.back().codigo + u' ' + lineas.back().texto,
              u"098 Proceso terminado correctamente. Número de declaraciones: 2 Ref.: 12345678Z"_s);
    // The run's seal, from the presenter's record of the disk copy.
    QFile disco(inst.destino() + u"/RT2011"_s);
    ASSERT_TRUE(disco.open(QIODevice::ReadOnly));
    const QString presentador = QString::fromLatin1(disco.readLine()).remove(u'\r').remove(u'\n');
    records::clsProcesadorFicheros entrada;
    {
        auto db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
        ASSERT_TRUE(entrada.booFormatos_Cargar(*db, u"MI_FORMATO_ENTRADA"_s));
    }
    const QString sello = entrada.strFTO_ExtraerCampo(presentador, u"SELLO"_s, QString(), 0).trimmed();
    ASSERT_TRUE(QRegularExpression(u"^ZNV [A-V0-9]{9}$"_s).match(sello).hasMatch()) << sello.toStdString();

    const QString pdf = inst.trabajo(u"salida.pdf"_s);
    const QStringList texto = paginas(pdf);
    Disposicion disposicion;
    int pagina = 0;  // the administration copy comes first
    for (const Declaracion& d : decl) {
        // The declaration's form, then its payee list, then its barcode page.
        int forma = pagina;
        while (forma < texto.size() && !texto[forma].contains(d.nif)) ++forma;
        ASSERT_LT(forma, texto.size()) << d.nif.toStdString();
        const QString f = texto[forma].simplified();
        // The printed form: identifiers, name, address codes, counts,
        // amounts and the telephone, as the barcode carries them.
        for (const QString& v :
             {d.nif, d.nombre, d.cp, d.telefono, impreso(d.percepciones()), impreso(d.retenciones())})
            EXPECT_TRUE(f.contains(v)) << v.toStdString() << " on the form of " << d.nif.toStdString();
        EXPECT_TRUE(QRegularExpression(u"\\b"_s + d.provincia + u"\\b"_s).match(f).hasMatch())
            << f.toStdString();
        // The payee list: each payee's line with its codes as filed and its
        // amounts as printed.
        int lista = forma + 1;
        const int hojas = int((d.pagos.size() + 10) / 11);
        for (int h = 1; h <= hojas; ++h, ++lista)
            EXPECT_TRUE(texto[lista].contains(QStringLiteral("%1/%2 - Q7304").arg(h).arg(hojas)))
                << "sheet " << h << " of " << d.nif.toStdString();
        for (size_t i = 0; i < d.pagos.size(); ++i) {
            const Pago& p = d.pagos[i];
            const QStringList lineas = texto[forma + 1 + int(i / 11)].split(u'\n');
            const qsizetype n = lineas.indexOf(QRegularExpression(u"^\\s*"_s + p.nif + u"\\b.*"_s));
            ASSERT_GE(n, 0) << p.nif.toStdString();
            const QString codigos = p.provincia + u' ' + p.clave + u' ' + p.subclave +
                                    (p.devengo == u"0000"_s ? QString() : u' ' + p.devengo) + u" 0"_s;
            EXPECT_TRUE(lineas[n].simplified().endsWith(p.nombre + u' ' + codigos))
                << lineas[n].toStdString();
            QStringList importes;
            for (qint64 c : {p.integra, p.retencion, p.especie, p.ingreso, p.repercutido})
                if (c != 0) importes << impreso(c);
            qsizetype siguiente = n + 1;
            while (siguiente < lineas.size() && lineas[siguiente].trimmed().isEmpty()) ++siguiente;
            ASSERT_LT(siguiente, lineas.size());
            EXPECT_EQ(lineas[siguiente].simplified(), importes.join(u' ')) << p.nif.toStdString();
        }
        const int barras = lista;
        ASSERT_LT(barras, texto.size());
        EXPECT_TRUE(texto[barras].contains(d.nif) && texto[barras].contains(sello))
            << texto[barras].toStdString();
        pagina = barras + 1;
        for (int ppp : {150, 300}) {
            const QStringList leidos = decodificar(pdf, barras + 1, ppp);
            ASSERT_EQ(leidos.size(), qsizetype(1 + d.pagos.size())) << ppp << " dpi";
            // The large declaration fills its page: 8 symbols.
            if (d.pagos.size() > 100) {
                EXPECT_EQ(simbolosLeidos, 8);
            }
            const std::string quien = d.nif.toStdString() + " at " + std::to_string(ppp) + " dpi";
            disposicion.comparar(
                leidos[0], u"S01"_s,
                {{u"TIPO_REG"_s, u"1"_s},
                 {u"MODELO"_s, u"Q73"_s},
                 {u"EJERCICIO"_s, u"2011"_s},
                 {u"NIF_RET"_s, d.nif},
                 {u"NOMBRE_RET"_s, d.nombre},
                 {u"CP"_s, d.cp},
                 {u"PROVINCIA_COD"_s, d.provincia},
                 {u"COMPLEMENTARIA"_s, QString()},
                 {u"SUSTITUTIVA"_s, QString()},
                 {u"TOT_PER"_s, QStringLiteral("%1").arg(d.pagos.size(), 9, 10, QChar(u'0'))},
                 {u"IMP_TOT_PER_IMPORTE"_s, enteros(d.percepciones())},
                 {u"IMP_TOT_RET_ING_CUENTA"_s, enteros(d.retenciones())},
                 {u"NIF_PRE"_s, u"12345678Z"_s},
                 {u"SELLO"_s, sello},
                 {u"TELEFONO"_s, d.telefono}},
                quien);
            for (size_t i = 0; i < d.pagos.size(); ++i) {
                const Pago& p = d.pagos[i];
                disposicion.comparar(leidos[qsizetype(1 + i)], u"S02"_s,
                                     {{u"TIPO_REG"_s, u"2"_s},
                                      {u"MODELO"_s, u"Q73"_s},
                                      {u"NIF_PER"_s, p.nif},
                                      {u"NIF_REP"_s, QString()},
                                      {u"NOMBRE_PER"_s, p.nombre},
                                      {u"COD_PRO"_s, p.provincia},
                                      {u"CLAVE_PER"_s, p.clave},
                                      {u"SUBCLAVE"_s, p.subclave},
                                      {u"IMP_PERC_INT"_s, enteros(p.integra)},
                                      {u"RET_PRACT"_s, enteros(p.retencion)},
                                      {u"VAL_PER_ESP"_s, enteros(p.especie)},
                                      {u"ING_CUEN_EFECT"_s, enteros(p.ingreso)},
                                      {u"ING_CUEN_REP"_s, enteros(p.repercutido)},
                                      {u"EJER_DEVEN"_s, p.devengo},
                                      {u"DISCAPACIDAD"_s, u"0"_s}},
                                     quien + ' ' + p.nif.toStdString());
            }
        }
    }
}

}  // namespace

// More payees than 8 symbols hold: the declaration prints without its
// barcode page. That is no failure of the run: the disk copy is delivered,
// the run ends well, and a warning names the declaration and says why, in
// the run's language, for the main program to show the user.
TEST_F(Barras, DeclarationTooLargeForItsBarcodePagePrintsWithoutItAndWarnsByName) {
    const Declaracion d{u"B12345674"_s, u"EMPRESA EJEMPLO SL"_s, u"01001"_s,
                        u"01"_s,        u"943123456"_s,          pagos(500, 0)};
    inst.escribirDatos(registros({d}, false));
    auto reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    const struct {
        const char* idioma;
        QString texto;
    } casos[] = {{"C",
                  u"No se ha podido generar la hoja de códigos de barras de la declaración porque sus datos son "
                  u"demasiado grandes para una sola hoja de símbolos; la declaración se imprime sin ella: NIF: "
                  u"B12345674 EMPRESA EJEMPLO SL"_s},
                 {"E",
                  u"Ezin izan da aitorpenaren barra-kodeen orria sortu haren datuak handiegiak baitira sinboloen "
                  u"orri bakar baterako; aitorpena orri hori gabe inprimatzen da: NIF: B12345674 EMPRESA "
                  u"EJEMPLO SL"_s}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        QFile::remove(inst.errores());
        QFile::remove(inst.destino() + u"/RT2011"_s);
        QFile::remove(inst.trabajo(u"salida.pdf"_s));
        EXPECT_EQ(ejecutar({{u"IDIOMA"_s, QString::fromLatin1(c.idioma)}}), 0) << errores().toStdString();
        QStringList entradas;
        for (const auto& l : pmtest::leerErrores(inst.errores())) entradas << l.codigo + u' ' + l.tipo;
        EXPECT_EQ(entradas, (QStringList{u"094 MEN"_s, u"1029 AVI"_s, u"098 MEN"_s})) << errores().toStdString();
        // The warning's first line: the declaration's own number and reference.
        QFile f(inst.errores());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& b : f.readAll().split('\n')) {
            const QString l = platform::fromCp1252(b).remove(u'\r');
            if (l.mid(48, 4).trimmed() != u"1029"_s) continue;
            EXPECT_EQ(l.left(6), u"000001"_s) << "the declaration's own number";
            EXPECT_EQ(l.mid(7, 40).trimmed(), d.nif) << "the declaration's reference";
        }
        // The main program's reader: a good run, and the warning's whole text.
        const auto leido = printsupport::LeerFicheroErrores(inst.errores(), *reglas);
        EXPECT_TRUE(leido.booEjecucionCorrecta());
        ASSERT_EQ(leido.colAvisos.size(), 1u);
        EXPECT_EQ(leido.colAvisos[0].strCodigo, printsupport::kCodigoAvisoSinHojaBarras);
        EXPECT_EQ(leido.colAvisos[0].strTexto.toStdString(), c.texto.toStdString());
        EXPECT_TRUE(QFileInfo::exists(inst.destino() + u"/RT2011"_s));
        // Administration copy: the form, its 46 payee sheets, no barcode
        // page, the labels; then the interested party's form and sheets.
        const QStringList texto = paginas(inst.trabajo(u"salida.pdf"_s));
        const int hojas = (500 + 10) / 11;
        ASSERT_EQ(texto.size(), 2 * (1 + hojas) + 1);
        EXPECT_TRUE(texto[0].contains(d.nif));
        EXPECT_TRUE(texto[hojas].contains(QStringLiteral("%1/%1 - Q7304").arg(hojas))) << texto[hojas].toStdString();
        EXPECT_TRUE(texto[hojas + 1].contains(u"Banakoa / Individual"_s)) << texto[hojas + 1].toStdString();
        EXPECT_TRUE(texto[hojas + 2].contains(d.nif));
    }
}
