// Records broken into ordered values, field-value pairs and the object,
// counter and triple masters; and the round trip of every data type.
#include "Disenos.h"

#include <functional>

using namespace records;
using soporte::Fila;
using soporte::textos;

namespace {

// Checks how a fixed-width record is taken apart into several kinds of collection, and that texts
// written by strMAC_FTO come back from two of them. The cases start from registro1(), laid out as
// 1, A1234567Z, -000123450, 007, *@+42#, AB000150, CD002000, FIN, or from small formats loaded
// into a processor of their own. The fixture supplies the loaded processor p and the message
// boxes, which vistas() gives as title and text. An empty format name means that the record
// identifies itself; booFTO_MAO and booFTO_MAC then write the name they found into the caller's
// variable.
class Descomposicion : public disenos::ConDisenos {};

TEST_F(Descomposicion, ValoresEnOrden) {
    vb::Collection d;
    // The old entry shows that the list is emptied first: five plain fields, two rows and FIN make
    // eight items, not nine.
    d.Add(QStringLiteral("viejo"));
    ASSERT_TRUE(p.booFTO_COL(registro1(), d));
    ASSERT_EQ(d.Count(), 8);
    EXPECT_EQ(textos(d), (QStringList{"1", "A1234567Z", "-000123450", "007", "*@+42#", "<col>", "<col>", "FIN"}));
    EXPECT_EQ(textos(*d.Sub(6)), (QStringList{"AB", "000150"}));
    EXPECT_EQ(textos(*d.Sub(7)), (QStringList{"CD", "002000"})) << "one row collection per row";
    vb::Collection e;
    EXPECT_TRUE(p.booDescomponerRegistroDatos(registro1(), e));
    EXPECT_EQ(e.Count(), 8);
}

TEST_F(Descomposicion, ObligatorioQueFaltaCorreLosValores) {
    vb::Collection d;
    EXPECT_FALSE(p.booFTO_COL("1", d)) << "the record ends before the mandatory NIF";
    EXPECT_EQ(vistas(), QStringList{"Carga Maestro|El campo NIFes obligatorio. No tiene valor"});
    // Reading goes on past the failed field, so later fields still add empty texts. mid() returns
    // fewer items when the list is shorter, so this also demands at least four entries.
    EXPECT_EQ(textos(d).mid(0, 4), (QStringList{"1", "", "", ""}));
}

TEST_F(Descomposicion, ParesCampoValor) {
    vb::Collection d;
    QString formato;
    ASSERT_TRUE(p.booFTO_CamposValoresCOL(registro1(), d, formato));
    // The name stays empty here although the record was identified, unlike in booFTO_MAO and
    // booFTO_MAC.
    EXPECT_EQ(formato, "");
    ASSERT_EQ(d.Count(), 10);
    QStringList nombres, valores;
    for (int i = 1; i <= d.Count(); ++i) {
        nombres << d.Sub(i)->Text("CAMPO");
        valores << d.Sub(i)->Text(2);
    }
    // Group fields carry their row number, so CLAVE in row 2 becomes CLAVE2. Six plain fields and
    // two rows of two give 6 + 2 * 2 = 10 pairs; index 7 in the zero-based list is the eighth
    // pair, CLAVE2 with CD.
    EXPECT_EQ(nombres, (QStringList{"TIPO", "NIF", "IMPORTE", "NUMERO", "MARCA", "CLAVE1", "VALOR1", "CLAVE2",
                                    "VALOR2", "FIN"}));
    EXPECT_EQ(valores[7], "CD");
    ASSERT_TRUE(p.booFTO_CamposValoresCOL(registro1(), d, "1"));
    EXPECT_EQ(d.Count(), 20) << "the list is appended to";
}

TEST_F(Descomposicion, MaestroDeObjetos) {
    vb::Collection m;
    // Two blanks count as no name for booFTO_MAO, so the record is identified and the name
    // replaced by 1. booFTO_MAC refuses even a single blank.
    QString formato = "  ";
    ASSERT_TRUE(p.booFTO_MAO(registro1(), m, formato));
    EXPECT_EQ(formato, "1");
    EXPECT_EQ(m.KeyAt(1), "RET");
    EXPECT_EQ(m.Sub("RET")->Keys(), (QStringList{"NIF", "IMPORTE", "NUMERO"}));
    // Lookups ignore case for both the object and the property, while Keys() returns the stored
    // spelling.
    EXPECT_EQ(m.Sub("ret")->Text("importe"), "-000123450");
    EXPECT_EQ(m.Sub("DEC")->Text("MARCA"), "*@+42#");
    ASSERT_EQ(m.Count(), 4) << "RET, DEC and one unkeyed collection per row";
    EXPECT_EQ(m.KeyAt(3), "");
    EXPECT_EQ(m.Sub(4)->Sub("PER")->Text("CLAVE"), "CD");
    // A given name overrides identification. Read as format 2, this type 1 record gives NOMBRE its
    // positions 2-11: the nine characters of NIF and the sign of IMPORTE.
    formato = "2";
    ASSERT_TRUE(p.booFTO_MAO(registro1(), m, formato));
    EXPECT_EQ(formato, "2");
    EXPECT_EQ(m.Sub("PER")->Text("NOMBRE"), "A1234567Z-");
}

TEST_F(Descomposicion, MaestroDeContadoresYTernas) {
    vb::Collection m;
    QString formato;
    ASSERT_TRUE(p.booFTO_MAC(registro1(), m, formato));
    EXPECT_EQ(formato, "1");
    EXPECT_EQ(m.Keys(), (QStringList{"K_1", "K_2", "K_3", "K_4", "K_5", "K_6"})) << "groups take no part";
    EXPECT_EQ(m.Text("k_4"), "007");
    formato = " ";
    EXPECT_FALSE(p.booFTO_MAC(registro1(), m, formato)) << "only the empty name asks for identification";
    EXPECT_EQ(vistas(), QStringList{"FTO_MAC|" + vb::Error::standardDescription(5)});

    vb::Collection t;
    ASSERT_TRUE(p.booFTO_MAP(registro1(), t));
    ASSERT_EQ(t.Count(), 4);
    // The four triples match the fields that the object master puts under RET and DEC; the PER
    // fields of the group's rows add none.
    EXPECT_EQ(t.Sub(4)->Text("OBJETO"), "DEC");
    EXPECT_EQ(t.Sub(4)->Text("PROPIEDAD"), "MARCA");
    EXPECT_EQ(t.Sub(4)->Text("VALOR"), "*@+42#");
}

TEST_F(Descomposicion, ClaveRepetidaEnElMaestroParaLoQueQueda) {
    // A and B both map to property P of object O, so adding B raises error 457, a key already in
    // the collection. What A stored stays, and C is not read although its key Q is free.
    soporte::Definiciones d({Fila("X", 1, "A", "TXT", "1", "", "", "O", "P", "", "1"),
                             Fila("X", 2, "B", "TXT", "1", "", "", "O", "P", "", "1"),
                             Fila("X", 3, "C", "TXT", "1", "", "", "O", "Q", "", "2")});
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    vb::Collection m;
    QString formato = "X";
    EXPECT_FALSE(q.booFTO_MAO("abc", m, formato));
    EXPECT_EQ(m.Sub("O")->Keys(), QStringList{"P"}) << "C is passed over after the failure";
    EXPECT_EQ(vistas(), QStringList{"Carga Maestro|" + vb::Error::standardDescription(457)});
}

TEST_F(Descomposicion, SinFormatoQueLoIdentifique) {
    vb::Collection d;
    d.Add(QStringLiteral("viejo"));
    EXPECT_FALSE(p.booFTO_COL("3xyz", d));
    // Failure still empties the list, so values of an earlier record cannot pass for this one's.
    EXPECT_EQ(d.Count(), 0);
    QString formato;
    EXPECT_FALSE(p.booFTO_MAO("3xyz", d, formato));
    EXPECT_EQ(formato, "");
    EXPECT_EQ(cajas.count(), 0);
}

// One field of each data type: values -> record -> counter master gives the
// same values back, and so does the object master.
TEST_F(Descomposicion, IdaYVueltaDeCadaTipo) {
    const struct {
        const char* tipo;
        int longitud;
        QString valor;
        QString esperado;  // the value read back, without prefix, suffix or fill
    } tipos[] = {
        {"TXT", 8, "Ab c", "Ab c"},         {"NUM", 6, "4711", "4711"},
        {"NUM+-", 6, "-42", "-42"},          {"DEC3+-", 9, "-12.5", "-12.5"},
        {"DEC3", 9, "1234.125", "1234.125"}, {"INE+", 4, "12", "12"},
        {"NE+", 4, "3", "3"},                {"NNE+", 4, "0", "0"},
        {"NE+-", 4, "-7", "-7"},             {"NNE+-", 4, "+8", "8"},
        {"CENT+-", 10, "-1234.56", "-1234.56"}, {"CENT", 10, "0.01", "0.01"},
        {"CENT3+-", 10, "-0.001", "-0.001"}, {"CENT3", 10, "99.999", "99.999"},
        {"NUMN", 6, "N15", "-15"},
    };
    // TIPO carries the constant R by which the format is identified later on. It has no counter,
    // so valores needs no entry for it and K_1 is the first tested type.
    std::vector<Fila> filas{Fila("R", 0, "TIPO", "TXT", "1", "R", "", "", "", "", "", "S")};
    int orden = 1;
    for (const auto& t : tipos) {
        filas.push_back(Fila("R", orden, QStringLiteral("C%1").arg(orden), QString::fromLatin1(t.tipo),
                             QString::number(t.longitud), "", "", "OBJ", QStringLiteral("P%1").arg(orden), "",
                             QString::number(orden)));
        ++orden;
    }
    soporte::Definiciones d(filas);
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));

    vb::Collection valores;
    for (int i = 1; i < orden; ++i) valores.Add(tipos[i - 1].valor, QStringLiteral("K_%1").arg(i));
    const QString registro = q.strMAC_FTO("R", valores);
    ASSERT_EQ(registro.size(), q.colFormatos()->Item("R").asObjectOf<ClsFormato>()->lnglongitud());

    vb::Collection mac, mao;
    QString f1, f2;
    ASSERT_TRUE(q.booFTO_MAC(registro, mac, f1));
    ASSERT_TRUE(q.booFTO_MAO(registro, mao, f2));
    for (int i = 1; i < orden; ++i) {
        const auto& t = tipos[i - 1];
        // Item(i + 1) steps over TIPO, the first field of the format.
        ClsCampoRef c = q.colFormatos()->Item("R").asObjectOf<ClsFormato>()->colCampos()->Item(i + 1).asObjectOf<ClsCampo>();
        QString texto = mac.Text(QStringLiteral("K_%1").arg(i));
        EXPECT_EQ(texto, mao.Sub("OBJ")->Text(QStringLiteral("P%1").arg(i)));
        ASSERT_TRUE(texto.startsWith(c->strPrefijo()) && texto.endsWith(c->strSufijo())) << t.tipo;
        texto = texto.mid(c->strPrefijo().size(), c->intLongCampo());
        QString leido;
        const QString tipo = QString::fromLatin1(t.tipo);
        if (tipo == "TXT") {
            leido = texto.trimmed();
        } else {
            if (tipo == "NUMN" || tipo.endsWith("+-")) {
                // The sign must be checked before parsing, which drops a plus: +8 reads back as 8.
                // NUMN belongs here too, since its input N15 is stored with a sign and comes back
                // as -15.
                ASSERT_TRUE(texto[0] == '+' || texto[0] == '-') << t.tipo;
            }
            // CENT types store no decimal point: -1234.56 is held as -123456 and two divisions by
            // 10 restore it, while 99.999 in CENT3 needs three. CENT3 has to be tested first
            // because it also starts with CENT. DEC3 keeps its point in the text and needs no
            // scaling.
            int decimales = tipo.startsWith("CENT3") ? 3 : tipo.startsWith("CENT") ? 2 : 0;
            vb::Currency v = vb::Currency::parse(texto);
            for (int k = 0; k < decimales; ++k) v = v / qint64(10);
            leido = v.toString();
        }
        EXPECT_EQ(leido, t.esperado) << t.tipo;
    }
    EXPECT_EQ(cajas.count(), 0);
}

}  // namespace

// A counter master used again for the next record ends as a fresh one would:
// same keys, same texts, whatever it held before; a text a caller kept from
// the earlier record is not touched.
TEST_F(Descomposicion, MaestroDeContadoresReutilizado) {
    // Same layout as registro1() with every field after TIPO changed, so a text left over from the
    // other record shows up.
    const QString otro = QStringLiteral("1B7654321X+000000001123*@+07#EF000001GH000002END");
    auto fresco = [&](const QString& registro) {
        vb::Collection m;
        QString formato;
        // A fatal assertion returns void, which this lambda cannot do because it returns the
        // collection; hence EXPECT_TRUE.
        EXPECT_TRUE(p.booFTO_MAC(registro, m, formato));
        return m;
    };
    // Stricter than comparing texts: the spelling and order of the keys count, items must be
    // texts, and a null text is told from an empty one, which QString's == treats as equal.
    auto igual = [](const vb::Collection& a, const vb::Collection& b) {
        if (a.Keys() != b.Keys() || a.Count() != b.Count()) return false;
        for (int i = 1; i <= a.Count(); ++i)
            if (!a.Item(i).isString() || a.Text(i) != b.Text(i) || a.Text(i).isNull() != b.Text(i).isNull())
                return false;
        return true;
    };
    struct Caso {
        const char* nombre;
        std::function<void(vb::Collection&)> antes;  // what the master holds before
        QString registro;
    };
    // Each state could leave something behind if the master were refilled in place: later texts
    // when left(15) ends inside IMPORTE, keys that match only when case is ignored, an object
    // where a text belongs, or a seventh key that the record does not supply.
    const Caso casos[] = {
        {"the previous record", [&](vb::Collection& m) { m = fresco(registro1()); }, otro},
        {"the same record", [&](vb::Collection& m) { m = fresco(otro); }, otro},
        {"a record cut short", [&](vb::Collection& m) { m = fresco(registro1()); }, otro.left(15)},
        {"keys in other letters",
         [&](vb::Collection& m) {
             for (int i = 1; i <= 6; ++i) m.Add(QStringLiteral("x"), QStringLiteral("k_%1").arg(i));
         },
         otro},
        {"an object among the texts",
         [&](vb::Collection& m) {
             m = fresco(registro1());
             m.Item(3) = vb::Variant(vb::Collection::create());
         },
         otro},
        {"one item more", [&](vb::Collection& m) {
             m = fresco(registro1());
             m.Add(QStringLiteral("x"), QStringLiteral("K_9"));
         }, otro},
    };
    for (const Caso& c : casos) {
        vb::Collection m;
        c.antes(m);
        QString formato;
        ASSERT_TRUE(p.booFTO_MAC(c.registro, m, formato)) << c.nombre;
        EXPECT_EQ(formato, "1") << c.nombre;
        EXPECT_TRUE(igual(m, fresco(c.registro))) << c.nombre << ": " << m.Keys().join(',').toStdString();
    }

    vb::Collection m = fresco(registro1());
    // Both are taken before the refill, so overwriting a shared text buffer in place would change
    // them as well.
    const QString guardado = m.Text("K_2");
    const vb::Variant copia = m.Item("K_3");
    QString formato;
    ASSERT_TRUE(p.booFTO_MAC(otro, m, formato));
    EXPECT_EQ(m.Text("K_2"), "B7654321X");
    EXPECT_EQ(guardado, "A1234567Z") << "a kept text is the caller's own";
    EXPECT_EQ(copia.toStr(), "-000123450");

    // The record handed in may be one of the master's own texts.
    m.Item("K_6") = vb::Variant(otro);
    // formato still holds 1 from the call before; clearing it makes the next call identify the
    // record again.
    formato.clear();
    // The call replaces K_6 with END while its argument came from K_6, so the record must stay
    // readable until the last field has been taken from it.
    ASSERT_TRUE(p.booFTO_MAC(m.Item("K_6").asString(), m, formato));
    EXPECT_TRUE(igual(m, fresco(otro)));

    // A record no format identifies leaves the master empty.
    formato.clear();
    EXPECT_FALSE(p.booFTO_MAC(QStringLiteral("3xyz"), m, formato));
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(cajas.count(), 0);
}
