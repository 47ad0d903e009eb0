// The installation and network texts against the built rules database.
#include "InstalacionFixture.h"
#include "install/Textos.h"
#include "jet/Database.h"

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name.
class Textos : public InstalacionFixture {};

TEST_F(Textos, CadaMensajeExisteEnLosDosIdiomas) {
    auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
    // Goes through the texts built into the program, so a message added there without its row in
    // the database fails here.
    for (const install::Textos::Mensaje& m : install::Textos::todos()) {
        SCOPED_TRACE(QString::fromUtf16(m.objeto).toStdString() + " " + std::to_string(m.codigo));
        jet::Recordset rs = db->openRecordset(
            QStringLiteral("SELECT TXT_CAS, TXT_EUS FROM MENSAJES WHERE OBJETO = ? AND CODIGO = ?"),
            {vb::Variant(QString::fromUtf16(m.objeto)), vb::Variant(qint32(m.codigo))});
        ASSERT_FALSE(rs.eof());
        // The Spanish text must match the built-in one exactly, as that one replaces it when the
        // database is absent. The Basque text has no such copy and only needs to be non-blank.
        EXPECT_EQ(rs.text(0), QString::fromUtf16(m.castellano));
        EXPECT_FALSE(rs.text(1).trimmed().isEmpty());
    }
}

TEST_F(Textos, IdiomaDelProgramaYRespaldoEnCastellano) {
    // Without the rules database: the Spanish text.
    Escribir(programa + QStringLiteral("/TDQ73_2011.INI"), "[Opciones]\r\nIdioma=E\r\n");
    EXPECT_EQ(install::Textos::strIdiomaPrograma(), QStringLiteral("E"));
    EXPECT_EQ(install::Textos::strTexto(install::Textos::kInsFaltaRuta), QStringLiteral("Debe especificar la ruta."));
    // The same call now answers in Basque: the earlier fallback to Spanish is not remembered.
    testsupport::copyDist(QStringLiteral("TDQ73R11.MDB"), programa);
    EXPECT_EQ(install::Textos::strTexto(install::Textos::kInsFaltaRuta), QStringLiteral("Bidea zehaztu behar duzu."));
    // A language given in the call wins over the "E" of the INI file.
    EXPECT_EQ(install::Textos::strTexto(install::Textos::kInsFaltaRuta, QStringLiteral("C")),
              QStringLiteral("Debe especificar la ruta."));
}

}  // namespace
