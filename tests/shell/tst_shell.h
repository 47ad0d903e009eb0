#pragma once
#include <QObject>

class TstInicio : public QObject {
    Q_OBJECT
private slots:
    void arranqueHastaLaVentanaPrincipal();
    void fallos_data();
    void fallos();
    void idiomaCambiaCadaTituloYSeRecuerda();
    void idiomaNormalizado_data();
    void idiomaNormalizado();
    void preguntaDeNuevaVersion_data();
    void preguntaDeNuevaVersion();
    void busquedaNoRetieneLaVentanaPrincipal();
    void presentacionInterrumpidaSeRecoge();
    void escudoEncimaDeLosTitulos();
};

class TstComandos : public QObject {
    Q_OBJECT
private slots:
    void cadaComando_data();
    void cadaComando();
    void accesoExclusivoRehusado_data();
    void accesoExclusivoRehusado();
    void copiaCanceladaDevuelveLaBaseYElAccesoCompartido();
    void consultaRegistradaEsperaConLaVentanaDeshabilitada();
    void presentacionMuestraLaSeleccion();
    void actualizacionPideCopiaYCierre();
    void documentoRecibeBasesYModelo();
    void cierreRehusadoConVentanaHija();
};

class TstRutinas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void buscarCampo_data();
    void buscarCampo();
    void existencias();
    void erroresEnColeccion();
    void primerCampoVacio();
    void valoresPorTag();
};
