// The main program's helper routines: code look-up, existence checks, error
// lists as plain texts, the first empty field of a form and control values
// by tag.
#include "TestSupport.h"
#include "tst_shell.h"

#include "clsGestorErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "controls/ctlTextBox.h"
#include "jet/Database.h"
#include "model/CargaGlobales.h"
#include "shell/ListasCodigos.h"
#include "shell/ManejadorControlesPrograma.h"
#include "shell/RutinasPrograma.h"
#include "ui/MessageSink.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Members are destroyed in reverse order, so g goes before config, and the temporary folder
// outlives the globals loaded from a file in it.
struct Entorno {
    testsupport::TempConfig config;
    model::Globales g;
};
// One environment for the whole class. The tests share it, so a test that writes to the database
// has to put the tables back for the next.
std::unique_ptr<Entorno> e;

}  // namespace

// Qt Test calls this once before the first test. Boxes shown while loading go to a recording sink
// and become the failure message, so a load that fails tells its cause.
void TstRutinas::initTestCase() {
    e = std::make_unique<Entorno>();
    // The globals get a copy inside the temporary folder, since existencias inserts and deletes
    // rows.
    const QString bd = testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), e->config.path());
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QVERIFY2(model::booCargarGlobales(e->g, QStringLiteral(TDQ_DIST_DIR), bd), qPrintable(sink.summary().join(u'\n')));
}

void TstRutinas::cleanupTestCase() { e.reset(); }

// Each row gives the four inputs of BuscarCampo, then the text and code it must leave in its
// arguments and the number of boxes shown. No match means an empty text and code 0.
void TstRutinas::buscarCampo_data() {
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("porCodigo");
    QTest::addColumn<QString>("textoHallado");
    QTest::addColumn<int>("codigoHallado");
    QTest::addColumn<int>("cajas");
    // The first province in code order whose name starts so, accents aside.
    QTest::newRow("prefijo en minusculas") << "PROVINCIAS" << "C" << " al" << 0 << false << "ÁLAVA" << 1 << 0;
    QTest::newRow("prefijo de la segunda") << "PROVINCIAS" << "C" << "alb" << 0 << false << "ALBACETE" << 2 << 0;
    QTest::newRow("sin acento tecleado") << "PROVINCIAS" << "C" << "ALAVA" << 0 << false << "ÁLAVA" << 1 << 0;
    QTest::newRow("acento distinto") << "PROVINCIAS" << "C" << "ála" << 0 << false << "ÁLAVA" << 1 << 0;
    QTest::newRow("en euskera") << "PROVINCIAS" << "E" << "ar" << 0 << false << "ARABA" << 1 << 0;
    // The code goes in as 7 and must come back as 0: a blank text also clears a code left from an
    // earlier search.
    QTest::newRow("solo blancos") << "PROVINCIAS" << "C" << "   " << 7 << false << "" << 0 << 0;
    QTest::newRow("sin coincidencia") << "PROVINCIAS" << "C" << "zz" << 0 << false << "" << 0 << 0;
    // A name of the other language finds the same province, shown in the
    // language asked; the language asked is read first.
    QTest::newRow("castellano en euskera") << "PROVINCIAS" << "E" << "ALAVA" << 0 << false << "ARABA" << 1 << 0;
    QTest::newRow("euskera en castellano") << "PROVINCIAS" << "C" << "araba" << 0 << false << "ÁLAVA" << 1 << 0;
    QTest::newRow("guardado en castellano") << "PROVINCIAS" << "E" << "Santa Cruz de Tenerife" << 0 << false
                                            << "SANTA CRUZ TENERIFEKOA" << 38 << 0;
    // ALACANT, code 3, matches in Basque, while ÁLAVA, code 1, matches only in Castilian. The
    // names of the language asked are tried before those of the other, so 3 wins over the lower
    // code.
    QTest::newRow("primero el idioma pedido, euskera") << "PROVINCIAS" << "E" << "ala" << 0 << false << "ALACANT" << 3
                                                       << 0;
    QTest::newRow("primero el idioma pedido, castellano") << "PROVINCIAS" << "C" << "ala" << 0 << false << "ÁLAVA"
                                                          << 1 << 0;
    QTest::newRow("solo en euskera") << "PROVINCIAS" << "C" << "alac" << 0 << false << "ALICANTE" << 3 << 0;
    QTest::newRow("en ninguna lengua") << "PROVINCIAS" << "E" << "alaba" << 0 << false << "" << 0 << 0;
    // By code the text is ignored, so "x" does no harm, and the code is compared whole: 1 must not
    // pick 10.
    QTest::newRow("por codigo 1 no 10") << "PROVINCIAS" << "C" << "x" << 1 << true << "ÁLAVA" << 1 << 0;
    QTest::newRow("por codigo 10") << "PROVINCIAS" << "E" << "" << 10 << true << "CACERES" << 10 << 0;
    // Code 0 finds nothing, and the search does not fall back on the text, though "al" would find
    // ÁLAVA.
    QTest::newRow("por codigo 0") << "PROVINCIAS" << "C" << "al" << 0 << true << "" << 0 << 0;
    QTest::newRow("lista que no existe") << "NINGUNA" << "C" << "al" << 0 << false << "" << 0 << 1;
}

void TstRutinas::buscarCampo() {
    QFETCH(QString, lista);
    QFETCH(QString, idioma);
    QFETCH(QString, texto);
    QFETCH(int, codigo);
    QFETCH(bool, porCodigo);
    QFETCH(QString, textoHallado);
    QFETCH(int, codigoHallado);
    QFETCH(int, cajas);
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    qint32 c = codigo;
    shell::TDQ73_MAIN::BuscarCampo(e->g, texto, lista, idioma, c, porCodigo);
    QCOMPARE(texto, textoHallado);
    QCOMPARE(c, codigoHallado);
    QCOMPARE(sink.count(), cajas);
    if (cajas) QCOMPARE(sink.last().shownTitle(), QStringLiteral("BuscarCampo"));
}

// The first checks need PRESENTADOR and RETENEDOR without rows; the test then fills them step by
// step and empties them again at its end.
void TstRutinas::existencias() {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    auto& db = *e->g.goBDEscritura->Dtb();
    QVERIFY(!shell::TDQ73_MAIN::booExistePresentador(e->g));
    QCOMPARE(shell::TDQ73_MAIN::lngNumeroRetenedores(e->g), 0);
    // A presenter row whose NIF is empty is no presenter.
    db.executeScript(QStringLiteral("INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', NULL);"));
    QVERIFY(!shell::TDQ73_MAIN::booExistePresentador(e->g));
    // A doubled quote in SQL stands for one, so the stored NIF is B2'0001. Both NIFs get a
    // RETENEDOR row, hence the count of 2 below, but only B2'0001 gets a PERCEPTOR row.
    db.executeScript(QStringLiteral(
        "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B2''0001', 'O''HARA'), ('B20001', 'OTRA'), ('12345678Z', 'P');"
        "UPDATE PRESENTADOR SET NIF = 'B20001';"
        "INSERT INTO RETENEDOR (NIF) VALUES ('B2''0001'), ('B20001');"
        "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) VALUES ('B2''0001', '12345678Z', '0', 1);"));
    QVERIFY(shell::TDQ73_MAIN::booExistePresentador(e->g));
    QCOMPARE(shell::TDQ73_MAIN::lngNumeroRetenedores(e->g), 2);
    // A NIF with a quote finds exactly itself.
    QVERIFY(shell::TDQ73_MAIN::booExisteRetenedor(e->g, QStringLiteral("B2'0001")));
    // Pasted between quotes into the SQL, this text would close the literal and add a condition
    // that is true for each row. Compared as a value, it equals no stored NIF.
    QVERIFY(!shell::TDQ73_MAIN::booExisteRetenedor(e->g, QStringLiteral("B2'0001' OR '1'='1")));
    QVERIFY(shell::TDQ73_MAIN::booExistePerceptor(e->g, QStringLiteral("B2'0001")));
    // B20001 has a RETENEDOR row, but no PERCEPTOR row names it in NIF_RET, the column this
    // look-up goes by.
    QVERIFY(!shell::TDQ73_MAIN::booExistePerceptor(e->g, QStringLiteral("B20001")));
    QCOMPARE(sink.count(), 0);
    db.executeScript(QStringLiteral("DELETE FROM PERCEPTOR; DELETE FROM RETENEDOR; DELETE FROM PRESENTADOR;"));
}

void TstRutinas::erroresEnColeccion() {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    // Two serious errors and one warning, as the rules would record them.
    auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
    auto grave = db->openRecordset(QStringLiteral("SELECT CODIGO, TXT_CAS FROM LISTA_ERRORES WHERE TIPO = 'GRAVE' ORDER BY CODIGO LIMIT 2")).allTexts();
    auto aviso = db->openRecordset(QStringLiteral("SELECT CODIGO FROM LISTA_ERRORES WHERE TIPO = 'AVISO' LIMIT 1")).allTexts();
    QCOMPARE(int(grave.size()), 2);
    auto lista = e->g.goGestorErrores->objCrearListaErrores();
    QVERIFY(lista);
    // The higher code is added first, so the order of entry differs from the order of the codes.
    // Of the two serious errors only this one is given a value, X1.
    QVERIFY(lista->booAgregarError(grave[1][0].toInt(), QStringLiteral("RETENEDOR"), 1, QStringLiteral("NIF"),
                                   QString(), 0, 0, QStringLiteral("X1")));
    QVERIFY(lista->booAgregarError(grave[0][0].toInt(), QStringLiteral("RETENEDOR"), 1, QStringLiteral("NOMBRE")));
    // The table may hold no warning. The count is taken after this step, so the last check works
    // either way: 3 entries leave 1, and 2 leave 0.
    if (!aviso.empty())
        QVERIFY(lista->booAgregarError(aviso[0][0].toInt(), QStringLiteral("RETENEDOR"), 1, QStringLiteral("NIF")));
    const int antes = lista->colErrores()->Count();
    // The key is the place in the list, counted from 1. grave[0] was added second, so the answer
    // is 2.
    QCOMPARE(shell::TDQ73_MAIN::intClaveError(*lista, QStringLiteral("RETENEDOR"), QStringLiteral("NOMBRE"),
                                               grave[0][0].toInt()),
             qint16(2));
    QCOMPARE(shell::TDQ73_MAIN::intClaveError(*lista, QStringLiteral("RETENEDOR"), QStringLiteral("NOMBRE"), 99999),
             qint16(-1));

    vb::Collection salida;
    QVERIFY(shell::TDQ73_MAIN::booObtenerColeccion(e->g, *lista, QStringLiteral("C"), salida));
    QCOMPARE(salida.Count(), 2);
    for (int i = 1; i <= 2; ++i) QVERIFY(salida.Sub(i)->Count() >= 2);
    // Each serious error as its texts; the value only where there was one.
    QStringList textos;
    for (int i = 1; i <= 2; ++i) textos << salida.Sub(i)->Text(1);
    QVERIFY(textos.contains(grave[0][1]) && textos.contains(grave[1][1]));
    // The serious errors were taken out; the warning stays; no box on the way.
    QCOMPARE(lista->colErrores()->Count(), antes - 2);
    QCOMPARE(sink.count(), 0);
}

void TstRutinas::primerCampoVacio() {
    QWidget form;
    auto* capa = new QVBoxLayout(&form);
    // The boxes share the object name Txt and are told apart by the property index, the number the
    // routine hands back.
    auto campo = [&](int indice, const QString& texto) {
        auto* t = new controls::ctlTextBox(&form);
        t->setObjectName(QStringLiteral("Txt"));
        if (indice >= 0) t->setProperty("index", indice);
        t->setText(texto);
        capa->addWidget(t);
        return t;
    };
    campo(0, QStringLiteral("lleno"));
    campo(1, QString());
    auto* oculto = campo(2, QString());
    // The form is never shown, so isVisible() is false for each box on it. Box 1 is found all the
    // same, so the routine cannot require it to be true.
    oculto->setVisible(false);
    // Blanks alone count as empty: this box is the one found once the tab order has changed.
    campo(3, QStringLiteral("  "));
    qint16 indice = 7;
    QVERIFY(shell::TDQ73_MAIN::booPrimerCampoVacio(&form, indice));
    QCOMPARE(indice, qint16(1));
    // Tab order decides: put box 3 before box 1.
    QWidget::setTabOrder(form.findChildren<controls::ctlTextBox*>()[3], form.findChildren<controls::ctlTextBox*>()[1]);
    // The boxes were made in the order 0, 1, 2, 3. The call above moves 1 behind 3, giving 0, 2,
    // 3, 1; this one moves 3 behind 0, giving 0, 3, 2, 1, so 3 is the first empty box reached.
    QWidget::setTabOrder(form.findChildren<controls::ctlTextBox*>()[0], form.findChildren<controls::ctlTextBox*>()[3]);
    QVERIFY(shell::TDQ73_MAIN::booPrimerCampoVacio(&form, indice));
    QCOMPARE(indice, qint16(3));

    QWidget lleno;
    auto* t = new controls::ctlTextBox(&lleno);
    t->setText(QStringLiteral("x"));
    // Without an empty box the answer is false, and indice is overwritten with -1 instead of
    // keeping the 3 from before.
    QVERIFY(!shell::TDQ73_MAIN::booPrimerCampoVacio(&lleno, indice));
    QCOMPARE(indice, qint16(-1));
}

// Tags are matched without regard to case or outer blanks, so " nombre " and "NOMBRE  " collide.
// strValorControl reads when given a tag alone and writes when given a value too.
void TstRutinas::valoresPorTag() {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QWidget form;
    auto* etiqueta = new QLabel(QStringLiteral("Nombre"), &form);
    etiqueta->setProperty("tag", QStringLiteral(" nombre "));
    auto* texto = new QLineEdit(QStringLiteral("ANA"), &form);
    texto->setProperty("tag", QStringLiteral("DATO"));
    auto* tecleado = new controls::ctlTextBox(&form);
    tecleado->setProperty("tag", QStringLiteral("Importe"));
    tecleado->setText(QStringLiteral("12"));
    auto* repetido = new QLabel(QStringLiteral("otra"), &form);
    repetido->setProperty("tag", QStringLiteral("NOMBRE  "));

    shell::clsManejadorControles m;
    // Before any registration the registry is empty.
    QCOMPARE(m.strValorControl(QStringLiteral("DATO")), QString());
    QCOMPARE(sink.last().text, QStringLiteral("No se pudo encontrar ningún control con el TAG: 'DATO'"));
    sink.clear();

    m.RecuperarTagControles(&form);
    QCOMPARE(sink.summary(), QStringList{QStringLiteral("Retenciones e ingresos a cuenta|Hay valor de Tag duplicado: 'NOMBRE'.")});
    QCOMPARE(sink.last().icon, ui::Icon::None);
    sink.clear();
    QCOMPARE(m.strValorControl(QStringLiteral("Nombre")), QStringLiteral("Nombre"));
    QCOMPARE(m.strValorControl(QStringLiteral("dato")), QStringLiteral("ANA"));
    QCOMPARE(m.strValorControl(QStringLiteral("IMPORTE")), QStringLiteral("12"));
    // The write goes to the first control registered under the tag; the later label with the same
    // tag keeps its text.
    m.strValorControl(QStringLiteral("nombre"), QStringLiteral("Apellidos"));
    m.strValorControl(QStringLiteral("DATO"), QStringLiteral("LUIS"));
    QCOMPARE(etiqueta->text(), QStringLiteral("Apellidos"));
    QCOMPARE(repetido->text(), QStringLiteral("otra"));
    QCOMPARE(texto->text(), QStringLiteral("LUIS"));
    QCOMPARE(sink.count(), 0);
    // An empty tag: the read shows the box with empty quotes, the write nothing.
    QCOMPARE(m.strValorControl(QString()), QString());
    QCOMPARE(sink.last().text, QStringLiteral("No se pudo encontrar ningún control con el TAG: ''"));
    sink.clear();
    m.strValorControl(QString(), QStringLiteral("x"));
    QCOMPARE(sink.count(), 0);
}
