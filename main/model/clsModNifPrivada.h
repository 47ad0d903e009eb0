#pragma once
// The main program's side of the tax-identifier change form: it creates the
// form and the change engine the form carries, hands them their messages,
// decides whether a withholder or a payee may take a new NIF, and shows the
// form.
#include "Globales.h"
#include "clsModNifPublica.h"
#include "vb/Collection.h"
#include <QString>
#include <memory>

namespace model {

class clsModNifPrivada;

// What the tax-identifier change form (F_NIF of the entry forms) offers this
// class. The form calls back booCargarMensajes and then booValidarNif when
// the user confirms, and changes the NIF through its engine only when the
// check passed.
class IFormularioNif {
public:
    virtual ~IFormularioNif() = default;
    std::shared_ptr<clsModNifPublica> objModNifPublica = std::make_shared<clsModNifPublica>();
    clsModNifPrivada* objModNifPrivada = nullptr;  // for the call-backs only
    QString strBaseDatos;                          // the user database the form changes
    QString strIdioma = QStringLiteral("C");
    QString strMSG_NoSeModificoNif;
    QString strMSG_NifIncorrecto;
    bool booModificado = false;  // the NIF was changed
    // Shows the form modally; returns when it is closed.
    virtual void MostrarModal() = 0;
};

class clsModNifPrivada {
public:
    // Creates the form (Globales::crearFormularioNif) and sets it up.
    explicit clsModNifPrivada(Globales& g);
    ~clsModNifPrivada();
    clsModNifPrivada(const clsModNifPrivada&) = delete;
    clsModNifPrivada& operator=(const clsModNifPrivada&) = delete;

    std::unique_ptr<IFormularioNif> frmNif;
    // The objects of the record being changed; a withholder's check reads
    // its "RETENEDOR".
    vb::CollectionRef Datos = vb::Collection::create();

    // The form's language; "" when there is no form.
    QString strIdioma() const;
    // The question texts of the engine ("NIF" 1 and 2) and the form's texts
    // ("VAL" 5 and 1), in the form's language.
    bool booCargarMensajes();
    // True when a record of kind p_strObjeto may take p_strNif; otherwise
    // p_strMensaje holds the text to show.
    bool booValidarNif(const QString& p_strObjeto, const QString& p_strNif, QString& p_strMensaje);
    // Shows the form modally; the caller reads frmNif->booModificado.
    void ModificarNif();

private:
    bool booExisteNifRetenedor(const QString& p_strNif);
    bool booExisteDeclaranteComoDeclarado(const QString& p_strNifNuevo, const QString& p_strNifRetenedor);

    Globales& g_;
};

}  // namespace model
