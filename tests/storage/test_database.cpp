// The engine under the storage classes: locks between opens, error numbers.
#include "jet/Database.h"
#include "Printers.h"
#include "SoloLectura.h"
#include "ui/Idioma.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("db.mdb"));
        auto d = jet::Database::create(path);
        d->executeScript(QStringLiteral(
            "CREATE TABLE A (K TEXT COLLATE NOCASE PRIMARY KEY, V INTEGER);"
            "CREATE TABLE B (K TEXT COLLATE NOCASE REFERENCES A(K));"
            "INSERT INTO A VALUES ('x', 1);"));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(Engine, ExclusiveAndSharedOpensExcludeEachOther) {
    {
        auto ex = jet::Database::open(path, true);
        EXPECT_EQ(errorOf([&] { jet::Database::open(path, true); }), vb::errDbLocked);
        EXPECT_EQ(errorOf([&] { jet::Database::open(path, false, true); }), vb::errDbLocked);
    }
    auto shared1 = jet::Database::open(path);
    auto shared2 = jet::Database::open(path, false, true);
    EXPECT_EQ(errorOf([&] { jet::Database::open(path, true); }), vb::errDbLocked);
    // A switch to exclusive use is refused while another open holds the file,
    // and the mode stays as it was.
    EXPECT_EQ(errorOf([&] { shared1->setExclusive(true); }), vb::errDbLocked);
    EXPECT_FALSE(shared1->isExclusive());
    shared2.reset();
    shared1->setExclusive(true);
    EXPECT_EQ(errorOf([&] { jet::Database::open(path); }), vb::errDbLocked);
    shared1->setExclusive(false);
    EXPECT_EQ(errorOf([&] { jet::Database::open(path); }), 0);
}

TEST_F(Engine, ClosingOneOpenKeepsTheOthersLock) {
    auto keep = jet::Database::open(path);
    jet::Database::open(path).reset();  // a second open comes and goes
    EXPECT_EQ(errorOf([&] { jet::Database::open(path, true); }), vb::errDbLocked);
}

TEST_F(Engine, ConstraintFailuresCarryTheLegacyNumbers) {
    auto d = jet::Database::open(path);
    EXPECT_EQ(errorOf([&] { d->execute(QStringLiteral("INSERT INTO A VALUES ('X', 2)")); }), vb::errDbDuplicateKey);
    EXPECT_EQ(errorOf([&] { d->execute(QStringLiteral("INSERT INTO B VALUES ('nope')")); }), vb::errDbForeignKey);
    EXPECT_EQ(errorOf([&] { jet::Database::open(dir.filePath(QStringLiteral("missing.mdb"))); }), 3024);
}

TEST_F(Engine, ReadOnlyOpenRefusesWrites) {
    auto d = jet::Database::open(path, false, true);
    EXPECT_NE(errorOf([&] { d->execute(QStringLiteral("DELETE FROM A")); }), 0);
    EXPECT_EQ(d->openRecordset(QStringLiteral("SELECT COUNT(*) FROM A")).allTexts().front().front(), QStringLiteral("1"));
}

// A failure of the file beneath a database names its cause in words and the
// file: a full disk (the database is not let grow), a read-only folder or
// file, another program's lock, a damaged file; in the program's language.
class Causas : public Engine {
protected:
    std::pair<long, QString> fallo(const std::function<void()>& f) {
        try {
            f();
        } catch (const vb::Error& e) {
            return {e.number(), e.description()};
        }
        return {0, QString()};
    }
    void TearDown() override { ui::setIdioma(QStringLiteral("C")); }
    const QString insercion = QStringLiteral("INSERT INTO A VALUES ('y', 2)");
};

TEST_F(Causas, DiscoLleno) {
    auto d = jet::Database::open(path);
    const QString paginas = d->openRecordset(QStringLiteral("PRAGMA page_count")).allTexts().front().front();
    d->executeScript(QStringLiteral("PRAGMA max_page_count = ") + paginas);
    const auto [numero, texto] =
        fallo([&] { d->execute(QStringLiteral("INSERT INTO A VALUES (?, 2)"), {vb::Variant(QString(20000, u'x'))}); });
    EXPECT_EQ(numero, 3026);
    EXPECT_EQ(texto, QStringLiteral("No queda espacio en el disco para grabar «%1».").arg(path));
}

TEST_F(Causas, CarpetaDeSoloLectura) {
    auto d = jet::Database::open(path);
    testsupport::SoloLectura carpeta(dir.path());
    if (!carpeta.ok()) GTEST_SKIP() << "this file system cannot make a folder read-only";
    const auto [numero, texto] = fallo([&] { d->execute(insercion); });
    EXPECT_EQ(numero, 3027);
    EXPECT_EQ(texto, QStringLiteral("La carpeta «%1» es de solo lectura: no se puede grabar en ella.").arg(dir.path()));
}

TEST_F(Causas, FicheroDeSoloLectura) {
    testsupport::SoloLectura fichero(path);
    if (!fichero.ok()) GTEST_SKIP() << "this file system cannot make a file read-only";
    auto d = jet::Database::open(path);
    ui::setIdioma(QStringLiteral("E"));
    const auto [numero, texto] = fallo([&] { d->execute(insercion); });
    EXPECT_EQ(numero, 3027);
    EXPECT_EQ(texto, QStringLiteral("«%1» fitxategia irakurtzeko soilik da: ezin da bertan ezer gorde.").arg(path));
}

TEST_F(Causas, BloqueadoPorOtroPrograma) {
    auto d = jet::Database::open(path);
    auto otro = jet::Database::open(path);
    otro->executeScript(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO A VALUES ('z', 3);"));
    const auto [numero, texto] = fallo([&] { d->execute(insercion); });
    otro->executeScript(QStringLiteral("ROLLBACK;"));
    EXPECT_EQ(numero, 3218);
    EXPECT_EQ(texto, QStringLiteral("El fichero «%1» está bloqueado por otro programa.").arg(path));
}

TEST_F(Causas, BaseDeDatosDanada) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(100, 'Z'));  // the header, and with it the file's format
    f.close();
    const auto [numero, texto] = fallo([&] { jet::Database::open(path); });
    EXPECT_EQ(numero, 3343);
    EXPECT_EQ(texto, QStringLiteral("La base de datos «%1» está dañada.").arg(path));
}

// A database and its journal as a write cut short leaves them: both copied
// into `destino` while a transaction too large for the page cache has
// already written changed pages into the file (the journal synced before
// that, and so hot). The rows hold "antes" before the write, "despues" in it.
void escrituraCortada(const QString& origen, const QString& destino) {
    QFile::remove(origen);
    {
        auto d = jet::Database::create(origen);
        d->executeScript(QStringLiteral(
            "PRAGMA journal_mode=DELETE; CREATE TABLE T (N INTEGER PRIMARY KEY, V TEXT);"
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 300) "
            "INSERT INTO T SELECT n, 'antes' || substr(hex(zeroblob(500)), 1, 1000) FROM c;"));
    }
    auto d = jet::Database::open(origen);
    d->executeScript(QStringLiteral("PRAGMA cache_size=2; BEGIN; UPDATE T SET V = 'despues' || V;"));
    QFile::remove(destino);
    QFile::remove(destino + QStringLiteral("-journal"));
    ASSERT_TRUE(QFile::copy(origen, destino));
    ASSERT_TRUE(QFile::copy(origen + QStringLiteral("-journal"), destino + QStringLiteral("-journal")));
    d->executeScript(QStringLiteral("ROLLBACK;"));
}

QStringList valores(jet::Database& d) {
    QStringList r;
    for (const auto& f : d.openRecordset(QStringLiteral("SELECT DISTINCT substr(V, 1, 7) FROM T")).allTexts())
        r << f.front();
    r << d.openRecordset(QStringLiteral("SELECT COUNT(*) FROM T")).allTexts().front().front();
    r << d.openRecordset(QStringLiteral("PRAGMA integrity_check")).allTexts().front().front();
    return r;
}

// Every way in plays the journal back, where the file and its folder may be
// written: the data read as before the write, and no journal is left.
TEST_F(Engine, AWriteCutShortIsUndoneBeforeTheFileIsRead) {
    const QString copia = dir.filePath(QStringLiteral("cortada.mdb"));
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<jet::Database>()>>> entradas = {
        {"read-only open", [&] { return jet::Database::open(copia, false, true); }},
        {"exclusive read-only open", [&] { return jet::Database::open(copia, true, true); }},
        {"read-write open", [&] { return jet::Database::open(copia); }},
        {"played back first",
         [&] {
             EXPECT_EQ(jet::Database::recuperarEscrituraInterrumpida(copia), jet::Database::Recuperacion::Deshecha);
             EXPECT_EQ(jet::Database::recuperarEscrituraInterrumpida(copia), jet::Database::Recuperacion::Ninguna);
             return jet::Database::open(copia, false, true);
         }},
    };
    for (const auto& [nombre, abrir] : entradas) {
        SCOPED_TRACE(nombre);
        escrituraCortada(path + QStringLiteral("2"), copia);
        std::shared_ptr<jet::Database> d;
        ASSERT_EQ(errorOf([&] { d = abrir(); }), 0);
        EXPECT_EQ(valores(*d), (QStringList{QStringLiteral("antes00"), QStringLiteral("300"), QStringLiteral("ok")}));
        d->close();
        EXPECT_FALSE(QFile::exists(copia + QStringLiteral("-journal")));
    }
    EXPECT_EQ(jet::Database::recuperarEscrituraInterrumpida(path), jet::Database::Recuperacion::Ninguna);
    EXPECT_EQ(jet::Database::recuperarEscrituraInterrumpida(dir.filePath(QStringLiteral("no.mdb"))),
              jet::Database::Recuperacion::Ninguna);
}

// Where neither the file nor its folder may be written, the journal cannot
// be played back: the user is told that, not that the file is read-only,
// and the journal stays for an open that can.
TEST_F(Causas, EscrituraInterrumpidaQueNoSePuedeDeshacer) {
    const QString carpeta = dir.filePath(QStringLiteral("cortada"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString copia = carpeta + QStringLiteral("/cortada.mdb");
    for (const bool enCarpeta : {true, false}) {
        SCOPED_TRACE(enCarpeta ? "read-only folder" : "read-only file");
        escrituraCortada(path + QStringLiteral("2"), copia);
        {
            testsupport::SoloLectura soloLectura(enCarpeta ? carpeta : copia);
            if (!soloLectura.ok()) GTEST_SKIP() << "this file system cannot make a file read-only";
            EXPECT_EQ(jet::Database::recuperarEscrituraInterrumpida(copia),
                      jet::Database::Recuperacion::Imposible);
            for (const char* idioma : {"C", "E"}) {
                ui::setIdioma(QString::fromLatin1(idioma));
                const auto [numero, texto] = fallo([&] { jet::Database::open(copia, false, true); });
                EXPECT_EQ(numero, 3027);
                EXPECT_EQ(texto,
                          *idioma == 'C'
                              ? QStringLiteral("La base de datos «%1» quedó con una grabación a medias, que hay que "
                                               "deshacer antes de leerla, y no se puede escribir en ella ni en su "
                                               "carpeta para deshacerla.")
                                    .arg(copia)
                              : QStringLiteral("«%1» datu-basean grabaketa bat erdizka geratu zen, eta irakurri "
                                               "aurretik desegin egin behar da; baina ezin da ez datu-basean ez "
                                               "haren karpetan idatzi hori desegiteko.")
                                    .arg(copia));
            }
            ui::setIdioma(QStringLiteral("C"));
            EXPECT_TRUE(QFile::exists(copia + QStringLiteral("-journal")));
        }
        // Once it may be written, the data read as before the write.
        auto d = jet::Database::open(copia, false, true);
        EXPECT_EQ(valores(*d), (QStringList{QStringLiteral("antes00"), QStringLiteral("300"), QStringLiteral("ok")}));
    }
}

TEST_F(Engine, TransactionRollsBackUnlessCommitted) {
    auto d = jet::Database::open(path);
    {
        jet::Transaction tx(*d);
        d->execute(QStringLiteral("INSERT INTO A VALUES ('y', 2)"));
    }
    EXPECT_EQ(d->openRecordset(QStringLiteral("SELECT COUNT(*) FROM A")).allTexts().front().front(), QStringLiteral("1"));
}

}  // namespace

TEST_F(Engine, APlaceWithoutItsValueIsRefused) {
    auto d = jet::Database::open(path);
    EXPECT_EQ(errorOf([&] { d->execute(QStringLiteral("UPDATE A SET V = ? WHERE K = ?"), {vb::Variant(qint32(2))}); }),
              3061);
    EXPECT_EQ(errorOf([&] { d->openRecordset(QStringLiteral("SELECT * FROM A WHERE K = ?")); }), 3061);
    EXPECT_EQ(d->openRecordset(QStringLiteral("SELECT V FROM A WHERE K = ?"), {vb::Variant(u"X")}).text(0), u"1");
}

// A statement run again is run from its kept preparation; each run does what
// a fresh one does: its own values, its own failures, the schema of the
// moment, and a close that leaves the file free.
TEST_F(Engine, AStatementRunAgainBehavesAsAFreshOne) {
    auto d = jet::Database::open(path);
    const QString insertar = QStringLiteral("INSERT INTO A (K, V) VALUES (?, ?)");
    const QString anexar = QStringLiteral("INSERT INTO B SELECT K FROM A WHERE V = ?");
    auto filas = [&](const QString& sql) {
        return d->openRecordset(sql).allTexts();
    };
    const struct {
        const char* nombre;
        std::function<void()> paso;
        long error;
    } pasos[] = {
        {"first run", [&] { EXPECT_EQ(d->execute(insertar, {vb::Variant(u"y"), vb::Variant(qint32(2))}), 1); }, 0},
        {"again, other values", [&] { EXPECT_EQ(d->execute(insertar, {vb::Variant(u"z"), vb::Variant(qint32(3))}), 1); }, 0},
        {"again, a duplicate key", [&] { d->execute(insertar, {vb::Variant(u"Y"), vb::Variant(qint32(4))}); },
         vb::errDbDuplicateKey},
        {"again, a value missing", [&] { d->execute(insertar, {vb::Variant(u"w")}); }, 3061},
        {"again after the failures", [&] { EXPECT_EQ(d->execute(insertar, {vb::Variant(u"w"), vb::Variant(qint32(5))}), 1); }, 0},
        {"an append, twice", [&] {
             EXPECT_EQ(d->execute(anexar, {vb::Variant(qint32(2))}), 1);
             EXPECT_EQ(d->execute(anexar, {vb::Variant(qint32(3))}), 1);
         }, 0},
        {"the table made again with other columns",
         [&] {
             d->executeScript(QStringLiteral("DROP TABLE B; CREATE TABLE B (Z INTEGER, K TEXT);"));
             EXPECT_EQ(d->execute(anexar, {vb::Variant(qint32(5))}), 1);
         },
         0},
    };
    for (const auto& p : pasos) EXPECT_EQ(errorOf(p.paso), p.error) << p.nombre;
    // A table gone: the failure of a fresh statement of the same text.
    d->executeScript(QStringLiteral("DROP TABLE B;"));
    const long fresco = errorOf([&] { d->execute(anexar + u' ', {vb::Variant(qint32(5))}); });
    EXPECT_NE(fresco, 0);
    EXPECT_EQ(errorOf([&] { d->execute(anexar, {vb::Variant(qint32(5))}); }), fresco);
    EXPECT_EQ(filas(QStringLiteral("SELECT K, V FROM A ORDER BY V")),
              (std::vector<QStringList>{{QStringLiteral("x"), QStringLiteral("1")},
                                        {QStringLiteral("y"), QStringLiteral("2")},
                                        {QStringLiteral("z"), QStringLiteral("3")},
                                        {QStringLiteral("w"), QStringLiteral("5")}}));
    d->close();
    EXPECT_EQ(errorOf([&] { jet::Database::open(path, true); }), 0) << "the close leaves the file free";
}

// A query opened again is run from its kept preparation: its own values, two
// recordsets of one text at once, the columns of the schema of the moment.
TEST_F(Engine, AQueryOpenedAgainBehavesAsAFreshOne) {
    auto d = jet::Database::open(path);
    d->execute(QStringLiteral("INSERT INTO A VALUES ('y', 2)"));
    const QString consulta = QStringLiteral("SELECT * FROM A WHERE V >= ? ORDER BY V");
    auto claves = [](jet::Recordset& rs) {
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("K"));
        return out;
    };
    {
        auto rs = d->openRecordset(consulta, {vb::Variant(qint32(1))});
        EXPECT_EQ(claves(rs), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    }
    {
        auto a = d->openRecordset(consulta, {vb::Variant(qint32(2))});
        auto b = d->openRecordset(consulta, {vb::Variant(qint32(1))});
        EXPECT_EQ(claves(b), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        EXPECT_EQ(claves(a), QStringList{QStringLiteral("y")});
    }
    EXPECT_EQ(errorOf([&] { d->openRecordset(consulta); }), 3061);
    d->executeScript(QStringLiteral("ALTER TABLE A ADD COLUMN W TEXT; UPDATE A SET W = 'w' || V;"));
    {
        auto rs = d->openRecordset(consulta, {vb::Variant(qint32(2))});
        ASSERT_EQ(rs.fieldCount(), 3);
        EXPECT_EQ(rs.fieldName(2), QStringLiteral("W"));
        EXPECT_EQ(rs.text(QStringLiteral("W")), QStringLiteral("w2"));
    }
    auto abierto = d->openRecordset(consulta, {vb::Variant(qint32(1))});
    d->close();
    EXPECT_EQ(abierto.text(QStringLiteral("K")), QStringLiteral("x")) << "an open recordset outlives the close";
    abierto.close();
    EXPECT_EQ(errorOf([&] { jet::Database::open(path, true); }), 0);
}

// The names of a query's columns are kept with its preparation: each
// recordset of it answers them as a fresh one would, also once a change of
// the schema renamed a column, and names shared by two tables stay told apart.
TEST_F(Engine, AQueryOpenedAgainAnswersItsColumnNamesAsAFreshOne) {
    auto d = jet::Database::open(path);
    d->execute(QStringLiteral("INSERT INTO B VALUES ('x')"));
    const QString unida = QStringLiteral("SELECT A.K, B.K, V FROM A INNER JOIN B ON B.K = A.K");
    const QString sola = QStringLiteral("SELECT K, V FROM A WHERE K = ?");
    const QString todo = QStringLiteral("SELECT * FROM A WHERE K = ?");
    auto nombres = [](const jet::Recordset& rs) {
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i) out << rs.fieldName(i);
        return out;
    };
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        auto rs = d->openRecordset(unida);
        EXPECT_EQ(nombres(rs), (QStringList{QStringLiteral("A.K"), QStringLiteral("B.K"), QStringLiteral("V")}));
        EXPECT_EQ(rs.fieldIndex(QStringLiteral("b.k")), 1);
        EXPECT_EQ(rs.fieldIndex(QStringLiteral("k")), 0);
        EXPECT_EQ(rs.fieldIndex(QStringLiteral("v")), 2);
        auto s = d->openRecordset(sola, {vb::Variant(QStringLiteral("X"))});
        EXPECT_EQ(nombres(s), (QStringList{QStringLiteral("K"), QStringLiteral("V")}));
        auto t = d->openRecordset(todo, {vb::Variant(QStringLiteral("x"))});
        EXPECT_EQ(nombres(t), (QStringList{QStringLiteral("K"), QStringLiteral("V")}));
    }
    d->executeScript(QStringLiteral("ALTER TABLE A RENAME COLUMN V TO VALOR;"));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        auto rs = d->openRecordset(todo, {vb::Variant(QStringLiteral("x"))});
        EXPECT_EQ(nombres(rs), (QStringList{QStringLiteral("K"), QStringLiteral("VALOR")}));
        EXPECT_EQ(rs.fieldIndex(QStringLiteral("V")), -1);
        EXPECT_EQ(rs.text(QStringLiteral("valor")), QStringLiteral("1"));
    }
    EXPECT_NE(errorOf([&] { d->openRecordset(sola, {vb::Variant(QStringLiteral("x"))}); }), 0)
        << "a kept query over a column gone is refused as a fresh one";
}

// A kept query is lent to one recordset at a time and given back when it is
// closed: two recordsets of one text closed in either order, one moved to
// another, and one still open while the connection let go of every kept
// statement (a run of new action statements fills its room) each read what a
// fresh query reads, and so does every query of that text after them.
TEST_F(Engine, AKeptQueryLentAndGivenBackReadsAsAFreshOne) {
    auto d = jet::Database::open(path);
    d->execute(QStringLiteral("INSERT INTO A VALUES ('y', 2)"));
    const QString consulta = QStringLiteral("SELECT K FROM A WHERE V = ?");
    auto clave = [&](qint32 v) {
        auto rs = d->openRecordset(consulta, {vb::Variant(v)});
        return rs.eof() ? QStringLiteral("-") : rs.text(0);
    };
    auto todas = [&] { return clave(1) + clave(2) + clave(3) + clave(1); };
    const QString esperadas = QStringLiteral("xy-x");
    EXPECT_EQ(todas(), esperadas);
    for (bool primeroA : {true, false}) {
        SCOPED_TRACE(primeroA);
        auto a = d->openRecordset(consulta, {vb::Variant(qint32(1))});
        auto b = d->openRecordset(consulta, {vb::Variant(qint32(2))});
        EXPECT_EQ(a.text(0) + b.text(0), QStringLiteral("xy"));
        if (primeroA) {
            a.close();
            EXPECT_EQ(clave(1), QStringLiteral("x"));
            b.close();
        } else {
            b.close();
            EXPECT_EQ(clave(2), QStringLiteral("y"));
            a.close();
        }
        EXPECT_EQ(todas(), esperadas);
    }
    {
        auto a = d->openRecordset(consulta, {vb::Variant(qint32(2))});
        jet::Recordset movido = std::move(a);
        a.close();
        EXPECT_EQ(movido.text(0), QStringLiteral("y"));
        EXPECT_EQ(clave(1), QStringLiteral("x"));
    }
    EXPECT_EQ(todas(), esperadas);
    {
        auto abierto = d->openRecordset(consulta, {vb::Variant(qint32(2))});
        for (int i = 0; i < 130; ++i) d->execute(QStringLiteral("UPDATE A SET V = V WHERE K = 'k%1'").arg(i));
        auto otro = d->openRecordset(consulta, {vb::Variant(qint32(1))});
        EXPECT_EQ(abierto.text(0) + otro.text(0), QStringLiteral("yx"));
        abierto.close();
        EXPECT_EQ(todas(), esperadas);
    }
    EXPECT_EQ(todas(), esperadas);
    d->execute(QStringLiteral("UPDATE A SET V = 3 WHERE K = 'y'"));
    EXPECT_EQ(todas(), QStringLiteral("x-yx"));
}

// The first column of each column's name, kept with the query's
// preparation: the same as looking the name up, for names told apart, a
// name given twice, and after a column was renamed under a kept query.
TEST_F(Engine, TheFirstColumnOfEachNameIsThatOfTheLookUpByName) {
    auto d = jet::Database::open(path);
    d->execute(QStringLiteral("INSERT INTO B VALUES ('x')"));
    const QStringList consultas = {QStringLiteral("SELECT A.K, B.K, V FROM A INNER JOIN B ON B.K = A.K"),
                                   QStringLiteral("SELECT V, K, V, k FROM A WHERE K = ?"),
                                   QStringLiteral("SELECT * FROM A WHERE K = ?")};
    auto comprobar = [&](int esperadas) {
        int vistas = 0;
        for (const QString& q : consultas) {
            SCOPED_TRACE(q.toStdString());
            auto rs = q.contains(u'?') ? d->openRecordset(q, {vb::Variant(QStringLiteral("x"))}) : d->openRecordset(q);
            QList<int> primeras, buscadas;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                primeras << rs.firstIndexOfName(i);
                buscadas << rs.fieldIndex(rs.fieldName(i));
                if (primeras.last() != i) ++vistas;
            }
            EXPECT_EQ(primeras, buscadas);
        }
        EXPECT_EQ(vistas, esperadas);
    };
    for (int vez = 0; vez < 3; ++vez) comprobar(2);
    d->executeScript(QStringLiteral("ALTER TABLE A RENAME COLUMN V TO K2;"));
    EXPECT_NE(errorOf([&] { d->openRecordset(consultas[1], {vb::Variant(QStringLiteral("x"))}); }), 0);
    auto rs = d->openRecordset(consultas[2], {vb::Variant(QStringLiteral("x"))});
    EXPECT_EQ(rs.fieldName(1), QStringLiteral("K2"));
    EXPECT_EQ(rs.firstIndexOfName(1), 1);
}

// Reads grouped under one lock: each way a scope ends leaves every change
// written and seen by another open of the file at once.
TEST_F(Engine, AReadScopeNeverHoldsBackAChange) {
    auto db = jet::Database::open(path);
    auto otra = jet::Database::open(path);
    auto valor = [&](const std::shared_ptr<jet::Database>& d) {
        auto rs = d->openRecordset(QStringLiteral("SELECT V FROM A WHERE K = 'x'"));
        return rs.eof() ? -1 : rs.value(0).asLong();
    };
    const struct {
        const char* nombre;
        std::function<void()> dentro;  // what runs inside the scope after a read
        bool sigue;                    // the scope still open afterwards
        qint32 visto;                  // what the other open reads right after
    } casos[] = {
        {"reads only", [&] { EXPECT_EQ(valor(db), 1); }, true, 1},
        {"a write", [&] { db->execute(QStringLiteral("UPDATE A SET V = 2")); }, false, 2},
        {"a script", [&] { db->executeScript(QStringLiteral("UPDATE A SET V = 3;")); }, false, 3},
        {"a transaction",
         [&] {
             jet::Transaction tx(*db);
             db->execute(QStringLiteral("UPDATE A SET V = 4"));
             tx.commit();
         },
         false, 4},
    };
    for (const auto& c : casos) {
        {
            jet::Database::ReadScope lectura(db);
            EXPECT_TRUE(db->inReadScope()) << c.nombre;
            EXPECT_EQ(valor(db), c.visto == 1 ? 1 : c.visto - 1) << c.nombre;
            c.dentro();
            EXPECT_EQ(db->inReadScope(), c.sigue) << c.nombre;
            EXPECT_EQ(valor(otra), c.visto) << c.nombre;
        }
        EXPECT_FALSE(db->inReadScope()) << c.nombre;
        // The lock is gone: the other open writes at once.
        otra->execute(QStringLiteral("INSERT INTO B VALUES ('x')"));
    }

    // Inside a transaction a scope changes nothing: the rollback still undoes all.
    {
        jet::Transaction tx(*db);
        db->execute(QStringLiteral("UPDATE A SET V = 9"));
        jet::Database::ReadScope lectura(db);
        EXPECT_FALSE(db->inReadScope());
        EXPECT_EQ(valor(db), 9);
    }
    EXPECT_EQ(valor(otra), 4);
}

namespace {
int gSeparadorPedido = 0;
QChar separadorComa() {
    ++gSeparadorPedido;
    return u',';
}
}  // namespace

// A value's text with the separator of reals asked on demand: the text the
// plain reading gives with that separator, the separator asked only for a real
// number, and the same refusals without a row or for a column out of range.
TEST_F(Engine, ATextWithItsRealSeparatorAskedOnlyForAReal) {
    auto d = jet::Database::open(path);
    d->executeScript(QStringLiteral("CREATE TABLE R (N, T TEXT, I INTEGER, F REAL);"
                                    "INSERT INTO R VALUES (NULL, ' 2.5 ', -12, 1234.56785);"
                                    "INSERT INTO R VALUES (7, '', 0, -0.00001);"
                                    "INSERT INTO R VALUES (2.25, 'ñ', 99999999999, 12.0);"));
    auto rs = d->openRecordset(QStringLiteral("SELECT N, T, I, F FROM R ORDER BY rowid"));
    int filas = 0;
    for (; !rs.eof(); rs.moveNext(), ++filas) {
        for (int i = 0; i < rs.fieldCount(); ++i) {
            SCOPED_TRACE(filas * 10 + i);
            gSeparadorPedido = 0;
            EXPECT_EQ(rs.text(i, &separadorComa), rs.text(i, u','));
            EXPECT_EQ(gSeparadorPedido, rs.isReal(i) ? 1 : 0);
        }
        EXPECT_EQ(errorOf([&] { rs.text(4, &separadorComa); }), 3265);
        EXPECT_EQ(errorOf([&] { rs.text(-1, &separadorComa); }), 3265);
    }
    EXPECT_EQ(filas, 3);
    gSeparadorPedido = 0;
    EXPECT_EQ(errorOf([&] { rs.text(0, &separadorComa); }), 3021);
    EXPECT_EQ(gSeparadorPedido, 0);
}
