// Every window that the main window's commands and the two lists open,
// walked as a user would in both languages, each window looked at and then
// closed: access keys unique within the window (a list inside the main
// window shares it with the menu bar) and within each menu; every window kept
// above the main window (transient for it, or for the window it came from);
// every window wide enough for its caption.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "TextosCortados.h"
#include "adjuntos/RegistroAdjuntos.h"
#include "ajustes/RegistroAjustes.h"
#include "ayuda/RegistroAyuda.h"
#include "clsInterfazAlmacDAO36.h"
#include "filing/GestorPresentacion.h"
#include "forms/F_PRESENTADOR.h"
#include "forms/RegistroFormularios.h"
#include "import/RegistroImportacion.h"
#include "jet/Database.h"
#include "model/clsPresentador.h"
#include "query/RegistroConsultas.h"
#include "shell/Componentes.h"
#include "visor/RegistroVisor.h"

#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMultiMap>
#include <QHeaderView>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// The letter of a caption's access key; null when it has none.
QChar tecla(const QString& p_strTexto) {
    const QKeySequence k = QKeySequence::mnemonic(p_strTexto);
    if (k.isEmpty()) return {};
    return QChar(char16_t(k[0].key())).toUpper();
}

using Teclas = QMultiMap<QChar, QString>;

void anotar(Teclas& m, const QString& p_strTexto) {
    const QChar c = tecla(p_strTexto);
    if (!c.isNull()) m.insert(c, p_strTexto);
}

QStringList repetidas(const Teclas& m, const QString& p_strDonde) {
    QStringList r;
    for (const QChar c : m.uniqueKeys())
        if (m.count(c) > 1) r << p_strDonde + u": Alt+"_s + c + u" = "_s + QStringList(m.values(c)).join(u" / "_s);
    return r;
}

bool dentroDeSubventana(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* p = w; p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p)) return true;
    return false;
}

// The access keys of the controls under p_Raiz that belong to its window:
// buttons, labels with a buddy, group boxes, tabs and menu-bar titles.
// Inside the main window, the subwindows' controls are left to their own.
void teclasDe(QWidget* p_Raiz, Teclas& m, bool p_booSinSubventanas) {
    QList<QWidget*> ws = p_Raiz->findChildren<QWidget*>();
    ws.prepend(p_Raiz);
    for (QWidget* w : ws) {
        if (w != p_Raiz && (!w->isVisibleTo(p_Raiz) || w->isWindow())) continue;
        if (p_booSinSubventanas && dentroDeSubventana(w, p_Raiz)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            anotar(m, b->text());
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            anotar(m, l->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            anotar(m, g->title());
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) anotar(m, t->tabText(i));
        } else if (auto* barra = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : barra->actions())
                if (a->isVisible()) anotar(m, a->text());
        }
    }
}

QStringList teclasDeMenus(QWidget* p_Ventana, const QString& p_strDonde) {
    QStringList r;
    QList<QMenu*> menus = p_Ventana->findChildren<QMenu*>();
    if (auto* m = qobject_cast<QMenu*>(p_Ventana)) menus.prepend(m);
    for (QMenu* menu : menus) {
        Teclas m;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) anotar(m, a->text());
        r << repetidas(m, p_strDonde + u" / menu "_s + menu->objectName() + u' ' + menu->title());
    }
    return r;
}

// What is wrong with a window: repeated access keys, a window that is not
// kept above the main window, a caption that does not fit.
QStringList revisar(QWidget* w, QWidget* principal) {
    const QString donde = w->objectName() + u" \""_s + w->windowTitle() + u'"';
    QStringList r;
    if (w == principal) {
        Teclas barra;
        teclasDe(w, barra, true);
        r << repetidas(barra, donde);
        auto* area = w->findChild<QMdiArea*>();
        for (QMdiSubWindow* s : area ? area->subWindowList() : QList<QMdiSubWindow*>{}) {
            Teclas m = barra;
            teclasDe(s, m, false);
            const QString hija = s->widget() ? s->widget()->objectName() : QString();
            r << repetidas(m, donde + u" + "_s + hija);
            if (!area->viewport()->rect().contains(s->geometry())) r << donde + u": "_s + hija + u" out of view"_s;
            if (s->widget())
                for (const QString& t : testsupport::textosCortados(s->widget()) + testsupport::titulosCortados(s->widget()))
                    r << donde + u" + "_s + hija + u": text cut: "_s + t;
        }
        r << teclasDeMenus(w, donde);
        return r;
    }
    Teclas m;
    teclasDe(w, m, false);
    r << repetidas(m, donde) << teclasDeMenus(w, donde);
    if (qobject_cast<QMenu*>(w)) return r;
    // The filing selection screen: every column of its list in view.
    if (auto* l = w->findChild<QTreeWidget*>(u"lstPresentacion"_s)) {
        for (int c = 0; c < l->columnCount(); ++c)
            if (!l->isColumnHidden(c) && l->columnWidth(c) > 0 &&
                l->header()->sectionViewportPosition(c) + l->columnWidth(c) > l->viewport()->width())
                r << donde + u": column out of view: "_s + l->headerItem()->text(c);
    }
    bool encima = false;
    for (QWindow* t = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; t; t = t->transientParent())
        encima = encima || t == principal->windowHandle();
    if (!encima) r << donde + u": not kept above the main window"_s;
    // The window manager keeps only a dialog above the window it is
    // transient for; a plain window goes behind the main window when the
    // user clicks on that.
    const Qt::WindowType tipo = w->windowHandle() ? w->windowHandle()->type() : Qt::Widget;
    if (tipo != Qt::Dialog && tipo != Qt::Sheet && tipo != Qt::Tool)
        r << donde + u": a plain window, not kept above the main window by the window manager"_s;
    // While the main window waits for it, a click on the main window or its
    // close box reaches nothing: a modal window is above it.
    if (!principal->isEnabled()) {
        if (!QApplication::activeModalWidget()) r << donde + u": not modal while the main window waits"_s;
        QTest::mouseClick(principal->windowHandle(), Qt::LeftButton, {}, QPoint(principal->width() / 2, 60));
        QCoreApplication::processEvents();
        if (!w->isVisible() || !principal->windowHandle()->isVisible()) r << donde + u": gone after a click on the main window"_s;
        else if (!QApplication::activeModalWidget()) r << donde + u": not modal after a click on the main window"_s;
    }
    // A folder of this machine in a list of folders is not the program's text.
    for (const QString& t : testsupport::textosCortados(w))
        if (!t.startsWith(u'/')) r << donde + u": text cut: "_s + t;
    for (const QString& t : testsupport::titulosCortados(w)) r << donde + u": column caption cut: "_s + t;
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    const int titulo = QFontMetrics(negrita).horizontalAdvance(w->windowTitle());
    if (!w->windowTitle().isEmpty() && w->width() < titulo + 100)
        r << donde + u": caption cut ("_s + QString::number(w->width()) + u" px)"_s;
    return r;
}

// Answers every question as a user who backs out, and asks for no file.
class SinkPrudente : public ui::MessageSink {
public:
    QStringList cajas;
    ui::Answer show(const ui::MessageBox& b) override {
        cajas << b.shownTitle() + u'|' + b.text;
        switch (b.buttons) {
        case ui::Buttons::Ok: return ui::Answer::Ok;
        case ui::Buttons::YesNo: return ui::Answer::No;
        case ui::Buttons::AbortRetryIgnore: return ui::Answer::Abort;
        default: return ui::Answer::Cancel;
        }
    }
    QString askFile(const ui::FileRequest&) override { return {}; }
};

// Looks at every window that shows, then closes it, one at a time.
struct Paseo {
    QPointer<QWidget> principal;
    QStringList faltas, vistas;
    QTimer t;
    explicit Paseo(QWidget* p_Principal) : principal(p_Principal) {
        QObject::connect(&t, &QTimer::timeout, [this] { Paso(); });
        t.start(20);
    }
    void Paso() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == principal || !w->isVisible()) continue;
            if (w->windowType() == Qt::ToolTip) continue;
            faltas << revisar(w, principal);
            vistas << w->objectName();
            w->close();
            return;
        }
    }
};

QAbstractButton* boton(QWidget* lista, int i) { return pruebas::control(lista, u"Cmd"_s, i); }

}  // namespace

class TstVentanas : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

private slots:
    void init() {
        forms::RegistrarFormularios();
        adjuntos::RegistrarAdjuntos();
        ayuda::RegistrarAyuda();
        visor::RegistrarVisor();
        query::RegistrarConsultas();
        ajustes::RegistrarAjustes();
        importacion::RegistrarImportacion();
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, TIPO_CONTACTO, NOM_CONTACTO, TEL_CONTACTO)"
            " VALUES ('PRESENTADOR', 'B20000001', 'O', 'PEREZ PEREZ ANA', '944111222');"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO, TIPO, TIPO_CONTACTO) VALUES ('A20000002', 2011, 'N', 'R');"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'GARCIA LOPEZ JUAN');"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER) "
            "VALUES ('A20000002', '12345678Z', '0', 1, 'A');"_s);
        // Modal windows run for real: the walk closes them.
        shell::mostrarModal() = [](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w)) {
                d->exec();
                return;
            }
            QPointer<QWidget> v(w);
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            while (v && v->isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
    }
    void cleanup() {
        p.reset();
        for (const QString& k : {shell::Ventana::Rectificacion, shell::Ventana::Requerimiento, shell::Ventana::Recurso,
                                 shell::Ventana::Ayuda, shell::Ventana::Visor, shell::Ventana::Consultas,
                                 shell::Ventana::Parametros, shell::Ventana::Importacion, shell::Ventana::Contacto})
            shell::RegistroVentanas::instancia().quitar(k);
    }

    void cadaVentana_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << u"C"_s;
        QTest::newRow("euskera") << u"E"_s;
    }
    void cadaVentana() {
        QFETCH(QString, idioma);
        SinkPrudente sink;
        ui::ScopedSink usar(sink);
        shell::Mdi* mdi = p->mdi;
        mdi->accion(idioma == u"E" ? u"mnuIdEus"_s : u"mnuIdCas"_s)->trigger();
        Paseo paseo(mdi);
        const std::pair<const char16_t*, int> comandos[] = {
            {u"mnuConsultas", 0}, {u"MnuHacerCopia", 0}, {u"MnuRecuperarCopia", 0}, {u"MnuImportacion", 0},
            {u"MnuVisor", 0},     {u"mnuImpresion", 0},  {u"MnuPresentador", 0},    {u"mnuEscrito", 0},
            {u"mnuContestacion", 0}, {u"mnuRecurso", 0}, {u"mnuAyInd", 0},          {u"mnuAyCons", 0},
            {u"mnuParams", 0}};
        for (const auto& [nombre, indice] : comandos) {
            QAction* a = mdi->accion(QString::fromUtf16(nombre), indice);
            QVERIFY2(a, qPrintable(QString::fromUtf16(nombre)));
            a->trigger();
            QCoreApplication::processEvents();
        }
        // The withholder list inside the main window, and what it opens.
        mdi->accion(u"MnuRet"_s, 1)->trigger();
        QCoreApplication::processEvents();
        auto* area = mdi->mdiArea();
        QVERIFY(area->activeSubWindow());
        QWidget* retenedores = area->activeSubWindow()->widget();
        paseo.faltas << revisar(mdi, mdi);
        for (int i : {0, 1, 3, 5, 7}) {
            QAbstractButton* b = boton(retenedores, i);
            QVERIFY2(b, qPrintable(QString::number(i)));
            if (b->isEnabled()) b->click();
            QCoreApplication::processEvents();
        }
        boton(retenedores, 6)->click();
        QCoreApplication::processEvents();
        QWidget* perceptores = area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
        QVERIFY(perceptores && perceptores != retenedores);
        paseo.faltas << revisar(mdi, mdi);
        for (int i : {0, 1, 3}) {
            QAbstractButton* b = boton(perceptores, i);
            QVERIFY2(b, qPrintable(QString::number(i)));
            if (b->isEnabled()) b->click();
            QCoreApplication::processEvents();
        }
        paseo.t.stop();
        paseo.faltas.removeDuplicates();
        for (const QString& f : paseo.faltas) qWarning().noquote() << f;
        QVERIFY2(paseo.faltas.isEmpty(), qPrintable(paseo.faltas.join(u'\n') + u"\n-- seen: "_s +
                                                    paseo.vistas.join(u", "_s)));
        // The walk met the windows it was meant to.
        for (const char* v : {"F_PRESENTADOR", "F_RETENEDOR", "F_PERCEPTOR", "F_DECLARACIONQ73", "F_IMPORTACION",
                              "F_PANTALLA_VISOR", "F_SELECCION"})
            QVERIFY2(paseo.vistas.contains(QString::fromLatin1(v)),
                     qPrintable(QString::fromLatin1(v) + u" not seen: "_s + paseo.vistas.join(u", "_s) + u'\n' +
                                sink.cajas.join(u'\n')));
    }

    // A withholder with 10,000 payees: in the list inside the main window
    // on a 1280x800 screen, the count shows whole, and so does every column.
    void listaConDiezMilPerceptores_data() { cadaVentana_data(); }
    void listaConDiezMilPerceptores() {
        QFETCH(QString, idioma);
        shell::mostrarModal() = [this](QWidget* w) { p->modales << w->objectName(); };
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO PERSONAS (NIF, NOMBRE) SELECT printf('%08dX', i), 'P' FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) "
            "SELECT 'A20000002', printf('%08dX', i), '0', i FROM n;"_s);
        shell::Mdi* mdi = p->mdi;
        QCOMPARE(mdi->screen()->availableGeometry().size(), QSize(1280, 800));
        QVERIFY(mdi->isMaximized());
        mdi->accion(idioma == u"E" ? u"mnuIdEus"_s : u"mnuIdCas"_s)->trigger();
        mdi->accion(u"MnuRet"_s, 1)->trigger();
        QCoreApplication::processEvents();
        auto* lista = mdi->mdiArea()->activeSubWindow()->widget()->findChild<QTreeWidget*>(u"lsvLista"_s);
        QVERIFY(lista);
        QTreeWidgetItem* fila = nullptr;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->text(0).trimmed() == u"A20000002") fila = lista->topLevelItem(i);
        QVERIFY(fila);
        QCOMPARE(fila->text(2).trimmed(), u"10000"_s);
        const int ancho = lista->viewport()->width();
        for (int c = 1; c < lista->columnCount(); ++c) {
            if (lista->isColumnHidden(c) || lista->columnWidth(c) == 0) continue;
            const QString titulo = lista->headerItem()->text(c);
            QVERIFY2(lista->header()->sectionViewportPosition(c) + lista->columnWidth(c) <= ancho,
                     qPrintable(titulo + u" out of view"_s));
            QVERIFY2(lista->fontMetrics().horizontalAdvance(fila->text(c).trimmed()) + 8 <= lista->columnWidth(c),
                     qPrintable(titulo));
        }
        pruebas::captura(*mdi, u"MDI_DIEZ_MIL_"_s + idioma);
    }

    // The withholder list's other options: each letter of its menu has an
    // access key of its own, in both languages.
    void otrasOpcionesConTeclas_data() { cadaVentana_data(); }
    void otrasOpcionesConTeclas() {
        QFETCH(QString, idioma);
        SinkPrudente sink;
        ui::ScopedSink usar(sink);
        Paseo paseo(p->mdi);
        p->mdi->accion(idioma == u"E" ? u"mnuIdEus"_s : u"mnuIdCas"_s)->trigger();
        p->mdi->accion(u"MnuRet"_s, 1)->trigger();
        QCoreApplication::processEvents();
        paseo.t.stop();
        QVERIFY(p->mdi->mdiArea()->activeSubWindow());
        QWidget* retenedores = p->mdi->mdiArea()->activeSubWindow()->widget();
        auto* menu = retenedores->findChild<QMenu*>(u"mnuOtrasOpciones"_s);
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 3);
        Teclas m;
        QStringList sinTecla;
        for (QAction* a : menu->actions()) {
            if (tecla(a->text()).isNull()) sinTecla << a->text();
            anotar(m, a->text());
        }
        QVERIFY2(sinTecla.isEmpty(), qPrintable(sinTecla.join(u", "_s)));
        const QStringList r = repetidas(m, u"mnuOtrasOpciones"_s);
        QVERIFY2(r.isEmpty(), qPrintable(r.join(u'\n')));
    }

    // Alt+P in the withholder list opens its payee list, not a command of
    // the menu bar; Alt+M in a box of the presenter form types nothing.
    void teclasDeAccesoNoSeConfunden() {
        shell::mostrarModal() = [this](QWidget* w) { p->modales << w->objectName(); };
        p->mdi->accion(u"MnuRet"_s, 1)->trigger();
        QCoreApplication::processEvents();
        auto* area = p->mdi->mdiArea();
        QWidget* retenedores = area->activeSubWindow()->widget();
        const QStringList modales = p->modales;
        p->mdi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p->mdi));
        pruebas::control(retenedores, u"Cmd"_s, 0)->setFocus();
        const QChar p6 = tecla(boton(retenedores, 6)->text());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(p6.unicode()), Qt::AltModifier);
        // A button's access key clicks it a moment later, as a mouse click shows.
        QTRY_VERIFY(area->activeSubWindow() && area->activeSubWindow()->widget() &&
                    area->activeSubWindow()->widget()->objectName() == u"F_PERCEPTOR_LISTA");
        QVERIFY2(p->modales == modales, qPrintable(p->modales.join(u", "_s)));

        forms::F_PRESENTADOR f(shell::gPrograma());
        auto datos = vb::Collection::create();
        model::clsPresentador(shell::gPrograma()).booBAS_MEM(datos);
        f.Datos->Add(vb::Variant(datos), u"PRESENTADOR"_s);
        f.Form_Load();
        pruebas::mostrar(f);
        for (int caja : {0, 1, 3}) {
            QLineEdit* l = pruebas::linea(f.Txt(caja));
            QVERIFY(l);
            l->setFocus();
            const QString antes = l->text();
            for (Qt::Key k : {Qt::Key_M, Qt::Key_Q, Qt::Key_X}) QTest::keyClick(l, k, Qt::AltModifier);
            QCOMPARE(l->text(), antes);
        }
    }
};

REGISTRAR_PRUEBA(TstVentanas);
#include "tst_ventanas.moc"
