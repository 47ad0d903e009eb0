/*
 * Reads the message rows into an in-memory table once, then answers lookups from it without going
 * back to the database. booCargarMensajes therefore has to run before strMensaje.
 */
#include "clsGestorMensajes.h"

#include "ZNG_BAS.h"
#include "vb/Trap.h"

namespace printsupport {

bool clsGestorMensajes::booCargarMensajes(jet::Database& p_Dtb, const QString& p_strTabla) {
    vb::Trap t(QStringLiteral("Cargar Tabla"));
    bool ok = true;
    t.step([&] {
        // Emptied first, so that a second load replaces the messages instead of adding to them.
        tabla_.Clear();
        tabla_.strCampoCas(QStringLiteral("DES_CAS"));
        tabla_.strCampoEus(QStringLiteral("DES_EUS"));
        const vb::CollectionRef filas = ZNG_BAS::colConsultaDAO(
            p_Dtb, QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("] ORDER BY [CODIGO]"));
        if (!filas) {
            ok = false;
            return;
        }
        for (const auto& e : filas->entries()) {
            const vb::CollectionRef fila = e.value.asCollection();
            // A row that is turned down only makes the result False; the loop goes on with the
            // rest.
            if (!tabla_.booAgregarMensaje(fila->Text(QStringLiteral("TIPO")),
                                          fila->Text(QStringLiteral("CODIGO")), fila))
                ok = false;
        }
    });
    return ok && t.ok();
}

QString clsGestorMensajes::strMensaje(const QString& p_strCodigo, const QString& p_strTipo,
                                      const QString& p_strIdioma) const {
    const QString codigo = p_strCodigo.trimmed().toUpper();
    const QString tipo = p_strTipo.trimmed().toUpper();
    // " e " selects "E"; an empty or unknown language falls back to "C".
    const QString idioma =
        p_strIdioma.trimmed().toUpper() == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("C");
    // Tested before reading, so that a missing message gets a box naming its type and code.
    if (!tabla_.booExiste(tipo, codigo)) {
        ui::msgBox(QStringLiteral("No se encuentra el mensaje Tipo: '") + tipo +
                       QStringLiteral("', Código: '") + codigo + QLatin1Char('\''),
                   ui::Icon::Warning, ui::Buttons::Ok, QStringLiteral("Mensaje"));
        return QString();
    }
    QString texto;
    vb::Trap t(QStringLiteral("Obtener Mensaje"));
    t.step([&] { texto = tabla_.strMensaje(tipo, codigo, idioma).trimmed(); });
    return texto;
}

}  // namespace printsupport
