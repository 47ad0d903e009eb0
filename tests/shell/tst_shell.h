/*
 * Declares the four shell test classes for Qt Test, which finds the tests by reading the private
 * slots through the meta-object data, so Q_OBJECT and the slots section are what make a method
 * run. The slots run in the order declared. One whose name ends in _data is no test itself: it
 * runs before its namesake and fills the table, and the namesake then runs once for each row. The
 * two names must therefore change together.
 */
#pragma once
#include <QObject>

class TstInicio : public QObject {
    Q_OBJECT
private slots:
    void arranqueHastaLaVentanaPrincipal();
    void fallos_data();
    void fallos();
    void copiaAutomatica_data();
    void copiaAutomatica();
    void carpetaDeTrabajoDeSoloLectura();
    void programaParaTodosLosUsuarios_data();
    void programaParaTodosLosUsuarios();
    void idiomaCambiaCadaTituloYSeRecuerda();
    void idiomaNormalizado_data();
    void idiomaNormalizado();
    void preguntaDeNuevaVersion_data();
    void preguntaDeNuevaVersion();
    void busquedaNoRetieneLaVentanaPrincipal();
    void presentacionInterrumpidaSeRecoge();
    void escrituraInterrumpidaSeDeshace_data();
    void escrituraInterrumpidaSeDeshace();
    void temporalesDeUnaEjecucionCortadaSeBorran();
    void restauracionCortadaSeRecoge();
    void actualizacionCortadaSeRecoge();
    void escriturasCortadasSeRecogen();
    void primerArranqueEnDiscoLleno_data();
    void primerArranqueEnDiscoLleno();
    void escudoEncimaDeLosTitulos();
    void paqueteDeAyudaDondeLeeLaAyuda();
};

/* There is no init or cleanup slot here, so each test has to prepare the state it needs. */
class TstComandos : public QObject {
    Q_OBJECT
private slots:
    void cadaComando_data();
    void cadaComando();
    void bloqueoFallidoNombraLaCausa();
    void accesoExclusivoRehusado_data();
    void accesoExclusivoRehusado();
    void accesoExclusivoConDiscoLleno_data();
    void accesoExclusivoConDiscoLleno();
    void copiaCanceladaDevuelveLaBaseYElAccesoCompartido();
    void copiaHechaDiceDondeEsta();
    void consultaRegistradaEsperaConLaVentanaDeshabilitada();
    void presentacionMuestraLaSeleccion();
    void actualizacionPideCopiaYCierre();
    void documentoRecibeBasesYModelo();
    void configuracionRecibeElPrograma();
    void cierreRehusadoConVentanaHija();
    void cierreRehusadoConSeleccionAbierta();
};

/* The one class here with set-up for the whole run; its tests share what initTestCase loads. */
class TstRutinas : public QObject {
    Q_OBJECT
private slots:
    /* Qt Test knows this slot and the next by name and runs them before the first test and after
       the last. If this one fails, no test of the class runs. */
    void initTestCase();
    void cleanupTestCase();
    void buscarCampo_data();
    void buscarCampo();
    void existencias();
    void erroresEnColeccion();
    void primerCampoVacio();
    void valoresPorTag();
};

class TstCajas : public QObject {
    Q_OBJECT
private slots:
    void botonesEnElIdioma_data();
    void botonesEnElIdioma();
    void cajaSobreVentanaDeAvance();
    void selectorMuestraFicherosSinPunto();
    void selectoresEnElIdioma_data();
    void selectoresEnElIdioma();
    void idiomaSigueAlPrograma();
    void avisoDeSalidaAbreElFichero_data();
    void avisoDeSalidaAbreElFichero();
    void avisoDeSalidaSeCierra_data();
    void avisoDeSalidaSeCierra();
    void aperturaFallidaEnElIdioma_data();
    void aperturaFallidaEnElIdioma();
    void listaDelSelectorEnElIdioma_data();
    void listaDelSelectorEnElIdioma();
    void cajaTanAnchaComoSuTitulo_data();
    void cajaTanAnchaComoSuTitulo();
    void cajaCentradaYActiva_data();
    void cajaCentradaYActiva();
    void tituloDeLaCaja_data();
    void tituloDeLaCaja();
    void cajaConSuTextoEntero_data();
    void cajaConSuTextoEntero();
    void selectorDeCarpeta_data();
    void selectorDeCarpeta();
};
