/*
 * Gives network tests folders of their own and lets them read or seed the lock table independently
 * of the program. SetUp creates the folders, points the program folder setting at one of them and
 * copies the database into the other; TearDown clears that setting. The two free functions take a
 * database path, such as bdRed, and open a separate sqlite3 connection on each call, so they share
 * none with the code under test.
 */
#pragma once
// A program folder and a shared working folder in a temporary folder, with a
// fresh copy of the network database.
#include "TestSupport.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class RedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("programa"));
        QDir(tmp.path()).mkpath(QStringLiteral("trabajo"));
        programa = tmp.filePath(QStringLiteral("programa"));
        trabajo = tmp.filePath(QStringLiteral("trabajo"));
        // Only the path is composed here; SetUp does not create this folder.
        usuarios = trabajo + QStringLiteral("/_Usuarios");
        platform::Folders::setProgram(programa);
        bdRed = testsupport::copyDist(QStringLiteral("TDQ73N11.MDB"), trabajo);
        ASSERT_TRUE(QFile::exists(bdRed));
    }
    void TearDown() override { platform::Folders::setProgram(QString()); }

    void EscribirIni(const QString& nombre, const QByteArray& contenido) {
        QFile f(QDir(programa).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    testsupport::TempConfig config;
    QTemporaryDir tmp;
    QString programa, trabajo, usuarios, bdRed;
    ui::RecordingSink sink;
    // Declared after sink because it refers to it: members are destroyed in reverse order, so the
    // redirection ends first.
    ui::ScopedSink scoped{sink};
};

#include <sqlite3.h>

// The rows of BLOQUEOS as "OBJETO|VALOR|USUARIO", in order, read straight
// from the file (whatever lock a workstation holds on it).
inline QStringList FilasBloqueos(const QString& bd) {
    QStringList filas;
    sqlite3* db = nullptr;
    // A file that cannot be opened gives the same empty list as an empty table.
    if (sqlite3_open_v2(QFile::encodeName(bd).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT OBJETO, VALOR, USUARIO FROM BLOQUEOS ORDER BY OBJETO, VALOR", -1, &st,
                           nullptr);
        // st stays null when the statement cannot be prepared, and the loop is then skipped.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList f;
            for (int i = 0; i < 3; ++i)
                f << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            filas << f.join(u'|');
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return filas;
}

// Adds a row as another program would have left it.
inline void InsertarBloqueo(const QString& bd, const QString& objeto, const QString& valor,
                            const QString& usuario) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(bd).constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO BLOQUEOS (OBJETO, VALOR, USUARIO) VALUES (?, ?, ?)", -1, &st, nullptr);
    const QByteArray a = objeto.toUtf8(), b = valor.toUtf8(), c = usuario.toUtf8();
    sqlite3_bind_text(st, 1, a.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, b.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, c.constData(), -1, SQLITE_TRANSIENT);
    // EXPECT rather than ASSERT, so that the statement and the connection are still released after
    // a failed insert.
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
