#pragma once
// Records of a filing data file built with the record engine over the
// shipped layouts: a good filing of a presenter, a withholder and a payee,
// each changed by the fields a test gives. Shared by the tests that read or
// write data files (print module, file viewer).
#include "TestSupport.h"
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <utility>
#include <vector>

namespace pmtest {

using namespace Qt::Literals::StringLiterals;

using Campos = std::vector<std::pair<const char*, QString>>;

// One record of the data file: the layout's defaults, then the given fields.
class Registros {
public:
    Registros() {
        auto dtb = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
        EXPECT_TRUE(fto_.booFormatos_Cargar(*dtb, QStringLiteral("MI_FORMATO_ENTRADA")));
    }
    QString registro(const QString& tipo, const QMap<QString, QString>& campos) const {
        QString r = fto_.strGenerarRegistroValDefecto(tipo);
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            EXPECT_TRUE(fto_.booFTO_AsignarValor(r, it.value(), it.key(), QString(), 0, tipo, false))
                << tipo.toStdString() << ' ' << it.key().toStdString() << '=' << it.value().toStdString();
        return r;
    }
    // The records of a good filing, changed by the given fields.
    QString presentador0(const Campos& c = {}) const { return registro(QStringLiteral("0"), con(base0(), c)); }
    QString presentador6(const Campos& c = {}) const { return registro(QStringLiteral("6"), con(base6(), c)); }
    QString declarante1(const Campos& c = {}) const { return registro(QStringLiteral("1"), con(base1(), c)); }
    QString declarante8(const Campos& c = {}) const { return registro(QStringLiteral("8"), con(base8(), c)); }
    QString perceptor2(const Campos& c = {}) const { return registro(QStringLiteral("2"), con(base2(), c)); }

private:
    static QMap<QString, QString> con(QMap<QString, QString> m, const Campos& c) {
        for (const auto& [k, v] : c) m.insert(QString::fromLatin1(k), v);
        return m;
    }
    static QMap<QString, QString> base0() {
        return {{u"EJERCICIO"_s, u"2011"_s},   {u"NIF_PRE"_s, u"12345678Z"_s},
                {u"REFERENCIA"_s, u"12345678Z"_s}, {u"NOMBRE_PRE"_s, u"GARCIA LOPEZ JUAN"_s},
                {u"CP"_s, u"20001"_s},           {u"PROVINCIA_COD"_s, u"20"_s},
                {u"TOT_RETENEDORES"_s, u"2"_s},  {u"TOT_PERCEPTORES"_s, u"2"_s}};
    }
    static QMap<QString, QString> base6() {
        return {{u"EJERCICIO"_s, u"2011"_s},     {u"NIF_PRE"_s, u"12345678Z"_s},
                {u"REFERENCIA"_s, u"12345678Z"_s}, {u"NOM_CONTACTO"_s, u"ANA PEREZ"_s},
                {u"TEL_CONTACTO"_s, u"943000000"_s}, {u"COD_PRO"_s, u"20"_s},
                {u"FIRMA_LOC"_s, u"DONOSTIA"_s},   {u"FIRMA_DIA"_s, u"15"_s},
                {u"FIRMA_MES"_s, u"ENERO"_s},      {u"FIRMA_ANO"_s, u"2012"_s}};
    }
    static QMap<QString, QString> base1() {
        return {{u"EJERCICIO"_s, u"2011"_s},
                {u"NIF_RET"_s, u"B12345674"_s},
                {u"NOMBRE_RET"_s, u"EMPRESA EJEMPLO SL"_s},
                {u"CP"_s, u"01001"_s},
                {u"PROVINCIA_COD"_s, u"01"_s},
                {u"TOT_PER"_s, u"1"_s},
                {u"IMP_TOT_PER_IMPORTE"_s, u"100000"_s},
                {u"IMP_TOT_RET_ING_CUENTA"_s, u"15000"_s}};
    }
    static QMap<QString, QString> base8() {
        return {{u"EJERCICIO"_s, u"2011"_s},       {u"NIF_RET"_s, u"B12345674"_s},
                {u"REF_8"_s, u"B12345674"_s},      {u"NOMBRE_RET"_s, u"EMPRESA EJEMPLO SL"_s},
                {u"NOM_CONTACTO"_s, u"ANA PEREZ"_s}, {u"TEL_CONTACTO"_s, u"943000000"_s},
                {u"ENERO"_s, u"100000"_s},         {u"TOTAL"_s, u"100000"_s},
                {u"FIRMA_LOC"_s, u"DONOSTIA"_s},   {u"FIRMA_DIA"_s, u"15"_s},
                {u"FIRMA_MES"_s, u"ENERO"_s},      {u"FIRMA_ANO"_s, u"2012"_s}};
    }
    static QMap<QString, QString> base2() {
        return {{u"EJERCICIO"_s, u"2011"_s},           {u"NIF_RET"_s, u"B12345674"_s},
                {u"NIF_PER"_s, u"12345678Z"_s},        {u"NOMBRE_PER"_s, u"GARCIA LOPEZ JUAN"_s},
                {u"PROVINCIA_COD"_s, u"20"_s},         {u"CLAVE_PER"_s, u"A"_s},
                {u"SUBCLAVE"_s, u"00"_s},              {u"IMP_PERC_INT"_s, u"100000"_s},
                {u"RETEN_PRACT"_s, u"15000"_s},        {u"EJ_DEVENGO"_s, u"0000"_s},
                {u"DISCAPACIDAD"_s, u"0"_s}};
    }
    records::clsProcesadorFicheros fto_;
};

}  // namespace pmtest
