#pragma once
// What the print-module tests share: data-file records built with the record
// engine over the shipped layouts, a program folder laid out as installed
// (MODIMP/ below a folder holding the rules database), the parameter file of
// a run and the reading of the error file as "code type" lines.
#include "RegistrosQ73.h"
#include "TestSupport.h"
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"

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

// One entry of the error file: its code, type and whole text (the text of its
// continuation lines joined to its own).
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
        if (codigo == QStringLiteral("000")) {
            if (!lineas.empty()) lineas.back().texto += l.mid(59).trimmed().prepend(u' ');
            continue;
        }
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
    // The built print module laid out in this folder with the page
    // backgrounds (testsupport::copyProgramFolder): the program to run.
    QString ejecutable() const {
        const QString modulo = testsupport::copyProgramFolder(dir_.path());
        EXPECT_FALSE(modulo.isEmpty());
        return modulo;
    }
    QString programa() const { return dir_.filePath(QStringLiteral("MODIMP")); }
    QString trabajo(const QString& nombre) const { return dir_.filePath(trabajo_ + u'/' + nombre); }
    // Moves the run's files to another work folder (a path relative to this
    // folder, made with every missing level).
    void carpetaTrabajo(const QString& relativa) {
        EXPECT_TRUE(QDir(dir_.path()).mkpath(relativa));
        trabajo_ = relativa;
    }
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
        // Written as the main program writes it, entry by entry.
        QFile::remove(parametros());
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            platform::IniFile::write(parametros(), u"Parametros"_s, it.key(), it.value());
    }

private:
    QTemporaryDir dir_;
    QString trabajo_ = QStringLiteral("trabajo");
};

// A presentation of n declarations of one payee each, who is paid `importe`
// and withheld `retencion` (cents), under a presenter.
inline QStringList presentacion(const Registros& r, int n, const QString& importe, const QString& retencion) {
    QStringList datos{r.presentador0({{"TOT_RETENEDORES", QString::number(n)}, {"TOT_PERCEPTORES", QString::number(n)}}),
                      r.presentador6()};
    for (int i = 0; i < n; ++i) {
        // Withholders B0000000c, B0000001c, ...: companies with their check digit.
        const QString cifras = u"%1"_s.arg(i + 1, 7, 10, QLatin1Char('0'));
        int suma = 0;
        for (int j = 0; j < 7; ++j) {
            const int d = cifras[j].digitValue();
            suma += j % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
        }
        const QString ret = u"B"_s + cifras + QString::number((10 - suma % 10) % 10);
        datos << r.declarante1({{"NIF_RET", ret}, {"IMP_TOT_PER_IMPORTE", importe}, {"IMP_TOT_RET_ING_CUENTA", retencion}})
              << r.declarante8({{"NIF_RET", ret}, {"REF_8", ret}})
              << r.perceptor2({{"NIF_RET", ret}, {"IMP_PERC_INT", importe}, {"RETEN_PRACT", retencion}});
    }
    return datos;
}

}  // namespace pmtest
