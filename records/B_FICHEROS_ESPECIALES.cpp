/*
 * Writes and reads one directory record as a list of braced values: the composer joins the values
 * of a collection, and the reader walks the text with a three-state scanner and fills a
 * collection.
 */
#include "B_FICHEROS_ESPECIALES.h"

#include "Comun.h"

namespace records::B_FICHEROS_ESPECIALES {

QString strComponerRegistroDirectorio(const vb::Collection& p_colValores) {
    vb::Trap t = Trampa(QStringLiteral("Componer Registro"));
    QString registro;
    t.step([&] {
        for (const auto& e : p_colValores.entries()) {
            // An empty value still writes "{}", so from the second value on the text is not empty
            // and the comma is there.
            if (!registro.isEmpty()) registro += u',';
            registro += u'{' + Recortar(strTexto(e.value)) + u'}';
        }
    });
    return t.ok() ? registro : QString();
}

bool booDescomponerRegistroDirectorio(const QString& p_strRegistro, vb::Collection& p_colValores) {
    vb::Trap t = Trampa(QStringLiteral("Descomponer Registro"));
    t.step([&] {
        Vaciar(p_colValores);
        // For "{a} x,{b}" the scanner gives "a" and "b": after a closing brace it skips everything
        // up to the next comma.
        enum { Esperando, Dentro, Despues } estado = Esperando;
        QString valor;
        for (QChar c : p_strRegistro) {
            switch (estado) {
            case Esperando:
                if (c == u'{') {
                    valor.clear();
                    estado = Dentro;
                }
                break;
            case Dentro:
                if (c == u'}') {
                    p_colValores.Add(Recortar(valor));
                    estado = Despues;
                } else {
                    valor += c;
                }
                break;
            case Despues:
                if (c == u',') estado = Esperando;
                break;
            }
        }
    });
    return t.ok();
}

}  // namespace records::B_FICHEROS_ESPECIALES
