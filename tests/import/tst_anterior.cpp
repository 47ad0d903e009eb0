// The previous year's data: the readers of the previous year's database (a
// Jet file through mdbtools, or this system's SQLite file), the copy into
// this year's database in one transaction, and the recovery window.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "TestSupport.h"
#include "import/clsGestorSQLite.h"
#include "install/CopiaEjercicioAnterior.h"
#include "install/F_RDQ73.h"
#include "install/LectorBaseDatos.h"
#include "install/LectorJet.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/RegistroFormularios.h"
#include "jet/Database.h"
#include "ui/Idioma.h"
#include "vb/Error.h"

#include <QDateTime>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString kJet = QStringLiteral(TDQ_TEST_DATA_DIR "/jet/DateTestDatabase.mdb");

// A previous-year database read from memory: the columns of the former
// program's tables, in their own order and letter case.
class LectorMemoria : public install::ILectorBaseDatos {
public:
    struct Tabla {
        QStringList columnas;
        std::vector<std::vector<vb::Variant>> filas;
    };
    std::map<QString, Tabla> tablas_;
    QString ruta() const override { return u"/anterior/TDQ73W10.MDB"_s; }
    QStringList tablas() const override {
        QStringList r;
        for (const auto& [k, v] : tablas_) r << k;
        return r;
    }
    QStringList columnas(const QString& t) const override {
        auto it = tablas_.find(t);
        return it == tablas_.end() ? QStringList() : it->second.columnas;
    }
    void recorrer(const QString& t, const std::function<bool(const std::vector<vb::Variant>&)>& f) const override {
        auto it = tablas_.find(t);
        if (it == tablas_.end()) throw vb::Error(3078, t);
        for (const auto& fila : it->second.filas)
            if (!f(fila)) break;
    }
};

vb::Variant T(const char* s) { return vb::Variant(QString::fromUtf8(s)); }

// The former program's user tables, with columns this year's tables lack
// (PRO_COD_REP, PRO_DES_REP, OBSERVACIONES) and names in other letter case.
LectorMemoria anterior() {
    LectorMemoria l;
    l.tablas_[u"PERSONAS"_s] = {{u"nif"_s, u"Nombre"_s, u"OBSERVACIONES"_s},
                                {{T("A20000002"), T("TALLERES SA"), T("x")},
                                 {T("12345678Z"), T("GARCIA LOPEZ JUAN"), vb::Variant::null()},
                                 {T("B20000001"), T("ASESORES SL"), T("y")}}};
    l.tablas_[u"PRESENTADOR"_s] = {{u"COD_PRESENTADOR"_s, u"NIF"_s},
                                   {{T("PRESENTADOR"), T("B20000001")}}};
    l.tablas_[u"RETENEDOR"_s] = {{u"NIF"_s, u"EJERCICIO"_s, u"FECHA"_s, u"DESTINO"_s, u"NOM_CONTACTO"_s, u"TIPO"_s},
                                 {{T("A20000002"), vb::Variant(qint32(2010)), T("05/03/2011"), T("P"), T("ANE"),
                                   T("C")}}};
    l.tablas_[u"PERCEPTOR"_s] = {
        {u"NIF_RET"_s, u"NIF"_s, u"COD_REP"_s, u"COD_PER"_s, u"PRO_COD_REP"_s, u"CLAVE_PER"_s, u"IMP_PERC_INT"_s,
         u"EJ_DEVENGO"_s, u"MARCAGASTOS"_s},
        {{T("A20000002"), T("12345678Z"), T("0"), vb::Variant(qint32(1)), T("20"), T("A"), T("1000.5"),
          vb::Variant(qint32(2010)), T("S")},
         {T("A20000002"), T("12345678Z"), T("0"), vb::Variant(qint32(2)), T("20"), T("A"), T("50"),
          vb::Variant(qint32(2009)), T("S")}}};
    return l;
}

QStringList filas(jet::Database& db, const QString& sql) {
    QStringList r;
    auto rs = db.openRecordset(sql);
    while (!rs.eof()) {
        QStringList c;
        for (int i = 0; i < rs.fieldCount(); ++i) c << (rs.value(i).isNull() ? u"<null>"_s : rs.value(i).toStr());
        r << c.join(u'|');
        rs.moveNext();
    }
    return r;
}

}  // namespace

class TstEjercicioAnterior : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    std::shared_ptr<jet::Database> nuevaBase() {
        const QString ruta = dir.filePath(u"TDQ73W11.MDB"_s);
        QFile::remove(ruta);
        testsupport::copyDist(u"TDQ73W11.MDB"_s, dir.path());
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        auto db = jet::Database::open(ruta);
        db->executeScript(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B64717838', 'NUEVO PRESENTADOR SL');"
                          "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', 'B64717838');"_s);
        return db;
    }

    // Last year's program installed on this machine, in folder p_strNombre,
    // with an empty user database of its own: the path of that database,
    // empty when it could not be made.
    QString anteriorInstalado(pruebas::Programa& p, const QString& p_strNombre) {
        const QString carpeta = dir.filePath(p_strNombre);
        QDir().mkpath(carpeta);
        auto escribir = [](const QString& ruta, const QByteArray& texto) {
            QFile f(ruta);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size();
        };
        const QString previa = carpeta + u"/TDQ73W10.MDB"_s;
        QFile::remove(previa);
        if (!escribir(p.config.file(u"ZNV.INI"_s),
                      "[PROGRAMAS DE AYUDA]\r\nKZ10=" + carpeta.toUtf8() + "/TDQ73_2010\r\n") ||
            !escribir(carpeta + u"/TDQ73_2010.INI"_s, "[Instalacion]\r\nTipoInstalacion=LOCAL\r\n") ||
            !QFile::copy(testsupport::distFile(u"TDQ73W11.MDB"_s), previa))
            return QString();
        QFile::setPermissions(previa, QFile::ReadOwner | QFile::WriteOwner);
        return previa;
    }

private slots:
    // The Jet reader's mechanics on a small public Jet 4 file: its one user
    // table, its columns in order, whole numbers, texts with line breaks,
    // and dates, also those the library's own text cannot give (years 9999,
    // before 1900 and before 1000).
    void lectorJet() {
        QVERIFY(install::booEsFicheroJet(kJet));
        auto l = install::AbrirLectorBaseDatos(kJet);
        QCOMPARE(l->tablas(), QStringList{u"DateTest"_s});
        QCOMPARE(l->columnas(u"datetest"_s), (QStringList{u"IDCol"_s, u"DateTimeCol"_s, u"DateCol"_s, u"TimeCol"_s,
                                                           u"LongTextCol"_s, u"ShortTextCol"_s}));
        QVERIFY(l->columnas(u"NoExiste"_s).isEmpty());
        QStringList leidas;
        l->recorrer(u"DateTest"_s, [&](const std::vector<vb::Variant>& f) {
            QStringList t;
            for (const auto& v : f)
                t << (v.isNull() ? u"<null>"_s : v.isString() ? v.asString() : v.vt() == 7 ? v.asDate().toString(Qt::ISODate) : v.toStr());
            leidas << t.join(u'|');
            return true;
        });
        QCOMPARE(leidas.size(), 6);
        QCOMPARE(leidas[0], u"1|2021-12-02T00:00:00|2021-12-02T00:00:00|2021-12-02T00:00:00|Hello|Hello"_s);
        QCOMPARE(leidas[1], u"2|9999-01-01T00:00:00|9999-01-01T00:00:00|9999-01-01T00:00:00|Year 9999|Year 1999"_s);
        QCOMPARE(leidas[2], u"3|1898-01-01T00:00:00|1899-01-01T00:00:00|1900-01-01T00:00:00|Pre-1900 years|Pre-1900 years"_s);
        QCOMPARE(leidas[3], u"4|0632-01-01T00:00:00|0633-01-01T00:00:00|0634-01-01T00:00:00|Pre-1000 years|Pre-1000 years"_s);
        QCOMPARE(leidas[5].section(u'|', 4, 4), u"New line\r\nin field"_s);
        // A reader that stops early.
        int n = 0;
        l->recorrer(u"DateTest"_s, [&](const std::vector<vb::Variant>&) { return ++n < 2; });
        QCOMPARE(n, 2);
        QVERIFY_THROWS_EXCEPTION(vb::Error, l->recorrer(u"NoExiste"_s, [](const auto&) { return true; }));
        // The Jet file's tables put into an SQLite file answer a query (how
        // the summary import reads a Jet database of the quarterly program).
        const QString volcado = dir.filePath(u"volcado.db"_s);
        QFile::remove(volcado);
        install::VolcarEnSQLite(*l, volcado);
        vb::Collection r;
        QVERIFY(importacion::clsGestorSQLite().booRecuperarDatos(
            volcado, u"SELECT COUNT(*) AS N, MIN(DateCol) AS D FROM DateTest WHERE IDCol > ?"_s, r, false,
            {vb::Variant(qint32(1))}));
        QCOMPARE(r.Sub(1)->Text(u"N"_s), u"5"_s);
        QCOMPARE(r.Sub(1)->Text(u"D"_s), u"0633-01-01"_s);
        // Not a Jet file.
        QVERIFY_THROWS_EXCEPTION(vb::Error, install::LectorJet(testsupport::distFile(u"TDQ73W11.MDB"_s)));
    }

    // A previous-year database of the former program mapped onto this
    // year's tables by column name: exact copy.
    void copiaExacta() {
        auto db = nuevaBase();
        QString error;
        QVERIFY2(install::CopiaEjercicioAnterior::booCopiar(anterior(), *db, true, error), qPrintable(error));
        QCOMPARE(filas(*db, u"SELECT NIF, NOMBRE FROM PERSONAS ORDER BY NIF"_s),
                 (QStringList{u"12345678Z|GARCIA LOPEZ JUAN"_s, u"A20000002|TALLERES SA"_s,
                              u"B20000001|ASESORES SL"_s, u"B64717838|NUEVO PRESENTADOR SL"_s}));
        // The presenter of the new database is replaced.
        QCOMPARE(filas(*db, u"SELECT NIF FROM PRESENTADOR"_s), QStringList{u"B20000001"_s});
        QCOMPARE(filas(*db, u"SELECT NIF, EJERCICIO, FECHA, HORA, ACCESO, DESTINO, TIPO, NOM_CONTACTO FROM RETENEDOR"_s),
                 QStringList{u"A20000002|2011|<null>|<null>|<null>|-|N|ANE"_s});
        QCOMPARE(filas(*db, u"SELECT COD_PER, CLAVE_PER, IMP_PERC_INT, EJ_DEVENGO, MARCAGASTOS FROM PERCEPTOR "
                            "ORDER BY COD_PER"_s),
                 (QStringList{u"1|A|1000.5|<null>|S"_s, u"2|A|50|2009|S"_s}));
    }

    // Identification only: the payees keep their identification; amounts
    // and codes take their defaults, MARCAGASTOS "N".
    void copiaIdentificacion() {
        auto db = nuevaBase();
        QString error;
        QVERIFY2(install::CopiaEjercicioAnterior::booCopiar(anterior(), *db, false, error), qPrintable(error));
        QCOMPARE(filas(*db, u"SELECT NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, IMP_PERC_INT, EJ_DEVENGO, MARCAGASTOS "
                            "FROM PERCEPTOR ORDER BY COD_PER"_s),
                 (QStringList{u"A20000002|12345678Z|0|1|<null>|0|0|N"_s, u"A20000002|12345678Z|0|2|<null>|0|0|N"_s}));
    }

    // A copy that fails part way (a payee of a person the old database does
    // not hold) leaves the new database exactly as it was.
    void copiaFallidaNoDejaNada() {
        auto db = nuevaBase();
        const QStringList antes = filas(*db, u"SELECT NIF FROM PERSONAS UNION ALL SELECT NIF FROM PRESENTADOR"_s);
        LectorMemoria l = anterior();
        l.tablas_[u"PERCEPTOR"_s].filas.push_back({T("A20000002"), T("99999999R"), T("0"), vb::Variant(qint32(3)),
                                                   T(""), T("A"), T("1"), vb::Variant::null(), T("N")});
        QString error;
        QVERIFY(!install::CopiaEjercicioAnterior::booCopiar(l, *db, true, error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(filas(*db, u"SELECT NIF FROM PERSONAS UNION ALL SELECT NIF FROM PRESENTADOR"_s), antes);
        QCOMPARE(filas(*db, u"SELECT COUNT(*) FROM RETENEDOR"_s), QStringList{u"0"_s});
        // A previous-year database without one of the tables copies nothing either.
        l = anterior();
        l.tablas_.erase(u"PERCEPTOR"_s);
        QVERIFY(!install::CopiaEjercicioAnterior::booCopiar(l, *db, true, error));
        QCOMPARE(error, u"La base de datos «/anterior/TDQ73W10.MDB» no tiene la tabla PERCEPTOR: no es una base de "
                        "datos de este programa."_s);
        QCOMPARE(filas(*db, u"SELECT COUNT(*) FROM PERSONAS"_s), QStringList{u"1"_s});
    }

    // The first start of a new installation offers last year's data. Every
    // way the user can leave the offer ends the start-up's wait, the main
    // window comes, nothing is copied and the offer is not made again.
    void salidaDelOfrecimientoEnElPrimerArranque_data() {
        QTest::addColumn<int>("salida");  // 0 Escape, 1 the close box, 2 hidden by the program
        QTest::newRow("escape") << 0;
        QTest::newRow("cierre") << 1;
        QTest::newRow("oculta") << 2;
    }
    void salidaDelOfrecimientoEnElPrimerArranque() {
        QFETCH(int, salida);
        forms::RegistrarFormularios();
        pruebas::Programa p;
        p.escribirIni(u"Instalacion"_s, u"PrimeraVez"_s, u"S"_s);
        // Last year's program, installed on this machine with its data.
        const QString previa = anteriorInstalado(p, u"kz10"_s);
        QVERIFY(!previa.isEmpty());
        jet::Database::open(previa)->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('A20000002', 2010);"_s);

        bool visto = false;
        QPointer<install::F_RDQ73> oferta;
        pruebas::cuandoAbra(
            [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* f = qobject_cast<install::F_RDQ73*>(w)) return static_cast<QWidget*>(f);
                return static_cast<QWidget*>(nullptr);
            },
            [&](QWidget* w) {
                visto = true;
                oferta = static_cast<install::F_RDQ73*>(w);
                if (salida == 0)
                    QTest::keyClick(w, Qt::Key_Escape);
                else if (salida == 1)
                    w->close();
                else
                    w->hide();
            });
        // A wait that outlived its window would hold the start-up for good:
        // the guard unloads the window and the test says so.
        bool colgado = false;
        QTimer guarda;
        guarda.setSingleShot(true);
        connect(&guarda, &QTimer::timeout, this, [&] {
            if (!oferta || !oferta->booActivo()) return;
            colgado = true;
            oferta->show();  // a hidden window takes no close
            oferta->close();
        });
        guarda.start(20000);
        QVERIFY(p.iniciar());
        QVERIFY(visto);
        QVERIFY2(!colgado, "the start-up still waited for the window that had gone");
        QVERIFY(p.mdi->isVisible());
        QCOMPARE(p.leerIni(u"Instalacion"_s, u"PrimeraVez"_s), u"N"_s);
        auto rs = shell::gPrograma().goBDEscritura->Dtb()->openRecordset(u"SELECT COUNT(*) FROM RETENEDOR"_s);
        QCOMPARE(rs.text(0), u"0"_s);
        QVERIFY2(p.sink.count() == 0, qPrintable(p.cajas().join(u'\n')));
    }

    // A copy that fails on the first start ends the program after message
    // PAN 40, with the first start not done: the next start offers last
    // year's data again, and answering No there opens the main window.
    void copiaFallidaTerminaYSeOfreceOtraVez() {
        forms::RegistrarFormularios();
        pruebas::Programa p;
        p.escribirIni(u"Instalacion"_s, u"PrimeraVez"_s, u"S"_s);
        const QString previa = anteriorInstalado(p, u"kz10b"_s);
        QVERIFY(!previa.isEmpty());
        // Last year's data hold a payee of a withholder that is not there:
        // the new database refuses the copy.
        jet::Database::open(previa)->executeScript(
            u"PRAGMA foreign_keys = OFF;"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('A20000002', 2010);"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'GARCIA LOPEZ JUAN');"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) VALUES ('B99999999', '12345678Z', '0', 1);"_s);

        auto buscar = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<install::F_RDQ73*>(w); f && f->isVisible()) return static_cast<QWidget*>(f);
            return static_cast<QWidget*>(nullptr);
        };
        int ofertas = 0;
        pruebas::cuandoAbra(buscar, [&](QWidget* w) {
            ++ofertas;
            static_cast<install::F_RDQ73*>(w)->Cmd_Click(0);
        });
        QVERIFY(!p.iniciar());
        QCOMPARE(ofertas, 1);
        QVERIFY2(p.cajas().join(u'\n').contains(u"No se han podido recuperar los datos del ejercicio anterior"_s),
                 qPrintable(p.cajas().join(u'\n')));
        QVERIFY2(p.cajas().join(u'\n').contains(u"El programa se cerrará"_s), qPrintable(p.cajas().join(u'\n')));
        QVERIFY2(!p.cajas().join(u'\n').contains(u"No se pudo iniciar"_s), qPrintable(p.cajas().join(u'\n')));
        QVERIFY(p.leerIni(u"Instalacion"_s, u"PrimeraVez"_s) != u"N"_s);
        QCOMPARE(filas(*jet::Database::open(p.trabajo() + u"/TDQ73W11.MDB"_s), u"SELECT COUNT(*) FROM RETENEDOR"_s),
                 QStringList{u"0"_s});

        // The next start asks again.
        pruebas::cuandoAbra(buscar, [&](QWidget* w) {
            ++ofertas;
            static_cast<install::F_RDQ73*>(w)->Cmd_Click(2);
        });
        QVERIFY(p.iniciar());
        QCOMPARE(ofertas, 2);
        QVERIFY(p.mdi->isVisible());
        QCOMPARE(p.leerIni(u"Instalacion"_s, u"PrimeraVez"_s), u"N"_s);
    }

    // A previous year's file that cannot be copied is named in the box, in
    // the session's language, with what is wrong with it: a Jet file of
    // another program (no table PERSONAS), or a damaged one (cut after its
    // first page). Then PAN 40, and the new database is as it was.
    void falloNombraElFichero_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("danada");
        QTest::addColumn<QString>("texto");  // %1: the file
        QTest::newRow("ajena C") << u"C"_s << false
                                 << u"La base de datos «%1» no tiene la tabla PERSONAS: no es una base de datos de "
                                    "este programa."_s;
        QTest::newRow("ajena E") << u"E"_s << false
                                 << u"«%1» datu-baseak ez dauka PERSONAS taula: ez da programa honen datu-base bat."_s;
        QTest::newRow("dañada C") << u"C"_s << true << u"La base de datos «%1» está dañada."_s;
        QTest::newRow("dañada E") << u"E"_s << true << u"«%1» datu-basea hondatuta dago."_s;
    }
    void falloNombraElFichero() {
        QFETCH(QString, idioma);
        QFETCH(bool, danada);
        QFETCH(QString, texto);
        pruebas::Programa p;
        p.escribirIni(u"Opciones"_s, u"Idioma"_s, idioma);
        struct IdiomaRestaurado {
            ~IdiomaRestaurado() { ui::setIdioma(u"C"_s); }
        } restaurado;
        QVERIFY(p.iniciar());
        const QString previa = dir.filePath(u"ajena/TDQ73W10.MDB"_s);
        QDir().mkpath(dir.filePath(u"ajena"_s));
        QFile::remove(previa);
        QVERIFY(QFile::copy(kJet, previa));
        QFile::setPermissions(previa, QFile::ReadOwner | QFile::WriteOwner);
        if (danada) QVERIFY(QFile::resize(previa, 4096));
        auto nueva = nuevaBase();
        const QStringList antes = filas(*nueva, u"SELECT NIF FROM PERSONAS UNION ALL SELECT NIF FROM PRESENTADOR"_s);
        install::F_RDQ73 f(shell::gPrograma());
        f.strIdioma = idioma;
        f.strBaseDatosAnterior = previa;
        f.strBaseDestino = dir.filePath(u"TDQ73W11.MDB"_s);
        f.Show();
        f.Cmd_Click(0);
        QVERIFY(!f.booActivo());
        const QString pan40 =
            idioma == u"E"_s
                ? u"Ezin izan dira aurreko ekitaldiko datuak berreskuratu. Ekitaldi honetako datu-basea zegoen bezala "
                  "geratzen da. Programa itxi egingo da: berriro irekitzean berriz saiatu ahal izango zara."_s
                : u"No se han podido recuperar los datos del ejercicio anterior. La base de datos de este ejercicio "
                  "queda como estaba. El programa se cerrará: al abrirlo de nuevo podrá volver a intentarlo."_s;
        QCOMPARE(p.sink.summary(),
                 (QStringList{u"Recuperar Año Anterior|"_s + texto.arg(previa),
                              pruebas::control<QLabel>(&f, u"LblDat"_s, 0)->text() + u'|' + pan40}));
        QCOMPARE(filas(*nueva, u"SELECT NIF FROM PERSONAS UNION ALL SELECT NIF FROM PRESENTADOR"_s), antes);
    }

    // The recovery window on an SQLite database of this system: "No" copies
    // nothing; "Yes, exactly" copies; a copy that fails shows PAN 40 and the
    // new database stays as it was.
    void ventana_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("C") << u"C"_s;
        QTest::newRow("E") << u"E"_s;
    }
    void ventana() {
        QFETCH(QString, idioma);
        pruebas::Programa p;
        QVERIFY(p.iniciar());
        // Last year's database: this system's schema with one withholder.
        const QString previa = dir.filePath(u"previa/TDQ73W10.MDB"_s);
        QDir().mkpath(dir.filePath(u"previa"_s));
        QFile::remove(previa);
        QVERIFY(QFile::copy(testsupport::distFile(u"TDQ73W11.MDB"_s), previa));
        QFile::setPermissions(previa, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto db = jet::Database::open(previa);
            db->executeScript(u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
                              "INSERT INTO RETENEDOR (NIF, EJERCICIO, DESTINO) VALUES ('A20000002', 2010, 'P');"_s);
        }
        auto nueva = nuevaBase();
        install::F_RDQ73 f(shell::gPrograma());
        f.strIdioma = idioma;
        f.strBaseDatosAnterior = previa;
        f.strBaseDestino = dir.filePath(u"TDQ73W11.MDB"_s);
        f.Show();
        QVERIFY(f.booActivo());
        pruebas::captura(f, u"F_RDQ73_"_s + idioma);
        if (idioma == u"E"_s) {
            QCOMPARE(pruebas::control<QLabel>(&f, u"Lbl"_s, 3)->text(), u"EZ ditut berreskuratu nahi."_s);
            f.Cmd_Click(2);
            QVERIFY(!f.booActivo());
            QCOMPARE(filas(*nueva, u"SELECT COUNT(*) FROM RETENEDOR"_s), QStringList{u"0"_s});
            return;
        }
        f.Cmd_Click(0);
        QVERIFY(!f.booActivo());
        QVERIFY2(p.sink.count() == 0, qPrintable(p.sink.summary().join(u'\n')));
        QCOMPARE(filas(*nueva, u"SELECT NIF, EJERCICIO, DESTINO FROM RETENEDOR"_s), QStringList{u"A20000002|2011|-"_s});

        // The same copy again fails (the withholder is already there): PAN 40,
        // and the new database keeps what it had.
        install::F_RDQ73 otra(shell::gPrograma());
        otra.strBaseDatosAnterior = previa;
        otra.strBaseDestino = dir.filePath(u"TDQ73W11.MDB"_s);
        otra.Show();
        otra.Cmd_Click(1);
        QVERIFY(p.sink.summary().join(u'\n').contains(u"No se han podido recuperar los datos del ejercicio anterior"_s));
        QCOMPARE(filas(*nueva, u"SELECT NIF, EJERCICIO, DESTINO FROM RETENEDOR"_s), QStringList{u"A20000002|2011|-"_s});
    }
};
REGISTRAR_PRUEBA(TstEjercicioAnterior);

#include "tst_anterior.moc"
