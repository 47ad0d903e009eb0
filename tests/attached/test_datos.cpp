// The component's definition data agree with each other and with the user
// databases: every connection maps existing properties onto existing
// columns, every message the code asks for exists in both languages, every
// print field has its box and value, every page its backgrounds.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "TestSupport.h"
#include "jet/Database.h"

namespace attachedtest {
namespace {

// Opens and closes the database on each call, so no connection stays open between queries. Columns
// come back as text in the order of the SELECT, and the callers pick them by that position.
std::vector<QStringList> filas(const QString& bd, const QString& sql) {
    auto db = jet::Database::open(testsupport::distFile(bd), false, true);
    auto r = db->openRecordset(sql).allTexts();
    db->close();
    return r;
}

// Names are put in upper case here and in the callers, so a difference of case between the
// definition data and the real tables does not count.
QSet<QString> columnas(const QString& bd, const QString& tabla) {
    auto db = jet::Database::open(testsupport::distFile(bd), false, true);
    QSet<QString> r;
    for (const QString& c : db->fieldNames(tabla)) r.insert(c.toUpper());
    db->close();
    return r;
}

const QString kDAR = QStringLiteral("_DA/DAR11.MDB");

}  // namespace

TEST(DatosAdjuntos, LasConexionesUnenPropiedadesYColumnasQueExisten) {
    // Keys have the form OBJETO.CAMPO in upper case, the same form that each connection's object
    // and property are joined into below.
    QSet<QString> propiedades;
    for (const QStringList& f : filas(kDAR, QStringLiteral("SELECT OBJETO, CAMPO FROM OBJETOS")))
        propiedades.insert(f.at(0).toUpper() + u'.' + f.at(1).toUpper());
    const auto conexiones =
        filas(kDAR, QStringLiteral("SELECT CONEXION, TABLA, CAMPO, OBJETO, PROPIEDAD FROM INTERFACES_BAS"));
    // A floor on the row count: with an empty table the loops below would pass without checking
    // anything.
    ASSERT_GT(conexiones.size(), 100u);
    // Both databases are checked because a letter can be stored in either: the user's own, or the
    // program's when no user database is given.
    for (const QString& bd : {QStringLiteral("_DA/DAW11.MDB"), QStringLiteral("TDQ73W11.MDB")}) {
        for (const QStringList& f : conexiones) {
            EXPECT_TRUE(propiedades.contains(f.at(3).toUpper() + u'.' + f.at(4).toUpper()))
                << f.join(u'|').toStdString();
            EXPECT_TRUE(columnas(bd, f.at(1)).contains(f.at(2).toUpper()))
                << bd.toStdString() << ": " << f.join(u'|').toStdString();
        }
    }
    // Each connection writes one table: a store runs one statement.
    for (const QStringList& f :
         filas(kDAR,
               QStringLiteral(
                   "SELECT CONEXION FROM INTERFACES_BAS GROUP BY CONEXION HAVING COUNT(DISTINCT TABLA) > 1")))
        ADD_FAILURE() << f.join(u'|').toStdString();
    // The connections the letters name.
    QSet<QString> nombres;
    // Gathered without changing case, so the names listed below must match the data exactly.
    for (const QStringList& f : conexiones) nombres.insert(f.at(0));
    for (const char* c :
         {"CABECERA_REQUERIMIENTO", "CONTESTACION_REQUERIMIENTO", "REQ_ALEGACION", "REQ_DOCUMENTACION",
          "PERSONA_CONTRIBUYENTE_REQ", "PERSONA_REPRESENTANTE_REQ", "CABECERA_RECTIFICACION",
          "ESCRITO_RECTIFICACION", "REC_ALEGACION", "REC_DOCUMENTACION", "PERSONA_CONTRIBUYENTE_REC",
          "PERSONA_REPRESENTANTE_REC", "RECURSO_REPOSICION", "RECURSO_IDENTIFICACION", "RECURSO_SOLICITUD",
          "RECURSO_ALEGACION", "RECURSO_DOCUMENTACION", "PERSONA_RECURRENTE_RECURSO",
          "PERSONA_REPRESENTANTE_RECURSO"})
        EXPECT_TRUE(nombres.contains(QLatin1String(c))) << c;
}

// Compares the column names as sets. A column present in only one of the two databases fails,
// while order and type are not looked at.
TEST(DatosAdjuntos, LaBasePropiaTieneLasTablasDeLaBaseDelUsuario) {
    for (const char* t : {"DA_PERSONAS", "DA_REQUERIMIENTO", "DA_RECTIFICACION", "DA_RECURSO"})
        EXPECT_EQ(columnas(QStringLiteral("_DA/DAW11.MDB"), QLatin1String(t)),
                  columnas(QStringLiteral("TDQ73W11.MDB"), QLatin1String(t)))
            << t;
}

TEST(DatosAdjuntos, LosMensajesDelCodigoExistenEnLosDosIdiomas) {
    // Keys join the object and the code with a blank, as in "CON 1", the form used in the list
    // below.
    QSet<QString> hay;
    for (const QStringList& f :
         filas(kDAR, QStringLiteral("SELECT OBJETO, CODIGO, TXT_CAS, TXT_EUS FROM MENSAJES"))) {
        // A text made only of blanks counts as missing, in either language.
        EXPECT_FALSE(f.at(2).trimmed().isEmpty() || f.at(3).trimmed().isEmpty())
            << f.join(u'|').toStdString();
        hay.insert(f.at(0).toUpper() + u' ' + f.at(1));
    }
    // The list is written by hand: a message the code starts to ask for is checked only once it is
    // added here.
    for (const char* m : {"CON 1", "CLS 1", "CLS 2", "CLS 3", "CLS 4", "PAN 1", "PAN 2", "GRV 1", "GRV 2",
                          "GRV 3", "GRV 4", "GRV 6", "AVI 1"})
        EXPECT_TRUE(hay.contains(QLatin1String(m))) << m;
}

// Boxes, values and fields are tied by one counter: a field's CONTADORPARTIDA must be found in
// PARTIDAS MAESTRO and, unless it is a total, in OBJETOS as well. The last query uses a LEFT JOIN
// so that a list whose annex page does not exist still gives a row, which then fails for not being
// "S"; an inner join would drop it unnoticed.
TEST(DatosAdjuntos, CadaCampoImpresoTieneSuCasillaYSuValor) {
    // Only counters above 0 are taken, so a property with counter 0 cannot serve as the value of a
    // printed field.
    QSet<QString> contadores;
    for (const QStringList& f :
         filas(kDAR, QStringLiteral("SELECT CONTADOR FROM OBJETOS WHERE CONTADOR > 0")))
        contadores.insert(f.at(0));
    QSet<QString> casillas;
    for (const QStringList& f : filas(kDAR, QStringLiteral("SELECT CONTADOR FROM [PARTIDAS MAESTRO]")))
        casillas.insert(f.at(0));
    const auto campos =
        filas(kDAR, QStringLiteral("SELECT ID_PAGINA, CONTADORPARTIDA, LST_TIPO FROM MI_DEFIMP_CAMPOS"));
    // As with the connections, this keeps a nearly empty table from passing.
    ASSERT_GT(campos.size(), 60u);
    for (const QStringList& f : campos) {
        EXPECT_TRUE(casillas.contains(f.at(1))) << f.join(u'|').toStdString();
        // Totals are the annex-sheet counts; every other field prints a property.
        if (f.at(2) != QStringLiteral("TOTAL")) {
            EXPECT_TRUE(contadores.contains(f.at(1))) << f.join(u'|').toStdString();
        }
    }
    for (const QStringList& f :
         filas(kDAR, QStringLiteral(
                         "SELECT ID_DOCUMENTO, ID_PAGINA, ANEXO, FIC_CAS, FIC_EUS FROM MI_DEFIMP_PAGINAS"))) {
        // ANEXO has just these two values; the check on lists below relies on "S" marking an annex
        // page.
        EXPECT_TRUE(f.at(2) == QStringLiteral("N") || f.at(2) == QStringLiteral("S"))
            << f.join(u'|').toStdString();
        // Columns 3 and 4 are FIC_CAS and FIC_EUS, so each page needs a background file on disk
        // for both languages.
        for (int i : {3, 4})
            EXPECT_TRUE(QFile::exists(testsupport::distFile(QStringLiteral("_DA/_WMF/") + f.at(i))))
                << f.join(u'|').toStdString();
    }
    // Every list continues on an annex page of its own document.
    for (const QStringList& f : filas(
             kDAR, QStringLiteral("SELECT L.ID_LISTA, L.ID_PAGINA_ADICIONAL, P.ANEXO FROM MI_DEFIMP_LISTAS L "
                                  "LEFT JOIN MI_DEFIMP_PAGINAS P ON P.ID_DOCUMENTO = L.ID_DOCUMENTO "
                                  "AND P.ID_PAGINA = L.ID_PAGINA_ADICIONAL")))
        EXPECT_EQ(f.at(2), QStringLiteral("S")) << f.join(u'|').toStdString();
}

TEST(DatosAdjuntos, ListasDeReferenciaDeLaBaseDeReglas) {
    const auto conceptos =
        filas(QStringLiteral("TDQ73R11.MDB"), QStringLiteral("SELECT [INDEX] FROM DA_CONCEPTOS ORDER BY 1"));
    // The index must run 1, 2, 3 without gaps or repeats: the row at position 2 must read "3".
    // With 1, 2, 4 that row fails.
    for (size_t i = 0; i < conceptos.size(); ++i) EXPECT_EQ(conceptos[i].at(0), QString::number(i + 1));
    EXPECT_EQ(
        filas(QStringLiteral("TDQ73R11.MDB"), QStringLiteral("SELECT COUNT(*) FROM DA_ORGANO")).at(0).at(0),
        QStringLiteral("1"));
    // Every model of a concept has its years.
    EXPECT_TRUE(
        filas(QStringLiteral("TDQ73R11.MDB"),
              QStringLiteral(
                  "SELECT MODELO FROM DA_CONCEPTOS WHERE MODELO NOT IN (SELECT MODELO FROM DA_MOD_EJ_PER)"))
            .empty());
}

}  // namespace attachedtest
