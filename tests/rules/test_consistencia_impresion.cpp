// What the printed forms and the error files take from the definition data,
// checked in the built databases: every print field holds the widest value
// its entry accepts, and every field description has its Basque text.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QStringList>

#include "FCC.h"
#include "TestSupport.h"
#include "jet/Database.h"
#include "vb/Currency.h"

namespace {

std::shared_ptr<jet::Database> abrir(const QString& nombre) {
    return jet::Database::open(testsupport::distFile(nombre), false, true);
}

// The widest text a value of the entry prints as: for an amount, its largest
// value with the sign it may take, formatted as the print module formats it
// ("-99.999.999.999,99" for 13 digits with 2 decimals); for anything else,
// its length.
qsizetype anchoMaximo(const QStringList& entrada) {
    const QString tipo = entrada[0];
    const int num = entrada[1].toInt();
    const int decimales = entrada[2].toInt();
    const bool negativo = entrada[3] == QStringLiteral("S");
    if (tipo != QStringLiteral("CUR")) return num;
    const int enteros = num - decimales;
    QString texto = enteros > 0 ? QString(enteros, u'9') : QStringLiteral("0");
    if (decimales > 0) texto += u'.' + QString(decimales, u'9');
    vb::Currency maximo = vb::Currency::parse(texto);
    if (negativo) maximo = -maximo;
    return FCC::strMEM_PAN_Currency(maximo, true, 2, false).size();
}

}  // namespace

// A value the user may enter, or the data file may carry, prints whole on
// every page that shows it: no print field is narrower than the widest value
// of the entry under its counter, in the main program's objects or in the
// print module's.
TEST(ConsistenciaImpresion, EveryPrintFieldHoldsTheWidestValueOfItsEntry) {
    struct Caso {
        const char* base;
        QStringList tablas;
    } casos[] = {{"TDQ73R11.MDB", {QStringLiteral("OBJETOS"), QStringLiteral("MI_OBJETOS")}},
                 {"_DA/DAR11.MDB", {QStringLiteral("OBJETOS")}}};
    // The print module's own texts (labels, totals it composes) have no
    // entry: only the main program's entries and the print module's amounts
    // read from the data file bound a field.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.base);
        auto db = abrir(QString::fromLatin1(c.base));
        ASSERT_TRUE(db);
        QMap<int, QList<QStringList>> entradas;
        for (const QString& tabla : c.tablas) {
            const bool soloImportes = tabla == QStringLiteral("MI_OBJETOS");
            for (const QStringList& f :
                 db->openRecordset(QStringLiteral("SELECT CONTADOR, TIPO, NUM, DECIMALES, ADMITE_NEG, "
                                                  "OBJETO, CAMPO FROM ") +
                                   tabla + QStringLiteral(" WHERE CONTADOR <> 0"))
                     .allTexts()) {
                if (soloImportes && f[1] != QStringLiteral("CUR")) continue;
                entradas[f[0].toInt()].append(
                    QStringList{f[1], f[2], f[3], f[4], tabla + u'.' + f[5] + u'.' + f[6]});
            }
        }
        int comprobados = 0, importes = 0;
        for (const QStringList& campo :
             db->openRecordset(
                   QStringLiteral("SELECT ID_DOCUMENTO, ID_PAGINA, CONTADORPARTIDA, NUM, TIPO, LST_ID "
                                  "FROM MI_DEFIMP_CAMPOS"))
                 .allTexts()) {
            if (campo[4] == QStringLiteral("B")) continue;  // a picture
            for (const QStringList& entrada : entradas.value(campo[2].toInt())) {
                // A long text goes over the lines of a list, a line at a time.
                if (entrada[0] != QStringLiteral("CUR") && !campo[5].isEmpty()) continue;
                ++comprobados;
                if (entrada[0] == QStringLiteral("CUR")) ++importes;
                EXPECT_GE(campo[3].toInt(), anchoMaximo(entrada))
                    << campo[0].toStdString() << '/' << campo[1].toStdString() << " counter "
                    << campo[2].toStdString() << " of " << entrada[4].toStdString();
            }
        }
        EXPECT_GT(comprobados, 0);
        if (QString::fromLatin1(c.base) == QStringLiteral("TDQ73R11.MDB")) {
            EXPECT_GT(importes, 20);
        }
    }
}

// The widths the check above computes, for the amounts of the forms.
TEST(ConsistenciaImpresion, TheWidestAmountIsFormattedAsPrinted) {
    struct Caso {
        QStringList entrada;
        qsizetype ancho;
    } casos[] = {
        {{"CUR", "13", "2", "S"}, 18},  // -99.999.999.999,99
        {{"CUR", "13", "2", "N"}, 17},  // 99.999.999.999,99
        {{"CUR", "11", "2", "S"}, 15},  // -999.999.999,99
        {{"CUR", "3", "2", "N"}, 4},    // 9,99
        {{"STR", "60", "0", "N"}, 60}, {{"LNG", "9", "0", "N"}, 9},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(anchoMaximo(c.entrada), c.ancho) << c.entrada.join(u',').toStdString();
}

// A Basque run names a field in Basque: no description of the main
// program's objects or of the print module's has its Spanish text for the
// Basque one, but for the few that both languages write alike.
TEST(ConsistenciaImpresion, EveryFieldDescriptionHasItsBasqueText) {
    // Descriptions that Spanish and Basque truly write alike (codes, names,
    // the letter after the house number).
    const QSet<QString> iguales = {QStringLiteral("Letra")};
    struct Caso {
        const char* base;
        const char* tabla;
    } casos[] = {{"TDQ73R11.MDB", "OBJETOS"}, {"TDQ73R11.MDB", "MI_OBJETOS"}, {"_DA/DAR11.MDB", "OBJETOS"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.base) + ' ' + c.tabla);
        auto db = abrir(QString::fromLatin1(c.base));
        ASSERT_TRUE(db);
        const auto filas = db->openRecordset(QStringLiteral("SELECT OBJETO, CAMPO, DES_CAS, DES_EUS FROM ") +
                                             QString::fromLatin1(c.tabla))
                               .allTexts();
        EXPECT_FALSE(filas.empty());
        for (const QStringList& f : filas) {
            const QString nombre = f[0] + u'.' + f[1];
            if (f[2].trimmed().isEmpty()) continue;
            EXPECT_FALSE(f[3].trimmed().isEmpty()) << nombre.toStdString();
            if (iguales.contains(f[2])) continue;
            EXPECT_NE(f[3], f[2]) << nombre.toStdString() << ": " << f[2].toStdString();
        }
    }
}
