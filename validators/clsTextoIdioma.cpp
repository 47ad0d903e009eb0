/*
 * Keeps one trimmed text per language in a keyed collection created by the first Add; before that
 * the reference is null, and strTexto tests it before looking up.
 */
#include "clsTextoIdioma.h"

#include "ValUtil.h"

namespace validators {

void clsTextoIdioma::Add(const QString& p_strIdioma, const QString& p_strTexto) {
    if (!col_) col_ = vb::Collection::create();
    if (col_->Contains(p_strIdioma)) return;
    try {
        col_->Add(vb::Variant(detail::trimBlancos(p_strTexto)), p_strIdioma);
    } catch (const vb::Error&) {
    }
}

QString clsTextoIdioma::strTexto(const QString& p_strIdioma) const {
    if (!col_ || !col_->Contains(p_strIdioma)) return QString();
    return col_->Item(p_strIdioma).toStr();
}

}  // namespace validators
