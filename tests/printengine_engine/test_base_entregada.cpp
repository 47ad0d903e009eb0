// The shipped rules database holds the print definition tables and the
// engine's messages in both languages.
#include "TestSupport.h"
#include "clsGesMSG.h"
#include "engine/ClsProcesadorImpresion.h"
#include "ui/MessageSink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printengine;

namespace {

// Runs the full set-up once per language on the shipped database, then looks up three message
// codes. An empty text counts as a failure, so a message translated in only one language is
// caught.
TEST(BaseEntregada, TheEngineSetsUpOnTheShippedRulesDatabase) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("_WMF"));
    auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
    for (const char* idioma : {"C", "E"}) {
        ClsProcesadorImpresion pi;
        // The empty document code loads all documents, so a faulty definition in any of them fails
        // the set-up.
        ASSERT_TRUE(pi.booIniciar(db, QString::fromLatin1(idioma), QString(), dir.filePath(QStringLiteral("_WMF")),
                                  QStringLiteral("KZMQ7311"), 1, 0, 0, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                  QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                  QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP")))
            << sink.summary().join(u'\n').toStdString();
        for (const char* codigo : {"IMPRIMIR", "ERROR_RANGO_IMPRESION", "PREVISUALIZACION"})
            EXPECT_FALSE(pi.objGesMensajes()->strMensaje(QString::fromLatin1(codigo)).isEmpty()) << codigo << idioma;
    }
    // Checked after both runs: neither language may show a message, even if the set-up succeeded.
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

}  // namespace
