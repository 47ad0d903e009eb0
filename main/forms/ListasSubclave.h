#pragma once
// The subkey list of a payment key, shared by the payee form and the payee
// query screen: the code list's name, the title message (PAN) of its pick
// list and the pick list's width in twips.
#include <QString>
#include <map>

namespace forms {

struct ListaSubclave {
    const char* lista;
    qint32 titulo;
    qint32 ancho;
};

// The subkey list of the key (blanks around it ignored); null for a key
// without subkeys.
inline const ListaSubclave* subclave(const QString& p_strClave) {
    static const std::map<QString, ListaSubclave> m{
        {QStringLiteral("B"), {"SUBCLAVE_B", 32, 6500}}, {QStringLiteral("F"), {"SUBCLAVE_F", 33, 6500}},
        {QStringLiteral("G"), {"SUBCLAVE_G", 34, 6500}}, {QStringLiteral("H"), {"SUBCLAVE_H", 35, 7000}},
        {QStringLiteral("I"), {"SUBCLAVE_I", 67, 6500}}, {QStringLiteral("K"), {"SUBCLAVE_K", 70, 6500}},
        {QStringLiteral("L"), {"SUBCLAVE_L", 36, 7500}}};
    const auto it = m.find(p_strClave.trimmed());
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace forms
