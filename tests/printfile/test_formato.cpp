// Fixed-format layouts as collections: positions, values laid out, records
// generated, identified and read, and byte ranges copied.
#include "ApoyoImpresion.h"

#include "printfile/ZNG_FOR_FIC.h"

#include "ui/MessageSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace FF = printengine::ZNG_FOR_FIC;

namespace {

// A format of two records: "CAB" identified by "C" in its first character,
// and "LIN", which identifies every line.
vb::CollectionRef formato() {
    // Names are given with stray spaces and mixed case on purpose: the tests later find this
    // record as " Cab " and get its name back as "CAB".
    vb::CollectionRef f = FF::colNuevoFormato(QStringLiteral(" prueba "));
    vb::CollectionRef cab = FF::colNuevoRegistro(QStringLiteral("cab"));
    FF::booAgregarRegistro(*f, cab);
    // The identifying value is given as "c" but is matched and written as "C".
    FF::colNuevoCampo(QStringLiteral("TIPO"), QStringLiteral("TXT"), 1, QStringLiteral("c"), true, cab);
    FF::colNuevoCampo(QStringLiteral("NUMERO"), QStringLiteral("NUM"), 3, QString(), false, cab);
    FF::colNuevoCampo(QStringLiteral("NOMBRE"), QStringLiteral("TXT"), 4, QString(), false, cab);
    // No field of LIN is marked as identifying, so it also fits lines that start with "C"; CAB
    // must win for those.
    vb::CollectionRef lin = FF::colNuevoRegistro(QStringLiteral("LIN"));
    FF::booAgregarRegistro(*f, lin);
    // Both fields have length 0; RESTO, the last one, is expected to take the text of the line.
    FF::colNuevoCampo(QStringLiteral("VACIO"), QStringLiteral("TXT"), 0, QString(), false, lin);
    FF::colNuevoCampo(QStringLiteral("RESTO"), QStringLiteral("TXT"), 0, QString(), false, lin);
    // Runs once every field is in place, because positions and record length depend on all the
    // lengths.
    FF::ObtenerValoresCalculados(*f);
    return f;
}

TEST(FormatoFijo, PositionsValuesAndRecords) {
    // Installed before the format is built, so the later check for zero messages covers its
    // construction too.
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    vb::CollectionRef f = formato();
    vb::CollectionRef cab = FF::colRegistroFormato(*f, QStringLiteral(" Cab "));
    ASSERT_TRUE(cab);
    // 1 + 3 + 4 = 8. Positions count from 1 and include both ends: TIPO is 1, NUMERO 2 to 4,
    // NOMBRE 5 to 8.
    EXPECT_EQ(cab->Item(QStringLiteral("REG_LONGITUD")).toLong(), 8);
    vb::CollectionRef nombre = FF::colCamposRegistro(*cab)->Sub(QStringLiteral("NOMBRE"));
    EXPECT_EQ(nombre->Item(QStringLiteral("POS_INI")).toLong(), 5);
    EXPECT_EQ(nombre->Item(QStringLiteral("POS_FIN")).toLong(), 8);

    vb::CollectionRef numero = FF::colCamposRegistro(*cab)->Sub(QStringLiteral("NUMERO"));
    struct Caso {
        vb::CollectionRef campo;
        const char16_t* valor;
        const char16_t* resultado;
    };
    // Numbers lose sign and comma, then are zero-filled on the left or keep their last three
    // digits. Text is trimmed, then padded on the right or cut to its first four characters.
    const Caso casos[] = {{numero, u"-1,5", u"015"}, {numero, u"12345", u"345"}, {numero, u"", u"000"},
                          {nombre, u"  ab ", u"ab  "}, {nombre, u"abcdef", u"abcd"}};
    for (const Caso& c : casos)
        EXPECT_EQ(FF::strValorCampo(*c.campo, QString::fromUtf16(c.valor)), QString::fromUtf16(c.resultado));

    vb::Collection valores;
    // The lowercase key still reaches NUMERO. TIPO gets no value here: its "C" comes from the
    // format, without a message.
    valores.Add(QStringLiteral("7"), QStringLiteral("numero"));
    valores.Add(QStringLiteral("Ana"), QStringLiteral("NOMBRE"));
    EXPECT_EQ(FF::strGenerarRegistro(*cab, valores), QStringLiteral("C007Ana "));
    EXPECT_EQ(sink.count(), 0);
    // A value missing: two boxes, the record still whole.
    valores.Remove(QStringLiteral("NOMBRE"));
    EXPECT_EQ(FF::strGenerarRegistro(*cab, valores), QStringLiteral("C007    "));
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se pudo recuperar el valor del campo 'NOMBRE'."));

    QString tipo = QStringLiteral("x");
    EXPECT_TRUE(FF::booIdentificarRegistro(*f, QStringLiteral("C007Ana"), tipo));
    EXPECT_EQ(tipo, QStringLiteral("CAB"));
    EXPECT_TRUE(FF::booIdentificarRegistro(*f, QStringLiteral("c007Ana"), tipo));  // case counts
    EXPECT_EQ(tipo, QStringLiteral("LIN"));
    // The line ends inside NUMERO, so the two characters present are returned without
    // zero-filling, and NOMBRE, which starts past the end, reads as empty.
    vb::CollectionRef leidos = FF::colValoresRegistro(QStringLiteral("C01"), *cab);
    ASSERT_TRUE(leidos);
    EXPECT_EQ(leidos->Text(QStringLiteral("NUMERO")), QStringLiteral("01"));
    EXPECT_EQ(leidos->Text(QStringLiteral("NOMBRE")), QString());
    vb::CollectionRef resto = FF::colValoresRegistro(QStringLiteral("todo  "), *FF::colRegistroFormato(*f, QStringLiteral("LIN")));
    EXPECT_EQ(resto->Text(QStringLiteral("RESTO")), QStringLiteral("todo"));

    // Drops the two earlier messages so that the count below belongs to the failed lookup alone.
    sink.clear();
    EXPECT_FALSE(FF::colRegistroFormato(*f, QStringLiteral("otro")));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Error al recuperar el registro 'otro' del formato. Error: ")));
    // A field name twice is refused.
    EXPECT_FALSE(FF::colNuevoCampo(QStringLiteral("numero"), QStringLiteral("NUM"), 1, QString(), false, cab));
}

TEST(FormatoFijo, ByteRangesAreCopiedInBlocks) {
    QTemporaryDir dir;
    const QString origen = dir.filePath(QStringLiteral("origen.bin"));
    QByteArray datos;
    for (int i = 0; i < 13000; ++i) datos.append(char('a' + i % 26));
    {
        // The inner scope closes the file, so its bytes are flushed before the copy reads them.
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    QString destino = dir.filePath(QStringLiteral("copia.bin"));
    // The start counts from 1, so 501 is offset 500 in the data. With true the bytes go to the
    // file named by the string; with false they replace the string itself.
    ASSERT_TRUE(FF::booExtraerCadenadeFichero(origen, 501, 12000, destino, true));
    QFile c(destino);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), datos.mid(500, 12000));
    QString texto = QStringLiteral("previo");
    // Byte 27 is offset 26, where the alphabet starts again, hence "abc".
    ASSERT_TRUE(FF::booExtraerCadenadeFichero(origen, 27, 3, texto, false));
    EXPECT_EQ(texto, QStringLiteral("abc"));
    QString vacio;
    // With an empty destination the call supplies the file name through the argument, and a length
    // of 0 still creates the file. The test then deletes it.
    ASSERT_TRUE(FF::booExtraerCadenadeFichero(origen, 1, 0, vacio, true));
    EXPECT_TRUE(QFile::exists(vacio));
    EXPECT_EQ(QFileInfo(vacio).size(), 0);
    QFile::remove(vacio);
}

}  // namespace
