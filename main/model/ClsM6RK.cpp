/*
 * Computes, stores and checks the per-payee certificate. To compute one, booBAS_MEM creates an
 * empty certificate, lets booRecuperardatos6RK offer the payee's records to the six income blocks,
 * has each block add its sums, and finally reads the stored row. The blocks are shared by all
 * certificates of this object, so they must be emptied after each one. booMEM_BAS writes the
 * certificate row and booValidar checks it, both working on a group that holds the objects under
 * their names. Members report failures through a trap and mostly answer False.
 */
#include "ClsM6RK.h"

#include "ClsActividadesEc.h"
#include "ClsAtrasos.h"
#include "ClsPremios.h"
#include "ClsRetribucionesDin.h"
#include "ClsRetribucionesEsp.h"
#include "ClsRetribucionesExe.h"
#include "Comun.h"
#include "TDQ73_MAIN.h"
#include "ZNG_COL.h"
#include "ZNG_FOR.h"
#include "clsGesValQ73.h"
#include "clsGestorConexSQL.h"
#include "clsGestorErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"
#include "clsgestorObjetos.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace model {

namespace {
// The return's tax year: the year of a record without accrual year, and the
// certificate that takes the records of years without a certificate of their own.
constexpr qint32 kEjercicio = 2011;

const QString kM6RK = QStringLiteral("DEC_6RK");
const QString kRetenedor = QStringLiteral("RETENEDOR");
const QString kPerceptor = QStringLiteral("PERCEPTOR");
// The same connection name serves reading the stored row and generating the statement that writes
// it.
const QString kConexion = QStringLiteral("DATOS_M6RK");
const QString kColecciones = QStringLiteral("Funciones generales de colecciones");

vb::Collection& Objeto(const vb::Collection& p_Grupo, const QString& p_strClave) {
    vb::CollectionRef o = p_Grupo.Item(p_strClave).asCollection();
    if (!o) throw vb::Error(vb::errObjectRequired);
    return *o;
}

// Turns a user database that is not open into an error the caller's step can report, instead of a
// null dereference.
storage::clsInterfazAlmacDAO36& Usuario(const Globales& g) {
    if (!g.goBDEscritura) throw vb::Error(vb::errObjectRequired);
    return *g.goBDEscritura;
}

// The numeric value at the start of a text, as the legacy Val read an
// accrual year: blanks skipped, an optional sign, the digits that follow.
qint32 lngValor(const QString& p_strTexto) {
    const QString t = p_strTexto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negativo = t[i++] == u'-';
    qint64 n = 0;
    // The bound stops the loop after at most twelve significant digits, so the qint64 cannot
    // overflow however long the text is. "2009/1" gives 2009, and an empty text gives 0.
    for (; i < t.size() && t[i].isDigit() && n < 100000000000LL; ++i) n = n * 10 + t[i].digitValue();
    // Tested before the sign is applied, so a negative number of the same size is refused too.
    if (n > INT32_MAX) throw vb::Error(vb::errOverflow);
    return qint32(negativo ? -n : n);
}

// The payee's stored key: its NIF, or the internal NIF of a payee loaded
// without one.
QString strNifClave(const Globales& g, const vb::Collection& p_Perceptor) {
    // The internal NIF is used only when the NIF is blank and booEsNifInterno accepts it;
    // otherwise the NIF comes back as read, possibly blank.
    const QString nif = strPropiedad(g, kPerceptor, QStringLiteral("NIF"), p_Perceptor);
    if (!nif.trimmed().isEmpty()) return nif;
    const QString interno = strPropiedad(g, kPerceptor, QStringLiteral("NIF_INTERNO"), p_Perceptor);
    return TDQ73_MAIN::booEsNifInterno(interno) ? interno : nif;
}
}  // namespace

// The order of adding is the order in which the blocks are later offered records and asked for
// their sums. Each record is offered to all of them, and their own tests decide who keeps it.
ClsM6RK::ClsM6RK(Globales& g) : g_(g) {
    try {
        colBloques_->Add(vb::ObjectRef(std::make_shared<ClsRetribucionesDin>(g)), QStringLiteral("RETRIBUCIONESDINERARIAS"));
        colBloques_->Add(vb::ObjectRef(std::make_shared<ClsRetribucionesEsp>(g)), QStringLiteral("RETRIBUCIONESESPECIE"));
        colBloques_->Add(vb::ObjectRef(std::make_shared<ClsRetribucionesExe>(g)), QStringLiteral("RETRIBUCIONEXENTAS"));
        colBloques_->Add(vb::ObjectRef(std::make_shared<ClsAtrasos>(g)), QStringLiteral("ATRASOS"));
        colBloques_->Add(vb::ObjectRef(std::make_shared<ClsActividadesEc>(g)), QStringLiteral("ACTIVIDADESECONOMICAS"));
        colBloques_->Add(vb::ObjectRef(std::make_shared<ClsPremios>(g)), QStringLiteral("PREMIOS"));
    } catch (const vb::Error&) {
    }
}

ClsM6RK::~ClsM6RK() {
    try {
        while (colBloques_->Count() > 0) colBloques_->Remove(1);
    } catch (...) {
    }
}

// Removing position 1 until nothing is left works because the remaining entries move down. The
// blocks themselves stay in colBloques_ for the next certificate.
void ClsM6RK::VaciarBloques() {
    for (const auto& e : colBloques_->entries()) {
        auto bloque = e.value.asObjectOf<ClsBloque6RK>();
        if (bloque && bloque->Registros)
            while (bloque->Registros->Count() > 0) bloque->Registros->Remove(1);
    }
}

// Builds the group used to find or write the stored row. When the payee's key is its internal NIF,
// that value is put into a copy of the payee, so the caller's record keeps its blank NIF.
vb::Collection ClsM6RK::GrupoClave(const vb::Collection& p_Datos) const {
    vb::Collection grupo = p_Datos;
    const vb::Collection& perceptor = Objeto(p_Datos, kPerceptor);
    const QString nif = strNifClave(g_, perceptor);
    if (nif != strPropiedad(g_, kPerceptor, QStringLiteral("NIF"), perceptor)) {
        auto copia = std::make_shared<vb::Collection>(perceptor);
        model::Asignar(g_, kPerceptor, QStringLiteral("NIF"), nif, *copia);
        // The group already has an entry under this key, so it is removed before the copy takes
        // its place.
        grupo.Remove(kPerceptor);
        grupo.Add(vb::Variant(copia), kPerceptor);
    }
    return grupo;
}

// The collection is emptied in place, so the caller's references go on pointing to the same
// certificate.
bool ClsM6RK::booNUEVO(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("NUEVO Modelo 6RK"), g_.strTituloAplicacion);
    t.step([&] {
        while (p_Datos.Count() > 0) p_Datos.Remove(1);
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g_.goGestorObjetos->booCrearObjeto(kM6RK, p_Datos);
    });
    return t.ok();
}

// The order matters: the year is written before the records are gathered, because
// booRecuperardatos6RK reads it from the certificate, and the stored row is read last, after the
// sums. A null p_Datos is reported by the trap and answered with False.
bool ClsM6RK::booBAS_MEM(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor,
                         const vb::CollectionRef& p_Perceptor, qint32 p_lngEjercicio) {
    vb::Trap t(QStringLiteral("(Perceptor) BAS->MEM"), g_.strTituloAplicacion);
    bool ok = true;
    t.step([&] {
        if (!p_Datos) throw vb::Error(vb::errObjectRequired);
        // A failure here does not stop the computation, but it keeps the stored row from being
        // read further down.
        if (!booNUEVO(*p_Datos)) ok = false;
        vb::Collection grupo = Grupo({{kM6RK, p_Datos}, {kRetenedor, p_Retenedor}, {kPerceptor, p_Perceptor}});
        model::Asignar(g_, kM6RK, QStringLiteral("EJERCICIO"), p_lngEjercicio, *p_Datos);
        // When gathering fails no sums are made. Entries already collected are still cleared,
        // because VaciarBloques runs outside this step.
        if (!booRecuperardatos6RK(grupo)) {
            ok = false;
            return;
        }
        for (const auto& e : colBloques_->entries()) {
            auto bloque = e.value.asObjectOf<ClsBloque6RK>();
            // A failing block does not hold back the others, so the certificate may be partly
            // filled when the answer is False.
            if (!bloque->booObtenerDatos6RK(grupo)) ok = false;
            while (bloque->Registros->Count() > 0) bloque->Registros->Remove(1);
        }
        if (!ok) return;
        // The stored row: the user-maintained fields and the row's key.
        vb::Collection clave = GrupoClave(grupo);
        if (!g_.goGestorConexSQL || !g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        if (!TDQ73_MAIN::booRecuperarDatosConexion(g_, kConexion, clave, *g_.goGestorConexSQL, *g_.goGestorObjetos))
            ok = false;
    });
    // Nothing of this certificate is carried into the next one.
    VaciarBloques();
    return ok && t.ok();
}

// Reads the payee's records and hands the blocks those that belong to this certificate's year. It
// only fills the Registros of the blocks; the certificate's amounts are left for
// booObtenerDatos6RK.
bool ClsM6RK::booRecuperardatos6RK(vb::Collection& p_Datos) {
    vb::Trap t(kColecciones + QStringLiteral(" booRecuperardatos6RK"), g_.strTituloAplicacion);
    bool ok = true;
    t.step([&] {
        const vb::CollectionRef retenedor = p_Datos.Item(kRetenedor).asCollection();
        const vb::Collection& perceptor = Objeto(p_Datos, kPerceptor);
        const vb::Collection& m6rk = Objeto(p_Datos, kM6RK);
        if (!retenedor) throw vb::Error(vb::errObjectRequired);
        const QString nifRet = strPropiedad(g_, kRetenedor, QStringLiteral("NIF"), *retenedor);
        const QString nifPer = strNifClave(g_, perceptor);
        const QString codRep = strPropiedad(g_, kPerceptor, QStringLiteral("COD_REP"), perceptor);

        vb::Collection filas;
        if (!Usuario(g_).booRecuperarDatosSQL(
                QStringLiteral("SELECT NIF_RET, NIF, COD_REP, COD_PER FROM PERCEPTOR"
                               " WHERE NIF_RET = ? AND NIF = ? AND COD_REP = ? ORDER BY COD_PER"),
                {nifRet, nifPer, codRep}, filas, false)) {
            ok = false;
            return;
        }
        // The years that have a certificate of their own. They are needed before the loop to tell
        // which earlier records the 2011 certificate must take in.
        vb::Collection ejercicios;
        if (!booObtenerEjerciciosII(nifRet, nifPer, codRep, ejercicios)) {
            ok = false;
            return;
        }
        const qint32 ejercicio = lngPropiedad(g_, kM6RK, QStringLiteral("EJERCICIO"), m6rk);
        clsPerceptor perceptores(g_);
        for (int i = 1; i <= filas.Count(); ++i) {
            // A step of its own for each record: one that fails, for instance on a code too large
            // for lngValor, is reported and the loop goes on.
            t.step([&] {
                // Columns are counted from 1, so 4 is COD_PER in the SELECT above.
                const qint32 codPer = lngValor(filas.Sub(i)->Text(4));
                auto registro = vb::Collection::create();
                // A record that does not load is still offered to the blocks.
                if (!perceptores.booBAS_MEM(registro, retenedor, nifPer, codRep, codPer, true)) ok = false;
                const vb::Collection grupo = Grupo({{kPerceptor, registro}});
                qint32 devengo = lngPropiedad(g_, kPerceptor, QStringLiteral("EJ_DEVENGO"), *registro);
                // Only the local value changes. The record keeps its 0, which the blocks' year
                // test accepts as the certificate's year.
                if (devengo == 0) devengo = kEjercicio;
                // With own certificates for 2011 and 2009, a 2009 record goes to the 2009
                // certificate only. A 2008 record, having none, goes to the 2011 one, where
                // ClsAtrasos can take it as arrears. A certificate of any other year takes just
                // its own records.
                const bool pertenece =
                    ejercicio == kEjercicio
                        ? devengo == kEjercicio ||
                              !ZNG_COL::booExisteClave(QStringLiteral("K_") + QString::number(devengo), ejercicios)
                        : devengo == ejercicio;
                if (!pertenece) return;
                for (const auto& e : colBloques_->entries())
                    if (!e.value.asObjectOf<ClsBloque6RK>()->booAñadirRegistro(grupo, ejercicio)) ok = false;
            });
        }
    });
    return ok && t.ok();
}

// Lists the years that get their own certificate: 2011 in every case, and each other year with a
// record whose GAS_SEG_SOC is not zero. Rows (2009, 120), (2008, 0) and (0, 50) give 2011 and
// 2009, since year 0 counts as 2011.
bool ClsM6RK::booObtenerEjerciciosII(const QString& p_strNifRetenedor, const QString& p_strNifPerceptor,
                                     const QString& p_strCodRep, vb::Collection& p_colEjercicios) {
    vb::Trap t(QStringLiteral("booObtenerEjerDevengo"), g_.strTituloAplicacion);
    bool ok = true;
    t.step([&] {
        AgregarEjercicio(kEjercicio, p_colEjercicios);
        vb::Collection filas;
        if (!Usuario(g_).booRecuperarDatosSQL(
                QStringLiteral("SELECT EJ_DEVENGO , GAS_SEG_SOC FROM PERCEPTOR"
                               " WHERE NIF_RET = ? AND NIF = ? AND COD_REP = ? ORDER BY COD_PER"),
                {p_strNifRetenedor, p_strNifPerceptor, p_strCodRep}, filas, false)) {
            ok = false;
            return;
        }
        for (int i = 1; i <= filas.Count(); ++i) {
            const vb::Collection& fila = *filas.Sub(i);
            const vb::Currency gastos = ZNG_FOR::curBAS_VAL(fila.Text(2), QStringLiteral("E"));
            const qint32 devengo = lngValor(fila.Text(1));
            if (!gastos.isZero()) AgregarEjercicio(devengo, p_colEjercicios);
        }
    });
    return ok && t.ok();
}

// Adds a year once, under a key such as "K_2009"; booRecuperardatos6RK builds the same key for its
// lookup, so both must change together. A vb::Error is dropped here without a box.
void ClsM6RK::AgregarEjercicio(qint32 p_lngEjercicio, vb::Collection& p_colEjercicios) {
    try {
        const qint32 ejercicio = p_lngEjercicio == 0 ? kEjercicio : p_lngEjercicio;
        const QString clave = QStringLiteral("K_") + QString::number(ejercicio);
        if (!p_colEjercicios.Contains(clave)) p_colEjercicios.Add(ejercicio, clave);
    } catch (const vb::Error&) {
    }
}

// Finds the record code for a payee. If any of the three key parts is blank, no query is made and
// the answer is True with code 0; if no row matches, it is False with code 0. With several codes,
// the first row delivered is taken.
bool ClsM6RK::booCodPer(const QString& p_strNifRetenedor, const QString& p_strNifPerceptor, const QString& p_strCodRep,
                        qint32& p_lngCodPer) {
    vb::Trap t(kColecciones + QStringLiteral(":booCodPer"), g_.strTituloAplicacion);
    bool ok = true;
    t.step([&] {
        p_lngCodPer = 0;
        const QString nifRet = p_strNifRetenedor.trimmed(), nifPer = p_strNifPerceptor.trimmed(),
                      codRep = p_strCodRep.trimmed();
        if (nifRet.isEmpty() || nifPer.isEmpty() || codRep.isEmpty()) return;
        vb::Collection filas;
        if (!Usuario(g_).booRecuperarDatosSQL(QStringLiteral("SELECT DISTINCT COD_PER FROM PERCEPTOR"
                                                             " WHERE NIF_RET = ? AND NIF = ? AND COD_REP = ?"),
                                              {nifRet, nifPer, codRep}, filas, false)) {
            ok = false;
            return;
        }
        if (filas.Count() == 0) {
            ok = false;
            return;
        }
        p_lngCodPer = lngValor(filas.Sub(1)->Text(1));
    });
    return ok && t.ok();
}

// Loads the withholder and the payee, computes the certificate and returns the three objects in
// p_Declaraciones under their names. Without the withholder it stops, leaving p_Declaraciones
// empty. A payee that fails to load makes the answer False but the certificate is still built. The
// answer of booBAS_MEM does not enter into this method's own.
bool ClsM6RK::booCalcularDeclaraciones6RK(const QString& p_strNifRetenedor, const QString& p_strNifPerceptor,
                                          const QString& p_strCodRep, qint32 p_lnCodPer, qint32 p_lngEjercicio,
                                          vb::Collection& p_Declaraciones) {
    vb::Trap t(kColecciones + QStringLiteral(":booCalcular6RK"), g_.strTituloAplicacion);
    bool ok = true;
    t.step([&] {
        while (p_Declaraciones.Count() > 0) p_Declaraciones.Remove(1);
        auto retenedor = vb::Collection::create();
        if (!clsRetenedor(g_).booBAS_MEM(retenedor, p_strNifRetenedor)) {
            ok = false;
            return;
        }
        auto perceptor = vb::Collection::create();
        if (!clsPerceptor(g_).booBAS_MEM(perceptor, retenedor, p_strNifPerceptor, p_strCodRep, p_lnCodPer, true))
            ok = false;
        // A certificate without a stored row is computed all the same.
        auto m6rk = vb::Collection::create();
        booBAS_MEM(m6rk, retenedor, perceptor, p_lngEjercicio);
        p_Declaraciones.Add(vb::Variant(m6rk), kM6RK);
        p_Declaraciones.Add(vb::Variant(retenedor), kRetenedor);
        p_Declaraciones.Add(vb::Variant(perceptor), kPerceptor);
    });
    return ok && t.ok();
}

// Derives the three M6RK_RAI_n fields as M6RK_RI_n less M6RK_CNI_n, never below zero: 500 less 80
// gives 420, 50 less 80 gives 0. It must run again whenever one of the source fields changes.
void ClsM6RK::Calcular(vb::Collection& p_M6RK) {
    vb::Trap t(kColecciones + QStringLiteral(":booCalcular"), g_.strTituloAplicacion);
    t.step([&] {
        vb::Collection& m6rk = Objeto(p_M6RK, kM6RK);
        for (int n = 1; n <= 3; ++n) {
            const QString sufijo = QString::number(n);
            const vb::Currency rai = curPropiedad(g_, kM6RK, QStringLiteral("M6RK_RI_") + sufijo, m6rk) -
                                     curPropiedad(g_, kM6RK, QStringLiteral("M6RK_CNI_") + sufijo, m6rk);
            model::Asignar(g_, kM6RK, QStringLiteral("M6RK_RAI_") + sufijo, rai.isNegative() ? vb::Currency() : rai,
                           m6rk);
        }
    });
}

// Writes the certificate as a new row or over the existing one, depending on p_booAlta. The group
// comes from GrupoClave, so the row is stored under the same key that booBAS_MEM uses to read it.
bool ClsM6RK::booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("(Modelo 6RK) MEM->BAS"), g_.strTituloAplicacion);
    bool grabado = false;
    t.step([&] {
        const vb::Collection grupo = GrupoClave(p_Datos);
        Sentencias s;
        // Returning early leaves grabado False, so a statement that could not be generated is
        // answered as not stored.
        if (!booGenerarSQL(g_, p_booAlta ? ClaseSQL::Insert : ClaseSQL::Update, kConexion, grupo, s)) return;
        // The certificate is one row: anything but one statement is refused.
        if (s.size() != 1) return;
        if (booEjecutar(g_, s[0], true, false)) {
            grabado = true;
            return;
        }
        // A duplicate key gets its own message in the user's language. For other failures this
        // method adds no box and just answers False.
        if (booClaveDuplicada(g_))
            ui::msgBox(TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("CLS"), 8, p_strIdioma),
                       ui::Icon::Information, ui::Buttons::Ok, strTituloOrganismo(), g_.strTituloAplicacion);
    });
    return grabado && t.ok();
}

// True only when the rules find no error. Otherwise the first error of the list is shown and
// p_strProp is passed along to that call; for a valid certificate p_strProp is left as it was.
bool ClsM6RK::booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("(Modelo 6RK) Validar"), g_.strTituloAplicacion);
    bool valido = false;
    t.step([&] {
        if (!g_.goGestorErrores || !g_.goGestorValidaciones) throw vb::Error(vb::errObjectRequired);
        const vb::Collection& m6rk = Objeto(p_Datos, kM6RK);
        // A new list for each check, so errors of an earlier certificate cannot appear in this
        // one. Without a list nothing can be checked and the answer is False.
        messages::clsListaErroresRef lista = g_.goGestorErrores->objCrearListaErrores();
        if (!lista) return;
        if (g_.goGestorValidaciones->booValidarM6RK(m6rk, p_strIdioma, *lista)) {
            valido = true;
            return;
        }
        TDQ73_MAIN::MostrarPrimerError(g_, *lista, p_strIdioma, strTituloOrganismo(), p_strProp);
    });
    return valido && t.ok();
}

}  // namespace model
