// The selection screen of the filing manager, offscreen, on a user database
// of three withholders: the list and its filter boxes and sort order, the
// order of a run (validate, then file, then the online offer), the controls
// disabled during a run and given back after it, the personal settings kept
// in the INI, the printed list, and the sort dialog.
#include "F_ORDEN.h"
#include "TextosCortados.h"
#include "F_PORDALIA.h"
#include "F_SELECCION.h"
#include "Pruebas.h"
#include "TestSupport.h"
#include "clsCampoConsulta.h"
#include "clsComboConsulta.h"
#include "clsGesPresentacion.h"
#include "jet/Database.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using filing::F_SELECCION;
using filing::clsGesPresentacion;

namespace {

const QString kCaption = u"Presentación de declaraciones"_s;

// The caller's presentation object: records the calls and answers as told.
class PresentacionGrabadora : public filing::IObjetoPresentacion {
public:
    QStringList llamadas;
    bool valida = true;
    bool hecha = true;
    bool refrescar = false;
    QString error = u"No ha seleccionado ninguna declaración."_s;
    std::function<void()> durante;  // runs inside the filing run

    static QString nifs(const vb::Collection& d) {
        QStringList r;
        for (const auto& e : d.entries()) r << e.value.asCollection()->Text(u"NIF"_s);
        return r.join(u',');
    }
    bool booValidarSeleccion(const vb::Collection& d, const QString& t, vb::Collection& errores) override {
        llamadas << u"validar "_s + t + u' ' + nifs(d);
        if (!valida) errores.Add(error);
        return valida;
    }
    bool booRealizarPresentacion(const vb::Collection& d, const QString& t, bool& refresco,
                                 clsGesPresentacion* g) override {
        llamadas << u"realizar "_s + t + u' ' + nifs(d) + (g ? u""_s : u" sin gestor"_s);
        if (durante) durante();
        refresco = refrescar;
        return hecha;
    }
};

QStringList filas(const QTreeWidget* t, int columna) {
    QStringList r;
    for (int i = 0; i < t->topLevelItemCount(); ++i) r << t->topLevelItem(i)->text(columna).trimmed();
    return r;
}

QString pdfATexto(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers No to the online filing offer whenever it shows while active,
// counting the offers; the check runs whenever events are processed.
class Contestador {
public:
    int vistas = 0;
    void empezar() {
        activo_ = true;
        programar();
    }
    void parar() { activo_ = false; }
    ~Contestador() { parar(); }

private:
    void programar() {
        QTimer::singleShot(0, qApp, [this, vivo = std::weak_ptr<int>(vivo_)] {
            if (vivo.expired() || !activo_) return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = dynamic_cast<filing::F_PORDALIA*>(w); p && p->isVisible()) {
                    ++vistas;
                    p->cmd[1]->click();
                }
            programar();
        });
    }
    bool activo_ = false;
    std::shared_ptr<int> vivo_ = std::make_shared<int>(0);
};

// Runs the checks on the open screen; the screen is unloaded afterwards
// whatever they did, so a failed check never leaves the test waiting.
void enPantalla(clsGesPresentacion& g, std::function<void(F_SELECCION&)> comprobar) {
    g.alMostrarSeleccion = [comprobar](F_SELECCION& f) {
        comprobar(f);
        if (f.booActivo) f.Descargar();
    };
}

}  // namespace

class PruebasSeleccion : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testsupport::TempConfig> cfg;
    QString bd;
    QString ini;

    // A filing manager loaded as the main program loads it.
    std::unique_ptr<clsGesPresentacion> gestor(const QString& idioma = u"C"_s) {
        auto g = std::make_unique<clsGesPresentacion>();
        g->strIdioma = idioma;
        g->strModelo = u"Q73"_s;
        g->strBD = bd;
        g->strCaption = kCaption;
        g->strConsulta = u"LST03"_s;
        g->strFicConfiguracion = ini;
        g->mostrarModal = [](QDialog&) {};
        if (!g->booCargarConfiguracion(testsupport::distFile(u"TDQ73R11.MDB"_s))) return nullptr;
        return g;
    }

private slots:
    void init() {
        cfg = std::make_unique<testsupport::TempConfig>();
        bd = testsupport::copyDist(u"TDQ73W11.MDB"_s, cfg->path());
        ini = cfg->file(u"TDQ73_2011.INI"_s);
        auto db = jet::Database::open(bd, false, false);
        QVERIFY(db);
        struct Fila {
            const char *nif, *nombre, *tipo, *destino, *fecha, *total;
        };
        for (const Fila& f : {Fila{"B12345674", "TALLERES BETA SL", "C", "", "", "1234.5"},
                              Fila{"A13585625", "ALFA MONTAJES SA", "", "", "", "150"},
                              Fila{"Q2000000J", "ZETA COOPERATIVA", "", "I", "05/03/2012", "0"}}) {
            db->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"_s,
                        {vb::Variant(QString::fromLatin1(f.nif)), vb::Variant(QString::fromLatin1(f.nombre))});
            db->execute(u"INSERT INTO RETENEDOR (NIF, EJERCICIO, TIPO, DESTINO, FECHA, TOTAL) VALUES (?, 2011, ?, ?, ?, ?)"_s,
                        {vb::Variant(QString::fromLatin1(f.nif)), vb::Variant(QString::fromLatin1(f.tipo)),
                         vb::Variant(QString::fromLatin1(f.destino)), vb::Variant(QString::fromLatin1(f.fecha)),
                         vb::Variant(QString::fromLatin1(f.total))});
        }
    }
    void cleanup() { cfg.reset(); }

    void configuracion() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor();
        QVERIFY2(g, qPrintable(sink.summary().join(u'\n')));
        QCOMPARE(g->colCampos->Count(), 11);
        QCOMPARE(g->colCombos->Count(), 2);
        QCOMPARE(g->colOrden->Keys(), QStringList{u"NOMBRE"_s});
        QCOMPARE(g->strListaOrdenacion(), u"Nombre o razón social"_s);
        QCOMPARE(g->strSQL_SELECT(),
                 u"SELECT NIF,NOMBRE,EJERCICIO,TIPO_DEC,TIPO_CAS,PERCEPTORES,TOTAL,PRESENTADA,ESTADO_CAS,FECHA,"
                 "SOPORTE_CAS FROM LST03 ORDER BY NOMBRE"_s);
        // The all-entry, then the distinct codes in code order.
        auto estado = g->colCombos->Item(u"ESTADO"_s).asObjectOf<filing::clsComboConsulta>();
        QCOMPARE(estado->colValores->Count(), 3);
        QVERIFY(estado->colValores->Sub(1)->isEmpty());
        QCOMPARE(estado->colValores->Sub(2)->Text(u"ESTADO_CAS"_s), u"Pendiente"_s);
        QVERIFY(g->booCargarDeclaraciones());
        QCOMPARE(g->colDeclaraciones->Count(), 3);
        // Amounts in their screen form.
        QCOMPARE(g->colDeclaraciones->Sub(1)->Text(u"TOTAL"_s), u"150,00"_s);
        QCOMPARE(g->colDeclaraciones->Sub(2)->Text(u"TOTAL"_s), u"1.234,50"_s);
        QCOMPARE(sink.count(), 0);
    }

    // The whole screen in one language: list, filters, a run in order, the
    // controls during and after it, a refusal to close, screenshots.
    // The filing status of a return as its row's destination and date hold
    // it: none yet (empty, or "-" as a new or carried-over withholder has it),
    // printed forms or the internet file with the run's date.
    void estadoPorDestino_data() {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("presentada");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("estadoEus");
        QTest::addColumn<QString>("soporte");
        QTest::addColumn<QString>("fecha");
        const QString fecha = u"05/03/2012"_s;
        QTest::newRow("vacio") << u""_s << u"N"_s << u"Pendiente"_s << u"Aurkeztu gabe"_s << u""_s << QString();
        QTest::newRow("guion") << u"-"_s << u"N"_s << u"Pendiente"_s << u"Aurkeztu gabe"_s << u""_s << QString();
        QTest::newRow("papel") << u"P"_s << u"S"_s << u"Presentada"_s << u"Aurkeztua"_s << u"Papel"_s << fecha;
        QTest::newRow("internet") << u"I"_s << u"S"_s << u"Presentada"_s << u"Aurkeztua"_s << u"Internet"_s
                                  << fecha;
        // A destination without the run's date is no stamp of a filing.
        QTest::newRow("papel sin fecha") << u"P"_s << u"N"_s << u"Pendiente"_s << u"Aurkeztu gabe"_s << u"Papel"_s
                                         << QString();
    }
    void estadoPorDestino() {
        QFETCH(QString, destino);
        QFETCH(QString, presentada);
        QFETCH(QString, estado);
        QFETCH(QString, estadoEus);
        QFETCH(QString, soporte);
        QFETCH(QString, fecha);
        auto db = jet::Database::open(bd, false, false);
        QVERIFY(db);
        db->execute(u"UPDATE RETENEDOR SET DESTINO = ?, FECHA = ? WHERE NIF = 'A13585625'"_s,
                    {vb::Variant(destino), fecha.isEmpty() ? vb::Variant::null() : vb::Variant(fecha)});
        auto r = db->openRecordset(
            u"SELECT PRESENTADA, ESTADO_CAS, ESTADO_EUS, SOPORTE_CAS FROM LST03 WHERE NIF = 'A13585625'"_s);
        QVERIFY(!r.eof());
        QCOMPARE(r.text(0), presentada);
        QCOMPARE(r.text(1), estado);
        QCOMPARE(r.text(2), estadoEus);
        QCOMPARE(r.text(3), soporte);
    }

    void pantalla_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("pendiente");
        QTest::addColumn<QString>("complementaria");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("castellano") << u"C"_s << u"Pendiente"_s << u"Complementaria"_s << u"Nombre o razón social"_s;
        QTest::newRow("euskera") << u"E"_s << u"Aurkeztu gabe"_s << u"Osagarria"_s << u"Izena edo sozietatearen izena"_s;
    }
    void pantalla() {
        QFETCH(QString, idioma);
        QFETCH(QString, pendiente);
        QFETCH(QString, complementaria);
        QFETCH(QString, titulo);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor(idioma);
        QVERIFY(g);
        auto pre = std::make_shared<PresentacionGrabadora>();
        g->objPresentacion = pre;
        bool visto = false;
        enPantalla(*g, [&](F_SELECCION& f) {
            visto = true;
            QCOMPARE(g->frmSeleccion.get(), &f);
            QVERIFY(f.isVisible());
            QCOMPARE(f.windowTitle(), kCaption);
            QTreeWidget* lista = f.lstPresentacion;
            QCOMPARE(lista->headerItem()->text(1), titulo);
            QCOMPARE(filas(lista, 1),
                     (QStringList{u"ALFA MONTAJES SA"_s, u"TALLERES BETA SL"_s, u"ZETA COOPERATIVA"_s}));
            QVERIFY(!lista->isSortingEnabled());
            QVERIFY(f.cmd[1]->isEnabled() && f.cmd[2]->isEnabled() && f.cmd[2]->isVisible());
            QVERIFY(!f.cmd[3]->isVisible());
            QCOMPARE(int(f.cboSeleccion.size()), 2);
            QVERIFY(f.cboSeleccion[1]->x() > f.cboSeleccion[0]->x() + f.cboSeleccion[0]->width());
            QVERIFY(f.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_SELECCION_") + idioma + u".png"_s));

            // Filters: pending returns, then pending complementary ones.
            f.cboSeleccion[0]->setCurrentIndex(f.cboSeleccion[0]->findText(pendiente));
            f.cboSeleccion_Click(0);
            QCOMPARE(filas(lista, 0), (QStringList{u"A13585625"_s, u"B12345674"_s}));
            f.cboSeleccion[1]->setCurrentIndex(f.cboSeleccion[1]->findText(complementaria));
            f.cboSeleccion_Click(1);
            QCOMPARE(filas(lista, 0), QStringList{u"B12345674"_s});
            f.cboSeleccion[1]->setCurrentIndex(0);  // (TODOS)
            f.cboSeleccion_Click(1);
            QCOMPARE(lista->topLevelItemCount(), 2);

            // An internet run of the two rows: validate, file, then the offer;
            // during the run every control is off and the window stays open.
            lista->topLevelItem(0)->setSelected(true);
            lista->topLevelItem(1)->setSelected(true);
            pre->durante = [&] {
                QVERIFY(!f.cmd[4]->isEnabled());
                QVERIFY(!f.cmd[0]->isEnabled());
                QVERIFY(!f.lstPresentacion->isEnabled());
                QVERIFY(!f.cboSeleccion[0]->isEnabled());
                QVERIFY(!f.cmdSelAll->isEnabled());
                f.close();
                QVERIFY(f.booActivo);
                QVERIFY(f.isVisible());
            };
            Contestador ofertas;
            ofertas.empezar();
            f.cmd_Click(2);
            ofertas.parar();
            QCOMPARE(pre->llamadas,
                     (QStringList{u"validar I A13585625,B12345674"_s, u"realizar I A13585625,B12345674"_s}));
            QCOMPARE(ofertas.vistas, 1);
            QVERIFY(f.cmd[4]->isEnabled() && f.cmd[0]->isEnabled() && f.lstPresentacion->isEnabled());
            QVERIFY(f.cmd[1]->isEnabled() && f.cboSeleccion[0]->isEnabled());

            // A print run makes no offer; a refused selection stops before the run.
            pre->llamadas.clear();
            pre->durante = nullptr;
            ofertas.empezar();
            f.cmd_Click(1);
            ofertas.parar();
            QCOMPARE(ofertas.vistas, 1);
            QCOMPARE(pre->llamadas.size(), 2);
            QCOMPARE(pre->llamadas.last(), u"realizar P A13585625,B12345674"_s);
            pre->llamadas.clear();
            pre->valida = false;
            f.cmd_Click(1);
            QCOMPARE(pre->llamadas, QStringList{u"validar P A13585625,B12345674"_s});
            QCOMPARE(sink.count(), 1);
            QCOMPARE(sink.last().text, pre->error);
            QCOMPARE(sink.last().shownTitle(), kCaption);
            QVERIFY(f.cmd[1]->isEnabled());

            // A failed run that changed stored data still refreshes the list
            // and its boxes; the reload leaves nothing selected.
            pre->valida = true;
            pre->hecha = false;
            pre->refrescar = true;
            pre->durante = [&] {
                auto db = jet::Database::open(bd, false, false);
                db->execute(u"UPDATE RETENEDOR SET DESTINO = 'P', FECHA = '05/03/2012' WHERE NIF = 'A13585625'"_s);
            };
            ofertas.empezar();
            f.cmd_Click(2);
            ofertas.parar();
            QCOMPARE(ofertas.vistas, 1);
            QCOMPARE(filas(lista, 0), QStringList{u"B12345674"_s});
            QVERIFY(lista->selectedItems().isEmpty());
            QVERIFY(f.isVisible());
            f.cmd_Click(4);
            QVERIFY(!f.booActivo);
        });
        QVERIFY(g->booMostrarPantallaSeleccion());
        QVERIFY(visto);
        QCOMPARE(sink.count(), 1);
        g->Cerrar();
    }

    // Filters and sort order come back in the next run from the INI; only
    // the sort columns of the last save are read.
    void configuracionPersonal() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        {
            auto g = gestor();
            QVERIFY(g);
            g->colOrden->Clear();
            for (const QString& c : {u"EJERCICIO"_s, u"NIF"_s, u"FECHA"_s}) g->colOrden->Add(g->colCampos->Item(c), c);
            g->Cerrar();
        }
        {
            auto g = gestor();
            QVERIFY(g);
            QCOMPARE(g->colOrden->Keys(), (QStringList{u"EJERCICIO"_s, u"NIF"_s, u"FECHA"_s}));
            g->colOrden->Remove(3);
            g->colOrden->Remove(1);
            g->colCampos->Item(u"PRESENTADA"_s).asObjectOf<filing::clsCampoConsulta>()->strValorSeleccion = u"N"_s;
            g->Cerrar();
            g->Cerrar();  // a second close saves nothing more
        }
        QVERIFY(QString::fromLatin1(testsupport::readAll(ini)).contains(u"Campo Ordenacion 3=FECHA"_s));
        auto g = gestor();
        QVERIFY(g);
        QCOMPARE(g->colOrden->Keys(), QStringList{u"NIF"_s});
        QVERIFY(g->booCargarDeclaraciones());
        QCOMPARE(g->colDeclaraciones->Count(), 2);
        QCOMPARE(g->colDeclaraciones->Sub(1)->Text(u"NIF"_s), u"A13585625"_s);
        QCOMPARE(sink.count(), 0);
    }

    // Each close saves the list's column widths as they were given: the
    // user narrows every column, and four openings later the widths read
    // back as saved, the last column (stretched to the list's edge) has not
    // grown at every close, and the window keeps its width. The screen
    // opens centred.
    void anchosGuardadosSeLeenComoSeGuardaron() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        constexpr int kAncho = 40;  // pixels: 600 twips
        QStringList guardados;
        QList<int> anchosVentana;
        for (int vez = 0; vez < 4; ++vez) {
            auto g = gestor();
            QVERIFY(g);
            int columnas = 0;
            enPantalla(*g, [&](F_SELECCION& f) {
                f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
                QCoreApplication::processEvents();
                columnas = f.lstPresentacion->columnCount();
                if (vez == 0) {
                    for (int c = 0; c < columnas; ++c) f.lstPresentacion->header()->resizeSection(c, kAncho);
                } else {
                    anchosVentana << f.width();
                }
                const QRect pantalla = f.screen()->availableGeometry();
                // The frame the window manager adds aside.
                const QRect ventana = f.frameGeometry();
                QVERIFY2(qAbs(ventana.center().x() - pantalla.center().x()) <= 4 &&
                             qAbs(ventana.center().y() - pantalla.center().y()) <= 16,
                         qPrintable(u"not centred: %1,%2 %3x%4 in %5,%6 %7x%8"_s.arg(ventana.x()).arg(ventana.y())
                                        .arg(ventana.width()).arg(ventana.height()).arg(pantalla.x()).arg(pantalla.y())
                                        .arg(pantalla.width()).arg(pantalla.height())));
            });
            QVERIFY(g->booMostrarPantallaSeleccion());
            QVERIFY(columnas > 1);
            QStringList anchos;
            for (int c = 1; c <= columnas; ++c)
                anchos << platform::IniFile::value(ini, u"Columna"_s + QString::number(c), u"Ancho"_s).value_or(QString());
            guardados << anchos.join(u' ');
        }
        QCOMPARE(sink.count(), 0);
        QCOMPARE(guardados[0], QStringList(guardados[0].count(u' ') + 1, u"600"_s).join(u' '));
        for (int vez = 1; vez < 4; ++vez) QCOMPARE(guardados[vez], guardados[0]);
        QCOMPARE(anchosVentana, QList<int>(3, anchosVentana[0]));
    }

    // The status column follows the filing run's stamp: a destination of
    // paper or internet together with a date. A return never filed keeps
    // the default destination "-" ("Sin presentar").
    void estadoSigueElSello() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        {
            auto db = jet::Database::open(bd, false, false);
            QVERIFY(db);
            db->execute(u"DELETE FROM RETENEDOR"_s);
            struct Fila {
                const char *nif, *nombre, *destino, *fecha;  // destino null: the column's default
            };
            for (const Fila& f : {Fila{"11111111H", "A NUEVA", nullptr, ""}, Fila{"22222222J", "B SIN PRESENTAR", "-", ""},
                                  Fila{"33333333P", "C GUION CON FECHA", "-", "05/03/2012"},
                                  Fila{"44444444A", "D PAPEL", "P", "05/03/2012"},
                                  Fila{"55555555K", "E INTERNET", "i", "06/03/2012"},
                                  Fila{"66666666Q", "F PAPEL SIN FECHA", "P", ""}, Fila{"77777777B", "G EN BLANCO", "", ""}}) {
                db->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"_s,
                            {vb::Variant(QString::fromLatin1(f.nif)), vb::Variant(QString::fromLatin1(f.nombre))});
                if (f.destino)
                    db->execute(u"INSERT INTO RETENEDOR (NIF, EJERCICIO, DESTINO, FECHA) VALUES (?, 2011, ?, ?)"_s,
                                {vb::Variant(QString::fromLatin1(f.nif)), vb::Variant(QString::fromLatin1(f.destino)),
                                 vb::Variant(QString::fromLatin1(f.fecha))});
                else
                    db->execute(u"INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES (?, 2011)"_s,
                                {vb::Variant(QString::fromLatin1(f.nif))});
            }
        }
        auto g = gestor();
        QVERIFY(g);
        QVERIFY(g->booCargarDeclaraciones());
        QStringList estados;
        for (int i = 1; i <= g->colDeclaraciones->Count(); ++i) {
            const auto fila = g->colDeclaraciones->Sub(i);
            estados << fila->Text(u"NOMBRE"_s) + u'|' + fila->Text(u"PRESENTADA"_s) + u'|' + fila->Text(u"ESTADO_CAS"_s);
        }
        QCOMPARE(estados, (QStringList{u"A NUEVA|N|Pendiente"_s, u"B SIN PRESENTAR|N|Pendiente"_s,
                                       u"C GUION CON FECHA|N|Pendiente"_s, u"D PAPEL|S|Presentada"_s,
                                       u"E INTERNET|S|Presentada"_s, u"F PAPEL SIN FECHA|N|Pendiente"_s,
                                       u"G EN BLANCO|N|Pendiente"_s}));
        QCOMPARE(sink.count(), 0);
    }

    // Sorted by the withholdings, the list goes by amount, not by the text
    // the amounts are kept as.
    void ordenPorImporte() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        {
            auto db = jet::Database::open(bd, false, false);
            QVERIFY(db);
            int n = 0;
            for (const char* total : {"10", "-3.5", "200.5", "9.00"}) {
                const QString nif = QStringLiteral("X%1").arg(++n);
                db->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"_s, {vb::Variant(nif), vb::Variant(nif)});
                db->execute(u"INSERT INTO RETENEDOR (NIF, EJERCICIO, TOTAL) VALUES (?, 2011, ?)"_s,
                            {vb::Variant(nif), vb::Variant(QString::fromLatin1(total))});
            }
        }
        auto g = gestor();
        QVERIFY(g);
        g->colOrden->Clear();
        g->colOrden->Add(g->colCampos->Item(u"TOTAL"_s), u"TOTAL"_s);
        QVERIFY(g->booCargarDeclaraciones());
        QStringList totales;
        for (int i = 1; i <= g->colDeclaraciones->Count(); ++i) totales << g->colDeclaraciones->Sub(i)->Text(u"TOTAL"_s);
        // A zero amount shows blank.
        QCOMPARE(totales, (QStringList{u"-3,50"_s, QString(), u"9,00"_s, u"10,00"_s, u"150,00"_s, u"200,50"_s,
                                       u"1.234,50"_s}));
        QCOMPARE(sink.count(), 0);
    }

    // A saved sort column that is no column stops the loading with a box;
    // the saved filters are then not applied.
    void configuracionPersonalErronea() {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Gestion de Presentaciones - PRESENTACION]\r\nNumero Campos Ordenacion=2\r\n"
                "Campo Ordenacion 1=NIF\r\nCampo Ordenacion 2=BORRADO\r\nNumero Campos=1\r\n"
                "[PRESENTACION - Campo 1]\r\nNombre=NIF\r\nValor Seleccion=B12345674\r\n");
        f.close();
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor();
        QVERIFY(g);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().shownTitle(), u"Cargar Configuracion Personal"_s);
        QCOMPARE(g->colOrden->Keys(), QStringList{u"NIF"_s});
        QVERIFY(g->colCampos->Item(u"NIF"_s).asObjectOf<filing::clsCampoConsulta>()->strValorSeleccion.isEmpty());
    }

    // The printed list goes to the "PDF file" printer on a machine without
    // printers: heading block, the rows, the count.
    void imprimirLista() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor();
        QVERIFY(g);
        QVERIFY(g->booCargarDeclaraciones());
        const QString pdf = cfg->file(u"lista.pdf"_s);
        sink.answerFile(pdf);
        g->ImprimirLista();
        const QString texto = pdfATexto(pdf);
        QVERIFY2(texto.contains(u"Declaraciones para presentar"_s), qPrintable(texto));
        QVERIFY(texto.contains(u"Retenciones"_s));
        QVERIFY(texto.contains(u"TALLERES BETA SL"_s) && texto.contains(u"1.234,50"_s));
        QVERIFY(texto.contains(u"Número de declaraciones: 3"_s));
        // Hidden columns are not printed: the heading shows the state's
        // text column, not its code column.
        const QString cabecera = texto.section(u"Declaraciones para presentar"_s, 1).section(u"NIF"_s, 1).section(u'\n', 0, 0);
        QVERIFY2(cabecera.contains(u"Estado"_s) && !cabecera.contains(u"Presentada"_s), qPrintable(cabecera));
    }

    // A list longer than a page keeps its font and goes on on new pages:
    // every return printed once.
    void imprimirListaLarga() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        {
            auto db = jet::Database::open(bd, false, false);
            QVERIFY(db);
            for (int i = 1; i <= 150; ++i) {
                const QString nif = QStringLiteral("J%1").arg(i, 8, 10, QChar(u'0'));
                db->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"_s,
                            {vb::Variant(nif), vb::Variant(u"SOCIEDAD NUMERO %1"_s.arg(i))});
                db->execute(u"INSERT INTO RETENEDOR (NIF, EJERCICIO, TOTAL) VALUES (?, 2011, '1')"_s,
                            {vb::Variant(nif)});
            }
        }
        auto g = gestor();
        QVERIFY(g);
        QVERIFY(g->booCargarDeclaraciones());
        const QString pdf = cfg->file(u"lista-larga.pdf"_s);
        sink.answerFile(pdf);
        g->ImprimirLista();
        const QString texto = pdfATexto(pdf);
        for (int i = 1; i <= 150; ++i) QCOMPARE(texto.count(u"SOCIEDAD NUMERO %1 "_s.arg(i)), 1);
        QVERIFY(texto.contains(u"Número de declaraciones: 153"_s));
        // Landscape at 8 points: some fifty lines a page.
        const qsizetype paginas = texto.split(u'\f', Qt::SkipEmptyParts).size();
        QVERIFY2(paginas >= 3, qPrintable(QString::number(paginas)));
    }

    void orden() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor(u"E"_s);
        QVERIFY(g);
        filing::F_ORDEN d(*g);
        QCOMPARE(d.windowTitle(), u"Ordenazioa"_s);
        QCOMPARE(d.lst[1]->count(), 1);
        // Hidden, unsortable columns are not offered; the others keep their
        // positions in the column list as item data.
        QCOMPARE(d.lst[0]->count(), 8);
        QCOMPARE(d.lst[0]->item(2)->data(Qt::UserRole).toInt(), 5);
        d.cmd_Click(0);  // nothing selected
        QVERIFY(!d.booDatosModificados);
        d.lst[0]->item(0)->setSelected(true);  // NIF
        d.cmd_Click(0);
        QCOMPARE(g->colOrden->Keys(), (QStringList{u"NOMBRE"_s, u"NIF"_s}));
        QVERIFY(d.booDatosModificados);
        d.cmd_Click(1);
        QCOMPARE(g->colOrden->Count(), 9);
        QCOMPARE(d.lst[0]->count(), 0);
        d.lst[1]->item(1)->setSelected(true);
        d.cmd_Click(2);
        QCOMPARE(g->colOrden->Keys().mid(0, 3), (QStringList{u"NOMBRE"_s, u"EJERCICIO"_s, u"TIPO_DES"_s}));
        QCOMPARE(d.lst[1]->item(1)->data(Qt::UserRole).toInt(), 2);
        d.cmd_Click(3);
        QVERIFY(g->colOrden->isEmpty());
        QCOMPARE(d.lst[0]->count(), 9);
        QVERIFY(d.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_ORDEN_E.png")));
        filing::F_ORDEN c(*gestor(u"C"_s));
        QVERIFY(c.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_ORDEN_C.png")));
        QCOMPARE(sink.count(), 0);
    }

    // The exit buttons of the selection screen and of its sort dialog
    // answer to their access key, Alt+S in Spanish and Alt+I in Basque.
    void salirConSuTecla_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tecla");
        QTest::newRow("castellano") << u"C"_s << u"&Salir"_s << int(Qt::Key_S);
        QTest::newRow("euskera") << u"E"_s << u"&Irten"_s << int(Qt::Key_I);
    }
    void salirConSuTecla() {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        QFETCH(int, tecla);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor(idioma);
        QVERIFY(g);
        {
            filing::F_ORDEN d(*g);
            QCOMPARE(d.cmdSalir->text(), texto);
            d.show();
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.lst[0]->setFocus();
            QTest::keyClick(d.lst[0], Qt::Key(tecla), Qt::AltModifier);
            // An access key clicks its button a moment later.
            QTRY_VERIFY(!d.isVisible());
        }
        bool cerrada = false;
        g->alMostrarSeleccion = [&](F_SELECCION& f) {
            QCOMPARE(f.cmd[4]->text(), texto);
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            f.lstPresentacion->setFocus();
            QTest::keyClick(f.lstPresentacion, Qt::Key(tecla), Qt::AltModifier);
            QTRY_VERIFY(!f.booActivo);
            cerrada = true;
            if (f.booActivo) f.Descargar();
        };
        QVERIFY(g->booMostrarPantallaSeleccion());
        QVERIFY(cerrada);
        QCOMPARE(sink.count(), 0);
        g->Cerrar();
    }

    // Every column of the selection shows its description whole in either
    // list of the sort dialog, in both languages, and the dialog keeps its
    // controls inside.
    void ordenConDescripcionesEnteras_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << u"C"_s;
        QTest::newRow("euskera") << u"E"_s;
    }
    void ordenConDescripcionesEnteras() {
        QFETCH(QString, idioma);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor(idioma);
        QVERIFY(g);
        filing::F_ORDEN d(*g);
        d.show();
        QStringList cortados;
        for (int pasada = 0; pasada < 2; ++pasada) {
            d.cmd_Click(pasada == 0 ? 3 : 1);  // all on the left, then all on the right
            for (QListWidget* l : d.lst)
                for (int i = 0; i < l->count(); ++i) {
                    const QRect r = l->visualItemRect(l->item(i));
                    const int texto = l->fontMetrics().horizontalAdvance(l->item(i)->text());
                    if (r.x() + texto + 4 > l->viewport()->width()) cortados << l->item(i)->text();
                }
        }
        for (const QString& t : testsupport::textosCortados(&d)) cortados << t;
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(u", "_s)));
    }

    // Without a presentation object a run says so, and the controls come back.
    void sinPresentacion() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor();
        QVERIFY(g);
        enPantalla(*g, [&](F_SELECCION& f) {
            f.lstPresentacion->topLevelItem(0)->setSelected(true);
            f.cmd_Click(1);
            QCOMPARE(sink.count(), 1);
            QCOMPARE(sink.last().text, u"No se ha establecido el objeto presentacion"_s);
            QCOMPARE(sink.last().shownTitle(), kCaption);
            QVERIFY(f.cmd[1]->isEnabled() && f.cmd[4]->isEnabled() && f.lstPresentacion->isEnabled());
            f.close();
        });
        QVERIFY(g->booMostrarPantallaSeleccion());
    }

    // An empty list leaves the print and internet commands off.
    void listaVacia() {
        auto db = jet::Database::open(bd, false, false);
        db->execute(u"DELETE FROM RETENEDOR"_s);
        db.reset();
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        auto g = gestor();
        QVERIFY(g);
        auto pre = std::make_shared<PresentacionGrabadora>();
        g->objPresentacion = pre;
        enPantalla(*g, [&](F_SELECCION& f) {
            QVERIFY(!f.cmd[1]->isEnabled() && !f.lbl[1]->isEnabled() && !f.cmd[2]->isEnabled());
            f.cmd_Click(1);
            QVERIFY(pre->llamadas.isEmpty());
            f.close();
        });
        QVERIFY(g->booMostrarPantallaSeleccion());
    }
};

REGISTRAR_PRUEBA(PruebasSeleccion)
#include "tst_seleccion.moc"
