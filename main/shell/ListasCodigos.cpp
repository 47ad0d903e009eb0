#include "ListasCodigos.h"

#include "ZNG_STR.h"
#include "vb/Trap.h"

namespace shell::TDQ73_MAIN {

void BuscarCampo(const model::Globales& g, QString& p_strTexto, const QString& p_strLista,
                 const QString& p_strIdioma, qint32& p_lngCodigo, bool p_booPorCodigo) {
    vb::Trap t(QStringLiteral("BuscarCampo"));
    const QString descripcion = p_strIdioma == u"E" ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
    QString campo = descripcion;
    // Descriptions are compared without their accents: the text boxes take no
    // accented letters, so "ALAVA" must find "Álava".
    QString buscado = ZNG_STR::strSinAcentos(p_strTexto.trimmed()).toUpper();
    p_strTexto.clear();
    if (p_booPorCodigo) {
        campo = QStringLiteral("CODIGO");
        buscado = p_lngCodigo == 0 ? QString() : QString::number(p_lngCodigo);
    }
    p_lngCodigo = 0;
    if (buscado.isEmpty()) return;
    t.step([&] {
        if (!g.colListas) throw vb::Error(vb::errObjectRequired);
        const vb::CollectionRef lista = g.colListas->Sub(p_strLista.trimmed().toUpper());
        if (!lista) throw vb::Error(vb::errObjectRequired);
        for (int i = 1; i <= lista->Count(); ++i) {
            const vb::CollectionRef item = lista->Sub(i);
            const QString valor = ZNG_STR::strSinAcentos(item->Text(campo).trimmed().left(buscado.size())).toUpper();
            if (valor != buscado) continue;
            p_strTexto = item->Text(descripcion).trimmed().toUpper();
            p_lngCodigo = item->Item(QStringLiteral("CODIGO")).toLong();
            return;
        }
    });
}

}  // namespace shell::TDQ73_MAIN
