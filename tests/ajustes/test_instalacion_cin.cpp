// Installation packages: install once per stamp, entries only inside their
// folder, a bad package leaves the installed files alone.
#include "clsInstalacionCIN.h"
#include "TestSupport.h"
#include "ZNG_FINI.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>

using namespace general;

namespace {

// A zip made by another tool: members (name, content) as given.
void hacerZip(const QString& ruta, const std::vector<std::pair<QString, QByteArray>>& miembros) {
    // The script grows by one writestr line for each member. With "-c", sys.argv[1] is the zip
    // path, so member 0 uses arguments 2 and 3 and member 1 uses 4 and 5. The contents travel as
    // hex because a process argument cannot hold a zero byte, and the names are written as given,
    // even those with "..".
    QString script = QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n");
    // The empty second argument keeps the place of the script, which is filled in once all its
    // lines are known.
    QStringList args{QStringLiteral("-c"), QString(), ruta};
    for (size_t i = 0; i < miembros.size(); ++i) {
        script += QStringLiteral("z.writestr(sys.argv[%1], bytes.fromhex(sys.argv[%2]))\n").arg(2 + 2 * i).arg(3 + 2 * i);
        args << miembros[i].first << QString::fromLatin1(miembros[i].second.toHex());
    }
    script += QStringLiteral("z.close()\n");
    args[1] = script;
    QProcess p;
    p.start(QStringLiteral("python3"), args);
    // -1 waits without a time limit, and the call returns false if python3 cannot be started. A
    // failed ASSERT leaves this helper alone, so the calling test goes on without its zip.
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The marker keeps a missing file apart from an empty one and shows up plainly in a failed
// comparison.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void escribir(const QString& ruta, const QByteArray& datos) {
    // QFile does not create missing folders, and the tests write to nested paths such as
    // img/a/logo.png.
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// A package and the folder beside it with the same base name, which is where it installs when no
// other target is given. Each Paquete has its own temporary folder, so two of them in one test do
// not mix.
struct Paquete {
    QTemporaryDir dir;
    QString cin = dir.filePath("_HTML.CIN");
    QString inst = dir.filePath("_HTML");
    // A00000.DAT is the index: each line gives a member, the name to install it under and a
    // subfolder. A00002.DAT therefore ends up as temas/uno/pag.htm, with the backslash read as a
    // folder separator; the portada line has a blank subfolder and goes to the root. The blank
    // line between them is skipped.
    void bueno() {
        hacerZip(cin, {{"A00000.DAT", "A00001.DAT | portada.htm | \r\n\r\nA00002.DAT | pag.htm | temas\\uno\r\n"},
                       {"A00001.DAT", "<portada>"},
                       {"A00002.DAT", "<pagina>"}});
    }
};

}  // namespace

TEST(InstalacionCIN, InstalaUnaVezPorSelloYReinstalaAlCambiar) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Paquete p;
    p.bueno();
    clsInstalacionCIN c;
    EXPECT_FALSE(clsInstalacionCIN::booPaqueteInstalado(p.cin));
    c.GestionarArchivoCIN(p.cin);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join("\n").toStdString();
    EXPECT_EQ(leer(p.inst + "/portada.htm"), "<portada>");
    EXPECT_EQ(leer(p.inst + "/temas/uno/pag.htm"), "<pagina>");
    // The stamp of the installed package is kept in an INI beside it, under the same base name.
    // The package counts as installed while that stamp agrees with the file.
    const QString hash =
        ZNG_FINI::strLeerValorIni(vb::Variant(p.dir.filePath("_HTML.ini")), "CIN", "HASH", QString());
    EXPECT_EQ(hash, clsInstalacionCIN::strHashArchivo(p.cin));
    // The stamp is a date, a time and the size padded to 12 digits, joined by dashes: 8 + 1 + 6 +
    // 1 + 12 = 28 characters.
    EXPECT_EQ(hash.size(), 28);
    EXPECT_TRUE(hash.endsWith("-" + QString::number(QFileInfo(p.cin).size()).rightJustified(12, '0')));

    // Same stamp: nothing is touched.
    escribir(p.inst + "/portada.htm", "cambiado");
    EXPECT_TRUE(c.booInstalarPaquete_CIN(p.cin));
    EXPECT_EQ(leer(p.inst + "/portada.htm"), "cambiado");

    // A new modification time installs again from scratch.
    escribir(p.inst + "/sobrante.txt", "x");
    QFile f(p.cin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The contents and the size stay the same and the time goes back one hour, so a package with
    // an older date is installed again too. setFileTime needs the file to be open.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_TRUE(c.booInstalarPaquete_CIN(p.cin));
    EXPECT_EQ(leer(p.inst + "/portada.htm"), "<portada>");
    EXPECT_FALSE(QFile::exists(p.inst + "/sobrante.txt"));
}

// The help package "_HTML.CIN" replaces the pages of "_html", the folder the
// help window reads, and makes no second folder beside it; with both
// spellings present it cannot tell which one is meant and touches neither.
TEST(InstalacionCIN, ElPaqueteDeAyudaSustituyeLasPaginasQueLeeLaVentanaDeAyuda) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Paquete p;
    p.bueno();
    const QString html = p.dir.filePath("_html");
    escribir(html + "/portada.htm", "<vieja>");
    escribir(html + "/sobrante.htm", "x");
    // No target is given here, so the folder is found from the package name without regard to
    // case, and the existing "_html" keeps its spelling.
    EXPECT_TRUE(clsInstalacionCIN().booInstalarPaquete_CIN(p.cin));
    EXPECT_EQ(sink.count(), 0) << sink.summary().join("\n").toStdString();
    EXPECT_EQ(leer(html + "/portada.htm"), "<portada>");
    EXPECT_EQ(leer(html + "/temas/uno/pag.htm"), "<pagina>");
    EXPECT_FALSE(QFile::exists(html + "/sobrante.htm"));
    // This needs a file system that tells upper from lower case; on another one, "_HTML" and
    // "_html" would be the same folder.
    EXPECT_FALSE(QFileInfo::exists(p.inst));

    Paquete q;
    q.bueno();
    escribir(q.dir.filePath("_html/portada.htm"), "<minusculas>");
    escribir(q.inst + "/portada.htm", "<mayusculas>");
    // The refusal comes before anything is replaced, so both pages keep their own text.
    EXPECT_FALSE(clsInstalacionCIN().booInstalarPaquete_CIN(q.cin));
    EXPECT_EQ(leer(q.dir.filePath("_html/portada.htm")), "<minusculas>");
    EXPECT_EQ(leer(q.inst + "/portada.htm"), "<mayusculas>");
    EXPECT_EQ(sink.last().text, "No se pudo instalar correctamente el paquete '" + q.cin + "'.");
}

// The help pages are read from "_html": a package named "_HTML.CIN" lands
// there whatever spelling its old pages had, and is recorded as installed
// only once it is there.
TEST(InstalacionCIN, ElPaqueteLlegaALaCarpetaQueNombraQuienLaLee) {
    struct Caso {
        const char* nombre;
        const char* anterior;  // folder of old pages beside the package, or none
    };
    for (const Caso& c : {Caso{"sin páginas", nullptr}, Caso{"páginas en _html", "_html"},
                          Caso{"páginas en _HTML", "_HTML"}}) {
        SCOPED_TRACE(c.nombre);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        Paquete p;
        p.bueno();
        const QString html = p.dir.filePath("_html");
        if (c.anterior) escribir(p.dir.filePath(QString::fromLatin1(c.anterior)) + "/sobrante.htm", "x");
        // The second argument names the target folder, and its spelling wins over the package's
        // own.
        clsInstalacionCIN().GestionarArchivoCIN(p.cin, html);
        EXPECT_EQ(sink.count(), 0) << sink.summary().join("\n").toStdString();
        EXPECT_EQ(leer(html + "/portada.htm"), "<portada>");
        EXPECT_EQ(leer(html + "/temas/uno/pag.htm"), "<pagina>");
        EXPECT_FALSE(QFileInfo::exists(html + "/sobrante.htm"));
        // The exact list proves both points at once: old pages in "_HTML" do not stay behind, and
        // the result is spelled "_html".
        EXPECT_EQ(QDir(p.dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"_html"});
        EXPECT_TRUE(clsInstalacionCIN::booPaqueteInstalado(p.cin));
        // Installed: a second start touches nothing.
        escribir(html + "/portada.htm", "sin tocar");
        // The stamp was recorded by the first call, so this one must leave the edited page as it
        // is.
        clsInstalacionCIN().GestionarArchivoCIN(p.cin, html);
        EXPECT_EQ(leer(html + "/portada.htm"), "sin tocar");
    }
}

// With "_html" and "_HTML" both present the package cannot tell which one
// it replaces: the refusal names both, touches neither and records nothing.
TEST(InstalacionCIN, DosCarpetasQueSoloDifierenEnMayusculasSeNombranAlRehusar) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Paquete p;
    p.bueno();
    const QString html = p.dir.filePath("_html");
    escribir(html + "/portada.htm", "<minusculas>");
    escribir(p.inst + "/portada.htm", "<mayusculas>");
    EXPECT_FALSE(clsInstalacionCIN().booInstalarPaquete_CIN(p.cin, html));
    EXPECT_EQ(leer(html + "/portada.htm"), "<minusculas>");
    EXPECT_EQ(leer(p.inst + "/portada.htm"), "<mayusculas>");
    EXPECT_FALSE(clsInstalacionCIN::booPaqueteInstalado(p.cin));
    QStringList textos;
    // All the boxes are compared, in order: first the cause with both folder names, then the
    // general failure.
    for (const ui::MessageBox& b : sink.boxes()) textos << b.text;
    EXPECT_EQ(textos,
              (QStringList{"No se puede instalar en '" + html + "': existen las carpetas '" + p.inst + "' y '" + html +
                               "', cuyos nombres solo difieren en mayúsculas y minúsculas, y no se sabe cuál "
                               "sustituir.",
                           "No se pudo instalar correctamente el paquete '" + p.cin + "'."}))
        << sink.summary().join("\n").toStdString();
}

// The control file must hold the HASH key; a file with other sections is treated like no file at
// all.
TEST(InstalacionCIN, ControlSinClaveCuentaComoNoInstalado) {
    Paquete p;
    p.bueno();
    EXPECT_FALSE(clsInstalacionCIN::booPaqueteInstalado(p.cin));
    escribir(p.dir.filePath("_HTML.ini"), "[OTRA]\r\nHASH=x\r\n");
    EXPECT_FALSE(clsInstalacionCIN::booPaqueteInstalado(p.cin));
    // A package that does not exist still has a stamp, with a fixed date and size zero, so asking
    // for it does not fail.
    EXPECT_EQ(clsInstalacionCIN::strHashArchivo(p.dir.filePath("no.CIN")), "20000101-000000-000000000000");
}

TEST(InstalacionCIN, PaquetesHostilesSeRechazanSinTocarLoInstalado) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<QString, QByteArray>> miembros;
    };
    // The rows try each place a path can come from: the installed name, the subfolder, the member
    // name in the index and the names inside the zip. The last row has no A00000.DAT and so
    // nothing that says where its member goes.
    const std::vector<Caso> casos = {
        {"nombre que sube", {{"A00000.DAT", "A00001.DAT | ../fuera.htm | \r\n"}, {"A00001.DAT", "mal"}}},
        {"subruta que sube", {{"A00000.DAT", "A00001.DAT | fuera.htm | ..\\..\r\n"}, {"A00001.DAT", "mal"}}},
        {"subruta absoluta", {{"A00000.DAT", "A00001.DAT | fuera.htm | /tmp\r\n"}, {"A00001.DAT", "mal"}}},
        {"alias que sube", {{"A00000.DAT", "../A00001.DAT | fuera.htm | \r\n"}, {"A00001.DAT", "mal"}}},
        {"miembro del zip que sube", {{"A00000.DAT", ""}, {"../fuera.htm", "mal"}}},
        {"miembro absoluto", {{"A00000.DAT", ""}, {"/tmp/fuera_cin.htm", "mal"}}},
        {"sin indice", {{"A00001.DAT", "mal"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        Paquete p;
        // A page already installed shows that the refusal comes before the old folder is replaced.
        escribir(p.inst + "/portada.htm", "instalada");
        hacerZip(p.cin, c.miembros);
        EXPECT_FALSE(clsInstalacionCIN().booInstalarPaquete_CIN(p.cin));
        // At least two boxes: the particular cause, whose text is not checked here, and then the
        // general failure as the last one.
        ASSERT_GE(sink.count(), 2);
        EXPECT_EQ(sink.last().text, "No se pudo instalar correctamente el paquete '" + p.cin + "'.");
        EXPECT_EQ(leer(p.inst + "/portada.htm"), "instalada");
        // These are the places where the files would land. From _HTML, "../fuera.htm" is this
        // path; "/tmp" as a subfolder gives /tmp/fuera.htm, as does "..\.." when the temporary
        // folder sits directly in /tmp.
        EXPECT_FALSE(QFile::exists(p.dir.filePath("fuera.htm")));
        EXPECT_FALSE(QFile::exists("/tmp/fuera.htm"));
        EXPECT_FALSE(QFile::exists("/tmp/fuera_cin.htm"));
        EXPECT_FALSE(clsInstalacionCIN::booPaqueteInstalado(p.cin));
    }
}

TEST(InstalacionCIN, PaqueteInexistenteSinPuestoDeDesarrolloNoHaceNada) {
    // An empty configuration folder means there is no GenerarCIN.ini, so nothing offers to build
    // the missing package.
    testsupport::TempConfig cfg;
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    QTemporaryDir dir;
    // The same missing package gets two treatments: GestionarArchivoCIN passes over it in silence,
    // and booInstalarPaquete_CIN reports it and returns false.
    clsInstalacionCIN().GestionarArchivoCIN(dir.filePath("_HTML.CIN"));
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("_HTML.CIN")));
    EXPECT_FALSE(clsInstalacionCIN().booInstalarPaquete_CIN(dir.filePath("_HTML.CIN")));
    EXPECT_EQ(sink.last().text, "No se encontró el paquete de instalación: '" + dir.filePath("_HTML.CIN") + "'.");
}

TEST(InstalacionCIN, GeneradoEnElPuestoDeDesarrolloSeInstalaIgual) {
    testsupport::TempConfig cfg;
    // With this file in the configuration, a missing package is offered for building from the
    // folder beside it. Compare the test above, where it does not exist and no question is asked.
    escribir(cfg.file("DESA/GenerarCIN/GenerarCIN.ini"), "[x]\r\n");
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Paquete origen;
    escribir(origen.inst + "/indice.htm", "<indice>");
    escribir(origen.inst + "/img/a/logo.png", "PNG");
    // The answer must be queued before the call, which asks whether to build the package.
    sink.answer(ui::Answer::Yes);
    clsInstalacionCIN().GestionarArchivoCIN(origen.cin);
    ASSERT_TRUE(QFile::exists(origen.cin)) << sink.summary().join("\n").toStdString();
    EXPECT_TRUE(sink.boxes()[0].text.startsWith("Se va a generar el paquete de instalación '"));

    // Installing in another temporary folder means that the files found there came out of the
    // package and not from the source folder.
    Paquete destino;
    ASSERT_TRUE(QFile::copy(origen.cin, destino.cin));
    EXPECT_TRUE(clsInstalacionCIN().booInstalarPaquete_CIN(destino.cin));
    EXPECT_EQ(leer(destino.inst + "/indice.htm"), "<indice>");
    EXPECT_EQ(leer(destino.inst + "/img/a/logo.png"), "PNG");
}

// A package the disk refuses is told with its name and the cause, after the
// step's own text, and nothing is left at its name; the index, a work file
// of the build, names its file and cause under the build's title.
TEST(InstalacionCIN, GeneradoEnUnDiscoLlenoDiceElFicheroYLaCausa) {
    testsupport::TempConfig cfg;
    escribir(cfg.file("DESA/GenerarCIN/GenerarCIN.ini"), "[x]\r\n");
    Paquete origen;
    escribir(origen.inst + "/indice.htm", "<indice>");
    // Each name picks the write that fails: the finished package, or the index written while it is
    // being built.
    for (const QString& nombre : {QStringLiteral("/_HTML.CIN"), QStringLiteral("/A00000.DAT")}) {
        SCOPED_TRACE(nombre.toStdString());
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        sink.answer(ui::Answer::Yes);
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, nombre});
        EXPECT_FALSE(clsInstalacionCIN().booGenerarPaquete_CIN(origen.cin));
        // The simulation outlives the call, so it is removed before any ASSERT can leave the test;
        // otherwise later writes could fail as well.
        platform::SaveFile::QuitarSimulacion();
        EXPECT_FALSE(QFile::exists(origen.cin));
        // The first box is the question answered with Yes and the second is the error.
        ASSERT_EQ(sink.count(), 2) << sink.summary().join("\n").toStdString();
        if (nombre == QStringLiteral("/_HTML.CIN")) {
            EXPECT_EQ(sink.last().text, "Error al obtener el archivo comprimido '" + origen.cin + "'.\n\n" +
                                            platform::strCausa(platform::Causa::DiscoLleno, origen.cin));
        } else {
            EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("booGenerarPaquete_CIN"));
            // The index is written in a work folder whose path the test does not know, so it
            // checks the start and the end of the text and not the whole.
            EXPECT_TRUE(
                sink.last().text.startsWith(QStringLiteral("No queda espacio en el disco para grabar «")))
                << sink.last().text.toStdString();
            EXPECT_TRUE(sink.last().text.endsWith(QStringLiteral("/A00000.DAT».")));
        }
    }
}

// Replacing the old pages must remove the link itself and not follow it into the folder it points
// to, which does not belong to the package.
TEST(InstalacionCIN, ReinstalarNoBorraLoQueUnEnlaceApunta) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    Paquete p;
    QTemporaryDir ajena;
    escribir(ajena.filePath("valioso.txt"), "no tocar");
    escribir(p.inst + "/vieja.htm", "x");
    ASSERT_TRUE(QFile::link(ajena.path(), p.inst + "/enlace"));
    // No stamp has been recorded for this package, so the call below does a full installation and
    // has to clear the old folder, link included.
    p.bueno();
    EXPECT_TRUE(clsInstalacionCIN().booInstalarPaquete_CIN(p.cin)) << sink.summary().join("\n").toStdString();
    EXPECT_EQ(leer(ajena.filePath("valioso.txt")), "no tocar");
    EXPECT_FALSE(QFileInfo::exists(p.inst + "/enlace"));
    EXPECT_EQ(leer(p.inst + "/portada.htm"), "<portada>");
}
