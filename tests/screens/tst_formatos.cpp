// Field formats read from their table row and the screen value conversions.
#include "FCC_Pantalla.h"
#include "Pruebas.h"
#include "clsFormato.h"
#include "ui/MessageSink.h"

#include <QTest>

using screens::clsFormato;
namespace SF = screens::FCC;

namespace {

// Builds a format row as the keyed Collection that booCargar takes. A test names the columns it
// cares about and the rest hold an empty string. A name that matches no column is dropped without
// notice, so a misspelt one tests the empty case instead.
vb::Collection fila(std::initializer_list<std::pair<const char16_t*, const char16_t*>> valores) {
    static const char16_t* columnas[] = {u"FORMATO",     u"FORMATO_GENERICO", u"SEPARADORES_MILES", u"SIGNO",
                                         u"LONGITUD",    u"DECIMALES",        u"CEROS_IZQUIERDA",   u"CEROS_DERECHA",
                                         u"MAYUSCULAS",  u"MOSTRAR_CERO",     u"PUNTO_COMA",        u"CUALQUIER_CARACTER",
                                         u"ALFABETICOS", u"DIGITOS",          u"ESPACIOS",          u"OTROS_CARACTERES",
                                         u"PROHIBIDOS"};
    vb::Collection c;
    for (const char16_t* col : columnas) {
        QString v;
        // The search runs on after a match, so a column given twice takes its last value.
        for (const auto& [k, x] : valores)
            if (QString::fromUtf16(k) == QString::fromUtf16(col)) v = QString::fromUtf16(x);
        // Added even when empty: the row has its 17 items in column order, each also reachable by
        // column name.
        c.Add(vb::Variant(v), QString::fromUtf16(col));
    }
    return c;
}

}  // namespace

class TstFormatos : public QObject {
    Q_OBJECT
private slots:
    // Loads six rows and compares the resulting fields with the values written beside each row.
    // Signo, mostrarCero and miles are adjacent bools, so their order in the initialisers matters.
    void cargaPorTipoGenerico() {
        ui::RecordingSink sink;
        // Declared after the sink and so destroyed before it, which keeps the sink alive for as
        // long as the scope refers to it.
        ui::ScopedSink scope(sink);
        struct Caso {
            const char* nombre;
            vb::Collection fila;
            qint32 longitud, decimales;
            bool signo, mostrarCero, miles;
        };
        std::vector<Caso> casos;
        // The generic type is matched trimmed and without regard to case. An empty length becomes
        // 21, and the 4 decimals in the row give way to 2.
        casos.push_back({"importe sin longitud", fila({{u"FORMATO", u" imp "}, {u"FORMATO_GENERICO", u" importe "},
                                                       {u"DECIMALES", u"4"}, {u"SIGNO", u"n"}, {u"SEPARADORES_MILES", u" s "}}),
                         21, 2, false, false, true});
        // TEXTO ends with length 0 although the row says 30, and an empty SIGNO leaves the sign
        // allowed.
        casos.push_back({"texto con longitud", fila({{u"FORMATO_GENERICO", u"TEXTO"}, {u"LONGITUD", u"30"}}), 0, 0,
                         true, false, false});
        // A date gets length 10 with no LONGITUD given, and its sign and zero flags stay at true
        // and false whatever the row holds.
        casos.push_back({"fecha ignora indicadores",
                         fila({{u"FORMATO_GENERICO", u"FECHA"}, {u"SIGNO", u"N"}, {u"MOSTRAR_CERO", u"S"}}), 10, 0,
                         true, false, false});
        // Reading a number stops at the first letter, so "12abc" gives 12. Here an empty SIGNO
        // means no sign, unlike in the TEXTO and CODIGO rows.
        casos.push_back({"numero con letras", fila({{u"FORMATO_GENERICO", u"NUMERO"}, {u"LONGITUD", u"12abc"},
                                                    {u"DECIMALES", u"3"}, {u"MOSTRAR_CERO", u"2"}}),
                         12, 3, false, true, false});
        // A negative length counts as 0, and an unknown word in a flag column reads as false.
        casos.push_back({"longitud negativa", fila({{u"FORMATO_GENERICO", u"CODIGO"}, {u"LONGITUD", u"-4"},
                                                    {u"MOSTRAR_CERO", u"otra"}}),
                         0, 0, true, false, false});
        // The text has 21 characters, and its length alone makes the result 0 although its digits
        // amount to 7.
        casos.push_back({"longitud de mas de 20", fila({{u"FORMATO_GENERICO", u"CODIGO"},
                                                        {u"LONGITUD", u"000000000000000000007"}}),
                         0, 0, true, false, false});
        for (auto& c : casos) {
            // A new object for each row, so that no field carries over from the row before.
            clsFormato f;
            QVERIFY2(f.booCargar(c.fila), c.nombre);
            QCOMPARE(f.lngLongitud, c.longitud);
            QCOMPARE(f.lngDecimales, c.decimales);
            QCOMPARE(f.booSigno, c.signo);
            QCOMPARE(f.booMostrarCero, c.mostrarCero);
            QCOMPARE(f.booSeparadoresMiles, c.miles);
        }
        // Odd lengths and flags are put right silently: none of the six rows may raise a message.
        QCOMPARE(sink.count(), 0);
    }

    // Flag texts are trimmed and case does not matter. A nonzero number counts as true, while
    // empty text and unknown words count as false.
    void indicadores_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valor");
        QTest::newRow("S") << " s " << true;
        QTest::newRow("X") << "x" << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("vacio") << "" << false;
        QTest::newRow("numero") << "-1" << true;
        QTest::newRow("cero") << "0" << false;
        QTest::newRow("true") << "TRUE" << true;
        QTest::newRow("false") << "False" << false;
        QTest::newRow("palabra") << "quizas" << false;
    }
    void indicadores() {
        QFETCH(QString, texto);
        QFETCH(bool, valor);
        QCOMPARE(clsFormato::booLeerIndicador(texto), valor);
    }

    // Asking for any character together with a character class is a conflict: the load reports it
    // once and clears the class flag. The second half covers a generic type that is not known.
    void textoConCualquierCaracterYClases() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        clsFormato f;
        f.booCargar(fila({{u"FORMATO", u"nif"}, {u"FORMATO_GENERICO", u"TEXTO"}, {u"CUALQUIER_CARACTER", u"S"},
                          {u"ALFABETICOS", u"S"}, {u"PROHIBIDOS", u" %"}}));
        QCOMPARE(sink.count(), 1);
        QCOMPARE(*sink.last().title, QStringLiteral("Cargar Formato"));
        // The name was given as "nif", so the message also shows that it is put in capitals.
        QVERIFY(sink.last().text.startsWith(u"Error al cargar el formato de pantalla 'NIF'\r\nEn un campo del tipo 'TEXTO'"));
        QVERIFY(!f.booAlfabeticos);
        // The forbidden characters must not be trimmed, because a leading space is one of them.
        QCOMPARE(f.strProhibidos, QStringLiteral(" %"));

        clsFormato g;
        g.booCargar(fila({{u"FORMATO_GENERICO", u"moneda"}}));
        QCOMPARE(sink.last().text, QStringLiteral("Formato Genérico desconocido: 'MONEDA'"));
        QCOMPARE(*sink.last().title, QStringLiteral("Cargar Formatos"));
    }

    // Length 0 means no padding or cutting, as the "miles" rows show. The last five columns are
    // bools in the order the function takes them, so a swap would still compile.
    void enteroAPantalla_data() {
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<bool>("cero");
        QTest::addColumn<bool>("miles");
        QTest::addColumn<bool>("codigo");
        QTest::addColumn<bool>("derecha");
        QTest::addColumn<bool>("izquierda");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cero oculto") << 0 << 0 << false << false << false << false << false << "";
        QTest::newRow("cero visible") << 0 << 0 << true << false << false << false << false << "0";
        QTest::newRow("ceros izquierda") << 42 << 5 << false << false << true << false << true << "00042";
        // A code loses its sign: -42 at length 5 gives the same text as 42.
        QTest::newRow("negativo codigo") << -42 << 5 << false << false << true << false << true << "00042";
        QTest::newRow("ceros derecha") << 42 << 5 << false << false << true << true << false << "42000";
        // A code that is too long keeps its first digits, so 1234567 at length 5 becomes 12345.
        QTest::newRow("codigo largo") << 1234567 << 5 << false << false << true << false << true << "12345";
        QTest::newRow("miles") << 1234567 << 0 << false << true << false << false << false << "1.234.567";
        QTest::newRow("miles negativo") << -1234 << 0 << false << true << false << false << false << "-1.234";
    }
    void enteroAPantalla() {
        QFETCH(int, valor);
        QFETCH(int, longitud);
        QFETCH(bool, cero);
        QFETCH(bool, miles);
        QFETCH(bool, codigo);
        QFETCH(bool, derecha);
        QFETCH(bool, izquierda);
        QFETCH(QString, texto);
        QCOMPARE(SF::strLNG_PAN_Relleno(valor, longitud, cero, miles, codigo, derecha, izquierda), texto);
    }

    void memoriaAPantallaPorTipo() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        // The half is rounded away from zero: -1234.565 becomes -1.234,57, where rounding half to
        // even would give ,56.
        QCOMPARE(SF::strMEM_PAN(vb::Variant(vb::Currency::parse(QStringLiteral("-1234.565"))), 0, 2, false, false,
                                 true, QString(), false, false),
                 QStringLiteral("-1.234,57"));
        QCOMPARE(SF::strMEM_PAN(vb::Variant(true), 0, 0, false, false, false, QString(), false, false), QStringLiteral("S"));
        // The text is trimmed before padding, so " 7 " at length 3 gives 007.
        QCOMPARE(SF::strMEM_PAN(vb::Variant(QStringLiteral(" 7 ")), 3, 0, false, true, false, QStringLiteral("CODIGO"), true,
                                 false),
                 QStringLiteral("007"));
        // Day and month are padded to two digits and the year 11 becomes 2011. The type name is
        // accepted in small letters.
        QCOMPARE(SF::strMEM_PAN(vb::Variant(QStringLiteral("1/2/11")), 10, 0, false, false, false, QStringLiteral("fecha"),
                                 false, false),
                 QStringLiteral("01-02-2011"));
        QCOMPARE(sink.count(), 0);
        // A Double is not converted: the result is empty and the message, which has no title,
        // gives its type number.
        QCOMPARE(SF::strMEM_PAN(vb::Variant(2.5), 0, 0, false, false, false, QString(), false, false), QString());
        QCOMPARE(sink.last().text, QStringLiteral("Variable de tipo no tratable '5'"));
        QVERIFY(!sink.last().title.has_value());
    }

    void pantallaAMemoria() {
        struct Caso {
            QString texto, tipo;
            bool puntoComa, signo;
            vb::Variant esperado;
        };
        // In a CUR text with no comma, puntoComa decides what a point means: "1234.5" is 1234.5
        // with it and 12345 without. Once a comma is present, points separate thousands either
        // way. Whole numbers round halves to even (2.5 to 2, 3.5 to 4), a negative becomes 0 when
        // signs are not allowed, and empty text gives the zero value of its type.
        const std::vector<Caso> casos = {
            {QStringLiteral("1234.5"), QStringLiteral("CUR"), true, true, vb::Currency::parse(QStringLiteral("1234.5"))},
            {QStringLiteral("1234.5"), QStringLiteral("CUR"), false, true, vb::Currency::parse(QStringLiteral("12345"))},
            {QStringLiteral("1.234,56"), QStringLiteral("CUR"), true, true, vb::Currency::parse(QStringLiteral("1234.56"))},
            {QStringLiteral("1.234,56"), QStringLiteral("CUR"), false, true, vb::Currency::parse(QStringLiteral("1234.56"))},
            {QStringLiteral("-5,25"), QStringLiteral("cur"), false, false, vb::Currency()},
            {QStringLiteral("-5"), QStringLiteral("LNG"), false, false, vb::Variant(qint32(0))},
            {QStringLiteral(" 2.5 "), QStringLiteral("LNG"), false, true, vb::Variant(qint32(2))},
            {QStringLiteral("3.5"), QStringLiteral("LNG"), false, true, vb::Variant(qint32(4))},
            {QString(), QStringLiteral("CUR"), false, true, vb::Currency()},
            {QString(), QStringLiteral("LNG"), false, true, vb::Variant(qint32(0))},
            {QString(), QStringLiteral("STR"), false, true, vb::Variant(QString())},
            {QString(), QStringLiteral("BOO"), false, true, vb::Variant(false)},
            {QStringLiteral(" s "), QStringLiteral("BOO"), false, true, vb::Variant(true)},
            {QStringLiteral("  abcdef  "), QStringLiteral("STR"), false, true, vb::Variant(QStringLiteral("abcd"))},
        };
        for (const auto& c : casos) {
            // A copy, because varPAN_MEM trims the text it is handed.
            QString t = c.texto;
            // Length 4 and 2 decimals serve every case. The length cuts STR values, "abcdef" to
            // "abcd", but not the longer amounts.
            const vb::Variant v = SF::varPAN_MEM(t, c.tipo, 4, 2, QString(), c.puntoComa, c.signo);
            QVERIFY2(v == c.esperado, qPrintable(c.texto + u'/' + c.tipo + QStringLiteral(" -> ") + v.toStr()));
            // The caller's text comes back trimmed but not cut to the length.
            QCOMPARE(t, c.texto.trimmed());
        }
    }

    // The conversion replaces character by character, so the length stays the same. Tab, quotes,
    // brackets, bar and tilde become spaces, accented vowels become plain capitals, and ordinary
    // small letters are left alone.
    void textoHost() {
        QString t = QStringLiteral("a\tb\"c'd*e#f<g>h[i]|áéñç~ß÷");
        QVERIFY(screens::FuncionesBasicas::booConvertir_Cadena_HOST_Pantalla(t));
        QCOMPARE(t, QStringLiteral("a b c d e f<g>h i  AEÑC B/"));
        QString m = QStringLiteral("ab<c>*#");
        // With these flags the letters go to capitals and angle brackets to round ones, while *
        // and # survive, unlike in the call above.
        screens::FuncionesBasicas::booConvertir_Cadena_HOST(m, false, true, false, true);
        QCOMPARE(m, QStringLiteral("AB(C)*#"));
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class declared in a .cpp file needs
// its generated code in the same unit.
REGISTRAR_PRUEBA(TstFormatos)
#include "tst_formatos.moc"
