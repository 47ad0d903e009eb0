#pragma once
// What the certificate tests share: the object manager loaded from the built
// rules database, payee records written as table rows, and the filled fields
// of a certificate object read back as "FIELD=value" texts.
#include "model/Globales.h"
#include "TestSupport.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace certtest {

inline std::shared_ptr<objects::clsgestorObjetos> GestorObjetos() {
    static std::shared_ptr<objects::clsgestorObjetos> gestor = [] {
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
        auto g = std::make_shared<objects::clsgestorObjetos>();
        if (!g->booCargarGestorObjetos(*db, QStringLiteral("OBJETOS")))
            ADD_FAILURE() << "object definitions do not load: " << sink.summary().join(u'\n').toStdString();
        return g;
    }();
    return gestor;
}

inline vb::Currency eur(const char* texto) { return vb::Currency::parse(QString::fromLatin1(texto)); }

// One payee record as a table row; amounts as texts ("" = 0).
struct Fila {
    qint32 devengo = 0;
    const char* clave = "A";
    qint32 subclave = 0;
    const char* imp = "";   // IMP_PERC_INT
    const char* ret = "";   // RETEN_PRACT
    const char* esp = "";   // VAL_PERC_ESP
    const char* efec = "";  // ING_CUEN_EFEC
    const char* rep = "";   // ING_CUEN_REP
    const char* cni = "";   // CANT_NO_INTEG
    const char* gas = "";   // GAS_SEG_SOC
};

inline void Poner(vb::Collection& o, const char* tipo, const char* prop, const vb::Variant& v) {
    ASSERT_TRUE(GestorObjetos()->AsignarValor(QString::fromLatin1(tipo), QString::fromLatin1(prop), v, o))
        << tipo << "." << prop;
}

inline vb::CollectionRef Nuevo(const char* tipo) {
    auto o = vb::Collection::create();
    EXPECT_TRUE(GestorObjetos()->booCrearObjeto(QString::fromLatin1(tipo), *o));
    return o;
}

// Fills the payee-record fields of a row into a PERCEPTOR object.
inline void Rellenar(vb::Collection& p, const Fila& f) {
    auto cur = [](const char* t) { return *t ? eur(t) : vb::Currency(); };
    Poner(p, "PERCEPTOR", "EJ_DEVENGO", f.devengo);
    Poner(p, "PERCEPTOR", "CLAVE_PER", QString::fromLatin1(f.clave));
    Poner(p, "PERCEPTOR", "SUBCLAVE", f.subclave);
    Poner(p, "PERCEPTOR", "IMP_PERC_INT", cur(f.imp));
    Poner(p, "PERCEPTOR", "RETEN_PRACT", cur(f.ret));
    Poner(p, "PERCEPTOR", "VAL_PERC_ESP", cur(f.esp));
    Poner(p, "PERCEPTOR", "ING_CUEN_EFEC", cur(f.efec));
    Poner(p, "PERCEPTOR", "ING_CUEN_REP", cur(f.rep));
    Poner(p, "PERCEPTOR", "CANT_NO_INTEG", cur(f.cni));
    Poner(p, "PERCEPTOR", "GAS_SEG_SOC", cur(f.gas));
}

inline vb::CollectionRef Perceptor(const Fila& f) {
    auto p = Nuevo("PERCEPTOR");
    Rellenar(*p, f);
    return p;
}

inline vb::Collection GrupoDe(const char16_t* clave, const vb::CollectionRef& objeto) {
    vb::Collection g;
    g.Add(vb::Variant(objeto), QString::fromUtf16(clave));
    return g;
}

// "FIELD=value" for every field of a certificate object that is not zero
// (EJERCICIO left out), in definition order.
inline std::vector<std::string> Rellenos(const vb::Collection& m6rk) {
    std::vector<std::string> r;
    vb::Collection propiedades;
    GestorObjetos()->ObtenerListaPropiedades(QStringLiteral("DEC_6RK"), propiedades);
    for (int i = 1; i <= propiedades.Count(); ++i) {
        const QString nombre = propiedades.Text(i);
        if (nombre == u"EJERCICIO") continue;
        const vb::Variant& v = m6rk.Item(nombre);
        QString texto;
        if (v.vt() == vb::vbCurrency) {
            if (v.asCurrency().isZero()) continue;
            texto = v.asCurrency().toString();
        } else if (v.vt() == vb::vbLong) {
            if (v.asLong() == 0) continue;
            texto = QString::number(v.asLong());
        } else {
            continue;
        }
        r.push_back((nombre + u'=' + texto).toStdString());
    }
    return r;
}

using Campos = std::vector<std::string>;

}  // namespace certtest
