#pragma once
// The IMP container: one file that carries what a sealed document needs to be
// shown and printed again (its print records, its page backgrounds and its
// variables), ended by the keyed MD5 seal. Text header lines are fixed-length
// records of the layout table FORMATO_ZNV (Windows-1252, CR LF):
//
//   variant IMP / WMF+RIM (written and read)     variant XML / XML:RP (read)
//   DEF  TIPO, SUBTIPO                           DEF  TIPO, SUBTIPO
//   CF1  NUM_WMF, LONG_RIM, NUM_RIM, NUM_VARS    CF2  LON_XML, NUM_VARS
//   CAW  COD_WMF, LON_WMF       (NUM_WMF lines)  VR:  VARIABLE (NUM_VARS lines)
//   VR:  VARIABLE "NAME=VALUE"  (NUM_VARS lines) LON_XML bytes of XRP form data
//   the backgrounds' bytes, in CAW order         seal line
//   LONG_RIM bytes of print records (NUM_RIM non-blank lines)
//   seal line: "Z" + 32 hexadecimal digits + CR LF
//
// The binary part starts at the byte after the last header line. Every
// message goes to the caller's run log. A container whose seal does not
// match is refused whatever its variant. Containers are written whole: a
// failed write leaves no file at the target.
#include "IDescargaFTP.h"
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QFile>
#include <QString>
#include <memory>

namespace printengine {

class clsGesDocZNV;

class clsFicIMP : public vb::Object {
public:
    clsFicIMP() = default;
    ~clsFicIMP() override;
    clsFicIMP(const clsFicIMP&) = delete;
    clsFicIMP& operator=(const clsFicIMP&) = delete;

    // The print records read or generated, in file order.
    vb::CollectionRef colRegsRIM() const { return colRegsRIM_; }
    void setColRegsRIM(vb::CollectionRef c) { colRegsRIM_ = std::move(c); }
    // One item per CAW line, keyed by COD_WMF: its fields by name plus
    // ARCHIVO, the temporary file holding the extracted background (deleted
    // with this object).
    vb::CollectionRef colArchivosWMF() const { return colArchivosWMF_; }
    void setColArchivosWMF(vb::CollectionRef c) { colArchivosWMF_ = std::move(c); }
    // One {NOMBRE, VALOR} per variable, keyed by name.
    vb::CollectionRef colVariables() const { return colVariables_; }
    void setColVariables(vb::CollectionRef c) { colVariables_ = std::move(c); }
    std::shared_ptr<IDescargaFTP> objFTP() const { return objFTP_; }
    void setObjFTP(std::shared_ptr<IDescargaFTP> o) { objFTP_ = std::move(o); }

    bool booCargarFormato(jet::Database& p_Dtb, vb::CollectionRef& p_colInforme, const QString& p_strTabla);
    // p_colWMF: {CODIGO, FICHERO} items; p_colVariablesInternet: {NOMBRE,
    // VALOR} items or null. An empty p_strFichero becomes a new temporary
    // "ZNV" file, returned in it.
    bool booGenerarFichero(const QString& p_strRIM, qint32 p_lngNumRIM, const vb::CollectionRef& p_colWMF,
                           const vb::CollectionRef& p_colVariablesInternet, QString& p_strFichero,
                           vb::CollectionRef& p_colInforme);
    // p_booGuardar: set for an XML container (its documents are to be saved again).
    bool booCargar(const QString& p_strFichero, clsGesDocZNV* p_objGesDoc, bool& p_booGuardar,
                   vb::CollectionRef& p_colInforme);
    bool booGenerarArchivoRIM(const QString& p_strFic_FXRP, const std::shared_ptr<IDescargaFTP>& p_objFTP,
                              const QString& p_strCodigo, const QString& p_strVersion, const QString& p_strModelo,
                              const QString& p_strIdioma, const QString& p_strOnline, const QString& p_strBiblioteca,
                              QString& p_strArchivoRIM, const vb::CollectionRef& p_colRegsRIM,
                              clsGesDocZNV* p_objGesDoc, vb::CollectionRef& p_colInforme);

private:
    bool booCargarRegistro(QFile& f, const QString& tipo, vb::CollectionRef& valores, vb::CollectionRef& log);
    bool booCargarFichero_Formato1(const QString& ruta, QFile& f, bool& abierto, vb::CollectionRef& log);
    bool booCargarFichero_Formato2(const QString& ruta, QFile& f, bool& abierto, clsGesDocZNV* gesDoc,
                                   vb::CollectionRef& log);
    QString strValorVariable(const QString& nombre) const;
    bool booCargarVariable(const QString& texto, vb::CollectionRef& log, bool silencioso);
    bool booCargarVariables(QFile& f, qint32 numero, vb::CollectionRef& log);
    // One header line of a record type from its values; "" (after a log
    // line) when a value does not fit its field or would break the line.
    QString strLinea(const QString& tipo, const vb::Collection& valores, vb::CollectionRef& log);
    void BorrarMetafiles();

    vb::CollectionRef colRegsRIM_;
    vb::CollectionRef colArchivosWMF_;
    vb::CollectionRef colVariables_;
    std::shared_ptr<IDescargaFTP> objFTP_;
    vb::CollectionRef formato_;
};

}  // namespace printengine
