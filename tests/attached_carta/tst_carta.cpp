// A letter typed through its windows as a user types it, every box filled to
// the longest value it takes, the allegations and the documentation typed
// line by line with Enter, printed to a "PDF file" and read back with
// pdftotext: every value lies whole in its box of the page background, every
// typed line is printed once, and the annex sheets are counted right.
#include "CarpetaAdjuntos.h"
#include "F_ALEG_DOCU.h"
#include "F_IMPRESORA.h"
#include "F_PERSONAS.h"
#include "MostrarCarta.h"
#include "FondosSVG.h"
#include "FormularioCabecera.h"
#include "FormularioDocumento.h"
#include "Guion.h"
#include "PRINCIPAL.h"
#include "TestSupport.h"
#include "VentanasFormularios.h"
#include "clsRectificacion.h"
#include "clsRecurso.h"
#include "clsRequerimiento.h"
#include "controls/ctlTextBox.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace attached;
using pruebasda::Guion;

namespace {

const QString kNif = QStringLiteral("12345678Z");

struct Palabra {
    QString texto;
    QRectF caja;  // twips from the page's top-left corner
    int pagina;
};

// Every word of the PDF with its place (pdftotext -bbox).
std::vector<Palabra> Palabras(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<Palabra> r;
    int pagina = 0;
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++pagina;
            continue;
        }
        const double x0 = m.captured(1).toDouble() * 20, y0 = m.captured(2).toDouble() * 20;
        r.push_back({m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                     QRectF(x0, y0, m.captured(3).toDouble() * 20 - x0, m.captured(4).toDouble() * 20 - y0),
                     pagina});
    }
    return r;
}

QString TextoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The place of a value on a page: its words one after the other on one line.
std::optional<QRectF> Lugar(const std::vector<Palabra>& ps, int pagina, const QString& valor) {
    const QStringList partes = valor.split(u' ', Qt::SkipEmptyParts);
    for (size_t i = 0; i + partes.size() <= ps.size(); ++i) {
        QRectF caja = ps[i].caja;
        bool igual = true;
        for (qsizetype k = 0; igual && k < partes.size(); ++k) {
            const Palabra& p = ps[i + size_t(k)];
            igual = p.pagina == pagina && p.texto == partes[k] && qAbs(p.caja.top() - ps[i].caja.top()) < 20;
            caja = caja.united(p.caja);
        }
        if (igual) return caja;
    }
    return std::nullopt;
}

// A text longer than any box takes, told apart by its mark.
QString Largo(const QString& marca) {
    QString t = marca;
    for (int i = 0; t.size() < 120; ++i) t += QChar(u'A' + i % 26);
    return t;
}

void Pulsar(QPushButton* b) {
    QVERIFY(b && b->isEnabled());
    b->click();
}

// Types a text into a box as the keyboard does; gives what the box kept.
QString Teclear(controls::ctlTextBox* caja, const QString& texto) {
    caja->Txt()->setFocus();
    caja->Txt()->selectAll();
    QTest::keyClicks(caja->Txt(), texto);
    return caja->Text();
}

// Types lines into the text window, each ended with Enter but the last.
void TeclearLineas(QPlainTextEdit* memo, const QStringList& lineas) {
    memo->setFocus();
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QTest::keyClicks(memo, lineas[i]);
        if (i + 1 < lineas.size()) QTest::keyClick(memo, Qt::Key_Return);
    }
}

// The item with the longest text of a list, chosen.
QString ElegirMasLargo(QComboBox* c) {
    int mejor = 0;
    for (int i = 1; i < c->count(); ++i)
        if (c->itemText(i).size() > c->itemText(mejor).size()) mejor = i;
    c->setCurrentIndex(mejor);
    return c->currentText();
}

}  // namespace

class TstCarta : public QObject {
    Q_OBJECT

private:
    QTemporaryDir* dir_ = nullptr;
    testsupport::TempConfig* config_ = nullptr;
    ui::RecordingSink* sink_ = nullptr;
    ui::ScopedSink* scoped_ = nullptr;
    QString programa_, reglas_, usuario_;

private slots:
    void init() {
        dir_ = new QTemporaryDir;
        config_ = new testsupport::TempConfig;
        sink_ = new ui::RecordingSink;
        scoped_ = new ui::ScopedSink(*sink_);
        programa_ = dir_->path() + QStringLiteral("/programa");
        const testsupport::CarpetaAdjuntos c =
            testsupport::prepararCarpetaAdjuntos(programa_, dir_->path() + QStringLiteral("/trabajo"));
        reglas_ = c.reglas;
        usuario_ = c.usuario;
        platform::Folders::setProgram(programa_);
        InstalarVentanas();
    }
    void cleanup() {
        PRINCIPAL::LiberarGestores();
        platform::Folders::setProgram(QString());
        delete scoped_;
        delete sink_;
        delete config_;
        delete dir_;
    }

    void cartaConCadaCampoAlMaximo_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("idioma");
        QTest::newRow("requerimiento") << QStringLiteral("REQ") << QStringLiteral("C");
        QTest::newRow("rectificacion, en euskera") << QStringLiteral("REC") << QStringLiteral("E");
        QTest::newRow("recurso, en euskera") << QStringLiteral("REP") << QStringLiteral("E");
    }
    void cartaConCadaCampoAlMaximo() {
        QFETCH(QString, codigo);
        QFETCH(QString, idioma);
        const bool recurso = codigo == u"REP";
        const QString pdf = dir_->path() + QStringLiteral("/carta.pdf");
        sink_->answerFile(pdf);
        // What the boxes kept, and where it is printed: on the letter's page.
        QStringList valores;
        // 70 lines of allegations and 8 of documentation: the letter holds 10
        // and 6 (the appeal 6 and 3), an annex sheet 50.
        QStringList alegaciones, documentacion;
        for (int i = 1; i <= 70; ++i)
            alegaciones << QStringLiteral("LINEA %1 DE LAS ALEGACIONES").arg(i, 2, 10, QChar(u'0'));
        for (int i = 1; i <= 8; ++i)
            documentacion << QStringLiteral("DOCUMENTO %1 QUE SE APORTA").arg(i, 2, 10, QChar(u'0'));
        const int enCartaAleg = recurso ? 6 : 10, enCartaDocu = recurso ? 3 : 6;

        Guion g;
        auto cabecera = [&](FormularioCabecera* f) {
            // The organ comes from the organ list and is locked.
            valores << f->txt(0)->Text().trimmed();
            if (recurso) {
                f->chk(6)->setChecked(true);  // "Otros"
                valores << Teclear(f->txt(1), Largo(QStringLiteral("LIQ")))
                        << Teclear(f->txt(4), QStringLiteral("1234567890123456789012"));
            } else if (codigo == u"REQ") {
                valores << Teclear(f->txt(2), Largo(QStringLiteral("REQ")));
            }
            valores << ElegirMasLargo(f->cbo(0)) << ElegirMasLargo(f->cbo(2));
            Pulsar(f->cmd(0));
        };
        auto personas = [&](F_PERSONAS* f) {
            QCOMPARE(f->txt(4)->Text(), kNif);
            // The taxpayer's boxes and the representative's, in their tab order.
            const int contribuyente[] = {5, 6, 7, 24, 8, 25, 10, 11, 12, 13};
            const int representante[] = {15, 16, 17, 26, 18, 27, 20, 21, 22, 23};
            int n = 0;
            for (const int* cajas : {contribuyente, representante})
                for (int i = 0; i < 10; ++i) {
                    // The telephone takes digits only.
                    const bool telefono = cajas[i] == 12 || cajas[i] == 22;
                    const QString marca = QStringLiteral("C%1X").arg(++n, 2, 10, QChar(u'0'));
                    const QString v =
                        Teclear(f->txt(cajas[i]),
                                telefono ? QStringLiteral("9430%1").arg(n).repeated(6) : Largo(marca));
                    QVERIFY2(v.size() >= 3, qPrintable(v));
                    valores << v;
                }
            valores << Teclear(f->txt(9), QStringLiteral("48001"))
                    << Teclear(f->txt(19), QStringLiteral("20001"))
                    << Teclear(f->txt(14), QStringLiteral("87654321X"));
            if (recurso) {
                const char* cuenta[] = {"2100", "0418", "45", "0200051332"};
                for (int i = 0; i < 4; ++i) valores << Teclear(f->txt(i), QString::fromLatin1(cuenta[i]));
            }
            Pulsar(f->cmd(0));
        };
        auto texto = [&](const QStringList& lineas) {
            return [&, lineas](F_ALEG_DOCU* f) {
                TeclearLineas(f->txtMemo(), lineas);
                Pulsar(f->cmd(0));
            };
        };
        auto principal = [&](int paso) { return [paso](FormularioDocumento* f) { Pulsar(f->cmd(paso)); }; };
        g.en<FormularioDocumento>(principal(0));
        if (recurso) {
            g.en<F_PERSONAS>(personas);
            g.en<FormularioDocumento>(principal(1));
            g.en<FormularioCabecera>(cabecera);
        } else {
            g.en<FormularioCabecera>(cabecera);
            g.en<FormularioDocumento>(principal(1));
            g.en<F_PERSONAS>(personas);
        }
        g.en<FormularioDocumento>(principal(2));
        g.en<F_ALEG_DOCU>(texto(alegaciones));
        g.en<FormularioDocumento>(principal(3));
        g.en<F_ALEG_DOCU>(texto(documentacion));
        g.en<FormularioDocumento>([&](FormularioDocumento* f) { Pulsar(f->cmdImprimir()); });
        g.en<F_IMPRESORA>([&](F_IMPRESORA* f) {
            f->cboImpresoras()->setCurrentIndex(f->cboImpresoras()->count() - 1);
            f->txt(0)->setFocus();
            QTest::keyClicks(f->txt(0), Largo(QStringLiteral("LUGAR")));
            valores << f->txt(0)->text();
            f->txt(1)->setText(QStringLiteral("1"));
            Pulsar(f->cmd(0));
        });
        g.en<FormularioDocumento>([&](FormularioDocumento* f) { Pulsar(f->cmdSalir()); });
        g.empezar();

        pruebasda::mostrarCarta(codigo, idioma, reglas_, usuario_, kNif);
        QVERIFY2(g.completo(), qPrintable(QStringLiteral("waiting for ") + g.pendiente() + u'\n' +
                                          sink_->summary().join(u'\n')));
        QVERIFY2(QFile::exists(pdf), qPrintable(sink_->summary().join(u'\n')));
        if (qEnvironmentVariableIsSet("TDQ_GUARDAR_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TDQ_GUARDAR_PDF") + u'/' + codigo + u'_' + idioma +
                                 QStringLiteral(".pdf"));

        // Every value whole, on one line, inside a box of the letter's page.
        const auto ps = Palabras(pdf);
        const auto fondo = testsupport::FigurasFondo(
            programa_ + QStringLiteral("/_DA/_WMF/%1_%2.SVG")
                            .arg(codigo + QStringLiteral("01"),
                                 idioma == u"E" ? QStringLiteral("EUS") : QStringLiteral("CAS")));
        QVERIFY(!fondo.empty());
        for (const QString& v : valores) {
            const auto lugar = Lugar(ps, 1, v);
            QVERIFY2(lugar, qPrintable(QStringLiteral("not printed whole: ") + v));
            QVERIFY2(
                testsupport::CasillaFondo(fondo, *lugar),
                qPrintable(
                    QStringLiteral("outside its box: %1 at %2,%3").arg(v).arg(lugar->x()).arg(lugar->y())));
        }
        // The appeal's seventh act kind: its mark inside its own box.
        if (recurso) {
            const auto x = Lugar(ps, 1, QStringLiteral("X"));
            QVERIFY(x);
            const testsupport::FiguraFondo* casilla = testsupport::CasillaFondo(fondo, *x);
            QVERIFY(casilla);
            QCOMPARE(casilla->rect.width(), 260.0);
        }

        // Every typed line once, the first ones on the letter, the rest on
        // the annex sheets: two for the allegations, one for the documentation.
        const QString todo = TextoPdf(pdf);
        const QStringList paginas = todo.split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 1 + 2 + 1);
        for (qsizetype i = 0; i < alegaciones.size(); ++i) {
            QCOMPARE(todo.count(alegaciones[i]), 1);
            const int pagina = i < enCartaAleg ? 0 : (i < enCartaAleg + 50 ? 1 : 2);
            QVERIFY2(paginas[pagina].contains(alegaciones[i]), qPrintable(alegaciones[i]));
        }
        for (qsizetype i = 0; i < documentacion.size(); ++i) {
            QCOMPARE(todo.count(documentacion[i]), 1);
            QVERIFY2(paginas[i < enCartaDocu ? 0 : 3].contains(documentacion[i]),
                     qPrintable(documentacion[i]));
        }
        // The sheet counts, right above each list's first line.
        QVERIFY2(QRegularExpression(QStringLiteral("\\s2\\s*\\n\\s*LINEA 01 ")).match(paginas[0]).hasMatch(),
                 qPrintable(paginas[0]));
        QVERIFY2(
            QRegularExpression(QStringLiteral("\\s1\\s*\\n\\s*DOCUMENTO 01 ")).match(paginas[0]).hasMatch(),
            qPrintable(paginas[0]));
    }
};

QTEST_MAIN(TstCarta)
#include "tst_carta.moc"
