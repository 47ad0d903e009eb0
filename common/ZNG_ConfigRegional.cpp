/*
 * Writes 3.25 with the regional decimal separator, reads the separator back from that text, and
 * ends the program with code 1 after a critical box when it is not accepted or the check itself
 * fails.
 */
#include "ZNG_ConfigRegional.h"

#include "platform/Program.h"
#include "platform/Regional.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

namespace ZNG_ConfigRegional {

void ComprobarSeparadorDecimal() {
    const QString titulo = QStringLiteral("Valdriako Zenvora");
    bool error = false;
    QString textoError, separador;
    try {
        // 3.25 written "#0.00" under the regional settings; the separator is
        // the third character from the right.
        const QString texto = QStringLiteral("3") + platform::Regional::current().decimalSeparator +
                              QStringLiteral("25");
        // Keeps the index below from going negative.
        if (texto.size() < 3) throw vb::Error(vb::errInvalidCall);
        // "3,25" has four characters, so index 4 - 3 = 1 is the ",".
        separador = texto.at(texto.size() - 3);
    } catch (const vb::Error& e) {
        error = true;
        textoError = e.description();
    }
    // After an error separator is still empty and would match neither sign, so without the first
    // test the box would wrongly blame the separator.
    if (!error && separador != u"." && separador != u",") {
        const QString texto =
            QStringLiteral("Revise la Configuración Regional de su equipo en el Panel de Control.\r\n"
                           "\r\n"
                           "  Configuración incorrecta del símbolo separador de decimales.\r\n"
                           "  Separador   utilizado: '") +
            separador +
            QStringLiteral("'\r\n"
                           "  Separadores admitidos: ',' ó '.'");
        ui::msgBox(texto, ui::Icon::Critical, ui::Buttons::Ok, titulo, platform::appTitle());
        platform::endProgram(1);
    }
    if (error) {
        ui::msgBox(QStringLiteral("Error al comprobar la configuración regional.\r\n\r\n") + textoError,
                   ui::Icon::Critical, ui::Buttons::Ok, titulo, platform::appTitle());
        platform::endProgram(1);
    }
}

}  // namespace ZNG_ConfigRegional
