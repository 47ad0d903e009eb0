// The widget tests need one application object for the whole program.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class EntornoQt : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char nombre[] = "printmodule_formularios_tests";
        static char* argv[] = {nombre, nullptr};
        if (!QApplication::instance()) app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

const auto* const entorno = ::testing::AddGlobalTestEnvironment(new EntornoQt);

}  // namespace
