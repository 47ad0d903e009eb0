/*
 * Supplies the database script and the loaded manager that the error tests start from. A test
 * gives definiciones(), with any statements of its own added, to fixture::Db and passes the path
 * of that file to gestor(). The manager's table names are set before it loads, as the load reads
 * from those tables.
 */
#pragma once
// The definitions most error tests share: three object kinds, their fields and
// a few errors of each type.
#include "Fixture.h"
#include "clsGestorErrores.h"

namespace fixture {

// Kept apart from the rows so that a test can start from valid but empty tables.
inline QString esquemaErrores() {
    return QStringLiteral(
        "CREATE TABLE LISTA_ERRORES (CODIGO INTEGER, TXT_CAS TEXT, TXT_EUS TEXT, TIPO TEXT, ORDEN INTEGER);"
        "CREATE TABLE MAESTRO_OBJETOS (OBJETO TEXT, DES_CAS TEXT, DES_EUS TEXT, ORDEN INTEGER);"
        "CREATE TABLE OBJETOS (OBJETO TEXT, CAMPO TEXT, DES_CAS TEXT, DES_EUS TEXT, ORDEN INTEGER);");
}

// ORDEN does not follow the codes: sorted by it they come as 3, 4, 5, 2, 6 and then 1 and 7, tied
// at 10. Tests count on this when they add a row in the middle. Code 6 has a type with blanks in
// lower case, and PRESENTADOR has no fields.
inline QString definiciones() {
    return esquemaErrores() + QStringLiteral(
        "INSERT INTO LISTA_ERRORES VALUES (1, 'NIF incorrecto', 'IFZ okerra', 'GRAVE', 10);"
        "INSERT INTO LISTA_ERRORES VALUES (2, 'Dato obligatorio', 'Derrigorrezko datua', 'GRAVE', 5);"
        "INSERT INTO LISTA_ERRORES VALUES (3, 'Importe elevado', 'Zenbateko handia', 'AVISO', 1);"
        "INSERT INTO LISTA_ERRORES VALUES (4, 'Revise el nombre', 'Berrikusi izena', 'AVISO', 2);"
        "INSERT INTO LISTA_ERRORES VALUES (5, 'Dato informativo', 'Informazio datua', 'MENSAJE', 3);"
        "INSERT INTO LISTA_ERRORES VALUES (6, 'Tipo mal escrito', 'Mota gaizki idatzita', ' grave ', 6);"
        "INSERT INTO LISTA_ERRORES VALUES (7, 'Mismo rango', 'Maila bera', 'GRAVE', 10);"
        "INSERT INTO MAESTRO_OBJETOS VALUES ('PRESENTADOR', 'Presentador', 'Aurkezlea', 1);"
        "INSERT INTO MAESTRO_OBJETOS VALUES ('RETENEDOR', 'Retenedor', 'Atxikitzailea', 2);"
        "INSERT INTO MAESTRO_OBJETOS VALUES ('PERCEPTOR', 'Perceptor', 'Hartzailea', 5);"
        "INSERT INTO OBJETOS VALUES ('RETENEDOR', 'NIF', 'NIF del retenedor', 'Atxikitzailearen IFZ', 10);"
        "INSERT INTO OBJETOS VALUES ('RETENEDOR', 'NOMBRE', 'Nombre', 'Izena', 20);"
        "INSERT INTO OBJETOS VALUES ('PERCEPTOR', 'NIF', 'NIF del perceptor', 'Hartzailearen IFZ', 1);"
        "INSERT INTO OBJETOS VALUES ('PERCEPTOR', 'IMPORTE', 'Importe', 'Zenbatekoa', 2);");
}

// A manager loaded from a database file with the usual table names.
inline messages::clsGestorErroresRef gestor(const QString& path, bool* ok = nullptr) {
    auto g = messages::clsGestorErrores::create();
    g->setStrBDL(path);
    // The names carry blanks and lower case on purpose, so every load also checks that they are
    // normalised.
    g->setStrTablaErrores(QStringLiteral(" lista_errores"));
    g->setStrTablaMaestroObjetos(QStringLiteral("maestro_objetos "));
    g->setStrTablaObjetos(QStringLiteral("objetos"));
    bool r = g->booInicializar();
    // The manager is returned even when the load fails, so that a test can look at what was loaded
    // up to then.
    if (ok) *ok = r;
    return g;
}

}  // namespace fixture
