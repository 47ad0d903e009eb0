#pragma once
// Helpers of the record-engine tests: definition tables built in a temporary
// database, fields made from one definition row, and a recording sink.
#include "ClsCampo.h"
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace soporte {

// One row of a definition table, in the columns' order.
struct Fila {
    Fila(QString tipo_, int orden_, QString nombre_, QString tipoDato_, QString longitud_, QString valDef_ = {},
         QString descripcion_ = {}, QString objeto_ = {}, QString propiedad_ = {}, QString tipoVisor_ = {},
         QString contador_ = {}, QString defineReg_ = {}, QString obligatorio_ = {})
        : tipo(tipo_), orden(orden_), nombre(nombre_), tipoDato(tipoDato_), longitud(longitud_), valDef(valDef_),
          descripcion(descripcion_), objeto(objeto_), propiedad(propiedad_), tipoVisor(tipoVisor_),
          contador(contador_), defineReg(defineReg_), obligatorio(obligatorio_) {}
    QString tipo;
    int orden = 0;
    QString nombre, tipoDato, longitud, valDef, descripcion, objeto, propiedad, tipoVisor, contador, defineReg,
        obligatorio;
};

// A definition row as the loader hands it to a field.
inline vb::Collection filaColeccion(const Fila& f) {
    vb::Collection c;
    c.Add(f.tipo, QStringLiteral("TIPO_REG"));
    c.Add(QString::number(f.orden), QStringLiteral("ORDEN"));
    c.Add(f.nombre, QStringLiteral("NOMBRE"));
    c.Add(f.tipoDato, QStringLiteral("TIPO_DATO"));
    c.Add(f.longitud, QStringLiteral("LONGITUD"));
    c.Add(f.valDef, QStringLiteral("VAL_DEF"));
    c.Add(f.descripcion, QStringLiteral("DESCRIPCION"));
    c.Add(f.objeto, QStringLiteral("OBJETO"));
    c.Add(f.propiedad, QStringLiteral("PROPIEDAD"));
    c.Add(f.tipoVisor, QStringLiteral("TIPO_VISOR"));
    c.Add(f.contador, QStringLiteral("CONTADOR"));
    c.Add(f.defineReg, QStringLiteral("DEFINE_REG"));
    c.Add(f.obligatorio, QStringLiteral("OBLIGATORIO"));
    return c;
}

// A field defined by a type and a length (name "C").
inline records::ClsCampo campo(const QString& tipoDato, int longitud, const QString& valDef = QString()) {
    records::ClsCampo c;
    Fila f{QStringLiteral("T"), 1, QStringLiteral("C"), tipoDato, QString::number(longitud), valDef};
    c.booAsignarPropiedades(filaColeccion(f), QStringLiteral("T"), QStringLiteral("TABLA"));
    return c;
}

// A definition table in a temporary database.
class Definiciones {
public:
    explicit Definiciones(const std::vector<Fila>& filas, const QString& tabla = QStringLiteral("MI_FORMATO_ENTRADA")) {
        db_ = jet::Database::create(dir_.filePath(QStringLiteral("def.db")));
        db_->executeScript(QStringLiteral("PRAGMA synchronous=OFF;"));
        db_->executeScript(
            QStringLiteral("CREATE TABLE %1 (TIPO_REG TEXT COLLATE NOCASE, ORDEN INTEGER, NOMBRE TEXT, "
                           "TIPO_DATO TEXT, LONGITUD TEXT, VAL_DEF TEXT, DESCRIPCION TEXT, OBJETO TEXT, "
                           "PROPIEDAD TEXT, TIPO_VISOR TEXT, CONTADOR TEXT, DEFINE_REG TEXT, OBLIGATORIO TEXT);")
                .arg(tabla));
        jet::Transaction tx(*db_);
        for (const Fila& f : filas) {
            db_->execute(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(tabla),
                         {f.tipo, qint32(f.orden), f.nombre, f.tipoDato, f.longitud, f.valDef, f.descripcion,
                          f.objeto, f.propiedad, f.tipoVisor, f.contador, f.defineReg, f.obligatorio});
        }
        tx.commit();
    }
    jet::Database& db() { return *db_; }
    QString carpeta() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::shared_ptr<jet::Database> db_;
};

// Every test records its boxes; an unscripted question fails it.
class ConCajas : public ::testing::Test {
protected:
    ui::RecordingSink cajas;
    ui::ScopedSink ambito{cajas};
    // "title|text" of every box shown so far.
    QStringList vistas() const { return cajas.summary(); }
};

// A processor loaded from rows; the load must succeed.
inline bool cargar(records::clsProcesadorFicheros& p, Definiciones& d,
                   const QString& tabla = QStringLiteral("MI_FORMATO_ENTRADA")) {
    return p.booFormatos_Cargar(d.db(), tabla);
}

inline vb::CollectionRef col(std::initializer_list<QString> valores) {
    auto c = vb::Collection::create();
    for (const QString& v : valores) c->Add(v);
    return c;
}

inline QStringList textos(const vb::Collection& c) {
    QStringList l;
    for (int i = 1; i <= c.Count(); ++i) l << (c.Item(i).isObject() ? QStringLiteral("<col>") : c.Item(i).toStr());
    return l;
}

}  // namespace soporte
