// The validation state: gated reads, the re-analysis rule and the error box.
#include <gtest/gtest.h>

#include "Printers.h"
#include "clsValidacion.h"
#include "ui/MessageSink.h"

using validators::clsValidacion;

namespace {
// Writes a value and, when it is new, "analyses" it as a validator would.
void escribirYAnalizar(clsValidacion& v, const QString& valor, bool formato, bool valorOk, qint16 error = 0) {
    v.strValor(valor);
    // An empty value is not started and a repeated one is not changed, so neither is analysed
    // again.
    if (v.booValor_Iniciado() && v.booValor_Cambiado()) {
        // The code is written before the flags because a True value flag clears it. An error
        // therefore lasts only when valorOk is False.
        if (error) v.intError(error);
        v.booFormato_Correcto(formato);
        v.booValor_Correcto(valorOk);
        // Ends the analysis. Without it, writing the same value again would throw the results
        // away.
        v.booValor_Cambiado(false);
    }
}
}  // namespace

TEST(Validacion, NewObjectReadsEmpty) {
    clsValidacion v;
    EXPECT_EQ(v.strValor(), QString());
    EXPECT_FALSE(v.booValor_Iniciado());
    EXPECT_FALSE(v.booValor_Cambiado());
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_FALSE(v.booValor_Correcto());
    EXPECT_FALSE(v.booProvincia_Correcto());
    EXPECT_EQ(v.intError(), 0);
}

TEST(Validacion, SameValueTwiceKeepsTheAnalysis) {
    clsValidacion v;
    escribirYAnalizar(v, u"12"_s, true, false, 7);
    ASSERT_EQ(v.intError(), 7);
    v.strValor(u"12"_s);
    EXPECT_FALSE(v.booValor_Cambiado());
    EXPECT_TRUE(v.booFormato_Correcto());
    EXPECT_EQ(v.intError(), 7);
}

TEST(Validacion, MarkedChangedSameValueResets) {
    clsValidacion v;
    escribirYAnalizar(v, u"12"_s, true, true);
    v.intError(3);
    // Marking the value as changed forces a reset even when the same text is written again, which
    // otherwise keeps the analysis.
    v.booValor_Cambiado(true);
    v.strValor(u"12"_s);
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_FALSE(v.booValor_Correcto());
    EXPECT_EQ(v.intError(), 0);
    EXPECT_TRUE(v.booValor_Cambiado());
}

TEST(Validacion, EmptyValueAfterAnalysisGatesEveryRead) {
    clsValidacion v;
    escribirYAnalizar(v, u"12"_s, true, true);
    // Set to True first, so the False read below comes from the empty value and not from a flag
    // that was never set.
    v.booProvincia_Correcto(true);
    v.strValor(QString());
    EXPECT_FALSE(v.booValor_Iniciado());
    EXPECT_EQ(v.strValor(), QString());
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_FALSE(v.booValor_Correcto());
    EXPECT_FALSE(v.booProvincia_Correcto());
    EXPECT_FALSE(v.booValor_Cambiado());  // kept from the analysis
    v.intError(9);
    v.strValor(QString());
    EXPECT_EQ(v.intError(), 0);  // each empty write clears the code
}

TEST(Validacion, FlagInvariants) {
    clsValidacion v;
    v.strValor(u"a"_s);
    // The value flag reads False while the stored format flag is False.
    v.booValor_Correcto(true);
    // The order matters: this write also clears the stored value flag, so a later True format does
    // not bring it back.
    v.booFormato_Correcto(false);
    EXPECT_FALSE(v.booValor_Correcto());
    v.booFormato_Correcto(true);
    EXPECT_FALSE(v.booValor_Correcto()) << "False format also cleared the value flag";

    // Writing False leaves the code alone, and writing True to the value flag clears it. The
    // province flag clears it in the same way further down.
    v.intError(5);
    v.booValor_Correcto(false);
    EXPECT_EQ(v.intError(), 5);
    v.booValor_Correcto(true);
    EXPECT_EQ(v.intError(), 0);

    v.intError(5);
    v.booFormato_Correcto(false);
    EXPECT_EQ(v.intError(), 5);
    v.booProvincia_Correcto(true);
    EXPECT_EQ(v.intError(), 0);
}

TEST(Validacion, ValuesCompareExactly) {
    clsValidacion v;
    escribirYAnalizar(v, u"a"_s, true, true);
    // The case differs, so this is a new value: the old flags go and a new analysis is due.
    v.strValor(u"A"_s);
    EXPECT_TRUE(v.booValor_Cambiado());
    EXPECT_FALSE(v.booFormato_Correcto());
    EXPECT_EQ(v.strValor(), u"A"_s);
}

TEST(Validacion, ErrorBoxText) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    // Called on the class, with no object. The name passed becomes the title, and the text is the
    // error number in brackets followed by its standard description.
    clsValidacion::MostrarError(u"Let_strValor"_s, vb::Error(13));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Let_strValor"_s);
    EXPECT_EQ(sink.last().text, u"[13]:"_s + vb::Error::standardDescription(13));
}
