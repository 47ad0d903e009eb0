#pragma once
// The boxes of the installation and network classes in the program's
// language. They show before the message manager is loaded, so the texts are
// read straight from table MENSAJES of the rules database in the program
// folder; the Spanish text below stands in when that database or the row is
// missing. The language is "Opciones"/"Idioma" of the program INI.
#include <QString>
#include <vector>

namespace install::Textos {

struct Mensaje {
    const char16_t* objeto;
    int codigo;
    const char16_t* castellano;
};

// Network users (section "RED").
inline constexpr Mensaje kRedSinGestion{u"RED", 1, u"La Aplicación se ejecutará sin gestión de usuarios en Red."};
inline constexpr Mensaje kRedComprobarConfiguracion{u"RED", 2, u"Comprobar configuración en: '"};
inline constexpr Mensaje kRedNoDadoDeAlta{u"RED", 3, u"No se puede conectar si el usuario no está dado de alta."};
inline constexpr Mensaje kRedFaltaBD{u"RED", 4, u"Debe establecer la propiedad strBD_RED antes de utilizar la función booConectar"};
inline constexpr Mensaje kRedFaltaObjeto{u"RED", 5, u"Debe especificar el Objeto que desea bloquear."};
// Installation, pending tasks and previous-year recovery (section "INS").
inline constexpr Mensaje kInsRutaNoValida1{u"INS", 1, u"La ruta indicada: "};
inline constexpr Mensaje kInsRutaNoValida2{u"INS", 2, u" no es válida."};
inline constexpr Mensaje kInsFaltaRuta{u"INS", 3, u"Debe especificar la ruta."};
inline constexpr Mensaje kInsNoCrearCarpeta{u"INS", 4, u"No se ha podido crear la carpeta "};
inline constexpr Mensaje kInsCarpetasWZSE1{u"INS", 5, u"¿Desea eliminar las "};
inline constexpr Mensaje kInsCarpetasWZSE2{u"INS", 6, u" carpetas temporales vacías creadas en el proceso de instalación?"};
inline constexpr Mensaje kInsTareaFuera{u"INS", 7, u"Tarea pendiente rechazada: la ruta está fuera de las carpetas del programa: "};
inline constexpr Mensaje kInsCopiaFuera{u"INS", 8, u"Archivo de instalación rechazado: la ruta está fuera de las carpetas del programa: "};
inline constexpr Mensaje kInsRedOpcion0{u"INS", 9, u"Instalación NO de Red"};
inline constexpr Mensaje kInsRedOpcion1{u"INS", 10, u"Instalación en Red"};
inline constexpr Mensaje kInsRedContinuar{u"INS", 11, u"Continuar"};
inline constexpr Mensaje kInsRedTipo{u"INS", 12, u"Seleccione el tipo de Instalación"};
inline constexpr Mensaje kInsRutaExaminar{u"INS", 13, u"Examinar"};
inline constexpr Mensaje kInsRutaAceptar{u"INS", 14, u"&Aceptar"};
inline constexpr Mensaje kInsRutaCancelar{u"INS", 15, u"&Cancelar"};
inline constexpr Mensaje kInsRutaEtiqueta{u"INS", 16, u"Indique la Carpeta de Red donde el programa ubicará los datos compartidos"};
inline constexpr Mensaje kInsBdNoValida{u"INS", 17, u"El archivo elegido no es una base de datos del programa: "};

// Every message above, for the check against the rules database.
const std::vector<Mensaje>& todos();

// "E" (Basque) or "C" (Spanish): "Opciones"/"Idioma" of the program INI.
QString strIdiomaPrograma();

// The message in the program's language.
QString strTexto(const Mensaje& m);
// The message in the given language ("E" Basque, anything else Spanish).
QString strTexto(const Mensaje& m, const QString& idioma);

}  // namespace install::Textos
