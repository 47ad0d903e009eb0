// The summary-completed rule as the user meets it: a return is filed only
// when its summary was completed in the summary form. One row per way a
// return reaches the user database (typed, imported, copied from last
// year), with the summary then completed or not, and what the filing run
// says: the return filed and stamped, or "No se ha completado el resumen de
// la declaración." in the error tree and nothing stamped.
#include <QComboBox>
#include <QTreeWidgetItemIterator>

#include "Camino.h"
#include "F_ARBOL_ERRORES.h"
#include "FicheroImportacion.h"
#include "RegistroPruebas.h"
#include "clsgestorObjetos.h"
#include "import/F_IMPORTACION.h"
#include "install/F_RDQ73.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"

using namespace Qt::StringLiterals;
using namespace pruebas;

namespace {

// The withholder and payee that every route must produce, so the later checks can be the same for
// typed, imported and copied returns. The script in ejercicioAnterior writes the same values out
// as literals, so a change here has to be made there too.
const QString kNif = u"A48000012"_s;
const QString kNombre = u"TALLERES SA"_s;
const QString kPerceptor = u"12345678Z"_s;


}  // namespace

// Each row gets its own Camino, brings one return in by one route, runs the summary form or not,
// and files through the internet. The outcome is then read in four places that must agree: the
// error tree, the F_PORDALIA prompt, the stamp in RETENEDOR and the state shown in the list. The
// helpers only prepare data; the rule is checked in regla alone.
class TstResumenCompletado : public QObject {
    Q_OBJECT

    // Starting data built through the data model, as a user left it before:
    // the presenter; with p_booRetenedor also the withholder and its payee,
    // with the summary not completed.
    static void datosIniciales(bool p_booRetenedor) {
        // Works on the running program's own data, so iniciar() must come first.
        auto& g = shell::gPrograma();
        const vb::CollectionRef pre = presentadorGuardado();
        QVERIFY(pre);
        if (!p_booRetenedor) return;
        // Neither ACCESO nor an amount for a month is given here: the return is stored as one
        // whose summary nobody has accepted yet.
        auto ret = objeto(u"RETENEDOR"_s, {{u"NIF"_s, kNif},
                                           {u"NOMBRE"_s, kNombre},
                                           {u"TIPO_CONTACTO"_s, u"P"_s},
                                           {u"NOM_CONTACTO"_s, u"ANA PEREZ"_s},
                                           {u"TEL_CONTACTO"_s, u"943000000"_s}});
        // The withholder is calculated and saved before the payee, whose calculation and save both
        // take this same object.
        model::clsRetenedor(g).Calcular(*pre, *ret);
        vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
        QVERIFY(model::clsRetenedor(g).booMEM_BAS(gr, true, u"C"_s, false));
        // 1000 received, 150 withheld and 60 of expenses, the same figures in all three routes;
        // the summary later typed in regla is also 150.
        auto per = objeto(u"PERCEPTOR"_s, {{u"NIF"_s, kPerceptor},
                                           {u"NOMBRE"_s, u"GARCIA LOPEZ JUAN"_s},
                                           {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                           {u"PROVINCIA_COD"_s, u"20"_s},
                                           {u"CLAVE_PER"_s, u"A"_s},
                                           {u"IMP_PERC_INT"_s, vb::Currency::parse(u"1000"_s)},
                                           {u"RETEN_PRACT"_s, vb::Currency::parse(u"150"_s)},
                                           {u"GAS_SEG_SOC"_s, vb::Currency::parse(u"60"_s)}});
        model::clsPerceptor(g).Calcular(*per, *ret);
        vb::Collection gpe = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
        QVERIFY(model::clsPerceptor(g).booMEM_BAS(gpe, true, u"C"_s, false, false));
    }

    // The withholder and its payee in another program's file, through the
    // import window.
    static void importar(Camino& c) {
        testsupport::RetenedorImportado r;
        r.nif = kNif;
        r.nombre = kNombre;
        testsupport::PerceptorImportado e;
        e.nifRet = kNif;
        e.nif = kPerceptor;
        e.nombre = u"GARCIA LOPEZ JUAN"_s;
        // The import file's amounts are in cents: 100000 is 1.000,00, 15000 is 150,00 and 6000 is
        // 60,00.
        e.integra = 100000;
        e.retencion = 15000;
        e.gastos = 6000;
        const QString fichero = QDir(c.salida()).filePath(u"importar.txt"_s);
        QVERIFY(testsupport::escribirFicheroImportacion(
            fichero, {testsupport::lineaRetenedor(r), testsupport::lineaPerceptor(e)}));
        QVERIFY(c.importar(fichero));
        QCOMPARE(consulta(u"SELECT NIF FROM PERCEPTOR"_s), QStringList{kPerceptor});
        // Leaves nothing from the import in the sink, so that the checks that follow look at the
        // filing alone.
        c.p->sink.clear();
    }

    // Last year's program on this machine, its return completed and filed.
    static void ejercicioAnterior(Camino& c) {
        // Must run before iniciar(), since the offer to copy last year's data is made during the
        // first start.
        const QString carpeta = QDir(c.salida()).filePath(u"kz10"_s);
        QDir().mkpath(carpeta);
        auto escribir = [](const QString& ruta, const QByteArray& texto) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(texto);
        };
        // The KZ10 entry gives the old program's path without an extension: the same path plus
        // .INI is the settings file written next, and the old database lies in the same folder.
        escribir(c.p->config.file(u"ZNV.INI"_s),
                 "[PROGRAMAS DE AYUDA]\r\nKZ10=" + carpeta.toUtf8() + "/TDQ73_2010\r\n");
        escribir(carpeta + u"/TDQ73_2010.INI"_s, "[Instalacion]\r\nTipoInstalacion=LOCAL\r\n");
        const QString previa = carpeta + u"/TDQ73W10.MDB"_s;
        QVERIFY(QFile::copy(testsupport::distFile(u"TDQ73W11.MDB"_s), previa));
        // QFile::copy carries the source's permissions over, so a read-only original would give a
        // copy the script below could not write to.
        QFile::setPermissions(previa, QFile::ReadOwner | QFile::WriteOwner);
        // Last year's return has ACCESO 'S', a filing date and destination 'P'. The copied rows of
        // the table therefore show that neither the completion nor the stamp counts for the new
        // year.
        jet::Database::open(previa)->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE, CP, MUNICIPIO, PROVINCIA, PROVINCIA_COD) VALUES"
            " ('B20000001', 'ASESORES SL', '20001', 'DONOSTIA', 'GIPUZKOA', '20'),"
            " ('A48000012', 'TALLERES SA', '20001', 'DONOSTIA', 'GIPUZKOA', '20'),"
            " ('12345678Z', 'GARCIA LOPEZ JUAN', '20001', 'DONOSTIA', 'GIPUZKOA', '20');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, TIPO_CONTACTO, NOM_CONTACTO, TEL_CONTACTO)"
            " VALUES ('PRESENTADOR', 'B20000001', 'P', 'ASESORES SL', '943000000');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO, FECHA, HORA, DESTINO, ACCESO, TIPO, TIPO_CONTACTO, "
            "NOM_CONTACTO,"
            " TEL_CONTACTO, MAYO, TOTAL, TIPO_RESUMEN) VALUES ('A48000012', 2010, '05/03/2011', '10:00:00', "
            "'P', 'S',"
            " 'N', 'P', 'ASESORES SL', '943000000', '150', '150', 'S');"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, IMP_PERC_INT, RETEN_PRACT, "
            "GAS_SEG_SOC,"
            " DISCAPACIDAD) VALUES ('A48000012', '12345678Z', '0', 1, 'A', '1000', '150', '60', '0');"_s);
    }

private slots:
    // The cancelled row shows that opening the form is not enough; the two rows with 0 show that
    // arriving with complete data is not enough either.
    void regla_data() {
        QTest::addColumn<QString>("origen");  // "tecleado", "importado" or "copiado"
        QTest::addColumn<int>("resumen");     // 0 not opened, 1 Accept, 2 Cancel
        QTest::addColumn<bool>("presentada");
        QTest::newRow("tecleado y aceptado") << u"tecleado"_s << 1 << true;
        QTest::newRow("tecleado y cancelado") << u"tecleado"_s << 2 << false;
        QTest::newRow("importado") << u"importado"_s << 0 << false;
        QTest::newRow("importado y completado") << u"importado"_s << 1 << true;
        QTest::newRow("copiado del ejercicio anterior") << u"copiado"_s << 0 << false;
        QTest::newRow("copiado y completado") << u"copiado"_s << 1 << true;
    }
    void regla() {
        QFETCH(QString, origen);
        QFETCH(int, resumen);
        QFETCH(bool, presentada);
        Camino c;
        QVERIFY(c.copiado);
        if (origen == u"copiado") {
            // The first start offers last year's data: an exact copy.
            ejercicioAnterior(c);
            // Makes the coming start count as the first one. The answer to the copy window is
            // queued before iniciar(), because that window shows while the program starts.
            c.p->escribirIni(u"Instalacion"_s, u"PrimeraVez"_s, u"S"_s);
            c.guiones->Cuando<install::F_RDQ73>([](install::F_RDQ73& f) { pulsar(&f, u"Cmd"_s, 0); });
        }
        QVERIFY(c.p->iniciar());
        QVERIFY2(c.p->cajas().isEmpty(), qPrintable(c.p->cajas().join(u'\n')));
        c.guiones->Cuando(u"F_ESCUDO"_s, [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
        mostrar(*c.mdi());
        QTRY_VERIFY(!c.guiones->Pendientes());
        if (origen == u"tecleado") datosIniciales(true);
        if (origen == u"importado") {
            datosIniciales(false);
            importar(c);
        }
        // Here the three routes meet: whichever was taken, exactly one withholder is in the
        // database.
        QCOMPARE(consulta(u"SELECT NIF FROM RETENEDOR"_s), QStringList{kNif});
        // The last argument chooses the button: 1 accepts, 2 cancels after typing the same amount,
        // and 0 never opens the form.
        if (resumen > 0) c.resumen(kNif, {{6, u"150"_s}}, resumen == 1);

        // The internet filing of the return from the selection screen.
        QStringList arbol;
        c.guiones->Cuando<filing::F_ARBOL_ERRORES>([&](filing::F_ARBOL_ERRORES& f) {
            // Walks the nodes at every depth, since the message may hang below a return's node,
            // and trims them so that the exact comparison further down can match. The texts are
            // gathered before Escape closes the window.
            for (QTreeWidgetItemIterator it(f.Arbol()); *it; ++it) arbol << (*it)->text(0).trimmed();
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        // Stays false unless the run gets as far as this prompt, which a refused return must not
        // reach.
        bool pordalia = false;
        c.guiones->Cuando<filing::F_PORDALIA>([&](filing::F_PORDALIA& f) {
            pordalia = true;
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        const QString pdf = QDir(c.salida()).filePath(u"hoja.pdf"_s);
        const QStringList estados = c.presentar(2, [&](filing::F_IMPRESORA& d) {
            d.cboImpresoras->setFocus();
            QTest::keyClick(d.cboImpresoras, Qt::Key_End);
            // The file name is queued before the click, which is what makes the program ask for
            // it.
            c.p->sink.answerFile(pdf);
            QTest::mouseClick(d.Cmd[0], Qt::LeftButton);
        });
        // The text comes from the program's own messages and is then compared with the literal, so
        // a reworded message fails here and not as a puzzling mismatch in the tree.
        const QString aviso =
            model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"PAN"_s, 24, u"C"_s);
        QCOMPARE(aviso, u"No se ha completado el resumen de la declaración."_s);
        const QString hoy = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        if (presentada) {
            QVERIFY2(arbol.isEmpty(), qPrintable(arbol.join(u'\n')));
            QVERIFY(pordalia);
            QCOMPARE(consulta(u"SELECT FECHA || '|' || DESTINO FROM RETENEDOR"_s),
                     QStringList{hoy + u"|I"_s});
            QCOMPARE(estados, QStringList{kNombre + u"|Presentada"_s});
        } else {
            QVERIFY2(arbol.contains(aviso), qPrintable(arbol.join(u'\n')));
            QVERIFY(!pordalia);
            // Joining a NULL with || gives NULL, so an empty date is turned into '' first. An
            // unfiled return then reads "|-": no date, and a dash as destination.
            QCOMPARE(consulta(u"SELECT IFNULL(FECHA, '') || '|' || DESTINO FROM RETENEDOR"_s),
                     QStringList{u"|-"_s});
            QCOMPARE(estados, QStringList{kNombre + u"|Pendiente"_s});
        }
        // Holds for both outcomes: a refusal is told in the error tree, never in a message box.
        QVERIFY2(c.p->cajas().isEmpty(), qPrintable(c.p->cajas().join(u'\n')));
        QVERIFY2(c.guiones->inesperadas.isEmpty(), qPrintable(c.guiones->inesperadas.join(u'\n')));
    }
};

REGISTRAR_PRUEBA(TstResumenCompletado);
#include "tst_resumen_completado.moc"
