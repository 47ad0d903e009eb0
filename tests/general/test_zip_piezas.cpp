// Archives of files larger than one piece, deflated in pieces on several
// threads: the member reads back whole with our extractor, the unzip tool and
// Python's zipfile, is deflated once (not stored, not twice), keeps the
// attributes a member deflated by the archive library has, and is hardly
// larger than one stream of the same content.
#include "Decoders.h"
#include "DeflatePorPiezas.h"
#include "TestSupport.h"
#include "clsCompresorZip.h"
#include "platform/CausaAlmacenamiento.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>
#include <zlib.h>

namespace {

constexpr qint64 kPieza = general::DeflatePorPiezas::kTamanoPieza;
// What a piece may add to the stream: the end of its last block and the
// empty block after it.
constexpr qint64 kMargenPieza = 64;

// XML-like lines of payees, with a run of random bytes every so often.
QByteArray contenido(qint64 tamano, quint32 semilla) {
    QRandomGenerator r(semilla);
    QByteArray out;
    out.reserve(tamano + 512);
    int n = 0;
    while (out.size() < tamano) {
        out += "<PERCEPTOR><NIF>" + QByteArray::number(10000000 + r.bounded(89999999)) +
               "Z</NIF><NOMBRE>APELLIDO" + QByteArray::number(r.bounded(500)) + " NOMBRE</NOMBRE><IMPORTE>" +
               QByteArray::number(r.bounded(1000000)) + ",00</IMPORTE></PERCEPTOR>\r\n";
        if (++n % 997 == 0) {
            QByteArray ruido(int(r.bounded(4096)), '\0');
            for (char& c : ruido) c = char(r.bounded(256));
            out += ruido;
        }
    }
    out.truncate(tamano);
    return out;
}

QString escribirArchivo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(f.write(bytes), bytes.size());
    return path;
}

// One raw deflate stream inflated; null when it is not a whole valid one.
QByteArray inflarCrudo(const QByteArray& crudo, qint64 esperado) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return QByteArray();
    QByteArray out(qsizetype(esperado) + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(crudo.constData()));
    z.avail_in = uInt(crudo.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int r = inflate(&z, Z_FINISH);
    const bool entero = r == Z_STREAM_END && z.avail_in == 0;
    out.truncate(qsizetype(z.total_out));
    inflateEnd(&z);
    return entero ? out : QByteArray();
}

// The content deflated in one stream at the archives' level.
qint64 deflateUnico(const QByteArray& datos) {
    z_stream z{};
    deflateInit2(&z, general::DeflatePorPiezas::kNivel, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(datos.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
    z.avail_in = uInt(datos.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    const qint64 n = qint64(z.total_out);
    deflateEnd(&z);
    return n;
}

struct Miembro {
    QString nombre;
    int metodo = -1;
    qint64 tamano = -1;
    qint64 comprimido = -1;
    quint32 crc = 0;
    QByteArray crudo;  // the member's data as stored
};

// The archive's only member as libzip reads it, its data raw.
bool leerMiembro(const QString& archivo, Miembro& m) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) return false;
    bool ok = zip_get_num_entries(z, 0) == 1;
    zip_stat_t st;
    zip_stat_init(&st);
    ok = ok && zip_stat_index(z, 0, 0, &st) == 0;
    if (ok) {
        m.nombre = QString::fromUtf8(st.name);
        m.metodo = st.comp_method;
        m.tamano = qint64(st.size);
        m.comprimido = qint64(st.comp_size);
        m.crc = st.crc;
        zip_file_t* f = zip_fopen_index(z, 0, ZIP_FL_COMPRESSED);
        ok = f != nullptr;
        if (ok) {
            m.crudo.resize(qsizetype(st.comp_size));
            ok = zip_fread(f, m.crudo.data(), st.comp_size) == zip_int64_t(st.comp_size);
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return ok;
}

// The central directory entry of the archive's only member, with the
// fields that depend on its content (CRC, sizes) and its place (offset)
// zeroed, the name cut off: what the archive says of the member's kind.
QByteArray cabeceraCentral(const QString& archivo) {
    const QByteArray a = testsupport::readAll(archivo);
    const qsizetype fin = a.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (fin < 0 || fin + 22 > a.size()) return QByteArray();
    const auto u32 = [&](qsizetype at) {
        return quint32(uchar(a[at])) | quint32(uchar(a[at + 1])) << 8 | quint32(uchar(a[at + 2])) << 16 |
               quint32(uchar(a[at + 3])) << 24;
    };
    const qsizetype inicio = qsizetype(u32(fin + 16));
    if (inicio + 46 > a.size() || a.mid(inicio, 4) != QByteArray("PK\x01\x02", 4)) return QByteArray();
    QByteArray c = a.mid(inicio, 46);
    for (int at : {16, 20, 24, 42}) c.replace(at, 4, QByteArray(4, '\0'));
    return c;
}

// What Python's zipfile reads of the archive: its member's name, method,
// size, CRC and content's SHA-1, after checking every CRC.
QString segunPython(const QString& archivo) {
    static const char* script = R"(
import sys, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    for i in z.infolist():
        print(bad, i.filename, i.compress_type, i.file_size, '%08x' % i.CRC, hashlib.sha1(z.read(i)).hexdigest())
)";
    return decoders::run(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), archivo})
        .trimmed();
}

// The same file's attributes and date for every file of a test.
void igualarAtributos(const QString& path) {
    QFile f(path);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::ReadOther);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2011, 12, 30), QTime(10, 20, 30)), QFileDevice::FileModificationTime));
}

}  // namespace

// Round trips of files around the piece's size and of several pieces; those
// of more than one piece go through the pieces, the others as before.
TEST(ZipPorPiezas, RoundTripsThroughEveryReader) {
    struct Caso {
        const char* nombre;
        qint64 tamano;
    };
    const Caso casos[] = {
        {"empty", 0},
        {"one byte", 1},
        {"exactly one piece", kPieza},
        {"one piece and one byte", kPieza + 1},
        {"exactly three pieces", 3 * kPieza},
        {"several pieces and a part", 5 * kPieza + 12345},
    };
    QTemporaryDir dir;
    const QString nombre = QStringLiteral("ZNVNET_txt.tmp");
    const QString fichero = dir.filePath(nombre);
    QByteArray referencia;  // the central entry of a member deflated by the library itself
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray datos = contenido(c.tamano, quint32(c.tamano));
        escribirArchivo(fichero, datos);
        igualarAtributos(fichero);
        const QString archivo = dir.filePath(QStringLiteral("envio.zip"));
        general::clsCompresorZip z;
        z.AddFile(fichero);
        ASSERT_TRUE(z.booComprimir(archivo));

        Miembro m;
        ASSERT_TRUE(leerMiembro(archivo, m));
        EXPECT_EQ(m.nombre, nombre);
        EXPECT_EQ(m.tamano, c.tamano);
        const quint32 crc = quint32(crc32_z(0, reinterpret_cast<const Bytef*>(datos.constData()), size_t(datos.size())));
        EXPECT_EQ(m.crc, crc);
        if (c.tamano >= kPieza) {
            // Deflated once: its stored data inflate to the content.
            EXPECT_EQ(m.metodo, ZIP_CM_DEFLATE);
            EXPECT_EQ(m.comprimido, m.crudo.size());
            EXPECT_TRUE(inflarCrudo(m.crudo, c.tamano) == datos);
            // Through the pieces, hardly larger than one stream.
            if (c.tamano > kPieza) {
                EXPECT_LE(m.comprimido, deflateUnico(datos) + kMargenPieza * (c.tamano / kPieza + 1));
            }
            // Of the same kind as a member the library deflates (the piece
            // exactly), which it deflates at the same level.
            if (c.tamano == kPieza) {
                referencia = cabeceraCentral(archivo);
                EXPECT_EQ(m.comprimido, deflateUnico(datos));
            } else {
                EXPECT_EQ(cabeceraCentral(archivo).toHex().toStdString(), referencia.toHex().toStdString());
            }
        }

        general::clsCompresorZip lector;
        const QString destino = dir.filePath(QStringLiteral("fuera"));
        ASSERT_TRUE(lector.booDescomprimir(archivo, destino));
        EXPECT_TRUE(testsupport::readAll(destino + u'/' + nombre) == datos);
        QDir(destino).removeRecursively();

        EXPECT_TRUE(decoders::run(QStringLiteral("unzip"), {QStringLiteral("-t"), archivo})
                        .contains(QStringLiteral("No errors detected")));
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha1).toHex());
        EXPECT_EQ(segunPython(archivo), QStringLiteral("None %1 %2 %3 %4 %5")
                                            .arg(nombre)
                                            .arg(m.metodo)
                                            .arg(c.tamano)
                                            .arg(crc, 8, 16, QLatin1Char('0'))
                                            .arg(sha1));
    }
    EXPECT_FALSE(referencia.isEmpty());
}

// A file that cannot be read, or an archive that cannot be written, fails:
// false, and the old archive stays whole.
TEST(ZipPorPiezas, AMissingFileOrAnUnwritableArchiveLeavesNoArchive) {
    QTemporaryDir dir;
    const QString grande = escribirArchivo(dir.filePath(QStringLiteral("grande.xml")), contenido(3 * kPieza, 7));
    const QString falta = dir.filePath(QStringLiteral("falta.xml"));
    const QString archivo = dir.filePath(QStringLiteral("envio.zip"));
    const QStringList casos[] = {{falta}, {grande, falta}, {falta, grande}};
    for (const QStringList& ficheros : casos) {
        SCOPED_TRACE(ficheros.join(u' ').toStdString());
        escribirArchivo(archivo, "an old archive");
        general::clsCompresorZip z;
        for (const QString& f : ficheros) z.AddFile(f);
        EXPECT_FALSE(z.booComprimir(archivo));
        EXPECT_EQ(testsupport::readAll(archivo), QByteArray("an old archive"));
        EXPECT_EQ(z.colFiles()->Count(), 0);
    }
    general::clsCompresorZip z;
    z.AddFile(grande);
    EXPECT_FALSE(z.booComprimir(dir.filePath(QStringLiteral("no/such/folder/envio.zip"))));
    EXPECT_EQ(z.strFalloEscritura(),
              platform::strCausa(platform::Causa::SinCarpeta, dir.filePath(QStringLiteral("no/such/folder/envio.zip"))));
    EXPECT_EQ(z.colFiles()->Count(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("envio.zip"), QStringLiteral("grande.xml")}));
}

// The pieces make one stream whatever their size: the content back, its
// CRC, and a stream no larger than one stream by more than a few bytes a
// piece (the empty block that ends each piece).
TEST(ZipPorPiezas, PiecesOfAnySizeMakeOneStream) {
    struct Caso {
        const char* nombre;
        qint64 tamano;
        qint64 pieza;
    };
    const Caso casos[] = {
        {"empty file", 0, 4096},
        {"one byte", 1, 4096},
        {"pieces of one byte", 3000, 1},
        {"pieces of 7 bytes", 20000, 7},
        {"less than the window", 300000, 4096},
        {"exactly the window", 300000, 32768},
        {"the window and a byte", 300000, 32769},
        {"a piece and a byte of content", 65537, 65536},
        {"one piece", 300000, 300000},
        {"a piece larger than the file", 300000, 1 << 20},
    };
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("datos"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray datos = contenido(c.tamano, 99);
        escribirArchivo(fichero, datos);
        general::DeflatePorPiezas d;
        ASSERT_TRUE(d.booComprimir(fichero, c.pieza));
        EXPECT_EQ(d.tamano, c.tamano);
        EXPECT_EQ(d.crc, quint32(crc32_z(0, reinterpret_cast<const Bytef*>(datos.constData()), size_t(datos.size()))));
        EXPECT_TRUE(inflarCrudo(d.datos, c.tamano) == datos);
        const qint64 piezas = std::max<qint64>(1, (c.tamano + c.pieza - 1) / c.pieza);
        EXPECT_LE(d.datos.size(), deflateUnico(datos) + kMargenPieza * piezas);
    }
    general::DeflatePorPiezas d;
    EXPECT_FALSE(d.booComprimir(dir.filePath(QStringLiteral("falta"))));
    EXPECT_TRUE(d.datos.isEmpty());
}
