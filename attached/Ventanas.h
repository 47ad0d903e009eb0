#pragma once
// The component's windows as the core reaches them. The windows live beside
// the core in this library but are built on top of it, so the core calls them
// through these slots, which the windows' code fills (Ventanas::instalar of
// the windows' side). An empty slot behaves as a window the user closed at
// once without accepting.
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

#include "vb/Collection.h"

class QWidget;

namespace attached {

class IDocumento;
class clsGestorPeriodos;

struct Ventanas {
    // The letter's main window (F_REQUER, F_RECTIF or F_RECURSO by document
    // code "REQ", "REC", "REP"), shown modally: Inicializar with the letter,
    // the two person collections, the language's first character and the
    // model; returns when the user closes it.
    std::function<void(IDocumento& p_Documento, const QString& p_strCodigo,
                       vb::Collection& p_colContribuyente, vb::Collection& p_colRepresentante,
                       const QString& p_strIdioma, const QString& p_strModelo)>
        MostrarFormularioDocumento;

    // The print options window F_IMPRESORA, modal: True when accepted, with
    // its options by code ("LOC" place, "FEC" date, "IMP" printer, "INT"
    // copies for the interested party, "ADM" administration copies). "DOC",
    // when the caller sets it, says what is printed (the name proposed for a
    // PDF file).
    std::function<bool(const QString& p_strIdioma, bool p_booAdministracion,
                       QMap<QString, QString>& p_Opciones)>
        OpcionesImpresion;

    // The stored-documents list F_LISTA, modal, of one kind (rectification,
    // requirement, appeal) and tax identifier, the letter's reference lists
    // naming the concepts: the sequence number chosen with its modify
    // button, 0 when closed without a choice.
    std::function<qint32(bool p_booRectificacion, bool p_booRequerimiento, bool p_booRecurso,
                         const QString& p_strNIF, const QString& p_strTitulo, const QString& p_strIdioma,
                         const std::shared_ptr<clsGestorPeriodos>& p_objPeriodo)>
        ListaDocumentos;
};

// The component's slots (one set for the whole component, like its managers).
Ventanas& ventanas();

}  // namespace attached
