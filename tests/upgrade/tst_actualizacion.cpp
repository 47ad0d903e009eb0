// The converter and the version check and upgrade of the user database: an
// older database is carried into the current design without losing a row, a
// newer one is refused, and every refusal leaves the files as they were.
#include "ClsActualizacionBD.h"
#include "ClsConversionBD.h"
#include "TestSupport.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user tables as the start-up registers them: rows carried, then kept.
const QStringList kConDatos{QStringLiteral("PERSONAS"),         QStringLiteral("PRESENTADOR"),
                            QStringLiteral("RETENEDOR"),        QStringLiteral("PERCEPTOR"),
                            QStringLiteral("M6RK"),             QStringLiteral("DA_PERSONAS"),
                            QStringLiteral("DA_RECTIFICACION"), QStringLiteral("DA_RECURSO"),
                            QStringLiteral("DA_REQUERIMIENTO"), QStringLiteral("MARCAS_IMPORTACION")};
// These must be registered too, because the converter refuses a database with an unregistered
// table. With the ten of kConDatos they make 13, the table count that the error text in
// RechazosQueDejanElDestinoIntacto expects.
const QStringList kSinDatos{QStringLiteral("T_DESTINOS"), QStringLiteral("T_VERSION"),
                            QStringLiteral("DA_LISTA_PERIODOS")};

// Needs a converter with none of these names registered yet: a repeated name is rejected with a
// message, and the results are not looked at here.
void registrar(backup::ClsConversionBD& c) {
    for (const QString& t : kConDatos) c.booAgregarTabla(t, true);
    for (const QString& t : kSinDatos) c.booAgregarTabla(t, false);
}

// The current design of the user database (its tables, the attached letters'
// among them) without the columns named
// and, when asked, without the table MARCAS_IMPORTACION; empty when one of
// them was not found.
QString esquemaSin(const QStringList& columnas, bool sinMarcas) {
    QString s;
    for (const char* nombre : {"schema.sql", "tablas-adjuntos.sql"}) {
        QFile f(QStringLiteral(TDQ_SOURCE_DIR "/data/TDQ73W11/") + QLatin1String(nombre));
        if (!f.open(QIODevice::ReadOnly)) return {};
        s += QString::fromUtf8(f.readAll());
    }
    for (const QString& c : columnas) {
        const QString antes = s;
        // Drops a whole line, with the line break before it, when its first word is the column's
        // name. The blank required after the name keeps a longer name with the same beginning. A
        // column is found only if it stands on a line of its own, and it goes from every table
        // that has it.
        s.remove(QRegularExpression(QStringLiteral("\\n\\s*") + c + QStringLiteral("\\s[^\\n]*")));
        // An unchanged text means that the pattern matched nothing. The empty result makes SetUp
        // stop, where otherwise the tests would run an upgrade from a design that already has the
        // column.
        if (s == antes) return {};
    }
    if (sinMarcas) {
        const QString antes = s;
        // [^;] also matches line breaks, so the match runs over the lines of the definition up to
        // its closing ");". A semicolon inside the definition would stop it from matching.
        s.remove(QRegularExpression(QStringLiteral("CREATE TABLE MARCAS_IMPORTACION \\([^;]*\\);")));
        if (s == antes) return {};
    }
    return s;
}

// The first design of the user database (version 1): no PENS_COMP_CONY and
// no CEUTAMELILLA of the payee, no LETRA of the persons, no MARCAS_IMPORTACION.
QString esquemaAnterior() {
    return esquemaSin({QStringLiteral("PENS_COMP_CONY"), QStringLiteral("CEUTAMELILLA"), QStringLiteral("LETRA")},
                      true);
}
// Version 3: everything but the payee's Ceuta-or-Melilla mark and the persons' letter.
QString esquemaVersion3() { return esquemaSin({QStringLiteral("CEUTAMELILLA"), QStringLiteral("LETRA")}, false); }
// Version 4: everything but the letter after the house number of the persons.
QString esquemaVersion4() { return esquemaSin({QStringLiteral("LETRA")}, false); }

// A database of an older design with rows in every table.
QString crearAnterior(const QString& carpeta, int version = 1, const QString& esquema = esquemaAnterior()) {
    // The file name is fixed because the fixture registers this same name under "BD_ESCRITURA".
    // The version number and the design are independent arguments: a call with version 6 and no
    // design gives the tables of version 1 marked as 6.
    const QString ruta = carpeta + QStringLiteral("/TDQ73W11.MDB");
    QFile::remove(ruta);
    auto db = jet::Database::create(ruta);
    // The arg call belongs to the last literal only, so a "%1" in the design's own text would be
    // left alone. Design and rows go in as one transaction.
    db->executeScript(QStringLiteral("BEGIN;") + esquema + QStringLiteral(
        "INSERT INTO T_VERSION VALUES (%1);"
        "INSERT INTO T_DESTINOS VALUES ('P','Impreso','Inprimakia'),('I','Internet','Internet'),"
        "('-','Sin presentar','Aurkeztu gabe');"
        "INSERT INTO PERSONAS (NIF, NOMBRE, VIA, NUMERO, CP) VALUES ('A00000001','Presentador','Mayor',3,'01001'),"
        "('B00000001','Retenedor Uno',NULL,NULL,NULL),('B00000002','Retenedor Dos',NULL,NULL,NULL),"
        "('12345678Z','Perceptor Uno',NULL,NULL,NULL),('~~0000002','Perceptor sin NIF',NULL,NULL,NULL);"
        "INSERT INTO PRESENTADOR VALUES ('PRESENTADOR','A00000001','P','Ana Pérez','944000000');"
        "INSERT INTO RETENEDOR (NIF, EJERCICIO, TIPO, ENERO, TOTAL, TIPO_RESUMEN) VALUES "
        "('B00000001',2011,'N',1500.25,1500.25,'N'),('B00000002',2011,'N',0,0,'S');"
        "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, SUBCLAVE, IMP_PERC_INT, RETEN_PRACT) "
        "VALUES ('B00000001','12345678Z','0',1,'A',0,20000.5,3000.07),"
        "('B00000001','~~0000002','0',2,'B',1,100,15),('B00000002','12345678Z','0',3,'L',4,50,0);"
        "INSERT INTO M6RK VALUES ('B00000001','12345678Z','0',2011,12.5);"
        "INSERT INTO DA_PERSONAS (NIF, NOMBRE) VALUES ('B00000001','Retenedor Uno');"
        "INSERT INTO DA_REQUERIMIENTO (SECUENCIA) VALUES (1);"
        "INSERT INTO DA_RECTIFICACION (SECUENCIA) VALUES (2);"
        "INSERT INTO DA_RECURSO (SECUENCIA) VALUES (3); COMMIT;")
                          .arg(version));
    db->close();
    return ruta;
}

// The rows of a table by the columns the older design has.
QStringList filas(const QString& bd, const QString& tabla, const QStringList& columnas = {}) {
    QStringList r;
    auto db = jet::Database::open(bd, false, true);
    const QStringList cols = columnas.isEmpty() ? db->fieldNames(tabla) : columnas;
    QStringList orden;
    // Sorting by column position, as in "ORDER BY 1,2,3" for three columns, makes two databases
    // comparable whatever order their rows were stored in. Repeated rows stay in the list, so a
    // lost duplicate shows as well.
    for (int i = 1; i <= cols.size(); ++i) orden << QString::number(i);
    auto rs = db->openRecordset(QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM [") + tabla +
                                QStringLiteral("] ORDER BY ") + orden.join(u','));
    for (const QStringList& f : rs.allTexts()) r << f.join(u'|');
    db->close();
    return r;
}

// Every row of every table of the older design (its T_VERSION aside) is in
// the upgraded database, column by column.
void conservaCadaFila(const QString& bd, const QString& copiaAnterior) {
    // Tables and columns are taken from the old copy, so what the new design adds does not disturb
    // the comparison. T_VERSION is left out because its row has to change.
    auto viejo = jet::Database::open(copiaAnterior, false, true);
    for (const QString& tabla : viejo->tableNames()) {
        if (tabla == QStringLiteral("T_VERSION")) continue;
        const QStringList columnas = viejo->fieldNames(tabla);
        EXPECT_EQ(filas(bd, tabla, columnas), filas(copiaAnterior, tabla, columnas)) << tabla.toStdString();
    }
    viejo->close();
}

// Sets up an upgrade in a temporary tree: the template in "programa", the user database in
// "trabajo" and temporary files in "tmp". Each test puts its own old database in trabajo_ and
// calls booActualizarVersion. The message boxes end up in sink_, which is declared before scoped_
// so that it outlives it.
class Actualizacion : public ::testing::Test {
protected:
    void SetUp() override {
        // The old designs are cut out of the current scripts by pattern, so a change in the layout
        // of those scripts can leave one empty. The check here reports that as the cause, ahead of
        // any upgrade failure.
        ASSERT_FALSE(esquemaAnterior().isEmpty()) << "the previous design could not be made from schema.sql";
        ASSERT_FALSE(esquemaVersion3().isEmpty()) << "the design of version 3 could not be made from schema.sql";
        ASSERT_FALSE(esquemaVersion4().isEmpty()) << "the design of version 4 could not be made from schema.sql";
        programa_ = dir_.path() + QStringLiteral("/programa");
        trabajo_ = dir_.path() + QStringLiteral("/trabajo");
        tmp_ = dir_.path() + QStringLiteral("/tmp");
        QDir().mkpath(programa_);
        QDir().mkpath(trabajo_);
        QDir().mkpath(tmp_);
        // Sends files made in the system's temporary folder to a folder of the test's own, so that
        // a test can demand that it is empty after the upgrade.
        qputenv("TMPDIR", tmp_.toLocal8Bit());
        testsupport::copyDist(QStringLiteral("TDQ73W11VB.MDB"), programa_);
        conversor_ = std::make_shared<backup::ClsConversionBD>();
        actualizacion_.strBDVacia = QStringLiteral("TDQ73W11VB.MDB");
        // The fixture keeps the same converter in conversor_, and the tests use it to read the
        // version straight from a file.
        actualizacion_.clsConverBD = conversor_;
        actualizacion_.strCarpetaPrograma = programa_;
        actualizacion_.strCarpetaTrabajo = trabajo_;
        // The upgrade finds the name of the user database under this key. Without it the upgrade
        // is refused, as a case of CasosQueNoCambianLaBase shows.
        actualizacion_.colFicherosCompartidos->Add(QStringLiteral("TDQ73W11.MDB"), QStringLiteral("BD_ESCRITURA"));
        // The names go in as lower case on purpose: they must still match the upper-case tables of
        // the database, or the upgrade would not carry their rows.
        for (const QString& t : kConDatos) ASSERT_TRUE(actualizacion_.booAgregarTabla(t.toLower(), true));
        for (const QString& t : kSinDatos) ASSERT_TRUE(actualizacion_.booAgregarTabla(t, false));
    }
    // The variable belongs to the whole process, and the folder it names is deleted together with
    // dir_.
    void TearDown() override { qunsetenv("TMPDIR"); }

    QTemporaryDir dir_;
    testsupport::TempConfig config_;
    QString programa_, trabajo_, tmp_;
    std::shared_ptr<backup::ClsConversionBD> conversor_;
    upgrade::ClsActualizacionBD actualizacion_;
    ui::RecordingSink sink_;
    ui::ScopedSink scoped_{sink_};
};

TEST_F(Actualizacion, UnaBaseAnteriorPasaAlDisenoActualSinPerderFilas) {
    const QString bd = crearAnterior(trabajo_);
    // The reference copy lies outside the working folder and is made first, because the upgrade
    // replaces the file at bd.
    const QString copiaAnterior = dir_.path() + QStringLiteral("/anterior.MDB");
    ASSERT_TRUE(QFile::copy(bd, copiaAnterior));

    ASSERT_TRUE(actualizacion_.booActualizarVersion()) << sink_.summary().join(u'\n').toStdString();
    EXPECT_EQ(sink_.count(), 0);
    // The version is checked twice: the number the upgrade object keeps, and the one read again
    // from the file now in place.
    EXPECT_EQ(actualizacion_.lngVersionBD, 5);
    EXPECT_EQ(conversor_->lngVersionBD(bd), 5);

    // Every row of every table of the older design is there, column by column.
    auto viejo = jet::Database::open(copiaAnterior, false, true);
    for (const QString& tabla : viejo->tableNames()) {
        const QStringList columnas = viejo->fieldNames(tabla);
        if (tabla == QStringLiteral("T_VERSION")) continue;
        // T_DESTINOS is registered without data, so its rows come from the template. They compare
        // equal because crearAnterior inserts the same three rows; a change to the template's
        // destinations needs the same change there.
        EXPECT_EQ(filas(bd, tabla, columnas), filas(copiaAnterior, tabla, columnas)) << tabla.toStdString();
        // Two empty tables would also compare equal, so the upgraded one must have rows.
        // DA_LISTA_PERIODOS is excepted because crearAnterior puts nothing in it.
        EXPECT_FALSE(filas(bd, tabla).isEmpty() && tabla != QStringLiteral("DA_LISTA_PERIODOS")) << tabla.toStdString();
    }
    viejo->close();
    // The new design: the new columns with their defaults, the new table, the new version.
    EXPECT_EQ(filas(bd, QStringLiteral("PERCEPTOR"),
                    {QStringLiteral("COD_PER"), QStringLiteral("PENS_COMP_CONY"), QStringLiteral("CEUTAMELILLA")}),
              (QStringList{QStringLiteral("1|0|0"), QStringLiteral("2|0|0"), QStringLiteral("3|0|0")}));
    EXPECT_TRUE(filas(bd, QStringLiteral("MARCAS_IMPORTACION")).isEmpty());
    // T_VERSION is registered without data, so the template's row must stand. Had the old row been
    // carried, the database would still read as version 1 and be converted again at the next
    // start.
    EXPECT_EQ(filas(bd, QStringLiteral("T_VERSION")), filas(programa_ + QStringLiteral("/TDQ73W11VB.MDB"), QStringLiteral("T_VERSION")));
    // The old database is kept; no temporary file is left.
    EXPECT_EQ(testsupport::readAll(trabajo_ + QStringLiteral("/_bak/TDQ73W11_V1_1.BAK")), testsupport::readAll(copiaAnterior));
    // The working copies of the conversion must be gone from TMPDIR once the upgrade has ended.
    EXPECT_TRUE(QDir(tmp_).entryList(QDir::Files).isEmpty());
    // The next start finds nothing to do.
    const QByteArray actualizada = testsupport::readAll(bd);
    EXPECT_TRUE(actualizacion_.booActualizarVersion());
    EXPECT_EQ(testsupport::readAll(bd), actualizada);
}

// A database of version 3 has no Ceuta-or-Melilla mark of its payees: it is
// upgraded, keeps every row and gains the mark, 0 for every payee.
TEST_F(Actualizacion, UnaBaseDeVersion3GanaLaMarcaDeCeutaYMelilla) {
    const QString bd = crearAnterior(trabajo_, 3, esquemaVersion3());
    const QString copiaAnterior = dir_.path() + QStringLiteral("/version3.MDB");
    ASSERT_TRUE(QFile::copy(bd, copiaAnterior));
    {
        auto db = jet::Database::open(bd, false, true);
        // Proves that the starting point really lacks the column; otherwise the zeros checked
        // below could have been there from the start. The database is closed again before the
        // upgrade has to replace the file.
        ASSERT_FALSE(db->fieldNames(QStringLiteral("PERCEPTOR")).contains(QStringLiteral("CEUTAMELILLA")));
        db->close();
    }
    ASSERT_TRUE(actualizacion_.booActualizarVersion()) << sink_.summary().join(u'\n').toStdString();
    EXPECT_EQ(sink_.count(), 0);
    EXPECT_EQ(conversor_->lngVersionBD(bd), 5);
    conservaCadaFila(bd, copiaAnterior);
    // The three payees have COD_PER 1 to 3, so "2|0" is the second payee with the mark at its
    // default.
    EXPECT_EQ(filas(bd, QStringLiteral("PERCEPTOR"), {QStringLiteral("COD_PER"), QStringLiteral("CEUTAMELILLA")}),
              (QStringList{QStringLiteral("1|0"), QStringLiteral("2|0"), QStringLiteral("3|0")}));
    // In the name of a kept copy the first number is the version it was upgraded from and the
    // second a counter: version 3, first copy, gives _V3_1. Its bytes must be those of the old
    // file, so that it can serve as a way back.
    EXPECT_EQ(testsupport::readAll(trabajo_ + QStringLiteral("/_bak/TDQ73W11_V3_1.BAK")),
              testsupport::readAll(copiaAnterior));
}

// A database of version 4 has no letter after the house number: it is
// upgraded at the start, keeps its presenter and every other row, and gains
// the letter, empty for every person.
TEST_F(Actualizacion, UnaBaseDeVersion4GanaLaLetraDeLaDireccion) {
    const QString bd = crearAnterior(trabajo_, 4, esquemaVersion4());
    const QString copiaAnterior = dir_.path() + QStringLiteral("/version4.MDB");
    ASSERT_TRUE(QFile::copy(bd, copiaAnterior));
    {
        auto db = jet::Database::open(bd, false, true);
        ASSERT_FALSE(db->fieldNames(QStringLiteral("PERSONAS")).contains(QStringLiteral("LETRA")));
        db->close();
    }
    ASSERT_TRUE(actualizacion_.booActualizarVersion()) << sink_.summary().join(u'\n').toStdString();
    EXPECT_EQ(sink_.count(), 0);
    EXPECT_EQ(actualizacion_.lngVersionBD, 5);
    EXPECT_EQ(conversor_->lngVersionBD(bd), 5);
    conservaCadaFila(bd, copiaAnterior);
    auto nueva = jet::Database::open(bd, false, true);
    // Follows the presenter to its row in PERSONAS, so the link between the two tables is checked
    // as well as the values. In SQL, joining text with a NULL gives NULL, so without IFNULL the
    // missing letter would blank the whole line.
    EXPECT_EQ(nueva->openRecordset(QStringLiteral("SELECT P.COD_PRESENTADOR || '|' || S.NIF || '|' || S.NOMBRE || '|' || "
                                                  "S.VIA || '|' || S.NUMERO || '|' || IFNULL(S.LETRA, 'NULL') "
                                                  "FROM PRESENTADOR P INNER JOIN PERSONAS S ON S.NIF = P.NIF"))
                  .allTexts(),
              (std::vector<QStringList>{{QStringLiteral("PRESENTADOR|A00000001|Presentador|Mayor|3|NULL")}}));
    // The new column must be NULL for all five persons; an empty string would be counted here.
    auto rs = nueva->openRecordset(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE LETRA IS NOT NULL"));
    EXPECT_EQ(rs.text(0), QStringLiteral("0"));
    rs.close();
    nueva->close();
    EXPECT_EQ(testsupport::readAll(trabajo_ + QStringLiteral("/_bak/TDQ73W11_V4_1.BAK")),
              testsupport::readAll(copiaAnterior));
}

TEST_F(Actualizacion, CasosQueNoCambianLaBase) {
    struct Caso {
        const char* nombre;
        int version;          // of the user database (0: no user database)
        QString plantilla;    // template name given
        bool conClave;        // "BD_ESCRITURA" registered
        bool vaciarPlantilla; // template with an empty T_VERSION
        bool resultado;
        QString mensaje;      // "title|text" of the box expected last
    };
    // The template is version 5, so 5 needs no work and succeeds, while 6 is newer than the
    // program and is refused. A missing template and one with an empty T_VERSION both read as
    // version 0 and give the same message.
    const std::vector<Caso> casos{
        {"equal versions", 5, QStringLiteral("TDQ73W11VB.MDB"), true, false, true, QString()},
        {"newer user database", 6, QStringLiteral("TDQ73W11VB.MDB"), true, false, false,
         QStringLiteral("ZNV|Está trabajando con una versión de programa inferior, debe instalarse la versión superior")},
        {"template without version", 1, QStringLiteral("TDQ73W11VB.MDB"), true, true, false,
         QStringLiteral("ZNV|La versión de base de datos de escritura no es valida : 0")},
        {"no template name", 1, QString(), true, false, false, QStringLiteral("ZNV|Falta el Nombre de la BD Vacia")},
        {"no user database registered", 1, QStringLiteral("TDQ73W11VB.MDB"), false, false, false,
         QStringLiteral("ZNV|Falta el Nombre de la BD Escritura ")},
        {"template missing", 1, QStringLiteral("NO_EXISTE.MDB"), true, false, false,
         QStringLiteral("ZNV|La versión de base de datos de escritura no es valida : 0")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sink_.clear();
        // The cases share one fixture, so each starts by clearing what the one before may have
        // left. The template is copied again because one case empties its T_VERSION.
        QDir(trabajo_ + QStringLiteral("/_bak")).removeRecursively();
        testsupport::copyDist(QStringLiteral("TDQ73W11VB.MDB"), programa_);
        // The design is that of version 1 whatever the number, so "equal versions" also shows that
        // T_VERSION alone decides and the columns are not compared.
        const QString bd = crearAnterior(trabajo_, c.version);
        if (c.vaciarPlantilla) {
            auto db = jet::Database::open(programa_ + QStringLiteral("/TDQ73W11VB.MDB"));
            db->execute(QStringLiteral("DELETE FROM T_VERSION"));
            db->close();
        }
        // A new object for each case, because the fixture's already has "BD_ESCRITURA" registered
        // and one case needs it to be absent.
        upgrade::ClsActualizacionBD a;
        a.strBDVacia = c.plantilla;
        a.clsConverBD = conversor_;
        a.strCarpetaPrograma = programa_;
        a.strCarpetaTrabajo = trabajo_;
        if (c.conClave) a.colFicherosCompartidos->Add(QStringLiteral("TDQ73W11.MDB"), QStringLiteral("BD_ESCRITURA"));
        const QByteArray antes = testsupport::readAll(bd);
        EXPECT_EQ(a.booActualizarVersion(), c.resultado);
        EXPECT_EQ(testsupport::readAll(bd), antes);
        // A refusal comes before the old database is put aside, so not even the folder for the
        // kept copies may appear.
        EXPECT_FALSE(QDir(trabajo_ + QStringLiteral("/_bak")).exists());
        // A text is compared with whole "title|text" entries and may stand anywhere among the
        // boxes, so further messages do not fail the case.
        if (c.mensaje.isEmpty())
            EXPECT_EQ(sink_.count(), 0);
        else
            EXPECT_TRUE(sink_.summary().contains(c.mensaje)) << sink_.summary().join(u'\n').toStdString();
    }
}

// An upgrade killed in the middle of a copy, where the file system keeps the
// copy under a work name until it is complete (a network share), left half
// copies beside the user database and beside the kept copies in "_bak". The
// next upgrade, which runs again since the database was not replaced, removes
// them once it holds the working folder alone, and nothing else: a complete
// kept copy of an earlier upgrade, other names, links. The copy it keeps takes
// the first free number.
TEST_F(Actualizacion, LoQueDejoUnaActualizacionCortadaSeRecogeConLaCarpetaParaSiSola) {
    struct Caso {
        const char* nombre;
        int exclusivo;  // -1: not asked (no other workstation); 1: held; 0: another one holds it
    };
    const QDir trabajo(trabajo_);
    // A work name is ".tdq~", six characters, "~" and the final name. In the working folder the
    // final name is that of the user database; in "_bak" it is a kept copy of it with any version
    // and counter, here V3_2 and V1_1.
    const QStringList restos{QStringLiteral(".tdq~k3Jd9Q~TDQ73W11.MDB"),
                             QStringLiteral("_bak/.tdq~Zx81aa~TDQ73W11_V3_2.BAK"),
                             QStringLiteral("_bak/.tdq~a0B9c8~TDQ73W11_V1_1.BAK")};
    // After the complete kept copy, these names each miss the pattern by a little: another
    // database, no prefix, five characters in place of six, no version part, or "X" where the
    // counter should be a number. Loosening the pattern would delete one of them.
    const QStringList ajenos{QStringLiteral("_bak/TDQ73W11_V3_1.BAK"),
                             QStringLiteral(".tdq~k3Jd9Q~TDQ73N11.MDB"),
                             QStringLiteral("TDQ73W11.MDB.old"),
                             QStringLiteral("TDQ73W11.MDB.k3Jd9Q.txt"),
                             QStringLiteral(".tdq~k3Jd9~TDQ73W11.MDB"),
                             QStringLiteral("_bak/.tdq~Zx81aa~TDQ73W111.BAK"),
                             QStringLiteral("_bak/.tdq~Zx81a~TDQ73W11_V3_1.BAK"),
                             QStringLiteral("_bak/.tdq~Zx81aa~OTRA_V3_1.BAK"),
                             QStringLiteral("_bak/.tdq~Zx81aa~TDQ73W11_V3_X.BAK")};
    // This name fits the pattern exactly, so only its being a link can save it.
    const QString enlace = QStringLiteral(".tdq~Lk81aa~TDQ73W11.MDB");
    // Keeps the order of the names given, so the joined result can be compared with the whole list
    // at once. exists follows links, which is why the link is checked apart with isSymLink.
    const auto presentes = [&](const QStringList& nombres) {
        QStringList r;
        for (const QString& f : nombres)
            if (QFileInfo::exists(trabajo.filePath(f))) r << f;
        return r;
    };
    for (const Caso& c :
         {Caso{"no other workstation", -1}, Caso{"held alone", 1}, Caso{"another one holds it", 0}}) {
        SCOPED_TRACE(c.nombre);
        sink_.clear();
        QDir(trabajo_ + QStringLiteral("/_bak")).removeRecursively();
        // SetUp does not run between the cases, so the folder is emptied by hand. QDir::Hidden is
        // needed for the names that begin with a dot; a link left behind would make QFile::link
        // fail further down.
        for (const QString& f : trabajo.entryList(QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(trabajo.filePath(f));
        const QString bd = crearAnterior(trabajo_, 3, esquemaVersion3());
        const QByteArray anterior = testsupport::readAll(bd);
        ASSERT_TRUE(QDir().mkpath(trabajo.filePath(QStringLiteral("_bak"))));
        // Half copies: the first pages of the database; the earlier kept copy
        // is whole and of another database.
        for (const QString& f : restos + ajenos) {
            QFile out(trabajo.filePath(f));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The first 8192 bytes look like the start of a database that was cut short. The
            // ending also fits two of the near-miss names, which does no harm: their presence is
            // checked, not their content.
            out.write(f.endsWith(QStringLiteral("_V3_1.BAK")) ? QByteArray("copia anterior entera")
                                                              : anterior.left(8192));
        }
        const QString lejano = dir_.path() + QStringLiteral("/lejano.MDB");
        QFile::remove(lejano);
        QFile(lejano).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QFile::link(lejano, trabajo.filePath(enlace)));
        int pedidos = 0;
        // actualizacion_ serves all three cases, so the function of the case before is cleared
        // first. Without a function the upgrade goes ahead and asks nobody.
        actualizacion_.objAccesoExclusivo = nullptr;
        if (c.exclusivo >= 0)
            actualizacion_.objAccesoExclusivo = [&, c]() -> std::shared_ptr<void> {
                ++pedidos;
                // What a half copy the folder's other user is writing would be:
                // it is there until the upgrade holds the folder.
                EXPECT_EQ(presentes(restos).join(u' ').toStdString(), restos.join(u' ').toStdString());
                // What counts is whether the pointer is null: any object stands for the hold on
                // the folder, and null means that another workstation has it. The 0 inside the
                // object has no meaning.
                return c.exclusivo ? std::make_shared<int>(0) : nullptr;
            };

        // Both -1 and 1 lead to an upgrade; only 0, asked for and denied, stops it.
        const bool actualizada = c.exclusivo != 0;
        EXPECT_EQ(actualizacion_.booActualizarVersion(), actualizada)
            << sink_.summary().join(u'\n').toStdString();
        // The hold is asked for exactly once, so one hold has to cover both the cleaning and the
        // replacement.
        EXPECT_EQ(pedidos, c.exclusivo >= 0 ? 1 : 0);
        EXPECT_EQ(presentes(restos).join(u' ').toStdString(),
                  actualizada ? "" : restos.join(u' ').toStdString());
        EXPECT_EQ(presentes(ajenos).join(u' ').toStdString(), ajenos.join(u' ').toStdString());
        EXPECT_TRUE(QFileInfo(trabajo.filePath(enlace)).isSymLink());
        EXPECT_TRUE(QFileInfo::exists(lejano));
        EXPECT_EQ(testsupport::readAll(trabajo.filePath(QStringLiteral("_bak/TDQ73W11_V3_1.BAK"))),
                  QByteArray("copia anterior entera"));
        // When the hold is denied, nothing may have started: the same bytes in the database and no
        // second kept copy. The checks after this expect the new design, so the case ends here.
        if (!actualizada) {
            EXPECT_EQ(testsupport::readAll(bd), anterior);
            EXPECT_FALSE(QFileInfo::exists(trabajo.filePath(QStringLiteral("_bak/TDQ73W11_V3_2.BAK"))));
            continue;
        }
        EXPECT_EQ(sink_.count(), 0);
        EXPECT_EQ(conversor_->lngVersionBD(bd), 5);
        EXPECT_EQ(filas(bd, QStringLiteral("PERCEPTOR"),
                        {QStringLiteral("COD_PER"), QStringLiteral("CEUTAMELILLA")}),
                  (QStringList{QStringLiteral("1|0"), QStringLiteral("2|0"), QStringLiteral("3|0")}));
        EXPECT_EQ(filas(bd, QStringLiteral("PERSONAS"), {QStringLiteral("NIF")}).size(), 5);
        // _V3_1 is taken by the earlier copy, so this one gets 2. The half copy that was meant to
        // become _V3_2 does not use up that number.
        EXPECT_EQ(testsupport::readAll(trabajo.filePath(QStringLiteral("_bak/TDQ73W11_V3_2.BAK"))), anterior);
        // Hidden files are not asked for, so the near-miss names that begin with a dot stay out of
        // the list and only the two complete copies are left.
        EXPECT_EQ(
            QDir(trabajo.filePath(QStringLiteral("_bak"))).entryList({QStringLiteral("*.BAK")}, QDir::Files),
            (QStringList{QStringLiteral("TDQ73W11_V3_1.BAK"), QStringLiteral("TDQ73W11_V3_2.BAK")}));
        EXPECT_TRUE(QDir(tmp_).entryList(QDir::Files).isEmpty());
    }
}

// A link planted in the shared working folder in the place of "_bak",
// pointing at another user's folder: the upgrade refuses it, naming it, and
// nothing is removed or written through it; the user database stays as it was.
TEST_F(Actualizacion, UnEnlaceEnLugarDeLaCarpetaDeCopiasSeRechaza) {
    const QString bd = crearAnterior(trabajo_, 3, esquemaVersion3());
    const QByteArray anterior = testsupport::readAll(bd);
    const QString ajena = dir_.path() + QStringLiteral("/ajena");
    ASSERT_TRUE(QDir().mkpath(ajena));
    // The first name is one that the cleaning would delete in a real "_bak", the second is the one
    // that the new kept copy would try first. They stand in name order because entryList is
    // compared with this list below.
    const QStringList suyos{QStringLiteral(".tdq~Zx81aa~TDQ73W11_V3_1.BAK"), QStringLiteral("TDQ73W11_V3_1.BAK")};
    for (const QString& f : suyos) {
        QFile out(ajena + u'/' + f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Each file holds its own name, so a file overwritten through the link would show in its
        // content.
        out.write(f.toLatin1());
    }
    const QString enlace = trabajo_ + QStringLiteral("/_bak");
    ASSERT_TRUE(QFile::link(ajena, enlace));

    EXPECT_FALSE(actualizacion_.booActualizarVersion());
    ASSERT_EQ(sink_.count(), 1) << sink_.summary().join(u'\n').toStdString();
    // The message names the path of the link, not the folder it points to.
    EXPECT_EQ(sink_.last().text, QStringLiteral("No se pudo crear '%1'.").arg(enlace));
    EXPECT_EQ(testsupport::readAll(bd), anterior);
    EXPECT_EQ(conversor_->lngVersionBD(bd), 3);
    // The link must still be a link: replacing it with a real folder would also count as touching
    // what is not the upgrade's own.
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_EQ(QDir(ajena).entryList(QDir::Files | QDir::Hidden, QDir::Name), suyos);
    for (const QString& f : suyos) EXPECT_EQ(testsupport::readAll(ajena + u'/' + f), f.toLatin1());
    EXPECT_TRUE(QDir(tmp_).entryList(QDir::Files).isEmpty());
}

// A working folder that takes no new file (only its files may be written):
// the upgraded database cannot be put in place whole there, and it is never
// written into the user database in place, where a program killed or a disk
// filled in the middle would leave it half written. The upgrade fails, names
// the database, and leaves it as it was.
TEST_F(Actualizacion, UnaCarpetaQueNoAdmiteFicherosNuevosNoRecibeLaBaseEscritaEnSuSitio) {
    const QString bd = crearAnterior(trabajo_, 3, esquemaVersion3());
    const QByteArray anterior = testsupport::readAll(bd);
    // Made beforehand because no folder can be created once the working folder is closed. The old
    // database can then still be put aside, and the failure comes where it is wanted, when the new
    // one is put in place.
    ASSERT_TRUE(QDir().mkpath(trabajo_ + QStringLiteral("/_bak")));
    // Root writes anywhere: the upgrade then runs as another account, which
    // owns the folders.
    const bool root = ::geteuid() == 0;
    const uid_t cuenta = 65534;
    if (root) {
        // Ownership does not pass down to the contents, so each folder and file that the upgrade
        // touches is listed. dir_ is among them because QTemporaryDir opens its folder to the
        // owner only.
        for (const QString& f : {dir_.path(), programa_, programa_ + QStringLiteral("/TDQ73W11VB.MDB"),
                                 trabajo_, bd, trabajo_ + QStringLiteral("/_bak"), tmp_})
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), cuenta, cuenta), 0) << f.toStdString();
    }
    // Without write permission on the folder no file can be created or renamed in it, yet the
    // database itself can still be written. That is the situation in which writing in place would
    // be tempting.
    ASSERT_EQ(::chmod(QFile::encodeName(trabajo_).constData(), 0555), 0);
    if (root) {
        // The group goes first: once the effective user is no longer root, the process may not
        // change to that group. The way back runs in the opposite order for the same reason.
        ASSERT_EQ(::setegid(cuenta), 0);
        ASSERT_EQ(::seteuid(cuenta), 0);
    }
    // The result is only stored here and is checked once the account and the folder's mode are
    // restored, so a failed check cannot leave the process under the other account.
    const bool actualizada = actualizacion_.booActualizarVersion();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
    // Without write permission QTemporaryDir could not empty the folder at the end when the tests
    // run as an ordinary user.
    ASSERT_EQ(::chmod(QFile::encodeName(trabajo_).constData(), 0755), 0);

    EXPECT_FALSE(actualizada);
    EXPECT_EQ(testsupport::readAll(bd), anterior);
    EXPECT_EQ(conversor_->lngVersionBD(bd), 3);
    ASSERT_GE(sink_.count(), 1);
    // The first box has to name the database with its full path; others may follow it.
    EXPECT_TRUE(sink_.boxes().front().text.contains(bd)) << sink_.summary().join(u'\n').toStdString();
    EXPECT_TRUE(QDir(tmp_).entryList(QDir::Files).isEmpty());
}

// Runs the converter alone, without the upgrade around it: origen_ is a version 1 database with
// rows and destino_ a copy of the version 5 template. Tests register the tables they need on a
// converter of their own.
class Conversion : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TMPDIR", dir_.path().toLocal8Bit());
        origen_ = dir_.path() + QStringLiteral("/origen.MDB");
        destino_ = dir_.path() + QStringLiteral("/destino.MDB");
        // SetUp is also called by hand between cases, and QFile::copy does not overwrite, so old
        // files have to go first or the next case would start from changed ones.
        QFile::remove(origen_);
        QFile::remove(destino_);
        QFile::copy(crearAnterior(dir_.path()), origen_);
        testsupport::copyDist(QStringLiteral("TDQ73W11VB.MDB"), dir_.path());
        QFile::copy(dir_.path() + QStringLiteral("/TDQ73W11VB.MDB"), destino_);
    }
    void TearDown() override { qunsetenv("TMPDIR"); }

    QTemporaryDir dir_;
    QString origen_, destino_;
    ui::RecordingSink sink_;
    ui::ScopedSink scoped_{sink_};
};

TEST_F(Conversion, LaMismaVersionCopiaElFichero) {
    QDir().mkpath(dir_.path() + QStringLiteral("/v5"));
    // Removing no column leaves the current design, so design and number agree on version 5. The
    // folder of its own keeps this file apart from the version 1 database that SetUp made under
    // the same name.
    const QString origen = crearAnterior(dir_.path() + QStringLiteral("/v5"), 5, esquemaSin({}, false));
    backup::ClsConversionBD c;
    registrar(c);
    ASSERT_TRUE(c.booTranspasarDatos(origen, destino_));
    // With equal versions the file is copied whole, so the bytes match and even the tables
    // registered without data take the source's rows.
    EXPECT_EQ(testsupport::readAll(origen), testsupport::readAll(destino_));
    EXPECT_EQ(sink_.count(), 0);
}

TEST_F(Conversion, RechazosQueDejanElDestinoIntacto) {
    // preparar registers the tables and spoils the source or the destination. With no messages
    // listed, a case only asks for a refusal with at least one box.
    struct Caso {
        const char* nombre;
        std::function<void(backup::ClsConversionBD&, QString& origen)> preparar;
        QStringList mensajes;  // "title|text" of every box, in order
    };
    const std::vector<Caso> casos{
        {"neither version readable",
         [&](backup::ClsConversionBD& c, QString& o) {
             registrar(c);
             // An empty file takes the place of the source, and the destination loses its version.
             // If two unreadable versions were taken as equal, the copy for equal versions would
             // put the empty file over the destination.
             QFile::remove(o);
             QFile(o).open(QIODevice::WriteOnly);
             auto db = jet::Database::open(destino_);
             db->execute(QStringLiteral("DELETE FROM T_VERSION"));
             db->close();
         },
         {}},
        {"table not registered",
         [](backup::ClsConversionBD& c, QString&) {
             for (const QString& t : kConDatos)
                 if (t != QStringLiteral("MARCAS_IMPORTACION")) c.booAgregarTabla(t, true);
             for (const QString& t : kSinDatos) c.booAgregarTabla(t, false);
         },
         {QStringLiteral("KZ11_GCS|No se encuentra la tabla 'MARCAS_IMPORTACION'.")}},
        {"fewer tables than registered",
         [](backup::ClsConversionBD& c, QString&) {
             registrar(c);
             // The database has 13 tables and this registration makes 14, so the refusal comes
             // from the count although every real table is registered.
             c.booAgregarTabla(QStringLiteral("OTRA"), true);
         },
         {QStringLiteral("KZ11_GCS|El número de tablas de la BD 13 es diferente al de tablas consignadas 14.")}},
        {"a column the destination lacks",
         [](backup::ClsConversionBD& c, QString& o) {
             registrar(c);
             auto db = jet::Database::open(o);
             // Gives the source a column with values that have no place in the destination. The
             // conversion has to stop with a message, since going on would drop them.
             db->executeScript(QStringLiteral("ALTER TABLE RETENEDOR ADD COLUMN OTRO_DATO TEXT;"
                                              "UPDATE RETENEDOR SET OTRO_DATO = 'se perderia';"));
             db->close();
         },
         {QStringLiteral("Copia Registro de Tablas|La instrucción INSERT INTO contiene el siguiente nombre de campo "
                         "desconocido: 'OTRO_DATO'. Asegúrese de que ha escrito el nombre correctamente e "
                         "inténtelo de nuevo.")}},
        {"an insert fails",
         [&](backup::ClsConversionBD& c, QString&) {
             registrar(c);
             auto db = jet::Database::open(destino_);
             // This trigger makes inserts into RETENEDOR fail, so the error arises while rows are
             // being copied and not in a check beforehand. The destination must still come out
             // with its old bytes.
             db->executeScript(QStringLiteral("CREATE TRIGGER NO_RETENEDOR BEFORE INSERT ON RETENEDOR "
                                              "BEGIN SELECT RAISE(ABORT, 'rechazado'); END;"));
             db->close();
         },
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Builds both databases anew for the case, because the preparation of the one before may
        // have changed them.
        SetUp();
        sink_.clear();
        backup::ClsConversionBD c;
        QString origen = origen_;
        caso.preparar(c, origen);
        // Taken after preparar, which may itself have changed the destination: the trigger, for
        // example, belongs to the state that must be kept.
        const QByteArray antes = testsupport::readAll(destino_);
        EXPECT_FALSE(c.booTranspasarDatos(origen, destino_));
        EXPECT_EQ(testsupport::readAll(destino_), antes);
        for (const QString& m : caso.mensajes)
            EXPECT_TRUE(sink_.summary().contains(m)) << sink_.summary().join(u'\n').toStdString();
        EXPECT_GE(sink_.count(), 1);
    }
}

TEST_F(Conversion, VersionDeUnaBaseQueFaltaODeCaminosVacios) {
    backup::ClsConversionBD c;
    const QString falta = dir_.path() + QStringLiteral("/falta.MDB");
    // A missing database gives 0 as its version, together with one box that names the path.
    // Callers therefore have to treat 0 as "no version".
    EXPECT_EQ(c.lngVersionBD(falta), 0);
    ASSERT_EQ(sink_.count(), 1);
    EXPECT_EQ(sink_.last().shownTitle(), QStringLiteral("Nueva Versión"));
    EXPECT_EQ(sink_.last().text, QStringLiteral("No se encuentra la base de datos cuya versión desea consultar.\r\n"
                                                "\r\nBase de datos: ") + falta);
    EXPECT_EQ(c.lngVersionBD(origen_), 1);
    EXPECT_EQ(c.lngVersionBD(destino_), 5);

    sink_.clear();
    EXPECT_FALSE(c.booTranspasarDatos(QString(), QString()));
    // Both paths are checked before giving up, so two empty ones give two boxes. The entries begin
    // with "|" because these boxes carry no title.
    EXPECT_EQ(sink_.summary(), (QStringList{QStringLiteral("|Debe establecer el parametro 'strBD_Origen'."),
                                            QStringLiteral("|Debe establecer el parametro 'strBD_Destino'.")}));
}

TEST_F(Conversion, RegistroRepetidoYTablasSinDatos) {
    backup::ClsConversionBD c;
    EXPECT_TRUE(c.booAgregarTabla(QStringLiteral("PERSONAS"), true));
    // Blanks around the name and its case do not count, so " personas " repeats PERSONAS. The call
    // returns false and shows two boxes.
    EXPECT_FALSE(c.booAgregarTabla(QStringLiteral(" personas "), false));
    ASSERT_EQ(sink_.count(), 2);
    EXPECT_EQ(sink_.boxes()[0].shownTitle(), QStringLiteral("booAgregarTabla"));
    EXPECT_EQ(sink_.boxes()[1].text, QStringLiteral("Nombre de Tabla repetido 'PERSONAS'."));
    EXPECT_EQ(sink_.boxes()[1].icon, ui::Icon::None);
    EXPECT_EQ(c.colTablas()->Count(), 1);
    // The first registration stands: DATOS is still true although the repeated call asked for
    // false. Sub counts from 1.
    EXPECT_TRUE(c.colTablas()->Sub(1)->Item(QStringLiteral("DATOS")).toBool());

    // With every table check skipped only the registered tables with data move.
    c.booAgregarTabla(QStringLiteral("RETENEDOR"), true);
    c.booAgregarTabla(QStringLiteral("T_DESTINOS"), false);
    // Only three of the 13 tables are registered, which would be refused without this flag.
    c.booTransferirTodas = true;
    sink_.clear();
    {
        auto db = jet::Database::open(destino_);
        // A row that the source does not have: if it is still there afterwards, the destination's
        // T_DESTINOS was neither emptied nor replaced.
        db->execute(QStringLiteral("INSERT INTO T_DESTINOS VALUES ('X', 'Propio', 'Berea')"));
        db->close();
    }
    ASSERT_TRUE(c.booTranspasarDatos(origen_, destino_)) << sink_.summary().join(u'\n').toStdString();
    EXPECT_EQ(filas(destino_, QStringLiteral("RETENEDOR"), {QStringLiteral("NIF")}),
              (QStringList{QStringLiteral("B00000001"), QStringLiteral("B00000002")}));
    EXPECT_EQ(filas(destino_, QStringLiteral("PERSONAS")).size(), 5);
    // The source has three payees, but PERCEPTOR was not registered, so none of them may arrive.
    EXPECT_TRUE(filas(destino_, QStringLiteral("PERCEPTOR")).isEmpty());
    EXPECT_TRUE(filas(destino_, QStringLiteral("T_DESTINOS")).contains(QStringLiteral("X|Propio|Berea")));
}

TEST_F(Conversion, UnConversorPropioQueLoHaceTodo) {
    // A converter that reports the job as done by returning true, without touching a file. The
    // outcome then hangs on p_booFallo alone: false makes booTranspasarDatos return true, and true
    // makes it return false.
    struct Propio : backup::IConversorPersonalizado {
        int llamadas = 0;
        bool fallo = false;
        std::optional<bool> booTraspasarDatos(backup::ClsConversionBD&, QString&, QString&, QString&,
                                              bool& p_booFallo) override {
            ++llamadas;
            p_booFallo = fallo;
            return true;
        }
    };
    for (bool fallo : {false, true}) {
        auto propio = std::make_shared<Propio>();
        propio->fallo = fallo;
        backup::ClsConversionBD c;
        c.objConversorPersonalizado = propio;
        const QByteArray antes = testsupport::readAll(destino_);
        EXPECT_EQ(c.booTranspasarDatos(origen_, destino_), !fallo);
        EXPECT_EQ(propio->llamadas, 1);
        // The source is older and has rows, so unchanged bytes show that the built-in copy did not
        // run after the custom converter, whether that one reported a failure or not.
        EXPECT_EQ(testsupport::readAll(destino_), antes);
    }
}

}  // namespace
