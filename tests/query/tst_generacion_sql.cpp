// The statement of a query screen's filters: the column list, one condition
// per filled box with its value bound, the readable text with the values
// written in, and the stored order.
#include "RegistroPruebas.h"
#include "controls/ctlTextBox.h"
#include "query/clsConsultas.h"
#include "shell/GlobalesPrograma.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The order of the strings is kept, since the filter rows are read by position.
vb::CollectionRef fila(const QStringList& valores) {
    auto f = vb::Collection::create();
    for (const QString& v : valores) f->Add(vb::Variant(v));
    return f;
}

// A screen with the filter boxes Txt 0..3 and 9 (9 has no selection row).
struct Pantalla {
    // Owns the text boxes created below through Qt's parent-child link, so the raw pointers in
    // cajas must not be deleted and are valid only as long as the form.
    QWidget form;
    std::map<int, controls::ctlTextBox*> cajas;
    Pantalla() {
        form.setObjectName(u"F_PRUEBA"_s);
        for (int i : {0, 1, 2, 3, 4, 5, 9}) {
            auto* c = new controls::ctlTextBox(&form);
            // Every box has the same object name; only the index property tells them apart, and it
            // ties a box to its selection row.
            c->setObjectName(u"Txt"_s);
            c->setProperty("index", i);
            cajas[i] = c;
        }
    }
};

// Fills the query with four output columns and six filters. EJERCICIO and FECHA are filtered but
// not output, so the conditions are not limited to the column list.
void definir(query::clsConsultas& c) {
    c.strConsultaDatos = u"VISTA"_s;
    for (const auto& n : {u"NIF"_s, u"NOMBRE"_s, u"IMPORTE"_s, u"OCULTA"_s})
        c.colCamposSalida->Add(vb::Variant(fila({n})));
    // By position: field, an empty string, value type, box index, another empty string, operator.
    // The index must match a box of Pantalla.
    const QStringList sel[] = {{u"NOMBRE"_s, u""_s, u"TXT"_s, u"0"_s, u""_s, u"LIKE"_s},
                               {u"IMPORTE"_s, u""_s, u"IMP"_s, u"1"_s, u""_s, u">="_s},
                               {u"IMPORTE"_s, u""_s, u"CUR4"_s, u"2"_s, u""_s, u"<="_s},
                               {u"EJERCICIO"_s, u""_s, u"NUM"_s, u"3"_s, u""_s, u"="_s},
                               {u"FECHA"_s, u""_s, u"FEC"_s, u"4"_s, u""_s, u"="_s},
                               {u"NIF"_s, u""_s, u"TXT"_s, u"5"_s, u""_s, u"="_s}};
    // The key comes from the box index, so the NOMBRE row is stored under K_0; two rows with the
    // same index would share a key.
    for (const auto& s : sel) c.colCamposSeleccion->Add(vb::Variant(fila(s)), u"K_"_s + s[3]);
}

// Joins the bound values in binding order, so one string checks both their content and their
// sequence. No parameters gives an empty string.
QString parametros(const jet::Params& p) {
    QStringList r;
    for (const auto& v : p) r << v.toStr();
    return r.join(u'|');
}

}  // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end, or the class will not link.
class TstGeneracionSQL : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with generar() by name and runs that slot once per row.
    void generar_data() {
        QTest::addColumn<QString>("cajas");   // "index=text;..."
        QTest::addColumn<QString>("orden");   // "CAMPO DIR;..."
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QString>("texto");
        const QString cabeza = u"SELECT [NIF], [NOMBRE], [IMPORTE], [OCULTA] FROM [VISTA]"_s;
        QTest::newRow("sin filtros") << "" << "" << cabeza << "" << cabeza;
        QTest::newRow("solo blancos") << "0=   ;1= " << "" << cabeza << "" << cabeza;
        QTest::newRow("caja sin campo de selección") << "9=ALGO" << "" << cabeza << "" << cabeza;
        QTest::newRow("like con apóstrofo")
            << "0=O'Neil" << "" << cabeza + u" WHERE [NOMBRE] LIKE ?"_s << "*O'Neil*"
            << cabeza + u" WHERE [NOMBRE] LIKE '*O''Neil*'"_s;
        // Each typed wildcard is bound inside brackets so that it matches literally, while the
        // outer asterisks stay active. The readable text keeps what was typed.
        QTest::newRow("like con comodines tecleados")
            << "0=50*#?[" << "" << cabeza + u" WHERE [NOMBRE] LIKE ?"_s << "*50[*][#][?][[]*"
            << cabeza + u" WHERE [NOMBRE] LIKE '*50*#?[*'"_s;
        QTest::newRow("texto con igual") << "5=A'1" << "" << cabeza + u" WHERE [NIF] = ?"_s << "A'1"
                                         << cabeza + u" WHERE [NIF] = 'A''1'"_s;
        // IMP takes the last two digits as decimals: 12345 becomes 123.45.
        QTest::newRow("importe con dos decimales implícitos")
            << "1=12345" << "" << cabeza + u" WHERE [IMPORTE] >= ?"_s << "123.45"
            << cabeza + u" WHERE [IMPORTE] >= 123.45"_s;
        // CUR4 reads the point as thousands separator and the comma as decimal mark. The bound
        // value is 1234.5, but the text shows four decimals.
        QTest::newRow("importe de pantalla")
            << "2=1.234,5" << "" << cabeza + u" WHERE [IMPORTE] <= ?"_s << "1234.5"
            << cabeza + u" WHERE [IMPORTE] <= 1234.5000"_s;
        QTest::newRow("número inicial") << "3=2011x" << "" << cabeza + u" WHERE [EJERCICIO] = ?"_s << "2011"
                                        << cabeza + u" WHERE [EJERCICIO] = 2011"_s;
        // Text without leading digits still yields a condition, comparing with 0, unlike a blank
        // box, which yields none.
        QTest::newRow("sin número") << "3=abc" << "" << cabeza + u" WHERE [EJERCICIO] = ?"_s << "0"
                                    << cabeza + u" WHERE [EJERCICIO] = 0"_s;
        QTest::newRow("fecha") << "4=01/02/2011" << "" << cabeza + u" WHERE [FECHA] = CDATE(?)"_s << "01/02/2011"
                               << cabeza + u" WHERE [FECHA] = CDATE('01/02/2011')"_s;
        // Box 3 is filled first, yet the condition of box 0 leads; the values must follow the same
        // order because the ? marks are positional.
        QTest::newRow("dos condiciones en orden de la pantalla")
            << "3=2010;0=GARCIA" << "" << cabeza + u" WHERE [NOMBRE] LIKE ? AND [EJERCICIO] = ?"_s << "*GARCIA*|2010"
            << cabeza + u" WHERE [NOMBRE] LIKE '*GARCIA*' AND [EJERCICIO] = 2010"_s;
        QTest::newRow("dos entradas de orden") << "" << "NOMBRE ASC;IMPORTE DESC"
                                               << cabeza + u" ORDER BY [NOMBRE] ASC, [IMPORTE] DESC"_s << ""
                                               << cabeza + u" ORDER BY [NOMBRE] ASC, [IMPORTE] DESC"_s;
        // Only NIF desc survives, with its direction in capitals. The others fail on an unknown
        // field, an unknown direction or both.
        QTest::newRow("orden ajeno a las columnas se descarta")
            << "" << "NOMBRE; DROP TABLE X ASC;NOMBRE SIDEWAYS;0 0;NIF desc"
            << cabeza + u" ORDER BY [NIF] DESC"_s << "" << cabeza + u" ORDER BY [NIF] DESC"_s;
        QTest::newRow("filtro y orden") << "5=X" << "OCULTA ASC" << cabeza + u" WHERE [NIF] = ? ORDER BY [OCULTA] ASC"_s
                                        << "X" << cabeza + u" WHERE [NIF] = 'X' ORDER BY [OCULTA] ASC"_s;
    }
    void generar() {
        QFETCH(QString, cajas);
        QFETCH(QString, orden);
        QFETCH(QString, sql);
        QFETCH(QString, valores);
        QFETCH(QString, texto);
        Pantalla p;
        query::clsConsultas c(shell::gPrograma());
        definir(c);
        for (const QString& par : cajas.split(u';', Qt::SkipEmptyParts)) {
            // Cuts at the first equals sign, so a value may contain others, but not a semicolon,
            // which separates the boxes.
            const int igual = int(par.indexOf(u'='));
            p.cajas.at(par.left(igual).toInt())->setText(par.mid(igual + 1));
        }
        for (const QString& e : orden.split(u';', Qt::SkipEmptyParts)) {
            // The last blank separates field from direction, so " DROP TABLE X ASC" gives the
            // field " DROP TABLE X". Without a blank the index is -1 and both parts receive the
            // whole entry.
            const int blanco = int(e.lastIndexOf(u' '));
            auto entrada = vb::Collection::create();
            entrada->Add(vb::Variant(e.left(blanco)), u"CAMPO"_s);
            entrada->Add(vb::Variant(e.mid(blanco + 1)), u"TIPO_ORDEN"_s);
            c.colOrden()->Add(vb::Variant(entrada));
        }
        query::ConsultaSQL consulta;
        QVERIFY(c.booGenerarConsulta(&p.form, consulta));
        QCOMPARE(consulta.strSQL, sql);
        QCOMPARE(parametros(consulta.parametros), valores);
        QCOMPARE(consulta.strTexto, texto);
    }
};

REGISTRAR_PRUEBA(TstGeneracionSQL);
#include "tst_generacion_sql.moc"
