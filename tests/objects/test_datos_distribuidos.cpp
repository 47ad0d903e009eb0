// The shipped rules database loads through both managers without a failure,
// and every property a connection maps is a property of a loaded kind.
#include "ObjectsFixture.h"

#include "TestSupport.h"
#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"

TEST(DatosDistribuidos, ShippedDefinitionsAndConnectionsLoad) {
    fixture::Cajas cajas;
    storage::clsInterfazAlmacDAO36 almacen;
    ASSERT_TRUE(almacen.booConectar(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true));
    objects::clsgestorObjetos g;
    ASSERT_TRUE(g.booCargarGestorObjetos(*almacen.Dtb(), u"OBJETOS"_s));
    storage::clsGestorConexSQL sql;
    ASSERT_TRUE(sql.booCargarConexiones(almacen));
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u" / "_s).toStdString();

    // Every mapped property has a memory type the row copy can treat.
    vb::Collection filas;
    ASSERT_TRUE(almacen.booRecuperarDatosSQL(u"SELECT DISTINCT OBJETO, PROPIEDAD FROM INTERFACES_BAS"_s, filas));
    for (const auto& e : filas.entries()) {
        const auto fila = e.value.asCollection();
        const QString tipo = g.strTipoMemoria(fila->Text(1), fila->Text(2));
        EXPECT_TRUE(QStringList({u"LNG"_s, u"CUR"_s, u"BOO"_s, u"STR"_s}).contains(tipo))
            << fila->Text(1).toStdString() << '.' << fila->Text(2).toStdString();
    }
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u" / "_s).toStdString();
}
