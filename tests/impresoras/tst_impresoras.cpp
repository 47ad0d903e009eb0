// Every printer list of both programs against a print scheduler of the
// test's own with two printers, Alfa and Zeta, Zeta the system's default:
// each list offers both and then the "PDF file" entry, and proposes Zeta
// unless it remembers another installed printer; a print goes to the queue
// of the entry chosen. With the printers gone, each list offers the "PDF
// file" entry alone.
#include "PlanificadorImpresion.h"

#include "CarpetaAdjuntos.h"
#include "F_ARBOL_ERRORES.h"
#include "F_INTERNET.h"
#include "F_MOSTRAR.h"
#include "PRINCIPAL.h"
#include "TestSupport.h"
#include "VentanasModales.h"
#include "attached/F_IMPRESORA.h"
#include "clsArbolErrores.h"
#include "clsGesMSG.h"
#include "clsRequerimiento.h"
#include "filing/F_IMPRESORA.h"
#include "frmCargarParametros.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "printfile/Impresoras.h"
#include "ui/MessageSink.h"
#include "ventanas/F_OPCIMP.h"

#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a printer list offers and which entry it proposes.
struct Lista {
    QStringList entradas;
    QString elegida;
};

Lista leer(const QComboBox& c) {
    Lista l;
    for (int i = 0; i < c.count(); ++i) l.entradas << c.itemText(i);
    l.elegida = c.currentText();
    return l;
}

void elegir(QComboBox& c, const QString& entrada) {
    if (!entrada.isEmpty()) c.setCurrentIndex(c.findText(entrada));
}

QString pdfATexto(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

void escribir(const QString& ruta, const QByteArray& texto) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
}

const QString kLineaVisor = u"Primera linea del visor"_s;
const QString kGrupoArbol = u"Retenedor: TALLERES ARGIA SL"_s;
const QString kTextoAyuda = u"Pagina de ayuda para imprimir"_s;

}  // namespace

class TstImpresoras : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::PlanificadorImpresion> planificador_;
    QTemporaryDir dir_;
    QTemporaryDir casa_;  // the home folder: no printer choice of the user's own
    testsupport::TempConfig config_;  // ZNV.INI of the print-options dialogs
    QString programa_;
    std::shared_ptr<jet::Database> reglas_;
    std::unique_ptr<attached::clsRequerimiento> carta_;
    ui::RecordingSink sink_;
    std::unique_ptr<ui::ScopedSink> ambito_;

    std::shared_ptr<printengine::clsGesMSG> mensajes(const QString& tabla, const QString& idioma) {
        auto m = std::make_shared<printengine::clsGesMSG>();
        m->setStrTabla(tabla);
        m->setStrIdioma(idioma);
        return m->booCargar(*reglas_) ? m : nullptr;
    }

    // The remembered printer of the print-options dialogs in ZNV.INI; none
    // when empty.
    void recordarEnZnvIni(const QString& impresora) {
        QFile::remove(config_.file(u"ZNV.INI"_s));
        if (!impresora.isEmpty())
            escribir(config_.file(u"ZNV.INI"_s), "[OPCIONES IMPRESION]\r\nImpresora=" + impresora.toLatin1() + "\r\n");
    }

    // Opens the window `ventana` in the language, lets it fill its printer
    // list with `recordada` as the printer it remembers or is given, then
    // hands the list to `accion` (which may choose and print) and closes
    // the window.
    void abrir(const QString& ventana, const QString& idioma, const QString& recordada,
               const std::function<void(QComboBox&, const std::function<void()>& imprimir)>& accion) {
        if (ventana == u"visor") {
            filing::F_MOSTRAR v(idioma);
            v.AddMensaje(kLineaVisor);
            v.EstiloTexto();
            v.Cargar();
            v.show();
            QVERIFY(v.cmd()->isEnabled());
            accion(*v.cboImpresoras(), [&] { v.Imprimir(); });
        } else if (ventana == u"arbol") {
            auto msg = mensajes(u"PRESENTACION_MENSAJES"_s, idioma);
            QVERIFY(msg);
            filing::clsArbolErrores a;
            a.strModelo = u"Q73"_s;
            a.AgregarGrupo(kGrupoArbol, u"K_1"_s, QString(), true, u"INFORMATIVO"_s);
            a.booAgregarError(u"K_1"_s, u"No se ha completado el resumen."_s, QString(), QString());
            bool mostrado = false;
            a.mostrarModal = [&](QDialog& d) {
                auto& v = static_cast<filing::F_ARBOL_ERRORES&>(d);
                mostrado = true;
                v.show();
                QVERIFY(v.cmdImprimir()->isEnabled());
                accion(*v.cboImpresoras(), [&] { v.Imprimir(); });
            };
            a.MostrarVentana(*msg, true);
            QVERIFY(mostrado);
        } else if (ventana == u"presentacion") {
            recordarEnZnvIni(recordada);
            filing::F_IMPRESORA d;
            d.strIdioma = idioma;
            d.Cargar();
            accion(*d.cboImpresoras, {});
        } else if (ventana == u"cartas") {
            recordarEnZnvIni(recordada);
            attached::F_IMPRESORA d;
            d.strIdioma = idioma;
            d.show();
            accion(*d.cboImpresoras(), {});
            d.reject();
        } else if (ventana == u"opciones") {
            printengine::F_OPCIMP d;
            d.objGestorMensajes = mensajes(u"MI_MENSAJES_PROIMP"_s, idioma);
            QVERIFY(d.objGestorMensajes);
            d.lngPaginaMin = 1;
            d.lngPaginaMax = 1;
            d.lngPaginaActual = 1;
            d.strImpresora = recordada;
            d.show();
            accion(*d.cboImpresoras(), {});
        } else if (ventana == u"parametros") {
            // The print module's dialog, with what ~FicPar.ini holds.
            const QString ini = QDir(programa_).filePath(u"~FicPar.ini"_s);
            QFile::remove(ini);
            if (!recordada.isEmpty())
                escribir(ini, "[Parametros]\r\nIMPRESORA=" + recordada.toLatin1() + "\r\n");
            auto plantilla = vb::Collection::create();
            auto fila = vb::Collection::create();
            fila->Add(u"IMPRESORA"_s, u"NOMBRE"_s);
            fila->Add(u"1"_s, u"SECUENCIA"_s);
            fila->Add(u"Parametros"_s, u"SECCION_INI"_s);
            fila->Add(u"IMPRESORA"_s, u"ENTRADA_INI"_s);
            fila->Add(u"$(PRINTER)"_s, u"VALOR_DEFECTO"_s);
            fila->Add(u"PRI"_s, u"TIPO_CONTROL_PANTALLA"_s);
            plantilla->Add(fila, u"IMPRESORA"_s);
            printsupport::frmCargarParametros d;
            QCOMPARE(d.strFicheroINI, ini);
            d.colPlantillaForm = plantilla;
            QVERIFY(d.booCrearControles());
            auto* cbo = qobject_cast<QComboBox*>(d.ctlEntrada(1));
            QVERIFY(cbo);
            accion(*cbo, {});
        } else if (ventana == u"ayuda") {
            // The help viewer asks for its printer in a list of its own when
            // its print button is pressed: the list is read there, and the
            // question answered with the entry chosen, or cancelled when
            // there is nothing to print.
            escribir(dir_.filePath(u"ayuda_C.HTML"_s),
                     ("<html><head><title>Ayuda</title></head><body><p>" + kTextoAyuda + "</p></body></html>").toUtf8());
            help::F_INTERNET v;
            v.strIdioma = idioma;
            v.strURL = dir_.filePath(u"ayuda_C.HTML"_s) + u"#"_s;
            v.show();
            struct Pregunta {
                bool activa = true;
                std::function<void(QInputDialog*)> responder;
            };
            auto pregunta = std::make_shared<Pregunta>();
            pregunta->responder = [&](QInputDialog* d) {
                auto* c = d->findChild<QComboBox*>();
                QVERIFY(c);
                bool imprimir = false;
                accion(*c, [&] { imprimir = true; });
                d->setTextValue(c->currentText());
                if (imprimir) d->accept();
                else d->reject();
            };
            // Once the button's work is done, a question that never came
            // is no longer waited for.
            testsupport::alAbrirse<QInputDialog>([pregunta](QInputDialog* d) {
                if (pregunta->activa) pregunta->responder(d);
            });
            v.ButtonClick(u"IMPRIMIR"_s);
            pregunta->activa = false;
        } else {
            QFAIL(qPrintable(u"no window "_s + ventana));
        }
    }

    QString pdf(const QString& ventana, const QString& idioma) const {
        return printengine::Impresoras::strEntradaPDF(ventana == u"parametros" ? u"C"_s : idioma);
    }

private slots:
    void initTestCase() {
        planificador_ = std::make_unique<testsupport::PlanificadorImpresion>();
        if (!planificador_->booIniciado())
            QSKIP(qPrintable(u"no print scheduler of the test's own: "_s + planificador_->strMotivo()));
        for (const QString& cola : {u"Alfa"_s, u"Zeta"_s}) QCOMPARE(planificador_->strAgregarCola(cola), QString());
        QCOMPARE(planificador_->strPredeterminada(u"Zeta"_s), QString());
        // Before anything asks for printers.
        qputenv("CUPS_SERVER", planificador_->strServidor().toLatin1());
        qputenv("HOME", QFile::encodeName(casa_.path()));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        if (QPrinterInfo::availablePrinterNames() != QStringList{u"Alfa"_s, u"Zeta"_s})
            QSKIP(qPrintable(u"the print support does not reach the scheduler: it lists "_s +
                             QPrinterInfo::availablePrinterNames().join(u", "_s)));
        QCOMPARE(QPrinterInfo::defaultPrinterName(), u"Zeta"_s);

        ambito_ = std::make_unique<ui::ScopedSink>(sink_);
        reglas_ = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
        QVERIFY(reglas_);
        // The letters' managers, which their print-options dialog takes its texts from.
        programa_ = dir_.filePath(u"programa"_s);
        const testsupport::CarpetaAdjuntos c = testsupport::prepararCarpetaAdjuntos(programa_, dir_.filePath(u"trabajo"_s));
        platform::Folders::setProgram(programa_);
        carta_ = std::make_unique<attached::clsRequerimiento>();
        carta_->strBDProgramaAyuda(c.reglas);
        carta_->strBDEscrituraPA(c.usuario);
        QVERIFY2(attached::PRINCIPAL::booInicializarEntorno(false, u"REQ"_s, u"C"_s, *carta_),
                 qPrintable(sink_.summary().join(u'\n')));
    }
    void cleanupTestCase() {
        attached::PRINCIPAL::LiberarGestores();
        platform::Folders::setProgram(QString());
    }
    void init() { sink_.clear(); }
    void cleanup() { QVERIFY2(sink_.count() == 0, qPrintable(sink_.summary().join(u'\n'))); }

    // Each list, in the language: what it offers and what it proposes, by
    // the printer it remembers or is given ("" none).
    void listas_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("recordada");
        QTest::addColumn<QString>("propuesta");
        for (const char* v : {"visor", "arbol", "ayuda"})
            for (const char* i : {"C", "E"})
                QTest::addRow("%s %s", v, i) << QString::fromLatin1(v) << QString::fromLatin1(i) << QString() << u"Zeta"_s;
        QTest::newRow("presentacion sin recordar") << u"presentacion"_s << u"C"_s << QString() << u"Zeta"_s;
        QTest::newRow("presentacion recordada") << u"presentacion"_s << u"E"_s << u"Alfa"_s << u"Alfa"_s;
        QTest::newRow("presentacion recordada no instalada") << u"presentacion"_s << u"C"_s << u"Beta"_s << u"Zeta"_s;
        QTest::newRow("cartas sin recordar") << u"cartas"_s << u"E"_s << QString() << u"Zeta"_s;
        QTest::newRow("cartas recordada") << u"cartas"_s << u"C"_s << u"Alfa"_s << u"Alfa"_s;
        QTest::newRow("cartas recordada no instalada") << u"cartas"_s << u"E"_s << u"Beta"_s << u"Zeta"_s;
        QTest::newRow("opciones sin dada") << u"opciones"_s << u"C"_s << QString() << u"Zeta"_s;
        QTest::newRow("opciones dada") << u"opciones"_s << u"E"_s << u" alfa "_s << u"Alfa"_s;
        QTest::newRow("opciones dada no instalada") << u"opciones"_s << u"C"_s << u"Beta"_s << u"Zeta"_s;
        QTest::newRow("parametros sin guardar") << u"parametros"_s << u"C"_s << QString() << u"Zeta"_s;
        QTest::newRow("parametros guardada") << u"parametros"_s << u"C"_s << u" alfa"_s << u"Alfa"_s;
        QTest::newRow("parametros guardada no instalada") << u"parametros"_s << u"C"_s << u"Beta"_s << u"Zeta"_s;
    }
    void listas() {
        QFETCH(QString, ventana);
        QFETCH(QString, idioma);
        QFETCH(QString, recordada);
        QFETCH(QString, propuesta);
        Lista l;
        abrir(ventana, idioma, recordada, [&](QComboBox& c, const std::function<void()>&) { l = leer(c); });
        QCOMPARE(l.entradas, (QStringList{u"Alfa"_s, u"Zeta"_s, pdf(ventana, idioma)}));
        QCOMPARE(l.elegida, propuesta);
    }

    // A print goes to the queue of the entry chosen, the one proposed or
    // another, and carries what the window prints.
    void imprimeEnLaElegida_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("elegida");
        QTest::addColumn<QString>("cola");
        QTest::addColumn<QString>("texto");
        QTest::newRow("visor, la propuesta") << u"visor"_s << u"C"_s << QString() << u"Zeta"_s << kLineaVisor;
        QTest::newRow("visor, otra") << u"visor"_s << u"E"_s << u"Alfa"_s << u"Alfa"_s << kLineaVisor;
        QTest::newRow("arbol, la propuesta") << u"arbol"_s << u"E"_s << QString() << u"Zeta"_s << kGrupoArbol;
        QTest::newRow("arbol, otra") << u"arbol"_s << u"C"_s << u"Alfa"_s << u"Alfa"_s << kGrupoArbol;
        QTest::newRow("ayuda, la propuesta") << u"ayuda"_s << u"C"_s << QString() << u"Zeta"_s << kTextoAyuda;
    }
    void imprimeEnLaElegida() {
        QFETCH(QString, ventana);
        QFETCH(QString, idioma);
        QFETCH(QString, elegida);
        QFETCH(QString, cola);
        QFETCH(QString, texto);
        const QString otra = cola == u"Zeta" ? u"Alfa"_s : u"Zeta"_s;
        const QList<int> antes = planificador_->lstTrabajos(cola), antesOtra = planificador_->lstTrabajos(otra);
        abrir(ventana, idioma, QString(), [&](QComboBox& c, const std::function<void()>& imprimir) {
            elegir(c, elegida);
            if (imprimir) imprimir();
        });
        const QList<int> despues = planificador_->lstTrabajos(cola);
        QCOMPARE(despues.size(), antes.size() + 1);
        QCOMPARE(planificador_->lstTrabajos(otra), antesOtra);
        const QString impreso = pdfATexto(planificador_->strDocumento(despues.last()));
        QVERIFY2(impreso.contains(texto), qPrintable(impreso));
    }

    // With no printer installed every list offers the "PDF file" entry
    // alone and proposes it; the help viewer asks for the file at once.
    void sinImpresoras_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("idioma");
        for (const char* v : {"visor", "arbol", "presentacion", "cartas", "opciones", "parametros", "ayuda"})
            QTest::addRow("%s", v) << QString::fromLatin1(v) << u"E"_s;
    }
    void sinImpresoras() {
        QFETCH(QString, ventana);
        QFETCH(QString, idioma);
        for (const QString& cola : {u"Alfa"_s, u"Zeta"_s}) QCOMPARE(planificador_->strQuitarCola(cola), QString());
        QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
        const bool ayuda = ventana == u"ayuda";
        if (ayuda) sink_.answerFile(QString());  // the PDF file's question, cancelled
        Lista l;
        abrir(ventana, idioma, QString(), [&](QComboBox& c, const std::function<void()>&) { l = leer(c); });
        for (const QString& cola : {u"Alfa"_s, u"Zeta"_s}) QCOMPARE(planificador_->strAgregarCola(cola), QString());
        QCOMPARE(planificador_->strPredeterminada(u"Zeta"_s), QString());
        if (ayuda) {
            QCOMPARE(l.entradas, QStringList());
            QCOMPARE(int(sink_.fileRequests().size()), 1);
            return;
        }
        QCOMPARE(l.entradas, QStringList{pdf(ventana, idioma)});
        QCOMPARE(l.elegida, pdf(ventana, idioma));
    }
};

QTEST_MAIN(TstImpresoras)
#include "tst_impresoras.moc"
