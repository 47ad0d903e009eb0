#pragma once
// The change-tracking component: an outside program, told about the user
// database at start-up and after a restore, and about every withholder
// deleted. It is named in section "ControlCambios", key "Programa", of the
// program INI (a path, or a name in the program folder), and is off while
// that key is blank, as shipped: then the database is accepted and notices
// go nowhere. It is started without a shell, with an argument list, and
// waited for:
//
//   <Programa> REGISTRAR <path of the user database>       accepted when it exits with 0
//   <Programa> BORRADO <NIF of the withholder> <path of the user database>
//
// A program that is set but is not an executable file, does not start,
// crashes or does not end within the wait refuses the database.
#include "model/Globales.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace install {

class clsControlCambios : public model::IControlCambios {
public:
    // strFicheroINI: the program INI (default: "TDQ73_2011.INI" of the program folder).
    explicit clsControlCambios(QString strFicheroINI = QString());

    bool booRegistrarBaseDatos(jet::Database& p_Dtb) override;
    void NotificarBorradoRetenedor(const QString& p_strNif, jet::Database& p_Dtb,
                                   bool& p_booResultado) override;

    // The program set in the INI ("" when off).
    QString strPrograma() const;
    // Longest wait for one call, in milliseconds.
    int intEsperaMs = 120000;

    // A maker of new instances for model::Globales::crearControlCambios.
    static std::function<std::unique_ptr<model::IControlCambios>()> fabrica(QString strFicheroINI = QString());

private:
    // Runs the program with the arguments; true when it exited with 0.
    bool booLanzar(const QStringList& argumentos);

    QString strFicheroINI_;
};

}  // namespace install
