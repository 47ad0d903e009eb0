// Print files: any bytes are read without harm; a file that the whole-file
// check accepts, and whose page records name ESPECIAL, gives every page of
// its index with the fields its PAG record announces; and a document that
// the writer writes from the input's texts reads back value for value.
#include "platform/WorkFile.h"

#include <QFileInfo>

#include "FuzzSupport.h"
#include "printfile/B_FUN_IMAGEN.h"

namespace B = printengine::B_FUN_IMAGEN;

namespace {

// "NAME=value" of every property, in order.
QStringList valores(const vb::Collection& propiedades) {
    QStringList r;
    for (const auto& e : propiedades.entries())
        if (const vb::CollectionRef p = e.value.asCollection())
            r << e.key + u'=' + p->Text(QStringLiteral("VALOR"));
    return r;
}

// Fills every property from the texts in turn, without the characters the
// writer cannot carry (apostrophe, line breaks).
void rellenar(vb::Collection& propiedades, QStringList& textos, const QStringList& fijas = {}) {
    for (const auto& e : propiedades.entries()) {
        if (fijas.contains(e.key)) continue;
        QString v = textos.isEmpty() ? QString() : textos.takeFirst();
        v.remove(u'\'').remove(u'\r').remove(u'\n');
        B::strPropiedadObjeto(propiedades, e.key, v.left(300));
    }
}

// Every page record names ESPECIAL, which the page index reads to leave out
// pages that do not print (the index refuses a page record without it).
bool booPaginasConEspecial(const QByteArray& contenido) {
    for (const QByteArray& linea : contenido.split('\n')) {
        QString tipo, resto;
        if (!B::booDescomponerRegistroImpresion(QString::fromLatin1(linea), tipo, resto) || tipo != u"PAG")
            continue;
        if (!B::colObtenerValoresRegistro(resto)->Contains(QStringLiteral("ESPECIAL"))) return false;
    }
    return true;
}

void leerTodo(const QString& fichero, const QByteArray& contenido) {
    const bool valido = B::booValidarFicheroImpresion(fichero) && booPaginasConEspecial(contenido);
    vb::CollectionRef doc;
    const vb::CollectionRef indice = B::colCargarIndicePaginas(fichero, doc);
    if (valido) fuzz::exigir(indice && doc, "a valid print file gives its index and its header");
    if (!indice) return;
    for (int i = 1; i <= indice->Count() && i <= 50; ++i) {
        const vb::CollectionRef pagina = B::colCargarPagina_PorIndice(fichero, *indice->Sub(i));
        if (!valido) continue;
        fuzz::exigir(bool(pagina), "every page of a valid print file loads");
        const QString anunciados = B::strPropiedadPagina(*pagina, QStringLiteral("NUM_CAMPOS")).trimmed();
        fuzz::exigir(pagina->Sub(QStringLiteral("CAMPOS"))->Count() == anunciados.toInt(),
                     "a page of a valid print file holds the fields it announces");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QByteArray contenido = fuzz::bytes(data, size);
        const QString entrada = fuzz::entorno().escribir(QStringLiteral("entrada.txt"), contenido);
        leerTodo(entrada, contenido);

        // The writer's document from the input's texts, read back.
        QStringList textos = fuzz::texto(data, size).split(u'|');
        const vb::CollectionRef doc = B::colPropiedadesRegistroDOC();
        rellenar(*doc, textos);
        const vb::CollectionRef pagina = B::colNuevaPagina();
        vb::Collection& pag = *pagina->Sub(QStringLiteral("PROPIEDADES"));
        rellenar(pag, textos, {QStringLiteral("NUM_CAMPOS"), QStringLiteral("ESPECIAL")});
        B::strPropiedadObjeto(pag, QStringLiteral("ESPECIAL"), QString());
        for (int i = 0; !textos.isEmpty() && i < 20; ++i) {
            const vb::CollectionRef campo = B::colPropiedadesRegistroCAM();
            rellenar(*campo, textos);
            pagina->Sub(QStringLiteral("CAMPOS"))->Add(vb::Variant(campo));
        }
        const QString escrito = fuzz::entorno().ruta(QStringLiteral("escrito.txt"));
        std::unique_ptr<platform::WorkFile> f;
        if (!B::booIniciarFicheroDOC(f, escrito, *doc)) return;
        fuzz::exigir(B::booAgregarPagina(f.get(), *pagina, nullptr, nullptr) && f->commit(),
                     "the writer writes a page of any texts");
        vb::CollectionRef docLeido;
        const vb::CollectionRef indice = B::colCargarIndicePaginas(escrito, docLeido);
        fuzz::exigir(indice && docLeido && valores(*docLeido) == valores(*doc),
                     "the header reads back as written");
        fuzz::exigir(indice->Count() == 1, "the written page is in the index");
        const vb::CollectionRef leida = B::colCargarPagina_PorIndice(escrito, *indice->Sub(1));
        // The loader names a background given relative to the print file by
        // its path from the print file's folder.
        if (pag.Contains(QStringLiteral("PREIMPRESO_WMF"))) {
            vb::Variant& v = pag.Sub(QStringLiteral("PREIMPRESO_WMF"))->Item(QStringLiteral("VALOR"));
            v = vb::Variant(B::strResolverRuta(v.toStr(), QFileInfo(escrito).absolutePath()));
        }
        fuzz::exigir(leida && valores(*leida->Sub(QStringLiteral("PROPIEDADES"))) == valores(pag),
                     "the page's record reads back as written");
        const vb::CollectionRef campos = pagina->Sub(QStringLiteral("CAMPOS"));
        const vb::CollectionRef camposLeidos = leida->Sub(QStringLiteral("CAMPOS"));
        fuzz::exigir(camposLeidos->Count() == campos->Count(), "every field reads back");
        for (int i = 1; i <= campos->Count(); ++i)
            fuzz::exigir(valores(*camposLeidos->Sub(i)) == valores(*campos->Sub(i)),
                         "a field reads back as written");
    });
    return 0;
}
