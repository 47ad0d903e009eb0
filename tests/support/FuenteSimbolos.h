#pragma once
// A TrueType font of our own making that stands in for a symbol font
// answering to a name the system asks for: its only character map is a
// symbol map (platform 3, encoding 0) covering U+F020..U+F0FF, so a text
// engine that takes it draws the same filled box for every Latin letter,
// as a dingbats font draws its pictures.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <map>

namespace testsupport {

namespace fuente_simbolos {

inline void u16(QByteArray& b, quint32 v) {
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}
inline void u32(QByteArray& b, quint32 v) {
    u16(b, v >> 16);
    u16(b, v & 0xFFFF);
}
inline quint32 sumaControl(QByteArray t) {
    while (t.size() % 4) t.append('\0');
    quint32 s = 0;
    for (int i = 0; i < t.size(); i += 4) s += qFromBigEndian<quint32>(t.constData() + i);
    return s;
}

}  // namespace fuente_simbolos

// The font file's bytes, with `familia` as its family and PostScript name.
inline QByteArray fuenteSimbolos(const QString& familia) {
    using namespace fuente_simbolos;
    std::map<QByteArray, QByteArray> t;  // sorted by tag, as the directory must be

    QByteArray& head = t["head"];
    u32(head, 0x00010000);
    u32(head, 0x00010000);
    u32(head, 0);  // checkSumAdjustment, set at the end
    u32(head, 0x5F0F3CF5);
    u16(head, 0x000B);
    u16(head, 1000);  // units per em
    // created, modified
    for (int i = 0; i < 4; ++i) u32(head, 0);
    u16(head, 50);
    u16(head, 0);
    u16(head, 550);
    u16(head, 700);
    u16(head, 0);  // macStyle
    u16(head, 8);
    u16(head, 2);
    u16(head, 0);  // short loca
    u16(head, 0);

    QByteArray& hhea = t["hhea"];
    u32(hhea, 0x00010000);
    u16(hhea, 800);
    u16(hhea, quint16(-200));
    u16(hhea, 0);
    u16(hhea, 600);
    u16(hhea, 0);
    u16(hhea, 50);
    u16(hhea, 550);
    u16(hhea, 1);
    u16(hhea, 0);
    u16(hhea, 0);
    for (int i = 0; i < 4; ++i) u16(hhea, 0);
    u16(hhea, 0);
    u16(hhea, 2);  // metrics of both glyphs

    QByteArray& maxp = t["maxp"];
    u32(maxp, 0x00010000);
    u16(maxp, 2);  // glyphs: .notdef and the box
    u16(maxp, 4);
    u16(maxp, 1);
    for (int i = 0; i < 2; ++i) u16(maxp, 0);
    u16(maxp, 2);
    for (int i = 0; i < 8; ++i) u16(maxp, 0);

    QByteArray& hmtx = t["hmtx"];
    u16(hmtx, 600);
    u16(hmtx, 0);
    u16(hmtx, 600);
    u16(hmtx, 50);

    // Glyph 1: a filled box, one contour of four points on the curve.
    QByteArray& glyf = t["glyf"];
    u16(glyf, 1);
    u16(glyf, 50);
    u16(glyf, 0);
    u16(glyf, 550);
    u16(glyf, 700);
    u16(glyf, 3);  // last point of the contour
    u16(glyf, 0);  // no instructions
    for (int i = 0; i < 4; ++i) glyf.append(char(0x01));
    for (int dx : {50, 0, 500, 0}) u16(glyf, quint16(dx));
    for (int dy : {0, 700, 0, -700}) u16(glyf, quint16(dy));
    while (glyf.size() % 4) glyf.append('\0');

    QByteArray& loca = t["loca"];
    u16(loca, 0);
    u16(loca, 0);
    u16(loca, quint16(glyf.size() / 2));

    // A symbol map only: U+F020..U+F0FF all to the box.
    QByteArray& cmap = t["cmap"];
    u16(cmap, 0);
    u16(cmap, 1);
    u16(cmap, 3);
    u16(cmap, 0);
    u32(cmap, 12);
    const int codigos = 0xF0FF - 0xF020 + 1;
    u16(cmap, 4);
    u16(cmap, 32 + 2 * codigos);
    u16(cmap, 0);
    u16(cmap, 4);  // two segments
    u16(cmap, 4);
    u16(cmap, 1);
    u16(cmap, 0);
    u16(cmap, 0xF0FF);
    u16(cmap, 0xFFFF);
    u16(cmap, 0);
    u16(cmap, 0xF020);
    u16(cmap, 0xFFFF);
    u16(cmap, 0);
    u16(cmap, 1);
    u16(cmap, 4);  // idRangeOffset: the glyph array right after this array
    u16(cmap, 0);
    for (int i = 0; i < codigos; ++i) u16(cmap, 1);

    // Names in the symbol encoding (3, 0) and the Unicode one (3, 1), UTF-16BE.
    QByteArray& name = t["name"];
    const QString textos[] = {familia, QStringLiteral("Regular"), familia, familia};
    const int ids[] = {1, 2, 4, 6};
    QByteArray cadenas;
    QByteArray registros;
    int cuenta = 0;
    for (int codificacion : {0, 1}) {
        for (int i = 0; i < 4; ++i) {
            QByteArray s;
            for (QChar c : textos[i]) u16(s, c.unicode());
            u16(registros, 3);
            u16(registros, quint32(codificacion));
            u16(registros, 0x409);
            u16(registros, quint32(ids[i]));
            u16(registros, quint32(s.size()));
            u16(registros, quint32(cadenas.size()));
            cadenas += s;
            ++cuenta;
        }
    }
    u16(name, 0);
    u16(name, quint32(cuenta));
    u16(name, quint32(6 + 12 * cuenta));
    name += registros + cadenas;

    QByteArray& os2 = t["OS/2"];
    u16(os2, 1);
    u16(os2, 600);
    u16(os2, 400);
    u16(os2, 5);
    u16(os2, 0);
    for (int i = 0; i < 10; ++i) u16(os2, 0);
    u16(os2, 0);
    for (int i = 0; i < 10; ++i) os2.append('\0');  // panose
    for (int i = 0; i < 4; ++i) u32(os2, 0);
    os2 += "NONE";
    u16(os2, 0x40);
    u16(os2, 0xF020);
    u16(os2, 0xF0FF);
    u16(os2, 800);
    u16(os2, quint16(-200));
    u16(os2, 0);
    u16(os2, 800);
    u16(os2, 200);
    u32(os2, 0x80000000u);  // code page: symbol character set
    u32(os2, 0);

    QByteArray& post = t["post"];
    u32(post, 0x00030000);
    u32(post, 0);
    u16(post, quint16(-100));
    u16(post, 50);
    for (int i = 0; i < 5; ++i) u32(post, 0);

    const int n = int(t.size());
    QByteArray fuente;
    u32(fuente, 0x00010000);
    u16(fuente, quint32(n));
    int potencia = 1, exponente = 0;
    while (potencia * 2 <= n) {
        potencia *= 2;
        ++exponente;
    }
    u16(fuente, quint32(16 * potencia));
    u16(fuente, quint32(exponente));
    u16(fuente, quint32(16 * n - 16 * potencia));
    quint32 desplazamiento = quint32(12 + 16 * n);
    QByteArray cuerpo;
    int posHead = 0;
    for (const auto& [etiqueta, tabla] : t) {
        fuente += etiqueta;
        u32(fuente, sumaControl(tabla));
        u32(fuente, desplazamiento + quint32(cuerpo.size()));
        u32(fuente, quint32(tabla.size()));
        if (etiqueta == "head") posHead = int(desplazamiento) + int(cuerpo.size());
        cuerpo += tabla;
        while (cuerpo.size() % 4) cuerpo.append('\0');
    }
    fuente += cuerpo;
    const quint32 ajuste = 0xB1B0AFBAu - sumaControl(fuente);
    qToBigEndian<quint32>(ajuste, fuente.data() + posHead + 8);
    return fuente;
}

// Writes the font to a file and answers its path, or "" when it could not.
inline QString escribirFuenteSimbolos(const QString& ruta, const QString& familia) {
    QFile f(ruta);
    const QByteArray bytes = fuenteSimbolos(familia);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
    return ruta;
}

}  // namespace testsupport
