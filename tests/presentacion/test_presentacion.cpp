// The filing run over returns made through the data model, with a stand-in
// print module: the data and parameter files it is handed, the selection
// limits, the payee marks and the stamps, which only a clean run leaves.
#include "../model/Entorno.h"
#include "ClsGestorErrores.h"
#include "EntornoQtGTest.h"
#include "SoloLectura.h"
#include "clsGesPresentacion.h"
#include "clsGrupoErrores.h"
#include "filing/ClsPresentacion.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"

#include <QDialog>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

using namespace modeltest;

namespace {

// The print options as a user would leave them.
class Opciones : public filing::clsOpcionesImpresion {
public:
    // FEC holds the same day as the fixed clock in SetUp. Tests overwrite FEC and IMP here to vary
    // the user's answers, and read FIN back after an internet run, because the run writes its
    // proposed file name into this same table.
    QHash<QString, QString> valores{{u"LOC"_s, u"DONOSTIA"_s}, {u"FEC"_s, u"05/03/2012"_s},
                                    {u"IMP"_s, u"PDF:/tmp/x.pdf"_s}, {u"INT"_s, u"1"_s},
                                    {u"ADM"_s, u"2"_s}, {u"PREV"_s, u" "_s}};
    // The answer the simulated user gives: false stands for closing the dialog with Cancel. It is
    // copied at each showing, so a test may change it between runs.
    bool aceptar = true;
    // Lets a test prove that a run stopped before it asked for the options at all.
    int vistas = 0;
    // A key that was never set yields an empty string, not an error, since QHash::value falls back
    // to a default value.
    QString strValorParametro(const QString& k) const override { return valores.value(k); }
    void setStrValorParametro(const QString& k, const QString& v) override { valores[k] = v; }
    // No window opens: the answer is given at once through booAceptarPulsado, so a run never waits
    // for a person.
    void Mostrar() override {
        ++vistas;
        booAceptarPulsado = aceptar;
    }
};

// Each test gets its own program folder with a runnable print module in it, a database holding two
// returns, and counters in place of modal dialogs. The program folder is kept apart from the
// working folder dir that comes with the base fixture, because some tests check which of the two a
// file ends up in.
class Presentacion : public ModeloTest {
protected:
    // The base fixture goes first because the database, the working folder and the message sink
    // used below come from it. The print module must be in place before any run, and the test data
    // comes last, once the folders and the clock are set.
    void SetUp() override {
        ModeloTest::SetUp();
        ASSERT_TRUE(programa.isValid());
        ASSERT_TRUE(QDir().mkpath(programa.filePath(u"MODIMP"_s)));
        // The simulated module is copied under the name and subfolder where the run looks for the
        // print module, so the run's own way of starting it is exercised.
        const QString modulo = programa.filePath(u"MODIMP/KZMQ7311"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(MODIMP_SIMULADO), modulo));
        // The copy has to be executable by its owner, or the run could not start it; permissions
        // are set outright so they don't depend on those of the source file.
        QFile(modulo).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        // This setting is static and outlives the fixture, which is why TearDown clears it again.
        platform::Folders::setProgram(programa.path());
        // Caps the wait at three seconds, so that the case in which the module hangs ends as a
        // failed run without holding up the whole suite.
        gestor.lngEsperaMaximaMs = 3000;
        // Both dialog hooks only count. A real modal dialog would block the test, and the counters
        // tell whether the error tree or the error file was put before the user.
        gestor.objArbolErrores().mostrarModal = [this](QDialog&) { ++arbolesVistos; };
        gestor.mostrarModal = [this](QDialog&) { ++ficherosVistos; };
        ASSERT_TRUE(gestor.booCargarMensajes(*g.goBDLectura->Dtb()));
        // The pointer is shared: the gestor asks through it while the test keeps its own handle to
        // change the answers and to look at what the run stored.
        gestor.frmImpresora = opciones;
        // A fixed clock makes the stamps predictable: every filed return must read 05/03/2012 and
        // 09:07:03. The one-digit day, month, hour, minute and second also show that each part is
        // padded to two digits.
        presentacion.ahora = [] { return QDateTime(QDate(2012, 3, 5), QTime(9, 7, 3)); };
        // Environment variables belong to the process, not to the fixture, so a mode or exit state
        // set by an earlier test would otherwise still steer the module in this one.
        qunsetenv("TDQ_SIM_MODO");
        qunsetenv("TDQ_SIM_ESTADO");
        qunsetenv("TDQ_SIM_ERRORES");
        qunsetenv("TDQ_SIM_INTERNET");
        CrearDatos();
        // Drops whatever was shown while the data was being made, so that the tests count only the
        // messages of their own runs.
        sink.clear();
    }
    // The program path is cleared before the temporary folder behind it disappears with the
    // fixture, so no later test inherits a path to a deleted folder.
    void TearDown() override {
        platform::Folders::setProgram(QString());
        ModeloTest::TearDown();
    }

    // A presenter; withholder A with two payees, withholder B with one.
    void CrearDatos() {
        // Objects are made from the top down, because each Calcular takes the one above it: the
        // withholder needs the presenter, and a payee needs its withholder. Each is calculated
        // before booMEM_BAS saves it.
        const QString idioma = u"C"_s;
        auto pre = objeto(u"PRESENTADOR"_s, {{u"COD_PRESENTADOR"_s, u"PRESENTADOR"_s},
                                              {u"NIF"_s, u"12345678Z"_s},
                                              {u"NOMBRE"_s, u"GARCIA LOPEZ JUAN"_s},
                                              {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                              {u"PROVINCIA_COD"_s, u"20"_s},
                                              {u"TIPO_CONTACTO"_s, u"P"_s},
                                              {u"TEL_CONTACTO"_s, u"943000000"_s}});
        model::clsPresentador(g).Calcular(*pre);
        vb::Collection gp = grupo({{u"PRESENTADOR"_s, pre}});
        ASSERT_TRUE(model::clsPresentador(g).booMEM_BAS(gp, true, idioma, false));
        // Runs on across both withholders instead of starting again, so payees never share a NIF:
        // A gets 30000000 and 30000001, B gets 30000002. Tests pick a given payee by these
        // numbers.
        int n = 0;
        // Pairs each withholder with its number of payees. Two against one lets a test tell the
        // returns apart by their record sequence alone.
        for (const auto& [nif, pagos] : {std::pair{nifA, 2}, std::pair{nifB, 1}}) {
            auto ret = retenedor(nif, u"EMPRESA "_s + nif);
            model::clsRetenedor(g).Calcular(*pre, *ret);
            vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
            ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(gr, true, idioma, false));
            // A summary its user completed (the summary form marks it so).
            auto dec = objeto(u"DEC_Q73"_s, {{u"MAYO"_s, vb::Currency::parse(u"150"_s)}, {u"ACCESO"_s, u"S"_s}});
            model::clsDeclaracion(g).Calcular(*dec, false);
            vb::Collection gd = grupo({{u"DEC_Q73"_s, dec}, {u"RETENEDOR"_s, ret}});
            // The completed mark ACCESO is kept in the RETENEDOR table, where ResumenSinCompletar
            // later turns it to N.
            ASSERT_TRUE(model::clsDeclaracion(g).booMEM_BAS(gd, false, idioma));
            for (int k = 0; k < pagos; ++k, ++n) {
                auto per = perceptor(dni(30000000 + n), u"APELLIDO APELLIDO NOMBRE"_s + QString(QChar(u'A' + n)), "1000");
                model::clsPerceptor(g).Calcular(*per, *ret);
                vb::Collection gpe = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
                ASSERT_TRUE(model::clsPerceptor(g).booMEM_BAS(gpe, true, idioma, false, false));
            }
        }
    }
    // Builds what a user's selection looks like to the run: one row per return, with the NIF and
    // the year as keyed items, in the order the NIFs are given. That order matters, since the data
    // file follows it.
    vb::Collection seleccion(std::initializer_list<QString> nifs) {
        vb::Collection s;
        for (const QString& nif : nifs) {
            auto fila = vb::Collection::create();
            fila->Add(nif, u"NIF"_s);
            // The year is read from the stored return, so the row always matches the database. For
            // a NIF that isn't stored, value(0) gives an empty text.
            fila->Add(columna(u"SELECT EJERCICIO FROM RETENEDOR WHERE NIF = ?"_s, {vb::Variant(nif)}).value(0),
                      u"EJERCICIO"_s);
            s.Add(vb::Variant(fila));
        }
        return s;
    }
    // An error file as the print module writes it, from (code, type) entries.
    QString ficheroErrores(std::initializer_list<std::pair<const char*, const char*>> entradas) {
        // The counter gives every template its own name, so a second template in one test doesn't
        // overwrite or extend the first.
        const QString ruta = dir.filePath(u"plantilla-%1.txt"_s.arg(++plantillas));
        // The file is written with the program's own error file class, so its layout can't drift
        // from the one the run reads back.
        printsupport::ClsGestorErrores e;
        e.strFicheroErrores(ruta);
        EXPECT_TRUE(e.booInicializar(*g.goBDLectura->Dtb(), u"MI_FORMATO_LOG"_s));
        EXPECT_TRUE(e.booAbrirFicErrores());
        for (const auto& [codigo, tipo] : entradas)
            EXPECT_TRUE(e.booActualizarFicheroErrores(1, QString::fromLatin1(codigo), QString::fromLatin1(tipo),
                                                      u"texto"_s, u"R"_s));
        // Closed before the path is handed on, since the module that gets the file opens it on its
        // own.
        e.booCerrarFicErrores();
        return ruta;
    }
    // Reads an exchange file from the program folder. Decoding as Latin-1 gives one character per
    // byte, so line sizes and offsets in the tests are byte counts. The empty piece after the last
    // CR LF is dropped.
    QStringList lineas(const QString& nombre) {
        return QString::fromLatin1(testsupport::readAll(programa.filePath(nombre))).split(u"\r\n"_s, Qt::SkipEmptyParts);
    }
    // One text per return, with NULL shown as nothing. A stamped return reads
    // A13585625|05/03/2012|09:07:03|P. An unstamped one ends in |||- as CrearDatos leaves it, or
    // in ||| once a test has set the three columns to NULL.
    QStringList sellos() {
        return columna(u"SELECT NIF || '|' || IFNULL(FECHA,'') || '|' || IFNULL(HORA,'') || '|' || IFNULL(DESTINO,'') "
                       u"FROM RETENEDOR ORDER BY NIF"_s);
    }

    // A sorts before B, so the lists ordered by NIF have this return first, the same order in
    // which most selections name them.
    const QString nifA = u"A13585625"_s;
    const QString nifB = u"B12345674"_s;
    QTemporaryDir programa;
    std::shared_ptr<Opciones> opciones = std::make_shared<Opciones>();
    filing::clsGesPresentacion gestor;
    model::ClsPresentacion presentacion{g};
    // The fixture is new for each test, so these start at zero; a test that loops over cases has
    // to reset the ones it compares exactly.
    int arbolesVistos = 0;
    int ficherosVistos = 0;
    int plantillas = 0;
};

// Each case spoils one thing about an otherwise good run. The result, the refresh flag and the
// stamps must agree every time: either all three report a filing or none does.
TEST_F(Presentacion, SelloSoloTrasUnaEjecucionLimpia) {
    // The first fields shape the error file the module will deliver; modo and estado tell the
    // module how to behave and which exit state to return.
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, const char*>> entradas;
        const char* modo;
        const char* estado;
        int cortar;  // bytes taken off the end of the error file
        bool sellado;
    };
    // A run counts as clean when the error file ends with its 098 entry in full, holds no GRV
    // entry, and the module ends by itself with state 0. The 30 bytes cut off leave the last entry
    // incomplete, which must count the same as having none.
    const std::vector<Caso> casos = {
        {"correcta", {{"094", "MEN"}, {"098", "MEN"}}, "", "0", 0, true},
        {"grave", {{"094", "MEN"}, {"810", "GRV"}, {"098", "MEN"}}, "", "0", 0, false},
        {"sin linea final", {{"094", "MEN"}}, "", "0", 0, false},
        {"truncado", {{"094", "MEN"}, {"098", "MEN"}}, "", "0", 30, false},
        {"estado 1", {{"094", "MEN"}, {"098", "MEN"}}, "", "1", 0, false},
        {"se cae", {{"094", "MEN"}, {"098", "MEN"}}, "abortar", "0", 0, false},
        {"se cuelga", {{"094", "MEN"}, {"098", "MEN"}}, "colgar", "0", 0, false},
    };
    for (const auto& c : casos) {
        // The first case stamps both returns, and those stamps would make the later failing cases
        // look filed. Setting DESTINO to NULL also removes its initial dash, hence the bare |||
        // expected below.
        g.goBDEscritura->Dtb()->execute(u"UPDATE RETENEDOR SET FECHA = NULL, HORA = NULL, DESTINO = NULL"_s);
        sink.clear();
        ficherosVistos = 0;
        const QString plantilla = dir.filePath(u"plantilla-%1.txt"_s.arg(++plantillas));
        {
            printsupport::ClsGestorErrores e;
            e.strFicheroErrores(plantilla);
            ASSERT_TRUE(e.booInicializar(*g.goBDLectura->Dtb(), u"MI_FORMATO_LOG"_s));
            ASSERT_TRUE(e.booAbrirFicErrores());
            for (const auto& [codigo, tipo] : c.entradas)
                ASSERT_TRUE(e.booActualizarFicheroErrores(1, QString::fromLatin1(codigo), QString::fromLatin1(tipo),
                                                          u"texto"_s, u"R"_s));
            e.booCerrarFicErrores();
        }
        // The file is written whole first and then shortened, as if the module had stopped in the
        // middle of its last line.
        if (c.cortar) {
            QByteArray b = testsupport::readAll(plantilla);
            b.chop(c.cortar);
            QFile f(plantilla);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(b);
        }
        // The module runs as a program of its own and inherits these variables, which is the only
        // channel by which the test steers it. They are set again for every case, so nothing
        // carries over from the one before.
        qputenv("TDQ_SIM_ERRORES", plantilla.toLocal8Bit());
        qputenv("TDQ_SIM_MODO", c.modo);
        qputenv("TDQ_SIM_ESTADO", c.estado);
        // Passed by reference and set by the run. It starts as false, so a true value can only
        // come from this run.
        bool refresco = false;
        const bool r = presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor);
        EXPECT_EQ(r, c.sellado) << c.nombre << cajas().join(u'\n').toStdString();
        EXPECT_EQ(refresco, c.sellado) << c.nombre;
        // The error tree belongs to validation errors, found before printing. The data here is
        // valid, so a failure of the module must not bring it up.
        EXPECT_EQ(arbolesVistos, 0) << c.nombre;
        if (c.sellado) {
            EXPECT_EQ(sellos(), (QStringList{nifA + u"|05/03/2012|09:07:03|P"_s, nifB + u"|05/03/2012|09:07:03|P"_s}));
            EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
        } else {
            EXPECT_EQ(sellos(), (QStringList{nifA + u"|||"_s, nifB + u"|||"_s})) << c.nombre;
            // Some failures are told in a message box and others by showing the error file, so
            // either one is accepted, but not silence.
            EXPECT_TRUE(cajas().size() + ficherosVistos > 0) << c.nombre << ": the user is told";
        }
        // The exchange files are left in the program folder whatever the outcome, including after
        // a crash or a hang.
        for (const char* f : {"ZNVDAT.TXT", "ZNVERR.TXT", "ZNVPAR.TXT", "ZNVMAR.TXT"})
            EXPECT_TRUE(QFile::exists(programa.filePath(QString::fromLatin1(f)))) << c.nombre << f;
    }
}

TEST_F(Presentacion, FicherosDeDatosYParametros) {
    qputenv("TDQ_SIM_ERRORES", ficheroErrores({{"094", "MEN"}, {"098", "MEN"}}).toLocal8Bit());
    bool refresco = false;
    const bool hecho = presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor);
    // Should the run fail here, the likely cause is in the error tree, so each group's errors are
    // printed before the assertion below ends the test. Collections count from 1, unlike the Qt
    // lists.
    if (!hecho) {
        const auto& grupos = *gestor.objArbolErrores().colErrores;
        for (int i = 1; i <= grupos.Count(); ++i) {
            auto gr = filing::grupoDe(grupos.Item(i));
            for (int e = 1; e <= gr->colErrores->Count(); ++e)
                ADD_FAILURE() << gr->strDescripcion.toStdString() << ": " << gr->colErrores->Sub(e)->Text(1).toStdString()
                              << " / " << gr->colErrores->Sub(e)->Text(2).toStdString();
        }
    }
    ASSERT_TRUE(hecho) << cajas().join(u'\n').toStdString();
    const QStringList datos = lineas(u"ZNVDAT.TXT"_s);
    QString tipos;
    // Record length by type, the type being the first character of the line. A type not listed
    // looks up as 0, so an unexpected record fails the size check too.
    const QHash<QChar, int> longitud{{u'0', 500}, {u'6', 400}, {u'1', 500}, {u'8', 798}, {u'2', 500}};
    for (const QString& l : datos) {
        tipos += l.at(0);
        EXPECT_EQ(l.size(), longitud.value(l.at(0))) << l.left(10).toStdString();
    }
    // Read by line index: 0 and 1 are the presenter's records, 2 to 5 are A's return (1, 8, and a
    // 2 for each of its two payees), and 6 to 8 are B's (1, 8, 2). The fixed indexes used in the
    // following checks come from this layout.
    EXPECT_EQ(tipos, u"061822182"_s);
    EXPECT_TRUE(datos[2].contains(nifA) && datos[6].contains(nifB)) << "returns in selection order";
    // Each payee's record carries its own withholder, the second one's too.
    for (const auto& [linea, nif] : {std::pair{3, nifA}, std::pair{4, nifA}, std::pair{8, nifB}})
        EXPECT_EQ(datos[linea].mid(8, 9), nif) << linea;
    // The presenter's record carries the totals of the whole selection.
    EXPECT_TRUE(datos[0].contains(u"000000002000000003"_s) || datos[0].contains(u"000000003"_s))
        << datos[0].toStdString();

    // Only the names before the first equals sign are kept, in file order, and lines without one
    // are passed over. The comparison therefore fixes both the set of parameters and their order.
    QStringList claves;
    for (const QString& l : lineas(u"ZNVPAR.TXT"_s))
        if (l.contains(u'=')) claves << l.section(u'=', 0, 0);
    EXPECT_EQ(claves, (QStringList{u"FICHERODATOS"_s, u"FICHEROERRORES"_s, u"FICHEROINTERNET"_s,
                                   u"COPIASINTERESADO"_s, u"COPIASADMINISTRACION"_s, u"IMPRESORA"_s, u"ZNV"_s,
                                   u"IDIOMA"_s, u"PREVISUALIZAR"_s, u"UNIDAD"_s, u"TIPO_ORIGEN"_s}));
    // The value comes from the ADM option, which Opciones sets to 2.
    EXPECT_TRUE(lineas(u"ZNVPAR.TXT"_s).contains(u"COPIASADMINISTRACION=2"_s));

    // One return: no presenter records.
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"P"_s, refresco, &gestor));
    QString uno;
    for (const QString& l : lineas(u"ZNVDAT.TXT"_s)) uno += l.at(0);
    // B alone gives 1, 8 and one 2. It also shows that a run starts its data file afresh, as
    // nothing of the nine earlier records remains.
    EXPECT_EQ(uno, u"182"_s);
}

// Every date text the print-options dialog accepts is the same date of
// signature in the filing records.
TEST_F(Presentacion, FechasQueElDialogoAcepta) {
    qputenv("TDQ_SIM_ERRORES", ficheroErrores({{"094", "MEN"}, {"098", "MEN"}}).toLocal8Bit());
    // The place and date of signature in the summary record (type 8).
    auto firma = [&](const QString& fecha) {
        // Only the date text changes between calls, so any difference in the returned piece is due
        // to how that text was read.
        opciones->valores[u"FEC"_s] = fecha;
        bool refresco = false;
        const bool hecho = presentacion.booRealizarPresentacion(seleccion({nifB}), u"P"_s, refresco, &gestor);
        EXPECT_TRUE(hecho) << fecha.toStdString() << ": " << cajas().join(u'\n').toStdString();
        for (const QString& l : lineas(u"ZNVDAT.TXT"_s))
            if (l.startsWith(u'8')) return l.mid(392, 46);
        // Reached when the data file has no type 8 record; the empty text then fails the
        // comparison with the expected signature.
        return QString();
    };
    // The 46 characters are four fields side by side: 30 for the place, 2 for the day, 10 for the
    // month in words and 4 for the year. The other date forms are compared with this whole piece.
    const QString esperada = firma(u"05/03/2012"_s);
    EXPECT_EQ(esperada.left(30).trimmed(), u"DONOSTIA"_s);
    // The day is expected without a leading zero: 05 in the option becomes 5 in the record.
    EXPECT_EQ(esperada.mid(30, 2).trimmed(), u"5"_s);
    EXPECT_EQ(esperada.mid(32, 10).trimmed().toUpper(), u"MARZO"_s);
    EXPECT_EQ(esperada.mid(42, 4), u"2012"_s);
    // Covers missing zeros, the three separators, a two-digit year, no separators at all, and
    // blanks around the text.
    for (const char* fecha : {"5/3/2012", "05-03-2012", "05.03.2012", "05/03/12", "05032012", " 05/03/2012 "})
        EXPECT_EQ(firma(QString::fromLatin1(fecha)), esperada) << fecha;
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// A run that printed a declaration without its barcode page ends well: the
// returns are stamped, and the user is shown each such warning whole, as the
// print module wrote it in the run's language; other warnings are not shown.
TEST_F(Presentacion, AvisoDeDeclaracionSinHojaDeBarras) {
    // Long enough to be split over two lines in the error file, and with accented letters, so that
    // both the joining of the pieces and the character set are tested.
    const QString largo =
        u"No se ha podido generar la hoja de códigos de barras de la declaración porque sus datos son demasiado "
        u"grandes para una sola hoja de símbolos; la declaración se imprime sin ella: NIF: B12345674 EMPRESA "
        u"B12345674"_s;
    const QString corto = u"Ezin izan da aitorpenaren barra-kodeen orria sortu: NIF: A13585625"_s;
    const QString plantilla = dir.filePath(u"plantilla-barras.txt"_s);
    {
        printsupport::ClsGestorErrores e;
        e.strFicheroErrores(plantilla);
        ASSERT_TRUE(e.booInicializar(*g.goBDLectura->Dtb(), u"MI_FORMATO_LOG"_s));
        ASSERT_TRUE(e.booAbrirFicErrores());
        // The 940 entry has the same type, AVI, as the two 1029 entries but must not be shown,
        // which proves that the code is what selects a warning, not its type. The leading number
        // is the entry's record number, 0 for the start and then one for each return.
        const std::vector<std::tuple<qint32, const char*, const char*, QString>> entradas = {
            {0, "094", "MEN", u"Inicio"_s},
            {1, "1029", "AVI", largo},
            {1, "940", "AVI", u"Otro aviso de la declaración"_s},
            {2, "1029", "AVI", corto},
            {2, "098", "MEN", u"Proceso terminado correctamente."_s}};
        for (const auto& [n, codigo, tipo, texto] : entradas)
            ASSERT_TRUE(e.booActualizarFicheroErrores(n, QString::fromLatin1(codigo), QString::fromLatin1(tipo),
                                                      texto, u"R"_s));
        e.booCerrarFicErrores();
    }
    ASSERT_GT(largo.size(), 150) << "the text continues on a second line";
    qputenv("TDQ_SIM_ERRORES", plantilla.toLocal8Bit());
    bool refresco = false;
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    EXPECT_EQ(sellos(), (QStringList{nifA + u"|05/03/2012|09:07:03|P"_s, nifB + u"|05/03/2012|09:07:03|P"_s}));
    // Two warnings make one box, not two. Their texts are joined with a blank line between them,
    // in the order of the error file.
    ASSERT_EQ(sink.count(), 1) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(sink.last().text, largo + u"\n\n"_s + corto);
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
    EXPECT_EQ(sink.last().buttons, ui::Buttons::Ok);
    EXPECT_EQ(sink.last().shownTitle(), u"Valdriako Zenvora"_s);
}

TEST_F(Presentacion, FicheroInternet) {
    qputenv("TDQ_SIM_ERRORES", ficheroErrores({{"094", "MEN"}, {"098", "MEN"}}).toLocal8Bit());
    g.goBDEscritura->Dtb()->execute(u"UPDATE RETENEDOR SET FECHA = NULL, HORA = NULL, DESTINO = NULL"_s);
    bool refresco = false;
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"I"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    // With several returns the name carries a general number, E000001, and no NIF. With one return
    // it carries the first eight characters of the NIF, so B12345674 gives B1234567.
    const QString esperado = programa.filePath(u"Pordalia/2011A00cE000001.Q73"_s);
    EXPECT_EQ(opciones->valores.value(u"FIN"_s), esperado) << "the proposed name";
    const QStringList par = lineas(u"ZNVPAR.TXT"_s);
    EXPECT_TRUE(par.contains(u"FICHEROINTERNET="_s + esperado)) << par.join(u'|').toStdString();
    // The options still ask for 1 and 2 copies, but an internet filing prints no copies of the
    // form, so the run writes 0 for both.
    EXPECT_TRUE(par.contains(u"COPIASINTERESADO=0"_s) && par.contains(u"COPIASADMINISTRACION=0"_s));
    EXPECT_EQ(sellos(), (QStringList{nifA + u"|05/03/2012|09:07:03|I"_s, nifB + u"|05/03/2012|09:07:03|I"_s}));
    // One return: the name carries the withholder's NIF.
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"I"_s, refresco, &gestor));
    EXPECT_EQ(opciones->valores.value(u"FIN"_s), programa.filePath(u"Pordalia/2011A00iB1234567.Q73"_s));
}

// Installed for all users, the program folder is not this user's to write:
// a paper filing goes by without a word of the internet file, and an
// internet filing writes its file into "Pordalia" of the working folder,
// beside the exchange files, and tells the user where it is.
TEST_F(Presentacion, CarpetaDelProgramaDeSoloLectura) {
    qputenv("TDQ_SIM_ERRORES", ficheroErrores({{"094", "MEN"}, {"098", "MEN"}}).toLocal8Bit());
    qputenv("TDQ_SIM_INTERNET", "<IMPRESOS></IMPRESOS>");
    // Held until the end of the test, so every run below meets the same read-only folder.
    testsupport::SoloLectura soloLectura(programa.path());
    ASSERT_TRUE(soloLectura.ok());
    bool refresco = false;
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(sellos(), (QStringList{nifA + u"|05/03/2012|09:07:03|P"_s, nifB + u"|05/03/2012|09:07:03|P"_s}));

    // dir is the working folder, where the run has to fall back to when the program folder can't
    // be written.
    const QString internet = dir.filePath(u"Pordalia/2011A00iB1234567.Q73"_s);
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"I"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(opciones->valores.value(u"FIN"_s), internet) << "the proposed name";
    // The module writes the text of TDQ_SIM_INTERNET to the path it is given, so finding it here
    // proves that the path in the parameter file was really used.
    EXPECT_EQ(testsupport::readAll(internet), QByteArray("<IMPRESOS></IMPRESOS>"));
    // lineas() reads from the program folder, but in this test the exchange files are in the
    // working folder, so the file is read directly.
    const QStringList par = QString::fromLatin1(testsupport::readAll(dir.filePath(u"ZNVPAR.TXT"_s)))
                                .split(u"\r\n"_s, Qt::SkipEmptyParts);
    EXPECT_TRUE(par.contains(u"FICHEROINTERNET="_s + internet)) << par.join(u'|').toStdString();
    // A still has the P of the first run, while B, filed a second time, has its stamp replaced by
    // I. A run touches only the returns in its selection.
    EXPECT_EQ(sellos(), (QStringList{nifA + u"|05/03/2012|09:07:03|P"_s, nifB + u"|05/03/2012|09:07:03|I"_s}));
    ASSERT_FALSE(sink.outputs().empty());
    EXPECT_EQ(sink.outputs().back().paths, QStringList{internet});
    EXPECT_TRUE(sink.outputs().back().text.contains(u"Fichero para presentar por Internet:\n"_s + internet));
    EXPECT_FALSE(QFileInfo::exists(programa.filePath(u"Pordalia"_s)));

    // Where not even that folder can be made, a paper filing still goes by
    // without a word of it; an internet filing stops, naming the folder.
    ASSERT_TRUE(QDir(dir.filePath(u"Pordalia"_s)).removeRecursively());
    {
        // An ordinary file now takes the folder's name, which makes creating the folder impossible
        // even though dir itself can be written.
        QFile ocupa(dir.filePath(u"Pordalia"_s));
        ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    }
    sink.clear();
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifA}), u"P"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
    EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifA}), u"I"_s, refresco, &gestor));
    // The failure names the folder in the working folder, the last place tried, not the one in the
    // program folder.
    EXPECT_EQ(cajas(), QStringList{u"Realizar Presentacion|Error del disco al leer o grabar «"_s +
                                   dir.filePath(u"Pordalia"_s) + u"»."_s});
}

// After a run that filed, the user is told where its outputs are: the
// internet file and the information sheet's PDF file, or the printed PDF
// file and the folder of the disk copy; a failed run tells nothing of the kind.
TEST_F(Presentacion, AvisoDeDondeQuedaLaSalida) {
    // Each successful run adds one entry to sink.outputs(), so the sizes 1, 2 and 3 below follow
    // the three runs, and the failed run at the end must leave the count at 3.
    qputenv("TDQ_SIM_ERRORES", ficheroErrores({{"094", "MEN"}, {"098", "MEN"}}).toLocal8Bit());
    qputenv("TDQ_SIM_INTERNET", "<IMPRESOS></IMPRESOS>");
    const QString hoja = dir.filePath(u"hoja.pdf"_s);
    // The temporary QFile closes at once and leaves an empty file. That is enough, as the notice
    // only has to name the path, not read it.
    QFile(hoja).open(QIODevice::WriteOnly);  // what the print module wrote on the "PDF file" printer
    opciones->valores[u"IMP"_s] = u"PDF:"_s + hoja;
    bool refresco = false;
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"I"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    const QString internet = programa.filePath(u"Pordalia/2011A00iB1234567.Q73"_s);
    ASSERT_EQ(sink.outputs().size(), 1u);
    // Titled as the run's other notices to the user, never by the program's file.
    EXPECT_EQ(sink.outputs().back().title, u"Valdriako Zenvora"_s);
    // The internet file comes first and the sheet second, in the paths as well as in the text.
    EXPECT_EQ(sink.outputs().back().paths, (QStringList{internet, hoja}));
    EXPECT_EQ(sink.outputs().back().text, u"La presentación ha terminado.\n\nFichero para presentar por Internet:\n"_s +
                                              internet + u"\n\nHoja informativa, en el fichero PDF:\n"_s + hoja);
    // The name given to the print job: the internet file's name without its extension for a sheet,
    // the model, year and number of returns for a paper run.
    EXPECT_EQ(opciones->strDocumento, u"2011A00iB1234567 hoja informativa"_s);

    const QString impreso = dir.filePath(u"modelo.pdf"_s);
    QFile(impreso).open(QIODevice::WriteOnly);
    opciones->valores[u"IMP"_s] = u"PDF:"_s + impreso;
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    ASSERT_EQ(sink.outputs().size(), 2u);
    // A paper run has no internet file to name. Its second path is the folder of the disk copy,
    // not a single file.
    EXPECT_EQ(sink.outputs().back().paths, (QStringList{impreso, programa.filePath(u"Soporte"_s)}));
    EXPECT_EQ(opciones->strDocumento, u"Modelo Q73 2011 2 declaraciones"_s);
    // In Basque, every line of it.
    presentacion.strIdioma = u"E"_s;
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    // Put back to Spanish, so that only the run just made is in Basque.
    presentacion.strIdioma = u"C"_s;
    ASSERT_EQ(sink.outputs().size(), 3u);
    EXPECT_EQ(sink.outputs().back().text, u"Aurkezpena amaitu da.\n\nPDF fitxategian inprimatua:\n"_s + impreso +
                                              u"\n\nDiskoko kopia, karpeta honetan:\n"_s +
                                              programa.filePath(u"Soporte"_s));

    qputenv("TDQ_SIM_ESTADO", "1");
    EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"P"_s, refresco, &gestor));
    EXPECT_EQ(sink.outputs().size(), 3u);
}

// A module that fails while writing the internet file leaves no cut-off
// file behind for the user to send; a file that was there before the run is
// not the run's to remove. Nothing is stamped either way.
TEST_F(Presentacion, FicheroInternetDeUnaEjecucionFallida) {
    qputenv("TDQ_SIM_ERRORES", ficheroErrores({{"094", "MEN"}, {"098", "MEN"}}).toLocal8Bit());
    // Deliberately cut off in the middle of a tag, as a module stopped while writing would leave
    // it.
    qputenv("TDQ_SIM_INTERNET", "<ENVIO><DAT");
    struct Caso {
        const char* nombre;
        const char* modo;
        const char* estado;
        // True when a file of the same name is there before the run starts. It is also the
        // expected answer to whether the file is there afterwards.
        bool previo;
    };
    for (const Caso& c : {Caso{"se cae", "abortar", "0", false}, Caso{"estado 3", "", "3", false},
                          Caso{"se cae con fichero previo", "abortar", "0", true}}) {
        g.goBDEscritura->Dtb()->execute(u"UPDATE RETENEDOR SET FECHA = NULL, HORA = NULL, DESTINO = NULL"_s);
        const QString fichero = programa.filePath(u"Pordalia/2011A00iB1234567.Q73"_s);
        // Each case starts without the file, whatever the previous one left; the case with an
        // earlier file then makes its own.
        QFile::remove(fichero);
        if (c.previo) {
            ASSERT_TRUE(QDir().mkpath(programa.filePath(u"Pordalia"_s)));
            QFile f(fichero);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        qputenv("TDQ_SIM_MODO", c.modo);
        qputenv("TDQ_SIM_ESTADO", c.estado);
        bool refresco = false;
        EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"I"_s, refresco, &gestor)) << c.nombre;
        // The name is proposed before the module starts, so it is stored in the options even when
        // the run fails later.
        EXPECT_EQ(opciones->valores.value(u"FIN"_s), fichero) << c.nombre;
        EXPECT_EQ(QFile::exists(fichero), c.previo) << c.nombre;
        EXPECT_EQ(sellos(), (QStringList{nifA + u"|||"_s, nifB + u"|||"_s})) << c.nombre;
        EXPECT_FALSE(cajas().isEmpty()) << c.nombre << ": the user is told";
        // Without this, a box left from one case would satisfy the check of the next that the user
        // is told.
        sink.clear();
    }
}

// Without a presenter nothing is filed: the box, the presenter screen in the
// run's language, no print options asked, no file made or moved.
TEST_F(Presentacion, SinPresentadorNoSeCreaNingunFichero) {
    g.goBDEscritura->Dtb()->execute(u"DELETE FROM PRESENTADOR"_s);
    QString pantalla;
    // Takes the place of the presenter screen and notes the language it is opened in. If it stays
    // empty, the screen was never asked for.
    presentacion.mostrarDatosPresentador = [&](const QString& idioma) { pantalla = idioma; };
    presentacion.strIdioma = u"E"_s;
    bool refresco = false;
    EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifA}), u"P"_s, refresco, &gestor));
    EXPECT_EQ(cajas(), QStringList{u"Valdriako Zenvora|Aitorpenak aurkeztu aurretik aurkezlearen datuak sartu behar "
                                   "dituzu."_s});
    EXPECT_EQ(pantalla, u"E"_s);
    EXPECT_EQ(opciones->vistas, 0);
    EXPECT_FALSE(refresco);
    // The check for a presenter comes before the exchange files are made. Compare
    // CancelarOpcionesDejaCuatroFicherosVacios, where the run gets further and leaves the four
    // files empty.
    for (const char* f : {"ZNVDAT.TXT", "ZNVERR.TXT", "ZNVPAR.TXT", "ZNVMAR.TXT"})
        EXPECT_FALSE(QFileInfo::exists(programa.filePath(QString::fromLatin1(f)))) << f;
}

// A summary never completed (ACCESO "N") is an error of its withholder's
// group; its own checks are skipped, its payees still validated.
TEST_F(Presentacion, ResumenSinCompletar) {
    g.goBDEscritura->Dtb()->execute(u"UPDATE RETENEDOR SET ACCESO = 'N' WHERE NIF = ?"_s, {vb::Variant(nifB)});
    // An unknown key puts the payee in error as well, so its mark shows that the payees are still
    // checked after the summary has been rejected.
    g.goBDEscritura->Dtb()->execute(u"UPDATE PERCEPTOR SET CLAVE_PER = 'Z' WHERE NIF_RET = ?"_s,
                                    {vb::Variant(nifB)});
    bool refresco = false;
    EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"P"_s, refresco, &gestor));
    EXPECT_EQ(arbolesVistos, 1);
    EXPECT_EQ(sellos(), (QStringList{nifA + u"|||-"_s, nifB + u"|||-"_s}));
    // The mark @ is the one a payee gets for the key Z, the same as in
    // ErroresDeValidacionMarcasYArbol.
    EXPECT_EQ(columna(u"SELECT IFNULL(MARCA,'') FROM PERCEPTOR WHERE NIF_RET = ?"_s, {vb::Variant(nifB)}),
              QStringList{u"@"_s});
    // The withholder's group: the summary's error alone; the payee's group below.
    const auto& grupos = *gestor.objArbolErrores().colErrores;
    const filing::GrupoRef retenedor = filing::grupoDe(grupos.Item(u"K_1"_s));
    ASSERT_TRUE(retenedor);
    // Exactly one error: had the summary's own checks run as well, they could have added more to
    // this group.
    ASSERT_EQ(retenedor->colErrores->Count(), 1);
    EXPECT_EQ(retenedor->colErrores->Sub(1)->Text(1), u"No se ha completado el resumen de la declaración."_s);
    EXPECT_GE(grupos.Count(), 3);
}

// Cancelling is a choice of the user, not an error: the run returns false without any message and
// without the error tree.
TEST_F(Presentacion, CancelarOpcionesDejaCuatroFicherosVacios) {
    opciones->aceptar = false;
    bool refresco = false;
    EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifA}), u"P"_s, refresco, &gestor));
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(arbolesVistos, 0);
    // Exists and size 0 are both needed, because QFileInfo also reports size 0 for a file that is
    // missing.
    for (const char* f : {"ZNVDAT.TXT", "ZNVERR.TXT", "ZNVPAR.TXT", "ZNVMAR.TXT"}) {
        const QFileInfo i(programa.filePath(QString::fromLatin1(f)));
        EXPECT_TRUE(i.exists() && i.size() == 0) << f;
    }
}

// A link planted at an exchange file's name in the folder the run leaves
// them in (a working folder may be shared), pointing at another user's
// file: that exchange file is refused, naming it, and nothing is written
// where the link points; the other exchange files arrive.
TEST_F(Presentacion, UnEnlaceEnLugarDeUnFicheroDeIntercambioSeRechaza) {
    // Plays the other user's file. Its four letters are compared after the run to show that
    // nothing was written through the link.
    const QString ajeno = dir.filePath(u"ajeno.txt"_s);
    {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("suyo");
    }
    const QString enlace = programa.filePath(u"ZNVPAR.TXT"_s);
    ASSERT_TRUE(QFile::link(ajeno, enlace));
    // A folder other users can change: the link may be theirs.
    ASSERT_TRUE(QFile::setPermissions(programa.path(), QFileDevice::Permissions(0x7777)));
    // Cancelling at the options is enough here, since the exchange files are delivered even then.
    // The print module isn't needed, so no error file is set up for it.
    opciones->aceptar = false;
    bool refresco = false;
    EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifA}), u"P"_s, refresco, &gestor));
    EXPECT_EQ(testsupport::readAll(ajeno), QByteArray("suyo"));
    // The link is neither followed nor replaced by a file; it stays as it was found.
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    ASSERT_EQ(sink.count(), 1) << cajas().join(u'\n').toStdString();
    // The box must give both the full path refused and the cause, taken from the same function the
    // program uses, so the test doesn't repeat the wording.
    EXPECT_TRUE(sink.last().text.contains(u"\r\nDestino: "_s + enlace + u"\r\nError: "_s +
                                          platform::strCausa(platform::Causa::Enlace, enlace)))
        << sink.last().text.toStdString();
    for (const char* f : {"ZNVDAT.TXT", "ZNVERR.TXT", "ZNVMAR.TXT"}) {
        const QFileInfo i(programa.filePath(QString::fromLatin1(f)));
        EXPECT_TRUE(i.isFile() && !i.isSymLink()) << f;
    }
}

// Links planted in the exchange folder in the place of its folders of the
// internet files and of the disk copy, pointing at another user's folder:
// an internet filing stops, naming the folder, and writes nothing where it
// points; a paper filing proposes no folder for its disk copy (the print
// module then asks for one).
TEST_F(Presentacion, UnEnlaceEnLugarDeLasCarpetasDeSalidaNoSeSigue) {
    qputenv("TDQ_SIM_ERRORES", ficheroErrores({{"094", "MEN"}, {"098", "MEN"}}).toLocal8Bit());
    qputenv("TDQ_SIM_INTERNET", "<IMPRESOS></IMPRESOS>");
    const QString ajena = dir.filePath(u"ajena"_s);
    ASSERT_TRUE(QDir().mkpath(ajena));
    // Both links lead to the same foreign folder, so one check that it is empty covers both
    // outputs.
    for (const QString& c : {u"Pordalia"_s, u"Soporte"_s}) ASSERT_TRUE(QFile::link(ajena, programa.filePath(c)));
    bool refresco = false;
    EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"I"_s, refresco, &gestor));
    EXPECT_EQ(cajas(), QStringList{u"Realizar Presentacion|No se ha podido crear la carpeta "_s +
                                   programa.filePath(u"Pordalia"_s)});
    // The returns still have the values CrearDatos gave them, so looking for the run's date is
    // enough to rule out a stamp.
    EXPECT_FALSE(sellos().join(u'\n').contains(u"05/03/2012"_s)) << "nothing stamped as filed";
    // Hidden and system entries are included because a plain listing would leave out a dot file or
    // a dangling link.
    EXPECT_TRUE(QDir(ajena).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    sink.clear();
    ASSERT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifA}), u"P"_s, refresco, &gestor))
        << cajas().join(u'\n').toStdString();
    // The line must be exactly the name and the equals sign: the parameter is still written, but
    // with no folder in it.
    EXPECT_TRUE(lineas(u"ZNVPAR.TXT"_s).contains(u"UNIDAD="_s)) << lineas(u"ZNVPAR.TXT"_s).join(u'|').toStdString();
    EXPECT_TRUE(QDir(ajena).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    for (const QString& c : {u"Pordalia"_s, u"Soporte"_s}) EXPECT_TRUE(QFileInfo(programa.filePath(c)).isSymLink());
}

TEST_F(Presentacion, ErroresDeValidacionMarcasYArbol) {
    // A payee of B with a wrong NIF check letter, one with an unknown key.
    g.goBDEscritura->Dtb()->execute(u"INSERT INTO PERSONAS (NIF, NOMBRE, PROVINCIA, PROVINCIA_COD) SELECT '30000002A', NOMBRE, PROVINCIA, "
                                    "PROVINCIA_COD FROM PERSONAS WHERE NIF = '"_s + dni(30000002) + u"'"_s);
    // The person was copied under the wrong NIF first, so the payee keeps a name and a province
    // and differs only in the letter. 30000002 divided by 23 leaves 21, which calls for K, so A is
    // wrong.
    g.goBDEscritura->Dtb()->execute(u"UPDATE PERCEPTOR SET NIF = '30000002A' WHERE NIF = ?"_s, {vb::Variant(dni(30000002))});
    // 30000000 is A's first payee, so each of the two returns has one payee in error, for
    // different reasons.
    g.goBDEscritura->Dtb()->execute(u"UPDATE PERCEPTOR SET CLAVE_PER = 'Z' WHERE NIF = ?"_s, {vb::Variant(dni(30000000))});
    bool refresco = false;
    EXPECT_FALSE(presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor));
    EXPECT_EQ(arbolesVistos, 1);
    EXPECT_FALSE(refresco);
    EXPECT_EQ(sellos(), (QStringList{nifA + u"|||-"_s, nifB + u"|||-"_s})) << "as saved: nothing stamped";
    // In the order of creation: A's first payee has @ for its unknown key, A's second has no mark
    // because it is correct, and B's payee has * for its wrong NIF.
    EXPECT_EQ(columna(u"SELECT IFNULL(MARCA,'') FROM PERCEPTOR ORDER BY COD_PER"_s),
              (QStringList{u"@"_s, QString(), u"*"_s}));
    // size() is 0 for a missing file as well as an empty one, so this holds either way; what
    // matters is that no parameters were written.
    EXPECT_FALSE(QFileInfo(programa.filePath(u"ZNVPAR.TXT"_s)).size() > 0) << "no parameter file";
    const auto& grupos = *gestor.objArbolErrores().colErrores;
    EXPECT_GE(grupos.Count(), 4);
}

// Every payee in error: the run's marks are one save. They are committed
// together, once; a mark the database refuses, or a commit it refuses,
// leaves no mark at all, shows the failure in its box and fails the run
// (no tree: the failure mark stops it before).
TEST_F(Presentacion, MarcasDeLaEjecucionEnUnaSolaGrabacion) {
    struct Caso {
        const char* nombre;
        bool rechazaSegunda;  // the second mark's statement is refused
        bool rechazaCommit;   // the commit is refused
    };
    // The first case shows that the marks are really made; without it, the two failing cases,
    // which expect none, could pass for the wrong reason.
    for (const Caso& caso : {Caso{"todo bien", false, false}, Caso{"segunda marca rechazada", true, false},
                             Caso{"commit rechazado", false, true}}) {
        SCOPED_TRACE(caso.nombre);
        jet::Database& bd = *g.goBDEscritura->Dtb();
        // Has to come before the next statement, which updates MARCA itself and would be refused
        // by the trigger left from the previous case.
        bd.executeScript(u"DROP TRIGGER IF EXISTS RECHAZA_MARCA"_s);
        // With the key Z in every row, all three payees are in error and each must get a mark.
        // Clearing MARCA removes those of the case before.
        bd.execute(u"UPDATE PERCEPTOR SET CLAVE_PER = 'Z', MARCA = NULL"_s);
        // The codes are read in order so that the trigger can refuse the middle row. Marks made in
        // that order leave one already written in the transaction, and it has to be undone.
        const QStringList codigos = columna(u"SELECT COD_PER FROM PERCEPTOR ORDER BY COD_PER"_s);
        ASSERT_EQ(codigos.size(), 3);
        if (caso.rechazaSegunda)
            bd.executeScript(u"CREATE TRIGGER RECHAZA_MARCA BEFORE UPDATE OF MARCA ON PERCEPTOR WHEN NEW.COD_PER = "_s +
                             codigos[1] + u" BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"_s);
        // Passed to the SQLite hook as a plain pointer, since a C callback can't be a lambda with
        // captures.
        struct Grabaciones {
            int commits = 0;
            bool rechazar = false;
        } grabaciones{0, caso.rechazaCommit};
        // Set only after the updates above, because SQLite calls the hook for the commit of any
        // single statement too. Marks saved one by one would count as three commits. Returning a
        // value other than 0 turns the commit into a rollback.
        sqlite3_commit_hook(
            bd.handle(),
            [](void* p) {
                // This g is the counter and hides the fixture's member of the same name.
                auto* g = static_cast<Grabaciones*>(p);
                ++g->commits;
                return g->rechazar ? 1 : 0;
            },
            &grabaciones);
        sink.clear();
        arbolesVistos = 0;
        bool refresco = false;
        const bool hecho = presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor);
        // Taken off straight after the run: the counter lives only for this case, and the hook
        // must not be left with a pointer to it.
        sqlite3_commit_hook(bd.handle(), nullptr, nullptr);
        EXPECT_FALSE(hecho);
        // The hook counts attempts. A refused mark ends the save before any commit is tried,
        // giving 0; a refused commit was tried once, giving 1.
        EXPECT_EQ(grabaciones.commits, caso.rechazaSegunda ? 0 : 1) << "one commit holds every mark";
        // A failed save must also close its transaction, or later writes on this connection would
        // fall into it.
        EXPECT_FALSE(bd.inTransaction());
        const bool falla = caso.rechazaSegunda || caso.rechazaCommit;
        const QStringList marcas = falla ? QStringList{QString(), QString(), QString()}
                                         : QStringList{u"@"_s, u"@"_s, u"@"_s};
        EXPECT_EQ(columna(u"SELECT IFNULL(MARCA,'') FROM PERCEPTOR ORDER BY COD_PER"_s), marcas);
        EXPECT_EQ(arbolesVistos, falla ? 0 : 1);
        if (falla) {
            ASSERT_EQ(cajas().size(), 1) << cajas().join(u'\n').toStdString();
            EXPECT_TRUE(cajas()[0].startsWith(u"Actualizar Marca Error|"_s)) << cajas()[0].toStdString();
            // The text comes from the trigger, so only this case can contain it; it shows that the
            // database's own reason reaches the user.
            if (caso.rechazaSegunda) {
                EXPECT_TRUE(cajas()[0].contains(u"disco lleno"_s)) << cajas()[0].toStdString();
            }
        } else {
            EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
        }
        EXPECT_EQ(sellos(), (QStringList{nifA + u"|||-"_s, nifB + u"|||-"_s})) << "nothing stamped";
    }
}

// The record counts come from a view over the payees. It is replaced by a table of the same name,
// so a count of 50000 can be set with one row instead of 50000 payees.
TEST_F(Presentacion, LimitesDeLaSeleccion) {
    g.goBDEscritura->Dtb()->executeScript(
        u"DROP VIEW CS_LISTA_REG_RET; CREATE TABLE CS_LISTA_REG_RET (NIF TEXT, NUM_TOTAL_REG INTEGER);"_s);
    // The old row goes first, so each NIF has a single count and a later call replaces the earlier
    // one.
    auto registros = [&](const QString& nif, int n) {
        g.goBDEscritura->Dtb()->execute(u"DELETE FROM CS_LISTA_REG_RET WHERE NIF = ?"_s, {vb::Variant(nif)});
        g.goBDEscritura->Dtb()->execute(u"INSERT INTO CS_LISTA_REG_RET VALUES (?, ?)"_s,
                                        {vb::Variant(nif), vb::Variant(qint32(n))});
    };
    // Returns the messages of one validation, and checks each time that the result is true exactly
    // when the list is empty. pantalla is passed on as given, or left unset.
    auto mensajes = [&](const vb::Collection& sel, const QString& tipo, std::optional<bool> pantalla = std::nullopt) {
        vb::Collection errores;
        const bool ok = presentacion.booValidarSeleccion(sel, tipo, errores, pantalla);
        QStringList r;
        for (int i = 1; i <= errores.Count(); ++i) r << errores.Text(i);
        EXPECT_EQ(ok, r.isEmpty());
        return r;
    };
    const QString val7 = model::TDQ73_MAIN::strObtenerTextoMensaje(g, u"VAL"_s, 7, u"C"_s);
    // Expected texts are looked up by their number in the same message table the program uses, so
    // a change of wording there doesn't break the test.
    auto val = [&](int n) { return model::TDQ73_MAIN::strObtenerTextoMensaje(g, u"VAL"_s, n, u"C"_s); };
    EXPECT_EQ(mensajes(vb::Collection(), u"I"_s), QStringList{val7});
    EXPECT_EQ(mensajes(vb::Collection(), u"P"_s), QStringList{val7});
    registros(nifA, 50000);
    EXPECT_TRUE(mensajes(seleccion({nifA}), u"I"_s).isEmpty()) << "50000 records are allowed";
    registros(nifA, 50001);
    // 12 is the message for a single return over its limit. 13, further down, is the one for the
    // whole selection.
    EXPECT_EQ(mensajes(seleccion({nifA}), u"I"_s), QStringList{val(12)});
    EXPECT_TRUE(mensajes(seleccion({nifA}), u"i"_s).isEmpty()) << "lower case is printing";
    // Both returns are well under their own limit, so only the sum counts, plus one. 49000 + 999 +
    // 1 is 50000 and passes; with 1000 for B it is 50001 and gives message 13.
    registros(nifA, 49000);
    registros(nifB, 999);
    EXPECT_TRUE(mensajes(seleccion({nifA, nifB}), u"I"_s).isEmpty()) << "49999 + 1";
    registros(nifB, 1000);
    EXPECT_EQ(mensajes(seleccion({nifA, nifB}), u"I"_s), QStringList{val(13)});
    // The same selection passes once pantalla is true, so the limit on the total isn't applied
    // then.
    EXPECT_TRUE(mensajes(seleccion({nifA, nifB}), u"I"_s, true).isEmpty());
    registros(nifA, 50000);  // the same NIF 101 times counts its records once, plus one
    vb::Collection muchas;
    for (int i = 0; i < 101; ++i) muchas.Add(vb::Variant(seleccion({nifA}).Sub(1)));
    // 101 returns are over the limit of 100, hence message 8. The repeated NIF adds its 50000
    // records once, plus one makes 50001, hence 13. Message 12 is absent because 50000 is allowed
    // for one return.
    EXPECT_EQ(mensajes(muchas, u"I"_s), (QStringList{val(8), val(13)}));
    // Removing one leaves exactly 100 returns, and the lower count set next keeps the total out of
    // play.
    muchas.Remove(1);
    registros(nifA, 10);
    EXPECT_TRUE(mensajes(muchas, u"I"_s).isEmpty()) << "100 returns are allowed";
    EXPECT_TRUE(mensajes(muchas, u"P"_s).isEmpty());
}

// The data file takes a return's records in order, in Windows-1252 with CR
// LF, after what it holds already; the records written leave the collection.
TEST_F(Presentacion, GuardarRegistrosAnadeYVacia) {
    const QString fichero = dir.filePath(u"registros.txt"_s);
    vb::Collection primeros, segundos;
    for (const QString& r : {u"1AÑO"_s, u"2UNO"_s, u"2DOS"_s}) primeros.Add(r);
    // This record has a key, unlike the others, to show that keys make no difference to the
    // writing. The euro sign exists in Windows-1252 but not in Latin-1, so it tells the two apart.
    segundos.Add(u"2€"_s, u"K"_s);
    ASSERT_TRUE(presentacion.booGuardarRegistros(primeros, fichero, false));
    EXPECT_TRUE(primeros.isEmpty());
    // A second call on the same file has to add to it, which is how the returns of one selection
    // follow each other.
    ASSERT_TRUE(presentacion.booGuardarRegistros(segundos, fichero, false));
    EXPECT_TRUE(segundos.isEmpty());
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Ñ is the single byte D1 and the euro sign the single byte 80; UTF-8 would give two and three
    // bytes. The last record ends in CR LF too.
    EXPECT_EQ(f.readAll(), QByteArray("1A\xD1O\r\n2UNO\r\n2DOS\r\n2\x80\r\n"));
}

}  // namespace

// A return entered in Spanish and filed in Basque, and one entered in Basque
// and filed in Spanish: the run validates the stored province names in its
// own language and hands the returns to the print module, without the
// error tree.
TEST_F(Presentacion, ProvinciaGuardadaEnElOtroIdioma) {
    struct Caso {
        const char* nombre;
        // guardado is the language the payee is saved in and presentado the one the run is made
        // in; the two differ in every case.
        QString provincia, guardado, presentado;
    };
    // Álava and Araba are the two names of one province, so the run has to accept either in the
    // other language. The long name checks that length is no obstacle.
    const Caso casos[] = {
        {"castellano presentado en euskera", u"Álava"_s, u"C"_s, u"E"_s},
        {"euskera presentado en castellano", u"Araba"_s, u"E"_s, u"C"_s},
        {"el nombre mas largo", u"Santa Cruz de Tenerife"_s, u"C"_s, u"E"_s},
    };
    qputenv("TDQ_SIM_ERRORES", ficheroErrores({{"094", "MEN"}, {"098", "MEN"}}).toLocal8Bit());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the stamp of the previous case, so the date found at the end can only come from
        // this run.
        g.goBDEscritura->Dtb()->execute(u"UPDATE RETENEDOR SET FECHA = NULL, HORA = NULL, DESTINO = NULL"_s);
        // The withholder is loaded first because the payee is read and saved together with it.
        auto ret = vb::Collection::create();
        ASSERT_TRUE(model::clsRetenedor(g).booBAS_MEM(ret, nifB));
        // B's payee, its province changed and saved by its user.
        const QString nif = dni(30000002);
        const qint32 codPer =
            columna(u"SELECT COD_PER FROM PERCEPTOR WHERE NIF = ?"_s, {vb::Variant(nif)}).value(0).toInt();
        auto per = vb::Collection::create();
        ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(per, ret, nif, u"0"_s, codPer, false));
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"PROVINCIA"_s, c.provincia, *per);
        // The province code doesn't depend on the language: 01 goes with both Álava and Araba, 38
        // with Santa Cruz de Tenerife. Name and code are changed together so that they agree.
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"PROVINCIA_COD"_s,
                                        c.provincia.startsWith(u"Santa") ? u"38"_s : u"01"_s, *per);
        vb::Collection gpe = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
        // The second argument is false for this payee, which is already stored, where CrearDatos
        // passes true for new ones.
        ASSERT_TRUE(model::clsPerceptor(g).booMEM_BAS(gpe, false, c.guardado, false, false));
        // Makes sure the name was stored exactly as entered. Had the save translated it, the run
        // below would prove nothing about the other language.
        ASSERT_EQ(columna(u"SELECT PROVINCIA FROM PERSONAS WHERE NIF = ?"_s, {vb::Variant(nif)}),
                  QStringList{c.provincia});
        presentacion.strIdioma = c.presentado;
        arbolesVistos = 0;
        sink.clear();
        bool refresco = false;
        EXPECT_TRUE(presentacion.booRealizarPresentacion(seleccion({nifB}), u"P"_s, refresco, &gestor))
            << cajas().join(u'\n').toStdString();
        EXPECT_EQ(arbolesVistos, 0);
        // The stamp confirms that the run went all the way through the print module, not merely
        // past the validation.
        EXPECT_EQ(columna(u"SELECT IFNULL(FECHA, '') FROM RETENEDOR WHERE NIF = ?"_s, {vb::Variant(nifB)}),
                  QStringList{u"05/03/2012"_s});
    }
}
