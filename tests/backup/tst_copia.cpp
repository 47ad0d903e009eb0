// Writing a backup: the file's bytes read back by an independent reader, the
// bodies exploded back to the saved files, the verification, and cancels.
#include "DiscoPequeno.h"
#include "F_GUARDAR.h"
#include "Fixture.h"
#include "Pruebas.h"
#include "SoloLectura.h"
#include "clsGestorCopiaSeguridad.h"
#include "platform/SaveFile.h"
#include "ui/Idioma.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

namespace backup {
struct AccesoPruebas {
    static bool comprobar(clsGestorCopiaSeguridad& g, const QString& f) { return g.booComprobarCopiaSeguridad(f); }
    static bool crear(clsGestorCopiaSeguridad& g, const QString& cuerpos, const QString& f) {
        return g.booCrearFichero(cuerpos, f);
    }
    static bool agregar(clsGestorCopiaSeguridad& g, const QString& destino, const QString& origen) {
        return g.booAgregarFicheroBinario(destino, origen);
    }
};
}  // namespace backup


// A text in Spanish ("C") or Basque.
QString t(const QString& idioma, const char* cas, const char* eus) {
    return QString::fromUtf8(idioma == QStringLiteral("C") ? cas : eus);
}

// The first line of every box of a work file of a backup: the backup (of
// the chosen file, once chosen) could not be made.
QString copiaNoHecha(const QString& idioma, const QString& elegido = QString()) {
    if (elegido.isEmpty())
        return t(idioma, "No se ha podido hacer la copia de seguridad.", "Ezin izan da segurtasun-kopia egin.");
    return t(idioma, "No se ha podido hacer la copia de seguridad «%1».", "Ezin izan da «%1» segurtasun-kopia egin.")
        .arg(elegido);
}

// The line of a work file in the temporary folder that failed.
QString falloTrabajo(const QString& idioma) {
    return t(idioma, "Ha fallado su fichero de trabajo en la carpeta temporal «%1»:",
             "Aldi baterako «%1» karpetako laneko fitxategiak huts egin du:")
        .arg(QDir::tempPath());
}

// The work file of the temporary folder that a box names ("" when none).
QString ficheroDeTrabajo(const QString& caja) {
    const QRegularExpression nombre(u'«' + QRegularExpression::escape(QDir::tempPath()) +
                                    QStringLiteral("/ZNV[0-9A-F]{1,4}\\.TMP»"));
    const QRegularExpressionMatch m = nombre.match(caja);
    return m.hasMatch() ? m.captured(0).mid(1).chopped(1) : QString();
}

class PruebasCopia : public QObject {
    Q_OBJECT

    testsupport::TempConfig config_;
    QTemporaryDir dir_;
    QString trabajo_;
    ui::RecordingSink sink_;

    backup::clsGestorCopiaSeguridad gestor() {
        backup::clsGestorCopiaSeguridad g;
        g.strIdioma = QStringLiteral("C");
        g.strClave = QStringLiteral("COP_Q73_2011");
        g.strModelo = QStringLiteral("Q73");
        g.intEjercicio = 2011;
        g.strCarpetaTrabajo = trabajo_;
        g.strCarpetaSeleccionArchivos = trabajo_;
        return g;
    }

private slots:
    void cleanupTestCase() { qunsetenv("TMPDIR"); }
    void cleanup() { fixture::cancelarEsperas(); }

    void init() {
        trabajo_ = dir_.path() + QStringLiteral("/trabajo");
        QDir(trabajo_).removeRecursively();
        QDir().mkpath(trabajo_);
        fixture::crearBaseUsuario(trabajo_);
        // Temporary files of this test alone, so that they can be counted.
        QDir().mkpath(dir_.path() + QStringLiteral("/tmp"));
        qputenv("TMPDIR", (dir_.path() + QStringLiteral("/tmp")).toLocal8Bit());
        sink_.clear();
    }

    void copiaDeLaBaseDeUsuario() {
        ui::ScopedSink s(sink_);
        auto g = gestor();
        QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
        QString fichero;
        bool cancelado = true;
        fixture::guardarComo(trabajo_, QStringLiteral("Copia Seguridad Q73 2011"));
        QVERIFY(g.booSalvar(fichero, cancelado));
        QVERIFY(!cancelado);
        QCOMPARE(fichero, trabajo_ + QStringLiteral("/Copia Seguridad Q73 2011.ZNV"));
        QCOMPARE(sink_.count(), 0);

        const QByteArray bytes = testsupport::readAll(fichero);
        const fixture::Copia c = fixture::leerCopia(bytes);
        QVERIFY(c.valida);
        QVERIFY(bytes.startsWith("185       COP_Q73_2011                            "));
        QCOMPARE(c.h, 185);
        QCOMPARE(c.comentario, QByteArray("Comentario").leftJustified(40, ' '));
        QCOMPARE(bytes.mid(112, 6), QByteArray("1     "));
        QCOMPARE(c.entradas.size(), size_t(1));
        const fixture::Entrada& e = c.entradas[0];
        QCOMPARE(e.subRuta, QByteArray(30, ' '));
        QCOMPARE(e.nombre, QByteArray("TDQ73W11.MDB   "));
        const QByteArray original = testsupport::readAll(trabajo_ + QStringLiteral("/TDQ73W11.MDB"));
        QCOMPARE(e.tamOrig, original.size());
        QCOMPARE(bytes.mid(120 + 54, 9), QByteArray::number(original.size()).leftJustified(9, ' '));
        // Coded literals with a 4096-byte dictionary.
        QCOMPARE(e.cuerpo.left(2), QByteArray("\x01\x06", 2));
        bool ok = false;
        QCOMPARE(fixture::explotar(e.cuerpo, ok), original);
        QVERIFY(ok);
        // Nothing left in the folder but the database and the backup.
        QCOMPARE(QDir(trabajo_).entryList(QDir::Files).size(), 2);
    }

    // The backup is an ordinary file of its folder, with the permissions of
    // any new file there, or of the file it replaces: in a network
    // installation the other users of the working folder restore it too.
    void laCopiaTieneLosPermisosDeUnFicheroDeLaCarpeta_data() {
        QTest::addColumn<bool>("existe");
        QTest::newRow("new file") << false;
        QTest::newRow("over an existing file") << true;
    }
    void laCopiaTieneLosPermisosDeUnFicheroDeLaCarpeta() {
        QFETCH(bool, existe);
        ui::ScopedSink s(sink_);
        const QString referencia = trabajo_ + (existe ? QStringLiteral("/copia.ZNV") : QStringLiteral("/nuevo.txt"));
        QVERIFY(fixture::escribir(referencia, "x"));
        if (existe)
            QVERIFY(QFile::setPermissions(referencia, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup));
        const QFileDevice::Permissions esperados = QFileInfo(referencia).permissions();
        auto g = gestor();
        QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
        QString fichero;
        bool cancelado = true;
        sink_.answer(ui::Answer::Yes);
        fixture::guardarComo(trabajo_, QStringLiteral("copia"));
        QVERIFY(g.booSalvar(fichero, cancelado));
        QVERIFY(!cancelado);
        QVERIFY(fixture::leerCopia(testsupport::readAll(fichero)).valida);
        QCOMPARE(QFileInfo(fichero).permissions(), esperados);
    }

    void variasEntradasYSinEntradas_data() {
        QTest::addColumn<QStringList>("subrutas");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<qint64>("h");
        QTest::newRow("none") << QStringList{} << QStringList{} << qint64(120);
        QTest::newRow("two, one in a subfolder")
            << QStringList{QString(), QStringLiteral("sub")}
            << QStringList{QStringLiteral("TDQ73W11.MDB"), QStringLiteral("vacio.txt")} << qint64(250);
    }
    void variasEntradasYSinEntradas() {
        QFETCH(QStringList, subrutas);
        QFETCH(QStringList, nombres);
        QFETCH(qint64, h);
        ui::ScopedSink s(sink_);
        QDir().mkpath(trabajo_ + QStringLiteral("/sub"));
        QFile(trabajo_ + QStringLiteral("/sub/vacio.txt")).open(QIODevice::WriteOnly);
        auto g = gestor();
        for (int i = 0; i < nombres.size(); ++i) QVERIFY(g.booAgregarFichero(subrutas[i], nombres[i]));
        QString fichero;
        bool cancelado = false;
        fixture::guardarComo(trabajo_, QStringLiteral("varias.bak"));
        QVERIFY(g.booSalvar(fichero, cancelado));
        QCOMPARE(fichero, trabajo_ + QStringLiteral("/varias.ZNV"));
        const QByteArray bytes = testsupport::readAll(fichero);
        const fixture::Copia c = fixture::leerCopia(bytes);
        QVERIFY(c.valida);
        QCOMPARE(c.h, h);
        QCOMPARE(qint64(c.entradas.size()), qint64(nombres.size()));
        for (int i = 0; i < nombres.size(); ++i) {
            QCOMPARE(c.entradas[i].subRuta.trimmed(), subrutas[i].toLatin1());
            bool ok = false;
            const QByteArray original =
                testsupport::readAll(trabajo_ + u'/' + (subrutas[i].isEmpty() ? QString() : subrutas[i] + u'/') +
                                     nombres[i]);
            QCOMPARE(fixture::explotar(c.entradas[i].cuerpo, ok), original);
            QVERIFY(ok);
        }
    }

    void ajusteDeCampos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("padded") << QStringLiteral("1234") << 9 << QStringLiteral("1234     ");
        QTest::newRow("trimmed first") << QStringLiteral("  ab  ") << 4 << QStringLiteral("ab  ");
        QTest::newRow("cut") << QStringLiteral("NOMBRE_DE_16_CAR") << 15 << QStringLiteral("NOMBRE_DE_16_CA");
        QTest::newRow("empty") << QString() << 3 << QStringLiteral("   ");
    }
    void ajusteDeCampos() {
        QFETCH(QString, texto);
        QFETCH(int, ancho);
        QFETCH(QString, esperado);
        QCOMPARE(backup::clsGestorCopiaSeguridad::strAjustar(texto, ancho), esperado);
    }

    void laVerificacionVeUnByteCambiado() {
        ui::ScopedSink s(sink_);
        auto g = gestor();
        g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB"));
        QString fichero;
        bool cancelado = false;
        fixture::guardarComo(trabajo_, QStringLiteral("copia"));
        QVERIFY(g.booSalvar(fichero, cancelado));
        QVERIFY(backup::AccesoPruebas::comprobar(g, fichero));

        // One byte of the body, and then one byte of the saved file.
        QByteArray bytes = testsupport::readAll(fichero);
        bytes[200] = char(bytes[200] ^ 0x10);
        QVERIFY(fixture::escribir(fichero, bytes));
        QVERIFY(!backup::AccesoPruebas::comprobar(g, fichero));
        bytes[200] = char(bytes[200] ^ 0x10);
        QVERIFY(fixture::escribir(fichero, bytes));
        QVERIFY(backup::AccesoPruebas::comprobar(g, fichero));
        {
            auto db = jet::Database::open(trabajo_ + QStringLiteral("/TDQ73W11.MDB"));
            db->execute(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'Presentador Unx' WHERE NIF = 'A00000001'"));
            db->close();
        }
        QVERIFY(!backup::AccesoPruebas::comprobar(g, fichero));
    }

    void cancelarONoSobrescribir_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("existe");
        QTest::newRow("cancel") << QString() << false;
        QTest::newRow("no to overwrite") << QStringLiteral("previa") << true;
    }
    void cancelarONoSobrescribir() {
        QFETCH(QString, nombre);
        QFETCH(bool, existe);
        ui::ScopedSink s(sink_);
        const QString previa = trabajo_ + QStringLiteral("/previa.ZNV");
        QVERIFY(fixture::escribir(previa, "antes"));
        sink_.answer(ui::Answer::No);
        auto g = gestor();
        g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB"));
        QString fichero;
        bool cancelado = false;
        fixture::guardarComo(trabajo_, nombre);
        const int temporales = QDir(QDir::tempPath()).entryList({QStringLiteral("ZNV*")}).size();
        QVERIFY(g.booSalvar(fichero, cancelado));
        QVERIFY(cancelado);
        QCOMPARE(testsupport::readAll(previa), QByteArray("antes"));
        QCOMPARE(QDir(QDir::tempPath()).entryList({QStringLiteral("ZNV*")}).size(), temporales);
        if (existe) {
            QCOMPARE(sink_.count(), 1);
            QCOMPARE(sink_.last().text, QStringLiteral("El Fichero ya existe ¿Desea sobreescribirlo?"));
            QCOMPARE(sink_.last().shownTitle(), QStringLiteral("Valdriako Zenvora"));
        }
    }

    void unFicheroQueNoSePuedeComprimirNoTocaLaCopiaAnterior() {
        ui::ScopedSink s(sink_);
        const QString previa = trabajo_ + QStringLiteral("/previa.ZNV");
        QVERIFY(fixture::escribir(previa, "antes"));
        sink_.answer(ui::Answer::Yes);
        auto g = gestor();
        g.strIdioma = QStringLiteral("E");
        g.booAgregarFichero(QString(), QStringLiteral("NO_EXISTE.MDB"));
        QString fichero;
        bool cancelado = false;
        fixture::guardarComo(trabajo_, QStringLiteral("previa"));
        QVERIFY(!g.booSalvar(fichero, cancelado));
        QCOMPARE(sink_.summary().last(), QStringLiteral("ZNV|Fitxategia ezin izan da konprimatu"));
        QCOMPARE(testsupport::readAll(previa), QByteArray("antes"));
        QCOMPARE(QDir(trabajo_).entryList(QDir::Files).size(), 2);
    }

    // A backup that cannot be written says why, naming the place, in the
    // program's language: a read-only folder, a full disk.
    void carpetaDeSoloLecturaNombraLaCausa_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::newRow("C") << "C" << "La carpeta «%1» es de solo lectura: no se puede grabar en ella.";
        QTest::newRow("E") << "E" << "«%1» karpeta irakurtzeko soilik da: ezin da bertan ezer gorde.";
    }
    void carpetaDeSoloLecturaNombraLaCausa() {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        ui::ScopedSink s(sink_);
        ui::setIdioma(idioma);
        const QString destino = dir_.path() + QStringLiteral("/destino");
        QDir().mkpath(destino);
        testsupport::SoloLectura soloLectura(destino);
        if (!soloLectura.ok()) QSKIP("this file system cannot make a folder read-only");
        auto g = gestor();
        g.strIdioma = idioma;
        QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
        QString fichero;
        bool cancelado = false;
        fixture::guardarComo(destino, QStringLiteral("copia"));
        const bool salvado = g.booSalvar(fichero, cancelado);
        ui::setIdioma(QStringLiteral("C"));
        QVERIFY(!salvado);
        QVERIFY(!cancelado);
        QCOMPARE(sink_.count(), 1);
        QCOMPARE(sink_.last().text, texto.arg(destino));
        QVERIFY(QDir(destino).isEmpty());
    }

    // The settings' bound on unpacking outside archives does not bound the
    // backup's own verification: a database larger than it is backed up,
    // and its body unpacks to the database itself.
    void elLimiteDeExtraccionNoLimitaLaCopia() {
        ui::ScopedSink s(sink_);
        QVERIFY(fixture::escribir(config_.file(QStringLiteral("ZNV.INI")), "[Zip]\r\nTamanoMaximoMB=1\r\n"));
        fixture::rellenar(trabajo_ + QStringLiteral("/TDQ73W11.MDB"), qint64(3) << 20);
        auto g = gestor();
        QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
        QString fichero;
        bool cancelado = false;
        fixture::guardarComo(trabajo_, QStringLiteral("grande"));
        const bool salvado = g.booSalvar(fichero, cancelado);
        QFile::remove(config_.file(QStringLiteral("ZNV.INI")));
        QVERIFY(salvado);
        QVERIFY(!cancelado);
        QCOMPARE(sink_.summary(), QStringList());
        const fixture::Copia c = fixture::leerCopia(testsupport::readAll(fichero));
        QVERIFY(c.valida);
        QCOMPARE(c.entradas.size(), size_t(1));
        const QByteArray original = testsupport::readAll(trabajo_ + QStringLiteral("/TDQ73W11.MDB"));
        QVERIFY(original.size() > (qint64(3) << 20));
        QCOMPARE(c.entradas[0].tamOrig, original.size());
        bool ok = false;
        QVERIFY(fixture::explotar(c.entradas[0].cuerpo, ok) == original);
        QVERIFY(ok);
    }

    // A backup whose verification cannot unpack its body (here: the file
    // may not grow past 2 MiB) fails and says why, naming the file, in the
    // program's language; the chosen name is not taken.
    void unaVerificacionQueNoPuedeGrabarNombraLaCausa_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::newRow("C") << "C" << "No se puede grabar «%1»: supera el tamaño máximo de fichero que el sistema permite a este usuario.";
        QTest::newRow("E") << "E" << "Ezin da «%1» gorde: sistemak erabiltzaile honi onartzen dion fitxategi-tamaina handiena gainditzen du.";
    }
    void unaVerificacionQueNoPuedeGrabarNombraLaCausa() {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        ui::ScopedSink s(sink_);
        ui::setIdioma(idioma);
        fixture::rellenar(trabajo_ + QStringLiteral("/TDQ73W11.MDB"), qint64(3) << 20);
        auto g = gestor();
        g.strIdioma = idioma;
        QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
        QString fichero;
        bool cancelado = false;
        fixture::guardarComo(trabajo_, QStringLiteral("copia"));
        const QStringList temporales = QDir(QDir::tempPath()).entryList(QDir::Files);
        bool salvado = true;
        {
            fixture::LimiteFichero limite(2 << 20);
            if (!limite.ok()) QSKIP("the size of a file cannot be bounded here");
            salvado = g.booSalvar(fichero, cancelado);
        }
        ui::setIdioma(QStringLiteral("C"));
        QVERIFY(!salvado);
        QVERIFY(!cancelado);
        QCOMPARE(sink_.count(), 1);
        const QString caja = sink_.last().text;
        const QString trabajo = ficheroDeTrabajo(caja);
        QVERIFY2(!trabajo.isEmpty(), qPrintable(caja));
        QCOMPARE(sink_.summary().last(), QStringLiteral("booComprobarArchivo|") +
                                             copiaNoHecha(idioma, trabajo_ + QStringLiteral("/copia.ZNV")) +
                                             QStringLiteral("\r\n") + falloTrabajo(idioma) +
                                             QStringLiteral("\r\n") + texto.arg(trabajo));
        QVERIFY(!QFileInfo::exists(trabajo_ + QStringLiteral("/copia.ZNV")));
        // Nothing is left behind in the temporary folder.
        QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files), temporales);
    }

    // A backup onto a full disk, twice in a row: each try fails with one box
    // that names the chosen file (never a work name) and the cause, in the
    // program's language; the name stays for the caller's own box; the old
    // backup at that name stays whole, nothing is left beside it or in the
    // temporary folder, and no descriptor stays open on the disk. The disk
    // is a small one filled for real where one can be mounted (root), else
    // the write routine's own simulated full disk.
    void discoLlenoNombraElFicheroElegidoYNoDejaNada_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("real");
        QTest::addColumn<QString>("pregunta");
        QTest::addColumn<QString>("texto");
        for (const bool real : {false, true}) {
            const char* como = real ? "real" : "simulated";
            QTest::addRow("C, %s", como) << "C" << real << "El Fichero ya existe ¿Desea sobreescribirlo?"
                                         << "No queda espacio en el disco para grabar «%1».";
            QTest::addRow("E, %s", como) << "E" << real << "Fitxategi hau badago. Gainean idatzi nahi duzu?"
                                         << "Ez dago lekurik diskoan «%1» gordetzeko.";
        }
    }
    void discoLlenoNombraElFicheroElegidoYNoDejaNada() {
        QFETCH(QString, idioma);
        QFETCH(bool, real);
        QFETCH(QString, pregunta);
        QFETCH(QString, texto);
        ui::ScopedSink s(sink_);
        const QString destino = dir_.path() + QStringLiteral("/destino");
        QDir(destino).removeRecursively();
        QDir().mkpath(destino);
        struct Quitar {
            ~Quitar() {
                platform::SaveFile::QuitarSimulacion();
                ui::setIdioma(QStringLiteral("C"));
            }
        } quitar;
        std::optional<testsupport::DiscoPequeno> disco;
        if (real) {
            disco.emplace(destino, "256k");
            if (!disco->ok()) QSKIP(qPrintable(disco->porque()));
        }
        ui::setIdioma(idioma);
        const QString elegido = destino + QStringLiteral("/copia.ZNV");
        const QByteArray antes = QByteArray("la copia de ayer\r\n").repeated(50);
        QVERIFY(fixture::escribir(elegido, antes));
        if (real) {
            QVERIFY(disco->booLlenar());
        } else {
            platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/copia.ZNV")});
        }
        const QStringList antesEnCarpeta =
            QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const QStringList temporales = QDir(QDir::tempPath()).entryList(QDir::Files);
        for (int intento = 1; intento <= 2; ++intento) {
            sink_.clear();
            sink_.answer(ui::Answer::Yes);
            auto g = gestor();
            g.strIdioma = idioma;
            QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
            QString fichero;
            bool cancelado = false;
            fixture::guardarComo(destino, QStringLiteral("copia"));
            QVERIFY(!g.booSalvar(fichero, cancelado));
            QVERIFY(!cancelado);
            QCOMPARE(fichero, elegido);
            // The overwrite question, then the one box of the failure.
            QCOMPARE(sink_.summary(), (QStringList{QStringLiteral("Valdriako Zenvora|") + pregunta,
                                                   QStringLiteral("Crear fichero|") + texto.arg(elegido)}));
            QCOMPARE(testsupport::readAll(elegido), antes);
            QCOMPARE(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     antesEnCarpeta);
            QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files), temporales);
            for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
                const QString abierto = fd.symLinkTarget();
                QVERIFY2(!abierto.startsWith(destino), qPrintable(abierto));
            }
        }
    }

    void discoLlenoNombraElFichero() {
        ui::ScopedSink s(sink_);
        const QString cuerpos = trabajo_ + QStringLiteral("/cuerpos");
        QVERIFY(fixture::escribir(cuerpos, QByteArray(4096, 'x')));
        auto g = gestor();
        QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
        // The device that is always full: the header and the bodies, one
        // write, say so once.
        QVERIFY(!backup::AccesoPruebas::crear(g, cuerpos, QStringLiteral("/dev/full")));
        QCOMPARE(sink_.summary(),
                 QStringList{QStringLiteral("Crear fichero|No queda espacio en el disco para grabar «/dev/full».")});
    }

    // The backup's own work files, the bodies and the copy that is verified
    // before it goes to the chosen file, never wait until they are on the
    // disk: the run reads them back and removes them. The copy holds its
    // header line and then every body, in the order added.
    void losFicherosDeTrabajoNoEsperanAlDisco() {
        ui::ScopedSink s(sink_);
        QStringList sincronizados;
        platform::SaveFile::setObservador([&](platform::SaveFile::Paso paso, const QString& ruta) {
            if (paso == platform::SaveFile::Paso::Sincronizar) sincronizados << ruta;
        });
        struct Quitar {
            ~Quitar() { platform::SaveFile::setObservador({}); }
        } quitar;
        const QString cuerpos = QDir::tempPath() + QStringLiteral("/cuerpos.TMP");
        const QString copia = QDir::tempPath() + QStringLiteral("/copia.TMP");
        const QString uno = trabajo_ + QStringLiteral("/uno"), dos = trabajo_ + QStringLiteral("/dos");
        QVERIFY(fixture::escribir(uno, QByteArray(700, 'u')));
        QVERIFY(fixture::escribir(dos, "dos"));
        QVERIFY(fixture::escribir(cuerpos, QByteArray()));
        auto g = gestor();
        QVERIFY(backup::AccesoPruebas::agregar(g, cuerpos, uno));
        QVERIFY(backup::AccesoPruebas::agregar(g, cuerpos, dos));
        QVERIFY(backup::AccesoPruebas::crear(g, cuerpos, copia));
        QCOMPARE(sink_.summary(), QStringList());
        QCOMPARE(sincronizados, QStringList());
        const QByteArray bytes = testsupport::readAll(copia);
        QCOMPARE(bytes.left(10), QByteArray("120       "));
        QCOMPARE(bytes.mid(118, 2), QByteArray("\r\n"));
        QCOMPARE(bytes.mid(120), QByteArray(700, 'u') + "dos");
    }

    // A work file of a backup in the temporary folder that cannot be
    // written: the one box says that the backup of the chosen file could not
    // be made, then names the temporary folder, the work file and the cause,
    // in the program's language; the old backup at the chosen name stays
    // whole and nothing is left beside it or in the temporary folder. The
    // failure is simulated on the copy that is verified before it goes to
    // the chosen file (the one work file larger than the compressed body),
    // or the temporary folder is a small disk filled for real, which the
    // compressed body meets first.
    void unFicheroDeTrabajoQueNoSePuedeGrabarNombraLaCarpetaTemporal_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("real");
        for (const bool real : {false, true})
            for (const char* idioma : {"C", "E"})
                QTest::addRow("%s, %s", idioma, real ? "real" : "simulated") << QString::fromLatin1(idioma) << real;
    }
    void unFicheroDeTrabajoQueNoSePuedeGrabarNombraLaCarpetaTemporal() {
        QFETCH(QString, idioma);
        QFETCH(bool, real);
        ui::ScopedSink s(sink_);
        struct Quitar {
            ~Quitar() {
                platform::SaveFile::QuitarSimulacion();
                ui::setIdioma(QStringLiteral("C"));
            }
        } quitar;
        const QString elegido = trabajo_ + QStringLiteral("/copia.ZNV");
        qint64 cuerpo = 0;
        {
            // The size of the compressed body, from a backup made first.
            auto g = gestor();
            QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
            QString fichero;
            bool cancelado = false;
            fixture::guardarComo(trabajo_, QStringLiteral("medida"));
            QVERIFY(g.booSalvar(fichero, cancelado));
            const fixture::Copia c = fixture::leerCopia(testsupport::readAll(fichero));
            QVERIFY(c.valida);
            cuerpo = c.entradas.at(0).cuerpo.size();
            QVERIFY(QFile::remove(fichero));
        }
        std::optional<testsupport::DiscoPequeno> disco;
        if (real) {
            disco.emplace(QDir::tempPath(), "256k");
            if (!disco->ok()) QSKIP(qPrintable(disco->porque()));
            QVERIFY(disco->booLlenar());
        } else {
            platform::SaveFile::Simular(
                {platform::SaveFile::Paso::Escribir, ENOSPC, cuerpo + 50, QStringLiteral(".TMP")});
        }
        const QByteArray antes = QByteArray("la copia de ayer\r\n").repeated(50);
        QVERIFY(fixture::escribir(elegido, antes));
        const QStringList enCarpeta = QDir(trabajo_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QStringList temporales =
            QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        ui::setIdioma(idioma);
        sink_.clear();
        sink_.answer(ui::Answer::Yes);
        auto g = gestor();
        g.strIdioma = idioma;
        QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
        QString fichero;
        bool cancelado = false;
        fixture::guardarComo(trabajo_, QStringLiteral("copia"));
        QVERIFY(!g.booSalvar(fichero, cancelado));
        QVERIFY(!cancelado);
        QCOMPARE(fichero, elegido);
        QCOMPARE(sink_.count(), 2);  // the overwrite question, then the failure
        const QString caja = sink_.last().text;
        const QString trabajo = ficheroDeTrabajo(caja);
        QVERIFY2(!trabajo.isEmpty(), qPrintable(caja));
        const QString lleno = t(idioma, "No queda espacio en el disco para grabar «%1».",
                                "Ez dago lekurik diskoan «%1» gordetzeko.")
                                  .arg(trabajo);
        const QString falloDeLaCopia = copiaNoHecha(idioma, elegido) + QStringLiteral("\r\n") +
                                       falloTrabajo(idioma) + QStringLiteral("\r\n") + lleno;
        if (real)
            QCOMPARE(sink_.summary().last(), QStringLiteral("ZNV|") +
                                                 t(idioma, "No se ha podido comprimir el fichero",
                                                   "Fitxategia ezin izan da konprimatu") +
                                                 QStringLiteral("\r\n") + falloDeLaCopia);
        else
            QCOMPARE(sink_.summary().last(), QStringLiteral("Crear fichero|") + falloDeLaCopia);
        QCOMPARE(testsupport::readAll(elegido), antes);
        QCOMPARE(QDir(trabajo_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), enCarpeta);
        QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 temporales);
    }

    // A work file that cannot even be made in the temporary folder: the box
    // names the folder and its cause, in the program's language, after the
    // line that says the backup could not be made (of the chosen file, when
    // it fails after the choice). The folder is not there (then no file is
    // chosen), or it turns read-only once the file is chosen.
    void sinFicheroDeTrabajoNombraLaCarpetaTemporalYSuCausa_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("falta");
        for (const bool falta : {true, false})
            for (const char* idioma : {"C", "E"})
                QTest::addRow("%s, %s", idioma, falta ? "no folder" : "read-only folder")
                    << QString::fromLatin1(idioma) << falta;
    }
    void sinFicheroDeTrabajoNombraLaCarpetaTemporalYSuCausa() {
        QFETCH(QString, idioma);
        QFETCH(bool, falta);
        ui::ScopedSink s(sink_);
        struct Quitar {
            ~Quitar() { ui::setIdioma(QStringLiteral("C")); }
        } quitar;
        const QString temporal = falta ? dir_.path() + QStringLiteral("/no-existe") : QDir::tempPath();
        if (falta) qputenv("TMPDIR", temporal.toLocal8Bit());
        const QString elegido = trabajo_ + QStringLiteral("/copia.ZNV");
        const QByteArray antes("la copia de ayer");
        QVERIFY(fixture::escribir(elegido, antes));
        std::optional<testsupport::SoloLectura> soloLectura;
        bool hecha = false;
        if (!falta)
            fixture::alAparecer<backup::F_GUARDAR>([&](backup::F_GUARDAR* d) {
                soloLectura.emplace(temporal);
                hecha = true;
                d->AbrirCarpeta(trabajo_);
                d->txtArchivo()->setText(QStringLiteral("copia"));
                d->cmd(0)->click();
            });
        ui::setIdioma(idioma);
        sink_.answer(ui::Answer::Yes);
        auto g = gestor();
        g.strIdioma = idioma;
        QVERIFY(g.booAgregarFichero(QString(), QStringLiteral("TDQ73W11.MDB")));
        QString fichero;
        bool cancelado = false;
        const bool salvado = g.booSalvar(fichero, cancelado);
        const bool deSoloLectura = soloLectura && soloLectura->ok();
        soloLectura.reset();
        QVERIFY(!salvado);
        QVERIFY(!cancelado);
        if (!falta && !deSoloLectura) QSKIP("this file system cannot make a folder read-only");
        QVERIFY(falta || hecha);
        const QString sinTrabajo =
            t(idioma, "No se ha podido crear un fichero de trabajo en la carpeta temporal «%1»:",
              "Ezin izan da laneko fitxategirik sortu aldi baterako «%1» karpetan:")
                .arg(temporal) +
            QStringLiteral("\r\n");
        if (falta) {
            QCOMPARE(sink_.summary(),
                     QStringList{QStringLiteral("Salvar fichero|") + copiaNoHecha(idioma) + QStringLiteral("\r\n") +
                                 sinTrabajo + t(idioma, "La carpeta «%1» no existe.", "«%1» karpeta ez dago.").arg(temporal)});
        } else {
            QCOMPARE(sink_.count(), 2);  // the overwrite question, then the failure
            QCOMPARE(sink_.summary().last(),
                     QStringLiteral("ZNV|") +
                         t(idioma, "No se ha podido comprimir el fichero", "Fitxategia ezin izan da konprimatu") +
                         QStringLiteral("\r\n") + copiaNoHecha(idioma, elegido) + QStringLiteral("\r\n") + sinTrabajo +
                         t(idioma, "La carpeta «%1» es de solo lectura: no se puede grabar en ella.",
                           "«%1» karpeta irakurtzeko soilik da: ezin da bertan ezer gorde.")
                             .arg(temporal));
        }
        QCOMPARE(testsupport::readAll(elegido), antes);
    }
};

REGISTRAR_PRUEBA(PruebasCopia)
#include "tst_copia.moc"
