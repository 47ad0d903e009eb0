#pragma once
// The registry of the test classes of this program and the fixtures they share.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace pruebas {

using Fabrica = std::function<std::unique_ptr<QObject>()>;
inline std::vector<Fabrica>& registro() {
    static std::vector<Fabrica> r;
    return r;
}
template <class T>
struct Registrar {
    Registrar() { registro().push_back([] { return std::make_unique<T>(); }); }
};

}  // namespace pruebas

#define REGISTRAR_PRUEBA(Clase) static pruebas::Registrar<Clase> registro_##Clase;
