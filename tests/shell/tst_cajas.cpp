// The program's own boxes and file choosers, as the user sees them: the
// standard buttons and every label of the choosers speak the program's
// language and switch with it; the box that tells where output went opens
// the file or its folder through the desktop.
#include "tst_shell.h"

#include "B_API.h"
#include "F_ESC_CARPETA.h"
#include "Programa.h"
#include "shell/GuardiaVentanas.h"
#include "shell/QtMessageSink.h"
#include "ui/AnchoTitulo.h"
#include "ui/Idioma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QAbstractProxyModel>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QLocale>
#include <QPushButton>
#include <QAbstractFileIconProvider>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs `accion` on the modal window the next call opens, once it is up.
void alAbrirse(std::function<void(QWidget*)> accion) {
    auto* reloj = new QTimer;
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, accion] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        reloj->stop();
        reloj->deleteLater();
        accion(w);
    });
    reloj->start();
}

QStringList textosBotones(QMessageBox* m) {
    QStringList r;
    for (QAbstractButton* b : m->buttons()) r << b->text();
    r.sort();
    return r;
}

QStringList textosBotones(QDialogButtonBox* b) {
    QStringList r;
    for (QAbstractButton* x : b->buttons()) r << x->text();
    r.sort();
    return r;
}

// With TDQ_CAPTURAS naming a folder, a picture of the window, for a look.
void capturar(QWidget* w, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("TDQ_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(carpeta + u'/' + nombre + QStringLiteral(".png"));
}

struct IdiomaRestaurado {
    ~IdiomaRestaurado() { ui::setIdioma(QStringLiteral("C")); }
};

// What is handed to the desktop to open is recorded, not opened, while it
// lives.
struct EscritorioGrabado {
    QList<general::B_API::PeticionEscritorio> peticiones;
    general::B_API::FuncionEscritorio previa = general::B_API::setFuncionEscritorio(
        [this](const general::B_API::PeticionEscritorio& p) {
            peticiones << p;
            return true;
        });
    ~EscritorioGrabado() { general::B_API::setFuncionEscritorio(previa); }
};

}  // namespace

void TstCajas::botonesEnElIdioma_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<int>("botones");
    QTest::addColumn<QStringList>("textos");
    using B = ui::Buttons;
    QTest::newRow("C sí/no") << "C" << int(B::YesNo) << QStringList{"&No", "&Sí"};
    QTest::newRow("E sí/no") << "E" << int(B::YesNo) << QStringList{"&Bai", "&Ez"};
    QTest::newRow("C aceptar/cancelar") << "C" << int(B::OkCancel) << QStringList{"Aceptar", "Cancelar"};
    QTest::newRow("E aceptar/cancelar") << "E" << int(B::OkCancel) << QStringList{"Onartu", "Utzi"};
    QTest::newRow("C reintentar") << "C" << int(B::RetryCancel) << QStringList{"Cancelar", "Reintentar"};
    QTest::newRow("E reintentar") << "E" << int(B::RetryCancel) << QStringList{"Saiatu berriro", "Utzi"};
    QTest::newRow("E sí/no/cancelar") << "E" << int(B::YesNoCancel) << QStringList{"&Bai", "&Ez", "Utzi"};
    QTest::newRow("E anular") << "E" << int(B::AbortRetryIgnore)
                              << QStringList{"Eten", "Ez ikusi", "Saiatu berriro"};
}

void TstCajas::botonesEnElIdioma() {
    QFETCH(QString, idioma);
    QFETCH(int, botones);
    QFETCH(QStringList, textos);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    shell::QtMessageSink sink;
    QStringList vistos;
    alAbrirse([&](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        if (!m) return w->close();
        vistos = textosBotones(m);
        capturar(m, QStringLiteral("pregunta_%1_%2").arg(idioma).arg(botones));
        m->buttons().first()->click();
        return true;
    });
    ui::MessageBox caja;
    caja.text = QStringLiteral("¿Seguro?");
    caja.buttons = ui::Buttons(botones);
    caja.icon = ui::Icon::Question;
    sink.show(caja);
    QCOMPARE(vistos, textos);
}

// A box shown while a progress window that stays on top is up (a load that
// stops with an error) is itself above it, where the user can read it.
void TstCajas::cajaSobreVentanaDeAvance() {
    QWidget avance(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    avance.show();
    shell::QtMessageSink sink;
    bool encima = false;
    alAbrirse([&](QWidget* w) {
        encima = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        w->close();
        return true;
    });
    ui::MessageBox caja;
    caja.text = QStringLiteral("Registro sin su padre");
    caja.icon = ui::Icon::Information;
    sink.show(caja);
    QVERIFY(encima);
    // Without such a window the box stays an ordinary one.
    avance.hide();
    encima = true;
    alAbrirse([&](QWidget* w) {
        encima = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        w->close();
        return true;
    });
    sink.show(caja);
    QVERIFY(!encima);
}

// The filter of every file ("*.*", as the viewer offers for disk files)
// lists the files whose name has no dot, as the print module's disk file
// "RT2011"; the internet filter only its own.
void TstCajas::selectorMuestraFicherosSinPunto() {
    QTemporaryDir carpeta;
    for (const char* nombre : {"RT2011", "2011Q73.Q73"}) {
        QFile f(carpeta.filePath(QString::fromLatin1(nombre)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    shell::QtMessageSink sink;
    QStringList vistos[2];
    bool leidos[2] = {false, false};
    alAbrirse([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) return w->close();
        auto* lista = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        const QStringList filtros = d->nameFilters();
        for (int i = 0; i < 2 && lista && i < filtros.size(); ++i) {
            d->selectNameFilter(filtros[i]);
            QTest::qWait(50);
            // The folder is read behind the dialog: until its files show.
            leidos[i] = QTest::qWaitFor([&] { return lista->model()->rowCount(lista->rootIndex()) > 0; }, 5000);
            QTest::qWait(100);
            for (int f = 0; f < lista->model()->rowCount(lista->rootIndex()); ++f)
                vistos[i] << lista->model()->index(f, 0, lista->rootIndex()).data().toString();
            vistos[i].sort();
        }
        d->reject();
        return true;
    });
    ui::FileRequest pedido;
    pedido.kind = ui::FileRequest::Kind::Open;
    pedido.folder = carpeta.path();
    pedido.filter = QStringLiteral("Ficheros de soporte (*.*);;Ficheros de Internet (*.Q73)");
    sink.askFile(pedido);
    QVERIFY2(leidos[0] && leidos[1], "the folder's files never showed in the dialog");
    QCOMPARE(vistos[0], (QStringList{"2011Q73.Q73", "RT2011"}));
    QCOMPARE(vistos[1], QStringList{"2011Q73.Q73"});
}

void TstCajas::selectoresEnElIdioma_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("etiquetas");  // look in, file name, files of type
    QTest::addColumn<QStringList>("botones");
    using K = ui::FileRequest::Kind;
    const QStringList es{"Ver en:", "&Nombre de fichero:", "Ficheros de tipo:"};
    const QStringList eu{"Begiratu hemen:", "Fitxategi-&izena:", "Fitxategi mota:"};
    QTest::newRow("C abrir") << "C" << int(K::Open) << es << QStringList{"&Abrir", "Cancelar"};
    QTest::newRow("E abrir") << "E" << int(K::Open) << eu << QStringList{"&Ireki", "Utzi"};
    QTest::newRow("C guardar") << "C" << int(K::Save) << es << QStringList{"&Guardar", "Cancelar"};
    QTest::newRow("E guardar") << "E" << int(K::Save) << eu << QStringList{"&Gorde", "Utzi"};
    QTest::newRow("C carpeta") << "C" << int(K::Folder) << QStringList{"Ver en:", "Directorio:", "Ficheros de tipo:"}
                               << QStringList{"&Seleccionar", "Cancelar"};
    QTest::newRow("E carpeta") << "E" << int(K::Folder)
                               << QStringList{"Begiratu hemen:", "Karpeta:", "Fitxategi mota:"}
                               << QStringList{"&Aukeratu", "Utzi"};
}

void TstCajas::selectoresEnElIdioma() {
    QFETCH(QString, idioma);
    QFETCH(int, tipo);
    QFETCH(QStringList, etiquetas);
    QFETCH(QStringList, botones);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    shell::QtMessageSink sink;
    testsupport::TempConfig cfg;
    QStringList vistas, vistos;
    alAbrirse([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) return w->close();
        for (const char* nombre : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto* l = d->findChild<QLabel*>(QString::fromLatin1(nombre));
            vistas << (l ? l->text() : QStringLiteral("<sin %1>").arg(QString::fromLatin1(nombre)));
        }
        auto* caja = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (caja) vistos = textosBotones(caja);
        capturar(d, QStringLiteral("selector_%1_%2").arg(idioma).arg(tipo));
        d->reject();
        return true;
    });
    ui::FileRequest r;
    r.kind = ui::FileRequest::Kind(tipo);
    r.folder = cfg.path();
    r.fileName = tipo == int(ui::FileRequest::Kind::Save) ? QStringLiteral("nuevo.pdf") : QString();
    r.filter = QStringLiteral("PDF (*.pdf)");
    QCOMPARE(sink.askFile(r), QString());
    QCOMPARE(vistas, etiquetas);
    QCOMPARE(vistos, botones);
    // The kind the choosers' list gives a folder.
    if (idioma == u"E")
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(cfg.path())), QStringLiteral("Karpeta"));
}

// The language follows the program's: set at start from its INI, switched
// by the language menu.
void TstCajas::idiomaSigueAlPrograma() {
    IdiomaRestaurado restaurar;
    pruebas::Programa p;
    p.escribirIni(QStringLiteral("Opciones"), QStringLiteral("Idioma"), QStringLiteral("E"));
    shell::Mdi* mdi = p.iniciar();
    QVERIFY(mdi);
    QCOMPARE(ui::idioma(), QStringLiteral("E"));
    shell::QtMessageSink sink;
    QStringList vistos;
    auto preguntar = [&] {
        alAbrirse([&](QWidget* w) {
            auto* m = qobject_cast<QMessageBox*>(w);
            if (!m) return w->close();
            vistos = textosBotones(m);
            m->buttons().first()->click();
            return true;
        });
        ui::MessageBox caja;
        caja.text = QStringLiteral("?");
        caja.buttons = ui::Buttons::YesNo;
        sink.show(caja);
    };
    preguntar();
    QCOMPARE(vistos, (QStringList{"&Bai", "&Ez"}));
    QCOMPARE(QLocale().name(), QStringLiteral("eu_ES"));
    mdi->accion(QStringLiteral("mnuIdCas"))->trigger();
    preguntar();
    QCOMPARE(vistos, (QStringList{"&No", "&Sí"}));
    QCOMPARE(QLocale().name(), QStringLiteral("es_ES"));
    mdi->accion(QStringLiteral("mnuIdEus"))->trigger();
    QCOMPARE(QLocale().name(), QStringLiteral("eu_ES"));
}

// The box that tells where output went: the text with the path, and buttons
// that open the file, or its folder, through the desktop; in both languages.
void TstCajas::avisoDeSalidaAbreElFichero_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("verbo");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("C abrir") << "C" << "abrir" << "open" << QStringList{"&Abrir", "Abrir &carpeta", "Aceptar"};
    QTest::newRow("C carpeta") << "C" << "carpeta" << "explore" << QStringList{"&Abrir", "Abrir &carpeta", "Aceptar"};
    QTest::newRow("E abrir") << "E" << "abrir" << "open" << QStringList{"&Ireki", "Ireki &karpeta", "Onartu"};
    QTest::newRow("E aceptar") << "E" << "" << "" << QStringList{"&Ireki", "Ireki &karpeta", "Onartu"};
}

void TstCajas::avisoDeSalidaAbreElFichero() {
    QFETCH(QString, idioma);
    QFETCH(QString, boton);
    QFETCH(QString, verbo);
    QFETCH(QStringList, textos);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    testsupport::TempConfig cfg;
    const QString pdf = cfg.file(QStringLiteral("listado.pdf"));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    EscritorioGrabado escritorio;
    const QList<general::B_API::PeticionEscritorio>& peticiones = escritorio.peticiones;
    shell::QtMessageSink sink;
    QStringList vistos;
    QString texto;
    alAbrirse([&](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        if (!m) return w->close();
        vistos = textosBotones(m);
        texto = m->text();
        capturar(m, QStringLiteral("aviso_salida_%1").arg(idioma));
        auto* b = boton.isEmpty() ? m->defaultButton() : m->findChild<QPushButton*>(boton);
        if (!b) return m->close();
        b->click();
        return true;
    });
    ui::OutputNotice aviso;
    aviso.text = QStringLiteral("Listado:\n\n") + pdf;
    aviso.paths << pdf;
    sink.showOutput(aviso);
    QCOMPARE(vistos, textos);
    QVERIFY(texto.contains(pdf));
    if (verbo.isEmpty()) {
        QVERIFY(peticiones.isEmpty());
    } else {
        QCOMPARE(peticiones.size(), 1);
        QCOMPARE(peticiones.front().strVerbo, verbo);
        QCOMPARE(peticiones.front().strRuta, verbo == u"open" ? pdf : cfg.path());
    }
}

// The notice of where output went closes as any box does, with Escape or
// with its window's close box, and then opens nothing: with its open buttons
// it had no button to close it otherwise, so the box stayed up, modal, and
// every key of the window below it went nowhere.
void TstCajas::avisoDeSalidaSeCierra_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("como");  // escape, cierre
    QTest::addColumn<bool>("carpeta");  // the path is a folder: no "Abrir carpeta"
    for (const char* idioma : {"C", "E"})
        for (const char* como : {"escape", "cierre"})
            for (bool carpeta : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2%3").arg(QLatin1String(idioma), QLatin1String(como),
                                                                        carpeta ? QStringLiteral(" carpeta") : QString())))
                    << QString::fromLatin1(idioma) << QString::fromLatin1(como) << carpeta;
}

void TstCajas::avisoDeSalidaSeCierra() {
    QFETCH(QString, idioma);
    QFETCH(QString, como);
    QFETCH(bool, carpeta);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    testsupport::TempConfig cfg;
    QString ruta = cfg.path();
    if (!carpeta) {
        ruta = cfg.file(QStringLiteral("listado.pdf"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    EscritorioGrabado escritorio;
    const QList<general::B_API::PeticionEscritorio>& peticiones = escritorio.peticiones;
    shell::QtMessageSink sink;
    int botones = 0;
    bool seQuedo = false;
    alAbrirse([&](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        if (!m) return w->close();
        botones = int(m->buttons().size());
        if (como == u"escape")
            QTest::keyClick(m, Qt::Key_Escape);
        else
            m->close();
        // A box still up after that is let go with its default button, so
        // that the test goes on to say so.
        QTimer::singleShot(200, [&seQuedo, caja = QPointer<QMessageBox>(m)] {
            if (!caja || !caja->isVisible()) return;
            seQuedo = true;
            caja->defaultButton()->click();
        });
        return true;
    });
    ui::OutputNotice aviso;
    aviso.text = QStringLiteral("Listado:\n\n") + ruta;
    aviso.paths << ruta;
    sink.showOutput(aviso);
    QTest::qWait(250);
    QCOMPARE(botones, carpeta ? 2 : 3);
    QVERIFY2(!seQuedo, "the notice stayed up");
    QVERIFY(peticiones.isEmpty());
}

// On a machine where nothing opens the file or its folder, the box that says
// so speaks the program's language, as the notice itself does.
void TstCajas::aperturaFallidaEnElIdioma_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");  // %1: the path
    QTest::newRow("C abrir") << "C" << "abrir" << "Abrir con programa asociado" << "No se pudo abrir '%1'.";
    QTest::newRow("E abrir") << "E" << "abrir" << "Abrir con programa asociado" << "Ezin izan da '%1' ireki.";
    QTest::newRow("E carpeta") << "E" << "carpeta" << "" << "Ezin izan da '%1' ireki.";
}

void TstCajas::aperturaFallidaEnElIdioma() {
    QFETCH(QString, idioma);
    QFETCH(QString, boton);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    IdiomaRestaurado restaurar;
    pruebas::Programa programa;
    shell::Mdi* mdi = programa.iniciar();
    QVERIFY(mdi);
    if (idioma == u"E") mdi->accion(QStringLiteral("mnuIdEus"))->trigger();
    const QString pdf = programa.carpeta.filePath(QStringLiteral("listado.pdf"));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const auto previa = general::B_API::setFuncionEscritorio([](const general::B_API::PeticionEscritorio&) {
        return false;  // no program for it
    });
    shell::QtMessageSink sink;
    alAbrirse([&](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        auto* b = m ? m->findChild<QPushButton*>(boton) : nullptr;
        b ? b->click() : void(w->close());
        return true;
    });
    programa.sink.clear();
    sink.showOutput({QStringLiteral("Valdriako Zenvora"), QStringLiteral("Listado:\n\n") + pdf, {pdf}});
    general::B_API::setFuncionEscritorio(previa);
    QCOMPARE(programa.sink.count(), 1);
    QCOMPARE(programa.sink.last().shownTitle(), titulo);
    QCOMPARE(programa.sink.last().text, texto.arg(boton == u"abrir" ? pdf : programa.carpeta.path()));
}

// The file chooser's list in the program's language on a machine whose own
// locale is C: the kinds of entry, the sizes and the dates.
void TstCajas::listaDelSelectorEnElIdioma_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("tipos");  // PDF, plain text, folder
    QTest::addColumn<QString>("tamano");
    QTest::newRow("C") << "C" << "es_ES" << QStringList{"documento PDF", "documento de texto sencillo", "Carpeta"}
                       << "486,10 KiB";
    QTest::newRow("E") << "E" << "eu_ES" << QStringList{"PDF dokumentua", "testu soileko dokumentua", "Karpeta"}
                       << "486,10 KiB";
}

void TstCajas::listaDelSelectorEnElIdioma() {
    QFETCH(QString, idioma);
    QFETCH(QString, locale);
    QFETCH(QStringList, tipos);
    QFETCH(QString, tamano);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    QCOMPARE(QLocale().name(), locale);
    testsupport::TempConfig cfg;
    const QString pdf = cfg.file(QStringLiteral("listado.pdf"));
    const QString txt = cfg.file(QStringLiteral("notas.txt"));
    const QString carpeta = cfg.file(QStringLiteral("copias"));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("%PDF-1.4\n").leftJustified(497766, ' '));
    f.close();
    QFile t(txt);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("nota\n");
    t.close();
    QVERIFY(QDir().mkpath(carpeta));
    shell::QtMessageSink sink;
    QStringList vistos;
    QString vistoTamano, vistaFecha;
    alAbrirse([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) return w->close();
        // What the list shows, through whatever stands between it and the
        // file system.
        auto* modelo = d->findChild<QFileSystemModel*>();
        auto* lista = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!modelo || !lista) return d->close();
        const auto celda = [&](const QString& ruta, int columna) {
            QModelIndex i = modelo->index(ruta, columna);
            if (auto* intermedio = qobject_cast<QAbstractProxyModel*>(lista->model())) i = intermedio->mapFromSource(i);
            return lista->model()->data(i).toString();
        };
        (void)QTest::qWaitFor([&] { return !celda(pdf, 1).isEmpty() && !celda(carpeta, 2).isEmpty(); }, 5000);
        vistos = QStringList{celda(pdf, 2), celda(txt, 2), celda(carpeta, 2)};
        vistoTamano = celda(pdf, 1);
        vistaFecha = celda(pdf, 3);
        capturar(d, QStringLiteral("selector_lista_%1").arg(idioma));
        d->reject();
        return true;
    });
    ui::FileRequest r;
    r.kind = ui::FileRequest::Kind::Open;
    r.folder = cfg.path();
    r.filter = QStringLiteral("* (*)");
    QCOMPARE(sink.askFile(r), QString());
    QCOMPARE(vistos, tipos);
    QCOMPARE(vistoTamano, tamano);
    QCOMPARE(vistaFecha, QLocale(locale).toString(QFileInfo(pdf).lastModified(), QLocale::ShortFormat));
}

// A box is at least as wide as its title, so that the title bar shows it
// whole, with a short text or a long one, and so is the box that tells
// where output went.
void TstCajas::cajaTanAnchaComoSuTitulo_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("salida");
    QTest::newRow("C corto") << "C" << "Opciones de impresión de declaraciones" << "Sí" << false;
    QTest::newRow("E corto") << "E" << "Aitorpenak inprimatzeko aukerak eta ezarpenak" << "Bai" << false;
    QTest::newRow("C salida") << "C" << "Copia de seguridad de los datos del programa" << "Hecho." << true;
    QTest::newRow("C largo") << "C" << "Opciones" << QString(60, u'x') << false;
}

void TstCajas::cajaTanAnchaComoSuTitulo() {
    QFETCH(QString, idioma);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    QFETCH(bool, salida);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    shell::QtMessageSink sink;
    int ancho = 0, necesario = 0;
    QString visto;
    alAbrirse([&](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        if (!m) return w->close();
        QCoreApplication::processEvents();
        ancho = m->width();
        necesario = ui::intAnchoTitulo(*m);
        visto = m->windowTitle();
        capturar(m, QStringLiteral("caja_titulo_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        m->defaultButton() ? m->defaultButton()->click() : m->buttons().first()->click();
        return true;
    });
    if (salida) {
        ui::OutputNotice aviso;
        aviso.title = titulo;
        aviso.text = texto;
        sink.showOutput(aviso);
    } else {
        ui::MessageBox caja;
        caja.title = titulo;
        caja.text = texto;
        caja.icon = ui::Icon::Information;
        sink.show(caja);
    }
    QCOMPARE(visto, titulo);
    QVERIFY(necesario > 0);
    QVERIFY2(ancho >= necesario, qPrintable(QStringLiteral("%1 < %2").arg(ancho).arg(necesario)));
}

// Every box and chooser is placed by the program: centred on the active
// window or, with none (a question at start-up, before any window), on the
// screen; its frame whole within the screen, also a box widened to its
// title after it is up and one over a window at the screen's edge; once up
// it is the active window, so that the keys go to it.
void TstCajas::cajaCentradaYActiva_data() {
    using namespace Qt::StringLiterals;
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("clase");    // caja, pregunta, salida, selector
    QTest::addColumn<QString>("ventana");  // ninguna, centro, borde
    const QString clases[] = {u"caja"_s, u"pregunta"_s, u"salida"_s, u"selector"_s};
    for (const char* idioma : {"C", "E"})
        for (const QString& clase : clases)
            for (const char* ventana : {"ninguna", "centro", "borde"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(idioma), clase, QLatin1String(ventana))))
                    << QString::fromLatin1(idioma) << clase << QString::fromLatin1(ventana);
}

void TstCajas::cajaCentradaYActiva() {
    using namespace Qt::StringLiterals;
    QFETCH(QString, idioma);
    QFETCH(QString, clase);
    QFETCH(QString, ventana);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<QWidget> madre;
    if (ventana != u"ninguna") {
        madre = std::make_unique<QWidget>();
        madre->resize(400, 300);
        madre->move(ventana == u"centro" ? libre.center() - QPoint(200, 150) : libre.topLeft() + QPoint(libre.width() - 420, 10));
        madre->show();
        madre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(madre.get()));
    } else {
        QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    }
    shell::QtMessageSink sink;
    QRect marco;
    QWidget* activa = nullptr;
    QWidget* vista = nullptr;
    alAbrirse([&](QWidget* w) {
        vista = w;
        QTest::qWait(50);  // the title's width goes on once the box is up
        marco = w->frameGeometry();
        activa = QApplication::activeWindow();
        if (auto* m = qobject_cast<QMessageBox*>(w))
            m->defaultButton() ? m->defaultButton()->click() : m->buttons().first()->click();
        else
            w->close();
    });
    const QString titulo = idioma == u"C" ? u"No se ha encontrado la instalación del programa en esta máquina"_s
                                          : u"Ez da programaren instalazioa aurkitu makina honetan, berriz saiatu"_s;
    if (clase == u"salida") {
        ui::OutputNotice aviso;
        aviso.title = titulo;
        aviso.text = u"Hecho."_s;
        sink.showOutput(aviso);
    } else if (clase == u"selector") {
        ui::FileRequest r;
        r.title = titulo;
        r.kind = ui::FileRequest::Kind::Open;
        r.folder = QDir::tempPath();
        sink.askFile(r);
    } else {
        ui::MessageBox caja;
        caja.title = titulo;
        caja.text = u"Sí"_s;
        caja.icon = clase == u"pregunta" ? ui::Icon::Question : ui::Icon::Information;
        caja.buttons = clase == u"pregunta" ? ui::Buttons::YesNo : ui::Buttons::Ok;
        sink.show(caja);
    }
    QVERIFY(vista);
    QVERIFY2(libre.contains(marco), qPrintable(QStringLiteral("(%1,%2 %3x%4)").arg(marco.x()).arg(marco.y())
                                                   .arg(marco.width()).arg(marco.height())));
    QCOMPARE(activa, vista);
    const QPoint centro = ventana == u"ninguna" ? libre.center() : madre->frameGeometry().center();
    if (ventana != u"borde") {
        QVERIFY2(std::abs(marco.center().x() - centro.x()) <= 2 && std::abs(marco.center().y() - centro.y()) <= 2,
                 qPrintable(QStringLiteral("(%1,%2) (%3,%4)").arg(marco.center().x()).arg(marco.center().y())
                                .arg(centro.x()).arg(centro.y())));
    }
}

// The title a box shows: its own; without one, the component's own name, or
// the program's name when the component gives none, never the executable's
// file name; an explicitly empty title stays blank, where the toolkit would
// put the program's name.
void TstCajas::tituloDeLaCaja_data() {
    QTest::addColumn<bool>("conTitulo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("componente");
    QTest::addColumn<QString>("visto");
    QTest::newRow("título propio") << true << "Valdriako Zenvora" << "KZMQ7311" << "Valdriako Zenvora";
    QTest::newRow("título vacío") << true << "" << "KZMQ7311" << " ";
    QTest::newRow("nombre del componente") << false << "" << "Modelo Q73" << "Modelo Q73";
    QTest::newRow("nombre del programa") << false << "" << "" << "Retenciones e ingresos a cuenta";
}

void TstCajas::tituloDeLaCaja() {
    QFETCH(bool, conTitulo);
    QFETCH(QString, titulo);
    QFETCH(QString, componente);
    QFETCH(QString, visto);
    pruebas::Programa programa;
    QVERIFY(programa.iniciar());
    shell::QtMessageSink sink;
    QString titulos;
    alAbrirse([&](QWidget* w) {
        titulos = w->windowTitle();
        auto* m = qobject_cast<QMessageBox*>(w);
        m ? m->buttons().first()->click() : void(w->close());
        return true;
    });
    ui::MessageBox caja;
    if (conTitulo) caja.title = titulo;
    caja.appTitle = componente;
    caja.text = QStringLiteral("Importe demasiado grande");
    sink.show(caja);
    QCOMPARE(titulos, visto);
}

// A box shows its whole text, whatever its title: as the box is first laid
// out, and when it lays itself out again while it is up (a text that
// changes), the text's label is as wide as its lines, or as high as its
// wrapped lines, and lies within the box.
void TstCajas::cajaConSuTextoEntero_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("despues");  // the text put in while the box is up
    const QString campoC = QStringLiteral("Campo: Percepción íntegra dineraria\nEl importe supera el máximo admitido de "
                                          "10.000.000.000,00 euros.");
    const QString campoE = QStringLiteral("Eremua: Diruzko ordainsari osoa\nZenbatekoak onartutako gehienekoa gainditzen du: "
                                          "10.000.000.000,00 euro.");
    QTest::newRow("C titulo corto") << "C" << "Valdria" << campoC << "";
    QTest::newRow("E titulo corto") << "E" << "Valdria" << campoE << "";
    QTest::newRow("C sin titulo") << "C" << "" << campoC << "";
    QTest::newRow("C titulo largo") << "C" << "Opciones de impresión de declaraciones y de sus copias" << campoC << "";
    QTest::newRow("C texto que crece") << "C" << "Valdria" << "Sí" << campoC;
    QTest::newRow("E texto que crece") << "E" << "Valdria" << "Bai" << campoE;
    QTest::newRow("C texto muy largo") << "C" << "Valdria" << "Campo: " + QString(30, u'x') + QString(" palabra").repeated(40)
                                       << "";
}

void TstCajas::cajaConSuTextoEntero() {
    QFETCH(QString, idioma);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    QFETCH(QString, despues);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    // As in the program: a main window, the box opened over it, and the
    // guard that widens every window to its caption.
    QWidget principal;
    principal.resize(400, 300);
    principal.show();
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    shell::GuardiaVentanas guardia(&principal);
    shell::QtMessageSink sink;
    QStringList cortes;
    alAbrirse([&](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        if (!m) return w->close();
        const auto mirar = [&](const char* cuando) {
            QTest::qWait(50);
            auto* etiqueta = m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (!etiqueta) {
                cortes << QStringLiteral("no label");
                return;
            }
            const QRect g(etiqueta->mapTo(m, QPoint(0, 0)), etiqueta->size());
            if (!m->rect().contains(g)) cortes << QStringLiteral("%1: label outside the box").arg(QLatin1String(cuando));
            if (etiqueta->wordWrap()) {
                if (etiqueta->heightForWidth(etiqueta->width()) > etiqueta->height())
                    cortes << QStringLiteral("%1: wrapped text higher than its label").arg(QLatin1String(cuando));
            } else {
                for (const QString& linea : etiqueta->text().split(u'\n'))
                    if (etiqueta->fontMetrics().horizontalAdvance(linea) > etiqueta->contentsRect().width())
                        cortes << QStringLiteral("%1: %2").arg(QLatin1String(cuando), linea);
            }
        };
        mirar("shown");
        if (!despues.isEmpty()) {
            m->setText(despues);
            mirar("text changed");
        }
        capturar(m, QStringLiteral("caja_texto_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        m->defaultButton() ? m->defaultButton()->click() : m->buttons().first()->click();
        return true;
    });
    ui::MessageBox caja;
    if (!titulo.isEmpty()) caja.title = titulo;
    caja.text = texto;
    caja.icon = ui::Icon::Warning;
    sink.show(caja);
    QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(u'\n')));
}

// The folder chooser of the settings opens at its start folder, or at the
// nearest existing folder above one that does not exist, with an empty name
// box and its accept button usable; its buttons read as the chooser's
// language says, and accepting at once returns the folder it opened at.
void TstCajas::selectorDeCarpeta_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("inicio");    // under the temporary folder
    QTest::addColumn<QString>("abierta");   // where the chooser opens
    QTest::addColumn<QStringList>("botones");
    const QStringList es{"&Aceptar", "&Cancelar"};
    const QStringList eu{"&Ezeztatu", "&Onartu"};
    QTest::newRow("C existe") << "C" << "red/datos" << "red/datos" << es;
    QTest::newRow("E existe") << "E" << "red/datos" << "red/datos" << eu;
    QTest::newRow("C no existe") << "C" << "red/nueva" << "red" << es;
    QTest::newRow("E no existe") << "E" << "red/nueva" << "red" << eu;
    QTest::newRow("C dos niveles que no existen") << "C" << "red/datos/nueva/otra" << "red/datos" << es;
    QTest::newRow("E a la manera de Windows") << "E" << "red\\datos\\nueva" << "red/datos" << eu;
}

void TstCajas::selectorDeCarpeta() {
    QFETCH(QString, idioma);
    QFETCH(QString, inicio);
    QFETCH(QString, abierta);
    QFETCH(QStringList, botones);
    IdiomaRestaurado restaurar;
    ui::setIdioma(idioma);
    shell::QtMessageSink sink;
    ui::ScopedSink instalado(sink);
    testsupport::TempConfig cfg;
    QVERIFY(QDir(cfg.path()).mkpath(QStringLiteral("red/datos")));
    const QString esperada = QDir(cfg.path() + u'/' + abierta).canonicalPath();
    QString carpeta, nombre;
    QStringList vistos;
    bool aceptable = false;
    alAbrirse([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) return w->close();
        carpeta = d->directory().canonicalPath();
        if (auto* l = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nombre = l->text();
        auto* caja = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (caja) {
            vistos = textosBotones(caja);
            QPushButton* aceptar = caja->button(QDialogButtonBox::Open);
            aceptable = aceptar && aceptar->isEnabled();
            capturar(d, QStringLiteral("F_ESC_CARPETA_%1_%2").arg(idioma, QString(QTest::currentDataTag()).replace(u' ', u'_')));
            if (aceptable) {
                aceptar->click();
                return true;
            }
        }
        d->reject();
        return true;
    });
    general::F_ESC_CARPETA f;
    f.strIdioma = idioma;
    f.strCarpeta = cfg.path() + u'/' + inicio;
    f.Mostrar();
    QCOMPARE(carpeta, esperada);
    QCOMPARE(nombre, QString());
    QCOMPARE(vistos, botones);
    QVERIFY(aceptable);
    QVERIFY(f.booAceptar);
    QCOMPARE(QDir(f.strCarpeta).canonicalPath(), esperada);
}
