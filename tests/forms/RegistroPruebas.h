#pragma once
// Each test class of this folder adds itself here (REGISTRAR_PRUEBA in its
// .cpp); main.cpp runs every registered class in turn.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace pruebas {

using CrearPrueba = std::function<std::unique_ptr<QObject>()>;

inline std::vector<CrearPrueba>& registroPruebas() {
    static std::vector<CrearPrueba> r;
    return r;
}

struct AltaPrueba {
    explicit AltaPrueba(CrearPrueba c) { registroPruebas().push_back(std::move(c)); }
};

}  // namespace pruebas

#define REGISTRAR_PRUEBA(Clase) \
    static const pruebas::AltaPrueba alta##Clase([] { return std::unique_ptr<QObject>(new Clase); })
