/*
 * Runs a letter from start-up to storage, driven by the names in its DefinicionDocumento. The
 * caller first fills the person collections through the setters; Mostrar then opens the shared
 * managers of PRINCIPAL, works out a sequence number, hands everything to the main window and
 * releases the managers when it returns. The members for creating, loading, checking, storing and
 * translating the data work on a collection that holds the letter's object under def_.strObjeto,
 * and they need those managers open. Work runs inside vb::Trap steps, so a failure ends up in a
 * title and a false result rather than in an exception for the window.
 */
#include "clsDocumento.h"

#include "PRINCIPAL.h"
#include "Ventanas.h"
#include "clsGestorConexSQL.h"
#include "clsGestorMensajes.h"
#include "clsGestorPeriodos.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsValidaciones.h"
#include "clsgestorObjetos.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace attached {

namespace {

// A null manager becomes an object-required error, which the callers' trap steps can take, instead
// of a null dereference.
objects::clsgestorObjetos& gestorObjetos() {
    if (!PRINCIPAL::objGestorObjetos) throw vb::Error(vb::errObjectRequired);
    return *PRINCIPAL::objGestorObjetos;
}

// Gives an empty text when the manager leaves v unwritten.
QString strValor(const QString& objeto, const QString& propiedad, const vb::Collection& datos) {
    QString v;
    gestorObjetos().RecuperarValor(objeto, propiedad, v, datos);
    return v;
}

}  // namespace

// The collections and the period manager exist from construction, so the person setters can be
// called before Mostrar has opened anything.
clsDocumento::clsDocumento(DefinicionDocumento p_Definicion)
    : def_(std::move(p_Definicion)),
      objPeriodo_(std::make_shared<clsGestorPeriodos>()),
      colContribuyente_(vb::Collection::create()),
      colRepresentante_(vb::Collection::create()) {}

clsDocumento::~clsDocumento() = default;

// The inner trap takes a failure of Add by itself, so the person's flag is still set afterwards.
// Mostrar prepares only the persons whose flag is set.
void clsDocumento::AsignarCampo(bool p_booRepre, const QString& p_strClave, const QString& p_strValor,
                                const QString& p_strTitulo) {
    vb::Trap trap(p_strTitulo);
    trap.step([&] {
        vb::Trap campo(QStringLiteral("AsignarCampo"));
        campo.step([&] {
            (p_booRepre ? colRepresentante_ : colContribuyente_)->Add(vb::Variant(p_strValor), p_strClave);
        });
        (p_booRepre ? booDatosRepresentante_ : booDatosContribuyente_) = true;
    });
}

// This setter and those below differ only in the key and the error title; r chooses the person.
void clsDocumento::AsignarNIF(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("NIF"), v, QStringLiteral("Asignar Nif"));
}
void clsDocumento::AsignarNombre(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("NOM"), v, QStringLiteral("Asignar Nombre"));
}
void clsDocumento::AsignarDomicilio(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("VIA"), v, QStringLiteral("Asignar domicilio"));
}
void clsDocumento::AsignarNumero(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("NUM"), v, QStringLiteral("Asignar número"));
}
void clsDocumento::AsignarPiso(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("PISO"), v, QStringLiteral("Asignar Piso"));
}
void clsDocumento::AsignarEscalera(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("ESC"), v, QStringLiteral("Asignar Escalera"));
}
void clsDocumento::AsignarPuerta(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("PTA"), v, QStringLiteral("Asignar Puerta"));
}
void clsDocumento::AsignarCPO(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("CPO"), v, QStringLiteral("Asignar CPO"));
}
void clsDocumento::AsignarMunicipio(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("MUN"), v, QStringLiteral("Asignar municipio"));
}
void clsDocumento::AsignarProvincia(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("PRO"), v, QStringLiteral("Asignar provincia"));
}
void clsDocumento::AsignarTelefono(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("TEL"), v, QStringLiteral("Asignar Teléfono"));
}
void clsDocumento::AsignarEmail(bool r, const QString& v) {
    AsignarCampo(r, QStringLiteral("EMAIL"), v, QStringLiteral("Asignar email"));
}

// The order is fixed: the sequence needs the database opened by the start-up, and the window needs
// both the sequence and the prepared persons. The window call is modal, so the managers stay open
// for as long as the letter is being edited.
void clsDocumento::Mostrar(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) {
    vb::Trap trap(def_.strTituloMostrar);
    bool iniciado = false;
    trap.step([&] {
        iniciado = PRINCIPAL::booInicializarEntorno(p_booPruebas, def_.strCodigo, p_strIdioma, *this);
    });
    if (!iniciado) {
        // Nothing of a failed start-up stays open (the user database would
        // stay locked for the main program).
        PRINCIPAL::LiberarGestores();
        return;
    }
    trap.step([&] { CalcularSecuencia(); });
    trap.step([&] {
        if (booDatosContribuyente_) PRINCIPAL::InicializarDatosPersona(*colContribuyente_);
        if (booDatosRepresentante_) PRINCIPAL::InicializarDatosPersona(*colRepresentante_);
    });
    strModelo_ = p_strModelo;
    trap.step([&] {
        if (ventanas().MostrarFormularioDocumento)
            ventanas().MostrarFormularioDocumento(*this, def_.strCodigo, *colContribuyente_,
                                                  *colRepresentante_, p_strIdioma.left(1), p_strModelo);
    });
    // Stands outside the steps, so it is reached after a failed step too.
    PRINCIPAL::LiberarGestores();
}

// Gives a provisional number for the window: a highest stored value of 7 yields 8. booMEM_BAS
// settles the final one when the letter is first stored. If the read fails the number stays 0.
void clsDocumento::CalcularSecuencia() {
    vb::Trap trap(QStringLiteral("Calcular secuencia"));
    lngSecuencia_ = 0;
    trap.step([&] {
        if (!PRINCIPAL::objBDEscritura) throw vb::Error(vb::errObjectRequired);
        vb::Collection filas;
        if (PRINCIPAL::objBDEscritura->booRecuperarDatosSQL(
                QStringLiteral("SELECT MAX(SECUENCIA) FROM ") + def_.strTabla, filas, false) &&
            filas.Count() > 0)
            lngSecuencia_ = filas.Sub(1)->Text(1).toInt() + 1;
    });
}

// Throws when the read fails instead of falling back to 1, so that booMEM_BAS rolls back rather
// than storing a wrong number. A table without letters gives 1, since an empty or non-numeric text
// converts to 0. The caller must have checked objBDEscritura.
qint32 clsDocumento::lngSiguienteSecuencia() {
    vb::Collection filas;
    if (!PRINCIPAL::objBDEscritura->booRecuperarDatosSQL(
            QStringLiteral("SELECT MAX(SECUENCIA) FROM ") + def_.strTabla, filas, false))
        throw vb::Error(3078, QStringLiteral("No se pudo leer la secuencia de ") + def_.strTabla);
    return (filas.Count() > 0 ? filas.Sub(1)->Text(1).toInt() : 0) + 1;
}

// Leaves p_colDatos with nothing but a new object's properties. Positions count from 1 and close
// up after a removal, so removing the first until none is left empties it.
bool clsDocumento::booNuevo(vb::Collection& p_colDatos) {
    vb::Trap trap(def_.strTituloNuevo);
    trap.step([&] {
        while (p_colDatos.Count() > 0) p_colDatos.Remove(1);
        gestorObjetos().booCrearObjeto(def_.strObjeto, p_colDatos);
    });
    return !trap.failed();
}

// Stores either the letter's own row or a person's row, as p_booPersona says, with an INSERT when
// p_booAlta is set and an UPDATE otherwise. True means that the row was written and, for a new
// letter, that its transaction was committed. p_colDatos must already hold the object under
// def_.strObjeto.
bool clsDocumento::booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strIdioma,
                              const QString& p_strConexion, bool p_booAlta, bool p_booPersona) {
    vb::Trap trap(def_.strTituloMEM_BAS);
    bool ok = false;
    trap.step([&] {
        if (!PRINCIPAL::objBDEscritura || !PRINCIPAL::objGestorConexiones)
            throw vb::Error(vb::errObjectRequired);
        auto& bd = *PRINCIPAL::objBDEscritura;
        vb::Collection& objeto = *p_colDatos.Sub(def_.strObjeto);
        // A new letter takes its number inside the transaction of its first
        // row, so that two users of one database never store the same one.
        const bool nuevaSecuencia = p_booAlta && !p_booPersona;
        // Thrown before the try block, because there is no transaction to undo yet.
        if (nuevaSecuencia && !bd.booIniciarTransaccion())
            throw vb::Error(3008, QStringLiteral("Base de datos ocupada"));
        bool confirmar = false;
        try {
            // The number can only grow. If the window opened with 8 and another user has stored 8
            // since, the table now gives 9 and 9 is used; if the table gives 6, the 8 is kept.
            if (nuevaSecuencia) lngSecuencia_ = std::max(lngSecuencia_, lngSiguienteSecuencia());
            // Must come before the statement is generated, which takes its values from this
            // object. Person rows and updates get the current number in the same way.
            gestorObjetos().AsignarValor(def_.strObjeto, def_.strPropSecuencia, vb::Variant(lngSecuencia_),
                                         objeto);
            vb::Collection textos;
            std::vector<storage::SentenciaSQL> sentencias;
            const bool generado = p_booAlta
                                      ? PRINCIPAL::objGestorConexiones->booGenerarINSERT(
                                            p_strConexion, p_colDatos, gestorObjetos(), textos, sentencias)
                                      : PRINCIPAL::objGestorConexiones->booGenerarUPDATE(
                                            p_strConexion, p_colDatos, gestorObjetos(), textos, sentencias);
            // Just the first generated statement is run; with none, ok stays false and a new
            // letter is rolled back.
            if (generado && !sentencias.empty()) {
                const auto& s = sentencias.front();
                if (bd.booEjecutarSQL(s.strSQL, s.valores, true, false, s.strTexto)) {
                    ok = true;
                } else if (bd.booClaveDuplicada() && !p_booPersona) {
                    // A repeated key on the letter itself is told to the user and nothing is
                    // rewritten; ok stays false. Without a message manager the box has an empty
                    // text.
                    QString texto;
                    if (PRINCIPAL::objGestorMensajes)
                        texto =
                            PRINCIPAL::objGestorMensajes->strMensaje(QStringLiteral("CLS"), 1, p_strIdioma);
                    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("ZNV"));
                } else if (bd.booClaveDuplicada() && p_booPersona) {
                    // The person is stored already: its row is rewritten with
                    // the data just entered, not silently kept as it was.
                    vb::Collection textosU;
                    std::vector<storage::SentenciaSQL> actualizar;
                    if (PRINCIPAL::objGestorConexiones->booGenerarUPDATE(
                            p_strConexion, p_colDatos, gestorObjetos(), textosU, actualizar) &&
                        !actualizar.empty()) {
                        const auto& u = actualizar.front();
                        ok = bd.booEjecutarSQL(u.strSQL, u.valores, true, false, u.strTexto);
                    }
                }
            }
            // Reached only without an exception, so the commit below depends on the row having
            // been written.
            confirmar = ok;
        } catch (...) {
            // The transaction is closed here before the error goes on to the trap; otherwise it
            // would stay open.
            if (nuevaSecuencia) bd.booDeshacerTransaccion();
            throw;
        }
        if (nuevaSecuencia) {
            if (confirmar) {
                // A commit that fails counts as not stored: it is undone and the result turns
                // false.
                if (!bd.booConfirmarTransaccion()) {
                    bd.booDeshacerTransaccion();
                    ok = false;
                }
            } else {
                bd.booDeshacerTransaccion();
            }
        }
        // Cleared by the first person stored successfully; the letter's own row does not change
        // it.
        if (ok && p_booPersona) booPrimeraVez_ = false;
    });
    return ok && !trap.failed();
}

// Runs the checks in order and stops at the first failure, since each one is guarded by ok; the
// user sees one problem at a time. p_strForm names the screen being checked, and an empty name
// stands for the whole letter. The person checks run only for the persons' screen.
bool clsDocumento::booValidar(vb::Collection& p_colDatos, const QString& p_strIdioma, QString& p_strCampo,
                              const QString& p_strForm) {
    vb::Trap trap(def_.strTituloValidar);
    bool ok = true;
    trap.step([&] {
        clsValidaciones val;
        vb::Collection errores;
        QString titulo;
        if (PRINCIPAL::objGestorMensajes)
            titulo = PRINCIPAL::objGestorMensajes->strMensaje(QStringLiteral("CLS"), def_.lngMensajeTitulo,
                                                              p_strIdioma);
        const QString& obj = def_.strObjeto;
        // Shows what the checks have gathered in errores and returns the field that MostrarError
        // names. With pregunta set, the box is a question and respuesta receives the answer.
        const auto mostrar = [&](bool pregunta, bool& respuesta) {
            QString campo;
            PRINCIPAL::MostrarError(errores, obj, p_strIdioma, titulo, campo, false, pregunta, respuesta);
            return campo;
        };
        // The field given by the check wins; the one named by the box is used only when the check
        // gave none.
        const auto fallo = [&](const QString& campo) {
            bool r = false;
            const QString nombrado = mostrar(false, r);
            p_strCampo = campo.isEmpty() ? nombrado : campo;
            ok = false;
        };
        const bool personas = p_strForm == def_.strPantallaPersonas;
        QString prop;
        // The period is looked at only once the year is present. Letters marked as having neither
        // skip both.
        if (!booSinEjercicioyPeriodo_) {
            if (!val.booCampoObligatorio(obj, def_.strPropEjercicio, p_colDatos, errores))
                fallo(def_.strPropEjercicio);
            else if (!val.booCampoObligatorio(obj, def_.strPropPeriodo, p_colDatos, errores))
                fallo(def_.strPropPeriodo);
        }
        // Presence is checked before correctness, so a missing identifier is reported as missing
        // and not as wrong.
        if (ok && personas &&
            !val.booCampoObligatorio(obj, def_.strPropContribuyenteNIF, p_colDatos, errores))
            fallo(def_.strPropContribuyenteNIF);
        if (ok && personas && !val.booNIF_Correcto(obj, prop, p_colDatos, errores, true)) fallo(prop);
        if (ok && !val.booCamposObligatorios(obj, prop, p_strForm, p_colDatos, errores)) fallo(prop);
        if (ok && personas && !val.booNIF_Correcto(obj, prop, p_colDatos, errores, false)) fallo(prop);
        if (ok && personas && !val.booDatosRepresentanteCorrectos(obj, prop, p_colDatos, errores))
            fallo(prop);
        if (ok && personas && !booValidarPersonasAdicional(p_colDatos, val, errores, prop)) fallo(prop);
        if (ok && !booValidarDocumentoAdicional(p_colDatos, p_strForm, val, errores, prop)) {
            bool r = false;
            mostrar(false, r);
            ok = false;
        }
        // Asked only for the whole letter, and not a hard failure: answering yes lets the letter
        // pass. The answer starts as false, so a box that sets nothing counts as no.
        if (ok && p_strForm.isEmpty() && !val.booAlegDocRellenas(obj, prop, p_colDatos, errores)) {
            bool si = false;
            mostrar(true, si);
            if (!si) ok = false;
        }
    });
    return ok && !trap.failed();
}

bool clsDocumento::booValidarPersonasAdicional(vb::Collection&, clsValidaciones&, vb::Collection&, QString&) {
    return true;
}

bool clsDocumento::booValidarDocumentoAdicional(vb::Collection&, const QString&, clsValidaciones&,
                                                vb::Collection&, QString&) {
    return true;
}

// Loads the letter whose number is in lngSecuencia_, which the caller must set first. The
// connections are read in the order of def_.lstConexiones, and the first failed one ends the load
// with false.
bool clsDocumento::booBAS_MEM(vb::Collection& p_colDatos) {
    vb::Trap trap(def_.strTituloBAS_MEM);
    bool ok = true;
    trap.step([&] {
        auto objeto = vb::Collection::create();
        booNuevo(*objeto);
        // The object is shared, not handed over: the loads below go in through p_colDatos, and
        // strValor reads their results through objeto.
        p_colDatos.Add(vb::Variant(objeto), def_.strObjeto);
        gestorObjetos().AsignarValor(def_.strObjeto, def_.strPropSecuencia, vb::Variant(lngSecuencia_),
                                     *objeto);
        const int n = def_.lstConexiones.size();
        for (int i = 0; i < n && ok; ++i) {
            // With four connections, indexes 0 and 1 load the letter, 2 the taxpayer and 3 the
            // representative. An empty taxpayer identifier stops at 2, so the representative is
            // not loaded either; an empty representative one stops at 3. Neither counts as an
            // error, as ok stays true.
            if (i == n - 2 &&
                strValor(def_.strObjeto, def_.strPropContribuyenteNIF, *objeto).trimmed().isEmpty())
                break;
            if (i == n - 1 &&
                strValor(def_.strObjeto, def_.strPropRepresentanteNIF, *objeto).trimmed().isEmpty())
                break;
            if (!PRINCIPAL::booRecuperarDatosConexion(def_.lstConexiones.at(i), p_colDatos)) ok = false;
        }
    });
    return ok && !trap.failed();
}

// Turns the codes of a loaded letter into texts in p_strIdioma, changing the collection in place.
// Without the letter's object it returns before any step.
void clsDocumento::Tratar(vb::Collection& p_colDatos, const QString& p_strIdioma) {
    vb::Trap trap(def_.strTituloTratar);
    vb::CollectionRef objeto;
    if (!trap.step([&] { objeto = p_colDatos.Sub(def_.strObjeto); }) || !objeto) return;
    trap.step([&] { TratarMarcas(*objeto); });
    trap.step([&] {
        const QString des = PRINCIPAL::strDescripcionPeriodo(
            strValor(def_.strObjeto, def_.strPropPeriodo, *objeto), p_strIdioma);
        // The description goes into a property of its own, so the period's code remains available.
        gestorObjetos().AsignarValor(def_.strObjeto, def_.strPropPeriodoDes, vb::Variant(des), *objeto);
    });
    trap.step([&] { TratarOrgano(*objeto, p_strIdioma); });
    trap.step([&] {
        const QString concepto = objPeriodo_->strDescripcionConcepto(
            strValor(def_.strObjeto, def_.strPropConcepto, *objeto), p_strIdioma);
        // Here the description replaces the code in the same property. Run Tratar once on freshly
        // loaded data: a second run would look up a description as if it were a code, and storing
        // the object afterwards would write the text.
        gestorObjetos().AsignarValor(def_.strObjeto, def_.strPropConcepto, vb::Variant(concepto), *objeto);
    });
}

// Writes the description without looking at the property's earlier value; a letter that must keep
// that value overrides this step.
void clsDocumento::TratarOrgano(vb::Collection& p_colObjeto, const QString& p_strIdioma) {
    gestorObjetos().AsignarValor(def_.strObjeto, def_.strPropOrgano,
                                 vb::Variant(objPeriodo_->strDescripcionOrgano(p_strIdioma)), p_colObjeto);
}

void clsDocumento::TratarMarcas(vb::Collection&) {}

}  // namespace attached
