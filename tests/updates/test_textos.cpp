// The texts of the update wizard and of the failed-search notice.
#include "TextosActualizacion.h"
#include "clsGesMsgDll.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

using namespace general;

// Checks the table returned by TextosActualizacion, then loads it into a clsGesMsgDll under three
// language settings. The table must hold codes 1 to 70 in order with both texts filled in, and
// seven sample codes are then read back through strMensaje.
TEST(TextosActualizacion, SetentaCodigosEnLosDosIdiomas) {
    qint32 n = 0;
    const TextoActualizacion* t = TextosActualizacion(n);
    ASSERT_EQ(n, 70);
    for (qint32 i = 0; i < n; ++i) {
        EXPECT_EQ(t[i].lngCodigo, i + 1);
        EXPECT_FALSE(QString::fromUtf8(t[i].strCastellano).isEmpty()) << i + 1;
        EXPECT_FALSE(QString::fromUtf8(t[i].strEuskera).isEmpty()) << i + 1;
    }
    const struct {
        qint32 codigo;
        const char* es;
        const char* eu;
    } casos[] = {
        {1, "Proceso de actualización de la aplicación", "Aplikazioaren egunerazpen prozesua"},
        {24, "Iniciando descarga", "Deskarga hasten"},
        {48, "No se pudo realizar la conexión a Internet", "Interneteko konexioa ezin izan da egin"},
        {54, "¿Desea cancelar el proceso de comprobación de la integridad del archivo?",
         "Fitxategiaren osotasuna egiaztatzeko prozesua utzi nahi duzu? "},
        {56, "Gestión de actualizaciones", "Egunerapenen kudeaketa"},
        {57, "Hacer copia de seguridad . . .", "Segurtasun kopia egin..."},
        {70, "&Aceptar", "&Onartu"},
    };
    // Only "E" gives the Basque text. "C" and the unlisted "X" must both give the Spanish one, so
    // an unknown language still shows a text and opens no box.
    for (const char* idioma : {"C", "E", "X"}) {
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        clsGesMsgDll m;
        m.strIdioma = QString::fromLatin1(idioma);
        CargarTextosActualizacion(m);
        EXPECT_EQ(sink.count(), 0);
        for (const auto& c : casos)
            EXPECT_EQ(m.strMensaje(c.codigo, QStringLiteral("?")),
                      QString::fromUtf8(QByteArray(idioma) == "E" ? c.eu : c.es))
                << idioma << c.codigo;
        // Code 71 is one past the table, so the caller's own text comes back with "$" in front.
        EXPECT_EQ(m.strMensaje(71, QStringLiteral("otro")), QStringLiteral("$otro"));
    }
}
