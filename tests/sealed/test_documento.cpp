// Sealed documents: print records into pages, the invalid-copy mark, the
// save and load round trip through the zip service, the refusal of a changed
// seal and of names that leave the library, the tag-line form and the
// unpacking of print libraries.
#include "ApoyoSellados.h"

#include "sealed/clsDocZNV.h"
#include "sealed/clsGesDocZNV.h"
#include "clsB64.h"
#include "clsCompresorZip.h"
#include "clsServicioZip.h"
#include "printfile/clsZnvMD5.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"

#include <cerrno>


using printengine::clsDocZNV;
using printengine::clsGesDocZNV;

namespace {

// One header, three pages and three fields. P1 appears twice, once with a folder before its
// picture name, so two pages share one background; the last page has no fields, and "Más" takes a
// letter beyond ASCII through the round trip.
const QStringList kRegistros{
    QStringLiteral("DOC: CODIGO_APLICACION='APP' VERSION_APLICACION='V0100' REFERENCIA='R1'"),
    QStringLiteral("PAG: COD_PAGINA='P1' PREIMPRESO_WMF='C:\\WMF\\p1.svg' NUM_HOJA='1' DESCRIPCION='Hoja uno'"),
    QStringLiteral("CAM: PX='100' PY='200' VALOR='Ana' TIPO='TXT'"),
    QStringLiteral("CAM: PX='100' PY='400' VALOR='12,50' TIPO='TXT'"),
    QStringLiteral("PAG: COD_PAGINA='P2' PREIMPRESO_WMF='p2.svg' NUM_HOJA='2' DESCRIPCION='Hoja dos'"),
    QStringLiteral("CAM: PX='300' PY='300' VALOR='Más' TIPO='TXT'"),
    QStringLiteral("PAG: COD_PAGINA='P1' PREIMPRESO_WMF='p1.svg' NUM_HOJA='3' DESCRIPCION='Hoja tres'"),
};

// Counts the calls and records them, then does what the zip service does.
class ServicioContado : public general::clsServicioZip {
public:
    bool booEjecutarServicio(const QString& s, const QString& o, const vb::Collection& p,
                             vb::CollectionRef& log) override {
        // The operation is noted before the call is passed on, so a call that fails is recorded
        // too. Tests use the list to prove that the zip service was reached once or not at all.
        llamadas << o;
        return general::clsServicioZip::booEjecutarServicio(s, o, p, log);
    }
    QStringList llamadas;
};

// Builds one variable in the form the document keeps it: a collection with the entries NOMBRE and
// VALOR. The caller adds it under the variable's name as key.
vb::CollectionRef variable(const QString& n, const QString& v) {
    auto c = vb::Collection::create();
    c->Add(n, QStringLiteral("NOMBRE"));
    c->Add(v, QStringLiteral("VALOR"));
    return c;
}

// Properties have the same shape as variables: the name is the key of a small collection, and the
// value is its VALOR entry.
QString valor(const vb::CollectionRef& props, const QString& n) {
    return props->Sub(n)->Text(QStringLiteral("VALOR"));
}

// Two managers share the zip service, the rules and the downloader but have separate libraries.
// origen saves from lib1, which holds the backgrounds; destino loads into lib2, which starts
// without them, so a background found there came from the sealed file, the downloader or the test
// itself.
class Documento : public sellados::EntornoSellados {
protected:
    void SetUp() override {
        EntornoSellados::SetUp();
        servicio = std::make_shared<ServicioContado>();
        descarga = std::make_shared<sellados::DescargaLocal>(ruta(QStringLiteral("srv")));
        for (clsGesDocZNV* g : {&origen, &destino}) {
            g->setObjInterfaz(servicio);
            g->setObjDTB(reglas);
            g->setObjFTP(descarga);
        }
        origen.setStrBiblioteca(ruta(QStringLiteral("lib1")));
        destino.setStrBiblioteca(ruta(QStringLiteral("lib2")));
        // The library files are in capitals while the records say "p1.svg", so the lookup has to
        // turn the name into capitals before it opens the file.
        sellados::escribir(ruta(QStringLiteral("lib1/APP/V0100/P1.SVG")), fondo1);
        sellados::escribir(ruta(QStringLiteral("lib1/APP/V0100/P2.SVG")), fondo2);
    }
    // The variables go in before the records, each under its own name. A refused record is
    // reported as a failure, but the document is still returned.
    std::shared_ptr<clsDocZNV> documento(const QStringList& registros = kRegistros) {
        auto d = std::make_shared<clsDocZNV>();
        d->colVariablesInternet()->Add(variable(QStringLiteral("IDIOMA"), QStringLiteral("C")), QStringLiteral("IDIOMA"));
        d->colVariablesInternet()->Add(variable(QStringLiteral("MODELO"), QStringLiteral("Q73")), QStringLiteral("MODELO"));
        for (const QString& r : registros) EXPECT_TRUE(d->booAgregarRegistroImpresion(r));
        return d;
    }
    // f starts empty, so the document chooses the file and returns its name. The file is removed
    // after reading; otherwise it could show up in the later checks that no temporary file is
    // left.
    QByteArray rim(clsDocZNV& d) {
        QString f;
        vb::CollectionRef log;
        EXPECT_TRUE(d.booGenerarFicheroRIM(f, log));
        const QByteArray b = sellados::leer(f);
        QFile::remove(f);
        return b;
    }
    // Undoes the outer layers of a sealed file, changes its container and
    // puts the layers back.
    void cambiarContenedor(const QString& znv, const std::function<void(QByteArray&)>& cambio) {
        vb::CollectionRef log;
        const QString zn1 = ruta(QStringLiteral("capa1")), zn2 = ruta(QStringLiteral("capa2"));
        ASSERT_TRUE(origen.booDescomprimir(znv, zn1, log));
        printengine::clsB64 b64;
        b64.booInicializarModoCorvan();
        ASSERT_TRUE(b64.booDecodificarFichero(zn1, zn2));
        QByteArray c = sellados::leer(zn2);
        cambio(c);
        sellados::escribir(zn2, c);
        // The old text is removed first, so what gets zipped below can only be the newly encoded
        // container.
        QFile::remove(zn1);
        ASSERT_TRUE(b64.booCodificarFichero(zn2, zn1, true));
        vb::Collection p;
        p.Add(zn1, QStringLiteral("FICHERO"));
        p.Add(znv, QStringLiteral("FIC_ZIP"));
        // This goes through the counting service as well, so it adds a COMPRIMIR to llamadas.
        ASSERT_TRUE(servicio->booEjecutarServicio(QStringLiteral("ZIP"), QStringLiteral("COMPRIMIR"), p, log));
    }

    // The two pictures differ in one digit of the width and have the same length, so a mix-up
    // shows in a comparison of contents but not in one of sizes.
    const QByteArray fondo1 = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'/>";
    const QByteArray fondo2 = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'/>";
    std::shared_ptr<ServicioContado> servicio;
    std::shared_ptr<sellados::DescargaLocal> descarga;
    clsGesDocZNV origen, destino;
};

TEST_F(Documento, RecordsBecomeHeaderPagesAndFields) {
    auto d = documento();
    EXPECT_EQ(d->strCodigoDocumento(), QStringLiteral("APP"));
    EXPECT_EQ(d->strVersionDocumento(), QStringLiteral("V0100"));
    ASSERT_EQ(d->colPaginas()->Count(), 3);
    // Collections count from 1, so Sub(1) is the first page. Its picture was given as
    // "C:\WMF\p1.svg", and the folder part must be gone.
    vb::CollectionRef p1 = d->colPaginas()->Sub(1);
    EXPECT_EQ(valor(p1->Sub(QStringLiteral("PROPIEDADES")), QStringLiteral("PREIMPRESO_WMF")), QStringLiteral("p1.svg"));
    EXPECT_EQ(p1->Sub(QStringLiteral("CAMPOS"))->Count(), 2);
    EXPECT_EQ(d->lngNumRegsRIM(), kRegistros.size());
    // No VERSION variable was added: the value comes from VERSION_APLICACION in the DOC record.
    // Names are matched without regard to case or outer spaces, and an unknown name gives an empty
    // string.
    EXPECT_EQ(d->strVariableInternet(QStringLiteral("version")), QStringLiteral("V0100"));
    EXPECT_EQ(d->strVariableInternet(QStringLiteral(" modelo ")), QStringLiteral("Q73"));
    EXPECT_EQ(d->strVariableInternet(QStringLiteral("NADA")), QString());
}

// The print records written to a file onto a full disk: the run log names
// the file and the cause, and the file keeps what it held.
TEST_F(Documento, PrintRecordsThatCannotBeWrittenNameTheFileAndTheCause) {
    struct Quitar {
        ~Quitar() { platform::SaveFile::QuitarSimulacion(); }
    } quitar;
    auto d = documento();
    // With a name already in f, the document writes to that file instead of choosing one. The old
    // content "antes" lets the test see that a failed write does not touch the file.
    QString f = ruta(QStringLiteral("registros.rim"));
    sellados::escribir(f, "antes");
    vb::CollectionRef log;
    platform::SaveFile::Simular({platform::SaveFile::Paso::Escribir, ENOSPC, 0, QStringLiteral("/registros.rim")});
    EXPECT_FALSE(d->booGenerarFicheroRIM(f, log));
    platform::SaveFile::QuitarSimulacion();
    EXPECT_EQ(f, ruta(QStringLiteral("registros.rim")));
    EXPECT_EQ(sellados::leer(f), "antes");
    // The log starts null and is created by the call. The whole list is compared, so this must be
    // its one entry.
    EXPECT_EQ(sellados::textos(log), QStringList{QStringLiteral("[ERR]:[booGenerarFicheroRIM]:[EJEC]:") +
                                                 platform::strCausa(platform::Causa::DiscoLleno, f)});
}

TEST_F(Documento, RecordsOutsideAPageStayInTheRecordListOnly) {
    clsDocZNV d;
    // A record needs a colon with a type before it; the first text has no colon and the second has
    // nothing before it. Refused records leave no trace, so the count below is 3, from the
    // accepted ones.
    EXPECT_FALSE(d.booAgregarRegistroImpresion(QStringLiteral("sin dos puntos")));
    EXPECT_FALSE(d.booAgregarRegistroImpresion(QStringLiteral(":vacio")));
    // A record is one line: one with a line break inside would come back as two.
    EXPECT_FALSE(d.booAgregarRegistroImpresion(QStringLiteral("CAM: A='1'\nCAM: B='2'")));
    EXPECT_FALSE(d.booAgregarRegistroImpresion(QStringLiteral("CAM: A='1\r'")));
    EXPECT_TRUE(d.booAgregarRegistroImpresion(QStringLiteral("CAM: PX='1'")));
    EXPECT_TRUE(d.booAgregarRegistroImpresion(QStringLiteral("XYZ: A='1'")));
    EXPECT_TRUE(d.booAgregarRegistroImpresion(QStringLiteral("PAG: COD_PAGINA='P1'")));
    EXPECT_EQ(d.lngNumRegsRIM(), 3);
    ASSERT_EQ(d.colPaginas()->Count(), 1);
    // The CAM came before any page was open and is not attached to the page that follows. It
    // remains in the record list, which is written out in order of arrival, and without a DOC
    // record there are no document properties.
    EXPECT_EQ(d.colPaginas()->Sub(1)->Sub(QStringLiteral("CAMPOS"))->Count(), 0);
    EXPECT_FALSE(d.colPropiedades());
    EXPECT_EQ(rim(d), "CAM: PX='1'\r\nXYZ: A='1'\r\nPAG: COD_PAGINA='P1'\r\n");
}

TEST_F(Documento, ADraftShowsTheInvalidCopyMarkInItsLanguage) {
    struct Caso {
        QString borrador, idioma, texto;
    };
    // BORRADOR must be a capital "S": the third case uses "s" and expects no mark, shown by the
    // empty text. "E" selects the Basque wording and "C" the Spanish one.
    for (const Caso& c : {Caso{QStringLiteral("S"), QStringLiteral("E"), QStringLiteral("Paperan Aurkezteko Kopia Baliogaea")},
                          Caso{QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("Copia no válida para presentación en papel")},
                          Caso{QStringLiteral("s"), QStringLiteral("C"), QString()}}) {
        clsDocZNV d;
        d.colVariablesInternet()->Add(variable(QStringLiteral("BORRADOR"), c.borrador), QStringLiteral("BORRADOR"));
        d.colVariablesInternet()->Add(variable(QStringLiteral("IDIOMA"), c.idioma), QStringLiteral("IDIOMA"));
        for (const QString& r : kRegistros) d.booAgregarRegistroImpresion(r);
        vb::CollectionRef campos = d.colPaginas()->Sub(1)->Sub(QStringLiteral("CAMPOS"));
        if (c.texto.isEmpty()) {
            EXPECT_EQ(campos->Count(), 2);
            continue;
        }
        // The page has two fields of its own and the mark adds two: 2 + 2 = 4. The text is in the
        // MBO field at position 2. The mark belongs to the page alone, so the record count stays
        // at 7 and the written records do not contain it.
        ASSERT_EQ(campos->Count(), 4);
        EXPECT_EQ(valor(campos->Sub(1), QStringLiteral("TIPO")), QStringLiteral("TXT"));
        EXPECT_EQ(valor(campos->Sub(2), QStringLiteral("TIPO")), QStringLiteral("MBO"));
        EXPECT_EQ(valor(campos->Sub(2), QStringLiteral("PY")), QStringLiteral("14400"));
        EXPECT_EQ(valor(campos->Sub(2), QStringLiteral("VALOR")), c.texto);
        EXPECT_EQ(d.lngNumRegsRIM(), kRegistros.size());
        EXPECT_FALSE(rim(d).contains("Copia"));
    }
}

TEST_F(Documento, PagesThatShareACodeShareOneBackground) {
    auto d = documento();
    vb::CollectionRef fondos = d->colPreimpresosWMF(ruta(QStringLiteral("lib1")));
    ASSERT_TRUE(fondos);
    // Three pages but two codes, so two entries, keyed by page code. The path is built from
    // library, application code, version and the picture name in capitals.
    EXPECT_EQ(fondos->Keys(), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_EQ(fondos->Sub(QStringLiteral("P1"))->Text(QStringLiteral("FICHERO")),
              ruta(QStringLiteral("lib1")) + QStringLiteral("/APP/V0100/P1.SVG"));
}

TEST_F(Documento, AMissingBackgroundFailsTheSaveBeforeAnythingIsWritten) {
    QFile::remove(ruta(QStringLiteral("lib1/APP/V0100/P2.SVG")));
    auto d = documento();
    EXPECT_FALSE(d->colPreimpresosWMF(ruta(QStringLiteral("lib1"))));
    // This is read before the save below, which may add further messages to the sink.
    EXPECT_EQ(sink.summary().last(), QStringLiteral("|No se pudo recuperar el preimpreso de la página 'P2'."));
    const QString znv = ruta(QStringLiteral("doc.znv"));
    EXPECT_FALSE(d->booGuardar(znv, origen));
    EXPECT_TRUE(servicio->llamadas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(znv));
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(u' ').toStdString();
}

TEST_F(Documento, SaveAndLoadGiveBackTheSameRecordsPicturesAndVariables) {
    auto d = documento();
    const QString znv = ruta(QStringLiteral("doc.znv"));
    ASSERT_TRUE(d->booGuardar(znv, origen));
    // One zip call for the whole save: records, variables and pictures travel in a single
    // container.
    EXPECT_EQ(servicio->llamadas, QStringList{QStringLiteral("COMPRIMIR")});
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(ruta(QStringLiteral("programa/ZNV-SAVE.LOG"))));

    vb::CollectionRef docs;
    ASSERT_TRUE(destino.booCargar(znv, docs)) << sink.summary().join(u'\n').toStdString();
    ASSERT_EQ(docs->Count(), 1);
    auto leido = docs->Item(1).asObjectOf<clsDocZNV>();
    EXPECT_EQ(rim(*leido), rim(*d));
    EXPECT_EQ(leido->colPaginas()->Count(), 3);
    EXPECT_EQ(leido->strVariableInternet(QStringLiteral("MODELO")), QStringLiteral("Q73"));
    // The test never set ONLINE, so it was added on the way through save and load.
    EXPECT_EQ(leido->strVariableInternet(QStringLiteral("ONLINE")), QStringLiteral("S"));
    // The backgrounds came with the file and were installed in the library.
    EXPECT_EQ(sellados::leer(ruta(QStringLiteral("lib2/APP/V0100/P1.SVG"))), fondo1);
    EXPECT_EQ(sellados::leer(ruta(QStringLiteral("lib2/APP/V0100/P2.SVG"))), fondo2);
    // lib2 had no pictures, yet nothing was downloaded, because the file brought its own.
    EXPECT_EQ(descarga->transferencias, 0);
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(u' ').toStdString();
}

TEST_F(Documento, InstalledBackgroundsAreReplacedOnlyWhenTheirLengthDiffers) {
    const QString znv = ruta(QStringLiteral("doc.znv"));
    ASSERT_TRUE(documento()->booGuardar(znv, origen));
    // P1.SVG gets other content of the same length and must be kept; P2.SVG gets five bytes and
    // must be replaced. The contents are not compared, so a changed picture of equal length is not
    // renewed.
    const QByteArray mismoLargo = QByteArray(fondo1.size(), 'x');
    sellados::escribir(ruta(QStringLiteral("lib2/APP/V0100/P1.SVG")), mismoLargo);
    sellados::escribir(ruta(QStringLiteral("lib2/APP/V0100/P2.SVG")), "corto");
    vb::CollectionRef docs;
    ASSERT_TRUE(destino.booCargar(znv, docs));
    EXPECT_EQ(sellados::leer(ruta(QStringLiteral("lib2/APP/V0100/P1.SVG"))), mismoLargo);
    EXPECT_EQ(sellados::leer(ruta(QStringLiteral("lib2/APP/V0100/P2.SVG"))), fondo2);
}

TEST_F(Documento, AChangedSealRefusesTheLoadAndLeavesNoTemporaryFile) {
    const QString znv = ruta(QStringLiteral("doc.znv"));
    ASSERT_TRUE(documento()->booGuardar(znv, origen));
    // "Eva" is as long as "Ana", so the layout of the container stays as it was and the seal is
    // the one thing that no longer fits.
    cambiarContenedor(znv, [](QByteArray& c) { c.replace("Ana", "Eva"); });
    vb::CollectionRef docs;
    EXPECT_FALSE(destino.booCargar(znv, docs));
    // docs started null, so a refused load still hands back a collection, an empty one. Nothing
    // was installed in lib2 either.
    EXPECT_EQ(docs->Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("lib2/APP"))));
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(u' ').toStdString();
}

TEST_F(Documento, CodesThatLeaveTheLibraryAreRefused) {
    // A document whose own code and background name climb out of the library.
    for (const QString& doc : {QStringLiteral("DOC: CODIGO_APLICACION='..' VERSION_APLICACION='..'"),
                               QStringLiteral("DOC: CODIGO_APLICACION='APP' VERSION_APLICACION='../../../fuera'")}) {
        SCOPED_TRACE(doc.toStdString());
        const QString znv = ruta(QStringLiteral("doc.znv"));
        ASSERT_TRUE(documento()->booGuardar(znv, origen));
        cambiarContenedor(znv, [&](QByteArray& c) {
            // The new record is padded with spaces to the length of the old one, 71 characters:
            // the two cases have 51 and 64, so they get 20 and 7 spaces. Everything after it in
            // the container keeps its position.
            c.replace(platform::toCp1252(kRegistros[0]), platform::toCp1252(doc).leftJustified(kRegistros[0].size(), ' '));
            // Seal the changed container again, as a forger would.
            c.chop(35);
            // The old seal is cut off first, so the new one covers the changed content alone. With
            // the temporary file turned off, the sealed result is read back from f itself. The
            // seal now fits, so the refusal has to come from the check of the codes.
            const QString f = ruta(QStringLiteral("resellar"));
            sellados::escribir(f, c);
            printengine::clsZnvMD5 sello;
            sello.setBooUtilizarTemporal(false);
            sello.booCodificarFichero(f);
            c = sellados::leer(f);
        });
        vb::CollectionRef docs;
        EXPECT_FALSE(destino.booCargar(znv, docs));
        EXPECT_EQ(descarga->transferencias, 0);
        // The library must hold no entry at all, not even a folder; an absent lib2 gives the same
        // empty list. From lib2/APP, the second step up of "../../../fuera" already leaves the
        // library.
        EXPECT_EQ(QDir(ruta(QStringLiteral("lib2"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        EXPECT_FALSE(QFileInfo::exists(raiz.filePath(QStringLiteral("fuera"))));
        EXPECT_TRUE(temporales().isEmpty()) << temporales().join(u' ').toStdString();
    }
}

TEST_F(Documento, MissingBackgroundsAreFetchedThroughTheDownloader) {
    sellados::escribir(ruta(QStringLiteral("srv/APP/V0100/P1.SVG")), fondo1);
    sellados::escribir(ruta(QStringLiteral("srv/APP/V0100/P2.SVG")), fondo2);
    // A tag-line file: no backgrounds inside, two documents.
    const QByteArray znx =
        "<R0>\r\n<VERSION>1</VERSION>\r\n</R0>\r\n<IMPRESOS>\r\n<SUBREG ORDEN='0'>PAG: COD_PAGINA='X'</SUBREG>\r\n"
        "<REG NAME='1'>\r\n<SUBREG ORDEN='1'>" + platform::toCp1252(kRegistros[0]) + "</SUBREG>\r\n<SUBREG ORDEN='2'>" +
        platform::toCp1252(kRegistros[1]) + "</SUBREG>\r\n</REG>\r\n<REG NAME='2'>\r\n<SUBREG ORDEN='1'>" +
        platform::toCp1252(kRegistros[0]) + "</SUBREG>\r\n</REG>\r\n</IMPRESOS>";
    const QString plano = ruta(QStringLiteral("plano.txt")), b64 = ruta(QStringLiteral("b64.txt"));
    sellados::escribir(plano, znx);
    printengine::clsB64 codificador;
    codificador.booInicializarModoCorvan();
    ASSERT_TRUE(codificador.booCodificarFichero(plano, b64, true));
    vb::Collection p;
    p.Add(b64, QStringLiteral("FICHERO"));
    p.Add(ruta(QStringLiteral("doc.Znx")), QStringLiteral("FIC_ZIP"));
    vb::CollectionRef log;
    ASSERT_TRUE(servicio->booEjecutarServicio(QStringLiteral("ZIP"), QStringLiteral("COMPRIMIR"), p, log));

    vb::CollectionRef docs;
    ASSERT_TRUE(destino.booCargar(ruta(QStringLiteral("doc.Znx")), docs));
    ASSERT_EQ(docs->Count(), 2);
    EXPECT_EQ(docs->Item(1).asObjectOf<clsDocZNV>()->lngNumRegsRIM(), 2);
    // The value is that of the DOC record, not the 1 in the VERSION tag of the R0 block.
    EXPECT_EQ(docs->Item(1).asObjectOf<clsDocZNV>()->strVariableInternet(QStringLiteral("VERSION")),
              QStringLiteral("V0100"));
    // The server also has P2.SVG, but no loaded page uses it, so a single request is expected,
    // with a path relative to the library.
    EXPECT_EQ(descarga->pedidos, QStringList{QStringLiteral("APP/V0100/P1.SVG")});
    EXPECT_EQ(sellados::leer(ruta(QStringLiteral("lib2/APP/V0100/P1.SVG"))), fondo1);
}

// An archive of members with one content; hostile names need Python's zipfile.
bool zipMiembros(const QString& carpeta, const QString& archivo, const QStringList& miembros, const QByteArray& contenido) {
    general::clsCompresorZip zip;
    for (const QString& m : miembros) {
        sellados::escribir(carpeta + u'/' + m, contenido);
        zip.AddFile(carpeta + u'/' + m);
    }
    return zip.booComprimir(archivo);
}

// An archive whose second member climbs out of its folder: made with a
// harmless name of the same length, which is then written over.
bool zipHostil(const QString& carpeta, const QString& archivo, const QByteArray& contenido) {
    if (!zipMiembros(carpeta, archivo, {QStringLiteral("C.SVG"), QStringLiteral("QQQFUERA.SVG")}, contenido))
        return false;
    QByteArray bytes = sellados::leer(archivo);
    // A zip archive stores each member name twice. Any other count means the bytes are not laid
    // out as assumed, and giving up is better than testing an archive that is still harmless.
    if (bytes.count("QQQFUERA.SVG") != 2) return false;  // local and central headers
    // Both names have 12 characters, so the name lengths and offsets in the headers remain valid.
    // The checksum of a member covers its content, not its name, so it still fits.
    bytes.replace("QQQFUERA.SVG", "../FUERA.SVG");
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TEST_F(Documento, ALibraryUnpacksOnlyItsOwnMembersAndNothingOutsideItsFolder) {
    // "QUJD" is "ABC" in standard base64: encode a member in the own alphabet.
    const QString plano = ruta(QStringLiteral("m.txt")), cod = ruta(QStringLiteral("m.b64"));
    sellados::escribir(plano, "ABC");
    printengine::clsB64 b64;
    b64.booInicializarModoCorvan();
    ASSERT_TRUE(b64.booCodificarFichero(plano, cod, true));
    const QByteArray codificado = sellados::leer(cod).trimmed();
    const QString carpeta = ruta(QStringLiteral("lib2/APP/V0100"));
    // This file was in the folder before and is not base64. If unpacking decoded the whole folder
    // instead of the archive's members, it would fail on this file or change it.
    sellados::escribir(carpeta + QStringLiteral("/PREVIO.SVG"), "no es base64 \x01");

    const QString znl = ruta(QStringLiteral("APP_V0100.ZNL"));
    ASSERT_TRUE(zipMiembros(ruta(QStringLiteral("ab")), znl, {QStringLiteral("A.SVG"), QStringLiteral("B.SVG")}, codificado));
    vb::CollectionRef log;
    ASSERT_TRUE(destino.booDescomprimirCarpeta(znl, carpeta, log));
    EXPECT_EQ(sellados::leer(carpeta + QStringLiteral("/A.SVG")), "ABC");
    EXPECT_EQ(sellados::leer(carpeta + QStringLiteral("/B.SVG")), "ABC");
    EXPECT_EQ(sellados::leer(carpeta + QStringLiteral("/PREVIO.SVG")), "no es base64 \x01");

    {
        QFile::remove(znl);
        ASSERT_TRUE(zipHostil(ruta(QStringLiteral("c")), znl, codificado));
        log.reset();
        EXPECT_FALSE(destino.booDescomprimirCarpeta(znl, carpeta, log));
        EXPECT_TRUE(sellados::textos(log).join(u'\n').contains(QStringLiteral("Error al descomprimir los archivos.")));
        // C.SVG is an ordinary member that precedes the hostile one, and it must be absent too:
        // one bad member refuses the whole archive. From lib2/APP/V0100, "../FUERA.SVG" would land
        // in lib2/APP, which is checked next.
        EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("/C.SVG")));
        EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("lib2/APP/FUERA.SVG"))));
    }
    // A member that is not in the own base64 leaves the library as it was.
    QFile::remove(znl);
    // "!" is not in the base64 alphabet, so these members unpack but do not decode. The message
    // differs from the one above, which tells the two stages apart, and no member is installed
    // unless both succeed.
    ASSERT_TRUE(zipMiembros(ruta(QStringLiteral("de")), znl, {QStringLiteral("D.SVG"), QStringLiteral("E.SVG")}, "!"));
    log.reset();
    EXPECT_FALSE(destino.booDescomprimirCarpeta(znl, carpeta, log));
    EXPECT_TRUE(sellados::textos(log).join(u'\n').contains(QStringLiteral("Error al decodificar archivos.")));
    EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("/D.SVG")));
    EXPECT_TRUE(temporales().filter(QStringLiteral("ZNV")).isEmpty()) << temporales().join(u' ').toStdString();
}

}  // namespace
