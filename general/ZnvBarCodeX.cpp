/*
 * Draws a barcode with its readable text on an in-memory image, saves it as a bitmap file, and
 * loads or stores the settings through a property bag. paintBarcode clears the image, works out
 * the sizes, resets the pen and hands over to the painter of the chosen symbology. The drawing
 * primitives share the pen position currentX_ and the module widths, so calculateSizes has to run
 * before them. drawText comes last because it places digits by the guard bar positions left by the
 * painting. In design mode, property changes repaint through the same path.
 */
#include "ZnvBarCodeX.h"

#include "ZnvBarCodeTables.h"
#include "platform/Cp1252.h"
#include "support/GrabarBMP.h"
#include "vb/Error.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace general {

namespace {

// Rounds halves to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives
// 4. Infinity and NaN are refused first, because converting them to an integer is undefined.
qint16 roundHalfEven16(double v) {
    if (!std::isfinite(v)) throw vb::Error(vb::errOverflow);
    return checked16(qint64(std::nearbyint(v)));
}

}  // namespace

QColor oleColor(qint32 ole) {
    const quint32 v = quint32(ole);
    // A set top bit marks a system colour whose index is in the low byte: 0x80000005 is the window
    // colour, white. Other values hold red in the lowest byte, then green, then blue, so 255 is
    // pure red.
    if (v & 0x80000000u) {
        switch (v & 0xFFu) {
        case 5: return QColor(255, 255, 255);    // window
        case 15: return QColor(192, 192, 192);   // button face
        default: return QColor(0, 0, 0);         // button text, window text and the rest
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Reads English and Spanish words in any case, and numbers, where anything but zero is true ("-1"
// is true). Empty or other text raises a type mismatch.
bool booleanFromText(const QString& text) {
    const QString t = text.trimmed().toCaseFolded();
    if (t == QStringLiteral("true") || t == QStringLiteral("verdadero")) return true;
    if (t == QStringLiteral("false") || t == QStringLiteral("falso")) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) return d != 0.0;
    throw vb::Error(vb::errTypeMismatch);
}

// The words must stay among those booleanFromText accepts, because WriteProperties stores them and
// ReadProperties parses them back.
QString booleanText(bool value) { return value ? QStringLiteral("Verdadero") : QStringLiteral("Falso"); }

ZnvBarCodeX::ZnvBarCodeX(int widthPx, int heightPx)
    : surface_(std::max(widthPx, 1), std::max(heightPx, 1), QImage::Format_RGB32) {
    // Builds the shared tables now rather than during the first paint.
    tables();
    surface_.fill(oleColor(barBackColor_));
}

// --- host services -----------------------------------------------------------

bool ZnvBarCodeX::isDesignMode() const { return !readingProperties_ && !hostUserMode_; }

void ZnvBarCodeX::repaintIfDesign() {
    // In design mode a property change shows at once. While a bag is being read isDesignMode is
    // false, so loading many entries causes no repaint for each.
    if (!isDesignMode()) return;
    try {
        paintBarcode();
    } catch (const vb::Error&) {
        // a failed repaint leaves what was drawn; the caller paints explicitly
    }
}

void ZnvBarCodeX::changed(const QString& name) {
    // A stand-alone control neither repaints nor notifies; its owner has to paint explicitly.
    if (standAlone_) return;
    repaintIfDesign();
    if (onPropertyChanged) onPropertyChanged(name);
}

void ZnvBarCodeX::setBarBackColor(qint32 v) {
    barBackColor_ = v;
    changed(QStringLiteral("barBackColor"));
}

void ZnvBarCodeX::setBardrawText(bool v) {
    // Repaints like the other properties but does not raise onPropertyChanged.
    bardrawText_ = v;
    if (!standAlone_) repaintIfDesign();
}

void ZnvBarCodeX::setLsize(qint16 v) {
    // The value lasts only for bar types without a width formula; for the others calculateSizes
    // overwrites it at the next paint.
    Lsize_ = v;
    repaintIfDesign();
}

QString ZnvBarCodeX::barUPCEANSupplement2() const { return booleanText(barUPCEANSupplement2_); }
void ZnvBarCodeX::setBarUPCEANSupplement2(const QString& v) {
    // Conversion comes before the assignment takes effect, so unreadable text throws with the old
    // value kept and no notice sent.
    barUPCEANSupplement2_ = booleanFromText(v);
    changed(QStringLiteral("barUPCEANSupplement2"));
}
QString ZnvBarCodeX::barUPCEANSupplement5() const { return booleanText(barUPCEANSupplement5_); }
void ZnvBarCodeX::setBarUPCEANSupplement5(const QString& v) {
    barUPCEANSupplement5_ = booleanFromText(v);
    changed(QStringLiteral("barUPCEANSupplement5"));
}

// The number system is held as text and converted on reading, so a bad value shows up here as a
// type mismatch and not when it is stored.
qint32 ZnvBarCodeX::barUPCESytem() const {
    bool ok = false;
    const qint32 v = barUPCESytem_.trimmed().toInt(&ok);
    if (!ok) throw vb::Error(vb::errTypeMismatch);
    return v;
}

void ZnvBarCodeX::setWidth(int px) {
    // Resizing replaces the image by a blank one in the back colour; the old drawing is lost until
    // the next paint. At least 1 pixel is kept, because a QImage with a zero side is null and
    // cannot be painted on.
    QImage next(std::max(px, 1), surface_.height(), QImage::Format_RGB32);
    next.fill(oleColor(barBackColor_));
    surface_ = next;
}

void ZnvBarCodeX::setHeight(int px) {
    QImage next(surface_.width(), std::max(px, 1), QImage::Format_RGB32);
    next.fill(oleColor(barBackColor_));
    surface_ = next;
}

void ZnvBarCodeX::setSize(qint16 width, qint16 height) {
    setHeight(height);
    setWidth(width);
}

namespace {

qint16 toInt16(const QVariant& v) {
    bool ok = false;
    const int i = v.toInt(&ok);
    // A number outside 16 bits, such as 40000, is reported as a type mismatch too, not as an
    // overflow.
    if (!ok || i < -32768 || i > 32767) throw vb::Error(vb::errTypeMismatch);
    return qint16(i);
}

qint32 toInt32(const QVariant& v) {
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (!ok || i < INT32_MIN || i > INT32_MAX) throw vb::Error(vb::errTypeMismatch);
    return qint32(i);
}

bool toBool(const QVariant& v) {
    // Anything but a real boolean goes through its text, which covers the stored words as well as
    // numbers.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return booleanFromText(v.toString());
}

}  // namespace

void ZnvBarCodeX::ReadProperties(const PropertyBag& bag) {
    // Turns design mode off for the whole load, so setters do not repaint on half-loaded settings.
    // It must be cleared again at the end, or later changes would not repaint either.
    readingProperties_ = true;
    barcode_ = bag.read(QStringLiteral("barCode"), QStringLiteral("012345678912")).toString();
    try {
        barHeight_ = toInt16(bag.read(QStringLiteral("barHeight"), 0));
    } catch (const vb::Error&) {
    }
    // Each entry goes through its setter; one that fails is skipped.
    auto each = [&](const char* name, const QVariant& current, auto&& apply) {
        // The current value is offered as the fallback for the entry. A vb::Error from a
        // conversion or a setter ends only this entry, so one bad value does not stop the ones
        // after it.
        try {
            apply(bag.read(QString::fromLatin1(name), current));
        } catch (const vb::Error&) {
        }
    };
    each("barleftMargin", barleftMargin_, [&](const QVariant& v) { setBarleftMargin(toInt16(v)); });
    each("bartopMargin", bartopMargin_, [&](const QVariant& v) { setBartopMargin(toInt16(v)); });
    each("barbackColor", barBackColor_, [&](const QVariant& v) { setBarBackColor(toInt32(v)); });
    each("barForeColor", barForeColor_, [&](const QVariant& v) { setBarForeColor(toInt32(v)); });
    each("barFontColor", barFontColor_, [&](const QVariant& v) { setBarFontColor(toInt32(v)); });
    each("barFont", font_, [&](const QVariant& v) {
        // Without this check value() would return a default font for a foreign type and replace
        // the current one.
        if (!v.canConvert<QFont>()) throw vb::Error(vb::errTypeMismatch);
        setBarFont(v.value<QFont>());
    });
    each("barguardBars", barguardBars_, [&](const QVariant& v) { setBarguardBars(toBool(v)); });
    each("barCODABARStopChar", barCODABARStopChar_, [&](const QVariant& v) { setBarCODABARStopChar(v.toString()); });
    each("barCODABARStartChar", barCODABARStartChar_, [&](const QVariant& v) { setBarCODABARStartChar(v.toString()); });
    each("barcheckCharacter", barcheckCharacter_, [&](const QVariant& v) { setBarcheckCharacter(toBool(v)); });
    each("barsupHeight", barsupHeight_, [&](const QVariant& v) { setBarsupHeight(toInt16(v)); });
    each("barCode128Set", barCode128Set_, [&](const QVariant& v) { setBarCode128Set(toInt32(v)); });
    each("bardrawText", bardrawText_, [&](const QVariant& v) { setBardrawText(toBool(v)); });
    each("barsuplementTopMargin", barsuplementTopMargin_, [&](const QVariant& v) { setBarsuplementTopMargin(toInt16(v)); });
    each("barextraHeight", barextraHeight_, [&](const QVariant& v) { setBarextraHeight(toInt16(v)); });
    each("Xsize", Xsize_, [&](const QVariant& v) { setXsize(toInt16(v)); });
    each("Hsize", Hsize_, [&](const QVariant& v) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) throw vb::Error(vb::errTypeMismatch);
        setHsize(d);
    });
    each("Isize", Isize_, [&](const QVariant& v) { setIsize(toInt16(v)); });
    each("Nsize", Nsize_, [&](const QVariant& v) { setNsize(toInt16(v)); });
    each("barsupSeparation", barsupSeparation_, [&](const QVariant& v) { setBarsupSeparation(toInt16(v)); });
    each("bartextOnTop", bartextOnTop_, [&](const QVariant& v) { setBartextOnTop(toBool(v)); });
    each("barType", barType_, [&](const QVariant& v) { setBarType(toInt32(v)); });
    each("barUPCEANSupplement2", barUPCEANSupplement2(), [&](const QVariant& v) { setBarUPCEANSupplement2(v.toString()); });
    each("barUPCEANSupplement5", barUPCEANSupplement5(), [&](const QVariant& v) { setBarUPCEANSupplement5(v.toString()); });
    each("barUPCESytem", barUPCESytem_, [&](const QVariant& v) { setBarUPCESytem(toInt32(v)); });
    each("barpostnetHeightShortBar", barpostnetHeightShortBar_, [&](const QVariant& v) { setBarpostnetHeightShortBar(toInt16(v)); });
    each("barpostnetHeightTallBar", barpostnetHeightTallBar_, [&](const QVariant& v) { setBarpostnetHeightTallBar(toInt16(v)); });
    readingProperties_ = false;
}

// The entry names are the ones ReadProperties asks for; rename an entry in both places or its
// stored value may no longer be found.
void ZnvBarCodeX::WriteProperties(PropertyBag& bag) const {
    bag.write(QStringLiteral("barCode"), barcode_);
    bag.write(QStringLiteral("barHeight"), barHeight_);
    bag.write(QStringLiteral("barleftMargin"), barleftMargin_);
    bag.write(QStringLiteral("bartopMargin"), bartopMargin_);
    bag.write(QStringLiteral("barbackColor"), barBackColor_);
    bag.write(QStringLiteral("barForeColor"), barForeColor_);
    bag.write(QStringLiteral("barFontColor"), barFontColor_);
    bag.write(QStringLiteral("barFont"), font_);
    bag.write(QStringLiteral("barguardBars"), barguardBars_);
    bag.write(QStringLiteral("barCODABARStopChar"), barCODABARStopChar_);
    bag.write(QStringLiteral("barCODABARStartChar"), barCODABARStartChar_);
    bag.write(QStringLiteral("barcheckCharacter"), barcheckCharacter_);
    bag.write(QStringLiteral("barsupHeight"), barsupHeight_);
    bag.write(QStringLiteral("barCode128Set"), barCode128Set_);
    bag.write(QStringLiteral("bardrawText"), bardrawText_);
    bag.write(QStringLiteral("barsuplementTopMargin"), barsuplementTopMargin_);
    bag.write(QStringLiteral("barextraHeight"), barextraHeight_);
    bag.write(QStringLiteral("Xsize"), Xsize_);
    bag.write(QStringLiteral("Hsize"), Hsize_);
    bag.write(QStringLiteral("Isize"), Isize_);
    bag.write(QStringLiteral("Nsize"), Nsize_);
    bag.write(QStringLiteral("barsupSeparation"), barsupSeparation_);
    bag.write(QStringLiteral("bartextOnTop"), bartextOnTop_);
    bag.write(QStringLiteral("barType"), barType_);
    // The two supplement flags are stored as words through their text getters, while the other
    // flags are stored as booleans.
    bag.write(QStringLiteral("barUPCEANSupplement2"), barUPCEANSupplement2());
    bag.write(QStringLiteral("barUPCEANSupplement5"), barUPCEANSupplement5());
    bag.write(QStringLiteral("barUPCESytem"), barUPCESytem_);
    bag.write(QStringLiteral("barpostnetHeightShortBar"), barpostnetHeightShortBar_);
    bag.write(QStringLiteral("barpostnetHeightTallBar"), barpostnetHeightTallBar_);
}

// --- lookups -------------------------------------------------------------------

int ZnvBarCodeX::findChar(const QStringList& table, int count, const QString& key) {
    // Keys sit at even positions of the interleaved list, and the result is the entry number, not
    // the list position. In the Code 39 table "A" gives 10, whose pattern is item 21. A missing
    // key gives -1, which patternAt turns into an error.
    for (int i = 0; i < count && 2 * i < table.size(); ++i)
        if (table[2 * i] == key) return i;
    return -1;
}

int ZnvBarCodeX::findInArray(const QStringList& list, int count, const QString& key) {
    // Works on plain lists, where the position is the symbol value: "A" in code128A gives 33. With
    // duplicate keys the first one wins.
    for (int i = 0; i < count && i < list.size(); ++i)
        if (list[i] == key) return i;
    return -1;
}

bool ZnvBarCodeX::isDigit(const QString& text) {
    // Compares by text order, so it is meant for single characters: "12" also sorts between "0"
    // and "9". Empty text sorts before "0" and gives false.
    return QString::compare(text, QStringLiteral("0")) >= 0 && QString::compare(text, QStringLiteral("9")) <= 0;
}

bool ZnvBarCodeX::booCambiarModoC(const QString& text, int position) {
    // Set C packs two digits per symbol, so switching needs at least four digits and an even run
    // up to its end. In "12345" position 0 sees five digits and gives false, while position 1 sees
    // four and gives true. A position past the end gives false.
    int run = 0;
    for (int i = position; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) ++run;
    return run >= 4 && run % 2 == 0;
}

QString ZnvBarCodeX::convertCode128ControlChar(QString& c) {
    // Characters 196, 197 and 200 to 202 stand for function and code-change symbols and become the
    // names used as keys in the Code 128 lists. The argument is changed in place as well as
    // returned, and longer texts pass through untouched.
    if (c.size() == 1) {
        switch (c[0].unicode()) {
        case 202: c = QStringLiteral("_102"); break;
        case 201: c = QStringLiteral("_101"); break;
        case 200: c = QStringLiteral("_100"); break;
        case 197: c = QStringLiteral("_97"); break;
        case 196: c = QStringLiteral("_96"); break;
        default: break;
        }
    }
    return c;
}

int ZnvBarCodeX::getNextLowerCase(const QString& text, int position) {
    // The result 9999 means none found. As it is larger than positions in texts of ordinary
    // length, two searches can be compared directly to see which hit comes first.
    for (int i = std::max(position, 0); i < text.size(); ++i)
        if (text[i] >= u'a' && text[i] <= u'z') return i;
    return 9999;
}

int ZnvBarCodeX::getNextControlChar(const QString& text, int position) {
    // Looks for characters below 32, which set A has and set B lacks; none found is 9999 here as
    // well.
    for (int i = std::max(position, 0); i < text.size(); ++i)
        if (text[i].unicode() < 32) return i;
    return 9999;
}

QString ZnvBarCodeX::UPCEANCheck(const QString& text) {
    qint64 odd = 0, even = 0;
    // Weights alternate 3 and 1 from the right, so the same code serves numbers of different
    // lengths. For "012345678912" the sums are 27 and 21, 3 * 27 + 21 = 102, and the check digit
    // is 8. The text must hold digits only, as nothing is checked here.
    bool weight3 = true;
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        (weight3 ? odd : even) += text[i].unicode() - u'0';
        weight3 = !weight3;
    }
    const qint64 r = (3 * odd + even) % 10;
    // A remainder of 0 has to give 0, since 10 - 0 would yield two digits.
    return QString::number(r == 0 ? 0 : 10 - r);
}

QString ZnvBarCodeX::myMid(const QString& text, qint32 start, qint32 length) {
    // start counts from 0. The position counted from 1 must fit 16 bits, so 32767 already raises
    // an overflow, while a start past the end of the text just gives empty text.
    if (start < 0) throw vb::Error(vb::errInvalidCall);
    checked16(qint64(start) + 1);
    if (start >= text.size()) return QString();
    return text.mid(start, length);
}

// --- drawing primitives ----------------------------------------------------------

std::optional<qint16> ZnvBarCodeX::elementWidth(QChar code) const {
    // A digit is a count of narrow modules: "3" with a narrow width of 2 is 6 pixels. Unknown
    // codes give no value, and paintChar2 then neither draws nor moves the pen.
    switch (code.unicode()) {
    case u'n': return narrowWidth_;
    case u'w': return wideWidth_;
    case u'1': case u'2': case u'3': case u'4':
        return checked16(qint64(code.unicode() - u'0') * narrowWidth_);
    default: return std::nullopt;
    }
}

void ZnvBarCodeX::advance(qint32 w) { currentX_ = checked16(qint64(currentX_) + w); }

void ZnvBarCodeX::addBar(qint16 w, bool black, qint16 y) {
    // extraHeight_ is nonzero only while guard bars are drawn. Spaces are painted too, in the back
    // colour.
    const qint16 h = checked16(qint64(barHeightPx_) + extraHeight_);
    if (painter_ && w > 0 && h > 0)
        painter_->fillRect(currentX_, y, w, h, oleColor(black ? barForeColor_ : barBackColor_));
    // The pen moves even when nothing was filled, so later elements keep their places.
    advance(w);
}

void ZnvBarCodeX::paintChar2(const QString& colours, const QString& widths, qint16 top) {
    // Colours and widths are paired by position: "b" is a bar and any other letter a space. With
    // colours "bsb", widths "111" and a narrow width of 2, bars start at offsets 0 and 4 and the
    // pen ends 6 pixels further on. Surplus entries on either side are ignored.
    for (int i = 0; i < colours.size(); ++i) {
        if (i >= widths.size()) continue;
        // A negative module width still moves the pen, backwards.
        if (const std::optional<qint16> w = elementWidth(widths[i])) addBar(*w, colours[i] == u'b', top);
    }
}

void ZnvBarCodeX::paintChar(const QString& colours, const QString& widths) { paintChar2(colours, widths, topY_); }

void ZnvBarCodeX::paintGuardChar(const QString& colours, const QString& widths, qint16) {
    // The extra height must return to 0 on both ways out; otherwise the characters after a guard
    // would be drawn too tall.
    extraHeight_ = barextraHeight_;
    try {
        paintChar2(colours, widths, topY_);
    } catch (...) {
        extraHeight_ = 0;
        throw;
    }
    extraHeight_ = 0;
}

void ZnvBarCodeX::calculateSizes() {
    const Tables& t = tables();
    // Sets the module widths first, then the total width Lsize_, and last the bar height, which
    // may depend on that width.
    narrowWidth_ = Xsize_;
    wideWidth_ = checked16(qint64(Xsize_) * Nsize_);
    const double X = Xsize_, N = Nsize_, I = Isize_;
    const qint64 n = barcode_.size();
    const qint64 c = barcheckCharacter_ ? 1 : 0;
    // Counts symbols after full-ASCII expansion: "aB" takes 2 + 1 = 3. Characters from 128 up add
    // nothing. Code 93 also measures with the Code 39 list, because its own shift names are two
    // letters long and would count a shifted character as three.
    auto extLength = [&](bool code93) {
        qint64 m = c;
        for (QChar ch : barcode_) {
            const QByteArray b = platform::toCp1252(QString(ch));
            const int code = static_cast<unsigned char>(b.at(0));
            if (code >= 128) continue;
            const qint64 len = t.code39Ext[code].size();
            m += code93 ? (len == 1 ? 1 : 2) : len;
        }
        return m;
    };
    double L = Lsize_;
    bool set = true;
    switch (barType_) {
    case Code39: {
        const double m = double(n + c);
        // Three wide and six narrow elements per character, two more characters for start and
        // stop, and a gap between neighbours. With m = 3, X = 1, N = 3 and I = 1 this is 15 * 5 +
        // 4 = 79.
        L = (3 * N + 6) * (m + 2) * X + (m + 1) * I * X;
        break;
    }
    case Code39Ext: {
        const double m = double(extLength(false));
        L = (3 * N + 6) * (m + 2) * X + (m + 1) * I * X;
        break;
    }
    case Interleaved25: {
        qint64 d = n + c;
        // Digits are interleaved in pairs, so an odd total is rounded up: 5 counts as 6.
        if (d % 2) ++d;
        L = std::nearbyint(double(d / 2) * (2 * N + 3) * X + 7 * X);
        break;
    }
    case Code11: {
        const double m = double((n > 10 || c == 1) ? n + 1 : n);
        L = (2 * N + 3) * (m + 3) * X;
        break;
    }
    case Codabar: L = (3 * N + 4) * double(n + c + 2) * X; break;
    // A digit is four narrow and wide pairs, hence 4 * N + 4; the last two terms are the start and
    // stop patterns.
    case MSI: L = (4 * N + 4) * double(n + c) * X + (N + 1) * X + (N + 2) * X; break;
    case UPCA: L = 7 * double(n + c) * X + 11 * X; break;
    case Industrial25:
    case Matrix25: L = double(n + c) * (2 * N + 3) * X + 7 * X; break;
    case Code93:
    case Code93Ext: {
        const double m = double(extLength(true));
        L = (m + 1) * I * X + 9 * X * (m + 2);
        break;
    }
    case EAN13:
    case EAN8: L = 7 * double(n) * X + 11 * X; break;
    // UPC-E has a fixed length: six digits of 7 modules, 3 for the left guard and 6 for the right
    // one.
    case UPCE: L = 51 * X; break;
    case Code128: {
        const double m = double(n + c);
        // The 35 modules are start (11), check symbol (11) and stop (13).
        L = barCode128Set_ == 2 ? (11 * m + 35) * X : std::nearbyint((5.5 * m + 35) * X);
        break;
    }
    case POSTNET: L = 10 * X; break;
    case EAN128: L = (11 * double(n + c) + 35) * X; break;
    default: set = false; break;
    }
    // A type without a formula keeps the width given through setLsize.
    if (set) Lsize_ = roundHalfEven16(L);
    // An explicit barHeight_ wins. With 0 the height is a share of the width: Lsize_ 100 and
    // Hsize_ 0.25 give 25.
    barHeightPx_ = barHeight_ != 0 ? barHeight_ : roundHalfEven16(double(Lsize_) * Hsize_);
}

// --- painting ---------------------------------------------------------------------

void ZnvBarCodeX::paintBarcode() {
    QPainter painter(&surface_);
    painter_ = &painter;
    // Clears painter_ on every way out, exceptions included, because it points to a local object.
    // Being declared after the painter, it is destroyed before it.
    struct Reset {
        QPainter*& p;
        ~Reset() { p = nullptr; }
    } reset{painter_};

    painter.fillRect(surface_.rect(), oleColor(barBackColor_));
    humanText_.clear();
    calculateSizes();
    currentX_ = barleftMargin_;
    topY_ = bartopMargin_;
    // 0 stands for not set; a symbology that does not record its right guard gets the final pen
    // position further down.
    barrightGuardBarEnd_ = 0;
    extraHeight_ = 0;

    switch (barType_) {
    case Code39: paintBAR39(); break;
    case Code39Ext: paintBAR39Ext(); break;
    case Interleaved25: paintInterleaved25(); break;
    case Code11: paintCODE11(); break;
    case Codabar: paintCODABAR(); break;
    case MSI: paintMSI(); break;
    case UPCA: paintUPCA(); break;
    case Industrial25: paintIND25(); break;
    case Matrix25: paintMAT25(); break;
    case Code93: paintBAR93(); break;
    case EAN13: paintEAN13(); break;
    case EAN8: paintEAN8(); break;
    case UPCE: paintUPCE(); break;
    case Code128: paintCode128(); break;
    case Code93Ext: paintBAR93Ext(); break;
    case POSTNET: paintPOSTNET(); break;
    case EAN128: paintEAN128(); break;
    default: break;
    }
    if (barrightGuardBarEnd_ == 0) barrightGuardBarEnd_ = currentX_;
    // A painter may leave its own text, for instance with a check digit; otherwise the raw barcode
    // is shown.
    if (humanText_.isEmpty()) humanText_ = barcode_;
    if (!bardrawText_) return;
    drawText(painter, humanText_);
}

void ZnvBarCodeX::drawText(QPainter& p, const QString& text) {
    p.setFont(font_);
    p.setPen(oleColor(barFontColor_));
    p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(font_);
    const int th = fm.height();
    // Centring treats each character as wide as an "X", so the layout is exact only for fonts of
    // fixed width.
    int cw = fm.horizontalAdvance(QStringLiteral("X"));
    if (cw == 0) cw = th;
    // Callers give the top of the text, while QPainter draws from the baseline, hence the added
    // ascent.
    auto put = [&](int x, int y, const QString& s) { p.drawText(x, y + fm.ascent(), s); };
    auto centred = [&](int a, int b, int y, const QString& s) {
        // Between 10 and 110, five characters of width 8 leave 60 pixels, so the text starts at
        // 40. Text wider than the field starts at its left edge.
        double offset = std::nearbyint((double(b) - a - double(s.size()) * cw) / 2.0);
        if (offset < 0) offset = 0;
        put(a + int(offset), y, s);
    };

    const bool upcean = barType_ == UPCA || barType_ == EAN13 || barType_ == EAN8 || barType_ == UPCE;
    if ((barUPCEANSupplement2_ || barUPCEANSupplement5_) && upcean)
        centred(barsupplementStart_, barsupplementEnd_, bartopMargin_ + barsuplementTopMargin_ - 2, supplementText_);

    // Top of the usual text line, 4 pixels below the normal bars.
    const int R = barHeightPx_ + 4 + bartopMargin_;
    if (barType_ == POSTNET) {
        centred(barleftMargin_, barrightGuardBarEnd_, barpostnetHeightTallBar_ + th + 1 + bartopMargin_, text);
    } else if (barType_ == EAN13 && barguardBars_ && text.size() >= 13) {
        // The first digit stands outside the left guard, and the other twelve form two groups of
        // six between the guards. Shorter text takes the general branch at the end, so the slices
        // here have their digits.
        put(barleftMargin_ - cw - 2, R, text.left(1));
        centred(barleftGuardBar_, barcenterGuardBarStart_, R, text.mid(1, 6));
        centred(barcenterGuardBarEnd_, barrightGuardBarStart_, R, text.mid(7, 6));
    } else if (barType_ == UPCA && barguardBars_ && text.size() >= 12) {
        // UPC-A puts its first and last digits outside the guards, with two groups of five between
        // them.
        put(barleftMargin_ - cw, R, text.left(1));
        centred(barleftGuardBar_, barcenterGuardBarStart_, R, text.mid(1, 5));
        centred(barcenterGuardBarEnd_, barrightGuardBarStart_, R, text.mid(6, 5));
        put(barrightGuardBarEnd_ + 3, R, text.mid(11, 2));
    } else if (barType_ == EAN8 && barguardBars_ && text.size() >= 8) {
        centred(barleftGuardBar_, barcenterGuardBarStart_, R, text.left(4));
        centred(barcenterGuardBarEnd_, barrightGuardBarStart_, R, text.mid(4, 4));
    } else if (barType_ == UPCE && barguardBars_) {
        // The outer digit comes from barcode_ itself, while the text between the guards is the one
        // passed in.
        put(barleftMargin_ - cw - 2, R, barcode_.left(1));
        centred(barleftGuardBar_, barrightGuardBarStart_, R, text);
    } else {
        // Only this general branch obeys bartextOnTop_; the layouts above keep their text below
        // the bars.
        centred(barleftMargin_, barrightGuardBarEnd_, bartextOnTop_ ? 4 : R, text);
    }
}

qint16 ZnvBarCodeX::saveToBMP(const QString& name) {
    // The extension is added unconditionally, so name must come without it; saveToBMPPath takes a
    // finished path.
    return saveToBMPPath(name + QStringLiteral(".bmp"));
}

qint16 ZnvBarCodeX::saveToBMPPath(const QString& path) {
    try {
        paintBarcode();
        // A nonzero result from the writer is thrown so that it leaves through the same handler as
        // a paint error.
        if (const long numero = support::lngGrabarBMP(surface_, path)) throw vb::Error(numero);
        // Reached only after a successful save: the image is blanked then, while after a failure
        // it keeps what was drawn.
        surface_.fill(oleColor(barBackColor_));
    } catch (const vb::Error& e) {
        // Callers get the error number as the result instead of an exception, with 0 for success.
        // Exceptions other than vb::Error still pass through.
        return qint16(e.number());
    }
    return 0;
}

}  // namespace general
