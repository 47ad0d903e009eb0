// A large return on paper as the user files it, in Spanish and in Basque: a
// withholder and its 2,000 payees brought in through the import window, its
// summary typed, the return filed from the selection screen on the "PDF
// file" printer, through the real print module of a copy of the build's
// program folder. Its barcode data need more than the 8 symbols of one
// barcode page: the forms print without that page, the return is stamped as
// filed, and after the run the user is shown, in the program's language, a
// warning that names the return and says why.
#include <QComboBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include "Camino.h"
#include "FicheroImportacion.h"
#include "RegistroPruebas.h"
#include "clsgestorObjetos.h"
#include "import/F_IMPORTACION.h"
#include "model/clsPresentador.h"
#include "shell/QtMessageSink.h"

using namespace Qt::StringLiterals;
using namespace pruebas;

namespace {

const QString kNif = u"A48000012"_s;
const QString kNombre = u"TALLERES SA"_s;
constexpr int kPerceptores = 2000;
constexpr int kFilasPorHoja = 11;  // payees on one sheet of the payee list

// A valid DNI: the number and its check letter.
QString dni(int numero) {
    return QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}

}  // namespace

class TstDeclaracionGrande : public QObject {
    Q_OBJECT

    // The withholder and its payees in another program's file, through the
    // import window: each payee 1.000,00 with 150,00 withheld and 60,00 of
    // social security expenses.
    static void importar(Camino& c) {
        testsupport::RetenedorImportado r;
        r.nif = kNif;
        r.nombre = kNombre;
        QStringList lineas{testsupport::lineaRetenedor(r)};
        for (int i = 0; i < kPerceptores; ++i) {
            testsupport::PerceptorImportado e;
            e.nifRet = kNif;
            e.nif = dni(30000000 + i);
            e.nombre = u"PERCEPTOR NUMERO %1"_s.arg(i, 4, 10, QChar(u'0'));
            e.integra = 100000;
            e.retencion = 15000;
            e.gastos = 6000;
            lineas << testsupport::lineaPerceptor(e);
        }
        const QString fichero = QDir(c.salida()).filePath(u"importar.txt"_s);
        QVERIFY(testsupport::escribirFicheroImportacion(fichero, lineas));
        QVERIFY(c.importar(fichero));
        QCOMPARE(consulta(u"SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_RET = '"_s + kNif + u"'"_s),
                 QStringList{QString::number(kPerceptores)});
    }

private slots:
    void enPapel_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("impresora");  // the "PDF file" entry's caption
        QTest::addColumn<QString>("aviso");
        QTest::newRow("castellano")
            << u"C"_s << u"Archivo PDF"_s
            << u"No se ha podido generar la hoja de códigos de barras de la declaración porque sus datos son "
               u"demasiado grandes para una sola hoja de símbolos; la declaración se imprime sin ella: NIF: "
               u"A48000012 TALLERES SA"_s;
        QTest::newRow("euskera")
            << u"E"_s << u"PDF fitxategia"_s
            << u"Ezin izan da aitorpenaren barra-kodeen orria sortu haren datuak handiegiak baitira sinboloen "
               u"orri bakar baterako; aitorpena orri hori gabe inprimatzen da: NIF: A48000012 TALLERES SA"_s;
    }
    void enPapel() {
        QFETCH(QString, idioma);
        QFETCH(QString, impresora);
        QFETCH(QString, aviso);
        Camino c;
        QVERIFY(c.arrancar(idioma));
        QVERIFY(presentadorGuardado());
        importar(c);
        c.p->sink.clear();
        c.resumen(kNif, {{6, u"300000"_s}});

        // Filed on paper: one administration copy, no interested party's.
        const QString pdf = QDir(c.salida()).filePath(u"grande.pdf"_s);
        c.presentar(1, [&](filing::F_IMPRESORA& d) { c.opcionesEnPapel(d, u"0"_s, impresora, pdf); });
        QVERIFY2(c.guiones->inesperadas.isEmpty(), qPrintable(c.guiones->inesperadas.join(u'\n')));

        // The run ended well, with the warning that names the return.
        const QString errores = QString::fromLatin1(testsupport::readAll(c.p->carpeta.filePath(u"ZNVERR.TXT"_s)));
        QVERIFY2(!errores.contains(u"GRV"_s) && errores.contains(u"098  MEN"_s), qPrintable(errores));
        QVERIFY2(errores.contains(u"1029 AVI"_s), qPrintable(errores));
        // Stamped as filed on paper.
        const QString hoy = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        QCOMPARE(consulta(u"SELECT FECHA || '|' || DESTINO FROM RETENEDOR"_s), QStringList{hoy + u"|P"_s});
        // The user was shown the warning, whole, in the program's language,
        // in one box after the run; nothing else asked or warned.
        QCOMPARE(c.p->sink.count(), 1);
        const ui::MessageBox& caja = c.p->sink.last();
        QCOMPARE(caja.text, aviso);
        QCOMPARE(caja.icon, ui::Icon::Warning);
        QCOMPARE(caja.buttons, ui::Buttons::Ok);
        QCOMPARE(c.p->sink.outputs().size(), size_t(1));  // where the PDF and the disk copy are

        // The printed pages: the form, its payee list on 182 sheets, no
        // barcode page, the labels.
        QVERIFY(QFileInfo::exists(pdf));
        const QString copia = qEnvironmentVariable("TDQ_CAPTURAS");
        if (!copia.isEmpty()) {
            QFile::remove(QDir(copia).filePath(u"grande_"_s + idioma + u".pdf"_s));
            QFile::copy(pdf, QDir(copia).filePath(u"grande_"_s + idioma + u".pdf"_s));
        }
        QStringList paginas = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).split(u'\f');
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        const int hojas = (kPerceptores + kFilasPorHoja - 1) / kFilasPorHoja;
        QCOMPARE(paginas.size(), 1 + hojas + 1);
        QVERIFY2(paginas[0].contains(kNif) && paginas[0].contains(u"2.000.000,00"_s), qPrintable(paginas[0]));
        for (int h = 1; h <= hojas; ++h)
            QVERIFY2(paginas[h].contains(u"%1/%2 - Q7304"_s.arg(h).arg(hojas)), qPrintable(paginas[h]));
        QVERIFY2(paginas[hojas].contains(dni(30000000 + kPerceptores - 1)), qPrintable(paginas[hojas]));
        QVERIFY2(paginas[hojas + 1].contains(u"Banakoa / Individual"_s), qPrintable(paginas[hojas + 1]));

        // With TDQ_CAPTURAS set, the warning box as the program shows it, for
        // people to look at.
        if (!copia.isEmpty()) {
            QTimer::singleShot(300, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) {
                        m->grab().save(QDir(copia).filePath(u"grande_aviso_"_s + idioma + u".png"_s));
                        m->accept();
                    }
            });
            shell::QtMessageSink().show(caja);
        }
    }
};

REGISTRAR_PRUEBA(TstDeclaracionGrande);
#include "tst_declaracion_grande.moc"
