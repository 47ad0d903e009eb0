// A return whose payees are all in error, filed from the selection screen in
// Spanish and in Basque: more payees than the error tree's cap lets in. The
// tree shows the withholder, its payees group and the payees whose errors it
// took, no empty group, each error line whole at the window's size; every
// payee's error mark is stored; nothing is filed or stamped.
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "Camino.h"
#include "F_ARBOL_ERRORES.h"
#include "RegistroPruebas.h"
#include "clsgestorObjetos.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"

using namespace Qt::StringLiterals;
using namespace pruebas;

namespace {

const QString kNif = u"A48000012"_s;
const QString kNombre = u"TALLERES SA"_s;
constexpr int kPerceptores = 550;

QString dni(int numero) {
    return QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}


}  // namespace

class TstPerceptoresErroneos : public QObject {
    Q_OBJECT

    // The withholder and its payees as the user left them through the data
    // model: each payee with a key that does not exist.
    static void datos(const vb::CollectionRef& pre) {
        auto& g = shell::gPrograma();
        auto ret = objeto(u"RETENEDOR"_s, {{u"NIF"_s, kNif},
                                           {u"NOMBRE"_s, kNombre},
                                           {u"TIPO_CONTACTO"_s, u"P"_s},
                                           {u"NOM_CONTACTO"_s, u"ANA PEREZ"_s},
                                           {u"TEL_CONTACTO"_s, u"943000000"_s}});
        model::clsRetenedor(g).Calcular(*pre, *ret);
        vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
        QVERIFY(model::clsRetenedor(g).booMEM_BAS(gr, true, u"C"_s, false));
        model::clsPerceptor perceptor(g);
        for (int i = 0; i < kPerceptores; ++i) {
            auto per = objeto(u"PERCEPTOR"_s, {{u"NIF"_s, dni(30000000 + i)},
                                               {u"NOMBRE"_s, u"PERCEPTOR NUMERO %1"_s.arg(i, 4, 10, QChar(u'0'))},
                                               {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                               {u"PROVINCIA_COD"_s, u"20"_s},
                                               {u"CLAVE_PER"_s, u"Z"_s},
                                               {u"IMP_PERC_INT"_s, vb::Currency::parse(u"1000"_s)},
                                               {u"RETEN_PRACT"_s, vb::Currency::parse(u"150"_s)}});
            perceptor.Calcular(*per, *ret);
            vb::Collection gpe = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
            QVERIFY(perceptor.booMEM_BAS(gpe, true, u"C"_s, false, false));
        }
    }

private slots:
    void arbolYMarcas_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << u"C"_s;
        QTest::newRow("euskera") << u"E"_s;
    }
    void arbolYMarcas() {
        QFETCH(QString, idioma);
        Camino c;
        QVERIFY(c.arrancar(idioma));
        const vb::CollectionRef pre = presentadorGuardado();
        QVERIFY(pre);
        datos(pre);
        c.resumen(kNif, {{6, u"97500"_s}});
        c.p->sink.clear();

        QStringList grupos, lineas;
        int cortadas = 0;
        bool barra = false;
        c.guiones->Cuando<filing::F_ARBOL_ERRORES>([&](filing::F_ARBOL_ERRORES& f) {
            QTreeWidget* t = f.Arbol();
            for (QTreeWidgetItemIterator it(t); *it; ++it) {
                const QModelIndex i = t->indexFromItem(*it);
                if (t->visualRect(i).width() < t->sizeHintForIndex(i).width()) ++cortadas;
                ((*it)->childCount() > 0 ? grupos : lineas) << (*it)->text(0);
            }
            barra = t->horizontalScrollBar()->maximum() > 0;
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        c.presentar(2, [&](filing::F_IMPRESORA& d) {
            d.cboImpresoras->setFocus();
            QTest::keyClick(d.cboImpresoras, Qt::Key_End);
            c.p->sink.answerFile(QDir(c.salida()).filePath(u"hoja.pdf"_s));
            QTest::mouseClick(d.Cmd[0], Qt::LeftButton);
        });
        QVERIFY2(c.guiones->inesperadas.isEmpty(), qPrintable(c.guiones->inesperadas.join(u'\n')));

        // The withholder, its payees group and the 500 payees the cap let in,
        // each with its error line; no payee group without one.
        QCOMPARE(grupos.size(), 2 + 500);
        QVERIFY2(grupos[0].contains(kNombre), qPrintable(grupos[0]));
        for (int i = 0; i < 500; ++i)
            QVERIFY2(grupos[2 + i].endsWith(u"PERCEPTOR NUMERO %1"_s.arg(i, 4, 10, QChar(u'0'))),
                     qPrintable(grupos[2 + i]));
        QCOMPARE(lineas.size(), 500);
        QCOMPARE(cortadas, 0);
        QVERIFY(barra);
        // Every payee marked, none filed or stamped.
        QCOMPARE(consulta(u"SELECT COUNT(*) FROM PERCEPTOR WHERE MARCA = '@'"_s),
                 QStringList{QString::number(kPerceptores)});
        QCOMPARE(consulta(u"SELECT IFNULL(FECHA, '') || '|' || IFNULL(DESTINO, '') FROM RETENEDOR"_s),
                 QStringList{u"|-"_s});  // as saved
        QVERIFY2(c.p->sink.count() == 0, qPrintable(c.p->cajas().join(u'\n')));
    }
};

REGISTRAR_PRUEBA(TstPerceptoresErroneos);
#include "tst_perceptores_erroneos.moc"
