// The import window's long steps: reading a large file shows its progress
// and can be cancelled, leaving nothing of the file; storing can be
// cancelled, leaving the withholders already stored whole and nothing of
// the withholder in progress.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "Formularios.h"
#include "LineasImportacion.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "import/F_IMPORTACION.h"
#include "import/RegistroImportacion.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"

using namespace Qt::StringLiterals;

namespace {

const QString kRet1 = u"A48111116"_s;
const QString kRet2 = u"B95222220"_s;

// A valid DNI for every number.
QString dni(int n) {
    static const char16_t letras[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
    return QString::number(n).rightJustified(8, u'0') + QChar(letras[n % 23]);
}

QString unValor(const QString& sql) {
    vb::Collection filas;
    shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(sql, filas, false);
    return filas.Count() == 1 ? filas.Sub(1)->Text(1) : QString();
}

void pulsar(QWidget& f, const char* p_strBoton) {
    auto* b = f.findChild<QPushButton*>(QString::fromLatin1(p_strBoton));
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

// Presses Cancel once the progress bar of the window has passed p_intValor
// units of p_intTotal; notes what the bar showed.
struct CancelarAl {
    QTimer t;
    int maximo = 0, visto = 0;
    bool pulsado = false;
    CancelarAl(importacion::F_IMPORTACION& f, int p_intValor, int p_intTotal) {
        QObject::connect(&t, &QTimer::timeout, [&f, this, p_intValor, p_intTotal] {
            QProgressBar* b = f.pgbAvance();
            if (pulsado || !b->isVisible() || b->maximum() != p_intTotal || b->value() < p_intValor) return;
            maximo = b->maximum();
            visto = b->value();
            pulsado = true;
            QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
        });
        t.start(0);
    }
};

}  // namespace

class TstAvanceImportacion : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    QString msg(qint32 n) const {
        return model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"IMPORTAR"_s, n, u"C"_s);
    }
    // Opens the import window from the main window's command and runs
    // p_Hacer on it.
    void enLaVentana(const std::function<void(importacion::F_IMPORTACION&)>& p_Hacer) {
        importacion::RegistrarImportacion();
        shell::mostrarModal() = [&](QWidget* w) {
            if (auto* f = qobject_cast<importacion::F_IMPORTACION*>(w)) {
                f->show();
                p_Hacer(*f);
                f->close();
            }
        };
        p->mdi->accion(u"MnuImportacion"_s)->trigger();
        shell::RegistroVentanas::instancia().quitar(shell::Ventana::Importacion);
    }

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000006', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, NOM_CONTACTO) VALUES ('PRESENTADOR', 'B20000006',"
            " 'RUIZ GIL ANA');"_s);
    }
    void cleanup() { p.reset(); }

    // A file of 3,001 lines: the bar counts its lines; Cancel stops the
    // reading, the tree stays empty and nothing can be imported.
    void lecturaCancelada() {
        QStringList lineas{pruebas::lineaRetenedor(kRet1, u"TALLERES SA"_s)};
        for (int i = 1; i <= 3000; ++i)
            lineas << pruebas::lineaPerceptor(kRet1, dni(i), u"PERCEPTOR "_s + QString::number(i), 1000);
        const QString fichero = p->carpeta.filePath(u"grande.txt"_s);
        pruebas::escribir(fichero, lineas);
        bool botonesDurante = true;
        QString fase;
        enLaVentana([&](importacion::F_IMPORTACION& f) {
            f.txtFichero()->setText(fichero);
            CancelarAl cancelar(f, 1024, 3001);
            QTimer mirar;
            QObject::connect(&mirar, &QTimer::timeout, [&] {
                if (!f.pgbAvance()->isVisible()) return;
                fase = f.findChild<QLabel*>(u"lblFase"_s)->text();
                for (const char* b : {"cmdLeer", "cmdExaminar", "cmdImportar", "cmdSalir"})
                    botonesDurante = botonesDurante && !f.findChild<QPushButton*>(QString::fromLatin1(b))->isEnabled();
            });
            mirar.start(0);
            pulsar(f, "cmdLeer");
            QVERIFY(cancelar.pulsado);
            QCOMPARE(cancelar.maximo, 3001);
            QVERIFY(cancelar.visto < 3001);
            QVERIFY(!f.pgbAvance()->isVisible());
            QVERIFY(f.isVisible());
            QCOMPARE(f.Arbol()->topLevelItemCount(), 0);
            QVERIFY(!f.findChild<QPushButton*>(u"cmdImportar"_s)->isEnabled());
            QCOMPARE(f.findChild<QLabel*>(u"lblResumen"_s)->text(), msg(170));
            QVERIFY(f.findChild<QPushButton*>(u"cmdLeer"_s)->isEnabled());
        });
        QCOMPARE(fase, msg(166));
        QVERIFY(botonesDurante);
        QCOMPARE(p->sink.count(), 0);
        QCOMPARE(unValor(u"SELECT COUNT(*) FROM RETENEDOR"_s), u"0"_s);
    }

    // Two withholders, the second with 2,000 payees: Cancel while the
    // second is being stored keeps the first whole and nothing of the
    // second (withholder, payees, persons).
    void grabacionCancelada() {
        QStringList lineas{pruebas::lineaRetenedor(kRet1, u"TALLERES SA"_s),
                           pruebas::lineaPerceptor(kRet1, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s, 1000),
                           pruebas::lineaRetenedor(kRet2, u"HIERROS SL"_s)};
        for (int i = 1; i <= 2000; ++i)
            lineas << pruebas::lineaPerceptor(kRet2, dni(i), u"PERCEPTOR "_s + QString::number(i), 1000);
        const QString fichero = p->carpeta.filePath(u"dos.txt"_s);
        pruebas::escribir(fichero, lineas);
        enLaVentana([&](importacion::F_IMPORTACION& f) {
            f.txtFichero()->setText(fichero);
            pulsar(f, "cmdLeer");
            QVERIFY(f.itemBloque(u"R1"_s) && f.itemBloque(u"R2"_s));
            QCOMPARE(f.itemBloque(u"R2"_s)->checkState(importacion::F_IMPORTACION::kColImportar), Qt::Checked);
            // 2 + 2001 entities; the second withholder starts at unit 2.
            CancelarAl cancelar(f, 512, 2003);
            pulsar(f, "cmdImportar");
            QVERIFY(cancelar.pulsado);
            QVERIFY(!f.pgbAvance()->isVisible());
        });
        const QStringList cajas = p->cajas();
        QVERIFY2(cajas.size() == 1 && cajas[0].contains(msg(171).arg(1).arg(1)), qPrintable(cajas.join(u'\n')));
        QCOMPARE(unValor(u"SELECT GROUP_CONCAT(NIF) FROM RETENEDOR"_s), kRet1);
        QCOMPARE(unValor(u"SELECT GROUP_CONCAT(NIF_RET || '/' || NIF) FROM PERCEPTOR"_s), kRet1 + u"/12345678Z"_s);
        QCOMPARE(unValor(u"SELECT COUNT(*) FROM PERSONAS WHERE NIF = '"_s + kRet2 + u"' OR SUBSTR(NIF, 1, 3) = '000'"_s),
                 u"0"_s);
    }
};

REGISTRAR_PRUEBA(TstAvanceImportacion);
#include "tst_avance.moc"
