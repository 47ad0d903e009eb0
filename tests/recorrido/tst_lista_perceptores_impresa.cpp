// The payee list printed as the user prints it, in Spanish and in Basque: a
// withholder and its payees brought in through the import window (so a
// payee without a mark has none stored), the withholder list's payees
// command, the list's print button, "Sí" and the "PDF file" the user picks.
// The list prints on several pages, every payee once, in the list's order,
// with the error mark only on the payees the import marked, and the user is
// asked nothing and shown nothing else on the way.
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "Camino.h"
#include "FicheroImportacion.h"
#include "RegistroPruebas.h"
#include "controls/ctrlLista.h"
#include "forms/F_PERCEPTOR_LISTA.h"

using namespace Qt::StringLiterals;
using namespace pruebas;

namespace {

const QString kNif = u"A48000012"_s;
constexpr int kPerceptores = 150;
// Every tenth payee's NIF has a wrong check letter: the import marks it.
constexpr int kCadaMarcado = 10;

QString dni(int numero, bool correcto) {
    const QString letras = u"TRWAGMYFPDXBNJZSQVHLCKE"_s;
    return QString::number(numero) + letras[(numero + (correcto ? 0 : 1)) % 23];
}

struct Perceptor {
    QString nif, nombre;
    bool marcado;
};

std::vector<Perceptor> perceptores() {
    std::vector<Perceptor> r;
    for (int i = 0; i < kPerceptores; ++i) {
        const bool marcado = i % kCadaMarcado == kCadaMarcado - 1;
        r.push_back({dni(30000000 + i, !marcado), u"PERCEPTOR NUMERO %1"_s.arg(i, 4, 10, QChar(u'0')), marcado});
    }
    return r;
}

}  // namespace

class TstListaPerceptoresImpresa : public QObject {
    Q_OBJECT

private slots:
    void imprimir_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("pregunta");
        QTest::newRow("castellano") << u"C"_s << u"Va a imprimir los datos. ¿Está Vd. seguro?"_s;
        QTest::newRow("euskera") << u"E"_s << u"Datuak inprimatuko dituzu. Ziur al zaude?"_s;
    }
    void imprimir() {
        QFETCH(QString, idioma);
        QFETCH(QString, pregunta);
        Camino c;
        QVERIFY(c.arrancar(idioma));
        QVERIFY(presentadorGuardado());

        // The withholder and its payees from another program's file.
        testsupport::RetenedorImportado r;
        r.nif = kNif;
        r.nombre = u"TALLERES SA"_s;
        QStringList lineas{testsupport::lineaRetenedor(r)};
        for (const Perceptor& e : perceptores()) {
            testsupport::PerceptorImportado i;
            i.nifRet = kNif;
            i.nif = e.nif;
            i.nombre = e.nombre;
            i.integra = 100000;
            i.retencion = 15000;
            i.gastos = 6000;
            lineas << testsupport::lineaPerceptor(i);
        }
        const QString fichero = QDir(c.salida()).filePath(u"importar.txt"_s);
        QVERIFY(testsupport::escribirFicheroImportacion(fichero, lineas));
        QVERIFY(c.importar(fichero));
        QCOMPARE(consulta(u"SELECT COUNT(*), COUNT(MARCA) FROM PERCEPTOR"_s),
                 QStringList{u"%1|%2"_s.arg(kPerceptores).arg(kPerceptores / kCadaMarcado)});

        // Its payees, from the withholder list's command, and their list printed.
        auto* lista = c.listaRetenedoresNueva();
        QVERIFY(lista);
        Camino::seleccionarRetenedor(lista, kNif);
        pulsar(lista, u"Cmd"_s, 6);
        QCoreApplication::processEvents();
        auto* pantalla = enArea<forms::F_PERCEPTOR_LISTA>(c.mdi());
        QVERIFY(pantalla);
        QCOMPARE(pantalla->grdPerceptores()->lngNumRegistros(), kPerceptores);
        c.p->sink.clear();
        const QString pdf = QDir(c.salida()).filePath(u"perceptores.pdf"_s);
        c.p->sink.answer(ui::Answer::Yes);
        c.p->sink.answerFile(pdf);
        QTest::mouseClick(pantalla->grdPerceptores()->cmdImprimirLista(), Qt::LeftButton);
        QVERIFY2(c.guiones->inesperadas.isEmpty(), qPrintable(c.guiones->inesperadas.join(u'\n')));

        // One question, the file asked for, the user told where it went; no box.
        QVERIFY2(c.p->sink.count() == 1, qPrintable(c.p->cajas().join(u'\n')));
        QCOMPARE(c.p->sink.last().text, pregunta);
        QCOMPARE(c.p->sink.fileRequests().size(), size_t(1));
        QCOMPARE(c.p->sink.outputs().size(), size_t(1));
        QVERIFY(QFileInfo::exists(pdf));
        const QString copia = qEnvironmentVariable("TDQ_CAPTURAS");
        if (!copia.isEmpty()) {
            QFile::remove(QDir(copia).filePath(u"perceptores_"_s + idioma + u".pdf"_s));
            QFile::copy(pdf, QDir(copia).filePath(u"perceptores_"_s + idioma + u".pdf"_s));
            QVERIFY(c.mdi()->grab().save(QDir(copia).filePath(u"perceptores_"_s + idioma + u".png"_s)));
        }

        // Every payee once, numbered in the list's order (by NIF, which is
        // also the order of the names), each field read back.
        // Courier of 10 points: 6 points a character.
        QStringList paginas =
            ejecutar(u"pdftotext"_s, {u"-layout"_s, u"-fixed"_s, u"6"_s, pdf, u"-"_s}).split(u'\f');
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        QVERIFY2(paginas.size() > 1, qPrintable(paginas.join(u"\n----\n")));
        QVERIFY2(paginas[0].contains(kNif + u" - TALLERES SA"_s), qPrintable(paginas[0]));
        // Number, mark, then the shown columns: NIF (9), name (40), key (5)
        // and subkey (5), each after a blank.
        static const QRegularExpression fila(u"^\\s*(\\d+)\\.(.) (.{9}) (.*)$"_s);
        const std::vector<Perceptor> esperados = perceptores();
        int n = 0;
        for (const QString& pagina : paginas) {
            for (const QString& linea : pagina.split(u'\n')) {
                const auto m = fila.match(linea);
                if (!m.hasMatch()) continue;
                QVERIFY2(n < kPerceptores, qPrintable(linea));
                const Perceptor& e = esperados[size_t(n)];
                ++n;
                const QString resto = m.captured(4).leftJustified(52);
                QCOMPARE(m.captured(1).toInt(), n);
                QCOMPARE(m.captured(2), e.marcado ? u"@"_s : u" "_s);
                QCOMPARE(m.captured(3), e.nif);
                QCOMPARE(resto.mid(0, 40).trimmed(), e.nombre);
                QCOMPARE(resto.at(40), u' ');
                QCOMPARE(resto.mid(41, 5), u"  A  "_s);
                QCOMPARE(resto.mid(46).trimmed(), QString());  // key A has no subkey
            }
        }
        QCOMPARE(n, kPerceptores);
        pulsar(pantalla, u"Cmd"_s, 4);
        QCoreApplication::processEvents();
    }
};

REGISTRAR_PRUEBA(TstListaPerceptoresImpresa);
#include "tst_lista_perceptores_impresa.moc"
