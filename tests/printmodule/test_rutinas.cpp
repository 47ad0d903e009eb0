// The small shared routines of the print module.
#include "Entorno.h"
#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "clsReferencia.h"
#include "clsValidacionesQ73.h"
#include "ui/MessageSink.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using printmodule::clsValidacionesQ73;

TEST(Rutinas, WordCount) {
    const std::pair<QString, int> casos[] = {
        {u""_s, 0},
        {u"GARCIA LOPEZ, JUAN"_s, 3},
        {u"UNO    DOS,,TRES"_s, 3},
        {u"SINBLANCOS"_s, 1},
        {u" , "_s, 0},
    };
    for (const auto& [texto, n] : casos) EXPECT_EQ(clsValidacionesQ73::intNumeroPalabras(texto), n) << texto.toStdString();
}

TEST(Rutinas, ParentFolder) {
    const std::pair<QString, QString> casos[] = {
        {u"/opt/tdq/MODIMP"_s, u"/opt/tdq"_s},
        {u"/opt/tdq/MODIMP/"_s, u"/opt/tdq"_s},
        {u"C:\\DESA\\MODIMP\\"_s, u"C:\\DESA"_s},
        {u"MODIMP"_s, u""_s},
        {u"/MODIMP"_s, u""_s},
    };
    for (const auto& [ruta, padre] : casos)
        EXPECT_EQ(printmodule::ZNG_FIC::strCarpetaSuperior(ruta), padre) << ruta.toStdString();
}

TEST(Rutinas, AmountTextForCaps) {
    qint32 decimales = 2;
    EXPECT_EQ(printmodule::FuncionesEspecialesObjetos::strConvertirValorFIC(u" importe "_s, u"123450"_s), u"1234.50"_s);
    EXPECT_EQ(printmodule::FuncionesEspecialesObjetos::strConvertirValorFIC(u"TEXTO"_s, u"123450"_s), u"123450"_s);
    EXPECT_EQ(printmodule::FCC::curTextoPunto_MEM(u"+00000001234.50"_s, decimales), vb::Currency::parse(u"1234.5"_s));
}

TEST(Rutinas, CopyAndAppend) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QString origen = dir.filePath(u"origen.txt"_s), destino = dir.filePath(u"destino.txt"_s);
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc\r\n");
    f.close();
    // Equal paths copy nothing and answer True.
    EXPECT_TRUE(printmodule::Principal::booRealizarCopia(origen, origen));
    EXPECT_EQ(testsupport::readAll(origen), QByteArray("abc\r\n"));
    // The source's text without its final line break, appended as one line.
    EXPECT_TRUE(printmodule::Principal::booAgregarContenidoFichero(origen, destino));
    EXPECT_TRUE(printmodule::Principal::booAgregarRegistro(destino, u"def"_s));
    EXPECT_EQ(testsupport::readAll(destino), QByteArray("abc\r\ndef\r\n"));
    // A source of fewer than two characters is a failure with its box.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("a");
    f.close();
    EXPECT_FALSE(printmodule::Principal::booAgregarContenidoFichero(origen, destino));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Agregar Fichero"_s);
}

TEST(Rutinas, SealShape) {
    printmodule::clsReferencia r;
    const QRegularExpression forma(u"^ZNV [A-V0-9]{9}$"_s);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(forma.match(r.strValor()).hasMatch());
    r.strPrefijo(u"AB"_s);
    r.intLongitud(10);  // refused: not above 10
    EXPECT_EQ(r.strValor().size(), 13);
    EXPECT_TRUE(r.strValor().startsWith(u"AB  "_s));
    // A generator that always draws 0: even draws give "9" minus n modulo 10.
    r.Aleatorio = [] { return 0.0; };
    const QString s = r.strValor();
    EXPECT_EQ(s.mid(10), u"999"_s);
}
