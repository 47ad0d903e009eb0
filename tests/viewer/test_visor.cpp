// The filing-file viewer: its set-up from the rules database, the record
// types, the tree of a disk file and of a zipped internet file, the record
// field window and the printed record listing.
#include "ClsGestorTipos.h"
#include "EntornoQtGTest.h"
#include "F_AVANCE.h"
#include "F_DatoFormat.h"
#include "F_PANTALLA_VISOR.h"
#include "RegistrosQ73.h"
#include "../../printengine/Impresora.h"
#include "TestSupport.h"
#include "ZNG_FINI.h"
#include "clsVisor.h"
#include "platform/Cp1252.h"
#include "platform/Regional.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QLabel>
#include <QPrinterInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;
using viewer::clsVisor;
using viewer::F_PANTALLA_VISOR;

namespace {

// The rules database shipped with the program. It is only read here; the tests that need other
// record types build their own file in the temporary folder.
QString Reglas() { return testsupport::distFile(u"TDQ73R11.MDB"_s); }

// Writes one record per line in Windows-1252, with the line end after the last line too. One
// character becomes one byte, so byte positions in the file can be worked out from string lengths.
// ASSERT_TRUE needs a void function and leaves only this helper: after a failed open the calling
// test goes on.
void Escribir(const QString& ruta, const QStringList& lineas, const char* fin = "\r\n") {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : lineas) f.write(platform::toCp1252(l) + fin);
}

// Gives the text of a PDF by running pdftotext, which must be on the path; "-layout" keeps the
// printed columns in place and "-" sends the text to standard output. If the tool cannot start,
// the result is empty and the callers' searches for text fail.
QString Texto(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixture that gives each test its own folder, message recorder and viewer object. SetUp only
// fills in the settings: a test calls booInicializar itself, after changing what it needs, such as
// the language. Abrir then loads a file through the remembered-file setting, and Arbol turns the
// resulting nodes into comparable text.
class Visor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        visor.strFicheroConfiguracion = dir.filePath(u"Visor.ini"_s);
        visor.strBDL = Reglas();
        visor.strTablaFormatoEntrada = u"MI_FORMATO_ENTRADA"_s;
        visor.strMascaraFicDisquete = u"*.*"_s;
        visor.strMascaraFicInternet = u"*.Q73"_s;
        visor.lngTamaño = 5;
    }
    // A filing of two returns: 0, 6, then 1, 8, 2, 2 and 1, 8, 2.
    QStringList Filing() {
        // The order matters, because a record hangs from the last possible parent read before it.
        // The second return and its records carry another NIF, A11111111, so a payee placed under
        // the wrong return would show in the tree.
        return {r.presentador0(), r.presentador6(), r.declarante1(),
                r.declarante8(),  r.perceptor2(),   r.perceptor2({{"NIF_PER", u"87654321X"_s}}),
                r.declarante1({{"NIF_RET", u"A11111111"_s}}), r.declarante8({{"NIF_RET", u"A11111111"_s}}),
                r.perceptor2({{"NIF_RET", u"A11111111"_s}, {"NIF_PER", u"11111111H"_s}})};
    }
    // Opens a window on a file without the open box: the path is stored as the last file in the
    // ini, and the window loads it when it is first shown. The unpacking folder must be set before
    // show(), since the load has finished when show() returns. Callers can therefore check the
    // nodes at once.
    std::unique_ptr<F_PANTALLA_VISOR> Abrir(const QString& fichero) {
        ZNG_FINI::GrabarValorIni(visor.strFicheroConfiguracion, u"Visor"_s, u"Fichero"_s, fichero);
        auto v = std::make_unique<F_PANTALLA_VISOR>(&visor);
        v->strCarpetaZip = dir.filePath(u"ZIP_TEMP"_s);
        v->show();
        return v;
    }
    // One string per node, as key<parent|text, in the order of Nodos(). A root has an empty
    // parent, which gives "K_1<|Presentador: 12345678Z".
    static QStringList Arbol(const F_PANTALLA_VISOR& v) {
        QStringList r;
        for (const auto& n : v.Nodos()) r << n.clave + u'<' + n.padre + u'|' + n.texto;
        return r;
    }

    // Members are destroyed in reverse order, so the folder outlives the viewer object, and the
    // recorder outlives the ScopedSink that refers to it. Keep this order when adding members.
    QTemporaryDir dir;
    pmtest::Registros r;
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    clsVisor visor;
};

// The tree of Filing(). Keys count the records in reading order; 6 and 1 hang from the 0, while 8
// and 2 hang from the latest 1. So K_9, read after the second return K_7, belongs to K_7 and not
// to K_3.
const QStringList kArbolFiling = {
    u"K_1<|Presentador: 12345678Z"_s,
    u"K_2<K_1|Contacto del presentador: ANA PEREZ"_s,
    u"K_3<K_1|Declaración del retenedor: B12345674"_s,
    u"K_4<K_3|Resumen mensual: EMPRESA EJEMPLO SL"_s,
    u"K_5<K_3|Perceptor: 12345678Z"_s,
    u"K_6<K_3|Perceptor: 87654321X"_s,
    u"K_7<K_1|Declaración del retenedor: A11111111"_s,
    u"K_8<K_7|Resumen mensual: EMPRESA EJEMPLO SL"_s,
    u"K_9<K_7|Perceptor: 11111111H"_s,
};

}  // namespace

// Set-up needs at least one file mask and an existing rules database; each refusal shows exactly
// one box with its reason.
TEST_F(Visor, InicializarComprueba) {
    struct Caso {
        // caja is the expected box as "title|text"; empty means that no box may appear.
        QString disquete, internet, bd, caja;
        bool ok;
    };
    // The first row gives a mask of one space, which must count as no mask; its database is valid,
    // so only the masks can be the cause. In the second row the mask is valid and only the
    // database is at fault. The third shows that the internet mask alone is enough.
    const Caso casos[] = {
        {u" "_s, u""_s, Reglas(), u"ZNV|Debe consignar al menos una de las máscaras."_s, false},
        {u"*.*"_s, u""_s, u"/no/existe.MDB"_s, u"ZNV|Falta (o no existe) la base de datos de lectura.'/no/existe.MDB'"_s,
         false},
        {u""_s, u"*.Q73"_s, Reglas(), u""_s, true},
    };
    for (const Caso& c : casos) {
        sink.clear();
        // A new object for each case, so that nothing set by one initialization reaches the next.
        clsVisor v;
        v.strMascaraFicDisquete = c.disquete;
        v.strMascaraFicInternet = c.internet;
        v.strBDL = c.bd;
        v.strTablaFormatoEntrada = u"MI_FORMATO_ENTRADA"_s;
        EXPECT_EQ(v.booInicializar(), c.ok) << c.caja.toStdString();
        EXPECT_EQ(sink.summary().join(u'\n'), c.caja);
        if (c.ok) {
            // The rules hold five record types, the same five that Filing() uses: 0, 6, 1, 8 and
            // 2.
            EXPECT_EQ(v.objGesTipos->colTipos->Count(), 5);
        }
    }
}

// Loads the record types from a small table made for the purpose, to check the duplicate, blank,
// case and null values that a row may hold.
TEST_F(Visor, TiposDeRegistro) {
    const QString bd = dir.filePath(u"tipos.db"_s);
    {
        // The inner block ends the writing connection before the file is opened again for the
        // load.
        auto db = jet::Database::create(bd);
        db->execute(u"CREATE TABLE VISOR_REGISTROS_TRATABLES (TIPO_REG TEXT, PADRE_COLECTIVA TEXT, "
                    u"PADRE_INDIVIDUAL TEXT, EXCLUSIVO_COLECTIVAS TEXT, CAMPO_CONTENIDO TEXT, DES_CAS TEXT, "
                    u"DES_EUS TEXT, OTRA TEXT)"_s);
        // Each row has its purpose: ' s ' must still be read as yes despite its spaces and lower
        // case, 'b' differs from 'B' in case only, and 'C' has nulls in the exclusive flag, the
        // content field and the Basque text.
        db->execute(u"INSERT INTO VISOR_REGISTROS_TRATABLES VALUES ('A','A','RAIZ',' s ','C1','Uno','Bat','x'),"
                    u"('B','A','B','N','C2','Dos','Bi',NULL),('b','A','A','S','C3','Tres','Hiru',NULL),"
                    u"('C','B','A',NULL,NULL,'Cuatro',NULL,NULL)"_s);
    }
    auto db = jet::Database::open(bd, false, true);
    viewer::ClsGestorTipos tipos;
    tipos.strIdioma = u"c"_s;  // only "C" is Spanish
    // A repeated type makes the result false and shows one box, but the load goes on: A, B and the
    // later C remain, which gives the count of 3.
    EXPECT_FALSE(tipos.booCargar(*db));  // "b" repeats "B"
    ASSERT_EQ(tipos.colTipos->Count(), 3);
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Cargar"_s);
    // Types are found whatever the case of the key: "a" gives the description of A, in Basque
    // because the language is not exactly "C".
    EXPECT_EQ(tipos.strObtenerDescripcion(u"a"_s), u"Bat"_s);
    EXPECT_TRUE(tipos.booExclusivoColectivas(u"A"_s));
    EXPECT_FALSE(tipos.booExclusivoColectivas(u"C"_s));
    // The flag picks the parent column. In a collective file A names itself as parent, which
    // counts as having none, and B hangs from A.
    tipos.booFicheroColectivo = true;
    EXPECT_EQ(tipos.strObtenerTipoPadre(u"A"_s), u""_s);  // itself
    EXPECT_EQ(tipos.strObtenerTipoPadre(u"B"_s), u"A"_s);
    tipos.booFicheroColectivo = false;
    // In an individual file the roles turn round: A gives RAIZ, returned although no type has that
    // name, and B now names itself and so has no parent.
    EXPECT_EQ(tipos.strObtenerTipoPadre(u"A"_s), u"RAIZ"_s);
    EXPECT_EQ(tipos.strObtenerTipoPadre(u"B"_s), u""_s);
    sink.clear();
    // An unknown type does not stop the program: the look-up gives an empty text and the setter
    // stores nothing to be relied on, each with a box under its own title.
    EXPECT_EQ(tipos.strObtenerCampoContenido(u"Z"_s), u""_s);
    tipos.setStrValorUltimaInsercion(u"Z"_s, u"K_1"_s);
    EXPECT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.boxes()[0].shownTitle(), u"Obtener Campo Contenido"_s);
    EXPECT_EQ(sink.boxes()[1].shownTitle(), u"Actualizar Valor"_s);
}

// The format of a record is its type, found from the record's own text; field values are then cut
// out according to that format.
TEST_F(Visor, FormatoDeUnRegistro) {
    ASSERT_TRUE(visor.booInicializar());
    EXPECT_EQ(visor.strObtenerFormato(r.perceptor2()), u"2"_s);
    EXPECT_EQ(visor.strObtenerValorCampo(r.perceptor2(), u"NIF_PER"_s), u"12345678Z"_s);
    sink.clear();
    EXPECT_EQ(visor.strObtenerFormato(u"Z esto no es un registro"_s), u""_s);
    // With a fallback format, an unknown record is tried as that type.
    visor.strFormatoDesconocido = u"2"_s;
    // Only the type character is altered, so the rest still fits the layout of a 2 and the
    // fallback can accept it.
    QString otro = r.perceptor2();
    otro[0] = u'Z';
    EXPECT_EQ(visor.strObtenerFormato(otro), u"2"_s);
    // Type 0 belongs to collective files only and 2 does not; a type that is not in the rules
    // answers false.
    EXPECT_FALSE(visor.booExclusivoColectivas(u"2"_s));
    EXPECT_TRUE(visor.booExclusivoColectivas(u"0"_s));
    EXPECT_FALSE(visor.booExclusivoColectivas(u"no"_s));
}

// Loads a disk file that has two lines which are not records. They must be passed over without a
// box, without using up a key and without losing the current parent.
TEST_F(Visor, ArbolDeUnFicheroDeSoporte) {
    ASSERT_TRUE(visor.booInicializar());
    QStringList lineas = Filing();
    // Index 3 falls just after the first return's 1 and before its 8; the empty line then goes in
    // at 4. The records that follow must still hang from that 1.
    lineas.insert(3, u"una línea que no es un registro"_s);
    lineas.insert(4, QString());
    const QString fichero = dir.filePath(u"Q73.DAT"_s);
    Escribir(fichero, lineas);
    sink.clear();
    auto v = Abrir(fichero);
    EXPECT_EQ(Arbol(*v), kArbolFiling);
    // The file starts with a 0, a type exclusive to collective files, so the flag that selects the
    // parent column must be on after the load.
    EXPECT_TRUE(visor.objGesTipos->booFicheroColectivo);
    EXPECT_EQ(v->lblFichero->text(), fichero);
    EXPECT_EQ(v->windowTitle(), u"Visor de ficheros"_s);
    // Byte positions of the lines: each record line is 500 characters or more.
    const auto nodos = v->Nodos();
    // Positions count from 1, not from 0.
    EXPECT_EQ(nodos[0].posicion, 1);
    // The second record starts after the first one and its CR LF: with a record of 500 characters,
    // 500 + 2 + 1 = 503. Using size() works because each character takes one byte in the file.
    EXPECT_EQ(nodos[1].posicion, lineas[0].size() + 2 + 1);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    // Every control is enabled again after the load.
    for (QPushButton* b : v->findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled());
}

// The last file loads at the first activation, in the window the user
// sees: while it loads, the viewer is already on the screen.
TEST_F(Visor, UltimoFicheroSeCargaConLaVentanaEnPantalla) {
    ASSERT_TRUE(visor.booInicializar());
    const QString fichero = dir.filePath(u"Q73.DAT"_s);
    Escribir(fichero, Filing());
    ZNG_FINI::GrabarValorIni(visor.strFicheroConfiguracion, u"Visor"_s, u"Fichero"_s, fichero);
    // Built here and not through Abrir, because the timer has to be queued between the
    // construction and show().
    F_PANTALLA_VISOR v(&visor);
    v.strCarpetaZip = dir.filePath(u"ZIP_TEMP"_s);
    // Both start false and stay so if the load never lets events run, so the test also fails when
    // the window is frozen while it loads.
    bool cargando = false, enPantalla = false;
    // Runs at the first chance the load gives events to run.
    QTimer::singleShot(0, [&] {
        cargando = v.booCargandoAhora();
        // windowHandle() is null until the native window exists, hence the check before asking
        // whether it is visible.
        enPantalla = v.windowHandle() && v.windowHandle()->isVisible();
    });
    v.show();
    EXPECT_TRUE(cargando);
    EXPECT_TRUE(enPantalla);
    EXPECT_EQ(Arbol(v), kArbolFiling);
}

// A record whose parent has not been read stops the load there: the nodes already made stay, and
// the valid 1 that comes after it is not added.
TEST_F(Visor, RegistroSinPadreDetieneLaCarga) {
    ASSERT_TRUE(visor.booInicializar());
    // A payee before any return: its parent has no node.
    const QString fichero = dir.filePath(u"malo.DAT"_s);
    // This file ends its lines with LF alone, which the viewer must also split into records; the
    // line number in the box depends on it.
    Escribir(fichero, {r.presentador0(), r.perceptor2(), r.declarante1()}, "\n");
    sink.clear();
    auto v = Abrir(fichero);
    EXPECT_EQ(Arbol(*v), QStringList{u"K_1<|Presentador: 12345678Z"_s});
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Cargar Arbol"_s);
    // The box names the record and its line: the file is out of order.
    EXPECT_EQ(sink.last().text.toStdString(),
              "El registro «Perceptor: 12345678Z» de la línea 2 no tiene delante el registro del que depende; "
              "no se sigue leyendo.");
    // A load that stops half way must still clear its loading state.
    EXPECT_FALSE(v->booCargandoAhora());
}

// Follows an internet file through its whole life: unpacked on opening, read into the same tree as
// the disk file, read again to show one record, and removed on closing.
TEST_F(Visor, FicheroDeInternet) {
    ASSERT_TRUE(visor.booInicializar());
    // The records go one per line as SUBREG elements starting in the first column. The indented
    // SUBREG added at the end must not become a node.
    QStringList xml{u"<ENVIO>"_s, u"<DATOS>"_s, u"<REG NAME='1'>"_s};
    int i = 0;
    for (const QString& reg : Filing()) xml << u"<SUBREG ORDEN='%1'>%2</SUBREG>"_s.arg(++i).arg(reg);
    xml << u"   <SUBREG ORDEN='99'>indented, not a record</SUBREG>"_s << u"</REG>"_s << u"</DATOS>"_s << u"</ENVIO>"_s;
    const QString envio = dir.filePath(u"ENVIO.XML"_s);
    Escribir(envio, xml);
    // The extension has to match the internet mask *.Q73, since the disk mask *.* fits any name.
    const QString q73 = dir.filePath(u"2011A00i12345678.Q73"_s);
    QProcess zip;
    zip.start(u"python3"_s, {u"-c"_s,
                             u"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); z.write(sys.argv[2],'ENVIO.XML')"_s,
                             q73, envio});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);
    auto v = Abrir(q73);
    EXPECT_EQ(Arbol(*v), kArbolFiling);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"ZIP_TEMP/ENVIO.XML"_s)));

    // The show command reads the record at the node's place again.
    v->Arbol->setCurrentItem(v->Arbol->topLevelItem(0)->child(1)->child(1));
    QStringList filas;
    QString titulo, total;
    // Queued before the command because cmd_Click(1) waits on the record window: the timer runs
    // during that wait, copies what the window shows and closes it. Without the close the test
    // would not go on.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<viewer::F_DatoFormat*>(w); d && d->isVisible()) {
                titulo = d->windowTitle();
                total = d->lblLongitud->text();
                // Row 0 holds the column captions, so the fields start at row 1. A cell without an
                // item is taken as empty text.
                for (int f = 0; f < d->GridValorCampo->rowCount(); ++f) {
                    QStringList celdas;
                    for (int c = 0; c < 3; ++c)
                        celdas << (d->GridValorCampo->item(f, c) ? d->GridValorCampo->item(f, c)->text() : QString());
                    filas << celdas.join(u'|');
                }
                d->grab().save(u"visor_registro.png"_s);
                d->close();
            }
    });
    v->cmd_Click(1);
    EXPECT_EQ(titulo, u"Registro Perceptor: 12345678Z"_s);
    EXPECT_EQ(total, u"Longitud del registro: 500 Caracteres."_s);
    // Must stop the test when the window was not found or is nearly empty, since the next lines
    // index into the rows.
    ASSERT_GT(filas.size(), 5);
    EXPECT_EQ(filas[0], u"Campo|Longitud|Valor"_s);
    EXPECT_EQ(filas[1], u"Tipo de registro|1|2"_s);
    EXPECT_TRUE(filas.contains(u"NIF del perceptor (en blanco si no tiene)|9|12345678Z"_s)) << filas.join(u'\n').toStdString();

    // Closing removes the extracted file and its folder.
    v->close();
    EXPECT_FALSE(v->booActivo);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"ZIP_TEMP/ENVIO.XML"_s)));
    EXPECT_FALSE(QDir(dir.filePath(u"ZIP_TEMP"_s)).exists());
}

// Escape leaves the viewer as its close box does: the window unloads (the
// wait on it ends) and the extracted file goes.
TEST_F(Visor, EscapeCierraComoElAspa) {
    ASSERT_TRUE(visor.booInicializar());
    const QString envio = dir.filePath(u"ENVIO.XML"_s);
    QStringList xml{u"<ENVIO>"_s, u"<DATOS>"_s, u"<REG NAME='1'>"_s};
    int i = 0;
    for (const QString& reg : Filing()) xml << u"<SUBREG ORDEN='%1'>%2</SUBREG>"_s.arg(++i).arg(reg);
    xml << u"</REG>"_s << u"</DATOS>"_s << u"</ENVIO>"_s;
    Escribir(envio, xml);
    const QString q73 = dir.filePath(u"2011A00i12345678.Q73"_s);
    QProcess zip;
    zip.start(u"python3"_s, {u"-c"_s,
                             u"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); z.write(sys.argv[2],'ENVIO.XML')"_s,
                             q73, envio});
    ASSERT_TRUE(zip.waitForFinished());
    auto v = Abrir(q73);
    // Checked first, so that the file's absence after Escape proves a removal and not a failed
    // extraction.
    ASSERT_TRUE(QFile::exists(dir.filePath(u"ZIP_TEMP/ENVIO.XML"_s)));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the effects of closing can be checked on
    // the next lines.
    QApplication::sendEvent(v.get(), &escape);
    EXPECT_FALSE(v->isVisible());
    EXPECT_FALSE(v->booActivo);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"ZIP_TEMP/ENVIO.XML"_s)));
}

// An internet file is unpacked into a folder of this user's own under the
// temporary folder, not into the program folder (read-only when installed,
// shared on a network); what the archive held beyond its first file goes
// with the window.
TEST_F(Visor, ExtraeEnUnaCarpetaPropiaTemporal) {
    ASSERT_TRUE(visor.booInicializar());
    const QString envio = dir.filePath(u"ENVIO.XML"_s);
    // A single return with no presenter and no enclosing elements: the SUBREG line is enough to be
    // read, and the 1 becomes a root.
    Escribir(envio, {u"<SUBREG ORDEN='1'>"_s + r.declarante1() + u"</SUBREG>"_s});
    const QString q73 = dir.filePath(u"dos.Q73"_s);
    QProcess zip;
    zip.start(u"python3"_s, {u"-c"_s,
                             u"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); z.write(sys.argv[2],'ENVIO.XML'); "
                             u"z.writestr('OTRO.TXT','x')"_s,
                             q73, envio});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);
    ZNG_FINI::GrabarValorIni(visor.strFicheroConfiguracion, u"Visor"_s, u"Fichero"_s, q73);
    // Kept outside the block, because the folder is checked once more after the window has been
    // destroyed.
    QString carpeta;
    {
        // Not opened through Abrir, which would replace the folder that the window chooses for
        // itself.
        F_PANTALLA_VISOR v(&visor);
        carpeta = v.strCarpetaZip;
        ASSERT_FALSE(carpeta.isEmpty());
        EXPECT_TRUE(carpeta.startsWith(QDir::tempPath() + u'/')) << carpeta.toStdString();
        EXPECT_FALSE(carpeta.startsWith(QCoreApplication::applicationDirPath())) << carpeta.toStdString();
        // Keeps only the group and other bits; the result must be empty, so the folder is open to
        // its owner alone. It is checked before show(), so the folder exists with these
        // permissions before anything is unpacked into it.
        EXPECT_EQ(QFileInfo(carpeta).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        v.show();
        EXPECT_EQ(Arbol(v), QStringList{u"K_1<|Declaración del retenedor: B12345674"_s});
        EXPECT_TRUE(QFile::exists(carpeta + u"/OTRO.TXT"_s));
        v.close();
    }
    // The whole folder must go, including OTRO.TXT, a member that the viewer did not need.
    EXPECT_FALSE(QFileInfo::exists(carpeta));
}

TEST_F(Visor, ArchivoHostilNoSaleDeSuCarpeta) {
    ASSERT_TRUE(visor.booInicializar());
    const QString q73 = dir.filePath(u"hostil.Q73"_s);
    QProcess zip;
    // Seen from ZIP_TEMP, the member name ../fuera.txt points to fuera.txt in the test folder,
    // which is where its absence is checked below.
    zip.start(u"python3"_s, {u"-c"_s,
                             u"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); z.writestr('../fuera.txt','x')"_s,
                             q73});
    ASSERT_TRUE(zip.waitForFinished());
    sink.clear();
    auto v = Abrir(q73);
    EXPECT_TRUE(v->Nodos().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"fuera.txt"_s)));
    // At least one box is required; its wording is left open here.
    EXPECT_GE(sink.count(), 1);
}

// An internet file that holds no declaration the viewer can read is refused
// with a box that says so, in the user's language; the tree stays empty.
TEST_F(Visor, ArchivoDanadoDiceQueNoSePuedeLeer) {
    for (const QString& idioma : {u"C"_s, u"E"_s}) {
        // Each language needs a viewer object of its own, because the language is set before
        // booInicializar. The other settings are copied from the fixture, whose own object is
        // never initialized in this test.
        clsVisor visorIdioma;
        visorIdioma.strFicheroConfiguracion = visor.strFicheroConfiguracion;
        visorIdioma.strBDL = visor.strBDL;
        visorIdioma.strTablaFormatoEntrada = visor.strTablaFormatoEntrada;
        visorIdioma.strMascaraFicDisquete = visor.strMascaraFicDisquete;
        visorIdioma.strMascaraFicInternet = visor.strMascaraFicInternet;
        visorIdioma.strIdioma = idioma;
        ASSERT_TRUE(visorIdioma.booInicializar());
        const QString caja =
            u"Cargar Arbol|"_s +
            (idioma == u"C"_s
                 ? u"El fichero no es un fichero de Internet válido o está dañado: no se puede descomprimir."_s
                 : u"Fitxategia ez da Interneteko fitxategi baliozkoa edo hondatuta dago: ezin da deskonprimitu."_s);
        struct Caso {
            const char* nombre;
            const char* guion;  // Python writing the file sys.argv[1]
        };
        // All of these must end in the same box: plain text, an empty file, an archive cut in half
        // and so without the directory a zip keeps at its end, an encrypted member, an archive
        // with no members, and one whose first entry is a folder even though a file follows.
        const Caso casos[] = {
            {"texto.Q73", "open(sys.argv[1],'wb').write(b'no es un zip\\r\\n'*10)"},
            {"vacio.Q73", "open(sys.argv[1],'wb').close()"},
            {"cortado.Q73",
             "import io; b=io.BytesIO(); z=zipfile.ZipFile(b,'w'); z.writestr('ENVIO.XML','<SUBREG>0</SUBREG>'*200); "
             "z.close(); d=b.getvalue(); open(sys.argv[1],'wb').write(d[:len(d)//2])"},
            {"cifrado.Q73", nullptr},
            {"sin_ficheros.Q73", "zipfile.ZipFile(sys.argv[1],'w').close()"},
            {"carpeta_primero.Q73",
             "z=zipfile.ZipFile(sys.argv[1],'w'); z.writestr('DATOS/',''); z.writestr('DATOS/ENVIO.XML','x')"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + " " + idioma.toStdString());
            const QString q73 = dir.filePath(QString::fromLatin1(c.nombre));
            QProcess p;
            // A null script marks the encrypted case, which uses the zip tool because Python's
            // zipfile cannot write encrypted members.
            if (c.guion) {
                p.start(u"python3"_s, {u"-c"_s, u"import zipfile,sys; "_s + QString::fromLatin1(c.guion), q73});
            } else {
                // A member under a password the viewer does not have.
                const QString envio = dir.filePath(u"ENVIO.XML"_s);
                Escribir(envio, Filing());
                // zip adds to an archive that already exists, and the second language uses the
                // same name again, so the earlier file is removed first.
                QFile::remove(q73);
                // Run from the folder so that the member is named plain ENVIO.XML, without a path.
                p.setWorkingDirectory(dir.path());
                p.start(u"zip"_s, {u"-q"_s, u"-P"_s, u"secreto"_s, q73, u"ENVIO.XML"_s});
            }
            ASSERT_TRUE(p.waitForFinished());
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            sink.clear();
            ZNG_FINI::GrabarValorIni(visorIdioma.strFicheroConfiguracion, u"Visor"_s, u"Fichero"_s, q73);
            F_PANTALLA_VISOR v(&visorIdioma);
            v.strCarpetaZip = dir.filePath(u"ZIP_TEMP"_s);
            v.show();
            EXPECT_TRUE(v.Nodos().isEmpty());
            // Compares the whole list of boxes, so a second message about the same file would fail
            // too.
            EXPECT_EQ(sink.summary().join(u'\n').toStdString(), caja.toStdString());
            v.close();
        }
    }
}

// A remembered file that is gone is passed over in silence: the only box counted comes from the
// command that needs a selected record.
TEST_F(Visor, MostrarSinNodoYFicheroQueYaNoExiste) {
    ASSERT_TRUE(visor.booInicializar());
    sink.clear();
    auto v = Abrir(dir.filePath(u"no_existe.DAT"_s));
    EXPECT_EQ(v->lblFichero->text(), u"..."_s);
    EXPECT_TRUE(v->Nodos().isEmpty());
    v->cmd_Click(5);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, u"Seleccione antes un registro del árbol."_s);
    EXPECT_EQ(sink.last().shownTitle(), v->windowTitle());
    // The open box cancelled changes nothing.
    sink.answerFile(QString());
    v->cmd_Click(0);
    EXPECT_EQ(v->lblFichero->text(), u"..."_s);
    ASSERT_EQ(sink.fileRequests().size(), 1u);
    EXPECT_TRUE(sink.fileRequests()[0].filter.startsWith(u"Ficheros de soporte (*.*)"_s));
}

TEST_F(Visor, EnEuskera) {
    visor.strIdioma = u"E"_s;
    // The language is set just before this call, as in the other tests that change it.
    ASSERT_TRUE(visor.booInicializar());
    const QString fichero = dir.filePath(u"Q73.DAT"_s);
    Escribir(fichero, Filing());
    auto v = Abrir(fichero);
    EXPECT_EQ(v->windowTitle(), u"Fitxategien ikustailea"_s);
    EXPECT_EQ(v->Nodos().first().texto, u"Aurkezlea: 12345678Z"_s);
    v->grab().save(u"visor_E.png"_s);
    // The record window is used by itself here: given a name and a record before show(), it fills
    // its grid without a tree or a file.
    viewer::F_DatoFormat d(&visor);
    d.strNombre = u"x"_s;
    d.strRegistro = r.presentador0();
    d.show();
    EXPECT_EQ(d.GridValorCampo->item(0, 2)->text(), u"Balioa"_s);
    EXPECT_TRUE(d.lblLongitud->text().endsWith(u"500 Karaktere."_s));
}

TEST_F(Visor, ListadoImpreso) {
    ASSERT_TRUE(visor.booInicializar());
    const QString fichero = dir.filePath(u"Q73.DAT"_s);
    Escribir(fichero, Filing());
    auto v = Abrir(fichero);
    v->grab().save(u"visor_C.png"_s);
    const QString pdf = dir.filePath(u"listado.pdf"_s);
    // Takes a function that makes the printer and returns the one in force before. The path is
    // captured by value, as the function runs later, inside the print command.
    auto previa = printengine::setImpresoraPredeterminada([pdf] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });
    v->cmd_Click(7);
    // Put back before the checks, so that a failed one cannot leave later tests printing to this
    // PDF.
    printengine::setImpresoraPredeterminada(previa);
    // Nine records give eight headers, because the two payees in a row at the start share one.
    const QString texto = Texto(pdf);
    // One header per run of a type: 0, 6, 1, 8, 2, 1, 8, 2.
    EXPECT_EQ(texto.count(u"T Mod Ejer"_s), 8) << texto.toStdString();
    // Amounts in cents, as screen amounts; the return total of 1.000,00.
    EXPECT_TRUE(texto.contains(u"1.000,00"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"12345678Z"_s));
    EXPECT_TRUE(texto.contains(u"Q73"_s));
    EXPECT_TRUE(texto.contains(u"-----"_s));
}

// Without printers the listing goes to the "PDF file" printer: its file is
// asked (named after the file listed), and the user is told where it went.
TEST_F(Visor, ListadoSinImpresoraPideElFichero) {
    // The question about the file comes only when there is no printer, so the test has no meaning
    // on a machine with a default one.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
    testsupport::TempConfig cfg;
    ASSERT_TRUE(visor.booInicializar());
    const QString fichero = dir.filePath(u"Q73.DAT"_s);
    Escribir(fichero, Filing());
    auto v = Abrir(fichero);
    const QString pdf = dir.filePath(u"elegido.pdf"_s);
    sink.answerFile(pdf);
    v->cmd_Click(7);
    ASSERT_EQ(sink.fileRequests().size(), 1u);
    EXPECT_EQ(sink.fileRequests().front().fileName, u"Listado Q73.DAT.pdf"_s);
    EXPECT_TRUE(Texto(pdf).contains(u"12345678Z"_s));
    ASSERT_EQ(sink.outputs().size(), 1u);
    EXPECT_EQ(sink.outputs().front().paths, QStringList{pdf});
    // A cancelled file: nothing printed, nothing said, and the next print asks again.
    sink.answerFile(QString());
    v->cmd_Click(7);
    // The recorder's lists add up over the test: a second request was made, but the outputs stay
    // at one because the cancelled print produced nothing.
    EXPECT_EQ(sink.fileRequests().size(), 2u);
    EXPECT_EQ(sink.outputs().size(), 1u);
    // Removes the first listing, so that finding the file at the end proves that the third print
    // wrote it.
    QFile::remove(pdf);
    sink.answerFile(pdf);
    v->cmd_Click(7);
    EXPECT_EQ(sink.fileRequests().size(), 3u);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST(VisorListado, AnchoDeColumna) {
    ui::RecordingSink sink;  // no messages loaded: the captions' look-ups complain
    ui::ScopedSink scoped(sink);
    clsVisor v;
    F_PANTALLA_VISOR w(&v);
    // A column for an amount is wider than its field: 11 characters become 15. The name is
    // compared with its case, so "importe," keeps 11, as does any width whose name is not an
    // amount, like the 4 of NUMERO.
    EXPECT_EQ(w.lngLongitudCampo(u"IMPORTE,"_s, 11), 15);
    EXPECT_EQ(w.lngLongitudCampo(u"importe,"_s, 11), 11);
    EXPECT_EQ(w.lngLongitudCampo(u"NUMERO,"_s, 4), 4);
}

// The counts of the record window and of the loading progress ("1.234 /
// 20.000 Bytes.") in the system's notation, on a machine that groups
// thousands with a comma.
TEST(VisorNotacion, CuentasConElPuntoDeMiles) {
    platform::ScopedRegional regional(u'.', u',');
    // Groups of three are counted from the right: 999 needs no separator and 1000 is the first
    // that does. The minus sign is not counted as a digit, so -1234 gives "-1.234".
    const std::pair<qint64, const char*> casos[] = {{0, "0"},          {999, "999"},         {1000, "1.000"},
                                                    {20000, "20.000"}, {1234567, "1.234.567"}, {-1234, "-1.234"}};
    for (const auto& [valor, texto] : casos) EXPECT_EQ(viewer::strAgrupado(valor), QString::fromLatin1(texto)) << valor;
}

// Takes the progress window through its life in order: set its range, show it, advance, cancel and
// unload.
TEST(Avance, BarraYCancelar) {
    filing::F_AVANCE a;
    a.Incrementar(10, u"antes"_s);  // not loaded: ignored
    a.setStrTitulo(u"Título"_s);
    a.lngMinimo = 1;
    a.lngMaximo = 20;
    a.booHabilitarCancelar = true;
    a.Mostrar();
    EXPECT_EQ(a.lblTitulo->text(), u"Título"_s);
    // The bar starts at its minimum, so the first step of 15 takes it from 1 to 16.
    EXPECT_EQ(a.Pgb->value(), 1);
    a.Incrementar(15, u"uno"_s);
    EXPECT_EQ(a.Pgb->value(), 16);
    // 16 + 15 = 31 goes past the end and stops at 20. kSinMensaje advances the bar and leaves the
    // earlier text in place.
    a.Incrementar(15, filing::F_AVANCE::kSinMensaje);
    EXPECT_EQ(a.Pgb->value(), 20);
    EXPECT_EQ(a.lblMensaje->text(), u"uno"_s);
    // With this on, passing the end starts the bar again: from 20, a step of 3 gives 1 + 3 = 4 and
    // not a stop at 20.
    a.booAutoReverse = true;
    a.Incrementar(3, u"dos"_s);
    EXPECT_EQ(a.Pgb->value(), 4);
    // Cancel only records the click; the window stays open, and it is for the running work to look
    // at the flag and stop.
    a.cmdCancelar->click();
    EXPECT_TRUE(a.booCancelarPulsado);
    EXPECT_TRUE(a.isVisible());
    // From 4 to 20 there are 16 left, not a multiple of 5, and the bar must still end at exactly
    // 20 before the window hides.
    a.lngIncremento = 5;
    a.Descargar(true);
    EXPECT_EQ(a.Pgb->value(), 20);
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(a.cmdCancelar->isEnabled());
}

TEST_F(Visor, LineaSinFinNoSeCargaEntera) {
    // Two records, then 8 MiB without a line end: no record is that long.
    ASSERT_TRUE(visor.booInicializar());
    const QString fichero = dir.filePath(u"largo.DAT"_s);
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::toCp1252(r.declarante1()) + "\r\n" + platform::toCp1252(r.perceptor2()) + "\r\n");
        // 1 << 20 bytes is 1 MiB, written eight times with no line end between the blocks.
        const QByteArray bloque(1 << 20, 'X');
        for (int i = 0; i < 8; ++i) f.write(bloque);
    }
    sink.clear();
    auto v = Abrir(fichero);
    // The records before it stay; the load stops with its reason.
    EXPECT_EQ(Arbol(*v), (QStringList{u"K_1<|Declaración del retenedor: B12345674"_s,
                                      u"K_2<K_1|Perceptor: 12345678Z"_s}));
    // One box only, and with the cause: the long stretch is neither skipped as a line that is not
    // a record nor reported as a damaged file.
    EXPECT_EQ(
        sink.summary().join(u'\n'),
        u"Cargar Arbol|El fichero tiene una línea demasiado larga para ser un registro; no se sigue leyendo."_s);
    EXPECT_FALSE(v->booCargandoAhora());
}

TEST_F(Visor, ArchivoQueSeExpandeDemasiadoDiceSuCausa) {
    // Gives the test its own ZNV.INI, where the limits on unpacking are read from.
    testsupport::TempConfig config;
    ASSERT_TRUE(visor.booInicializar());
    // 4 MiB of zeros pack into a few kilobytes: far past 100 bytes written
    // per byte of archive. With a bound of 1 MiB on the content and no bound
    // on the ratio, the same archive is too large.
    const QString q73 = dir.filePath(u"ceros.Q73"_s);
    QProcess zip;
    zip.start(u"python3"_s, {u"-c"_s,
                             u"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED); "
                             u"z.writestr('ENVIO.XML', bytes(4 << 20))"_s,
                             q73});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);
    // ini is the content of ZNV.INI for the case; empty means that the built-in limits apply.
    struct Caso {
        QByteArray ini;
        QString caja;
    };
    const Caso casos[] = {
        {QByteArray(),
         u"Cargar Arbol|El fichero comprimido se expande demasiado: su contenido es desproporcionado "
         u"respecto a su "
         u"tamaño."_s},
        {"[Zip]\r\nTamanoMaximoMB=1\r\nProporcionMaxima=1000000\r\n",
         u"Cargar Arbol|El fichero comprimido es demasiado grande: su contenido supera el tamaño máximo que "
         u"se "
         u"extrae."_s},
    };
    for (const Caso& c : casos) {
        // Rewritten before each window opens, with Truncate so that nothing of the previous case
        // remains. In the second case 4 MiB is over the limit of 1 MB, while the ratio, around a
        // thousand, is far below 1000000, so only the size can be the cause.
        QFile ini(config.file(u"ZNV.INI"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.ini);
        ini.close();
        sink.clear();
        auto v = Abrir(q73);
        EXPECT_TRUE(v->Nodos().isEmpty());
        EXPECT_EQ(sink.summary().join(u'\n'), c.caja);
        // Nothing partly unpacked may be left behind, even while the window is still open.
        EXPECT_FALSE(QFile::exists(dir.filePath(u"ZIP_TEMP/ENVIO.XML"_s)));
    }
}
