#pragma once
// What the data-class tests share: the program's managers loaded from the
// built databases over a private copy of the user database, a recording
// message sink, and small helpers to fill and read business objects.
#include "model/CargaGlobales.h"
#include "model/Globales.h"
#include "TestSupport.h"
#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"
#include "vb/Collection.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

using namespace Qt::Literals::StringLiterals;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace modeltest {

// The program folder of the build and a copy of its user database.
class ModeloTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        bd = testsupport::copyDist(u"TDQ73W11.MDB"_s, dir.path());
        g.strCarpetaTrabajo = dir.path();
        ASSERT_TRUE(model::booCargarGlobales(g, QStringLiteral(TDQ_DIST_DIR), bd)) << cajas().join(u'\n').toStdString();
        sink.clear();
    }
    void TearDown() override {
        if (g.goBDEscritura) g.goBDEscritura->CerrarBD();
    }

    // A new object of a kind with the given values ("PROP", value) on top of
    // its defaults.
    vb::CollectionRef objeto(const QString& tipo, std::initializer_list<std::pair<QString, vb::Variant>> valores = {}) {
        auto o = vb::Collection::create();
        EXPECT_TRUE(g.goGestorObjetos->booCrearObjeto(tipo, *o)) << tipo.toStdString();
        for (const auto& [p, v] : valores)
            EXPECT_TRUE(g.goGestorObjetos->AsignarValor(tipo, p, v, *o)) << tipo.toStdString() << '.' << p.toStdString();
        return o;
    }
    QString texto(const QString& tipo, const vb::Collection& o, const QString& p) {
        QString v;
        EXPECT_TRUE(g.goGestorObjetos->RecuperarValor(tipo, p, v, o)) << p.toStdString();
        return v;
    }
    // Runs a query on the user database and gives the first column of every
    // row as texts.
    QStringList columna(const QString& sql, const jet::Params& params = {}) {
        QStringList r;
        auto rs = g.goBDEscritura->Dtb()->openRecordset(sql, params);
        for (; !rs.eof(); rs.moveNext()) r << rs.text(0);
        return r;
    }
    int cuenta(const QString& sql, const jet::Params& params = {}) {
        return columna(sql, params).value(0).toInt();
    }
    QStringList cajas() const { return sink.summary(); }

    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    QTemporaryDir dir;
    QString bd;
    model::Globales g;
};

}  // namespace modeltest
