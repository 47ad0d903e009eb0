// The summary import from the quarterly program: the reader of its SQLite
// database, the period-to-month rule, the database file chooser and the
// Import command of the return summary form.
#include "BaseTrimestral.h"
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "ZNG_FINI.h"
#include "forms/F_DECLARACIONQ73.h"
#include "TeclasX.h"
#include "import/F_BUSCAR_BD.h"
#include "import/clsGestorSQLite.h"
#include "import/clsImportador.h"
#include "model/clsDeclaracion.h"
#include "model/clsRetenedor.h"
#include "platform/Folders.h"
#include "ui/Idioma.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

const QString kNif = u"A20000002"_s;

// The quarterly filer of the tests: four quarters and a March row, plus rows
// of another withholder that must not count.
const std::vector<pruebas::FilaW24> kTrimestral = {
    {"A20000002", "1T", "100.50"}, {"A20000002", "2T", "200"},   {"A20000002", "3T", "300"},
    {"A20000002", "4T", "400.25"}, {"A20000002", "3M", "10.25"}, {"B64717838", "1T", "999"},
};

QStringList meses() {
    vb::Collection filas;
    shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(
        u"SELECT ENERO, FEBRERO, MARZO, ABRIL, MAYO, JUNIO, JULIO, AGOSTO, SEPTIEMBRE, OCTUBRE, NOVIEMBRE, "
        "DICIEMBRE, TOTAL FROM RETENEDOR WHERE NIF = ?"_s,
        {vb::Variant(kNif)}, filas, false);
    QStringList r;
    if (filas.Count() == 0) return r;
    for (int i = 1; i <= filas.Sub(1)->Count(); ++i) r << filas.Sub(1)->Text(i);
    return r;
}

std::unique_ptr<forms::F_DECLARACIONQ73> abrir(const QString& idioma = u"C"_s) {
    auto& g = shell::gPrograma();
    auto f = std::make_unique<forms::F_DECLARACIONQ73>(g);
    auto r = vb::Collection::create();
    auto d = vb::Collection::create();
    model::clsRetenedor(g).booBAS_MEM(r, kNif);
    model::clsDeclaracion(g).booBAS_MEM(d, r);
    f->strIdioma = idioma;
    f->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
    f->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
    f->Form_Load();
    return f;
}

// The summary form opened and its Import pressed, counting in p_intSelectores
// every database chooser the import opens.
std::unique_ptr<forms::F_DECLARACIONQ73> importar(int& p_intSelectores, const QString& idioma = u"C"_s) {
    shell::mostrarModal() = [&p_intSelectores](QWidget* w) {
        p_intSelectores += qobject_cast<importacion::F_BUSCAR_BD*>(w) != nullptr;
    };
    auto f = abrir(idioma);
    pruebas::mostrar(*f);
    pruebas::pulsar(f.get(), u"Cmd"_s, 2);
    return f;
}

}  // namespace

class TstResumenTrimestral : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    // Registers a program in ZNV.INI with its folder under the configuration
    // folder, and answers that folder.
    QString registrar(const QString& p_strCodigo, const QString& p_strCarpeta) {
        const QString carpeta = p->config.file(p_strCarpeta);
        QDir().mkpath(carpeta);
        ZNG_FINI::GrabarValorIni(vb::Variant(p->config.file(u"ZNV.INI"_s)), u"PROGRAMAS DE AYUDA"_s, p_strCodigo,
                                 carpeta + u"/W24.EXE"_s);
        return carpeta;
    }
    QString registrarXV09OS() { return registrar(u"XV09OS"_s, u"W24LIBRE"_s); }

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO, ENERO, TIPO_RESUMEN) VALUES ('A20000002', 2011, 5000000, 'S');"_s);
    }
    void cleanup() { p.reset(); }

    void lectorFilas() {
        const QString bd = p->carpeta.filePath(u"TDW24W09.DB"_s);
        QVERIFY(pruebas::crearBaseTrimestral(bd, {{"A1", "1T", "5"}, {"A1", "2T", nullptr}}));
        importacion::clsGestorSQLite lector;
        vb::Collection filas;
        QVERIFY(lector.booRecuperarDatos(bd, u"SELECT nif, periodo AS ' Periodo ', DEUDA_TRIB FROM DECLARACIONW24"_s,
                                         filas, false));
        QCOMPARE(filas.Count(), 2);
        QCOMPARE(filas.Sub(1)->Text(u"PERIODO"_s), u"1T"_s);
        QCOMPARE(filas.Sub(1)->Text(u"NIF"_s), u"A1"_s);
        QCOMPARE(filas.Sub(2)->Text(u"DEUDA_TRIB"_s), QString());  // Null
        vb::Collection info;
        QVERIFY(lector.booRecuperarDatos(bd, u"SELECT PERIODO FROM DECLARACIONW24 WHERE NIF = ?"_s, info, true,
                                         {vb::Variant(u"A1' OR '1'='1"_s)}));
        QCOMPARE(info.Count(), 0);  // the value is bound, never part of the statement
        QVERIFY(lector.booRecuperarDatos(bd, u"SELECT PERIODO FROM DECLARACIONW24 WHERE NIF = ?"_s, info, true,
                                         {vb::Variant(u"A1"_s)}));
        QCOMPARE(info.Count(), 2);
        QCOMPARE(info.Sub(1)->Sub(u"PERIODO"_s)->Text(u"CAMPO"_s), u"PERIODO"_s);
        QCOMPARE(info.Sub(1)->Sub(u"PERIODO"_s)->Text(u"VALOR"_s), u"1T"_s);
        QCOMPARE(p->sink.count(), 0);
        // A missing file: False without a box; a refused query: False with its box.
        QVERIFY(!lector.booRecuperarDatos(bd + u"x"_s, u"SELECT 1"_s, filas, false));
        QCOMPARE(p->sink.count(), 0);
        QVERIFY(!lector.booRecuperarDatos(bd, u"SELECT * FROM NOEXISTE"_s, filas, false));
        QCOMPARE(p->sink.count(), 1);
        QCOMPARE(p->sink.last().shownTitle(), u"booRecuperarDatos"_s);
        QCOMPARE(filas.Count(), 2);
        // The file is opened read-only: a write is refused.
        QVERIFY(!lector.booRecuperarDatos(bd, u"DELETE FROM DECLARACIONW24"_s, filas, false));
        vb::Collection todas;
        QVERIFY(lector.booRecuperarDatos(bd, u"SELECT * FROM DECLARACIONW24"_s, todas, false));
        QCOMPARE(todas.Count(), 2);
    }

    void periodos_data() {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<int>("mes");
        QTest::newRow("1M") << u"1M"_s << 1;
        QTest::newRow("12M") << u" 12m "_s << 12;
        QTest::newRow("1T") << u"1T"_s << 3;
        QTest::newRow("2T") << u"2T"_s << 6;
        QTest::newRow("4T") << u"4T"_s << 12;
        QTest::newRow("13M") << u"13M"_s << 0;
        QTest::newRow("5T") << u"5T"_s << 0;
        QTest::newRow("0M") << u"0M"_s << 0;
        QTest::newRow("vacío") << QString() << 0;
        QTest::newRow("anual") << u"0A"_s << 0;
    }
    void periodos() {
        QFETCH(QString, periodo);
        QFETCH(int, mes);
        QCOMPARE(importacion::intMesPeriodo(periodo), mes);
    }

    // "2T" 10 and "6M" 5 give June 15 and zero elsewhere, whatever the months held.
    void acumulacion() {
        auto& g = shell::gPrograma();
        importacion::clsImportador imp(g);
        auto d = vb::Collection::create();
        model::clsDeclaracion(g).booNUEVA(*d);
        g.goGestorObjetos->AsignarValor(u"DEC_Q73"_s, u"ENERO"_s, vb::Variant(vb::Currency::fromDouble(7)), *d);
        vb::Collection filas;
        for (auto [importe, periodo] : {std::pair{u"10"_s, u"2T"_s}, std::pair{u"5"_s, u"6M"_s},
                                        std::pair{u"3"_s, u"9X"_s}}) {
            auto f = vb::Collection::create();
            f->Add(vb::Variant(importe), u"SUM(DEUDA_TRIB)"_s);
            f->Add(vb::Variant(periodo), u"PERIODO"_s);
            filas.Add(vb::Variant(f));
        }
        QVERIFY(imp.BooAcumularResumen(*d, filas));
        vb::Currency junio, enero;
        QVERIFY(g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, u"JUNIO"_s, junio, *d));
        QVERIFY(g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, u"ENERO"_s, enero, *d));
        QCOMPARE(junio, vb::Currency::fromDouble(15));
        QVERIFY(enero.isZero());
    }

    // A quarterly filer registered as XV09OS: the quarters land in March,
    // June, September and December, March also gets its monthly row, the
    // total follows, the summary is stored and message IMPORTAR 8 is shown.
    void importaTrimestres() {
        QVERIFY(pruebas::crearBaseTrimestral(registrarXV09OS() + u"/TDW24W09.DB"_s, kTrimestral));
        int chooser = 0;
        auto f = importar(chooser);
        QCOMPARE(chooser, 0);
        QCOMPARE(p->sink.summary(),
                 QStringList{u"Valdriako Zenvora|Se han importado los importes mensuales del programa de "
                             "retenciones trimestrales."_s});
        const QStringList m = meses();
        QCOMPARE(m.size(), 13);
        // Zero months are stored empty; the stored total follows the months.
        QCOMPARE(m, (QStringList{u""_s, u""_s, u"110.75"_s, u""_s, u""_s, u"200"_s, u""_s, u""_s, u"300"_s, u""_s,
                                 u""_s, u"400.25"_s, u"1011"_s}));
        QVERIFY(pruebas::linea(f->Txt(4))->text().startsWith(u"110,75"_s));
        QVERIFY(pruebas::linea(f->Txt(2))->text() == u"0,00"_s || pruebas::linea(f->Txt(2))->text().isEmpty());
        QVERIFY(pruebas::linea(f->Txt(14))->text().startsWith(u"1.011,00"_s));
        QVERIFY(!f->booAceptar);
        pruebas::captura(*f, u"F_DECLARACIONQ73_importado"_s);
    }

    // The quarterly program XV10 with its TDW24W10.MDB, an SQLite file as
    // this system keeps its own databases, in the program's folder or, when
    // installed for the network, in its network folder: that file gives the
    // months, and the free edition's TDW24W09.DB (other figures) is not read.
    // When the MDB holds no row of the withholder, the .DB gives them.
    void candidatosTrimestral_data() {
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("mdbDelRetenedor");
        QTest::addColumn<QStringList>("esperados");
        const QStringList trimestral{u""_s, u""_s, u"110.75"_s, u""_s, u""_s, u"200"_s, u""_s,
                                     u""_s, u"300"_s, u""_s, u""_s, u"400.25"_s, u"1011"_s};
        const QStringList libre{u""_s, u""_s, u""_s, u""_s, u""_s, u"77"_s, u""_s,
                                u""_s, u""_s, u""_s, u""_s, u""_s, u"77"_s};
        QTest::newRow("XV10 .MDB local") << false << true << trimestral;
        QTest::newRow("XV10 .MDB en red") << true << true << trimestral;
        QTest::newRow("XV10 .MDB sin el retenedor, luego el .DB") << false << false << libre;
    }
    void candidatosTrimestral() {
        QFETCH(bool, red);
        QFETCH(bool, mdbDelRetenedor);
        QFETCH(QStringList, esperados);
        const QString programa = registrar(u"XV10"_s, u"W24"_s);
        QString datos = programa;
        if (red) {
            datos = p->config.file(u"RED_W24"_s);
            QVERIFY(QDir().mkpath(datos));
            ZNG_FINI::GrabarValorIni(vb::Variant(programa + u"/TDW24_2010.INI"_s), u"Instalacion"_s,
                                     u"TipoInstalacion"_s, u"RED"_s);
            ZNG_FINI::GrabarValorIni(vb::Variant(programa + u"/TDW24_2010.INI"_s), u"Instalacion"_s, u"CarpetaRed"_s,
                                     datos);
            // The program's own folder holds an older copy, which is not read.
            QVERIFY(pruebas::crearBaseTrimestral(programa + u"/TDW24W10.MDB"_s, {{"A20000002", "1M", "5"}}));
        }
        if (mdbDelRetenedor)
            QVERIFY(pruebas::crearBaseTrimestral(datos + u"/TDW24W10.MDB"_s, kTrimestral));
        else
            QVERIFY(pruebas::crearBaseTrimestral(datos + u"/TDW24W10.MDB"_s, {{"B64717838", "1T", "9"}}));
        QVERIFY(pruebas::crearBaseTrimestral(registrarXV09OS() + u"/TDW24W09.DB"_s, {{"A20000002", "2T", "77"}}));
        int chooser = 0;
        auto f = importar(chooser);
        QCOMPARE(chooser, 0);
        QCOMPARE(p->sink.summary(),
                 QStringList{u"Valdriako Zenvora|Se han importado los importes mensuales del programa de "
                             "retenciones trimestrales."_s});
        QCOMPARE(meses(), esperados);
    }

    // A Jet file of the quarterly program is read too: its rows arrive keyed
    // by column name, whatever the letter case of the query's names.
    void candidatoJet() {
        QVERIFY(QFile::copy(QStringLiteral(TDQ_TEST_DATA_DIR "/jet/DateTestDatabase.mdb"),
                            registrar(u"XV10"_s, u"W24"_s) + u"/TDW24W10.MDB"_s));
        auto& g = shell::gPrograma();
        importacion::clsImportador imp(g);
        imp.strConsultaRecuperacion =
            u"SELECT SUM(IDCol * 10), IDCol || 'm' AS ' Periodo ' FROM DateTest WHERE IDCol <= ? GROUP BY IDCol"_s;
        imp.parametrosRecuperacion = {vb::Variant(qint32(3))};
        imp.strIdioma = u"C"_s;
        imp.strTipo = u"W24/W25"_s;
        auto c = vb::Collection::create();
        c->Add(vb::Variant(u"TDW24W10.MDB"_s), u"BD_ESCRITURA_EJ_ANT"_s);
        c->Add(vb::Variant(u"XV10"_s), u"CODIGO_EJ_ANT"_s);
        imp.colCodigos->Add(vb::Variant(c));
        vb::Collection datos;
        auto d = vb::Collection::create();
        QVERIFY(model::clsDeclaracion(g).booNUEVA(*d));
        datos.Add(vb::Variant(d), u"DEC_Q73"_s);
        bool cancelado = false;
        QVERIFY(imp.booRecuperarResumen(datos, cancelado));
        QVERIFY(!cancelado);
        QCOMPARE(p->sink.count(), 0);
        QStringList m;
        for (const QString& mes : {u"ENERO"_s, u"FEBRERO"_s, u"MARZO"_s, u"ABRIL"_s}) {
            vb::Currency v;
            QVERIFY(g.goGestorObjetos->RecuperarValor(u"DEC_Q73"_s, mes, v, *d));
            m << v.toString(u'.');
        }
        QCOMPARE(m, (QStringList{u"10"_s, u"20"_s, u"30"_s, u"0"_s}));
    }

    // A database that holds no row of this withholder, and nothing else:
    // IMPORTAR 11, no chooser, nothing saved.
    void nadaEncontrado() {
        QVERIFY(pruebas::crearBaseTrimestral(registrarXV09OS() + u"/TDW24W09.DB"_s, {{"B64717838", "1T", "9"}}));
        int chooser = 0;
        const QStringList antes = meses();
        auto f = importar(chooser, u"E"_s);
        QCOMPARE(chooser, 0);
        QCOMPARE(p->sink.summary(),
                 QStringList{u"Valdriako Zenvora|Ez da atxikitzaile honen daturik aurkitu hiruhileko atxikipenen "
                             "programan."_s});
        QCOMPARE(meses(), antes);
        QCOMPARE(pruebas::control(f.get(), u"Cmd"_s, 2)->text(), u"&Inportatu"_s);
        pruebas::captura(*f, u"F_DECLARACIONQ73_E"_s);
    }

    // A candidate that cannot be read is named in a box of the session's
    // language saying what is wrong with it (never the engine's own English
    // text), and the search goes on: here to IMPORTAR 11.
    void candidatoIlegible_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("fichero");  // "DB": the free edition's; "MDB": XV10's
        QTest::addColumn<int>("contenido");    // 0 text, 1 SQLite without the table, 2 damaged Jet, 3 other Jet
        QTest::addColumn<QString>("caja");     // %1: the file
        const QString noEs = u"booRecuperarDatos|El fichero «%1» no es una base de datos."_s;
        const QString noEsE = u"booRecuperarDatos|«%1» fitxategia ez da datu-base bat."_s;
        const QString sinDatos = u"booRecuperarDatos|La base de datos «%1» no tiene los datos que se buscan en ella: "
                                 "no es la del programa de retenciones trimestrales."_s;
        const QString sinDatosE = u"booRecuperarDatos|«%1» datu-baseak ez ditu bertan bilatzen diren datuak: ez da "
                                  "hiruhileko atxikipenen programarena."_s;
        const QString titulo = u"Recuperar Resumen de un Nif Retenedor Distintas Versiones|"_s;
        QTest::newRow(".DB de texto C") << u"C"_s << u"DB"_s << 0 << noEs;
        QTest::newRow(".DB de texto E") << u"E"_s << u"DB"_s << 0 << noEsE;
        QTest::newRow(".DB sin la tabla C") << u"C"_s << u"DB"_s << 1 << sinDatos;
        QTest::newRow(".DB sin la tabla E") << u"E"_s << u"DB"_s << 1 << sinDatosE;
        QTest::newRow(".MDB Jet dañado C") << u"C"_s << u"MDB"_s << 2 << titulo + u"La base de datos «%1» está dañada."_s;
        QTest::newRow(".MDB Jet dañado E") << u"E"_s << u"MDB"_s << 2 << titulo + u"«%1» datu-basea hondatuta dago."_s;
        QTest::newRow(".MDB Jet de otro programa C") << u"C"_s << u"MDB"_s << 3 << sinDatos;
        QTest::newRow(".MDB Jet de otro programa E") << u"E"_s << u"MDB"_s << 3 << sinDatosE;
    }
    void candidatoIlegible() {
        QFETCH(QString, idioma);
        QFETCH(QString, fichero);
        QFETCH(int, contenido);
        QFETCH(QString, caja);
        struct IdiomaRestaurado {
            ~IdiomaRestaurado() { ui::setIdioma(u"C"_s); }
        } restaurado;
        ui::setIdioma(idioma);
        const QString ruta = fichero == u"DB"_s ? registrarXV09OS() + u"/TDW24W09.DB"_s
                                                : registrar(u"XV10"_s, u"W24"_s) + u"/TDW24W10.MDB"_s;
        const QString jet = QStringLiteral(TDQ_TEST_DATA_DIR "/jet/DateTestDatabase.mdb");
        if (contenido == 0) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Esto no es una base de datos, aunque su nombre lo diga.\r\n");
        } else if (contenido == 1) {
            jet::Database::create(ruta)->executeScript(u"CREATE TABLE OTRA (NIF TEXT);"_s);
        } else {
            QVERIFY(QFile::copy(jet, ruta));
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
            if (contenido == 2) QVERIFY(QFile::resize(ruta, 4096));
        }
        int chooser = 0;
        const QStringList antes = meses();
        auto f = importar(chooser, idioma);
        QCOMPARE(chooser, 0);
        const QString nada = idioma == u"E"_s
                                 ? u"Ez da atxikitzaile honen daturik aurkitu hiruhileko atxikipenen programan."_s
                                 : u"No se han encontrado datos de este retenedor en el programa de retenciones "
                                   "trimestrales."_s;
        QCOMPARE(p->sink.summary(), (QStringList{caja.arg(ruta), u"Valdriako Zenvora|"_s + nada}));
        QCOMPARE(meses(), antes);
    }

    // No candidate at all: the chooser proposes TDW24W10.MDB in the
    // quarterly program's default folder on drive C:, the configuration
    // folder here; Cancel ends without a box; choosing a TDW24W09.DB of any
    // folder imports it.
    void elegidoPorElUsuario() {
        const QString otra = p->carpeta.filePath(u"copia/tdw24w09.db"_s);
        QVERIFY(pruebas::crearBaseTrimestral(otra, kTrimestral));
        const QStringList antes = meses();
        QStringList propuestas;
        bool aceptar = false;
        shell::mostrarModal() = [&](QWidget* w) {
            auto* b = qobject_cast<importacion::F_BUSCAR_BD*>(w);
            if (!b) return;  // the model description screen of the first activation
            b->Form_Load();
            propuestas << b->Txt()->text() << b->windowTitle();
            if (aceptar) {
                b->Txt()->setText(otra);
                b->Cmd_Click(1);
            } else {
                b->Cmd_Click(2);
            }
        };
        auto f = abrir();
        pruebas::mostrar(*f);
        pruebas::pulsar(f.get(), u"Cmd"_s, 2);
        QCOMPARE(p->sink.count(), 0);
        QCOMPARE(meses(), antes);
        QCOMPARE(propuestas.value(0), p->config.file(u"ZNV/MOD_W24/2011/TDW24W10.MDB"_s));
        QCOMPARE(propuestas.value(1), u"Importar datos del programa de retenciones trimestrales"_s);
        aceptar = true;
        pruebas::pulsar(f.get(), u"Cmd"_s, 2);
        QCOMPARE(p->sink.count(), 1);
        QCOMPARE(meses().value(5), u"200"_s);
    }
};

// The chooser alone: what it accepts and what it says.
class TstBuscarBD : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
    }
    void cleanup() { p.reset(); }

    void aceptacion_data() {
        QTest::addColumn<bool>("anterior");  // previous-year mode
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<bool>("crear");
        QTest::addColumn<QString>("mensaje");  // "" when accepted
        QTest::newRow("anterior, otro nombre en minúsculas") << true << u"otra/tdq73w10.mdb"_s << true << QString();
        QTest::newRow("anterior, otro fichero") << true << u"otra/X.MDB"_s << true
                                                << u"Nombre de Fichero incorrecto. 'TDQ73W10.MDB'"_s;
        QTest::newRow("anterior, no existe") << true << u"otra/TDQ73W10.MDB"_s << false << u"No existe el fichero."_s;
        QTest::newRow("anterior, .DB no vale") << true << u"otra/TDW24W09.DB"_s << true
                                               << u"Nombre de Fichero incorrecto. 'TDQ73W10.MDB'"_s;
        QTest::newRow("general, .DB libre") << false << u"b/TDW24W09.DB"_s << true << QString();
        QTest::newRow("general, otro .DB") << false << u"b/OTRO.DB"_s << true << u"Mal 'TDW24W09.DB'"_s;
        QTest::newRow("general, otro .MDB") << false << u"b/OTRO.MDB"_s << true << u"Mal 'TDW24W10.MDB'"_s;
        QTest::newRow("general, .MDB bueno") << false << u"b/TDW24W10.MDB"_s << true << QString();
    }
    void aceptacion() {
        QFETCH(bool, anterior);
        QFETCH(QString, fichero);
        QFETCH(bool, crear);
        QFETCH(QString, mensaje);
        const QString ruta = p->carpeta.filePath(fichero);
        if (crear) {
            QDir().mkpath(QFileInfo(ruta).path());
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        importacion::F_BUSCAR_BD b;
        b.booRecuperarAñoAnterior = anterior;
        if (anterior) {
            b.strAplicacion = u"Modelo Q73"_s;
            b.strBDE = u"C:\\ZNV\\MOD_Q73\\2010\\TDQ73W10.MDB"_s;
            b.strBDE_LIBRES = u"C:\\X\\TDW24W09.DB"_s;  // not for this mode
        } else {
            b.strTitulo = u"Título"_s;
            b.strBDE = u"C:\\ZNV\\MOD_W24\\2011\\TDW24W10.MDB"_s;
            b.strBDE_LIBRES = u"C:\\Archivos\\TDW24W09.DB"_s;
            b.strErrorNombreFichero = u"Mal"_s;
        }
        b.Form_Load();
        b.Txt()->setText(ruta);
        b.Cmd_Click(1);
        if (mensaje.isEmpty()) {
            QVERIFY(b.booAceptado);
            QCOMPARE(b.strBDE, ruta);
            QCOMPARE(p->sink.count(), 0);
        } else {
            QVERIFY(!b.booAceptado);
            QCOMPARE(p->sink.count(), 1);
            QCOMPARE(p->sink.last().text, mensaje);
            QCOMPARE(p->sink.last().shownTitle(), b.windowTitle());
        }
    }

    // Enter presses the button that has the focus, as its click does:
    // Cancel cancels and Browse browses, where both used to accept.
    void introEnElBotonConElFoco() {
        const QString ruta = p->carpeta.filePath(u"TDQ73W10.MDB"_s);
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (const int boton : {2, 0}) {
            importacion::F_BUSCAR_BD b;
            b.strAplicacion = u"Modelo Q73"_s;
            b.strBDE = ruta;
            b.show();
            QVERIFY(QTest::qWaitForWindowExposed(&b));
            QPushButton* pulsado = nullptr;
            for (auto* c : b.findChildren<QPushButton*>(u"Cmd"_s))
                if (c->property("index").toInt() == boton) pulsado = c;
            QVERIFY(pulsado);
            const auto pedidos = p->sink.fileRequests().size();
            if (boton == 0) p->sink.answerFile(QString());
            pulsado->setFocus();
            testsupport::pulsarTeclaX(pulsado, Qt::Key_Return, u"\r"_s);
            QVERIFY(!b.booAceptado);
            QCOMPARE(b.isVisible(), boton == 0);
            QCOMPARE(int(p->sink.fileRequests().size() - pedidos), boton == 0 ? 1 : 0);
            b.close();
        }
    }

    // Browse: the file dialog gets the filter with the second pair first;
    // a cancelled dialog keeps the text. A proposed path on drive C: is the
    // configuration folder's: the box shows it so, and the dialog opens at
    // its folder, or at the nearest folder above it that exists, with its
    // file name.
    void examinar() {
        importacion::F_BUSCAR_BD b;
        b.strBDE = u"C:\\ZNV\\MOD_Q73\\2010\\TDQ73W10.MDB"_s;
        b.Form_Load();
        const QString propuesta = p->config.file(u"ZNV/MOD_Q73/2010/TDQ73W10.MDB"_s);
        QCOMPARE(b.Txt()->text(), propuesta);
        for (const QString& existe : {QString(), u"ZNV/MOD_Q73"_s, u"ZNV/MOD_Q73/2010"_s}) {
            if (!existe.isEmpty()) QVERIFY(QDir().mkpath(p->config.file(existe)));
            p->sink.answerFile(QString());
            b.Cmd_Click(0);
            QCOMPARE(p->sink.fileRequests().back().folder,
                     QDir::cleanPath(existe.isEmpty() ? p->config.path() : p->config.file(existe)));
            QCOMPARE(p->sink.fileRequests().back().fileName, u"TDQ73W10.MDB"_s);
            QCOMPARE(b.Txt()->text(), propuesta);
        }
        // A box emptied by the user: the configuration folder.
        b.Txt()->clear();
        p->sink.answerFile(QString());
        b.Cmd_Click(0);
        QCOMPARE(p->sink.fileRequests().back().folder, p->config.path());
        QCOMPARE(p->sink.fileRequests().back().filter,
                 u"Archivos de Base de Datos (*.mdb);;Todos los archivos (*.*)"_s);
        p->sink.answerFile(u"/tmp/elegido.mdb"_s);
        b.Cmd_Click(0);
        QCOMPARE(b.Txt()->text(), u"/tmp/elegido.mdb"_s);
    }

    void textos_data() {
        QTest::addColumn<bool>("anterior");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("aceptar");
        QTest::addColumn<bool>("nota");
        QTest::newRow("anterior C") << true << u"C"_s << u"&Aceptar"_s << true;
        QTest::newRow("anterior E") << true << u"E"_s << u"&Aceptar"_s << true;
        QTest::newRow("general C") << false << u"C"_s << u"&Aceptar"_s << false;
        QTest::newRow("general E") << false << u"E"_s << u"&Onartu"_s << false;
    }
    void textos() {
        QFETCH(bool, anterior);
        QFETCH(QString, idioma);
        QFETCH(QString, aceptar);
        QFETCH(bool, nota);
        importacion::F_BUSCAR_BD b;
        b.booRecuperarAñoAnterior = anterior;
        b.strIdioma = idioma;
        b.strAplicacion = u"Modelo Q73"_s;
        b.strBDE = u"C:\\ZNV\\MOD_Q73\\2010\\TDQ73W10.MDB"_s;
        b.strTitulo = idioma == u"E"_s ? u"Hiruhileko atxikipenen programaren datuak inportatu"_s
                                        : u"Importar datos del programa de retenciones trimestrales"_s;
        b.strMensaje = idioma == u"E"_s ? u"Adierazi hiruhileko atxikipenen programaren (W24/W25) datu-basea non dagoen."_s
                                         : u"Indique la ubicación de la base de datos del programa de retenciones trimestrales (W24/W25)."_s;
        pruebas::mostrar(b);
        QCOMPARE(pruebas::control(&b, u"Cmd"_s, 1)->text(), aceptar);
        auto* lblNota = pruebas::control<QLabel>(&b, u"Lbl"_s, 1);
        QCOMPARE(lblNota->isVisible(), nota);
        if (anterior) {
            QCOMPARE(b.windowTitle(), u"Modelo Q73 - Recuperación de datos de la versión anterior."_s);
            QVERIFY(pruebas::control<QLabel>(&b, u"Lbl"_s, 0)->text().contains(u"TDQ73W10.MDB"_s));
        }
        pruebas::captura(b, u"F_BUSCAR_BD_%1_%2"_s.arg(anterior ? u"anterior"_s : u"general"_s, idioma));
    }
};

REGISTRAR_PRUEBA(TstResumenTrimestral);
REGISTRAR_PRUEBA(TstBuscarBD);

#include "tst_resumen.moc"
