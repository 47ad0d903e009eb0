// The payee query screen on a copy of the user database: every filter box,
// the column sort, the printed listing on the "PDF file" printer, the stored
// sort order in the program INI, clearing, the layout, the main window's
// menu and pictures of the screen in both languages.
#include "F_LISTA.h"
#include "Formularios.h"
#include "Impresora.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"
#include "printfile/Impresoras.h"
#include "query/F_CONSULTA_PER.h"
#include "query/F_ORDENAR_CONSULTA.h"
#include "query/RegistroConsultas.h"
#include "query/clsConsultas.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// W1 is the withholder whose payees most tests query. P1, P2 and P3 are its payees, in ascending
// text order, so a sorted result can be compared with a list written in that order.
const QString W1 = u"A20000002"_s;
const QString P1 = u"11111111H"_s, P2 = u"22222222J"_s, P3 = u"44444444A"_s;

// Blocks for at most 30 seconds and returns standard output alone; exit code and error output are
// not looked at. A program that cannot start gives an empty string, so the failure shows up in the
// caller's check of the text.
QString ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Each test gets a program of its own: init() builds p and its rows, the test opens screens with
// abrir() and drives them through their click handlers, and cleanup() drops p. Screens are locals
// of the tests, so they are gone before p is. Message boxes, file requests and their answers all
// pass through p->sink.
class TstConsultaPerceptores : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    // The program's write database, the one the tests fill and the screens query. It is reached
    // through the global program, so init() asks for it only after iniciar() has succeeded.
    std::shared_ptr<jet::Database> bd() { return shell::gPrograma().goBDEscritura->Dtb(); }

    // Adds one payee row straight to the tables, without the payee object's rules. importes needs
    // eight entries with a decimal point, in column order: monetary perception, retention,
    // valuation, payment made, payment passed on, amount not included, pension, social security. A
    // shorter list would be indexed out of range.
    void perceptor(const QString& ret, const QString& nif, const QString& nombre, const QString& prov,
                   const QString& clave, int subclave, int ejercicio, const QString& disc, const QString& nifRep,
                   const QString& signo, const QStringList& importes, int cod, int ceuta = 0) {
        // OR IGNORE lets a person who is already stored keep the earlier name and province, so one
        // NIF can be a payee more than once.
        bd()->execute(u"INSERT OR IGNORE INTO PERSONAS (NIF, NOMBRE, PROVINCIA_COD) VALUES (?, ?, ?)"_s,
                      {vb::Variant(nif), vb::Variant(nombre), vb::Variant(prov)});
        // The bound values follow the column list in order, except COD_REP, which is the literal
        // '0' and has no value in the list. An empty nifRep is stored as NULL, which is how a
        // payee without representative is told apart.
        bd()->execute(u"INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, SUBCLAVE, EJ_DEVENGO, "
                      "DISCAPACIDAD, NIF_REP, SIGNO_PERC_INT, IMP_PERC_INT, RETEN_PRACT, VAL_PERC_ESP, ING_CUEN_EFEC, "
                      "ING_CUEN_REP, CANT_NO_INTEG, PENS_COMP_CONY, GAS_SEG_SOC, CEUTAMELILLA) "
                      "VALUES (?, ?, '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {vb::Variant(ret), vb::Variant(nif), vb::Variant(qint32(cod)), vb::Variant(clave),
                       vb::Variant(qint32(subclave)), vb::Variant(qint32(ejercicio)), vb::Variant(disc),
                       nifRep.isEmpty() ? vb::Variant(vb::Null{}) : vb::Variant(nifRep), vb::Variant(signo),
                       vb::Variant(importes[0]), vb::Variant(importes[1]), vb::Variant(importes[2]),
                       vb::Variant(importes[3]), vb::Variant(importes[4]), vb::Variant(importes[5]),
                       vb::Variant(importes[6]), vb::Variant(importes[7]), vb::Variant(qint32(ceuta))});
    }

    // Opens the query screen as a test needs it and hands it to the caller, who owns it. Language
    // and database paths are set before show(), so the set-up already finds them; the events are
    // then processed so that the window is laid out when the test goes on.
    std::unique_ptr<query::F_CONSULTA_PER> abrir(const QString& idioma = u"C"_s) {
        auto f = std::make_unique<query::F_CONSULTA_PER>(shell::gPrograma());
        f->strIdioma = idioma;
        f->booDesarrollo = false;
        // The read database is a file in the test's own folder; the write database is the one bd()
        // has open, so rows committed by a test are the rows the screen finds.
        f->strBDLectura = p->carpeta.filePath(u"TDQ73R11.MDB"_s);
        f->strBDEscritura = bd()->path();
        f->show();
        QCoreApplication::processEvents();
        return f;
    }

    // NIFs in the order the list shows them. Tests about filters sort the result before comparing
    // it, tests about ordering compare it as it comes.
    static QStringList nifs(query::F_CONSULTA_PER& f) {
        QStringList r;
        for (int i = 0; i < f.Lis(0)->topLevelItemCount(); ++i) r << f.Lis(0)->topLevelItem(i)->text(0);
        return r;
    }
    // The texts of column c, counted from 0, in row order; the sorting test uses it to see that
    // the cells themselves do not change.
    static QStringList columna(query::F_CONSULTA_PER& f, int c) {
        QStringList r;
        for (int i = 0; i < f.Lis(0)->topLevelItemCount(); ++i) r << f.Lis(0)->topLevelItem(i)->text(c);
        return r;
    }

private slots:
    // QTest calls this before each test and also before each row of a data-driven one, so no test
    // sees what another has written.
    void init() {
        query::RegistrarConsultas();
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        // One transaction holds the whole fixture, the rows added by perceptor() included, and it
        // is committed before a test opens its screen.
        jet::Transaction fixture(*bd());
        // Two withholders, so that a lost withholder filter shows up as extra rows. AAA TALLERES
        // SA comes first by name and is therefore the one a new screen selects.
        bd()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', 'B20000001');"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'AAA TALLERES SA'), ('B64717838', 'OTRA SL');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('A20000002', 2011), ('B64717838', 2011);"_s);
        // P1 is the plain case: positive perception and retention, no representative, no Ceuta
        // mark, and zero in the other six amounts.
        perceptor(W1, P1, u"GARCIA LOPEZ, JUAN"_s, u"48"_s, u"A"_s, 0, 2011, u"0"_s, {}, {},
                  {u"1234.56"_s, u"100"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}, 1);
        // A negative amount as an import stores it: signed, its sign mark kept.
        perceptor(W1, P2, u"O'NEIL, ANA"_s, u"07"_s, u"B"_s, 1, 2010, u"1"_s, u"33333333P"_s, u"N"_s,
                  {u"-500"_s, u"50"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}, 2);
        // P3 is the only payee of W1 with all eight amounts above zero, and the only one with the
        // Ceuta or Melilla mark, so many filters single it out.
        perceptor(W1, P3, u"MARTINEZ RUIZ, PEDRO"_s, u"51"_s, u"E"_s, 0, 2011, u"2"_s, {}, {},
                  {u"20000"_s, u"3000"_s, u"150"_s, u"20"_s, u"10"_s, u"5"_s, u"7"_s, u"9"_s}, 3, 1);
        // Belongs to the other withholder but shares the surname, province and key of P1. It must
        // not turn up in the results for W1.
        perceptor(u"B64717838"_s, u"55555555K"_s, u"GARCIA OTRO"_s, u"48"_s, u"A"_s, 0, 2011, u"0"_s, {}, {},
                  {u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}, 4);
        fixture.commit();
    }
    // QTest runs this after a failed test too. The default printer is reset first, because some
    // tests install one that writes into the folder of p, and the next test must not inherit it.
    void cleanup() {
        printengine::setImpresoraPredeterminada(nullptr);
        p.reset();
    }

    // Set up on the withholder first in name order, with "all" in both option groups.
    void carga() {
        auto f = abrir();
        // A failed set-up leaves the output columns empty; the message boxes it raised are then
        // printed as the reason.
        QVERIFY2(f->objConsultas().colCamposSalida->Count() > 0, qPrintable(p->cajas().join(u'\n')));
        QCOMPARE(p->sink.count(), 0);
        QCOMPARE(f->Cbo(0)->currentText(), u"AAA TALLERES SA"_s);
        QCOMPARE(f->Txt(0)->Text(), W1);
        QVERIFY(f->Opt0(2)->isChecked());
        QVERIFY(f->Opt1(2)->isChecked());
        QCOMPARE(f->windowTitle(), u"Consulta-Listado de perceptores"_s);
        // Cmd(1) prints the listing, so it stays disabled until a search has put rows in the list.
        QVERIFY(!f->Cmd(1)->isEnabled());
        // Invisible output columns take no list column.
        QCOMPARE(f->Lis(0)->columnCount(), 13);
    }

    // Definitions that do not fit the view or the screen fail the set-up.
    void definicionesNoCasan() {
        // The Basque screen reads this view, so opening it in "E" now has to fail, with one
        // critical box and no crash.
        bd()->execute(u"DROP VIEW CONSULTA_PER_EUS"_s);
        p->sink.clear();
        auto f = abrir(u"E"_s);
        // cajas() gives each box as "title|text". The title written here is swapped for the
        // window's real one, so the comparison rests on the message and on the box carrying the
        // screen's title.
        QCOMPARE(p->cajas(), QStringList{u"Kontsultaren datuak|Error en la inicialización de la pantalla de consultas"_s}.replaceInStrings(
                                 u"Kontsultaren datuak"_s, f->windowTitle()));
        QCOMPARE(p->sink.boxes().front().icon, ui::Icon::Critical);

        // A screen without most of the filter boxes: one box per missing box.
        QWidget pantalla;
        // A hand-made screen under the real screen's name. It has boxes 0 to 3, each named Txt and
        // told apart by its index property, so index 4 is the first one the definitions ask for in
        // vain.
        pantalla.setObjectName(u"F_CONSULTA_PER"_s);
        for (int i = 0; i < 4; ++i) {
            auto* c = new controls::ctlTextBox(&pantalla);
            c->setObjectName(u"Txt"_s);
            c->setProperty("index", i);
        }
        QTreeWidget lista;
        query::clsConsultas c(shell::gPrograma());
        c.strConsultaDatos = u"CONSULTA_PER_CAS"_s;
        p->sink.clear();
        QVERIFY(!c.booInicializar(&pantalla, &lista));
        // The filter boxes run up to index 24, so 4 to 24 are missing: 24 - 4 + 1 = 21 messages.
        // The check therefore goes on past the first missing box and reports them all.
        QCOMPARE(p->sink.count(), 21);
        QCOMPARE(p->cajas().first(), u"Comprobar Campos|No existe el TextBox de índice 4"_s);
    }

    void filtros_data() {
        // The number before "=" is the index of the Txt box. Expected NIFs must be written in
        // ascending order, because filtros() sorts only what it obtains.
        QTest::addColumn<QString>("cajas");  // "index=text;...", or "Opt0=i" / "Opt1=i"
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("sin filtros: el retenedor elegido") << "" << QStringList{P1, P2, P3};
        // Two things at once: the apostrophe must not end the text inside the statement, and lower
        // case must find the upper-case name.
        QTest::newRow("nombre con apóstrofo") << "2=o'neil" << QStringList{P2};
        QTest::newRow("nombre en parte") << "2=garcia" << QStringList{P1};
        // An asterisk is searched for as a character. Were it a wildcard, P1 would be found;
        // instead the result is empty, which also covers the branch with the message box.
        QTest::newRow("comodín tecleado es literal") << "2=GARCIA*" << QStringList{};
        QTest::newRow("provincia") << "1=51" << QStringList{P3};
        QTest::newRow("clave") << "4=B" << QStringList{P2};
        QTest::newRow("clave y subclave") << "4=B;5=1" << QStringList{P2};
        QTest::newRow("discapacidad") << "12=2" << QStringList{P3};
        QTest::newRow("ejercicio de devengo") << "7=2010" << QStringList{P2};
        QTest::newRow("con representante") << "Opt0=0" << QStringList{P2};
        QTest::newRow("sin representante") << "Opt0=1" << QStringList{P1, P3};
        QTest::newRow("Ceuta o Melilla") << "Opt1=0" << QStringList{P3};
        QTest::newRow("fuera de Ceuta y Melilla") << "Opt1=1" << QStringList{P1, P2};
        // Of the perceptions 1234.56, -500 and 20000, the first and the last reach 1000. The next
        // row takes the other side, where only -500 is not above 0.
        QTest::newRow("dineraria desde") << "8=1000" << QStringList{P1, P3};
        QTest::newRow("dineraria hasta (negativa)") << "9=0" << QStringList{P2};
        // Amounts go in with a point for thousands and a comma for decimals. Using the same amount
        // as both limits shows that each limit is inclusive: 1234.56 is still found.
        QTest::newRow("dineraria entre") << "8=1.234,56;9=1.234,56" << QStringList{P1};
        QTest::newRow("retención desde") << "10=100" << QStringList{P1, P3};
        QTest::newRow("retención hasta") << "11=60" << QStringList{P2};
        QTest::newRow("valoración desde") << "13=1" << QStringList{P3};
        QTest::newRow("valoración hasta") << "14=0" << QStringList{P1, P2};
        // From here on P1 and P2 hold 0 and P3 a positive amount. The lower limits 20, 10, 5, 7
        // and 9 are exactly the amounts of P3, so a strict comparison would lose it; the upper
        // limits lie below them.
        QTest::newRow("ingreso efectuado desde") << "15=20" << QStringList{P3};
        QTest::newRow("ingreso efectuado hasta") << "16=0" << QStringList{P1, P2};
        QTest::newRow("ingreso repercutido desde") << "17=10" << QStringList{P3};
        QTest::newRow("ingreso repercutido hasta") << "18=5" << QStringList{P1, P2};
        QTest::newRow("no integrar desde") << "19=5" << QStringList{P3};
        QTest::newRow("no integrar hasta") << "20=4" << QStringList{P1, P2};
        QTest::newRow("pensión desde") << "21=7" << QStringList{P3};
        QTest::newRow("pensión hasta") << "22=6" << QStringList{P1, P2};
        QTest::newRow("seguridad social desde") << "23=9" << QStringList{P3};
        QTest::newRow("seguridad social hasta") << "24=8" << QStringList{P1, P2};
    }
    // Each box filters its column, bound as a value.
    void filtros() {
        // Fills the boxes of one data row, searches, and compares both the rows found and the
        // state the screen is left in.
        QFETCH(QString, cajas);
        QFETCH(QStringList, esperados);
        auto f = abrir();
        // Pairs are split at ";" because amounts contain "." and ",". Each pair is cut at its
        // first "=", and what follows is the value. An empty string gives no pairs, so only the
        // withholder filters.
        for (const QString& par : cajas.split(u';', Qt::SkipEmptyParts)) {
            const QString clave = par.section(u'=', 0, 0);
            const QString valor = par.section(u'=', 1);
            if (clave == u"Opt0")
                f->Opt0(valor.toInt())->setChecked(true);
            else if (clave == u"Opt1")
                f->Opt1(valor.toInt())->setChecked(true);
            else
                f->Txt(clave.toInt())->setText(valor);
        }
        // Drops whatever the set-up may have said, so the counts below belong to the search alone.
        p->sink.clear();
        f->Cmd_Click(0);
        QStringList obtenidos = nifs(*f);
        // The screen's own order is not the subject here, so it is removed before the comparison.
        obtenidos.sort();
        QCOMPARE(obtenidos, esperados);
        // An empty result is told to the user in exactly one box and leaves nothing to print; a
        // result with rows says nothing and enables printing.
        if (esperados.isEmpty()) {
            QCOMPARE(p->sink.count(), 1);
            QVERIFY(!f->Cmd(1)->isEnabled());
        } else {
            QVERIFY2(p->sink.count() == 0, qPrintable(p->cajas().join(u'\n')));
            QVERIFY(f->Cmd(1)->isEnabled());
        }
    }

    // The Ceuta-or-Melilla filter is the payee's own mark, not its province:
    // P3 (province 51) without the mark and P1 (province 48) with it.
    void ceutaMelillaEsLaMarcaDelPerceptor() {
        // Moves the mark from P3 to P1 and clears it on all the other rows, so that mark and
        // province now point to different payees.
        bd()->execute(u"UPDATE PERCEPTOR SET CEUTAMELILLA = CASE NIF WHEN ? THEN 1 ELSE 0 END"_s, {vb::Variant(P1)});
        // Option 0 asks for payees with the mark, 1 for those without it, 2 for all. Each option
        // gets a new screen, so nothing is left over from the one before.
        const std::pair<int, QStringList> casos[] = {{0, {P1}}, {1, {P2, P3}}, {2, {P1, P2, P3}}};
        for (const auto& [opcion, esperados] : casos) {
            auto f = abrir();
            f->Opt1(opcion)->setChecked(true);
            f->Cmd_Click(0);
            QStringList obtenidos = nifs(*f);
            obtenidos.sort();
            QCOMPARE(obtenidos, esperados);
        }
    }

    // The status line counts the rows and totals the amount columns.
    void estadoYTotales() {
        auto f = abrir();
        f->Cmd_Click(0);
        const QString estado = f->lblEstado(0)->text();
        // Three rows: 1234.56 - 500 + 20000 = 20734.56 monetary, and 100 + 50 + 3000 = 3150 in
        // retentions. The negative amount is subtracted, and the other withholder's 1 is not in
        // either total.
        QVERIFY2(estado.startsWith(u"Perceptores encontrados:3"_s), qPrintable(estado));
        QVERIFY2(estado.contains(u"Total Perc. dineraria: 20.734,56"_s), qPrintable(estado));
        QVERIFY2(estado.contains(u"Total Retenciones: 3.150,00"_s), qPrintable(estado));
    }

    // Payees saved by the payee object: amounts the form leaves empty are
    // stored empty (NULL), listed as 0,00 and found by a range up to 0; an
    // imported negative amount keeps its sign mark and is listed, filtered
    // and totalled with its sign, however large the totals grow.
    void importesGuardadosPorElPerceptor() {
        auto& g = shell::gPrograma();
        // Builds an object of the given type as the program does: the object manager creates its
        // fields in a new collection, then each value is assigned by field name. Fields not named
        // keep what the creation gave them.
        auto objeto = [&](const QString& tipo, std::initializer_list<std::pair<QString, vb::Variant>> valores) {
            auto o = vb::Collection::create();
            g.goGestorObjetos->booCrearObjeto(tipo, *o);
            for (const auto& [k, v] : valores) g.goGestorObjetos->AsignarValor(tipo, k, v, *o);
            return o;
        };
        const vb::CollectionRef ret = objeto(u"RETENEDOR"_s, {{u"NIF"_s, W1}});
        const QString vacio = u"00000007R"_s, importado = u"00000008A"_s;
        // The first payee has no amounts at all. The second has negative ones with their "N" marks
        // and a retention of eleven whole digits, enough to show a total that loses cents.
        const std::pair<QString, vb::CollectionRef> perceptores[] = {
            {vacio, objeto(u"PERCEPTOR"_s, {{u"NIF"_s, vacio},
                                            {u"NOMBRE"_s, u"SIN IMPORTES JUAN"_s},
                                            {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                            {u"PROVINCIA_COD"_s, u"20"_s},
                                            {u"CLAVE_PER"_s, u"A"_s}})},
            {importado, objeto(u"PERCEPTOR"_s, {{u"NIF"_s, importado},
                                                {u"NOMBRE"_s, u"IMPORTADO ANA"_s},
                                                {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                                {u"PROVINCIA_COD"_s, u"20"_s},
                                                {u"CLAVE_PER"_s, u"A"_s},
                                                {u"SIGNO_PERC_INT"_s, u"N"_s},
                                                {u"IMP_PERC_INT"_s, vb::Currency::parse(u"-300"_s)},
                                                {u"SIGNO_PERC_ESP"_s, u"N"_s},
                                                {u"VAL_PERC_ESP"_s, vb::Currency::parse(u"-40.5"_s)},
                                                {u"RETEN_PRACT"_s, vb::Currency::parse(u"99999999999.99"_s)}})}};
        // Saving takes a group with the payee and its withholder, each found by its key. Going
        // through the object instead of perceptor() is the point here: the stored form of an empty
        // amount is the object's own doing.
        for (const auto& [nif, per] : perceptores) {
            vb::Collection grupo;
            grupo.Add(vb::Variant(per), u"PERCEPTOR"_s);
            grupo.Add(vb::Variant(ret), u"RETENEDOR"_s);
            QVERIFY2(model::clsPerceptor(g).booMEM_BAS(grupo, true, u"C"_s, false, false), qPrintable(nif));
        }
        // Makes sure the amount really is NULL. With a stored 0 the checks that follow would pass
        // without testing the empty case.
        QVERIFY(bd()->openRecordset(u"SELECT RETEN_PRACT FROM PERCEPTOR WHERE NIF = ?"_s, {vb::Variant(vacio)}).isNull(0));

        const QStringList columnas = {u"NIF_PER"_s, u"PERC_DIN"_s, u"RETENCION"_s, u"VALORACION"_s};
        // Each language has its own view and its own captions, so listing and totals are checked
        // in both.
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto f = abrir(idioma);
            f->Cmd_Click(0);
            // Rows are looked up by NIF, whatever their order. Columns 7, 8 and 9 of the list are
            // monetary perception, retention and valuation.
            QMap<QString, QStringList> filas;
            for (int i = 0; i < f->Lis(0)->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* it = f->Lis(0)->topLevelItem(i);
                filas[it->text(0)] = {it->text(7), it->text(8), it->text(9)};
            }
            QCOMPARE(filas.value(vacio), (QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s}));
            QCOMPARE(filas.value(importado), (QStringList{u"-300,00"_s, u"99.999.999.999,99"_s, u"-40,50"_s}));
            // 1234.56 - 500 + 20000 - 300; 100 + 50 + 3000 + 99999999999.99; 150 - 40.5
            const QString estado = f->lblEstado(0)->text();
            // The payee without amounts adds nothing to a total, and its NULLs must not turn the
            // sum into NULL. The two spaces after each amount belong to the status line and pin
            // where the number ends.
            const QStringList esperados =
                idioma == u"C" ? QStringList{u"Total Perc. dineraria: 20.434,56  "_s,
                                             u"Total Retenciones: 100.000.003.149,99  "_s, u"Total Valoración: 109,50  "_s}
                               : QStringList{u"Diruzko ord. guztira: 20.434,56  "_s,
                                             u"Atxikipenak guztira: 100.000.003.149,99  "_s, u"Balorazioa guztira: 109,50  "_s};
            for (const QString& e : esperados) QVERIFY2(estado.contains(e), qPrintable(estado + u" / "_s + e));
        }

        // Values as a user types them (a typed 0 empties these boxes).
        const std::pair<QString, QStringList> rangos[] = {
            {u"9=10"_s, {vacio, importado, P2}},      // monetary up to 10
            {u"11=60"_s, {vacio, P2}},                // retention up to 60
            {u"10=99.999.999.999,99"_s, {importado}}, // retention from the largest amount
            {u"13=-50;14=-40,5"_s, {importado}},      // valuation between two negatives
            {u"8=-300;9=-300"_s, {importado}},
        };
        // A new screen for each range keeps earlier limits out. For "9=10" the empty amount counts
        // as 0, so it is found together with -300 and -500, while 1234.56 and 20000 stay out.
        for (const auto& [cajas, esperados] : rangos) {
            auto f = abrir();
            for (const QString& par : cajas.split(u';'))
                f->Txt(par.section(u'=', 0, 0).toInt())->setText(par.section(u'=', 1));
            f->Cmd_Click(0);
            QStringList obtenidos = nifs(*f);
            obtenidos.sort();
            // The table is const, so a copy of the expected NIFs is sorted to match the sorted
            // result.
            QStringList e = esperados;
            e.sort();
            QVERIFY2(obtenidos == e, qPrintable(cajas + u": "_s + obtenidos.join(u',')));
        }
    }

    // After a search any change marks the result stale; a new search marks it current.
    void resultadoAntiguo() {
        auto f = abrir();
        f->Cmd_Click(0);
        // White is the background of a current result; the pale yellow further down is that of a
        // stale one.
        QCOMPARE(f->Lis(0)->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(f->Cmd(1)->isEnabled());
        // Setting the text is enough: neither leaving the box nor searching is needed before
        // printing is blocked and the totals disappear, so old rows cannot be printed under new
        // filters.
        f->Txt(2)->setText(u"X"_s);
        QCOMPARE(f->Lis(0)->palette().color(QPalette::Base), QColor(255, 255, 192));
        QVERIFY(!f->Cmd(1)->isEnabled());
        QVERIFY(f->lblEstado(0)->text().isEmpty());
    }

    // A payment key enables or disables the subkey and disability boxes.
    void claveHabilitaCampos_data() {
        // The four keys give the four combinations of the two boxes: "A" only disability, "B"
        // both, "E" neither, "F" only subkey.
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("subclave");
        QTest::addColumn<bool>("discapacidad");
        QTest::newRow("A") << "A" << false << true;
        QTest::newRow("B") << "B" << true << true;
        QTest::newRow("E") << "E" << false << false;
        QTest::newRow("F") << "F" << true << false;
    }
    void claveHabilitaCampos() {
        QFETCH(QString, clave);
        QFETCH(bool, subclave);
        QFETCH(bool, discapacidad);
        auto f = abrir();
        f->Txt(4)->setText(clave);
        // isEnabled() is Qt's effective state, which a disabled parent also turns off; Enabled()
        // is the control's own. Each box has a button that opens its list, cmdL(2) and cmdL(3),
        // shown only while the box can be used.
        QCOMPARE(f->Txt(5)->isEnabled() && f->Txt(5)->Enabled(), subclave);
        QCOMPARE(f->cmdL(2)->isVisible(), subclave);
        QCOMPARE(f->Txt(12)->Enabled(), discapacidad);
        QCOMPARE(f->cmdL(3)->isVisible(), discapacidad);
    }

    // The subkey list needs a payment key first.
    void subclaveSinClave() {
        auto f = abrir();
        p->sink.clear();
        // The handler is called directly, so its own check is tested whatever state the button is
        // in.
        f->cmdL_Click(2);
        QCOMPARE(p->cajas(), QStringList{u"Valdriako Zenvora|Indique primero la clave de percepción."_s});
    }

    // A province code not in the list opens the list; the chosen province
    // ends in both boxes, its name as the province check gives it.
    void provinciaDesdeLaLista() {
        auto f = abrir();
        QString titulo;
        // Has to be scheduled before the text is set: that call opens the list as a modal window
        // and returns only once it has closed. The timer fires inside the list's event loop, notes
        // its title and presses its first button.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<screens::F_LISTA*>(QApplication::activeModalWidget());
            QVERIFY(d);
            titulo = d->windowTitle();
            d->cmd(0)->click();
        });
        f->Txt(1)->setText(u"99"_s);
        // The title is still empty if no list ever opened, so this line also proves that it did.
        QCOMPARE(titulo.trimmed(), u"Provincias"_s);
        QVERIFY(!f->Txt(1)->Text().isEmpty());
        QVERIFY(!f->TxtD(0)->Text().isEmpty());
        // The province name is expected in capitals, whatever way the list shows it.
        QCOMPARE(f->TxtD(0)->Text(), f->TxtD(0)->Text().toUpper());
    }

    // Leaving the province box shows the code with two digits and the province's name.
    void provinciaAlSalir() {
        auto f = abrir();
        f->Txt(1)->setText(u"7"_s);
        // Calls the focus handler directly, with no need for an active window. "7" becomes "07",
        // the form in which the province of P2 is stored, so the search below finds that payee.
        f->Txt_LostFocus(1);
        QCOMPARE(f->Txt(1)->Text(), u"07"_s);
        QVERIFY(!f->TxtD(0)->Text().isEmpty());
        f->Cmd_Click(0);
        QCOMPARE(nifs(*f), QStringList{P2});
    }

    // In Basque the option writes "Bai" and the Basque view answers it.
    void opcionEnEuskera() {
        auto f = abrir(u"E"_s);
        // The option filters nothing by itself: it writes its word into Txt(3), and that box is
        // the filter. P2 is the only payee with a representative, and choosing "all" empties the
        // box again.
        f->Opt0(0)->setChecked(true);
        QCOMPARE(f->Txt(3)->Text(), u"Bai"_s);
        f->Cmd_Click(0);
        QCOMPARE(nifs(*f), QStringList{P2});
        f->Opt0(2)->setChecked(true);
        QVERIFY(f->Txt(3)->Text().isEmpty());
    }

    // Every column caption of the result list shows whole, in both languages:
    // a column the definitions make narrower than its caption widens to it.
    void titulosDeColumnaEnteros_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << u"C"_s;
        QTest::newRow("euskera") << u"E"_s;
    }
    void titulosDeColumnaEnteros() {
        QFETCH(QString, idioma);
        auto f = abrir(idioma);
        QTreeWidget* l = f->Lis(0);
        // Without columns the loop would check nothing and the test would pass.
        QVERIFY(l->columnCount() > 0);
        QStringList cortados;
        for (int c = 0; c < l->columnCount(); ++c) {
            const QString titulo = l->headerItem()->text(c).trimmed();
            // Asks the header's own style how much room the caption needs, with the header's font
            // and margins, so the check holds under different fonts and styles.
            QStyleOptionHeader o;
            o.initFrom(l->header());
            o.section = c;
            o.text = titulo;
            const int necesita = l->header()->style()->sizeFromContents(QStyle::CT_HeaderSection, &o, QSize(),
                                                                       l->header()).width();
            if (l->columnWidth(c) < necesita)
                cortados << titulo + u" ("_s + QString::number(l->columnWidth(c)) + u" < "_s +
                                QString::number(necesita) + u')';
        }
        // Captions that do not fit are collected first, so one failure names every one of them
        // with its actual and needed width.
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(u", "_s)));
    }

    // A column click sorts by value (negative amounts and thousands included);
    // the next click reverses; the cells keep their texts.
    void ordenarPorColumna() {
        auto f = abrir();
        f->Cmd_Click(0);
        const QStringList antes = columna(*f, 7);
        // A real click, five pixels inside the heading of column 7, so the connection from header
        // to handler is tested as well. The later clicks call the handler directly.
        QTest::mouseClick(f->Lis(0)->header()->viewport(), Qt::LeftButton, {},
                          QPoint(f->Lis(0)->header()->sectionViewportPosition(7) + 5, 5));
        QCOMPARE(nifs(*f), (QStringList{P3, P1, P2}));  // first click: descending
        // The handler counts columns from 1, so 8 is the column clicked above, and clicking it
        // again turns 20000, 1234.56, -500 round.
        f->Lis_ColumnClick(8);
        QCOMPARE(nifs(*f), (QStringList{P2, P1, P3}));
        // Sorted copies are compared, because the rows have moved: the same texts must still be
        // there, without the keys used for sorting showing in the cells.
        QStringList despues = columna(*f, 7), a = antes;
        despues.sort();
        a.sort();
        QCOMPARE(despues, a);
        QVERIFY(columna(*f, 7).contains(u"20.000,00"_s));
        // The direction alternates from click to click even when the column changes. This third
        // click is on the name column, where O'NEIL comes last alphabetically and so first here.
        f->Lis_ColumnClick(2);  // texts: reverses again, descending
        QCOMPARE(columna(*f, 1).first(), u"O'NEIL, ANA"_s);
    }

    // The listing on the "PDF file" printer: titles, pages of the computed
    // size, the footer with the count and the totals after the last row.
    void listadoImpreso() {
        jet::Transaction filas(*bd());
        // Sixty more payees to fill several pages, such as NIF "90000005X" with name "PERCEPTOR
        // 005" for i = 5. The names have no comma, which the count of rows per page below relies
        // on.
        for (int i = 0; i < 60; ++i)
            perceptor(W1, QStringLiteral("9%1X").arg(i, 7, 10, QChar(u'0')), QStringLiteral("PERCEPTOR %1").arg(i, 3, 10, QChar(u'0')),
                      u"48"_s, u"A"_s, 0, 2011, u"0"_s, {}, {},
                      {u"10"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}, 100 + i);
        filas.commit();
        const QString pdf = p->carpeta.filePath(u"listado.pdf"_s);
        // A printer named "PDF:" plus a path writes straight to that file, so the test needs
        // neither a printer nor a dialog.
        printengine::setImpresoraPredeterminada([pdf] { return printengine::Impresoras::impresoraPorNombre(u"PDF:"_s + pdf); });
        auto f = abrir();
        f->Cmd_Click(0);
        QCOMPARE(f->Lis(0)->topLevelItemCount(), 63);
        p->sink.clear();
        f->Cmd_Click(1);
        QVERIFY2(p->sink.count() == 0, qPrintable(p->cajas().join(u'\n')));
        // The number of rows per page comes from the controller that also prints. The check on it
        // keeps the division meaningful and rules out nearly empty pages.
        const qint32 porPagina = f->objConsultas().intLineasPagina();
        QVERIFY(porPagina > 10);
        // Division rounded up: with 30 rows per page, for instance, (63 + 29) / 30 gives 3 pages.
        const int paginas = (63 + porPagina - 1) / porPagina;
        const QString info = ejecutar(u"pdfinfo"_s, {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas))), qPrintable(info));
        const QString texto = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY2(texto.contains(u"Perceptores del retenedor A20000002 AAA TALLERES SA"_s), qPrintable(texto));
        QVERIFY(texto.contains(u"Modelo Q73 - Retenciones e ingresos a cuenta"_s));
        QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("Página\\s+1/%1\\n").arg(paginas))), qPrintable(texto));
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Página\\s+%1/%1\\n").arg(paginas))));
        // The count stands at the end of the listing, so a failure shows only the last 3000
        // characters.
        QVERIFY2(texto.contains(QRegularExpression(u"Número de perceptores listados:\\s+63"_s)), qPrintable(texto.right(3000)));
        QVERIFY(texto.contains(QRegularExpression(u"Total Perc\\. dineraria\\s*:\\s+21\\.334,56"_s)));
        QVERIFY(texto.contains(QRegularExpression(u"Total Retenciones\\s*:\\s+3\\.210,00"_s)));
        QVERIFY(texto.contains(u"O'NEIL, ANA"_s));
        // Every page but the last holds exactly the computed number of rows.
        const QStringList hojas = texto.split(u'\f');
        // A row is recognised by its name: "PERCEPTOR " for the sixty added ones, or ", " for the
        // three of the fixture, which have exactly one each. A new payee whose name matches both
        // or neither would upset the count.
        for (int h = 0; h < paginas - 1; ++h) QCOMPARE(int(hojas[h].count(u"PERCEPTOR "_s) + hojas[h].count(u", "_s)), porPagina);
        QVERIFY(hojas[paginas - 1].contains(u"Total Perc"_s));
    }

    // On a machine without printers the listing is offered on the "PDF file"
    // printer: its file is asked at every print (never a fixed file), a file
    // already there is replaced only when the user says so, and the user is
    // told where the listing went. A cancelled file prints nothing.
    // A payee without NIF, saved as its form saves it, is listed and printed
    // with an empty NIF, as its form shows it; the stored key stays.
    void nifInternoVacio() {
        auto& g = shell::gPrograma();
        auto ret = vb::Collection::create();
        // The withholder is read from the database because both the calculation and the save need
        // it beside the payee.
        QVERIFY(model::clsRetenedor(g).booBAS_MEM(ret, W1));
        auto per = vb::Collection::create();
        // A new payee gets a name, a key and an amount, but no NIF, as when the form leaves that
        // box empty. Calcular() runs before the save.
        model::clsPerceptor(g).booNUEVO(*per);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NOMBRE"_s, u"ZUBIRI SIN NIF, IKER"_s, *per);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"CLAVE_PER"_s, u"A"_s, *per);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"IMP_PERC_INT"_s, vb::Currency::parse(u"3037.23"_s), *per);
        model::clsPerceptor(g).Calcular(*per, *ret);
        vb::Collection grupo;
        grupo.Add(vb::Variant(per), u"PERCEPTOR"_s);
        grupo.Add(vb::Variant(ret), u"RETENEDOR"_s);
        QVERIFY2(model::clsPerceptor(g).booMEM_BAS(grupo, true, u"C"_s, false, false), qPrintable(p->cajas().join(u'\n')));
        // The test assigned no NIF, yet the saved payee has one: a key the program makes for
        // itself. It is kept here to look the row up again at the end.
        const QString interno = per->Text(u"NIF"_s);
        QVERIFY2(model::TDQ73_MAIN::booEsNifInterno(interno), qPrintable(interno));

        const QString pdf = p->carpeta.filePath(u"sin_nif.pdf"_s);
        printengine::setImpresoraPredeterminada([pdf] { return printengine::Impresoras::impresoraPorNombre(u"PDF:"_s + pdf); });
        auto f = abrir();
        f->Cmd_Click(0);
        QStringList filas;
        // Each row becomes "NIF|name|amount". As "|" sorts after the digits, the row with the
        // empty NIF comes last once sorted.
        for (int i = 0; i < f->Lis(0)->topLevelItemCount(); ++i)
            filas << f->Lis(0)->topLevelItem(i)->text(0) + u'|' + f->Lis(0)->topLevelItem(i)->text(1) + u'|' +
                         f->Lis(0)->topLevelItem(i)->text(7);
        filas.sort();
        QCOMPARE(filas, (QStringList{P1 + u"|GARCIA LOPEZ, JUAN|1.234,56"_s, P2 + u"|O'NEIL, ANA|-500,00"_s,
                                     P3 + u"|MARTINEZ RUIZ, PEDRO|20.000,00"_s, u"|ZUBIRI SIN NIF, IKER|3.037,23"_s}));
        p->sink.clear();
        f->Cmd_Click(1);
        QVERIFY2(p->sink.count() == 0, qPrintable(p->cajas().join(u'\n')));
        const QString texto = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY2(texto.contains(u"ZUBIRI SIN NIF, IKER"_s) && !texto.contains(u"~~"_s), qPrintable(texto));
        // Nothing but spaces may stand between the start of the line and the name, so the NIF
        // column is really blank in print.
        QVERIFY2(texto.contains(QRegularExpression(u"\\n\\s*ZUBIRI SIN NIF, IKER"_s)), qPrintable(texto));
        // The row is still found under its internal key: the empty NIF is a matter of display, and
        // listing it has not changed what is stored.
        QCOMPARE(bd()->openRecordset(u"SELECT COUNT(*) FROM PERCEPTOR WHERE NIF = ?"_s, {vb::Variant(interno)}).text(0),
                 u"1"_s);
    }

    // Prints twice with no default printer installed by the test. The user's answers are queued in
    // p->sink beforehand, since each print runs to its end inside Cmd_Click(1).
    void listadoSinImpresoraPideElFichero() {
        // With a default printer on the machine the listing would have somewhere to go and no file
        // would be asked for, so there would be nothing to check.
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a printer");
        const QString pdf = p->carpeta.filePath(u"perceptores.pdf"_s);
        auto f = abrir();
        f->Cmd_Click(0);
        p->sink.clear();
        p->sink.answerFile(pdf);
        f->Cmd_Click(1);
        QVERIFY2(p->sink.count() == 0, qPrintable(p->cajas().join(u'\n')));
        QCOMPARE(int(p->sink.fileRequests().size()), 1);
        const ui::FileRequest pedido = p->sink.fileRequests().front();
        QCOMPARE(pedido.kind, ui::FileRequest::Kind::Save);
        QCOMPARE(pedido.title, u"Archivo PDF"_s);
        // The suggested file name is the title of the listing plus ".pdf".
        QCOMPARE(pedido.fileName, u"Perceptores del retenedor A20000002 AAA TALLERES SA.pdf"_s);
        QVERIFY(ejecutar(u"pdftotext"_s, {pdf, u"-"_s}).contains(u"GARCIA LOPEZ, JUAN"_s));
        // The place where the listing went is reported as an output, not as a message box, which
        // is why the count of boxes above is still zero.
        QCOMPARE(int(p->sink.outputs().size()), 1);
        QCOMPARE(p->sink.outputs().front().paths, QStringList{pdf});
        QVERIFY(p->sink.outputs().front().text.contains(pdf));

        // The next print asks again, in the same folder; the user keeps the
        // earlier file, then cancels: nothing is printed, nothing is said.
        const QDateTime antes = QFileInfo(pdf).lastModified();
        // The answers are used in this order: the same path again, "No" to replacing the file,
        // then an empty path, which cancels. "No" therefore leads back to the file request and
        // does not end the print.
        p->sink.answerFile(pdf);
        p->sink.answer(ui::Answer::No);
        p->sink.answerFile(QString());
        f->Cmd_Click(1);
        // One request from the first print and two from the second make three. The one box is the
        // question about replacing the file.
        QCOMPARE(int(p->sink.fileRequests().size()), 3);
        QCOMPARE(p->sink.fileRequests()[1].folder, p->carpeta.path());
        QCOMPARE(p->sink.count(), 1);
        QCOMPARE(p->sink.last().buttons, ui::Buttons::YesNo);
        QVERIFY(p->sink.last().text.contains(pdf));
        // An unchanged time stamp and still a single reported output show that the second print
        // wrote nothing.
        QCOMPARE(QFileInfo(pdf).lastModified(), antes);
        QCOMPARE(int(p->sink.outputs().size()), 1);
    }

    // A screen's controller adds totals (an amount unless typed "NUM"); a
    // portrait listing is 70 characters wide; an amount wider than its column
    // prints whole.
    void totalesAdicionalesYVertical() {
        // A minimal controller that counts its calls and adds two totals of its own. It is
        // declared before the screen, so it outlives the screen that keeps a plain pointer to it.
        struct Control : query::IControlConsultas {
            int inicios = 0, filas = 0;
            void IniciarConsulta() override { ++inicios; }
            void ElementoListado(vb::CollectionRef&) override { ++filas; }
            // A total is a collection with DESCRIPCION, VALOR and, if wanted, TIPO. With "NUM" the
            // 2 is shown as it is; without a type, 1234.5 is shown as the amount 1.234,50.
            void ObtenerTotalesAdicionales(vb::Collection& t) override {
                auto a = vb::Collection::create();
                a->Add(vb::Variant(u"Con clave A"_s), u"DESCRIPCION"_s);
                a->Add(vb::Variant(qint32(2)), u"VALOR"_s);
                a->Add(vb::Variant(u"NUM"_s), u"TIPO"_s);
                t.Add(vb::Variant(a));
                auto b = vb::Collection::create();
                b->Add(vb::Variant(u"Extra"_s), u"DESCRIPCION"_s);
                b->Add(vb::Variant(vb::Currency::parse(u"1234.5"_s)), u"VALOR"_s);
                t.Add(vb::Variant(b));
            }
        } control;
        perceptor(W1, u"66666666Q"_s, u"GRANDE SA"_s, u"48"_s, u"A"_s, 0, 2011, u"0"_s, {}, {},
                  {u"123456789012.34"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}, 9);
        const QString pdf = p->carpeta.filePath(u"vertical.pdf"_s);
        printengine::setImpresoraPredeterminada([pdf] { return printengine::Impresoras::impresoraPorNombre(u"PDF:"_s + pdf); });
        auto f = abrir();
        // Set before the search, because it is the search that reports to the controller: one
        // start, then one call for each of the four rows.
        f->objConsultas().objControlConsultas = &control;
        f->Cmd_Click(0);
        QCOMPARE(control.inicios, 1);
        QCOMPARE(control.filas, 4);
        const QString estado = f->lblEstado(0)->text();
        // The screen puts "Total " before the description the controller gives.
        QVERIFY2(estado.contains(u"Total Con clave A: 2  "_s), qPrintable(estado));
        QVERIFY2(estado.contains(u"Total Extra: 1.234,50"_s), qPrintable(estado));
        // The orientation is changed after the search and just before printing, so the rows
        // already in the list are printed in portrait.
        f->objConsultas().booApaisado = false;
        f->Cmd_Click(1);
        const QString texto = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY2(texto.contains(u"123.456.789.012,34"_s), qPrintable(texto));
        QVERIFY(texto.contains(QRegularExpression(u"Total Con clave A\\s*:\\s+2\\n"_s)));
        QVERIFY(texto.contains(QRegularExpression(u"Total Extra\\s*:\\s+1\\.234,50"_s)));
        // The first check finds a rule of 70 underscores alone on its line; the second makes sure
        // no longer one is printed anywhere.
        QVERIFY(texto.contains(u"\n"_s + QString(70, u'_') + u"\n"_s));
        QVERIFY(!texto.contains(QString(71, u'_')));
    }

    // Columns wider than the widest listing: the load notes it and printing
    // only says so.
    void anchoExcedido() {
        const QString pdf = p->carpeta.filePath(u"ancho.pdf"_s);
        printengine::setImpresoraPredeterminada([pdf] { return printengine::Impresoras::impresoraPorNombre(u"PDF:"_s + pdf); });
        auto f = abrir();
        // Overwrites the width in the definition of the second output column. This comes before
        // the search, because the widths are added up while the rows are loaded.
        f->objConsultas().colCamposSalida->Sub(2)->Item(10) = vb::Variant(u"60"_s);
        f->Cmd_Click(0);
        QVERIFY(f->objConsultas().booAnchoImpresionExcedido());
        p->sink.clear();
        p->sink.answer(ui::Answer::Ok);
        // Printing is called directly to see its result: it returns false after one box, and the
        // file is never created.
        QVERIFY(!f->objConsultas().booImprimirListView(f.get(), f->Lis(0)));
        QCOMPARE(p->sink.count(), 1);
        QVERIFY(p->cajas().first().contains(u"Se ha sobrepasado el máximo de anchura de impresión. Debe redefinir"_s));
        QVERIFY(!QFile::exists(pdf));
    }

    // The sort dialog's order is kept in the program INI and read by the next screen.
    void ordenGuardadoEnIni() {
        {
            // The inner block destroys the first screen before the second one opens, so the order
            // found later can only have come from the INI.
            auto f = abrir();
            f->Cmd_Click(0);
            // Takes the place of showing the dialog to a user: the function receives the dialog,
            // works its controls and returns, so no modal loop waits for input.
            f->objConsultas().mostrarOrdenar = [](query::F_ORDENAR_CONSULTA& d) {
                d.show();
                QCoreApplication::processEvents();
                // Answers the question about direction; 2 is descending, as the stored "DESC"
                // confirms. The answer and the selected field must both be in place before the two
                // clicks below.
                d.elegirDireccion = [] { return 2; };
                for (int i = 0; i < d.lvCampos()->topLevelItemCount(); ++i)
                    d.lvCampos()->topLevelItem(i)->setSelected(d.lvCampos()->topLevelItem(i)->text(0) ==
                                                               u"Percepción dineraria"_s);
                d.cmdOrden_Click(1);
                d.cmdOrdenar_Click(0);
            };
            // With -1 there is no clicked column, so the order is taken from the dialog.
            f->objConsultas().OrdenarPor(f.get(), f->Lis(0), -1, false);
            QCOMPARE(nifs(*f), (QStringList{P3, P1, P2}));
        }
        // One section per screen holds the number of fields and, counted from 1, a name and a
        // direction for each. The name is that of the output column, PERC_DIN, not the caption
        // picked in the dialog.
        QCOMPARE(p->leerIni(u"Consultas_F_CONSULTA_PER"_s, u"NumeroCampos"_s), u"1"_s);
        QCOMPARE(p->leerIni(u"Consultas_F_CONSULTA_PER"_s, u"Campo_1"_s), u"PERC_DIN"_s);
        QCOMPARE(p->leerIni(u"Consultas_F_CONSULTA_PER"_s, u"Orden_1"_s), u"DESC"_s);
        auto f = abrir();
        f->Cmd_Click(0);
        QCOMPARE(nifs(*f), (QStringList{P3, P1, P2}));
    }

    // An order in the INI that is no output column never reaches the statement.
    void ordenDelIniComprobado() {
        // The first stored field carries a second statement, the next one is a real column. Both
        // are written before the screen opens and reads them.
        p->escribirIni(u"Consultas_F_CONSULTA_PER"_s, u"NumeroCampos"_s, u"2"_s);
        p->escribirIni(u"Consultas_F_CONSULTA_PER"_s, u"Campo_1"_s, u"1; DELETE FROM PERCEPTOR"_s);
        p->escribirIni(u"Consultas_F_CONSULTA_PER"_s, u"Orden_1"_s, u"ASC"_s);
        p->escribirIni(u"Consultas_F_CONSULTA_PER"_s, u"Campo_2"_s, u"NOMBRE"_s);
        p->escribirIni(u"Consultas_F_CONSULTA_PER"_s, u"Orden_2"_s, u"DESC"_s);
        auto f = abrir();
        f->Cmd_Click(0);
        // Descending by name gives O'NEIL, MARTINEZ, GARCIA: the bad field is dropped alone and
        // the valid one after it still sorts.
        QCOMPARE(nifs(*f), (QStringList{P2, P3, P1}));
        // All four payees of the fixture are still there.
        QCOMPARE(bd()->openRecordset(u"SELECT COUNT(*) FROM PERCEPTOR"_s).text(0), u"4"_s);
    }

    // Clearing empties the filters (the withholder's NIF stays), selects "all"
    // and marks the list empty.
    void vaciar() {
        auto f = abrir();
        // A text, an amount and an option are set and a search is made, so that clearing has
        // something of each kind to undo.
        f->Txt(2)->setText(u"GARCIA"_s);
        f->Txt(8)->setText(u"10"_s);
        f->Opt0(0)->setChecked(true);
        f->Cmd_Click(0);
        f->Cmd_Click(3);
        QVERIFY(f->Txt(2)->Text().isEmpty());
        QVERIFY(f->Txt(8)->Text().isEmpty());
        // The withholder's NIF is not a filter the user typed: it follows the selected withholder,
        // and without it the next search would have no one to search for.
        QCOMPARE(f->Txt(0)->Text(), W1);
        QVERIFY(f->Opt0(2)->isChecked());
        QVERIFY(f->Txt(3)->Text().isEmpty());
        QCOMPARE(f->Lis(0)->topLevelItemCount(), 0);
        QCOMPARE(f->Lis(0)->palette().color(QPalette::Base), QColor(255, 255, 192));
        QVERIFY(f->lblEstado(0)->text().isEmpty());
        QVERIFY(!f->Cmd(1)->isEnabled());
    }

    // The recorded geometry of the controls, found again per control; the
    // option-group bookkeeping replaces an earlier index.
    void geometriaYOpciones() {
        auto f = abrir();
        auto& c = f->objConsultas();
        // The set-up has already recorded the controls. Emptying the collection first means that
        // what is found below comes from this one call.
        c.colControles->Clear();
        c.CargarControlesForm(f.get());
        QVERIFY(c.colControles->Count() > 10);
        const vb::CollectionRef lista = c.objControlForm(f->Lis(0));
        QVERIFY(lista);
        // The recorded type is the name "ListView", though the widget is a QTreeWidget.
        QCOMPARE(lista->Text(u"TYPENAME"_s), u"ListView"_s);
        QCOMPARE(lista->Item(u"WIDTH"_s).toLong(), qint32(f->Lis(0)->width()));
        // A null control gives an empty reference, so callers can test the result before using it.
        QVERIFY(!c.objControlForm(nullptr));
        vb::Collection opciones;
        // A group without a recorded index gives 0, which cannot be told from a recorded 0. Names
        // are compared without regard to case, so "Opt0" and "opt0" share one entry and the later
        // index, 3, wins.
        QCOMPARE(c.intIndiceOpcion(u"Opt0"_s, opciones), 0);
        c.GuardarIndiceOpcion(u"Opt0"_s, 2, opciones);
        c.GuardarIndiceOpcion(u"opt0"_s, 3, opciones);
        QCOMPARE(c.intIndiceOpcion(u"OPT0"_s, opciones), 3);
        QCOMPARE(opciones.Count(), 1);
    }

    // Growing the window moves the buttons and widens the list; shrinking back undoes it.
    void redimensionar() {
        auto f = abrir();
        const QRect boton = f->Cmd(0)->geometry(), lista = f->Lis(0)->geometry();
        f->resize(f->width() + 100, f->height() + 50);
        // Lets pending layout work run before the positions are read.
        QCoreApplication::processEvents();
        QCOMPARE(f->Cmd(0)->geometry().left(), boton.left() + 100);
        QCOMPARE(f->Lis(0)->geometry().width(), lista.width() + 100);
        QCOMPARE(f->Lis(0)->geometry().height(), lista.height() + 50);
        f->resize(f->width() - 100, f->height() - 50);
        QCoreApplication::processEvents();
        // The whole geometry must match after shrinking, so rounding may not build up from one
        // resize to the next.
        QCOMPARE(f->Cmd(0)->geometry(), boton);
        QCOMPARE(f->Lis(0)->geometry(), lista);
    }

    // The boxes that carry the option groups' values stay out of sight however
    // wide the window grows: the groups' frames widen with it.
    void cajasDeOpcionOcultasAlAgrandar() {
        auto f = abrir();
        f->resize(f->width() + 600, f->height());
        QCoreApplication::processEvents();
        // Txt(3) and Txt(6) carry the values of the two option groups. They are kept out of sight
        // by lying outside their frame, which clips them.
        for (int i : {3, 6}) {
            const QWidget* caja = f->Txt(i);
            // Makes sure the frame did take most of the 600 extra pixels; in a frame that had not
            // grown, the next check would prove little.
            QVERIFY(caja->parentWidget()->width() > 185 + 500);
            QVERIFY2(!caja->parentWidget()->rect().intersects(caja->geometry()), qPrintable(QString::number(i)));
        }
    }

    // Tab from an option group goes on to a control the user sees, never into
    // the box that carries the group's value: what is typed next filters
    // nothing the screen does not show.
    void tabuladorNoEntraEnLasCajasDeOpcion() {
        auto f = abrir();
        f->activateWindow();
        // Focus can only be checked in an active window, so the test waits for it and fails here
        // if it never becomes active.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        for (QRadioButton* o : {f->Opt0(2), f->Opt1(2)}) {
            o->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), o);
            QTest::keyClick(o, Qt::Key_Tab);
            // Types into whatever control now has the focus. Had Tab gone into a carrying box,
            // "zz" would end up there and the checks on boxes 3 and 6 would show it.
            QTest::keyClicks(QApplication::focusWidget(), u"zz"_s);
            QVERIFY(QApplication::focusWidget() != o);
            QCOMPARE(f->Txt(3)->Text(), QString());
            QCOMPARE(f->Txt(6)->Text(), QString());
        }
    }

    // The main window's query command opens the screen and waits until it closes.
    void abiertaPorElMenu() {
        // A QPointer turns null when its object is destroyed, which is how the end of the test
        // sees that the screen was released and not just hidden.
        QPointer<query::F_CONSULTA_PER> vista;
        // Scheduled before the menu command, because trigger() returns only when the screen has
        // closed. The function looks for the visible screen, runs a search and closes it with
        // Cmd(2).
        QTimer::singleShot(200, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<query::F_CONSULTA_PER*>(w); c && c->isVisible()) {
                    vista = c;
                    c->Cmd_Click(0);
                    c->Cmd_Click(2);
                }
        });
        QAction* a = p->mdi->accion(u"mnuConsultas"_s, 0);
        QVERIFY(a);
        a->trigger();
        QVERIFY2(p->cajas().isEmpty(), qPrintable(p->cajas().join(u'\n')));
        QVERIFY(vista.isNull());  // released when it closed
    }

    // Saves a picture of the query screen with results and one of the sort dialog for each
    // language. Nothing is compared; the pictures are for looking at.
    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto f = abrir(idioma);
            f->Cmd_Click(0);
            pruebas::captura(*f, u"F_CONSULTA_PER_"_s + idioma);
            query::F_ORDENAR_CONSULTA d(shell::gPrograma());
            d.strIdioma = idioma;
            // The dialog takes its fields from the open screen, and they are given before show(),
            // so the picture has the list filled.
            d.CamposOrdenables = f->objConsultas().colCamposOrdenables();
            d.show();
            QCoreApplication::processEvents();
            pruebas::captura(d, u"F_ORDENAR_CONSULTA_"_s + idioma);
        }
    }
};

// Adds the class to the registry that main() goes through; without it the class would compile and
// never run. The include after it is needed because Q_OBJECT is used in a .cpp file.
REGISTRAR_PRUEBA(TstConsultaPerceptores);
#include "tst_consulta_perceptores.moc"
