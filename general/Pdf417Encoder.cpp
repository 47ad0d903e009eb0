/*
 * Turns the bytes of an input file into a run of PDF417 symbols and writes the latest one as a
 * 1-bit bitmap. Naming the input loads its bytes; the first PDFEncode call cuts them into blocks
 * by trial encoding and keeps the list. Successive calls then render the next block into current_,
 * which PDFMakeImage writes out. The row count must be set before encoding, and bitmap output
 * selected before an image is made. Naming the input again with unchanged bytes rewinds to block 1
 * and keeps the block list.
 */
#include "Pdf417Encoder.h"

#include "support/GrabarBMP.h"

#include <QFile>
#include <QImage>

#include <memory>
#include <zint.h>

namespace general {

namespace {

constexpr int kMaxCodewords = 928;
constexpr int kMacroOverhead = 10;   // Macro control block with index and count
constexpr int kMaxColumns = 30;
constexpr int kDotsPerMetre = 7874;  // 200 dots per inch

struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using ZintPtr = std::unique_ptr<zint_symbol, ZintDeleter>;

// Data codewords of a segment of `bytes` bytes in byte compaction, with the
// length descriptor, the mode latch and room for the Macro control block.
int dataCodewords(qsizetype bytes) {
    // Six bytes pack into five codewords and leftover bytes take one each: 14 bytes give 2 * 5 + 2
    // = 12, plus 2 and the overhead of 10, so 24.
    return 1 + 1 + int((bytes / 6) * 5 + bytes % 6) + kMacroOverhead;
}

// ISO/IEC 15438 recommended minimum error-correction level.
int recommendedLevel(int dataCw) {
    if (dataCw <= 40) return 2;
    if (dataCw <= 160) return 3;
    if (dataCw <= 320) return 4;
    return 5;
}

}  // namespace

Pdf417Encoder::Pdf417Encoder() = default;

short Pdf417Encoder::PDFSetDimType(short type) { return type == 0 ? 1 : 0; }

short Pdf417Encoder::PDFSetRowCol(short rows, short columns) {
    // A refused call leaves the earlier values alone. As 0 rows is never accepted, rows_ == 0
    // elsewhere means that no size has been set.
    if (rows < 3 || rows > 90 || columns < 0 || columns > kMaxColumns) return 0;
    rows_ = rows;
    columns_ = columns;
    return 1;
}

short Pdf417Encoder::PDFSetECCPercent(short percent) {
    if (percent < 0 || percent > 100) return 0;
    eccPercent_ = percent;
    return 1;
}

void Pdf417Encoder::MPDFEnable() { macro_ = true; }

void Pdf417Encoder::MPDFBlockCount(qint32) {}  // the block count always follows from the data

short Pdf417Encoder::MakeFilenameObject(Record& record, short kind, const QString& file) {
    if (kind != 1 && kind != 2) return 0;
    record.file = file;
    if (kind == 1) {
        inputFile_ = file;
        next_ = 0;
        haveCurrent_ = false;
        QFile f(file);
        QByteArray bytes;
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
        // Equal bytes keep the block list, so a second pass skips the trial encoding. An
        // unreadable file counts as empty, and split then refuses it.
        if (!counted_ || bytes != data_) {
            data_ = bytes;
            blocks_.clear();
            counted_ = false;
        }
    }
    return 1;
}

int Pdf417Encoder::eccLevelFor(qsizetype bytes) const {
    const int dataCw = dataCodewords(bytes);
    // Rounds the percentage up, then takes the first level whose 2 << level correction codewords
    // reach it. With 24 data codewords and 50 %, wanted is 12; level 2 gives 8 and level 3 gives
    // 16, so level 3 wins over the recommended 2.
    const int wanted = (dataCw * eccPercent_ + 99) / 100;
    int level = 0;
    while (level < 8 && (2 << level) < wanted) ++level;
    return std::max(level, recommendedLevel(dataCw));
}

bool Pdf417Encoder::encodeBlock(const QByteArray& data, const Block& block, int index, int count,
                                Symbol& out, bool render) const {
    if (block.size <= 0 || rows_ == 0) return false;
    ZintPtr sym(ZBarcode_Create());
    if (!sym) return false;
    sym->symbology = BARCODE_PDF417;
    sym->input_mode = DATA_MODE;
    // Makes zint report its warnings as errors, so a symbol it would only warn about fails the
    // test after ZBarcode_Encode.
    sym->warn_level = WARN_FAIL_ALL;
    sym->option_1 = eccLevelFor(block.size);
    sym->option_2 = columns_;
    sym->option_3 = rows_;
    sym->whitespace_width = 2;
    sym->whitespace_height = 2;
    sym->scale = 1.0f;  // 2 pixels per module
    // A lone symbol leaves structapp at zero, which gives plain PDF417 without a control block.
    if (count >= 2) {
        sym->structapp.index = index;
        sym->structapp.count = count;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData() + block.first);
    if (ZBarcode_Encode(sym.get(), bytes, int(block.size)) >= ZINT_ERROR) return false;
    if (!render) return true;
    if (ZBarcode_Buffer(sym.get(), 0) >= ZINT_ERROR || !sym->bitmap) return false;
    out.width = sym->bitmap_width;
    out.height = sym->bitmap_height;
    out.dark.assign(size_t(out.width) * size_t(out.height), 0);
    const unsigned char* px = sym->bitmap;
    // The zint bitmap holds three bytes per pixel; for black and white the first channel is
    // enough.
    for (size_t i = 0; i < out.dark.size(); ++i, px += 3) out.dark[i] = px[0] < 128 ? 1 : 0;
    return true;
}

bool Pdf417Encoder::split(const QByteArray& data, std::vector<Block>& blocks) const {
    blocks.clear();
    if (data.isEmpty() || rows_ == 0) return false;
    Symbol probe;
    const Block whole{0, data.size()};
    // Tries everything as one plain symbol first, so the Macro overhead is paid only when the data
    // do not fit.
    if (encodeBlock(data, whole, 0, 0, probe, false)) {
        blocks.push_back(whole);
        return true;
    }
    if (!macro_) return false;

    // Largest segment the estimate allows in one symbol of rows_ rows.
    const int capacity = std::min(kMaxCodewords, rows_ * (columns_ ? columns_ : kMaxColumns));
    // Grows in steps of 6 bytes, the unit that packs evenly. With 3 rows, automatic columns and 0
    // %, capacity is 90: 72 bytes need 72 + 16 = 88 codewords and 78 need 93, so the estimate
    // stops at 72.
    qsizetype estimate = 6;
    while (dataCodewords(estimate + 6) + (2 << eccLevelFor(estimate + 6)) <= capacity) estimate += 6;

    qsizetype pos = 0;
    int index = 1;
    while (pos < data.size()) {
        qsizetype size = std::min(estimate, data.size() - pos);
        // The worst case of the segment count field: 99999.
        while (size > 0 && !encodeBlock(data, Block{pos, size}, std::min(index, 99999), 99999, probe, false))
            size -= std::min<qsizetype>(size, 6);
        // A size of 0 means that even the smallest trial failed, so the split is given up rather
        // than looping without progress.
        if (size <= 0 || index > 99999) return false;
        blocks.push_back(Block{pos, size});
        pos += size;
        ++index;
    }
    return true;
}

short Pdf417Encoder::PDFEncode(Record& input, short) {
    if (input.file.isEmpty() || input.file != inputFile_ || rows_ == 0) return -1;
    if (!counted_) {
        if (!split(data_, blocks_)) return -1;
        counted_ = true;
    }
    if (next_ >= int(blocks_.size())) return 0;
    // Has to match the trial in split: one block was tested as a plain symbol, so it is encoded
    // with count 0.
    const int count = int(blocks_.size());
    if (!encodeBlock(data_, blocks_[size_t(next_)], next_ + 1, count >= 2 ? count : 0, current_))
        return -2;
    haveCurrent_ = true;
    ++next_;
    // The number saturates at 32767, so a long run cannot turn negative and look like a failure.
    return short(std::min(next_, 32767));
}

// Gives 0 until the first successful split, which happens inside PDFEncode.
qint32 Pdf417Encoder::MPDFQueryBlockCount() const { return counted_ ? qint32(blocks_.size()) : 0; }

void Pdf417Encoder::PDFAbort(Record& record) {
    // Rewinds without dropping data_ or blocks_; a record naming another file changes nothing.
    if (record.file == inputFile_) {
        next_ = 0;
        haveCurrent_ = false;
    }
}

short Pdf417Encoder::PDFOutputAsDIBFile(qint32, short) {
    dib_ = true;
    return 1;
}

short Pdf417Encoder::PDFMakeImage(Record& output, qint32& status) {
    status = 0;
    if (!dib_ || !haveCurrent_ || output.file.isEmpty()) return 1;
    return writeBitmap(current_, output.file) ? 0 : 1;
}

bool Pdf417Encoder::writeBitmap(const Symbol& symbol, const QString& path) {
    if (symbol.width <= 0 || symbol.height <= 0) return false;
    // Pixels of this format are indexes into the colour table, so the 0 and 1 in dark can be
    // stored as they are: 0 white, 1 black.
    QImage img(symbol.width, symbol.height, QImage::Format_Mono);
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.setDotsPerMeterX(kDotsPerMetre);
    img.setDotsPerMeterY(kDotsPerMetre);
    for (int y = 0; y < symbol.height; ++y)
        for (int x = 0; x < symbol.width; ++x)
            img.setPixel(x, y, symbol.dark[size_t(y) * size_t(symbol.width) + size_t(x)]);
    return support::lngGrabarBMP(img, path) == 0;
}

}  // namespace general
