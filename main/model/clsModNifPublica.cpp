/*
 * Changes a NIF in one table and keeps the persons table in step with it. booModificacionNif first
 * searches the columns registered with booAgregarTabla for the new NIF and, when it finds a
 * person's name for it, asks the user before going on. It then opens a transaction, removes an
 * unused persons row of the new NIF and updates the record; if the database demands a related
 * person, booDuplicarRegistro copies the old one and the update is tried again. The registered
 * tables and the persons table's names must be set beforehand, as they are written into the SQL.
 */
#include "clsModNifPublica.h"

#include "Globales.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <optional>

namespace model {

namespace {

// A name of the program's own definitions, in brackets. A name that could
// close the brackets is refused rather than written.
QString ident(const QString& nombre) {
    const QString n = nombre.trimmed();
    // Names cannot be bound as parameters, so they go into the statement's text: " NIF " becomes
    // "[NIF]", while "A]B" or a blank name raises an error that the caller's step traps.
    if (n.isEmpty() || n.contains(u']') || n.contains(u'['))
        throw vb::Error(vb::errInvalidCall, QStringLiteral("Nombre de tabla o campo no válido: '") + nombre + u'\'');
    return u'[' + n + u']';
}

bool hayFilas(jet::Database& db, const QString& sql, const jet::Params& params) {
    jet::Recordset rs = db.openRecordset(sql, params);
    // A freshly opened recordset stands on its first row, so being at the end means that there is
    // none.
    return !rs.eof();
}

}  // namespace

clsModNifPublica::clsModNifPublica() : colTablas_(vb::Collection::create()) {}

bool clsModNifPublica::booAgregarTabla(const QString& p_strTabla, const QString& p_strCampoNif) {
    vb::Trap t(QStringLiteral("Agregar Tabla"));
    t.step([&] {
        // Each entry is a pair that booModificacionNif reads back by the keys "TABLA" and "CAMPO",
        // so the keys must match there.
        auto par = vb::Collection::create();
        par->Add(p_strTabla, QStringLiteral("TABLA"));
        par->Add(p_strCampoNif, QStringLiteral("CAMPO"));
        colTablas_->Add(vb::Variant(par));
    });
    return t.ok();
}

bool clsModNifPublica::booDuplicarRegistro(jet::Database& p_Dtb, const QString& p_strNif, const QString& p_strNifNuevo) {
    vb::Trap t{QString()};  // an explicit empty title
    bool copiado = false;
    t.step([&] {
        jet::Recordset rs = p_Dtb.openRecordset(QStringLiteral("SELECT * FROM ") + ident(strTablaPersonas) +
                                                    QStringLiteral(" WHERE ") + ident(strCampoNifPersonas) +
                                                    QStringLiteral(" = ?"),
                                                {vb::Variant(p_strNif)});
        // Without a row to copy the result is False, which makes booModificacionNif give up the
        // change.
        if (rs.eof()) return;
        QStringList columnas, marcas;
        jet::Params valores;
        // Jet field names ignore case, so both sides are compared trimmed and in capitals.
        const QString campoNif = strCampoNifPersonas.trimmed().toUpper();
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString nombre = rs.fieldName(i);
            columnas << ident(nombre);
            marcas << QStringLiteral("?");
            const vb::Variant valor = rs.value(i);
            // The NIF column takes the new value and the others are kept, save that empty text
            // becomes Null, since a Jet text column may refuse a zero-length string.
            if (nombre.trimmed().toUpper() == campoNif)
                valores.push_back(vb::Variant(p_strNifNuevo));
            else if (valor.isNull() || valor.toStr().isEmpty())
                valores.push_back(vb::Variant::null());
            else
                valores.push_back(valor);
        }
        // The values are already held in valores, so the recordset can be closed before the same
        // table is written.
        rs.close();
        p_Dtb.execute(QStringLiteral("INSERT INTO ") + ident(strTablaPersonas) + QStringLiteral(" (") +
                          columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                          marcas.join(QStringLiteral(", ")) + u')',
                      valores);
        copiado = true;
    });
    return copiado && t.ok();
}

bool clsModNifPublica::booModificacionNif(const QString& p_strTabla, const QString& p_strCampoNif,
                                          const QString& p_strMensajeDup, const QString& p_strNifAnterior,
                                          const QString& p_strNifNuevo, jet::Database& p_Dtb, QString& p_strMensaje,
                                          bool, bool, bool, const QString& p_strCampo, const vb::Variant& p_varValor,
                                          const QString& p_strCampoMarcaError, const vb::Variant& p_varValorErrorNif,
                                          bool& p_booExistente) {
    p_strMensaje.clear();
    p_booExistente = false;
    bool fallo = false;
    // A step runs only while nothing has failed; a run-time or database error
    // fails the change with its description.
    auto paso = [&](auto&& f) {
        // fallo is shared by all the steps: after the first failure the later ones do nothing, so
        // its description is kept and the commit is not run.
        if (fallo) return;
        try {
            f();
        } catch (const vb::Error& e) {
            fallo = true;
            p_strMensaje = e.description();
        }
    };

    // The new NIF in use in a registered column?
    bool enUso = false;
    paso([&] {
        // Collections count from 1. The search ends at the first table that holds the new NIF.
        for (int i = 1; i <= colTablas_->Count() && !enUso; ++i) {
            const vb::CollectionRef par = colTablas_->Sub(i);
            const QString campo = ident(par->Text(QStringLiteral("CAMPO")));
            enUso = hayFilas(p_Dtb,
                             QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") +
                                 ident(par->Text(QStringLiteral("TABLA"))) + QStringLiteral(" WHERE ") + campo +
                                 QStringLiteral(" = ?"),
                             {vb::Variant(p_strNifNuevo)});
        }
    });
    if (enUso) {
        QString nombre;
        paso([&] {
            jet::Recordset rs = p_Dtb.openRecordset(QStringLiteral("SELECT ") + ident(strCampoNombrePersonas) +
                                                        QStringLiteral(" FROM ") + ident(strTablaPersonas) +
                                                        QStringLiteral(" WHERE ") + ident(strCampoNifPersonas) +
                                                        QStringLiteral(" = ?"),
                                                    {vb::Variant(p_strNifNuevo)});
            if (!rs.eof()) nombre = rs.text(0).trimmed();
        });
        // Without a name there is nothing to show, so the change goes on unasked and
        // p_booExistente stays False.
        if (!fallo && !nombre.isEmpty()) {
            const QString texto = strMSG_NifCoincidente + QStringLiteral("\r\n\r\n") + p_strNifNuevo +
                                  QStringLiteral(" - ") + nombre + QStringLiteral("\r\n\r\n") + strMSG_DeseaContinuar;
            // Nothing has been written yet, so any answer but Yes leaves the database as it was;
            // the result is False with p_strMensaje empty.
            if (ui::msgBox(texto, ui::Icon::Question, ui::Buttons::YesNoCancel, strTituloOrganismo()) !=
                ui::Answer::Yes)
                return false;
            p_booExistente = true;
        }
    }

    // Everything written from here on is one transaction.
    std::optional<jet::Transaction> tx;
    // Begun only after the question, so that no transaction is held open while the user decides.
    paso([&] { tx.emplace(p_Dtb); });
    if (!enUso)
        paso([&] {
            // No registered column uses the new NIF, so a persons row under it is a leftover.
            // Where the relation to the persons table is enforced, removing it makes the update
            // fail for lack of a person, and the old person's row is then copied; otherwise the
            // leftover's name would stay under the new NIF.
            p_Dtb.execute(QStringLiteral("DELETE FROM ") + ident(strTablaPersonas) + QStringLiteral(" WHERE ") +
                              ident(strCampoNifPersonas) + QStringLiteral(" = ?"),
                          {vb::Variant(p_strNifNuevo)});
        });

    const bool conCondicion = !p_strCampo.trimmed().isEmpty();
    QString sql;
    jet::Params params;
    paso([&] {
        const QString campoNif = ident(p_strCampoNif);
        QString donde = QStringLiteral(" WHERE ") + campoNif + QStringLiteral(" = ?");
        jet::Params paramsDonde{vb::Variant(p_strNifAnterior)};
        // The optional condition narrows the change to some of the rows with the old NIF, for
        // example the payees of one withholder.
        if (conCondicion) {
            donde += QStringLiteral(" AND ") + ident(p_strCampo) + QStringLiteral(" = ?");
            paramsDonde.push_back(p_varValor);
        }
        // The mark is cleared only when a row about to change holds the given error value. The
        // look-up must come before the update, since afterwards the old NIF no longer finds that
        // row.
        bool limpiarMarca = false;
        if (!p_strCampoMarcaError.trimmed().isEmpty()) {
            jet::Params p = paramsDonde;
            p.push_back(p_varValorErrorNif);
            limpiarMarca = hayFilas(p_Dtb,
                                    QStringLiteral("SELECT ") + campoNif + QStringLiteral(" FROM ") + ident(p_strTabla) +
                                        donde + QStringLiteral(" AND ") + ident(p_strCampoMarcaError) +
                                        QStringLiteral(" = ?"),
                                    p);
        }
        sql = QStringLiteral("UPDATE ") + ident(p_strTabla) + QStringLiteral(" SET ") + campoNif +
              QStringLiteral(" = ?");
        // The values follow the question marks, SET before WHERE. For table PERCEPTOR, field NIF
        // and a condition on NIF_RET the text is UPDATE [PERCEPTOR] SET [NIF] = ? WHERE [NIF] = ?
        // AND [NIF_RET] = ?, with the new NIF, the old NIF and the withholder's. A cleared mark is
        // a literal NULL and adds no value.
        params = {vb::Variant(p_strNifNuevo)};
        if (limpiarMarca) sql += QStringLiteral(", ") + ident(p_strCampoMarcaError) + QStringLiteral(" = NULL");
        sql += donde;
        params.insert(params.end(), paramsDonde.begin(), paramsDonde.end());
    });

    // Runs the change; 3022 and 3201 are told apart from other failures.
    enum class Resultado { Hecho, Duplicado, SinRelacion };
    // Takes sql and params by reference, so the same statement can be run twice. The two known
    // errors become a result and leave fallo False; others are thrown on to paso, which records
    // them.
    auto cambiar = [&] {
        Resultado r = Resultado::Hecho;
        paso([&] {
            try {
                p_Dtb.execute(sql, params);
            } catch (const vb::Error& e) {
                if (e.number() == vb::errDbDuplicateKey)
                    r = Resultado::Duplicado;
                else if (e.number() == vb::errDbForeignKey)
                    r = Resultado::SinRelacion;
                else
                    throw;
            }
        });
        return r;
    };
    Resultado r = cambiar();
    // The new key already exists in the table, so the caller's own text is given instead of the
    // database's description.
    if (!fallo && r == Resultado::Duplicado) {
        fallo = true;
        p_strMensaje = p_strMensajeDup;
    } else if (!fallo && r == Resultado::SinRelacion) {
        // The related person is missing: the old one is copied under the new NIF and the update
        // tried once more. The copy goes through the same database object, inside the open
        // transaction, and a second refusal fails the change.
        if (!booDuplicarRegistro(p_Dtb, p_strNifAnterior, p_strNifNuevo))
            fallo = true;
        else if (cambiar() != Resultado::Hecho)
            fallo = true;
    }
    // When this step runs, tx is sure to hold a transaction, because a failed start would have set
    // fallo. After a failure the transaction is left uncommitted.
    paso([&] { tx->commit(); });
    return !fallo;
}

}  // namespace model
