/*
 * Runs one filing from start to end: initialise, check that the data file exists, copy the
 * exchange files, read the data, then write the notes still pending. booInicializar must come
 * first, as the later steps use the parameters, layouts and messages it loads. Failures that end
 * the run go through RegistrarFallo, while warnings go through Anotar, which writes them or keeps
 * them in anotaciones_. The flags for loaded messages, loaded layout and open error file tell both
 * paths how much they can use at that moment.
 */
#include "clsMain.h"

#include "Principal.h"
#include "SumideroSinPantalla.h"
#include "ui/Idioma.h"
#include "ZNG_FIC.h"
#include "clsFicherosSalida.h"
#include "clsInspectorFicheros.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "platform/SaveFile.h"
#include "printfile/Impresoras.h"
#include "clsPresentacion.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace printmodule {

clsMain::clsMain(QString p_strCarpetaPrograma)
    : strCarpetaPrograma_(std::move(p_strCarpetaPrograma)),
      ClsGestorErrores_(std::make_shared<printsupport::ClsGestorErrores>()),
      clsGestorMensajes_(std::make_shared<printsupport::clsGestorMensajes>()) {}

// Looks the text up in the language of the IDIOMA parameter as it is at the time of the call. The
// trim lets callers test for a missing text with isEmpty.
QString clsMain::strMensaje(const QString& p_strCodigo, const QString& p_strTipo) const {
    return clsGestorMensajes_->strMensaje(p_strCodigo, p_strTipo, clsGestorParametros_.strParametro(QStringLiteral("IDIOMA")))
        .trimmed();
}

bool clsMain::booRealizarDeclaraciones(const QString& p_strLineaComandos, const std::shared_ptr<jet::Database>& p_Dtb,
                                       general::clsGestorMarImpMI& p_Marcas,
                                       const std::shared_ptr<printsupport::clsGestorProgreso>& p_Progreso) {
    // Kept in members because booInicializar and RegistrarFallo read them from there. p_Dtb must
    // not be null, as the initialisation dereferences it; p_Marcas is held as a bare pointer and
    // must outlive its use here.
    strLineaComandos_ = p_strLineaComandos;
    Dtb_ = p_Dtb;
    Marcas_ = &p_Marcas;
    Progreso_ = p_Progreso;
    vb::Trap t;  // no box of its own: each step reports itself
    bool ok = true;
    // Boxes answered without a display leave their texts in the error file.
    SumideroSinPantalla::setAnotador([this](const QString& p_strTitulo, const QString& p_strTexto) {
        const QString titulo = p_strTitulo.simplified();
        const QString texto = p_strTexto.simplified();
        Anotar(QStringLiteral("1050"), QStringLiteral("AVI"),
               titulo.isEmpty() ? texto : titulo + QStringLiteral(": ") + texto, texto);
    });
    // Removes the annotator on every way out, including the early returns. It captures this, so
    // leaving it set would let a later box call into an object that may be gone.
    struct Fin {
        ~Fin() { SumideroSinPantalla::setAnotador(nullptr); }
    } fin;
    // 1.
    if (!booInicializar()) {
        // The stage text was left in strEtapaFallida_ by the step that failed.
        RegistrarFallo(QStringLiteral("1004"), strEtapaFallida_);
        return false;
    }
    // 2.
    if (!booComprobarFicheroParametros()) return false;
    // 3. Diagnostic copies of the exchange files in the program folder. They
    // never decide the run: a copy that fails is a warning in the error file.
    // A program folder this user cannot write (installed for all users) gets
    // no copies: the exchange files stay where the main program keeps them.
    const QFileInfo programa(strCarpetaPrograma_);
    const bool copiasEnPrograma = programa.isDir() && programa.isWritable();
    if (!copiasEnPrograma)
        Anotar(QStringLiteral("1049"), QStringLiteral("AVI"), QDir::toNativeSeparators(strCarpetaPrograma_));
    const auto copiar = [&](const QString& origen, const char* nombre) {
        if (!copiasEnPrograma) return;
        const QString destino = ::ZNG_FIC::strComponerRuta(strCarpetaPrograma_, QString::fromLatin1(nombre));
        // A copy can fail by returning false or by raising an error; both end as the same warning
        // 1008, and ok is not touched.
        if (!t.silent([&] {
                if (!Principal::booRealizarCopia(origen, destino))
                    Anotar(QStringLiteral("1008"), QStringLiteral("AVI"), destino);
            }))
            Anotar(QStringLiteral("1008"), QStringLiteral("AVI"), destino);
    };
    // Copied before the reading, so the copies are there even when the data turns out to be bad.
    copiar(clsGestorParametros_.strFicheroParametros(), "ZNVPAR.TXT");
    copiar(clsGestorParametros_.strParametro(QStringLiteral("F_DATOS")), "ZNVDAT.TXT");
    // 4.
    if (!t.silent([&] {
            if (!booLeerFicheroDatos(*Progreso_)) ok = false;
        }))
        ok = false;
    // 5. After the error file is closed: a warning about this copy follows
    // the run's end line.
    copiar(clsGestorParametros_.strParametro(QStringLiteral("F_ERRORES")), "ZNVERR.TXT");
    // Writes what is still waiting, such as a warning from the copy just above.
    EscribirAnotaciones();
    return ok;
}

bool clsMain::booInicializar() {
    QString etapa;
    bool ok = true;
    // Runs one stage unless an earlier one failed, so the calls below read as a plain list yet
    // stop at the first failure. Only vb::Error is caught. A step that returns false after setting
    // strEtapaFallida_ to "X" ends up with "stage: X"; one that sets nothing leaves the stage text
    // alone.
    const auto paso = [&](const QString& texto, auto&& accion) {
        if (!ok) return;
        etapa = texto;
        try {
            if (!accion()) {
                ok = false;
                // A cause the step gave (the refused parameter) follows the stage.
                strEtapaFallida_ =
                    strEtapaFallida_.isEmpty() ? texto : texto + QStringLiteral(": ") + strEtapaFallida_;
            }
        } catch (const vb::Error& e) {
            ok = false;
            strEtapaFallida_ = texto + QStringLiteral(": ") + e.description();
            ui::msgBox(texto + u'\n' + e.description(), ui::Icon::Information, ui::Buttons::Ok,
                       QStringLiteral("Inicializando Aplicación"));
        }
    };
    jet::Database& dtb = *Dtb_;
    QString fichero;
    paso(QStringLiteral("Inicializando variables ..."), [&] {
        // The whole command line is taken as the name of the parameter file.
        fichero = strLineaComandos_;
        return true;
    });
    paso(QStringLiteral("Cargando fichero de configuración ..."),
         [&] { return clsGestorParametros_.booCargarConfiguracion(dtb, QStringLiteral("MI_PARAMETROS")); });
    paso(QStringLiteral("Cargando fichero de parámetros ..."), [&] {
        bool aceptado = false;
        // Loading and being accepted are two separate answers, and both are needed to go on.
        if (!clsGestorParametros_.booCargar_FicParametros(fichero, aceptado, false) || !aceptado) return false;
        // The standard buttons and dialogs of the module speak the run's language.
        const QString idioma = clsGestorParametros_.strParametro(QStringLiteral("IDIOMA")).trimmed().toUpper();
        // Any other value leaves the interface language as it was.
        if (idioma == u"C" || idioma == u"E") ui::setIdioma(idioma);
        return true;
    });
    // The work files that a run cut short left in the module's own output
    // folders go now (those whose writer still runs stay).
    if (ok) BorrarTrabajosCortados();
    paso(QStringLiteral("Validando Fichero de parámetros ..."), [&] {
        QString queja;
        if (clsGestorParametros_.booValidarParametros(queja)) return true;
        ui::msgBox(queja, ui::Icon::Warning, ui::Buttons::Ok, QStringLiteral("Fichero INI"));
        // paso puts the stage text in front of this complaint, so the failure line carries both.
        strEtapaFallida_ = queja;
        return false;
    });
    QString datos;
    paso(QStringLiteral("Obteniendo nombre del fichero de datos ..."), [&] {
        datos = clsGestorParametros_.strParametro(QStringLiteral("F_DATOS"));
        return true;
    });
    // Reuses the caption of the step before, so an error here is reported under that one. The
    // calculation is made only when no internet file is named, and its answer sets booMarcaH_
    // without ever stopping the run.
    paso(etapa, [&] {
        if (clsGestorParametros_.strParametro(QStringLiteral("F_INTERNET")).trimmed().isEmpty()) {
            printsupport::clsInspectorFicheros inspector;
            if (inspector.booCalculoGeneral_MarcaH(datos, 0)) booMarcaH_ = true;
        }
        return true;
    });
    paso(QStringLiteral("Cargando el gestor de Objetos ..."),
         [&] { return clsgestorObjetos_.booCargarGestorObjetos(dtb, QStringLiteral("MI_OBJETOS")); });
    paso(QStringLiteral("Cargando el gestor de Ficheros ..."),
         [&] { return clsProcesadorFicheros_.booFormatos_Cargar(dtb, QStringLiteral("MI_FORMATO_ENTRADA")); });
    paso(QStringLiteral("Cargando el procesador del PDF ..."),
         [&] { return clsProcesadorPDF_.booFormatos_Cargar(dtb, QStringLiteral("MI_FORMATO_PDF")); });
    paso(QStringLiteral("Cargando el gestor XML ..."), [&] {
        // These settings are given before the format is loaded.
        clsGestor_XML_.strZNVNET = ::ZNG_FIC::strComponerRuta(strCarpetaPrograma_, QStringLiteral("ZNVNET.TXT"));
        clsGestor_XML_.lngMaxDeclaraciones = 101;
        clsGestor_XML_.lngMaxTamano = 2000000;
        return clsGestor_XML_.booCargarFormato(dtb, QStringLiteral("MI_FORMATO_XML"));
    });
    paso(QStringLiteral("Cargando el gestor de Errores ..."), [&] {
        const QString errores = clsGestorParametros_.strParametro(QStringLiteral("F_ERRORES"));
        ClsGestorErrores_->strFicheroErrores(errores);
        // An error file left by an earlier run is deleted, so this run does not add to old lines.
        if (::ZNG_FIC::booExisteFichero(errores)) ::ZNG_FIC::booBorrarFichero(errores);
        // The result is also kept in a member: RegistrarFallo uses it to choose between the error
        // manager and the start-up fallback.
        booFormatoErroresCargado_ = ClsGestorErrores_->booInicializar(dtb, QStringLiteral("MI_FORMATO_LOG"));
        return booFormatoErroresCargado_;
    });
    paso(QStringLiteral("Cargando gestor de mensajes ..."), [&] {
        booMensajesCargados_ = clsGestorMensajes_->booCargarMensajes(dtb, QStringLiteral("MI_MENSAJES"));
        return booMensajesCargados_;
    });
    // Runs under the messages caption again. The messages are already loaded by now, so a failure
    // here is logged with the text of message 1004.
    paso(etapa, [&] {
        return clsProvincias_.booCargar_Descripciones(dtb, QStringLiteral("MI_PROVINCIAS"), QStringLiteral("VALOR"));
    });
    return ok;
}

void clsMain::BorrarTrabajosCortados() const {
    const auto parametro = [&](const char* nombre) {
        return clsGestorParametros_.strParametro(QString::fromLatin1(nombre)).trimmed();
    };
    // An empty name stays empty; otherwise absolutePath would turn it into the current folder.
    const auto carpetaDe = [](const QString& fichero) {
        return fichero.isEmpty() ? QString() : QFileInfo(platform::nativePath(fichero)).absolutePath();
    };
    const auto nombreDe = [](const QString& fichero) { return QFileInfo(platform::nativePath(fichero)).fileName(); };
    // The disk copy's folder (a drive letter as the copy reads it): the
    // copy and its numbered names.
    const QString unidad = parametro("UNIDAD");
    // Each parameter is tested for empty before use, so an output the run does not have causes no
    // clean-up. Here names are matched by their beginning, to catch the numbered copies too; the
    // other folders need an exact name.
    if (!unidad.isEmpty())
        platform::SaveFile::BorrarTemporales(
            platform::nativePath(printsupport::clsFicherosSalida::strCarpetaDeUnidad(unidad)),
            [](const QString& destino) { return destino.startsWith(kNombreSoporte); });
    // The internet file's folder: that file.
    const QString internet = parametro("F_INTERNET");
    const QString nombreInternet = internet.isEmpty() ? QString() : nombreDe(internet);
    if (!nombreInternet.isEmpty())
        platform::SaveFile::BorrarTemporales(
            carpetaDe(internet), [&](const QString& destino) { return destino == nombreInternet; });
    // The program folder: the diagnostic copies.
    platform::SaveFile::BorrarTemporales(strCarpetaPrograma_, [](const QString& destino) {
        for (const char* n : {"ZNVPAR.TXT", "ZNVDAT.TXT", "ZNVERR.TXT", "ZNVNET.TXT"})
            if (destino == QLatin1StringView(n)) return true;
        return false;
    });
    // The folder of the PDF file the run prints to: that file.
    const QString impresora = parametro("IMPRESORA");
    if (printengine::Impresoras::booEsNombrePDF(impresora)) {
        // IMPRESORA holds a prefix followed by the path of the PDF file; cutting off the prefix
        // leaves the path.
        const QString pdf = impresora.mid(printengine::Impresoras::kPrefijoPDF.size());
        const QString nombre = nombreDe(pdf);
        if (!nombre.isEmpty())
            platform::SaveFile::BorrarTemporales(carpetaDe(pdf),
                                                 [&](const QString& destino) { return destino == nombre; });
    }
}

bool clsMain::booComprobarFicheroParametros() {
    vb::Trap t(QStringLiteral("Comprobar Fichero Parametros"));
    bool ok = false;
    t.step([&] {
        const platform::Version v = platform::programVersion();
        QString titulo = QStringLiteral("Valdriako Zenvora Q73 - 2011 (Test V.") + QString::number(v.major) + u'.' +
                         QString::number(v.minor);
        // Revision 0 is not shown: 3, 4 and 0 give "3.4", while 3, 4 and 2 give "3.4.2".
        if (v.revision > 0) titulo += u'.' + QString::number(v.revision);
        titulo += u')';
        const QString datos = clsGestorParametros_.strParametro(QStringLiteral("F_DATOS")).trimmed();
        QString ruta;
        // An empty name and "-" both mean that no file was named, so the message carries no path.
        // A named file that does not exist is shown in brackets after it.
        if (datos.isEmpty() || datos == QStringLiteral("-")) {
            ok = false;
        } else if (!::ZNG_FIC::booExisteFichero(datos)) {
            ruta = QStringLiteral(" (") + datos + u')';
            ok = false;
        } else {
            ok = true;
        }
        if (!ok) {
            const QString texto = strMensaje(QStringLiteral("1002"), QStringLiteral("MEN")) + ruta;
            ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, titulo);
            // The line repeats the box's text, so if the box was answered without a display,
            // RegistrarFallo drops the note made for it and the text appears once.
            RegistrarFallo(QStringLiteral("1002"), texto);
        }
    });
    return ok && t.ok();
}

void clsMain::RegistrarFallo(const QString& p_strCodigo, const QString& p_strTexto) {
    // With the error file's layout loaded, through the error manager (append
    // mode); before that, in the shipped layout.
    QString texto = p_strTexto;
    // 1002 arrives with its message already in the text, so adding it again would double it. For
    // other codes the loaded message goes first: message "M" and text "T" give "M: T". With no
    // messages loaded, 1004 gets the fixed Spanish sentence.
    if (booMensajesCargados_ && p_strCodigo != QStringLiteral("1002")) {
        const QString m = strMensaje(p_strCodigo, QStringLiteral("GRV"));
        if (!m.isEmpty()) texto = p_strTexto.trimmed().isEmpty() ? m : m + QStringLiteral(": ") + p_strTexto;
    } else if (p_strCodigo == QStringLiteral("1004")) {
        texto = QStringLiteral("No se ha podido inicializar el módulo de impresión: ") + p_strTexto;
    }
    const QString fichero = clsGestorParametros_.strParametro(QStringLiteral("F_ERRORES")).trimmed();
    // The initialisation may have stopped before its error stage. The layout is tried once more
    // here, silently, so that even an early failure can reach the error file.
    if (!booFormatoErroresCargado_ && Dtb_) {
        vb::Trap t;
        t.silent([&] { booFormatoErroresCargado_ = ClsGestorErrores_->booInicializar(*Dtb_, QStringLiteral("MI_FORMATO_LOG")); });
    }
    if (booFormatoErroresCargado_ && !fichero.isEmpty()) {
        // Set again because the stage that normally sets it may not have been reached.
        ClsGestorErrores_->strFicheroErrores(fichero);
        // A box whose text this line carries is not written twice.
        const QString linea = texto.simplified();
        // Both sides have been through simplified(), so line breaks and repeated spaces do not
        // hide a match. Notes without a cause are kept, since every text contains the empty one.
        std::erase_if(anotaciones_,
                      [&](const Anotacion& a) { return !a.causa.isEmpty() && linea.contains(a.causa); });
        // Pending notes are written first, so the serious error comes after the warnings that led
        // up to it.
        EscribirAnotaciones();
        ClsGestorErrores_->strCodigoErroresEjecucion(p_strCodigo);
        ClsGestorErrores_->booGrabarErrorEjGrave(texto, QString());
    } else {
        // Without a layout or a file name the error manager cannot be used; the command line is
        // passed on in place of the parameter.
        Principal::RegistrarFalloArranque(strLineaComandos_, texto);
    }
}

void clsMain::Anotar(const QString& p_strCodigo, const QString& p_strTipo, const QString& p_strDetalle,
                     const QString& p_strCausa) {
    Anotacion a{p_strCodigo, p_strTipo, p_strDetalle, p_strCausa};
    // While the reader holds the file open, the note is written at once and keeps its place among
    // the reader's lines. Otherwise it waits for EscribirAnotaciones.
    if (booFicheroErroresAbierto_)
        EscribirAnotacion(a, false);
    else
        anotaciones_.push_back(std::move(a));
}

void clsMain::EscribirAnotacion(const Anotacion& p_Anotacion, bool p_booAnexar) {
    // Works before the messages are loaded too: the detail then stands alone. With message "M" and
    // detail "D" the line reads "M: D".
    QString texto = booMensajesCargados_ ? strMensaje(p_Anotacion.codigo, p_Anotacion.tipo) : QString();
    if (!p_Anotacion.detalle.isEmpty())
        texto = texto.isEmpty() ? p_Anotacion.detalle : texto + QStringLiteral(": ") + p_Anotacion.detalle;
    // Appending is for a file that the reader does not hold open; the other branch writes through
    // the file it has open.
    if (p_booAnexar) {
        const vb::CollectionRef e = printsupport::ClsGestorErrores::colEntrada(
            0, p_Anotacion.codigo, p_Anotacion.tipo, texto, QString());
        ClsGestorErrores_->booGrabarError(*e);
    } else {
        ClsGestorErrores_->booActualizarFicheroErrores(0, p_Anotacion.codigo, p_Anotacion.tipo, texto,
                                                       QString());
    }
}

void clsMain::EscribirAnotaciones() {
    const QString fichero = clsGestorParametros_.strParametro(QStringLiteral("F_ERRORES")).trimmed();
    // Leaves the notes in the list when they cannot be written yet, so a later call can still
    // write them.
    if (anotaciones_.empty() || !booFormatoErroresCargado_ || fichero.isEmpty()) return;
    ClsGestorErrores_->strFicheroErrores(fichero);
    // The list is emptied before the loop. A box answered during the writing can call Anotar, and
    // its push_back would otherwise change the vector being walked; now it goes into the new list.
    const std::vector<Anotacion> pendientes = std::exchange(anotaciones_, {});
    for (const Anotacion& a : pendientes) EscribirAnotacion(a, !booFicheroErroresAbierto_);
}

}  // namespace printmodule
