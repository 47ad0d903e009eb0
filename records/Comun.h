#pragma once
// Small helpers the record engine shares between its classes: the message
// boxes it shows, the legacy text and number readings the definition rows and
// the values rely on, and the 1-based text slicing of records.
#include "ui/MessageSink.h"
#include "vb/Collection.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QString>
#include <cstring>
#include <optional>

namespace records {

// The component's own name: the title of every box that names none.
QString strNombreComponente();

// A box of the engine: information icon and OK unless told otherwise; no
// title (nullopt) shows the component's name.
void Caja(const QString& texto, std::optional<QString> titulo = std::nullopt,
          ui::Icon icono = ui::Icon::Information, ui::Buttons botones = ui::Buttons::Ok);

// A trap that shows its boxes under a title, with the component's name as the
// application title.
inline vb::Trap Trampa(std::optional<QString> titulo) {
    return vb::Trap(std::move(titulo), strNombreComponente());
}

// Blanks (0x20) removed at both ends; other white space stays, as the legacy
// Trim did.
QString Recortar(const QString& s);
// Recortar + upper case.
QString RecortarMayus(const QString& s);

// The legacy regional "is numeric" test: blanks around, an optional sign,
// digits with at most one decimal point; the empty text is not numeric.
bool booEsNumeroRegional(const QString& s);
// The leading number of a text with "." as decimal point; blanks inside are
// skipped; 0 when there is none.
double dblVal(const QString& s);
// Rounded half to even into the range of a 16 / 32-bit integer; error 6
// outside it.
qint16 intRedondear(double d);
qint32 lngRedondear(double d);

// A value of a caller's collection as text (error 13 / 94 when it is no text).
QString strTexto(const vb::Variant& v);

// The collection held by a Variant, or error 424 when it holds none.
vb::CollectionRef colDe(const vb::Variant& v);

// Empties a collection (as removing its first item until it is empty).
void Vaciar(vb::Collection& c);

// Characters of a record from a 1-based position, as many as there are.
inline QString strMedio(const QString& s, qint64 posicion, qint64 longitud) {
    if (posicion < 1 || longitud <= 0 || posicion > s.size()) return QString();
    return s.mid(posicion - 1, longitud);
}

// n UTF-16 units copied by a few word moves: a field's text is a few
// characters, and a library call per piece would cost more than the copy.
// The source is read whole before anything is stored.
Q_ALWAYS_INLINE void copiarCorto(char16_t* d, const char16_t* s, qsizetype n) {
    char* a = reinterpret_cast<char*>(d);
    const char* b = reinterpret_cast<const char*>(s);
    const size_t m = size_t(n) * sizeof(char16_t);
    if (m > 64) {
        std::memmove(a, b, m);
    } else if (m > 32) {
        char x[32], y[32];
        std::memcpy(x, b, 32), std::memcpy(y, b + m - 32, 32);
        std::memcpy(a, x, 32), std::memcpy(a + m - 32, y, 32);
    } else if (m >= 16) {
        char x[16], y[16];
        std::memcpy(x, b, 16), std::memcpy(y, b + m - 16, 16);
        std::memcpy(a, x, 16), std::memcpy(a + m - 16, y, 16);
    } else if (m >= 8) {
        quint64 x, y;
        std::memcpy(&x, b, 8), std::memcpy(&y, b + m - 8, 8);
        std::memcpy(a, &x, 8), std::memcpy(a + m - 8, &y, 8);
    } else if (m >= 4) {
        quint32 x, y;
        std::memcpy(&x, b, 4), std::memcpy(&y, b + m - 4, 4);
        std::memcpy(a, &x, 4), std::memcpy(a + m - 4, &y, 4);
    } else if (m == 2) {
        *d = *s;
    }
}

// n copies of a character; nothing for n <= 0.
inline QString strRepetir(QChar c, qint64 n) { return n > 0 ? QString(n, c) : QString(); }

// The refusal of a value for an unsigned numeric field (not a number, or
// more digits than the field holds).
QString strRechazoNumericoSinSigno(const QString& valor, const QString& campo);

// A line of 100 "-".
QString strLineaGuiones();

}  // namespace records
