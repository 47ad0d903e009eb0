#pragma once
// What the print-module tests share: data-file records built with the record
// engine over the shipped layouts, a program folder laid out as installed
// (MODIMP/ below a folder holding the rules database), the parameter file of
// a run and the reading of the error file as "code type" lines.
#include "TestSupport.h"
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pmtest {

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

// One line of the error file: its code and type (continuation lines left out).
struct Linea {
    QString codigo, tipo, texto;
};

inline std::vector<Linea> leerErrores(const QString& ruta) {
    std::vector<Linea> lineas;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return lineas;
    for (const QByteArray& b : f.readAll().split('\n')) {
        const QString l = platform::fromCp1252(b).remove(u'\r');
        if (l.trimmed().isEmpty()) continue;
        const QString codigo = l.mid(48, 4).trimmed();
        if (codigo == QStringLiteral("000")) continue;
        lineas.push_back({codigo, l.mid(53, 5).trimmed(), l.mid(59).trimmed()});
    }
    return lineas;
}

// A program folder as installed: <dir>/MODIMP for the print module,
// <dir>/TDQ73R11.MDB, and a work folder for the run's files.
class Instalacion {
public:
    Instalacion() {
        EXPECT_TRUE(dir_.isValid());
        // TDQ_GUARDAR keeps the run's folder, to look at its outputs.
        if (qEnvironmentVariableIsSet("TDQ_GUARDAR")) dir_.setAutoRemove(false);
        QDir(dir_.path()).mkpath(QStringLiteral("MODIMP"));
        QDir(dir_.path()).mkpath(QStringLiteral("trabajo"));
        QDir(dir_.path()).mkpath(QStringLiteral("destino"));
        testsupport::copyDist(QStringLiteral("TDQ73R11.MDB"), dir_.path());
    }
    QString raiz() const { return dir_.path(); }
    QString programa() const { return dir_.filePath(QStringLiteral("MODIMP")); }
    QString trabajo(const QString& nombre) const { return dir_.filePath(QStringLiteral("trabajo/") + nombre); }
    QString destino() const { return dir_.filePath(QStringLiteral("destino")); }
    QString datos() const { return trabajo(QStringLiteral("ZNVDAT.TXT")); }
    QString errores() const { return trabajo(QStringLiteral("ZNVERR.TXT")); }
    QString parametros() const { return trabajo(QStringLiteral("ZNVPAR.TXT")); }

    void escribirDatos(const QStringList& registros) const {
        QFile f(datos());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QString& r : registros) f.write(platform::toCp1252(r) + "\r\n");
    }
    // The parameter file of a paper filing printed to a PDF file.
    void escribirParametros(const QMap<QString, QString>& cambios = {}) const {
        QMap<QString, QString> p{{u"FICHERODATOS"_s, datos()},
                                 {u"FICHEROERRORES"_s, errores()},
                                 {u"FICHEROINTERNET"_s, QString()},
                                 {u"COPIASINTERESADO"_s, u"1"_s},
                                 {u"COPIASADMINISTRACION"_s, u"1"_s},
                                 {u"IMPRESORA"_s, u"PDF:"_s + trabajo(u"salida.pdf"_s)},
                                 {u"UNIDAD"_s, destino()},
                                 {u"IDIOMA"_s, u"C"_s}};
        for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) p.insert(it.key(), it.value());
        QByteArray texto = "[Parametros]\r\n";
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            texto += platform::toCp1252(it.key() + u'=' + it.value()) + "\r\n";
        QFile f(parametros());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto);
    }

private:
    QTemporaryDir dir_;
};

}  // namespace pmtest
