#pragma once
// A custom-format definition file: a set of formats kept in an INI file,
// loaded and saved whole or field by field, and the record processing over
// them (identification by key fields, reading, validation, generation).
#include "clsFPFormato.h"

namespace records {

class clsProcesadorFicheros;

class clsFPFichero {
public:
    QString strDescripcionCAS;
    QString strDescripcionEUS;
    vb::CollectionRef colFormatos = vb::Collection::create();
    // The file that the last fully successful load read.
    const QString& strFichero() const { return strFichero_; }

    bool booCargar(const QString& p_strFichero);
    // A field's section in the loaded file.
    bool booGuardarCampo(const QString& p_strFormato, const QString& p_strCampo);
    // Puts a field object in the place of the format's field of its name.
    bool booModificarCampo(const QString& p_strFormato, const clsFPCampoRef& p_objCampo);
    // Writes the whole set; a write that fails makes the result False.
    bool booGuardar(const QString& p_strFichero);
    bool booFTO_MAC(const QString& p_strRegistro, vb::Collection* p_colValores, QString& p_strFormato,
                    bool p_booValidar, bool p_booRecuperarValoresNoImportables, vb::Collection* p_colErrores);
    bool booRecuperarValoresRegistro(const QString& p_strRegistro, vb::Collection* p_colValores,
                                     QString& p_strFormato, bool p_booValidar,
                                     bool p_booRecuperarValoresNoImportables, vb::Collection* p_colErrores,
                                     bool p_booPorContador = false);
    // Imports table formats (all, last to first, when p_colFormatos is null;
    // else the names or positions it lists).
    bool booImportarFormato(const clsProcesadorFicheros& p_ProcesadorFicheros, const vb::Collection* p_colFormatos);
    QString strGenerarRegistro(const QString& p_strFormato, const vb::Collection& p_colValores) const;
    void GenerarDatosCalculados();
    void ObtenerDatosFormato(const QString& p_strFormato, vb::Collection& p_colDatos) const;

    clsFPFormatoRef Formato(const QString& nombre) const;

private:
    QString strFichero_;
};

}  // namespace records
