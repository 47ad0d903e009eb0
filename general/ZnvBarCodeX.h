#pragma once
// The one-dimensional barcode control: draws one symbol of 17 symbologies
// into its own raster surface (pixels) and saves that surface as a bitmap.
// Its properties persist through the host's store of saved properties
// (PropertyBag). Geometry is 16-bit: a position, width or sum that leaves
// that range fails the painting with error 6; a character looked up where a
// pattern must exist fails it with error 9. Such failures reach the caller of
// paintBarcode as vb::Error; saveToBMP returns their number.
#include <QFont>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace general {

// The host's store of saved properties: values by name.
class PropertyBag {
public:
    QVariant read(const QString& name, const QVariant& def) const { return values_.value(name, def); }
    bool contains(const QString& name) const { return values_.contains(name); }
    void write(const QString& name, const QVariant& value) { values_.insert(name, value); }
    QStringList names() const { return values_.keys(); }

private:
    QMap<QString, QVariant> values_;
};

// Key/pattern pairs (key i at 2i, its pattern at 2i + 1) or plain lists.
struct BarTable {
    QStringList items;
    int count = 0;
};

class ZnvBarCodeX {
public:
    // Symbology numbers (barType).
    enum BarType : qint32 {
        Code39 = 0, Code39Ext = 1, Interleaved25 = 2, Code11 = 3, Codabar = 4, MSI = 5, UPCA = 6,
        Industrial25 = 7, Matrix25 = 8, Code93 = 9, EAN13 = 10, EAN8 = 11, UPCE = 12, Code128 = 13,
        Code93Ext = 14, POSTNET = 15, EAN128 = 16
    };

    explicit ZnvBarCodeX(int widthPx = 300, int heightPx = 150);

    // --- host services ------------------------------------------------------
    // The host is in run (user) mode unless told otherwise; in design mode a
    // property change repaints at once.
    void setHostUserMode(bool userMode) { hostUserMode_ = userMode; }
    // Told the name of every property that changes (not while standAlone).
    std::function<void(const QString&)> onPropertyChanged;
    void ReadProperties(const PropertyBag& bag);
    // Writes every saved property, in order.
    void WriteProperties(PropertyBag& bag) const;
    // Size of the drawing surface in pixels (the host's units).
    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }
    void setWidth(int px);
    void setHeight(int px);
    void setSize(qint16 width, qint16 height);
    const QImage& image() const { return surface_; }

    // --- painting -------------------------------------------------------------
    void paintBarcode();
    // Paints and writes the surface to name + ".bmp": 0, or the failure number.
    qint16 saveToBMP(const QString& name);
    // The same, written to exactly that path (a name whose extension is in
    // capitals is another file here, unlike where the control was made).
    qint16 saveToBMPPath(const QString& path);

    // --- properties -----------------------------------------------------------
    qint32 barType() const { return barType_; }
    void setBarType(qint32 v) { barType_ = v; changed(QStringLiteral("barType")); }
    QString barcode() const { return barcode_; }
    void setBarcode(const QString& v) { barcode_ = v; changed(QStringLiteral("barcode")); }
    qint16 barHeight() const { return barHeight_; }
    void setBarHeight(qint16 v) { barHeight_ = v; changed(QStringLiteral("barHeight")); }
    qint16 bartopMargin() const { return bartopMargin_; }
    void setBartopMargin(qint16 v) { bartopMargin_ = v; changed(QStringLiteral("bartopMargin")); }
    qint16 barleftMargin() const { return barleftMargin_; }
    void setBarleftMargin(qint16 v) { barleftMargin_ = v; changed(QStringLiteral("barleftMargin")); }
    // Colours are 32-bit OLE colours: 0x00BBGGRR, or 0x800000nn for system colour nn.
    qint32 barBackColor() const { return barBackColor_; }
    void setBarBackColor(qint32 v);
    qint32 barForeColor() const { return barForeColor_; }
    void setBarForeColor(qint32 v) { barForeColor_ = v; changed(QStringLiteral("barForeColor")); }
    qint32 barFontColor() const { return barFontColor_; }
    void setBarFontColor(qint32 v) { barFontColor_ = v; changed(QStringLiteral("barFontColor")); }
    QFont barFont() const { return font_; }
    void setBarFont(const QFont& f) { font_ = f; changed(QStringLiteral("barFont")); }
    bool bardrawText() const { return bardrawText_; }
    void setBardrawText(bool v);
    bool bartextOnTop() const { return bartextOnTop_; }
    void setBartextOnTop(bool v) { bartextOnTop_ = v; changed(QStringLiteral("bartextOnTop")); }
    bool barcheckCharacter() const { return barcheckCharacter_; }
    void setBarcheckCharacter(bool v) { barcheckCharacter_ = v; changed(QStringLiteral("barcheckCharacter")); }
    bool barguardBars() const { return barguardBars_; }
    void setBarguardBars(bool v) { barguardBars_ = v; changed(QStringLiteral("barguardBars")); }
    qint16 barextraHeight() const { return barextraHeight_; }
    void setBarextraHeight(qint16 v) { barextraHeight_ = v; changed(QStringLiteral("barextraHeight")); }
    qint16 barsupHeight() const { return barsupHeight_; }
    void setBarsupHeight(qint16 v) { barsupHeight_ = v; changed(QStringLiteral("barsupHeight")); }
    qint16 barsupSeparation() const { return barsupSeparation_; }
    void setBarsupSeparation(qint16 v) { barsupSeparation_ = v; changed(QStringLiteral("barsupSeparation")); }
    qint16 barsuplementTopMargin() const { return barsuplementTopMargin_; }
    void setBarsuplementTopMargin(qint16 v) { barsuplementTopMargin_ = v; changed(QStringLiteral("barsuplementTopMargin")); }
    QString barsupplement() const { return barsupplement_; }
    void setBarsupplement(const QString& v) { barsupplement_ = v; changed(QStringLiteral("barsupplement")); }
    // Booleans kept and given as the locale's words ("Verdadero", "Falso");
    // a text that is no Boolean fails with error 13 and changes nothing.
    QString barUPCEANSupplement2() const;
    void setBarUPCEANSupplement2(const QString& v);
    QString barUPCEANSupplement5() const;
    void setBarUPCEANSupplement5(const QString& v);
    QString barCODABARStartChar() const { return barCODABARStartChar_; }
    void setBarCODABARStartChar(const QString& v) { barCODABARStartChar_ = v; changed(QStringLiteral("barCODABARStartChar")); }
    QString barCODABARStopChar() const { return barCODABARStopChar_; }
    void setBarCODABARStopChar(const QString& v) { barCODABARStopChar_ = v; changed(QStringLiteral("barCODABARStopChar")); }
    // Stored as its decimal text; reading a text that is no number fails (13).
    qint32 barUPCESytem() const;
    void setBarUPCESytem(qint32 v) { barUPCESytem_ = QString::number(v); changed(QStringLiteral("barUPCESytem")); }
    qint32 barCode128Set() const { return barCode128Set_; }
    void setBarCode128Set(qint32 v) { barCode128Set_ = v; changed(QStringLiteral("barCode128Set")); }
    qint16 barpostnetHeightTallBar() const { return barpostnetHeightTallBar_; }
    void setBarpostnetHeightTallBar(qint16 v) { barpostnetHeightTallBar_ = v; changed(QStringLiteral("barpostnetHeightTallBar")); }
    qint16 barpostnetHeightShortBar() const { return barpostnetHeightShortBar_; }
    void setBarpostnetHeightShortBar(qint16 v) { barpostnetHeightShortBar_ = v; changed(QStringLiteral("barpostnetHeightShortBar")); }
    qint16 Xsize() const { return Xsize_; }
    void setXsize(qint16 v) { Xsize_ = v; changed(QStringLiteral("Xsize")); }
    qint16 Nsize() const { return Nsize_; }
    void setNsize(qint16 v) { Nsize_ = v; changed(QStringLiteral("Nsize")); }
    qint16 Isize() const { return Isize_; }
    void setIsize(qint16 v) { Isize_ = v; changed(QStringLiteral("Isize")); }
    double Hsize() const { return Hsize_; }
    void setHsize(double v) { Hsize_ = v; changed(QStringLiteral("Hsize")); }
    qint16 Lsize() const { return Lsize_; }
    void setLsize(qint16 v);
    bool standAlone() const { return standAlone_; }
    void setStandAlone(bool v) { standAlone_ = v; }

    // Columns recorded while painting (UPC/EAN guards, add-on, end of symbol)
    // and the texts of the last painting; read-only.
    qint16 barleftGuardBar() const { return barleftGuardBar_; }
    void setBarleftGuardBar(qint16 v) { barleftGuardBar_ = v; changed(QStringLiteral("barleftGuardBar")); }
    qint16 barcenterGuardBarStart() const { return barcenterGuardBarStart_; }
    qint16 barcenterGuardBarEnd() const { return barcenterGuardBarEnd_; }
    qint16 barrightGuardBarStart() const { return barrightGuardBarStart_; }
    qint16 barrightGuardBarEnd() const { return barrightGuardBarEnd_; }
    qint16 barsupplementStart() const { return barsupplementStart_; }
    qint16 barsupplementEnd() const { return barsupplementEnd_; }
    QString humanText() const { return humanText_; }
    QString supplementText() const { return supplementText_; }
    qint16 barHeightPx() const { return barHeightPx_; }

    // --- lookups shared by the painters ----------------------------------------
    static int findChar(const QStringList& table, int count, const QString& key);
    static int findInArray(const QStringList& list, int count, const QString& key);
    static bool isDigit(const QString& text);
    static bool booCambiarModoC(const QString& text, int position);
    static QString convertCode128ControlChar(QString& c);
    static int getNextLowerCase(const QString& text, int position);
    static int getNextControlChar(const QString& text, int position);
    static QString UPCEANCheck(const QString& text);
    static QString myMid(const QString& text, qint32 start, qint32 length);
    // The pattern tables, built once.
    struct Tables;
    static const Tables& tables();

private:
    void changed(const QString& name);
    bool isDesignMode() const;
    void repaintIfDesign();

    void calculateSizes();
    void paintChar(const QString& colours, const QString& widths);
    void paintGuardChar(const QString& colours, const QString& widths, qint16 unused);
    void paintChar2(const QString& colours, const QString& widths, qint16 top);
    void addBar(qint16 w, bool black, qint16 y);
    // The width a width code names; nothing for a code that names none.
    std::optional<qint16> elementWidth(QChar code) const;
    void advance(qint32 w);
    void drawText(QPainter& p, const QString& text);

    void paintUPCA();
    void paintEAN13();
    void paintEAN8();
    void paintUPCE();
    void paintSup2(QString& digits);
    void paintSup5(QString& digits);
    void addOn();
    bool upceanCheckStep(int dataLength);
    void paintCode128();
    void paintEAN128();
    void paintPostNetChar(const QString& pattern, qint16 top);
    void paintPOSTNET();
    void paintInterleaved25();
    void paintIND25();
    void paintMAT25();
    void paintBAR39();
    void paintBAR39Ext();
    void paintBAR93();
    void paintBAR93Ext();
    void paintCode93Symbols(const std::vector<int>& values);
    void paintCODE11();
    void paintCODABAR();
    void paintMSI();

    QImage surface_;
    bool hostUserMode_ = true;
    bool readingProperties_ = false;
    bool standAlone_ = false;

    qint32 barType_ = Code39;
    QString barcode_ = QStringLiteral("123456789012");
    qint16 barHeight_ = 0;
    qint16 bartopMargin_ = 10;
    qint16 barleftMargin_ = 10;
    qint32 barBackColor_ = 0x00FFFFFF;
    qint32 barForeColor_ = 0;
    qint32 barFontColor_ = 0;
    QFont font_;
    bool bardrawText_ = true;
    bool bartextOnTop_ = false;
    bool barcheckCharacter_ = true;
    bool barguardBars_ = true;
    qint16 barextraHeight_ = 10;
    qint16 barsupHeight_ = 1;
    qint16 barsupSeparation_ = 10;
    qint16 barsuplementTopMargin_ = 0;
    QString barsupplement_;
    bool barUPCEANSupplement2_ = false;
    bool barUPCEANSupplement5_ = false;
    QString barCODABARStartChar_ = QStringLiteral("A");
    QString barCODABARStopChar_ = QStringLiteral("B");
    QString barUPCESytem_ = QStringLiteral("1");
    qint32 barCode128Set_ = 1;
    qint16 barpostnetHeightTallBar_ = 20;
    qint16 barpostnetHeightShortBar_ = 10;
    qint16 Xsize_ = 1;
    qint16 Nsize_ = 2;
    qint16 Isize_ = 1;
    double Hsize_ = 0.45;
    qint16 Lsize_ = 0;

    qint16 barleftGuardBar_ = 0;
    qint16 barcenterGuardBarStart_ = 0;
    qint16 barcenterGuardBarEnd_ = 0;
    qint16 barrightGuardBarStart_ = 0;
    qint16 barrightGuardBarEnd_ = 0;
    qint16 barsupplementStart_ = 0;
    qint16 barsupplementEnd_ = 0;

    qint16 currentX_ = 0;
    qint16 topY_ = 0;
    qint16 narrowWidth_ = 1;
    qint16 wideWidth_ = 2;
    qint16 barHeightPx_ = 0;
    qint16 extraHeight_ = 0;
    QString humanText_;
    QString supplementText_;
    QPainter* painter_ = nullptr;
};

// A QColor for a 32-bit OLE colour; system colours take the classic values
// (button text and window text black, window white, button face light grey).
QColor oleColor(qint32 ole);
// The Boolean of a text in either English or Spanish words, or a number;
// error 13 for anything else.
bool booleanFromText(const QString& text);
QString booleanText(bool value);

}  // namespace general
