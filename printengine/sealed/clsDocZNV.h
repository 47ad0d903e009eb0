#pragma once
// One sealed print document in memory: its header properties (a DOC record),
// its pages (PAG records with their CAM fields), its variables and the text
// of every print record it accepted. It writes itself as a sealed document
// file: compress(own-base64(IMP container with keyed MD5 seal)).
//
// A page is a collection of "PROPIEDADES" (its PAG properties, with
// PREIMPRESO_WMF holding only the background's file name) and "CAMPOS" (one
// property collection per field). Variables are {NOMBRE, VALOR} keyed by the
// name upper-cased; the document reads BORRADOR ("S": a copy not valid for
// filing on paper, whose pages show the invalid-copy mark), IDIOMA ("E"
// Basque) and VERSION ("V0100" when absent).
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class clsGesDocZNV;

class clsDocZNV : public vb::Object {
public:
    clsDocZNV();

    const QString& strArchivo() const { return strArchivo_; }
    void setStrArchivo(const QString& v) { strArchivo_ = v; }
    // Null until a DOC record arrives.
    vb::CollectionRef colPropiedades() const { return colPropiedades_; }
    void setColPropiedades(vb::CollectionRef c) { colPropiedades_ = std::move(c); }
    vb::CollectionRef colPaginas() const { return colPaginas_; }
    void setColPaginas(vb::CollectionRef c) { colPaginas_ = std::move(c); }
    vb::CollectionRef colVariablesInternet() const { return colVariablesInternet_; }
    void setColVariablesInternet(vb::CollectionRef c) { colVariablesInternet_ = std::move(c); }

    // Writes the accepted records, one per CR LF line. An empty name becomes
    // a new temporary "ZNV" file, returned in it.
    bool booGenerarFicheroRIM(QString& p_strFichero, vb::CollectionRef& p_colInforme);
    qint32 lngNumRegsRIM() const { return colRegistros_->Count(); }
    // One {FICHERO, CODIGO} per distinct page code, keyed by the code; null
    // (after a box per page) when a background is not in the library.
    vb::CollectionRef colPreimpresosWMF(const QString& p_strBiblioteca);
    bool booGuardar(const QString& p_strFichero, clsGesDocZNV& p_objGesDoc);
    QString strVariableInternet(const QString& p_strNombre) const;
    QString strCodigoDocumento() const;
    QString strVersionDocumento() const;

    // Adds one print record (DOC, PAG, CAM or any other type); false for a
    // text that is not a record or that holds a line break.
    bool booAgregarRegistroImpresion(const QString& p_strRegistro);

private:
    void AgregarCampo(vb::Collection& colCampos, const QString& tipo, qint32 x, qint32 y, const QString& valor);
    static bool booExisteElemento(const vb::Collection& col, const QString& clave);
    QString strTextoCopiaNoValida() const;
    QString strValorCabecera(const QString& nombre) const;

    QString strArchivo_;
    vb::CollectionRef colPropiedades_;
    vb::CollectionRef colPaginas_ = vb::Collection::create();
    vb::CollectionRef colVariablesInternet_ = vb::Collection::create();
    vb::CollectionRef colRegistros_ = vb::Collection::create();
};

}  // namespace printengine
