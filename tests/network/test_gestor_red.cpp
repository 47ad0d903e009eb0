// Network users and record locks within one process: two instances stand
// for two workstations (their user-file locks exclude each other as they do
// between processes).
#include "RedFixture.h"
#include "SoloLectura.h"
#include "network/AccesoExclusivo.h"
#include "network/clsGestorRed.h"

#include <QFileInfo>
#include <memory>

namespace {

class GestorRed : public RedFixture {
protected:
    std::unique_ptr<network::clsGestorRed> Puesto(bool conectar = true) {
        auto red = std::make_unique<network::clsGestorRed>();
        EXPECT_TRUE(red->booInicializar(usuarios));
        red->strBD_RED = bdRed;
        if (conectar) {
            EXPECT_TRUE(red->booConectarAccesoCompartido());
        }
        return red;
    }
};

TEST_F(GestorRed, RegistraNumerosLibresYReutilizaElPrimero) {
    auto a = Puesto(false);
    auto b = Puesto(false);
    EXPECT_EQ(a->strUsuario(), QStringLiteral("Usuario_0001.TXT"));
    EXPECT_EQ(b->strUsuario(), QStringLiteral("Usuario_0002.TXT"));
    EXPECT_TRUE(QFileInfo::exists(usuarios + QStringLiteral("/Usuario_0001.TXT")));
    a.reset();
    EXPECT_FALSE(QFileInfo::exists(usuarios + QStringLiteral("/Usuario_0001.TXT")));
    auto c = Puesto(false);
    EXPECT_EQ(c->strUsuario(), QStringLiteral("Usuario_0001.TXT"));
    EXPECT_TRUE(c->booActivo());
    EXPECT_FALSE(c->booConectado());
}

TEST_F(GestorRed, ElArgumentoSeRecortaYDecideLaCarpeta) {
    network::clsGestorRed red;
    QString carpeta = QStringLiteral("  ") + usuarios + QStringLiteral("  ");
    EXPECT_TRUE(red.booInicializar(carpeta));
    EXPECT_EQ(carpeta, usuarios);
    EXPECT_EQ(red.strCarpetaUsuarios(), usuarios);
}

TEST_F(GestorRed, CarpetaQueNoSePuedeCrearNoRegistra) {
    // A file where the folder should be: every number fails, no message.
    QFile f(trabajo + QStringLiteral("/bloqueada"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    network::clsGestorRed red;
    EXPECT_FALSE(red.booInicializar(trabajo + QStringLiteral("/bloqueada/_Usuarios")));
    EXPECT_FALSE(red.booActivo());
    EXPECT_EQ(sink.count(), 0);
}

// A link planted in the shared working folder in the place of the users'
// folder, pointing at another user's folder (here one with a user file of
// its own): the registration refuses it, naming it, and makes, takes or
// deletes no file there.
TEST_F(GestorRed, UnEnlaceEnLugarDeLaCarpetaDeUsuariosSeRechaza) {
    const QString ajena = tmp.filePath(QStringLiteral("ajena"));
    ASSERT_TRUE(QDir().mkpath(ajena));
    {
        QFile f(ajena + QStringLiteral("/Usuario_0001.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("suyo");
    }
    ASSERT_TRUE(QFile::link(ajena, usuarios));
    {
        network::clsGestorRed red;
        EXPECT_FALSE(red.booInicializar(usuarios));
        EXPECT_FALSE(red.booActivo());
        EXPECT_TRUE(red.strUsuario().isEmpty());
        ASSERT_EQ(sink.count(), 1) << sink.summary().join(u'\n').toStdString();
        EXPECT_EQ(sink.last().text, QStringLiteral("No se ha podido crear la carpeta ") + usuarios);
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Valdriako Zenvora"));
    }
    EXPECT_TRUE(QFileInfo(usuarios).isSymLink());
    EXPECT_EQ(QDir(ajena).entryList(QDir::Files), QStringList{QStringLiteral("Usuario_0001.TXT")});
    EXPECT_EQ(testsupport::readAll(ajena + QStringLiteral("/Usuario_0001.TXT")), QByteArray("suyo"));
}

// A link planted in the users' folder at a user file's name, pointing at
// no file yet in another user's folder: that number is not taken and
// nothing is made where the link points; the next free number is.
TEST_F(GestorRed, UnEnlaceEnLugarDeUnFicheroDeUsuarioNoSeSigue) {
    const QString ajena = tmp.filePath(QStringLiteral("ajena"));
    ASSERT_TRUE(QDir().mkpath(ajena));
    ASSERT_TRUE(QDir().mkpath(usuarios));
    const QString enlace = usuarios + QStringLiteral("/Usuario_0001.TXT");
    ASSERT_TRUE(QFile::link(ajena + QStringLiteral("/nuevo.TXT"), enlace));
    {
        auto red = Puesto(false);
        EXPECT_EQ(red->strUsuario(), QStringLiteral("Usuario_0002.TXT"));
        EXPECT_TRUE(QDir(ajena).isEmpty());
    }
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_TRUE(QDir(ajena).isEmpty());
}

TEST_F(GestorRed, ClavesDeBloqueoNormalizadas) {
    // Each row: what is locked first, what is locked second by the other
    // workstation, and whether that second lock is the same record.
    struct Caso {
        const char* objeto1;
        const char* valor1;
        const char* objeto2;
        const char* valor2;
        bool mismo;
        const char* fila;
    } casos[] = {
        {"RETENEDOR", "", "retenedor", "-", true, "RETENEDOR|-|Usuario_0001.TXT"},
        {" retenedor ", " b12345678 ", "RETENEDOR", "B12345678", true, "RETENEDOR|B12345678|Usuario_0001.TXT"},
        {"PRESENTADOR", "X", "RETENEDOR", "X", false, "PRESENTADOR|X|Usuario_0001.TXT"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        auto a = Puesto();
        auto b = Puesto();
        EXPECT_TRUE(a->booBloquear(QString::fromUtf8(c.objeto1), QString::fromUtf8(c.valor1)));
        EXPECT_EQ(FilasBloqueos(bdRed), QStringList{QString::fromUtf8(c.fila)});
        EXPECT_EQ(b->booBloquear(QString::fromUtf8(c.objeto2), QString::fromUtf8(c.valor2)), !c.mismo);
        EXPECT_EQ(b->strUsuarioenLinea, c.mismo ? QStringLiteral("Usuario_0001.TXT") : QString());
    }
}

TEST_F(GestorRed, BloquearDosVecesLoMismoDejaUnaFila) {
    auto a = Puesto();
    EXPECT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("A1")));
    EXPECT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("a1")));
    EXPECT_EQ(FilasBloqueos(bdRed), QStringList{QStringLiteral("RETENEDOR|A1|Usuario_0001.TXT")});
}

TEST_F(GestorRed, ObjetoVacioAvisaYNoEscribe) {
    auto a = Puesto();
    EXPECT_TRUE(a->booBloquear(QString(), QStringLiteral("X")));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Red"));
    EXPECT_EQ(sink.last().text, QStringLiteral("Debe especificar el Objeto que desea bloquear."));
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
    EXPECT_TRUE(FilasBloqueos(bdRed).isEmpty());
}

TEST_F(GestorRed, BloqueoDeUnPuestoTerminadoSeToma) {
    // The holder's user file is gone (or was left unlocked by a crash), and
    // a holder text that names no user file at all: the locks are taken over
    // and no file outside the users folder is touched.
    QFile fuera(trabajo + QStringLiteral("/fuera.txt"));
    ASSERT_TRUE(fuera.open(QIODevice::WriteOnly));
    fuera.close();
    auto a = Puesto();
    QFile abandonado(usuarios + QStringLiteral("/Usuario_0007.TXT"));
    ASSERT_TRUE(abandonado.open(QIODevice::WriteOnly));
    abandonado.close();
    InsertarBloqueo(bdRed, QStringLiteral("RETENEDOR"), QStringLiteral("A"), QStringLiteral("Usuario_0007.TXT"));
    InsertarBloqueo(bdRed, QStringLiteral("RETENEDOR"), QStringLiteral("B"), QStringLiteral("Usuario_0007.TXT"));
    InsertarBloqueo(bdRed, QStringLiteral("RETENEDOR"), QStringLiteral("C"), QStringLiteral("Usuario_0009.TXT"));
    InsertarBloqueo(bdRed, QStringLiteral("RETENEDOR"), QStringLiteral("D"), QStringLiteral("../fuera.txt"));
    EXPECT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("A")));
    EXPECT_FALSE(abandonado.exists());
    EXPECT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("C")));
    EXPECT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("D")));
    EXPECT_TRUE(fuera.exists());
    EXPECT_EQ(FilasBloqueos(bdRed), (QStringList{QStringLiteral("RETENEDOR|A|Usuario_0001.TXT"),
                                                 QStringLiteral("RETENEDOR|C|Usuario_0001.TXT"),
                                                 QStringLiteral("RETENEDOR|D|Usuario_0001.TXT")}));
    EXPECT_TRUE(a->strUsuarioenLinea.isEmpty());
}

// A lock that cannot be written is not another user's lock: the failure
// says its cause, and no workstation is named.
TEST_F(GestorRed, BloqueoQueNoSeGrabaNoEsDeOtroUsuario) {
    auto a = Puesto();
    auto b = Puesto();
    EXPECT_TRUE(b->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("B")));
    // Another running workstation's lock: that user, no cause.
    EXPECT_FALSE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("B")));
    EXPECT_EQ(a->strUsuarioenLinea, QStringLiteral("Usuario_0002.TXT"));
    EXPECT_TRUE(a->strErrorBloqueo.isEmpty());
    {
        // The network database's folder cannot be written: its cause.
        testsupport::SoloLectura carpeta(trabajo);
        if (carpeta.ok()) {
            EXPECT_FALSE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("C")));
            EXPECT_TRUE(a->strUsuarioenLinea.isEmpty());
            EXPECT_EQ(a->strErrorBloqueo,
                      QStringLiteral("La carpeta «%1» es de solo lectura: no se puede grabar en ella.").arg(trabajo));
        }
    }
    // The database refuses the row for a reason of its own.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(bdRed).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER NO_BLOQUEOS BEFORE INSERT ON BLOQUEOS "
                           "BEGIN SELECT RAISE(ABORT, 'sin bloqueos'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto c = Puesto();
    EXPECT_FALSE(c->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("D")));
    EXPECT_TRUE(c->strUsuarioenLinea.isEmpty());
    EXPECT_FALSE(c->strErrorBloqueo.isEmpty());
    EXPECT_EQ(FilasBloqueos(bdRed), QStringList{QStringLiteral("RETENEDOR|B|Usuario_0002.TXT")});
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(GestorRed, ReinicioConElMismoNumeroBorraSusBloqueosViejos) {
    InsertarBloqueo(bdRed, QStringLiteral("PRESENTADOR"), QStringLiteral("-"), QStringLiteral("Usuario_0001.TXT"));
    InsertarBloqueo(bdRed, QStringLiteral("RETENEDOR"), QStringLiteral("Z"), QStringLiteral("Usuario_0002.TXT"));
    auto a = Puesto();
    EXPECT_EQ(FilasBloqueos(bdRed), QStringList{QStringLiteral("RETENEDOR|Z|Usuario_0002.TXT")});
}

TEST_F(GestorRed, DesbloquearPorUsuarioObjetoOClave) {
    auto a = Puesto();
    auto b = Puesto();
    ASSERT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("A")));
    ASSERT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("B")));
    ASSERT_TRUE(a->booBloquear(QStringLiteral("PRESENTADOR"), QString()));
    ASSERT_TRUE(b->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("C")));
    b->Desbloquear(QStringLiteral("RETENEDOR"), QString());  // own locks of the object only
    EXPECT_EQ(FilasBloqueos(bdRed).size(), 3);
    b->Desbloquear(QStringLiteral("retenedor"), QStringLiteral(" a "));  // by key, whoever holds it
    EXPECT_EQ(FilasBloqueos(bdRed), (QStringList{QStringLiteral("PRESENTADOR|-|Usuario_0001.TXT"),
                                                 QStringLiteral("RETENEDOR|B|Usuario_0001.TXT")}));
    a->Desbloquear(QString(), QString());  // every own lock
    EXPECT_TRUE(FilasBloqueos(bdRed).isEmpty());
}

TEST_F(GestorRed, ExclusivoRechazadoMientrasOtroEstaConectado) {
    auto a = Puesto();
    auto b = Puesto();
    ASSERT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("A")));
    ASSERT_TRUE(b->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("B")));
    EXPECT_FALSE(b->booConectarAccesoExclusivo());
    EXPECT_TRUE(b->booConectado());  // back to shared
    // The other workstation's locks stay; the own ones went with the disconnection.
    EXPECT_EQ(FilasBloqueos(bdRed), QStringList{QStringLiteral("RETENEDOR|A|Usuario_0001.TXT")});
    a.reset();
    InsertarBloqueo(bdRed, QStringLiteral("RETENEDOR"), QStringLiteral("Q"), QStringLiteral("Usuario_0005.TXT"));
    EXPECT_TRUE(b->booConectarAccesoExclusivo());
    EXPECT_TRUE(FilasBloqueos(bdRed).isEmpty());  // every lock of every workstation
    // While b is exclusive nobody else connects.
    auto c = Puesto(false);
    EXPECT_FALSE(c->booConectarAccesoCompartido());
    EXPECT_FALSE(c->booConectado());
}

TEST_F(GestorRed, AccesoExclusivoSeDevuelveSiempre) {
    auto a = Puesto();
    {
        network::AccesoExclusivo acceso(*a);
        EXPECT_TRUE(acceso.booObtenido());
        auto b = Puesto(false);
        EXPECT_FALSE(b->booConectarAccesoCompartido());
    }
    auto b = Puesto();  // shared again: others may connect
    EXPECT_TRUE(b->booConectado());
    {
        network::AccesoExclusivo acceso(*a);
        EXPECT_FALSE(acceso.booObtenido());
    }
    EXPECT_TRUE(a->booConectado());
    EXPECT_TRUE(a->booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("X")));
}

TEST_F(GestorRed, ConexionSinAltaOSinBaseDeDatos) {
    network::clsGestorRed red;
    red.strBD_RED = bdRed;
    EXPECT_FALSE(red.booConectarAccesoCompartido());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se puede conectar si el usuario no está dado de alta."));
    EXPECT_FALSE(sink.last().title.has_value());
    ASSERT_TRUE(red.booInicializar(usuarios));
    red.strBD_RED.clear();
    EXPECT_FALSE(red.booConectarAccesoCompartido());
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Debe establecer la propiedad strBD_RED antes de utilizar la función booConectar"));
    EXPECT_EQ(sink.last().icon, ui::Icon::None);
    // A missing network database fails silently.
    red.strBD_RED = trabajo + QStringLiteral("/NOEXISTE.MDB");
    const int cajas = sink.count();
    EXPECT_FALSE(red.booConectarAccesoCompartido());
    EXPECT_EQ(sink.count(), cajas);
    // Locks while not connected fail.
    EXPECT_FALSE(red.booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("A")));
}

TEST_F(GestorRed, ConfiguracionEnLosIniDelPrograma) {
    struct Caso {
        const char* nombre;
        QByteArray aaa;  // A.INI, listed first
        QByteArray bbb;  // B.INI
        bool habilitado;
        const char* fichero;  // deciding file, "" for none
        const char* carpeta;  // users folder relative to the program folder, "" for the default
    } casos[] = {
        {"sin clave", "[Otra]\r\nX=1\r\n", "", true, "", ""},
        {"si en minusculas", "[Configuracion Red]\r\nHabilitado=si\r\n", "", true, "A.INI", ""},
        {"valor no valido se salta",
         "[Configuracion Red]\r\nHabilitado=quiza\r\nCarpeta Usuarios=/x\r\n",
         "[configuracion red]\r\nHABILITADO= NO \r\nCarpeta Usuarios=@/Otros\r\n", false, "B.INI", "Otros"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(programa).removeRecursively();
        QDir().mkpath(programa);
        if (!c.aaa.isEmpty()) EscribirIni(QStringLiteral("A.INI"), c.aaa);
        if (!c.bbb.isEmpty()) EscribirIni(QStringLiteral("B.INI"), QByteArray(c.bbb).replace("@", programa.toUtf8()));
        network::clsGestorRed red;
        EXPECT_EQ(red.booHabilitado(), c.habilitado);
        const QString fichero = QString::fromUtf8(c.fichero);
        EXPECT_EQ(red.strFicheroConfiguracion(), fichero.isEmpty() ? QString() : programa + u'/' + fichero);
        const QString carpeta = QString::fromUtf8(c.carpeta);
        EXPECT_EQ(red.strCarpetaUsuarios(), programa + u'/' + (carpeta.isEmpty() ? QStringLiteral("_Usuarios") : carpeta));
    }
}

TEST_F(GestorRed, GestionApagadaNoEscribeNada) {
    EscribirIni(QStringLiteral("TDQ73_2011.INI"), "[Configuracion Red]\r\nHabilitado=NO\r\n");
    network::clsGestorRed red;
    EXPECT_TRUE(red.booActivo());
    EXPECT_TRUE(red.booConectado());
    EXPECT_TRUE(red.booInicializar(usuarios));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("La Aplicación se ejecutará sin gestión de usuarios en Red.\r\n\r\n"
                                               "Comprobar configuración en: '") +
                                    programa + QStringLiteral("/TDQ73_2011.INI'."));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Valdriako Zenvora"));
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
    red.strBD_RED = bdRed;
    EXPECT_TRUE(red.booConectarAccesoExclusivo());
    EXPECT_TRUE(red.booBloquear(QStringLiteral("RETENEDOR"), QStringLiteral("A")));
    EXPECT_TRUE(FilasBloqueos(bdRed).isEmpty());
    EXPECT_TRUE(red.strUsuario().isEmpty());
    EXPECT_TRUE(QDir(usuarios).entryList(QDir::Files).isEmpty());
}

}  // namespace
