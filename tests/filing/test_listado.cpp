// The printed listing of the error tree: line texts, wrapping, truncation and
// the page header.
#include "F_ARBOL_ERRORES.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using filing::F_ARBOL_ERRORES;

namespace {

TEST(ListadoErrores, TextoDeUnaLineaDeError) {
    struct Caso {
        QString m, c, v, esperado;
    };
    // The rows leave out one part at a time: the colon comes with the field and the quotes with
    // the value, and a missing part leaves no stray blank.
    const Caso casos[] = {
        {u"Falta"_s, u"NIF"_s, u"123"_s, u"NIF: Falta '123'"_s},
        {u"Falta"_s, QString(), QString(), u"Falta"_s},
        {QString(), QString(), u"7"_s, u"'7'"_s},
        {QString(), u"NIF"_s, QString(), u"NIF:"_s},
        {QString(), QString(), QString(), QString()},
    };
    for (const auto& c : casos) EXPECT_EQ(F_ARBOL_ERRORES::strTextoError(c.m, c.c, c.v), c.esperado);
}

TEST(ListadoErrores, NivelesYLineaEnBlanco) {
    // Each level indents by two blanks. A line with one blank separates R2 from the deeper nodes
    // before it, and none comes before the first root.
    const auto l = F_ARBOL_ERRORES::lineasListado({{0, u"R1"_s}, {1, u"e"_s}, {1, u"G"_s}, {2, u"x"_s}, {0, u"R2"_s}});
    EXPECT_EQ(l, (QStringList{u"R1"_s, u"  e"_s, u"  G"_s, u"    x"_s, u" "_s, u"R2"_s}));
}

TEST(ListadoErrores, CortesDeLineasLargas) {
    // Exactly 110 characters: unwrapped; 111: cut at the last blank.
    const QString justa = QString(105, u'a') + u" bbbb"_s;
    EXPECT_EQ(F_ARBOL_ERRORES::lineasListado({{0, justa}}), QStringList{justa});
    const QString larga = justa + u'b';
    // The 111 characters are 105 letters, a blank and five more letters. The blank stays at the
    // end of the first line, and the second starts with the letters.
    EXPECT_EQ(F_ARBOL_ERRORES::lineasListado({{0, larga}}),
              (QStringList{QString(105, u'a') + u' ', QString(0, u' ') + u"bbbbb"_s}))
        << "no colon: continued at the node's indentation (0)";
    // A colon at column 30: continuation lines indented by 31, at most 79 after it.
    const QString campo = QString(29, u'C') + u':';
    // 30 characters and 40 times 8 make 350, enough for several continuation lines. The 79 checked
    // below is the width of 110 less the indentation of 31.
    QString texto = campo;
    for (int i = 0; i < 40; ++i) texto += u" palabra"_s;
    const auto l = F_ARBOL_ERRORES::lineasListado({{0, texto}});
    ASSERT_GE(l.size(), 3);
    EXPECT_LE(l[0].size(), 110);
    for (int i = 1; i < l.size(); ++i) {
        EXPECT_TRUE(l[i].startsWith(QString(31, u' ') + u'p')) << l[i].toStdString();
        EXPECT_LE(l[i].size() - 31, 79);
    }
    QString junto;
    for (const QString& s : l) junto += u' ' + s.trimmed();
    EXPECT_EQ(junto.simplified(), texto.simplified()) << "no word lost";
    // A run without blanks is cut at the column of the width.
    const auto sin = F_ARBOL_ERRORES::lineasListado({{0, QString(250, u'x')}});
    EXPECT_EQ(sin, (QStringList{QString(110, u'x'), QString(110, u'x'), QString(30, u'x')}));
    // A colon at column 104 continues with the node's own indentation (2).
    const auto tarde = F_ARBOL_ERRORES::lineasListado({{1, QString(101, u'c') + u": "_s + QString(20, u'd')}});
    // Two blanks of indentation, 101 letters and the colon put the colon at column 104. Indenting
    // by it would leave hardly any room.
    ASSERT_EQ(tarde.size(), 2);
    EXPECT_EQ(tarde[1], u"  "_s + QString(20, u'd'));
}

TEST(ListadoErrores, TruncadoAlPasarDeCincoMilNodos) {
    std::vector<F_ARBOL_ERRORES::Nodo> n(5001, {0, u"x"_s});
    const auto l = F_ARBOL_ERRORES::lineasListado(n);
    // 5000 nodes and the notice also make 5001 lines, so the size alone would not show the cut and
    // the last line is checked too.
    ASSERT_EQ(l.size(), 5001);
    EXPECT_EQ(l.last(), u"---------- Listado truncado por excesivo número de líneas -------------"_s);
}

TEST(ListadoErrores, CabeceraEnLosDosIdiomas) {
    // The language and the model are given with blanks around them, and the model is printed
    // trimmed.
    const auto c = F_ARBOL_ERRORES::Cabecera(u" c "_s, u"Lista de errores"_s, u"05/03/2012"_s, u"09:07:03"_s, 2, 3,
                                             u" Q73 "_s);
    ASSERT_EQ(c.size(), 8);
    EXPECT_EQ(c[0], QString(125, u'_'));
    EXPECT_EQ(c[2], QString(90, u' ') + u" Fecha 05/03/2012"_s);
    EXPECT_EQ(c[3].mid(5, 16), u"Lista de errores"_s);
    EXPECT_EQ(c[3].mid(90), u"  Hora 09:07:03"_s);
    EXPECT_EQ(c[4].mid(90), u"Página 2/3"_s);
    EXPECT_EQ(c[5].mid(90), u"Modelo Q73"_s);
    const auto e = F_ARBOL_ERRORES::Cabecera(u"E"_s, QString(80, u'T'), u"d"_s, u"h"_s, 1, 1, u"Q73"_s);
    EXPECT_EQ(e[2].mid(90, 6), u"  Data"_s);
    EXPECT_EQ(e[3].mid(90, 6), u" Ordua"_s);
    // The margin of 5, the caption cut to 70 and 15 blanks reach column 90, where the label of 6
    // starts; a blank and the one-letter time follow.
    EXPECT_EQ(e[3].size(), 5 + 70 + 15 + 6 + 2) << "a long caption is cut to 70";
    EXPECT_EQ(e[4].mid(90, 6), u" Orria"_s);
    EXPECT_EQ(e[5].mid(90, 6), u"Eredua"_s);
}

}  // namespace
