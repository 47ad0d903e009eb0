/*
 * Sets up the form that changes a tax identifier and answers its call-backs. The constructor
 * creates the form, tells the form's engine which tables hold NIFs and where the names are, and
 * leaves a pointer to this object in the form. The caller then fills Datos and calls ModificarNif;
 * while the form is open it calls back booCargarMensajes and booValidarNif, which use the form's
 * language and Datos. The change in the database is the work of the engine, clsModNifPublica.
 */
#include "clsModNifPrivada.h"

#include "Comun.h"
#include "TDQ73_MAIN.h"
#include "ZNG_FIC.h"
#include "clsInterfazAlmacDAO36.h"
#include "vb/Trap.h"

namespace model {

namespace {
const QString kRetenedor = QStringLiteral("RETENEDOR");
const QString kPerceptor = QStringLiteral("PERCEPTOR");
}  // namespace

clsModNifPrivada::clsModNifPrivada(Globales& g) : g_(g) {
    vb::Trap t(std::nullopt, g_.strTituloAplicacion);
    t.step([&] {
        if (!g_.crearFormularioNif) throw vb::Error(vb::errObjectRequired);
        frmNif = g_.crearFormularioNif();
    });
    // This step and the two after it check for the form again, so none relies on the creation
    // having succeeded.
    t.step([&] {
        if (!frmNif || !frmNif->objModNifPublica) throw vb::Error(91);
        clsModNifPublica& motor = *frmNif->objModNifPublica;
        // The engine looks for the new NIF in these three columns, in this order, to decide
        // whether it is already in use. A table not registered with it is not searched.
        motor.booAgregarTabla(QStringLiteral("PRESENTADOR"), QStringLiteral("NIF"));
        motor.booAgregarTabla(kRetenedor, QStringLiteral("NIF"));
        motor.booAgregarTabla(kPerceptor, QStringLiteral("NIF"));
        // The name shown in the engine's question and the row it copies to a new NIF come from
        // this table.
        motor.strTablaPersonas = QStringLiteral("PERSONAS");
        motor.strCampoNifPersonas = QStringLiteral("NIF");
        motor.strCampoNombrePersonas = QStringLiteral("NOMBRE");
    });
    t.step([&] {
        if (!frmNif) throw vb::Error(91);
        frmNif->strBaseDatos = ZNG_FIC::strComponerRuta(g_.strCarpetaTrabajo, QStringLiteral("TDQ73W11.MDB"));
    });
    t.step([&] {
        if (!frmNif) throw vb::Error(91);
        frmNif->objModNifPrivada = this;
    });
}

clsModNifPrivada::~clsModNifPrivada() {
    // frmNif is destroyed after this body has run, so the form's own destructor already finds the
    // pointer null.
    if (frmNif) frmNif->objModNifPrivada = nullptr;
}

QString clsModNifPrivada::strIdioma() const { return frmNif ? frmNif->strIdioma : QString(); }

bool clsModNifPrivada::booCargarMensajes() {
    vb::Trap t(QStringLiteral("Cargar Mensajes"));
    t.step([&] {
        if (!frmNif || !frmNif->objModNifPublica) throw vb::Error(91);
        // Read at each call, so a language set on the form after construction still applies.
        const QString idioma = strIdioma();
        clsModNifPublica& motor = *frmNif->objModNifPublica;
        // The engine puts the first text before the NIF and name it found and the second after
        // them.
        motor.strMSG_NifCoincidente = TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("NIF"), 1, idioma);
        motor.strMSG_DeseaContinuar = TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("NIF"), 2, idioma);
        frmNif->strMSG_NoSeModificoNif = TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("VAL"), 5, idioma);
        frmNif->strMSG_NifIncorrecto = TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("VAL"), 1, idioma);
    });
    return t.ok();
}

// A payee is accepted here without a look at the database, a withholder goes through two checks,
// and any other kind is refused with a fixed Spanish text. p_strMensaje is written only on a
// refusal.
bool clsModNifPrivada::booValidarNif(const QString& p_strObjeto, const QString& p_strNif, QString& p_strMensaje) {
    vb::Trap t(QStringLiteral("Validar Nif"));
    bool rechazado = false;
    t.step([&] {
        if (p_strObjeto == kRetenedor) {
            // This also finds the withholder's own row once it is saved: its present NIF entered
            // again is refused as already existing.
            if (booExisteNifRetenedor(p_strNif)) {
                rechazado = true;
                p_strMensaje = TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("CLS"), 1, strIdioma());
                return;
            }
            if (!Datos) throw vb::Error(91);
            // The payees are still stored under the withholder's present NIF, so that one, taken
            // from Datos, selects them, and the new NIF is looked up among them.
            const QString nifRetenedor = strPropiedad(g_, kRetenedor, QStringLiteral("NIF"), *Datos->Sub(kRetenedor));
            if (booExisteDeclaranteComoDeclarado(p_strNif, nifRetenedor)) {
                rechazado = true;
                p_strMensaje = TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("CLS"), 7, strIdioma());
            }
        } else if (p_strObjeto != kPerceptor) {
            rechazado = true;
            p_strMensaje = QStringLiteral("No se puede modificar Nif del objeto '") + p_strObjeto + QStringLiteral("'.");
        }
    });
    return !rechazado && t.ok();
}

void clsModNifPrivada::ModificarNif() {
    vb::Trap t(QStringLiteral("Modificar Nif"));
    t.step([&] {
        if (!frmNif) throw vb::Error(91);
        // Returns only when the form is closed. The call-backs arrive during this call, so Datos
        // must be filled before it.
        frmNif->MostrarModal();
    });
}

bool clsModNifPrivada::booExisteNifRetenedor(const QString& p_strNif) {
    vb::Trap t(QStringLiteral("Existe Nif Retenedor"));
    bool existe = false;
    t.step([&] {
        if (!g_.goBDEscritura) throw vb::Error(vb::errObjectRequired);
        vb::Collection filas;
        // Both the query's success and the row count matter: a query that ran but gave no rows
        // means that the NIF is free.
        existe = g_.goBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM RETENEDOR WHERE NIF = ?"),
                                                        {vb::Variant(p_strNif)}, filas, false) &&
                 filas.Count() > 0;
    });
    return existe && t.ok();
}

bool clsModNifPrivada::booExisteDeclaranteComoDeclarado(const QString& p_strNifNuevo,
                                                        const QString& p_strNifRetenedor) {
    vb::Trap t(QStringLiteral("Existe Nif Declarante como Declarado"));
    bool existe = false;
    t.step([&] {
        if (!g_.goBDEscritura) throw vb::Error(vb::errObjectRequired);
        vb::Collection filas;
        // The values follow the order of the question marks: the withholder first, then the new
        // NIF.
        existe = g_.goBDEscritura->booRecuperarDatosSQL(
                     QStringLiteral("SELECT NIF FROM PERCEPTOR WHERE NIF_RET = ? AND NIF = ?"),
                     {vb::Variant(p_strNifRetenedor), vb::Variant(p_strNifNuevo)}, filas, false) &&
                 filas.Count() > 0;
    });
    return existe && t.ok();
}

}  // namespace model
