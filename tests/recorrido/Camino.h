#pragma once
// What the road tests share: the main program started in a program folder
// of its own that holds a copy of the build's print module, every window
// registered as the main program registers them and shown as the program
// shows it, the scripts that play the user, and the steps of the road that
// several tests walk (a summary typed, the returns filed from the
// selection screen).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTreeWidget>

#include "F_IMPRESORA.h"
#include "F_PORDALIA.h"
#include "F_SELECCION.h"
#include "Formularios.h"
#include "Guiones.h"
#include "adjuntos/RegistroAdjuntos.h"
#include "ajustes/RegistroAjustes.h"
#include "ayuda/RegistroAyuda.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"
#include "forms/F_DECLARACIONQ73.h"
#include "forms/F_RETENEDOR_LISTA.h"
#include "forms/RegistroFormularios.h"
#include "import/F_IMPORTACION.h"
#include "model/clsPresentador.h"
#include "import/RegistroImportacion.h"
#include "query/RegistroConsultas.h"
#include "visor/RegistroVisor.h"

namespace pruebas {

inline QString ejecutar(const QString& p_strPrograma, const QStringList& p_Args) {
    QProcess proceso;
    proceso.start(p_strPrograma, p_Args);
    proceso.waitForFinished(120000);
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// Rows of the user database, columns joined by "|" (reading only).
inline QStringList consulta(const QString& p_strSQL) {
    vb::Collection filas;
    shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(p_strSQL, filas, false);
    QStringList r;
    for (int i = 1; i <= filas.Count(); ++i) {
        QStringList fila;
        const auto f = filas.Sub(i);
        for (int c = 1; c <= f->Count(); ++c) fila << f->Text(c);
        r << fila.join(u'|');
    }
    return r;
}

template <class W>
W* enArea(shell::Mdi* p_Mdi) {
    auto* area = p_Mdi ? p_Mdi->findChild<QMdiArea*>() : nullptr;
    for (auto* s : area ? area->subWindowList() : QList<QMdiSubWindow*>{})
        if (auto* w = qobject_cast<W*>(s->widget())) return w;
    return nullptr;
}

// The records of a filing file as the record engine reads them back: per
// record, "FIELD=text" in the layout's order.
inline QList<QStringList> descomponer(const QStringList& p_Registros) {
    QList<QStringList> r;
    for (const QString& linea : p_Registros) {
        vb::Collection campos;
        QStringList fila;
        if (!shell::gPrograma().goProcesadorFicheros->booFTO_CamposValoresCOL(linea, campos, QString()))
            fila << QStringLiteral("?=") + linea.left(40);
        for (int i = 1; i <= campos.Count(); ++i)
            fila << campos.Sub(i)->Text(QStringLiteral("CAMPO")) + u'=' +
                        campos.Sub(i)->Text(QStringLiteral("VALOR"));
        r << fila;
    }
    return r;
}

// Barcode records, field by field, by the barcode layouts: per record,
// "FIELD=text" in the layout's order.
inline QList<QStringList> descomponerBarras(const QStringList& p_Registros) {
    records::clsProcesadorFicheros disposicion;
    auto db = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
    if (!disposicion.booFormatos_Cargar(*db, QStringLiteral("MI_FORMATO_PDF")))
        return {{QStringLiteral("?=layouts")}};
    QList<QStringList> r;
    for (const QString& registro : p_Registros) {
        vb::Collection campos;
        QStringList fila;
        const QString tipo = registro.startsWith(u'1') ? QStringLiteral("S01") : QStringLiteral("S02");
        if (!disposicion.booFTO_CamposValoresCOL(registro, campos, tipo))
            fila << QStringLiteral("?=") + registro.left(40);
        for (int i = 1; i <= campos.Count(); ++i)
            fila << campos.Sub(i)->Text(QStringLiteral("CAMPO")) + u'=' +
                        campos.Sub(i)->Text(QStringLiteral("VALOR"));
        r << fila;
    }
    return r;
}

// The presenter a user left before, saved through the data model (an
// adviser in Donostia who files for others); its object, for the
// withholders' figures.
inline vb::CollectionRef presentadorGuardado() {
    auto& g = shell::gPrograma();
    auto pre = vb::Collection::create();
    g.goGestorObjetos->booCrearObjeto(QStringLiteral("PRESENTADOR"), *pre);
    const std::pair<const char*, const char*> valores[] = {
        {"COD_PRESENTADOR", "PRESENTADOR"}, {"NIF", "B20000001"},      {"NOMBRE", "ASESORES SL"},
        {"CP", "20001"},                    {"MUNICIPIO", "DONOSTIA"}, {"PROVINCIA", "GIPUZKOA"},
        {"PROVINCIA_COD", "20"},            {"TIPO_CONTACTO", "P"},    {"TEL_CONTACTO", "943000000"}};
    for (const auto& [prop, valor] : valores)
        g.goGestorObjetos->AsignarValor(QStringLiteral("PRESENTADOR"), QString::fromLatin1(prop),
                                        QString::fromLatin1(valor), *pre);
    model::clsPresentador(g).Calcular(*pre);
    vb::Collection gp;
    gp.Add(vb::Variant(pre), QStringLiteral("PRESENTADOR"));
    if (!model::clsPresentador(g).booMEM_BAS(gp, true, QStringLiteral("C"), false)) return nullptr;
    return pre;
}

// A business object of the program's manager with the given values, and
// a group of objects under their kinds' names, as the data model takes them.
inline vb::CollectionRef objeto(const QString& p_strTipo,
                                std::initializer_list<std::pair<QString, vb::Variant>> p_Valores) {
    auto& g = shell::gPrograma();
    auto o = vb::Collection::create();
    g.goGestorObjetos->booCrearObjeto(p_strTipo, *o);
    for (const auto& [prop, valor] : p_Valores) g.goGestorObjetos->AsignarValor(p_strTipo, prop, valor, *o);
    return o;
}
inline vb::Collection grupo(std::initializer_list<std::pair<QString, vb::CollectionRef>> p_Objetos) {
    vb::Collection c;
    for (const auto& [k, o] : p_Objetos) c.Add(vb::Variant(o), k);
    return c;
}

class Camino {
public:
    std::unique_ptr<Programa> p;
    std::unique_ptr<Guiones> guiones;

    // A program folder with the print module, windows registered, the
    // scripts running. Not started yet.
    Camino() {
        forms::RegistrarFormularios();
        adjuntos::RegistrarAdjuntos();
        ayuda::RegistrarAyuda();
        visor::RegistrarVisor();
        query::RegistrarConsultas();
        ajustes::RegistrarAjustes();
        importacion::RegistrarImportacion();
        // The program's own way of showing a window modally, taken before the
        // harness replaces it with a record.
        static const std::function<void(QWidget*)> modal = shell::mostrarModal();
        p = std::make_unique<Programa>();
        shell::mostrarModal() = [this](QWidget* w) {
            p->modales << w->objectName();
            modal(w);
        };
        guiones = std::make_unique<Guiones>();
        guiones->permitida = [this](QWidget* w) {
            const QString clase = QString::fromLatin1(w->metaObject()->className());
            return w == p->mdi || clase.contains(QStringLiteral("Progreso")) ||
                   clase.contains(QStringLiteral("AVANCE")) || clase.contains(QStringLiteral("INICIO"));
        };
        // The print module and the page backgrounds of the build, as installed.
        copiado = !testsupport::copyProgramFolder(p->carpeta.path()).isEmpty();
        QDir().mkpath(salida());
    }
    ~Camino() {
        guiones.reset();
        p.reset();
        shell::mostrarModal() = nullptr;
    }
    bool copiado = false;
    QString salida() const { return p->carpeta.filePath(QStringLiteral("salida")); }

    // The program started as a user starts it: the start window passed with
    // Escape, the main window shown, then the language chosen in its menu.
    // False when a step did not come about.
    bool arrancar(const QString& p_strIdioma) {
        if (!copiado || !p->iniciar()) return false;
        guiones->Cuando(QStringLiteral("F_ESCUDO"), [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
        mostrar(*mdi());
        if (!QTest::qWaitFor([this] { return !guiones->Pendientes(); })) return false;
        if (p_strIdioma == u"E") mdi()->accion(QStringLiteral("mnuIdEus"))->trigger();
        return mdi()->strIdioma() == p_strIdioma;
    }
    shell::Mdi* mdi() const { return p->mdi; }

    forms::F_RETENEDOR_LISTA* listaRetenedores() {
        if (auto* l = enArea<forms::F_RETENEDOR_LISTA>(mdi())) return l;
        mdi()->accion(QStringLiteral("MnuRet"), 1)->trigger();
        QCoreApplication::processEvents();
        return enArea<forms::F_RETENEDOR_LISTA>(mdi());
    }
    // The withholder list opened afresh, so that it shows what the last
    // command stored.
    forms::F_RETENEDOR_LISTA* listaRetenedoresNueva() {
        if (auto* l = enArea<forms::F_RETENEDOR_LISTA>(mdi())) l->parentWidget()->close();
        QCoreApplication::processEvents();
        return listaRetenedores();
    }
    static void seleccionarRetenedor(forms::F_RETENEDOR_LISTA* p_Lista, const QString& p_strNif) {
        auto sel = vb::Collection::create();
        p_Lista->grdRetenedores()->InicializarColeccionSeleccion(sel);
        p_Lista->grdRetenedores()->ModificarCampoElementoSel(sel, QStringLiteral("C010_NIF"), p_strNif);
        p_Lista->grdRetenedores()->Posicionar(sel);
    }

    // The summary form of a withholder, from the withholder list: the months
    // typed (box index, text), "Sí" ticked, then Accept, or Cancel.
    void resumen(const QString& p_strNif, const QList<std::pair<int, QString>>& p_Meses,
                 bool p_booAceptar = true) {
        auto* lista = listaRetenedoresNueva();
        QVERIFY(lista);
        bool visto = false;
        guiones->Cuando<forms::F_DECLARACIONQ73>([&](forms::F_DECLARACIONQ73& f) {
            visto = true;
            for (const auto& [caja, texto] : p_Meses) teclear(f, caja, texto);
            marcar(control<QCheckBox>(&f, QStringLiteral("chk"), 0));
            pulsar(&f, QStringLiteral("Cmd"), p_booAceptar ? 0 : 1);
            QVERIFY2(f.booAceptar == p_booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        seleccionarRetenedor(lista, p_strNif);
        pulsar(lista, QStringLiteral("Cmd"), 3);
        QVERIFY(visto);
    }

    // The import command of the main window: the file's name typed, then
    // "Leer", "Importar" and "Salir" pressed. p_Leido looks at the window
    // after reading, before the import. False when the window never showed.
    bool importar(const QString& p_strFichero,
                  const std::function<void(importacion::F_IMPORTACION&)>& p_Leido = nullptr) {
        bool visto = false;
        guiones->Cuando<importacion::F_IMPORTACION>([&](importacion::F_IMPORTACION& f) {
            visto = true;
            f.txtFichero()->setFocus();
            QTest::keyClicks(f.txtFichero(), p_strFichero);
            pulsar(&f, QStringLiteral("cmdLeer"), 0);
            if (p_Leido) p_Leido(f);
            pulsar(&f, QStringLiteral("cmdImportar"), 0);
            pulsar(&f, QStringLiteral("cmdSalir"), 0);
        });
        mdi()->accion(QStringLiteral("MnuImportacion"))->trigger();
        return visto;
    }

    // The print options of a paper filing as a user in Bilbao answers them:
    // the place and date typed, p_strCopias copies for the interested party
    // and one for the administration, the last printer of the list (the
    // "PDF file" one, whose caption is p_strImpresora) into p_strPdf.
    void opcionesEnPapel(filing::F_IMPRESORA& d, const QString& p_strCopias, const QString& p_strImpresora,
                         const QString& p_strPdf) {
        QVERIFY(d.booImpresion);
        teclearLinea(d.Txt[0], QStringLiteral("bilbao"));
        teclearLinea(d.Txt[3], QStringLiteral("5/3/12"));
        teclearLinea(d.Txt[1], p_strCopias);
        teclearLinea(d.Txt[2], QStringLiteral("1"));
        d.cboImpresoras->setFocus();
        QTest::keyClick(d.cboImpresoras, Qt::Key_End);
        QCOMPARE(d.cboImpresoras->currentText(), p_strImpresora);
        p->sink.answerFile(p_strPdf);
        QTest::mouseClick(d.Cmd[0], Qt::LeftButton);
    }

    // The filing command of the main window: on the selection screen every
    // return is selected and the run's command pressed (1 paper, 2 internet
    // file); the print options are answered by p_Opciones. Gives the name
    // and state of each row the list shows afterwards.
    QStringList presentar(int p_intBoton, const std::function<void(filing::F_IMPRESORA&)>& p_Opciones) {
        QStringList estados;
        bool vista = false, opciones = false;
        guiones->Cuando<filing::F_IMPRESORA>([&](filing::F_IMPRESORA& d) {
            opciones = true;
            p_Opciones(d);
        });
        guiones->Cuando<filing::F_SELECCION>([&](filing::F_SELECCION& f) {
            vista = true;
            QTreeWidget* lista = f.lstPresentacion;
            QTest::mouseClick(f.cmdSelAll, Qt::LeftButton);
            QTest::mouseClick(f.cmd[size_t(p_intBoton)], Qt::LeftButton);
            const auto columna = [&](const QString& titulo) {
                for (int c = 0; c < lista->columnCount(); ++c)
                    if (lista->headerItem()->text(c) == titulo) return c;
                return -1;
            };
            const int nombre = columna(QStringLiteral("Nombre o razón social"));
            const int estado = columna(QStringLiteral("Estado"));
            for (int i = 0; i < lista->topLevelItemCount(); ++i)
                estados << lista->topLevelItem(i)->text(nombre).trimmed() + u'|' +
                               lista->topLevelItem(i)->text(estado).trimmed();
            QTest::mouseClick(f.cmd[4], Qt::LeftButton);
        });
        mdi()->accion(QStringLiteral("mnuImpresion"))->trigger();
        if (!vista) estados << QStringLiteral("<the selection screen did not show>");
        if (!opciones) estados << QStringLiteral("<the print options did not show>");
        return estados;
    }
};

}  // namespace pruebas
