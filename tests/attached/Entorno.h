#pragma once
// A program folder for the attached documents: _DA/DAR11.MDB, _DA/DAW11.MDB
// and the page backgrounds copied from the build, the rules database beside
// them and a user database in a working folder. The message sink records
// every box; the component's managers are released at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "PRINCIPAL.h"
#include "TestSupport.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

namespace attachedtest {

class Entorno : public ::testing::Test {
protected:
    void SetUp() override {
        programa_ = dir_.path() + QStringLiteral("/programa");
        trabajo_ = dir_.path() + QStringLiteral("/trabajo");
        QDir().mkpath(programa_ + QStringLiteral("/_DA/_WMF"));
        QDir().mkpath(trabajo_);
        testsupport::copyDist(QStringLiteral("_DA/DAR11.MDB"), programa_);
        testsupport::copyDist(QStringLiteral("_DA/DAW11.MDB"), programa_);
        const QDir fondos(testsupport::distFile(QStringLiteral("_DA/_WMF")));
        for (const QString& f : fondos.entryList(QDir::Files))
            QFile::copy(fondos.filePath(f), programa_ + QStringLiteral("/_DA/_WMF/") + f);
        reglas_ = testsupport::copyDist(QStringLiteral("TDQ73R11.MDB"), programa_);
        usuario_ = testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), trabajo_);
        platform::Folders::setProgram(programa_);
    }
    void TearDown() override {
        attached::PRINCIPAL::LiberarGestores();
        platform::Folders::setProgram(QString());
    }
    QStringList cajas() const { return sink_.summary(); }

    QTemporaryDir dir_;
    testsupport::TempConfig config_;
    QString programa_, trabajo_, reglas_, usuario_;
    ui::RecordingSink sink_;
    ui::ScopedSink scoped_{sink_};
};

}  // namespace attachedtest

// Readable QStrings in the failures of this test program.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
