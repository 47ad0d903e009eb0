#pragma once
// The installed printers as the parameter templates and their dialog see
// them: device names in the system's order and the default printer's name.
// Tests install their own list.
#include <QString>
#include <QStringList>
#include <functional>

namespace printsupport {

struct FuenteImpresoras {
    std::function<QStringList()> lista;
    std::function<QString()> predeterminada;
};

QStringList ListaImpresoras();
// "" when no printer is installed.
QString strImpresoraPredeterminada();
// Installs a source (an empty one restores the system's) and returns the previous.
FuenteImpresoras setFuenteImpresoras(FuenteImpresoras fuente);

}  // namespace printsupport
