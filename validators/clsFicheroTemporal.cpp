#include "clsFicheroTemporal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "FuncionesBasicas.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Error.h"

namespace validators {

void clsFicheroTemporal::Borrar() {
    if (!booCreado_) return;
    QFile::remove(strNF_Temporal_);
    strNF_Temporal_.clear();
    booCreado_ = false;
}

bool clsFicheroTemporal::booReCrear() {
    if (!booCreado_) return false;
    // Emptied as every file is written: a link planted at its name in the
    // shared temporary folder is not written through.
    return platform::SaveFile::booEscribir(strNF_Temporal_, QByteArray());
}

QString clsFicheroTemporal::strCrear(const std::optional<QString>& p_strPath,
                                     const std::optional<vb::Variant>& p_strPrefijo,
                                     const std::optional<vb::Variant>& p_intIndice) {
    strNF_Temporal_.clear();
    booCreado_ = false;
    try {
        const QString prefijo = p_strPrefijo ? p_strPrefijo->toStr() : QStringLiteral("_$$");
        qint32 indice = p_intIndice ? p_intIndice->toLong() : 0;
        if (indice < -32768 || indice > 32767) throw vb::Error(vb::errOverflow);
        const quint16 unico = quint16(qint16(indice));

        if (FuncionesBasicas::booStrVacio(strPath_)) {
            strPath_ = p_strPath && !FuncionesBasicas::booStrVacio(*p_strPath)
                           ? *p_strPath
                           : FuncionesBasicas::strGetTempPath();
        }
        const QString carpeta = QDir::cleanPath(platform::nativePath(strPath_));
        if (!QFileInfo(carpeta).isDir()) return QString();
        auto nombre = [&](quint16 n) {
            return carpeta + u'/' + prefijo.left(3) +
                   QStringLiteral("%1").arg(n, 4, 16, QChar(u'0')).toUpper() + QStringLiteral(".TMP");
        };

        QString elegido;
        if (unico != 0) {
            elegido = nombre(unico);
        } else {
            // Free names are looked for from a random start, as the legacy
            // call started from the clock.
            quint16 n = quint16(QRandomGenerator::global()->bounded(1, 65536));
            for (int intento = 0; intento < 65535 && elegido.isEmpty();
                 ++intento, n = quint16(n % 65535 + 1)) {
                // The name is taken by making a new empty file (never one
                // that exists, nor through a link): nothing is written.
                QFile f(nombre(n));
                if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                    f.close();
                    elegido = f.fileName();
                } else if (!QFileInfo::exists(f.fileName())) {
                    return QString();  // the folder itself refuses new files
                }
            }
            if (elegido.isEmpty()) return QString();
        }
        strNF_Temporal_ = elegido;
        booCreado_ = true;
        return elegido;
    } catch (const vb::Error&) {
        strNF_Temporal_.clear();
        booCreado_ = false;
        return QString();
    }
}

}  // namespace validators
