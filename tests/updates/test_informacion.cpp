// The update information file: its reading rules, its checks, its reports,
// the composed version number and the publisher's signature.
#include "EntornoActualizacion.h"
#include "clsActualizacion.h"

#include "platform/Cp1252.h"

using general::clsActualizacion;
using namespace testupdates;

namespace {

// The cases extend this section by concatenation, which works because every line, the last
// included, carries its line end. The blanks around FILE are deliberate: the loaded address must
// come back without them, while DATE keeps its blanks in the case with " d2 ".
const QByteArray kVersion = lineas({"[CURRENT VERSION]", "CHECK=5820", "APPMAJOR=1", "APPMINOR=2", "APPREVISION=3",
                                    "FILE= ftp://servidor/act/Q73_123.bin ", "SIZE=1000",
                                    "CONTROL=0123456789ABCDEF0123456789ABCDEF", "DATE=15/01/2012"});
// Two reports are the least the load accepts; with one it fails and names the count. The empty
// line inside "C" must survive as an entry of its own.
const QByteArray kInformes = lineas({"[INF/C]", "Novedades", "", "fin", "[INF/E]", "Berriak"});

// Fields a file does not give are expected as 0 or "", which holds because each case loads into a
// new object.
struct Esperado {
    qint32 major, minor, revision;
    const char* file;
    qint32 size;
    const char* date;
    const char* check;
};

// The fields and reports are compared in refused cases too: the checks run after the reading, so a
// file with a wrong code or count still leaves what was read in the object.
struct Caso {
    const char* nombre;
    QByteArray texto;  // signed before loading
    bool resultado;
    const char* mensaje;  // strMensajeError after the load
    Esperado campos;
    QStringList informeC, informeE;  // the reports of "C" and "E" (no fall-back), when loaded
};

// Goes through colInforme, so the fall-back applies: with nothing but an [INF/C] report, asking
// for "E" gives the lines of "C". A missing report and one without lines both come out as an empty
// list.
QStringList informe(const clsActualizacion& a, const QString& letra) {
    QStringList r;
    const auto col = a.colInforme(letra);
    if (col)
        for (const auto& e : col->entries()) r << e.value.toStr();
    return r;
}

}  // namespace

class InformacionActualizacion : public EntornoActualizacion {
protected:
    // The name is fixed, so a second load within a test reads the new bytes from the same path.
    QString guardar(const QByteArray& bytes) {
        const QString ruta = programa_.filePath(QStringLiteral("Q73.INF"));
        escribir(ruta, bytes);
        return ruta;
    }
};

// Each row signs its text, loads it and compares everything the load leaves behind. When several
// things are wrong one message comes out: a bad code with no reports names the code alone.
TEST_F(InformacionActualizacion, LecturaYComprobaciones) {
    const Esperado todo{1, 2, 3, "ftp://servidor/act/Q73_123.bin", 1000, "15/01/2012", "5820"};
    // The null QString in the middle equals the empty string read from the blank line, since
    // QString comparison does not tell the two apart.
    const QStringList c{QStringLiteral("Novedades"), QString(), QStringLiteral("fin")};
    const QStringList e{QStringLiteral("Berriak")};
    // Numbers follow rounding to even and stop at the first bad character: 2.5 gives 2, 3.5 gives
    // 4 and "  7x9" gives 7. Key names are trimmed and taken in either case, but CHECK keeps its
    // leading blank and is refused for it. A header followed by a blank is no header: inside a
    // report it is one more line, outside it is ignored. Keys before [CURRENT VERSION] or under
    // [OTRA] do not count, and of two DATE lines the later wins.
    const Caso casos[] = {
        {"completo", kVersion + kInformes, true, "", todo, c, e},
        {"un solo informe", kVersion + lineas({"[INF/C]", "x"}), false, "Número de informes incorrecto: '1'.",
         todo, {QStringLiteral("x")}, {QStringLiteral("x")}},
        {"version cero", lineas({"[CURRENT VERSION]", "CHECK=5820", "APPMAJOR=0", "APPMINOR=0", "APPREVISION=7",
                                  "DATE=d"}) + kInformes,
         false, "Versión incorrecta: 0.0.7", {0, 0, 7, "", 0, "d", "5820"}, c, e},
        {"sin fecha", lineas({"[CURRENT VERSION]", "CHECK=5820", "APPMAJOR=1"}) + kInformes, false,
         "No se pudo recuperar el campo fecha.", {1, 0, 0, "", 0, "", "5820"}, c, e},
        {"codigo con blanco", lineas({"[CURRENT VERSION]", "CHECK= 5820", "APPMAJOR=1", "DATE=d"}) + kInformes, false,
         "Check incorrecto : ' 5820 '.", {1, 0, 0, "", 0, "d", " 5820"}, c, e},
        {"codigo y recuento malos: solo el codigo", lineas({"[CURRENT VERSION]", "CHECK=1111", "APPMAJOR=1", "DATE=d"}),
         false, "Check incorrecto : '1111 '.", {1, 0, 0, "", 0, "d", "1111"}, {}, {}},
        {"claves en minusculas y medios al par",
         lineas({"[current version]", " check =5820", "appmajor=2.5", "AppMinor=3.5", "apprevision=  7x9", "date=d"}) +
             kInformes,
         true, "", {2, 4, 7, "", 0, "d", "5820"}, c, e},
        {"valores sin recortar, la ultima clave gana, lineas sin igual",
         lineas({"CHECK=0000", "[CURRENT VERSION]", "CHECK=5820", "APPMAJOR=1", "DATE= d1 ", "=sin clave", "SIN IGUAL",
                 "CONTROL=", "DATE= d2 ", "[OTRA]", "DATE=otra", "APPMAJOR=9"}) +
             kInformes,
         true, "", {1, 0, 0, "", 0, " d2 ", "5820"}, c, e},
        {"cabecera con blanco detras",
         kVersion + lineas({"[INF/C]", "uno", "[INF/E] ", "dos", "[INF/E]", "tres", "[CURRENT VERSION] ", "DATE=no"}),
         true, "", todo, {QStringLiteral("uno"), QStringLiteral("[INF/E] "), QStringLiteral("dos")},
         {QStringLiteral("tres"), QStringLiteral("[CURRENT VERSION] "), QStringLiteral("DATE=no")}},
        {"cabecera con blanco fuera de un informe se ignora",
         lineas({"[CURRENT VERSION] ", "APPMAJOR=9"}) + kVersion + kInformes, true, "", todo, c, e},
        {"informe por su primera letra y en minusculas", kVersion + lineas({"[INF/CAS]", "cas", "[inf/eus]", "eus"}),
         true, "", todo, {QStringLiteral("cas")}, {QStringLiteral("eus")}},
        {"dos informes de la misma letra",
         kVersion + lineas({"[INF/C]", "uno", "[INF/CAS]", "dos", "[INF/E]", "tres"}), false,
         "Error de Ejecución: Esta clave ya está asociada con un elemento de esta colección", todo,
         {QStringLiteral("uno")}, {QStringLiteral("uno")}},
        {"informe con blancos y cabecera sin informe",
         kVersion + lineas({"[INF/C]", "", "  a  ", "", "[INF/E]", "b", "[OTRA]", "no"}), true, "", todo,
         {QString(), QStringLiteral("  a  "), QString()}, {QStringLiteral("b")}},
        {"tamano que no cabe", kVersion + lineas({"[CURRENT VERSION]", "SIZE=99999999999"}) + kInformes, false,
         "Error de Ejecución: Desbordamiento", todo, {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A load keeps fields that the file does not mention, so reusing the object would carry
        // values from one row into the next.
        clsActualizacion a;
        // Signing happens here, on the finished text, so a refusal comes from the rule under test
        // and not from the signature.
        const bool ok = a.booCargarArchivoIAV(guardar(clave_.firmado(caso.texto)));
        EXPECT_EQ(ok, caso.resultado);
        EXPECT_EQ(a.strMensajeError, QString::fromUtf8(caso.mensaje));
        // SIZE=99999999999 is above 2147483647, the largest qint32. The reading ends at that line,
        // before the reports that follow it, so the row checks just the result and the message.
        if (QByteArray(caso.nombre) == "tamano que no cabe") continue;  // reading stopped half way
        EXPECT_EQ(a.lngAppMajor, caso.campos.major);
        EXPECT_EQ(a.lngAppMinor, caso.campos.minor);
        EXPECT_EQ(a.lngAppRevision, caso.campos.revision);
        EXPECT_EQ(a.strFile, QString::fromUtf8(caso.campos.file));
        EXPECT_EQ(a.lngSize, caso.campos.size);
        EXPECT_EQ(a.strDate, QString::fromUtf8(caso.campos.date));
        EXPECT_EQ(a.strCheck, QString::fromUtf8(caso.campos.check));
        EXPECT_EQ(informe(a, QStringLiteral("C")), caso.informeC);
        EXPECT_EQ(informe(a, QStringLiteral("E")), caso.informeE);
        // A refused file is told through strMensajeError alone, even for the run-time errors; no
        // box may open.
        EXPECT_EQ(sink_.count(), 0);
    }
}

// The byte F3 is "ó" in Windows-1252 but no valid UTF-8 on its own, so reading the file with the
// wrong encoding breaks the comparison.
TEST_F(InformacionActualizacion, TextoDeWindows1252YFinalesDeLinea) {
    // "Versión" in Windows-1252, the last line without its line end.
    QByteArray texto = kVersion + "[INF/C]\r\nVersi\xf3n nueva\r\n[INF/E]\r\nBertsio berria";
    clsActualizacion a;
    // Must stop the test on failure, because the next lines use the reports without looking for
    // null.
    ASSERT_TRUE(a.booCargarArchivoIAV(guardar(clave_.firmado(texto))));
    EXPECT_EQ(a.colInforme(QStringLiteral("C"))->Text(1), QStringLiteral("Versión nueva"));
    // The text after the last line end counts as a line; dropping it would leave this report
    // empty.
    EXPECT_EQ(a.colInforme(QStringLiteral("E"))->Count(), 1);
}

// Loading twice into one object shows what a second load resets: the reports are emptied, the
// fields are overwritten one by one as their keys turn up.
TEST_F(InformacionActualizacion, UnaCargaNoBorraLosCamposQueFaltan) {
    clsActualizacion a;
    ASSERT_TRUE(a.booCargarArchivoIAV(guardar(clave_.firmado(kVersion + kInformes))));
    // A second file without DATE, FILE or reports keeps the fields but not the reports.
    EXPECT_FALSE(a.booCargarArchivoIAV(guardar(clave_.firmado(lineas({"[CURRENT VERSION]", "APPMINOR=5"})))));
    // The count is '0' and not '2', so the reports of the first load are gone before the new ones
    // are counted.
    EXPECT_EQ(a.strMensajeError, QStringLiteral("Número de informes incorrecto: '0'."));
    // The new value stays although the load returned false: a refusal after the reading does not
    // undo the fields.
    EXPECT_EQ(a.lngAppMinor, 5);
    EXPECT_EQ(a.strDate, QStringLiteral("15/01/2012"));
    EXPECT_EQ(a.strFile, QStringLiteral("ftp://servidor/act/Q73_123.bin"));
    EXPECT_FALSE(a.colInforme(QStringLiteral("C")));
}

TEST_F(InformacionActualizacion, ArchivoQueNoExiste) {
    clsActualizacion a;
    // A value set beforehand tells "left alone" from "cleared": a missing file must not touch the
    // message at all.
    a.strMensajeError = QStringLiteral("anterior");
    const QString ruta = programa_.filePath(QStringLiteral("NOESTA.INF"));
    EXPECT_FALSE(a.booCargarArchivoIAV(ruta));
    EXPECT_EQ(a.strMensajeError, QStringLiteral("anterior"));
    // A missing file goes to a box, unlike a bad one, whose reason goes into strMensajeError. The
    // count is asserted because last() needs a box to return.
    ASSERT_EQ(sink_.count(), 1);
    EXPECT_EQ(sink_.last().text, QStringLiteral("No se encuentra el archivo '") + ruta + QStringLiteral("'."));
    EXPECT_FALSE(sink_.last().title.has_value());
}

TEST_F(InformacionActualizacion, SoloSeLeeLoQueFirmoElEditor) {
    // Signed by the openssl tool: the check agrees with another signer.
    const QByteArray bueno = clave_.firmado(kVersion + kInformes, true);
    QByteArray cambiado = bueno;
    // The replacement has the same length and the old signature stays, so the change shows up in
    // nothing but the signature check.
    cambiado.replace("APPMAJOR=1", "APPMAJOR=9");
    ClaveOpenssl otra;
    ASSERT_TRUE(otra.ok());
    const QByteArray otraFirma = otra.firmado(kVersion + kInformes);
    QByteArray firmaCorta = bueno;
    firmaCorta.chop(10);
    // The line end goes back after the cut, so this row tests a signature that is too short and
    // not one without its line end.
    firmaCorta += "\r\n";
    // Two answers are told apart. Without a complete signature section as the very end of the
    // file, it counts as not signed; with one that does not match the content and the key, the
    // signature is invalid. A shortened signature therefore falls in the first group and another
    // signer's in the second.
    const struct {
        const char* nombre;
        QByteArray bytes;
        const char* mensaje;
    } casos[] = {
        {"sin firma", kVersion + kInformes, "El archivo de actualizaciones no está firmado."},
        {"firma vacia", kVersion + kInformes + "[FIRMA]\r\n\r\n", "El archivo de actualizaciones no está firmado."},
        {"contenido cambiado", cambiado, "La firma del archivo de actualizaciones no es válida."},
        {"firmado con otra clave", otraFirma, "La firma del archivo de actualizaciones no es válida."},
        {"algo detras de la firma", bueno + "[INF/X]\r\nañadido\r\n", "El archivo de actualizaciones no está firmado."},
        {"firma incompleta", firmaCorta, "El archivo de actualizaciones no está firmado."},
        {"firma sin salto de linea", QByteArray(bueno).replace("[FIRMA]\r\n", "[FIRMA] "),
         "El archivo de actualizaciones no está firmado."},
    };
    // The counterpart of the refusals: the untouched bytes must load, or the rows below would
    // prove nothing.
    clsActualizacion bien;
    EXPECT_TRUE(bien.booCargarArchivoIAV(guardar(bueno))) << bien.strMensajeError.toStdString();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsActualizacion a;
        EXPECT_FALSE(a.booCargarArchivoIAV(guardar(c.bytes)));
        EXPECT_EQ(a.strMensajeError, QString::fromUtf8(c.mensaje));
        // Nothing of a refused file is read.
        EXPECT_EQ(a.lngAppMajor, 0);
        EXPECT_TRUE(a.strDate.isEmpty());
    }
    // The key is a setting: a file signed with the other key loads under it,
    // and a key that is no Ed25519 public key refuses everything.
    ajuste(QStringLiteral("ClavePublica"), otra.publica());
    clsActualizacion a;
    EXPECT_TRUE(a.booCargarArchivoIAV(guardar(otraFirma))) << a.strMensajeError.toStdString();
    // The same object loads again and now refuses, so the key is taken from the setting at each
    // load and not kept from the previous one.
    ajuste(QStringLiteral("ClavePublica"), QStringLiteral("bm8gZXMgdW5hIGNsYXZl"));
    EXPECT_FALSE(a.booCargarArchivoIAV(guardar(otraFirma)));
    EXPECT_EQ(a.strMensajeError, QStringLiteral("La clave pública de las actualizaciones no es válida."));
    EXPECT_EQ(sink_.count(), 0);
}

// The order is: the letter asked for, in either case and without its blanks; then "C" or "E", the
// other of the pair; then the first report of the file. With "XY" and "E" neither of the pair
// exists and "X" comes back.
TEST_F(InformacionActualizacion, InformeDelIdiomaConSusAlternativas) {
    const struct {
        const char* informes;  // letters in file order
        const char* idioma;
        const char* esperado;  // the letter whose report comes back; "" none
    } casos[] = {
        {"CX", "E", "C"}, {"EX", "C", "E"}, {"EC", "e", "E"}, {"EC", " c ", "C"},
        {"XY", "E", "X"}, {"", "C", ""}, {"", "E", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.informes) + "/" + c.idioma);
        QByteArray texto = kVersion;
        // Each report holds its own letter as its single line, so Text(1) tells which report was
        // returned.
        for (const char* l = c.informes; *l; ++l) texto += "[INF/" + QByteArray(1, *l) + "]\r\n" + QByteArray(1, *l) + "\r\n";
        clsActualizacion a;
        // The result is not looked at: the rows without reports fail the count check, and
        // colInforme must still answer for them.
        a.booCargarArchivoIAV(guardar(clave_.firmado(texto)));
        const auto r = a.colInforme(QString::fromLatin1(c.idioma));
        if (!*c.esperado) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Text(1), QString::fromLatin1(c.esperado));
    }
}

// The single number is major * 10000 + minor * 100 + revision. For 214748.36.47 that is 2147480000
// + 3600 + 47 = 2147483647, the largest qint32; one revision more does not fit and gives 0, while
// the text form is still complete. The text leaves out a revision of 0 but keeps a minor of 0, as
// in "1.0".
TEST(VersionActualizacion, NumeroYDescripciones) {
    const struct {
        qint32 major, minor, revision;
        qint32 unica;
        const char* numero;
    } casos[] = {
        {1, 2, 3, 10203, "1.2.3"}, {1, 2, 0, 10200, "1.2"}, {0, 99, 99, 9999, "0.99.99"},
        {1, 0, 0, 10000, "1.0"},   {214748, 36, 47, 2147483647, "214748.36.47"},
        {214748, 36, 48, 0, "214748.36.48"},
    };
    for (const auto& c : casos) {
        clsActualizacion a;
        a.lngAppMajor = c.major;
        a.lngAppMinor = c.minor;
        a.lngAppRevision = c.revision;
        a.strDate = QStringLiteral("15/01/2012");
        EXPECT_EQ(a.lngVersionUnica(), c.unica) << c.numero;
        EXPECT_EQ(a.strDescripcionVersion_Numero(), QString::fromLatin1(c.numero));
        EXPECT_EQ(a.strDescripcionVersion(), u'v' + QString::fromLatin1(c.numero) + QStringLiteral(" 15/01/2012"));
    }
    // 9999 against 10000: with minor and revision up to 99, a higher major outweighs whatever
    // follows it.
    EXPECT_LT(clsActualizacion::lngComponerVersion(0, 99, 99), clsActualizacion::lngComponerVersion(1, 0, 0));
}
