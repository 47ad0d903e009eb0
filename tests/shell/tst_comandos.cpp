// Every command of the main window's menus, triggered from its menu item:
// it opens its window, runs its job or shows its box.
#include "DiscoLlenoSQLite.h"
#include "Programa.h"
#include "SoloLectura.h"
#include "tst_shell.h"

#include "F_GUARDAR.h"
#include "F_SELECCION.h"
#include "clsGesPresentacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "filing/GestorPresentacion.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "network/clsGestorRed.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

using pruebas::Programa;

namespace {

// The text is looked up with "C", the value a later test reads from strIdioma, so an expectation
// built here holds while the program runs in that language. Call it after Programa::iniciar(),
// since the lookup goes through gPrograma().
QString pan(int n) {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), QStringLiteral("PAN"), n, QStringLiteral("C"));
}

// "title|PANn" -> "title|text of PAN n"; "<MDI>" stands for the window's caption.
QStringList cajasEsperadas(const QStringList& guion, const shell::Mdi& mdi) {
    QStringList r;
    // Taken by value because the entry is rewritten in place while the script stays const.
    for (QString c : guion) {
        // The caption goes in before the bar is searched for, so the index found next already
        // counts its length.
        c.replace(QStringLiteral("<MDI>"), mdi.windowTitle());
        const qsizetype i = c.indexOf(QStringLiteral("|PAN"));
        // "Datos Presentador|PAN90" has its bar at 17: left(18) keeps the title with the bar,
        // mid(21) gives "90", and the text of message 90 is appended. An entry without "|PAN"
        // passes as written, which lets a test spell out a literal text.
        if (i >= 0) c = c.left(i + 1) + pan(c.mid(i + 4).toInt());
        r << c;
    }
    return r;
}

// Needs a started program, because the rows go in through the open write database. The NIF is the
// key that other tests lock under PRESENTADOR.
void presentador(const shell::GlobalesPrograma& g) {
    g.goBDEscritura->Dtb()->executeScript(QStringLiteral(
        "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
        "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', 'B20000001');"));
}

// Gives the program one declarant. Without it the query command stops at PAN47, and its NIF is the
// single row expected in the filing selection screen.
void retenedor(const shell::GlobalesPrograma& g) {
    g.goBDEscritura->Dtb()->executeScript(QStringLiteral(
        "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
        "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('A20000002', 2011);"));
}

// Closes every modal window as soon as it shows (a chooser the user leaves).
struct CerrarModales {
    // A command that opens a modal window does not return from trigger() until that window closes,
    // so the closing has to come from a timer running inside the window's own event loop. The
    // timer repeats, so a second modal window is closed too, and it stops when this object leaves
    // its scope.
    QTimer t;
    CerrarModales() {
        QObject::connect(&t, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        t.start(20);
    }
};

// Tail of the box expected when a command gets as far as its window: cadaComando registers no
// window, so title plus PAN90 is where such a command ends.
const QString kNoDisponible = QStringLiteral("|PAN90");

}  // namespace

// The index tells apart menu items that share a name, as with MnuRet. The boxes are listed in the
// order they must appear, since the whole list is compared at once.
void TstComandos::cadaComando_data() {
    QTest::addColumn<QString>("accion");
    QTest::addColumn<int>("indice");
    QTest::addColumn<bool>("conPresentador");
    QTest::addColumn<bool>("conRetenedor");
    QTest::addColumn<QStringList>("cajas");
    const QString nd = kNoDisponible;
    // With no presenter stored, two boxes are due: the PAN22 notice, then the presenter window the
    // command moves on to. The import row without a presenter follows the same pattern with PAN26.
    QTest::newRow("Abrir sin presentador") << "MnuRet" << 1 << false << false
                                           << QStringList{"Valdriako Zenvora|PAN22", "Datos Presentador" + nd};
    QTest::newRow("Abrir") << "MnuRet" << 1 << true << false << QStringList{"Declarante" + nd};
    // A presenter but no declarant: the command ends at the notice under the main window's caption
    // and must not go on to the query window, so no PAN90 box follows.
    QTest::newRow("Consultas sin declarantes") << "mnuConsultas" << 0 << true << false << QStringList{"<MDI>|PAN47"};
    QTest::newRow("Consultas") << "mnuConsultas" << 0 << true << true << QStringList{"Consultas" + nd};
    QTest::newRow("Importar sin presentador") << "MnuImportacion" << 0 << false << false
                                              << QStringList{"Valdriako Zenvora|PAN26", "Datos Presentador" + nd};
    QTest::newRow("Importar") << "MnuImportacion" << 0 << true << false << QStringList{"Importar Datos" + nd};
    QTest::newRow("Presentacion") << "mnuImpresion" << 0 << true << false
                                  << QStringList{"Disquetes-Impresos/Internet" + nd};
    QTest::newRow("Presentador") << "MnuPresentador" << 0 << false << false << QStringList{"Datos Presentador" + nd};
    QTest::newRow("Rectificacion") << "mnuEscrito" << 0 << false << false
                                   << QStringList{"Escrito de Rectificación" + nd};
    QTest::newRow("Requerimiento") << "mnuContestacion" << 0 << false << false
                                   << QStringList{"Contestación a Requerimiento" + nd};
    QTest::newRow("Recurso") << "mnuRecurso" << 0 << false << false << QStringList{"Recurso de Reposición" + nd};
    QTest::newRow("Visor") << "MnuVisor" << 0 << false << false
                           << QStringList{"Examinar el contenido del fichero de Internet o disquete para presentar" + nd};
    QTest::newRow("Instrucciones") << "mnuAyInd" << 0 << false << false << QStringList{"Instrucciones" + nd};
    QTest::newRow("Atencion a consultas") << "mnuAyCons" << 0 << false << false
                                          << QStringList{"Atención a consultas" + nd};
    QTest::newRow("Actualizaciones") << "mnuAyActu" << 0 << false << false
                                     << QStringList{"Buscar Actualizaciones" + nd};
    QTest::newRow("Configuracion") << "mnuParams" << 0 << false << false << QStringList{"Configuración" + nd};
}

void TstComandos::cadaComando() {
    QFETCH(QString, accion);
    QFETCH(int, indice);
    QFETCH(bool, conPresentador);
    QFETCH(bool, conRetenedor);
    QFETCH(QStringList, cajas);
    // A new program for each row, so data and locks from one command cannot reach the next.
    Programa p;
    QVERIFY(p.iniciar());
    const shell::GlobalesPrograma& g = shell::gPrograma();
    // Seeded after the start, which opens the database, and before the trigger, which looks for
    // these rows.
    if (conPresentador) presentador(g);
    if (conRetenedor) retenedor(g);
    QAction* a = p.mdi->accion(accion, indice);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(p.cajas(), cajasEsperadas(cajas, *p.mdi));
    // A question would mean the command waited for an answer that the table does not describe.
    for (const auto& c : p.sink.boxes()) QVERIFY(!c.isQuestion());
    // The window is usable again and no lock of this user is left.
    QVERIFY(p.mdi->isEnabled());
    QVERIFY(!p.mdi->booProcesoEnCurso());
    // A second network manager on the same user folder and database plays another user. If the
    // command had kept its lock on the presenter, the booBloquear below would be refused. The
    // order is fixed: initialise, set the database path, connect, then lock.
    network::clsGestorRed otro;
    QVERIFY(otro.booInicializar(p.trabajo() + QStringLiteral("/_Usuarios")));
    otro.strBD_RED = p.trabajo() + QStringLiteral("/TDQ73N11.MDB");
    QVERIFY(otro.booConectarAccesoCompartido());
    QVERIFY(otro.booBloquear(QStringLiteral("PRESENTADOR"), QStringLiteral("B20000001")));
}

// A lock the network database could not write (its folder read-only) is
// not another user's: the box names the cause, and no other user is
// mentioned; another user's lock still says so.
void TstComandos::bloqueoFallidoNombraLaCausa() {
    Programa p;
    QVERIFY(p.iniciar());
    presentador(shell::gPrograma());
    const QString red = p.trabajo() + QStringLiteral("/TDQ73N11.MDB");
    {
        // The folder is read-only just for this block. The second half of the test writes a lock
        // in the same folder, so the restriction must be over by then.
        testsupport::SoloLectura carpeta(p.trabajo());
        if (!carpeta.ok()) QSKIP("this file system cannot make a folder read-only");
        p.mdi->accion(QStringLiteral("MnuPresentador"))->trigger();
    }
    QCOMPARE(p.cajas(), QStringList{QStringLiteral("Valdriako Zenvora|La carpeta «%1» es de solo lectura: no se puede "
                                                   "grabar en ella.")
                                        .arg(p.trabajo())});
    QCOMPARE(p.sink.last().icon, ui::Icon::Critical);
    QVERIFY(p.modales.isEmpty());
    // Drops the first box so that the next comparison sees just what the second trigger shows.
    p.sink.clear();
    network::clsGestorRed otro;
    QVERIFY(otro.booInicializar(p.trabajo() + QStringLiteral("/_Usuarios")));
    otro.strBD_RED = red;
    QVERIFY(otro.booConectarAccesoCompartido());
    // Taken before the command runs, so this time the lock really belongs to someone else and the
    // box must be PAN9 rather than the folder's cause.
    QVERIFY(otro.booBloquear(QStringLiteral("PRESENTADOR"), QStringLiteral("B20000001")));
    p.mdi->accion(QStringLiteral("MnuPresentador"))->trigger();
    QCOMPARE(p.cajas(), cajasEsperadas({"Valdriako Zenvora|PAN9"}, *p.mdi));
}

// Backup and restore both need the network database for themselves, so the same two rows serve
// this test and the full disk one.
void TstComandos::accesoExclusivoRehusado_data() {
    QTest::addColumn<QString>("accion");
    QTest::newRow("copia") << "MnuHacerCopia";
    QTest::newRow("restauracion") << "MnuRecuperarCopia";
}

void TstComandos::accesoExclusivoRehusado() {
    QFETCH(QString, accion);
    Programa p;
    QVERIFY(p.iniciar());
    // Another workstation is connected to the same working folder.
    network::clsGestorRed otro;
    // The other station must be connected before the trigger, as its shared connection is what
    // makes the exclusive use fail.
    QVERIFY(otro.booInicializar(p.trabajo() + QStringLiteral("/_Usuarios")));
    otro.strBD_RED = p.trabajo() + QStringLiteral("/TDQ73N11.MDB");
    QVERIFY(otro.booConectarAccesoCompartido());
    p.mdi->accion(accion)->trigger();
    QCOMPARE(p.cajas(), cajasEsperadas({"<MDI>|PAN19"}, *p.mdi));
    // Nothing was closed and this workstation is still connected.
    QVERIFY(shell::gPrograma().goBDEscritura->Dtb());
    // A refusal has to leave things as they were: the write database still there and the shared
    // connection still held.
    QVERIFY(shell::gPrograma().goGestorRed->booConectado());
}

// Qt Test finds the rows through a slot named after the test plus "_data", so sharing them takes
// this forwarding function.
void TstComandos::accesoExclusivoConDiscoLleno_data() { accesoExclusivoRehusado_data(); }

// Alone, with the disk of the working folder full: the exclusive use cannot
// empty the lock table, and the box says so, naming the file, instead of
// blaming other users.
void TstComandos::accesoExclusivoConDiscoLleno() {
    QFETCH(QString, accion);
    // The engine's files watched from the start, before the network database opens.
    testsupport::DiscoLlenoSQLite::instalar("TDQ73N11.MDB");
    Programa p;
    QVERIFY(p.iniciar());
    // Filled after the start, which has its own writes to make, so the first write to fail belongs
    // to the command.
    testsupport::DiscoLlenoSQLite::llenar();
    p.mdi->accion(accion)->trigger();
    // Room is given back before the comparisons, because a failing QCOMPARE returns at once and
    // would leave the disk full for later tests.
    testsupport::DiscoLlenoSQLite::vaciar();
    QCOMPARE(p.cajas(), cajasEsperadas({"<MDI>|No queda espacio en el disco para grabar «" + p.trabajo() +
                                        "/TDQ73N11.MDB»."},
                                       *p.mdi));
    QCOMPARE(p.sink.last().icon, ui::Icon::Critical);
    QVERIFY(shell::gPrograma().goBDEscritura->Dtb());
    // With room on the disk again the command runs (its chooser is left)
    // and the program is connected as before.
    p.sink.clear();
    {
        // Now the command gets past the exclusive use and opens its file chooser, which would hold
        // trigger() for good if nothing closed it.
        CerrarModales cerrar;
        p.mdi->accion(accion)->trigger();
    }
    QVERIFY2(p.sink.count() == 0, qPrintable(p.cajas().join(u'\n')));
    QVERIFY(shell::gPrograma().goGestorRed->booConectado());
}

void TstComandos::copiaCanceladaDevuelveLaBaseYElAccesoCompartido() {
    // Both commands give up the database and the shared connection before asking for a file, so
    // leaving the chooser must restore both. A new program is started for each one.
    for (const char* accion : {"MnuHacerCopia", "MnuRecuperarCopia"}) {
        Programa p;
        QVERIFY(p.iniciar());
        {
            CerrarModales cerrar;
            p.mdi->accion(QString::fromLatin1(accion))->trigger();
        }
        QVERIFY2(p.sink.count() == 0, qPrintable(p.cajas().join(u'\n')));
        const shell::GlobalesPrograma& g = shell::gPrograma();
        // The pointer is tested before isOpen(), since a database that was not reopened may leave
        // it null.
        QVERIFY(g.goBDEscritura->Dtb() && g.goBDEscritura->Dtb()->isOpen());
        QVERIFY(p.mdi->isEnabled());
        // Shared again: another workstation can connect.
        network::clsGestorRed otro;
        QVERIFY(otro.booInicializar(p.trabajo() + QStringLiteral("/_Usuarios")));
        otro.strBD_RED = p.trabajo() + QStringLiteral("/TDQ73N11.MDB");
        // Fails if the cancelled command kept the exclusive use.
        QVERIFY(otro.booConectarAccesoCompartido());
    }
}

// A backup made: the user is told where the file is, with a way to open it.
void TstComandos::copiaHechaDiceDondeEsta() {
    Programa p;
    QVERIFY(p.iniciar());
    QTimer guardar;
    // Plays the user in the save dialog. trigger() is held by that dialog, so the name has to be
    // typed from a timer; ticks before the dialog is visible do nothing.
    QObject::connect(&guardar, &QTimer::timeout, [&] {
        auto* d = qobject_cast<backup::F_GUARDAR*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        // Stopped before the click, so that a later tick cannot fill in and accept the dialog a
        // second time.
        guardar.stop();
        d->AbrirCarpeta(p.trabajo());
        d->txtArchivo()->setText(QStringLiteral("copia"));
        d->cmd(0)->click();
    });
    guardar.start(10);
    p.mdi->accion(QStringLiteral("MnuHacerCopia"))->trigger();
    // The name typed was "copia"; the ".ZNV" ending is added by the program.
    const QString copia = p.trabajo() + QStringLiteral("/copia.ZNV");
    QVERIFY2(QFile::exists(copia), qPrintable(p.cajas().join(u'\n')));
    QCOMPARE(p.sink.count(), 0);
    // The result is reported as an output carrying the path, not as a box, hence no boxes and one
    // output. Its text is PAN15, a space and the full path.
    QCOMPARE(int(p.sink.outputs().size()), 1);
    QCOMPARE(p.sink.outputs().front().paths, QStringList{copia});
    QCOMPARE(p.sink.outputs().front().text, pan(15) + u' ' + copia);
}

namespace {

// Stands in for the query screen. The command keeps asking booActivo() whether the screen is still
// open, and the answers let it wait for a while and then finish without a user.
class ConsultaFalsa : public shell::IConsultaPerceptores {
public:
    QWidget w;
    shell::Mdi* mdi = nullptr;
    // Mutable because booActivo() is const and still has to count its calls.
    mutable int lecturas = 0;
    mutable bool deshabilitada = true, enCurso = true;
    QWidget* ventana() override { return &w; }
    bool booActivo() const override {
        deshabilitada = deshabilitada && !mdi->isEnabled();
        enCurso = enCurso && mdi->booProcesoEnCurso();
        // Calls 1 and 2 answer true and call 3 answers false, which ends the wait.
        return ++lecturas < 3;
    }
};

}  // namespace

void TstComandos::consultaRegistradaEsperaConLaVentanaDeshabilitada() {
    Programa p;
    QVERIFY(p.iniciar());
    retenedor(shell::gPrograma());
    // Does not own the screen: the unique_ptr handed to the command does. It is therefore used
    // while the command waits and not after trigger() returns.
    ConsultaFalsa* hecha = nullptr;
    auto& r = shell::RegistroVentanas::instancia();
    r.registrar<std::unique_ptr<shell::IConsultaPerceptores>>(shell::Ventana::Consultas, [&] {
        auto c = std::make_unique<ConsultaFalsa>();
        c->mdi = p.mdi;
        hecha = c.get();
        return std::unique_ptr<shell::IConsultaPerceptores>(std::move(c));
    });
    // The registry is shared by all tests, so the entry is removed in a destructor, which also
    // runs when a failed check returns early. Being declared after p and hecha, it goes before
    // them, so the factory never outlives the variables it captures.
    struct Quitar {
        ~Quitar() { shell::RegistroVentanas::instancia().quitar(shell::Ventana::Consultas); }
    } quitar;
    // Values checked while the screen is still alive.
    QString lectura, escritura, idioma;
    // Starts as true so that the final check fails if the timer never got to read the screen.
    bool desarrollo = true;
    QTimer::singleShot(50, [&] {
        if (!hecha) return;
        lectura = hecha->strBDLectura;
        escritura = hecha->strBDEscritura;
        idioma = hecha->strIdioma;
        desarrollo = hecha->booDesarrollo;
    });
    p.mdi->showNormal();  // the main window opens maximised: the command must maximise it again
    p.mdi->accion(QStringLiteral("mnuConsultas"))->trigger();
    QCOMPARE(p.sink.count(), 0);
    // Just the file name is compared, because the folder changes with each run.
    QCOMPARE(QFileInfo(lectura).fileName(), QStringLiteral("TDQ73R11.MDB"));
    QCOMPARE(QFileInfo(escritura).fileName(), QStringLiteral("TDQ73W11.MDB"));
    QCOMPARE(idioma, QStringLiteral("C"));
    QVERIFY(!desarrollo);
    QVERIFY(p.mdi->isEnabled());
    QVERIFY(!p.mdi->booProcesoEnCurso());
    QVERIFY(p.mdi->isMaximized());
}

// The filing command opens the filing manager's selection screen on the
// user database, with the main window disabled until the screen is left.
void TstComandos::presentacionMuestraLaSeleccion() {
    Programa p;
    QVERIFY(p.iniciar());
    presentador(shell::gPrograma());
    retenedor(shell::gPrograma());
    // Registers the real filing window, not a double, so the command opens the actual selection
    // screen.
    model::RegistrarPresentacion();
    struct Quitar {
        ~Quitar() { shell::RegistroVentanas::instancia().quitar(shell::Ventana::Presentacion); }
    } quitar;
    QString titulo;
    QStringList filas;
    bool principalDeshabilitada = false;
    QTimer buscar;
    // The screen holds trigger() until it closes, so everything about it is copied out here and
    // compared afterwards. Closing it at the end is what lets the command return.
    QObject::connect(&buscar, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* f = dynamic_cast<filing::F_SELECCION*>(w);
            if (!f || !f->isVisible() || !f->booActivo) continue;
            titulo = f->windowTitle();
            for (int i = 0; i < f->lstPresentacion->topLevelItemCount(); ++i)
                filas << f->lstPresentacion->topLevelItem(i)->text(0).trimmed();
            // Must be read before the close, as the main window is enabled again once the screen
            // is left.
            principalDeshabilitada = !p.mdi->isEnabled();
            f->close();
        }
    });
    buscar.start(20);
    p.mdi->accion(QStringLiteral("mnuImpresion"))->trigger();
    buscar.stop();
    QCOMPARE(p.cajas(), QStringList());
    QCOMPARE(titulo, pan(37));
    QCOMPARE(filas, QStringList{QStringLiteral("A20000002")});
    QVERIFY(principalDeshabilitada);
    QVERIFY(p.mdi->isEnabled());
    QVERIFY(!p.mdi->booProcesoEnCurso());
}

namespace {

// Double for the updates manager. It answers through the two output references, the first asking
// the program to close and the second asking for a backup beforehand.
class ActualizacionFalsa : public shell::IGesActualiz {
public:
    bool terminar = false, copia = false;
    void ComprobarActualizaciones(bool, const QString&, const QString&, qint32, qint32, qint32, const QString&, bool&,
                                  QString&) override {}
    void GestionarActualizaciones(bool p_booPruebas, const QString&, const QString&, qint32, qint32, qint32,
                                  const QString&, bool& t, bool& c) override {
        // QVERIFY returns from this function alone; on failure both outputs stay as the caller set
        // them, and the test is still marked as failed.
        QVERIFY(!p_booPruebas);  // revision 0
        t = terminar;
        c = copia;
    }
};

}  // namespace

void TstComandos::actualizacionPideCopiaYCierre() {
    Programa p;
    QVERIFY(p.iniciar());
    auto& r = shell::RegistroVentanas::instancia();
    r.registrar<std::unique_ptr<shell::IGesActualiz>>(shell::Ventana::Actualizaciones, [] {
        auto a = std::make_unique<ActualizacionFalsa>();
        a->terminar = true;
        a->copia = true;
        return std::unique_ptr<shell::IGesActualiz>(std::move(a));
    });
    struct Quitar {
        ~Quitar() { shell::RegistroVentanas::instancia().quitar(shell::Ventana::Actualizaciones); }
    } quitar;
    {
        CerrarModales cerrar;  // the backup's file chooser, left by the user
        p.mdi->accion(QStringLiteral("mnuAyActu"))->trigger();
    }
    // The window is deleted through a deferred event, which ordinary event processing may hold
    // back at this loop level. Sending it explicitly makes p.mdi null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(p.sink.count() == 0, qPrintable(p.cajas().join(u'\n')));
    // The program closed: the window went and the globals were released.
    QVERIFY(!p.mdi);
    QVERIFY(!shell::gPrograma().goGestorRed && !shell::gPrograma().goBDEscritura);
}

namespace {

class ParametrosFalsos : public shell::IGesParamApp {
public:
    // Static because the program owns the object and may destroy it before the test looks at the
    // path.
    static inline QString exe;
    void Gestionar(const QString&, const QString&, const QString&, const QString&, const QString& p_strEXE, qint32,
                   qint32, qint32, bool&) override {
        exe = p_strEXE;
    }
};

}  // namespace

// The settings dialog gets the program itself, which its header describes
// by its name, date and version: the file must be the one in the program
// folder (no ".EXE" here).
void TstComandos::configuracionRecibeElPrograma() {
    Programa p;
    QVERIFY(p.iniciar());
    // An empty file is enough: what is checked is that the path received names an existing file in
    // the program folder.
    const QString programa = p.carpeta.filePath(QStringLiteral("TDQ73_2011"));
    QFile f(programa);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    auto& r = shell::RegistroVentanas::instancia();
    r.registrar<std::unique_ptr<shell::IGesParamApp>>(shell::Ventana::Parametros, [] {
        return std::unique_ptr<shell::IGesParamApp>(std::make_unique<ParametrosFalsos>());
    });
    struct Quitar {
        ~Quitar() { shell::RegistroVentanas::instancia().quitar(shell::Ventana::Parametros); }
    } quitar;
    // A path left by an earlier run would let the comparison pass without the dialog being called.
    ParametrosFalsos::exe.clear();
    p.mdi->accion(QStringLiteral("mnuParams"))->trigger();
    QCOMPARE(ParametrosFalsos::exe, programa);
    QVERIFY(QFileInfo(ParametrosFalsos::exe).isFile());
}

namespace {

class DocumentoFalso : public shell::IDocumentoAdjunto {
public:
    static inline QStringList llamadas;
    // Writes the call as one line, such as "TDQ73R11.MDB|TDQ73W11.MDB|E|Q73|N": the two database
    // names without folder, the language, the model, and S or N for the test flag.
    void Mostrar(const QString& i, const QString& m, bool pruebas) override {
        llamadas << QFileInfo(strBDProgramaAyuda).fileName() + u'|' + QFileInfo(strBDEscrituraPA).fileName() + u'|' +
                        i + u'|' + m + u'|' + (pruebas ? u'S' : u'N');
    }
};

}  // namespace

void TstComandos::documentoRecibeBasesYModelo() {
    Programa p;
    QVERIFY(p.iniciar());
    auto& r = shell::RegistroVentanas::instancia();
    for (const QString& k : {shell::Ventana::Requerimiento, shell::Ventana::Recurso, shell::Ventana::Rectificacion})
        r.registrar<std::unique_ptr<shell::IDocumentoAdjunto>>(k, [] { return std::make_unique<DocumentoFalso>(); });
    struct Quitar {
        ~Quitar() {
            for (const QString& k : {shell::Ventana::Requerimiento, shell::Ventana::Recurso, shell::Ventana::Rectificacion})
                shell::RegistroVentanas::instancia().quitar(k);
        }
    } quitar;
    DocumentoFalso::llamadas.clear();
    // Changes the language first, so the documents must receive "E". With the starting "C" the
    // test could not tell a passed language from a default one.
    p.mdi->accion(QStringLiteral("mnuIdEus"))->trigger();
    for (const char* a : {"mnuContestacion", "mnuRecurso", "mnuEscrito"}) p.mdi->accion(QString::fromLatin1(a))->trigger();
    // Three equal entries: each of the three commands reached the double exactly once and with the
    // same data.
    QCOMPARE(DocumentoFalso::llamadas,
             QStringList(3, QStringLiteral("TDQ73R11.MDB|TDQ73W11.MDB|E|Q73|N")));
    QCOMPARE(p.sink.count(), 0);
}

void TstComandos::cierreRehusadoConVentanaHija() {
    Programa p;
    QVERIFY(p.iniciar());
    auto* hija = new QWidget;
    // The MDI area takes ownership of the child, so nothing here deletes it.
    QMdiSubWindow* sub = p.mdi->mdiArea()->addSubWindow(hija);
    sub->show();
    p.mdi->mdiArea()->setActiveSubWindow(sub);
    p.mdi->accion(QStringLiteral("MnuRet"), 3)->trigger();
    // Flushes any pending deletion, so a close that was wrongly accepted would already show as a
    // null p.mdi below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(p.mdi);
    QVERIFY(shell::gPrograma().goGestorRed);
    sub->close();
    // Lets the MDI area finish removing the child before the same close command is tried again,
    // this time with nothing to refuse it.
    QCoreApplication::processEvents();
    p.mdi->accion(QStringLiteral("MnuRet"), 3)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p.mdi);
    QVERIFY(!shell::gPrograma().goGestorRed);
    QCOMPARE(p.sink.count(), 0);
}

// With the filing selection screen open, the main window stays behind it
// and does not close: the screen is a dialog transient for the main window
// and modal to it, a click on the main window leaves it there, and a close
// of the main window is refused until the screen has gone.
void TstComandos::cierreRehusadoConSeleccionAbierta() {
    Programa p;
    QVERIFY(p.iniciar());
    presentador(shell::gPrograma());
    retenedor(shell::gPrograma());
    model::RegistrarPresentacion();
    struct Quitar {
        ~Quitar() { shell::RegistroVentanas::instancia().quitar(shell::Ventana::Presentacion); }
    } quitar;
    // Results are kept in flags and checked after the command. A QVERIFY inside the timer would
    // leave just the lambda, with the screen still open and trigger() still waiting.
    bool vista = false, dialogo = false, encima = false, modal = false, trasClic = false, abierta = false;
    QTimer buscar;
    QObject::connect(&buscar, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* f = dynamic_cast<filing::F_SELECCION*>(w);
            // The processEvents() further down can fire this timer again, so vista is set first
            // and makes any nested or later tick skip the screen.
            if (!f || !f->isVisible() || !f->booActivo || vista) continue;
            vista = true;
            QWindow* ventana = f->windowHandle();
            dialogo = ventana && ventana->type() == Qt::Dialog;
            encima = ventana && ventana->transientParent() == p.mdi->windowHandle();
            modal = QApplication::activeModalWidget() == f;
            // Sent to the native window rather than to a widget, so it passes through Qt's modal
            // blocking as a real click would.
            QTest::mouseClick(p.mdi->windowHandle(), Qt::LeftButton, {}, QPoint(p.mdi->width() / 2, 60));
            QCoreApplication::processEvents();
            trasClic = f->isVisible() && QApplication::activeModalWidget() == f;
            p.mdi->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // p.mdi is tested first because an accepted close would have deleted the window in the
            // line above.
            abierta = p.mdi && p.mdi->isVisible() && shell::gPrograma().goGestorRed;
            f->close();
        }
    });
    buscar.start(20);
    p.mdi->accion(QStringLiteral("mnuImpresion"))->trigger();
    buscar.stop();
    QVERIFY(vista);
    QVERIFY(dialogo);
    QVERIFY(encima);
    QVERIFY(modal);
    QVERIFY(trasClic);
    QVERIFY(abierta);
    QCOMPARE(p.cajas(), QStringList());
    // The screen gone, the main window closes.
    QVERIFY(p.mdi->isEnabled());
    // The same close that was refused a moment ago must now go through, which shows that the open
    // screen was the reason for the refusal.
    p.mdi->accion(QStringLiteral("MnuRet"), 3)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p.mdi);
    QVERIFY(!shell::gPrograma().goGestorRed);
}
