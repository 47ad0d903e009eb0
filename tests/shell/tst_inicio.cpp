// The start-up on the built databases, its failures, and the language switch
// of the main window.
#include "DiscoPequeno.h"
#include "Programa.h"
#include "SoloLectura.h"
#include "FicheroImportacion.h"
#include "tst_shell.h"

#include "shell/F_ESCUDO.h"

#include "ajustes/RegistroAjustes.h"
#include "ayuda/RegistroAyuda.h"
#include "F_INTERNET.h"
#include "clsInterfazAlmacDAO36.h"
#include "jet/Database.h"
#include "filing/RegistroPresentacionEnCurso.h"
#include "network/clsGestorRed.h"

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTextBrowser>
#include <QTimer>
#include <QTemporaryDir>
#include "platform/IniFile.h"
#include "platform/SaveFile.h"
#include "platform/CausaAlmacenamiento.h"

#include <optional>
#include <unistd.h>
#include <QTest>

using pruebas::Programa;

namespace {

const QString kFallo =
    QStringLiteral("No se pudo iniciar correctamente la carga de la aplicación 'Retenciones e ingresos a cuenta-2011'.");

// The caption rows of the main window's screen definition: (control, index,
// kind) -> (Spanish, Basque).
struct Fila {
    QString control, cas, eus, tipo;
    int indice;
};
std::vector<Fila> filasMdi() {
    std::vector<Fila> r;
    auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
    auto rs = db->openRecordset(QStringLiteral(
        "SELECT CONTROL, INDICE, DES_CAS, DES_EUS, TIPOCONTROL FROM DEFINICIONES_PAN WHERE PANTALLA = 'MDI'"));
    for (const auto& f : rs.allTexts()) r.push_back({f[0], f[2], f[3], f[4], f[1].toInt()});
    return r;
}

// Every caption of the window against the definition in one language.
void comprobarTitulos(shell::Mdi& mdi, bool eus) {
    const auto filas = filasMdi();
    QVERIFY(filas.size() > 20);
    for (const Fila& f : filas) {
        const QString esperado = eus ? f.eus : f.cas;
        if (f.tipo == u"FORM") {
            QCOMPARE(mdi.windowTitle(), esperado + QStringLiteral(" (v2011.1)"));
        } else if (QMenu* m = mdi.menu(f.control)) {
            QCOMPARE(m->title(), esperado);
        } else {
            QAction* a = mdi.accion(f.control, f.indice);
            QVERIFY2(a, qPrintable(f.control));
            QCOMPARE(a->text(), esperado);
        }
        QVERIFY(!f.cas.isEmpty() && !f.eus.isEmpty() && f.cas != f.eus);
    }
}

// With TDQ_CAPTURAS naming a folder, pictures of the main window, its menus
// and the welcome dialog are saved there to be looked at.
void capturar(shell::Mdi& mdi, const QString& sufijo) {
    const QString carpeta = qEnvironmentVariable("TDQ_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    mdi.grab().save(carpeta + QStringLiteral("/mdi_") + sufijo + QStringLiteral(".png"));
    for (const char* m : {"MnuRetenedor", "mnuUtil", "mnuOtrasOpciones", "mnuAyuda", "mnuIdioma"}) {
        QMenu* menu = mdi.menu(QString::fromLatin1(m));
        menu->adjustSize();
        menu->grab().save(carpeta + u'/' + QString::fromLatin1(m) + u'_' + sufijo + QStringLiteral(".png"));
    }
}

}  // namespace

void TstInicio::arranqueHastaLaVentanaPrincipal() {
    Programa p;
    p.escribirIni(QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("S"));
    // The first run of the first workstation offers the previous year's data:
    // no previous installation here, and the user declines to look for it.
    p.sink.answer(ui::Answer::No);
    QVERIFY(p.iniciar());
    QCOMPARE(p.sink.count(), 1);
    QVERIFY(p.sink.last().isQuestion());
    QVERIFY(p.sink.last().text.contains(QStringLiteral("ejercicio anterior")));
    p.sink.clear();
    QCOMPARE(p.dialogos->preguntas, 1);  // the first run asks the installation type
    const shell::GlobalesPrograma& g = shell::gPrograma();
    QVERIFY(g.goConversionBD && g.goGestorPantallas && g.goGestorRed && g.goBDLectura6RK && g.goBDLectura &&
            g.goBDEscritura && g.goGestorMensajes && g.goGestorObjetos && g.goGestorErrores &&
            g.goGestorValidaciones && g.goGestorConexSQL && g.goProcesadorFicheros && g.goProcesadorFicheros6RK);
    QCOMPARE(g.colListas->Count(), 13);
    QCOMPARE(QDir(g.strCarpetaTrabajo).canonicalPath(), QDir(p.trabajo()).canonicalPath());
    QCOMPARE(p.leerIni(QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez")), QStringLiteral("N"));
    QVERIFY(p.leerIni(QStringLiteral("CSA"), QStringLiteral("ArchivoCSA")).endsWith(QStringLiteral("TDQ73_2011.CSA")));
    QVERIFY(p.leerIni(QStringLiteral("CSA_AGREGAR"), QStringLiteral("Archivo")).endsWith(QStringLiteral("TDQ73W11.MDB")));
    QVERIFY(p.mdi->isVisible());
    QVERIFY(p.mdi->accion(QStringLiteral("mnuIdCas"))->isChecked());
    QVERIFY(!p.mdi->accion(QStringLiteral("mnuIdEus"))->isChecked());
    QVERIFY(!p.mdi->accion(QStringLiteral("mnuEscrito"))->isVisible());
    comprobarTitulos(*p.mdi, false);

    // The welcome dialog comes at the first activation only.
    if (!qEnvironmentVariable("TDQ_CAPTURAS").isEmpty()) {
        shell::mostrarModal() = [&p](QWidget* w) {
            p.modales << w->objectName();
            w->show();
            w->grab().save(qEnvironmentVariable("TDQ_CAPTURAS") + QStringLiteral("/F_ESCUDO.png"));
            w->hide();
        };
    }
    p.mdi->Form_Activate();
    p.mdi->Form_Activate();
    QCoreApplication::processEvents();
    QCOMPARE(p.modales, QStringList{QStringLiteral("F_ESCUDO")});

    // Closing releases the globals; a second start asks nothing.
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p.mdi);
    QVERIFY(!shell::gPrograma().goBDLectura && !shell::gPrograma().goGestorRed);
    QVERIFY(p.iniciar());
    QCOMPARE(p.dialogos->preguntas, 1);
    QCOMPARE(p.sink.count(), 0);
}

void TstInicio::fallos_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("primeraCaja");  // the failing component's own box, "" when none
    QTest::newRow("sin base de datos de reglas") << QStringLiteral("reglas") << QStringLiteral("Base de Datos");
    QTest::newRow("sin definiciones de certificados") << QStringLiteral("certificados") << QStringLiteral("Base de Datos");
    QTest::newRow("campo que falta en la base de usuario") << QStringLiteral("diseño") << QString();
    QTest::newRow("copia automatica cuyo programa no arranca") << QStringLiteral("csa") << QStringLiteral("booLanzarProceso");
    QTest::newRow("copia automatica cuyo programa falla") << QStringLiteral("csa falla") << QStringLiteral("booLanzarProceso");
    QTest::newRow("otro puesto con acceso exclusivo") << QStringLiteral("exclusivo")
                                                     << QStringLiteral("Valdriako Zenvora");
}

void TstInicio::fallos() {
    QFETCH(QString, caso);
    QFETCH(QString, primeraCaja);
    Programa p;
    std::unique_ptr<network::clsGestorRed> otro;
    if (caso == u"reglas") QVERIFY(QFile::remove(p.carpeta.filePath(QStringLiteral("TDQ73R11.MDB"))));
    if (caso == u"certificados") QVERIFY(QFile::remove(p.carpeta.filePath(QStringLiteral("TD6RKR11.MDB"))));
    // The storage layer offers to retry the open: the user cancels.
    if (caso == u"reglas" || caso == u"certificados") p.sink.answer(ui::Answer::Cancel);
    if (caso == u"diseño") {
        auto db = jet::Database::open(p.carpeta.filePath(QStringLiteral("TDQ73W11.MDB")));
        db->executeScript(QStringLiteral("ALTER TABLE RETENEDOR DROP COLUMN TEL_CONTACTO;"));
    }
    if (caso.startsWith(u"csa")) {
        // The backup program is installed: one that cannot be started, or
        // one that ends with a failure status.
        p.escribirIni(QStringLiteral("CSA"), QStringLiteral("Activa"), QStringLiteral("n"));
        QFile programa(p.carpeta.filePath(QStringLiteral("CSA.exe")));
        QVERIFY(programa.open(QIODevice::WriteOnly));
        programa.write("#!/bin/sh\nexit 3\n");
        programa.close();
        if (caso == u"csa falla")
            QVERIFY(programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        else
            QVERIFY(programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    if (caso == u"exclusivo") {
        // Another workstation of the same working folder holds the program alone.
        QVERIFY(QDir().mkpath(p.trabajo()));
        QVERIFY(QFile::copy(p.carpeta.filePath(QStringLiteral("TDQ73N11.MDB")), p.trabajo() + QStringLiteral("/TDQ73N11.MDB")));
        otro = std::make_unique<network::clsGestorRed>();
        QVERIFY(otro->booInicializar(p.trabajo() + QStringLiteral("/_Usuarios")));
        otro->strBD_RED = p.trabajo() + QStringLiteral("/TDQ73N11.MDB");
        QVERIFY(otro->booConectarAccesoExclusivo());
    }
    p.escribirIni(QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("S"));

    QVERIFY(!p.iniciar());
    const QStringList cajas = p.cajas();
    QVERIFY2(p.sink.count() >= 1, qPrintable(cajas.join(u'\n')));
    // Exactly one failure box, the last one, with the error icon and the authority's title.
    QCOMPARE(cajas.filter(kFallo).size(), 1);
    QCOMPARE(p.sink.last().text, kFallo);
    QCOMPARE(p.sink.last().shownTitle(), QStringLiteral("Valdriako Zenvora"));
    QCOMPARE(p.sink.last().icon, ui::Icon::Critical);
    if (!primeraCaja.isEmpty()) QVERIFY2(cajas.first().startsWith(primeraCaja), qPrintable(cajas.join(u'\n')));
    if (caso == u"exclusivo")
        QCOMPARE(cajas, QStringList({QStringLiteral("Valdriako Zenvora|El programa está bloqueado por otro usuario."),
                                     QStringLiteral("Valdriako Zenvora|") + kFallo}));
    // Everything taken is released; the next start is again a first run.
    const shell::GlobalesPrograma& g = shell::gPrograma();
    QVERIFY(!g.goConversionBD && !g.goGestorPantallas && !g.goGestorRed && !g.goBDLectura && !g.goBDLectura6RK &&
            !g.goBDEscritura && !g.goGestorMensajes && !g.goGestorObjetos && !g.goProcesadorFicheros);
    QVERIFY(p.leerIni(QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez")) != u"N");
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                         [](QWidget* w) { return w->isVisible(); }));
}

// The automatic backup switched on, as the settings dialog writes it: a
// backup program that is not installed is told in the user's language and
// the start goes on to the main window, where the setting can be switched
// off; an installed one runs with the program INI as its only argument.
void TstInicio::copiaAutomatica_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<bool>("instalado");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("sin su programa") << QStringLiteral("C") << false
                                     << QStringLiteral("La copia de seguridad automática está activada, pero su "
                                                       "programa «%1» no está instalado");
    QTest::newRow("sin su programa, en euskera") << QStringLiteral("E") << false
                                                 << QStringLiteral("Segurtasun kopia automatikoa aktibatuta dago, "
                                                                   "baina haren «%1» programa ez dago instalatuta");
    // The main window speaks Spanish for any value but "E": so does the
    // start-up before it.
    for (const char* valor : {"X", ""})
        QTest::newRow(qPrintable(QStringLiteral("sin su programa, idioma '%1'").arg(QLatin1String(valor))))
            << QString::fromLatin1(valor) << false
            << QStringLiteral("La copia de seguridad automática está activada, pero su programa «%1» no está instalado");
    QTest::newRow("sin su programa, idioma ' e '") << QStringLiteral(" e ") << false
                                                  << QStringLiteral("Segurtasun kopia automatikoa aktibatuta dago, "
                                                                    "baina haren «%1» programa ez dago instalatuta");
    QTest::newRow("con su programa") << QStringLiteral("C") << true << QString();
}

void TstInicio::copiaAutomatica() {
    QFETCH(QString, idioma);
    QFETCH(bool, instalado);
    QFETCH(QString, aviso);
    Programa p;
    p.escribirIni(QStringLiteral("Opciones"), QStringLiteral("Idioma"), idioma);
    p.escribirIni(QStringLiteral("CSA"), QStringLiteral("Activa"), QStringLiteral("S"));
    const QString programa = p.carpeta.filePath(QStringLiteral("CSA.exe"));
    const QString argumento = p.carpeta.filePath(QStringLiteral("argumento.txt"));
    if (instalado) {
        QFile f(programa);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(argumento).toUtf8());
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QVERIFY2(p.iniciar(), qPrintable(p.cajas().join(u'\n')));
    QVERIFY(p.mdi->isVisible());
    QCOMPARE(p.leerIni(QStringLiteral("CSA"), QStringLiteral("Activa")), QStringLiteral("S"));
    QVERIFY(p.leerIni(QStringLiteral("CSA"), QStringLiteral("ArchivoCSA")).endsWith(QStringLiteral("TDQ73_2011.CSA")));
    if (instalado) {
        QCOMPARE(p.sink.count(), 0);
        QFile f(argumento);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QDir(QString::fromUtf8(f.readAll())).canonicalPath(), QDir(p.ini()).canonicalPath());
        return;
    }
    QCOMPARE(p.cajas().size(), 1);
    QVERIFY2(p.sink.last().text.startsWith(aviso.arg(platform::nativePath(programa))), qPrintable(p.sink.last().text));
    QCOMPARE(p.sink.last().icon, ui::Icon::Warning);
    QCOMPARE(p.sink.last().shownTitle(), QStringLiteral("Valdriako Zenvora"));
}

// A working folder that cannot be written: the start-up names the folder
// and the cause before its failure box, and no other user is blamed.
void TstInicio::carpetaDeTrabajoDeSoloLectura() {
    Programa p;
    QVERIFY(p.iniciar());
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::SoloLectura carpeta(p.trabajo());
    if (!carpeta.ok()) QSKIP("this file system cannot make a folder read-only");
    p.sink.clear();
    QVERIFY(!p.iniciar());
    QCOMPARE(p.cajas(),
             (QStringList{QStringLiteral("Valdriako Zenvora|La carpeta «%1» es de solo lectura: no se puede grabar en ella.")
                              .arg(p.trabajo()),
                          QStringLiteral("Valdriako Zenvora|") + kFallo}));
    QCOMPARE(p.sink.boxes().front().icon, ui::Icon::Critical);
}

// A program installed for every user: neither the program folder nor its
// INI can be written. Two starts show no box but the first run's own
// question; what the start and the user write reads back from the user's
// copy of the INI, and the shipped INI stays as it was. A program folder
// that can be written keeps its INI as the one file.
void TstInicio::programaParaTodosLosUsuarios_data() {
    QTest::addColumn<bool>("soloLectura");
    QTest::newRow("carpeta del programa de solo lectura") << true;
    QTest::newRow("carpeta del programa escribible") << false;
}

void TstInicio::programaParaTodosLosUsuarios() {
    QFETCH(bool, soloLectura);
    Programa p;
    p.escribirIni(QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("S"));
    // A setting of the administrator who installed it.
    p.escribirIni(QStringLiteral("ZNV"), QStringLiteral("Administracion"), QStringLiteral("G"));
    const QByteArray enviado = testsupport::readAll(p.ini());
    const QString copia = QDir(p.trabajo()).filePath(QStringLiteral("TDQ73_2011.INI"));
    std::optional<testsupport::SoloLectura> fichero, carpeta;
    if (soloLectura) {
        fichero.emplace(p.ini());
        carpeta.emplace(p.carpeta.path());
        if (!fichero->ok() || !carpeta->ok()) QSKIP("this file system cannot make a folder read-only");
    }
    p.sink.answer(ui::Answer::No);
    QVERIFY(p.iniciar());
    QCOMPARE(p.sink.count(), 1);
    QVERIFY(p.sink.last().isQuestion());
    QVERIFY(p.sink.last().text.contains(QStringLiteral("ejercicio anterior")));
    p.sink.clear();
    // The user's own choice, kept for the next start.
    p.mdi->accion(QStringLiteral("mnuIdEus"))->trigger();
    QCOMPARE(p.cajas(), QStringList());
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(p.iniciar());
    QCOMPARE(p.cajas(), QStringList());
    QCOMPARE(p.dialogos->preguntas, 1);
    QCOMPARE(p.mdi->strIdioma(), QStringLiteral("E"));
    comprobarTitulos(*p.mdi, true);
    QCOMPARE(p.leerIni(QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez")), QStringLiteral("N"));
    QCOMPARE(p.leerIni(QStringLiteral("Instalacion"), QStringLiteral("TipoInstalacion")), QStringLiteral("LOCAL"));
    QCOMPARE(p.leerIni(QStringLiteral("Opciones"), QStringLiteral("Idioma")), QStringLiteral("E"));
    QVERIFY(p.leerIni(QStringLiteral("CSA"), QStringLiteral("ArchivoCSA")).endsWith(QStringLiteral("TDQ73_2011.CSA")));
    QVERIFY(p.leerIni(QStringLiteral("CSA_AGREGAR"), QStringLiteral("Archivo")).endsWith(QStringLiteral("TDQ73W11.MDB")));
    // A shipped setting nobody wrote still reads from the program folder.
    QCOMPARE(p.leerIni(QStringLiteral("ZNV"), QStringLiteral("Administracion")), QStringLiteral("G"));
    if (soloLectura) {
        QCOMPARE(testsupport::readAll(p.ini()), enviado);
        QCOMPARE(platform::IniFile::value(copia, QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez")),
                 std::optional<QString>(QStringLiteral("N")));
        QCOMPARE(platform::IniFile::value(copia, QStringLiteral("ZNV"), QStringLiteral("Administracion")),
                 std::optional<QString>());
    } else {
        QVERIFY(!QFileInfo::exists(copia));
        QVERIFY(testsupport::readAll(p.ini()) != enviado);
    }
}

void TstInicio::idiomaCambiaCadaTituloYSeRecuerda() {
    Programa p;
    QVERIFY(p.iniciar());
    capturar(*p.mdi, QStringLiteral("C"));
    p.mdi->accion(QStringLiteral("mnuIdEus"))->trigger();
    comprobarTitulos(*p.mdi, true);
    capturar(*p.mdi, QStringLiteral("E"));
    QVERIFY(p.mdi->accion(QStringLiteral("mnuIdEus"))->isChecked());
    QVERIFY(!p.mdi->accion(QStringLiteral("mnuIdCas"))->isChecked());
    QCOMPARE(p.mdi->strIdioma(), QStringLiteral("E"));
    QCOMPARE(p.leerIni(QStringLiteral("Opciones"), QStringLiteral("Idioma")), QStringLiteral("E"));
    // The language in use again: nothing is applied twice.
    p.mdi->accion(QStringLiteral("mnuIdEus"))->trigger();
    comprobarTitulos(*p.mdi, true);

    // The next start opens in Basque.
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(p.iniciar());
    QCOMPARE(p.mdi->strIdioma(), QStringLiteral("E"));
    comprobarTitulos(*p.mdi, true);
    QVERIFY(p.mdi->accion(QStringLiteral("mnuIdEus"))->isChecked());
    p.mdi->accion(QStringLiteral("mnuIdCas"))->trigger();
    comprobarTitulos(*p.mdi, false);
    QCOMPARE(p.leerIni(QStringLiteral("Opciones"), QStringLiteral("Idioma")), QStringLiteral("C"));
    QCOMPARE(p.sink.count(), 0);
}

void TstInicio::idiomaNormalizado_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("e con blancos") << QStringLiteral(" e ") << QStringLiteral("E");
    QTest::newRow("otra letra") << QStringLiteral("X") << QStringLiteral("C");
    QTest::newRow("c con blancos") << QStringLiteral(" c ") << QStringLiteral("C");
    QTest::newRow("vacio") << QString() << QStringLiteral("C");
}

void TstInicio::idiomaNormalizado() {
    QFETCH(QString, valor);
    QFETCH(QString, guardado);
    shell::Mdi mdi(shell::gPrograma());
    mdi.strIdioma(QStringLiteral("E"));
    mdi.strIdioma(valor);
    QCOMPARE(mdi.strIdioma(), guardado);
}

namespace {
class BuscadorFalso : public shell::IGesActualiz {
public:
    static inline int llamadas = 0;
    void ComprobarActualizaciones(bool, const QString&, const QString&, qint32, qint32, qint32, const QString&, bool&,
                                  QString&) override {}
    void GestionarActualizaciones(bool, const QString&, const QString&, qint32, qint32, qint32, const QString&, bool&,
                                  bool&) override {
        ++llamadas;
    }
};
}  // namespace

void TstInicio::preguntaDeNuevaVersion_data() {
    QTest::addColumn<bool>("nueva");
    QTest::addColumn<int>("respuesta");  // 0 none asked
    QTest::addColumn<int>("busquedas");
    QTest::newRow("sin version nueva") << false << 0 << 0;
    QTest::newRow("nueva, no") << true << int(ui::Answer::No) << 0;
    QTest::newRow("nueva, si") << true << int(ui::Answer::Yes) << 1;
}

void TstInicio::preguntaDeNuevaVersion() {
    QFETCH(bool, nueva);
    QFETCH(int, respuesta);
    QFETCH(int, busquedas);
    Programa p;
    QVERIFY(p.iniciar());
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IGesActualiz>>(
        shell::Ventana::Actualizaciones, [] { return std::make_unique<BuscadorFalso>(); });
    struct Quitar {
        ~Quitar() { shell::RegistroVentanas::instancia().quitar(shell::Ventana::Actualizaciones); }
    } quitar;
    BuscadorFalso::llamadas = 0;
    p.mdi->Form_Activate();  // the started window's own first activation
    p.modales.clear();
    shell::Mdi mdi(shell::gPrograma());
    mdi.setWindowTitle(QStringLiteral("Titulo"));
    mdi.booNuevaActualizacion(nueva);
    mdi.strMensajeActualizacion(QStringLiteral("Hay una versión nueva. ¿Desea instalarla?"));
    if (respuesta) p.sink.answer(ui::Answer(respuesta));
    mdi.Form_Activate();
    mdi.Form_Activate();
    QCOMPARE(p.modales, QStringList{QStringLiteral("F_ESCUDO")});
    if (respuesta) {
        QCOMPARE(p.cajas(), QStringList{QStringLiteral("Titulo|Hay una versión nueva. ¿Desea instalarla?")});
        QCOMPARE(p.sink.last().icon, ui::Icon::Question);
        QCOMPARE(p.sink.last().buttons, ui::Buttons::YesNo);
    } else {
        QCOMPARE(p.sink.count(), 0);
    }
    QCOMPARE(BuscadorFalso::llamadas, busquedas);
}

namespace {
// An update component whose start-up search has not ended: it keeps the
// notice of its end for the test to give.
class BusquedaPendiente : public shell::IGesActualiz {
public:
    static inline std::function<void(bool, const QString&)> alTerminar;
    static inline int vivas = 0;
    BusquedaPendiente() { ++vivas; }
    ~BusquedaPendiente() override { --vivas; }
    void ComprobarActualizaciones(bool, const QString&, const QString&, qint32, qint32, qint32,
                                  const QString&, bool&, QString&) override {
        QFAIL("the start-up must not wait for the search");
    }
    void ComprobarActualizacionesSinEsperar(bool, const QString&, const QString&, qint32, qint32, qint32,
                                            const QString&,
                                            std::function<void(bool, const QString&)> f) override {
        alTerminar = std::move(f);
    }
    void GestionarActualizaciones(bool, const QString&, const QString&, qint32, qint32, qint32,
                                  const QString&, bool&, bool&) override {}
};
}  // namespace

// The start-up does not wait for the update search: the main window comes
// while the search runs, keeps the search's component, and asks about the
// newer version when the search ends, after its shield.
void TstInicio::busquedaNoRetieneLaVentanaPrincipal() {
    BusquedaPendiente::alTerminar = nullptr;
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IGesActualiz>>(
        shell::Ventana::Actualizaciones, [] { return std::make_unique<BusquedaPendiente>(); });
    struct Quitar {
        ~Quitar() { shell::RegistroVentanas::instancia().quitar(shell::Ventana::Actualizaciones); }
    } quitar;
    {
        Programa p;
        QVERIFY(p.iniciar());
        QVERIFY(p.mdi->isVisible());
        QVERIFY(BusquedaPendiente::alTerminar);
        QCOMPARE(BusquedaPendiente::vivas, 1);
        p.mdi->Form_Activate();
        QCOMPARE(p.modales, QStringList{QStringLiteral("F_ESCUDO")});
        QCOMPARE(p.sink.count(), 0);
        p.sink.answer(ui::Answer::No);
        BusquedaPendiente::alTerminar(true, QStringLiteral("Hay una versión nueva."));
        QCOMPARE(p.cajas(), QStringList{p.mdi->windowTitle() + QStringLiteral("|Hay una versión nueva.")});
        QCOMPARE(p.sink.last().buttons, ui::Buttons::YesNo);
    }
    // The component went with the main window.
    QCOMPARE(BusquedaPendiente::vivas, 0);
}

// A filing run whose program was killed (its record names a process that is
// gone) left files: the next start removes them and says so, naming them; the
// record goes, and a later start says nothing.
void TstInicio::presentacionInterrumpidaSeRecoge() {
    Programa p;
    QTemporaryDir dir;
    const QString resto = dir.filePath(QStringLiteral("ZNV1A2B.TMP"));
    {
        QFile f(resto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("datos");
    }
    // A process that has ended: its id names no run in progress.
    QProcess muerto;
    muerto.start(QStringLiteral("true"), {});
    QVERIFY(muerto.waitForFinished());
    const QString registro = p.config.file(QStringLiteral("PresentacionEnCurso-otra-1.ini"));
    char maquina[256] = {};
    ::gethostname(maquina, sizeof maquina - 1);
    for (const auto& [clave, valor] :
         {std::pair{QStringLiteral("Maquina"), QString::fromLocal8Bit(maquina)},
          std::pair{QStringLiteral("Proceso"), QString::number(muerto.processId())},
          std::pair{QStringLiteral("Arranque"), QStringLiteral("1")},
          std::pair{QStringLiteral("Ficheros"), QStringLiteral("1")},
          std::pair{QStringLiteral("Fichero1"), resto}})
        platform::IniFile::write(registro, QStringLiteral("Presentacion"), clave, valor);
    QVERIFY(p.iniciar());
    QCOMPARE(p.sink.count(), 1);
    QVERIFY2(p.sink.last().text.startsWith(QStringLiteral("La última presentación no terminó")),
             qPrintable(p.sink.last().text));
    QVERIFY(p.sink.last().text.endsWith(resto));
    QVERIFY(!QFileInfo::exists(resto));
    QVERIFY(!QFileInfo::exists(registro));
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.sink.clear();
    QVERIFY(p.iniciar());
    QCOMPARE(p.sink.count(), 0);
}

namespace {

// The helper program run on a test's program folder; its output and how it ended.
struct Paso {
    QProcess::ExitStatus fin = QProcess::NormalExit;
    int codigo = -1;
    int escrituras = -1;
    QString salida;
};
Paso ejecutar(const Programa& p, const QString& paso, int matarEn, const QString& fichero = QString()) {
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList args{p.carpeta.path(), paso, QString::number(matarEn)};
    if (!fichero.isEmpty()) args << fichero;
    proceso.start(QStringLiteral(ESCRITURA_INTERRUMPIDA), args);
    Paso r;
    if (!proceso.waitForFinished(120000)) {
        proceso.kill();
        proceso.waitForFinished();
        return r;
    }
    r.fin = proceso.exitStatus();
    r.codigo = proceso.exitCode();
    const QString salida = QString::fromUtf8(proceso.readAllStandardOutput());
    r.salida = salida + QString::fromUtf8(proceso.readAllStandardError());
    const qsizetype i = salida.indexOf(QStringLiteral("escrituras="));
    if (i >= 0) r.escrituras = salida.mid(i + 11).section(u'\n', 0, 0).toInt();
    return r;
}

// Every row of the user tables, as text, and the engine's own check.
QStringList contenido(const QString& bd) {
    QStringList r;
    auto db = jet::Database::open(bd, false, true);
    for (const char* t : {"PERSONAS", "PRESENTADOR", "RETENEDOR", "PERCEPTOR", "MARCAS_IMPORTACION"}) {
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(t)));
        for (const auto& fila : rs.allTexts()) r << QString::fromLatin1(t) + QStringLiteral(": ") + fila.join(u'|');
    }
    r << db->openRecordset(QStringLiteral("PRAGMA integrity_check")).allTexts().front().front();
    return r;
}

QString fichImportacion(const QString& carpeta) {
    const QString ruta = carpeta + QStringLiteral("/importacion.txt");
    QStringList lineas{testsupport::lineaRetenedor([] {
        testsupport::RetenedorImportado r;
        r.nif = QStringLiteral("A48111116");
        r.nombre = QStringLiteral("TALLERES SA");
        return r;
    }())};
    for (int i = 1; i <= 40; ++i) {
        testsupport::PerceptorImportado per;
        per.nifRet = QStringLiteral("A48111116");
        static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
        per.nif = QStringLiteral("%1").arg(i, 8, 10, QChar(u'0')) + QChar::fromLatin1(letras[i % 23]);
        per.nombre = QStringLiteral("GARCIA LOPEZ JUAN");
        per.integra = 100000 + i;
        per.retencion = 10000;
        per.gastos = 100;
        lineas << testsupport::lineaPerceptor(per);
    }
    return testsupport::escribirFicheroImportacion(ruta, lineas) ? ruta : QString();
}

}  // namespace

void TstInicio::escrituraInterrumpidaSeDeshace_data() {
    QTest::addColumn<QString>("paso");
    QTest::addColumn<QString>("previo");
    QTest::addColumn<int>("punto");  // 1 the first write, 2 the middle one, 3 the last
    QTest::addColumn<QString>("idioma");
    for (const auto& [paso, previo] :
         {std::pair{QStringLiteral("perceptor"), QStringLiteral("retenedor")},
          std::pair{QStringLiteral("importacion"), QStringLiteral("presentador")}}) {
        QTest::addRow("%s, first write", qPrintable(paso)) << paso << previo << 1 << QStringLiteral("C");
        QTest::addRow("%s, middle write", qPrintable(paso)) << paso << previo << 2 << QStringLiteral("C");
        QTest::addRow("%s, last write", qPrintable(paso)) << paso << previo << 3 << QStringLiteral("E");
    }
}

// The program killed in the middle of a save (a payee's, an import's) leaves
// a journal to play back: the next start undoes that write, says so in the
// user's language naming the database, and opens the data as they were
// before the save, whole.
void TstInicio::escrituraInterrumpidaSeDeshace() {
    QFETCH(QString, paso);
    QFETCH(QString, previo);
    QFETCH(int, punto);
    QFETCH(QString, idioma);
    static QMap<QString, int> escrituras;  // of the whole save, from a run that is not killed
    QTemporaryDir ficheros;
    const QString fichero = paso == u"importacion" ? fichImportacion(ficheros.path()) : QString();
    if (!escrituras.contains(paso)) {
        Programa entero;
        const Paso a = ejecutar(entero, previo, 0);
        QVERIFY2(a.codigo == 0, qPrintable(a.salida));
        const Paso b = ejecutar(entero, paso, 0, fichero);
        QVERIFY2(b.codigo == 0 && b.escrituras > 2, qPrintable(b.salida));
        escrituras[paso] = b.escrituras;
    }
    const int total = escrituras.value(paso);
    const int matarEn = punto == 1 ? 1 : punto == 2 ? (total + 1) / 2 : total;

    Programa p;
    p.escribirIni(QStringLiteral("Opciones"), QStringLiteral("Idioma"), idioma);
    const Paso a = ejecutar(p, previo, 0);
    QVERIFY2(a.codigo == 0, qPrintable(a.salida));
    const QString bd = p.trabajo() + QStringLiteral("/TDQ73W11.MDB");
    const QStringList antes = contenido(bd);
    const Paso b = ejecutar(p, paso, matarEn, fichero);
    QVERIFY2(b.fin == QProcess::CrashExit, qPrintable(b.salida));
    // What the crash left: a journal that must be played back.
    QFile diario(bd + QStringLiteral("-journal"));
    QVERIFY(diario.open(QIODevice::ReadOnly));
    QVERIFY(diario.read(1) != QByteArray(1, '\0'));
    diario.close();

    QVERIFY(p.iniciar());
    QCOMPARE(p.sink.count(), 1);
    const QString aviso = idioma == u"E"
                              ? QStringLiteral("Programa datuak grabatzen ari zela itxi zen. Grabaketa hori desegin "
                                               "egin da, eta datuak haren aurretik zeuden bezala daude: egiaztatu "
                                               "grabatu zenuen azkena. Datu-basea:")
                              : QStringLiteral("El programa se cerró a mitad de una grabación de datos. Esa grabación "
                                               "se ha deshecho y los datos están como estaban antes de ella: "
                                               "compruebe lo último que grabó. Base de datos:");
    QCOMPARE(p.sink.last().text, aviso + QStringLiteral("\n\n") + bd);
    QVERIFY(!QFileInfo::exists(bd + QStringLiteral("-journal")));
    QCOMPARE(contenido(bd), antes);
    // Said once: the next start says nothing.
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.sink.clear();
    QVERIFY(p.iniciar());
    QCOMPARE(p.sink.count(), 0);
}

// A run cut short (a restore killed with a copy of the user database in the
// temporary folder) leaves its own temporary folder: the next start removes
// it with all it holds, without a word; the folder of a run still going stays.
void TstInicio::temporalesDeUnaEjecucionCortadaSeBorran() {
    QTemporaryDir temporal;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    Programa p;
    QVERIFY2(ejecutar(p, QStringLiteral("retenedor"), 0).codigo == 0, "the program did not start");
    const Paso cortada = ejecutar(p, QStringLiteral("temporal"), 0);
    QCOMPARE(cortada.fin, QProcess::CrashExit);
    const QString copia = cortada.salida.section(QStringLiteral("temporal="), 1).section(u'\n', 0, 0);
    const QFileInfo info(copia);
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(cortada.salida));
    const QString carpeta = info.absolutePath();
    QCOMPARE(QFileInfo(carpeta).absolutePath(), QFileInfo(temporal.path()).absoluteFilePath());
    QVERIFY(QFileInfo(carpeta).fileName().startsWith(QStringLiteral("TDQ73_2011_TMP-")));
    QCOMPARE(QFile::permissions(carpeta) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                            QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());

    // A run still going: this process's own folder.
    model::CarpetaTemporalEnCurso enCurso;
    QVERIFY(enCurso.booIniciar());
    QVERIFY(QDir::tempPath().startsWith(temporal.path()));
    QVERIFY(p.iniciar());
    QCOMPARE(p.sink.count(), 0);
    QVERIFY(!QFileInfo::exists(carpeta));
    QVERIFY(QFileInfo(enCurso.strCarpeta()).isDir());
    QCOMPARE(QDir(p.config.path()).entryList({QStringLiteral("TemporalEnCurso-*")}, QDir::Files).size(), 1);
    // Ended: the folder and its record go, and the temporary folder is the system's again.
    const QString propia = enCurso.strCarpeta();
    enCurso.Terminar();
    QVERIFY(!QFileInfo::exists(propia));
    QCOMPARE(QDir(p.config.path()).entryList({QStringLiteral("TemporalEnCurso-*")}, QDir::Files), QStringList());
    QCOMPARE(QDir::tempPath(), QFileInfo(temporal.path()).absoluteFilePath());
    if (tmpdir.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}

// A restore killed before its last step left the backup's database unpacked
// in "_TmpCs" and half copies under work names beside the user database and
// beside its safety copy in "_bak". While another program works in the
// folder (it may be the one restoring), or when network management is off
// and nothing can tell, the start leaves them; the first start alone in it
// removes them, and nothing else.
void TstInicio::restauracionCortadaSeRecoge() {
    Programa p;
    QVERIFY(p.iniciar());
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QDir trabajo(p.trabajo());
    const QByteArray base = testsupport::readAll(trabajo.filePath(QStringLiteral("TDQ73W11.MDB")));
    QVERIFY(!base.isEmpty());
    const auto escribir = [&](const QString& nombre, const QByteArray& datos) {
        QVERIFY(QDir().mkpath(QFileInfo(trabajo.filePath(nombre)).absolutePath()));
        QFile f(trabajo.filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(datos), datos.size());
    };
    // A work file of any other target of the working folder goes too.
    const QStringList restos{QStringLiteral(".tdq~k3Jd9Q~TDQ73W11.MDB"), QStringLiteral("_TmpCs/TDQ73W11.MDB"),
                             QStringLiteral("_bak/.tdq~Zx81aa~TDQ73W111.BAK"),
                             QStringLiteral(".tdq~k3Jd9Q~TDQ73N11.MDB")};
    const QStringList ajenos{QStringLiteral("TDQ73W11.MDB.old"), QStringLiteral("TDQ73W11.MDB.k3Jd9Q.txt"),
                             QStringLiteral("_bak/TDQ73W111.BAK"),
                             QStringLiteral("_bak/.tdq~a1b2c3~TDQ73W11.MDB")};
    for (const QString& f : restos + ajenos) escribir(f, base.left(4096));
    const auto presentes = [&](const QStringList& nombres) {
        QStringList r;
        for (const QString& f : nombres)
            if (QFileInfo::exists(trabajo.filePath(f))) r << f;
        return r;
    };
    // Without network management no start can tell that no other one works there.
    p.escribirIni(QStringLiteral("Configuracion Red"), QStringLiteral("Habilitado"), QStringLiteral("NO"));
    QVERIFY(p.iniciar());
    QCOMPARE(presentes(restos), restos);
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.escribirIni(QStringLiteral("Configuracion Red"), QStringLiteral("Habilitado"), QStringLiteral("SI"));
    p.sink.clear();
    {
        // Another workstation is connected to the same working folder.
        network::clsGestorRed otro;
        QVERIFY(otro.booInicializar(p.trabajo() + QStringLiteral("/_Usuarios")));
        otro.strBD_RED = p.trabajo() + QStringLiteral("/TDQ73N11.MDB");
        QVERIFY(otro.booConectarAccesoCompartido());
        QVERIFY(p.iniciar());
        QCOMPARE(presentes(restos), restos);
        p.mdi->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(p.iniciar());
    QVERIFY2(p.sink.count() == 0, qPrintable(p.cajas().join(u'\n')));
    QCOMPARE(presentes(restos), QStringList());
    QVERIFY(!QFileInfo::exists(trabajo.filePath(QStringLiteral("_TmpCs"))));
    QCOMPARE(presentes(ajenos), ajenos);
    QCOMPARE(testsupport::readAll(trabajo.filePath(QStringLiteral("TDQ73W11.MDB"))).size(), base.size());
    QVERIFY(shell::gPrograma().goBDEscritura->Dtb() && shell::gPrograma().goBDEscritura->Dtb()->isOpen());
}

// An upgrade of the user database killed in the middle of a copy, where the
// file system keeps the copy under a work name until it is complete (a
// network share), left a half copy beside the user database and a half kept
// copy in "_bak". The database was not replaced, so the next start upgrades
// it again: the half copies go, the upgrade is whole, the old database is
// kept under the first free number, and a complete kept copy of an earlier
// upgrade and files of other names stay.
void TstInicio::actualizacionCortadaSeRecoge() {
    Programa p;
    QVERIFY(p.iniciar());
    p.mdi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QDir trabajo(p.trabajo());
    const QString bd = trabajo.filePath(QStringLiteral("TDQ73W11.MDB"));
    {
        // The user database as an earlier program left it: version 3, a person.
        auto db = jet::Database::open(bd);
        db->execute(QStringLiteral("DELETE FROM T_VERSION WHERE NUMERO >= 4"));
        db->execute(
            QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B00000001', 'Retenedor Uno')"));
        db->close();
    }
    const QByteArray anterior = testsupport::readAll(bd);
    const auto escribir = [&](const QString& nombre, const QByteArray& datos) {
        QVERIFY(QDir().mkpath(QFileInfo(trabajo.filePath(nombre)).absolutePath()));
        QFile f(trabajo.filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(datos), datos.size());
    };
    const QStringList restos{QStringLiteral(".tdq~k3Jd9Q~TDQ73W11.MDB"),
                             QStringLiteral("_bak/.tdq~Zx81aa~TDQ73W11_V3_2.BAK"),
                             QStringLiteral(".tdq~k3Jd9Q~TDQ73N11.MDB")};
    const QStringList ajenos{QStringLiteral("TDQ73W11.MDB.old"),
                             QStringLiteral("_bak/TDQ73W111.BAK"),
                             QStringLiteral("_bak/TDQ73W11_V3_2.BAK.txt"),
                             QStringLiteral("_bak/.tdq~a1b2c3~TDQ73W11.MDB")};
    for (const QString& f : restos + ajenos) escribir(f, anterior.left(4096));
    const QByteArray primera("una copia entera de una actualizacion anterior");
    escribir(QStringLiteral("_bak/TDQ73W11_V3_1.BAK"), primera);
    const auto presentes = [&](const QStringList& nombres) {
        QStringList r;
        for (const QString& f : nombres)
            if (QFileInfo::exists(trabajo.filePath(f))) r << f;
        return r;
    };

    QVERIFY(p.iniciar());
    QVERIFY2(p.sink.count() == 0, qPrintable(p.cajas().join(u'\n')));
    QCOMPARE(presentes(restos), QStringList());
    QCOMPARE(presentes(ajenos), ajenos);
    QCOMPARE(testsupport::readAll(trabajo.filePath(QStringLiteral("_bak/TDQ73W11_V3_1.BAK"))), primera);
    QCOMPARE(testsupport::readAll(trabajo.filePath(QStringLiteral("_bak/TDQ73W11_V3_2.BAK"))), anterior);
    QCOMPARE(QDir(trabajo.filePath(QStringLiteral("_bak")))
                 .entryList({QStringLiteral("TDQ73W11_V*")}, QDir::Files),
             (QStringList{QStringLiteral("TDQ73W11_V3_1.BAK"), QStringLiteral("TDQ73W11_V3_2.BAK"),
                          QStringLiteral("TDQ73W11_V3_2.BAK.txt")}));
    {
        auto db = jet::Database::open(bd, false, true);
        auto version = db->openRecordset(QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION"));
        QCOMPARE(version.allTexts(), (std::vector<QStringList>{{QStringLiteral("5")}}));
        auto personas = db->openRecordset(QStringLiteral("SELECT NIF, NOMBRE FROM PERSONAS"));
        QCOMPARE(personas.allTexts(),
                 (std::vector<QStringList>{{QStringLiteral("B00000001"), QStringLiteral("Retenedor Uno")}}));
        db->close();
    }
    QVERIFY(shell::gPrograma().goBDEscritura->Dtb() && shell::gPrograma().goBDEscritura->Dtb()->isOpen());
}

// The model description screen shows the emblem at its top, above both
// titles: a drawing in gold, red and green, not an empty box.
void TstInicio::escudoEncimaDeLosTitulos() {
    shell::F_ESCUDO e;
    e.strTituloCas = QStringLiteral("RETENCIONES E INGRESOS A CUENTA");
    e.strTituloEus = QStringLiteral("ATXIKIPENAK ETA KONTURAKO SARRERAK");
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QLabel* escudo = e.imgEscudo();
    QVERIFY(escudo->isVisible());
    QVERIFY(escudo->geometry().bottom() < e.lblTitulo(0)->geometry().top());
    QVERIFY(escudo->geometry().bottom() < e.lblTitulo(1)->geometry().top());
    const QImage imagen = e.grab().toImage();
    const QRect zona = escudo->geometry();
    int oro = 0, rojo = 0, verde = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y) {
        for (int x = zona.left(); x <= zona.right(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            oro += c.red() > 180 && c.green() > 130 && c.blue() < 80;
            rojo += c.red() > 150 && c.green() < 70 && c.blue() < 70;
            verde += c.green() > 100 && c.red() < 80 && c.blue() < 80;
        }
    }
    QVERIFY2(oro > 400 && rojo > 400 && verde > 200,
             qPrintable(QStringLiteral("%1 %2 %3").arg(oro).arg(rojo).arg(verde)));
    imagen.save(qEnvironmentVariable("TDQ_CAPTURAS", QStringLiteral(".")) +
                QStringLiteral("/F_ESCUDO_escudo.png"));
    e.close();
}

// The help pages' package of a program folder without "_html": the start-up
// installs it where the help command reads, and the help window shows the
// installed start page.
void TstInicio::paqueteDeAyudaDondeLeeLaAyuda() {
    Programa p;
    const QString cin = p.carpeta.filePath(QStringLiteral("_HTML.CIN"));
    {
        QProcess zip;
        zip.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, zipfile\n"
                                  "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                  "z.writestr('A00000.DAT', 'A00001.DAT | Normativa_C.HTML | \\r\\n')\n"
                                  "z.writestr('A00001.DAT', '<html><head><title>Ayuda instalada</title></head>"
                                  "<body><p>Texto instalado</p></body></html>')\n"
                                  "z.close()\n"),
                   cin});
        QVERIFY(zip.waitForFinished(-1));
        QCOMPARE(zip.exitCode(), 0);
    }
    ajustes::RegistrarAjustes();
    ayuda::RegistrarAyuda();
    struct Quitar {
        ~Quitar() {
            for (const QString& k : {shell::Ventana::InstalacionCIN, shell::Ventana::Parametros,
                                     shell::Ventana::Actualizaciones, shell::Ventana::Ayuda})
                shell::RegistroVentanas::instancia().quitar(k);
        }
    } quitar;
    QVERIFY(p.iniciar());
    QCOMPARE(p.sink.count(), 0);
    const QDir programa(p.carpeta.path());
    QVERIFY(programa.exists(QStringLiteral("_html/Normativa_C.HTML")));
    QVERIFY(!programa.exists(QStringLiteral("_HTML")));
    QVERIFY(!platform::IniFile::value(programa.filePath(QStringLiteral("_HTML.ini")), QStringLiteral("CIN"),
                                      QStringLiteral("HASH"))
                 .value_or(QString())
                 .isEmpty());

    // The help command opens the installed page.
    QString titulo, texto;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = dynamic_cast<help::F_INTERNET*>(w); v && v->isVisible()) {
                titulo = v->windowTitle();
                texto = v->Explorador->toPlainText();
                v->ButtonClick(QStringLiteral("SALIR"));
            }
    });
    p.mdi->accion(QStringLiteral("mnuAyInd"))->trigger();
    QCOMPARE(titulo, QStringLiteral("Ayuda instalada"));
    QVERIFY2(texto.contains(QStringLiteral("Texto instalado")), qPrintable(texto));
}

// Writes cut short at an earlier run (the program killed in the middle of a
// save) left work files beside their targets: the program's INI in the
// program folder, the print module's folder, the configuration folder, the
// disk-copy folder, the folder of the last PDF file. The next start removes
// them; a work file whose writer still works, and every other name, stay.
void TstInicio::escriturasCortadasSeRecogen() {
    Programa p;
    const QString programa = p.carpeta.path();
    const QString pdf = p.config.file(QStringLiteral("Documentos"));
    QVERIFY(QDir().mkpath(pdf));
    QVERIFY(QDir().mkpath(programa + QStringLiteral("/MODIMP")));
    QVERIFY(QDir().mkpath(programa + QStringLiteral("/Soporte")));
    platform::IniFile::write(p.config.file(QStringLiteral("ZNV.INI")), QStringLiteral("OPCIONES IMPRESION"),
                             QStringLiteral("CarpetaPDF"), pdf);
    const auto escribir = [](const QString& ruta) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a medias");
    };
    const QStringList restos{programa + QStringLiteral("/.tdq~EpzhEI~TDQ73_2011.INI"),
                             programa + QStringLiteral("/MODIMP/.tdq~a1b2c3~KZMQ7311.LOG"),
                             p.config.file(QStringLiteral(".tdq~Zx81aa~ZNV.INI")),
                             programa + QStringLiteral("/Soporte/.tdq~k3Jd9Q~RT2011"),
                             pdf + QStringLiteral("/.tdq~UKiLlF~Listado de perceptores.pdf")};
    const QStringList ajenos{programa + QStringLiteral("/TDQ73_2011.INI.backup"),
                             pdf + QStringLiteral("/.tdq~UKiLl~informe.pdf"),
                             pdf + QStringLiteral("/tdq~UKiLlF~informe.pdf")};
    for (const QString& f : restos + ajenos) escribir(f);
    // A write going on meanwhile (another program of this user).
    platform::SaveFile::setSoloConNombre(true);
    platform::SaveFile vivo(pdf + QStringLiteral("/otro.pdf"));
    QVERIFY(vivo.open(QIODevice::WriteOnly));
    platform::SaveFile::setSoloConNombre(false);
    QStringList suyo;
    for (const QString& n : QDir(pdf).entryList(QDir::Files | QDir::Hidden))
        if (n.endsWith(QStringLiteral("~otro.pdf"))) suyo << pdf + u'/' + n;
    QCOMPARE(suyo.size(), 1);

    QVERIFY(p.iniciar());
    QVERIFY2(p.sink.count() == 0, qPrintable(p.cajas().join(u'\n')));
    for (const QString& f : restos) QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
    for (const QString& f : ajenos + suyo) QVERIFY2(QFileInfo::exists(f), qPrintable(f));
    vivo.write("%PDF");
    QVERIFY(vivo.commit());
    QCOMPARE(testsupport::readAll(pdf + QStringLiteral("/otro.pdf")), QByteArray("%PDF"));
}

// A start on a full disk: every entry the start writes to the program INI
// fails with a box that names the INI and the cause, and the INI keeps what
// it held, byte for byte (a first run's question answered, the network
// folder, the administrator's settings); with room again, the next start
// asks nothing and finds every entry. A full disk simulated and, where a
// small file system can be mounted (root), real.
void TstInicio::primerArranqueEnDiscoLleno_data() {
    QTest::addColumn<bool>("real");
    QTest::addColumn<QString>("idioma");
    QTest::newRow("simulated, Spanish") << false << QStringLiteral("C");
    QTest::newRow("simulated, Basque") << false << QStringLiteral("E");
    QTest::newRow("real") << true << QStringLiteral("C");
}

void TstInicio::primerArranqueEnDiscoLleno() {
    QFETCH(bool, real);
    QFETCH(QString, idioma);
    Programa p;
    p.escribirIni(QStringLiteral("Instalacion"), QStringLiteral("CarpetaRed"), QStringLiteral("/srv/tdq73"));
    p.escribirIni(QStringLiteral("ZNV"), QStringLiteral("Administracion"), QStringLiteral("G"));
    p.escribirIni(QStringLiteral("Opciones"), QStringLiteral("Idioma"), idioma);
    QString ini = p.ini();
    QTemporaryDir pequena;
    std::optional<testsupport::DiscoPequeno> disco;
    if (real) {
        // The program folder on a small file system, filled up.
        disco.emplace(pequena.path(), "64m");
        if (!disco->ok()) QSKIP(qPrintable(disco->porque()));
        for (const QString& f : QDir(p.carpeta.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(p.carpeta.filePath(f), pequena.filePath(f)));
        platform::Folders::setProgram(pequena.path());
        ini = pequena.filePath(QStringLiteral("TDQ73_2011.INI"));
        QVERIFY(disco->booLlenar());
    } else {
        platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/TDQ73_2011.INI")});
    }
    const QByteArray antes = testsupport::readAll(ini);
    ui::setIdioma(idioma);
    p.iniciar();
    platform::SaveFile::QuitarSimulacion();
    const QString causa = platform::strCausa(platform::Causa::DiscoLleno, ini);
    // Each of the start's three entries of the INI gets its box, under the
    // title its routine gives it.
    QCOMPARE(p.cajas(), QStringList(3, QStringLiteral("Leer INI|") + causa));
    QCOMPARE(testsupport::readAll(ini), antes);
    for (const QString& n : QDir(QFileInfo(ini).absolutePath()).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(!platform::SaveFile::booEsNombreTemporal(n), qPrintable(n));
    if (p.mdi) {
        p.mdi->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    shell::LiberarObjetosGlobales();

    if (real) QVERIFY(disco->booVaciar());
    p.sink.clear();
    QVERIFY(p.iniciar());
    QCOMPARE(p.dialogos->preguntas, 0);
    QCOMPARE(p.cajas(), QStringList());
    const auto valor = [&](const char* seccion, const char* clave) {
        return platform::IniFile::value(ini, QString::fromLatin1(seccion), QString::fromLatin1(clave)).value_or(QString());
    };
    QCOMPARE(valor("Instalacion", "PrimeraVez"), QStringLiteral("N"));
    QCOMPARE(valor("Instalacion", "CarpetaRed"), QStringLiteral("/srv/tdq73"));
    QCOMPARE(valor("ZNV", "Administracion"), QStringLiteral("G"));
    QCOMPARE(valor("Opciones", "Idioma"), idioma);
    ui::setIdioma(QStringLiteral("C"));
}
