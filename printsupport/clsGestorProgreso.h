#pragma once
// The progress window of a print-module run and the only way to it: a title,
// a current step, a general step, a bar with its percentage and a Cancel
// button that asks for confirmation and sets a flag the caller polls.
//
// The view is the window (frmProgreso) or, for runs without a screen, a
// RegistroProgreso that records every step and can be told to cancel.
#include "vb/Currency.h"

#include <QString>
#include <memory>
#include <vector>

namespace printsupport {

// What the manager needs of its view.
class VistaProgreso {
public:
    virtual ~VistaProgreso();
    virtual void Idioma(const QString& idioma) = 0;
    virtual void Mostrar() = 0;
    virtual void ProcesoEnCurso(const QString& texto) = 0;
    virtual void Icono(const QString& fichero) = 0;
    // Bar width in twips (0 .. 4995) and the percentage text ("" hides it).
    virtual void Barra(double anchoTwips, const QString& porcentaje, bool fondoMenu) = 0;
    virtual void Titulo(const QString& titulo) = 0;
    virtual void ProcesoGeneral(const QString& texto) = 0;
    virtual void MensajeCancelacion(const QString& texto) = 0;
    virtual bool booCancelado() const = 0;
    // Ends the view without asking anything.
    virtual void Cerrar() = 0;
};

// A view without a window: keeps every step in order.
class RegistroProgreso : public VistaProgreso {
public:
    struct Paso {
        enum class Tipo { Titulo, ProcesoEnCurso, ProcesoGeneral, Porcentaje, Mostrar } tipo;
        QString texto;
    };
    void Idioma(const QString& idioma) override { idioma_ = idioma; }
    void Mostrar() override { pasos.push_back({Paso::Tipo::Mostrar, {}}); }
    void ProcesoEnCurso(const QString& texto) override;
    void Icono(const QString&) override {}
    void Barra(double anchoTwips, const QString& porcentaje, bool fondoMenu) override;
    void Titulo(const QString& titulo) override { pasos.push_back({Paso::Tipo::Titulo, titulo}); }
    void ProcesoGeneral(const QString& texto) override {
        pasos.push_back({Paso::Tipo::ProcesoGeneral, texto});
    }
    void MensajeCancelacion(const QString& texto) override { mensajeCancelacion = texto; }
    bool booCancelado() const override { return cancelado_; }
    void Cerrar() override { cerrado = true; }

    // The user confirms a cancel request once the current step has been
    // shown this many times (0: never).
    int cancelarTrasPasos = 0;
    std::vector<Paso> pasos;
    QString mensajeCancelacion;
    bool cerrado = false;

private:
    QString idioma_;
    int procesos_ = 0;
    bool cancelado_ = false;
};

class clsGestorProgreso {
public:
    // With the window.
    clsGestorProgreso();
    // With another view (a RegistroProgreso for runs without a screen).
    explicit clsGestorProgreso(std::unique_ptr<VistaProgreso> vista);
    ~clsGestorProgreso();
    clsGestorProgreso(const clsGestorProgreso&) = delete;
    clsGestorProgreso& operator=(const clsGestorProgreso&) = delete;

    void strIdioma(const QString& p_strIdioma);
    void Mostrar();
    void strProcesoEnCurso(const QString& p_strProceso);
    void strIconoAplicacion(const QString& p_strIcono);
    void curProgreso(vb::Currency p_curProgreso);
    vb::Currency curProgreso() const;
    void strTituloProceso(const QString& p_strTituloProceso);
    void strProcesoGeneral(const QString& p_strProcesoGeneral);
    void strMensajeCancelacion(const QString& p_strMensaje);
    bool booCancelado() const;

    VistaProgreso& vista() { return *vista_; }

    static constexpr double kAnchoBarra = 4995.0;

private:
    std::unique_ptr<VistaProgreso> vista_;
    double anchoBarra_ = 0;  // twips
    bool cursorPuesto_ = false;
    // The percentage text last made, for the value it was made from: a run
    // asks for the same whole percentage over and over.
    struct TextoPorcentaje {
        double valor = 0;
        QString texto;  // null: none made yet
    } ultimoTexto_;
};

}  // namespace printsupport
