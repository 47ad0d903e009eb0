#pragma once
// Bilingual texts for a window: simple messages (a code and its Spanish and
// Basque texts) and screen captions (a screen, a control of it, its caption
// in both languages), loaded from a query or added in code, and put on a
// window in the current language.
//
// Controls are found by objectName (without regard to letter case) and by the
// int dynamic property "index" for the elements of a control array (a
// control without it has index 0). The caption goes to the control's "text"
// property, else "title", else its window title.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>

class QWidget;

class clsGesMsgSencillo {
public:
    clsGesMsgSencillo();
    ~clsGesMsgSencillo();
    clsGesMsgSencillo(const clsGesMsgSencillo&) = delete;
    clsGesMsgSencillo& operator=(const clsGesMsgSencillo&) = delete;

    // "E" selects the Basque texts, anything else the Spanish ones.
    QString strIdioma = QStringLiteral("C");

    // Rows (CODIGO, Spanish text, Basque text) of a query.
    bool booCargarMensajesSimplesBD(jet::Database& p_Dtb, const QString& p_strSQL);
    // Rows (screen, control, index, Spanish caption, Basque caption) of a
    // query. Both loads key their rows by a column CODIGO, which must be unique.
    bool booCargarMensajesPantallaBD(jet::Database& p_Dtb, const QString& p_strSQL);
    bool booAgregarMensajeSimple(const QString& p_strCodigo, const QString& p_strTxtCas,
                                 const QString& p_strTxtEus);
    bool booAgregarMensajePantalla(const QString& p_strPantalla, const QString& p_strControl,
                                   qint32 p_lngIndex, const QString& p_strTxtCas,
                                   const QString& p_strTxtEus);
    QString strObtenerMensaje(const QString& p_strCodigo);
    void Pantalla_CargarMensajes(QWidget& p_Form, const QString& p_strPantalla);

    // The lists, for readers that walk them.
    const vb::Collection& colMensajes() const { return *mensajes_; }
    const vb::Collection& colPantallas() const { return *pantallas_; }

private:
    vb::CollectionRef mensajes_;
    vb::CollectionRef pantallas_;
};
