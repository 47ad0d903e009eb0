#pragma once
// Writes an image as a BMP file, as every file is written (a work file: the
// barcode bitmaps are read back by the print and removed): it takes its name
// only when whole on disk, and a link at its name is never written through.
#include "platform/WorkFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace general::support {

// 0 when written; else the legacy number of the cause (platform::lngNumeroError).
inline long lngGrabarBMP(const QImage& p_Imagen, const QString& p_strRuta) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !p_Imagen.save(&buffer, "BMP")) return 75;
    platform::WorkFile f(p_strRuta);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return 0;
    return platform::lngNumeroError(f.causa());
}

}  // namespace general::support
