#pragma once
// The lines of a Windows-1252 text file held in memory (each ending in LF or
// CR LF, the last one maybe without), converted to text.
#include <QByteArrayView>
#include <QStringList>

namespace printsupport {

struct LineasCp1252 {
    // Appends the lines that hold something other than blanks (ASCII white
    // space), without their line ends, in order.
    static void Agregar(QByteArrayView bytes, QStringList& lineas);
};

}  // namespace printsupport
