// The marks of imported identifiers, read from the file the parameter file names.
#include "clsGestorMarImpMI.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void escribir(const QString& ruta, const QByteArray& b) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

TEST(MarcasImportacion, FicheroEnCualquierCasoYConLineasEnBlanco) {
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    QTemporaryDir dir;
    const QString par = dir.filePath("ZNVPAR.TXT");
    const QString marcas = dir.filePath("ZNVMAR.TXT");
    escribir(marcas, "  a1234567z \r\n\r\n   \r\nB7654321X\r\nb7654321x\r\n\tC1\r\n\xD1" "9\r\nultima sin fin");
    escribir(par, ("[Parametros]\r\nZNV=S\r\n[znv]\r\nficheromarcasimportacion = " + marcas + " \r\n").toUtf8());
    general::clsGestorMarImpMI m;
    ASSERT_TRUE(m.booCargarFicheroMarcas(par));
    struct Caso {
        const char* id;
        bool marcado;
    };
    const Caso casos[] = {{"A1234567Z", true},   {" a1234567z ", true}, {"b7654321x", true}, {"", false},
                          {"C1", false},         {"\tC1", true},        {"ñ9", true},        {"ULTIMA SIN FIN", true},
                          {"Z0000000Z", false}};
    for (const auto& c : casos) EXPECT_EQ(m.booMarcado(c.id), c.marcado) << c.id;
    EXPECT_EQ(cajas.count(), 0);

    // A second load replaces the set; no marks file named gives an empty set.
    escribir(par, "[ZNV]\r\nFicheroMarcasImportacion=\r\n");
    EXPECT_TRUE(m.booCargarFicheroMarcas(par));
    EXPECT_FALSE(m.booMarcado("A1234567Z"));
    EXPECT_TRUE(m.booCargarFicheroMarcas(dir.filePath("no-hay-parametros.txt")));

    // A named file that cannot be read: its box, False, and the set is empty.
    m.AgregarIdentificador("x1");
    escribir(par, ("[ZNV]\r\nFicheroMarcasImportacion=" + dir.filePath("falta.txt") + "\r\n").toUtf8());
    EXPECT_FALSE(m.booCargarFicheroMarcas(par));
    ASSERT_EQ(cajas.count(), 1);
    EXPECT_EQ(cajas.last().text, "No se puede acceder al fichero '" + dir.filePath("falta.txt") + "'.");
    EXPECT_FALSE(m.booMarcado("X1"));
}

// The marks file may lie in a folder of any length and script: its path is
// read whole from the parameter file, as the main program writes it.
TEST(MarcasImportacion, MarksFileInALongFolderOfAnyScript) {
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    QTemporaryDir dir;
    const QString carpeta =
        dir.filePath(QString(200, u'm') + QStringLiteral("/Дмитрий/") + QString(100, u'n'));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString marcas = carpeta + QStringLiteral("/ZNVMAR.TXT");
    escribir(marcas, "A1234567Z\r\n");
    const QString par = dir.filePath("ZNVPAR.TXT");
    platform::IniFile::write(par, "ZNV", "FicheroMarcasImportacion", marcas);
    general::clsGestorMarImpMI m;
    EXPECT_TRUE(m.booCargarFicheroMarcas(par));
    EXPECT_TRUE(m.booMarcado("A1234567Z"));
    EXPECT_EQ(cajas.count(), 0);
}

}  // namespace
