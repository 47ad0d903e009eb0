/*
 * Turns one row of the format table into the fields of a clsFormato. booCargar first takes the two
 * names in upper case, then lets the generic format decide which other columns are read, so a
 * column that does not belong to that kind leaves its field as it was. Flags go through
 * booLeerIndicador and counts through FCC::lngBAS_MEM, each in a step of one shared trap whose
 * state becomes the result. A length of 0 left here is no error: booTransferir in
 * clsInterfazPantalla later fills it from the object manager.
 */
#include "clsFormato.h"

#include "FCC.h"
#include "ZNG_STR.h"
#include "jet/Dialect.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace screens {

bool clsFormato::booLeerIndicador(const QString& p_strValor) {
    const QString t = ZNG_STR::Trim(p_strValor).toUpper();
    if (t == u"S" || t == u"X") return true;
    if (t == u"N" || t.isEmpty()) return false;
    const QString n = p_strValor.trimmed();
    // Reached by values that are not one of the letters: "-1" gives true and "0" false, while a
    // word such as "SI" passes both tests below and ends as false.
    if (jet::jetIsNumeric(n)) return jet::jetVal(n) != 0.0;
    if (n.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool clsFormato::booCargar(const vb::Collection& p_Valores) {
    vb::Trap trap(QStringLiteral("Cargar"), platform::appTitle());
    auto texto = [&](const char16_t* columna) { return p_Valores.Item(QString::fromUtf16(columna)).toStr(); };
    auto indicador = [&](bool& campo, const char16_t* columna) {
        trap.step([&] { campo = booLeerIndicador(texto(columna)); });
    };
    auto numero = [&](qint32& campo, const char16_t* columna) {
        trap.step([&] { campo = ::FCC::lngBAS_MEM(texto(columna), 20); });
    };

    trap.step([&] { strFormato = ZNG_STR::Trim(texto(u"FORMATO")).toUpper(); });
    trap.step([&] { strFormatoGenerico = ZNG_STR::Trim(texto(u"FORMATO_GENERICO")).toUpper(); });

    if (strFormatoGenerico == u"FECHA") {
        lngLongitud = 10;
    } else if (strFormatoGenerico == u"HORA") {
        lngLongitud = 8;
    } else if (strFormatoGenerico == u"IMPORTE") {
        indicador(booSeparadoresMiles, u"SEPARADORES_MILES");
        indicador(booSigno, u"SIGNO");
        indicador(booPuntoComa, u"PUNTO_COMA");
        numero(lngLongitud, u"LONGITUD");
        // Has to follow the read: a column holding 0 gets the default width here, so an IMPORTE
        // never takes its length from the object manager.
        if (lngLongitud == 0) lngLongitud = 21;
        // Fixed for amounts; the DECIMALES column is not consulted in this branch.
        lngDecimales = 2;
        indicador(booMostrarCero, u"MOSTRAR_CERO");
    } else if (strFormatoGenerico == u"NUMERO") {
        indicador(booSigno, u"SIGNO");
        indicador(booSeparadoresMiles, u"SEPARADORES_MILES");
        numero(lngLongitud, u"LONGITUD");
        indicador(booPuntoComa, u"PUNTO_COMA");
        indicador(booMostrarCero, u"MOSTRAR_CERO");
        numero(lngDecimales, u"DECIMALES");
    } else if (strFormatoGenerico == u"CODIGO") {
        indicador(booCerosDER, u"CEROS_DERECHA");
        indicador(booCerosIZQ, u"CEROS_IZQUIERDA");
        numero(lngLongitud, u"LONGITUD");
        indicador(booMostrarCero, u"MOSTRAR_CERO");
        numero(lngDecimales, u"DECIMALES");
    } else if (strFormatoGenerico == u"TEXTO") {
        indicador(booMayusculas, u"MAYUSCULAS");
        lngLongitud = 0;
        indicador(booCualquierCaracter, u"CUALQUIER_CARACTER");
        if (booCualquierCaracter) {
            // Locals, not fields: the four options are read just to detect the contradiction. The
            // message does not reject the row, and the fields keep their values.
            bool alfa = false, dig = false, esp = false;
            QString otros;
            indicador(alfa, u"ALFABETICOS");
            indicador(dig, u"DIGITOS");
            indicador(esp, u"ESPACIOS");
            trap.step([&] { otros = ZNG_STR::Trim(texto(u"OTROS_CARACTERES")); });
            if (alfa || dig || esp || !otros.isEmpty()) {
                ui::msgBox(QStringLiteral("Error al cargar el formato de pantalla '") + strFormato +
                               QStringLiteral("'\r\nEn un campo del tipo '") + strFormatoGenerico +
                               QStringLiteral("' si ha marcado la opción 'Cualquier Caracter', no puede utilizar "
                                              "ninguna de las siguientes opciones: 'Alfabetico', 'Digitos', "
                                              "'Espacios', 'Otros Caracteres'."),
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Cargar Formato"),
                           platform::appTitle());
            }
        } else {
            indicador(booAlfabeticos, u"ALFABETICOS");
            indicador(booDigitos, u"DIGITOS");
            indicador(booEspacios, u"ESPACIOS");
            trap.step([&] { strOtrosCaracteres = ZNG_STR::Trim(texto(u"OTROS_CARACTERES")); });
        }
        // Stored without Trim, unlike the other texts, so blanks in the list are kept.
        trap.step([&] { strProhibidos = texto(u"PROHIBIDOS"); });
    } else {
        ui::msgBox(QStringLiteral("Formato Genérico desconocido: '") + strFormatoGenerico + u'\'',
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Cargar Formatos"), platform::appTitle());
    }
    // A negative length becomes 0, the value booTransferir treats as "not given".
    if (lngLongitud < 0) lngLongitud = 0;
    return trap.ok();
}

}  // namespace screens
