#pragma once
// The small bilingual message table of the library's own windows (the update
// wizard, the failed-search notice, the settings dialog). The class that owns
// the windows fills it in code, one text per code in the current language;
// a text that was not loaded answers "$" + its Spanish default, which marks
// it on screen and is never an error.
//
// Windows tag their controls with the dynamic property "tag" ("M" + code);
// CargarMensajesFormulario puts the loaded text into every tagged control that
// has a caption.
#include <QString>
#include <map>

class QWidget;

namespace general {

class clsGesMsgDll {
public:
    // "E" Basque, any other value Spanish.
    QString strIdioma = QStringLiteral("C");

    // Stores the text under "M" + the leading number of the code (0 without
    // one). A code already present keeps its first text and shows one box
    // titled "CargarMensaje".
    void CargarMensaje(const QString& p_strMensaje, const QString& p_strCodigo);
    QString strMensaje(qint32 p_lngCodigo, const QString& p_strMensajeDefecto) const;
    void CargarMensajesFormulario(QWidget* p_Form) const;

private:
    std::map<qint32, QString> mensajes_;
};

namespace B_MAIN {
// Stores the Basque text when the table's language is "E", else the Spanish
// one. The group name only documents who loads the text.
void CargarMensaje(clsGesMsgDll& p_objGesMsg, const QString& p_strGrupo, const QString& p_strCodigo,
                   const QString& p_strCastellano, const QString& p_strEuskera);
}  // namespace B_MAIN

namespace ZNG_WIN {
// Redraws every list view of the window (frame off and on, then a repaint).
void RedibujarListViews(QWidget* p_Form);
}  // namespace ZNG_WIN

}  // namespace general
