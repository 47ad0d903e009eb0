/*
 * Opens the program's three databases and builds the shared managers in a Globales object,
 * stopping at the first step that answers False. booCargarGlobales runs the sequence and asks the
 * caller's callback before the steps; booCargarListas fills the code lists and needs goBDLectura
 * to be open. Later steps use what earlier ones left in g: the validation manager is handed the
 * objects and the lists, and the design check needs both the SQL connections and the user
 * database. Nothing is rolled back on failure, so g also keeps a manager whose own load has just
 * failed.
 */
#include "CargaGlobales.h"

#include "ZNG_FIC.h"
#include "clsGesValQ73.h"
#include "clsGestorConexSQL.h"
#include "clsGestorErrores.h"
#include "clsGestorMensajes.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"

namespace model {

// Without goBDLectura it answers False before touching anything. Lists added before a failing one
// stay in g.colListas, and a collection that already exists is added to, not replaced.
bool booCargarListas(Globales& g) {
    struct Lista {
        const char16_t* nombre;
        const char16_t* tabla;
        bool numerico;
    };
    // Each row pairs the list's name with the table it is read from; the column names are the same
    // for every list and are passed in the loop.
    static const Lista listas[] = {
        {u"SIGLAS", u"LISTA_SIGLAS", false},
        {u"MESES", u"LISTA_MESES", false},
        {u"PROVINCIAS", u"LISTA_PROVINCIAS", true},
        {u"ERRORES", u"LISTA_ERRORES", false},
        {u"DISCAPACIDAD", u"LISTA_DISCAPACIDAD", false},
        {u"CLAVEPERCEPCION", u"LISTA_CLAVEPERCEPCION", false},
        {u"SUBCLAVE_B", u"LISTA_SUBCLAVE_B", false},
        {u"SUBCLAVE_F", u"LISTA_SUBCLAVE_F", false},
        {u"SUBCLAVE_G", u"LISTA_SUBCLAVE_G", false},
        {u"SUBCLAVE_H", u"LISTA_SUBCLAVE_H", false},
        {u"SUBCLAVE_I", u"LISTA_SUBCLAVE_I", false},
        {u"SUBCLAVE_K", u"LISTA_SUBCLAVE_K", false},
        {u"SUBCLAVE_L", u"LISTA_SUBCLAVE_L", false},
    };
    if (!g.goBDLectura) return false;
    if (!g.colListas) g.colListas = vb::Collection::create();
    for (const Lista& l : listas) {
        if (!g.goBDLectura->booAgregarLista(QString::fromUtf16(l.nombre), QStringLiteral("CODIGO"), l.numerico,
                                            QStringLiteral("TXT_CAS"), QStringLiteral("TXT_EUS"),
                                            QStringLiteral("CODIGO"), QString::fromUtf16(l.tabla), *g.colListas,
                                            false))
            return false;
    }
    return true;
}

bool booCargarGlobales(Globales& g, const QString& p_strCarpetaPrograma, const QString& p_strBDUsuario,
                       const AvisoPasoCarga& p_Aviso) {
    // An empty callback counts as consent, so a caller that passes none gets the whole load
    // without interruption.
    auto paso = [&](PasoCarga p) { return !p_Aviso || p_Aviso(p); };
    const QString reglas = ZNG_FIC::strComponerRuta(p_strCarpetaPrograma, QStringLiteral("TDQ73R11.MDB"));
    const QString certificados = ZNG_FIC::strComponerRuta(p_strCarpetaPrograma, QStringLiteral("TD6RKR11.MDB"));

    if (!paso(PasoCarga::BDLectura6RK)) return false;
    g.goBDLectura6RK = std::make_shared<storage::clsInterfazAlmacDAO36>();
    if (!g.goBDLectura6RK->booConectar(certificados, false, true)) return false;
    if (!paso(PasoCarga::BDLectura)) return false;
    g.goBDLectura = std::make_shared<storage::clsInterfazAlmacDAO36>();
    if (!g.goBDLectura->booConectar(reglas, false, true)) return false;
    if (!paso(PasoCarga::BDEscritura)) return false;
    g.goBDEscritura = std::make_shared<storage::clsInterfazAlmacDAO36>();
    // The last flag is what differs from the two databases above: True for the read-only ones,
    // False here because this one is written to.
    if (!g.goBDEscritura->booConectar(p_strBDUsuario, false, false)) return false;
    if (!paso(PasoCarga::ControlCambios)) return false;
    // Change control is optional: without a factory the step passes. With a factory, a null object
    // or a refused registration fails the load. It has to follow the opening of goBDEscritura,
    // whose database it registers.
    if (g.crearControlCambios) {
        std::unique_ptr<IControlCambios> control = g.crearControlCambios();
        if (!control || !control->booRegistrarBaseDatos(*g.goBDEscritura->Dtb())) return false;
    }

    if (!paso(PasoCarga::Mensajes)) return false;
    g.goGestorMensajes = std::make_shared<messages::clsGestorMensajes>();
    if (!g.goGestorMensajes->booInicializar(reglas, QStringLiteral("CON"), QStringLiteral("CON"))) return false;

    // Two steps are announced together because nothing is loaded here for Pantallas. If the caller
    // refuses Pantallas, Objetos is not announced at all.
    if (!paso(PasoCarga::Pantallas) || !paso(PasoCarga::Objetos)) return false;
    g.goGestorObjetos = std::make_shared<objects::clsgestorObjetos>();
    if (!g.goGestorObjetos->booCargarGestorObjetos(*g.goBDLectura->Dtb(), QStringLiteral("OBJETOS"))) return false;

    if (!paso(PasoCarga::Listas)) return false;
    // A fresh collection replaces any earlier one, so loading the same g again does not add the
    // lists on top of old entries.
    g.colListas = vb::Collection::create();
    if (!booCargarListas(g)) return false;

    if (!paso(PasoCarga::Errores)) return false;
    g.goGestorErrores = messages::clsGestorErrores::create();
    // The table names and the database path are set before booInicializar, which is called without
    // arguments.
    g.goGestorErrores->setStrTablaErrores(QStringLiteral("LISTA_ERRORES"));
    g.goGestorErrores->setStrTablaMaestroObjetos(QStringLiteral("MAESTRO_OBJETOS"));
    g.goGestorErrores->setStrTablaObjetos(QStringLiteral("OBJETOS"));
    g.goGestorErrores->setStrBDL(reglas);
    if (!g.goGestorErrores->booInicializar()) return false;

    if (!paso(PasoCarga::Validaciones)) return false;
    g.goGestorValidaciones = std::make_shared<rules::clsGesValQ73>();
    // Objects and lists must be loaded by now, since both are handed over here.
    if (!g.goGestorValidaciones->booInicializar(g.goGestorObjetos, g.colListas, QStringLiteral("PRESENTADOR"),
                                                QStringLiteral("RETENEDOR"), QStringLiteral("DEC_Q73"),
                                                QStringLiteral("PERCEPTOR"), QStringLiteral("DEC_6RK"),
                                                QStringLiteral("OTROS"), QStringLiteral("Titulo")))
        return false;

    if (!paso(PasoCarga::ConexionesSQL)) return false;
    g.goGestorConexSQL = std::make_shared<storage::clsGestorConexSQL>();
    if (!g.goGestorConexSQL->booCargarConexiones(*g.goBDLectura)) return false;
    if (!paso(PasoCarga::DisenoBaseDatos)) return false;
    // The expected design is gathered from the SQL connections of the rules database and then
    // compared with the user database, so a user file with another structure stops the load here.
    vb::Collection diseno;
    g.goGestorConexSQL->DiseñoBaseDatos(diseno);
    if (!g.goBDEscritura->booValidarDiseñoBaseDatos(diseno)) return false;

    if (!paso(PasoCarga::Formatos)) return false;
    g.goProcesadorFicheros = std::make_shared<records::clsProcesadorFicheros>();
    bool ok = g.goProcesadorFicheros->booFormatos_Cargar(*g.goBDLectura->Dtb(), QStringLiteral("MI_FORMATO_ENTRADA"));
    g.goProcesadorFicheros6RK = std::make_shared<records::clsProcesadorFicheros>();
    // The call stands before "&& ok" so that the second set of layouts is loaded even when the
    // first one failed; the answer is True only when both succeeded.
    ok = g.goProcesadorFicheros6RK->booFormatos_Cargar(*g.goBDLectura6RK->Dtb(), QStringLiteral("MI_FORMATO_ENTRADA")) &&
         ok;
    return ok;
}

}  // namespace model
