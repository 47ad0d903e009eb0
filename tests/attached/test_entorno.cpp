// Start-up and release of the component's managers.
#include "Entorno.h"
#include "EntornoQtGTest.h"
#include "clsGestorMensajes.h"
#include "clsGestorPeriodos.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsRequerimiento.h"
#include "engine/ClsProcesadorImpresion.h"

namespace attachedtest {
namespace P = attached::PRINCIPAL;

using EntornoInicio = Entorno;

// With both database paths set, start-up has to leave the seven managers set, no message shown and
// the document's period lists filled. The False given as first argument reaches the print engine
// as revision 0; the next test passes true and gets 1.
TEST_F(EntornoInicio, ConLasDosBasesCargaTodosLosGestoresYLasListas) {
    attached::clsRequerimiento doc;
    doc.strBDProgramaAyuda(reglas_);
    doc.strBDEscrituraPA(usuario_);
    ASSERT_TRUE(P::booInicializarEntorno(false, QStringLiteral("REQ"), QStringLiteral("C"), doc))
        << cajas().join(u'\n').toStdString();
    EXPECT_EQ(sink_.count(), 0) << cajas().join(u'\n').toStdString();
    ASSERT_TRUE(P::objBDEscritura && P::objBDLectura && P::objGestorMensajes && P::objGestorPantallas &&
                P::objGestorObjetos && P::objGestorConexiones && P::objProcesadorImpresion);
    EXPECT_EQ(P::objProcesadorImpresion->lngAppRevision(), 0);
    EXPECT_EQ(P::objProcesadorImpresion->strCodigoAplicacion(), QStringLiteral("DA11"));
    EXPECT_FALSE(P::objProcesadorImpresion->booDesarrollo());
    // The five concepts depend on the rules database: without strBDProgramaAyuda the same
    // collection stays empty, as the test without rules checks.
    EXPECT_EQ(doc.objPeriodo()->colConceptos().Count(), 5);
    EXPECT_EQ(doc.objPeriodo()->strDescripcionOrgano(QStringLiteral("E")),
              QStringLiteral("Zuzeneko Zergak Kudeatzeko Zerbitzua"));
    EXPECT_EQ(P::objGestorMensajes->strMensaje(QStringLiteral("CLS"), 3, QStringLiteral("C")),
              QStringLiteral("Contestación a requerimiento"));

    // One call must reset all seven pointers. The call after it runs with them already null, so
    // the release has to cope with managers that are gone.
    P::LiberarGestores();
    EXPECT_FALSE(P::objBDEscritura || P::objBDLectura || P::objGestorMensajes || P::objGestorPantallas ||
                 P::objGestorObjetos || P::objGestorConexiones || P::objProcesadorImpresion);
    P::LiberarGestores();  // a second release is harmless
}

TEST_F(EntornoInicio, ConElIndicadorDePruebasElMotorRecibeLaRevisionUno) {
    attached::clsRequerimiento doc;
    doc.strBDProgramaAyuda(reglas_);
    doc.strBDEscrituraPA(usuario_);
    ASSERT_TRUE(P::booInicializarEntorno(true, QStringLiteral("REQ"), QStringLiteral("C"), doc));
    EXPECT_EQ(P::objProcesadorImpresion->lngAppRevision(), 1);
    EXPECT_TRUE(P::objProcesadorImpresion->booDesarrollo());
}

// A false result does not mean that nothing was loaded. Here the print engine exists although
// start-up failed, and the one message shown is the missing parameter's.
TEST_F(EntornoInicio, SinBaseDeReglasAvisaYFallaAunqueTodoLoDemasCargue) {
    attached::clsRequerimiento doc;
    doc.strBDEscrituraPA(usuario_);
    EXPECT_FALSE(P::booInicializarEntorno(false, QStringLiteral("REQ"), QStringLiteral("C"), doc));
    ASSERT_EQ(sink_.count(), 1);
    EXPECT_EQ(sink_.last().text, QStringLiteral("Falta pasar el parámetro de la base de datos"));
    EXPECT_EQ(sink_.last().icon, ui::Icon::None);
    EXPECT_TRUE(P::objProcesadorImpresion);
    EXPECT_EQ(doc.objPeriodo()->colConceptos().Count(), 0);
}

// The folder of the writing database does not exist, so opening it fails. The reading object has
// been created by then but holds no database, and neither the message manager nor the print engine
// is made.
TEST_F(EntornoInicio, UnaBaseDeEscrituraQueNoAbreDetieneLaCargaDeGestores) {
    attached::clsRequerimiento doc;
    doc.strBDProgramaAyuda(reglas_);
    doc.strBDEscrituraPA(trabajo_ + QStringLiteral("/no/existe/TDQ73W11.MDB"));
    // Both answers are queued before the call, because the retry questions come up while it runs.
    sink_.answer(ui::Answer::Cancel);  // the storage interface offers to retry
    sink_.answer(ui::Answer::Cancel);
    EXPECT_FALSE(P::booInicializarEntorno(false, QStringLiteral("REQ"), QStringLiteral("C"), doc));
    EXPECT_TRUE(P::objBDLectura);
    EXPECT_FALSE(P::objBDLectura->Dtb());
    EXPECT_FALSE(P::objGestorMensajes);
    EXPECT_FALSE(P::objProcesadorImpresion);
}

}  // namespace attachedtest
