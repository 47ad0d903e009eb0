// Accept with no change on a stored record writes back exactly what was
// stored: a form never clears the values it does not show (an imported
// withholder's address, the filing stamp, a payee's representative name).
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/F_DECLARACIONQ73.h"
#include "forms/F_PERCEPTOR.h"
#include "forms/F_PRESENTADOR.h"
#include "forms/F_RETENEDOR.h"
#include "jet/Database.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"

using namespace Qt::StringLiterals;

namespace {

const QString kRet = u"A48000012"_s;
const QString kPer = u"12345678Z"_s;
const QString kPre = u"B95222220"_s;

// Every column filled, as an import or a filing run leaves them.
void datosCompletos() {
    // The inserts name no columns, so each VALUES list must follow its table's column order and
    // count: 13 values for PERSONAS, 5 for PRESENTADOR, 27 for RETENEDOR, 24 for PERCEPTOR.
    // aceptarSinCambios relies on the same numbers. The person 12345678Z is both the payee and the
    // withholder's representative.
    shell::gPrograma().goBDEscritura->Dtb()->executeScript(
        u"INSERT INTO PERSONAS VALUES ('B95222220', 'ASESORES SL', 'AV', 'SABINO ARANA', 5, 'C', 'B', '3', 'IZ',"
        " '48013', 'BILBAO', 'BIZKAIA', '48');"
        "INSERT INTO PRESENTADOR VALUES ('PRESENTADOR', 'B95222220', 'O', 'PEREZ PEREZ ANA', '944111222');"
        "INSERT INTO PERSONAS VALUES ('A48000012', 'TALLERES DEL NORTE SA', 'CL', 'MAYOR', 1, 'E', 'A', '2', 'D',"
        " '48001', 'BILBAO', 'BIZKAIA', '48');"
        "INSERT INTO RETENEDOR VALUES ('A48000012', 2011, 'N', '15/02/2012', '10:20:30', 'I', 'S', 'O',"
        " 'LOPEZ LOPEZ EVA', '944222333', '12345678Z', 'GARCIA LOPEZ JUAN', 'ADMINISTRADOR',"
        " '100', '100', '100', '100', '100', '100', '100', '100', '100', '100', '100', '100.5', '1200.5', 'S');"
        "INSERT INTO PERSONAS VALUES ('12345678Z', 'GARCIA LOPEZ JUAN', 'CL', 'NUEVA', 7, 'F', '', '1', 'A',"
        " '20001', 'DONOSTIA', 'GIPUZKOA', '20');"
        "INSERT INTO PERCEPTOR VALUES ('A48000012', '12345678Z', '0', 1, '', 'RUIZ RUIZ ANA', 'A', NULL,"
        " ' ', '1000', '150', ' ', '0', '0', '0', 0, '0', '0', '50', 'N', 0, '0', 'X', 0);"_s);
}

// A stored row, column by column: "TABLE.COLUMN=value". A zero is shown as
// an empty value: the forms store a zero amount or code as empty.
QStringList fila(const QString& p_strTabla, const QString& p_strClave) {
    auto* bd = shell::gPrograma().goBDEscritura.get();
    vb::Collection columnas, filas;
    if (!bd->booRecuperarDatosSQL(u"SELECT name FROM pragma_table_info(?)"_s, {p_strTabla}, columnas, false)) return {};
    if (!bd->booRecuperarDatosSQL(u"SELECT * FROM "_s + p_strTabla + u" WHERE NIF = ?"_s, {p_strClave}, filas, false) ||
        filas.Count() != 1)
        return {};
    QStringList r;
    auto f = filas.Sub(1);
    // Collections count from 1. A stored COD_REP of 0 becomes "PERCEPTOR.COD_REP=", the same line
    // as an empty one, so a change between zero and empty does not count as a difference.
    for (int i = 1; i <= f->Count(); ++i)
        r << p_strTabla + u'.' + columnas.Sub(i)->Text(1) + u'=' + (f->Text(i) == u"0" ? QString() : f->Text(i));
    return r;
}

// The rows come in a fixed order, so an index means the same column in two snapshots.
QStringList registros() {
    QStringList r;
    for (const QString& nif : {kPre, kRet, kPer}) r << fila(u"PERSONAS"_s, nif);
    r << fila(u"PRESENTADOR"_s, kPre) << fila(u"RETENEDOR"_s, kRet) << fila(u"PERCEPTOR"_s, kPer);
    return r;
}

vb::CollectionRef retenedor() {
    auto r = vb::Collection::create();
    model::clsRetenedor(shell::gPrograma()).booBAS_MEM(r, kRet);
    return r;
}

// The forms opened on the stored records as their list windows open them.
std::unique_ptr<forms::FormularioEntrada> abrir(const QString& p_strFormulario) {
    // The records are loaded and added to Datos under fixed keys before Form_Load runs. A name
    // that matches none of the first three branches opens the payee form.
    auto& g = shell::gPrograma();
    std::unique_ptr<forms::FormularioEntrada> f;
    if (p_strFormulario == u"F_RETENEDOR") {
        f = std::make_unique<forms::F_RETENEDOR>(g);
        f->Datos->Add(vb::Variant(retenedor()), u"RETENEDOR"_s);
    } else if (p_strFormulario == u"F_PRESENTADOR") {
        f = std::make_unique<forms::F_PRESENTADOR>(g);
        auto p = vb::Collection::create();
        model::clsPresentador(g).booBAS_MEM(p);
        f->Datos->Add(vb::Variant(p), u"PRESENTADOR"_s);
    } else if (p_strFormulario == u"F_DECLARACIONQ73") {
        f = std::make_unique<forms::F_DECLARACIONQ73>(g);
        auto r = retenedor();
        auto d = vb::Collection::create();
        model::clsDeclaracion(g).booBAS_MEM(d, r);
        f->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
        f->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
    } else {
        // The payee form keeps its own type until booAlta is set to false, which marks a stored
        // payee and not a new one. The arguments kPer, "0" and 1 are the NIF, COD_REP and COD_PER
        // of the row inserted by datosCompletos.
        auto per = std::make_unique<forms::F_PERCEPTOR>();
        auto r = retenedor();
        auto d = vb::Collection::create();
        model::clsDeclaracion(g).booBAS_MEM(d, r);
        auto p = vb::Collection::create();
        model::clsPerceptor(g).booBAS_MEM(p, r, kPer, u"0"_s, 1, true);
        per->booAlta = false;
        per->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
        per->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
        per->Datos->Add(vb::Variant(p), u"PERCEPTOR"_s);
        f = std::move(per);
    }
    f->Form_Load();
    return f;
}

}  // namespace

// Qt Test calls init and cleanup around every data row, so each form works on a new Programa with
// the full fixture and does not see what another form wrote.
class TstConservar : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        datosCompletos();
    }
    void cleanup() { p.reset(); }

    void aceptarSinCambios_data() {
        QTest::addColumn<QString>("formulario");
        // What Accept is meant to write besides the screen: the payee's
        // filing mark is cleared.
        QTest::addColumn<QStringList>("escritos");
        // escritos holds pairs: the stored line, then the line expected after Accept. An empty
        // list means that no column may change.
        QTest::newRow("retenedor") << u"F_RETENEDOR"_s << QStringList{};
        QTest::newRow("presentador") << u"F_PRESENTADOR"_s << QStringList{};
        QTest::newRow("resumen") << u"F_DECLARACIONQ73"_s << QStringList{};
        QTest::newRow("perceptor") << u"F_PERCEPTOR"_s << QStringList{u"PERCEPTOR.MARCA=X"_s, u"PERCEPTOR.MARCA="_s};
    }
    void aceptarSinCambios() {
        QFETCH(QString, formulario);
        QFETCH(QStringList, escritos);
        QStringList antes = registros();
        // fila gives an empty list when a read fails, and the last loop runs over antes, so
        // without this count an empty snapshot would pass with nothing compared. The sum, 95, is
        // three PERSONAS rows, then PRESENTADOR, RETENEDOR and PERCEPTOR.
        QCOMPARE(antes.size(), 13 + 13 + 13 + 5 + 27 + 24);
        // The intended writes go into the expected snapshot: for the payee, "PERCEPTOR.MARCA=X" is
        // found and replaced by "PERCEPTOR.MARCA=". A line that is not there means the fixture no
        // longer fits the data row.
        for (int i = 0; i + 1 < escritos.size(); i += 2) {
            const int k = int(antes.indexOf(escritos[i]));
            QVERIFY2(k >= 0, qPrintable(antes.join(u'\n')));
            antes.replace(k, escritos[i + 1]);
        }
        auto f = abrir(formulario);
        pruebas::mostrar(*f);
        // The count of boxes before Accept lets a failure print just the messages raised from then
        // on.
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        const QStringList despues = registros();
        // value(i) gives an empty string past the end, so a row lost by Accept shows as a mismatch
        // and not as a read out of range.
        for (int i = 0; i < antes.size(); ++i) QCOMPARE(despues.value(i), antes[i]);
    }

    // A new withholder that takes over a known person's data keeps the
    // person's address, which the form does not show.
    void personaConocidaConservaSuDireccion() {
        const QStringList antes = fila(u"PERSONAS"_s, kPer);
        forms::F_RETENEDOR f(shell::gPrograma());
        f.Form_Load();
        pruebas::mostrar(f);
        p->sink.answer(ui::Answer::Yes);  // take over the known person's data
        pruebas::teclear(f, 0, kPer);
        QCOMPARE(f.Txt(1)->Text(), u"GARCIA LOPEZ JUAN"_s);
        const int cajas = p->sink.count();
        pruebas::pulsar(&f, u"Cmd"_s, 0);
        QVERIFY2(f.booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QCOMPARE(fila(u"PERSONAS"_s, kPer), antes);
        // The fixture has no RETENEDOR row for kPer, so this first column proves that Accept did
        // store the new withholder; without that, an unchanged address would prove nothing.
        QCOMPARE(fila(u"RETENEDOR"_s, kPer).value(0), u"RETENEDOR.NIF="_s + kPer);
    }
};

REGISTRAR_PRUEBA(TstConservar);
#include "tst_conservar.moc"
