#pragma once
// What the printable field, the file-mode canvas, the printer output and the
// reprint of stored pages read from the print processor and from a print
// list. ClsProcesadorImpresion and clsListaImpresion implement these; tests
// use small fakes.
#include <QImage>
#include <QString>

namespace printengine {

class F_PROCESADOR_DOC;

// Output modes of a processor.
enum ModoSalida : qint32 { MODO_NINGUNO = 0, MODO_FICHERO = 1, MODO_IMPRESORA = 2 };

class IProcesadorImpresion {
public:
    virtual ~IProcesadorImpresion();

    // 0 no document started, 1 print file, 2 printer.
    virtual qint32 lngModoSalida() const = 0;
    // The file-mode canvas of the document in progress; null without one.
    virtual F_PROCESADOR_DOC* objFormularioProceso() const = 0;
    // A common-format XML file is written beside the print file.
    virtual bool booModoGeneracionFicXML() const = 0;

    // Printer settings.
    virtual QString strImpresora() const = 0;
    virtual qint32 lngOrientacion() const = 0;  // 1 portrait, 2 landscape
    virtual QString strTipoLetra() const = 0;   // "COURIER" when none was set
    virtual double dblTamañoLetra() const = 0;  // points

    // The client application and its build.
    virtual QString strCodigoAplicacion() const = 0;
    virtual QString strVersionAplicacion() const = 0;  // "V0100" for 1.0
    virtual bool booDesarrollo() const = 0;              // revision above 0

    // Written into every page record of the print file.
    virtual QString strGrupo() const = 0;
    virtual QString strIDContenido() const = 0;
    // Path of the definitions database (the common-format writer's strBD).
    virtual QString strRutaBaseDatos() const = 0;
    // The page code names an annex page (those add nothing to the
    // common-format XML file); false where the client has none.
    virtual bool booEsPaginaAnexo(const QString& /*p_strCodigoPagina*/) const { return false; }

    // The two invalid-copy pictures (white ground, grey slanted text).
    virtual QImage picEjemplarNoValido() const = 0;
    virtual QImage picEjemplarNoValidoDesarrollo() const = 0;
};

// The steps of a print list that a list field reads (twips).
class IListaImpresion {
public:
    virtual ~IListaImpresion();
    virtual qint32 lngIncrementoX() const = 0;
    virtual qint32 lngIncrementoY() const = 0;
    virtual qint32 lngSublista_Salto() const = 0;
};

}  // namespace printengine
