#include "ListasCodigos.h"

#include "B_Controles.h"
#include "FCC_Pantalla.h"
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

void CompletarProvincia(const model::Globales& g, QString& p_strTexto, const QString& p_strIdioma,
                        qint32& p_lngCodigo) {
    const QString provincias = QStringLiteral("PROVINCIAS");
    qint32 codigo = listas::lngProvinciaNombreCastellano(p_strTexto);
    if (codigo != 0) {
        QString nombre;
        BuscarCampo(g, nombre, provincias, p_strIdioma, codigo, true);
        if (!nombre.isEmpty()) {
            p_strTexto = nombre;
            p_lngCodigo = codigo;
            return;
        }
    }
    BuscarCampo(g, p_strTexto, provincias, p_strIdioma, p_lngCodigo, false);
}

QString strNombreProvincia(const model::Globales& g, const QString& p_strCodigo, const QString& p_strIdioma) {
    const qint32 buscado = screens::lngNumeroInicial(p_strCodigo.trimmed());
    if (buscado <= 0) return QString();
    qint32 codigo = buscado;
    QString nombre;
    BuscarCampo(g, nombre, QStringLiteral("PROVINCIAS"), p_strIdioma, codigo, true);
    // The look-up by code takes the first code that begins with the digits.
    if (codigo != buscado) return QString();
    // The list's name as the list writes it: a text the program puts in a
    // box comes back from it as it was put.
    return nombre;
}

}  // namespace shell::TDQ73_MAIN
