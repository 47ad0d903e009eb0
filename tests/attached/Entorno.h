#pragma once
// A program folder for the attached documents and a user database in a
// working folder (testsupport::prepararCarpetaAdjuntos). The message sink
// records every box; the component's managers are released at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "PRINCIPAL.h"
#include "CarpetaAdjuntos.h"
#include "TestSupport.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

namespace attachedtest {

class Entorno : public ::testing::Test {
protected:
    void SetUp() override {
        programa_ = dir_.path() + QStringLiteral("/programa");
        trabajo_ = dir_.path() + QStringLiteral("/trabajo");
        const testsupport::CarpetaAdjuntos c = testsupport::prepararCarpetaAdjuntos(programa_, trabajo_);
        reglas_ = c.reglas;
        usuario_ = c.usuario;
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
