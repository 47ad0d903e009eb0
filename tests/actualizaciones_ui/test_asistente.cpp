// The update wizard driven as a user would, against real FTP servers on the
// loopback address: search, report, download with progress, size and digest
// checks, the details of the kept file and the start of the update; the ways
// a download goes wrong; cancel; backup; and the update manager around it.
#include "B_API.h"
#include "EntornoActualizacion.h"
#include "EntornoQtGTest.h"
#include "F_ZNV_FTP.h"
#include "TextosActualizacion.h"
#include "clsGesActualiz.h"
#include "clsGesMsgDll.h"
#include "platform/Cp1252.h"
#include "platform/Regional.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace general;
using testupdates::escribir;
using testupdates::md5;

namespace {

// The wizard, with every status text it shows recorded, and an action that
// can run while a given text shows (as a user clicking during a download).
class AsistentePrueba : public F_ZNV_FTP {
public:
    // The status texts in the order shown, so a test can look for one that has long been replaced
    // on the window.
    QStringList estados;
    QString textoAccion;
    // Runs once at most, at the first status text that begins with textoAccion.
    std::function<void(AsistentePrueba&)> accion;

    void MostrarEstado(const QString& p_strTexto, bool p_booAnimar, bool p_booLimpiar) override {
        // The base runs first, so the window already shows the new text when the action looks at
        // it.
        F_ZNV_FTP::MostrarEstado(p_strTexto, p_booAnimar, p_booLimpiar);
        // A call that clears the status is not a text of its own: it is not recorded and cannot
        // start the action.
        if (p_booLimpiar) return;
        estados << p_strTexto;
        if (accion && !textoAccion.isEmpty() && p_strTexto.startsWith(textoAccion)) {
            // The action is taken out and the member emptied before it runs. It clicks buttons and
            // closes the window, which can bring further status texts back into this method, and
            // it must not start a second time.
            auto a = std::move(accion);
            accion = nullptr;
            a(*this);
        }
    }
};

// One program start requested through B_API, kept instead of carried out.
struct Lanzado {
    QString programa;
    QStringList argumentos;
};

// The fixture puts a recorder in place of program starts and desktop requests, and keeps the
// folders, file names and update content of the current run. A test publishes the files with
// publicar or publicarBuena, opens the wizard with abrir, and then compares the window, the boxes
// in sink_ and the recorded requests.
class Asistente : public testupdates::EntornoConServidorFTP<Asistente> {
protected:
    void SetUp() override {
        EntornoActualizacion::SetUp();
        if (!hayServidor()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
        trabajo_ = programa_.filePath(QStringLiteral("Mis datos"));
        QDir().mkpath(trabajo_);
        // The replacement records the start and answers that it worked, so no downloaded file is
        // ever executed by the tests. The former function is kept for TearDown.
        anteriorLanzar_ = B_API::setFuncionLanzar([this](const QString& p, const QStringList& a, bool) {
            lanzados_.push_back({p, a});
            return true;
        });
        // Desktop requests become texts of verb and path, such as "explore|" followed by the
        // folder.
        anteriorEscritorio_ = B_API::setFuncionEscritorio([this](const B_API::PeticionEscritorio& p) {
            escritorio_ << p.strVerbo + u'|' + p.strRuta;
            return true;
        });
        preparar();
    }
    // A new update for each run: the suite's server folder is shared.
    void preparar(int tamano = 20000) {
        // Static, so the number goes on rising from one test to the next within the process, and
        // file names are not repeated in the shared server folder.
        static int serie = 0;
        ++serie;
        nombreInfo_ = QStringLiteral("INFO%1.INI").arg(serie);
        nombreActualizacion_ = QStringLiteral("TDQ73_%1.bin").arg(serie);
        actualizacion_.clear();
        // The content depends on the series, so consecutive updates differ in their digest as well
        // as in their name. In series 1 the first letters are B, I, P: (0+1), (7+1) and (14+1)
        // counted from A.
        for (int i = 0; i < tamano; ++i) actualizacion_ += char('A' + (i * 7 + serie) % 26);
        lanzados_.clear();
        escritorio_.clear();
        sink_.clear();
    }
    void TearDown() override {
        // Both recorders hold a pointer to this fixture, so they have to be taken out before it is
        // destroyed.
        B_API::setFuncionLanzar(anteriorLanzar_);
        B_API::setFuncionEscritorio(anteriorEscritorio_);
        EntornoActualizacion::TearDown();
    }

    static QString url(const QString& nombre, quint16 puerto = 0) {
        return EntornoConServidorFTP::url(QStringLiteral("ACT/") + nombre, puerto);
    }
    // The update information file on the server, signed with the test's key
    // unless said otherwise; FILE, SIZE and CONTROL describe the update file.
    void publicar(const QString& file, qint64 size, const QString& control, bool firmado = true) {
        // The file is Windows-1252 text.
        const QByteArray texto = platform::toCp1252(
            QStringLiteral("[CURRENT VERSION]\r\nCHECK=") + clsActualizacion::kCodigoVerificacion +
            QStringLiteral("\r\nAPPMAJOR=1\r\nAPPMINOR=2\r\nAPPREVISION=4\r\nFILE=") + file +
            QStringLiteral("\r\nSIZE=") + QString::number(size) + QStringLiteral("\r\nCONTROL=") + control +
            QStringLiteral("\r\nDATE=15/12/2026\r\n[INF/C]\r\n\r\nNovedades de la versión 1.2.4\r\n- Nuevas "
                           "casillas\r\n[INF/E]\r\n1.2.4 bertsioaren berrikuntzak\r\n- Lauki berriak\r\n"));
        // The signature is made over the Windows-1252 bytes, so the text has to be converted
        // before it is signed.
        escribir(raiz_->filePath(QStringLiteral("ACT/") + nombreInfo_),
                 firmado ? clave_.firmado(texto) : texto);
        // The update file is written under its own name whatever FILE, SIZE and CONTROL say. That
        // lets a test describe it wrongly, or point to another file or server, while the real one
        // is there.
        escribir(raiz_->filePath(QStringLiteral("ACT/") + nombreActualizacion_), actualizacion_);
    }
    void publicarBuena() {
        publicar(url(nombreActualizacion_), actualizacion_.size(), md5(actualizacion_));
    }

    std::unique_ptr<AsistentePrueba> abrir(const QString& idioma = QStringLiteral("C")) {
        // The wizard keeps a plain pointer to this object, and the next call of abrir replaces it.
        // A wizard from an earlier call must therefore be gone by then, which the tests ensure by
        // keeping it local to the loop body.
        mensajes_ = std::make_unique<clsGesMsgDll>();
        mensajes_->strIdioma = idioma;
        CargarTextosActualizacion(*mensajes_);
        auto f = std::make_unique<AsistentePrueba>();
        f->strArchivoINI = ini();
        f->strArchivoActualizaciones = url(nombreInfo_);
        f->strCarpetaTrabajo = trabajo_;
        f->booLogActivado = true;
        // The installed version is 1.2.3, one revision below the 1.2.4 that publicar announces, so
        // the search finds something newer.
        f->lngAppMajor = 1;
        f->lngAppMinor = 2;
        f->lngAppRevision = 3;
        f->objGesMsg = mensajes_.get();
        f->objGesActualiz = &gestor_;
        f->Form_Load();
        f->show();
        return f;
    }
    // Where the wizard is expected to keep the update: the server's file name, in Descargas under
    // the work folder.
    QString memorizado() const { return trabajo_ + QStringLiteral("/Descargas/") + nombreActualizacion_; }
    static void captura(QWidget& w, const QString& nombre) {
        QDir().mkpath(TDQ_PICTURES_DIR);
        // The result of the save is not looked at, so a picture that cannot be written does not
        // fail the test.
        w.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/") + nombre + QStringLiteral(".png"));
    }
    // Each row becomes "label=value". The tests compare the ends of these texts, which lets the
    // same checks serve both languages.
    QStringList detalles(const F_ZNV_FTP& f) const {
        QStringList r;
        for (int i = 0; i < f.lvDetalles->topLevelItemCount(); ++i)
            r << f.lvDetalles->topLevelItem(i)->text(1) + u'=' + f.lvDetalles->topLevelItem(i)->text(2);
        return r;
    }
    // Searches the boxes recorded since the sink was last cleared, because the expected one may
    // have others before or after it.
    bool contiene(const QString& texto) const {
        for (const auto& b : sink_.boxes())
            if (b.text.contains(texto)) return true;
        return false;
    }

    // A machine that writes numbers the English way: the window's sizes keep
    // the system's notation ("20.000 Bytes", "0,02 Mb") whatever it uses.
    platform::ScopedRegional regional_{u'.', u','};
    QString trabajo_, nombreInfo_, nombreActualizacion_;
    QByteArray actualizacion_;
    std::unique_ptr<clsGesMsgDll> mensajes_;
    clsGesActualiz gestor_;
    std::vector<Lanzado> lanzados_;
    QStringList escritorio_;
    B_API::FuncionLanzar anteriorLanzar_;
    B_API::FuncionEscritorio anteriorEscritorio_;
};

}  // namespace

TEST_F(Asistente, AlCargarseMuestraElPrimerPaso) {
    struct Caso {
        QString idioma, titulo, siguiente, salir, copia;
    };
    for (const Caso& c : {Caso{"C", "Gestión de actualizaciones", "Si&guiente", "&Salir", "Hacer copia de seguridad . . ."},
                          Caso{"E", "Egunerapenen kudeaketa", "&Hurrengoa", "&Irten", "Segurtasun kopia egin..."}}) {
        SCOPED_TRACE(c.idioma.toStdString());
        auto f = abrir(c.idioma);
        EXPECT_EQ(f->lblPaso->text(), "1/3");
        EXPECT_EQ(f->windowTitle(), c.titulo);
        // In these tests cmd[0] goes back, cmd[1] goes forward and cmd[2] asks for the backup.
        // There is nothing to go back to in step 1.
        EXPECT_FALSE(f->cmd[0]->isEnabled());
        EXPECT_TRUE(f->cmd[1]->isEnabled());
        EXPECT_TRUE(f->cmd[2]->isEnabled());
        EXPECT_EQ(f->cmd[1]->text(), c.siguiente);
        EXPECT_EQ(f->cmdSalir->text(), c.salir);
        EXPECT_EQ(f->cmd[2]->text(), c.copia);
        EXPECT_TRUE(f->frmPaso[1]->isVisible());
        EXPECT_FALSE(f->frmPaso[2]->isVisible());
        EXPECT_FALSE(f->lblStatus->isVisible());
        EXPECT_EQ(f->strFicheroMemorizado(), "");
        EXPECT_EQ(f->strIdioma(), c.idioma);
        // The labels are found through the window, not by name, so one added later is checked as
        // well.
        for (const QLabel* l : f->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().startsWith(u'$')) << l->objectName().toStdString();
    }
    // The sink is not cleared between the languages, so this covers both openings.
    EXPECT_EQ(sink_.count(), 0);
}

// Search, report, download, details and start, in each language; a screenshot of every page.
TEST_F(Asistente, RecorridoCompleto) {
    struct Caso {
        QString idioma, informe, actualizar, descargando;
    };
    for (const Caso& c : {Caso{"C", "Novedades de la versión 1.2.4\r\n- Nuevas casillas", "Actuali&zar", "Descargando archivo"},
                          Caso{"E", "1.2.4 bertsioaren berrikuntzak\r\n- Lauki berriak", "&Oraingotu",
                               "Fitxategia deskargatzen"}}) {
        SCOPED_TRACE(c.idioma.toStdString());
        // The first language leaves its update in Descargas. A new series gives the second one a
        // name that is not there yet, so it has to download too.
        preparar();
        publicarBuena();
        auto f = abrir(c.idioma);
        captura(*f, QStringLiteral("asistente_%1_1").arg(c.idioma));
        // The first click searches, the second downloads and the third starts the update.
        f->cmd[1]->click();
        ASSERT_EQ(f->lngPaso(), 2) << sink_.summary().join('\n').toStdString();
        EXPECT_EQ(f->lblPaso->text(), "2/3");
        // The text box returns its lines separated by "\n", so they are turned back into the
        // "\r\n" of the published file before the comparison.
        EXPECT_EQ(f->txtVersion->toPlainText().replace(u'\n', QStringLiteral("\r\n")), c.informe);
        EXPECT_TRUE(f->cmd[0]->isEnabled());
        EXPECT_TRUE(f->cmd[1]->isEnabled());
        // The path is already known in step 2, before anything has been downloaded to it.
        EXPECT_EQ(f->strFicheroMemorizado(), memorizado());
        // The search was stamped into the program INI through the manager.
        EXPECT_EQ(platform::IniFile::value(ini(), QStringLiteral("Actualizacion"), QStringLiteral("FechaUltimaComprobacion")),
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        captura(*f, QStringLiteral("asistente_%1_2").arg(c.idioma));
        // Cleared so that the count after the click covers the download alone.
        sink_.clear();
        f->cmd[1]->click();
        ASSERT_EQ(f->lngPaso(), 3) << sink_.summary().join('\n').toStdString();
        // The notice before a download, and the progress with the expected total.
        EXPECT_EQ(sink_.count(), 1);
        // 20000 bytes are about 0,019 Mb, shown as 0,02. The comma also proves that the window
        // does not follow the point set by regional_.
        EXPECT_TRUE(f->estados.contains(c.descargando + QStringLiteral(" ... 0,02 / 0,02 Mb")))
            << f->estados.join('\n').toStdString();
        EXPECT_EQ(testsupport::readAll(memorizado()), actualizacion_);
        EXPECT_EQ(f->lblPaso->text(), "3/3");
        EXPECT_EQ(f->cmd[1]->text(), c.actualizar);
        EXPECT_FALSE(f->cmd[2]->isVisible());
        const QStringList filas = detalles(*f);
        ASSERT_EQ(filas.size(), 6);
        // The version row shows major and minor, so the published 1.2.4 appears as 1.2.
        EXPECT_TRUE(filas[0].endsWith(QStringLiteral("=1.2")));
        EXPECT_TRUE(filas[1].endsWith(QStringLiteral("=15/12/2026")));
        EXPECT_TRUE(filas[2].endsWith(u'=' + nombreActualizacion_));
        EXPECT_TRUE(filas[3].endsWith(trabajo_ + QStringLiteral("/Descargas/"))) << filas[3].toStdString();
        EXPECT_TRUE(filas[4].endsWith(QStringLiteral("=20.000 Bytes")));
        EXPECT_TRUE(filas[5].endsWith(u'=' + md5(actualizacion_)));
        EXPECT_TRUE(f->lvDetalles->topLevelItem(2)->font(1).bold());
        captura(*f, QStringLiteral("asistente_%1_3").arg(c.idioma));
        // Reaching step 3 starts nothing by itself; that takes one more click.
        EXPECT_TRUE(lanzados_.empty());
        f->cmd[1]->click();
        ASSERT_EQ(lanzados_.size(), 1u) << sink_.summary().join('\n').toStdString();
        // Canonical paths are compared because the same file can be written in more than one way.
        EXPECT_EQ(QFileInfo(lanzados_[0].programa).canonicalFilePath(), QFileInfo(memorizado()).canonicalFilePath());
        EXPECT_TRUE(lanzados_[0].argumentos.isEmpty());
        EXPECT_TRUE(f->booTerminarAplicacion());
        EXPECT_FALSE(f->booLanzarCopiaSeguridad());
        EXPECT_FALSE(f->isVisible());
        lanzados_.clear();
    }
}

// Every way the download of the update file goes wrong leaves the wizard in
// step 2 with the reason in a box, nothing kept and nothing started.
TEST_F(Asistente, DescargasFallidas) {
    const QString dato = QStringLiteral(TDQ_SOURCE_DIR "/tests/updates/data/ftp_interrumpido.py");
    struct Caso {
        const char* nombre;
        std::function<void()> publicar;
        QString mensaje;
    };
    // Holds the misbehaving server of the current case. It is declared outside the lambdas because
    // they fill it, and it has to stay alive until the download has ended.
    std::unique_ptr<testsupport::ServidorFTP> raro;
    const auto conServidor = [&](const char* modo) {
        return [this, &raro, &dato, modo] {
            raro = testsupport::ServidorFTP::guion(dato, {QString::fromLatin1(modo), QString::number(actualizacion_.size()),
                                                          QStringLiteral("8192")});
            ASSERT_NE(raro->puerto(), 0);
            // Only FILE points to the odd server. The information file comes from the normal one,
            // so the search succeeds and the failure falls in the download.
            publicar(url(nombreActualizacion_, raro->puerto()), actualizacion_.size(), md5(actualizacion_));
        };
    };
    // The expected text tells which check refused the file. A size one byte too large fails on
    // size although the digest is right, and a wrong or empty digest fails only after the size
    // matched. A cut or stalled connection is reported as a wrong size, and a missing file as a
    // failed connection.
    const std::vector<Caso> casos = {
        {"tamano distinto",
         [this] { publicar(url(nombreActualizacion_), actualizacion_.size() + 1, md5(actualizacion_)); },
         QStringLiteral("Tamaño del archivo Incorrecto.")},
        {"resumen distinto",
         [this] { publicar(url(nombreActualizacion_), actualizacion_.size(), md5("otra cosa")); },
         QStringLiteral("El archivo de actualizaciones no se descargó correctamente.")},
        {"resumen vacio", [this] { publicar(url(nombreActualizacion_), actualizacion_.size(), QString()); },
         QStringLiteral("El archivo de actualizaciones no se descargó correctamente.")},
        {"conexion cortada", conServidor("corte"), QStringLiteral("Tamaño del archivo Incorrecto.")},
        {"servidor parado", conServidor("parado"), QStringLiteral("Tamaño del archivo Incorrecto.")},
        {"archivo inexistente",
         [this] { publicar(url(QStringLiteral("NO_ESTA.bin")), actualizacion_.size(), md5(actualizacion_)); },
         QStringLiteral("No se pudo conectar con el archivo.\r\n\r\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new name for each case, so the check that nothing was kept cannot be upset by a file
        // from another case.
        preparar();
        c.publicar();
        auto f = abrir();
        f->cmd[1]->click();
        ASSERT_EQ(f->lngPaso(), 2) << sink_.summary().join('\n').toStdString();
        sink_.clear();
        f->cmd[1]->click();
        EXPECT_TRUE(contiene(c.mensaje)) << sink_.summary().join('\n').toStdString();
        EXPECT_EQ(f->lngPaso(), 2);
        // The operation is back to 0, after being 1 during a download and 2 during the integrity
        // check.
        EXPECT_EQ(f->lngOperacion(), 0);
        EXPECT_TRUE(f->cmd[0]->isEnabled());
        EXPECT_TRUE(f->cmd[1]->isEnabled());
        EXPECT_TRUE(f->cmdSalir->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(memorizado()));
        EXPECT_TRUE(lanzados_.empty());
        EXPECT_FALSE(f->booTerminarAplicacion());
        // Ends the server of this case, so the next one starts its own or has none.
        raro.reset();
    }
}

// An update information file without its signature is refused: nothing is
// kept, the search is not stamped and the wizard stays in step 1.
TEST_F(Asistente, InformacionSinFirmaRechazada) {
    // The size, digest and update file are all right, so the missing signature is the only thing
    // left to refuse.
    publicar(url(nombreActualizacion_), actualizacion_.size(), md5(actualizacion_), false);
    auto f = abrir();
    f->cmd[1]->click();
    EXPECT_EQ(f->lngPaso(), 1);
    ASSERT_EQ(sink_.count(), 1);
    // Only the beginning is compared, since the reason follows after "Error: ".
    EXPECT_TRUE(sink_.last().text.startsWith(
        QStringLiteral("El archivo de actualizaciones está dañado, pruebe a descargarlo de nuevo\r\n\r\nError: ")));
    EXPECT_EQ(sink_.last().shownTitle(), "Valdriako Zenvora");
    // The date must be absent. A stamp here would make a refused search look like a completed one.
    EXPECT_FALSE(platform::IniFile::value(ini(), QStringLiteral("Actualizacion"), QStringLiteral("FechaUltimaComprobacion")));
    EXPECT_FALSE(QFileInfo::exists(trabajo_ + QStringLiteral("/Descargas/") + nombreInfo_));
    EXPECT_TRUE(f->cmd[1]->isEnabled());
}

// During the download the window refuses to close; the exit button asks
// whether to cancel: No goes on, Yes stops with nothing kept.
TEST_F(Asistente, CancelarLaDescarga) {
    for (const bool cancelar : {false, true}) {
        SCOPED_TRACE(cancelar);
        preparar();
        publicarBuena();
        auto f = abrir();
        f->cmd[1]->click();
        ASSERT_EQ(f->lngPaso(), 2);
        sink_.clear();
        // Starts as false and is set within the action, so the check after the download also fails
        // when the status text never appeared and the action did not run.
        bool abiertaTrasCerrar = false;
        f->textoAccion = QStringLiteral("Descargando archivo");
        // Runs in the middle of the click that starts the download, so it sees the window as a
        // user would while the file is arriving. The close is tried before the exit button,
        // because after a cancel it would no longer meet a running download.
        f->accion = [&](AsistentePrueba& a) {
            EXPECT_EQ(a.lngOperacion(), 1);
            EXPECT_EQ(a.cmdSalir->text(), "&Cancelar");
            EXPECT_FALSE(a.cmd[0]->isEnabled());
            EXPECT_FALSE(a.cmd[1]->isEnabled());
            EXPECT_TRUE(a.lblStatus->isVisible());
            if (!cancelar) captura(a, QStringLiteral("asistente_C_descargando"));
            a.close();
            abiertaTrasCerrar = a.isVisible();
            a.cmdSalir->click();
        };
        // The answer is prepared before the click, which returns only when the download has ended
        // and the question has been asked.
        sink_.answer(cancelar ? ui::Answer::Yes : ui::Answer::No);
        f->cmd[1]->click();
        EXPECT_TRUE(abiertaTrasCerrar);
        EXPECT_TRUE(contiene(QStringLiteral("¿Desea cancelar la descarga del archivo?")));
        // The box about the cancelled download must appear after Yes and must be missing after No.
        EXPECT_EQ(contiene(QStringLiteral("Descarga cancelada por el usuario")), cancelar);
        EXPECT_EQ(f->lngPaso(), cancelar ? 2 : 3);
        // After No the download runs to its end and the file is kept; after Yes not even a part of
        // it may remain.
        EXPECT_EQ(QFileInfo::exists(memorizado()), !cancelar);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(lanzados_.empty());
        // The timer and the network picture have to stop after a finished download as well as
        // after a cancelled one.
        EXPECT_FALSE(f->timEjecucion->isActive());
        EXPECT_FALSE(f->imgNet->isVisible());
    }
}

// The integrity check of a large file shows its progress; the exit button
// then asks whether to stop it: Yes stops with no box and nothing kept.
TEST_F(Asistente, CancelarLaComprobacion) {
    for (const bool cancelar : {false, true}) {
        SCOPED_TRACE(cancelar);
        // Larger than the usual 20000 bytes so that the check reports progress. Without that text
        // the action would not run, and the question expected below would be missing.
        preparar(100000);
        publicarBuena();
        auto f = abrir();
        f->cmd[1]->click();
        ASSERT_EQ(f->lngPaso(), 2);
        f->textoAccion = QStringLiteral("Comprobando la integridad del archivo descargado ... ");
        f->accion = [](AsistentePrueba& a) {
            // Operation 2 is the integrity check. The window refuses to close here as it does
            // during the download.
            EXPECT_EQ(a.lngOperacion(), 2);
            EXPECT_TRUE(a.cmdSalir->isEnabled());
            a.close();
            EXPECT_TRUE(a.isVisible());
            a.cmdSalir->click();
        };
        sink_.clear();
        sink_.answer(cancelar ? ui::Answer::Yes : ui::Answer::No);
        f->cmd[1]->click();
        EXPECT_TRUE(contiene(QStringLiteral("¿Desea cancelar el proceso de comprobación de la integridad del archivo?")));
        // The notice before the download and the question; a stopped check adds no box.
        EXPECT_EQ(sink_.count(), 2) << sink_.summary().join('\n').toStdString();
        // Stopping the check leaves the wizard in step 2, so the user can try again; answering No
        // lets it go on to step 3.
        EXPECT_EQ(f->lngPaso(), cancelar ? 2 : 3);
        EXPECT_EQ(QFileInfo::exists(memorizado()), !cancelar);
        EXPECT_TRUE(lanzados_.empty());
    }
}

TEST_F(Asistente, CopiaDeSeguridadCierraConSuAviso) {
    auto f = abrir(QStringLiteral("E"));
    // Nothing has been published for this test: the backup can be chosen in step 1 without a
    // search.
    f->cmd[2]->click();
    // The window only leaves this flag for the program that opened it. The other flag stays false,
    // so a backup is not mistaken for a started update.
    EXPECT_TRUE(f->booLanzarCopiaSeguridad());
    EXPECT_FALSE(f->booTerminarAplicacion());
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(sink_.count(), 1);
    EXPECT_EQ(sink_.last().text, QStringLiteral("Gogora ezazu segurtasun kopia egindakoan, Laguntza/ Egunerapenak bilatu "
                                                 "aukerara atzi beharko zarela"));
    EXPECT_EQ(sink_.last().shownTitle(), "Valdriako Zenvora");
}

TEST_F(Asistente, AtrasVuelveAlPasoAnteriorYDesdeElPrimeroLoDescarta) {
    publicarBuena();
    auto f = abrir();
    f->cmd[1]->click();
    f->cmd[1]->click();
    ASSERT_EQ(f->lngPaso(), 3);
    f->cmd[0]->click();
    EXPECT_EQ(f->lngPaso(), 2);
    EXPECT_EQ(f->cmd[1]->text(), "Si&guiente");
    // Going back from 3 to 2 keeps the path of the update; the next step back, from 2 to 1, clears
    // it.
    EXPECT_EQ(f->strFicheroMemorizado(), memorizado());
    f->cmd[0]->click();
    EXPECT_EQ(f->lngPaso(), 1);
    EXPECT_EQ(f->strFicheroMemorizado(), "");
    EXPECT_FALSE(f->cmd[0]->isEnabled());
    // The kept update file stays for a later run; no temporary file is left.
    EXPECT_TRUE(QFileInfo::exists(memorizado()));
    EXPECT_TRUE(f->pasos().colTemporales().isEmpty());
}

TEST_F(Asistente, DobleClicEnLaCarpetaLaAbre) {
    publicarBuena();
    auto f = abrir();
    f->cmd[1]->click();
    f->cmd[1]->click();
    ASSERT_EQ(f->lngPaso(), 3);
    // Row 3 is the one that holds the folder. Three double clicks must therefore give a single
    // request, and rows 0 and 2 none.
    for (int fila : {0, 2, 3}) {
        f->lvDetalles->clearSelection();
        f->lvDetalles->setCurrentItem(f->lvDetalles->topLevelItem(fila));
        f->lvDetalles_DblClick();
    }
    ASSERT_EQ(escritorio_.size(), 1);
    EXPECT_EQ(escritorio_[0], QStringLiteral("explore|") + trabajo_ + QStringLiteral("/Descargas/"));
    // A folder that no longer exists opens nothing.
    QDir(trabajo_ + QStringLiteral("/Descargas")).removeRecursively();
    // Row 3 is still the current one, so the missing folder is the only difference from the call
    // that opened it.
    f->lvDetalles_DblClick();
    EXPECT_EQ(escritorio_.size(), 1);
}

// The manager around the wizard: the start-up search finds the newer
// version silently; the help menu's wizard starts it and asks the program to close.
TEST_F(Asistente, GestorBuscaEnSilencioYAbreElAsistente) {
    publicarBuena();
    ajuste(QStringLiteral("Archivo"), url(nombreInfo_));
    platform::IniFile::write(ini(), QStringLiteral("Actualizacion"), QStringLiteral("Automatica"), QStringLiteral("S"));
    // A manager of its own, with the address and the automatic search read from the INI, not the
    // gestor_ that abrir hands to the wizard.
    clsGesActualiz act;
    bool nueva = false;
    QString mensaje;
    act.ComprobarActualizaciones(false, QStringLiteral("C"), ini(), 1, 2, 3, trabajo_, nueva, mensaje);
    EXPECT_TRUE(nueva);
    // The search returns its question as a text instead of showing it, which leaves the asking to
    // the program. That is why the sink must still be empty.
    EXPECT_EQ(mensaje, QStringLiteral("Tiene disponible una nueva versión de la aplicación\r\n\r\nVersión: 1.2.4\r\n\r\n"
                                      "Fecha de publicación: 15/12/2026\r\n\r\n"
                                      "¿Desea acceder al módulo de búsqueda y descarga de actualizaciones?"));
    EXPECT_EQ(sink_.count(), 0) << sink_.summary().join('\n').toStdString();
    EXPECT_EQ(platform::IniFile::value(ini(), QStringLiteral("Actualizacion"), QStringLiteral("CheckAuto")), "S");
    EXPECT_EQ(platform::IniFile::value(ini(), QStringLiteral("Actualizacion"), QStringLiteral("FechaUltimaComprobacion")),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    // Stands in for the user: the manager hands over its wizard, and the three clicks search,
    // download and start the update before the call returns.
    act.mostrarAsistente = [](F_ZNV_FTP& f) {
        EXPECT_TRUE(f.booLogActivado);
        f.show();
        f.cmd[1]->click();
        f.cmd[1]->click();
        f.cmd[1]->click();
    };
    // Each flag starts with the opposite of the value expected, so both checks prove that the call
    // really wrote them.
    bool terminar = false, copia = true;
    act.GestionarActualizaciones(false, QStringLiteral("C"), ini(), 1, 2, 3, trabajo_, terminar, copia);
    EXPECT_TRUE(terminar);
    EXPECT_FALSE(copia);
    ASSERT_EQ(lanzados_.size(), 1u) << sink_.summary().join('\n').toStdString();
    // The wizard's log was written where the program keeps it.
    EXPECT_TRUE(testsupport::readAll(programa_.filePath(QStringLiteral("KZ11_GDLL.LOG"))).contains("Inicio Proceso"));
}
