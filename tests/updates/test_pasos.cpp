// The update wizard's steps against a real FTP server on the loopback
// address: search, download with its checks, the stored file reused and
// checked again, and the start of the update, which never really runs.
#include "B_API.h"
#include "EntornoActualizacion.h"
#include "TextosActualizacion.h"
#include "clsActualizacion.h"
#include "clsGesMsgDll.h"
#include "clsPasosActualizacion.h"
#include "platform/SaveFile.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>

using general::clsPasosActualizacion;
using namespace testupdates;

namespace {

// The window's side, recorded.
class Ventana : public general::IVentanaActualizacion {
public:
    QStringList estados;  // status texts shown
    QString informe;
    // Stays at 0 in a silent search, which must not touch the window.
    int pasosMostrados = 0;
    bool cerrada = false;
    // Every change of the exit button in order; its last entry is the state the user is left with.
    std::vector<bool> salir;
    // Runs inside MostrarEstado, in the middle of a transfer or a digest. This is how a test
    // presses the exit button while the operation is still under way.
    std::function<void(const QString&)> alMostrar;
    void MostrarEstado(const QString& t, bool, bool limpiar) override {
        // Requests to clear the status are not recorded, so estados holds just the texts a user
        // could read.
        if (limpiar) return;
        estados << t;
        if (alMostrar) alMostrar(t);
    }
    void MostrarPaso() override { ++pasosMostrados; }
    void HabilitarSalir(bool h) override { salir.push_back(h); }
    void MostrarInforme(const QString& t) override { informe = t; }
    void Cerrar() override { cerrada = true; }
};

// The update manager's side: the time of the search it stores.
class Gestor : public general::IGesActualizBusqueda {
public:
    QString fecha, hora, ini;
    // Counts the stored searches. Tests that search more than once set it back to 0 before each
    // one.
    int guardados = 0;
    void setStrUltimaF(const QString& f) override { fecha = f; }
    void setStrUltimaH(const QString& h) override { hora = h; }
    void GuardarParametrosINI(const QString& i) override {
        ini = i;
        ++guardados;
    }
};

// A start that was asked for and recorded in place of being run.
struct Lanzado {
    QString programa;
    QStringList argumentos;
    bool esperar;
};

// Since 31 is odd, the 256 byte values all occur once before the pattern repeats: b[0] is 7, b[8]
// is 255 and b[9] is 286 - 256 = 30. NUL, CR and LF are among them, so a transfer that altered
// line ends would change the size or the MD5.
QByteArray contenido(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char(i * 31 + 7);
    return b;
}

}  // namespace

// Each test gets a wizard with version 1.2.3 installed, an emptied server folder and its own
// working folder. A test publishes files, presses "next" through cmdSiguiente_Click and reads the
// outcome from the step number, the recorded window, the message boxes and the recorded starts.
class PasosActualizacion : public EntornoConServidorFTP<PasosActualizacion> {
protected:
    void SetUp() override {
        EntornoActualizacion::SetUp();
        // Skipping returns from SetUp, so pasos_ is still null when TearDown runs; its reset()
        // accepts that.
        if (!hayServidor()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
        // removeRecursively deletes the folder itself along with its content, so it has to be made
        // again before anything is published.
        QDir(raiz_->path()).removeRecursively();
        QDir().mkpath(raiz_->path());
        // The start function belongs to the whole process. It is replaced before the wizard
        // exists, so no test can run a downloaded file, and the previous one is kept for TearDown.
        // Answering true makes the wizard take the start as successful.
        anterior_ = general::B_API::setFuncionLanzar([this](const QString& p, const QStringList& a, bool e) {
            lanzados_.push_back({p, a, e});
            return true;
        });
        tabla_.strIdioma = QStringLiteral("C");
        general::CargarTextosActualizacion(tabla_);
        pasos_ = std::make_unique<clsPasosActualizacion>(&ventana_);
        pasos_->strArchivoINI = ini();
        pasos_->strArchivoActualizaciones = url(QStringLiteral("act/Q73.INF"));
        pasos_->strCarpetaTrabajo = trabajo_.path();
        // 1.2.3 installed against the 1.2.4 that publicar() offers by default, so a plain search
        // finds something new.
        pasos_->lngAppMajor = 1;
        pasos_->lngAppMinor = 2;
        pasos_->lngAppRevision = 3;
        // The wizard gets plain pointers to the table and the manager; the fixture owns them and
        // must keep them alive as long as pasos_.
        pasos_->objGesMsg = &tabla_;
        pasos_->objGesActualiz = &gestor_;
    }
    void TearDown() override {
        // The wizard goes first, while the window and the manager it points to still exist, and
        // before the real start function is put back.
        pasos_.reset();
        general::B_API::setFuncionLanzar(anterior_);
        EntornoActualizacion::TearDown();
    }
    // Publishes version 1.2.4 whose update file holds `datos`; SIZE and
    // CONTROL may be given wrong on purpose.
    void publicar(const QByteArray& datos, std::optional<qint64> tamano = std::nullopt,
                  std::optional<QString> control = std::nullopt, const char* version = "APPREVISION=4",
                  const QByteArray& informes = lineas({"[INF/C]", "", "", "Cambios de la 1.2.4", "", "fin", "[INF/E]",
                                                       "Aldaketak"})) {
        // The content goes under a fixed name, so publishing again within a test replaces the
        // previous update.
        escribir(raiz_->filePath(QStringLiteral("act/Q73_124.bin")), datos);
        // SIZE and CONTROL are taken from datos unless the caller gives others. With 50000 bytes
        // and tamano 49999 the information file promises one byte less than the server delivers.
        const QByteArray texto =
            lineas({"[CURRENT VERSION]", "CHECK=5820", "APPMAJOR=1", "APPMINOR=2", version}) + "FILE=" +
            url(QStringLiteral("act/Q73_124.bin")).toLatin1() + "\r\nSIZE=" +
            QByteArray::number(tamano.value_or(datos.size())) + "\r\nCONTROL=" + control.value_or(md5(datos)).toLatin1() +
            "\r\nDATE=15/01/2012\r\n" + informes;
        // The signature is made over the finished text, wrong SIZE or CONTROL included. Such a
        // file passes the search and is caught by the checks after the download.
        escribir(raiz_->filePath(QStringLiteral("act/Q73.INF")), clave_.firmado(texto));
    }
    // The kept file takes the last part of the FILE address as its name, inside "Descargas" in the
    // working folder.
    QString guardado() const { return trabajo_.filePath(QStringLiteral("Descargas/Q73_124.bin")); }
    QString copiaInformacion() const { return trabajo_.filePath(QStringLiteral("Descargas/Q73.INF")); }
    // One "title|text" entry per box, in the order shown.
    QStringList textos() const { return sink_.summary(); }
    // Goes from step 1 to step 2 and forgets the boxes, so later counts start at zero. An ASSERT
    // here leaves just this helper, not the test that called it, so callers go on and check the
    // step themselves.
    void buscar() {
        pasos_->cmdSiguiente_Click();
        ASSERT_EQ(pasos_->lngPaso(), 2) << textos().join(u'\n').toStdString();
        sink_.clear();
    }

    // A working folder with blanks in its path.
    QTemporaryDir trabajo_{QDir::tempPath() + QStringLiteral("/carpeta de trabajo XXXXXX")};
    general::clsGesMsgDll tabla_;
    Ventana ventana_;
    Gestor gestor_;
    std::vector<Lanzado> lanzados_;
    general::B_API::FuncionLanzar anterior_;
    // Declared after the objects it points to, so it is also destroyed before them.
    std::unique_ptr<clsPasosActualizacion> pasos_;
};

// The whole path takes three presses: the first searches and leads to step 2, the second downloads
// and checks and leads to step 3, the third starts the stored file and closes.
TEST_F(PasosActualizacion, BuscarDescargarEInstalar) {
    // 1572864 / 1048576 = 1.5, which the progress text must show as "1,50", with two decimals and
    // a comma.
    const QByteArray datos = contenido(1572864);  // 1.5 MB
    publicar(datos);
    // Pressed directly and not through buscar(), which would clear the boxes before they can be
    // counted.
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(sink_.count(), 0) << textos().join(u'\n').toStdString();
    ASSERT_EQ(pasos_->lngPaso(), 2);
    // Leading empty lines of the report vanish; later ones stay.
    EXPECT_EQ(ventana_.informe, QStringLiteral("Cambios de la 1.2.4\r\n\r\nfin"));
    EXPECT_EQ(gestor_.guardados, 1);
    EXPECT_EQ(gestor_.ini, ini());
    EXPECT_EQ(gestor_.fecha, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The time moves on during the test, so just the length of "HH:mm:ss" is checked.
    EXPECT_EQ(gestor_.hora.size(), 8);
    // The file that passed its checks is kept for a later search.
    EXPECT_EQ(testsupport::readAll(copiaInformacion()), testsupport::readAll(raiz_->filePath(QStringLiteral("act/Q73.INF"))));
    // The search already fixes where the update will be kept; nothing has been downloaded at this
    // point.
    EXPECT_EQ(pasos_->strFicheroMemorizado(), guardado());
    EXPECT_TRUE(ventana_.estados.contains(QStringLiteral("Iniciando descarga ...")));
    EXPECT_TRUE(ventana_.estados.contains(QStringLiteral("Comprobando versión ...")));

    // "Iniciando descarga ..." was shown by the search as well. Without this the check below would
    // pass even if the download never showed it.
    ventana_.estados.clear();
    pasos_->cmdSiguiente_Click();
    ASSERT_EQ(pasos_->lngPaso(), 3) << textos().join(u'\n').toStdString();
    // The single box is the notice shown before a real transfer; a download without trouble adds
    // no other.
    ASSERT_EQ(sink_.count(), 1);
    EXPECT_EQ(sink_.last().text, QStringLiteral("Dependiendo del tamaño de la actualización y de la velocidad de la conexión, "
                                                "el proceso puede durar varios minutos."));
    EXPECT_EQ(sink_.last().title, std::optional<QString>(QStringLiteral("Valdriako Zenvora")));
    EXPECT_EQ(testsupport::readAll(guardado()), datos);
    // Looks for presence and not for order, since progress texts come in between in a number that
    // depends on the transfer.
    for (const char* t : {"Comprobando descargas ...", "Iniciando descarga ...", "Inicializando ...",
                          "Localizando archivo ...", "Iniciando descarga del archivo ...",
                          "Descargando archivo ... 1,50 / 1,50 Mb", "Cerrando conexión ...",
                          "Comprobando tamaño del archivo descargado ...",
                          "Comprobando la integridad del archivo descargado ...", "Guardando el archivo descargado ..."})
        EXPECT_TRUE(ventana_.estados.contains(QString::fromUtf8(t))) << t;
    // Reaching step 3 must not start anything by itself; that takes one more press.
    EXPECT_TRUE(lanzados_.empty());

    pasos_->cmdSiguiente_Click();
    ASSERT_EQ(lanzados_.size(), 1u);
    EXPECT_EQ(lanzados_[0].programa, guardado());
    EXPECT_TRUE(lanzados_[0].argumentos.isEmpty());
    // The update is not waited for, because the application has to end while it runs.
    EXPECT_FALSE(lanzados_[0].esperar);
    EXPECT_TRUE(pasos_->booTerminarAplicacion());
    EXPECT_TRUE(ventana_.cerrada);
    // A file written by a download is not executable by itself, so the wizard must have set the
    // permission for the start to work.
    EXPECT_TRUE(QFileInfo(guardado()).permissions() & QFileDevice::ExeOwner);
}

// Whatever goes wrong, the wizard must stay in step 2 with no stored file, no start and no
// operation pending, so that the user can press again.
TEST_F(PasosActualizacion, LaDescargaMalaNoSeGuardaNiSeInicia) {
    const QByteArray datos = contenido(50000);
    const QString tamano = QStringLiteral("Valdriako Zenvora|Tamaño del archivo Incorrecto.");
    const QString integridad = QStringLiteral("Valdriako Zenvora|El archivo de actualizaciones no se descargó correctamente.");
    struct Caso {
        const char* nombre;
        // A function and not ready data: the table is built once, but each row publishes over the
        // same server files and must do so when its turn comes.
        std::function<void()> preparar;
        QString caja;  // the last box
    };
    std::unique_ptr<testsupport::ServidorFTP> otro;
    // The size is compared before the digest: a broken transfer would fail both checks and the
    // size box is the one expected. An empty CONTROL is treated as a digest that does not match,
    // not as leave to skip the check. The row with the missing file still gets through the search,
    // which does not look for the update file.
    const Caso casos[] = {
        {"tamano distinto", [&] { publicar(datos, 49999); }, tamano},
        {"digest distinto", [&] { publicar(datos, std::nullopt, md5("otra cosa")); }, integridad},
        {"sin digest", [&] { publicar(datos, std::nullopt, QString()); }, integridad},
        {"transferencia rota",
         [&] {
             otro = testsupport::ServidorFTP::guion(QStringLiteral(TDQ_TEST_DATA_DIR "/ftp_interrumpido.py"),
                                                    {QStringLiteral("corte"), QStringLiteral("50000"), QStringLiteral("20000")});
             publicar(datos);
         },
         tamano},
        {"servidor parado",
         [&] {
             otro = testsupport::ServidorFTP::guion(QStringLiteral(TDQ_TEST_DATA_DIR "/ftp_interrumpido.py"),
                                                    {QStringLiteral("parado"), QStringLiteral("50000"), QStringLiteral("20000")});
             publicar(datos);
         },
         tamano},
        {"no esta en el servidor",
         [&] {
             publicar(datos);
             QFile::remove(raiz_->filePath(QStringLiteral("act/Q73_124.bin")));
         },
         QStringLiteral("Valdriako Zenvora|No se pudo conectar con el archivo.\r\n\r\n") +
             url(QStringLiteral("act/Q73_124.bin"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Ends the scripted server of the previous row. It also makes the test of otro below true
        // just for rows that start one.
        otro.reset();
        pasos_->setLngPaso(1);
        // setLngPaso alone changes the number; EstablecerEstado then applies step 1 and drops the
        // information loaded by the previous row.
        pasos_->EstablecerEstado();
        c.preparar();
        buscar();
        if (otro) {
            // The update file lies on the server that fails.
            ASSERT_NE(otro->puerto(), 0);
            // Changes the address in memory after the search, when the signature has already been
            // checked. The signed file stays as it is, and SIZE and CONTROL still describe the
            // good content, so the failure can come from the transfer alone.
            const_cast<general::clsActualizacion*>(pasos_->objActualizacion())->strFile =
                QStringLiteral("ftp://127.0.0.1:") + QString::number(otro->puerto()) + QStringLiteral("/Q73_124.bin");
        }
        pasos_->cmdSiguiente_Click();
        EXPECT_EQ(pasos_->lngPaso(), 2);
        // The notice about the duration comes first and the failure last, hence at least two
        // boxes.
        ASSERT_GE(sink_.count(), 2);
        EXPECT_EQ(sink_.summary().last(), c.caja);
        EXPECT_FALSE(QFileInfo::exists(guardado()));
        EXPECT_TRUE(lanzados_.empty());
        EXPECT_FALSE(pasos_->booTerminarAplicacion());
        // 0 means that nothing is running; a value left over would keep the window from closing.
        EXPECT_EQ(pasos_->lngOperacion(), 0);
        sink_.clear();
    }
}

TEST_F(PasosActualizacion, ElArchivoGuardadoSeCompruebaOtraVez) {
    const QByteArray datos = contenido(20000);
    publicar(datos);
    // A good stored file: no download (the server no longer has it), still checked.
    escribir(guardado(), datos);
    // With the server's copy gone, a wizard that tried to download would fail here and not reach
    // step 3.
    QFile::remove(raiz_->filePath(QStringLiteral("act/Q73_124.bin")));
    buscar();
    // The search showed the download text too, so it must go before its absence can be checked.
    ventana_.estados.clear();
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(pasos_->lngPaso(), 3);
    // Not even the notice about the duration appears, as there is no transfer to wait for.
    EXPECT_EQ(sink_.count(), 0) << textos().join(u'\n').toStdString();
    EXPECT_FALSE(ventana_.estados.contains(QStringLiteral("Iniciando descarga ...")));
    EXPECT_TRUE(ventana_.estados.contains(QStringLiteral("Comprobando la integridad del archivo descargado ...")));

    // Changed behind the wizard's back, same size: refused, removed, not started.
    QByteArray cambiado = datos;
    // Byte 100 was (100 * 31 + 7) mod 256 = 35, so 'Z', which is 90, does change the content while
    // the size stays the same.
    cambiado[100] = 'Z';
    escribir(guardado(), cambiado);
    // The file passed its checks on the way to step 3, but time may pass before this press. The
    // digest is therefore worked out again just before the start.
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Valdriako Zenvora|El archivo de actualizaciones no se descargó correctamente.")});
    EXPECT_TRUE(lanzados_.empty());
    EXPECT_FALSE(QFileInfo::exists(guardado()));
    EXPECT_EQ(pasos_->lngPaso(), 3);
    EXPECT_FALSE(ventana_.cerrada);

    // Gone: "Archivo no encontrado 'path'."
    sink_.clear();
    // The previous press deleted the file and left the step at 3, so this one finds nothing to
    // check.
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Valdriako Zenvora|Archivo no encontrado '") + guardado() +
                                    QStringLiteral("'.")});
    EXPECT_TRUE(lanzados_.empty());

    // Back in step 2: a stored file of the wrong size, or with the right size
    // and the wrong digest, is removed; the next press downloads afresh.
    escribir(raiz_->filePath(QStringLiteral("act/Q73_124.bin")), datos);
    // 100 bytes fail on the size and the changed copy on the digest; both must lead to the same
    // end.
    for (const QByteArray& malo : {datos.left(100), cambiado}) {
        // Going back to step 2 keeps the loaded information, so no new search is needed before the
        // press.
        pasos_->setLngPaso(2);
        escribir(guardado(), malo);
        sink_.clear();
        pasos_->cmdSiguiente_Click();
        EXPECT_EQ(pasos_->lngPaso(), 2);
        EXPECT_FALSE(QFileInfo::exists(guardado()));
        // One box, the refusal. A download in the same press would have added its notice about the
        // duration.
        EXPECT_EQ(sink_.count(), 1);
    }
    sink_.clear();
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(pasos_->lngPaso(), 3);
    EXPECT_EQ(testsupport::readAll(guardado()), datos);
}

TEST_F(PasosActualizacion, CancelarLaComprobacionOLaDescarga) {
    // 200000 / 64 = 3125 blocks, enough for the digest to report progress while it runs, which
    // gives the test its moment to press exit.
    const QByteArray datos = contenido(200000);  // more than 1200 blocks of 64 bytes
    publicar(datos);
    buscar();
    // The exit button pressed while the digest runs; "No" goes on, "Yes" stops quietly.
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "si" : "no");
        // A file left by the previous round would be reused without a transfer, and the count of
        // two boxes below would not hold.
        QFile::remove(guardado());
        pasos_->setLngPaso(2);
        sink_.clear();
        bool pedido = false;
        ventana_.alMostrar = [&](const QString& t) {
            // The blank at the end picks out the progress texts, as the first text of the check
            // stops at the dots. pedido limits the press to once, since progress is shown
            // repeatedly.
            if (!pedido && t.startsWith(QStringLiteral("Comprobando la integridad del archivo descargado ... "))) {
                pedido = true;
                // 2 stands for the digest check and 1 for the transfer. While either runs the
                // window may not close, and the exit button asks for a cancellation.
                EXPECT_EQ(pasos_->lngOperacion(), 2);
                EXPECT_FALSE(pasos_->booPuedeCerrar());
                EXPECT_TRUE(pasos_->booCancelarOperacion());
            }
        };
        // Given before the press, because the question comes up while the click is still being
        // handled.
        sink_.answer(si ? ui::Answer::Yes : ui::Answer::No);
        pasos_->cmdSiguiente_Click();
        EXPECT_TRUE(pedido);
        EXPECT_EQ(pasos_->lngPaso(), si ? 2 : 3);
        // The notice about the duration and the question. After "Yes" no third box reports a
        // failure.
        EXPECT_EQ(sink_.count(), 2);
        EXPECT_EQ(sink_.last().text,
                  QStringLiteral("¿Desea cancelar el proceso de comprobación de la integridad del archivo?"));
        EXPECT_EQ(QFileInfo::exists(guardado()), !si);
    }
    // The exit button during the transfer: the transfer's question, then its text in a box.
    QFile::remove(guardado());
    // Step 2 again with no stored file, so that the press has to start a real transfer.
    pasos_->setLngPaso(2);
    sink_.clear();
    bool pedido = false;
    ventana_.alMostrar = [&](const QString& t) {
        if (!pedido && t.startsWith(QStringLiteral("Descargando archivo ... "))) {
            pedido = true;
            EXPECT_EQ(pasos_->lngOperacion(), 1);
            // True means that there was an operation to cancel; the last line of the test gets
            // false once nothing runs.
            EXPECT_TRUE(pasos_->booCancelarOperacion());
        }
    };
    sink_.answer(ui::Answer::Yes);
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(pasos_->lngPaso(), 2);
    // Unlike a cancelled digest, a cancelled transfer ends with a box of its own.
    EXPECT_EQ(sink_.summary().last(), QStringLiteral("Valdriako Zenvora|Descarga cancelada por el usuario"));
    EXPECT_FALSE(QFileInfo::exists(guardado()));
    EXPECT_FALSE(pasos_->booCancelarOperacion());
}

// The file is downloaded and passes its checks, but the system refuses to start it. The
// application must then stay open, or the user would be left with neither the old program nor the
// update.
TEST_F(PasosActualizacion, ElArchivoQueNoArrancaNoCierraNada) {
    publicar(contenido(1000));
    buscar();
    pasos_->cmdSiguiente_Click();
    ASSERT_EQ(pasos_->lngPaso(), 3);
    // Replaced just for the last press; TearDown puts back the function that was there before the
    // fixture's own.
    general::B_API::setFuncionLanzar([](const QString&, const QStringList&, bool) { return false; });
    sink_.clear();
    pasos_->cmdSiguiente_Click();
    const QString texto = QStringLiteral("Archivo no encontrado: '") + guardado() + u'\'';
    // Two boxes with the same text: the start function reports under its own name and the wizard
    // repeats it under the application's title.
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("booLanzarProceso|") + texto, QStringLiteral("Valdriako Zenvora|") + texto}));
    EXPECT_FALSE(pasos_->booTerminarAplicacion());
    EXPECT_FALSE(ventana_.cerrada);
    EXPECT_EQ(pasos_->lngPaso(), 3);
    // The exit button must be usable again after the failure, whatever was done to it during the
    // attempt.
    EXPECT_EQ(ventana_.salir.back(), true);
}

// The versions are compared as single numbers: 1.2.4 is 10204 on both sides in the first row, and
// 1.3.0 is 10300, above the 10204 on offer.
TEST_F(PasosActualizacion, ComparacionDeVersiones) {
    const struct {
        const char* nombre;
        qint32 major, minor, revision;
        const char* caja;
    } casos[] = {
        {"la misma", 1, 2, 4, "Su aplicación ya está actualizada con la última versión. (v1.2.4 15/01/2012 )"},
        {"instalada superior", 1, 3, 0, "Su aplicación tiene una versión superior a la disponible en Internet."},
    };
    // The content hardly matters, as neither row gets as far as a download.
    publicar("x");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sink_.clear();
        gestor_.guardados = 0;
        pasos_->lngAppMajor = c.major;
        pasos_->lngAppMinor = c.minor;
        pasos_->lngAppRevision = c.revision;
        pasos_->cmdSiguiente_Click();
        EXPECT_EQ(pasos_->lngPaso(), 1);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Valdriako Zenvora|") + QString::fromUtf8(c.caja)});
        // The search counts as done and its time is stored even when there is nothing new; what
        // matters is that the information file was read and accepted.
        EXPECT_EQ(gestor_.guardados, 1);
        // Back in step 1: the temporary files are gone and nothing is loaded.
        EXPECT_TRUE(pasos_->colTemporales().isEmpty());
        EXPECT_FALSE(pasos_->objActualizacion());
        EXPECT_TRUE(pasos_->strFicheroMemorizado().isEmpty());
    }
}

// The silent search tells its result through nueva and mensaje and leaves boxes, status texts,
// steps and exit button alone, so it can run without the user noticing.
TEST_F(PasosActualizacion, BusquedaSilenciosa) {
    publicar("x");
    tabla_.strIdioma = QStringLiteral("E");
    general::clsGesMsgDll eus;
    eus.strIdioma = QStringLiteral("E");
    general::CargarTextosActualizacion(eus);
    // A second table with its own language shows that the message is built from the table the
    // wizard points to.
    pasos_->objGesMsg = &eus;
    bool nueva = false;
    QString mensaje;
    pasos_->ProcesoBusqueda(true, nueva, mensaje);
    EXPECT_TRUE(nueva);
    EXPECT_EQ(mensaje, QStringLiteral("Bertsioa: 1.2.4\r\n\r\nArgitaratze-data: 15/01/2012"));
    EXPECT_EQ(sink_.count(), 0);
    EXPECT_TRUE(ventana_.estados.isEmpty());
    EXPECT_TRUE(ventana_.salir.empty());
    EXPECT_EQ(ventana_.pasosMostrados, 0);
    EXPECT_EQ(gestor_.guardados, 1);

    // Up to date, or the file unreachable: nothing new, nothing shown.
    pasos_->lngAppRevision = 4;
    // Both variables still hold the result of the first search, so this also checks that a call
    // resets them.
    pasos_->ProcesoBusqueda(true, nueva, mensaje);
    EXPECT_FALSE(nueva);
    EXPECT_TRUE(mensaje.isEmpty());
    pasos_->strArchivoActualizaciones = url(QStringLiteral("act/NOESTA.INF"));
    // Back to the older version, so that the unreachable file is the one reason left for finding
    // nothing new.
    pasos_->lngAppRevision = 3;
    gestor_.guardados = 0;
    pasos_->ProcesoBusqueda(true, nueva, mensaje);
    EXPECT_FALSE(nueva);
    // A search that could not read the file does not store its time, unlike the one that found the
    // program up to date.
    EXPECT_EQ(gestor_.guardados, 0);
    EXPECT_EQ(sink_.count(), 0);
}

TEST_F(PasosActualizacion, FalloDeLaBusquedaYCopiaGuardada) {
    publicar("x");
    buscar();  // keeps a good copy of the information file
    // The exact bytes are kept, because each failure below must leave the copy as it is, signature
    // included.
    const QByteArray buena = testsupport::readAll(copiaInformacion());
    pasos_->setLngPaso(1);
    pasos_->EstablecerEstado();

    // A downloaded file that fails its checks, or its signature: text 55 with
    // the reason; the good copy stays; nothing is stored in the INI.
    const struct {
        const char* nombre;
        QByteArray bytes;
        const char* razon;
    } malos[] = {
        {"sin fecha", clave_.firmado(lineas({"[CURRENT VERSION]", "CHECK=5820", "APPMAJOR=1", "[INF/C]", "[INF/E]"})),
         "No se pudo recuperar el campo fecha."},
        {"sin firma", lineas({"[CURRENT VERSION]", "CHECK=5820", "APPMAJOR=9", "DATE=d", "[INF/C]", "[INF/E]"}),
         "El archivo de actualizaciones no está firmado."},
    };
    for (const auto& m : malos) {
        SCOPED_TRACE(m.nombre);
        escribir(raiz_->filePath(QStringLiteral("act/Q73.INF")), m.bytes);
        gestor_.guardados = 0;
        sink_.clear();
        pasos_->cmdSiguiente_Click();
        EXPECT_EQ(pasos_->lngPaso(), 1);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Valdriako Zenvora|El archivo de actualizaciones está dañado, "
                                                       "pruebe a descargarlo de nuevo\r\n\r\nError: ") +
                                        QString::fromUtf8(m.razon)});
        EXPECT_EQ(gestor_.guardados, 0);
        // The new file is checked before it replaces the copy; the other way round, one bad
        // download would destroy the good one.
        EXPECT_EQ(testsupport::readAll(copiaInformacion()), buena);
    }

    // The transfer fails and a kept copy exists: the question names its date
    // and time; Yes loads the copy (checked like a download), No leaves the failure.
    pasos_->strArchivoActualizaciones = url(QStringLiteral("otra/Q73.INF"));
    // The question shows the time the copy was last modified, so the expected text is taken from
    // the file itself.
    const QDateTime cuando = QFileInfo(copiaInformacion()).lastModified();
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "si" : "no");
        sink_.clear();
        gestor_.guardados = 0;
        sink_.answer(si ? ui::Answer::Yes : ui::Answer::No);
        pasos_->cmdSiguiente_Click();
        ASSERT_GE(sink_.count(), 1);
        EXPECT_EQ(sink_.boxes()[0].text, QStringLiteral("No se puede recuperar el archivo de actualizaciones.\r\n\r\n"
                                                        "¿Desea utilizar el archivo recuperado anteriormente? ") +
                                             cuando.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" .. ") +
                                             cuando.toString(QStringLiteral("HH:mm:ss")));
        EXPECT_EQ(sink_.boxes()[0].buttons, ui::Buttons::YesNo);
        // Answering "No" adds no box about the failure: the question has already told of it.
        EXPECT_EQ(sink_.count(), 1);
        EXPECT_EQ(pasos_->lngPaso(), si ? 2 : 1);
        // Accepting the copy counts as a finished search and is stored; declining it stores
        // nothing.
        EXPECT_EQ(gestor_.guardados, si ? 1 : 0);
        EXPECT_EQ(testsupport::readAll(copiaInformacion()), buena);
        pasos_->setLngPaso(1);
        pasos_->EstablecerEstado();
    }
    // A kept copy that someone changed is refused like a download.
    QByteArray cambiada = buena;
    // Same length and a higher version, so without the signature check this copy would be offered
    // as an update.
    cambiada.replace("APPMINOR=2", "APPMINOR=7");
    escribir(copiaInformacion(), cambiada);
    sink_.clear();
    sink_.answer(ui::Answer::Yes);
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(pasos_->lngPaso(), 1);
    EXPECT_TRUE(sink_.summary().last().endsWith(QStringLiteral("Error: La firma del archivo de actualizaciones no es válida.")));

    // No kept copy: the transfer's text in a box.
    QFile::remove(copiaInformacion());
    // With no copy to offer the question is left out, and the box names the address that failed.
    sink_.clear();
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Valdriako Zenvora|No se pudo conectar con el archivo.\r\n\r\n") +
                                    url(QStringLiteral("otra/Q73.INF"))});
    EXPECT_EQ(pasos_->lngPaso(), 1);
}

// A link planted in the shared working folder in the place of "Descargas",
// pointing at another user's folder (here holding a good update file and a
// copy of the information file, so that a search that failed would offer
// it): the search keeps no copy there and reads none back, the download is
// refused before it starts, naming the file it would keep, and the start
// finds no stored file; nothing there is written or deleted.
TEST_F(PasosActualizacion, UnEnlaceEnLugarDeLaCarpetaDeDescargasSeRechaza) {
    const QByteArray datos = contenido(20000);
    publicar(datos);
    const QTemporaryDir otra;
    const QString ajena = otra.path();
    escribir(ajena + QStringLiteral("/Q73_124.bin"), datos);
    escribir(ajena + QStringLiteral("/Q73.INF"), testsupport::readAll(raiz_->filePath(QStringLiteral("act/Q73.INF"))));
    // One "name=hash" entry per file, hidden ones included. Comparing two of these lists shows a
    // file added, removed or changed in the other user's folder.
    const auto suyos = [&] {
        QStringList r;
        for (const QString& f : QDir(ajena).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            r << f + u'=' + QString::number(qHash(testsupport::readAll(ajena + u'/' + f)));
        return r;
    };
    const QStringList antes = suyos();
    // Made before the first search, so the wizard finds the name taken when it first needs the
    // folder.
    ASSERT_TRUE(QFile::link(ajena, trabajo_.filePath(QStringLiteral("Descargas"))));

    // Not being able to keep a copy does not spoil the search: it still reaches step 2.
    buscar();
    EXPECT_EQ(suyos(), antes);
    // Download.
    ventana_.estados.clear();
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(pasos_->lngPaso(), 2);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Valdriako Zenvora|No se pudo crear el fichero local.\r\n\r\n") +
                                    guardado()});
    // The refusal must come before the transfer; otherwise the whole file would be fetched with
    // nowhere to put it.
    EXPECT_FALSE(ventana_.estados.contains(QStringLiteral("Iniciando descarga ...")));
    EXPECT_EQ(suyos(), antes);
    // Start.
    pasos_->setLngPaso(3);
    sink_.clear();
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Valdriako Zenvora|Archivo no encontrado '") + guardado() +
                                    QStringLiteral("'.")});
    EXPECT_TRUE(lanzados_.empty());
    // A search whose transfer fails offers no copy read through the link.
    pasos_->setLngPaso(1);
    pasos_->strArchivoActualizaciones = url(QStringLiteral("otra/Q73.INF"));
    sink_.clear();
    pasos_->cmdSiguiente_Click();
    // A copy with a good signature lies behind the link. The plain failure box in place of the
    // question shows that it was not considered.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Valdriako Zenvora|No se pudo conectar con el archivo.\r\n\r\n") +
                                    url(QStringLiteral("otra/Q73.INF"))});
    EXPECT_EQ(suyos(), antes);
    // The link itself must remain as well: it is neither deleted nor replaced by a real folder.
    EXPECT_TRUE(QFileInfo(trabajo_.filePath(QStringLiteral("Descargas"))).isSymLink());
}

TEST_F(PasosActualizacion, RegistroDelProceso) {
    publicar("x");
    // Set before the header is written, since the header records this address.
    pasos_->strArchivoActualizaciones = url(QStringLiteral("act/NOESTA.INF"));
    pasos_->booLogActivado = true;
    pasos_->EscribirCabeceraLog();
    pasos_->cmdSiguiente_Click();
    // Closed before reading, so that the file is complete on disk.
    pasos_->CerrarLog();
    const QStringList log = QString::fromLatin1(testsupport::readAll(pasos_->strRutaLog())).split(QStringLiteral("\r\n"));
    // The lines below are reached by index up to 9, so a shorter log has to stop the test here.
    ASSERT_GE(log.size(), 10);
    EXPECT_EQ(log[0], u' ' + QString(80, u'-'));
    EXPECT_EQ(log[1], QStringLiteral("     Inicio Proceso "));
    EXPECT_EQ(log[5], QStringLiteral("     Carpeta Trabajo : ") + trabajo_.path());
    EXPECT_EQ(log[6], QStringLiteral("     Archivo acts.   : ") + pasos_->strArchivoActualizaciones);
    EXPECT_EQ(log[8], QStringLiteral("Error en Descarga del archivo de Actualizaciones"));
    // The box text contains line ends of its own and spreads over several log lines; this one
    // holds the part before the first of them.
    EXPECT_EQ(log[9], QStringLiteral("No se pudo conectar con el archivo.\r\n\r\n").split(QStringLiteral("\r\n"))[0]);
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral(" en estado 5")));

    // A new object deletes the previous log; without booLogActivado none is written.
    clsPasosActualizacion otro;
    EXPECT_FALSE(QFileInfo::exists(otro.strRutaLog()));
    // booLogActivado is still off in this object, so the call must not even create an empty file.
    otro.EscribirLog(QStringLiteral("nada"));
    EXPECT_FALSE(QFileInfo::exists(otro.strRutaLog()));
}

// The log holds every line written so far: one that the disk refuses is
// lost without a word and the next is added after the last one written; a
// link planted at its name in a shared program folder is never written
// through.
TEST_F(PasosActualizacion, UnaLineaQueNoSePuedeGrabarSePierdeSinMas) {
    pasos_->booLogActivado = true;
    const QString log = pasos_->strRutaLog();
    pasos_->EscribirLog(QStringLiteral("primera"));
    // Makes the writes to the log fail as on a full disk until the simulation is taken away. The
    // name limits the fault to this file.
    platform::SaveFile::Simular(
        {platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/KZ11_GDLL.LOG")});
    pasos_->EscribirLog(QStringLiteral("segunda"));
    platform::SaveFile::QuitarSimulacion();
    pasos_->EscribirLog(QStringLiteral("tercera"));
    // "segunda" is neither written late nor leaves a gap or half a line: the next line follows
    // directly on the first.
    EXPECT_EQ(testsupport::readAll(log), lineas({"primera", "tercera"}));

    // The log is let go before its file is exchanged for a link, so the next line has to open the
    // name again.
    pasos_->CerrarLog();
    const QString victima = trabajo_.filePath(QStringLiteral("suyo.txt"));
    escribir(victima, "de otro usuario");
    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(QFile::link(victima, log));
    ::chmod(QFile::encodeName(programa_.path()).constData(), 01777);
    // The program folder is now writable by everyone with the sticky bit set, as a shared folder
    // would be. The mode goes back to 0700 right after, so that the rest of the test has a private
    // folder again.
    pasos_->EscribirLog(QStringLiteral("cuarta"));
    ::chmod(QFile::encodeName(programa_.path()).constData(), 0700);
    EXPECT_EQ(testsupport::readAll(victima), QByteArray("de otro usuario"));
    // The link still points to the same file, so it was not replaced by a new log either.
    EXPECT_EQ(QFileInfo(log).symLinkTarget(), victima);
    // Neither the full disk nor the link may bother the user: a log that cannot be written is no
    // reason for a box.
    EXPECT_EQ(sink_.count(), 0);
}

// Every transfer is bounded whatever the server does: an information file
// far larger than any (3 MiB) is given up at 1 MiB, and a server that sends
// one byte every 2 seconds, which the silence limit never stops, is given up
// at [GesAct] TiempoMaximo seconds.
TEST_F(PasosActualizacion, LasDescargasTienenTamanoYTiempoMaximos) {
    // 3 << 20 is 3145728 bytes against a limit of 1048576. The expected box speaks of the download
    // and not of a missing signature, so the file is given up before its content is judged.
    escribir(raiz_->filePath(QStringLiteral("act/Q73.INF")), QByteArray(3 << 20, 'x'));
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(pasos_->lngPaso(), 1);
    EXPECT_EQ(textos(),
              QStringList{QStringLiteral("Valdriako Zenvora|El archivo de actualizaciones no se descargó "
                                         "correctamente.\r\n\r\n") +
                          url(QStringLiteral("act/Q73.INF"))});

    auto lento =
        testsupport::ServidorFTP::guion(QStringLiteral(TDQ_TEST_DATA_DIR "/ftp_interrumpido.py"),
                                        {QStringLiteral("goteo"), QStringLiteral("40"), QStringLiteral("0")});
    ASSERT_NE(lento->puerto(), 0);
    // 30 seconds of allowed silence are far more than the 2 between bytes, so this limit cannot
    // end the transfer and the 3 seconds of TiempoMaximo must.
    ajuste(QStringLiteral("TiempoEspera"), QStringLiteral("30"));
    ajuste(QStringLiteral("TiempoMaximo"), QStringLiteral("3"));
    pasos_->strArchivoActualizaciones = url(QStringLiteral("act/Q73.INF"), lento->puerto());
    sink_.clear();
    pasos_->cmdSiguiente_Click();
    EXPECT_EQ(pasos_->lngPaso(), 1);
    // The same text as for the oversized file: going over either limit counts as a download that
    // did not complete.
    EXPECT_EQ(textos(),
              QStringList{QStringLiteral("Valdriako Zenvora|El archivo de actualizaciones no se descargó "
                                         "correctamente.\r\n\r\n") +
                          pasos_->strArchivoActualizaciones});
}
