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

    // A withholder the rules accept.
    vb::CollectionRef retenedor(const QString& nif, const QString& nombre = u"TALLERES"_s) {
        return objeto(u"RETENEDOR"_s, {{u"NIF"_s, nif},
                                        {u"NOMBRE"_s, nombre},
                                        {u"TIPO_CONTACTO"_s, u"P"_s},
                                        {u"NOM_CONTACTO"_s, u"ANA PEREZ"_s},
                                        {u"TEL_CONTACTO"_s, u"943000000"_s}});
    }
    // A professional's fee (key G, subkey 1) the rules accept.
    vb::CollectionRef perceptor(const QString& nif, const QString& nombre, const char* importe = "1000") {
        return objeto(u"PERCEPTOR"_s, {{u"NIF"_s, nif},
                                        {u"NOMBRE"_s, nombre},
                                        {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                        {u"PROVINCIA_COD"_s, u"20"_s},
                                        {u"CLAVE_PER"_s, u"G"_s},
                                        {u"SUBCLAVE"_s, qint32(1)},
                                        {u"IMP_PERC_INT"_s, vb::Currency::parse(QString::fromLatin1(importe))},
                                        {u"RETEN_PRACT"_s, vb::Currency::parse(u"150"_s)}});
    }
    static vb::Collection grupo(std::initializer_list<std::pair<QString, vb::CollectionRef>> objetos) {
        vb::Collection c;
        for (const auto& [k, o] : objetos) c.Add(vb::Variant(o), k);
        return c;
    }
    // A natural person's NIF of a number, with its check letter.
    static QString dni(int numero) {
        static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
        return QStringLiteral("%1").arg(numero, 8, 10, QChar(u'0')) + QChar::fromLatin1(letras[numero % 23]);
    }
    // A statement the user database refuses from now on (a trigger that
    // raises), to fail a save part-way.
    void inyectarFallo(const QString& nombre, const QString& momento, const QString& condicion) {
        g.goBDEscritura->Dtb()->executeScript(u"CREATE TRIGGER "_s + nombre + u' ' + momento + u" WHEN "_s + condicion +
                                              u" BEGIN SELECT RAISE(ABORT, 'fallo inyectado'); END;"_s);
    }
    // Every row of the user tables, as text: the whole content to compare.
    QStringList contenido() {
        QStringList r;
        for (const QString& t : {u"PERSONAS"_s, u"PRESENTADOR"_s, u"RETENEDOR"_s, u"PERCEPTOR"_s, u"M6RK"_s,
                                 u"MARCAS_IMPORTACION"_s}) {
            auto rs = g.goBDEscritura->Dtb()->openRecordset(u"SELECT * FROM "_s + t + u" ORDER BY 1, 2"_s);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList fila;
                for (int i = 0; i < rs.fieldCount(); ++i) fila << rs.text(i);
                r << t + u": "_s + fila.join(u'|');
            }
        }
        return r;
    }

    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    QTemporaryDir dir;
    QString bd;
    model::Globales g;
};

}  // namespace modeltest
