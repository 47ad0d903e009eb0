#pragma once
// A small bilingual caption table: texts by text code from a table of the
// owning component (CODIGO, DES_CAS, DES_EUS by default), used to translate
// the title, captions and tooltips of its windows. A control's code is its
// "tag" property; a tooltip "TTT:" + code names the tooltip's code.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>

class QWidget;

namespace printengine {

class clsGesMSG : public vb::Object {
public:
    clsGesMSG();

    // "C" Spanish, "E" Basque: the key under which texts are taken.
    const QString& strIdioma() const { return strIdioma_; }
    void setStrIdioma(const QString& v) { strIdioma_ = v; }
    // Per code, a collection of the Spanish text under "C" and the Basque under "E".
    vb::CollectionRef colMensajes() const { return colMensajes_; }
    void setColMensajes(vb::CollectionRef c) { colMensajes_ = std::move(c); }
    const QString& strCampoCodigo() const { return strCampoCodigo_; }
    void setStrCampoCodigo(const QString& v) { strCampoCodigo_ = v; }
    const QString& strCampoCas() const { return strCampoCas_; }
    void setStrCampoCas(const QString& v) { strCampoCas_ = v; }
    const QString& strCampoEus() const { return strCampoEus_; }
    void setStrCampoEus(const QString& v) { strCampoEus_ = v; }
    const QString& strTabla() const { return strTabla_; }
    void setStrTabla(const QString& v) { strTabla_ = v; }

    // Reloads every code of the table; false (after a box) on a repeated
    // code or a missing column, keeping the codes read before.
    bool booCargar(jet::Database& p_Dtb);
    // The text of a code in strIdioma; "" after a box when there is none.
    QString strMensaje(const QString& p_strCodigo);
    // Translates a window: its title from p_strCodigoCaption (when given),
    // each control's caption from the code in its tag ("MSG:" + code when
    // p_booCargarMensajesConPrefijoMSG; the code itself when it has no text)
    // and each tooltip written "TTT:" + code.
    void CargarMensajes(QWidget* p_Form, const QString& p_strCodigoCaption,
                        bool p_booCargarMensajesConPrefijoMSG);
    // The form of the filing manager, backup library and viewer: every
    // non-empty tag, as it is, is the code of the caption; tooltips stay.
    void CargarMensajes(QWidget* p_Form, const QString& p_strCodigoCaption);

private:
    QString strIdioma_ = QStringLiteral("C");
    vb::CollectionRef colMensajes_ = vb::Collection::create();
    QString strCampoCodigo_ = QStringLiteral("CODIGO");
    QString strCampoCas_ = QStringLiteral("DES_CAS");
    QString strCampoEus_ = QStringLiteral("DES_EUS");
    QString strTabla_ = QStringLiteral("MENSAJES");
};

}  // namespace printengine
