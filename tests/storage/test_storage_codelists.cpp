// The code lists of the built rules database, loaded as the main program
// loads them at start-up.
#include "Printers.h"
#include "TestSupport.h"
#include "clsInterfazAlmacDAO36.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

namespace {

struct Lista {
    const char* nombre;
    const char* tabla;
    bool numerico;
};

TEST(CodeLists, RulesDatabaseListsLoad) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    storage::clsInterfazAlmacDAO36 bd;
    ASSERT_TRUE(bd.booConectar(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true));
    const Lista listas[] = {{"SIGLAS", "LISTA_SIGLAS", false}, {"MESES", "LISTA_MESES", false},
                            {"PROVINCIAS", "LISTA_PROVINCIAS", true}};
    vb::Collection col;
    for (const Lista& l : listas)
        ASSERT_TRUE(bd.booAgregarLista(QString::fromLatin1(l.nombre), QStringLiteral("CODIGO"), l.numerico,
                                       QStringLiteral("TXT_CAS"), QStringLiteral("TXT_EUS"), QStringLiteral("CODIGO"),
                                       QString::fromLatin1(l.tabla), col, false))
            << l.tabla;
    EXPECT_EQ(sink.count(), 0);

    // Provinces 1 to 52 in order, then 98 (abroad), keyed by the number.
    vb::CollectionRef prov = col.Sub(QStringLiteral("PROVINCIAS"));
    ASSERT_EQ(prov->Count(), 53);
    for (int i = 1; i <= 52; ++i) EXPECT_EQ(prov->KeyAt(i), QStringLiteral("K_%1").arg(i));
    EXPECT_EQ(prov->KeyAt(53), QStringLiteral("K_98"));
    EXPECT_EQ(prov->Sub(QStringLiteral("K_48"))->Text(QStringLiteral("DES_CAS")), QStringLiteral("Bizkaia"));
    EXPECT_EQ(prov->Sub(QStringLiteral("K_31"))->Text(QStringLiteral("DES_EUS")), QStringLiteral("Nafarroa"));

    // Months keyed by their two digits; the Spanish name upper-cased names the summary's amount.
    vb::CollectionRef meses = col.Sub(QStringLiteral("MESES"));
    ASSERT_EQ(meses->Count(), 12);
    EXPECT_EQ(meses->Sub(QStringLiteral("K_09"))->Text(QStringLiteral("DES_CAS")).toUpper(), QStringLiteral("SEPTIEMBRE"));

    vb::CollectionRef siglas = col.Sub(QStringLiteral("SIGLAS"));
    EXPECT_EQ(siglas->Sub(QStringLiteral("K_CL"))->Text(QStringLiteral("DES_CAS")), QStringLiteral("Calle"));
}

}  // namespace
