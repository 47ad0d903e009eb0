#pragma once
// Shows the application settings dialog in the user's language. The dialog
// writes the program INI when the user accepts valid settings.
#include <QString>
#include <functional>

namespace general {

class clsGesMsgDll;
class F_APP_PARAM;

class clsGesParamApp {
public:
    void Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                   const QString& p_strBdN, const QString& p_strEXE, qint32 p_lngAppMajor, qint32 p_lngAppMinor,
                   qint32 p_lngAppRevision, bool p_booHabiliarCSA);

    // The 31 texts of the dialog in the table's language.
    static void CargarMensajes(clsGesMsgDll& p_objGesMsg);

    // How the prepared dialog is shown; by default modally. Tests drive it
    // through this instead.
    std::function<void(F_APP_PARAM&)> mostrar;
};

}  // namespace general
