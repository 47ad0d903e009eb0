// Installation file completion from the program INI.
#include "InstalacionFixture.h"
#include "install/clsInstalacion.h"

namespace {

class ArchivosInstalacion : public InstalacionFixture {};

// The argument is passed by reference and rewritten, so each case checks both the returned path
// and what is left in the variable. Spaces are trimmed, letters upper-cased and a leading macro
// taken off: " ($APPPATH)\znv.ini " leaves "\ZNV.INI" and returns the program folder plus
// "/ZNV.INI".
TEST_F(ArchivosInstalacion, MacrosDeRuta) {
    // The third case has no separator after its macro and still gets one in the result. In the
    // fourth the macro is not at the start, so it stays as text and only the case of the letters
    // changes.
    struct Caso {
        QString entrada;
        QString resultado;
        QString argumento;  // the argument after the call
    } casos[] = {
        {QStringLiteral(" ($APPPATH)\\znv.ini "), programa + QStringLiteral("/ZNV.INI"), QStringLiteral("\\ZNV.INI")},
        {QStringLiteral("($syspath)\\A.DLL"), config.path() + QStringLiteral("/A.DLL"), QStringLiteral("\\A.DLL")},
        {QStringLiteral("($WINPATH)B.INI"), config.path() + QStringLiteral("/B.INI"), QStringLiteral("B.INI")},
        {QStringLiteral("X\\($APPPATH)\\c.ini"), QStringLiteral("X\\($APPPATH)\\C.INI"), QStringLiteral("X\\($APPPATH)\\C.INI")},
    };
    install::clsInstalacion instalacion;
    for (Caso& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        EXPECT_EQ(instalacion.strResolverFichero(c.entrada), c.resultado);
        EXPECT_EQ(c.entrada, c.argumento);
    }
    ASSERT_EQ(instalacion.colMacros().Count(), 3);
    EXPECT_EQ(instalacion.colMacros().KeyAt(1), QStringLiteral("($APPPATH)"));
}

// Refused and skipped files do not make the call fail: it returns true and the boxes alone tell of
// the refusals.
TEST_F(ArchivosInstalacion, CopiaSoloLoQueFaltaDondeSeLista) {
    Escribir(programa + QStringLiteral("/ZNVBARCODE.INI"), "nuevo");
    Escribir(programa + QStringLiteral("/OTRO.DLL"), "dll");
    // This older copy is already at a listed destination, so the different contents show whether
    // it was replaced.
    Escribir(config.path() + QStringLiteral("/OTRO.DLL"), "viejo");
    Escribir(fuera + QStringLiteral("/SECRETO.TXT"), "s");
    // Section 1 lists a good destination, one in a folder that does not exist, and an empty third
    // name that ends the list before the fourth. Section 2 has a destination that is already there
    // and one outside the program and configuration folders. Section 3 has its source outside
    // them.
    Escribir(programa + QStringLiteral("/TDQ73_2011.INI"),
             "[Configuracion]\r\nArchivosInstalacion=3\r\n"
             "[ArchivosInstalacion1]\r\nNombreOrigen=($APPPATH)\\ZNVBARCODE.INI\r\n"
             "NombreDestino1=($SYSPATH)\\ZNVBARCODE.INI\r\nNombreDestino2=($WINPATH)\\COPIA\\ZNVBARCODE.INI\r\n"
             "NombreDestino3=\r\nNombreDestino4=($APPPATH)\\NO_SE_LEE.INI\r\n"
             "[ArchivosInstalacion2]\r\nNombreOrigen=($APPPATH)\\OTRO.DLL\r\nNombreDestino1=($WINPATH)\\OTRO.DLL\r\n"
             "NombreDestino2=" + fuera.toUtf8() + "/OTRO.DLL\r\n"
             "[ArchivosInstalacion3]\r\nNombreOrigen=" + fuera.toUtf8() + "/SECRETO.TXT\r\nNombreDestino1=($APPPATH)\\S.TXT\r\n");
    install::clsInstalacion instalacion;
    EXPECT_TRUE(instalacion.booCompletarInstalacion(programa, QStringLiteral("TDQ73_2011.INI")));
    EXPECT_EQ(Leer(config.path() + QStringLiteral("/ZNVBARCODE.INI")), QByteArray("nuevo"));
    EXPECT_FALSE(Existe(config.path() + QStringLiteral("/COPIA")));  // missing folder: silent
    EXPECT_FALSE(Existe(programa + QStringLiteral("/NO_SE_LEE.INI")));
    EXPECT_EQ(Leer(config.path() + QStringLiteral("/OTRO.DLL")), QByteArray("viejo"));  // never overwritten
    EXPECT_FALSE(Existe(fuera + QStringLiteral("/OTRO.DLL")));
    EXPECT_FALSE(Existe(programa + QStringLiteral("/S.TXT")));
    // One box is for the outside destination of section 2 and one for the outside source of
    // section 3; the missing COPIA folder adds none.
    ASSERT_EQ(sink.count(), 2);
    for (const ui::MessageBox& caja : sink.boxes()) {
        EXPECT_EQ(caja.shownTitle(), QStringLiteral("Completar Instalación"));
        EXPECT_TRUE(caja.text.startsWith(QStringLiteral("Archivo de instalación rechazado")));
    }
    // The boxes come in section order and show the resolved path, which is why the folder is
    // compared in upper case.
    EXPECT_TRUE(sink.boxes()[0].text.endsWith(fuera.toUpper() + QStringLiteral("/OTRO.DLL")));
    EXPECT_TRUE(sink.boxes()[1].text.endsWith(fuera.toUpper() + QStringLiteral("/SECRETO.TXT")));
}

TEST_F(ArchivosInstalacion, CuentaNoNumericaOSinIni) {
    install::clsInstalacion instalacion;
    // A missing INI counts as nothing to complete: success and no box.
    EXPECT_TRUE(instalacion.booCompletarInstalacion(programa, QStringLiteral("NO_EXISTE.INI")));
    EXPECT_EQ(sink.count(), 0);
    // The first count is no number; the second is one, but is refused in the same way instead of
    // being looped over.
    for (const QByteArray& cuenta : {QByteArray("dos"), QByteArray("1000000000")}) {
        sink.clear();
        // The INI names itself as the source, so section 1 could be copied as it stands. That the
        // copy is absent shows that a bad count stops the work before the first section.
        Escribir(programa + QStringLiteral("/T.INI"),
                 "[Configuracion]\r\nArchivosInstalacion=" + cuenta +
                     "\r\n[ArchivosInstalacion1]\r\nNombreOrigen=($APPPATH)\\T.INI\r\nNombreDestino1=($SYSPATH)\\T.INI\r\n");
        EXPECT_FALSE(instalacion.booCompletarInstalacion(programa, QStringLiteral("T.INI")));
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Completar Instalación"));
        EXPECT_FALSE(Existe(config.path() + QStringLiteral("/T.INI")));
    }
}

}  // namespace
