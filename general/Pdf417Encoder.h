#pragma once
// The PDF417 encoder the image generator drives, built on libzint. It keeps
// the call sequence of the encoder library the generator was written for:
// set-up, a counting pass over the input file, then one symbol per block,
// each written as a bitmap file under a given name.
//
// Blocks: the input bytes are cut into consecutive segments; each segment is
// one symbol of `rows` rows (columns chosen by the encoder), byte compaction,
// with an error-correction level of at least the ISO/IEC 15438 recommended
// minimum and at least `eccPercent` % of its data codewords. When the data
// need more than one symbol, every symbol carries the Macro PDF417 control
// block (segment index from 0 and segment count; file id left to the encoder
// default). Data that fit one symbol give one plain PDF417 symbol: the
// encoder cannot mark a lone symbol as a Macro segment.
//
// Images: 1-bit device-independent bitmaps, 2 pixels per module, rows 3
// modules high, a 2-module quiet zone, 200 dots per inch (module 0.254 mm).
#include <QByteArray>
#include <QString>
#include <vector>

namespace general {

class Pdf417Encoder {
public:
    // What the generator keeps per input or output: a file name.
    struct Record {
        QString file;
    };

    Pdf417Encoder();

    short PDFSetDimType(short type);
    // rows between 3 and 90; columns 0 (automatic) to 30.
    short PDFSetRowCol(short rows, short columns);
    // 0 to 100.
    short PDFSetECCPercent(short percent);
    void MPDFEnable();
    void MPDFBlockCount(qint32 count);
    // kind 1 = input, 2 = output. Naming the input again restarts its reading.
    short MakeFilenameObject(Record& record, short kind, const QString& file);
    // Encodes the next block of the input: > 0 its number, 0 when no block is
    // left, < 0 an encoder failure.
    short PDFEncode(Record& input, short flags);
    qint32 MPDFQueryBlockCount() const;
    void PDFAbort(Record& record);
    short PDFOutputAsDIBFile(qint32 layout, short flags);
    // Writes the block just encoded to the output's file: 0 on success.
    short PDFMakeImage(Record& output, qint32& status);

    // The picture of one encoded block, in memory.
    struct Symbol {
        int width = 0;   // pixels
        int height = 0;  // pixels
        std::vector<unsigned char> dark;  // height * width, 1 = dark pixel
    };
    // Splits data into the blocks the encoder would make; each block is the
    // byte range [first, first + size).
    struct Block {
        qsizetype first = 0;
        qsizetype size = 0;
    };
    bool split(const QByteArray& data, std::vector<Block>& blocks) const;
    // index from 1; count 0 for a plain symbol. Without render only the fit
    // is checked and out stays untouched.
    bool encodeBlock(const QByteArray& data, const Block& block, int index, int count, Symbol& out,
                     bool render = true) const;
    static bool writeBitmap(const Symbol& symbol, const QString& path);

private:
    int eccLevelFor(qsizetype bytes) const;

    int rows_ = 0;
    int columns_ = 0;
    int eccPercent_ = 0;
    bool macro_ = false;
    bool dib_ = false;

    QString inputFile_;
    QByteArray data_;
    std::vector<Block> blocks_;
    bool counted_ = false;
    int next_ = 0;  // blocks encoded in this reading of the input
    Symbol current_;
    bool haveCurrent_ = false;
};

}  // namespace general
