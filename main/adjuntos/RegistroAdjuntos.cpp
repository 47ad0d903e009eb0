/*
 * Puts the three attached letters behind the interface the main program uses, and registers a
 * factory for each under its window key. One class template serves all three, because they differ
 * only in their class and in the member that shows them, which is passed as a pointer. Each run of
 * a factory makes a new adapter with a letter of its own.
 */
#include "RegistroAdjuntos.h"

#include "VentanasFormularios.h"
#include "clsRectificacion.h"
#include "clsRecurso.h"
#include "clsRequerimiento.h"
#include "shell/Componentes.h"

#include <functional>

namespace adjuntos {

namespace {

// One letter of the attached-documents component behind the main program's
// interface: the paths and person data are handed on, then its show member.
template <class Clase>
class Documento : public shell::IDocumentoAdjunto {
public:
    using Mostrador = void (Clase::*)(const QString&, const QString&, bool);
    explicit Documento(Mostrador m) : mostrar_(m) {}

    void AsignarNIF(bool p_booRepre, const QString& p_strNif) override { clase_.AsignarNIF(p_booRepre, p_strNif); }
    void AsignarNombre(bool p_booRepre, const QString& p_strNombre) override {
        clase_.AsignarNombre(p_booRepre, p_strNombre);
    }
    void Mostrar(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) override {
        // Handed on at the moment of showing, so the letter gets the values the caller has set on
        // the interface by then.
        clase_.strBDProgramaAyuda(strBDProgramaAyuda);
        clase_.strBDEscrituraPA(strBDEscrituraPA);
        (clase_.*mostrar_)(p_strIdioma, p_strModelo, p_booPruebas);
    }

private:
    Clase clase_;
    Mostrador mostrar_;
};

// Clase can't be deduced from the nested Mostrador type, so each call has to name it.
template <class Clase>
void registrar(const QString& p_strClave, typename Documento<Clase>::Mostrador m) {
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IDocumentoAdjunto>>(
        p_strClave, [m] { return std::unique_ptr<shell::IDocumentoAdjunto>(std::make_unique<Documento<Clase>>(m)); });
}

}  // namespace

void RegistrarAdjuntos() {
    attached::InstalarVentanas();
    registrar<attached::clsRectificacion>(shell::Ventana::Rectificacion, &attached::clsRectificacion::MostrarRectificacion);
    registrar<attached::clsRequerimiento>(shell::Ventana::Requerimiento, &attached::clsRequerimiento::MostrarRequerimiento);
    registrar<attached::clsRecurso>(shell::Ventana::Recurso, &attached::clsRecurso::MostrarRecurso);
}

}  // namespace adjuntos
