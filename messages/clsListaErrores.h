#pragma once
// An error list: the serious errors, warnings and messages one validation run
// finds, in the order reported. Every report is checked against the
// definitions of the list's manager before it is recorded; serious errors and
// warnings can be capped; quick counters follow the additions.
//
// Nothing is raised to the caller: failures show a box and the operation
// answers false, none or "".
#include "ByRef.h"
#include "clsGestorErrores.h"
#include "clsRegError.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace messages {

class clsListaErrores : public vb::Object {
public:
    // A list of its own, with a manager of its own that holds no definitions
    // (lists made by clsGestorErrores::objCrearListaErrores share theirs).
    clsListaErrores();

    // The entries (clsRegError, without keys). Callers may remove entries;
    // the counters below do not follow removals.
    vb::CollectionRef colErrores() const { return colErrores_; }
    void setColErrores(vb::CollectionRef c) { colErrores_ = std::move(c); }
    // Kept for the caller (clsIdentificacion objects, for instance).
    vb::CollectionRef colIdentificadores() const { return colIdentificadores_; }
    void setColIdentificadores(vb::CollectionRef c) { colIdentificadores_ = std::move(c); }
    clsGestorErroresRef objGestorErrores() const { return objGestorErrores_; }
    void setObjGestorErrores(clsGestorErroresRef g) { objGestorErrores_ = std::move(g); }

    // Caps on recorded serious errors and warnings; 0 or less: no cap.
    qint32 lngNumMax_Errores() const { return lngNumMax_Errores_; }
    void setLngNumMax_Errores(qint32 v) { lngNumMax_Errores_ = v; }
    qint32 lngNumMax_Avisos() const { return lngNumMax_Avisos_; }
    void setLngNumMax_Avisos(qint32 v) { lngNumMax_Avisos_ = v; }

    // A report was refused at its cap (and the cap is still above 0).
    bool booDemasiados_Avisos() const { return lngNumMax_Avisos_ > 0 && booDemasiadosAvisos_; }
    bool booDemasiados_ErroresGraves() const {
        return lngNumMax_Errores_ > 0 && booDemasiadosErrores_;
    }

    // Checks and records one report. True when it was recorded or refused at
    // a cap; false when its code, object or field is not defined (the
    // manager's box says which) or it failed. Texts come back normalised.
    bool booAgregarError(ByRef<qint32> p_lngCodigo, TextRef p_strObjeto, ByRef<qint32> p_lngObjetoNdx,
                         TextRef p_strCampo, TextRef p_strCampoAdicional = QString(),
                         ByRef<qint32> p_lngNdxCampo = 0, ByRef<qint32> p_lngNdxCampoAdicional = 0,
                         TextRef p_strValorCampo = QString(),
                         TextRef p_strValorCampoAdicional = QString(),
                         TextRef p_strTextoComplementario = QString(),
                         vb::CollectionRef p_colValoresAdicionales = nullptr,
                         ByRef<bool> p_booMostrar = true);

    // The text of the first serious error / warning ("" when there is none).
    QString strMensajePrimerError(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);
    QString strMensajePrimerAviso(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);

    // The first entry of a type: lowest-ranked object kind, then field, then
    // error definition; ties keep the list order. objPrimerError and
    // objPrimerMensaje show a box when there is none.
    clsRegErrorRef objPrimerAviso();
    clsRegErrorRef objPrimerError();
    clsRegErrorRef objPrimerMensaje();

    // The message texts of the serious errors / warnings, in list order.
    vb::CollectionRef colListadoErrores(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);
    vb::CollectionRef colListadoAvisos(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);
    // One keyed item per entry: TIPO, MENSAJE_COMPLETO, DES_CAMPO, DES_ERROR, MOSTRAR.
    vb::CollectionRef colListadoGenerico(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);

    bool booHayRegistros(const QString& p_strTipo);
    bool booHayErroresGraves();
    bool booHayAvisos();
    bool booHayMensajes();

    // The parts of the text of the entry at a position (1-based); all three
    // empty when there is no such entry.
    void ObtenerPartesError(const clsGestorErrores& p_objGestorErrores, qint32 p_lngError,
                            const QString& p_strIdioma, QString& p_strDescripcionCampo,
                            QString& p_strDescripcionError, QString& p_strTipo);

    qint32 lngNumElementosRegistrados() const;
    qint32 lngNumElementosNoMostrados() const { return lngNoMostrados_; }
    // Entries whose definition in the given manager is of that type.
    qint32 lngNumErroresGraves(const clsGestorErrores& p_objGesErr) const;
    qint32 lngNumAvisos(const clsGestorErrores& p_objGesErr) const;
    qint32 lngNumMensajes(const clsGestorErrores& p_objGesErr) const;

    QString strCodigoGRAVE() const { return objGestorErrores_->strCodigoGRAVE(); }
    QString strCodigoAVISO() const { return objGestorErrores_->strCodigoAVISO(); }
    QString strCodigoMENSAJE() const { return objGestorErrores_->strCodigoMENSAJE(); }

    // Presents the list after a validation: the first serious error in an OK
    // box (and stop), or each warning with the question whether to go on.
    // The caller goes on only when p_booContinuar; when p_booEnfocar it puts
    // the focus on property p_strPropiedad of object kind p_strObjeto.
    void GestionMensaje(QString p_strIdioma, QString p_strTitulo, bool& p_booHayErrorGrave,
                        bool& p_booContinuar, bool& p_booEnfocar, QString& p_strObjeto,
                        QString& p_strPropiedad, ByRef<bool> p_booSimboloError = false);

    qint32 lngNumErrores() const { return lngNumElementosRegistrados(); }

    // The property record of the entry at a position; none out of range.
    clsPropiedadesErrorRef objPropiedadesRegistro(qint32 p_lngRegistro,
                                                  const clsGestorErrores& p_objGE,
                                                  const QString& p_strIdioma) const;

    qint32 lng_NumErroresGraves_Rapida() const { return numGraves_; }
    qint32 lng_NumAvisos_Rapida() const { return numAvisos_; }
    qint32 lng_NumMensajes_Rapida() const { return numMensajes_; }

private:
    bool booExisteError(qint32 codigo);
    bool booExisteObjeto(QString& objeto);
    bool booExisteCampo(QString& objeto, QString& campo);
    bool booEsCampoGenerico(const QString& campo) const;
    clsRegErrorRef objCrearRegError(qint32 codigo, const QString& objeto, qint32 objetoNdx,
                                    const QString& campo, const QString& campoAdicional,
                                    qint32 ndxCampo, qint32 ndxCampoAdicional,
                                    const QString& valorCampo, const QString& valorCampoAdicional,
                                    const QString& textoComplementario,
                                    const vb::CollectionRef& valoresAdicionales, bool mostrar);
    clsCampoRegErrorRef objCrearCampoRegError(const QString& nombre, qint32 ndx, const QString& valor);
    clsRegErrorRef objPrimerObjeto(const QString& tipo, bool booMensaje);
    QString strPrimerObjetoErroneo(const QString& tipo);
    QString strPrimerCampoErroneo(const QString& tipo, const QString& objeto);
    qint32 lngNumRegistrosTipo(const clsGestorErrores& ge, const QString& tipo) const;
    vb::CollectionRef colErroresEnTexto(const clsGestorErrores& ge, const QString& idioma,
                                        const QString& tipo);
    // The definition's strTipo equals the type exactly (no box when missing).
    bool booEsDelTipo(const clsRegError& r, const QString& tipo) const;
    clsRegErrorRef entrada(int posicion) const;

    vb::CollectionRef colErrores_ = vb::Collection::create();
    vb::CollectionRef colIdentificadores_ = vb::Collection::create();
    clsGestorErroresRef objGestorErrores_;
    qint32 lngNumMax_Errores_ = 0;
    qint32 lngNumMax_Avisos_ = 0;
    qint32 numGraves_ = 0;
    qint32 numAvisos_ = 0;
    qint32 numMensajes_ = 0;
    bool booDemasiadosErrores_ = false;
    bool booDemasiadosAvisos_ = false;
    qint32 lngNoMostrados_ = 0;
};

}  // namespace messages
