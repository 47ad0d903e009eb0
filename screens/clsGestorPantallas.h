#pragma once
// The screen manager: reads the three screen tables of the rules database
// (INTERFACES_PAN_FORMATOS, INTERFACES_PAN, DEFINICIONES_PAN) once through the
// storage interface handed to it and keeps them per screen: one
// clsInterfazPantalla (bindings) and one clsDefinicionPantalla (captions) per
// screen key and one clsFormato per format name. Windows then ask it for
// their screen objects by key and use its control operations, which address
// a bound control by screen key, object kind and property.
#include "clsDefinicionPantalla.h"
#include "clsFormato.h"
#include "clsInterfazPantalla.h"

#include "clsGestorConexSQL.h"  // storage::RecuperadorDatos
#include "vb/Collection.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace objects {
class clsgestorObjetos;
}

namespace screens {

class F_INICIO;

class clsGestorPantallas {
public:
    clsGestorPantallas();
    ~clsGestorPantallas();
    clsGestorPantallas(const clsGestorPantallas&) = delete;
    clsGestorPantallas& operator=(const clsGestorPantallas&) = delete;

#define SCREENS_COLECCION(nombre)                                  \
    const vb::CollectionRef& nombre() const { return nombre##_; } \
    void nombre(vb::CollectionRef c) { nombre##_ = std::move(c); }
    SCREENS_COLECCION(Interfaces)
    SCREENS_COLECCION(Interfaces_Campos)
    SCREENS_COLECCION(Interfaces_CamposOrdenacion)
    SCREENS_COLECCION(Interfaces_Tablas)
    SCREENS_COLECCION(Definiciones)
    SCREENS_COLECCION(Definiciones_Campos)
    SCREENS_COLECCION(Definiciones_CamposOrdenacion)
    SCREENS_COLECCION(Definiciones_Tablas)
    SCREENS_COLECCION(Formatos)
    SCREENS_COLECCION(Formatos_Campos)
    SCREENS_COLECCION(Formatos_CamposOrdenacion)
    SCREENS_COLECCION(Formatos_Tablas)
#undef SCREENS_COLECCION

    // Loads formats, then bindings, then captions; True when all three loaded.
    bool booCargarGestorPantallas(storage::RecuperadorDatos& p_InterfazAlmacenamiento);
    template <class T>
        requires(!std::is_convertible_v<T*, storage::RecuperadorDatos*>)
    bool booCargarGestorPantallas(T& p_InterfazAlmacenamiento) {
        storage::AdaptadorRecuperadorDatos<T> a(p_InterfazAlmacenamiento);
        return booCargarGestorPantallas(static_cast<storage::RecuperadorDatos&>(a));
    }

    // A new start window, not yet shown.
    void ObtenerPantallaInicio(std::unique_ptr<F_INICIO>& p_Form);

    // The modal pick list of a code list (entries {CODIGO, DES_CAS, DES_EUS}).
    bool booDesplegarListaDescripciones(const vb::CollectionRef& p_Lista, const QString& p_strIdioma,
                                        QString& p_strCodigo, QString& p_strDescripcion,
                                        const QString& p_strTitulo = QString(), qint32 p_lngAncho = 0,
                                        qint32 p_lngAlto = 0, bool p_booOrdenable = true,
                                        const QString& p_strCaptionOption1 = QString(),
                                        const QString& p_strCaptionOption2 = QString());

    // Operations on one bound control.
    void Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, QWidget* p_Form,
                 const QString& p_strInterfaz);
    void Habilitar(const QString& p_strObjeto, const QString& p_strPropiedad, QWidget* p_Form,
                   const QString& p_strInterfaz);
    void DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad, QWidget* p_Form,
                      const QString& p_strInterfaz, bool p_booEspecial = false);
    void Vaciar(const QString& p_strObjeto, const QString& p_strPropiedad, QWidget* p_Form,
                const QString& p_strInterfaz);
    void EnviarValor(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strValor,
                     QWidget* p_Form, const QString& p_strInterfaz);
    bool booObtenerReferenciaControl(QWidget* p_Form, const QString& p_strInterfaz, const QString& p_strObjeto,
                                     const QString& p_strPropiedad, QObject*& p_Control);
    void InicializarInterfaz(QWidget* p_Form, objects::clsgestorObjetos& p_GestorObjetos,
                             const QString& p_strInterfaz, const QString& p_strIdioma);

    QString strClaveCampoInterfaz(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    bool booExisteFormato(const QString& p_strFormato) const;
    void CopiarFormato(const QString& p_strFto, clsFormato& p_Fto) const;

    // Typed look-ups of the loaded screens (5 when absent).
    clsInterfazPantallaRef interfaz(const QString& p_strPantalla) const;
    clsDefinicionPantallaRef definicion(const QString& p_strPantalla) const;

    // The disabled colours, packed blue-green-red as the legacy colours.
    static constexpr qint32 COLOR_DESHABILITADO_ESPECIAL = 0xCCFFCC;
    static constexpr qint32 COLOR_DESHABILITADO = 0xC0FFFF;

private:
    // Handles one row; False stops the load as failed (its box already shown).
    using Procesar = std::function<bool(const vb::CollectionRef& fila)>;
    bool booCargar(const QString& p_strTitulo, vb::CollectionRef& p_Destino, vb::CollectionRef& p_Campos,
                   vb::CollectionRef& p_Tablas, vb::CollectionRef& p_Orden,
                   storage::RecuperadorDatos& p_Almacen, const Procesar& p_Procesar);
    bool booCargarFormatos(storage::RecuperadorDatos& p_Almacen);
    bool booCargarInterfaces(storage::RecuperadorDatos& p_Almacen);
    bool booCargarDefiniciones(storage::RecuperadorDatos& p_Almacen);
    bool booAgregarElemento(vb::Collection& p_Coleccion, const vb::ObjectRef& p_Elemento, const QString& p_strKey);

    vb::CollectionRef Interfaces_, Interfaces_Campos_, Interfaces_CamposOrdenacion_, Interfaces_Tablas_;
    vb::CollectionRef Definiciones_, Definiciones_Campos_, Definiciones_CamposOrdenacion_, Definiciones_Tablas_;
    vb::CollectionRef Formatos_, Formatos_Campos_, Formatos_CamposOrdenacion_, Formatos_Tablas_;
    vb::CollectionRef colOpciones_;
};

}  // namespace screens
