// The IMP container: written and read back whole, its seal checked, its
// header faults refused, and the XML variant turned into print records with
// definition files fetched into the print library.
#include "ApoyoSellados.h"
#include "FirmanteBibliotecas.h"
#include "platform/IniFile.h"
#include "platform/SaveFile.h"

#include "sealed/clsFicIMP.h"
#include "sealed/clsGesDocZNV.h"
#include "printfile/clsZnvMD5.h"
#include "clsB64.h"
#include "clsCompresorZip.h"
#include "clsServicioZip.h"

using printengine::clsFicIMP;

namespace {

// Checks clsFicIMP from both ends: containers it writes are read back, and containers put together
// by hand as bytes are fed to its reader. The helpers below build single header lines, and the
// Contenedor fixture joins them to a body, seals the file and loads it. Each clsFicIMP takes its
// format from the rules database before it reads or writes. Messages gather in the fixture's
// shared `log`, which tests reset between steps so that a match belongs to the step just run.
// ContenedorXML adds a local server folder, a signed library and a document manager, which the
// form-data variant needs to become print records.
QByteArray izq(const QString& s, int n) { return platform::toCp1252(s.leftJustified(n, u' ', true)); }
// Pads with zeros on the left but does not cut: a number with more digits than `n` makes the line
// longer and shifts the fields after it, so callers must stay within the width.
QByteArray num(qint64 v, int n) { return QByteArray::number(v).rightJustified(n, '0'); }
QByteArray linea(const QByteArray& l) { return l + "\r\n"; }
// Gives 18 bytes: 3 for the mark, 3 for the type, 10 for the subtype and 2 for the line end.
// "WMF+RIM" is therefore followed by three spaces.
QByteArray def(const QString& tipo, const QString& subtipo) { return linea("DEF" + izq(tipo, 3) + izq(subtipo, 10)); }
// Takes the number of images, the byte length of the print records, their count and the number of
// variables, in that order. The line is 3 + 4 + 10 + 8 + 4 + 2 = 31 bytes long.
QByteArray cf1(qint64 wmf, qint64 rim, qint64 nrim, qint64 vars) {
    return linea("CF1" + num(wmf, 4) + num(rim, 10) + num(nrim, 8) + num(vars, 4));
}
QByteArray cf2(qint64 xml, qint64 vars) { return linea("CF2" + num(xml, 10) + num(vars, 4)); }
// One line per image, with its code and its length in bytes. The image bytes themselves come after
// the whole header, in the order of these lines.
QByteArray caw(const QString& cod, qint64 lon) { return linea("CAW" + izq(cod, 20) + num(lon, 10)); }
// A text over 250 characters is cut here without notice, so the case of a value that is too long
// has to go through the real writer instead.
QByteArray vr(const QString& v) { return linea("VR:" + izq(v, 250)); }

// Builds one keyed record, such as CODIGO and FICHERO for an image or NOMBRE and VALOR for a
// variable. The lists handed to the writer are unkeyed collections of these.
vb::CollectionRef item(std::initializer_list<std::pair<const char*, QString>> valores) {
    auto c = vb::Collection::create();
    for (const auto& [k, v] : valores) c->Add(v, QString::fromLatin1(k));
    return c;
}

// Base fixture: sample print records, two backgrounds, and the steps to seal, load and inspect a
// container. The files lie beside the private temporary folder, not in it, so they don't disturb
// checks on what is left there.
class Contenedor : public sellados::EntornoSellados {
protected:
    void SetUp() override {
        EntornoSellados::SetUp();
        rim = ruta(QStringLiteral("regs.txt"));
        // 78 bytes with four line ends but three records: the blank line adds to the byte length
        // and not to the count. Tests that write this file pass 3 for that reason.
        sellados::escribir(rim, "DOC: CODIGO_APLICACION='APP'\r\nPAG: COD_PAGINA='P1'\r\n\r\nCAM: PX='10' VALOR='x'\r\n");
        fondo1 = ruta(QStringLiteral("p1.svg"));
        fondo2 = ruta(QStringLiteral("p2.wmf"));
        sellados::escribir(fondo1, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
        // The length is given because the data holds a zero byte, where a plain C string would
        // end. The line end, 0x1A and 0xFF show that images travel as raw bytes and not as text.
        sellados::escribir(fondo2, QByteArray("\x01\x00\r\n\x1A\xFFZ", 7));
    }
    // A container from raw parts, sealed.
    QString sellar(const QByteArray& contenido, const QString& nombre = QStringLiteral("a.imp")) {
        // Without a name each call overwrites the same a.imp, so a test that needs two containers
        // at once must name one of them.
        const QString f = ruta(nombre);
        sellados::escribir(f, contenido);
        printengine::clsZnvMD5 sello;
        sello.setBooUtilizarTemporal(false);
        // The seal is added to the file in place. An EXPECT is used because the ASSERT macros
        // return without a value, which a function returning a QString does not allow.
        EXPECT_TRUE(sello.booCodificarFichero(f));
        return f;
    }
    bool cargar(clsFicIMP& imp, const QString& f, bool& guardar, printengine::clsGesDocZNV* gesDoc = nullptr) {
        // The format has to be loaded before booCargar. A failure here is recorded while the load
        // still goes on, so the result returned is that of booCargar alone.
        EXPECT_TRUE(imp.booCargarFormato(*reglas, log, QStringLiteral("FORMATO_ZNV")));
        return imp.booCargar(f, gesDoc, guardar, log);
    }
    QString registro() const { return sellados::textos(log).join(u'\n'); }
    // Renders the variables as NAME=VALUE in the order of the collection, so that comparing lists
    // checks order as well as content.
    QStringList variables(const clsFicIMP& imp) {
        QStringList r;
        for (const auto& e : imp.colVariables()->entries())
            r << e.value.asCollection()->Text(QStringLiteral("NOMBRE")) + u'=' +
                     e.value.asCollection()->Text(QStringLiteral("VALOR"));
        return r;
    }

    QString rim, fondo1, fondo2;
    // Starts out null and goes back to null on reset; `textos` turns a null collection into an
    // empty list, so `registro` can be called at any moment.
    vb::CollectionRef log;
};

TEST_F(Contenedor, WhatIsWrittenReadsBackTheSame) {
    auto wmf = vb::Collection::create();
    wmf->Add(item({{"CODIGO", QStringLiteral("P1")}, {"FICHERO", fondo1}}));
    wmf->Add(item({{"CODIGO", QStringLiteral("P2")}, {"FICHERO", fondo2}}));
    auto vars = vb::Collection::create();
    // The blanks around the name and its small letters are deliberate: it is expected back as
    // BORRADOR.
    vars->Add(item({{"NOMBRE", QStringLiteral(" borrador ")}, {"VALOR", QStringLiteral("S")}}));
    vars->Add(item({{"NOMBRE", QStringLiteral("URL")}, {"VALOR", QStringLiteral("ftp://servidor/x y")}}));
    vars->Add(item({{"NOMBRE", QStringLiteral("PASSWORD")}, {"VALOR", QStringLiteral("secreto")}}));
    QString fichero;
    {
        // The writer ends with this block, before the file is read. `fichero` goes in empty, so
        // the container gets a temporary name, and the file must outlive the object that wrote it.
        clsFicIMP imp;
        ASSERT_TRUE(imp.booCargarFormato(*reglas, log, QStringLiteral("FORMATO_ZNV")));
        ASSERT_TRUE(imp.booGenerarFichero(rim, 3, wmf, vars, fichero, log));
    }
    ASSERT_FALSE(fichero.isEmpty());
    // After CF1 come 0002 for the two images and the first eight digits of the ten-digit record
    // length. Those eight are zeros because the length is 78, written 0000000078.
    EXPECT_TRUE(sellados::leer(fichero).startsWith("DEFIMPWMF+RIM   \r\nCF1000200000000"));
    EXPECT_FALSE(registro().contains(QStringLiteral("secreto")));

    log.reset();
    QStringList extraidos;
    {
        clsFicIMP imp;
        // Starts as true so that the EXPECT_FALSE below proves the load cleared it, not that it
        // was left untouched.
        bool guardar = true;
        ASSERT_TRUE(cargar(imp, fichero, guardar)) << registro().toStdString();
        EXPECT_FALSE(guardar);
        EXPECT_EQ(sellados::textos(imp.colRegsRIM()),
                  (QStringList{QStringLiteral("DOC: CODIGO_APLICACION='APP'"), QStringLiteral("PAG: COD_PAGINA='P1'"),
                               QStringLiteral("CAM: PX='10' VALOR='x'")}));
        ASSERT_EQ(imp.colArchivosWMF()->Count(), 2);
        const QString a1 = imp.colArchivosWMF()->Sub(QStringLiteral("P1"))->Text(QStringLiteral("ARCHIVO"));
        const QString a2 = imp.colArchivosWMF()->Sub(QStringLiteral("P2"))->Text(QStringLiteral("ARCHIVO"));
        EXPECT_EQ(sellados::leer(a1), sellados::leer(fondo1));
        EXPECT_EQ(sellados::leer(a2), sellados::leer(fondo2));
        extraidos << a1 << a2;
        // The file carries three variables. VERSION and ONLINE are filled in by the reader with
        // default values and come after those of the file.
        EXPECT_EQ(variables(imp), (QStringList{QStringLiteral("BORRADOR=S"), QStringLiteral("URL=ftp://servidor/x y"),
                                               QStringLiteral("PASSWORD=secreto"), QStringLiteral("VERSION=V0100"),
                                               QStringLiteral("ONLINE=S")}));
        EXPECT_FALSE(registro().contains(QStringLiteral("secreto")));
    }
    // The extracted backgrounds go with the object.
    for (const QString& a : extraidos) EXPECT_FALSE(QFileInfo::exists(a));
    // Of all that writing and reading put in the temporary folder, the container alone remains: it
    // belongs to the caller, while the extracted images went with the reader.
    EXPECT_EQ(temporales(), QStringList{QFileInfo(fichero).fileName()});
}

// A variable's name is read in capitals, but a letter whose capital a
// container cannot hold keeps its case: written again, the container reads
// the same names.
TEST_F(Contenedor, VariableNamesComeBackTheSameWhenWrittenAgain) {
    const QString nombre = QStringLiteral("a\u0192b\u00b5\u00df\u00e9");  // aƒbµßé
    // The 8 is the length of "DOC: A" plus its line end, followed by one record and one variable.
    const QString f = sellar(def(QStringLiteral("IMP"), QStringLiteral("WMF+RIM")) + cf1(0, 8, 1, 1) +
                             vr(nombre + QStringLiteral("=x")) + "DOC: A\r\n");
    QStringList primero, segundo;
    QString otro;
    {
        clsFicIMP imp;
        bool guardar = false;
        ASSERT_TRUE(cargar(imp, f, guardar)) << registro().toStdString();
        primero = variables(imp);
        // a, b and é have capitals in Windows-1252 and change. The capitals of ƒ and µ are not in
        // that code page, and ß has no single-letter capital there, so those three stay as they
        // are.
        EXPECT_EQ(primero.first(), QStringLiteral("A\u0192B\u00b5\u00df\u00c9=x"));
        sellados::escribir(rim, "DOC: A\r\n");
        // The variables written now include the VERSION and ONLINE that the first reading filled
        // in. Read again they must not be doubled, which the comparison of the full lists at the
        // end also checks.
        ASSERT_TRUE(imp.booGenerarFichero(rim, 1, vb::Collection::create(), imp.colVariables(), otro, log))
            << registro().toStdString();
    }
    clsFicIMP imp;
    bool guardar = false;
    ASSERT_TRUE(cargar(imp, otro, guardar)) << registro().toStdString();
    EXPECT_EQ(variables(imp), primero);
}

TEST_F(Contenedor, WithoutImagesAndVariables) {
    QString fichero = ruta(QStringLiteral("destino.imp"));
    clsFicIMP imp;
    ASSERT_TRUE(imp.booCargarFormato(*reglas, log, QStringLiteral("FORMATO_ZNV")));
    ASSERT_TRUE(imp.booGenerarFichero(rim, 3, vb::Collection::create(), nullptr, fichero, log));
    EXPECT_EQ(fichero, ruta(QStringLiteral("destino.imp")));
    const QByteArray bytes = sellados::leer(fichero);
    // 18 bytes of DEF line and 31 of CF1 line. With no images and no variables their counts are
    // 0000, and the records follow at once, with no CAW or VR line between.
    EXPECT_EQ(bytes.left(18 + 31), "DEFIMPWMF+RIM   \r\nCF10000" + num(sellados::leer(rim).size(), 10) + "00000003" + "0000\r\n");
    // The last 35 bytes are the seal, which makes 18 + 31 + 78 + 35 = 162 bytes for the sample
    // records.
    EXPECT_EQ(bytes.size(), 18 + 31 + sellados::leer(rim).size() + 35);
    clsFicIMP lector;
    bool guardar = false;
    ASSERT_TRUE(cargar(lector, fichero, guardar));
    EXPECT_EQ(lector.colArchivosWMF()->Count(), 0);
    EXPECT_EQ(variables(lector), (QStringList{QStringLiteral("VERSION=V0100"), QStringLiteral("ONLINE=S")}));
    EXPECT_EQ(lector.colRegsRIM()->Count(), 3);
}

TEST_F(Contenedor, AChangedSealRefusesEitherVariant) {
    const QByteArray rimBytes = "PAG: X='1'\r\n";
    const QList<QByteArray> variantes{def(QStringLiteral("IMP"), QStringLiteral("WMF+RIM")) +
                                          cf1(0, rimBytes.size(), 1, 0) + rimBytes,
                                      def(QStringLiteral("XML"), QStringLiteral("XML:RP")) + cf2(10, 0) + "<FIELDS/>\r\n"};
    for (const QByteArray& v : variantes) {
        log.reset();
        const QString f = sellar(v);
        QByteArray bytes = sellados::leer(f);
        // The seal takes the last 35 bytes, so size - 40 lies five bytes before the end of the
        // data. In the first variant that is a quote in X='1', in the second the S of FIELDS;
        // neither is a Q already, so the content does change.
        bytes[bytes.size() - 40] = 'Q';  // a byte of the data, not of the seal
        sellados::escribir(f, bytes);
        clsFicIMP imp;
        bool guardar = false;
        EXPECT_FALSE(cargar(imp, f, guardar));
        EXPECT_TRUE(registro().contains(
            QStringLiteral("Error de comprobación MD5: La clave del fichero no coincide con su contenido.")))
            << registro().toStdString();
        EXPECT_EQ(imp.colRegsRIM()->Count(), 0);
    }
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(u' ').toStdString();
}

// One container to read: its bytes before sealing, whether it must load, and a text the log must
// then hold.
struct Cabecera {
    const char* nombre;
    QByteArray contenido;
    bool carga;
    QString mensaje;  // in the log ("" for none expected)
};

TEST_F(Contenedor, HeaderCasesAreReadOrRefusedWithTheirMessage) {
    // 26 bytes and two records, with a blank line between them. The cases declare a count of 2
    // unless the count itself is what they get wrong.
    const QByteArray r = "CAM: A='1'\r\n\r\nCAM: B='2'\r\n";
    const QByteArray imp = def(QStringLiteral("IMP"), QStringLiteral("WMF+RIM"));
    // The subtype is compared without regard to case, but the type is not. A repeated image code
    // or variable name is refused, and A and a are the same name. In "variable rules" an entry
    // without an equals sign, one without a name and one without a value load without error, and
    // the defaults stand.
    const QList<Cabecera> casos{
        {"lower-case type", def(QStringLiteral("imp"), QStringLiteral("WMF+RIM")) + cf1(0, r.size(), 2, 0) + r, false,
         QStringLiteral("Tipo de fichero no tratable.")},
        {"other subtype", def(QStringLiteral("IMP"), QStringLiteral("XML:RP")) + cf1(0, r.size(), 2, 0) + r, false,
         QStringLiteral("Tipo de fichero no tratable.")},
        {"lower-case subtype", def(QStringLiteral("IMP"), QStringLiteral("wmf+rim")) + cf1(0, r.size(), 2, 0) + r, true,
         QString()},
        {"blank line not a record", imp + cf1(0, r.size(), 3, 0) + r, false,
         QStringLiteral("El número de registros RIM cargados 2 no es el esperado.")},
        {"code met twice", imp + cf1(2, r.size(), 2, 0) + caw(QStringLiteral("P1"), 1) + caw(QStringLiteral("P1"), 1) + "ab" + r,
         false, QStringLiteral("Error al cargar Fichero Formato1")},
        {"variable rules", imp + cf1(0, r.size(), 2, 3) + vr(QStringLiteral("SINIGUAL")) + vr(QStringLiteral("=x")) +
                               vr(QStringLiteral("version=")) + r,
         true, QString()},
        {"header line with a line break", imp + cf1(0, r.size(), 2, 1) + vr(QStringLiteral("A=1\r2")) + r, false,
         QStringLiteral("Registro con un salto de línea dentro.")},
        {"variable met twice", imp + cf1(0, r.size(), 2, 2) + vr(QStringLiteral("A=1")) + vr(QStringLiteral("a=2")) + r,
         false, QStringLiteral("Error añ cargar la variables")},
        {"lengths beyond the file", imp + cf1(1, 999999, 2, 0) + caw(QStringLiteral("P1"), 5) + r, false,
         QStringLiteral("Error al extraer")},
        {"record of another type", imp + cf2(1, 0) + r, false,
         QStringLiteral("El tipo de registro: 'CF2' no es el esperado.")},
        {"unknown record", imp + linea("XYZ00") + r, false, QStringLiteral("No se pudo identificar el registro.")},
        {"header cut short", imp, false, QStringLiteral("No se pudo identificar el registro.")},
    };
    for (const Cabecera& c : casos) {
        SCOPED_TRACE(c.nombre);
        log.reset();
        clsFicIMP lector;
        bool guardar = false;
        // Each case is sealed as it is, faults included, so that the seal matches and the outcome
        // depends on the header alone.
        EXPECT_EQ(cargar(lector, sellar(c.contenido), guardar), c.carga) << registro().toStdString();
        if (!c.mensaje.isEmpty()) {
            EXPECT_TRUE(registro().contains(c.mensaje)) << registro().toStdString();
        }
        if (QByteArray(c.nombre) == "variable rules") {
            EXPECT_EQ(variables(lector), (QStringList{QStringLiteral("VERSION=V0100"), QStringLiteral("ONLINE=S")}));
        }
    }
}

TEST_F(Contenedor, AnEmptyFileFailsAtItsFirstRecord) {
    const QString f = ruta(QStringLiteral("vacio.imp"));
    // Written without `sellar`, so there is no seal either. The log must hold both the seal error
    // and the unexpected end of file.
    sellados::escribir(f, QByteArray());
    clsFicIMP lector;
    bool guardar = false;
    EXPECT_FALSE(cargar(lector, f, guardar));
    EXPECT_TRUE(registro().contains(QStringLiteral("Error MD5: ")));
    EXPECT_TRUE(registro().contains(QStringLiteral("Fin de fichero no esperado")));
}

TEST_F(Contenedor, AFailedWriteLeavesNothingAtTheTarget) {
    const QString destino = ruta(QStringLiteral("out/destino.imp"));
    // A folder of its own lets the listing below show a half-written file under whatever name,
    // hidden ones included.
    QDir().mkpath(ruta(QStringLiteral("out")));
    sellados::escribir(destino, "anterior");
    struct Caso {
        const char* nombre;
        QString rim;
        vb::CollectionRef wmf, vars;
        QString mensaje;
    };
    auto sinFondo = vb::Collection::create();
    sinFondo->Add(item({{"CODIGO", QStringLiteral("P1")}, {"FICHERO", ruta(QStringLiteral("no-existe.wmf"))}}));
    auto larga = vb::Collection::create();
    // With "X=" in front the text is 302 characters long, against a field of 250.
    larga->Add(item({{"NOMBRE", QStringLiteral("X")}, {"VALOR", QString(300, u'v')}}));
    // Written as it stands, the text after the line break would read as a second variable line,
    // B=1.
    auto conSalto = vb::Collection::create();
    conSalto->Add(item({{"NOMBRE", QStringLiteral("X")}, {"VALOR", QStringLiteral("a\r\nVR:B=1")}}));
    const QList<Caso> casos{
        {"no print records", ruta(QStringLiteral("no.txt")), nullptr, nullptr,
         QStringLiteral("No se encuentra el archivo RIM '")},
        {"missing background", rim, sinFondo, nullptr, QStringLiteral("[EJEC]:")},
        {"variable longer than its field", rim, nullptr, larga,
         QStringLiteral("El valor del campo 'VARIABLE' del registro 'VR:' no cabe en su longitud (250).")},
        {"variable with a line break", rim, nullptr, conSalto, QStringLiteral("no cabe en su longitud")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        log.reset();
        // The path is passed by reference and the writer may set it, so each case starts again
        // from the target.
        QString fichero = destino;
        clsFicIMP imp;
        ASSERT_TRUE(imp.booCargarFormato(*reglas, log, QStringLiteral("FORMATO_ZNV")));
        EXPECT_FALSE(imp.booGenerarFichero(c.rim, 1, c.wmf, c.vars, fichero, log));
        EXPECT_TRUE(registro().contains(c.mensaje)) << registro().toStdString();
        EXPECT_EQ(sellados::leer(destino), "anterior");
        EXPECT_EQ(QDir(ruta(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"destino.imp"});
    }
}

// A container is written once, sealed as it is written: a chosen file is
// the one file that waits until it is on the disk, and a temporary one (no
// file given) does not wait at all; nothing else is left in the temporary
// folder, and either reads back with its seal.
TEST_F(Contenedor, OnlyAChosenContainerWaitsForTheDisk) {
    QStringList sincronizados;
    // Observes the steps of saving a file and keeps the paths of those that are forced to the
    // disk.
    platform::SaveFile::setObservador([&](platform::SaveFile::Paso paso, const QString& r) {
        if (paso == platform::SaveFile::Paso::Sincronizar) sincronizados << r;
    });
    struct Quitar {
        // Removes the observer also when an ASSERT leaves the test early. It would otherwise stay
        // set while holding a reference to `sincronizados`, which is gone by then; being declared
        // after that list, this object is destroyed first.
        ~Quitar() { platform::SaveFile::setObservador({}); }
    } quitar;
    auto wmf = vb::Collection::create();
    wmf->Add(item({{"CODIGO", QStringLiteral("P1")}, {"FICHERO", fondo1}}));
    wmf->Add(item({{"CODIGO", QStringLiteral("P2")}, {"FICHERO", fondo2}}));
    const QStringList antes = temporales();
    for (const bool elegido : {true, false}) {
        SCOPED_TRACE(elegido ? "chosen file" : "temporary file");
        sincronizados.clear();
        log.reset();
        QString fichero = elegido ? ruta(QStringLiteral("destino.imp")) : QString();
        {
            // The writer is gone before the folder is listed, so that anything it clears up when
            // destroyed is not counted as left behind.
            clsFicIMP imp;
            ASSERT_TRUE(imp.booCargarFormato(*reglas, log, QStringLiteral("FORMATO_ZNV")));
            ASSERT_TRUE(imp.booGenerarFichero(rim, 3, wmf, nullptr, fichero, log)) << registro().toStdString();
        }
        // Joining the paths checks their number too: a file that waited twice would give two
        // lines, and a temporary one must give an empty text.
        EXPECT_EQ(sincronizados.join(u'\n'), elegido ? fichero : QString());
        QStringList esperados = antes;
        if (!elegido) esperados << QFileInfo(fichero).fileName();
        EXPECT_EQ(temporales(), esperados);
        // The same bytes as the parts put together and sealed as a whole file.
        const QByteArray f1 = sellados::leer(fondo1), f2 = sellados::leer(fondo2), r = sellados::leer(rim);
        // The order of the parts is fixed: DEF, CF1, the image lines, the images in that same
        // order, and the records last. It is built outside the temporary folder under its own
        // name.
        const QString referencia =
            sellar(def(QStringLiteral("IMP"), QStringLiteral("WMF+RIM")) + cf1(2, r.size(), 3, 0) +
                   caw(QStringLiteral("P1"), f1.size()) + caw(QStringLiteral("P2"), f2.size()) + f1 + f2 + r,
                   QStringLiteral("referencia.imp"));
        EXPECT_EQ(sellados::leer(fichero), sellados::leer(referencia));
        QFile::remove(referencia);
        log.reset();
        clsFicIMP lector;
        bool guardar = false;
        ASSERT_TRUE(cargar(lector, fichero, guardar)) << registro().toStdString();
        EXPECT_TRUE(registro().contains(QStringLiteral("MD5 comprobado correctamente."))) << registro().toStdString();
        EXPECT_EQ(sellados::leer(lector.colArchivosWMF()->Sub(QStringLiteral("P2"))->Text(QStringLiteral("ARCHIVO"))),
                  sellados::leer(fondo2));
        if (!elegido) QFile::remove(fichero);
    }
}

// Adds what form data needs: a server folder with definition files and a signed library for APP
// V0100, and a document manager set to download from it into an empty print library.
class ContenedorXML : public Contenedor {
protected:
    void SetUp() override {
        Contenedor::SetUp();
        // The server: definition files of APP V0100.
        const QString srv = ruta(QStringLiteral("srv/APP/V0100/"));
        // The definition files are tied together by their keys: document M1 in DOCS, PAGS and
        // CPOS, page P1 in PAGS and CPOS, R in DOCS and FXML, and counter 1 in CPOS and FXML,
        // whose NOMBRE is the field name in the form data.
        sellados::escribir(srv + QStringLiteral("DOCS.TXT"), "ID_DOCUMENTO;RP_ASOCIADO\r\nM1;R\r\n");
        sellados::escribir(srv + QStringLiteral("PAGS.TXT"),
                           "ID_DOCUMENTO;ID_PAGINA;FIC_CAS;FIC_EUS;DES_CAS;DES_EUS;NUM_HOJA;ORIENTACION\r\n"
                           "M1;P1;P1.SVG;P1E.SVG;Uno;Bat;1;V\r\n");
        sellados::escribir(srv + QStringLiteral("CPOS.TXT"),
                           "ID_DOCUMENTO;ID_PAGINA;PX;PY;TIPO;CONTADORPARTIDA;NUM\r\nM1;P1;100;100;TXT;1;10\r\n");
        sellados::escribir(srv + QStringLiteral("FXML.TXT"), "TIPO_REG;CONTADOR;NOMBRE_PORDALIA;BILING\r\nR;1;NOMBRE;N\r\n");
        // The compressed library: one background, in the own base64.
        const QString p1 = ruta(QStringLiteral("znl/P1.SVG"));
        QDir().mkpath(ruta(QStringLiteral("znl")));
        sellados::escribir(ruta(QStringLiteral("plano.svg")), "<svg xmlns='http://www.w3.org/2000/svg'/>");
        printengine::clsB64 b64;
        ASSERT_TRUE(b64.booInicializarModoCorvan());
        // The background is stored encoded inside the archive. Comparing the unpacked file with
        // plano.svg therefore proves that it was decoded as well as extracted.
        ASSERT_TRUE(b64.booCodificarFichero(ruta(QStringLiteral("plano.svg")), p1, true));
        general::clsCompresorZip zip;
        zip.AddFile(p1);
        QDir().mkpath(ruta(QStringLiteral("srv/APP")));
        ASSERT_TRUE(zip.booComprimir(ruta(QStringLiteral("srv/APP/APP_V0100.ZNL"))));
        // Signed with a key of the test, the one the program trusts.
        ASSERT_TRUE(firmante.firmar(ruta(QStringLiteral("srv/APP/APP_V0100.ZNL"))));
        platform::IniFile::write(ruta(QStringLiteral("programa/TDQ73_2011.INI")), QStringLiteral("ZNV"),
                                 QStringLiteral("ClavePublicaBibliotecas"), firmante.publica());
        gesDoc.setObjInterfaz(std::make_shared<general::clsServicioZip>());
        descarga = std::make_shared<sellados::DescargaLocal>(ruta(QStringLiteral("srv")));
        descarga->setStrURL(QStringLiteral("ftp://programa.example/"));
        gesDoc.setObjFTP(descarga);
        gesDoc.setStrBiblioteca(ruta(QStringLiteral("lib")));
        // Called when the document manager wants a separate downloader for the login of a file.
        // `otra` stays null until then, which is how tests tell whether one was made.
        gesDoc.fabricaFTP = [this] {
            otra = std::make_shared<sellados::DescargaLocal>(ruta(QStringLiteral("srv")));
            return otra;
        };
    }
    QString contenedorXML(const QStringList& vars) {
        const QByteArray xml = "<FIELDS><FIELD NAME=\"NOMBRE\"><VALUE>Ana</VALUE></FIELD></FIELDS>";
        // Both figures are taken from the real data, so the header agrees with what follows. The
        // variable lines go between the CF2 line and the XML.
        QByteArray c = def(QStringLiteral("XML"), QStringLiteral("XML:RP")) + cf2(xml.size(), vars.size());
        for (const QString& v : vars) c += vr(v);
        return sellar(c + xml);
    }
    testsupport::Firmante firmante;
    std::shared_ptr<sellados::DescargaLocal> descarga, otra;
    printengine::clsGesDocZNV gesDoc;
};

TEST_F(ContenedorXML, FormDataBecomesPrintRecords) {
    clsFicIMP lector;
    bool guardar = false;
    ASSERT_TRUE(cargar(lector, contenedorXML({QStringLiteral("CODIGO=APP"), QStringLiteral("MODELO=M1")}), guardar,
                       &gesDoc))
        << registro().toStdString();
    // Form data sets the flag, while a container that already holds print records clears it.
    EXPECT_TRUE(guardar);
    const QStringList regs = sellados::textos(lector.colRegsRIM());
    ASSERT_EQ(regs.size(), 3);
    // The container names no VERSION, so V0100 here is the default, and it also picks the server
    // folder the definitions come from.
    EXPECT_TRUE(regs[0].startsWith(QStringLiteral("DOC: CODIGO_APLICACION='APP' VERSION_APLICACION='V0100'")));
    EXPECT_TRUE(regs[2].contains(QStringLiteral("VALOR='Ana")));
    EXPECT_EQ(descarga->transferencias, 1);
    EXPECT_TRUE(QFileInfo::exists(ruta(QStringLiteral("lib/APP/V0100/CPOS.TXT"))));
    // The library came with the transfer and was unpacked and decoded.
    EXPECT_EQ(sellados::leer(ruta(QStringLiteral("lib/APP/V0100/P1.SVG"))), sellados::leer(ruta(QStringLiteral("plano.svg"))));
    EXPECT_TRUE(temporales().filter(QStringLiteral(".TMP")).filter(QStringLiteral("ZNV")).isEmpty());
}

TEST_F(ContenedorXML, AnUnsignedOrAlteredLibraryIsNotUnpacked) {
    const QString znl = ruta(QStringLiteral("srv/APP/APP_V0100.ZNL"));
    struct Caso {
        const char* nombre;
        bool conFirma;
        const char* mensaje;
    };
    const Caso casos[] = {{"sin firma", false, "No se encuentra la firma de la biblioteca"},
                          {"alterada", true, "no es válida"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        log.reset();
        // Clears what the previous case fetched, so that a background found below could have come
        // from this run alone.
        QDir(ruta(QStringLiteral("lib"))).removeRecursively();
        if (!c.conFirma) {
            // The local downloader ignores the failed copy of the missing signature and still
            // reports a transfer, so the library arrives without one.
            QFile::remove(znl + QStringLiteral(".SIG"));
        } else {
            // Signed afresh because the previous case removed the signature. Flipping one bit of
            // the last byte afterwards leaves a signature that is present but does not match.
            ASSERT_TRUE(firmante.firmar(znl));
            QByteArray bytes = sellados::leer(znl);
            bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 1);
            sellados::escribir(znl, bytes);
        }
        clsFicIMP lector;
        bool guardar = false;
        // The result is not checked: what matters is the message and that the background was not
        // unpacked.
        cargar(lector, contenedorXML({QStringLiteral("CODIGO=APP"), QStringLiteral("MODELO=M1")}), guardar, &gesDoc);
        EXPECT_TRUE(registro().contains(QString::fromUtf8(c.mensaje))) << registro().toStdString();
        EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("lib/APP/V0100/P1.SVG"))));
    }
}

TEST_F(ContenedorXML, ACodeThatLeavesTheLibraryFetchesNothing) {
    // Codes that climb out of the folder, hold a backslash or a drive letter, or are empty. The
    // code becomes a folder name under the print library and on the server.
    for (const QString& codigo : {QStringLiteral(".."), QStringLiteral("../../fuera"), QStringLiteral("a\\b"),
                                  QStringLiteral("C:x"), QString()}) {
        SCOPED_TRACE(codigo.toStdString());
        log.reset();
        clsFicIMP lector;
        bool guardar = false;
        EXPECT_FALSE(cargar(lector, contenedorXML({QStringLiteral("CODIGO=") + codigo}), guardar, &gesDoc));
        EXPECT_TRUE(registro().contains(QStringLiteral("No se pudo recuperar los archivos de definición.")));
    }
    // The same downloader serves all the cases, so zero means that each code was refused before a
    // transfer began.
    EXPECT_EQ(descarga->transferencias, 0);
    EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("fuera"))));
}

TEST_F(ContenedorXML, AFileCannotSendTheProgramToAnotherServer) {
    clsFicIMP lector;
    bool guardar = false;
    ASSERT_TRUE(cargar(lector,
                       contenedorXML({QStringLiteral("CODIGO=APP"), QStringLiteral("MODELO=M1"),
                                      QStringLiteral("URL=ftp://otro.example/"), QStringLiteral("USUARIO=u"),
                                      QStringLiteral("PASSWORD=p")}),
                       guardar, &gesDoc));
    EXPECT_TRUE(registro().contains(QStringLiteral("Servidor FTP no permitido: 'ftp://otro.example/'.")));
    // The file still loads, through the program's own downloader and from its own server: the
    // foreign address is reported and set aside, and no downloader was made to carry the login.
    EXPECT_FALSE(otra);
    EXPECT_EQ(descarga->transferencias, 1);

    // The program's own server with the file's login: a downloader of its own.
    log.reset();
    // The host matches programa.example although its case differs and a path follows it.
    clsFicIMP segundo;
    ASSERT_TRUE(cargar(segundo,
                       contenedorXML({QStringLiteral("CODIGO=APP"), QStringLiteral("MODELO=M1"),
                                      QStringLiteral("URL=ftp://PROGRAMA.example/x"), QStringLiteral("USUARIO=u"),
                                      QStringLiteral("PASSWORD=p")}),
                       guardar, &gesDoc));
    ASSERT_TRUE(otra);
    EXPECT_EQ(otra->transferencias, 1);
    EXPECT_EQ(otra->password_, QStringLiteral("p"));
    // The password reaches the downloader but must not be shown among the values in the log.
    EXPECT_FALSE(registro().contains(QStringLiteral("- Valor: p")));
}

}  // namespace

// Server addresses are written without their scheme, as the FTP transfer takes
// them; the file's login still goes only to the program's own server.
TEST_F(ContenedorXML, TheFilesLoginGoesToTheProgramsServerWrittenWithoutScheme) {
    // The document manager shares this downloader, so changing it here changes the server the
    // program regards as its own.
    descarga->setStrURL(QStringLiteral("programa.example:2121"));
    clsFicIMP lector;
    bool guardar = false;
    ASSERT_TRUE(cargar(lector,
                       contenedorXML({QStringLiteral("CODIGO=APP"), QStringLiteral("MODELO=M1"),
                                      QStringLiteral("URL=PROGRAMA.example:2121"), QStringLiteral("USUARIO=u"),
                                      QStringLiteral("PASSWORD=p")}),
                       guardar, &gesDoc))
        << registro().toStdString();
    ASSERT_TRUE(otra);
    // The address is handed over as the file spells it: ignoring case serves the comparison and
    // does not rewrite it.
    EXPECT_EQ(otra->strURL(), QStringLiteral("PROGRAMA.example:2121"));
    EXPECT_EQ(otra->password_, QStringLiteral("p"));
    EXPECT_FALSE(registro().contains(QStringLiteral("no permitido")));

    log.reset();
    // Drops the downloader of the first load; if `otra` is still null after the second, the
    // factory was not called for the foreign server.
    otra.reset();
    clsFicIMP segundo;
    ASSERT_TRUE(cargar(segundo,
                       contenedorXML({QStringLiteral("CODIGO=APP"), QStringLiteral("MODELO=M1"),
                                      QStringLiteral("URL=otro.example:2121"), QStringLiteral("USUARIO=u"),
                                      QStringLiteral("PASSWORD=p")}),
                       guardar, &gesDoc));
    EXPECT_FALSE(otra);
    EXPECT_TRUE(registro().contains(QStringLiteral("Servidor FTP no permitido: 'otro.example:2121'.")));
}

// A header value with a character that the container's code page lacks would
// read back as another text: the container is not written.
TEST_F(Contenedor, AValueTheCodePageCannotHoldIsNotWritten) {
    auto vars = vb::Collection::create();
    // ó is in Windows-1252, but Ł and ź are not, and one such letter is enough to refuse the
    // value. The Ω below does the same for an image code.
    vars->Add(item({{"NOMBRE", QStringLiteral("CIUDAD")}, {"VALOR", QStringLiteral("\u0141\u00f3d\u017a")}}));  // Łódź
    auto wmf = vb::Collection::create();
    wmf->Add(item({{"CODIGO", QStringLiteral("P\u03a9")}, {"FICHERO", fondo1}}));
    // One faulty part at a time, with the other list null. Inside the loop `variables` is the list
    // and hides the fixture's method of that name, which is used again after it.
    for (const auto& [wmfs, variables] : {std::pair{vb::CollectionRef(), vars}, std::pair{wmf, vb::CollectionRef()}}) {
        log.reset();
        QString fichero = ruta(QStringLiteral("destino.imp"));
        clsFicIMP imp;
        ASSERT_TRUE(imp.booCargarFormato(*reglas, log, QStringLiteral("FORMATO_ZNV")));
        EXPECT_FALSE(imp.booGenerarFichero(rim, 3, wmfs, variables, fichero, log));
        EXPECT_TRUE(registro().contains(QStringLiteral("no se puede guardar en el contenedor"))) << registro().toStdString();
        EXPECT_FALSE(QFileInfo::exists(fichero));
    }
    // Letters the code page holds are written and read back as they are.
    vars = vb::Collection::create();
    // € and Œ are the telling ones: Windows-1252 has them, Latin-1 does not, so a conversion
    // through Latin-1 would lose them.
    vars->Add(item({{"NOMBRE", QStringLiteral("CIUDAD")}, {"VALOR", QStringLiteral("Do\u00f1a \u20ac \u0152")}}));
    QString fichero;
    {
        clsFicIMP imp;
        ASSERT_TRUE(imp.booCargarFormato(*reglas, log, QStringLiteral("FORMATO_ZNV")));
        ASSERT_TRUE(imp.booGenerarFichero(rim, 3, nullptr, vars, fichero, log)) << registro().toStdString();
    }
    clsFicIMP lector;
    bool guardar = false;
    ASSERT_TRUE(cargar(lector, fichero, guardar)) << registro().toStdString();
    EXPECT_EQ(variables(lector).first(), QStringLiteral("CIUDAD=Do\u00f1a \u20ac \u0152"));
}
