// The definition data the rules and the filing records stand on, checked in
// the built databases.
#include "TestSupport.h"
#include "jet/Database.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QStringList>
#include <map>

namespace {

std::shared_ptr<jet::Database> abrir(const char* nombre) {
    return jet::Database::open(testsupport::distFile(QString::fromLatin1(nombre)), false, true);
}

// Each row is a list of texts in the order of the SELECT, so f[0] is its first column. Numbers go
// through toInt(), which reads a text that is no number as 0.
std::vector<QStringList> filas(jet::Database& db, const QString& sql) {
    auto rs = db.openRecordset(sql);
    return rs.allTexts();
}

// Every code the rule library records.
const int kCodigosReglas[] = {1,  2,  3,  4,  5,  6,  7,  8,  21, 23, 24,  25,  26,  27,  28,  29,  30,  31,
                              32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,  43,  44,  45,  46,  48,  49,  50,
                              51, 53, 54, 55, 56, 57, 60, 61, 62, 64, 66,  67,  68,  70,  86,  87,  88,  89,
                              91, 92, 96, 98, 99, 100, 101, 102, 103, 104, 107, 108, 111, 112, 113};

}  // namespace

TEST(Consistencia, EveryRuleCodeIsASeriousErrorInBothLanguages) {
    auto db = abrir("TDQ73R11.MDB");
    // Rows by code, with the columns in SELECT order: 1 is the Spanish text, 2 the Basque one and
    // 3 the type. If a code came twice, the later row would replace the earlier.
    QMap<int, QStringList> def;
    for (const auto& f : filas(*db, QStringLiteral("SELECT CODIGO, TXT_CAS, TXT_EUS, TIPO FROM LISTA_ERRORES")))
        def[f[0].toInt()] = f;
    for (int codigo : kCodigosReglas) {
        SCOPED_TRACE(codigo);
        // Must stop the test here: def[codigo] on a missing code would insert an empty list, and
        // reading its element 1 would be out of range. Codes after the missing one are then not
        // checked.
        ASSERT_TRUE(def.contains(codigo));
        EXPECT_FALSE(def[codigo][1].trimmed().isEmpty());
        EXPECT_FALSE(def[codigo][2].trimmed().isEmpty());
        // Equal texts would mean that one language was copied into the other and not translated.
        EXPECT_NE(def[codigo][1], def[codigo][2]);
        EXPECT_EQ(def[codigo][3], QStringLiteral("GRAVE"));
    }
}

TEST(Consistencia, DataFileLayoutsHaveTheirFixedLengths) {
    auto db = abrir("TDQ73R11.MDB");
    // Record type to total length. A field of 9 places added to type "0" must be made up elsewhere
    // in that layout, or the sum is 509 instead of 500.
    const std::map<QString, int> longitudes = {{"0", 500}, {"6", 400}, {"1", 500}, {"8", 798}, {"2", 500}};
    for (const auto& [tipo, longitud] : longitudes) {
        SCOPED_TRACE(tipo.toStdString());
        int total = 0;
        // Begun anew for each record type: a name may recur in another record but not within one,
        // and that holds for BLANCOS too.
        QSet<QString> nombres;
        auto rs = db->openRecordset(
            QStringLiteral("SELECT NOMBRE, TIPO_DATO, LONGITUD FROM MI_FORMATO_ENTRADA WHERE TIPO_REG = ? ORDER BY ORDEN"),
            {vb::Variant(tipo)});
        for (const auto& f : rs.allTexts()) {
            // Only types without prefix or suffix: the length is the space taken.
            EXPECT_TRUE(QStringList({"TXT", "NUM", "NUM+-"}).contains(f[1])) << f[0].toStdString();
            EXPECT_FALSE(nombres.contains(f[0])) << f[0].toStdString();
            nombres.insert(f[0]);
            total += f[2].toInt();
        }
        EXPECT_EQ(total, longitud);
        // Both names have to be present in each of the five layouts, whatever the other fields
        // are.
        for (const char* leido : {"TIPO_REG", "MODELO"}) EXPECT_TRUE(nombres.contains(QString::fromLatin1(leido)));
    }
}

TEST(Consistencia, EveryLayoutCounterIsAPropertyOfTheKindsGatheredForItsRecord) {
    auto db = abrir("TDQ73R11.MDB");
    // Record type to the kinds whose values are gathered together for it. Kinds on one line share
    // a single space of counters; PRESENTADOR and RETENEDOR never meet, so they may use the same
    // numbers. OTROS is on every line, so its counters must differ from those of all the other
    // kinds.
    const std::map<QString, QStringList> recogidos = {
        {"0", {"PRESENTADOR", "OTROS"}},
        {"6", {"PRESENTADOR", "OTROS"}},
        {"1", {"RETENEDOR", "DEC_Q73", "OTROS"}},
        {"8", {"RETENEDOR", "DEC_Q73", "OTROS"}},
        {"2", {"RETENEDOR", "PERCEPTOR", "OTROS", "REG_PERCEPTOR"}}};
    for (const auto& [tipo, tipos] : recogidos) {
        SCOPED_TRACE(tipo.toStdString());
        // One value per counter in the collection the record is built from.
        QMap<int, QString> contadores;
        for (const QString& objeto : tipos) {
            for (const auto& f : filas(*db, QStringLiteral("SELECT CAMPO, CONTADOR, TAG FROM OBJETOS WHERE OBJETO = '%1' "
                                                           "AND CONTADOR <> 0").arg(objeto))) {
                const int c = f[1].toInt();
                // Two properties with one counter would compete for the same place. If RETENEDOR
                // and OTROS both had counter 7, records 1, 8 and 2 would fail here.
                EXPECT_FALSE(contadores.contains(c)) << objeto.toStdString() << "." << f[0].toStdString();
                contadores[c] = objeto + u'.' + f[0];
                EXPECT_FALSE(f[2].contains(u'C')) << "no record copies a value to another counter";
            }
        }
        // The other direction: each field of the layout must find its counter among those
        // gathered, and no two fields may take the same one. A property that the layout leaves out
        // is no error.
        QSet<int> usados;
        auto rs = db->openRecordset(
            QStringLiteral("SELECT NOMBRE, CONTADOR, TIPO_DATO FROM MI_FORMATO_ENTRADA WHERE TIPO_REG = ?"),
            {vb::Variant(tipo)});
        for (const auto& f : rs.allTexts()) {
            const int c = f[1].toInt();
            // Counter 0 means that no property fills the field, which only BLANCOS may have. It
            // has to be skipped, since the query above leaves out counter 0 and the lookup below
            // would fail.
            if (c == 0) {
                EXPECT_EQ(f[0], QStringLiteral("BLANCOS"));
                continue;
            }
            EXPECT_TRUE(contadores.contains(c)) << f[0].toStdString() << " K_" << c;
            EXPECT_FALSE(usados.contains(c)) << f[0].toStdString();
            usados.insert(c);
        }
    }
    // Amounts reach the numeric fields without their decimal point.
    for (const auto& f : filas(*db, QStringLiteral("SELECT OBJETO, CAMPO, TAG FROM OBJETOS WHERE TIPO = 'CUR' AND CONTADOR <> 0")))
        EXPECT_TRUE(f[2].contains(QStringLiteral("IMP"))) << f[0].toStdString() << "." << f[1].toStdString();
}

TEST(Consistencia, ConnectionsMapDefinedPropertiesOntoUserDatabaseColumns) {
    // Two databases are compared: the connections and property definitions come from the rules
    // database, the real columns from the user database.
    auto reglas = abrir("TDQ73R11.MDB");
    auto usuario = abrir("TDQ73W11.MDB");
    QSet<QString> propiedades;
    // Joined as OBJETO.CAMPO, for example PERCEPTOR.NIF, the same form in which each connection
    // row is looked up below.
    for (const auto& f : filas(*reglas, QStringLiteral("SELECT OBJETO, CAMPO FROM OBJETOS")))
        propiedades.insert(f[0] + u'.' + f[1]);
    QMap<QString, QStringList> columnas;
    const auto conexiones =
        filas(*reglas, QStringLiteral("SELECT CONEXION, TABLA, CAMPO, OBJETO, PROPIEDAD, CLAVE FROM INTERFACES_BAS"));
    // Without any rows the loop below would check nothing and its expectations would pass
    // unnoticed.
    ASSERT_FALSE(conexiones.empty());
    QSet<QString> conClave;
    for (const auto& f : conexiones) {
        SCOPED_TRACE((f[0] + u' ' + f[1] + u'.' + f[2]).toStdString());
        EXPECT_TRUE(propiedades.contains(f[3] + u'.' + f[4]));
        // The columns of a table are read once and kept, as many connection rows can name the same
        // table.
        if (!columnas.contains(f[1])) columnas[f[1]] = usuario->fieldNames(f[1]);
        // Column names are compared without regard to case, while the property name above must
        // match exactly.
        EXPECT_TRUE(columnas[f[1]].contains(f[2], Qt::CaseInsensitive));
        // One row marked S is enough for its connection to count as having a key.
        if (f[5] == u"S") conClave.insert(f[0]);
    }
    // These nine connections need at least one key column. One that is absent from INTERFACES_BAS
    // altogether fails here as well, since it never enters conClave.
    for (const char* c : {"DATOS_PRESENTADOR", "DATOS_PERSONA_PRESENTADOR", "DATOS_RETENEDOR", "DATOS_PERSONA_RETENEDOR",
                          "DATOS_DEC_Q73", "DATOS_PERCEPTOR", "DATOS_PERSONA_PERCEPTOR", "DATOS_PERSONA", "DATOS_M6RK"})
        EXPECT_TRUE(conClave.contains(QString::fromLatin1(c))) << c;
}

TEST(Consistencia, PropertiesTheRulesReadHaveTheTypesTheyAreReadAs) {
    auto db = abrir("TDQ73R11.MDB");
    QMap<QString, QString> tipo;
    for (const auto& f : filas(*db, QStringLiteral("SELECT OBJETO, CAMPO, TIPO FROM OBJETOS")))
        tipo[f[0] + u'.' + f[1]] = f[2];
    // value() gives an empty text for a property that is not defined, so a missing name fails as a
    // wrong type, with the property named in the message.
    auto exigir = [&](const char* objeto, QStringList campos, const char* t) {
        for (const QString& c : campos)
            EXPECT_EQ(tipo.value(QString::fromLatin1(objeto) + u'.' + c), QString::fromLatin1(t)) << objeto << "." << c.toStdString();
    };
    // Codes such as PROVINCIA_COD and CP are texts, not numbers, so leading zeros can be kept in
    // them.
    exigir("PRESENTADOR", {"NIF", "NOMBRE", "SIGLAS", "VIA", "PROVINCIA", "PROVINCIA_COD", "CP", "NOM_CONTACTO",
                           "TEL_CONTACTO", "TIPO_CONTACTO"}, "STR");
    exigir("PRESENTADOR", {"NUMERO"}, "LNG");
    exigir("RETENEDOR", {"NIF", "NOMBRE", "NOM_CONTACTO", "TEL_CONTACTO", "TIPO_CONTACTO", "NIFREPRESENT6RK",
                         "NOMBREREPRESENT6RK"}, "STR");
    exigir("DEC_Q73", {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE",
                       "NOVIEMBRE", "DICIEMBRE", "TOTAL"}, "CUR");
    exigir("DEC_Q73", {"TIPO_RESUMEN"}, "STR");
    exigir("OTROS", {"IMP_TOT_PER_IMPORTE", "IMP_TOT_RET_ING_CUENTA"}, "CUR");
    exigir("PERCEPTOR", {"NIF", "NIF_REP", "NOMBRE", "PROVINCIA_COD", "PROVINCIA", "CLAVE_PER", "DISCAPACIDAD",
                         "SIGNO_PERC_ESP", "SIGNO_PERC_INT", "MARCAGASTOS"}, "STR");
    // SUBCLAVE is a number in the payee although the lists of listas() write its codes as texts:
    // subkey 1 stands against the code "01".
    exigir("PERCEPTOR", {"SUBCLAVE", "EJ_DEVENGO", "TOTAL_DESCEND"}, "LNG");
    exigir("PERCEPTOR", {"IMP_PERC_INT", "VAL_PERC_ESP", "ING_CUEN_EFEC", "ING_CUEN_REP", "RETEN_PRACT", "CANT_NO_INTEG",
                         "GAS_SEG_SOC", "PENS_COMP_CONY"}, "CUR");
    // Gathers 38 amount names by their patterns: 12 from the first loop, 12 from the second, 4
    // from the third and 10 from the last. A new numbered box means widening the range of its
    // loop.
    QStringList certificado;
    // Boxes with three lines, from M6RK_RI_1 to M6RK_RET_3.
    for (int n = 1; n <= 3; ++n)
        certificado << QStringLiteral("M6RK_RI_%1").arg(n) << QStringLiteral("M6RK_CNI_%1").arg(n)
                    << QStringLiteral("M6RK_RAI_%1").arg(n) << QStringLiteral("M6RK_RET_%1").arg(n);
    for (int n = 1; n <= 4; ++n)
        certificado << QStringLiteral("M6RK_IACR_%1").arg(n) << QStringLiteral("M6RK_IACNR_%1").arg(n)
                    << QStringLiteral("M6RK_VAL_%1").arg(n);
    for (int n = 1; n <= 2; ++n) certificado << QStringLiteral("M6RK_AIMP_%1").arg(n) << QStringLiteral("M6RK_ARET_%1").arg(n);
    // Each prefix gives a pair, an IMP and a RET property: M6RK_PROF_ becomes M6RK_PROF_IMP and
    // M6RK_PROF_RET.
    for (const char* s : {"M6RK_PROF_", "M6RK_AGRIC_", "M6RK_OTRAS_", "M6RK_PR_DIN_", "M6RK_PR_ESP_"})
        certificado << QString::fromLatin1(s) + QStringLiteral("IMP") << QString::fromLatin1(s) + QStringLiteral("RET");
    exigir("DEC_6RK", certificado, "CUR");
    // The only two properties of the certificate checked here as whole numbers, so they stay out
    // of the list of amounts.
    exigir("DEC_6RK", {"M6RK_AAD_1", "M6RK_AAD_2"}, "LNG");
}

TEST(Consistencia, CodeListsTheRulesRead) {
    auto db = abrir("TDQ73R11.MDB");
    // The same eleven names that listas() gives the validator in the rule tests. Each is read here
    // from the table LISTA_ plus the name, and has to hold at least one row.
    for (const char* l : {"SIGLAS", "PROVINCIAS", "DISCAPACIDAD", "CLAVEPERCEPCION", "SUBCLAVE_B", "SUBCLAVE_F",
                          "SUBCLAVE_G", "SUBCLAVE_H", "SUBCLAVE_I", "SUBCLAVE_K", "SUBCLAVE_L"}) {
        SCOPED_TRACE(l);
        EXPECT_FALSE(filas(*db, QStringLiteral("SELECT CODIGO FROM LISTA_%1").arg(QString::fromLatin1(l))).empty());
    }
    // Grade 0 must be there exactly once; the code table test below uses it for every key that
    // takes no other grade.
    EXPECT_EQ(filas(*db, QStringLiteral("SELECT CODIGO FROM LISTA_DISCAPACIDAD WHERE CODIGO = '0'")).size(), 1u);
    // The subkeys the amount rules name.
    for (const char* s : {"01", "04", "05", "06", "07", "10", "12", "13", "15"})
        EXPECT_EQ(filas(*db, QStringLiteral("SELECT CODIGO FROM LISTA_SUBCLAVE_L WHERE CODIGO = '%1'").arg(s)).size(), 1u) << s;
    // Provinces 1..n-1 and then 98, in code order.
    auto provincias = filas(*db, QStringLiteral("SELECT CODIGO FROM LISTA_PROVINCIAS ORDER BY CODIGO"));
    // Stops before back() could be called on an empty list, and makes sure that the loop has at
    // least two provinces to compare.
    ASSERT_GT(provincias.size(), 2u);
    // The last row is left out, as it must be 98. Row 0 has to be 1 and row 1 has to be 2, so an
    // order by text, with 10 ahead of 2, would fail. The number of provinces is not fixed.
    for (size_t i = 0; i + 1 < provincias.size(); ++i) EXPECT_EQ(provincias[i][0].toInt(), int(i + 1));
    EXPECT_EQ(provincias.back()[0].toInt(), 98);
    // The month names are the summary's monthly properties.
    for (const auto& f : filas(*db, QStringLiteral("SELECT TXT_CAS FROM LISTA_MESES")))
        EXPECT_EQ(filas(*db, QStringLiteral("SELECT CAMPO FROM OBJETOS WHERE OBJETO = 'DEC_Q73' AND CAMPO = '%1'")
                                 .arg(f[0].toUpper().trimmed())).size(), 1u) << f[0].toStdString();
}

// The payment key, subkey and disability grade the main program's rules take
// are those the print module's tables list, and no other: a payee accepted
// at entry passes the filing's code rules.
TEST(Consistencia, ThePrintModulesCodeTablesListWhatTheRulesTake) {
    auto db = abrir("TDQ73R11.MDB");
    // Both sets hold the key joined to its code, the form in which the MI_ tables are compared
    // with them.
    QSet<QString> subclaves, discapacidades;
    for (const auto& f : filas(*db, QStringLiteral("SELECT CODIGO FROM LISTA_CLAVEPERCEPCION"))) {
        const QString clave = f[0];
        // A key with a subkey list takes its codes; any other only 0.
        QStringList codigos{QStringLiteral("0")};
        // The list table is chosen by the key, so G reads LISTA_SUBCLAVE_G. The default 0 is
        // dropped first: for these keys it counts only if the list itself has it.
        if (QStringLiteral("BFGHIKL").contains(clave)) {
            codigos.clear();
            for (const auto& s : filas(*db, QStringLiteral("SELECT CODIGO FROM LISTA_SUBCLAVE_%1").arg(clave)))
                codigos << s[0];
        }
        // Padded to two digits after toInt(), so "1" and "01" both give G01, and a key without a
        // list gives an entry such as A00.
        for (const QString& c : codigos) subclaves << clave + QStringLiteral("%1").arg(c.toInt(), 2, 10, QChar(u'0'));
        // Keys A, B, C and M take the grades of the list; any other only 0.
        QStringList grados{QStringLiteral("0")};
        if (QStringLiteral("ABCM").contains(clave)) {
            grados.clear();
            for (const auto& d : filas(*db, QStringLiteral("SELECT CODIGO FROM LISTA_DISCAPACIDAD"))) grados << d[0];
        }
        // The grade is joined as it stands, without padding: key A with grade 0 gives A0, and D
        // has only D0.
        for (const QString& g : grados) discapacidades << clave + g;
    }
    // Rows whose Spanish text is blank are left out, so a code listed without a text counts as not
    // listed.
    QSet<QString> mi;
    for (const auto& f : filas(*db, QStringLiteral("SELECT Codigo FROM MI_SUBCLAVES WHERE TRIM(TXT_CAS) <> ''")))
        mi << f[0];
    // Compared both ways, so that a code found on one side only is named in the message along with
    // the side that has it.
    for (const QString& c : subclaves) EXPECT_TRUE(mi.contains(c)) << c.toStdString() << " is not in MI_SUBCLAVES";
    for (const QString& c : mi) EXPECT_TRUE(subclaves.contains(c)) << c.toStdString() << " is taken by no rule";
    // Emptied before it is used again: subkey entries such as G01 would otherwise be reported as
    // grades that no rule takes.
    mi.clear();
    for (const auto& f : filas(*db, QStringLiteral("SELECT Codigo FROM MI_DISCAPACIDAD WHERE TRIM(TXT_CAS) <> ''")))
        mi << f[0];
    for (const QString& c : discapacidades) EXPECT_TRUE(mi.contains(c)) << c.toStdString() << " is not in MI_DISCAPACIDAD";
    for (const QString& c : mi) EXPECT_TRUE(discapacidades.contains(c)) << c.toStdString() << " is taken by no rule";
}
