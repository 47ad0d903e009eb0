#pragma once
// The print module's settings: which parameters exist, where each lives in the
// parameter file (an INI file), its default, whether it is mandatory, its data
// type and its dialog control are rows of a template table (MI_PARAMETROS);
// only the name "ZNV" is reserved here. Values are read by name.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace printsupport {

class frmCargarParametros;

class clsGestorParametros {
public:
    clsGestorParametros();

    QString strFicheroParametros() const { return strFicheroParametros_; }
    void strFicheroParametros(const QString& v) { strFicheroParametros_ = v; }
    QString strFicheroINI() const { return strFicheroINI_; }
    void strFicheroINI(const QString& v) { strFicheroINI_ = v; }

    // Replace the default (VALOR_DEFECTO) of one template, in place.
    void FicheroDatosDefecto(const QString& p_strValor, const QString& p_strNomClave);
    void FicheroLOGDefecto(const QString& p_strValor, const QString& p_strNomClave);

    // The value as a whole number (half to even); 0 after a box when it is no number.
    qint32 lngParametro(const QString& p_strNombre) const;
    // Replaces the value (it moves to the end of the value list).
    void strParametro(const QString& p_strNombre, const QString& p_strValor);
    QString strParametro(const QString& p_strNombre) const;
    // [Parametros] ZNV of the loaded parameter file is "S".
    bool BooZnv() const;
    // The value of the first template whose SECUENCIA equals the counter.
    QString strParametroCont(qint16 p_intContador) const;

    bool booCargarConfiguracion(jet::Database& p_Dtb, const QString& p_strTabla);
    bool booCargar_FicParametros(const QString& p_strFichero, bool& p_booAceptado, bool p_booValDef);
    bool booValidarParametros(QString& p_strError) const;

    // The longest value a parameter may hold: a path of this file system
    // (PATH_MAX). A longer value is refused whole, never cut and used.
    static constexpr qsizetype kLongitudMaximaValor = 4096;
    // The entry of the parameter file, whole, or the default when the file,
    // section or entry is missing. nullopt when the value is longer than
    // kLongitudMaximaValor.
    static std::optional<QString> strLeerValor(const QString& p_strFichero, const QString& p_strSeccion,
                                               const QString& p_strEntrada, const QString& p_strDefecto);

    // The template rows (each keyed by upper-cased column name), by NOMBRE.
    const vb::CollectionRef& colPlantilla() const { return plantilla_; }

    // How the dialog is shown (modally by default); tests answer it themselves.
    using MostrarDialogo = std::function<void(frmCargarParametros&)>;
    static MostrarDialogo setMostrarDialogo(MostrarDialogo m);

private:
    void FijarDefecto(const QString& p_strValor, const QString& p_strNomClave);

    QString strFicheroParametros_;
    QString strFicheroINI_;
    vb::CollectionRef plantilla_;
    vb::CollectionRef valores_;
    // Templates (by NOMBRE) whose value in the file was refused as too long.
    QStringList rechazados_;
};

}  // namespace printsupport
