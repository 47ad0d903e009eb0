/*
 * Tests whether a collection holds a key, and splits a text into a caller's collection in one
 * pass. The splitter gathers characters into a pending part and tries to store it at each
 * separator and once more at the end. A part that is not stored stays pending, so the text after
 * it is appended.
 */
#include "General.h"

#include "ui/MessageSink.h"
#include "vb/Collection.h"
#include "vb/Error.h"

namespace validators {

bool clsGeneral::booExisteClave(const vb::CollectionRef& p_col, const QString& p_strClave) const {
    if (!p_col) return true;
    return p_col->Contains(p_strClave);
}

bool clsGeneral::booDescomponerCadena(const QString& p_strCadena, const vb::CollectionRef& p_Partes,
                                      const QString& p_strSeparador, bool p_booAgregarPartesVacias,
                                      bool p_booUtilizarValorComoClave) const {
    if (!p_Partes) {
        ui::msgBox(vb::Error(vb::errObjectRequired).description(), ui::Icon::Information, ui::Buttons::Ok,
                   QStringLiteral("Descomponer Cadena"));
        return false;
    }
    while (p_Partes->Count() > 0) p_Partes->Remove(1);
    // With both flags set, empty parts are still skipped.
    const bool vacias = p_booAgregarPartesVacias && !p_booUtilizarValorComoClave;
    bool resultado = true;
    QString parte;

    auto guardar = [&]() {
        QString t = parte;
        while (t.startsWith(u' ')) t.remove(0, 1);
        while (t.endsWith(u' ')) t.chop(1);
        if (t.isEmpty() && !vacias) return false;
        try {
            p_Partes->Add(t, p_booUtilizarValorComoClave ? t : QString());
        } catch (const vb::Error& e) {
            ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok,
                       QStringLiteral("Agregar Parte"));
            resultado = false;
            return false;
        }
        return true;
    };

    for (QChar c : p_strCadena) {
        const ushort u = c.unicode();
        // Replaced before the separator test, so with a blank as separator a tab or line end
        // splits too.
        if (u == 0 || u == 9 || u == 10 || u == 13 || u == 27) c = u' ';
        if (p_strSeparador.size() == 1 && c == p_strSeparador.at(0)) {
            // With values as keys, "a,a,b" stores "a", fails on the second "a" and carries it on,
            // so "ab" is stored last and the result is False.
            if (guardar()) parte.clear();
        } else {
            parte += c;
        }
    }
    guardar();
    return resultado;
}

}  // namespace validators
