// The letters' page backgrounds against their print definitions, in both
// languages: every printed value, at its full print width, lies inside a box
// of its page that nothing drawn later covers, and every list row, on the
// letter and on its annex sheets, lies between the page's rules.
#include "FondosSVG.h"
#include "TestSupport.h"
#include "jet/Database.h"

#include <gtest/gtest.h>

#include <QRectF>
#include <map>

namespace attachedtest {

namespace {

// One character of the printed values: the 8-point fixed-pitch face, in twips.
constexpr double kAnchoCaracter = 96;
// A value's line reaches from 10 to 171 twips below its place.
constexpr double kArriba = 10, kAbajo = 171;

using testsupport::FiguraFondo;

// What is wrong with a value's line on a page: no box holds it, or a filled
// figure drawn after its box, or a rule, crosses it. Empty when it is fine.
QString Fallo(const std::vector<FiguraFondo>& figuras, const QRectF& linea) {
    const FiguraFondo* casilla = testsupport::CasillaFondo(figuras, linea);
    if (!casilla) return QStringLiteral("in no box");
    const size_t i = size_t(casilla - figuras.data());
    for (size_t j = 0; j < figuras.size(); ++j)
        if (figuras[j].relleno && (j > i || figuras[j].raya) && figuras[j].rect.intersects(linea))
            return QStringLiteral("covered by the figure at %1,%2")
                .arg(figuras[j].rect.x())
                .arg(figuras[j].rect.y());
    return QString();
}

QRectF Linea(double x, double y, int caracteres) {
    return QRectF(x, y + kArriba, caracteres * kAnchoCaracter, kAbajo - kArriba);
}

}  // namespace

TEST(FondosDeLasCartas, CadaValorCabeEnUnaCasillaVisible) {
    auto db = jet::Database::open(testsupport::distFile(QStringLiteral("_DA/DAR11.MDB")), false, true);
    // The stored length of every property by its counter: the longest value the forms take.
    std::map<QString, int> longitudes;
    for (auto o = db->openRecordset(QStringLiteral("SELECT CONTADOR, NUM FROM OBJETOS")); !o.eof();
         o.moveNext())
        longitudes[o.text(0)] = o.text(1).toInt();
    int comprobados = 0;
    for (const char* idioma : {"CAS", "EUS"}) {
        auto paginas =
            db->openRecordset(QStringLiteral("SELECT ID_PAGINA FROM MI_DEFIMP_PAGINAS WHERE ANEXO = 'N'"));
        for (; !paginas.eof(); paginas.moveNext()) {
            const QString pagina = paginas.text(0);
            const auto figuras = testsupport::FigurasFondo(testsupport::distFile(
                QStringLiteral("_DA/_WMF/%1_%2.SVG").arg(pagina, QLatin1String(idioma))));
            // Single values, and the total fields of the lists.
            auto campos = db->openRecordset(
                QStringLiteral("SELECT PX, PY, NUM, CONTADORPARTIDA FROM MI_DEFIMP_CAMPOS "
                               "WHERE ID_PAGINA = '%1' AND (LST_TIPO IS NULL OR LST_TIPO <> "
                               "'DETALLE')")
                    .arg(pagina));
            for (; !campos.eof(); campos.moveNext(), ++comprobados) {
                // A value prints whole: its print width takes the longest the form stores.
                if (const auto l = longitudes.find(campos.text(3)); l != longitudes.end()) {
                    EXPECT_GE(campos.text(2).toInt(), l->second)
                        << pagina.toStdString() << " counter " << campos.text(3).toStdString();
                }
                const QRectF linea =
                    Linea(campos.text(0).toDouble(), campos.text(1).toDouble(), campos.text(2).toInt());
                EXPECT_EQ(Fallo(figuras, linea).toStdString(), "")
                    << pagina.toStdString() << '_' << idioma << " counter " << campos.text(3).toStdString();
            }
            // Every row of every list, on the letter and on its annex sheet.
            auto listas = db->openRecordset(
                QStringLiteral(
                    "SELECT c.PX, c.PY, c.NUM, l.NUM_LINEAS, l.SALTO, l.ID_PAGINA_ADICIONAL, l.ADI_PX, "
                    "l.ADI_PY, l.ADI_NUM_LINEAS, l.ID_LISTA FROM MI_DEFIMP_CAMPOS c INNER JOIN "
                    "MI_DEFIMP_LISTAS l ON c.ID_PAGINA = l.ID_PAGINA AND c.LST_ID = l.ID_LISTA WHERE "
                    "c.ID_PAGINA = '%1' AND c.LST_TIPO = 'DETALLE'")
                    .arg(pagina));
            for (; !listas.eof(); listas.moveNext()) {
                const int ancho = listas.text(2).toInt();
                const double salto = listas.text(4).toDouble();
                const QString anexo = listas.text(5);
                const auto figurasAnexo = testsupport::FigurasFondo(testsupport::distFile(
                    QStringLiteral("_DA/_WMF/%1_%2.SVG").arg(anexo, QLatin1String(idioma))));
                struct Lista {
                    const std::vector<FiguraFondo>* figuras;
                    QString pagina;
                    double x, y;
                    int filas;
                };
                const Lista enPaginas[] = {
                    {&figuras, pagina, listas.text(0).toDouble(), listas.text(1).toDouble(),
                     listas.text(3).toInt()},
                    {&figurasAnexo, anexo, listas.text(6).toDouble(), listas.text(7).toDouble(),
                     listas.text(8).toInt()},
                };
                for (const Lista& l : enPaginas) {
                    ASSERT_GT(l.filas, 0);
                    for (int i = 0; i < l.filas; ++i, ++comprobados)
                        EXPECT_EQ(Fallo(*l.figuras, Linea(l.x, l.y + i * salto, ancho)).toStdString(), "")
                            << l.pagina.toStdString() << '_' << idioma << " list "
                            << listas.text(9).toStdString() << " row " << i + 1;
                }
            }
        }
    }
    // Three letters of some thirty values each, two lists of up to 60 rows.
    EXPECT_GT(comprobados, 500);
}

}  // namespace attachedtest
