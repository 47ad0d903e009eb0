// The two lists of the main program (withholders LST01_ITEM, payees
// LST02_ITEM) set up from the built rules database and loaded from a copy of
// the built user database: every definition row names a column of the
// list's query, and the rows come back with their key columns.
#include "TestSupport.h"
#include "controls/ctrlLista.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

namespace {

QApplication& aplicacion() {
    static int argc = 1;
    static char nombre[] = "rules_tests";
    static char* argv[] = {nombre, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

struct CasoLista {
    const char* nombre;
    const char* condicion;  // the host's row condition, "" for none
    int filas;
    const char* columnaClave;
    const char* valorClave;
};

}  // namespace

TEST(Consistencia, TheProgramsTwoListsSetUpAndRunTheirQueries) {
    aplicacion();
    testsupport::TempConfig config;
    const QString usuario = testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), config.path());
    auto escritura = jet::Database::open(usuario);
    escritura->executeScript(QStringLiteral(
        "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001','TALLERES ALFA'), ('B20000002','BETA SL'),"
        " ('12345678Z','PEREZ ANA'), ('87654321X','RUIZ LUIS');"
        "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('B20000001', 2011), ('B20000002', 2011);"
        "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, SUBCLAVE) VALUES"
        " ('B20000001','12345678Z','0',1,'A',0), ('B20000001','87654321X','0',2,'G',1),"
        " ('B20000002','12345678Z','0',3,'A',0);"));
    auto lectura = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);

    const CasoLista casos[] = {
        {"LST01_ITEM", "", 2, "C010_NIF", "B20000002"},  // name order: BETA before TALLERES
        {"LST02_ITEM", "NIF_RET = ?", 2, "NIF", "12345678Z"},
    };
    for (const CasoLista& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* idioma : {"C", "E"}) {
            ui::RecordingSink sink;
            ui::ScopedSink scoped(sink);
            QWidget form;
            auto* l = new controls::ctrlLista(&form);
            l->FicheroINI(config.file(QStringLiteral("TDQ73_2011.INI")));
            l->objFormulario(&form);
            l->Idioma(QString::fromLatin1(idioma));
            l->BDRead(lectura);
            l->BDWrite(escritura);
            l->FilasPagina(18);
            l->ConfigurarLista(QString::fromLatin1(c.nombre));
            ASSERT_TRUE(l->Definicion()) << sink.summary().join(u'\n').toStdString();
            if (*c.condicion) {
                l->strSQLWhere(QString::fromLatin1(c.condicion));
                l->setParametrosWhere({vb::Variant(QStringLiteral("B20000001"))});
            }
            l->CargarDatos(true, true);
            EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
            EXPECT_EQ(l->lngNumRegistros(), c.filas);
            ASSERT_TRUE(l->colElementoSeleccionado());
            EXPECT_EQ(l->colElementoSeleccionado()->Text(QString::fromLatin1(c.columnaClave)),
                      QString::fromLatin1(c.valorClave));
            // Every shown column has a heading in the language.
            const QTreeWidgetItem* cabecera = l->lsvLista()->headerItem();
            for (int i = 0; i < l->lsvLista()->columnCount(); ++i)
                if (l->lsvLista()->columnWidth(i) > 0) {
                    EXPECT_FALSE(cabecera->text(i).trimmed().isEmpty()) << i;
                }
        }
    }
}
