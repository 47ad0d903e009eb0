// The one reading of the date of signature typed in the print options,
// which the dialog, the filing run and the certificate run share.
#include <gtest/gtest.h>

#include "FechaFirma.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(FechaFirma, EveryWrittenFormOfOneDate) {
    for (const char16_t* texto : {u"05/03/2012", u"5/3/2012", u"05-03-2012", u"05.03.2012", u"05/03/12",
                                  u"05032012", u"050312", u" 05/03/2012 "})
        EXPECT_EQ(filing::datFechaFirma(QString::fromUtf16(texto)), QDate(2012, 3, 5))
            << QString::fromUtf16(texto).toStdString();
}

TEST(FechaFirma, TextsThatAreNoDate) {
    for (const char16_t* texto :
         {u"", u"   ", u"31/02/2012", u"29/02/2011", u"5/3", u"05/13/2012", u"abc", u"05/03/2012x"})
        EXPECT_FALSE(filing::datFechaFirma(QString::fromUtf16(texto)).isValid())
            << QString::fromUtf16(texto).toStdString();
    EXPECT_EQ(filing::datFechaFirma(u"29/02/2012"_s), QDate(2012, 2, 29));
}

}  // namespace
