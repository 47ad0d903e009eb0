// A province stored by its name in one language stays valid when the user
// switches to the other: the name is found in either language, the
// current one first, with the same code; a name in neither is refused. A
// Spanish name that the shipped list writes under the official name is
// the province of that name.
#include "Entorno.h"

using namespace rulestest;

namespace {

struct Busqueda {
    const char* nombre;
    const char16_t* escrito;
    const char* idioma;
    bool encontrada;
    qint32 codigo;        // when found
    const char16_t* dada;  // the name handed back, in the language asked
};

// Item 1's Basque name is item 2's Spanish name: the language asked decides.
vb::CollectionRef cruzada() {
    auto l = vb::Collection::create();
    l->Add(item(QStringLiteral("1"), QStringLiteral("UNO"), QStringLiteral("BAT")), QStringLiteral("K_1"));
    l->Add(item(QStringLiteral("2"), QStringLiteral("BAT"), QStringLiteral("BI")), QStringLiteral("K_2"));
    l->Add(item(QStringLiteral("98"), QStringLiteral("EXTRANJERO"), QStringLiteral("ATZERRIA")), QStringLiteral("K_98"));
    return l;
}

void buscar(rules::clsGesValQ73& val, const vb::Collection& lista, const std::vector<Busqueda>& casos) {
    for (const Busqueda& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString nombre = QString::fromUtf16(c.escrito);
        bool encontrada = !c.encontrada;
        qint32 codigo = 0;
        EXPECT_EQ(val.booValidarProvincia(lista, nombre, encontrada, QString::fromLatin1(c.idioma), codigo, false),
                  c.encontrada);
        EXPECT_EQ(encontrada, c.encontrada);
        if (c.encontrada) {
            EXPECT_EQ(codigo, c.codigo);
            EXPECT_EQ(nombre, QString::fromUtf16(c.dada));
        } else {
            EXPECT_EQ(codigo, 0);
            EXPECT_EQ(nombre, QString::fromUtf16(c.escrito));
        }
    }
}

// The province list as the program ships it, loaded as the program loads
// it: each code read as a number ("07" is "7"), keyed "K_" and the code.
vb::CollectionRef listaDistribuida() {
    auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
    jet::Recordset rs = db->openRecordset(QStringLiteral("SELECT CODIGO, TXT_CAS, TXT_EUS FROM LISTA_PROVINCIAS ORDER BY CODIGO"));
    auto l = vb::Collection::create();
    for (; !rs.eof(); rs.moveNext()) {
        const QString codigo = QString::number(rs.text(0).toInt());
        l->Add(item(codigo, rs.text(1), rs.text(2)), QStringLiteral("K_") + codigo);
    }
    return l;
}

}  // namespace

// The Spanish name of a province that the list writes under its official
// name in both languages, in any case and with or without accents, asked
// in either language: the province, with its code and its listed name.
// The list's own names keep working; a beginning or a longer text of a
// Spanish name is no name.
TEST_F(ReglasTest, SpanishNameOfAProvinceListedUnderItsOfficialName) {
    auto l = listaDistribuida();
    ASSERT_EQ(l->Count(), 53);
    buscar(val, *l,
           {
               {"Vizcaya in Spanish", u"vizcaya", "C", true, 48, u"Bizkaia"},
               {"Vizcaya in Basque", u" VIZCAYA ", "E", true, 48, u"Bizkaia"},
               {"Guipuzcoa with its accent", u"Guipúzcoa", "C", true, 20, u"Gipuzkoa"},
               {"Guipuzcoa in Basque", u"guipuzcoa", "E", true, 20, u"Gipuzkoa"},
               {"Gerona", u"Gerona", "E", true, 17, u"Girona"},
               {"Lerida", u"LERIDA", "C", true, 25, u"Lleida"},
               {"Orense", u"orense", "E", true, 32, u"Ourense"},
               {"La Coruna with its letter", u"La Coruña", "C", true, 15, u"A Coruña"},
               {"La Coruna without it", u"la coruna", "E", true, 15, u"A Coruña"},
               {"Islas Baleares", u"Islas Baleares", "C", true, 7, u"Illes Balears"},
               {"Baleares in Basque", u"baleares", "E", true, 7, u"Balear Uharteak"},
               {"the list's name", u"Bizkaia", "C", true, 48, u"Bizkaia"},
               {"the list's Spanish name in Basque", u"ALAVA", "E", true, 1, u"Araba"},
               {"the list's Basque name in Spanish", u"madril", "C", true, 28, u"Madrid"},
               {"a beginning of a Spanish name", u"vizcay", "C", false, 0, nullptr},
               {"a Spanish name and more", u"Vizcaya Norte", "E", false, 0, nullptr},
               {"no province", u"Atlantida", "C", false, 0, nullptr},
           });
    EXPECT_TRUE(cajas().isEmpty());
}

// A Spanish name of a province the list does not hold is refused.
TEST_F(ReglasTest, SpanishNameOfAProvinceTheListLacks) {
    auto l = listaDistribuida();
    l->Remove(QStringLiteral("K_48"));
    buscar(val, *l, {{"Vizcaya", u"VIZCAYA", "C", false, 0, nullptr}, {"Gerona", u"gerona", "E", true, 17, u"Girona"}});
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(ReglasTest, ProvinceNameIsFoundInEitherLanguageWithItsCode) {
    buscar(val, *provincias(),
           {
               {"Spanish name asked in Spanish", u"alava", "C", true, 1, u"ALAVA"},
               {"Spanish name asked in Basque", u" Guipuzcoa ", "E", true, 20, u"GIPUZKOA"},
               {"Basque name asked in Spanish", u"ARABA", "C", true, 1, u"ALAVA"},
               {"Basque name asked in Basque", u"gipuzkoa", "E", true, 20, u"GIPUZKOA"},
               {"the last item, in the other language", u"ATZERRIA", "C", true, 98, u"EXTRANJERO"},
               {"in neither list, Spanish", u"ATLANTIDA", "C", false, 0, nullptr},
               {"in neither list, Basque", u"ATLANTIDA", "E", false, 0, nullptr},
           });
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(ReglasTest, ProvinceNameOfTheCurrentLanguageComesFirst) {
    auto l = cruzada();
    buscar(val, *l,
           {
               {"Spanish first", u"BAT", "C", true, 2, u"BAT"},
               {"Basque first", u"BAT", "E", true, 1, u"BAT"},
               {"only Basque, asked in Spanish", u"BI", "C", true, 2, u"BAT"},
               {"only Spanish, asked in Basque", u"UNO", "E", true, 1, u"BAT"},
           });
}

// A list that cannot be read whole is walked as it stands: the other
// language's names are reached there too, up to the item that fails.
TEST_F(ReglasTest, ProvinceNameInTheOtherLanguageOnAListWalkedAsItStands) {
    auto l = provincias();
    l->Sub(QStringLiteral("K_52"))->Remove(QStringLiteral("DES_EUS"));
    buscar(val, *l,
           {{"Basque name asked in Spanish", u"araba", "C", true, 1, u"ALAVA"},
            {"a Spanish name the list does not write", u"vizcaya", "E", true, 48, u"PROBINTZIA 48"}});
    QString nombre = QStringLiteral("ATLANTIDA");
    bool encontrada = true;
    qint32 codigo = 0;
    EXPECT_FALSE(val.booValidarProvincia(*l, nombre, encontrada, QStringLiteral("C"), codigo, false));
    EXPECT_FALSE(encontrada);
    EXPECT_TRUE(cajas().isEmpty());
}

// The payee and presenter rules, the province stored in one language and
// checked in the other; a name in neither list keeps its code 64.
TEST_F(ReglasTest, StoredProvinceStaysValidInTheOtherLanguage) {
    struct Caso {
        const char* nombre;
        const char16_t* provincia;
        const char16_t* codigo;
        const char* idioma;
        Codigos esperado;
    };
    const Caso casos[] = {
        {"Spanish, checked in Basque", u"ALAVA", u"01", "E", {}},
        {"Basque, checked in Spanish", u"ARABA", u"01", "C", {}},
        {"Spanish, checked in Spanish", u"ALAVA", u"01", "C", {}},
        {"a Spanish name the list does not write, Spanish", u"VIZCAYA", u"48", "C", {}},
        {"a Spanish name the list does not write, Basque", u"Lérida", u"25", "E", {}},
        {"a beginning of a Spanish name", u"VIZCAY", u"48", "C", {"64 @.PROVINCIA"}},
        {"in neither list, Basque", u"ATLANTIDA", u"01", "E", {"64 @.PROVINCIA"}},
        {"in neither list, Spanish", u"ATLANTIDA", u"01", "C", {"64 @.PROVINCIA"}},
    };
    for (const char* tipo : {"PERCEPTOR", "PRESENTADOR"}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(tipo) + ": " + c.nombre);
            lista = Gestores::get().errores->objCrearListaErrores();
            vb::Collection o = nuevo(tipo);
            poner(o, tipo, "NIF", u"12345678Z");
            poner(o, tipo, "NOMBRE", u"GARCIA LOPEZ JUAN");
            poner(o, tipo, "PROVINCIA", QString::fromUtf16(c.provincia));
            poner(o, tipo, "PROVINCIA_COD", QString::fromUtf16(c.codigo));
            const QString idioma = QString::fromLatin1(c.idioma);
            bool ok = false;
            if (std::string(tipo) == "PERCEPTOR") {
                poner(o, tipo, "CLAVE_PER", u"G");
                poner(o, tipo, "SUBCLAVE", qint32(1));
                poner(o, tipo, "IMP_PERC_INT", eur("1000"));
                vb::Collection ret = nuevo("RETENEDOR");
                poner(ret, "RETENEDOR", "NIF", u"B12345674");
                ok = val.booValidarPerceptor(o, ret, idioma, *lista, 0);
            } else {
                poner(o, tipo, "TIPO_CONTACTO", u"P");
                poner(o, tipo, "NOM_CONTACTO", u"JUAN GARCIA");
                poner(o, tipo, "TEL_CONTACTO", u"943000000");
                poner(o, tipo, "CP", u"01001");
                ok = val.booValidarPresentador(o, idioma, *lista);
            }
            Codigos esperado;
            for (std::string e : c.esperado) esperado.push_back(e.replace(e.find('@'), 1, tipo));
            EXPECT_EQ(errores(), esperado);
            EXPECT_EQ(ok, esperado.empty());
        }
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}
