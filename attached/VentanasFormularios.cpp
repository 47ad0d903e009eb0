/*
 * Connects the core's window slots to the real windows. InstalarVentanas puts three lambdas into
 * the shared set returned by ventanas(), and the core later calls them without knowing the window
 * classes. Each lambda builds its window over the active one, hands it the input, runs it modally
 * and, where a result is expected, reads it from the window's members before the window is
 * destroyed.
 */
#include "VentanasFormularios.h"

#include "F_IMPRESORA.h"
#include "F_LISTA_DOCUMENTOS.h"
#include "FormularioDocumento.h"
#include "Ventanas.h"

#include <QApplication>
#include <memory>

namespace attached {

namespace {

// The caller keeps the collection; the window only borrows it.
vb::CollectionRef prestada(vb::Collection& c) { return vb::CollectionRef(std::shared_ptr<vb::Collection>(), &c); }

}  // namespace

// Calling it again only replaces the three slots with equal ones.
void InstalarVentanas() {
    Ventanas& v = ventanas();
    v.MostrarFormularioDocumento = [](IDocumento& p_Documento, const QString& p_strCodigo,
                                      vb::Collection& p_colContribuyente, vb::Collection& p_colRepresentante,
                                      const QString& p_strIdioma, const QString& p_strModelo) {
        std::unique_ptr<FormularioDocumento> f;
        // Any code other than REC or REP, an unknown one included, opens F_REQUER.
        if (p_strCodigo == u"REC") f = std::make_unique<F_RECTIF>(QApplication::activeWindow());
        else if (p_strCodigo == u"REP") f = std::make_unique<F_RECURSO>(QApplication::activeWindow());
        else f = std::make_unique<F_REQUER>(QApplication::activeWindow());
        // The references own nothing, so both collections must outlive exec(); nothing may keep
        // them after the window closes.
        f->Inicializar(p_Documento, prestada(p_colContribuyente), prestada(p_colRepresentante), p_strIdioma, p_strModelo);
        f->exec();
    };
    v.OpcionesImpresion = [](const QString& p_strIdioma, bool p_booAdministracion, QMap<QString, QString>& p_Opciones) {
        F_IMPRESORA f(QApplication::activeWindow());
        f.strIdioma = p_strIdioma;
        f.booAdministracion = p_booAdministracion;
        f.strDocumento = p_Opciones.value(QStringLiteral("DOC"));
        f.exec();
        // A refused dialog leaves the caller's p_Opciones untouched.
        if (!f.booAceptarPulsado) return false;
        // These five entries are overwritten; DOC, if the caller set it, stays.
        for (const char* k : {"LOC", "FEC", "IMP", "INT", "ADM"})
            p_Opciones[QString::fromLatin1(k)] = f.strValorParametro(QString::fromLatin1(k));
        return true;
    };
    v.ListaDocumentos = [](bool p_booRectificacion, bool p_booRequerimiento, bool p_booRecurso, const QString& p_strNIF,
                           const QString& p_strTitulo, const QString& p_strIdioma,
                           const std::shared_ptr<clsGestorPeriodos>& p_objPeriodo) {
        F_LISTA f(QApplication::activeWindow());
        f.Inicializar(p_booRectificacion, p_booRequerimiento, p_booRecurso, p_strNIF, p_strTitulo, p_strIdioma,
                      p_objPeriodo);
        f.exec();
        return f.lngSecuencia;
    };
}

}  // namespace attached
