// Editing formats in memory, descriptions and listings, data-file
// processing, separated records, the layout report (file and printer) and
// the error-file layout of the rules database.
#include "Disenos.h"
#include "LimiteFichero.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

using namespace records;
using soporte::Fila;
using soporte::textos;

namespace {

// Tests run against the processor p that the base fixture supplies with formats 1 and 2 loaded.
// Message boxes raised by p are recorded, and vistas() gives them as title and text joined by a
// bar. They pile up over a test, so cajas.clear() has to come before a step whose boxes are to be
// compared on their own.
class Edicion : public disenos::ConDisenos {};

TEST_F(Edicion, ListarRenombrarYBorrarFormatos) {
    ASSERT_TRUE(p.booAgregarFormato("0"));
    vb::Collection nombres;
    // Five stale entries go in first. The exact comparison below then shows that ColeccionFormato
    // replaces what the collection held instead of adding to it.
    for (int i = 0; i < 5; ++i) nombres.Add(QString("x"));
    p.ColeccionFormato(nombres);
    EXPECT_EQ(textos(nombres), (QStringList{"1", "2", "0"}));

    // The new name is trimmed and upper-cased before it is stored, so " nueve " becomes NUEVE. The
    // format keeps its place as number 2, and later lookups by name ignore case.
    ASSERT_TRUE(p.booModificarFormato("2", " nueve "));
    EXPECT_EQ(p.strNombreFormato(2), "NUEVE");
    EXPECT_EQ(p.strFTO_ExtraerCampo("2Ana", "TIPO", "", 0, "nueve"), "2");

    // Three refused renames: onto another format's name, onto the format's own name, which counts
    // as a duplicate too, and from a name that does not exist. Two boxes come from each call,
    // first the runtime error (457 or 5), then the format message with the new name.
    EXPECT_FALSE(p.booModificarFormato("1", "0"));
    EXPECT_FALSE(p.booModificarFormato("1", "1"));
    EXPECT_FALSE(p.booModificarFormato("7", "8"));
    EXPECT_EQ(vistas(), (QStringList{"Modificar Formato|" + vb::Error::standardDescription(457),
                                     "Error del Formato|El Formato 0 definido existe",
                                     "Modificar Formato|" + vb::Error::standardDescription(457),
                                     "Error del Formato|El Formato 1 definido existe",
                                     "Modificar Formato|" + vb::Error::standardDescription(5),
                                     "Error del Formato|El Formato 8 definido existe"}));
    // The refused renames have changed nothing, and the renamed format still stands between 1 and
    // 0, so order in the collection survives a change of key.
    EXPECT_EQ(p.colFormatos()->Keys(), (QStringList{"1", "NUEVE", "0"}));

    cajas.clear();
    EXPECT_FALSE(p.booBorrarFormato("7"));
    EXPECT_EQ(vistas(), QStringList{"Error del Formato|No existe 7' en la Colección de Formatos"});
    EXPECT_TRUE(p.booBorrarFormato("nueve"));
    EXPECT_EQ(p.colFormatos()->Keys(), (QStringList{"1", "0"}));
}

TEST_F(Edicion, CampoVacioYBorradoDeCampos) {
    // f is the same object that p holds, so changes made through p below are seen through f
    // without fetching the format again.
    auto f = p.colFormatos()->Item("2").asObjectOf<ClsFormato>();
    p.InsertarCampoVacio("2", "SIGNO");
    // The first call puts a placeholder with the key CPO_KKK in front of SIGNO. A second one is
    // refused with a box while the first is still there.
    p.InsertarCampoVacio("2", "SIGNO");
    EXPECT_EQ(f->colCampos()->Keys(), (QStringList{"TIPO", "NOMBRE", "CPO_KKK", "SIGNO"}));
    // The length is that of the real fields: TIPO 1, NOMBRE 10 and SIGNO 5 make 16.
    EXPECT_EQ(f->lnglongitud(), 16) << "the placeholder takes no room";
    EXPECT_EQ(vistas(), QStringList{"Agregar Vacío|No puede insertar dos Campos vacíos a la vez"});
    cajas.clear();
    // An empty name stands for the placeholder. The first call removes it, and the second finds
    // none and fails with a box that shows the internal key.
    EXPECT_TRUE(f->booBorrarCampo(""));
    EXPECT_FALSE(f->booBorrarCampo(""));
    EXPECT_EQ(vistas(), QStringList{"Error del Campo|No existe ' CPO_KKK' en la Colección de Formato"});

    cajas.clear();
    auto signo = f->colCampos()->Item("SIGNO").asObjectOf<ClsCampo>();
    EXPECT_TRUE(f->booBorrarCampo("nombre"));
    // SIGNO started at 1 + 10 + 1 = 12 and stays there after NOMBRE is deleted, while the format's
    // length drops at once from 16 to 6. Code that deletes a field can't take the remaining start
    // positions as packed.
    EXPECT_EQ(signo->lngPosicionInicial(0), 12) << "positions are not recomputed";
    EXPECT_EQ(f->lnglongitud(), 6);

    p.InsertarCampoVacio("9", "X");
    EXPECT_EQ(vistas(), (QStringList{"Insertar Campo Vacio|" + vb::Error::standardDescription(5),
                                     "KZM11_GFIC|No se encuentra el formato '9'"}));
}

class Listados : public disenos::ConDisenos {};

TEST_F(Listados, LineasDeRejillaYResumen) {
    vb::Collection lineas;
    // Rows are tab-separated, one per field. The call appends to the collection, which is why the
    // next count is the sum of both formats.
    ASSERT_TRUE(p.booGridCampos_Formato("2", lineas));
    EXPECT_EQ(textos(lineas), (QStringList{"-\tTIPO\tTXT\t1\t2\tS\tTipo\t \t\t\t", "1\tNOMBRE\tTXT\t10\t\t \tNombre\t \tPER\tNOMBRE\t",
                                           "2\tSIGNO\tNUM+-\t5\t\t \tSigno\t \t\t\t"}));
    // Format 1 contains a table, so the result is false and a box appears, yet its six plain
    // fields have still been added as rows. A caller can't take false to mean that the collection
    // is untouched.
    EXPECT_FALSE(p.booGridCampos_Formato("1", lineas));
    EXPECT_EQ(lineas.Count(), 3 + 6) << "the fields of format 1 except the group";
    EXPECT_EQ(vistas(), QStringList{"Carga de Campos|Esta intentando cargar una Tabla en un Grid Campos"});
    lineas.Add(QString("viejo"));
    cajas.clear();
    // The collection holds ten entries here, nine rows and "viejo". Nine afterwards means that
    // ResumenFormatos empties it before filling it.
    p.ResumenFormatos(lineas);
    EXPECT_EQ(lineas.Count(), 6 + 3);

    vb::Collection resumen;
    p.colFormatos()->Item("1").asObjectOf<ClsFormato>()->ObtenerResumen(resumen);
    // Three heading lines, with the format's name in the second, come before the six field lines.
    // Field n is therefore entry n + 3, and IMPORTE, the third field, is entry 6.
    ASSERT_EQ(resumen.Count(), 3 + 6);
    EXPECT_EQ(resumen.Text(2), "    Formato: 1");
    // The four characters skipped are the left indent. What remains is a fixed-width line of 99
    // characters in which padding makes up the columns: "Importe" fills 7 + 25 = 32, "RET" 3 + 12
    // = 15 and "IMPORTE" 7 + 11 = 18.
    const QString importe = resumen.Text(6).mid(4);
    EXPECT_EQ(importe.size(), 99);
    EXPECT_EQ(importe, "3  IMPORTE           C 103  " + QString(6, ' ') + "Importe" + QString(25, ' ') + "RET" +
                           QString(12, ' ') + "IMPORTE" + QString(11, ' '));
    EXPECT_TRUE(resumen.Text(4).mid(4).startsWith("1  TIPO")) << "a counter of 0 shows as 0";
}

TEST_F(Listados, DatosDeLosCampos) {
    vb::Collection datos;
    p.ObtenerDatosFormato("1", datos);
    // Table fields are written out once per table row: six plain fields plus two rows of two
    // fields give ten entries. CLAVE therefore shows up as entry 6 and again as entry 8.
    ASSERT_EQ(datos.Count(), 10);
    auto fila = [&](int i) { return datos.Sub(i); };
    EXPECT_EQ(fila(6)->Text(1), "1");
    // Item 2 is the running number of the entry, and items 3 and 4 are its first and last position
    // in the record.
    EXPECT_EQ(fila(6)->Item(2).toLong(), 6);
    EXPECT_EQ(fila(6)->Text(8), "CLAVE");
    EXPECT_EQ(fila(8)->Item(3).toLong(), 38) << "CLAVE of row 2";
    EXPECT_EQ(fila(8)->Item(4).toLong(), 39);
    // MARCA starts at 24 and has a length of 2, but its NE+ type takes four more characters, so it
    // ends at 24 + 2 + 4 - 1 = 29.
    EXPECT_EQ(fila(5)->Item(4).toLong(), 29) << "the marked field's last position counts prefix and suffix";
    EXPECT_EQ(fila(5)->Item(5), fila(5)->Item(12));
    EXPECT_EQ(fila(1)->Item(11).asBoolean(), true);
    EXPECT_EQ(fila(2)->Item(10).asBoolean(), true);
    EXPECT_EQ(fila(2)->Count(), 13);
    // An unknown format raises a box and leaves the ten earlier entries in place, so the caller
    // may still be holding the data of the previous format.
    p.ObtenerDatosFormato("9", datos);
    EXPECT_EQ(datos.Count(), 10);
    EXPECT_EQ(vistas(), QStringList{"Obtener Datos Formato|" + vb::Error::standardDescription(5)});

    vb::Collection tipos;
    tipos.Add(QString("x"));
    p.ListaTiposDeCampo(tipos);
    EXPECT_EQ(textos(tipos), (QStringList{"TXT", "NUM", "NUM+-", "DEC3+-", "DEC3", "INE+", "NE+", "NNE+", "NE+-",
                                          "NNE+-", "CENT+-", "CENT", "CENT3+-", "CENT3", "NUMN"}));
}

TEST_F(Listados, ListadoDeUnRegistroGastaElMaestro) {
    // Object A is split by a field of B, and D has no property name. The listing follows field
    // order, so A gets a second heading after B, and d4 does not appear in it.
    soporte::Definiciones d({Fila("L", 1, "A", "TXT", "2", "", "", "A", "P1"), Fila("L", 2, "B", "TXT", "2", "", "", "A", "P2"),
                             Fila("L", 3, "C", "TXT", "2", "", "", "B", "P3"), Fila("L", 4, "D", "TXT", "2", "", "", "A", ""),
                             Fila("L", 5, "E", "TXT", "2", "", "", "A", "P4")});
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    vb::Collection maestro, lineas;
    QString formato;
    ASSERT_TRUE(q.booFTO_MAO("a1b2c3d4e5", maestro, formato));
    ASSERT_TRUE(q.booLstbox_Maestro_For("L", maestro, lineas));
    EXPECT_EQ(textos(lineas), (QStringList{QString(100, '-'), "    Formato: L", QString(100, '-'), " ", "    Objeto: A", " ",
                                           "    Propiedad  P1 a1", "    Propiedad  P2 b2", " ", "    Objeto: B", " ",
                                           "    Propiedad  P3 c3", " ", "    Objeto: A", " ", "    Propiedad  P4 e5"}));
    // Listing takes the values out of the master collection. The entries for the objects remain
    // but are empty, so the same master can't be listed twice.
    EXPECT_EQ(maestro.Sub("A")->Count(), 0);
    EXPECT_EQ(maestro.Sub("B")->Count(), 0);
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Listados, FicheroDeDatosEnOrden) {
    soporte::Definiciones d({Fila("X", 1, "TIPO", "TXT", "3"), Fila("X", 2, "RESTO", "TXT", "2", "", "", "", "", "", "", "", "S")});
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    QTemporaryDir dir;
    // Writes the bytes to the data file, processes it and returns the record types in the order
    // they were accepted. Each accepted record yields four lines, the second of which carries the
    // type after a 13-character label. The "viejo" entry put in first would break the multiple of
    // four if the collection were not emptied.
    auto tratar = [&](const QByteArray& contenido) {
        QFile f(dir.filePath("datos.txt"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenido);
        f.close();
        vb::Collection c;
        c.Add(QString("viejo"));
        q.TratarFicheroDatos(dir.filePath("datos.txt"), c);
        QStringList tipos;
        for (int i = 2; i <= c.Count(); i += 4) tipos << c.Text(i).mid(13);
        EXPECT_EQ(c.Count() % 4, 0);
        return tipos;
    };
    // Records are accepted in the order INI, DEC, FIR, and a line of another type than the one
    // awaited is passed over without a box.
    EXPECT_EQ(tratar("INIaa\r\nDECbb\r\nFIRcc\r\n"), (QStringList{"INI", "DEC", "FIR"}));
    // After the first DEC a FIR is awaited, so the repeated DEC is dropped. The last two records
    // are parted by a lone carriage return and the file has no final line end, and both are still
    // read.
    EXPECT_EQ(tratar("INIaa\r\nDECbb\r\nDECbb\rFIRcc"), (QStringList{"INI", "DEC", "FIR"}));
    // The leading DEC comes too early, the blank line is ignored and FIR arrives while DEC is
    // awaited, which leaves INI and the last DEC.
    EXPECT_EQ(tratar("DECaa\r\n   \r\nINIaa\r\nFIRaa\r\nDECbb\r\n"), (QStringList{"INI", "DEC"}));
    EXPECT_EQ(tratar("INIaa\r\nDECbb\r\nFIR\r\nINIaa\r\n"), (QStringList{"INI", "DEC"}))
        << "a line whose mandatory field is missing stops the processing";
    // The recorder was not cleared between the four runs, so this single box also shows that the
    // first three raised none.
    EXPECT_EQ(vistas(), QStringList{"Carga Maestro|El campo RESTOes obligatorio. No tiene valor"});
    cajas.clear();
    vb::Collection c;
    q.TratarFicheroDatos(dir.filePath("no-existe.txt"), c);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(vistas(), QStringList{"Tratamiento Datos|" + vb::Error::standardDescription(53)});
}

TEST_F(Listados, RegistrosConSeparador) {
    // Pieces are trimmed, and a separator at the end adds no piece. The field count is a minimum:
    // with 4, two pieces are padded to four, but with 2, three pieces stay three. Tabs are taken
    // out before the record is split, so a tab given as the separator splits nothing and "a\tb"
    // comes back as "ab".
    const struct {
        QString registro, separador;
        qint16 campos;
        QStringList piezas;
    } casos[] = {
        {" a ;b;; d ", ";", 0, {"a", "b", "", "d"}},
        {"a;b;", ";", 0, {"a", "b"}},
        {"a;b;", ";", 4, {"a", "b", "", ""}},
        {"a;b;c", ";", 2, {"a", "b", "c"}},
        {"a\tb;c", ";", 0, {"ab", "c"}},
        {"a\tb", "\t", 0, {"ab"}},
        {"a\tb\rc", "", 0, {"a", "b", "c"}},
        {"   ", ";", 0, {""}},
        {"\t\r\n", ";", 0, {}},
        {"", ";", 2, {"", ""}},
    };
    for (const auto& c : casos) {
        vb::Collection d;
        d.Add(QString("viejo"));
        EXPECT_TRUE(p.booFSP_COL(c.registro, d, c.separador, c.campos));
        EXPECT_EQ(textos(d), c.piezas) << c.registro.toStdString();
    }
}

class Informe : public disenos::ConDisenos {};

TEST_F(Informe, InformeDeDisenoAFichero) {
    QTemporaryDir dir;
    ASSERT_TRUE(p.booFormato_A_Fichero(" 1 ", dir.filePath("1.txt")));
    const QStringList lineas = QString::fromLatin1(testsupport::readAll(dir.filePath("1.txt"))).split("\r\n");
    // Three heading lines, ten entries, a blank line and the length line, plus the empty piece
    // that split() yields after the last line end. Entry n is therefore lineas[n + 2].
    ASSERT_EQ(lineas.size(), 3 + 10 + 2 + 1);
    EXPECT_EQ(lineas[1], "    Formato: 1");
    EXPECT_EQ(lineas[3], "    1     1     1     1     1 TXT  1         TIPO" + QString(36, ' '));
    // Number, first position, last position and length come first. The length column shows the
    // declared 2, although positions 24 to 29 cover six characters.
    EXPECT_EQ(lineas[7], "    5    24    29     2     5 NE+  0         MARCA" + QString(35, ' '));
    EXPECT_EQ(lineas[10], "    8    38    39     2       TXT            CLAVE" + QString(35, ' '));
    EXPECT_EQ(lineas[3].size(), 85);
    EXPECT_EQ(lineas[13], "");
    EXPECT_EQ(lineas[14], "    Formato: 1  tiene longitud de Registro 48");
    EXPECT_EQ(lineas[15], "");

    ASSERT_TRUE(p.booFormato_A_Fichero("  ", dir.filePath("todos.txt")));
    // The text occurs twice per format, in the heading and in the length line, so four means that
    // both formats are in the one file.
    EXPECT_EQ(QString::fromLatin1(testsupport::readAll(dir.filePath("todos.txt"))).count("    Formato: "), 4);
    // An unknown name is no error here: the call succeeds, nothing can be read back from the file
    // and no box appears.
    ASSERT_TRUE(p.booFormato_A_Fichero("nada", dir.filePath("nada.txt")));
    EXPECT_EQ(testsupport::readAll(dir.filePath("nada.txt")), QByteArray());
    EXPECT_EQ(cajas.count(), 0);
}

// Needs the pdftotext program on the path. The -layout option keeps the columns of a line
// together, which the row pattern below relies on, and "-" sends the text to standard output. The
// exit state is not looked at, so a program that can't start gives an empty text and the caller's
// checks for content fail.
QString pdfATexto(const QString& pdf) {
    QProcess pr;
    pr.start("pdftotext", {"-layout", pdf, "-"});
    pr.waitForFinished(30000);
    return QString::fromUtf8(pr.readAllStandardOutput());
}

TEST_F(Informe, ImpresionEnDocumentosPdf) {
    QTemporaryDir dir;
    auto impresora = std::make_shared<ImpresoraQt>(dir.path());
    p.EstablecerImpresora(impresora);
    ASSERT_TRUE(p.booFormato_A_Impresora(""));
    ASSERT_EQ(impresora->documentos().size(), 2) << "one document per format";
    const QString texto = pdfATexto(impresora->documentos()[0]);
    EXPECT_TRUE(texto.contains("Formato: 1")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("5 +24 +29 +2 +5 NE\\+ +0 +MARCA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("tiene longitud de Registro 48"));
    EXPECT_FALSE(texto.contains("Formato: 2"));

    ASSERT_TRUE(p.booFormato_A_Impresora(" "));
    ASSERT_EQ(impresora->documentos().size(), 3) << "blanks: all formats in one document";
    EXPECT_TRUE(pdfATexto(impresora->documentos()[2]).contains("Formato: 2"));

    vb::Collection l1, l2, vacia;
    l1.Add(QString("PRIMERA LINEA"));
    l2.Add(QString("SEGUNDA LINEA"));
    // With false the document stays open, so the next listing goes on in it. The empty collection
    // with true prints nothing and just closes it, and the three calls add one document, the
    // fourth.
    ASSERT_TRUE(p.booCOL_IMP(l1, false));
    ASSERT_TRUE(p.booGenerarImpreso(l2, false));
    ASSERT_TRUE(p.booCOL_IMP(vacia, true));
    ASSERT_EQ(impresora->documentos().size(), 4);
    const QString ultimo = pdfATexto(impresora->documentos()[3]);
    EXPECT_LT(ultimo.indexOf("PRIMERA"), ultimo.indexOf("SEGUNDA"));
    // indexOf gives -1 for a missing text, which would pass the comparison above. This check rules
    // that out.
    EXPECT_GE(ultimo.indexOf("PRIMERA"), 0);
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Informe, MuchasLineasPasanDePagina) {
    QTemporaryDir dir;
    auto impresora = std::make_shared<ImpresoraQt>(dir.path());
    p.EstablecerImpresora(impresora);
    vb::Collection lineas;
    for (int i = 1; i <= 300; ++i) lineas.Add(QStringLiteral("LINEA %1").arg(i));
    ASSERT_TRUE(p.booCOL_IMP(lineas, true));
    const QString texto = pdfATexto(impresora->documentos()[0]);
    // pdftotext ends a page with a form feed, so two of them mean at least two pages. The last
    // line is looked for as well, to show that the end of the listing was not lost.
    EXPECT_GE(texto.count('\f'), 2) << "several pages";
    EXPECT_TRUE(texto.contains("LINEA 300"));
}

// A document's name is taken in its folder as soon as the document opens:
// another run printing into the same folder cannot make a file of that
// name; the whole document then replaces what held the name.
TEST_F(Informe, NombreDelDocumentoReservadoEnSuCarpeta) {
    QTemporaryDir dir;
    ImpresoraQt impresora(dir.path());
    impresora.ImprimirLinea(QStringLiteral("UNA LINEA RESERVADA"), QStringLiteral("Courier New"), 10);
    ASSERT_EQ(impresora.documentos().size(), 1);
    const QString ruta = impresora.documentos()[0];
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/GFIC_[A-Za-z0-9]{6}\\.pdf$")).match(ruta).hasMatch())
        << ruta.toStdString();
    // Hidden files are listed too, so a working file beside the reserved name would make this
    // fail.
    const QStringList presentes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(presentes, QStringList{QFileInfo(ruta).fileName()});
    // With O_CREAT and O_EXCL together, open fails if the name exists, and the system does the
    // test and the creation in one step. This is how another process would try to claim the name.
    const int otro =
        ::open(QFile::encodeName(ruta).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    EXPECT_LT(otro, 0) << "another run could make the document's file";
    if (otro >= 0) ::close(otro);
    // The text is read only after this call, since the PDF is not complete while the document is
    // open.
    impresora.FinalizarDocumento();
    EXPECT_TRUE(pdfATexto(ruta).contains(QStringLiteral("UNA LINEA RESERVADA")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(ruta).fileName()});
    EXPECT_EQ(cajas.count(), 0);
}

// A listing whose PDF file stops taking pages (the file may not grow past
// 20 kB, as on a full disk) fails, naming the file and the cause; no cut-off
// document is left.
TEST_F(Informe, PdfQueNoSePuedeGrabarNombraLaCausa) {
    QTemporaryDir dir;
    auto impresora = std::make_shared<ImpresoraQt>(dir.path());
    p.EstablecerImpresora(impresora);
    vb::Collection lineas;
    for (int i = 1; i <= 3000; ++i) lineas.Add(QStringLiteral("LINEA %1 DE UN LISTADO LARGO").arg(i));
    // Starts as true so that the check after the block can pass only through the result of the
    // print call.
    bool impreso = true;
    {
        // The limit object lives just for the print call. Three thousand lines are enough to push
        // the PDF past 20,000 bytes.
        testsupport::LimiteFichero limite(20'000);
        ASSERT_TRUE(limite.ok());
        impreso = p.booCOL_IMP(lineas, true);
    }
    EXPECT_FALSE(impreso);
    ASSERT_EQ(cajas.count(), 1) << cajas.summary().join(u'\n').toStdString();
    const QString texto = cajas.last().text;
    // The middle of the file name is random, so the message is compared up to the GFIC_ prefix and
    // from the extension on.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se puede grabar «") + dir.path() + u"/GFIC_"_qs) &&
                texto.endsWith(QStringLiteral(".pdf»: supera el tamaño máximo de fichero que el sistema permite a "
                                              "este usuario.")))
        << texto.toStdString();
    // The failed document is struck from the list, and its reserved name is gone from the folder
    // too.
    EXPECT_TRUE(impresora->documentos().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The error file's layout as the rules database ships it.
TEST(DisenoDelFicheroDeErrores, LineaDeErrorYSuTipo) {
    // This test has no fixture, so it sets up its own recorder for message boxes. It must be in
    // place before the layout is loaded for the final count to cover the whole test.
    ui::RecordingSink cajas;
    ui::ScopedSink ambito(cajas);
    auto db = jet::Database::open(testsupport::distFile("TDQ73R11.MDB"), false, true);
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(*db, "MI_FORMATO_LOG"));
    EXPECT_EQ(p.lngLongitudCampo("ERROR", "", "DESCRIPCION_ERROR"), 150);
    vb::Collection valores;
    // Values are given by position, one per field, and the empty ones fall on the gaps between the
    // columns.
    for (const QString& v : {QString("12"), QString(), QString("A12345678-2011"), QString(), QString("094"), QString(),
                             QString("GRV"), QString(), QString("El NIF del perceptor no es correcto")})
        valores.Add(v);
    const QString linea = p.strCOL_FTO("error", valores);
    // The parts before the description take 6 + 1 + 40 + 1 + 3 + 2 + 3 + 3 = 59 characters, and
    // the description fills 150 however short its text is, which makes 209. The number 12 is
    // padded with zeros to 000012.
    ASSERT_EQ(linea.size(), 209);
    EXPECT_TRUE(linea.startsWith("000012 A12345678-2011" + QString(26, ' ') + " 094  GRV   El NIF"));
    EXPECT_EQ(p.strFTO_ExtraerCampo(linea, "TIPO_ERROR", "", 0).trimmed(), "GRV");
    vb::Collection faltas;
    // A line built by strCOL_FTO must also pass the validation of the same layout.
    EXPECT_TRUE(p.booFTO_Validar(linea, faltas));
    EXPECT_EQ(cajas.count(), 0);
}

}  // namespace
