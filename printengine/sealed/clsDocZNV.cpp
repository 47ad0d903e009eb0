#include "clsDocZNV.h"

#include "bibliotecas/B_DOCZNV.h"
#include "IServicioHost.h"
#include "clsB64.h"
#include "clsFicIMP.h"
#include "clsGesDocZNV.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/Internos.h"
#include "zng/ZNG_FIC.h"

#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Error.h"

namespace printengine {

namespace {
using B_FUN_IMAGEN::AgregarErrorLog;
using B_FUN_IMAGEN::AgregarInfoLog;

// The properties of a record's content; null when it does not parse (a
// property named twice).
vb::CollectionRef propiedades(const QString& resto) {
    try {
        return B_FUN_IMAGEN::colObtenerValoresRegistro(resto);
    } catch (const vb::Error&) {
        return nullptr;
    }
}
}  // namespace

clsDocZNV::clsDocZNV() = default;

bool clsDocZNV::booExisteElemento(const vb::Collection& col, const QString& clave) {
    try {
        return col.Contains(clave.trimmed().toUpper());
    } catch (const vb::Error&) {
        return false;
    }
}

QString clsDocZNV::strVariableInternet(const QString& p_strNombre) const {
    const QString n = p_strNombre.trimmed().toUpper();
    QString valor;
    try {
        if (colVariablesInternet_ && colVariablesInternet_->Contains(n))
            valor = colVariablesInternet_->Sub(n)->Text(QStringLiteral("VALOR"));
    } catch (const vb::Error&) {
        valor.clear();
    }
    if (n == QStringLiteral("VERSION") && valor.isEmpty()) valor = QStringLiteral("V0100");
    return valor;
}

QString clsDocZNV::strValorCabecera(const QString& nombre) const {
    try {
        if (colPropiedades_ && colPropiedades_->Contains(nombre))
            return colPropiedades_->Sub(nombre)->Text(QStringLiteral("VALOR")).trimmed().toUpper();
    } catch (const vb::Error&) {
    }
    return QString();
}

QString clsDocZNV::strCodigoDocumento() const { return strValorCabecera(QStringLiteral("CODIGO_APLICACION")); }
QString clsDocZNV::strVersionDocumento() const { return strValorCabecera(QStringLiteral("VERSION_APLICACION")); }

QString clsDocZNV::strTextoCopiaNoValida() const {
    if (strVariableInternet(QStringLiteral("BORRADOR")).trimmed().toUpper() != QStringLiteral("S")) return QString();
    return strVariableInternet(QStringLiteral("IDIOMA")) == QStringLiteral("E")
               ? QStringLiteral("Paperan Aurkezteko Kopia Baliogaea")
               : QStringLiteral("Copia no válida para presentación en papel");
}

void clsDocZNV::AgregarCampo(vb::Collection& colCampos, const QString& tipo, qint32 x, qint32 y,
                             const QString& valor) {
    try {
        vb::CollectionRef campo = B_FUN_IMAGEN::colPropiedadesRegistroCAM();
        B_FUN_IMAGEN::strPropiedadObjeto(*campo, QStringLiteral("TIPO"), tipo);
        B_FUN_IMAGEN::strPropiedadObjeto(*campo, QStringLiteral("PX"), QString::number(x));
        B_FUN_IMAGEN::strPropiedadObjeto(*campo, QStringLiteral("PY"), QString::number(y));
        B_FUN_IMAGEN::strPropiedadObjeto(*campo, QStringLiteral("VALOR"), valor);
        colCampos.Add(campo);
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("AgregarCampo"));
    }
}

bool clsDocZNV::booAgregarRegistroImpresion(const QString& p_strRegistro) {
    QString tipo, resto;
    if (!B_FUN_IMAGEN::booDescomponerRegistroImpresion(p_strRegistro, tipo, resto)) return false;
    // A record is one line of the container: one holding a line break would
    // come back as two.
    if (p_strRegistro.contains(u'\r') || p_strRegistro.contains(u'\n')) return false;
    try {
        colRegistros_->Add(p_strRegistro);
        if (tipo == QStringLiteral("DOC")) {
            if (vb::CollectionRef props = propiedades(resto)) colPropiedades_ = props;
        } else if (tipo == QStringLiteral("PAG")) {
            vb::CollectionRef pagina = B_FUN_IMAGEN::colNuevaPagina();
            pagina->Remove(QStringLiteral("PROPIEDADES"));
            if (vb::CollectionRef props = propiedades(resto)) {
                if (props->Contains(QStringLiteral("PREIMPRESO_WMF"))) {
                    vb::CollectionRef e = props->Sub(QStringLiteral("PREIMPRESO_WMF"));
                    const QString nombre = ZNG_FIC::strExtraerNombreFichero(e->Text(QStringLiteral("VALOR")));
                    e->Item(QStringLiteral("VALOR")) = nombre;
                }
                pagina->Add(props, QStringLiteral("PROPIEDADES"));
                if (strVariableInternet(QStringLiteral("BORRADOR")) == QStringLiteral("S")) {
                    vb::CollectionRef campos = pagina->Sub(QStringLiteral("CAMPOS"));
                    AgregarCampo(*campos, QStringLiteral("TXT"), 10, 10, strTextoCopiaNoValida());
                    AgregarCampo(*campos, QStringLiteral("MBO"), 3000, 14400, strTextoCopiaNoValida());
                }
            }
            colPaginas_->Add(pagina);
        } else if (tipo == QStringLiteral("CAM")) {
            if (colPaginas_->Count() == 0) return true;
            if (vb::CollectionRef props = propiedades(resto))
                colPaginas_->Sub(colPaginas_->Count())->Sub(QStringLiteral("CAMPOS"))->Add(props);
        }
        return true;
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("booAgregarRegistroImpresion"));
        return false;
    }
}

bool clsDocZNV::booGenerarFicheroRIM(QString& p_strFichero, vb::CollectionRef& p_colInforme) {
    const QString origen = QStringLiteral("booGenerarFicheroRIM");
    try {
        const bool temporal = p_strFichero.trimmed().isEmpty();
        if (temporal) {
            p_strFichero = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNV"));
            if (p_strFichero.isEmpty()) throw vb::Error(vb::errPathFileAccess);
        }
        // Whole or not at all; a temporary file of the run need not wait for the disk.
        platform::SaveFile f(platform::nativeTargetPath(p_strFichero), p_strFichero);
        f.setEsperarDisco(!temporal);
        if (!f.open(QIODevice::WriteOnly)) throw f.errFallo();
        for (const auto& e : colRegistros_->entries()) {
            const QByteArray b = internos::lineaCp1252(e.value.toStr());
            if (f.write(b) != b.size()) throw f.errFallo();
        }
        if (!f.commit()) throw f.errFallo();
        return true;
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, p_colInforme, true);
        return false;
    }
}

vb::CollectionRef clsDocZNV::colPreimpresosWMF(const QString& p_strBiblioteca) {
    auto resultado = vb::Collection::create();
    bool ok = true;
    try {
        const vb::Collection sinCabecera;
        for (const auto& e : colPaginas_->entries()) {
            vb::CollectionRef pagina = e.value.asCollection();
            QString codigo;
            if (pagina->Contains(QStringLiteral("PROPIEDADES"))) {
                vb::CollectionRef props = pagina->Sub(QStringLiteral("PROPIEDADES"));
                if (props->Contains(QStringLiteral("COD_PAGINA")))
                    codigo = props->Sub(QStringLiteral("COD_PAGINA"))->Text(QStringLiteral("VALOR")).trimmed().toUpper();
            }
            if (booExisteElemento(*resultado, codigo) && !codigo.isEmpty()) continue;
            const QString ruta = B_DOCZNV::strRutaPreimpreso(
                p_strBiblioteca, colPropiedades_ ? *colPropiedades_ : sinCabecera, *pagina);
            if (ruta.isEmpty() || !ZNG_FIC::booExisteFichero(ruta)) {
                internos::caja(QStringLiteral("No se pudo recuperar el preimpreso de la página '") + codigo +
                               QStringLiteral("'."));
                ok = false;
                continue;
            }
            auto entrada = vb::Collection::create();
            entrada->Add(ruta, QStringLiteral("FICHERO"));
            entrada->Add(codigo, QStringLiteral("CODIGO"));
            resultado->Add(entrada, codigo);
        }
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("colPreimpresosWMF"));
        ok = false;
    }
    return ok ? resultado : nullptr;
}

bool clsDocZNV::booGuardar(const QString& p_strFichero, clsGesDocZNV& p_objGesDoc) {
    const QString origen = QStringLiteral("booGuardar");
    vb::CollectionRef log = vb::Collection::create();
    QString contenedor, registros, codificado;
    bool ok = true;
    try {
        contenedor = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZN3"));
        if (contenedor.isEmpty()) throw vb::Error(vb::errPathFileAccess);
        if (!booGenerarFicheroRIM(registros, log)) ok = false;
        vb::CollectionRef preimpresos;
        if (ok) {
            preimpresos = colPreimpresosWMF(p_objGesDoc.strBiblioteca());
            if (!preimpresos) {
                AgregarErrorLog(QStringLiteral("Error al obtener los preimpresos"), origen, log, false);
                ok = false;
            }
        }
        if (ok) {
            clsFicIMP contenedorIMP;
            if (!p_objGesDoc.objDTB()) throw vb::Error(vb::errObjectRequired);
            if (!contenedorIMP.booCargarFormato(*p_objGesDoc.objDTB(), log, QStringLiteral("FORMATO_ZNV")) ||
                !contenedorIMP.booGenerarFichero(registros, lngNumRegsRIM(), preimpresos, colVariablesInternet_,
                                                 contenedor, log))
                ok = false;
        }
        if (ok) {
            AgregarInfoLog(QStringLiteral("Codificación Base 64"), origen, log);
            codificado = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZN4"));
            clsB64 b64;
            if (!b64.booInicializarModoCorvan()) {
                AgregarErrorLog(QStringLiteral("Error al inicializar"), origen, log, false);
                ok = false;
            } else if (codificado.isEmpty() || !b64.booCodificarFichero(contenedor, codificado, true)) {
                AgregarErrorLog(QStringLiteral("Error al codificar B64"), origen, log, false);
                ok = false;
            }
        }
        if (ok) {
            AgregarInfoLog(QStringLiteral("Compresion"), origen, log);
            vb::Collection parametros;
            parametros.Add(codificado, QStringLiteral("FICHERO"));
            parametros.Add(p_strFichero, QStringLiteral("FIC_ZIP"));
            std::shared_ptr<IServicioHost> servicio = p_objGesDoc.objInterfaz();
            if (!servicio ||
                !servicio->booEjecutarServicio(QStringLiteral("ZIP"), QStringLiteral("COMPRIMIR"), parametros, log)) {
                AgregarErrorLog(QStringLiteral("Error al comprimir"), origen, log, false);
                ok = false;
            }
        }
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, log, false);
        ok = false;
    }
    for (const QString& f : {registros, contenedor, codificado})
        if (!f.isEmpty()) ZNG_FIC::booBorrarFichero(f);
    B_FUN_IMAGEN::GuardarLog(log, QStringLiteral("ZNV-SAVE"));
    return ok;
}

}  // namespace printengine
