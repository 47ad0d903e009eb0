#pragma once
// One text in several languages, keyed by language code ("C", "E", ...).
#include "vb/Collection.h"

namespace validators {

class clsTextoIdioma {
public:
    // Stores the text without surrounding blanks; a language already present
    // keeps its text.
    void Add(const QString& p_strIdioma, const QString& p_strTexto);
    qint16 intCount() const { return col_ ? qint16(col_->Count()) : 0; }
    // The text of a language (codes compared without regard to case); "" when missing.
    QString strTexto(const QString& p_strIdioma) const;

private:
    vb::CollectionRef col_;
};

}  // namespace validators
