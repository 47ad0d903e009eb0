#pragma once
// The fonts the system asks for by name ("Impact", "Arial", "Courier New",
// ...) come from another platform. Here a name may be missing, and the
// font the system falls back to may be a symbol font that draws a row of
// pictures for Latin text. Every font asked for by name goes through
// fuente(): it keeps the family when the font it resolves to draws Latin
// text, and otherwise takes the packaged DejaVu font of the same kind
// (sans, serif or fixed pitch), keeping size, weight and style.
#include <QFont>
#include <QString>

namespace ui {

// A font of `familia` at `puntos` points (not set when 0 or less) that
// draws Latin text.
QFont fuente(const QString& familia, qreal puntos = 0);
// `f` itself when it draws Latin text; otherwise the same font with the
// DejaVu family of its kind.
QFont fuente(const QFont& f);
// True when the font `f` resolves to draws Latin letters, digits and the
// Spanish and Basque accented letters as text: a Unicode character map
// covering them, and a family that the font database lists for Latin and
// not as a symbol font.
bool booDibujaLatin(const QFont& f);

}  // namespace ui
