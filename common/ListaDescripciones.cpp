/*
 * Finds code-list items by description, trying the field of the given language before the other
 * one. Item texts and the match test come from the caller's functions, so no list is held here;
 * Spanish province names are looked up apart, in a constant table.
 */
#include "ListaDescripciones.h"

#include "ZNG_STR.h"

namespace listas {

QString strCampoDescripcion(const QString& p_strIdioma) {
    return p_strIdioma == u"E" ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
}

std::array<QString, 2> camposDescripcion(const QString& p_strIdioma) {
    const QString propio = strCampoDescripcion(p_strIdioma);
    return {propio, propio == u"DES_EUS" ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS")};
}

int intBuscarPorDescripcion(int p_intItems, const QString& p_strIdioma,
                            const std::function<QString(int, const QString&)>& p_Leer,
                            const std::function<bool(const QString&)>& p_Coincide) {
    // The field is the outer loop, so item 9 matching in the first field wins over item 2 matching
    // only in the second.
    for (const QString& campo : camposDescripcion(p_strIdioma))
        for (int i = 1; i <= p_intItems; ++i)
            if (p_Coincide(p_Leer(i, campo))) return i;
    return 0;
}

namespace {

// The provinces whose list entry gives no Spanish name, by their Spanish names.
struct NombreCastellano {
    const char16_t* nombre;
    qint32 codigo;
};
constexpr NombreCastellano kNombresCastellanos[] = {
    {u"Baleares", 7}, {u"Islas Baleares", 7}, {u"La Coruña", 15}, {u"Gerona", 17}, {u"Guipúzcoa", 20},
    {u"Lérida", 25},  {u"Orense", 32},        {u"Vizcaya", 48},
};

// Table names and the given name both pass through here, so "lerida" meets "Lérida".
QString strClave(const QString& p_strNombre) { return ZNG_STR::strSinAcentos(p_strNombre.trimmed()).toUpper(); }

}  // namespace

qint32 lngProvinciaNombreCastellano(const QString& p_strNombre) {
    const QString clave = strClave(p_strNombre);
    if (clave.isEmpty()) return 0;
    for (const NombreCastellano& n : kNombresCastellanos)
        if (strClave(QString::fromUtf16(n.nombre)) == clave) return n.codigo;
    return 0;
}

}  // namespace listas
