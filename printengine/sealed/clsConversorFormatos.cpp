#include "clsConversorFormatos.h"
#include "ZNG_STR.h"

#include "clsParserXML.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/Internos.h"
#include "printfile/clsCampoImpresion.h"
#include "zng/ZNG_COL.h"
#include "zng/ZNG_FIC.h"

#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Error.h"

#include <QDateTime>

namespace printengine {

namespace {

using B_FUN_IMAGEN::AgregarErrorLog;
using B_FUN_IMAGEN::strPropiedadObjeto;

void asegurarLog(vb::CollectionRef& log) {
    if (!log) log = vb::Collection::create();
}

// A whole number written in a definition file; "07" reads 7. Anything else is
// a type mismatch, as the legacy conversion failed on it.
qint32 lngEntero(const QString& texto) {
    bool ok = false;
    const qint32 n = texto.trimmed().toInt(&ok);
    if (!ok) throw vb::Error(vb::errTypeMismatch);
    return n;
}

// Writes texts as CR LF lines (Windows-1252 unless told), whole or not at
// all; a failure's text names the file and the cause.
bool booEscribirLineas(const QString& ruta, const QStringList& lineas, QString& error,
                       QByteArray (*linea)(const QString&) = internos::lineaCp1252) {
    platform::SaveFile f(platform::nativeTargetPath(ruta), ruta);
    bool ok = f.open(QIODevice::WriteOnly);
    for (qsizetype i = 0; ok && i < lineas.size(); ++i) {
        const QByteArray b = linea(lineas.at(i));
        ok = f.write(b) == b.size();
    }
    if (ok && f.commit()) return true;
    error = f.errFallo().description();
    return false;
}

}  // namespace

bool clsConversorFormatos::booObtenerValorXRP(qint32 p_lngContador, const vb::Collection& p_colFXML,
                                              const vb::Collection& p_colXRP, const QString& p_strIdioma,
                                              QString& p_strValor, vb::CollectionRef& p_colLog) {
    p_strValor.clear();
    QString codigo;
    bool encontrado = false;
    try {
        vb::CollectionRef grupo = p_colFXML.Sub(1);
        const QString clave = QStringLiteral("K_") + QString::number(p_lngContador);
        if (grupo && grupo->Contains(clave)) {
            vb::CollectionRef fila = grupo->Sub(clave);
            codigo = fila->Text(QStringLiteral("NOMBRE_PORDALIA"));
            if (fila->Contains(QStringLiteral("BILING")) &&
                fila->Text(QStringLiteral("BILING")).trimmed().toUpper() == QStringLiteral("S"))
                codigo += u'_' + (p_strIdioma.isEmpty() ? QStringLiteral("C") : p_strIdioma);
            if (!codigo.isEmpty() && p_colXRP.Contains(codigo)) {
                p_strValor = p_colXRP.Sub(codigo)->Text(QStringLiteral("VALOR"));
                encontrado = true;
            }
        }
    } catch (const vb::Error&) {
        encontrado = false;
    }
    if (encontrado) return true;
    QString texto = QStringLiteral("Campo de impresión no encontrado. Código Númerico del campo: ") +
                    QString::number(p_lngContador) + u'.';
    if (!codigo.isEmpty()) texto += QStringLiteral(" Código XML: '") + codigo + QStringLiteral("'.");
    AgregarErrorLog(texto, QStringLiteral("booObtenerValorXRP"), p_colLog, false);
    if (!booOmitirMsgCampoNoEncontrado_) internos::caja(texto);
    p_strValor.clear();
    return false;
}

bool clsConversorFormatos::booXRP_to_RIM(const QString& p_strFicXRP, const QString& p_strFic_DOCS,
                                         const QString& p_strFic_PAGS, const QString& p_strFic_CPOS,
                                         const QString& p_strFic_FXML, QString& p_strFicRIM,
                                         const QString& p_strCodigoAplicacion, const QString& p_strVersionAplicacion,
                                         const QString& p_strModelo, const QString& p_strIdioma, bool p_booOnline,
                                         const vb::CollectionRef& p_colRegsRIM, vb::CollectionRef& p_colErrores,
                                         bool& p_booErrorFaltaAlgunDato) {
    const QString origen = QStringLiteral("booXRP_to_RIM");
    asegurarLog(p_colErrores);
    const QString sufijo = p_strIdioma == QStringLiteral("E") ? QStringLiteral("EUS") : QStringLiteral("CAS");
    const QString modelo = p_strModelo.trimmed().toUpper();
    p_booErrorFaltaAlgunDato = false;
    bool ok = true;
    auto fallo = [&](const QString& texto) {
        AgregarErrorLog(texto, origen, p_colErrores, false);
        ok = false;
    };

    vb::CollectionRef xrp, docs, pags, cpos, fxml;
    QString rpAsociado;
    try {
        clsParserXML parser;
        xrp = parser.colObtenerDatosXRP(p_strFicXRP, p_colErrores);
        if (!xrp) ok = false;
        if (ok) {
            docs = ZNG_COL::colCargarFicheroGenerico(p_strFic_DOCS, QStringLiteral(";"), QString(), true, QString(),
                                                     false, QStringLiteral("ID_DOCUMENTO"), modelo, *p_colErrores);
            if (!docs) {
                fallo(QStringLiteral("Error al cargar ") + p_strFic_DOCS);
            } else if (docs->Count() != 1) {
                fallo(QStringLiteral("Error en la carga del fichero de documentos: Se cargaron ") +
                      QString::number(docs->Count()) + QStringLiteral(" documentos."));
            } else {
                rpAsociado = docs->Sub(1)->Text(QStringLiteral("RP_ASOCIADO")).trimmed().toUpper();
            }
        }
        if (ok) {
            pags = ZNG_COL::colCargarFicheroGenerico(p_strFic_PAGS, QStringLiteral(";"), QString(), true, QString(),
                                                     false, QStringLiteral("ID_DOCUMENTO"), modelo, *p_colErrores);
            if (!pags) fallo(QStringLiteral("Error al cargar ") + p_strFic_PAGS);
        }
        if (ok) {
            cpos = ZNG_COL::colCargarFicheroGenerico(p_strFic_CPOS, QStringLiteral(";"), QStringLiteral("ID_PAGINA"),
                                                     true, QString(), false, QStringLiteral("ID_DOCUMENTO"), modelo,
                                                     *p_colErrores);
            if (!cpos) fallo(QStringLiteral("Error al cargar ") + p_strFic_CPOS);
        }
        if (ok) {
            fxml = ZNG_COL::colCargarFicheroGenerico(p_strFic_FXML, QStringLiteral(";"), QStringLiteral("TIPO_REG"),
                                                     true, QStringLiteral("CONTADOR"), true,
                                                     QStringLiteral("TIPO_REG"), rpAsociado, *p_colErrores);
            if (!fxml) {
                fallo(QStringLiteral("Error al cargar ") + p_strFic_FXML);
            } else if (fxml->Count() != 1) {
                fallo(QStringLiteral("Error en la carga del fichero de formato XML: Se cargaron ") +
                      QString::number(fxml->Count()) + QStringLiteral(" formatos XML."));
            }
        }
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, p_colErrores, true);
        ok = false;
    }

    // The records in order; written to the file at the end when no
    // collection was given.
    QStringList salida;
    const bool aColeccion = static_cast<bool>(p_colRegsRIM);
    if (ok) {
        try {
            auto doc = B_FUN_IMAGEN::colPropiedadesRegistroDOC();
            const QDateTime ahora = QDateTime::currentDateTime();
            strPropiedadObjeto(*doc, QStringLiteral("CODIGO_APLICACION"), p_strCodigoAplicacion);
            strPropiedadObjeto(*doc, QStringLiteral("VERSION_APLICACION"), p_strVersionAplicacion);
            strPropiedadObjeto(*doc, QStringLiteral("VERSION_LIBRERIA"),
                               QStringLiteral("%1.%2.%3")
                                   .arg(TDQ_VERSION_MAJOR)
                                   .arg(TDQ_VERSION_MINOR)
                                   .arg(TDQ_VERSION_PATCH));
            strPropiedadObjeto(*doc, QStringLiteral("FECHA"), ahora.toString(QStringLiteral("yyyy/MM/dd")));
            strPropiedadObjeto(*doc, QStringLiteral("HORA"), ahora.toString(QStringLiteral("HH:mm:ss")));
            vb::Collection registros;
            if (!B_FUN_IMAGEN::booGenerarRegistro(nullptr, QStringLiteral("DOC"), *doc, &registros)) {
                ok = false;
            } else {
                salida << registros.Text(1);
            }
        } catch (const vb::Error& e) {
            AgregarErrorLog(e.description(), origen, p_colErrores, true);
            ok = false;
        }
    }

    if (ok) {
        const int paginas = p_booOnline ? pags->Count() : qMin(1, pags->Count());
        for (int i = 1; i <= paginas; ++i) {
            try {
                vb::CollectionRef pagina = pags->Sub(i);
                const QString idPagina = pagina->Text(QStringLiteral("ID_PAGINA")).trimmed().toUpper();
                vb::CollectionRef campos;
                try {
                    campos = cpos->Sub(QStringLiteral("K_") + idPagina);
                } catch (const vb::Error& e) {
                    AgregarErrorLog(e.description(), origen, p_colErrores, true);
                    fallo(QStringLiteral("No se pudo recuperar los campos de la página '") + idPagina +
                          QStringLiteral("'."));
                    continue;
                }
                vb::Collection registrosPagina;
                for (const auto& e : campos->entries()) {
                    vb::CollectionRef fila = e.value.asCollection();
                    auto cam = B_FUN_IMAGEN::colPropiedadesRegistroCAM();
                    strPropiedadObjeto(*cam, QStringLiteral("PX"), fila->Text(QStringLiteral("PX")));
                    strPropiedadObjeto(*cam, QStringLiteral("PY"), fila->Text(QStringLiteral("PY")));
                    strPropiedadObjeto(*cam, QStringLiteral("TIPO"), fila->Text(QStringLiteral("TIPO")));
                    const QString contadorTexto = fila->Text(QStringLiteral("CONTADORPARTIDA"));
                    const qint32 contador = lngEntero(contadorTexto);
                    QString valor;
                    if (!booObtenerValorXRP(contador, *fxml, *xrp, p_strIdioma, valor, p_colErrores))
                        p_booErrorFaltaAlgunDato = true;
                    if (!valor.isEmpty()) {
                        clsCampoImpresion campo;
                        campo.booAsignarPropiedadesCampo(fila.get(), true, QString());
                        vb::Collection datos;
                        datos.Add(valor, QStringLiteral("K_") + contadorTexto.trimmed());
                        valor = campo.strValor(datos, nullptr);
                    }
                    strPropiedadObjeto(*cam, QStringLiteral("VALOR"), valor);
                    if (!valor.trimmed().isEmpty() &&
                        !B_FUN_IMAGEN::booGenerarRegistro(nullptr, QStringLiteral("CAM"), *cam, &registrosPagina))
                        ok = false;
                }
                const QString fic = pagina->Text(QStringLiteral("FIC_") + sufijo);
                auto pag = B_FUN_IMAGEN::colPropiedadesRegistroPAG();
                strPropiedadObjeto(*pag, QStringLiteral("COD_PAGINA"), ZNG_FIC::strExtraerNombreSinExtension(fic));
                strPropiedadObjeto(*pag, QStringLiteral("PREIMPRESO_WMF"), ZNG_FIC::strExtraerNombreFichero(fic));
                strPropiedadObjeto(*pag, QStringLiteral("DESCRIPCION"), pagina->Text(QStringLiteral("DES_") + sufijo));
                strPropiedadObjeto(*pag, QStringLiteral("NUM_CAMPOS"), QString::number(registrosPagina.Count()));
                strPropiedadObjeto(*pag, QStringLiteral("NUM_HOJA"), pagina->Text(QStringLiteral("NUM_HOJA")));
                strPropiedadObjeto(*pag, QStringLiteral("ORIENTACION"), pagina->Text(QStringLiteral("ORIENTACION")));
                vb::Collection registroPag;
                if (!B_FUN_IMAGEN::booGenerarRegistro(nullptr, QStringLiteral("PAG"), *pag, &registroPag)) ok = false;
                // After a failure the rest of the pages is still gone through
                // (missing values are still reported) but nothing more is output.
                if (ok) {
                    salida << registroPag.Text(1);
                    for (const auto& r : registrosPagina.entries()) salida << r.value.toStr();
                }
            } catch (const vb::Error& e) {
                AgregarErrorLog(e.description(), origen, p_colErrores, true);
                ok = false;
            }
        }
    }

    if (ok) {
        if (aColeccion) {
            for (const QString& r : salida) p_colRegsRIM->Add(r);
        } else {
            if (p_strFicRIM.trimmed().isEmpty()) p_strFicRIM = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNV"));
            QString error;
            if (p_strFicRIM.isEmpty() || !booEscribirLineas(p_strFicRIM, salida, error)) {
                AgregarErrorLog(error.isEmpty() ? vb::Error::standardDescription(vb::errPathFileAccess) : error,
                                origen, p_colErrores, true);
                ok = false;
            }
        }
    }
    return ok;
}

bool clsConversorFormatos::booGenerarFicRIM_XML(const QString& p_strFichero, const vb::Collection& p_colRegistros,
                                                vb::CollectionRef& p_colInforme) {
    asegurarLog(p_colInforme);
    QStringList lineas{QStringLiteral("<IMPRESOS>"), QStringLiteral("<REG NAME='1'>")};
    int orden = 0;
    try {
        for (const auto& e : p_colRegistros.entries())
            lineas << QStringLiteral("<SUBREG ORDEN='") + QString::number(++orden) + QStringLiteral("'>") +
                          ::ZNG_STR::strEscaparXML(e.value.toStr()) + QStringLiteral("</SUBREG>");
    } catch (const vb::Error& e) {
        p_colInforme->Add(QStringLiteral("Error de ejecución: booGenerarFicRIM_XML: ") + e.description());
        return false;
    }
    lineas << QStringLiteral("</REG>") << QStringLiteral("</IMPRESOS>");
    QString error;
    if (booEscribirLineas(p_strFichero, lineas, error, internos::lineaAsciiXML)) return true;
    p_colInforme->Add(QStringLiteral("Error de ejecución: booGenerarFicRIM_XML: ") + error);
    return false;
}

bool clsConversorFormatos::booGenerarXML_RIM(const QString& p_strFicXRP, const QString& p_strCarpetaFicherosDefinicion,
                                             const QString& p_strFicResultado, const QString& p_strCodigoAplicacion,
                                             const QString& p_strVersionAplicacion, const QString& p_strModelo,
                                             const QString& p_strIdioma, vb::CollectionRef& p_colInforme,
                                             bool& p_booFaltaAlgunDato) {
    asegurarLog(p_colInforme);
    p_booFaltaAlgunDato = false;
    const QString docs = ZNG_FIC::strComponerRuta(p_strCarpetaFicherosDefinicion, QStringLiteral("DOCS.TXT"));
    const QString pags = ZNG_FIC::strComponerRuta(p_strCarpetaFicherosDefinicion, QStringLiteral("PAGS.TXT"));
    const QString cpos = ZNG_FIC::strComponerRuta(p_strCarpetaFicherosDefinicion, QStringLiteral("CPOS.TXT"));
    const QString fxml = ZNG_FIC::strComponerRuta(p_strCarpetaFicherosDefinicion, QStringLiteral("FXML.TXT"));
    bool ok = true;
    for (const QString& f : {p_strFicXRP, docs, pags, cpos, fxml}) {
        if (!ZNG_FIC::booExisteFichero(f)) {
            p_colInforme->Add(QStringLiteral("No se encuentra: ") + f);
            ok = false;
        }
    }
    if (!ok) return false;
    auto registros = vb::Collection::create();
    QString sinFichero;
    if (!booXRP_to_RIM(p_strFicXRP, docs, pags, cpos, fxml, sinFichero, p_strCodigoAplicacion,
                       p_strVersionAplicacion, p_strModelo, p_strIdioma, true, registros, p_colInforme,
                       p_booFaltaAlgunDato))
        ok = false;
    if (ok && !booGenerarFicRIM_XML(p_strFicResultado, *registros, p_colInforme)) ok = false;
    return ok;
}

}  // namespace printengine
