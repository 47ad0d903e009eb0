#include "ui/Fuentes.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QtEndian>

namespace ui {

namespace {

// Whether the character map of a TrueType or OpenType font holds a Unicode
// subtable (platform 0, or platform 3 with encoding 1 or 10). A font whose
// only map is a symbol map (3, 0) draws its pictures for Latin codes.
// Fonts without such tables (Type 1) answer true: the other tests decide.
bool booMapaUnicode(const QRawFont& raw) {
    const QByteArray cmap = raw.fontTable("cmap");
    if (cmap.isEmpty()) return true;
    if (cmap.size() < 4) return false;
    const auto* d = reinterpret_cast<const uchar*>(cmap.constData());
    const int n = qFromBigEndian<quint16>(d + 2);
    if (cmap.size() < 4 + 8 * qint64(n)) return false;
    for (int i = 0; i < n; ++i) {
        const quint16 plataforma = qFromBigEndian<quint16>(d + 4 + 8 * i);
        const quint16 codificacion = qFromBigEndian<quint16>(d + 6 + 8 * i);
        if (plataforma == 0 || (plataforma == 3 && (codificacion == 1 || codificacion == 10))) return true;
    }
    return false;
}

// The packaged family that stands in for a font of this kind, judged by
// what was asked for: the font it resolved to may be of no kind at all.
QString familiaDeReserva(const QFont& f) {
    const QString nombre = f.family().toUpper();
    const bool fija = f.fixedPitch() || f.styleHint() == QFont::Monospace ||
                      f.styleHint() == QFont::TypeWriter || nombre.contains(u"COURIER") ||
                      nombre.contains(u"MONO") || nombre.contains(u"CONSOL") || nombre.contains(u"FIXED");
    if (fija) return QStringLiteral("DejaVu Sans Mono");
    const bool serif = f.styleHint() == QFont::Serif || nombre.contains(u"TIMES") ||
                       (nombre.contains(u"SERIF") && !nombre.contains(u"SANS"));
    return serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans");
}

}  // namespace

bool booDibujaLatin(const QFont& f) {
    const QString familia = QFontInfo(f).family();
    const QList<QFontDatabase::WritingSystem> sistemas = QFontDatabase::writingSystems(familia);
    if (!sistemas.contains(QFontDatabase::Latin) || sistemas.contains(QFontDatabase::Symbol)) return false;
    const QRawFont raw = QRawFont::fromFont(f);
    if (!raw.isValid() || !booMapaUnicode(raw)) return false;
    for (const QChar c : QStringLiteral("AZaz09áéíóúñÑüÜçÇ"))
        if (!raw.supportsCharacter(c)) return false;
    return true;
}

QFont fuente(const QFont& f) {
    // The answer per family, weight and style: the font database does not
    // change while the program runs, except for fonts a test adds.
    static QMutex mutex;
    static QHash<QString, bool> dibujan;
    const QString clave = f.family() + u'|' + QString::number(f.weight()) + u'|' +
                          QString::number(int(f.style())) + u'|' +
                          QString::number(QFontDatabase::families().size());
    bool dibuja;
    {
        QMutexLocker lock(&mutex);
        const auto it = dibujan.constFind(clave);
        dibuja = it != dibujan.constEnd() ? *it : (dibujan[clave] = booDibujaLatin(f));
    }
    if (dibuja) return f;
    QFont reserva = f;
    reserva.setFamilies({familiaDeReserva(f)});
    return reserva;
}

QFont fuente(const QString& familia, qreal puntos) {
    QFont f(familia);
    if (puntos > 0) f.setPointSizeF(puntos);
    return fuente(f);
}

}  // namespace ui
