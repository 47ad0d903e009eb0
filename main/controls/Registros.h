#pragma once
// The list control's open result: the rows of one SELECT on an open database,
// kept in memory with a current position (0-based absolute position, or past
// the end), so that pages are reached by moving and the whole result can be
// searched, counted and copied. Values are bound to the statement.
// Requery runs the statement again.
#include "jet/Database.h"
#include "vb/Variant.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace controls {

class Registros {
public:
    // Runs the statement; raises the engine's error when it is refused.
    static std::shared_ptr<Registros> abrir(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strSQL,
                                            const jet::Params& p_Parametros = {});

    void Requery();
    qint32 RecordCount() const { return qint32(filas_.size()); }
    bool EOF_() const { return pos_ >= RecordCount() || pos_ < 0; }
    // 0-based; -1 past the end.
    qint32 AbsolutePosition() const { return EOF_() ? -1 : pos_; }
    void setAbsolutePosition(qint32 p);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void Move(qint32 n);

    int FieldCount() const { return int(nombres_.size()); }
    QString FieldName(int i0) const { return nombres_.value(i0); }
    vb::Variant Value(int i0) const;
    vb::Variant Value(const QString& p_strNombre) const;

    // Moves to the first row that satisfies the test; NoMatch tells whether
    // none did (the position then stays).
    void FindFirst(const std::function<bool(const Registros&)>& p_Criterio);
    bool NoMatch() const { return noMatch_; }

    const QString& strSQL() const { return sql_; }

private:
    void leer();
    void sinRegistro() const;
    std::shared_ptr<jet::Database> dtb_;
    QString sql_;
    jet::Params params_;
    QStringList nombres_;
    std::vector<std::vector<vb::Variant>> filas_;
    qint32 pos_ = 0;
    bool noMatch_ = false;
};

using RegistrosRef = std::shared_ptr<Registros>;

}  // namespace controls
