// The update manager: its settings in the program INI, the schedule of the
// automatic search and the state kept while it runs (CheckAuto), the
// failed-search notice, and its place in the main window's registry.
#include "EntornoQtGTest.h"
#include "TestSupport.h"
#include "F_ZNV_FTP.h"
#include "ajustes/RegistroAjustes.h"
#include "clsGesActualiz.h"
#include "frmAviso.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "shell/Componentes.h"
#include "ServidorFTP.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace general;

namespace {

const QString kSeccion = QStringLiteral("Actualizacion");
const QDateTime kAhora(QDate(2026, 12, 17), QTime(10, 20, 30));

class Gestor : public ::testing::Test {
protected:
    void SetUp() override {
        act_.ahora = [] { return kAhora; };
        // The wizard keeps its log in the program folder.
        platform::Folders::setProgram(dir_.path());
    }
    void TearDown() override { platform::Folders::setProgram(QString()); }
    QString ini() const { return dir_.filePath(QStringLiteral("TDQ73_2011.INI")); }
    void poner(const QString& clave, const QString& valor, const QString& seccion = kSeccion) {
        platform::IniFile::write(ini(), seccion, clave, valor);
    }
    QString leer(const QString& clave, const QString& seccion = kSeccion) {
        return platform::IniFile::value(ini(), seccion, clave).value_or(QStringLiteral("<ninguno>"));
    }
    // Runs the start-up check; the notice, when it comes, takes the choice given.
    void comprobar(int opcionAviso = 0) {
        act_.mostrarAviso = [this, opcionAviso](frmAviso& f) {
            ++avisos_;
            if (opcionAviso == 1) f.opt[1]->setChecked(true);
            f.cmdAceptar_Click();
        };
        act_.ComprobarActualizaciones(false, QStringLiteral("C"), ini(), 1, 2, 3, dir_.path(), nueva_, mensaje_);
    }

    QTemporaryDir dir_;
    testsupport::TempConfig config_;
    ui::RecordingSink sink_;
    ui::ScopedSink scoped_{sink_};
    clsGesActualiz act_;
    int avisos_ = 0;
    bool nueva_ = true;
    QString mensaje_ = QStringLiteral("antes");
};

}  // namespace

TEST_F(Gestor, LeeLosAjustesConSusValoresPorDefecto) {
    struct Caso {
        const char* nombre;
        std::map<QString, QString> claves;
        bool automatica;
        qint32 periodo;
        QString fecha, hora;
    };
    const std::vector<Caso> casos = {
        {"sin seccion", {}, false, 0, "17/12/2026", "10:20:30"},
        {"activa en minusculas con blancos",
         {{"Automatica", " s "}, {"Periodo", "7"}, {"FechaUltimaComprobacion", "01/12/2026"},
          {"HoraUltimaComprobacion", "08:00:00"}},
         true, 7, "01/12/2026", "08:00:00"},
        {"periodo con decimales redondea al par", {{"Automatica", "S"}, {"Periodo", "2.5"}}, true, 2, "17/12/2026",
         "10:20:30"},
        {"periodo sin numero", {{"Automatica", "N"}, {"Periodo", "cada semana"}}, false, 0, "17/12/2026", "10:20:30"},
        {"otro valor no activa", {{"Automatica", "Si"}, {"Periodo", "3.5"}}, false, 4, "17/12/2026", "10:20:30"},
        // Edited by hand beyond the long range: read silently, the period stays 0.
        {"periodo demasiado grande", {{"Automatica", "S"}, {"Periodo", "99999999999"}}, true, 0, "17/12/2026",
         "10:20:30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ini());
        for (const auto& [k, v] : c.claves) poner(k, v);
        clsGesActualiz a;
        a.ahora = [] { return kAhora; };
        a.CargarParametrosINI(ini());
        EXPECT_EQ(a.booAutomat, c.automatica);
        EXPECT_EQ(a.lngPeriodo, c.periodo);
        EXPECT_EQ(a.strUltimaF, c.fecha);
        EXPECT_EQ(a.strUltimaH, c.hora);
    }
    EXPECT_EQ(sink_.count(), 0);
}

TEST_F(Gestor, GuardaLosCuatroAjustes) {
    act_.booAutomat = true;
    act_.lngPeriodo = 15;
    act_.strUltimaF = QStringLiteral("02/03/2026");
    act_.strUltimaH = QStringLiteral("04:05:06");
    act_.GuardarParametrosINI(ini());
    EXPECT_EQ(leer("Automatica"), "S");
    EXPECT_EQ(leer("Periodo"), "15");
    EXPECT_EQ(leer("FechaUltimaComprobacion"), "02/03/2026");
    EXPECT_EQ(leer("HoraUltimaComprobacion"), "04:05:06");
    act_.booAutomat = false;
    act_.GuardarParametrosINI(ini());
    EXPECT_EQ(leer("Automatica"), "N");
    clsGesActualiz otro;
    otro.CargarParametrosINI(ini());
    EXPECT_FALSE(otro.booAutomat);
    EXPECT_EQ(otro.lngPeriodo, 15);
    EXPECT_EQ(otro.strUltimaF, "02/03/2026");
}

TEST(Calendario, BusquedaPendiente) {
    const QDate hoy(2026, 12, 17);
    struct Caso {
        const char* ultima;
        qint32 periodo;
        bool pendiente;
    };
    for (const Caso& c : {Caso{"11/12/2026", 7, false}, Caso{"10/12/2026", 7, true}, Caso{"09/12/2026", 7, true},
                          Caso{"25/12/2026", 7, true}, Caso{"24/12/2026", 7, true}, Caso{"23/12/2026", 7, false},
                          Caso{"17/12/2026", 0, true}, Caso{"17/12/2026", -3, true}, Caso{"17/12/2026", 1, false},
                          Caso{"no es fecha", 7, true}, Caso{"31/02/2026", 7, true}, Caso{"", 7, true},
                          Caso{"1-12-2026", 30, false}, Caso{"17/11/26", 30, true}}) {
        EXPECT_EQ(clsGesActualiz::booBusquedaPendiente(QString::fromUtf8(c.ultima), c.periodo, hoy), c.pendiente)
            << c.ultima << " / " << c.periodo;
    }
}

TEST_F(Gestor, ApagadaNiLeeNiEscribeNada) {
    comprobar();
    EXPECT_FALSE(nueva_);
    EXPECT_EQ(mensaje_, "");
    EXPECT_FALSE(QFile::exists(ini()));
    poner("Automatica", "N");
    poner("CheckAuto", "N");
    comprobar();
    EXPECT_EQ(avisos_, 0);
    EXPECT_EQ(leer("CheckAuto"), "N");
    EXPECT_EQ(sink_.count(), 0);
}

TEST_F(Gestor, SinBusquedaPendienteNoHaceNada) {
    poner("Automatica", "S");
    poner("Periodo", "7");
    poner("FechaUltimaComprobacion", "12/12/2026");
    comprobar();
    EXPECT_EQ(leer("CheckAuto"), "<ninguno>");
    EXPECT_EQ(mensaje_, "");
    // Without the date the default is today: no search on this start.
    QFile::remove(ini());
    poner("Automatica", "S");
    poner("Periodo", "7");
    comprobar();
    EXPECT_EQ(leer("CheckAuto"), "<ninguno>");
}

// A search that cannot reach its server: the outputs say nothing new, the
// message is framed all the same, CheckAuto goes back to "S", and the date
// of the last search stays as it was.
TEST_F(Gestor, BusquedaFallidaDejaElEstadoEnReposo) {
    poner("Automatica", "S");
    poner("Periodo", "0");
    poner("FechaUltimaComprobacion", "01/01/2026");
    poner("Archivo", "ftp://127.0.0.1:1/ACTUALIZACION.INI", QStringLiteral("GesAct"));
    comprobar();
    EXPECT_EQ(avisos_, 0);
    EXPECT_FALSE(nueva_);
    EXPECT_EQ(mensaje_, QStringLiteral("Tiene disponible una nueva versión de la aplicación\r\n\r\n\r\n\r\n"
                                       "¿Desea acceder al módulo de búsqueda y descarga de actualizaciones?"));
    EXPECT_EQ(leer("CheckAuto"), "S");
    EXPECT_EQ(leer("FechaUltimaComprobacion"), "01/01/2026");
    EXPECT_EQ(sink_.count(), 0) << sink_.summary().join('\n').toStdString();
}

TEST_F(Gestor, BusquedaInterrumpidaMuestraElAvisoUnaVez) {
    struct Caso {
        const char* nombre;
        const char* checkAuto;
        int opcion;
        int avisos;
        const char* automatica;
        const char* checkAutoDespues;
    };
    for (const Caso& c : {Caso{"reintentar", "N", 0, 1, "S", "S"}, Caso{"en minusculas", " n ", 0, 1, "S", "S"},
                          Caso{"desactivar", "N", 1, 1, "N", "N"}, Caso{"en reposo", "S", 1, 0, "S", "S"}}) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ini());
        avisos_ = 0;
        poner("Automatica", "S");
        poner("CheckAuto", QString::fromUtf8(c.checkAuto));
        poner("FechaUltimaComprobacion", "no es fecha");
        poner("Archivo", "ftp://127.0.0.1:1/ACTUALIZACION.INI", QStringLiteral("GesAct"));
        comprobar(c.opcion);
        EXPECT_EQ(avisos_, c.avisos);
        EXPECT_EQ(leer("Automatica"), c.automatica);
        EXPECT_EQ(leer("CheckAuto"), c.checkAutoDespues);
        EXPECT_FALSE(nueva_);
        // The next start after a retry or a normal search shows no notice.
        if (c.opcion == 0 || c.avisos == 0) {
            avisos_ = 0;
            comprobar(c.opcion);
            EXPECT_EQ(avisos_, 0);
        }
    }
}

TEST(RegistroActualizaciones, ElMenuDeAyudaTieneSuAsistente) {
    auto& r = shell::RegistroVentanas::instancia();
    r.quitar(shell::Ventana::Actualizaciones);
    EXPECT_FALSE(r.booRegistrada(shell::Ventana::Actualizaciones));
    ajustes::RegistrarAjustes();
    auto act = r.crear<std::unique_ptr<shell::IGesActualiz>>(shell::Ventana::Actualizaciones);
    ASSERT_TRUE(act != nullptr);
    // The start-up check reaches the manager: a due search runs and leaves
    // the state at rest.
    QTemporaryDir dir;
    testsupport::TempConfig config;
    platform::Folders::setProgram(dir.path());
    const QString ini = dir.filePath(QStringLiteral("TDQ73_2011.INI"));
    platform::IniFile::write(ini, QStringLiteral("Actualizacion"), QStringLiteral("Automatica"), QStringLiteral("S"));
    platform::IniFile::write(ini, QStringLiteral("GesAct"), QStringLiteral("Archivo"),
                             QStringLiteral("ftp://127.0.0.1:1/ACTUALIZACION.INI"));
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    bool nueva = true;
    QString mensaje;
    act->ComprobarActualizaciones(false, QStringLiteral("E"), ini, 1, 0, 0, dir.path(), nueva, mensaje);
    platform::Folders::setProgram(QString());
    EXPECT_FALSE(nueva);
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("Aplikazioaren bertsio berria duzu erabilgarri.\r\n")));
    EXPECT_EQ(platform::IniFile::value(ini, QStringLiteral("Actualizacion"), QStringLiteral("CheckAuto")), "S");
}

// The start-up check does not wait for its search. Against a server that
// sends one byte every 2 seconds, the call returns while the transfer runs
// (CheckAuto says a search is running); the transfer is given up at its time
// bound ([GesAct] TiempoMaximo), and the end comes back on this thread with
// nothing new: CheckAuto at rest again, the date of the last search as it was.
TEST_F(Gestor, LaBusquedaDeInicioNoEspera) {
    auto lento = testsupport::ServidorFTP::guion(
        QStringLiteral(TDQ_SOURCE_DIR "/tests/updates/data/ftp_interrumpido.py"),
        {QStringLiteral("goteo"), QStringLiteral("40"), QStringLiteral("0")});
    ASSERT_NE(lento->puerto(), 0);
    poner("Automatica", "S");
    poner("Periodo", "0");
    poner("FechaUltimaComprobacion", "01/01/2026");
    poner("Archivo", QStringLiteral("ftp://127.0.0.1:%1/ACTUALIZACION.INF").arg(lento->puerto()),
          QStringLiteral("GesAct"));
    poner("TiempoEspera", "30", QStringLiteral("GesAct"));
    poner("TiempoMaximo", "4", QStringLiteral("GesAct"));
    bool terminada = false;
    act_.ComprobarActualizacionesSinEsperar(false, QStringLiteral("C"), ini(), 1, 2, 3, dir_.path(),
                                            [&](bool p_booNueva, const QString& p_strMensaje) {
                                                terminada = true;
                                                nueva_ = p_booNueva;
                                                mensaje_ = p_strMensaje;
                                            });
    EXPECT_FALSE(terminada);
    EXPECT_EQ(leer("CheckAuto"), "N");
    const QDeadlineTimer limite(120000);
    while (!terminada && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(terminada);
    EXPECT_FALSE(nueva_);
    EXPECT_TRUE(
        mensaje_.startsWith(QStringLiteral("Tiene disponible una nueva versión de la aplicación\r\n")));
    EXPECT_EQ(leer("CheckAuto"), "S");
    EXPECT_EQ(leer("FechaUltimaComprobacion"), "01/01/2026");
    EXPECT_EQ(sink_.count(), 0) << sink_.summary().join('\n').toStdString();
    // The wizard's log says why the search found nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray log = testsupport::readAll(dir_.filePath(QStringLiteral("KZ11_GDLL.LOG")));
    EXPECT_TRUE(log.contains("no se descarg")) << log.toStdString();
}

// A search still running when the manager goes is stopped, and its end is
// never reported.
TEST_F(Gestor, LaBusquedaSeDetieneConElGestor) {
    auto lento = testsupport::ServidorFTP::guion(
        QStringLiteral(TDQ_SOURCE_DIR "/tests/updates/data/ftp_interrumpido.py"),
        {QStringLiteral("goteo"), QStringLiteral("40"), QStringLiteral("0")});
    ASSERT_NE(lento->puerto(), 0);
    poner("Automatica", "S");
    poner("Archivo", QStringLiteral("ftp://127.0.0.1:%1/ACTUALIZACION.INF").arg(lento->puerto()),
          QStringLiteral("GesAct"));
    poner("TiempoEspera", "30", QStringLiteral("GesAct"));
    bool terminada = false;
    {
        clsGesActualiz act;
        act.ComprobarActualizacionesSinEsperar(false, QStringLiteral("C"), ini(), 1, 2, 3, dir_.path(),
                                               [&](bool, const QString&) { terminada = true; });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(terminada);
    // Cut off: the next start finds the search unfinished.
    EXPECT_EQ(leer("CheckAuto"), "N");
}
