// A whole filing in the user database: a presenter, two withholders with
// their summaries and a thousand payees, saved, validated, loaded back as
// the filing output loads them and turned into the data file's records.
#include "Entorno.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"

using namespace modeltest;

namespace {

// Fills the database through the model classes and reads it back as fixed-width records, so that
// saving, checking, loading and writing are tested on one set of data. The presenter comes first,
// then each withholder with its summary and 500 payees, because the later objects are calculated
// and saved with the earlier ones. A running number sets each payee's name, NIF and amount, and
// the final checks find their records by that name. The whole run must leave no message box.
class Lote : public ModeloTest {};

// Payee i: an amount of 1000 + i euros and i cents; every tenth without a NIF.
QString importe(int i) { return QStringLiteral("%1.%2").arg(1000 + i).arg(i % 100, 2, 10, QChar(u'0')); }

}  // namespace

TEST_F(Lote, ThousandPayeesSavedValidatedAndFiled) {
    const QString idioma = u"C"_s;
    model::clsPresentador presentador(g);
    model::clsRetenedor retenedor(g);
    model::clsDeclaracion declaracion(g);
    model::clsPerceptor perceptor(g);

    auto pre = objeto(u"PRESENTADOR"_s, {{u"COD_PRESENTADOR"_s, u"PRESENTADOR"_s},
                                          {u"NIF"_s, u"12345678Z"_s},
                                          {u"NOMBRE"_s, u"GARCIA LOPEZ JUAN"_s},
                                          {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                          {u"PROVINCIA_COD"_s, u"20"_s},
                                          {u"TIPO_CONTACTO"_s, u"P"_s},
                                          {u"TEL_CONTACTO"_s, u"943000000"_s}});
    // Each object goes through the same order: calculate, validate, save. Validation and the
    // stored row thus both see the calculated values.
    presentador.Calcular(*pre);
    vb::Collection gp = grupo({{u"PRESENTADOR"_s, pre}});
    QString prop;
    ASSERT_TRUE(presentador.booValidar(gp, prop, idioma)) << cajas().join(u'\n').toStdString();
    ASSERT_TRUE(presentador.booMEM_BAS(gp, true, idioma, false));

    const QString nifs[] = {u"B12345674"_s, u"A13585625"_s};
    // Runs on across both withholders, 0 to 499 and 500 to 999, which keeps names and NIFs
    // distinct over the whole filing.
    int n = 0;
    for (const QString& nifRet : nifs) {
        // The this-> is needed: the local object retenedor hides the fixture's helper of the same
        // name. The same holds for perceptor below.
        auto ret = this->retenedor(nifRet, u"EMPRESA "_s + nifRet);
        retenedor.Calcular(*pre, *ret);
        vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
        ASSERT_TRUE(retenedor.booValidar(gr, prop, idioma)) << cajas().join(u'\n').toStdString();
        ASSERT_TRUE(retenedor.booMEM_BAS(gr, true, idioma, false));
        // Only May is given an amount, so the total worked out for the year must equal it; the
        // last two checks compare both.
        auto dec = objeto(u"DEC_Q73"_s, {{u"MAYO"_s, vb::Currency::parse(u"250.5"_s)}});
        declaracion.Calcular(*dec, false);
        vb::Collection gd = grupo({{u"DEC_Q73"_s, dec}, {u"RETENEDOR"_s, ret}});
        ASSERT_TRUE(declaracion.booValidar(gd, prop, idioma)) << cajas().join(u'\n').toStdString();
        ASSERT_TRUE(declaracion.booMEM_BAS(gd, false, idioma));
        for (int k = 0; k < 500; ++k, ++n) {
            // Numbers ending in 9 get no NIF, 50 payees for each withholder and 100 in all.
            auto per = this->perceptor(n % 10 == 9 ? QString() : dni(20000000 + n),
                                       u"APELLIDO NOMBRE "_s + QString::number(n), importe(n).toLatin1().constData());
            if (n % 10 == 9) {  // identified through a representative
                g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"COD_REP"_s, u"1"_s, *per);
                g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NIF_REP"_s, u"12345678Z"_s, *per);
            }
            perceptor.Calcular(*per, *ret);
            vb::Collection gpe = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
            // The rules want a NIF of the payee's own; those without one come
            // in through the importer, which saves them unvalidated.
            if (n % 10 != 9) {
                ASSERT_TRUE(perceptor.booValidar(gpe, prop, idioma)) << n << cajas().join(u'\n').toStdString();
            }
            ASSERT_TRUE(perceptor.booMEM_BAS(gpe, true, idioma, false, false)) << n;
        }
    }
    EXPECT_EQ(cuenta(u"SELECT COUNT(*) FROM PERCEPTOR"_s), 1000);
    // The codes do not start again for the second withholder: 1000 payees have 1000 different
    // ones.
    EXPECT_EQ(cuenta(u"SELECT COUNT(DISTINCT COD_PER) FROM PERCEPTOR"_s), 1000);

    // The filing output: presenter, then each withholder with its payees.
    vb::Collection registros;
    auto otros = objeto(u"OTROS"_s);
    // Read into new objects, so the records come from what was stored and not from what is still
    // in memory.
    auto preLeido = vb::Collection::create();
    ASSERT_TRUE(presentador.booBAS_MEM(preLeido));
    ASSERT_TRUE(presentador.booObtenerRegistros(*preLeido, *otros, registros));
    for (const QString& nifRet : nifs) {
        auto ret = vb::Collection::create();
        auto dec = vb::Collection::create();
        ASSERT_TRUE(retenedor.booBAS_MEM(ret, nifRet));
        ASSERT_TRUE(declaracion.booBAS_MEM(dec, ret));
        ASSERT_TRUE(retenedor.booObtenerRegistros(*ret, *dec, *otros, registros));
        vb::Collection filas;
        // Gives one row for each payee with the three key parts that the load below needs: NIF,
        // representative code and record code. Rows and columns both count from 1.
        ASSERT_TRUE(declaracion.booObtenerPerceptores(nifRet, filas));
        ASSERT_EQ(filas.Count(), 500);
        for (int i = 1; i <= filas.Count(); ++i) {
            const vb::CollectionRef f = filas.Sub(i);
            auto per = vb::Collection::create();
            // The final true moves an internal NIF out of the NIF property, which is why payee 9
            // has blanks in that place in its record.
            ASSERT_TRUE(perceptor.booBAS_MEM(per, ret, f->Text(1), f->Text(2), f->Text(3).toInt(), true));
            ASSERT_TRUE(perceptor.booObtenerRegistroPerceptor(*ret, *per, *otros, registros));
        }
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();

    // Two records for the presenter, then for each withholder two and its 500 payees: 2 + 2 * 502
    // = 1006.
    ASSERT_EQ(registros.Count(), 2 + 2 * (2 + 500));
    // Record length by first character. An unexpected type looks up as 0 and fails the length
    // check.
    const QHash<QChar, int> longitud{{u'0', 500}, {u'6', 400}, {u'1', 500}, {u'8', 798}, {u'2', 500}};
    QString tipos;
    for (int i = 1; i <= registros.Count(); ++i) {
        const QString r = registros.Text(i);
        ASSERT_FALSE(r.isEmpty()) << i;
        EXPECT_EQ(r.size(), longitud.value(r.at(0))) << i << ' ' << r.left(20).toStdString();
        // Adds a type only when it differs from the one before, so 500 payee records in a row
        // leave a single "2".
        if (tipos.isEmpty() || tipos.back() != r.at(0)) tipos += r.at(0);
    }
    EXPECT_EQ(tipos, u"06182182"_s);

    // Values where the layouts put them: find payee 0 and payee 9 (no NIF).
    int vistos = 0;
    for (int i = 1; i <= registros.Count(); ++i) {
        const QString r = registros.Text(i);
        if (r.at(0) != u'2') continue;
        // mid counts from 0, so the name starts at position 36 of the record. Amounts are written
        // in cents without a point: 1009.09 becomes 100909, padded to 13 digits.
        const QString nombre = r.mid(35, 40).trimmed();
        if (nombre == u"APELLIDO NOMBRE 0"_s) {
            ++vistos;
            EXPECT_EQ(r.mid(8, 9), u"B12345674"_s);
            EXPECT_EQ(r.mid(17, 9), dni(20000000));
            EXPECT_EQ(r.mid(81, 13), u"0000000100000"_s);  // 1000.00
        } else if (nombre == u"APELLIDO NOMBRE 9"_s) {
            ++vistos;
            EXPECT_EQ(r.mid(17, 9), u"         "_s);
            EXPECT_EQ(r.mid(26, 9), u"12345678Z"_s);
            EXPECT_EQ(r.mid(81, 13), u"0000000100909"_s);  // 1009.09
        } else if (nombre == u"APELLIDO NOMBRE 999"_s) {
            ++vistos;
            EXPECT_EQ(r.mid(8, 9), u"A13585625"_s);
            EXPECT_EQ(r.mid(81, 13), u"0000000199999"_s);  // 1999.99
        }
    }
    // Without this count, a name that was never found would skip its checks unnoticed.
    EXPECT_EQ(vistos, 3);
    // The fourth record follows types 0, 6 and 1, so it is the first withholder's summary. There
    // 250.50 is written as a sign and eleven digits of cents.
    const QString ocho = registros.Text(4);
    EXPECT_EQ(ocho.mid(284, 12), u"+00000025050"_s);  // May
    EXPECT_EQ(ocho.mid(380, 12), u"+00000025050"_s);  // total
}
