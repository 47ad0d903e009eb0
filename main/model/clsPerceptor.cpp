#include "clsPerceptor.h"

#include "Comun.h"
#include "TDQ73_MAIN.h"
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "ui/CajasMostradas.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <optional>

namespace model {

namespace {
const QString kPerceptor = QStringLiteral("PERCEPTOR");
const QString kRetenedor = QStringLiteral("RETENEDOR");
const QString kRegPerceptor = QStringLiteral("REG_PERCEPTOR");
const QString kOtros = QStringLiteral("OTROS");
const QString kConexPerceptor = QStringLiteral("DATOS_PERCEPTOR");
const QString kConexPersona = QStringLiteral("DATOS_PERSONA_PERCEPTOR");

// The first value of the first row of a bound query on the user database;
// "" when the query failed or gave no row.
QString strPrimerValor(const Globales& g, const QString& sql, const jet::Params& params) {
    vb::Collection filas;
    if (!g.goBDEscritura->booRecuperarDatosSQL(sql, params, filas, false) || filas.Count() == 0) return QString();
    return filas.Sub(1)->Text(1);
}

// Whether a value is one whose equality says that it reads the same: empty,
// null, a whole number, an amount, a text or a logical. Dates (equal at other
// offsets), binary fractions (0 and -0) and objects (changed in place) are not.
bool valorLlano(const vb::Variant& v) {
    switch (v.vt()) {
    case vb::vbEmpty:
    case vb::vbNull:
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbCurrency:
    case vb::vbString:
    case vb::vbBoolean: return true;
    default: return false;
    }
}

// Whether an object holds the entries kept: the same keys in the same order,
// each with a plain value of the same type and value.
bool mismasEntradas(const std::vector<vb::Collection::Entry>& p_Guardadas, const vb::Collection& p_Objeto) {
    const std::vector<vb::Collection::Entry>& actuales = p_Objeto.entries();
    if (actuales.size() != p_Guardadas.size()) return false;
    for (size_t i = 0; i < actuales.size(); ++i) {
        const vb::Collection::Entry& a = actuales[i];
        const vb::Collection::Entry& b = p_Guardadas[i];
        if (a.key != b.key || a.value.vt() != b.value.vt() || !valorLlano(a.value) || !(a.value == b.value))
            return false;
    }
    return true;
}
}  // namespace

clsPerceptor::Memoria::Memoria(clsPerceptor& p_Perceptor) : perceptor_(p_Perceptor) {
    perceptor_.guardados_ = std::make_unique<Guardados>();
}

clsPerceptor::Memoria::~Memoria() { perceptor_.guardados_.reset(); }

void clsPerceptor::AgregarValoresFIC(const vb::Collection& p_Objeto, const QString& p_strObjeto,
                                     ValoresGuardados* p_Guardados, vb::Collection& p_Valores) {
    objects::clsgestorObjetos& objetos = *g_.goGestorObjetos;
    if (p_Guardados && p_Guardados->hechos && mismasEntradas(p_Guardados->objeto, p_Objeto)) {
        // Added as the working-out adds them; a key already present raises
        // there, so the working-out is left to say so.
        bool libres = true;
        for (const vb::Collection::Entry& e : p_Guardados->valores)
            if (p_Valores.IndexOfHashed(e.key, e.hash) > 0) libres = false;
        if (libres) {
            for (const vb::Collection::Entry& e : p_Guardados->valores) p_Valores.AddHashed(e.value, e.key, e.hash);
            return;
        }
    }
    const int antes = p_Valores.Count();
    const quint64 cajas = ui::cajasMostradas();
    const bool ok = objetos.booObtenerMAC_FIC(p_Objeto, p_strObjeto, p_Valores, false);
    if (!p_Guardados) return;
    p_Guardados->hechos = false;
    if (!ok || ui::cajasMostradas() != cajas) return;
    for (const vb::Collection::Entry& e : p_Objeto.entries())
        if (!valorLlano(e.value)) return;
    p_Guardados->objeto = p_Objeto.entries();
    p_Guardados->valores.assign(p_Valores.entries().begin() + antes, p_Valores.entries().end());
    p_Guardados->hechos = true;
}

bool clsPerceptor::booNUEVO(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Perceptor NUEVO"));
    t.step([&] {
        while (p_Datos.Count() > 0) p_Datos.Remove(1);
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g_.goGestorObjetos->booCrearObjeto(kPerceptor, p_Datos);
    });
    return t.ok();
}

bool clsPerceptor::booBAS_MEM(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor,
                              const QString& p_strNif, const QString& p_strCodRep, qint32 p_lngCodPer,
                              bool p_booNifInterno) {
    vb::Trap t(QStringLiteral("(Perceptor) BAS->MEM"));
    bool encontrado = false;
    const QString nif = p_strNif.trimmed().toUpper();
    const QString codigo = p_strCodRep.trimmed();
    t.step([&] {
        if (!p_Datos || !p_Retenedor) throw vb::Error(vb::errObjectRequired);
        if (!booNUEVO(*p_Datos)) t.markFailed();
        vb::Collection grupo = Grupo({{kPerceptor, p_Datos}, {kRetenedor, p_Retenedor}});
        if (nif.isEmpty() || codigo < u"0" || p_lngCodPer < 1) {
            encontrado = true;
            return;
        }
        if (!Asignar(g_, kPerceptor, QStringLiteral("NIF"), nif, *p_Datos) ||
            !Asignar(g_, kPerceptor, QStringLiteral("COD_REP"), codigo, *p_Datos) ||
            !Asignar(g_, kPerceptor, QStringLiteral("COD_PER"), p_lngCodPer, *p_Datos))
            t.markFailed();
        // Both rows are read under one lock of the file, in one state of it.
        std::optional<jet::Database::ReadScope> lectura;
        if (g_.goBDEscritura) lectura.emplace(g_.goBDEscritura->Dtb());
        if (!TDQ73_MAIN::booRecuperarDatosConexion(g_, kConexPersona, grupo, *g_.goGestorConexSQL,
                                                   *g_.goGestorObjetos))
            return;
        encontrado = TDQ73_MAIN::booRecuperarDatosConexion(g_, kConexPerceptor, grupo, *g_.goGestorConexSQL,
                                                           *g_.goGestorObjetos);
    });
    t.step([&] {
        if (!p_Datos || !p_booNifInterno || !TDQ73_MAIN::booEsNifInterno(nif)) return;
        Asignar(g_, kPerceptor, QStringLiteral("NIF_INTERNO"), nif, *p_Datos);
        Asignar(g_, kPerceptor, QStringLiteral("NIF"), TDQ73_MAIN::strNifMostrado(nif), *p_Datos);
    });
    return encontrado && t.ok();
}

bool clsPerceptor::booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma,
                              bool p_booImportacion, bool p_booAñoAnterior) {
    vb::Trap t(QStringLiteral("(Perceptor) MEM->BAS"));
    bool grabado = false;
    t.step([&] {
        vb::Collection& perceptor = *p_Datos.Sub(kPerceptor);
        const vb::Collection& retenedor = *p_Datos.Sub(kRetenedor);
        // Codes are taken and the rows written in one transaction, so that
        // two saves never take the same COD_PER and a failed save leaves
        // nothing behind.
        jet::Transaction tx(BaseDatosUsuario(g_));

        QString codigo = strPropiedad(g_, kPerceptor, QStringLiteral("COD_REP"), perceptor);
        QString nif = strPropiedad(g_, kPerceptor, QStringLiteral("NIF"), perceptor);

        // 1. An existing payee is the stored row of its record code (unique
        //    over the table): its NIF and COD_REP are kept, whatever the
        //    screen made of them, so that a corrected name never moves it
        //    to another representative code.
        if (!p_booAlta) {
            const QString nifRet = strPropiedad(g_, kRetenedor, QStringLiteral("NIF"), retenedor);
            vb::Collection filas;
            if (g_.goBDEscritura->booRecuperarDatosSQL(
                    QStringLiteral("SELECT NIF, COD_REP FROM PERCEPTOR WHERE NIF_RET = ? AND COD_PER = ?"),
                    {vb::Variant(nifRet), vb::Variant(lngPropiedad(g_, kPerceptor, QStringLiteral("COD_PER"), perceptor))},
                    filas, false) &&
                filas.Count() > 0) {
                nif = filas.Sub(1)->Text(1);
                codigo = filas.Sub(1)->Text(2);
                if (!Asignar(g_, kPerceptor, QStringLiteral("COD_REP"), codigo, perceptor)) return;
            }
        } else if (codigo > u"0") {
            // The persons a representative stands for are numbered per withholder.
            const QString nifRet = strPropiedad(g_, kRetenedor, QStringLiteral("NIF"), retenedor);
            const QString nifRep = strPropiedad(g_, kPerceptor, QStringLiteral("NIF_REP"), perceptor);
            const QString nombre = TDQ73_MAIN::strFormatearNombre(
                strPropiedad(g_, kPerceptor, QStringLiteral("NOMBRE"), perceptor), nif);
            vb::Collection filas;
            const bool ok = g_.goBDEscritura->booRecuperarDatosSQL(
                QStringLiteral("SELECT PERCEPTOR.NIF, PERCEPTOR.COD_REP FROM PERCEPTOR INNER JOIN PERSONAS "
                               "ON PERSONAS.NIF = PERCEPTOR.NIF WHERE PERCEPTOR.NIF_RET = ? "
                               "AND PERCEPTOR.NIF_REP = ? AND PERSONAS.NOMBRE = ?"),
                {vb::Variant(nifRet), vb::Variant(nifRep), vb::Variant(nombre)}, filas, false);
            if (ok && filas.Count() > 0) {
                const vb::CollectionRef fila = filas.Sub(1);
                if (fila->Text(1).isEmpty()) {
                    ui::msgBox(QStringLiteral("Perceptor mal grabado"), ui::Icon::None, ui::Buttons::Ok,
                               std::nullopt, g_.strTituloAplicacion);
                    codigo = QStringLiteral("0");
                } else {
                    codigo = fila->Text(2);
                    nif = fila->Text(1);
                }
            } else {
                QString maximo;
                if (!lngMaxCodRepresentante(nifRet, nifRep, maximo)) return;
                codigo = QString::number(qint64(maximo.toDouble()) + 1);
            }
            if (!Asignar(g_, kPerceptor, QStringLiteral("COD_REP"), codigo, perceptor)) return;
        }

        // 2. The record code of a new payee.
        qint32 codigoNuevo = lngPropiedad(g_, kPerceptor, QStringLiteral("COD_PER"), perceptor);
        if (p_booAlta && !p_booImportacion && !p_booAñoAnterior) {
            const QString maximo =
                strPrimerValor(g_, QStringLiteral("SELECT MAX(COD_PER) FROM PERCEPTOR"), jet::Params{});
            // The first payee of an empty table keeps the new object's code,
            // never below 1 (codes below 1 are not loadable keys).
            codigoNuevo = maximo.isEmpty() ? qMax(codigoNuevo, 1) : qint32(maximo.toDouble()) + 1;
            if (!Asignar(g_, kPerceptor, QStringLiteral("COD_PER"), codigoNuevo, perceptor)) return;
        }

        // 3. The stored NIF.
        if (!p_booAlta) {
            const QString nifGuardado = nif.trimmed().toUpper().isEmpty()
                                            ? strPropiedad(g_, kPerceptor, QStringLiteral("NIF_INTERNO"), perceptor)
                                            : nif;
            if (!Asignar(g_, kPerceptor, QStringLiteral("NIF"), nifGuardado, perceptor)) return;
        } else if (nif.trimmed().isEmpty()) {
            if (!Asignar(g_, kPerceptor, QStringLiteral("NIF"), TDQ73_MAIN::strObtenerNifInterno(codigoNuevo),
                         perceptor))
                return;
        } else if (!Asignar(g_, kPerceptor, QStringLiteral("NIF"), nif, perceptor)) {
            return;
        }

        // 4. Every statement before anything runs: 0 person insert, 1 payee
        //    insert, 2 payee update, 3 person update.
        //    The group's values are read once per connection.
        Sentencias s;
        storage::ValoresConexion valoresPersona, valoresPerceptor;
        if (!booGenerarSQL(g_, ClaseSQL::Insert, kConexPersona, p_Datos, s, &valoresPersona) ||
            !booGenerarSQL(g_, ClaseSQL::Insert, kConexPerceptor, p_Datos, s, &valoresPerceptor) ||
            !booGenerarSQL(g_, ClaseSQL::Update, kConexPerceptor, p_Datos, s, &valoresPerceptor) ||
            !booGenerarSQL(g_, ClaseSQL::Update, kConexPersona, p_Datos, s, &valoresPersona))
            return;

        if (p_booAlta) {
            bool personaNueva = true;
            if (!booEjecutar(g_, s[0], true, false)) {
                if (!booClaveDuplicada(g_)) return;
                personaNueva = false;
            }
            if (!booEjecutar(g_, s[1], true, false)) {
                if (booClaveDuplicada(g_))
                    ui::msgBox(TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("CLS"), 2, p_strIdioma),
                               ui::Icon::Information, ui::Buttons::Ok, strTituloOrganismo());
                return;  // the transaction takes back a person row inserted above
            }
            if (!personaNueva && !booEjecutar(g_, s[3], true, true)) return;
        } else {
            // An update that matched no row has saved nothing.
            if (!booEjecutarFila(g_, s[2], true, false)) return;
            if (!booEjecutar(g_, s[3], true, true)) return;
        }
        tx.commit();
        grabado = true;
    });
    return grabado && t.ok();
}

bool clsPerceptor::booELIMINAR(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor,
                               const QString&) {
    vb::Trap t(QStringLiteral("(Perceptor) ELIMINAR"));
    bool borrado = false;
    t.step([&] {
        if (!p_Datos || !p_Retenedor) throw vb::Error(vb::errObjectRequired);
        vb::Collection grupo = Grupo({{kPerceptor, p_Datos}, {kRetenedor, p_Retenedor}});
        Sentencias s;
        if (!booGenerarSQL(g_, ClaseSQL::Delete, kConexPerceptor, grupo, s)) return;
        jet::Transaction tx(BaseDatosUsuario(g_));
        if (!booEjecutar(g_, s[0], true, true)) return;
        tx.commit();
        borrado = true;
    });
    return borrado && t.ok();
}

bool clsPerceptor::booCalcularRegPerceptor(const vb::Collection& p_Perceptor, vb::Collection& p_RegPerceptor) {
    vb::Trap t(QStringLiteral("Calcular Reg Perceptor"));
    t.step([&] {
        if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        if (!g_.goGestorObjetos->booCrearObjeto(kRegPerceptor, p_RegPerceptor)) t.markFailed();
        // Names of static text: the definitions find a name they have seen
        // by its text's place, without looking it up again.
        static const std::pair<QString, QString> copias[] = {
            {QStringLiteral("NIF_PER"), QStringLiteral("NIF")},
            {QStringLiteral("NIF_REP"), QStringLiteral("NIF_REP")},
            {QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")},
            {QStringLiteral("PROVINCIA_COD"), QStringLiteral("PROVINCIA_COD")}};
        for (const auto& [destino, origen] : copias) {
            const QString valor = strPropiedad(g_, kPerceptor, origen, p_Perceptor);
            if (!Asignar(g_, kRegPerceptor, destino, valor, p_RegPerceptor)) t.markFailed();
        }
    });
    return t.ok();
}

bool clsPerceptor::booObtenerRegistroPerceptor(const vb::Collection& p_Retenedor, const vb::Collection& p_Perceptor,
                                               const vb::Collection& p_Otros, vb::Collection& p_Registros) {
    vb::Trap t(QStringLiteral("(Perceptor) booObtener registro de Perceptor"));
    bool calculado = false, generado = false;
    vb::Collection registro;
    t.step([&] { calculado = booCalcularRegPerceptor(p_Perceptor, registro); });
    t.step([&] { generado = booGenerarRegistro(p_Retenedor, p_Perceptor, p_Otros, registro, p_Registros); });
    return calculado && generado && t.ok();
}

bool clsPerceptor::booGenerarRegistro(const vb::Collection& p_Retenedor, const vb::Collection& p_Perceptor,
                                      const vb::Collection& p_Otros, const vb::Collection& p_RegPerceptor,
                                      vb::Collection& p_Registros) {
    vb::Trap t(QStringLiteral("Generar registro"));
    t.step([&] {
        if (!g_.goGestorObjetos || !g_.goProcesadorFicheros) throw vb::Error(vb::errObjectRequired);
        objects::clsgestorObjetos& objetos = *g_.goGestorObjetos;
        if (guardados_ && guardados_->gestor != &objetos) {
            guardados_ = std::make_unique<Guardados>();
            guardados_->gestor = &objetos;
        }
        // Within a run the record's collection is emptied and filled again,
        // keeping its room; else one is made for the call. Either way there
        // is room for every object's values (at most one per property), so
        // that adding them moves none of those already in.
        vb::Collection propia;
        vb::Collection& valores = guardados_ ? guardados_->registro : propia;
        valores.Clear();
        valores.Reserve(p_Retenedor.Count() + p_Perceptor.Count() + p_Otros.Count() + p_RegPerceptor.Count());
        AgregarValoresFIC(p_Retenedor, kRetenedor, guardados_ ? &guardados_->retenedor : nullptr, valores);
        objetos.booObtenerMAC_FIC(p_Perceptor, kPerceptor, valores, false);
        AgregarValoresFIC(p_Otros, kOtros, guardados_ ? &guardados_->otros : nullptr, valores);
        objetos.booObtenerMAC_FIC(p_RegPerceptor, kRegPerceptor, valores, false);
        // The record's layout reads its values by counter, never by place:
        // the amounts are converted where they stand.
        TDQ73_MAIN::ConvertirImportesPorClave(valores, objetos, {kRetenedor, kPerceptor, kOtros});
        for (const QString& k : {kRetenedor, kPerceptor, kOtros, kRegPerceptor})
            TDQ73_MAIN::AgregarDatosDuplicados(valores, objetos, k);
        const QString registro = g_.goProcesadorFicheros->strMAC_FTO(QStringLiteral("2"), valores);
        valores.Clear();
        if (registro.isEmpty()) t.markFailed();  // the engine has said why
        p_Registros.Add(registro);
    });
    return t.ok();
}

bool clsPerceptor::booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("(Perceptor) Validar"));
    bool valido = false;
    t.step([&] {
        if (!g_.goGestorErrores || !g_.goGestorValidaciones) throw vb::Error(vb::errObjectRequired);
        messages::clsListaErroresRef lista = g_.goGestorErrores->objCrearListaErrores();
        if (!lista) throw vb::Error(91);
        valido = g_.goGestorValidaciones->booValidarPerceptor(*p_Datos.Sub(kPerceptor), *p_Datos.Sub(kRetenedor),
                                                              p_strIdioma, *lista, g_.intAppRevision);
        if (!valido) TDQ73_MAIN::MostrarPrimerError(g_, *lista, p_strIdioma, strTituloOrganismo(), p_strProp);
    });
    return valido && t.ok();
}

void clsPerceptor::Calcular(vb::Collection& p_Perceptor, const vb::Collection&) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] {
        if (strPropiedad(g_, kPerceptor, QStringLiteral("DISCAPACIDAD"), p_Perceptor).trimmed().isEmpty())
            Asignar(g_, kPerceptor, QStringLiteral("DISCAPACIDAD"), QStringLiteral("0"), p_Perceptor);
    });
}

bool clsPerceptor::lngMaxCodRepresentante(const QString& p_strNifRet, const QString& p_strNifRep,
                                          QString& p_strCodigo) {
    vb::Trap t(QStringLiteral("Funciones generales de colecciones") + QStringLiteral(":lngMaxCodRepresentante"));
    p_strCodigo.clear();
    t.step([&] {
        if (!g_.goBDEscritura) throw vb::Error(vb::errObjectRequired);
        vb::Collection filas;
        if (!g_.goBDEscritura->booRecuperarDatosSQL(
                QStringLiteral("SELECT MAX(VAL(COD_REP)) FROM PERCEPTOR WHERE NIF_RET = ? AND NIF_REP = ?"),
                {vb::Variant(p_strNifRet), vb::Variant(p_strNifRep)}, filas, false))
            return;
        const QString valor = filas.Count() > 0 ? filas.Sub(1)->Text(1) : QString();
        p_strCodigo = valor.isEmpty() ? QStringLiteral("0") : valor;
    });
    return t.ok();
}

}  // namespace model
