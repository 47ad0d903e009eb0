#pragma once
// The print module's message texts (table MI_MENSAJES of the rules database),
// looked up by code, type ("GRV", "AVI", "MEN") and language ("E" Basque,
// anything else Spanish). Distinct from the main program's message manager,
// which keys its texts by object and number.
#include "clsTablaMensajes.h"
#include "jet/Database.h"

#include <QString>

namespace printsupport {

class clsGestorMensajes {
public:
    // Loads every row of the table in code order; False when the query failed
    // or a row could not be added (the rows added stay).
    bool booCargarMensajes(jet::Database& p_Dtb, const QString& p_strTabla);
    // The trimmed text; "" after the warning box "Mensaje" when the table
    // lacks the message.
    QString strMensaje(const QString& p_strCodigo, const QString& p_strTipo,
                       const QString& p_strIdioma) const;

private:
    clsTablaMensajes tabla_;
};

}  // namespace printsupport
