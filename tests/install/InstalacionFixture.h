/*
 * SetUp makes four folders inside one QTemporaryDir, names the first as the program folder and
 * points TMPDIR at the third; TearDown undoes both settings, which are process-wide and would
 * otherwise reach the next test. Message boxes end up in a sink that the tests count and read. A
 * derived SetUp has to call this one first, since its paths are empty until then.
 */
#pragma once
// A program folder, a configuration folder and a temporary folder of the
// test's own, and a sink that records the boxes.
#include "TestSupport.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class InstalacionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        for (const char* d : {"programa", "trabajo", "temporal", "fuera"}) QDir(tmp.path()).mkpath(QString::fromLatin1(d));
        programa = tmp.filePath(QStringLiteral("programa"));
        trabajo = tmp.filePath(QStringLiteral("trabajo"));
        temporal = tmp.filePath(QStringLiteral("temporal"));
        fuera = tmp.filePath(QStringLiteral("fuera"));
        platform::Folders::setProgram(programa);
        viejoTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporal.toLocal8Bit());
    }
    void TearDown() override {
        platform::Folders::setProgram(QString());
        // qgetenv gives an empty array for an unset variable too, so an empty old value is put
        // back by unsetting it.
        if (viejoTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", viejoTmp);
    }

    static void Escribir(const QString& ruta, const QByteArray& contenido) {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        // A failed ASSERT leaves only this helper, not the calling test, and it needs the void
        // return type.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    static QByteArray Leer(const QString& ruta) { return testsupport::readAll(ruta); }
    static bool Existe(const QString& ruta) { return QFileInfo::exists(ruta); }

    testsupport::TempConfig config;
    QTemporaryDir tmp;
    QString programa, trabajo, temporal, fuera;
    QByteArray viejoTmp;
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
};
