/*
 * Drives the main window of a letter: step buttons that open the header, people, text and
 * suspension windows, plus buttons to print, leave and bring back a stored letter. The letters
 * share this code and differ in the DefinicionFormulario each subclass passes, above all in
 * booRecurso, which adds a fifth step and swaps the order of the first two. Inicializar supplies
 * the document that the steps read and store through. Steps unlock as the windows before them are
 * accepted. Printing reloads and validates the stored letter before it builds the pages and sends
 * the copies.
 */
#include "FormularioDocumento.h"

#include "F_ALEG_DOCU.h"
#include "F_PERSONAS.h"
#include "F_SOL_SUSPENSION.h"
#include "FormularioCabecera.h"
#include "B_Controles.h"
#include "IDocumento.h"
#include "PRINCIPAL.h"
#include "clsGestorMensajes.h"
#include "clsGestorPantallas.h"
#include "clsgestorObjetos.h"
#include "engine/ClsProcesadorImpresion.h"
#include "engine/clsListaImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/Impresoras.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace attached {

namespace {

// The 16 x 16 pictures of the stored-document and print buttons.
QIcon prismaticos() {
    // The pixmap is cleared first because a new QPixmap holds undefined pixels. Circles make the
    // lenses, rectangles the tubes, and the line joins both halves.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1.5));
    g.setBrush(QColor(0x40, 0x60, 0xA0));
    g.drawEllipse(QRectF(1, 7, 6, 6));
    g.drawEllipse(QRectF(9, 7, 6, 6));
    g.drawRect(QRectF(3, 3, 3, 5));
    g.drawRect(QRectF(10, 3, 3, 5));
    g.drawLine(QPointF(6, 8), QPointF(10, 8));
    return QIcon(p);
}

// Drawing order matters: the sheet coming out, from height 10, is painted last so that it covers
// part of the grey body, which reaches from 6 down to 12.
QIcon impresora() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    g.drawRect(4, 1, 8, 5);
    g.setBrush(QColor(0x90, 0x90, 0x90));
    g.drawRect(1, 6, 14, 6);
    g.setBrush(Qt::white);
    g.drawRect(4, 10, 8, 5);
    return QIcon(p);
}

}  // namespace

FormularioDocumento::FormularioDocumento(const QString& p_strNombre, const QString& p_strCaption,
                                         DefinicionFormulario p_Def, QWidget* parent)
    : VentanaDA(p_strNombre, true, parent), def_(std::move(p_Def)) {
    setWindowTitle(p_strCaption);
    TamanoTwips(4935, 3135);
    fra_ = nuevoMarco(this, QStringLiteral("fra"), -1);
    fra_->setAutoFillBackground(false);
    Colocar(fra_, 0, 0, 4935, 2535);
    const QStringList pasos = def_.booRecurso
                                  ? QStringList{QStringLiteral("Recurrente y Representante_"), QStringLiteral("Identificación_"),
                                                QStringLiteral("Alegaciones_"), QStringLiteral("Documentación_"),
                                                QStringLiteral("Solicitud de suspensión_")}
                                  : QStringList{QStringLiteral("Datos Requerimiento_"),
                                                QStringLiteral("Contribuyente y Representante_"),
                                                QStringLiteral("Alegaciones_"), QStringLiteral("Documentación_")};
    // Rows are 360 twips apart. Five steps start at 360 and put the last at 1800; four start at
    // 480 and end at 1560, so both lists stay inside the frame's height of 2535.
    const qint32 primero = def_.booRecurso ? 360 : 480;
    for (int i = 0; i < int(pasos.size()); ++i) {
        auto* b = nuevoBoton(fra_, QStringLiteral("cmd"), i, QStringLiteral("..."));
        Colocar(b, 360, primero + 360 * i, 295, 295);
        cmd_.push_back(b);
        auto* l = nuevaEtiqueta(fra_, QStringLiteral("lbl"), i, pasos[i]);
        l->setWordWrap(false);
        // As wide as the window leaves: the captions of both languages fit.
        Colocar(l, 840, primero + 360 * i + 60, 3975, 255);
        lbl_.push_back(l);
    }
    // The three fixed buttons are numbered after the steps: with four steps print, leave and
    // retrieve are 4, 5 and 6; with five they are 5, 6 and 7.
    const int n = int(pasos.size());
    auto* imprimir = nuevoBoton(this, QStringLiteral("cmd"), n, QString());
    imprimir->setIcon(impresora());
    Colocar(imprimir, 840, 2640, 435, 405);
    auto* salir = nuevoBoton(this, QStringLiteral("cmd"), n + 1, QStringLiteral("Salir_"));
    Colocar(salir, 3780, 2640, 1095, 405);
    auto* recuperar = nuevoBoton(this, QStringLiteral("cmd"), n + 2, QString());
    recuperar->setIcon(prismaticos());
    Colocar(recuperar, 240, 2640, 435, 405);
    // cmd_ is indexed by button number, so these must be added in the order n, n + 1, n + 2, which
    // is not their order on the screen.
    cmd_.push_back(imprimir);
    cmd_.push_back(salir);
    cmd_.push_back(recuperar);
    for (int i = 0; i < int(cmd_.size()); ++i) {
        connect(cmd_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
        if (i > 0) setTabOrder(cmd_[size_t(i - 1)], cmd_[size_t(i)]);
    }
}

void FormularioDocumento::Inicializar(IDocumento& p_objDocumento, const vb::CollectionRef& p_colContribuyente,
                                      const vb::CollectionRef& p_colRepresentante, const QString& p_strIdioma,
                                      const QString& p_strModelo) {
    vb::Trap trap(def_.strTituloInicializar);
    trap.step([&] {
        // Only a pointer is kept, so the document must outlive this window.
        objDocumento_ = &p_objDocumento;
        // A missing collection becomes an empty one, because RecuperarDocumentoGrabado
        // dereferences colContribuyente_ without a test.
        colContribuyente_ = p_colContribuyente ? p_colContribuyente : vb::Collection::create();
        colRepresentante_ = p_colRepresentante ? p_colRepresentante : vb::Collection::create();
        strIdioma_ = p_strIdioma;
        strModelo_ = p_strModelo;
    });
}

void FormularioDocumento::Form_Load() {
    vb::Trap trap(QStringLiteral("Form_Load"));
    strPantalla_ = objectName();
    trap.step([&] {
        if (!PRINCIPAL::objGestorPantallas) throw sinObjeto();
        if (auto def = PRINCIPAL::objGestorPantallas->definicion(strPantalla_))
            def->booInicializarPantalla(this, strIdioma_, false);
    });
    // Locks print and every step but the first. Leave and retrieve are not locked, so a stored
    // letter can be brought back before anything is entered.
    for (int i = 1; i < nPasos(); ++i) cmd_[size_t(i)]->setEnabled(false);
    cmdImprimir()->setEnabled(false);
    screens::CentrarVentana(this);
}

// Both ends are included, and print is the button right after the last step, so passing nPasos()
// as the end also unlocks printing. Both ends must be valid indexes of cmd_.
void FormularioDocumento::Habilitar(int p_intDesde, int p_intHasta) {
    for (int i = p_intDesde; i <= p_intHasta; ++i) cmd_[size_t(i)]->setEnabled(true);
}

void FormularioDocumento::cmd_Click(int p_intIndice) {
    vb::Trap trap(QStringLiteral("cmd_Click"));
    trap.step([&] {
        if (!objDocumento_) throw sinObjeto();
        const int n = nPasos();
        // The fixed buttons are tested before the step numbers: in a four-step letter number 4 is
        // print, and only in the appeal does it reach MostrarSuspension.
        if (p_intIndice == n) {
            ImprimirDocumento();
        } else if (p_intIndice == n + 1) {
            close();
        } else if (p_intIndice == n + 2) {
            RecuperarDocumentoGrabado();
        } else if (p_intIndice == 2) {
            MostrarTexto(true, def_.strPropAlegacion, def_.strConAlegacion);
        } else if (p_intIndice == 3) {
            MostrarTexto(false, def_.strPropDocumentacion, def_.strConDocumentacion);
        } else if (p_intIndice == 4) {
            // Tells the first two steps apart. Without booRecurso, button 0 gives true and opens
            // the header, button 1 gives false and opens the people. With it, button 0 gives false
            // and opens the people, button 1 gives true and opens the identification.
            MostrarSuspension();
        } else if ((p_intIndice == 0) != def_.booRecurso) {
            if (def_.booRecurso) MostrarIdentificacion();
            else MostrarCabecera();
        } else {
            MostrarDatosIdentificativos();
        }
    });
}

void FormularioDocumento::MostrarCabecera() {
    vb::Trap trap(QStringLiteral("Mostrar cabecera"));
    trap.step([&] {
        std::unique_ptr<FormularioCabecera> f;
        // The object name decides the header window: F_RECTIF gets its own, any other name gets
        // F_CAB_REQ.
        if (objectName() == u"F_RECTIF") f = std::make_unique<F_CAB_REC>(this);
        else f = std::make_unique<F_CAB_REQ>(this);
        f->Inicializar(*objDocumento_, strIdioma_, strModelo_, booAlta_);
        f->exec();
        if (!f->booAceptar) return;
        // The header is now stored, so later steps must no longer receive the letter as new.
        booAlta_ = false;
        Habilitar(1, 1);
    });
}

void FormularioDocumento::MostrarIdentificacion() {
    vb::Trap trap(QStringLiteral("Mostrar identificacion"));
    trap.step([&] {
        F_IDENTIFICACION f(this);
        f.Inicializar(*objDocumento_, strIdioma_, strModelo_, booAlta_);
        f.exec();
        if (!f.booAceptar) return;
        booAlta_ = false;
        // As the appeal's second step this opens all the rest at once: texts, suspension and
        // print, buttons 2 to 5.
        Habilitar(2, nPasos());
    });
}

void FormularioDocumento::MostrarDatosIdentificativos() {
    vb::Trap trap(QStringLiteral("Mostrar datos identificativos"));
    trap.step([&] {
        F_PERSONAS f(this);
        f.Inicializar(*objDocumento_, def_.strObjeto, strIdioma_, booAlta_, def_.strConPersona, def_.strConRepresentante,
                      def_.strConDocumento, def_.strPantallaPersonas, def_.strPrefijoPersona,
                      def_.strPrefijoRepresentante, def_.booRecurso, colContribuyente_, colRepresentante_);
        f.exec();
        if (!f.booAceptar) return;
        // The people come first in the appeal, so this step clears booAlta_ and opens only the
        // identification. In the other letters they come after the header, and accepting them
        // opens the texts and print, buttons 2 to 4.
        if (def_.booRecurso) {
            booAlta_ = false;
            Habilitar(1, 1);
        } else {
            Habilitar(2, nPasos());
        }
    });
}

void FormularioDocumento::MostrarSuspension() {
    vb::Trap trap(QStringLiteral("Mostrar suspensión"));
    trap.step([&] {
        F_SOL_SUSPENSION f(this);
        f.Inicializar(*objDocumento_, strIdioma_, booAlta_);
        f.exec();
        // Cancelling leaves booAlta_ as it was, since nothing was stored.
        if (f.booAceptar) booAlta_ = false;
    });
}

// Serves both free texts, with the two editor flags always opposite. The document receives the
// text only on acceptance; a cancelled edit is dropped with the editor.
void FormularioDocumento::MostrarTexto(bool p_booAlegacion, const QString& p_strPropiedad,
                                       const QString& p_strConexion) {
    vb::Trap trap(QStringLiteral("Mostrar texto"));
    trap.step([&] {
        QString texto;
        PRINCIPAL::RecuperarTexto(texto, def_.strObjeto, p_strPropiedad, *objDocumento_, booAlta_);
        F_ALEG_DOCU editor(this);
        editor.booAlegacion = p_booAlegacion;
        editor.booDocumentacion = !p_booAlegacion;
        editor.strIdioma = strIdioma_;
        editor.strTexto = texto;
        editor.exec();
        if (editor.booAceptar)
            PRINCIPAL::GuardarTexto(editor.strTexto, p_strConexion, def_.strObjeto, p_strPropiedad, *objDocumento_,
                                    strIdioma_, booAlta_);
    });
}

void FormularioDocumento::RecuperarDocumentoGrabado() {
    vb::Trap trap(QStringLiteral("cmd_Click"));
    trap.step([&] {
        PRINCIPAL::RecuperarDocumento(*colContribuyente_, *this, *objDocumento_, booAlta_, strIdioma_);
        // lngSecuencia is read after the retrieval, which is handed this window. From 1 up, the
        // remaining steps and print open; below 1 the buttons stay as they were.
        if (lngSecuencia >= 1) Habilitar(1, nPasos());
    });
}

// Any failed step stops the run before anything is printed: a letter that
// did not load, did not validate or whose print values were not made is
// never printed.
void FormularioDocumento::ImprimirDocumento() {
    vb::Trap trap(QStringLiteral("Imprimir Documento"));
    bool booError = false;
    // Runs a stage only while booError is false, and sets it when the stage throws. A stage that
    // fails without throwing has to set booError itself.
    auto paso = [&](auto&& f) {
        if (!booError && !trap.step(f)) booError = true;
    };
    auto colMAC = vb::Collection::create();
    const QString titulo = windowTitle();
    vb::Collection colDatos;
    vb::CollectionRef objeto;
    std::shared_ptr<printengine::ClsProcesadorImpresion> proc;
    QString loc, fecha, impresora;
    qint16 copias = 0;
    bool cursor = false;
    paso([&] {
        if (!objDocumento_->booBAS_MEM(colDatos)) {
            booError = true;
            ui::msgBox(PRINCIPAL::objGestorMensajes ? PRINCIPAL::objGestorMensajes->strMensaje(QStringLiteral("PAN"), 27, strIdioma_)
                                                    : QString(),
                       ui::Icon::Information, ui::Buttons::Ok, titulo);
            return;
        }
        objDocumento_->Tratar(colDatos, strIdioma_);
        objeto = colDatos.Sub(def_.strObjeto);
        QString campo;
        if (!objDocumento_->booValidar(*objeto, strIdioma_, campo, QString())) booError = true;
        else QCoreApplication::processEvents();
    });
    paso([&] {
        // Underscores at the end of the title are cut off for the document name: "Recurso de
        // Reposición_" becomes "Recurso de Reposición".
        QString documento = titulo.trimmed();
        while (documento.endsWith(u'_')) documento.chop(1);
        if (!objImpresion_.booRecuperarDatosImpresion(strIdioma_, loc, fecha, impresora, copias, documento))
            booError = true;
    });
    // Neither the wait cursor nor the print processor exists yet, so there is nothing to undo.
    // From here on failures run through to the end of the method, where both are released.
    if (booError) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor = true;
    paso([&] {
        if (!PRINCIPAL::objGestorObjetos || !PRINCIPAL::objProcesadorImpresion) throw sinObjeto();
        const QString firma = (loc.trimmed() + u' ' + fecha).trimmed();
        // The signature line has to be in objeto before booObtenerMAC_IMP makes the print values
        // in colMAC from it.
        PRINCIPAL::objGestorObjetos->AsignarValor(def_.strObjeto, def_.strPropFirma, vb::Variant(firma), *objeto);
        if (!PRINCIPAL::objGestorObjetos->booObtenerMAC_IMP(*objeto, def_.strObjeto, *colMAC, false, QStringLiteral("C")))
            booError = true;
    });
    paso([&] {
        proc = PRINCIPAL::objProcesadorImpresion->objProcesadorImpresion_ModoFichero(QString(), QString(), true, QString(),
                                                                                    nullptr);
        if (!proc) booError = true;
    });
    bool fallaCopia = false;
    // With 0 copies no page is built, yet the clean-up below still takes place.
    if (copias > 0)
        paso([&] {
            // anexos links the two passes: it is handed to each normal page, and the second pass
            // prints an annex page only if its code is found there. The first pass must therefore
            // be complete before the second begins.
            vb::Collection anexos;
            const vb::CollectionRef paginas = proc->colPaginas();
            for (int i = 1; i <= paginas->Count(); ++i) {
                auto pagina = paginas->Item(i).asObjectOf<printengine::clsPaginaImpresion>();
                if (pagina && pagina->strAnexo == u"N") objImpresion_.ImprimirPaginaNormal(*proc, *pagina, colMAC, titulo, anexos);
            }
            for (int i = 1; i <= paginas->Count(); ++i) {
                auto pagina = paginas->Item(i).asObjectOf<printengine::clsPaginaImpresion>();
                if (!pagina || pagina->strAnexo != u"S" || !anexos.Contains(pagina->strCodigo)) continue;
                const vb::CollectionRef listas = pagina->colListas();
                if (!listas || listas->Count() == 0) continue;
                // Only the page's first list decides: its strID_Lista selects the entry of
                // delPagina that is printed. If there is no such entry, the page is passed over.
                auto lista = listas->Item(1).asObjectOf<printengine::clsListaImpresion>();
                const vb::CollectionRef delPagina = anexos.Sub(pagina->strCodigo);
                if (!lista || !delPagina->Contains(lista->strID_Lista)) continue;
                objImpresion_.ImprimirPaginaAnexo(*proc, *pagina, colMAC, delPagina->Sub(lista->strID_Lista));
            }
            proc->FinalizarDocumento();
            // A PDF file holds one job only: a job per copy would leave the
            // last copy alone in the file, so the copies go into one job,
            // which the last copy ends. A failed copy drops that job.
            const bool unTrabajo = printengine::Impresoras::booEsNombrePDF(impresora.trimmed());
            // The third argument of the print call says whether the copy ends its job. For 3
            // copies to a PDF name it is false, false, true; for a printer it is true each time.
            for (int c = 1; c <= copias; ++c) {
                QString adicional;
                if (!proc->booImprimir_DocFichero(proc->strFicheroDOC(), impresora, !unTrabajo || c == copias, adicional,
                                                  nullptr)) {
                    fallaCopia = true;
                    // Before the last copy the shared job is still open, so it is ended here and
                    // the loop stops. The last copy was already told to end it, and with one job
                    // per copy the loop goes on to the next.
                    if (unTrabajo && c < copias) {
                        proc->FinImpresionDocFichero();
                        break;
                    }
                }
            }
        });
    // Reached after failures as well, since a failed stage only sets booError; each override
    // cursor needs its own restore.
    if (cursor) QApplication::restoreOverrideCursor();
    // A copy that failed is told once, after the others were printed.
    if (fallaCopia && PRINCIPAL::objGestorMensajes)
        ui::msgBox(PRINCIPAL::objGestorMensajes->strMensaje(QStringLiteral("PAN"), 28, strIdioma_), ui::Icon::Information,
                   ui::Buttons::Ok, titulo);
    else if (!booError && !fallaCopia && copias > 0)
        printengine::Impresoras::AvisarSalida(impresora, strIdioma_);
    // Comes after the copies because they are printed from the processor's file. proc is null when
    // a stage failed before creating it.
    if (proc) proc->DestruirCarpetasTemporales();
}

// The values are matched by position, so their order has to follow DefinicionFormulario. The false
// near the end gives this letter four steps, starting with the header.
F_REQUER::F_REQUER(QWidget* parent)
    : FormularioDocumento(QStringLiteral("F_REQUER"), QStringLiteral("Contestación a Requerimiento_"),
                          {QStringLiteral("CONTESTACION"), QStringLiteral("CONT_FIRMA_FEC"), QStringLiteral("REQ_ALEGACION"),
                           QStringLiteral("CONT_CON_ALEG"), QStringLiteral("REQ_DOCUMENTACION"),
                           QStringLiteral("CONT_CON_DOC"), QStringLiteral("PERSONA_CONTRIBUYENTE_REQ"),
                           QStringLiteral("PERSONA_REPRESENTANTE_REQ"), QStringLiteral("CONTESTACION_REQUERIMIENTO"),
                           QStringLiteral("F_REQ_PERSONAS"), QStringLiteral("CONT_CON_"), QStringLiteral("CONT_REP_"),
                           false, QStringLiteral("Pasar Clase")},
                          parent) {}

// The name F_RECTIF is also what MostrarCabecera tests to choose F_CAB_REC, so the two must change
// together.
F_RECTIF::F_RECTIF(QWidget* parent)
    : FormularioDocumento(QStringLiteral("F_RECTIF"), QStringLiteral("Escrito de Rectificación_"),
                          {QStringLiteral("RECTIFICACION"), QStringLiteral("RECT_FIRMA_FEC"), QStringLiteral("REC_ALEGACION"),
                           QStringLiteral("RECT_CON_ALEG"), QStringLiteral("REC_DOCUMENTACION"),
                           QStringLiteral("RECT_CON_DOC"), QStringLiteral("PERSONA_CONTRIBUYENTE_REC"),
                           QStringLiteral("PERSONA_REPRESENTANTE_REC"), QStringLiteral("ESCRITO_RECTIFICACION"),
                           QStringLiteral("F_REC_PERSONAS"), QStringLiteral("RECT_CON_"), QStringLiteral("RECT_REP_"),
                           false, QStringLiteral("Inicializar")},
                          parent) {}

// The true near the end makes this the appeal: five steps, people first, identification second,
// and the suspension request as button 4.
F_RECURSO::F_RECURSO(QWidget* parent)
    : FormularioDocumento(QStringLiteral("F_RECURSO"), QStringLiteral("Recurso de Reposición_"),
                          {QStringLiteral("RECURSO"), QStringLiteral("RECU_FIRMA_FEC"), QStringLiteral("RECURSO_ALEGACION"),
                           QStringLiteral("RECU_ALEGACION"), QStringLiteral("RECURSO_DOCUMENTACION"),
                           QStringLiteral("RECU_DOC"), QStringLiteral("PERSONA_RECURRENTE_RECURSO"),
                           QStringLiteral("PERSONA_REPRESENTANTE_RECURSO"), QStringLiteral("RECURSO_REPOSICION"),
                           QStringLiteral("F_RECU_PERSONAS"), QStringLiteral("RECU_REC_"), QStringLiteral("RECU_REP_"),
                           true, QStringLiteral("Inicializar")},
                          parent) {}

}  // namespace attached
