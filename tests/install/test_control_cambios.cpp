// The change-tracking component as an outside program named in the program INI.
#include "InstalacionFixture.h"
#include "install/clsControlCambios.h"
#include "jet/Database.h"

namespace {

class ControlCambios : public InstalacionFixture {
protected:
    void SetUp() override {
        InstalacionFixture::SetUp();
        bd = testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), trabajo);
        // The tracker receives the path of this open database as its last argument, so the tests
        // compare it with bd.
        db = jet::Database::open(bd, false, false);
        ini = programa + QStringLiteral("/TDQ73_2011.INI");
        registro = trabajo + QStringLiteral("/argumentos.txt");
    }
    // A tracker that writes its arguments, one per line, and exits with `salida`.
    QString Seguidor(int salida, const QString& nombre = QStringLiteral("seguidor")) {
        const QString ruta = programa + u'/' + nombre;
        // Each run overwrites the record, and the quoted "$@" keeps an argument with spaces or
        // quotes whole. Registering therefore leaves two lines, REGISTRAR and the database path.
        Escribir(ruta, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + registro.toUtf8() +
                           "'\nexit " + QByteArray::number(salida) + "\n");
        // Without the owner's execute bit the script could not be started, which is the state the
        // "no ejecutable" case relies on.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return ruta;
    }
    // The parameter hides the fixture's programa here; it is the tracker to run, as a full path or
    // a bare name.
    void Configurar(const QString& programa) {
        Escribir(ini, "[ControlCambios]\r\nPrograma=" + programa.toUtf8() + "\r\n");
    }

    QString bd, ini, registro;
    std::shared_ptr<jet::Database> db;
};

// With no INI there is no tracker, and both calls report success so that the caller's work goes
// on. resultado starts false to prove that the notice sets it.
TEST_F(ControlCambios, ApagadoPorDefecto) {
    install::clsControlCambios seguidor;
    EXPECT_TRUE(seguidor.strPrograma().isEmpty());
    EXPECT_TRUE(seguidor.booRegistrarBaseDatos(*db));
    bool resultado = false;
    seguidor.NotificarBorradoRetenedor(QStringLiteral("B11111111"), *db, resultado);
    EXPECT_TRUE(resultado);
    EXPECT_FALSE(Existe(registro));
}

TEST_F(ControlCambios, ProgramaConfiguradoConSusArgumentos) {
    // Building the table also writes the scripts, so the second case finds by its bare name the
    // file the first one made. A tracker that exits with 3 has run and left its arguments, yet the
    // registration is refused.
    struct Caso {
        const char* nombre;
        QString programa;
        bool acepta;
        QByteArray argumentos;  // "" when it never ran
    } casos[] = {
        {"sale con 0", Seguidor(0), true, "REGISTRAR\n" + bd.toUtf8() + "\n"},
        {"nombre en la carpeta del programa", QStringLiteral("seguidor"), true, "REGISTRAR\n" + bd.toUtf8() + "\n"},
        {"sale con 3", Seguidor(3, QStringLiteral("falla")), false, "REGISTRAR\n" + bd.toUtf8() + "\n"},
        {"no ejecutable", programa + QStringLiteral("/TDQ73_2011.INI"), false, ""},
        {"no existe", programa + QStringLiteral("/no_esta"), false, ""},
        {"una orden de shell", QStringLiteral("seguidor; touch ") + trabajo + QStringLiteral("/hecho"), false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The record of the case before would otherwise pass for a run of this one.
        QFile::remove(registro);
        Configurar(c.programa);
        install::clsControlCambios seguidor;
        EXPECT_EQ(seguidor.booRegistrarBaseDatos(*db), c.acepta);
        EXPECT_EQ(Existe(registro) ? Leer(registro) : QByteArray(), c.argumentos);
        // A shell would have run the touch after the semicolon and made this file; the whole value
        // is taken as a program name instead.
        EXPECT_FALSE(Existe(trabajo + QStringLiteral("/hecho")));
    }
}

TEST_F(ControlCambios, AvisoDeBorradoYFabrica) {
    Configurar(Seguidor(0));
    // The factory is given the INI path and returns a callable that makes the tracker, unlike the
    // other tests, which construct it directly.
    auto crear = install::clsControlCambios::fabrica(ini);
    auto seguidor = crear();
    bool resultado = false;
    // The NIF travels as one argument, whatever it holds.
    seguidor->NotificarBorradoRetenedor(QStringLiteral("B1 '$(x)'"), *db, resultado);
    EXPECT_TRUE(resultado);
    EXPECT_EQ(Leer(registro), "BORRADO\nB1 '$(x)'\n" + bd.toUtf8() + "\n");
}

TEST_F(ControlCambios, UnProgramaQueNoTerminaSeCorta) {
    const QString ruta = programa + QStringLiteral("/colgado");
    // exec puts sleep in the place of the shell, so stopping the started process stops the sleep
    // itself and leaves no child behind.
    Escribir(ruta, "#!/bin/sh\nexec sleep 30\n");
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Configurar(ruta);
    install::clsControlCambios seguidor;
    // The wait is cut to 300 ms against a sleep of 30 s, and running out of time counts as a
    // refusal.
    seguidor.intEsperaMs = 300;
    EXPECT_FALSE(seguidor.booRegistrarBaseDatos(*db));
}

}  // namespace
