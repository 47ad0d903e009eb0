/*
 * Gives each storage test a freshly written database in its own temporary folder, and captures the
 * boxes shown meanwhile. GoogleTest builds a new fixture object for each test, so the members are
 * in place before SetUp writes the file, and changes made by one test do not reach another. SetUp
 * keeps no connection: a test opens path itself.
 */
#pragma once
// A small database for the storage tests, and a message sink that can act
// when a box comes (to put a file in place before the user answers Retry).
#include "Printers.h"
#include "jet/Database.h"
#include "platform/Regional.h"
#include "ui/MessageSink.h"
#include "vb/Collection.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace storagetest {

class ActingSink : public ui::RecordingSink {
public:
    std::function<void()> onBox;
    // onBox runs before the box is recorded and answered, so its effects are in place when the
    // caller gets the answer. It may be left unset, and calling an empty std::function would
    // throw.
    ui::Answer show(const ui::MessageBox& box) override {
        if (onBox) onBox();
        return ui::RecordingSink::show(box);
    }
};

inline vb::CollectionRef names(std::initializer_list<const char16_t*> list) {
    auto c = vb::Collection::create();
    for (const char16_t* n : list) c->Add(vb::Variant(QString::fromUtf16(n)));
    return c;
}

// The texts of rows read by position.
inline std::vector<QStringList> texts(const vb::Collection& rows) {
    std::vector<QStringList> out;
    for (int i = 1; i <= rows.Count(); ++i) {
        QStringList r;
        vb::CollectionRef row = rows.Sub(i);
        for (int k = 1; k <= row->Count(); ++k) r << row->Text(k);
        out.push_back(r);
    }
    return out;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("TEST.MDB"));
        auto db = jet::Database::create(path);
        // The rows hold edge cases: outer blanks, NULLs, a quote (O'Neil), two rows equal but for
        // NIF and a repeated code in LISTA_DUP. ORDEN reverses the order of entry in LISTA_X.
        db->executeScript(QStringLiteral(R"(
            CREATE TABLE JET_QUERYDEFS (NAME TEXT COLLATE NOCASE PRIMARY KEY, SQL TEXT NOT NULL);
            CREATE TABLE T (NIF TEXT COLLATE NOCASE PRIMARY KEY, NOMBRE TEXT COLLATE NOCASE,
                            IMPORTE REAL, N INTEGER, GRUPO TEXT COLLATE NOCASE);
            INSERT INTO T VALUES ('A1', ' A ', 12.5, 1, 'x');
            INSERT INTO T VALUES ('B2', NULL, NULL, 2, 'x');
            INSERT INTO T VALUES ('C3', 'O''Neil', 3.25, 3, 'y');
            INSERT INTO T VALUES ('D4', 'O''Neil', 3.25, 3, 'y');
            CREATE VIEW V_T AS SELECT NIF, N FROM T;
            INSERT INTO JET_QUERYDEFS VALUES ('Q_DESDE', 'SELECT NIF, NOMBRE FROM T WHERE N >= :P1 ORDER BY N, NIF');
            CREATE TABLE LISTA_X (CODIGO TEXT COLLATE NOCASE, TXT_CAS TEXT COLLATE NOCASE,
                                  TXT_EUS TEXT COLLATE NOCASE, ORDEN INTEGER);
            INSERT INTO LISTA_X VALUES ('007', 'Siete', 'Zazpi', 2);
            INSERT INTO LISTA_X VALUES (' b ', 'Be', 'Be', 1);
            CREATE TABLE LISTA_DUP (CODIGO TEXT COLLATE NOCASE, TXT_CAS TEXT COLLATE NOCASE, TXT_EUS TEXT COLLATE NOCASE);
            INSERT INTO LISTA_DUP VALUES ('1', 'Uno', 'Bat');
            INSERT INTO LISTA_DUP VALUES ('1', 'Otro', 'Beste');
        )"));
    }

    QTemporaryDir dir;
    QString path;
    platform::ScopedRegional regional{u',', u'.'};
    ActingSink sink;
    // Declared after sink, which it refers to, so it is built later and destroyed first.
    ui::ScopedSink scoped{sink};
};

}  // namespace storagetest
