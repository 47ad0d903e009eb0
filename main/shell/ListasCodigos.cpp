#include "ListasCodigos.h"

#include "ListaDescripciones.h"
#include "ZNG_STR.h"
#include "vb/Trap.h"

namespace shell::TDQ73_MAIN {

void BuscarCampo(const model::Globales& g, QString& p_strTexto, const QString& p_strLista,
                 const QString& p_strIdioma, qint32& p_lngCodigo, bool p_booPorCodigo) {
    vb::Trap t(QStringLiteral("BuscarCampo"));
    const QString descripcion = listas::strCampoDescripcion(p_strIdioma);
    // Descriptions are compared without their accents: the text boxes take no
    // accented letters, so "ALAVA" must find "Álava".
    QString buscado = ZNG_STR::strSinAcentos(p_strTexto.trimmed()).toUpper();
    p_strTexto.clear();
    if (p_booPorCodigo) buscado = p_lngCodigo == 0 ? QString() : QString::number(p_lngCodigo);
    p_lngCodigo = 0;
    if (buscado.isEmpty()) return;
    t.step([&] {
        if (!g.colListas) throw vb::Error(vb::errObjectRequired);
        const vb::CollectionRef lista = g.colListas->Sub(p_strLista.trimmed().toUpper());
        if (!lista) throw vb::Error(vb::errObjectRequired);
        const auto empieza = [&](const QString& valor) {
            return ZNG_STR::strSinAcentos(valor.trimmed().left(buscado.size())).toUpper() == buscado;
        };
        const int n = lista->Count();
        int hallado = 0;
        if (p_booPorCodigo) {
            for (int i = 1; i <= n && !hallado; ++i)
                if (empieza(lista->Sub(i)->Text(QStringLiteral("CODIGO")))) hallado = i;
        } else {
            // A text typed, or stored, in the other language finds its item too.
            hallado = listas::intBuscarPorDescripcion(
                n, p_strIdioma, [&](int i, const QString& campo) { return lista->Sub(i)->Text(campo); }, empieza);
        }
        if (!hallado) return;
        const vb::CollectionRef item = lista->Sub(hallado);
        p_strTexto = item->Text(descripcion).trimmed().toUpper();
        p_lngCodigo = item->Item(QStringLiteral("CODIGO")).toLong();
    });
}

}  // namespace shell::TDQ73_MAIN
