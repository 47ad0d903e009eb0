#pragma once
// Writer of the common transmission format: the XML file of one submission
// (ENVIO) holding one return (DECLAR) with the submission header, the return
// header and the page-and-box lines of the printed pages, numbered in the
// common box numbering.
//
// Layout (ISO-8859-1 bytes, other characters as character references; CR LF;
// 3 spaces a level):
//   <?xml version="1.0" encoding="iso-8859-1"?>
//   <ENVIO>
//   (empty) E_CABECERA at level 1 (9 fields at level 2), (empty) E_PRIVADO,
//   (empty) <DECLAR NAME='1'> at level 2, (empty) D_CABECERA at level 3
//   (39 fields at level 4), (empty) D_PRIVADO, (empty) <D_DATOS> at level 3,
//   every page-and-box line with 12 spaces before it, (empty) </D_DATOS>,
//   (empty) </DECLAR>, (empty) </ENVIO>.
// A field is "<NAME>value</NAME>", or "<NAME/>" when its value is empty.
// Values are escaped (& < > " ').
#include "comun/clsConversorPartidas.h"
#include "vb/Collection.h"

#include <QDateTime>
#include <QString>

namespace printengine {

class clsGeneradorFtoComun : public vb::Object {
public:
    clsGeneradorFtoComun();

    // Kept for the callers; generation reads none of them.
    QString strEjercicio = QStringLiteral("2008");
    QString strPeriodo = QStringLiteral("Anual");
    QString strIdioma = QStringLiteral("C");
    QString strHash = QStringLiteral("TEST");

    // The caller's object/property values (held, not copied): one collection
    // per object, keyed by object name, each keyed by property name.
    vb::CollectionRef colValoresObjetoPropiedad() const { return colValores_; }
    void setColValoresObjetoPropiedad(vb::CollectionRef c) { colValores_ = std::move(c); }

    // Box conversion through the model's table (loaded at the first call).
    void ConversionValdria_Comun(qint32 p_lngNumParValdria, qint32 p_lngNumSecValdria, qint32& p_lngNumParComun,
                                 qint32& p_lngNumSecComun, QString& p_strTipoComun,
                                 QString& p_strValorErrorConversion);
    void ConversionComun_Valdria(qint32 p_lngNumParComun, qint32 p_lngNumSecComun, qint32& p_lngNumParValdria,
                                 qint32& p_lngNumSecValdria, QString& p_strTipoValdria);
    // A section with no fields (never written: the layout is fixed).
    bool booAgregarSeccion(const QString& p_strNombre, const QString& p_strDescripcion);
    // Rewrites the page-and-box file in place as the complete document. The
    // file is replaced only when the whole document was written.
    bool booGenerarFichero(const QString& p_strFicheroDatos);
    // The same on the page-and-box file's content, which becomes the
    // document's (p_strNombre: the file the boxes name); it changes only when
    // the whole document was made.
    bool booComponerDocumento(QByteArray& p_Contenido, const QString& p_strNombre);
    // "CABECERA:MODELO" of the values; "" when it cannot be read.
    QString strModelo();

    // The clock used for FCREAC/HCREAC (tests set it); invalid = now.
    void setAhora(const QDateTime& ahora) { ahora_ = ahora; }
    const vb::Collection& colSecciones() const { return *colSecciones_; }

private:
    bool booDefinirFormato();
    bool booAgregarCampo(const QString& p_strSeccion, const QString& p_strNombre, const QString& p_strDescripcion,
                         qint32 p_lngTipoValor, const QString& p_strDefValor);
    vb::CollectionRef objSeccion(const QString& p_strNombre);
    static QString strEspacios(qint32 nivel);
    bool booGenerarSeccionVacia(const QString& p_strNombre, QStringList& lineas, qint32 nivel);
    bool booGenerarSeccion(const QString& p_strNombre, QStringList& lineas, qint32 nivel);
    bool booGenerarCampo(const vb::Collection& campo, QStringList& lineas, qint32 nivel);
    bool booValorCodificado(const QString& codigo, QString& valor) const;
    static bool booSepararObjetoPropiedad(const QString& referencia, QString& objeto, QString& propiedad);
    bool booObtenerValorObjetoPropiedad(const QString& referencia, QString& valor);
    void asegurarConversor();

    vb::CollectionRef colSecciones_ = vb::Collection::create();
    vb::CollectionRef colValores_;
    clsConversorPartidas conversor_;
    QDateTime ahora_;
    QDateTime momento_;  // one reading of the clock per generation
};

}  // namespace printengine
