// The certificate road: the payee chooser, the certificate run with its
// progress window, the certificate print program printing to a PDF file,
// the certificate form and the way to it from a payee.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "TestSupport.h"
#include "cert/AccesoCertificados.h"
#include "cert/F_ELEGIR_PERCEPTORES.h"
#include "cert/F_M6RK.h"
#include "cert/F_PROCESO6RK.h"
#include "clsGesPresentacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "filing/ClsPresentacion.h"
#include "model/clsPerceptor.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsRetenedor.h"
#include "clsgestorObjetos.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Tests compare against this NIF through the constant, but the SQL in init and some expected texts
// spell it out again as a literal. A change here has to be made in those strings too.
const QString kRet = u"A20000002"_s;

// The print options as a user leaves them: a PDF file as the printer.
class Opciones : public filing::clsOpcionesImpresion {
public:
    // A key that is not in the hash reads as an empty string. init fills the table for a normal
    // run to a PDF, and a test overrides a single entry, such as FEC or IMP, before it starts its
    // run.
    QHash<QString, QString> valores;
    // Stands for the user's answer to the print dialog. Mostrar only copies it to
    // booAceptarPulsado, so no dialog opens and the run goes on or stops at once.
    bool aceptar = true;
    QString strValorParametro(const QString& k) const override { return valores.value(k); }
    void setStrValorParametro(const QString& k, const QString& v) override { valores[k] = v; }
    void Mostrar() override { booAceptarPulsado = aceptar; }
};

// The final "-" sends the text to standard output, where it is read as UTF-8. With -layout a label
// and its value stay on one line, at the cost of runs of spaces, so callers that compare whole
// lines simplify them first. Pages are separated by form feeds. If the tool cannot be started the
// result is empty.
QString pdfTexto(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The payee chooser's list with one payee of the withholder.
vb::Collection listaUnPerceptor() {
    // The order of the entries matters as well as their keys: NIF first, COD_REP second, name
    // third. These are the positions at which the rows handed over by the chooser are read in the
    // tests below.
    vb::Collection lista;
    auto item = vb::Collection::create();
    for (auto [k, v] : {std::pair{u"NIF_PER"_s, u"12345678Z"_s}, std::pair{u"COD_REP"_s, u"0"_s},
                        std::pair{u"NOMBRE"_s, u"GARCIA LOPEZ JUAN"_s}, std::pair{u"NIF_RET"_s, kRet},
                        std::pair{u"NOMBRE_RET"_s, u"TALLERES SA"_s}})
        item->Add(vb::Variant(v), k);
    // Each row is itself a collection, wrapped in a Variant. This list has one row of five
    // entries, not five rows.
    lista.Add(vb::Variant(item));
    return lista;
}

// Takes the count from the "Pages:" line of pdfinfo: mid(6) drops the six characters of the label,
// and trimming the rest leaves the number. Without such a line, as when the PDF was never made,
// the result is -1, which cannot be mistaken for an expected number of pages.
int paginas(const QString& pdf) {
    QProcess p;
    p.start(u"pdfinfo"_s, {pdf});
    p.waitForFinished(-1);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(u"Pages:"_s)) return l.mid(6).trimmed().toInt();
    return -1;
}

}  // namespace

// Each test gets a fresh program, database and print program from init. Windows that would wait
// for a user are driven through hooks: shell::mostrarModal receives the form, and a timer presses
// the button of the progress window. Results are then read from outside: the text of the PDF, the
// exchange files, the message boxes kept in p->sink, and the state left in the forms.
class TstCertificados : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;
    // The hook set in init hands this object to the print manager of a run. A test therefore
    // changes its values, or its answer, before the run begins.
    std::shared_ptr<Opciones> opciones;
    // Where the "PDF:" printer of the options writes, inside this test's own folder. Its presence,
    // page count and text are what the tests judge a print run by.
    QString pdf;
    // Counts the dialogs the print manager asks to show. It stays 0 in the run from the chooser
    // that goes well and reaches 1 when the print program's error file is shown to the user.
    int ficherosVistos = 0;

    // The certificate way of a stored payee of the withholder, as the payee
    // form hands it over.
    static bool abrirPerceptor(cert::AccesoCertificados& acceso, const QString& p_strNif, int p_intCodigo) {
        // The withholder is loaded first because loading the payee needs it, and the short-circuit
        // skips the payee when that fails. acceso is filled only after both loads succeed, so a
        // false result leaves it untouched. The representative code is fixed at "0", as in the
        // rows init inserts.
        auto& g = shell::gPrograma();
        auto ret = vb::Collection::create();
        auto per = vb::Collection::create();
        if (!model::clsRetenedor(g).booBAS_MEM(ret, kRet) ||
            !model::clsPerceptor(g).booBAS_MEM(per, ret, p_strNif, u"0"_s, p_intCodigo, true))
            return false;
        acceso.Retenedor = ret;
        acceso.Perceptor = per;
        acceso.strNifCaja = p_strNif;
        return true;
    }

private slots:
    // The program has to be started before anything else here: the folder for the print program,
    // the database connection and the options all depend on it.
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        // The certificate print program in M6RK/ of this test's program folder.
        QDir().mkpath(p->carpeta.filePath(u"M6RK"_s));
        const QString prog = p->carpeta.filePath(u"M6RK/KZM6RK11"_s);
        QVERIFY(QFile::copy(testsupport::distFile(u"M6RK/KZM6RK11"_s), prog));
        // The print program is started as a separate process, so the copy needs the execute right.
        // Setting the owner's rights outright makes this independent of those of the source file.
        QFile(prog).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        // Three persons and four payee records. The control letter is the number modulo 23:
        // 12345678 gives 14, which is Z, so the NIF ending in A is the wrong one. Records 3 and 4
        // share a person, but record 4 has EJ_DEVENGO 2010, so that person gets two certificates.
        // With the wrong NIF left out, a full run gives 1 + 2 = 3 pages.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
            "INSERT INTO PERSONAS (NIF, NOMBRE, PROVINCIA, PROVINCIA_COD) VALUES"
            " ('12345678Z', 'GARCIA LOPEZ JUAN', 'GIPUZKOA', '20'), ('12345678A', 'PEREZ GIL ANA', 'GIPUZKOA', '20'),"
            " ('87654321X', 'LOPEZ ETXEBERRIA MIREN', 'GIPUZKOA', '20');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('A20000002', 2011);"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, IMP_PERC_INT, RETEN_PRACT, GAS_SEG_SOC,"
            " DISCAPACIDAD) VALUES ('A20000002', '12345678Z', '0', 1, 'A', '1000', '150', '60', '0'),"
            " ('A20000002', '12345678A', '0', 2, 'A', '500', '50', '30', '0'),"
            " ('A20000002', '87654321X', '0', 3, 'A', '2000', '300', '90', '0');"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, IMP_PERC_INT, RETEN_PRACT, GAS_SEG_SOC,"
            " DISCAPACIDAD, EJ_DEVENGO) VALUES ('A20000002', '87654321X', '0', 4, 'A', '300', '30', '20', '0', 2010);"_s);
        pdf = p->carpeta.filePath(u"certificados.pdf"_s);
        opciones = std::make_shared<Opciones>();
        // The date is day first: 05/03/2012 has to come out as 5 March in the signature line, next
        // to the place in LOC. A test that prints elsewhere replaces IMP, keeping the "PDF:"
        // prefix.
        opciones->valores = {{u"LOC"_s, u"DONOSTIA"_s}, {u"FEC"_s, u"05/03/2012"_s}, {u"IMP"_s, u"PDF:"_s + pdf},
                             {u"INT"_s, u"1"_s}, {u"PREV"_s, u" "_s}};
        ficherosVistos = 0;
        // The run creates its own print manager, out of the tests' reach, so the options, the
        // dialog and the time limit are put in through this callback.
        model::ClsPresentacion::configurarGestorM6RK() = [this](filing::clsGesPresentacion& g) {
            g.frmImpresora = opciones;
            // Counting in place of showing keeps an unattended run from stopping at a dialog
            // nobody will close.
            g.mostrarModal = [this](QDialog&) { ++ficherosVistos; };
            g.lngEsperaMaximaMs = 60000;  // a hung program fails the test instead of blocking it
        };
    }
    void cleanup() {
        // The callback is held outside this object and captures it. Clearing it keeps a later run
        // from reaching the options and counters of a finished test.
        model::ClsPresentacion::configurarGestorM6RK() = nullptr;
        p.reset();
    }

    // From the payee list's command: every payee ticked; the one with a
    // wrong NIF is reported in the progress window and left out; the others
    // print, one page per payee and year.
    // The progress window goes only through the run or its close button:
    // Escape during the run neither hides it nor ends the run's wait.
    void escapeNoCierraElProgreso() {
        // Escape is sent in both phases: while the payee still has no result, and after
        // FinValidacion, when the exit button may be used. In neither may it hide the window. Only
        // the click at the end does that and clears booActivo.
        cert::F_PROCESO6RK w(shell::gPrograma());
        w.show();
        w.Agregar6RK(u"GARCIA LOPEZ JUAN"_s);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QVERIFY(w.booActivo);
        w.AsignarValidacion(false);
        w.FinValidacion();
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        w.cmdSalir()->click();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.booActivo);
    }

    // The command is one blocking call, so the user's part is prepared beforehand: the modal hook
    // ticks the payees and accepts, and the timer reads the progress window and closes it.
    void variosPerceptores() {
        QStringList lineas;
        bool salirHabilitado = false;
        QTimer vigia;
        // The timer fires while the command below is still running and serving events. It looks
        // through the top-level windows because the progress window is created inside the run and
        // no pointer to it reaches the test.
        connect(&vigia, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* pr = qobject_cast<cert::F_PROCESO6RK*>(w);
                // An enabled exit button means the validation has ended, so the lines are complete
                // when they are copied. The click then hides the window, and the visibility test
                // stops a later tick from adding the same lines twice.
                if (!pr || !pr->isVisible() || !pr->cmdSalir()->isEnabled()) continue;
                salirHabilitado = true;
                for (int i = 0; i < pr->lst6RK()->count(); ++i) lineas << pr->lst6RK()->item(i)->text();
                pruebas::captura(*pr, u"F_PROCESO6RK_C"_s);
                pr->cmdSalir()->click();
            }
        });
        vigia.start(20);
        // This stands in for the modal loop, so the form must be shown and its events processed
        // here for the list to be loaded before it is used. Forms of another type are passed over.
        shell::mostrarModal() = [&](QWidget* w) {
            auto* e = qobject_cast<cert::F_ELEGIR_PERCEPTORES*>(w);
            if (!e) return;
            e->show();
            QCoreApplication::processEvents();
            // Three rows for four records: the person with records of two years is listed once,
            // and the years are split again when the certificates are made.
            QCOMPARE(e->lvPerceptores()->topLevelItemCount(), 3);
            e->Cmd_Click(2);  // select all
            e->Cmd_Click(0);
        };
        cert::AccesoCertificados::CertificadosPerceptores(shell::gPrograma(), u"C"_s, kRet, u"TALLERES SA"_s);
        vigia.stop();
        QVERIFY2(salirHabilitado, qPrintable(p->sink.summary().join(u'\n')));
        QCOMPARE(lineas.size(), 3);
        // The list shows the payees by name.
        QCOMPARE(lineas.value(0), cert::strLinea6RK(1, u"GARCIA LOPEZ JUAN"_s) + u" Correcto"_s);
        // The number in a line is the payee's place in the run, not COD_PER: the payee stored with
        // code 3 comes second here because the chooser hands its rows over by name.
        QCOMPARE(lineas.value(1), cert::strLinea6RK(2, u"LOPEZ ETXEBERRIA MIREN"_s) + u" Correcto"_s);
        QCOMPARE(lineas.value(2), cert::strLinea6RK(3, u"PEREZ GIL ANA"_s) + u" Con errores: no se imprime"_s);
        QCOMPARE(ficherosVistos, 0);
        QVERIFY(QFile::exists(pdf));
        const QString texto = pdfTexto(pdf);
        QCOMPARE(paginas(pdf), 3);  // GARCIA 2011, LOPEZ 2011 and 2010
        QVERIFY(texto.contains(u"GARCIA LOPEZ JUAN"_s));
        QVERIFY(texto.contains(u"LOPEZ ETXEBERRIA MIREN"_s));
        QVERIFY(!texto.contains(u"PEREZ GIL ANA"_s));
        QVERIFY(texto.contains(u"Ejercicio: 2010"_s));
        // The month is printed as "Marzo", as the page tests show, so this looser check ignores
        // case.
        QVERIFY(texto.contains(u"DONOSTIA, 5 MARZO 2012"_s, Qt::CaseInsensitive));
        // The exchange files of the run.
        model::ClsPresentacion pres(shell::gPrograma());
        // The exchange files are still there after the run, so they can be read to see what the
        // print program was given.
        const QString par = QDir(pres.strCarpetaIntercambio()).filePath(u"ZNVPAR.TXT"_s);
        const QByteArray parametros = testsupport::readAll(par);
        QVERIFY(parametros.contains("COPIASINTERESADO=1"));
        QVERIFY(parametros.contains("COPIASADMINISTRACION=1"));
        QVERIFY(!parametros.contains("FICHEROINTERNET"));
        const QByteArray datos = testsupport::readAll(QDir(pres.strCarpetaIntercambio()).filePath(u"ZNVDAT.TXT"_s));
        // Counts the lines that begin with R01. Searching for a line break before it misses a
        // record at the very start of the file, which the second term adds: two found after a
        // break plus one at the start make 3.
        QCOMPARE(datos.count("\nR01") + (datos.startsWith("R01") ? 1 : 0), 3);
    }

    // The pages of a run from the payee chooser, in both languages, read
    // back whole: a payee with records of 2010 gets the certificate of 2011
    // and then that of 2010, each page with its own year and its own boxes,
    // under the withholder with its representative.
    void paginasDeLaTanda_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("esperado");
        const QString cabecera[] = {u"CERTIFICADO DE RETENCIONES E INGRESOS A CUENTA - MODELO 6RK"_s,
                                    u"ATXIKIPENEN ETA KONTURAKO SARREREN ZIURTAGIRIA - 6RK EREDUA"_s};
        const QString etiquetas[][4] = {{u"Ejercicio"_s, u"Retenedor"_s, u"Representante"_s, u"Perceptor"_s},
                                        {u"Ekitaldia"_s, u"Atxikitzailea"_s, u"Ordezkaria"_s, u"Hartzailea"_s}};
        const QString firma[] = {u"DONOSTIA, 5 Marzo 2012"_s, u"DONOSTIA, 5 Martxoa 2012"_s};
        const QString idiomas[] = {u"C"_s, u"E"_s};
        for (int i = 0; i < 2; ++i) {
            const auto* e = etiquetas[i];
            // Builds the text of one page as it is expected back from the PDF: heading, year,
            // withholder, representative, payee, boxes and signature, one per line. The order is
            // part of what is tested, since pages are compared line by line.
            const auto pagina = [&](const QString& ano, const QString& perceptor, const QStringList& partidas) {
                QStringList l{cabecera[i], e[0] + u": "_s + ano,
                              e[1] + u": A20000002 TALLERES SA"_s,
                              e[2] + u": 11111111H ETXEBERRIA ARANA JON"_s, e[3] + u": "_s + perceptor};
                l << partidas << firma[i];
                return l.join(u'\n');
            };
            // The boxes that describe the withholder and its representative are the same on each
            // page, so they are written once and put before the amounts of the payee.
            const QStringList casillasRet{u"Partida 0001: A20000002"_s, u"Partida 0002: TALLERES SA"_s,
                                          u"Partida 0003: 11111111H"_s, u"Partida 0004: ETXEBERRIA ARANA JON"_s,
                                          u"Partida 0005: ADMINISTRADOR"_s};
            // The amounts come from the rows of init: for the first payee IMP_PERC_INT 1000
            // appears in boxes 0101 and 0103 as 1.000,00, RETEN_PRACT 150 in 0104 and GAS_SEG_SOC
            // 60 in 0125. Payees follow in order of name, and within a payee 2011 comes before
            // 2010.
            QTest::newRow(qPrintable(idiomas[i])) << idiomas[i] << QStringList{
                pagina(u"2011"_s, u"12345678Z GARCIA LOPEZ JUAN"_s,
                       casillasRet + QStringList{u"Partida 0101: 1.000,00"_s, u"Partida 0103: 1.000,00"_s,
                                                 u"Partida 0104: 150,00"_s, u"Partida 0125: 60,00"_s}),
                pagina(u"2011"_s, u"87654321X LOPEZ ETXEBERRIA MIREN"_s,
                       casillasRet + QStringList{u"Partida 0101: 2.000,00"_s, u"Partida 0103: 2.000,00"_s,
                                                 u"Partida 0104: 300,00"_s, u"Partida 0125: 90,00"_s}),
                pagina(u"2010"_s, u"87654321X LOPEZ ETXEBERRIA MIREN"_s,
                       casillasRet + QStringList{u"Partida 0101: 300,00"_s, u"Partida 0103: 300,00"_s,
                                                 u"Partida 0104: 30,00"_s, u"Partida 0125: 20,00"_s})};
        }
    }
    void paginasDeLaTanda() {
        QFETCH(QString, idioma);
        QFETCH(QStringList, esperado);
        // Must run before the chooser loads its list. The representative fills boxes 0003 to 0005,
        // and removing the payee with the wrong NIF leaves a run without errors.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"UPDATE RETENEDOR SET NIFREPRESENT6RK = '11111111H', NOMBREREPRESENT6RK = 'ETXEBERRIA ARANA JON',"
            " TITULOREPRESENT6RK = 'ADMINISTRADOR' WHERE NIF = 'A20000002';"
            "DELETE FROM PERCEPTOR WHERE NIF = '12345678A';"_s);
        shell::mostrarModal() = [&](QWidget* w) {
            auto* e = qobject_cast<cert::F_ELEGIR_PERCEPTORES*>(w);
            if (!e) return;
            e->show();
            QCoreApplication::processEvents();
            e->Cmd_Click(2);  // select all
            e->Cmd_Click(0);
        };
        QTimer vigia;
        // Here the timer only has to close the progress window once its button is enabled. The
        // lines shown in it are checked in variosPerceptores.
        connect(&vigia, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* pr = qobject_cast<cert::F_PROCESO6RK*>(w); pr && pr->isVisible() && pr->cmdSalir()->isEnabled())
                    pr->cmdSalir()->click();
        });
        vigia.start(20);
        cert::AccesoCertificados::CertificadosPerceptores(shell::gPrograma(), idioma, kRet, u"TALLERES SA"_s);
        vigia.stop();
        QCOMPARE(p->sink.summary(), QStringList{});
        QCOMPARE(paginas(pdf), 3);
        QStringList leidas;
        // The form feed ends each page, the last one included, so the empty part after it is
        // skipped. Blank lines are dropped and runs of spaces reduced to one, which leaves the
        // comparison to the wording and order and not to the layout.
        for (const QString& pagina : pdfTexto(pdf).split(u'\f', Qt::SkipEmptyParts)) {
            QStringList lineas;
            for (const QString& l : pagina.split(u'\n'))
                if (!l.trimmed().isEmpty()) lineas << l.simplified();
            if (!lineas.isEmpty()) leidas << lineas.join(u'\n');
        }
        // Runs to the longer of the two lists, and value gives an empty text beyond the end of the
        // shorter. A missing or an extra page therefore fails as a difference instead of going
        // unseen.
        for (int i = 0; i < std::max(leidas.size(), esperado.size()); ++i)
            QCOMPARE(leidas.value(i).split(u'\n'), esperado.value(i).split(u'\n'));
    }

    // The print program reads back every field of the certificate data file
    // the certificate writer makes (its reference file): a negative amount
    // keeps its sign, a whole-number box prints as its number.
    void impresionDelFicheroDeReferencia() {
        // Starts the print program directly with a hand-made parameter file, so neither the forms
        // nor the database take part: a failure here lies in the reading of the data file or in
        // the printing.
        const QString datos = p->carpeta.filePath(u"ZNVDAT.TXT"_s);
        QVERIFY(QFile::copy(QStringLiteral(TDQ_SOURCE_DIR "/tests/cert/data/certificado.txt"), datos));
        const QString parametros = p->carpeta.filePath(u"ZNVPAR.TXT"_s);
        QFile f(parametros);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The three texts go in through one arg call, which replaces the markers in a single pass.
        // A percent sign inside a path is thus not taken for another marker.
        f.write(QStringLiteral("[Parametros]\r\nFICHERODATOS=%1\r\nFICHEROERRORES=%2\r\nCOPIASINTERESADO=1\r\n"
                               "IMPRESORA=PDF:%3\r\nIDIOMA=C\r\n")
                    .arg(datos, p->carpeta.filePath(u"ZNVERR.TXT"_s), pdf)
                    .toUtf8());
        // Closing writes out the buffered text. The print program would otherwise start on an
        // empty or partial parameter file.
        f.close();
        QProcess prog;
        prog.start(p->carpeta.filePath(u"M6RK/KZM6RK11"_s), {parametros});
        QVERIFY(prog.waitForFinished(60000));
        QCOMPARE(prog.exitCode(), 0);
        QStringList lineas;
        for (const QString& l : pdfTexto(pdf).split(u'\n'))
            if (!l.trimmed().isEmpty()) lineas << l.simplified();
        QCOMPARE(lineas, (QStringList{u"CERTIFICADO DE RETENCIONES E INGRESOS A CUENTA - MODELO 6RK"_s,
                                      u"Ejercicio: 2011"_s, u"Retenedor: A20000001 TALLERES ARRATE SL"_s,
                                      u"Representante: 12345678Z PEREZ IBAÑEZ ANA"_s,
                                      u"Perceptor: 87654321X GARCIA LOPEZ JUAN"_s, u"Partida 0001: A20000001"_s,
                                      u"Partida 0002: TALLERES ARRATE SL"_s, u"Partida 0003: 12345678Z"_s,
                                      u"Partida 0004: PEREZ IBAÑEZ ANA"_s, u"Partida 0005: ADMINISTRADORA"_s,
                                      u"Partida 0101: 1.000,00"_s, u"Partida 0103: 1.000,00"_s,
                                      u"Partida 0104: 150,00"_s, u"Partida 0125: 63,50"_s, u"Partida 0129: 2010"_s,
                                      u"Partida 0130: 400,00"_s, u"Partida 0141: 0,01"_s, u"Partida 0145: -12,34"_s,
                                      u"DONOSTIA, 5 Marzo 2012"_s}));
    }

    // A PDF file that cannot be written (under a folder that is not there,
    // a path that is a folder, a full disk): the print program ends as
    // failed, its error file names the file and the cause in the run's
    // language and does not end as a run that went well, and no file is left.
    void pdfQueNoSePuedeGrabar_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("destino");  // relative to the program folder, or absolute
        QTest::addColumn<QString>("causa");
        // %1 is the full path of the PDF and %2 its folder. The other two causes use %1 alone,
        // though the test passes both values to each of them.
        const QString sinCarpeta[] = {u"No se puede grabar «%1»: la carpeta «%2» no existe."_s,
                                      u"Ezin da «%1» gorde: «%2» karpeta ez dago."_s};
        const QString carpeta[] = {u"No se puede grabar «%1»: es una carpeta, no un fichero."_s,
                                   u"Ezin da «%1» gorde: karpeta bat da, ez fitxategi bat."_s};
        const QString lleno[] = {u"No queda espacio en el disco para grabar «%1»."_s,
                                 u"Ez dago lekurik diskoan «%1» gordetzeko."_s};
        const QString idiomas[] = {u"C"_s, u"E"_s};
        for (int i = 0; i < 2; ++i) {
            const QByteArray l = idiomas[i].toLatin1();
            QTest::newRow(l + " carpeta inexistente") << idiomas[i] << u"no-existe/certificados.pdf"_s << sinCarpeta[i];
            QTest::newRow(l + " carpeta") << idiomas[i] << u"carpeta.pdf"_s << carpeta[i];
            // /dev/full is a Linux device that accepts being opened and refuses each write for
            // lack of space, which gives the full disk without filling one.
            QTest::newRow(l + " disco lleno") << idiomas[i] << u"/dev/full"_s << lleno[i];
        }
    }
    void pdfQueNoSePuedeGrabar() {
        QFETCH(QString, idioma);
        QFETCH(QString, destino);
        QFETCH(QString, causa);
        // The folder that bears the name of a PDF is made for each row, but only the "carpeta"
        // rows print to it.
        QVERIFY(QDir(p->carpeta.path()).mkpath(u"carpeta.pdf"_s));
        // A target starting with a slash is taken as it stands, and the others are placed under
        // this test's folder.
        const QString ruta = destino.startsWith(u'/') ? destino : p->carpeta.filePath(destino);
        const QString datos = p->carpeta.filePath(u"ZNVDAT.TXT"_s);
        QVERIFY(QFile::copy(QStringLiteral(TDQ_SOURCE_DIR "/tests/cert/data/certificado.txt"), datos));
        const QString parametros = p->carpeta.filePath(u"ZNVPAR.TXT"_s);
        const QString errores = p->carpeta.filePath(u"ZNVERR.TXT"_s);
        QFile f(parametros);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Parametros]\r\nFICHERODATOS=%1\r\nFICHEROERRORES=%2\r\nCOPIASINTERESADO=1\r\n"
                               "IMPRESORA=PDF:%3\r\nIDIOMA=%4\r\n")
                    .arg(datos, errores, ruta, idioma)
                    .toUtf8());
        f.close();
        QProcess prog;
        prog.start(p->carpeta.filePath(u"M6RK/KZM6RK11"_s), {parametros});
        QVERIFY(prog.waitForFinished(60000));
        QCOMPARE(prog.exitCode(), 1);
        // Code, type and text of every entry; a text longer than a line
        // goes on in lines of code "000".
        QStringList lineas;
        // The error file has fixed columns, in Windows-1252: the code at 48, four wide, the type
        // at 53, five wide, and the text from 59 on. A line of code 000 is joined to the entry
        // before it with one space, so a long path split over several lines can be compared as a
        // single text.
        for (const QString& l : platform::fromCp1252(testsupport::readAll(errores)).split(u"\r\n"_s)) {
            if (l.trimmed().isEmpty()) continue;
            if (l.mid(48, 4).trimmed() == u"000"_s && !lineas.isEmpty())
                lineas.last() += u' ' + l.mid(59).trimmed();
            else
                lineas << l.mid(48, 4).trimmed() + u' ' + l.mid(53, 5).trimmed() + u' ' + l.mid(59).trimmed();
        }
        // Exactly three entries are wanted: the start, the cause as 810 GRV, and the end with
        // errors. A second error entry, or an ending as of a good run, changes the list and fails.
        QCOMPARE(lineas, (QStringList{u"094 MEN Inicio del proceso de impresión de certificados 6RK"_s,
                                      u"810 GRV "_s + causa.arg(ruta, QFileInfo(ruta).absolutePath()), u"099 MEN Proceso terminado con errores."_s}));
        // What must be left depends on the target: the folder has to be there still, and the file
        // under the missing folder must not have been created. The device exists in any case, so
        // nothing is asked of it.
        if (destino == u"carpeta.pdf"_s)
            QVERIFY(QFileInfo(ruta).isDir());
        else if (!destino.startsWith(u'/'))
            QVERIFY(!QFileInfo::exists(ruta));
    }

    // Every date text the print-options dialog accepts prints as the same
    // date of signature.
    void fechasQueElDialogoAcepta_data() {
        QTest::addColumn<QString>("fecha");
        // The spellings cover missing leading zeros, three separators, a two-digit year, no
        // separators at all and spaces around the text. They all mean 5 March 2012, so one
        // expected signature serves every row.
        for (const char* f : {"05/03/2012", "5/3/2012", "05-03-2012", "05.03.2012", "05/03/12", "05032012", " 05/03/2012 "})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void fechasQueElDialogoAcepta() {
        QFETCH(QString, fecha);
        // Replaces the single option under test. The rest stay as init left them, and the run goes
        // straight to the print step without the chooser.
        opciones->valores[u"FEC"_s] = fecha;
        vb::Collection lista = listaUnPerceptor();
        model::ClsPresentacion pres(shell::gPrograma());
        bool refresco = false;
        filing::clsGesPresentacion* gestor = nullptr;
        QVERIFY2(pres.booRealizarPresentacionM6RK(lista, u"C"_s, refresco, gestor),
                 qPrintable(p->sink.summary().join(u'\n')));
        QCOMPARE(p->sink.count(), 0);
        QCOMPARE(paginas(pdf), 1);
        QVERIFY(pdfTexto(pdf).contains(u"DONOSTIA, 5 MARZO 2012"_s, Qt::CaseInsensitive));
    }

    // A cancelled print dialog: nothing printed, the program not started,
    // empty exchange files.
    void dialogoCancelado() {
        opciones->aceptar = false;
        vb::Collection lista = listaUnPerceptor();
        model::ClsPresentacion pres(shell::gPrograma());
        // Starts as true on purpose: the call receives it by reference, and a cancelled dialog has
        // to set it to false.
        bool refresco = true;
        filing::clsGesPresentacion* gestor = nullptr;
        QVERIFY(!pres.booRealizarPresentacionM6RK(lista, u"C"_s, refresco, gestor));
        QVERIFY(!refresco);
        QVERIFY(!QFile::exists(pdf));
        // A size of 0 shows that no certificate data was left for printing. QFileInfo gives 0 for
        // an absent file as well, so the line asks about content and not about existence.
        QCOMPARE(QFileInfo(QDir(pres.strCarpetaIntercambio()).filePath(u"ZNVDAT.TXT"_s)).size(), 0);
        QCOMPARE(p->sink.count(), 0);
    }

    // The run from the payee chooser's list to a PDF file on a full disk:
    // it fails, the user is shown the print program's error file, which
    // names the file and the cause, and is never told the file was saved.
    void certificadosEnDiscoLleno() {
        opciones->valores[u"IMP"_s] = u"PDF:/dev/full"_s;
        vb::Collection lista = listaUnPerceptor();
        model::ClsPresentacion pres(shell::gPrograma());
        bool refresco = false;
        filing::clsGesPresentacion* gestor = nullptr;
        // The failure arises in the print program, a separate process. The checks below follow it
        // back: the result is false, one dialog was shown, and the error file carries the cause.
        QVERIFY(!pres.booRealizarPresentacionM6RK(lista, u"C"_s, refresco, gestor));
        const QString cajas = p->sink.summary().join(u'\n');
        QVERIFY2(!cajas.contains(u"El documento se ha guardado"_s), qPrintable(cajas));
        QCOMPARE(ficherosVistos, 1);
        const QString errores = platform::fromCp1252(
            testsupport::readAll(QDir(pres.strCarpetaIntercambio()).filePath(u"ZNVERR.TXT"_s)));
        QVERIFY2(errores.contains(u"No queda espacio en el disco para grabar «/dev/full»."_s), qPrintable(errores));
        QVERIFY2(!errores.contains(u"Proceso terminado correctamente."_s), qPrintable(errores));
        // The closing entry is tested at the end of the trimmed file, as its last words tell how
        // the run ended.
        QVERIFY2(errores.trimmed().endsWith(u"Proceso terminado con errores."_s), qPrintable(errores));
    }

    // The payee's 6RK way: one year opens its certificate at once, new;
    // Print certificate prints that one certificate; Accept stores it, and
    // the next time it opens as stored.
    void formularioCertificado() {
        auto& g = shell::gPrograma();
        QWidget padre;
        cert::AccesoCertificados acceso(g, &padre);
        QVERIFY(abrirPerceptor(acceso, u"12345678Z"_s, 1));
        // Notes booAlta at each opening. Its length also tells the hook which opening it is in, so
        // that printing and storing happen only the first time.
        QList<bool> altas;
        int impresiones = 0;
        shell::mostrarModal() = [&](QWidget* w) {
            auto* f = qobject_cast<cert::F_M6RK*>(w);
            if (!f) return;
            // The hook takes the place of showing the form, so its loading is called by hand
            // before any field is looked at.
            f->Form_Load();
            altas << f->booAlta;
            // The identification and the protected amounts cannot be entered.
            QVERIFY(!pruebas::linea(f->Txt(0))->isEnabled());
            QVERIFY(!pruebas::linea(f->Txt(10))->isEnabled());
            QVERIFY(pruebas::linea(f->Txt(54))->isEnabled());
            if (altas.size() == 1) {
                pruebas::captura(*f, u"F_M6RK_C"_s);
                f->Cmd_Click(2);
                ++impresiones;
                // Printing must not count as accepting: booAceptar is still false after button 2,
                // and turns true only with button 0, which stores the certificate.
                QVERIFY(!f->booAceptar);
                f->Cmd_Click(0);
                QVERIFY2(f->booAceptar, qPrintable(p->sink.summary().join(u'\n')));
            }
        };
        QVERIFY(acceso.booAbrir(kRet, u"12345678Z"_s));
        QCOMPARE(altas, QList<bool>{true});
        QCOMPARE(paginas(pdf), 1);
        QVERIFY(pdfTexto(pdf).contains(u"GARCIA LOPEZ JUAN"_s));
        // Opening the same payee again reads what Accept stored, so booAlta is now false and the
        // list becomes true, false.
        QVERIFY(acceso.booAbrir(kRet, u"12345678Z"_s));
        QCOMPARE(altas, (QList<bool>{true, false}));
    }

    // Several years: the menu offers only those; choosing one opens it.
    void menuEjercicios() {
        auto& g = shell::gPrograma();
        QWidget padre;
        cert::AccesoCertificados acceso(g, &padre);
        QVERIFY(abrirPerceptor(acceso, u"87654321X"_s, 3));
        acceso.strIdioma = u"E"_s;
        QStringList abiertos;
        shell::mostrarModal() = [&](QWidget* w) {
            if (auto* f = qobject_cast<cert::F_M6RK*>(w)) {
                f->Form_Load();
                abiertos << pruebas::linea(f->Txt(9))->text();
                QCOMPARE(pruebas::control(f, u"Cmd"_s, 2)->text(), u"&Ziurtagiria inprimatu"_s);
                pruebas::captura(*f, u"F_M6RK_E"_s);
            }
        };
        // With two years to choose from, booAbrir succeeds without opening a form. The hook has
        // seen nothing yet, and the choice is left to the menu.
        QVERIFY(acceso.booAbrir(kRet, u"87654321X"_s));
        QVERIFY(abiertos.isEmpty());
        QStringList visibles;
        // The menu can hold actions for years that are not on offer. They are hidden and not
        // removed, so visibility has to be tested.
        for (QAction* a : acceso.mnuEjercicios()->actions())
            if (a->isVisible()) visibles << a->text();
        QCOMPARE(visibles, (QStringList{u"2011"_s, u"2010"_s}));
        // The menu is put away and its handler called directly, which avoids clicks on a popup.
        // Argument 2 stands for the second year shown, 2010.
        acceso.mnuEjercicios()->close();
        acceso.mnuEjer_Click(2);
        QCOMPARE(abiertos, QStringList{u"2010"_s});
    }

    // Print certificate on the form of a certificate of 2010 prints that
    // year, with that year's boxes.
    void certificadoDeOtroEjercicioDesdeElFormulario() {
        auto& g = shell::gPrograma();
        QWidget padre;
        cert::AccesoCertificados acceso(g, &padre);
        QVERIFY(abrirPerceptor(acceso, u"87654321X"_s, 3));
        // Form_Load comes first so that button 2 prints loaded data. Button 1 then leaves the form
        // without the accept step of button 0, so this print does not rest on storing the
        // certificate.
        shell::mostrarModal() = [&](QWidget* w) {
            if (auto* f = qobject_cast<cert::F_M6RK*>(w)) {
                f->Form_Load();
                f->Cmd_Click(2);
                f->Cmd_Click(1);
            }
        };
        QVERIFY(acceso.booAbrir(kRet, u"87654321X"_s));
        acceso.mnuEjercicios()->close();
        acceso.mnuEjer_Click(2);
        QCOMPARE(p->sink.summary(), QStringList{});
        QCOMPARE(paginas(pdf), 1);
        const QString texto = pdfTexto(pdf).simplified();
        QVERIFY2(texto.contains(u"Ejercicio: 2010"_s), qPrintable(texto));
        QVERIFY2(texto.contains(u"Perceptor: 87654321X LOPEZ ETXEBERRIA MIREN"_s), qPrintable(texto));
        // 300,00 is the amount of the record of 2010. The same person has 2.000,00 for 2011, so
        // this line shows that the boxes belong to the chosen year.
        QVERIFY2(texto.contains(u"Partida 0101: 300,00"_s), qPrintable(texto));
    }

    // The chooser alone: nothing ticked, the select-all caption, the heading.
    void elegirPerceptores_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("quitar");
        QTest::newRow("C") << u"C"_s << u"No ha seleccionado ningún perceptor."_s << u"&Quitar selección"_s;
        QTest::newRow("E") << u"E"_s << u"Ez duzu hartzailerik hautatu."_s << u"&Hautapena kendu"_s;
    }
    void elegirPerceptores() {
        QFETCH(QString, idioma);
        QFETCH(QString, aviso);
        QFETCH(QString, quitar);
        cert::F_ELEGIR_PERCEPTORES e(shell::gPrograma());
        e.strIdioma = idioma;
        e.strNifRetenedor = kRet;
        e.strNombreRetenedor = u"TALLERES SA"_s;
        pruebas::mostrar(e);
        QVERIFY(pruebas::control<QLabel>(&e, u"Lbl"_s, 0)->text().endsWith(u"  A20000002 - TALLERES SA"_s));
        QCOMPARE(e.lvPerceptores()->topLevelItemCount(), 3);
        // The controls are back as they were once the list has loaded.
        QVERIFY(e.lvPerceptores()->isEnabled());
        QVERIFY(pruebas::control(&e, u"Cmd"_s, 0)->isEnabled());
        // Accepting with nothing ticked gives a notice and leaves booAceptado false. This has to
        // be tried before the select-all step below.
        e.Cmd_Click(0);
        QVERIFY(!e.booAceptado);
        QCOMPARE(p->sink.last().text, aviso);
        e.Cmd_Click(2);
        QCOMPARE(pruebas::control(&e, u"Cmd"_s, 2)->text(), quitar);
        // Tree rows count from 0, so this unticks the second name. The first and third remain and
        // are handed over as Sub(1) and Sub(2), since the collection counts from 1 and leaves no
        // gap for the unticked row.
        e.lvPerceptores()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        pruebas::captura(e, u"F_ELEGIR_PERCEPTORES_"_s + idioma);
        e.Cmd_Click(0);
        QVERIFY(e.booAceptado);
        QCOMPARE(e.colNifsSeleccionados->Count(), 2);
        QCOMPARE(e.colNifsSeleccionados->Sub(1)->Text(1), u"12345678Z"_s);
        QCOMPARE(e.colNifsSeleccionados->Sub(2)->Text(3), u"PEREZ GIL ANA"_s);
    }

    // A click on a column header sorts the list by that column, and Accept
    // hands the ticked rows over in the order shown: the certificates then
    // come in NIF order. A second click reverses it.
    void ordenPorColumna() {
        cert::F_ELEGIR_PERCEPTORES e(shell::gPrograma());
        e.strNifRetenedor = kRet;
        e.strNombreRetenedor = u"TALLERES SA"_s;
        pruebas::mostrar(e);
        QTreeWidget* lv = e.lvPerceptores();
        // Sends a true mouse click to the header, so the sorting is reached as a user reaches it.
        // The point is the middle of the section, away from the edges where a press would resize
        // the column, and the viewport position allows for scrolling.
        const auto pulsarCabecera = [&](int columna) {
            QHeaderView* h = lv->header();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, h->height() / 2));
            QCoreApplication::processEvents();
        };
        const auto mostrados = [&] {
            QStringList r;
            for (int i = 0; i < lv->topLevelItemCount(); ++i) r << lv->topLevelItem(i)->text(0);
            return r;
        };
        QCOMPARE(mostrados(), (QStringList{u"12345678Z"_s, u"87654321X"_s, u"12345678A"_s}));  // by name
        pulsarCabecera(0);
        // The column sorts as text: the two NIFs starting with 1 come before the one starting with
        // 8, and between them the final letter decides, A before Z.
        QCOMPARE(mostrados(), (QStringList{u"12345678A"_s, u"12345678Z"_s, u"87654321X"_s}));
        pulsarCabecera(0);
        QCOMPARE(mostrados(), (QStringList{u"87654321X"_s, u"12345678Z"_s, u"12345678A"_s}));
        e.Cmd_Click(2);  // select all
        e.Cmd_Click(0);
        QVERIFY(e.booAceptado);
        QStringList elegidos;
        // Reads NIF, representative code and name by position. The order has to be that of the
        // second click, which shows that the sorted view, and not the order of loading, decides
        // what is handed over.
        for (int i = 1; i <= e.colNifsSeleccionados->Count(); ++i) {
            const vb::CollectionRef fila = e.colNifsSeleccionados->Sub(i);
            elegidos << fila->Text(1) + u'|' + fila->Text(2) + u'|' + fila->Text(3);
        }
        QCOMPARE(elegidos, (QStringList{u"87654321X|0|LOPEZ ETXEBERRIA MIREN"_s, u"12345678Z|0|GARCIA LOPEZ JUAN"_s,
                                        u"12345678A|0|PEREZ GIL ANA"_s}));
    }

    // A payee without NIF, saved as its form saves it: the chooser shows it
    // with an empty NIF (a blank cell, as every empty cell of the list), and
    // hands over its stored key when it is ticked.
    void nifInternoVacio() {
        auto& g = shell::gPrograma();
        auto ret = vb::Collection::create();
        QVERIFY(model::clsRetenedor(g).booBAS_MEM(ret, kRet));
        auto per = vb::Collection::create();
        model::clsPerceptor(g).booNUEVO(*per);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NOMBRE"_s, u"ARRIETA SIN NIF ANE"_s, *per);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"CLAVE_PER"_s, u"A"_s, *per);
        // The payee goes through the steps of a save in order: a new record, its values, the
        // calculation with the withholder, and the write. The last takes both collections in one
        // group, found by their keys.
        model::clsPerceptor(g).Calcular(*per, *ret);
        vb::Collection grupo;
        grupo.Add(vb::Variant(per), u"PERCEPTOR"_s);
        grupo.Add(vb::Variant(ret), u"RETENEDOR"_s);
        QVERIFY2(model::clsPerceptor(g).booMEM_BAS(grupo, true, u"C"_s, false, false), qPrintable(p->cajas().join(u'\n')));
        // The NIF was never entered, so the value read here was put into the same collection on
        // the way to storing it. It is kept to compare with what the chooser returns.
        const QString interno = per->Text(u"NIF"_s);
        QVERIFY2(model::TDQ73_MAIN::booEsNifInterno(interno), qPrintable(interno));

        cert::F_ELEGIR_PERCEPTORES e(g);
        e.strNifRetenedor = kRet;
        e.strNombreRetenedor = u"TALLERES SA"_s;
        pruebas::mostrar(e);
        QStringList mostrados;
        for (int i = 0; i < e.lvPerceptores()->topLevelItemCount(); ++i)
            mostrados << e.lvPerceptores()->topLevelItem(i)->text(0) + u'|' + e.lvPerceptores()->topLevelItem(i)->text(1);
        // The blank cell holds a single space, not an empty text. The row comes first because the
        // list is ordered by name and not by NIF.
        QCOMPARE(mostrados, (QStringList{u" |ARRIETA SIN NIF ANE"_s, u"12345678Z|GARCIA LOPEZ JUAN"_s,
                                         u"87654321X|LOPEZ ETXEBERRIA MIREN"_s, u"12345678A|PEREZ GIL ANA"_s}));
        e.lvPerceptores()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        e.Cmd_Click(0);
        QVERIFY(e.booAceptado);
        QCOMPARE(e.colNifsSeleccionados->Count(), 1);
        const vb::CollectionRef fila = e.colNifsSeleccionados->Sub(1);
        // The row shows a blank, yet the stored key is handed over. With the blank instead, the
        // payee could not be told from another one without NIF.
        QCOMPARE(fila->Text(1) + u'|' + fila->Text(2) + u'|' + fila->Text(3), interno + u"|0|ARRIETA SIN NIF ANE"_s);
    }

    // The number is padded to four digits but may grow, as 10000 does. The name is trimmed and
    // padded to 40 places: three letters take 37 spaces, one letter 39. A name of 45 letters is
    // kept whole, so the closing dots simply move to the right.
    void lineasProgreso_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("linea");
        QTest::newRow("corto") << 1 << u" ANA "_s << u"0001.ANA"_s + QString(37, u' ') + u" ..."_s;
        QTest::newRow("largo") << 12 << QString(45, u'N') << u"0012."_s + QString(45, u'N') + u" ..."_s;
        QTest::newRow("10000") << 10000 << u"X"_s << u"10000.X"_s + QString(39, u' ') + u" ..."_s;
    }
    void lineasProgreso() {
        QFETCH(int, numero);
        QFETCH(QString, nombre);
        QFETCH(QString, linea);
        QCOMPARE(cert::strLinea6RK(numero, nombre), linea);
    }

    // Each result belongs to the payee added just before it, so Agregar6RK and AsignarValidacion
    // go in pairs, and FinValidacion follows the last pair. The language is set before the window
    // is shown, because the caption is checked straight afterwards.
    void ventanaProgreso() {
        cert::F_PROCESO6RK v(shell::gPrograma());
        v.strIdioma = u"E"_s;
        v.show();
        QVERIFY(v.booActivo);
        QCOMPARE(v.cmdSalir()->text(), u"&Irten"_s);
        v.Agregar6RK(u"GARCIA LOPEZ JUAN"_s);
        v.AsignarValidacion(true);
        v.Agregar6RK(u"PEREZ GIL ANA"_s);
        v.AsignarValidacion(false);
        v.FinValidacion();
        QVERIFY(v.cmdSalir()->isEnabled());
        QVERIFY(v.lst6RK()->item(0)->text().endsWith(u" Zuzena"_s));
        pruebas::captura(v, u"F_PROCESO6RK_E"_s);
        v.cmdSalir()->click();
        QVERIFY(!v.booActivo);
    }

    // At the size it opens with, the window shows a whole line of a payee
    // whose name fills its 40 places, with the longer of the two results.
    void lineaEnteraALaVista_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("C") << u"C"_s;
        QTest::newRow("E") << u"E"_s;
    }
    void lineaEnteraALaVista() {
        QFETCH(QString, idioma);
        cert::F_PROCESO6RK v(shell::gPrograma());
        v.strIdioma = idioma;
        v.show();
        // The widths compared below are those of the window as really laid out, so the test waits
        // until it is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // W is among the widest letters, so 40 of them stand for the worst case of a full name.
        // One payee gets each result, which brings the longer of the two texts into the list in
        // either language.
        v.Agregar6RK(QString(40, u'W'));
        v.AsignarValidacion(true);
        v.Agregar6RK(QString(40, u'W'));
        v.AsignarValidacion(false);
        v.FinValidacion();
        QCoreApplication::processEvents();
        QListWidget* lista = v.lst6RK();
        for (int i = 0; i < lista->count(); ++i) {
            // The room for text is the viewport less the margin the style leaves on both sides of
            // an item. A line wider than that would be cut off or need scrolling.
            const QString linea = lista->item(i)->text();
            QVERIFY2(QFontMetrics(lista->font()).horizontalAdvance(linea) <=
                         lista->viewport()->width() - 2 * lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin),
                     qPrintable(linea));
        }
        v.Cerrar();
    }

    // A long run: the list measures its lines far less than once per payee
    // (measuring all of them after each payee took a time in the square of
    // the payees), and at the end shows every line, the last one selected.
    void ventanaProgresoLarga() {
        // Counts the requests for the size of a line and otherwise answers as the standard
        // delegate does. The counter is mutable because sizeHint is const.
        struct Medidor : QStyledItemDelegate {
            mutable qint64 medidas = 0;
            QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
                ++medidas;
                return QStyledItemDelegate::sizeHint(o, i);
            }
        };
        Medidor medidor;  // outlives the window
        cert::F_PROCESO6RK v(shell::gPrograma());
        // Set before the first line is added, so that each measurement counts. The view does not
        // take ownership of a delegate, hence its place on the stack ahead of the window.
        v.lst6RK()->setItemDelegate(&medidor);
        v.show();
        constexpr int kPerceptores = 2000;
        for (int n = 1; n <= kPerceptores; ++n) {
            v.Agregar6RK(u"PERCEPTOR %1"_s.arg(n));
            // Payee 1500 alone fails, so a result written to the wrong line of a long list would
            // show at row 1499.
            v.AsignarValidacion(n != 1500);
        }
        v.FinValidacion();
        QCOMPARE(v.lst6RK()->count(), kPerceptores);
        // Measuring the whole list after each payee would take 1 + 2 + ... + 2000 = 2,001,000
        // requests. The limit of fewer than 2000 also rules out one measurement per payee.
        QVERIFY2(medidor.medidas < kPerceptores, qPrintable(QString::number(medidor.medidas)));
        QCOMPARE(v.lst6RK()->currentRow(), kPerceptores - 1);
        QCOMPARE(v.lst6RK()->item(0)->text(), cert::strLinea6RK(1, u"PERCEPTOR 1"_s) + u" Correcto"_s);
        QCOMPARE(v.lst6RK()->item(1499)->text(), cert::strLinea6RK(1500, u"PERCEPTOR 1500"_s) +
                                                    u" Con errores: no se imprime"_s);
        QCOMPARE(v.lst6RK()->item(kPerceptores - 1)->text(),
                 cert::strLinea6RK(kPerceptores, u"PERCEPTOR 2000"_s) + u" Correcto"_s);
        QVERIFY(v.cmdSalir()->isEnabled());
        pruebas::captura(v, u"F_PROCESO6RK_largo"_s);
        v.Cerrar();
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the output of
// moc has to be included below, after the class is complete.
REGISTRAR_PRUEBA(TstCertificados);

#include "tst_certificados.moc"
