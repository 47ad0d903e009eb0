#pragma once
// Carries the user data of one database of the program into another one of
// the same or a newer design, without changing the destination's design.
//
// The caller registers the tables that make up the user database (in an
// order in which every referenced table comes before the tables that refer to
// it) and tells for each whether its rows are carried over; a table whose
// rows are not carried keeps the destination's own rows (T_VERSION, so that
// the destination keeps its newer version number).
//
// booTranspasarDatos replaces the destination file only in its last step and
// only as a whole (a complete copy renamed over it, never written in place: a
// destination whose folder takes no new file fails the transfer), so every
// failure leaves the destination as it was. The version of a database is the highest
// NUMERO of its table T_VERSION; 0 means it cannot be read, and a transfer
// with a version that cannot be read is refused.
#include "vb/Collection.h"

#include <QString>
#include <memory>
#include <optional>

namespace backup {

class ClsConversionBD;

// An optional converter of the caller's that takes over a transfer between
// different versions. It may change the origin and destination paths, name
// an output file that becomes the origin of the standard transfer, and set
// the failure flag. An empty answer counts as False.
class IConversorPersonalizado {
public:
    virtual ~IConversorPersonalizado() = default;
    virtual std::optional<bool> booTraspasarDatos(ClsConversionBD& p_Conversor, QString& p_strOrigen,
                                                  QString& p_strDestino, QString& p_strSalida,
                                                  bool& p_booFallo) = 0;
};

class ClsConversionBD {
public:
    ClsConversionBD();

    // Optional custom converter (none by default).
    std::shared_ptr<IConversorPersonalizado> objConversorPersonalizado;
    // True: the check that the destination holds exactly the registered
    // tables is skipped. Every registration sets it back to False.
    bool booTransferirTodas = false;

    // Registers one table (name trimmed and upper-cased). A name registered
    // twice is refused with two boxes; the first registration stays.
    bool booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos);
    // The version of the database at that path; 0 (after a box) when it is
    // missing or cannot be read.
    qint32 lngVersionBD(const QString& p_strBD);
    // Carries the registered tables' rows from the origin into the
    // destination, which is replaced whole.
    bool booTranspasarDatos(const QString& p_strBD_Origen, const QString& p_strBD_Destino);

    // The registered tables in registration order ({TABLA, DATOS} items keyed
    // by the name).
    vb::CollectionRef colTablas() const { return colTablas_; }

private:
    bool booComprobarTablas(const QString& p_strBD);
    bool booCopiarRegistrosTablas(const QString& p_strOrigen, const QString& p_strDestino);
    void BorrarFichero(const QString& p_strFichero);
    bool booTablaRegistrada(const QString& p_strTabla);

    vb::CollectionRef colTablas_;
};

}  // namespace backup
