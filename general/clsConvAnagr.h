#pragma once
// The name abbreviation code of a taxpayer whose name is written surnames
// first: up to four characters of the first significant word, three of the
// second and one of the third, after cleaning (accents folded, characters
// read as "Ñ", separators, common surname abbreviations written out) and
// dropping the particles (DE, LA, ...).
#include <QString>

namespace general {

class clsConvAnagr {
public:
    // True when the name could be split (the code may still be empty); false
    // when the cleaned name is empty. p_strAnagrama receives the code.
    bool booGenerarAnagrama(const QString& p_strNombreOrig, QString& p_strAnagrama);

private:
    bool booDescomponerNombre(const QString& texto, QString& nombre, QString& apellido1, QString& apellido2);
    QString strSustituirNombres(const QString& texto);
    QString strEquivalencias(const QString& texto);
};

}  // namespace general
