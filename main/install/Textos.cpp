#include "install/Textos.h"

#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_STR.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "vb/Error.h"

namespace install::Textos {

const std::vector<Mensaje>& todos() {
    static const std::vector<Mensaje> lista{
        kRedSinGestion,     kRedComprobarConfiguracion, kRedNoDadoDeAlta, kRedFaltaBD,
        kRedFaltaObjeto,    kInsRutaNoValida1,          kInsRutaNoValida2, kInsFaltaRuta,
        kInsNoCrearCarpeta, kInsCarpetasWZSE1,          kInsCarpetasWZSE2, kInsTareaFuera,
        kInsCopiaFuera,     kInsRedOpcion0,             kInsRedOpcion1,    kInsRedContinuar,
        kInsRedTipo,        kInsRutaExaminar,           kInsRutaAceptar,   kInsRutaCancelar,
        kInsRutaEtiqueta,   kInsBdNoValida,
    };
    return lista;
}

QString strIdiomaPrograma() {
    const QString ini = ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("TDQ73_2011.INI"));
    // The value is not checked against the known languages: "x" comes back as "X", which strTexto
    // then treats as Spanish.
    return ZNG_STR::Trim(ZNG_FINI::strLeerValorIni(ini, QStringLiteral("Opciones"), QStringLiteral("Idioma"),
                                                   QStringLiteral("C")))
        .toUpper();
}

QString strTexto(const Mensaje& m) { return strTexto(m, strIdiomaPrograma()); }

QString strTexto(const Mensaje& m, const QString& idioma) {
    const QString castellano = QString::fromUtf16(m.castellano);
    const QString bd = platform::nativePath(
        ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("TDQ73R11.MDB")));
    if (!ZNG_FIC::booExisteFichero(bd)) return castellano;
    try {
        auto db = jet::Database::open(bd, false, true);
        // A column name cannot be a bound parameter, so it is chosen from two fixed literals; " e
        // " selects TXT_EUS.
        const QString columna = idioma.trimmed().toUpper() == u"E" ? QStringLiteral("TXT_EUS")
                                                                    : QStringLiteral("TXT_CAS");
        jet::Recordset rs = db->openRecordset(
            QStringLiteral("SELECT %1 FROM MENSAJES WHERE OBJETO = ? AND CODIGO = ?").arg(columna),
            {vb::Variant(QString::fromUtf16(m.objeto)), vb::Variant(qint32(m.codigo))});
        // A missing row and a blank text both end as an empty string, and so as the Spanish text.
        const QString texto = rs.eof() ? QString() : rs.text(0);
        rs.close();
        return texto.isEmpty() ? castellano : texto;
    } catch (const vb::Error&) {
        return castellano;
    }
}

}  // namespace install::Textos
