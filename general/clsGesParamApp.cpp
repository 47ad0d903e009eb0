/*
 * Fills a message table in the chosen language, hands it with the caller's paths and version
 * numbers to the settings dialog, and shows that dialog. Table and dialog are locals of Gestionar
 * and last for one call, so nothing is kept between openings and a change of language takes effect
 * the next time. Nothing is returned either: the caller is not told whether the user accepted.
 */
#include "clsGesParamApp.h"

#include "F_APP_PARAM.h"
#include "clsGesMsgDll.h"
#include "vb/Trap.h"

namespace general {

namespace {

// One row of the table below: the code as text, as the loader expects it, and both languages side
// by side. The pointers refer to string literals, which live as long as the program, so the table
// can be constexpr.
struct Texto {
    const char16_t* codigo;
    const char16_t* castellano;
    const char16_t* euskera;
};

// Several Basque texts end in a blank: they are kept as they are.
constexpr Texto kTextos[] = {
        {u"1", u"Configuración de la aplicación", u"Aplikazioaren konfigurazioa"},
        {u"2", u"Actualizaciones automáticas", u"Egunerapen automatikoak"},
        {u"3", u"Tipo de instalación de la aplicación", u"Aplikazioaren instalazio-mota"},
        {u"4", u"Copia de seguridad automática", u"Segurtasun kopia automatikoa"},
        {u"5", u"Archivo de configuración", u"Konfiguraziorako fitxategia"},
        {u"6", u"Instalación local", u"Instalazio lokala"},
        {u"7", u"Instalación en red", u"Sareko instalazioa"},
        {u"8", u"&Aceptar", u"&Onartu"},
        {u"9", u"&Cancelar", u"&Utzi"},
        {u"10", u"Comprobar siempre", u"Egiaztatu beti"},
        {u"11", u"Comprobar cada cierto número de días", u"Noizbehinka egiaztatu"},
        {u"12", u"No comprobar nunca", u"Inoiz ez egiaztatu"},
        {u"13", u"Activar copia de seguridad automática", u"Segurtasun kopia automatikoa aktibatu"},
        {u"14", u"Eliminar el archivo donde se almacenan las copias de seguridad automáticas", u"Segurtasun kopia automatikoak gordetzen diren fitxategia ezabatu"},
        {u"15", u"Permite configurar el programa para que busque actualizaciones de manera automática siempre que inicie la aplicación o cada cierto número de días", u"Aplikazioa hasieratzen den guztietan edo egun jakin batzuetan programa konfiguratzen uzten du, egunerapenak automatikoki bilatzeko."},
        {u"16", u"Permite modificar el tipo de instalación del programa", u"Programaren instalazio-mota aldatzen uzten du"},
        {u"17", u"Permite configurar la copia de seguridad que el programa hace de forma automática", u"Programak automatikoki egiten duen segurtasun kopia konfiguratzen uzten du"},
        {u"18", u"Archivo de configuración de la aplicación", u"Aplikazioaren konfiguraziorako fitxategia"},
        {u"19", u"Debe indicar la carpeta de Red de Instalación de la aplicación", u"Aplikazioaren Instalazio-Sarearen karpeta adierazi behar duzu"},
        {u"20", u"No se encuentra la carpeta de Red", u"Sare-karpeta ez da aurkitu"},
        {u"21", u"La carpeta de Red seleccionada no contiene una instalación en Red", u"Aukeratutako Sare-karpetak ez du Sareko instalaziorik "},
        {u"22", u"No se han encontrado los archivos necesarios", u"Beharrezko fitxategiak ez dira aurkitu "},
        {u"23", u"-", u"-"},
        {u"24", u"-", u"-"},
        {u"25", u"Para que tengan efecto los cambios, debe reiniciar la aplicación", u"Aldaketek eragina izan dezaten, aplikazioa berrabiarazi behar duzu "},
        {u"26", u"No se puede instalar un archivo existente", u"Dagoeneko existitzen den fitxategirik ezin daiteke instalatu "},
        {u"27", u"El archivo ya está eliminado", u"Fitxategia ezabatu da "},
        {u"28", u"¿Desea eliminar el archivo de copia de seguridad automática?", u"Segurtasun kopia automatikoaren fitxategia ezabatu nahi duzu?"},
        {u"29", u"No se pudo eliminar el archivo", u"Ezin izan da fitxategia ezabatu"},
        {u"30", u"¿Desea abrir el archivo de configuración de la aplicación?", u"Aplikazioaren konfiguraziorako fitxategia ireki nahi duzu? "},
        {u"31", u"Debe introducir un número de días superior a Cero", u"Egunen zenbakia sartu behar duzu, zerotik gorakoa"},
};

}  // namespace

// The table must have its language set and hold none of the codes 1 to 31 yet. The language picks
// the column as each row is loaded, and a code already present would keep its old text and show a
// message box, so a second call on the same table would show 31 of them.
void clsGesParamApp::CargarMensajes(clsGesMsgDll& p_objGesMsg) {
    for (const Texto& t : kTextos)
        B_MAIN::CargarMensaje(p_objGesMsg, QStringLiteral("PARSAPP"), QString::fromUtf16(t.codigo),
                              QString::fromUtf16(t.castellano), QString::fromUtf16(t.euskera));
}

void clsGesParamApp::Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                               const QString& p_strBdN, const QString& p_strEXE, qint32 p_lngAppMajor,
                               qint32 p_lngAppMinor, qint32 p_lngAppRevision, bool p_booHabiliarCSA) {
    vb::Trap trap(QStringLiteral("Gestionar"));
    // Everything runs as a single step, unlike a chain of separate ones: if loading the texts or
    // preparing the dialog fails, the rest is skipped and a half-prepared dialog is not shown.
    trap.step([&] {
        // Declared before the dialog on purpose of lifetime: locals are destroyed in reverse
        // order, so the dialog, which holds a plain pointer to this table, goes first.
        clsGesMsgDll mensajes;
        mensajes.strIdioma = p_strIdioma;
        CargarMensajes(mensajes);
        F_APP_PARAM dialogo;
        dialogo.objGesMsg = &mensajes;
        dialogo.booHabilitarCSA = p_booHabiliarCSA;
        dialogo.strBaseDatosEscritura = p_strBdW;
        dialogo.strBaseDatosRed = p_strBdN;
        dialogo.strIni = p_strINI;
        dialogo.strArchivoExe = p_strEXE;
        dialogo.lngAppMajor = p_lngAppMajor;
        dialogo.lngAppMinor = p_lngAppMinor;
        dialogo.lngAppRevision = p_lngAppRevision;
        // Called once all the fields above are set and before either way of showing the dialog, so
        // the hook and the modal run both receive it loaded.
        dialogo.Form_Load();
        // The dialog is destroyed when this step ends, so a hook must finish with the reference
        // before it returns and must not keep it.
        if (mostrar) mostrar(dialogo);
        else dialogo.exec();
    });
}

}  // namespace general
