#pragma once
// One QApplication for a whole GoogleTest program (fonts, pictures and
// printing need it). Include this header from exactly one .cpp of the program.
#include <gtest/gtest.h>

#include <QApplication>

namespace testsupport {

class EntornoQt : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char nombre[] = "tests";
        static char* argv[] = {nombre, nullptr};
        // Run by hand, the tests still need no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance()) app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

inline const auto* const entornoQt = ::testing::AddGlobalTestEnvironment(new EntornoQt);

}  // namespace testsupport
