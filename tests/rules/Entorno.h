/*
 * Builds the fixture data as nested keyed collections: item() makes a row, a list holds rows under
 * "K_" plus the code, and listas() holds the lists by name. SetUp() hands those lists and the
 * shared object manager to the validator, and takes a fresh error list from the shared error
 * manager. A test then fills objects with nuevo() and poner(), runs a rule on val with lista, and
 * compares errores() and cajas() with what it expects. The managers outlive each test, while the
 * validator, the sink and the error list belong to one test.
 */
#pragma once
// What the rule tests share: the object manager and the error definitions
// loaded from the built rules database, small code lists, a recording
// message sink, and the reading of an error list as "code OBJECT.FIELD".
#include "TestSupport.h"
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsListaErrores.h"
#include "clsRegError.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"
#include "vb/Collection.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace rulestest {

using Codigos = std::vector<std::string>;

// An empty eus falls back to the Spanish text, so item("01", "Texto 01") carries "Texto 01" under
// both DES_CAS and DES_EUS.
inline vb::CollectionRef item(const QString& codigo, const QString& cas, const QString& eus = QString()) {
    auto i = vb::Collection::create();
    i->Add(codigo, QStringLiteral("CODIGO"));
    i->Add(cas, QStringLiteral("DES_CAS"));
    i->Add(eus.isEmpty() ? cas : eus, QStringLiteral("DES_EUS"));
    return i;
}

// The code "CL" becomes a row with the text "Texto CL" under the key K_CL. The codes are read as
// Latin-1 and kept as written, leading zeros included.
inline vb::CollectionRef listaCodigos(std::initializer_list<const char*> codigos) {
    auto l = vb::Collection::create();
    for (const char* c : codigos) l->Add(item(QString::fromLatin1(c), QStringLiteral("Texto ") + c), QStringLiteral("K_") + c);
    return l;
}

// Provinces 1..52 and 98, the codes without leading zeros.
inline vb::CollectionRef provincias() {
    auto l = vb::Collection::create();
    for (int i = 1; i <= 52; ++i) {
        QString cas = QStringLiteral("PROVINCIA %1").arg(i), eus = QStringLiteral("PROBINTZIA %1").arg(i);
        // The comma keeps both assignments under the one if, so the two languages change together.
        // Other codes keep a numbered name, such as PROVINCIA 7 and PROBINTZIA 7.
        if (i == 1) cas = QStringLiteral("ALAVA"), eus = QStringLiteral("ARABA");
        if (i == 20) cas = QStringLiteral("GUIPUZCOA"), eus = QStringLiteral("GIPUZKOA");
        l->Add(item(QString::number(i), cas, eus), QStringLiteral("K_%1").arg(i));
    }
    // Added outside the loop, so 53 to 97 stay unknown codes.
    l->Add(item(QStringLiteral("98"), QStringLiteral("EXTRANJERO"), QStringLiteral("ATZERRIA")), QStringLiteral("K_98"));
    return l;
}

inline vb::CollectionRef meses() {
    const char* nombres[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
                             "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    auto l = vb::Collection::create();
    for (int i = 0; i < 12; ++i) {
        // Padded to two digits, unlike the provinces: i = 0 gives "01" and the key K_01, i = 11
        // gives "12".
        QString c = QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0'));
        l->Add(item(c, QString::fromLatin1(nombres[i])), QStringLiteral("K_") + c);
    }
    return l;
}

// The keys are the list names passed on to the validator. Only payment keys B, F, G, H, I, K and L
// have a SUBCLAVE_ list here; A, C, D, E, J and M have none.
inline vb::CollectionRef listas() {
    auto l = vb::Collection::create();
    l->Add(listaCodigos({"CL", "AV", "PZ"}), QStringLiteral("SIGLAS"));
    l->Add(provincias(), QStringLiteral("PROVINCIAS"));
    l->Add(listaCodigos({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}),
           QStringLiteral("CLAVEPERCEPCION"));
    l->Add(listaCodigos({"0", "1", "2", "3"}), QStringLiteral("DISCAPACIDAD"));
    l->Add(listaCodigos({"01", "02", "03"}), QStringLiteral("SUBCLAVE_B"));
    l->Add(listaCodigos({"01", "02"}), QStringLiteral("SUBCLAVE_F"));
    l->Add(listaCodigos({"01", "02", "03"}), QStringLiteral("SUBCLAVE_G"));
    l->Add(listaCodigos({"01", "02", "03", "04"}), QStringLiteral("SUBCLAVE_H"));
    l->Add(listaCodigos({"01", "02"}), QStringLiteral("SUBCLAVE_I"));
    l->Add(listaCodigos({"01", "02", "03"}), QStringLiteral("SUBCLAVE_K"));
    l->Add(listaCodigos({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15"}),
           QStringLiteral("SUBCLAVE_L"));
    return l;
}

// The managers are loaded once for the whole program.
struct Gestores {
    std::shared_ptr<objects::clsgestorObjetos> objetos;
    messages::clsGestorErroresRef errores;

    // The static is filled on the first call and handed out by reference, so a change made to a
    // manager is seen by the tests that run after it.
    static Gestores& get() {
        static Gestores g = [] {
            // A sink of its own for the load, so that its messages can be quoted in the failure
            // text below.
            ui::RecordingSink sink;
            ui::ScopedSink scoped(sink);
            Gestores r;
            auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
            r.objetos = std::make_shared<objects::clsgestorObjetos>();
            // A failed load is recorded against the test that made the first call, and is not
            // tried again: later tests get the same managers.
            if (!r.objetos->booCargarGestorObjetos(*db, QStringLiteral("OBJETOS")))
                ADD_FAILURE() << "object definitions do not load: " << sink.summary().join(u'\n').toStdString();
            r.errores = messages::clsGestorErrores::create();
            // The database path and the three table names are set before booInicializar(), which
            // reports whether the definitions loaded.
            r.errores->setStrBDL(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")));
            r.errores->setStrTablaErrores(QStringLiteral("LISTA_ERRORES"));
            r.errores->setStrTablaMaestroObjetos(QStringLiteral("MAESTRO_OBJETOS"));
            r.errores->setStrTablaObjetos(QStringLiteral("OBJETOS"));
            if (!r.errores->booInicializar())
                ADD_FAILURE() << "error definitions do not load: " << sink.summary().join(u'\n').toStdString();
            return r;
        }();
        return g;
    }
};

class ReglasTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running. A derived fixture that wants
    // another manager calls this first and then initialises val again, as CamposObligatorios does.
    void SetUp() override {
        Gestores& g = Gestores::get();
        ASSERT_TRUE(val.booInicializar(g.objetos, listas(), QStringLiteral("PRESENTADOR"), QStringLiteral("RETENEDOR"),
                                       QStringLiteral("DEC_Q73"), QStringLiteral("PERCEPTOR"), QStringLiteral("DEC_6RK"),
                                       QStringLiteral("OTROS"), QStringLiteral("Titulo")));
        lista = g.errores->objCrearListaErrores();
        ASSERT_TRUE(lista);
    }

    vb::Collection nuevo(const char* tipo) {
        vb::Collection o;
        Gestores::get().objetos->booCrearObjeto(QString::fromLatin1(tipo), o);
        return o;
    }
    // A failed assertion leaves only this helper: the test is marked as failed but goes on with
    // the property unset.
    void poner(vb::Collection& o, const char* tipo, const char* prop, const vb::Variant& v) {
        ASSERT_TRUE(Gestores::get().objetos->AsignarValor(QString::fromLatin1(tipo), QString::fromLatin1(prop), v, o))
            << tipo << "." << prop;
    }
    // "code OBJECT.FIELD", with "=value" when the entry names a value.
    Codigos errores() const {
        // Entries keep the order of the error list. Code 1 on the NIF of a PERCEPTOR reads "1
        // PERCEPTOR.NIF", and with the value X "1 PERCEPTOR.NIF=X".
        Codigos r;
        for (const auto& e : lista->colErrores()->entries()) {
            auto reg = e.value.asObjectOf<messages::clsRegError>();
            std::string s = std::to_string(reg->lngCodigo) + " " + reg->strObjeto.toStdString() + "." +
                            reg->objCampo->strNombre.toStdString();
            if (!reg->objCampo->strValor.isEmpty()) s += "=" + reg->objCampo->strValor.toStdString();
            r.push_back(s);
        }
        return r;
    }
    QStringList cajas() const { return sink.summary(); }

    // Declared before scoped, which refers to it: members are built in this order and destroyed in
    // reverse, so the sink outlives its user.
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    rules::clsGesValQ73 val;
    messages::clsListaErroresRef lista;
};

// Takes the amount as text, so that no binary fraction comes between the test and the Currency
// value.
inline vb::Currency eur(const char* texto) { return vb::Currency::parse(QString::fromLatin1(texto)); }

}  // namespace rulestest
