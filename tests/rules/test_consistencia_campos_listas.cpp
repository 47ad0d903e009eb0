// Every value of a code list fits each field it is stored in, in the built
// databases: the main program's property (its stored length, its box and
// its output length), the print module's properties and the record
// fields that carry the same counter, and those properties' own fields.
#include "TestSupport.h"
#include "jet/Database.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace {

struct Campo {
    const char* lista;    // table of the rules database
    const char* columna;  // CODIGO, TXT_CAS or TXT_EUS
    const char* objeto;   // the main program's property that stores it
    const char* propiedad;
};

// The properties that take their values from a list, and which of the
// list's columns they take.
const Campo kCampos[] = {
    {"LISTA_PROVINCIAS", "TXT_CAS", "PRESENTADOR", "PROVINCIA"},
    {"LISTA_PROVINCIAS", "TXT_EUS", "PRESENTADOR", "PROVINCIA"},
    {"LISTA_PROVINCIAS", "TXT_CAS", "RETENEDOR", "PROVINCIA"},
    {"LISTA_PROVINCIAS", "TXT_EUS", "RETENEDOR", "PROVINCIA"},
    {"LISTA_PROVINCIAS", "TXT_CAS", "PERCEPTOR", "PROVINCIA"},
    {"LISTA_PROVINCIAS", "TXT_EUS", "PERCEPTOR", "PROVINCIA"},
    {"LISTA_PROVINCIAS", "TXT_CAS", "PERSONA", "PROVINCIA"},
    {"LISTA_PROVINCIAS", "TXT_EUS", "PERSONA", "PROVINCIA"},
    {"LISTA_PROVINCIAS", "CODIGO", "PRESENTADOR", "PROVINCIA_COD"},
    {"LISTA_PROVINCIAS", "CODIGO", "RETENEDOR", "PROVINCIA_COD"},
    {"LISTA_PROVINCIAS", "CODIGO", "PERCEPTOR", "PROVINCIA_COD"},
    {"LISTA_PROVINCIAS", "CODIGO", "REG_PERCEPTOR", "PROVINCIA_COD"},
    {"LISTA_PROVINCIAS", "CODIGO", "PERSONA", "PROVINCIA_COD"},
    {"LISTA_MESES", "TXT_CAS", "OTROS", "FIRMA_MES"},
    {"LISTA_MESES", "TXT_EUS", "OTROS", "FIRMA_MES"},
    {"LISTA_SIGLAS", "CODIGO", "PRESENTADOR", "SIGLAS"},
    {"LISTA_SIGLAS", "CODIGO", "RETENEDOR", "SIGLAS"},
    {"LISTA_SIGLAS", "CODIGO", "PERSONA", "SIGLAS"},
    {"LISTA_CLAVEPERCEPCION", "CODIGO", "PERCEPTOR", "CLAVE_PER"},
    {"LISTA_DISCAPACIDAD", "CODIGO", "PERCEPTOR", "DISCAPACIDAD"},
    {"LISTA_SUBCLAVE_B", "CODIGO", "PERCEPTOR", "SUBCLAVE"},
    {"LISTA_SUBCLAVE_F", "CODIGO", "PERCEPTOR", "SUBCLAVE"},
    {"LISTA_SUBCLAVE_G", "CODIGO", "PERCEPTOR", "SUBCLAVE"},
    {"LISTA_SUBCLAVE_H", "CODIGO", "PERCEPTOR", "SUBCLAVE"},
    {"LISTA_SUBCLAVE_I", "CODIGO", "PERCEPTOR", "SUBCLAVE"},
    {"LISTA_SUBCLAVE_K", "CODIGO", "PERCEPTOR", "SUBCLAVE"},
    {"LISTA_SUBCLAVE_L", "CODIGO", "PERCEPTOR", "SUBCLAVE"},
};

std::shared_ptr<jet::Database> abrir(const char* nombre) {
    return jet::Database::open(testsupport::distFile(QString::fromLatin1(nombre)), false, true);
}

// The three lengths of a property (stored, entered, written); false when the
// definition table has no such property.
bool longitudes(jet::Database& db, const QString& tabla, const QString& objeto, const QString& propiedad,
                QList<int>& r) {
    auto rs = db.openRecordset(u"SELECT NUM, LON_EXT, LON_SAL FROM "_qs + tabla + u" WHERE OBJETO = ? AND CAMPO = ?"_qs,
                               {vb::Variant(objeto), vb::Variant(propiedad)});
    if (rs.eof()) return false;
    r = {rs.text(0).toInt(), rs.text(1).toInt(), rs.text(2).toInt()};
    return true;
}

}  // namespace

TEST(ConsistenciaListas, EveryListValueFitsEachFieldItIsStoredIn) {
    auto reglas = abrir("TDQ73R11.MDB");
    auto certificados = abrir("TD6RKR11.MDB");
    ASSERT_TRUE(reglas && certificados);
    QSet<QString> vistos;  // the record fields and print-module properties reached
    for (const Campo& c : kCampos) {
        const QString lista = QString::fromLatin1(c.lista), columna = QString::fromLatin1(c.columna);
        const QString objeto = QString::fromLatin1(c.objeto), propiedad = QString::fromLatin1(c.propiedad);
        SCOPED_TRACE((lista + u'.' + columna + u" -> "_qs + objeto + u'.' + propiedad).toStdString());
        // The longest value of the list's column.
        QString largo;
        int valores = 0;
        for (auto rs = reglas->openRecordset(u"SELECT "_qs + columna + u" FROM "_qs + lista); !rs.eof(); rs.moveNext()) {
            ++valores;
            if (rs.text(0).size() > largo.size()) largo = rs.text(0);
        }
        ASSERT_GT(valores, 0);
        const auto cabe = [&](const QString& donde, int longitud) {
            EXPECT_GE(longitud, largo.size()) << '"' << largo.toStdString() << "\" does not fit " << donde.toStdString();
        };
        // The main program's property.
        QList<int> l;
        ASSERT_TRUE(longitudes(*reglas, u"OBJETOS"_qs, objeto, propiedad, l));
        for (int n : l) cabe(u"OBJETOS "_qs + objeto + u'.' + propiedad, n);
        // What carries the same counter: the print module's properties, and
        // the record fields of the data, barcode and certificate layouts with
        // the print-module property each of them fills.
        auto rs = reglas->openRecordset(u"SELECT CONTADOR FROM OBJETOS WHERE OBJETO = ? AND CAMPO = ?"_qs,
                                        {vb::Variant(objeto), vb::Variant(propiedad)});
        const int contador = rs.text(0).toInt();
        if (contador == 0) continue;
        for (auto p = reglas->openRecordset(u"SELECT OBJETO, CAMPO FROM MI_OBJETOS WHERE CONTADOR = ?"_qs,
                                            {vb::Variant(qint32(contador))});
             !p.eof(); p.moveNext()) {
            QList<int> m;
            ASSERT_TRUE(longitudes(*reglas, u"MI_OBJETOS"_qs, p.text(0), p.text(1), m));
            for (int n : m) cabe(u"MI_OBJETOS "_qs + p.text(0) + u'.' + p.text(1), n);
            vistos.insert(u"MI_OBJETOS "_qs + p.text(0) + u'.' + p.text(1));
        }
        const std::pair<jet::Database*, const char*> disposiciones[] = {
            {reglas.get(), "MI_FORMATO_ENTRADA"}, {reglas.get(), "MI_FORMATO_PDF"}, {certificados.get(), "MI_FORMATO_ENTRADA"}};
        for (const auto& [db, tabla] : disposiciones) {
            for (auto f = db->openRecordset(u"SELECT TIPO_REG, NOMBRE, LONGITUD, OBJETO, PROPIEDAD FROM "_qs +
                                                QString::fromLatin1(tabla) + u" WHERE CONTADOR = ?"_qs,
                                            {vb::Variant(qint32(contador))});
                 !f.eof(); f.moveNext()) {
                const QString registro = QString::fromLatin1(tabla) + u' ' + f.text(0) + u'.' + f.text(1);
                cabe(registro, f.text(2).toInt());
                vistos.insert(registro);
                QList<int> m;
                if (db == reglas.get() && longitudes(*reglas, u"MI_OBJETOS"_qs, f.text(3), f.text(4), m)) {
                    for (int n : m) cabe(u"MI_OBJETOS "_qs + f.text(3) + u'.' + f.text(4), n);
                    vistos.insert(u"MI_OBJETOS "_qs + f.text(3) + u'.' + f.text(4));
                }
            }
        }
    }
    // The joins reach what they are meant to reach.
    for (const char* esperado : {"MI_FORMATO_ENTRADA 6.FIRMA_MES", "MI_FORMATO_ENTRADA 8.FIRMA_MES",
                                 "MI_FORMATO_ENTRADA 2.PROVINCIA_COD", "MI_FORMATO_ENTRADA 2.CLAVE_PER",
                                 "MI_OBJETOS PRESENTADOR.FIRMA_MES_6", "MI_OBJETOS PERCEPTOR.COD_PRO",
                                 "MI_FORMATO_PDF S01.PROVINCIA_COD", "MI_FORMATO_ENTRADA R01.FIRMA_MES"})
        EXPECT_TRUE(vistos.contains(QString::fromLatin1(esperado))) << esperado;
}
