// Code-list look-ups.
#include "Entorno.h"

using namespace rulestest;

TEST_F(ReglasTest, ProvinceByCodeReachesTheLastItemUnderKey98) {
    auto p = provincias();
    ASSERT_EQ(p->Count(), 53);
    QString nombre;
    bool ok = false;
    qint32 codigo = 98;
    EXPECT_TRUE(val.booValidarProvincia(*p, nombre, ok, QStringLiteral("C"), codigo, true));
    EXPECT_TRUE(ok);
    EXPECT_EQ(nombre, QStringLiteral("EXTRANJERO"));
}

TEST_F(ReglasTest, ProvinceByNameTakesTheListsWording) {
    auto p = provincias();
    QString nombre = QStringLiteral("  guipuzcoa ");
    bool ok = false;
    qint32 codigo = 0;
    EXPECT_TRUE(val.booValidarProvincia(*p, nombre, ok, QStringLiteral("C"), codigo, false));
    EXPECT_EQ(nombre, QStringLiteral("GUIPUZCOA"));
    EXPECT_EQ(codigo, 20);
    nombre = QStringLiteral("araba");
    EXPECT_TRUE(val.booValidarProvincia(*p, nombre, ok, QStringLiteral("E"), codigo, false));
    EXPECT_EQ(codigo, 1);
    nombre = QStringLiteral("ARABA");
    EXPECT_FALSE(val.booValidarProvincia(*p, nombre, ok, QStringLiteral("X"), codigo, false));
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(ReglasTest, PostalCodeFindsItsProvince) {
    auto p = provincias();
    struct {
        const char* cp;
        bool resultado;
        qint32 codigo;
    } casos[] = {{"01001", true, 1}, {"20400", true, 20}, {"98001", true, 98}, {"0", false, -1}, {"53001", false, -1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cp);
        bool ok = false;
        qint32 codigo = -1;
        EXPECT_EQ(val.booValidarCodigoPostal(*p, QString::fromLatin1(c.cp), ok, codigo), c.resultado);
        EXPECT_EQ(codigo, c.codigo);
    }
}

TEST_F(ReglasTest, CodeLookupsReportTheFoundFlag) {
    bool ok = true;
    EXPECT_TRUE(val.booValidarCodigoPais(*listaCodigos({"004", "724"}), QStringLiteral("ABC"), QStringLiteral("C"), ok));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(val.booValidarCodigoPais(*listaCodigos({"004", "724"}), QStringLiteral("4"), QStringLiteral("C"), ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(val.booValidarCodSubclave(*listaCodigos({"01", "12"}), QStringLiteral("12"), ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(val.booValidarCodDiscapacidad(*listaCodigos({"0", "a"}), QStringLiteral("A"), ok));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(val.booValidarCodClavePercepcion(*listaCodigos({"A", "B"}), QStringLiteral(" b "), ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(val.booValidarSiglas(*listaCodigos({"CL"}), QStringLiteral("XX")));
    EXPECT_TRUE(val.booValidarSiglas(*listaCodigos({"CL"}), QStringLiteral(" cl")));
    EXPECT_TRUE(cajas().isEmpty());
}

// The look-ups keep what they read of the list; every kind of change to the
// list or to one of its items must show in the next answer.
TEST_F(ReglasTest, ProvinceLookupsSeeEveryChangeOfTheList) {
    auto p = provincias();
    auto buscar = [&](const vb::Collection& lista, const char* nombre) {
        QString n = QString::fromLatin1(nombre);
        bool ok = false;
        qint32 codigo = 0;
        val.booValidarProvincia(lista, n, ok, QStringLiteral("C"), codigo, false);
        return ok ? codigo : -1;
    };
    auto postal = [&](const vb::Collection& lista, const char* cp) {
        bool ok = false;
        qint32 codigo = -1;
        return val.booValidarCodigoPostal(lista, QString::fromLatin1(cp), ok, codigo) ? codigo : -1;
    };
    ASSERT_EQ(buscar(*p, "guipuzcoa"), 20);
    ASSERT_EQ(buscar(*p, "alava"), 1);
    ASSERT_EQ(postal(*p, "20400"), 20);

    // A name rewritten in its item.
    p->Sub(QStringLiteral("K_1"))->Item(QStringLiteral("DES_CAS")) = QStringLiteral("ALABA");
    EXPECT_EQ(buscar(*p, "alava"), -1);
    EXPECT_EQ(buscar(*p, "alaba"), 1);

    // A code rewritten in its item.
    p->Sub(QStringLiteral("K_20"))->Item(QStringLiteral("CODIGO")) = QStringLiteral("21");
    EXPECT_EQ(buscar(*p, "gipuzkoa"), 21);
    EXPECT_EQ(postal(*p, "20400"), -1);

    // An item replaced by another under the same key.
    p->Remove(QStringLiteral("K_5"));
    p->AddBefore(vb::Variant(item(QStringLiteral("5"), QStringLiteral("AVILA NUEVA"))), QStringLiteral("K_5"), 5);
    EXPECT_EQ(buscar(*p, "avila nueva"), 5);

    // Another list with the same items but one.
    auto q = provincias();
    EXPECT_EQ(buscar(*q, "alava"), 1);
    EXPECT_EQ(buscar(*p, "alava"), -1);

    // A list that cannot be walked whole answers as the walk does: items
    // before the gap are found, the gap fails the look-up.
    q->Remove(QStringLiteral("K_30"));
    EXPECT_EQ(postal(*q, "20400"), 20);
    EXPECT_EQ(buscar(*q, "alava"), 1);
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(postal(*q, "35001"), -1);
    EXPECT_EQ(buscar(*q, "provincia 40"), -1);
    EXPECT_EQ(cajas().size(), 1);  // the postal code look-up's box
}

// The code look-ups read each item's CODIGO as its text: a number stored as
// such, a key written in other letters, and items that cannot be read (no
// collection, no CODIGO) answer as reading them by name does: the items
// before are found, the bad one fails the look-up without a box.
TEST_F(ReglasTest, CodeLookupsReadEachItemsCodeAsItsText) {
    auto lista = [](std::initializer_list<vb::Variant> codigos) {
        auto l = vb::Collection::create();
        int n = 0;
        for (const vb::Variant& c : codigos) {
            auto it = vb::Collection::create();
            ++n;
            if (!c.isEmpty()) it->Add(c, n % 2 ? QStringLiteral("CODIGO") : QStringLiteral("Codigo"));
            it->Add(QStringLiteral("Texto"), QStringLiteral("DES_CAS"));
            l->Add(vb::Variant(it), QStringLiteral("K_%1").arg(n));
        }
        return l;
    };
    const auto numeros = lista({vb::Variant(qint32(3)), vb::Variant(QStringLiteral("12")),
                                vb::Variant(vb::Currency::fromLong(7))});
    auto sinCodigo = lista({vb::Variant(QStringLiteral("A")), vb::Variant(), vb::Variant(QStringLiteral("B"))});
    auto noColeccion = lista({vb::Variant(QStringLiteral("1"))});
    noColeccion->Add(QStringLiteral("2"), QStringLiteral("K_X"));
    noColeccion->Add(vb::Variant(item(QStringLiteral("3"), QStringLiteral("Tres"))), QStringLiteral("K_3"));

    struct Caso {
        const char* nombre;
        const vb::Collection& lista;
        const char* codigo;
        bool respuesta, encontrado;
    } casos[] = {
        {"subclave, number stored as a number", *numeros, "03", true, true},
        {"subclave, key in other letters", *numeros, "12", true, true},
        {"subclave, amount stored as an amount", *numeros, "7", true, true},
        {"subclave, absent", *numeros, "4", true, false},
        {"clave, before an item without code", *sinCodigo, "a", true, true},
        {"clave, behind an item without code", *sinCodigo, "B", false, false},
        {"clave, number stored as a number", *numeros, "3", true, true},
        {"clave, key in other letters", *numeros, "12", true, true},
        {"clave, before an entry that is no item", *noColeccion, "1", true, true},
        {"clave, behind an entry that is no item", *noColeccion, "3", false, false},
        {"subclave, behind an entry that is no item", *noColeccion, "3", false, false},
        {"subclave, behind an item without code", *sinCodigo, "9", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool encontrado = !c.encontrado;
        const QString codigo = QString::fromLatin1(c.codigo);
        const bool respuesta = QByteArray(c.nombre).startsWith("subclave")
                                   ? val.booValidarCodSubclave(c.lista, codigo, encontrado)
                                   : val.booValidarCodClavePercepcion(c.lista, codigo, encontrado);
        EXPECT_EQ(respuesta, c.respuesta);
        EXPECT_EQ(encontrado, c.encontrado);
    }
    // The same through the other two look-ups of a code.
    bool encontrado = false;
    EXPECT_TRUE(val.booValidarCodDiscapacidad(*numeros, QStringLiteral(" 3 "), encontrado));
    EXPECT_TRUE(encontrado);
    EXPECT_FALSE(val.booValidarCodDiscapacidad(*noColeccion, QStringLiteral("3"), encontrado));
    EXPECT_FALSE(encontrado);
    EXPECT_TRUE(val.booValidarCodigoPais(*numeros, QStringLiteral("12"), QStringLiteral("C"), encontrado));
    EXPECT_TRUE(encontrado);
    EXPECT_TRUE(cajas().isEmpty());
}
