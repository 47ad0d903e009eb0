/*
 * Turns a print file into plain structs that tests can compare. The reader's index is walked in
 * order, each page it lists is loaded, and its code and fields are copied out, so the results
 * don't depend on the reader's collections afterwards.
 */
#pragma once
// Reads a print file back page by page through the print-file reader.
#include "printfile/B_FUN_IMAGEN.h"

#include <QString>
#include <vector>

namespace fixture {

struct CampoLeido {
    QString contador;
    QString valor;
    int px = 0;
    int py = 0;
};

struct PaginaLeida {
    QString codigo;  // IDENTIFICATIVO: the page definition's code
    std::vector<CampoLeido> campos;
    int cuenta(const QString& contador) const {
        int n = 0;
        for (const auto& c : campos) n += c.contador == contador;
        return n;
    }
    // The first field with that counter wins. An empty answer means either no such field or an
    // empty value; cuenta() tells them apart.
    QString valor(const QString& contador) const {
        for (const auto& c : campos)
            if (c.contador == contador) return c.valor;
        return QString();
    }
};

inline std::vector<PaginaLeida> leerPaginas(const QString& ruta) {
    using namespace printengine::B_FUN_IMAGEN;
    std::vector<PaginaLeida> r;
    vb::CollectionRef doc;
    // Without an index the result is an empty list, the same as for a file with no pages.
    auto indice = colCargarIndicePaginas(ruta, doc);
    if (!indice) return r;
    for (int i = 1; i <= indice->Count(); ++i) {
        auto pagina = colCargarPagina_PorIndice(ruta, *indice->Sub(i));
        // A page that doesn't load is skipped, so later pages move up and positions may differ
        // from the index.
        if (!pagina) continue;
        PaginaLeida p;
        p.codigo = strPropiedadPagina(*pagina, QStringLiteral("IDENTIFICATIVO"));
        auto campos = pagina->Sub(QStringLiteral("CAMPOS"));
        for (int c = 1; c <= campos->Count(); ++c) {
            const vb::Collection& cam = *campos->Sub(c);
            p.campos.push_back({strPropiedadObjeto(cam, QStringLiteral("PARTIDA_CONTADOR")),
                                strPropiedadObjeto(cam, QStringLiteral("VALOR")),
                                strPropiedadObjeto(cam, QStringLiteral("PX")).toInt(),
                                strPropiedadObjeto(cam, QStringLiteral("PY")).toInt()});
        }
        r.push_back(std::move(p));
    }
    return r;
}

inline QStringList codigos(const std::vector<PaginaLeida>& paginas) {
    QStringList r;
    for (const auto& p : paginas) r << p.codigo;
    return r;
}

}  // namespace fixture
