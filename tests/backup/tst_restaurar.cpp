// Restoring a backup: the data come back through the converter, the working
// database stays untouched by a wrong key, a damaged file, a declined report
// or another year's data, a safety copy of it is kept, and entry names that
// would leave the restore folder are refused.
#include "F_ELEGIR.h"
#include "F_GUARDAR.h"
#include "F_INFORME_CS.h"
#include "Fixture.h"
#include "Pruebas.h"
#include "SoloLectura.h"
#include "clsCompresorPkware.h"
#include "clsGestorCopiaSeguridad.h"
#include "platform/SaveFile.h"
#include "ui/Idioma.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList kTablas{QStringLiteral("PERSONAS"),         QStringLiteral("PRESENTADOR"),
                          QStringLiteral("RETENEDOR"),        QStringLiteral("PERCEPTOR"),
                          QStringLiteral("M6RK"),             QStringLiteral("DA_PERSONAS"),
                          QStringLiteral("DA_RECTIFICACION"), QStringLiteral("DA_RECURSO"),
                          QStringLiteral("DA_REQUERIMIENTO"), QStringLiteral("MARCAS_IMPORTACION")};
const QStringList kTablasSinDatos{QStringLiteral("T_DESTINOS"), QStringLiteral("T_VERSION"),
                                  QStringLiteral("DA_LISTA_PERIODOS")};

// Every row of the user tables, as text.
QStringList contenido(const QString& bd) {
    QStringList r;
    auto db = jet::Database::open(bd, false, true);
    for (const QString& t : kTablas + kTablasSinDatos) {
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM [") + t + QStringLiteral("]"));
        for (const QStringList& fila : rs.allTexts()) r << t + u':' + fila.join(u'|');
    }
    db->close();
    return r;
}

}  // namespace

class PruebasRestaurar : public QObject {
    Q_OBJECT

    testsupport::TempConfig config_;
    QTemporaryDir dir_;
    QString trabajo_;
    QString copia_;
    QStringList datosCopia_;
    ui::RecordingSink sink_;

    backup::clsGestorCopiaSeguridad gestor(const QString& clave = QStringLiteral("COP_Q73_2011")) {
        backup::clsGestorCopiaSeguridad g;
        g.strIdioma = QStringLiteral("C");
        g.strClave = clave;
        g.strModelo = QStringLiteral("Q73");
        g.intEjercicio = 2011;
        g.strCarpetaTrabajo = trabajo_;
        g.strCarpetaSeleccionArchivos = trabajo_;
        g.strBDLectura = testsupport::distFile(QStringLiteral("TDQ73R11.MDB"));
        g.strFIni = trabajo_ + QStringLiteral("/TDQ73_2011.INI");
        g.colConsultas->Add(QStringLiteral("RESUMEN_DECLARANTES"));
        g.colConsultas->Add(QStringLiteral("RESUMEN_PRESENTADOR"));
        for (const QString& t : kTablas) g.objConversorBD->booAgregarTabla(t, true);
        for (const QString& t : kTablasSinDatos) g.objConversorBD->booAgregarTabla(t, false);
        return g;
    }

    // A backup of the working database as it is now.
    QString salvar(const QString& nombre) {
        auto g = gestor();
        g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB"));
        fixture::guardarComo(trabajo_, nombre);
        QString fichero;
        bool cancelado = false;
        if (!g.booSalvar(fichero, cancelado)) return QString();
        return fichero;
    }

    // Answers the open chooser with a file and the report with Accept or Cancel.
    void elegir(const QString& fichero, bool aceptarInforme = true) {
        fixture::alAparecer<backup::F_ELEGIR>([fichero](backup::F_ELEGIR* d) {
            d->AbrirCarpeta(QFileInfo(fichero).path());
            d->booSeleccionarArchivo(QFileInfo(fichero).fileName());
            d->cmd(0)->click();
        });
        fixture::alAparecer<backup::F_INFORME_CS>(
            [aceptarInforme](backup::F_INFORME_CS* v) { v->Cmd(aceptarInforme ? 0 : 1)->click(); });
    }

    QString bd() const { return trabajo_ + QStringLiteral("/TDQ73W11.MDB"); }

    void cambiarDatos() {
        auto db = jet::Database::open(bd());
        db->execute(QStringLiteral("DELETE FROM PERCEPTOR"));
        db->execute(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'Otro nombre'"));
        db->close();
    }

private slots:
    void cleanup() { fixture::cancelarEsperas(); }

    void init() {
        trabajo_ = dir_.path() + QStringLiteral("/trabajo");
        QDir(trabajo_).removeRecursively();
        QDir().mkpath(trabajo_);
        fixture::crearBaseUsuario(trabajo_);
        datosCopia_ = contenido(bd());
        ui::ScopedSink s(sink_);
        copia_ = salvar(QStringLiteral("copia"));
        QVERIFY(!copia_.isEmpty());
        cambiarDatos();
        sink_.clear();
    }

    // A working folder that cannot be written: the restore stops before
    // asking for the backup, and says why.
    void carpetaDeTrabajoDeSoloLecturaNombraLaCausa() {
        ui::ScopedSink s(sink_);
        testsupport::SoloLectura soloLectura(trabajo_);
        if (!soloLectura.ok()) QSKIP("this file system cannot make a folder read-only");
        auto g = gestor();
        bool cancelado = false;
        QVERIFY(!g.booRestaurar(cancelado, true));
        QCOMPARE(sink_.count(), 1);
        QCOMPARE(sink_.last().text, QStringLiteral("No se pudo crear '%1/_TmpCs'.\r\nLa carpeta «%1» es de solo "
                                                   "lectura: no se puede grabar en ella.")
                                        .arg(trabajo_));
    }

    // A working folder that takes no new file (only its files and the
    // folders already in it may be written, here "_TmpCs" and "_bak"): the
    // restored database cannot be put in place whole there, and it is never
    // written into the working database in place, where a program killed or
    // a disk filled in the middle would leave it half written. The restore
    // fails, names the database, and leaves it as it was; with and without
    // the converter.
    void unaCarpetaQueNoAdmiteFicherosNuevosNoRecibeLaBaseEscritaEnSuSitio_data() {
        QTest::addColumn<bool>("conversor");
        QTest::addColumn<bool>("anterior");
        QTest::newRow("converter") << true << false;
        QTest::newRow("converter, backup of the previous version") << true << true;
        QTest::newRow("plain copy") << false << false;
    }
    void unaCarpetaQueNoAdmiteFicherosNuevosNoRecibeLaBaseEscritaEnSuSitio() {
        QFETCH(bool, conversor);
        QFETCH(bool, anterior);
        ui::ScopedSink s(sink_);
        QString fichero = copia_;
        if (anterior) {
            // Its rows are carried table by table into a copy of the working
            // database, which then goes over it.
            auto db = jet::Database::open(bd());
            db->execute(QStringLiteral("DELETE FROM T_VERSION WHERE NUMERO > 1"));
            db->close();
            fichero = salvar(QStringLiteral("version1"));
            QVERIFY(!fichero.isEmpty());
            auto db2 = jet::Database::open(bd());
            db2->execute(QStringLiteral("INSERT INTO T_VERSION VALUES (2), (3), (4)"));
            db2->close();
            cambiarDatos();
            sink_.clear();
        }
        const QString tmp = dir_.path() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(tmp));
        QVERIFY(QDir().mkpath(trabajo_ + QStringLiteral("/_TmpCs")));
        QVERIFY(QDir().mkpath(trabajo_ + QStringLiteral("/_bak")));
        const QByteArray tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.toLocal8Bit());
        const QByteArray antes = testsupport::readAll(bd());
        // Root writes anywhere: the restore then runs as another account,
        // which owns the folders.
        const bool root = ::geteuid() == 0;
        const uid_t cuenta = 65534;
        if (root) {
            QStringList rutas{dir_.path(), config_.path()};
            for (const QString& raiz : {dir_.path(), config_.path()}) {
                QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
                while (it.hasNext()) rutas << it.next();
            }
            for (const QString& f : rutas)
                QVERIFY2(::chown(QFile::encodeName(f).constData(), cuenta, cuenta) == 0, qPrintable(f));
        }
        QCOMPARE(::chmod(QFile::encodeName(trabajo_).constData(), 0555), 0);
        sink_.answer(ui::Answer::Yes);
        elegir(fichero);
        auto g = gestor();
        bool cancelado = false;
        if (root) QCOMPARE(::setegid(cuenta), 0);
        if (root) QCOMPARE(::seteuid(cuenta), 0);
        const bool restaurado = g.booRestaurar(cancelado, conversor);
        if (root) QCOMPARE(::seteuid(0), 0);
        if (root) QCOMPARE(::setegid(0), 0);
        QCOMPARE(::chmod(QFile::encodeName(trabajo_).constData(), 0755), 0);
        if (tmpAntes.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAntes);

        QVERIFY(!restaurado);
        QVERIFY(!cancelado);
        QCOMPARE(testsupport::readAll(bd()), antes);
        const QStringList cajas = sink_.summary();
        QVERIFY2(std::any_of(cajas.begin(), cajas.end(), [&](const QString& c) { return c.contains(bd()); }),
                 qPrintable(cajas.join(u'\n')));
        QVERIFY(QDir(tmp).entryList(QDir::Files).isEmpty());
    }

    void restaurarConElConversor() {
        ui::ScopedSink s(sink_);
        const QStringList antes = contenido(bd());
        const QByteArray bytesAntes = testsupport::readAll(bd());
        sink_.answer(ui::Answer::Yes);
        elegir(copia_);
        auto g = gestor();
        bool cancelado = false;
        QVERIFY(g.booRestaurar(cancelado, true));
        QVERIFY(!cancelado);
        QCOMPARE(contenido(bd()), datosCopia_);
        QVERIFY(antes != datosCopia_);
        // The working database as it was is kept in "_bak".
        QCOMPARE(g.strFicheroBAK, trabajo_ + QStringLiteral("/_bak/TDQ73W111.BAK"));
        QCOMPARE(testsupport::readAll(g.strFicheroBAK), bytesAntes);
        QVERIFY(!QDir(trabajo_ + QStringLiteral("/_TmpCs")).exists());
        QCOMPARE(sink_.count(), 1);  // the confirmation only
        QCOMPARE(sink_.last().text.left(38), QStringLiteral("Al restaurar la copia de seguridad per"));
    }

    void restaurarUnaCopiaDeLaVersionAnterior() {
        ui::ScopedSink s(sink_);
        // A backup taken when the design was version 1, without the persons'
        // letter after the house number: its rows are carried table by table
        // into the working database, which keeps its version; the letter
        // stays empty.
        QStringList datosV1;
        {
            auto db = jet::Database::open(bd());
            db->execute(QStringLiteral("DELETE FROM T_VERSION WHERE NUMERO > 1"));
            db->execute(QStringLiteral("UPDATE RETENEDOR SET TIPO = 'V1'"));
            db->close();
            datosV1 = contenido(bd());
            db = jet::Database::open(bd());
            QVERIFY(db->fieldNames(QStringLiteral("PERSONAS")).contains(QStringLiteral("LETRA")));
            db->execute(QStringLiteral("ALTER TABLE PERSONAS DROP COLUMN LETRA"));
            QVERIFY(!db->fieldNames(QStringLiteral("PERSONAS")).contains(QStringLiteral("LETRA")));
            db->close();
        }
        const QString copiaV1 = salvar(QStringLiteral("version1"));
        QVERIFY(!copiaV1.isEmpty());
        // The working database is of the current design again.
        fixture::crearBaseUsuario(trabajo_);
        cambiarDatos();
        sink_.clear();
        sink_.answer(ui::Answer::Yes);
        elegir(copiaV1);
        auto g = gestor();
        bool cancelado = false;
        QVERIFY(g.booRestaurar(cancelado, true));
        QVERIFY(!cancelado);
        QStringList esperado = datosV1;
        esperado << QStringLiteral("T_VERSION:2") << QStringLiteral("T_VERSION:3") << QStringLiteral("T_VERSION:4")
                 << QStringLiteral("T_VERSION:5");
        esperado.sort();
        QStringList restaurado = contenido(bd());
        restaurado.sort();
        QCOMPARE(restaurado, esperado);
    }

    void restaurarSinConversorCopiaElFichero() {
        ui::ScopedSink s(sink_);
        sink_.answer(ui::Answer::Yes);
        elegir(copia_);
        auto g = gestor();
        bool cancelado = false;
        QVERIFY(g.booRestaurar(cancelado, false));
        QCOMPARE(contenido(bd()), datosCopia_);
        // A second restore keeps a second safety copy.
        sink_.answer(ui::Answer::Yes);
        elegir(copia_);
        QVERIFY(g.booRestaurar(cancelado, false));
        QCOMPARE(g.strFicheroBAK, trabajo_ + QStringLiteral("/_bak/TDQ73W112.BAK"));
    }

    void elDatoActualNoSeTocaSiLaRestauracionNoSigue_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<bool>("cancelado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("other key") << QStringLiteral("clave") << false << false
                                   << QStringLiteral("Restaurar copia de seguridad|La clave no coincide con la de "
                                                     "esta copia de seguridad (COP_Q73_2012)");
        QTest::newRow("report declined") << QStringLiteral("rechazo") << true << true << QString();
        QTest::newRow("confirmation answered No") << QStringLiteral("no") << true << true << QString();
        QTest::newRow("chooser cancelled") << QStringLiteral("cancelar") << true << true << QString();
        // A body that cannot be unpacked for the report ends the restore as a cancel.
        QTest::newRow("damaged body") << QStringLiteral("cuerpo") << true << true
                                      << QStringLiteral("ZNV|No se ha podido descomprimir el fichero");
        QTest::newRow("truncated file") << QStringLiteral("truncado") << false << false
                                        << QStringLiteral("Recomponer ficheros|El fichero de copia de seguridad "
                                                          "está dañado.");
        QTest::newRow("header length changed") << QStringLiteral("longitud") << false << false
                                               << QStringLiteral("Recomponer ficheros|El fichero de copia de "
                                                                 "seguridad está dañado.");
        QTest::newRow("entry leaves the folder")
            << QStringLiteral("ruta") << false << false
            << QStringLiteral("Recuperar cabeceras|La copia de seguridad contiene un nombre de fichero no válido: "
                              "'../TDQ73W11.MDB'.");
        QTest::newRow("damaged database")
            << QStringLiteral("danada") << false << false
            << QStringLiteral("KZ11_GCS|No se pudo completar la restauración: la base de datos de la copia está "
                              "dañada.");
        QTest::newRow("not this year's") << QStringLiteral("ejercicio") << true << true
                                         << QStringLiteral("ZNV|No se recuperarán los datos por no ser una copia de "
                                                           "seguridad de este ejercicio");
    }
    void elDatoActualNoSeTocaSiLaRestauracionNoSigue() {
        QFETCH(QString, caso);
        QFETCH(bool, resultado);
        QFETCH(bool, cancelado);
        QFETCH(QString, mensaje);
        ui::ScopedSink s(sink_);
        QString fichero = copia_;
        QByteArray bytes = testsupport::readAll(copia_);
        if (caso == QStringLiteral("cuerpo")) {
            for (int i = 190; i < bytes.size(); i += 97) bytes[i] = char(bytes[i] ^ 0x5A);
            QVERIFY(fixture::escribir(fichero, bytes));
        } else if (caso == QStringLiteral("truncado")) {
            QVERIFY(fixture::escribir(fichero, bytes.left(bytes.size() - 50)));
        } else if (caso == QStringLiteral("longitud")) {
            QVERIFY(fixture::escribir(fichero, QByteArray("186       ") + bytes.mid(10)));
        } else if (caso == QStringLiteral("ruta")) {
            bytes.replace(120, 3, "../");
            QVERIFY(fixture::escribir(fichero, bytes));
        } else if (caso == QStringLiteral("danada")) {
            // A backup, sound as a file, of a database with a broken page.
            const QByteArray sana = testsupport::readAll(bd());
            auto db = jet::Database::open(bd(), false, true);
            const int pagina = db->openRecordset(QStringLiteral(
                "SELECT rootpage FROM sqlite_master WHERE name = 'PERCEPTOR'")).value(0).toLong();
            db->close();
            QByteArray rota = sana;
            rota[(pagina - 1) * 4096] = char(0x7F);
            QVERIFY(fixture::escribir(bd(), rota));
            fichero = salvar(QStringLiteral("danada"));
            QVERIFY(!fichero.isEmpty());
            QVERIFY(fixture::escribir(bd(), sana));
            sink_.answer(ui::Answer::Yes);
        } else if (caso == QStringLiteral("ejercicio")) {
            auto db = jet::Database::open(bd());
            db->execute(QStringLiteral("DROP VIEW RESUMEN_DECLARANTES"));
            db->close();
            fichero = salvar(QStringLiteral("otro"));
            auto db2 = jet::Database::open(bd());
            db2->executeScript(QStringLiteral("CREATE VIEW RESUMEN_DECLARANTES AS SELECT NIF FROM RETENEDOR"));
            db2->close();
        }
        const QByteArray antes = testsupport::readAll(bd());
        if (caso != QStringLiteral("danada")) sink_.clear();
        if (caso == QStringLiteral("cancelar")) {
            fixture::alAparecer<backup::F_ELEGIR>([](backup::F_ELEGIR* d) { d->cmd(1)->click(); });
        } else {
            if (caso == QStringLiteral("no")) sink_.answer(ui::Answer::No);
            elegir(fichero, caso != QStringLiteral("rechazo"));
        }
        auto g = gestor(caso == QStringLiteral("clave") ? QStringLiteral("COP_Q73_2012") : QStringLiteral("COP_Q73_2011"));
        bool c = false;
        QCOMPARE(g.booRestaurar(c, true), resultado);
        QCOMPARE(c, cancelado);
        QCOMPARE(testsupport::readAll(bd()), antes);
        QVERIFY(!QDir(trabajo_ + QStringLiteral("/_TmpCs")).exists());
        QVERIFY(!QFileInfo::exists(dir_.path() + QStringLiteral("/TDQ73W11.MDB")));
        if (!mensaje.isEmpty()) {
            QVERIFY2(sink_.summary().contains(mensaje), qPrintable(sink_.summary().join(u'\n')));
        } else if (caso != QStringLiteral("no")) {
            QCOMPARE(sink_.count(), 0);
        }
    }

    // A body that declares 1,000 bytes and expands to 24 MiB: the restore
    // stops unpacking at the declared size, refuses the backup and leaves
    // the working database as it was.
    void unCuerpoQueCreceMasDeLoDeclaradoSeDetieneAlPasarlo() {
        ui::ScopedSink s(sink_);
        const QString ceros = dir_.filePath(QStringLiteral("ceros"));
        {
            QFile f(ceros);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(24) << 20));
        }
        const QString implosion = dir_.filePath(QStringLiteral("implosion"));
        QVERIFY(general::clsCompresorPkware().bPKWCompress(ceros, implosion));
        const QByteArray cuerpo = testsupport::readAll(implosion);
        QByteArray bytes = testsupport::readAll(copia_);
        const fixture::Copia copia = fixture::leerCopia(bytes);
        QVERIFY(copia.valida);
        QCOMPARE(copia.n, qint64(1));
        bytes = bytes.left(copia.h) + cuerpo;
        bytes.replace(120 + 45, 9, QByteArray::number(cuerpo.size()).leftJustified(9, ' '));
        bytes.replace(120 + 54, 9, QByteArray("1000     "));
        const QString fichero = QFileInfo(copia_).dir().filePath(QStringLiteral("bomba.") + QFileInfo(copia_).suffix());
        QVERIFY(fixture::escribir(fichero, bytes));
        const QByteArray antes = testsupport::readAll(bd());
        sink_.clear();
        elegir(fichero);
        auto g = gestor();
        bool c = false;
        const qint64 escritosAntes = testsupport::bytesEscritos();
        QVERIFY(escritosAntes >= 0);
        QVERIFY(g.booRestaurar(c, true));
        const qint64 escritos = testsupport::bytesEscritos() - escritosAntes;
        QVERIFY(c);
        // The body copied out of the backup, the declared bytes and little more.
        QVERIFY2(escritos <= cuerpo.size() + 1000 + 65536, qPrintable(QString::number(escritos)));
        QCOMPARE(testsupport::readAll(bd()), antes);
        QVERIFY(!QDir(trabajo_ + QStringLiteral("/_TmpCs")).exists());
        QVERIFY2(sink_.summary().contains(QStringLiteral("ZNV|No se ha podido descomprimir el fichero")),
                 qPrintable(sink_.summary().join(u'\n')));
    }

    // The settings' bound on unpacking outside archives does not bound a
    // restore: a backup larger than it comes back whole.
    void elLimiteDeExtraccionNoLimitaLaRestauracion() {
        ui::ScopedSink s(sink_);
        fixture::rellenar(bd(), qint64(3) << 20);
        const QStringList datos = contenido(bd());
        const QString grande = salvar(QStringLiteral("grande"));
        QVERIFY(!grande.isEmpty());
        cambiarDatos();
        QVERIFY(fixture::escribir(config_.file(QStringLiteral("ZNV.INI")), "[Zip]\r\nTamanoMaximoMB=1\r\n"));
        sink_.clear();
        sink_.answer(ui::Answer::Yes);
        elegir(grande);
        auto g = gestor();
        bool cancelado = false;
        const bool restaurado = g.booRestaurar(cancelado, true);
        QFile::remove(config_.file(QStringLiteral("ZNV.INI")));
        QVERIFY(restaurado);
        QVERIFY(!cancelado);
        QCOMPARE(contenido(bd()), datos);
        QCOMPARE(sink_.count(), 1);  // the confirmation only
    }

    // A body that cannot be unpacked for want of room (here: a file may not
    // grow past 2 MiB) says why, naming the file; the restore ends as a
    // cancel and the working database stays as it was.
    void unCuerpoQueNoSePuedeGrabarNombraLaCausa() {
        ui::ScopedSink s(sink_);
        fixture::rellenar(bd(), qint64(3) << 20);
        const QString grande = salvar(QStringLiteral("grande"));
        QVERIFY(!grande.isEmpty());
        cambiarDatos();
        const QByteArray antes = testsupport::readAll(bd());
        sink_.clear();
        elegir(grande);
        auto g = gestor();
        bool cancelado = false;
        bool restaurado = false;
        {
            fixture::LimiteFichero limite(2 << 20);
            if (!limite.ok()) QSKIP("the size of a file cannot be bounded here");
            restaurado = g.booRestaurar(cancelado, true);
        }
        fixture::cancelarEsperas();
        QVERIFY(restaurado);
        QVERIFY(cancelado);
        QCOMPARE(testsupport::readAll(bd()), antes);
        QVERIFY(!QDir(trabajo_ + QStringLiteral("/_TmpCs")).exists());
        QCOMPARE(sink_.count(), 1);
        const QString prefijo =
            QStringLiteral("ZNV|No se ha podido descomprimir el fichero\r\nNo se puede grabar «") + QDir::tempPath() + u'/';
        QVERIFY2(sink_.summary().last().startsWith(prefijo) &&
                     sink_.summary().last().endsWith(
                         QStringLiteral("»: supera el tamaño máximo de fichero que el sistema permite a este usuario.")),
                 qPrintable(sink_.summary().join(u'\n')));
    }

    // A body that cannot be taken out of the backup for want of room (the
    // disk of the temporary folder full, simulated at the work file of the
    // body) says why, naming that file, in the program's language: the
    // restore fails, the working database stays as it was, and nothing is
    // left in the temporary folder or the working folder.
    void unCuerpoQueNoSePuedeSacarDeLaCopiaNombraLaCausa_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::newRow("C") << "C" << "No queda espacio en el disco para grabar «%1».";
        QTest::newRow("E") << "E" << "Ez dago lekurik diskoan «%1» gordetzeko.";
    }
    void unCuerpoQueNoSePuedeSacarDeLaCopiaNombraLaCausa() {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        ui::ScopedSink s(sink_);
        const QByteArray antes = testsupport::readAll(bd());
        const QStringList enTrabajo = QDir(trabajo_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Temporary files of this test alone, so that they can be counted.
        const QString temporal = dir_.path() + QStringLiteral("/tmp");
        QDir().mkpath(temporal);
        qputenv("TMPDIR", QFile::encodeName(temporal));
        const QStringList temporales = QDir(QDir::tempPath()).entryList(QDir::Files);
        struct Quitar {
            ~Quitar() {
                platform::SaveFile::QuitarSimulacion();
                ui::setIdioma(QStringLiteral("C"));
                qunsetenv("TMPDIR");
            }
        } quitar;
        ui::setIdioma(idioma);
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral(".TMP")});
        elegir(copia_);
        auto g = gestor();
        g.strIdioma = idioma;
        bool cancelado = false;
        QVERIFY(!g.booRestaurar(cancelado, true));
        fixture::cancelarEsperas();
        QVERIFY(!cancelado);
        QCOMPARE(testsupport::readAll(bd()), antes);
        QCOMPARE(QDir(trabajo_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), enTrabajo);
        QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files), temporales);
        QCOMPARE(sink_.count(), 1);
        const QString caja = sink_.summary().last();
        const QString prefijo = QStringLiteral("Recomponer ficheros|") + texto.section(QStringLiteral("%1"), 0, 0) +
                                QDir::tempPath() + u'/';
        QVERIFY2(caja.startsWith(prefijo) && caja.endsWith(QStringLiteral(".TMP") + texto.section(QStringLiteral("%1"), 1)),
                 qPrintable(caja));
    }

    // A user database past 512 MiB is backed up and restored with the
    // settings as shipped. Zeros keep the backup small; what is written on
    // the way is removed at the end.
    void unaBaseDeMasDe512MiBSeSalvaYSeRestaura() {
        struct Limpieza {
            QString carpeta;
            ~Limpieza() {
                QDir(carpeta).removeRecursively();
                QDir().mkpath(carpeta);
            }
        } limpieza{trabajo_};
        ui::ScopedSink s(sink_);
        fixture::rellenar(bd(), qint64(530) << 20);
        QVERIFY(QFileInfo(bd()).size() > (qint64(530) << 20));
        const QStringList datos = contenido(bd());
        const QString grande = salvar(QStringLiteral("grande"));
        QCOMPARE(sink_.summary(), QStringList());
        QVERIFY(!grande.isEmpty());
        QVERIFY(QFileInfo(grande).size() < (qint64(16) << 20));
        {
            auto db = jet::Database::open(bd());
            db->execute(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'Tras la copia'"));
            db->close();
        }
        QVERIFY(contenido(bd()) != datos);
        sink_.answer(ui::Answer::Yes);
        elegir(grande);
        auto g = gestor();
        bool cancelado = false;
        QVERIFY(g.booRestaurar(cancelado, true));
        QVERIFY(!cancelado);
        QCOMPARE(contenido(bd()), datos);
        QCOMPARE(sink_.count(), 1);  // the confirmation only
        QVERIFY(!QDir(trabajo_ + QStringLiteral("/_TmpCs")).exists());
    }

    // Another user's folder, which a link planted in the shared working
    // folder points at: its files, with their contents.
    QString carpetaAjena() {
        const QString ajena = dir_.path() + QStringLiteral("/ajena");
        QDir(ajena).removeRecursively();
        QDir().mkpath(ajena + QStringLiteral("/sub"));
        fixture::escribir(ajena + QStringLiteral("/TDQ73W11.MDB"), QByteArray("la base de otro usuario"));
        fixture::escribir(ajena + QStringLiteral("/.tdq~Zx81aa~TDQ73W111.BAK"), QByteArray("su copia a medias"));
        fixture::escribir(ajena + QStringLiteral("/sub/nota.txt"), QByteArray("suya"));
        return ajena;
    }
    static QStringList ficheros(const QString& carpeta) {
        QStringList r;
        QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            r << QDir(carpeta).relativeFilePath(f) + u'=' + QString::fromLatin1(testsupport::readAll(f));
        }
        r.sort();
        return r;
    }

    // A link planted in the shared working folder in the place of the
    // unpacking folder or of the safety copies' folder, pointing at another
    // user's folder: the restore refuses it at once, naming it; the working
    // database and the folder it points at stay as they were.
    void unEnlaceEnLaCarpetaDeTrabajoSeRechaza_data() {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("unpacking folder") << QStringLiteral("_TmpCs");
        QTest::newRow("safety copies") << QStringLiteral("_bak");
    }
    void unEnlaceEnLaCarpetaDeTrabajoSeRechaza() {
        QFETCH(QString, nombre);
        ui::ScopedSink s(sink_);
        const QString ajena = carpetaAjena();
        const QStringList antesAjena = ficheros(ajena);
        const QString enlace = trabajo_ + u'/' + nombre;
        QVERIFY(QFile::link(ajena, enlace));
        const QByteArray antes = testsupport::readAll(bd());
        sink_.answer(ui::Answer::Yes);
        elegir(copia_);
        auto g = gestor();
        bool cancelado = false;
        QVERIFY(!g.booRestaurar(cancelado, true));
        QVERIFY2(sink_.count() == 1, qPrintable(sink_.summary().join(u'\n')));
        QCOMPARE(sink_.last().text, QStringLiteral("No se pudo crear '%1'.").arg(enlace));
        QCOMPARE(testsupport::readAll(bd()), antes);
        QCOMPARE(ficheros(ajena), antesAjena);
        QVERIFY(QFileInfo(enlace).isSymLink());
        QVERIFY(g.strFicheroBAK.isEmpty());
        for (const QString& propia : {QStringLiteral("_TmpCs"), QStringLiteral("_bak")})
            if (propia != nombre) QVERIFY(!QFileInfo::exists(trabajo_ + u'/' + propia));
    }

    // A link planted in the restore folder at the name the backup's
    // database is unpacked under, pointing at no file yet in another user's
    // folder: nothing is written where it points and the working database
    // stays as it was; the unpacking names the link.
    void unEnlaceEnLaCarpetaDeRestauracionNoSeSigue() {
        ui::ScopedSink s(sink_);
        const QString ajena = carpetaAjena();
        const QStringList antesAjena = ficheros(ajena);
        QVERIFY(QDir().mkpath(trabajo_ + QStringLiteral("/_TmpCs")));
        const QString enlace = trabajo_ + QStringLiteral("/_TmpCs/TDQ73W11.MDB");
        QVERIFY(QFile::link(ajena + QStringLiteral("/nueva.MDB"), enlace));
        const QByteArray antes = testsupport::readAll(bd());
        sink_.answer(ui::Answer::Yes);
        elegir(copia_);
        auto g = gestor();
        bool cancelado = false;
        QVERIFY(!g.booRestaurar(cancelado, true));
        // The confirmation, then the refusal.
        QVERIFY2(sink_.count() == 2, qPrintable(sink_.summary().join(u'\n')));
        QCOMPARE(sink_.summary().last(), QStringLiteral("ZNV|No se ha podido descomprimir el fichero\r\n") + enlace);
        QCOMPARE(testsupport::readAll(bd()), antes);
        QCOMPARE(ficheros(ajena), antesAjena);
    }

    // What a restore cut short left is removed from the working folder's own
    // folders only: through a "_bak" that is a link nothing is removed.
    void losRestosNoSeRecogenATravesDeUnEnlace() {
        const QString ajena = carpetaAjena();
        const QStringList antesAjena = ficheros(ajena);
        QVERIFY(QFile::link(ajena, trabajo_ + QStringLiteral("/_bak")));
        QVERIFY(QDir().mkpath(trabajo_ + QStringLiteral("/_TmpCs")));
        QVERIFY(fixture::escribir(trabajo_ + QStringLiteral("/_TmpCs/TDQ73W11.MDB"), QByteArray("a medias")));
        QVERIFY(fixture::escribir(trabajo_ + QStringLiteral("/.tdq~k3Jd9Q~TDQ73W11.MDB"), QByteArray("a medias")));
        const QStringList borrados = backup::clsGestorCopiaSeguridad::RecogerRestauracionCortada(trabajo_);
        QCOMPARE(borrados, (QStringList{trabajo_ + QStringLiteral("/.tdq~k3Jd9Q~TDQ73W11.MDB"),
                                        trabajo_ + QStringLiteral("/_TmpCs")}));
        QCOMPARE(ficheros(ajena), antesAjena);
    }

    void laClaveSeComparaSinMayusculas_data() {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("lower case") << QStringLiteral("cop_q73_2011") << true;
        QTest::newRow("trailing blank") << QStringLiteral("COP_Q73_2011 ") << false;
    }
    void laClaveSeComparaSinMayusculas() {
        QFETCH(QString, clave);
        QFETCH(bool, aceptada);
        ui::ScopedSink s(sink_);
        sink_.answer(ui::Answer::Yes);
        elegir(copia_);
        auto g = gestor(clave);
        bool c = false;
        QCOMPARE(g.booRestaurar(c, true), aceptada);
        QCOMPARE(contenido(bd()) == datosCopia_, aceptada);
    }
};

REGISTRAR_PRUEBA(PruebasRestaurar)
#include "tst_restaurar.moc"
