#pragma once
// Layouts of fixed-format text files held as nested keyed collections: a
// format ("FTO_NOM", "FTO_REGS") holds records ("REG_NOM", "REG_CPOS",
// "REG_CPOS_TIPO", "REG_LONGITUD"), a record holds fields ("CPO_NOM",
// "CPO_TIP", "CPO_LON", "CPO_VAL", "CPO_DEFINE_TIPO", "POS_INI", "POS_FIN").
// Builds a layout, computes positions, generates, identifies and reads
// records, and copies byte ranges of a file.
#include "vb/Collection.h"

#include <QString>

namespace printengine::ZNG_FOR_FIC {

vb::CollectionRef colNuevoFormato(const QString& nombre);
vb::CollectionRef colNuevoRegistro(const QString& nombre);
// The new field; when a record is given it is added to it first, and a
// refused add gives null.
vb::CollectionRef colNuevoCampo(const QString& nombre, const QString& tipo, qint32 longitud, const QString& valor,
                                bool defineTipo, const vb::CollectionRef& registro);
vb::CollectionRef colRegistrosFormato(const vb::Collection& formato);
vb::CollectionRef colCamposRegistro(const vb::Collection& registro);
vb::CollectionRef colCamposTipoRegistro(const vb::Collection& registro);
vb::CollectionRef colRegistroFormato(const vb::Collection& formato, const QString& nombre);
bool booAgregarRegistro(vb::Collection& formato, const vb::CollectionRef& registro);
bool booAgregarCampo(vb::Collection& registro, const vb::CollectionRef& campo);
// Adds POS_INI, POS_FIN and REG_LONGITUD (0 for a record without fields); once per format.
void ObtenerValoresCalculados(vb::Collection& formato);
// The record's text; a value missing from `valores` is reported and laid out empty.
QString strGenerarRegistro(const vb::Collection& registro, const vb::Collection& valores);
QString strValorCampo(const vb::Collection& campo, const QString& valor);
bool booIdentificarRegistro(const vb::Collection& formato, const QString& linea, QString& nombre);
vb::CollectionRef colValoresRegistro(const QString& linea, const vb::Collection& registro);
QString strExtraerCampoRegistro(const QString& linea, const vb::Collection& campo);
// Copies `longitud` bytes from byte `inicio` (from 1) into a file (a new
// temporary "ZNV" file when `destino` is empty) or into `destino` as text.
bool booExtraerCadenadeFichero(const QString& ruta, qint32 inicio, qint32 longitud, QString& destino,
                               bool booAFichero);

}  // namespace printengine::ZNG_FOR_FIC
