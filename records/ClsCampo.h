#pragma once
// One field of a record format: what a definition row says of it (name, data
// type, length, default, binding, flags), where it lies in the record, how a
// value is written in its file form, and how it is read, checked, listed and
// reported. Fields and repeated groups share the member base below, so a
// format keeps both in one ordered, keyed collection.
#include "vb/Collection.h"

#include <QString>
#include <cstring>

namespace records {

class clsInformeErrores;

// A member of a format's collection: a field ("CAMPO") or a repeated group
// ("TABLA").
class MiembroFormato : public vb::Object {
public:
    virtual QString strTipoObjeto() const = 0;
    virtual bool esCampo() const = 0;
};

// The ten ways a value is written, chosen by the data type (see
// strTipoFormateo).
enum class Formateo { TXT, NUM, NUM_SIGNO, NUMN, DEC3, DEC3_SIN_SIGNO, CENT, CENT_SIGNO, CENT3, CENT3_SIGNO };

// Where the value of a field comes from when a record is generated.
enum class ModoGeneracion { VAC, MAO, MAC, COL };

class ClsCampo : public MiembroFormato {
public:
    ClsCampo() = default;

    // --- positions
    bool booAgregar_LngIni_Campos(bool p_booTrue, qint32& p_lngInicial, qint32 p_lngLongitudFila);
    // 1-based first character for a row (row ignored for a plain field); 0
    // and a box for a column asked with a row outside 1..rows of its group.
    qint32 lngPosicionInicial(qint32 p_lngFila) const;
    // The position just after the field's last character.
    qint32 lngPosicionFinal(qint32 p_lngFila) const;
    bool booEnTabla() const { return booEnTabla_; }
    qint32 lngPosicionBase() const { return lngPosicionBase_; }
    qint32 lngLongitudFila() const { return lngLongitudFila_; }
    // Set by the group when it positions its columns.
    void EstablecerFilasTabla(qint32 filas) { lngFilasTabla_ = filas; }

    // --- definition
    bool booObligatorio() const { return booObligatorio_; }
    bool booDefineTipo() const { return booDefineTipo_; }
    void PropiedadesGrid(vb::Collection& p_Lista) const;
    // Empties the collection, then appends the fifteen data-type codes.
    static void ObtenerListaTipos(vb::Collection* p_Datos);
    QString strTipoObjeto() const override { return QStringLiteral("CAMPO"); }
    bool esCampo() const override { return true; }
    const QString& strNombreCampo() const { return strNombreCampo_; }
    const QString& strTipoCampo() const { return strTipoCampo_; }
    const QString& strTipoVisor() const { return strTipoVisor_; }
    qint16 intLongCampo() const { return intLongCampo_; }
    qint32 lngLongRealCampo() const { return qint32(intLongCampo_) + prefijo_.size() + sufijo_.size(); }
    const QString& strCampoCiego() const { return strCampoCiego_; }
    // Whether the field's characters in a record, trimmed and upper-cased,
    // are its default value (the test of a record-defining field).
    bool booCoincideCampoCiego(const QString& p_strRegistro) const;
    const QString& strCampoDescripcion() const { return strCampoDescripcion_; }
    const QString& strObjeto() const { return strObjeto_; }
    const QString& strPropiedad() const { return strPropiedad_; }
    qint32 lngContador() const { return lngContador_; }

    // --- descriptions (listings)
    QString strResumenPropiedades() const;
    bool booLstbox_Maestro(vb::Collection& p_Datos, vb::Collection& p_colLst, QString& p_strObjeto) const;

    // --- decomposition
    bool booCargar_Maestro(const QString& p_strRegistro, qint16 p_intFila, vb::Collection& p_Maestro,
                           const QString& p_strMa) const;

    // --- value of the field for a generated record. p_booRechazado (when
    // given) is set when the field refused the value: the caller must not
    // produce the record.
    QString strValorFichero_PorObjetoyPropiedad(const vb::Collection& p_Datos, bool* p_booRechazado = nullptr) const;
    QString strValorFichero_PorContador(const vb::Collection& p_Datos, bool* p_booRechazado = nullptr) const;
    QString strValorFichero_Col(const vb::Collection& p_Datos, qint16 p_intPosicion,
                                bool* p_booRechazado = nullptr) const;
    QString strValorFichero_ValDefect(bool* p_booRechazado = nullptr) const;
    QString strValorFichero_PorNombre(const vb::Collection& p_Datos, bool* p_booRechazado = nullptr) const;

    // The same value appended to a record being built, without building it
    // apart (the generation modes of a format's record). The text appended is
    // the one the members above answer.
    void AgregarValorFichero(ModoGeneracion p_Modo, const vb::Collection& p_Datos, qint16 p_intPosicion,
                             QString& p_strRegistro, bool* p_booRechazado = nullptr) const;
    // The same value written at p_d, no further than p_fin, when the field
    // accepts it as it stands: p_d moves past it and the answer is True.
    // Otherwise p_d stays (the characters from it to p_fin may have been
    // overwritten) and the answer is False: the caller then takes
    // AgregarValorFichero, which shows what the full routine shows.
    bool booEscribirValorFichero(ModoGeneracion p_Modo, const vb::Collection& p_Datos, qint16 p_intPosicion,
                                 QChar*& p_d, QChar* p_fin) const;
    // booEscribirValorFichero for the fields of a record one after another,
    // the i-th (from 0) at position i + 1: answers how many were written; a
    // null field, or one whose value cannot be written so, stops it there.
    static size_t EscribirValoresFichero(const ClsCampo* const* p_Campos, size_t p_Total, ModoGeneracion p_Modo,
                                         const vb::Collection& p_Datos, QChar*& p_d, QChar* p_fin);
    // A value in its file form written at p_d (as booAgregarFormaFichero).
    bool booEscribirFormaFichero(QStringView valor, QChar*& p_d, QChar* p_fin) const;

    bool booAsignarPropiedades(const vb::Collection& p_Datos, const QString& p_strFormato,
                               const QString& p_strTablaBD);
    void ObtenerDatosCampo(qint16 p_intNumCampo, qint16 p_intFila, vb::Collection& p_Datos) const;
    void ObtenerInforme(qint16 p_intFila, vb::Collection& p_Datos, qint16 p_intNumCampo) const;
    QString strLineaInforme(qint16 p_intNumCampo, qint16 p_intFila) const;
    bool booLlenarColeccion(const QString& p_strRegistro, qint16 p_intFila, vb::Collection& p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, qint16 p_intFila, vb::Collection& p_Datos) const;
    bool booVerificarRegistro(const QString& p_strRegistro, qint32 p_lngFila, vb::Collection& p_Errores,
                              clsInformeErrores* p_objInforme, bool p_booValidarNum) const;
    // The field's characters in a record at a row, not trimmed; fewer when
    // the record ends inside the field, empty when it ends before it.
    QString strExtraerValor(const QString& p_strRegistro, qint16 p_intFila) const;
    // Writes a value in its file form at the field's place. A refused value
    // leaves the record unchanged, answers False and leaves the refusal in
    // p_strMensajeError.
    bool BooAsignarValor(QString& p_strRegistro, const QString& p_strValor, qint16 p_intFila,
                         bool p_booMostrarMensajeError, QString& p_strMensajeError) const;
    void ObtenerAtributosTipoVisor(vb::Collection& p_colAtributos) const;
    bool booImportable() const;

    // --- file form of values
    // prefix + the value in its L characters + suffix. A refusal leaves the
    // kind's refusal text in the value part and its message in p_strMensaje.
    QString strFormatearValorFichero(const QString& p_strValor, bool p_booMostrarMensajes,
                                     QString& p_strMensaje) const;
    // The same, telling whether the value was accepted.
    QString strFormatearValorFichero(const QString& p_strValor, bool p_booMostrarMensajes, QString& p_strMensaje,
                                     bool& p_booAceptado) const;
    QString strValorDefecto() const;
    QString strTipoFormateo() const;
    QString strPrefijo() const { return prefijo_; }
    QString strSufijo() const { return sufijo_; }
    bool booCumpleObligatorio(const QString& p_strValor) const {
        return !booObligatorio_ || !p_strValor.isEmpty();
    }

    // Number routines shared by the formatters and the checks.
    static bool booDescomponerNumero(const QString& p_strValor, const QString& p_strSeparador, QString& p_strSigno,
                                     QString& p_strEntera, QString& p_strDecimal);
    static QString strQuitarCerosIzquierda(const QString& p_strTexto);
    static QString strQuitarCerosDerecha(const QString& p_strTexto);
    static bool booEsNumerico(const QString& p_strTexto);
    static bool booVerificarNumerico(const QString& p_strTexto);
    static bool booVerificarNumericoConSigno(const QString& p_strTexto);
    static bool booVerificarNumericoN(const QString& p_strTexto);
    static bool booVerificarDecimalesConSigno(const QString& p_strTexto, qint16 p_intDecimales);
    static bool booVerificarDecimalesSinSigno(const QString& p_strTexto, qint16 p_intDecimales);

    // The kind of formatting of the data type; a type outside the catalogue
    // is reported (box) and formats as text.
    Formateo formateo() const;
    bool booTipoConocido() const { return tipoConocido_; }
    // "K_" + counter, built once.
    const QString& strClaveContador() const { return claveContador_; }
    size_t hashClaveContador() const { return hashContador_; }
    // Counts every change of any field's definition (data type, length,
    // counter): what is worked out from fields is redone when it moves.
    static quint64 versionDefiniciones() noexcept;

private:
    QString strRecuperarPropiedad(const vb::Collection& p_Datos, const QString& p_strColumna,
                                  const QString& p_strFormato, const QString& p_strTablaBD) const;
    void ResolverTipo();
    void ResolverEscritura();
    bool booFormatearValorTexto(const QString& valor, QString& salida) const;
    bool booFormatearValorNumerico(const QString& valor, bool conSigno, QString& salida) const;
    bool booFormatearValorN(const QString& valor, QString& salida) const;
    bool booFormatearValorDecimal(const QString& valor, qint16 decimales, QString& salida, bool conSigno,
                                  bool puntoImplicito) const;
    bool booAjustarEntero(const QString& texto, bool conSigno, QString& salida) const;
    QString strMensajeRechazo(Formateo f, const QString& valor) const;
    QString strValorDefectoDe(Formateo f) const;
    // The common steps of the five value operations.
    enum class Fuente { Objeto, Contador, Posicion, Defecto, Nombre };
    QString strValorFichero(Fuente fuente, const vb::Collection* datos, qint16 posicion, bool* rechazado) const;
    // Appends prefix + file form + suffix of a value the field accepts as it
    // stands; appends nothing and answers False for anything else (a refusal,
    // characters to strip, an unknown type), which the full routine handles.
    bool booAgregarFormaFichero(QStringView valor, QString& salida) const;
    // The value a generation mode finds for the field as it stands (a text
    // where the mode looks, the default where it looks nowhere); null when
    // only the full routine can answer (no text, or a required field empty).
    const QString* valorDirecto(ModoGeneracion p_Modo, const vb::Collection& p_Datos, qint16 p_intPosicion,
                                bool& p_booBuscado) const;
    // The text under the counter key at the position where the key was last
    // found, the key confirmed there; null when it is not there (or no text).
    const QString* valorEnPista(const vb::Collection::Entry* en, size_t n) const {
        const size_t i = pistaContador_;
        if (i >= n || en[i].hash != hashContador_ || !esClaveContador(en[i].key)) return nullptr;
        return en[i].value.stringPtr();
    }
    // Collection::SameKey with the counter key; a key of the same characters
    // (2 to 8) is told by two word comparisons with the words kept of it,
    // without reading the key's own characters.
    bool esClaveContador(const QString& k) const noexcept {
        const size_t n = size_t(k.size()) * sizeof(QChar);
        if (n == bytesClave_ && n != 0) {
            const char* p = reinterpret_cast<const char*>(k.constData());
            quint64 a0 = 0, a1 = 0;
            if (n >= 8) {
                std::memcpy(&a0, p, 8), std::memcpy(&a1, p + n - 8, 8);
            } else {
                quint32 x, y;
                std::memcpy(&x, p, 4), std::memcpy(&y, p + n - 4, 4);
                a0 = x, a1 = y;
            }
            if (((a0 ^ palabrasClave_[0]) | (a1 ^ palabrasClave_[1])) == 0) return true;
        }
        return vb::Collection::SameKey(k, claveContador_);
    }
    // Whether the field at a row passes every check of booVerificarRegistro
    // (False also when that routine has something to show).
    bool booSinFaltas(const QString& p_strRegistro, qint32 p_lngFila, bool p_booValidarNum) const;
    void AgregarColeccionObjeto(vb::Collection& p_Maestro) const;

    // How an accepted value is written, worked out with the data type and
    // the length: the writer and its widths, which add up to the full
    // length. Ninguna where only the full routine writes (an unknown type, a
    // negative length, widths that do not fit).
    struct Escritura {
        enum class Clase : quint8 { Ninguna, Texto, Entero, Decimal };
        Clase clase = Clase::Ninguna;
        bool conSigno = false;  // a sign first
        bool conN = false;      // a leading "N" is a minus
        bool punto = false;     // the decimal point written
        bool marcas = false;    // a prefix and a suffix around the value
        qint16 decimales = 0;
        qint32 entera = 0;      // characters of the number (Entero: sign included)
        qint32 total = 0;       // prefix + value + suffix
    };
    // The value written by the resolved writer at d (room for total
    // characters); False, nothing promised of d, for anything the full
    // routine must see.
    bool booEscribirResuelto(QStringView valor, char16_t* d) const;
    // booEscribirValorFichero on the write position d, moved past the value
    // when it is written.
    bool booEscribirDirecto(ModoGeneracion p_Modo, const vb::Collection& p_Datos, qint16 p_intPosicion,
                            char16_t*& d, const char16_t* fin) const {
        return booEscribirDirecto(p_Modo, p_Datos, p_Datos.entries().data(), p_Datos.entries().size(),
                                  p_intPosicion, d, fin);
    }
    // The same with the values' entries (en, n of them) read once by the
    // caller.
    bool booEscribirDirecto(ModoGeneracion p_Modo, const vb::Collection& p_Datos, const vb::Collection::Entry* en,
                            size_t n, qint16 p_intPosicion, char16_t*& d, const char16_t* fin) const;

    // What every generated record reads of the field, kept together at the
    // object's start (one or two cache lines).
    Escritura escritura_;
    qint32 lngContador_ = 0;
    bool booObligatorio_ = false;
    // The counter key's bytes when it has 2 to 8 characters (0 otherwise);
    // its first and last 8 bytes (4 bytes each below 4 characters) below.
    quint8 bytesClave_ = 0;
    // Where the counter key was last found in a generation's values: values
    // built in one order find each key at once.
    mutable quint32 pistaContador_ = 0;
    size_t hashContador_ = vb::Collection::KeyHash(QStringLiteral("K_0"));
    quint64 palabrasClave_[2] = {0, 0};

    QString strNombreCampo_;
    QString strTipoCampo_ = QStringLiteral(" ");
    QString strTipoVisor_;
    qint16 intLongCampo_ = 0;
    QString strCampoCiego_;
    QString strCampoDescripcion_;
    QString strObjeto_;
    QString strPropiedad_;
    // Their key hashes, as a collection files them.
    size_t hashObjeto_ = vb::Collection::KeyHash(QString());
    size_t hashPropiedad_ = vb::Collection::KeyHash(QString());
    bool booDefineTipo_ = false;

    // Resolved once from the data type and the counter.
    Formateo formateo_ = Formateo::TXT;
    bool tipoConocido_ = false;
    bool tipoNUM_ = false;  // the data type is "NUM" itself
    QString prefijo_, sufijo_;
    QString claveContador_ = QStringLiteral("K_0");
    QString valorDefecto_;  // for a type of the catalogue
    QString campoCiegoMayus_;  // RecortarMayus(strCampoCiego_), for identification

    bool booEnTabla_ = false;
    qint32 lngPosicionBase_ = 0;
    qint32 lngLongitudFila_ = 0;
    qint32 lngFilasTabla_ = 0;
};

using ClsCampoRef = std::shared_ptr<ClsCampo>;

}  // namespace records
