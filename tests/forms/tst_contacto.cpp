// The help-desk contact page: its captions in both languages, its contact
// data from the program INI, and its links handed to the desktop (recorded
// here through Qt's URL handlers: no browser, no network).
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "forms/F_ATTCON.h"
#include "forms/RegistroFormularios.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

using namespace Qt::StringLiterals;

// Qt calls a URL handler by slot name through the meta-object system, so abrir must stay a slot
// that takes a QUrl, and its name must match the text given to setUrlHandler; the compiler does
// not check that. abiertas keeps the links in the order they were opened.
class Enlaces : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    void abrir(const QUrl& u) { abiertas << u; }
};

class TstContacto : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;
    Enlaces enlaces;

    std::unique_ptr<forms::F_ATTCON> abrir(const QString& idioma) {
        auto f = std::make_unique<forms::F_ATTCON>();
        f->strIdioma = idioma;
        pruebas::mostrar(*f);
        return f;
    }
    // The press lands 3 pixels in from the label's top left corner, not at its centre, the default
    // of mouseClick. A null label fails here, but QVERIFY returns from this helper alone and the
    // calling test goes on.
    static void clic(QLabel* l) {
        QVERIFY(l);
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, 3));
    }

private slots:
    void initTestCase() {
        // A handler serves one scheme, for the whole process. A link with another scheme would go
        // to the desktop and not be recorded.
        for (const char* esquema : {"http", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), &enlaces, "abrir");
    }
    // The handlers point to enlaces, so they are removed while it still exists.
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QDesktopServices::unsetUrlHandler(u"mailto"_s);
    }
    // enlaces lasts for the whole class, so the links of the previous test are dropped here.
    // iniciar is left to abiertaPorElMenu, the one test that works through the main window.
    void init() {
        p = std::make_unique<pruebas::Programa>();
        enlaces.abiertas.clear();
    }
    void cleanup() { p.reset(); }

    // Every caption in the page's language; the data from the INI.
    void textos_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("correo");
        QTest::addColumn<QString>("horario");
        QTest::addColumn<QString>("direccionCorreo");
        QTest::addColumn<QString>("formulario");
        QTest::newRow("castellano") << u"C"_s << u"Atención a consultas"_s << u"e-mail"_s
                                    << u"De lunes a viernes  8:30h. a 19:00h."_s
                                    << u"ayuda@ejemplo.eus (recomendado)"_s << u"web.ejemplo.eus/f?idioma=es"_s;
        QTest::newRow("euskera") << u"E"_s << u"Kontsulten argibideak"_s << u"e_mail"_s
                                 << u"Astelehenetik ostiralera 8:30etatik 19:00etara"_s
                                 << u"ayuda@ejemplo.eus (gomendatua)"_s << u"web.ejemplo.eus/f?idioma=eu"_s;
    }
    void textos() {
        QFETCH(QString, idioma);
        QFETCH(QString, titulo);
        QFETCH(QString, correo);
        QFETCH(QString, horario);
        QFETCH(QString, direccionCorreo);
        QFETCH(QString, formulario);
        // The INI is written before the page opens. Both web form addresses are stored for both
        // languages, so a page that took the wrong key would show the other address: the "E" row
        // must end in idioma=eu. The mail and telephone entries are shown with a suffix that the
        // INI does not hold.
        p->escribirIni(u"Contacto"_s, u"Correo"_s, u"ayuda@ejemplo.eus"_s);
        p->escribirIni(u"Contacto"_s, u"FormularioWebCas"_s, u"web.ejemplo.eus/f?idioma=es"_s);
        p->escribirIni(u"Contacto"_s, u"FormularioWebEus"_s, u"web.ejemplo.eus/f?idioma=eu"_s);
        p->escribirIni(u"Contacto"_s, u"TelefonoTecnico"_s, u"900 111 222"_s);
        auto f = abrir(idioma);
        QCOMPARE(f->windowTitle(), titulo);
        QCOMPARE(f->Lbl(10)->text(), correo);
        QCOMPARE(f->LblDat(0)->text(), horario);
        QCOMPARE(f->LblDat(7)->text(), direccionCorreo);
        QCOMPARE(f->LblDat(3)->text(), formulario);
        QCOMPARE(f->LblDat(6)->text(), u"900 111 222 (*) (**)"_s);
        for (auto* l : f->findChildren<QLabel*>()) QVERIFY2(l->text() != u"#", qPrintable(l->objectName()));
        QCOMPARE(p->sink.count(), 0);
    }

    // The links: the web form from its caption and from its data, the
    // e-mail address alone, the two web pages; other labels open nothing.
    void enlaces_() {
        // The web form address is not set here; the expected link is built from what the label
        // shows.
        p->escribirIni(u"Contacto"_s, u"Correo"_s, u"ayuda@ejemplo.eus"_s);
        auto f = abrir(u"C"_s);
        clic(f->Lbl(3));
        clic(f->LblDat(3));
        clic(f->LblDat(7));
        clic(f->LblDat(10));
        clic(f->LblDat(12));
        // These clicks come before the size check, so a link opened by one of them would make more
        // than five.
        for (int i : {0, 2, 4, 6, 8, 9, 11}) clic(f->LblDat(i));
        clic(f->Lbl(2));
        const QString formulario = u"http://"_s + f->LblDat(3)->text();
        QCOMPARE(enlaces.abiertas.size(), 5);
        QCOMPARE(enlaces.abiertas.at(0).toString(), QUrl(formulario).toString());
        QCOMPARE(enlaces.abiertas.at(1).toString(), QUrl(formulario).toString());
        QCOMPARE(enlaces.abiertas.at(2).toString(), u"mailto:ayuda@ejemplo.eus"_s);
        QCOMPARE(enlaces.abiertas.at(3).toString(), u"http://"_s + f->LblDat(10)->text());
        QCOMPARE(enlaces.abiertas.at(4).toString(), u"http://"_s + f->LblDat(12)->text());
        QVERIFY(f->isVisible());
    }

    // The main window's Help command shows the page modally.
    void abiertaPorElMenu() {
        forms::RegistrarFormularios();
        QVERIFY(p->iniciar());
        QAction* a = p->mdi->accion(u"mnuAyCons"_s, 0);
        QVERIFY(a);
        a->trigger();
        QCoreApplication::processEvents();
        QVERIFY2(p->modales.contains(u"F_ATTCON"_s), qPrintable(p->modales.join(u',') + p->cajas().join(u'\n')));
    }

    // Takes one picture for each language, F_ATTCON_C and F_ATTCON_E, with no contact data written
    // to the INI first.
    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto f = abrir(idioma);
            pruebas::captura(*f, u"F_ATTCON_"_s + idioma);
        }
    }
};

REGISTRAR_PRUEBA(TstContacto);
#include "tst_contacto.moc"
