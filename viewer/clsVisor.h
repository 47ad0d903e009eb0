#pragma once
// The filing-file viewer's entry: its settings, the record engine with the
// filing record layouts, the record types the viewer shows and its message
// table, all loaded once from the rules database by booInicializar; Mostrar
// shows the viewer window and returns when it has closed.
#include "ClsGestorTipos.h"
#include "clsGesMSG.h"
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace viewer {

class F_PANTALLA_VISOR;

class clsVisor {
public:
    clsVisor();
    ~clsVisor();

    QString strIdioma = QStringLiteral("C");
    QString strFicheroConfiguracion;
    QString strTablaFormatoEntrada;
    // Kept for the host; never read here.
    std::shared_ptr<jet::Database> objBDatos;
    QString strMascaraFicDisquete;
    QString strMascaraFicInternet;
    QString strBDL;
    QString strFormatoDesconocido;
    std::shared_ptr<records::clsProcesadorFicheros> GesFicheros;
    qint32 lngTamaño = 7;
    std::shared_ptr<ClsGestorTipos> objGesTipos;
    std::shared_ptr<printengine::clsGesMSG> objGesMsg;
    QString strNombre = QStringLiteral("VISOR");
    // The password of zipped internet files (none by default: the system
    // writes them without one).
    QString strClaveZip;

    bool booInicializar();
    void Mostrar();
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Col);
    QString strObtenerCampoContenido(const QString& p_strTipo);
    QString strObtenerDescripcion(const QString& p_strTipo);
    QString strObtenerTipoPadre(const QString& p_strTipo);
    bool booExclusivoColectivas(const QString& p_strTipo);
    QString strObtenerFormato(const QString& p_strReg);
    QString strObtenerValorCampo(const QString& p_strReg, const QString& p_strCampo);

private:
    bool booComprobarConfiguracion();
};

}  // namespace viewer
