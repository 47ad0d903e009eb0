// The engine under the storage classes: locks between opens, error numbers.
#include "jet/Database.h"
#include "Printers.h"
#include "vb/Error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
