/*
 * Loads the rules database into the record engine, the type list and the message table, and then
 * answers questions about single records for the viewer window. The settings must be filled in
 * before booInicializar, which checks them, and it must succeed before Mostrar is called. The
 * window works through this object's lookups and its shared record engine. Errors in the trapped
 * record lookups come back as false or empty text.
 */
#include "clsVisor.h"

#include "F_PANTALLA_VISOR.h"
#include "ZNG_FIC.h"
#include "ui/EsperaVentana.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QPointer>

namespace viewer {

clsVisor::clsVisor()
    : GesFicheros(std::make_shared<records::clsProcesadorFicheros>()),
      objGesTipos(std::make_shared<ClsGestorTipos>()),
      objGesMsg(std::make_shared<printengine::clsGesMSG>()) {}

clsVisor::~clsVisor() = default;

bool clsVisor::booComprobarConfiguracion() {
    // One mask is enough; only two blank ones are refused.
    if (strMascaraFicDisquete.trimmed().isEmpty() && strMascaraFicInternet.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Debe consignar al menos una de las máscaras."), ui::Icon::Information,
                   ui::Buttons::Ok, QStringLiteral("ZNV"));
        return false;
    }
    if (!ZNG_FIC::booExisteFichero(strBDL)) {
        ui::msgBox(QStringLiteral("Falta (o no existe) la base de datos de lectura.'") + strBDL + QStringLiteral("'"),
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("ZNV"));
        return false;
    }
    return true;
}

bool clsVisor::booInicializar() {
    vb::Trap t(QString{});
    if (!booComprobarConfiguracion()) return false;
    std::shared_ptr<jet::Database> bd;
    if (!t.step([&] { bd = jet::Database::open(strBDL.trimmed(), false, true); }) || !bd) return false;
    objGesMsg->setStrIdioma(strIdioma);
    // The table name follows strNombre: "VISOR" reads from "VISOR_MENSAJES".
    objGesMsg->setStrTabla(strNombre + QStringLiteral("_MENSAJES"));
    objGesMsg->setStrCampoCodigo(QStringLiteral("TAG"));
    bool ok = objGesMsg->booCargar(*bd);
    // Each load runs only if the one before it succeeded.
    ok = ok && GesFicheros->booFormatos_Cargar(*bd, strTablaFormatoEntrada);
    if (ok) {
        objGesTipos->strIdioma = strIdioma;
        objGesTipos->strNombre = strNombre;
        ok = objGesTipos->booCargar(*bd);
    }
    // The database is closed after a failed load as well, and an error while closing does not
    // change the result.
    t.silent([&] { bd->close(); });
    return ok;
}

void clsVisor::Mostrar() {
    vb::Trap t;
    t.silent([&] {
        // The window deletes itself on closing, so it is held by a QPointer, which turns null at
        // that moment. The wait ends either then or when booActivo goes false, and a window that
        // still exists is then deleted. Waiting here also keeps the caller from going on while the
        // window still uses this object.
        const QPointer<F_PANTALLA_VISOR> ventana = new F_PANTALLA_VISOR(this);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->show();
        ui::EsperarVentana(ventana, [&] { return ventana && ventana->booActivo; });
        if (ventana) ventana->deleteLater();
    });
}

bool clsVisor::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Col) {
    bool ok = false;
    vb::Trap t(QStringLiteral("Campo Valor COl"));
    t.step([&] { ok = GesFicheros->booFTO_CamposValoresCOL(p_strRegistro, p_Col, QString()); });
    return ok;
}

QString clsVisor::strObtenerCampoContenido(const QString& p_strTipo) {
    return objGesTipos->strObtenerCampoContenido(p_strTipo);
}

QString clsVisor::strObtenerDescripcion(const QString& p_strTipo) { return objGesTipos->strObtenerDescripcion(p_strTipo); }

QString clsVisor::strObtenerTipoPadre(const QString& p_strTipo) { return objGesTipos->strObtenerTipoPadre(p_strTipo); }

bool clsVisor::booExclusivoColectivas(const QString& p_strTipo) {
    const auto& tipos = objGesTipos->colTipos;
    // A type that is not in the list answers false; the test comes first so that Item is asked
    // only for a key that exists.
    if (!tipos || !tipos->Contains(p_strTipo)) return false;
    const auto tipo = tipos->Item(p_strTipo).asObjectOf<ClsTipo>();
    return tipo && tipo->booExclusivoColectivas;
}

// Finds the type of a record in two tries: as it stands, then as the unknown type. A record the
// engine recognises but whose type is not in the viewer's list gives empty text, without the
// second try.
QString clsVisor::strObtenerFormato(const QString& p_strReg) {
    QString resultado;
    vb::Trap t(QString{});
    t.step([&] {
        auto errores = vb::Collection::create();
        QString formato;
        if (GesFicheros->booVerificarRegistro_Extendida(p_strReg, *errores, formato)) {
            const auto& tipos = objGesTipos->colTipos;
            for (int i = 1; tipos && i <= tipos->Count(); ++i) {
                const auto tipo = tipos->Item(i).asObjectOf<ClsTipo>();
                if (tipo && tipo->strTipo == formato) {
                    resultado = formato;
                    break;
                }
            }
            return;
        }
        if (strFormatoDesconocido.trimmed().isEmpty()) {
            resultado = strFormatoDesconocido;
            return;
        }
        QString copia = p_strReg;
        // The second try changes the first character alone, and in a copy: with "9" as the unknown
        // type, "5ABC" is checked as "9ABC". The blank test above guarantees that at(0) exists.
        if (!copia.isEmpty()) copia[0] = strFormatoDesconocido.at(0);
        QString desconocido = strFormatoDesconocido;
        // A new collection keeps the errors of the first try out of the second.
        errores = vb::Collection::create();
        resultado = GesFicheros->booVerificarRegistro_Extendida(copia, *errores, desconocido) ? strFormatoDesconocido
                                                                                              : QString();
    });
    return t.ok() ? resultado : QString();
}

// Empty text can mean a failed extraction as well as an empty field; callers cannot tell them
// apart.
QString clsVisor::strObtenerValorCampo(const QString& p_strReg, const QString& p_strCampo) {
    QString valor;
    vb::Trap t(QString{});
    if (!t.step([&] { valor = GesFicheros->strFTO_ExtraerCampo(p_strReg, p_strCampo, QString(), 0, QString()); }))
        return QString();
    return valor;
}

}  // namespace viewer
