// Installation type, working folder and shared files of the first run.
#include "DiscoLlenoSQLite.h"
#include "InstalacionFixture.h"
#include "ClsConversionBD.h"
#include "install/ClsConfInstalacion.h"
#include "jet/Database.h"

#include <deque>

namespace {

// The first-run dialogs answering from a script; an unscripted question fails the test.
class DialogosGuion : public install::IDialogosInstalacion {
public:
    std::deque<bool> redes;      // answers of F_RED
    std::deque<QString> rutas;   // answers of F_RUTA_BD ("" = cancelled)
    int preguntas = 0;
    bool booRed() override {
        ++preguntas;
        if (redes.empty()) {
            ADD_FAILURE() << "F_RED sin respuesta";
            return false;
        }
        const bool r = redes.front();
        redes.pop_front();
        return r;
    }
    bool booRutaBD(QString& strRuta) override {
        ++preguntas;
        if (rutas.empty()) {
            ADD_FAILURE() << "F_RUTA_BD sin respuesta";
            return false;
        }
        strRuta = rutas.front();
        rutas.pop_front();
        return !strRuta.isEmpty();
    }
};

class ConfInstalacion : public InstalacionFixture {
protected:
    void SetUp() override {
        InstalacionFixture::SetUp();
        testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), programa);
        testsupport::copyDist(QStringLiteral("TDQ73N11.MDB"), programa);
        testsupport::copyDist(QStringLiteral("TDQ73W11VB.MDB"), programa);
        ini = programa + QStringLiteral("/TDQ73_2011.INI");
    }
    std::unique_ptr<install::ClsConfInstalacion> Crear() {
        auto conf = std::make_unique<install::ClsConfInstalacion>();
        conf->dialogos = dialogos;
        conf->strBDVacia = QStringLiteral("TDQ73W11VB.MDB");
        conf->clsConverBD = std::make_shared<backup::ClsConversionBD>();
        conf->AgregarArchivosRed(programa + QStringLiteral("/TDQ73W11.MDB"), QStringLiteral("BD_ESCRITURA"));
        conf->AgregarArchivosRed(programa + QStringLiteral("/TDQ73N11.MDB"), QString());
        conf->StrFicheroINI = ini;
        conf->objRecuperador = [this](const QString& carpeta) { recuperaciones << carpeta; };
        return conf;
    }
    QByteArray Ini() const { return Leer(ini); }
    // A network installation whose shared user database is of version 1,
    // named by the INI: its folder.
    QString RedConBaseDeVersion1() {
        const QString red = tmp.filePath(QStringLiteral("red"));
        QDir().mkpath(red);
        testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), red);
        testsupport::copyDist(QStringLiteral("TDQ73N11.MDB"), red);
        auto db = jet::Database::open(red + QStringLiteral("/TDQ73W11.MDB"), false, false);
        db->execute(QStringLiteral("DELETE FROM T_VERSION WHERE NUMERO > 1"));
        db->close();
        Escribir(ini, "[Instalacion]\r\nPrimeraVez=N\r\nTipoInstalacion=RED\r\nCarpetaRed=" + red.toUtf8() + "\r\n");
        return red;
    }

    std::shared_ptr<DialogosGuion> dialogos = std::make_shared<DialogosGuion>();
    QString ini;
    QStringList recuperaciones;
};

TEST_F(ConfInstalacion, PrimeraVezLocal) {
    dialogos->redes = {false};
    auto conf = Crear();
    EXPECT_TRUE(conf->booPrimeraVez());
    EXPECT_TRUE(conf->booCompletarInstalacion());
    EXPECT_EQ(Ini(), QByteArray("[Instalacion]\r\nTipoInstalacion=LOCAL\r\nCarpetaRed=\r\n"));
    // The working folder is made under the configuration folder, with the databases.
    const QString local = config.path() + QStringLiteral("/TDQ73_2011");
    EXPECT_EQ(conf->strCarpetaTrabajo(), local);
    EXPECT_TRUE(Existe(local + QStringLiteral("/TDQ73W11.MDB")));
    EXPECT_TRUE(Existe(local + QStringLiteral("/TDQ73N11.MDB")));
    EXPECT_TRUE(conf->booPrimerPuesto());
    EXPECT_EQ(recuperaciones, QStringList{local});
    EXPECT_GT(conf->lngVersionBD, 0);  // the version check ran
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(ConfInstalacion, PrimeraVezEnRed) {
    struct Caso {
        const char* nombre;
        QStringList yaEstan;  // shared files already in the chosen folder
        bool primerPuesto;
    } casos[] = {
        {"carpeta nueva", {}, true},
        {"instalacion de red existente", {QStringLiteral("TDQ73W11.MDB"), QStringLiteral("TDQ73N11.MDB")}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ini);
        recuperaciones.clear();
        const QString red = tmp.filePath(QStringLiteral("red_") + QString::fromUtf8(c.nombre).replace(u' ', u'_'));
        QDir().mkpath(red);
        for (const QString& f : c.yaEstan) testsupport::copyDist(f, red);
        dialogos->redes = {true};
        dialogos->rutas = {red};
        auto conf = Crear();
        EXPECT_TRUE(conf->booCompletarInstalacion());
        EXPECT_EQ(Ini(), "[Instalacion]\r\nTipoInstalacion=RED\r\nCarpetaRed=" + red.toUtf8() + "\r\n");
        EXPECT_EQ(conf->strCarpetaTrabajo(), red);
        EXPECT_EQ(conf->booPrimerPuesto(), c.primerPuesto);
        EXPECT_TRUE(Existe(red + QStringLiteral("/TDQ73W11.MDB")));
        EXPECT_TRUE(Existe(red + QStringLiteral("/TDQ73N11.MDB")));
        EXPECT_EQ(recuperaciones, QStringList{red});
        EXPECT_EQ(dialogos->preguntas, 2);
        dialogos->preguntas = 0;
    }
}

TEST_F(ConfInstalacion, CarpetaIncompletaCanceladaOQueNoSeLlena) {
    const QString incompleta = tmp.filePath(QStringLiteral("incompleta"));
    const QString buena = tmp.filePath(QStringLiteral("buena"));
    QDir().mkpath(incompleta);
    QDir().mkpath(buena);
    testsupport::copyDist(QStringLiteral("TDQ73N11.MDB"), incompleta);
    // Network, an incomplete folder (refused, asked again), cancel (back to
    // the type), network again, a good folder.
    dialogos->redes = {true, true};
    dialogos->rutas = {incompleta, QString(), buena};
    auto conf = Crear();
    EXPECT_TRUE(conf->booCompletarInstalacion());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("La ruta indicada: ") + incompleta + QStringLiteral(" no es válida."));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("ZNV"));
    EXPECT_FALSE(Existe(incompleta + QStringLiteral("/TDQ73W11.MDB")));
    EXPECT_EQ(conf->strCarpetaTrabajo(), buena);
    EXPECT_TRUE(dialogos->redes.empty());
    EXPECT_TRUE(dialogos->rutas.empty());

    // A shared file that cannot be copied: its box, then the type question
    // again; nothing half-written stays in the folder.
    QFile::remove(ini);
    sink.clear();
    const QString otra = tmp.filePath(QStringLiteral("otra"));
    QDir().mkpath(otra);
    dialogos->redes = {true, false};
    dialogos->rutas = {otra};
    auto rota = Crear();
    rota->AgregarArchivosRed(programa + QStringLiteral("/NO_ESTA.MDB"), QStringLiteral("X"));
    // Stand-alone in the end: the missing file cannot reach the local folder either.
    EXPECT_FALSE(rota->booCompletarInstalacion());
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.boxes()[0].shownTitle(), QStringLiteral("Copiar Archivo de Red"));
    EXPECT_TRUE(sink.boxes()[0].text.contains(QStringLiteral("\r\nOrigen: ") + programa + QStringLiteral("/NO_ESTA.MDB\r\nDestino: ") +
                                              otra + QStringLiteral("/NO_ESTA.MDB")));
    EXPECT_FALSE(Existe(otra + QStringLiteral("/NO_ESTA.MDB")));
    EXPECT_TRUE(QByteArray(Ini()).contains("TipoInstalacion=LOCAL"));
}

TEST_F(ConfInstalacion, ClavesDelIni) {
    struct Caso {
        QByteArray ini;
        bool primeraVez;
        const char* tipo;
        QString carpeta;
        const char* idioma;
    } casos[] = {
        {"", true, "LOCAL", config.path() + QStringLiteral("/TDQ73_2011"), "C"},
        {"[Instalacion]\r\nPrimeraVez=s\r\nTipoInstalacion=local\r\n[Opciones]\r\nIdioma=e\r\n", true, "LOCAL",
         config.path() + QStringLiteral("/TDQ73_2011"), "E"},
        {"[Instalacion]\r\nPrimeraVez=N\r\nTipoInstalacion=Red\r\n", false, "RED", programa, "C"},
        {"[Instalacion]\r\nTipoInstalacion=OTRO\r\nCarpetaRed= /srv/Datos \r\n", true, "OTRO", QStringLiteral("/srv/Datos"), "C"},
        {"[Instalacion]\r\nTipoInstalacion=RED\r\nCarpetaRed=\r\n", true, "RED", programa, "C"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ini.toStdString());
        Escribir(ini, c.ini);
        auto conf = Crear();
        EXPECT_EQ(conf->booPrimeraVez(), c.primeraVez);
        EXPECT_EQ(conf->strTipoInstalacion(), QString::fromUtf8(c.tipo));
        EXPECT_EQ(conf->strCarpetaTrabajo(), c.carpeta);
        EXPECT_EQ(conf->strIdioma(), QString::fromUtf8(c.idioma));
    }
}

TEST_F(ConfInstalacion, SinPrimeraVezSoloComprobarVersion) {
    Escribir(ini, "[Instalacion]\r\nPrimeraVez=N\r\nTipoInstalacion=LOCAL\r\n");
    // The user's own database in the working folder is kept as it is.
    const QString local = config.path() + QStringLiteral("/TDQ73_2011");
    testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), (QDir().mkpath(local), local));
    const QByteArray antes = Leer(local + QStringLiteral("/TDQ73W11.MDB"));
    auto conf = Crear();
    EXPECT_TRUE(conf->booCompletarInstalacion());
    EXPECT_EQ(Leer(local + QStringLiteral("/TDQ73W11.MDB")), antes);
    EXPECT_TRUE(Existe(local + QStringLiteral("/TDQ73N11.MDB")));  // the missing one is added
    EXPECT_EQ(dialogos->preguntas, 0);
    EXPECT_TRUE(recuperaciones.isEmpty());
    EXPECT_GT(conf->lngVersionBD, 0);
    // A version check that fails fails the installation.
    QFile::remove(programa + QStringLiteral("/TDQ73W11VB.MDB"));
    auto sinPlantilla = Crear();
    EXPECT_FALSE(sinPlantilla->booCompletarInstalacion());
    EXPECT_GE(sink.count(), 1);
}

TEST_F(ConfInstalacion, ArchivoDeRedConClaveRepetida) {
    auto conf = Crear();
    conf->AgregarArchivosRed(QStringLiteral("/otro/TDQ73W11.MDB"), QStringLiteral(" bd_escritura "));
    conf->AgregarArchivosRed(QString(), QStringLiteral("Y"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Agregar Archivo Red"));
    ASSERT_EQ(conf->colArchivosRed().Count(), 2);
    EXPECT_EQ(conf->colArchivosRed().Text(QStringLiteral("BD_ESCRITURA")), programa + QStringLiteral("/TDQ73W11.MDB"));
}

}  // namespace

// In a network installation the shared user database is replaced by its
// upgrade only while no other workstation is connected.
TEST_F(ConfInstalacion, ActualizacionEnRedSoloSinOtrosPuestos) {
    const QString red = RedConBaseDeVersion1();
    const QString bd = red + QStringLiteral("/TDQ73W11.MDB");
    const QByteArray antes = Leer(bd);
    backup::ClsConversionBD version;
    ASSERT_EQ(version.lngVersionBD(bd), 1);
    {
        // Another workstation is connected: it holds the network database.
        auto otro = jet::Database::open(red + QStringLiteral("/TDQ73N11.MDB"), false, false);
        auto conf = Crear();
        conf->strBDRed = QStringLiteral("TDQ73N11.MDB");
        EXPECT_FALSE(conf->booCompletarInstalacion());
        EXPECT_EQ(Leer(bd), antes);
        ASSERT_GE(sink.count(), 1);
        EXPECT_EQ(sink.last().text, QStringLiteral("El programa está bloqueado por otro usuario."));
    }
    {
        // Alone, on a full disk: the network database cannot take the
        // exclusive use, and the box says why instead of blaming others.
        testsupport::DiscoLlenoSQLite::instalar("TDQ73N11.MDB");
        testsupport::DiscoLlenoSQLite::llenar();
        auto conf = Crear();
        conf->strBDRed = QStringLiteral("TDQ73N11.MDB");
        const bool completada = conf->booCompletarInstalacion();
        testsupport::DiscoLlenoSQLite::vaciar();
        EXPECT_FALSE(completada);
        EXPECT_EQ(Leer(bd), antes);
        ASSERT_GE(sink.count(), 1);
        EXPECT_EQ(sink.last().text, QStringLiteral("No queda espacio en el disco para grabar «") + red +
                                        QStringLiteral("/TDQ73N11.MDB»."));
        EXPECT_EQ(sink.last().icon, ui::Icon::Critical);
    }
    auto conf = Crear();
    conf->strBDRed = QStringLiteral("TDQ73N11.MDB");
    conf->clsConverBD->booTransferirTodas = true;  // carry every table over
    EXPECT_TRUE(conf->booCompletarInstalacion()) << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(version.lngVersionBD(bd), 5);
    // The exclusive access was given back: no user is left registered.
    EXPECT_TRUE(QDir(red + QStringLiteral("/_Usuarios")).entryList(QDir::Files).isEmpty());
}

// With network management switched off nothing keeps the other workstations
// out, and the start-up alone tells the user so: the upgrade runs and shows
// no box.
TEST_F(ConfInstalacion, ActualizacionEnRedSinGestionDeUsuarios) {
    const QString red = RedConBaseDeVersion1();
    const QString bd = red + QStringLiteral("/TDQ73W11.MDB");
    Escribir(programa + QStringLiteral("/RED.INI"), "[Configuracion Red]\r\nHabilitado=NO\r\n");
    auto conf = Crear();
    conf->strBDRed = QStringLiteral("TDQ73N11.MDB");
    conf->clsConverBD->booTransferirTodas = true;
    EXPECT_TRUE(conf->booCompletarInstalacion()) << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(backup::ClsConversionBD().lngVersionBD(bd), 5);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}
