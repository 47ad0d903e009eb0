#pragma once
// Opens the letter of a code ("REQ" requirement, "REC" rectification, any
// other the appeal) for a taxpayer, as the filing manager's menu opens it.
// The windows it shows are answered by the test's script (Guion).
#include "clsRectificacion.h"
#include "clsRecurso.h"
#include "clsRequerimiento.h"

#include <QString>

namespace pruebasda {

template <class Documento>
void prepararCarta(Documento& d, const QString& reglas, const QString& usuario, const QString& nif,
                   const QString& nombre) {
    d.strBDProgramaAyuda(reglas);
    d.strBDEscrituraPA(usuario);
    d.AsignarNIF(false, nif);
    d.AsignarNombre(false, nombre);
}

inline void mostrarCarta(const QString& codigo, const QString& idioma, const QString& reglas, const QString& usuario,
                         const QString& nif, const QString& nombre = QStringLiteral("EMPRESA PRUEBA SA")) {
    if (codigo == u"REQ") {
        attached::clsRequerimiento d;
        prepararCarta(d, reglas, usuario, nif, nombre);
        d.MostrarRequerimiento(idioma, QStringLiteral("Q73"), false);
    } else if (codigo == u"REC") {
        attached::clsRectificacion d;
        prepararCarta(d, reglas, usuario, nif, nombre);
        d.MostrarRectificacion(idioma, QStringLiteral("Q73"), false);
    } else {
        attached::clsRecurso d;
        prepararCarta(d, reglas, usuario, nif, nombre);
        d.MostrarRecurso(idioma, QStringLiteral("Q73"), false);
    }
}

}  // namespace pruebasda
