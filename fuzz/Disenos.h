/*
 * Builds a small format table in a database of the run's own folder, loads it into a record
 * processor and hands that processor to the fuzz targets. The work happens on the first call;
 * later calls return the same object, so whatever state an input leaves in it is there for the
 * next one.
 */
#pragma once
// A record engine loaded with formats that hold every field kind: plain
// fields of each data type, identifying fields, counters, a mandatory field
// and a repeated group.
#include "FuzzSupport.h"
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"

namespace fuzz {

inline records::clsProcesadorFicheros& procesador() {
    // The pointer is never deleted, so no destructor of the processor runs at exit, when other
    // statics are being torn down.
    static records::clsProcesadorFicheros* p = [] {
        // This name only tells the loader what to read; the script and the insert below spell it
        // out again, so all three must change together.
        const QString tabla = QStringLiteral("MI_FORMATO_ENTRADA");
        auto db = jet::Database::create(entorno().ruta(QStringLiteral("disenos.db")));
        db->executeScript(QStringLiteral(
            "CREATE TABLE MI_FORMATO_ENTRADA (TIPO_REG TEXT COLLATE NOCASE, ORDEN INTEGER, NOMBRE TEXT, "
            "TIPO_DATO TEXT, LONGITUD TEXT, VAL_DEF TEXT, DESCRIPCION TEXT, OBJETO TEXT, PROPIEDAD TEXT, "
            "TIPO_VISOR TEXT, CONTADOR TEXT, DEFINE_REG TEXT, OBLIGATORIO TEXT);"));
        struct Fila {
            const char *tipo;
            int orden;
            const char *nombre, *dato, *longitud, *defecto, *objeto, *propiedad, *visor, *contador, *define,
                *obligatorio;
        };
        // ORDEN restarts at 1 for each record type. The LONGITUD values add up to 56 for type 1
        // and 13 for type 2. T leads both types, with the type's own number as its default.
        // CONTADOR runs from 1 to 12 in type 1, but in type 2 it starts at A, leaving T and L
        // without one.
        const Fila filas[] = {
            {"1", 1, "T", "TXT", "1", "1", "O", "T", "", "1", "S", ""},
            {"1", 2, "N", "NUM", "3", "", "O", "N", "", "2", "", ""},
            {"1", 3, "S", "NUM+-", "3", "", "O", "S", "", "3", "", ""},
            {"1", 4, "NN", "NUMN", "3", "", "O", "NN", "", "4", "", ""},
            {"1", 5, "DS", "DEC3+-", "8", "", "O", "DS", "", "5", "", ""},
            {"1", 6, "DU", "DEC3", "8", "", "O", "DU", "", "6", "", ""},
            {"1", 7, "M", "NE+", "6", "", "O", "M", "", "7", "", ""},
            {"1", 8, "C", "CENT", "9", "", "O", "C", "", "8", "", ""},
            {"1", 9, "CS", "CENT+-", "9", "", "O", "CS", "", "9", "", ""},
            {"1", 10, "X", "X", "1", "", "O", "X", "", "10", "", ""},
            {"1", 11, "SN", "SN", "1", "", "O", "SN", "", "11", "", ""},
            {"1", 12, "OB", "TXT", "4", "", "O", "OB", "", "12", "", "S"},
            {"2", 1, "T", "TXT", "1", "2", "", "", "", "", "S", ""},
            {"2", 2, "L", "3", "2", "", "", "", "TAB", "", "", ""},
            {"2", 3, "A", "NUM", "2", "", "", "", "", "1", "", ""},
            {"2", 4, "B", "TXT", "3", "", "", "", "", "2", "", ""},
            {"2", 5, "Z", "NUM+-", "5", "", "", "", "", "3", "", ""},
        };
        jet::Transaction tx(*db);
        // Values are bound by position, so their order must follow the CREATE TABLE columns.
        // Twelve members fill thirteen columns because the name is bound twice, as NOMBRE and as
        // DESCRIPCION.
        for (const Fila& f : filas)
            db->execute(QStringLiteral("INSERT INTO MI_FORMATO_ENTRADA VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {QString::fromLatin1(f.tipo), qint32(f.orden), QString::fromLatin1(f.nombre),
                         QString::fromLatin1(f.dato), QString::fromLatin1(f.longitud), QString::fromLatin1(f.defecto),
                         QString::fromLatin1(f.nombre), QString::fromLatin1(f.objeto),
                         QString::fromLatin1(f.propiedad), QString::fromLatin1(f.visor),
                         QString::fromLatin1(f.contador), QString::fromLatin1(f.define),
                         QString::fromLatin1(f.obligatorio)});
        tx.commit();
        auto* nuevo = new records::clsProcesadorFicheros();
        // A failed load aborts here, at first use, instead of letting inputs run against a
        // processor without formats.
        exigir(nuevo->booFormatos_Cargar(*db, tabla), "the fuzz formats load");
        return nuevo;
    }();
    return *p;
}

}  // namespace fuzz
