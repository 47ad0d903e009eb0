#pragma once
// Small definition tables built in a temporary database for the object
// manager's tests: one row per property, every column given as text (an
// empty text is stored as NULL, which the query routine reads as "").
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace fixture {

struct Prop {
    QString objeto;
    QString campo;
    int orden = 1;
    QString tipo = u"STR"_s;
    QString tipoDato = u"TEXTO"_s;
    QString num = u"10"_s;
    QString contador = u"0"_s;
    QString contadorAlternativo = u"0"_s;
    QString valDef;
    QString partida;
    QString decimales;
    QString obligatorio;
    QString admiteNeg;
    QString subpartida;
    QString varXml;
    QString desCas;
    QString desEus;
    QString tag;
};

// The definition table's columns, without the keys of the shipped schema, so
// that faulty definitions (a CAMPO twice, a box number twice) can be stored.
inline const QString kColumnas =
    u"OBJETO TEXT COLLATE NOCASE, CAMPO TEXT COLLATE NOCASE, ORDEN INTEGER, NUM INTEGER, "
    "LON_EXT INTEGER, LON_SAL INTEGER, CONTADOR INTEGER, CONTADOR_ALTERNATIVO INTEGER, "
    "TIPO TEXT COLLATE NOCASE, TIPO_DATO TEXT COLLATE NOCASE, TIPO_EXT TEXT COLLATE NOCASE, "
    "TIPO_SAL TEXT COLLATE NOCASE, MODALIDAD TEXT COLLATE NOCASE, TAG TEXT COLLATE NOCASE, "
    "OBLIGATORIO TEXT COLLATE NOCASE, ADMITE_NEG TEXT COLLATE NOCASE, DES_CAS TEXT COLLATE NOCASE, "
    "DES_EUS TEXT COLLATE NOCASE, VAL_DEF TEXT COLLATE NOCASE, PARTIDA INTEGER, "
    "SUBPARTIDA TEXT COLLATE NOCASE, DECIMALES TEXT COLLATE NOCASE, VAR_XML TEXT COLLATE NOCASE"_s;

class Definiciones {
public:
    Definiciones() { db_ = jet::Database::create(dir_.filePath(u"TDQ73R11.MDB"_s)); }

    jet::Database& db() { return *db_; }
    const std::shared_ptr<jet::Database>& dbRef() const { return db_; }
    QString carpeta() const { return dir_.path(); }

    void tabla(const QString& nombre, const std::vector<Prop>& filas) {
        db_->execute(u"DROP TABLE IF EXISTS ["_s + nombre + u']');
        db_->execute(u"CREATE TABLE ["_s + nombre + u"] ("_s + kColumnas + u')');
        for (const Prop& p : filas) agregar(nombre, p);
    }

    void agregar(const QString& nombre, const Prop& p) {
        auto v = [](const QString& s) { return s.isEmpty() ? vb::Variant::null() : vb::Variant(s); };
        db_->execute(u"INSERT INTO ["_s + nombre +
                         u"] (OBJETO, CAMPO, ORDEN, NUM, LON_EXT, LON_SAL, CONTADOR, CONTADOR_ALTERNATIVO, "
                         "TIPO, TIPO_DATO, TIPO_EXT, TIPO_SAL, MODALIDAD, TAG, OBLIGATORIO, ADMITE_NEG, DES_CAS, "
                         "DES_EUS, VAL_DEF, PARTIDA, SUBPARTIDA, DECIMALES, VAR_XML) VALUES "
                         "(?, ?, ?, ?, 0, 0, ?, ?, ?, ?, '', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {v(p.objeto), v(p.campo), vb::Variant(qint32(p.orden)), v(p.num), v(p.contador),
                      v(p.contadorAlternativo), v(p.tipo), v(p.tipoDato), v(p.tag), v(p.obligatorio),
                      v(p.admiteNeg), v(p.desCas), v(p.desEus), v(p.valDef), v(p.partida), v(p.subpartida),
                      v(p.decimales), v(p.varXml)});
    }

    // A manager loaded from a fresh OBJETOS table of these rows.
    bool cargar(objects::clsgestorObjetos& g, const std::vector<Prop>& filas) {
        tabla(u"OBJETOS"_s, filas);
        return g.booCargarGestorObjetos(*db_, u"OBJETOS"_s);
    }

private:
    QTemporaryDir dir_;
    std::shared_ptr<jet::Database> db_;
};

// Changes one column of a loaded property row (1 = first) in place, as a
// definition can be changed under the manager.
inline void poner(const objects::clsDefinicionObjetoRef& def, int fila, const QString& columna,
                  const QString& valor) {
    def->Propiedades()->Sub(fila)->Item(columna) = vb::Variant(valor);
}

// Records every box of a test and fails the test on an unscripted question.
class Cajas {
public:
    Cajas() : scope_(sink_) {}
    ui::RecordingSink& sink() { return sink_; }
    QStringList resumen() const { return sink_.summary(); }
    int cuantas() const { return sink_.count(); }
    void limpiar() { sink_.clear(); }

private:
    ui::RecordingSink sink_;
    ui::ScopedSink scope_;
};

}  // namespace fixture
