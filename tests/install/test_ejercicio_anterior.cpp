// Locating the previous year's user database and offering its recovery.
#include "EntornoQtGTest.h"
#include "InstalacionFixture.h"
#include "install/RecuperacionEjercicioAnterior.h"
#include "install/clsObtenerBdAnterior.h"
#include "import/F_BUSCAR_BD.h"
#include "shell/Componentes.h"

#include <QLineEdit>

namespace {

// The recovery dialog: records what it was given and unloads after a few polls.
class DialogoPrueba : public install::IDialogoRecuperacion {
public:
    // Only a reference is kept: the list belongs to the fixture and can still be read once the
    // dialog is destroyed.
    explicit DialogoPrueba(QStringList& registro) : registro_(registro) {}
    // The three fields are read at this moment, so the caller has to fill them before showing the
    // dialog. Their order here is the order the tests expect in mostrado.
    void Show() override { registro_ << strIdioma << strBaseDatosAnterior << strBaseDestino; }
    // The first two polls answer true and the third false, which lets a caller that waits for the
    // dialog to close come to an end. The counter is mutable because the method is const.
    bool booActivo() const override { return ++consultas_ < 3; }

private:
    QStringList& registro_;
    mutable int consultas_ = 0;
};

class EjercicioAnterior : public InstalacionFixture {
protected:
    // The previous edition registered under KZ10, its data in `datos`.
    void Registrar(const QString& carpetaPrograma, const QByteArray& iniPrograma) {
        // The registered value is the program's path without an extension, and its INI lies beside
        // it: kz10/TDQ73_2010 goes with kz10/TDQ73_2010.INI.
        Escribir(config.path() + QStringLiteral("/ZNV.INI"),
                 "[PROGRAMAS DE AYUDA]\r\nKZ10=" + carpetaPrograma.toUtf8() + "/TDQ73_2010\r\n");
        Escribir(carpetaPrograma + QStringLiteral("/TDQ73_2010.INI"), iniPrograma);
    }
    // The current user database under the previous year's file name serves as last year's data.
    // QFile::rename does not replace an existing file, so a folder can take this only once unless
    // the result is removed.
    QString BaseAnterior(const QString& carpeta) {
        QDir().mkpath(carpeta);
        const QString copia = testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), carpeta);
        const QString ruta = carpeta + QStringLiteral("/TDQ73W10.MDB");
        QFile::rename(copia, ruta);
        return ruta;
    }
    void Recuperar() {
        install::TDQ73_MAIN::RecuperarDatosEjercicioAnterior(
            QStringLiteral("E"), trabajo, [this] { return std::make_unique<DialogoPrueba>(mostrado); });
    }
    QStringList mostrado;
};

// A LOCAL installation has its data beside the program and a RED one in CarpetaRed, while both are
// registered in the same program folder.
TEST_F(EjercicioAnterior, InstalacionRegistradaLocalYDeRed) {
    struct Caso {
        const char* nombre;
        QByteArray ini;
        QString datos;
    } casos[] = {
        {"local", "[Instalacion]\r\nTipoInstalacion=LOCAL\r\n", tmp.filePath(QStringLiteral("kz10"))},
        {"red", "[Instalacion]\r\nTipoInstalacion=RED\r\nCarpetaRed=" + tmp.filePath(QStringLiteral("compartida")).toUtf8() + "\r\n",
         tmp.filePath(QStringLiteral("compartida"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mostrado.clear();
        Registrar(tmp.filePath(QStringLiteral("kz10")), c.ini);
        const QString base = BaseAnterior(c.datos);
        Recuperar();
        EXPECT_EQ(mostrado, (QStringList{QStringLiteral("E"), base, trabajo + QStringLiteral("/TDQ73W11.MDB")}));
        EXPECT_EQ(sink.count(), 0);
        // Without this the local database would still be in kz10 during the network case, and a
        // search that looked there first would find it.
        QFile::remove(base);
    }
}

TEST_F(EjercicioAnterior, SinInstalacionSePreguntaYSeElige) {
    // Registered but its database is gone: the question; No: nothing shown.
    Registrar(tmp.filePath(QStringLiteral("kz10")), "[Instalacion]\r\nTipoInstalacion=LOCAL\r\n");
    sink.answer(ui::Answer::No);
    Recuperar();
    EXPECT_TRUE(mostrado.isEmpty());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().icon, ui::Icon::Question);

    // Yes: the database chooser proposes the default installation's file; a
    // file that is no database is refused and the chooser comes back with it;
    // then the right one is taken.
    sink.clear();
    const QString falsa = fuera + QStringLiteral("/TDQ73W10.MDB");
    Escribir(falsa, "no soy una base de datos");
    const QString buena = BaseAnterior(tmp.filePath(QStringLiteral("elegida")));
    // The chooser takes one entry each time it opens, first the false file and then the good one;
    // once the list is empty it cancels.
    QStringList elegir{falsa, buena};
    QStringList propuestas;
    const auto previo = shell::mostrarModal();
    // The replacement holds references to locals of this test, so the previous function has to be
    // put back before the test ends.
    shell::mostrarModal() = [&](QWidget* w) {
        auto* b = qobject_cast<importacion::F_BUSCAR_BD*>(w);
        // A failed ASSERT only leaves the lambda, not the test.
        ASSERT_NE(b, nullptr);
        // The window is never really shown, so its load handler is called by hand to fill in the
        // title and the proposed path before they are recorded.
        b->Form_Load();
        propuestas << b->windowTitle() << b->Txt()->text();
        if (elegir.isEmpty()) {
            b->Cmd_Click(2);
            return;
        }
        b->Txt()->setText(elegir.takeFirst());
        b->Cmd_Click(1);
    };
    sink.answer(ui::Answer::Yes);
    Recuperar();
    EXPECT_EQ(mostrado, (QStringList{QStringLiteral("E"), buena, trabajo + QStringLiteral("/TDQ73W11.MDB")}));
    // The question is the first box and the refusal of the false file the second; the good file
    // adds none.
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.last().text, QStringLiteral("La base de datos escogida no corresponde al programa del ejercicio anterior"));
    const QString titulo = QStringLiteral("Modelo Q73 - Recuperación de datos de la versión anterior.");
    // The default installation's folder is on drive C:, the configuration folder here.
    EXPECT_EQ(propuestas, (QStringList{titulo, config.path() + QStringLiteral("/ZNV/MOD_Q73/2010/TDQ73W10.MDB"),
                                       titulo, falsa}));

    // Chooser cancelled: nothing shown.
    sink.clear();
    mostrado.clear();
    propuestas.clear();
    sink.answer(ui::Answer::Yes);
    // Both entries of elegir were used up by the run before, so the chooser cancels at its first
    // opening. That gives two recorded strings, its title and its proposal, and the question as
    // the only box.
    Recuperar();
    EXPECT_TRUE(mostrado.isEmpty());
    EXPECT_EQ(propuestas.size(), 2);
    EXPECT_EQ(sink.count(), 1);
    shell::mostrarModal() = previo;
}

// With the question left out, a failed search ends silently. The path passed in is cleared, so the
// caller cannot take the old value for a result, and the codes are used up: another search needs
// them added again.
TEST_F(EjercicioAnterior, BuscadorSinPreguntaYCodigosConsumidos) {
    install::clsObtenerBdAnterior buscador;
    buscador.strBaseDatosEscritura = QStringLiteral("TDQ73W10.MDB");
    buscador.StrFicheroINI = QStringLiteral("TDQ73_2010.INI");
    buscador.booOmitirPregunta = true;
    buscador.colCodigos->Add(vb::Variant(QStringLiteral("KZ09")));
    buscador.colCodigos->Add(vb::Variant(QStringLiteral("KZ10")));
    QString ruta = QStringLiteral("previa");
    EXPECT_FALSE(buscador.booObtenerBdEjAnterior(ruta));
    EXPECT_TRUE(ruta.isEmpty());
    EXPECT_EQ(buscador.colCodigos->Count(), 0);
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(EjercicioAnterior, ValidacionDelCandidato) {
    const QString sqlite = BaseAnterior(tmp.filePath(QStringLiteral("v")));
    // The length is given because the text holds zero bytes and would otherwise end at the first:
    // 4 bytes, 15 letters and spaces and a final zero make 20. The header with 100 zeros after it
    // is enough to be accepted, so the check does not need a readable Jet database.
    Escribir(fuera + QStringLiteral("/jet.mdb"), QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(100, '\0'));
    Escribir(fuera + QStringLiteral("/texto.mdb"), "hola");
    const QString otraBd = testsupport::copyDist(QStringLiteral("TDQ73N11.MDB"), fuera);
    // Being a database is not enough: TDQ73N11.MDB is a real one but not a user database, and is
    // refused like plain text, a missing file or a folder.
    struct Caso {
        QString ruta;
        bool valida;
    } casos[] = {
        {sqlite, true},
        {fuera + QStringLiteral("/jet.mdb"), true},
        {fuera + QStringLiteral("/texto.mdb"), false},
        {otraBd, false},
        {fuera + QStringLiteral("/no_existe.mdb"), false},
        {fuera, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(install::TDQ73_MAIN::booValidarBdEjAnterior(c.ruta), c.valida) << c.ruta.toStdString();
    }
}

TEST_F(EjercicioAnterior, CarpetasDelProgramaTrimestral) {
    // This path is returned in its Windows form, not mapped to a folder of the host.
    EXPECT_EQ(install::VarGlobal::strRutaW24UnidadC(), QStringLiteral("C:\\ZNV\\MOD_LIBREW24\\2011"));
    EXPECT_TRUE(install::VarGlobal::strRutaW24ArchivosPrograma().endsWith(QStringLiteral("ZNV\\MOD_LIBREW24\\2011")));
    // Here the start is the host's configuration folder, while the tail keeps its backslashes.
    EXPECT_TRUE(install::VarGlobal::strRutaW24ArchivosPrograma().startsWith(config.path()));
}

}  // namespace
