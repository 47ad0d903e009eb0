/*
 * Holds the managers that one open letter shares, and the routines that load, store and show its
 * data through them. booInicializarEntorno fills the pointers in dependency order: the two
 * databases first, then the managers, which take their definitions from the read database. The
 * other routines look up the pointers when called, so they do useful work only between that
 * start-up and LiberarGestores, which empties them again. A vb::Trap surrounds the working
 * routines, so a caller sees a failure as a false or empty result, or as an output argument left
 * as it was.
 */
#include "PRINCIPAL.h"

#include <QVariant>
#include <QWidget>

#include "B_Controles.h"
#include "IDocumento.h"
#include "Ventanas.h"
#include "ZNG_FIC.h"
#include "ZNG_FOR.h"
#include "clsGestorConexSQL.h"
#include "clsGestorMensajes.h"
#include "clsGestorPantallas.h"
#include "clsGestorPeriodos.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "engine/ClsProcesadorImpresion.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace attached::PRINCIPAL {

std::shared_ptr<storage::clsInterfazAlmacDAO36> objBDEscritura;
std::shared_ptr<storage::clsInterfazAlmacDAO36> objBDLectura;
std::shared_ptr<messages::clsGestorMensajes> objGestorMensajes;
std::shared_ptr<screens::clsGestorPantallas> objGestorPantallas;
std::shared_ptr<objects::clsgestorObjetos> objGestorObjetos;
std::shared_ptr<storage::clsGestorConexSQL> objGestorConexiones;
std::shared_ptr<printengine::ClsProcesadorImpresion> objProcesadorImpresion;

namespace {

// The keys a person record must have before its values are read by name. InicializarDatosPersona
// walks this list, so a key added here also appears in the records it completes.
const QString kPersona[] = {QStringLiteral("NIF"),   QStringLiteral("NOM"),  QStringLiteral("VIA"),
                            QStringLiteral("NUM"),   QStringLiteral("PISO"), QStringLiteral("CPO"),
                            QStringLiteral("MUN"),   QStringLiteral("PRO"),  QStringLiteral("TEL"),
                            QStringLiteral("EMAIL"), QStringLiteral("ESC"),  QStringLiteral("PTA")};

// Exactly "E" selects the Basque texts. Lower case "e", an empty string or another code falls to
// the other column in strDescripcionPeriodo.
bool esEuskera(const QString& idioma) {
    return idioma == QStringLiteral("E");
}

}  // namespace

QString strCarpetaComponente() {
    return platform::Folders::program();
}
// Paths under the component folder, as this file system spells them.
QString strRutaBDLectura() {
    return platform::nativePath(
        ZNG_FIC::strComponerRuta(strCarpetaComponente(), QStringLiteral("\\_DA\\DAR11.MDB")));
}
QString strRutaBDEscritura() {
    // Written to: the file of exactly this name.
    return platform::nativeExactPath(
        ZNG_FIC::strComponerRuta(strCarpetaComponente(), QStringLiteral("\\_DA\\DAW11.MDB")));
}
QString strCarpetaFondos() {
    return platform::nativePath(
        ZNG_FIC::strComponerRuta(strCarpetaComponente(), QStringLiteral("\\_DA\\_WMF")));
}

// Runs the start-up as a chain in which the first failure, whether a false result or a trapped
// error, skips the later paso steps. Nothing is undone on the way out: a failed run leaves some
// pointers filled and others empty, which LiberarGestores accepts. The language and the document
// code go into the print processor here, which ties this set of managers to one letter.
bool booInicializarEntorno(bool p_booPruebas, const QString& p_strCodigoDocumento, const QString& p_strIdioma,
                           IDocumento& p_Documento) {
    vb::Trap trap(QStringLiteral("Inicializar"));
    bool fallo = false;
    // Wraps one start-up step. The callable returns true on success; fallo is set both when it
    // returns false and when the trap reports an error, so later steps may rely on what the
    // earlier ones created.
    const auto paso = [&](auto&& f) {
        if (fallo) return;
        if (!trap.step([&] { fallo = !f(); })) fallo = true;
    };
    // 1-2. The write database: the letter's, else the component's own.
    QString rutaEscritura;
    // Read outside paso because an empty path is no failure here: it only means that the default
    // database is used. A path made of blanks counts as empty too.
    trap.step([&] { rutaEscritura = p_Documento.strBDEscrituraPA(); });
    if (rutaEscritura.trimmed().isEmpty()) rutaEscritura = strRutaBDEscritura();
    // Created outside paso, so the pointer is filled even when the connection that follows fails.
    objBDEscritura = std::make_shared<storage::clsInterfazAlmacDAO36>();
    paso([&] { return objBDEscritura->booConectar(rutaEscritura, false, false); });
    // 3. The read database: the object is always created.
    objBDLectura = std::make_shared<storage::clsInterfazAlmacDAO36>();
    paso([&] { return objBDLectura->booConectar(strRutaBDLectura(), false, true); });
    // 4-8. The managers.
    paso([&] {
        // This manager receives the path of the read database, whereas the ones after it work on
        // the connection already open in objBDLectura.
        objGestorMensajes = std::make_shared<messages::clsGestorMensajes>();
        return objGestorMensajes->booInicializar(strRutaBDLectura(), QStringLiteral("CON"),
                                                 QStringLiteral("CON"));
    });
    paso([&] {
        objGestorPantallas = std::make_shared<screens::clsGestorPantallas>();
        return objGestorPantallas->booCargarGestorPantallas(*objBDLectura);
    });
    paso([&] {
        objGestorObjetos = std::make_shared<objects::clsgestorObjetos>();
        // Without this test a connection that has no database object would be dereferenced as
        // null. Returning false turns that case into an ordinary failed step.
        if (!objBDLectura->Dtb()) return false;
        return objGestorObjetos->booCargarGestorObjetos(*objBDLectura->Dtb(), QStringLiteral("OBJETOS"));
    });
    paso([&] {
        objGestorConexiones = std::make_shared<storage::clsGestorConexSQL>();
        return objGestorConexiones->booCargarConexiones(*objBDLectura);
    });
    paso([&] {
        objProcesadorImpresion = std::make_shared<printengine::ClsProcesadorImpresion>();
        return objProcesadorImpresion->booIniciar(
            objBDLectura->Dtb(), p_strIdioma, p_strCodigoDocumento, strCarpetaFondos(),
            QStringLiteral("DA11"), 1, 0, p_booPruebas ? 1 : 0, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
            QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
            QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP"));
    });
    // 9-10. The main program's rules database, for the reference lists only.
    QString rutaAyuda;
    // This check does not go through paso, so it is made even after an earlier step has failed.
    // The user is then told of the missing parameter, and the function ends with false whatever
    // the state of the managers.
    trap.step([&] { rutaAyuda = p_Documento.strBDProgramaAyuda(); });
    if (rutaAyuda.isEmpty()) {
        ui::msgBox(QStringLiteral("Falta pasar el parámetro de la base de datos"), ui::Icon::None,
                   ui::Buttons::Ok);
        return false;
    }
    {
        // The connection lives only until the end of this block. The letter's period object
        // therefore has to take what it needs from it during Inicializar and must not use it
        // afterwards.
        storage::clsInterfazAlmacDAO36 local;
        paso([&] { return local.booConectar(rutaAyuda, false, true); });
        if (!fallo) {
            trap.step([&] {
                auto periodo = p_Documento.objPeriodo();
                // The letter must already own a period object when the environment starts. If it
                // has none, the error raised here is trapped and the start-up ends in false.
                if (!periodo) throw vb::Error(vb::errObjectRequired);
                periodo->Inicializar(local, p_strIdioma);
            });
            if (trap.failed()) fallo = true;
        }
    }
    // Both tests are needed: fallo records steps that returned false without an error, while the
    // trap also covers the reads of the two paths, which run outside paso.
    return !fallo && !trap.failed();
}

// Gives each release its own catch-all, so an exception in one does not keep the next from
// running. The managers loaded from the read database go before the database pointers. Since a
// reset pointer is empty, a second call finds nothing left to do.
void LiberarGestores() {
    const auto ignorar = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    ignorar([] { objGestorPantallas.reset(); });
    ignorar([] { objGestorObjetos.reset(); });
    ignorar([] { objGestorConexiones.reset(); });
    ignorar([] { objBDLectura.reset(); });
    ignorar([] { objBDEscritura.reset(); });
    ignorar([] {
        // The temporary folders are removed through the processor, so this has to come before its
        // pointer is reset. The null test covers a start-up that stopped before creating it.
        if (objProcesadorImpresion) objProcesadorImpresion->DestruirCarpetasTemporales();
    });
    ignorar([] { objProcesadorImpresion.reset(); });
    ignorar([] { objGestorMensajes.reset(); });
}

// Values already present are kept, so it can be called on a record that is partly filled. With
// only NIF present, the other eleven keys are added as empty texts. The try stands inside the loop
// so that one key that cannot be added does not stop the rest.
void InicializarDatosPersona(vb::Collection& p_colPersona) {
    for (const QString& clave : kPersona) {
        try {
            if (!p_colPersona.Contains(clave)) p_colPersona.Add(QString(), clave);
        } catch (...) {
        }
    }
}

// Builds the SELECT of the connection from the key values in p_colDatos, runs it on the write
// database and puts the row found back into the same collection. It returns false when a manager
// is missing, no statement is generated, the query fails or no row matches; in those cases
// booBAS_MEM is not reached.
bool booRecuperarDatosConexion(const QString& p_strConexion, vb::Collection& p_colDatos) {
    vb::Trap trap(QStringLiteral("Recuperar datos conexion"));
    bool ok = false;
    trap.step([&] {
        if (!objGestorConexiones || !objGestorObjetos || !objBDEscritura)
            throw vb::Error(vb::errObjectRequired);
        vb::Collection textos;
        std::vector<storage::SentenciaSQL> sentencias;
        if (!objGestorConexiones->booGenerarSELECT(p_strConexion, p_colDatos, *objGestorObjetos, textos,
                                                   sentencias) ||
            sentencias.empty())
            return;
        vb::Collection filas;
        // Only the first generated statement is run, with its values passed apart from the SQL
        // text. Further statements of the connection are ignored here.
        if (!objBDEscritura->booRecuperarDatosSQL(sentencias.front().strSQL, sentencias.front().valores,
                                                  filas, false))
            return;
        if (filas.Count() < 1) return;
        // Collections count from 1, so Sub(1) is the first row. Further rows that match the keys
        // are not looked at.
        objGestorConexiones->booBAS_MEM(p_strConexion, *filas.Sub(1), p_colDatos, *objGestorObjetos);
        ok = true;
    });
    return ok && !trap.failed();
}

// Builds the text from the message of the first error and the description of its field. In the
// plain form the message comes first, as in "message:\nfield"; in the detailed form the field
// comes first, and both parts get a lead-in text from the PAN messages. The collection must hold
// at least one error, since the first item is read without counting.
void MostrarError(const vb::Collection& p_colErrores, const QString& p_strObjeto, const QString& p_strIdioma,
                  const QString& p_strTitulo, QString& p_strCampo, bool p_booDetalle, bool p_booPregunta,
                  bool& p_booRespuesta) {
    vb::Trap trap(QStringLiteral("Mostrar Error"));
    trap.step([&] {
        if (!objGestorMensajes || !objGestorObjetos) throw vb::Error(vb::errObjectRequired);
        const vb::CollectionRef error = p_colErrores.Sub(1);
        QString mensaje = objGestorMensajes->strMensaje(
            error->Text(QStringLiteral("TIP")), error->Item(QStringLiteral("COD")).toLong(), p_strIdioma);
        const QString cmp1 = error->Text(QStringLiteral("CMP1"));
        const QString cmp2 = error->Text(QStringLiteral("CMP2"));
        QString campo;
        QString separador;
        if (!cmp1.isEmpty()) {
            campo = objGestorObjetos->strDescripcion(p_strObjeto, cmp1, p_strIdioma);
            separador = p_booDetalle ? QStringLiteral("\r") : QStringLiteral(":\n");
        }
        // Hands the caller the internal name of the first field, not its description, so that the
        // window can move the focus there. It is empty when the error names no field.
        p_strCampo = cmp1;
        if (!cmp2.isEmpty()) {
            campo = objGestorObjetos->strDescripcion(p_strObjeto, cmp2, p_strIdioma);
            separador = p_booDetalle ? QStringLiteral("\r") : QStringLiteral(",");
        }
        QString texto;
        if (p_booDetalle) {
            campo = objGestorMensajes->strMensaje(QStringLiteral("PAN"), 1, p_strIdioma) +
                    QStringLiteral(" ") + campo;
            mensaje = objGestorMensajes->strMensaje(QStringLiteral("PAN"), 2, p_strIdioma) +
                      QStringLiteral(" ") + mensaje;
            texto = campo + separador + mensaje;
        } else {
            texto = mensaje + separador + campo;
        }
        if (p_booPregunta) {
            // The answer is written only for Yes. The caller must set p_booRespuesta to false
            // beforehand, or an old true would be taken for consent.
            if (ui::msgBox(texto, ui::Icon::Question, ui::Buttons::YesNo, p_strTitulo) == ui::Answer::Yes)
                p_booRespuesta = true;
        } else {
            ui::msgBox(texto, p_booDetalle ? ui::Icon::Warning : ui::Icon::Information, ui::Buttons::Ok,
                       p_strTitulo);
        }
    });
}

// Returns an empty string when the order is not in the table, the query fails or the read database
// is not open, so a caller cannot tell these cases apart.
QString strDescripcionPeriodo(const QString& p_strOrden, const QString& p_strIdioma) {
    vb::Trap trap(QStringLiteral("Descripción período"));
    QString texto;
    trap.step([&] {
        if (!objBDLectura) throw vb::Error(vb::errObjectRequired);
        // A column name cannot be a bound parameter, so it is chosen from two fixed literals and
        // p_strIdioma itself never enters the SQL.
        const QString columna = esEuskera(p_strIdioma) ? QStringLiteral("TXTEUS") : QStringLiteral("TXTCAS");
        vb::Collection filas;
        // The order is a number read from the letter: bound, never pasted.
        if (objBDLectura->booRecuperarDatosSQL(
                QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM LISTA_PERIODOS WHERE ORDEN = ?"),
                jet::Params{vb::Variant(qint32(ZNG_FOR::lngBAS_VAL(p_strOrden)))}, filas, false) &&
            filas.Count() > 0)
            texto = filas.Sub(1)->Text(1);
    });
    return trap.failed() ? QString() : texto;
}

// Loads the whole stored letter into a temporary collection and takes one property from it.
// p_booNuevo becomes false when the letter could be loaded and otherwise keeps its value, so a
// later GuardarTexto knows whether the letter already exists.
void RecuperarTexto(QString& p_strTexto, const QString& p_strObjeto, const QString& p_strPropiedad,
                    IDocumento& p_Documento, bool& p_booNuevo) {
    vb::Trap trap(QStringLiteral("Guardar Texto"));
    vb::Collection datos;
    trap.step([&] {
        if (p_Documento.booBAS_MEM(datos)) p_booNuevo = false;
    });
    trap.step([&] {
        if (!objGestorObjetos) throw vb::Error(vb::errObjectRequired);
        objGestorObjetos->RecuperarValor(p_strObjeto, p_strPropiedad, p_strTexto, *datos.Sub(p_strObjeto));
    });
}

// Stores a single property by building a fresh object that holds just this text and passing it
// through the connection named for it. The other parts of the letter are not loaded first, so
// p_strConexion should be one that writes this text alone.
void GuardarTexto(const QString& p_strTexto, const QString& p_strConexion, const QString& p_strObjeto,
                  const QString& p_strPropiedad, IDocumento& p_Documento, const QString& p_strIdioma,
                  bool& p_booNuevo) {
    vb::Trap trap(QStringLiteral("Guardar Texto"));
    vb::Collection datos;
    auto objeto = vb::Collection::create();
    trap.step([&] {
        p_Documento.booNuevo(*objeto);
        // The object goes into datos before its text is assigned, so the save relies on datos
        // holding a reference to it. The key must be p_strObjeto, the name under which
        // RecuperarTexto looks the object up.
        datos.Add(vb::Variant(objeto), p_strObjeto);
    });
    trap.step([&] {
        if (!objGestorObjetos) throw vb::Error(vb::errObjectRequired);
        objGestorObjetos->AsignarValor(p_strObjeto, p_strPropiedad, vb::Variant(p_strTexto), *objeto);
    });
    trap.step([&] {
        // p_booNuevo is passed as the insert flag and cleared after a successful save, so the next
        // part of the letter is stored as a change to an existing one. After a failure it stays as
        // it was and the save can be tried again.
        if (p_Documento.booMEM_BAS(datos, p_strIdioma, p_strConexion, p_booNuevo, false)) p_booNuevo = false;
    });
}

// The object name of the window decides which kind of letter is listed, so renaming a window
// breaks the choice. For example, F_RECURSO sets recurso and leaves the other two flags false.
void RecuperarDocumento(const vb::Collection& p_colPersona, QWidget& p_Form, IDocumento& p_Documento,
                        bool& p_booNuevo, const QString& p_strIdioma) {
    vb::Trap trap(QStringLiteral("Recuperar Datos"));
    trap.step([&] {
        const QString nombre = p_Form.objectName().trimmed().toUpper();
        const bool rectificacion = nombre == QStringLiteral("F_RECTIF");
        const bool requerimiento = nombre == QStringLiteral("F_REQUER");
        const bool recurso = nombre == QStringLiteral("F_RECURSO");
        const QString nif = p_colPersona.Count() > 0 ? p_colPersona.Text(QStringLiteral("NIF")) : QString();
        qint32 secuencia = 0;
        // The list is reached through a hook in ventanas(). When none is installed, secuencia
        // stays 0, the same as when nothing is picked.
        if (ventanas().ListaDocumentos)
            secuencia = ventanas().ListaDocumentos(rectificacion, requerimiento, recurso, nif,
                                                   p_Form.windowTitle(), p_strIdioma, p_Documento.objPeriodo());
        // Set before the test, so the window also receives the 0 of an empty choice. The document
        // and p_booNuevo change only for a number above 0.
        p_Form.setProperty("lngSecuencia", QVariant(secuencia));
        if (secuencia > 0) {
            p_Documento.lngSecuencia(secuencia);
            p_Documento.booPrimeraVez(false);
            p_booNuevo = false;
        }
    });
}

// Fills a control without overwriting what the user has typed: a control that already shows "ABC"
// keeps it unless one of the two force flags is true. A property with no control on the screen is
// passed over without an error.
void MostrarValor(QWidget* p_Form, const QString& p_strPropiedad, const QString& p_strValor,
                  const QString& p_strPantalla, const QString& p_strObjeto, bool p_booForzar1,
                  bool p_booForzar2) {
    vb::Trap trap(QStringLiteral("Mostrar Valor"));
    trap.step([&] {
        if (!objGestorPantallas) throw vb::Error(vb::errObjectRequired);
        QObject* control = nullptr;
        if (!objGestorPantallas->booObtenerReferenciaControl(p_Form, p_strPantalla, p_strObjeto,
                                                             p_strPropiedad, control) ||
            !control)
            return;
        // Qt property names are case-sensitive. Some controls offer "Text" while Qt's own widgets
        // such as QLineEdit use "text", so the right spelling is found first and used for both
        // reading and writing.
        const char* propiedad = screens::booTienePropiedad(control, "Text") ? "Text" : "text";
        const QString actual = screens::LeerPropiedad(control, propiedad).toString();
        if (actual.trimmed().isEmpty() || p_booForzar1 || p_booForzar2)
            screens::AsignarPropiedad(control, propiedad, QVariant(p_strValor));
    });
}

}  // namespace attached::PRINCIPAL
