/*
 * Reads a whole query result into memory and serves moves, searches and value reads from that
 * copy. abrir builds the object and leer fills it; the statement and its values are kept so that
 * Requery can repeat the same reading. Moves and searches share one position, pos_, which may also
 * equal RecordCount(): that is the past-the-end state, where the value readers raise error 3021
 * through sinRegistro.
 */
#include "controls/Registros.h"

#include "vb/Error.h"

namespace controls {

std::shared_ptr<Registros> Registros::abrir(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strSQL,
                                            const jet::Params& p_Parametros) {
    if (!p_Dtb) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    auto r = std::make_shared<Registros>();
    r->dtb_ = p_Dtb;
    r->sql_ = p_strSQL;
    r->params_ = p_Parametros;
    r->leer();
    return r;
}

void Registros::leer() {
    // The statement runs before anything is cleared, so when the engine refuses it the rows held
    // until then stay in place.
    jet::Recordset rs = dtb_->openRecordset(sql_, params_);
    nombres_.clear();
    filas_.clear();
    for (int i = 0; i < rs.fieldCount(); ++i) nombres_ << rs.fieldName(i);
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<vb::Variant> fila;
        fila.reserve(nombres_.size());
        for (int i = 0; i < rs.fieldCount(); ++i) fila.push_back(rs.value(i));
        filas_.push_back(std::move(fila));
    }
    pos_ = 0;
}

void Registros::Requery() {
    const qint32 antes = pos_;
    leer();
    // The old position returns unchecked: from position 8, a rerun that yields 5 rows leaves EOF_
    // true until the next move.
    pos_ = antes;
}

void Registros::sinRegistro() const { throw vb::Error(3021, QStringLiteral("No hay ningún registro activo.")); }

void Registros::setAbsolutePosition(qint32 p) {
    if (p < 0 || p >= RecordCount()) sinRegistro();
    pos_ = p;
}

void Registros::MoveFirst() {
    if (filas_.empty()) sinRegistro();
    pos_ = 0;
}

void Registros::MoveLast() {
    if (filas_.empty()) sinRegistro();
    pos_ = RecordCount() - 1;
}

void Registros::MoveNext() {
    if (EOF_()) sinRegistro();
    ++pos_;
}

void Registros::Move(qint32 n) {
    if (filas_.empty() && n != 0) sinRegistro();
    qint32 p = pos_ + n;
    if (p < 0) sinRegistro();
    // A move beyond the last row stops past the end: with 5 rows, 3 plus 10 gives 5.
    pos_ = p > RecordCount() ? RecordCount() : p;
}

vb::Variant Registros::Value(int i0) const {
    if (EOF_()) sinRegistro();
    if (i0 < 0 || i0 >= FieldCount()) throw vb::Error(3265, QStringLiteral("No se encontró el elemento en esta colección."));
    return filas_[pos_][i0];
}

vb::Variant Registros::Value(const QString& p_strNombre) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (nombres_.at(i).compare(p_strNombre, Qt::CaseInsensitive) == 0) return Value(i);
    throw vb::Error(3265, QStringLiteral("No se encontró el elemento en esta colección."));
}

void Registros::FindFirst(const std::function<bool(const Registros&)>& p_Criterio) {
    const qint32 antes = pos_;
    // The test receives this object already standing on the row to judge, so it reads columns
    // through Value.
    for (pos_ = 0; pos_ < RecordCount(); ++pos_) {
        if (p_Criterio(*this)) {
            noMatch_ = false;
            return;
        }
    }
    pos_ = antes;
    noMatch_ = true;
}

}  // namespace controls
