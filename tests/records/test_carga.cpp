// Loading a catalogue from a definition table: formats in order, fields and
// repeated groups, refusals, positions and the catalogue's queries.
#include "Soporte.h"
#include "TestSupport.h"

using namespace records;
using soporte::Fila;

namespace {

// Checks how rows of a definition table become a catalogue of formats, each holding plain fields
// and repeated groups. Most tests write rows with campoTxt() or Fila into a temporary database,
// load them into a processor and look at keys, lengths, positions and the boxes recorded by the
// fixture. Others feed one row straight to ClsCampo or clsTabla, to pin down how a single
// definition is read. A refused field or format only leaves a box and the load still succeeds,
// whereas an incomplete group or one without length makes it fail. The last tests load shipped
// tables and try a table name that the query cannot hold.
class Carga : public soporte::ConCajas {};

Fila campoTxt(const QString& tipo, int orden, const QString& nombre, const QString& longitud = "2") {
    return Fila(tipo, orden, nombre, "TXT", longitud);
}

// Types are trimmed and upper-cased to form the key, but the order comes from the raw text: " a "
// begins with a space, so it precedes "0" and ends up first as "A". The row with an empty type
// yields no format.
TEST_F(Carga, FormatosEnOrdenDeTipo) {
    soporte::Definiciones d({campoTxt("1", 1, "A"), campoTxt("0", 1, "A"), campoTxt("2", 1, "A"),
                             campoTxt("", 1, "X"), campoTxt(" a ", 1, "A")});
    clsProcesadorFicheros p;
    ASSERT_TRUE(soporte::cargar(p, d));
    EXPECT_EQ(p.colFormatos()->Keys(), (QStringList{"A", "0", "1", "2"}));
    EXPECT_EQ(p.strNombreFormato(1), "A");
    EXPECT_EQ(p.strNombreFormato(2), "0");
    // Formats are numbered from 1; a number outside 1 to 4 gives an empty name and no box.
    EXPECT_EQ(p.strNombreFormato(5), "");
    EXPECT_EQ(p.strNombreFormato(0), "");
    EXPECT_EQ(p.lngLongitudCampo("a", "", "A"), 2) << "names are found without regard to case";
    EXPECT_EQ(cajas.count(), 0);
    EXPECT_EQ(p.lngLongitudCampo(" a ", "", "A"), 0) << "the name asked for is not trimmed";
    EXPECT_EQ(vistas(), QStringList{"Longitud Campo|" + vb::Error::standardDescription(5)});
}

// Both "a" and " A" become "A", so the second one met is refused as a duplicate.
TEST_F(Carga, TipoRepetidoTrasNormalizarSeRechazaSinFallarLaCarga) {
    soporte::Definiciones d({campoTxt("a", 1, "A"), campoTxt(" A", 1, "B")});
    clsProcesadorFicheros p;
    EXPECT_TRUE(soporte::cargar(p, d));
    EXPECT_EQ(vistas(), QStringList{"Error del Formato|Ya hay un formato con el mismo código"});
    ASSERT_EQ(p.colFormatos()->Count(), 1);
    // " A" sorts first; the rows of the refused "a" are not read.
    EXPECT_EQ(p.colFormatos()->Item("A").asObjectOf<ClsFormato>()->colCampos()->Keys(), QStringList{"B"});
}

// Two boxes appear, first the failed query's and then the loader's, which quotes the statement.
// The catalogue is left empty, not null.
TEST_F(Carga, TablaInexistente) {
    soporte::Definiciones d({});
    clsProcesadorFicheros p;
    EXPECT_FALSE(p.booFormatos_Cargar(d.db(), "NO_EXISTE"));
    ASSERT_EQ(cajas.count(), 2);
    EXPECT_EQ(cajas.boxes()[0].shownTitle(), "Consulta Base Datos");
    EXPECT_EQ(cajas.boxes()[1].text, "Error al recuperar los formatos de la tabla 'NO_EXISTE'.\r\n"
                                     "SELECT DISTINCT [TIPO_REG] FROM [NO_EXISTE] ORDER BY [TIPO_REG]");
    EXPECT_FALSE(cajas.boxes()[1].title.has_value()) << "the component's own name is the title";
    EXPECT_EQ(p.colFormatos()->Count(), 0);
}

// A quote in the type must not break the reading of its rows: both are found, and their lengths
// give 2 + 2 = 4.
TEST_F(Carga, TipoConComillaSeLeeEnlazado) {
    soporte::Definiciones d({campoTxt("O'B", 1, "A"), campoTxt("O'B", 2, "B")});
    clsProcesadorFicheros p;
    ASSERT_TRUE(soporte::cargar(p, d));
    EXPECT_EQ(p.colFormatos()->Item("O'B").asObjectOf<ClsFormato>()->lnglongitud(), 4);
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Carga, SegundaCargaReemplazaElCatalogo) {
    soporte::Definiciones d1({campoTxt("1", 1, "A")});
    soporte::Definiciones d2({campoTxt("2", 1, "A")});
    clsProcesadorFicheros p;
    ASSERT_TRUE(soporte::cargar(p, d1));
    // The reference is taken before the second load, which must therefore put a new collection in
    // place and not empty the old one.
    vb::CollectionRef antiguo = p.colFormatos();
    ASSERT_TRUE(soporte::cargar(p, d2));
    EXPECT_EQ(p.colFormatos()->Keys(), QStringList{"2"});
    EXPECT_EQ(antiguo->Keys(), QStringList{"1"}) << "a caller keeping the old catalogue keeps it";
}

TEST_F(Carga, GrupoTomaSusColumnasYLaFilaSiguienteEsCampo) {
    // In a row whose CONTADOR is TAB, the data type column holds the number of rows and the length
    // column the number of field rows that follow. G has 3 rows of 2 columns, so it takes A and B,
    // and C is a plain field again. The record measures 2 + 3 * (2 + 1) + 4 = 15.
    soporte::Definiciones d({
        campoTxt("1", 1, "P"),
        Fila("1", 2, "G", "3", "2", "", "", "", "", "", "TAB"),
        campoTxt("1", 3, "A"),
        campoTxt("1", 4, "B", "1"),
        campoTxt("1", 5, "C", "4"),
    });
    clsProcesadorFicheros p;
    ASSERT_TRUE(soporte::cargar(p, d));
    auto f = p.colFormatos()->Item("1").asObjectOf<ClsFormato>();
    EXPECT_EQ(f->colCampos()->Keys(), (QStringList{"P", "G", "C"}));
    EXPECT_EQ(p.lngNumFilasTabla("1", "G"), 3);
    EXPECT_EQ(p.lngLongitudCampo("1", "G", "B"), 1);
    EXPECT_EQ(f->lnglongitud(), 2 + 3 * 3 + 4);
    EXPECT_TRUE(f->booTieneTabla());
    EXPECT_EQ(cajas.count(), 0);
}

// G asks for 3 columns, but format "1" ends after two. Format "2" is still read, yet no positions
// are worked out for any format once the load has failed. The lower-case "tab" marks a group as
// well.
TEST_F(Carga, GrupoIncompletoHaceFallarLaCargaSinPosiciones) {
    soporte::Definiciones d({
        Fila("1", 1, "G", "2", "3", "", "", "", "", "", "tab"),
        campoTxt("1", 2, "A"),
        campoTxt("1", 3, "B"),
        campoTxt("2", 1, "C"),
    });
    clsProcesadorFicheros p;
    EXPECT_FALSE(soporte::cargar(p, d));
    EXPECT_EQ(vistas(), QStringList{"KZM11_GFIC|No se cargó correctamente la tabla 'G' del formato '1'."});
    auto f2 = p.colFormatos()->Item("2").asObjectOf<ClsFormato>();
    EXPECT_EQ(f2->colCampos()->Keys(), QStringList{"C"}) << "the next format starts without an open group";
    EXPECT_EQ(f2->colCampos()->Item(1).asObjectOf<ClsCampo>()->lngPosicionInicial(0), 0) << "no positions";
}

TEST_F(Carga, GrupoCompletoRechazaMasColumnas) {
    // This group has 2 rows of 1 column, so A completes it and B is refused with a box.
    clsTabla g;
    g.AsignarPropiedades(soporte::filaColeccion(Fila("1", 1, "g", "2", "1", "", "", "", "", "", "TAB")));
    EXPECT_EQ(g.strNombre(), "G");
    g.AgregarCampo(soporte::filaColeccion(campoTxt("1", 2, "A")), "1", "T");
    g.AgregarCampo(soporte::filaColeccion(campoTxt("1", 3, "B")), "1", "T");
    EXPECT_EQ(g.lngCampos(), 1);
    EXPECT_EQ(vistas(), QStringList{"Gestor Ficheros|La tabla 'G' ya tiene los campos que necesita."});
}

TEST_F(Carga, ColumnaRepetidaCuentaPeroNoSeAgrega) {
    clsTabla g;
    g.AsignarPropiedades(soporte::filaColeccion(Fila("1", 1, "G", "1", "2", "", "", "", "", "", "TAB")));
    g.AgregarCampo(soporte::filaColeccion(campoTxt("1", 2, "A")), "1", "T");
    g.AgregarCampo(soporte::filaColeccion(campoTxt("1", 3, "a")), "1", "T");
    EXPECT_EQ(g.lngCampos(), 1);
    // This counts the columns still to come. The repeated "a" clashes with "A" and is not stored,
    // but it uses up its place, so the group ends with one column and expects 0 more.
    EXPECT_EQ(g.intCamposEsperados, 0);
    EXPECT_EQ(vistas(), QStringList{"Agregar Campo|" + vb::Error::standardDescription(457)});
}

TEST_F(Carga, LecturaDeLaFilaDeDefinicion) {
    ClsCampo c;
    // Spaces and lower case are put in on purpose: name, type, default value, object and
    // attributes come out trimmed or upper-cased as needed, while the description keeps its
    // spaces. The last column says "SI", which does not count as "S", so the field is not
    // mandatory.
    ASSERT_TRUE(c.booAsignarPropiedades(
        soporte::filaColeccion(Fila("1", 1, " nif ", "cent3+-", " 12 ", " abc ", "  Una Descripción ", " ret ",
                                    " nif ", " oculto , x,", " 12 ", " s ", "SI")),
        "1", "T"));
    EXPECT_EQ(c.strNombreCampo(), "NIF");
    EXPECT_EQ(c.strTipoCampo(), "CENT3+-");
    EXPECT_EQ(c.strTipoFormateo(), "FTO_CENT3+-");
    EXPECT_EQ(c.intLongCampo(), 12);
    EXPECT_EQ(c.strCampoCiego(), "ABC");
    EXPECT_EQ(c.strCampoDescripcion(), "  Una Descripción ");
    EXPECT_EQ(c.strObjeto(), "RET");
    EXPECT_EQ(c.lngContador(), 12);
    EXPECT_TRUE(c.booDefineTipo());
    EXPECT_FALSE(c.booObligatorio());
    vb::Collection atributos;
    c.ObtenerAtributosTipoVisor(atributos);
    EXPECT_EQ(atributos.Keys(), (QStringList{"OCULTO", "X"}));
    EXPECT_FALSE(c.booImportable());
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Carga, ValoresNumericosDeLaFila) {
    // Text that is not a number gives 0 without an error. Halves go to the even neighbour: "12.5"
    // becomes 12, but "13.5" becomes 14 and "3.5" becomes 4.
    const struct {
        QString contador, longitud;
        qint32 lngContador;
        qint16 intLong;
    } casos[] = {
        {"TAB", "", 0, 0}, {"", "abc", 0, 0}, {"palabra", "7", 0, 7}, {" 12 ", "12.5", 12, 12}, {"3.5", "13.5", 4, 14},
    };
    for (const auto& k : casos) {
        ClsCampo c;
        ASSERT_TRUE(c.booAsignarPropiedades(
            soporte::filaColeccion(Fila("1", 1, "A", "TXT", k.longitud, "", "", "", "", "", k.contador)), "1", "T"));
        EXPECT_EQ(c.lngContador(), k.lngContador) << k.contador.toStdString();
        EXPECT_EQ(c.intLongCampo(), k.intLong) << k.longitud.toStdString();
    }
}

// The length is held in 16 bits, whose maximum is 32767, so 40000 raises the overflow error (6)
// and the field is left out.
TEST_F(Carga, LongitudFueraDeRangoDejaFueraElCampo) {
    soporte::Definiciones d({Fila("1", 1, "A", "TXT", "40000"), campoTxt("1", 2, "B")});
    clsProcesadorFicheros p;
    EXPECT_TRUE(soporte::cargar(p, d)) << "a refused field does not fail the load";
    EXPECT_EQ(vistas(), QStringList{"Asignar Propiedades|" + vb::Error::standardDescription(6)});
    EXPECT_EQ(p.colFormatos()->Item("1").asObjectOf<ClsFormato>()->colCampos()->Keys(), QStringList{"B"});
}

// An absent column is reported by name together with its format and table, but the field is still
// accepted.
TEST_F(Carga, ColumnaQueFaltaSeAvisaEnCadaCampo) {
    vb::Collection fila = soporte::filaColeccion(campoTxt("1", 1, "A"));
    fila.Remove("TIPO_VISOR");
    ClsCampo c;
    EXPECT_TRUE(c.booAsignarPropiedades(fila, "1", "MI_TABLA"));
    EXPECT_EQ(vistas(), QStringList{"KZM11_GFIC|No se pudo recuperar la propiedad 'TIPO_VISOR' del formato '1' de la "
                                    "tabla 'MI_TABLA'."});
}

TEST_F(Carga, DefineRegYObligatorio) {
    // Only the letter S counts as yes, in either case and with spaces around it. The same text
    // goes into both columns, so one table serves both flags.
    const struct {
        QString texto;
        bool valor;
    } casos[] = {{"S", true}, {" s ", true}, {"SI", false}, {"1", false}, {"", false}};
    for (const auto& k : casos) {
        ClsCampo c;
        c.booAsignarPropiedades(
            soporte::filaColeccion(Fila("1", 1, "A", "TXT", "1", "", "", "", "", "", "", k.texto, k.texto)), "1",
            "T");
        EXPECT_EQ(c.booDefineTipo(), k.valor) << k.texto.toStdString();
        EXPECT_EQ(c.booObligatorio(), k.valor) << k.texto.toStdString();
    }
}

TEST_F(Carga, AtributosDelVisor) {
    // An attribute counts only when a comma follows it: "FILLER" alone yields none, and "A,B"
    // yields just A. Empty pieces are skipped. FILLER, OCULTO and IMPORTACION_OCULTO make the
    // field not importable, while A does not.
    const struct {
        QString visor;
        QStringList atributos;
        bool importable;
    } casos[] = {
        {"FILLER", {}, true},
        {"FILLER,", {"FILLER"}, false},
        {"A,B", {"A"}, true},
        {",OCULTO,", {"OCULTO"}, false},
        {"importacion_oculto,", {"IMPORTACION_OCULTO"}, false},
    };
    for (const auto& k : casos) {
        ClsCampo c;
        c.booAsignarPropiedades(soporte::filaColeccion(Fila("1", 1, "A", "TXT", "1", "", "", "", "", k.visor)), "1",
                                "T");
        vb::Collection a;
        c.ObtenerAtributosTipoVisor(a);
        EXPECT_EQ(a.Keys(), k.atributos) << k.visor.toStdString();
        EXPECT_EQ(c.booImportable(), k.importable) << k.visor.toStdString();
    }
    EXPECT_EQ(cajas.count(), 0);
    // The second OCULTO meets a key already taken (error 457). The first stays, and the box names
    // the field, its whole list and the repeated attribute.
    ClsCampo doble;
    doble.booAsignarPropiedades(soporte::filaColeccion(Fila("1", 1, "A", "TXT", "1", "", "", "", "", "OCULTO,OCULTO,")),
                                "1", "T");
    vb::Collection a;
    doble.ObtenerAtributosTipoVisor(a);
    EXPECT_EQ(a.Keys(), QStringList{"OCULTO"});
    EXPECT_EQ(vistas(), QStringList{"Obtener Atributos Tipo Visor|" + vb::Error::standardDescription(457) +
                                    "\r\nA(OCULTO,OCULTO,|OCULTO)"});
}

// The example layout: A (2), G (2 rows of X (3), Y (1)), B (4).
TEST_F(Carga, PosicionesDelEjemplo) {
    soporte::Definiciones d({
        campoTxt("1", 1, "A", "2"),
        Fila("1", 2, "G", "2", "2", "", "", "", "", "", "TAB"),
        campoTxt("1", 3, "X", "3"),
        campoTxt("1", 4, "Y", "1"),
        campoTxt("1", 5, "B", "4"),
    });
    clsProcesadorFicheros p;
    ASSERT_TRUE(soporte::cargar(p, d));
    auto f = p.colFormatos()->Item("1").asObjectOf<ClsFormato>();
    auto g = f->colCampos()->Item("G").asObjectOf<clsTabla>();
    // Reads a column of G at a given row, with rows counted from 1.
    auto pos = [&](const QString& campo, int fila) {
        return g->colCampos()->Item(campo).asObjectOf<ClsCampo>()->lngPosicionInicial(fila);
    };
    auto a = f->colCampos()->Item("A").asObjectOf<ClsCampo>();
    EXPECT_EQ(a->lngPosicionInicial(0), 1);
    EXPECT_EQ(a->lngPosicionInicial(7), 1) << "a plain field ignores the row";
    // The final position is the one just past the field: 1 + 2 = 3, where the group begins.
    EXPECT_EQ(a->lngPosicionFinal(0), 3);
    EXPECT_EQ(pos("X", 1), 3);
    EXPECT_EQ(pos("Y", 1), 6);
    // One row of G takes 3 + 1 = 4 characters, so X moves from 3 to 7 in row 2 and Y from 6 to 10.
    // After two rows, B begins at 3 + 2 * 4 = 11.
    EXPECT_EQ(pos("X", 2), 7);
    EXPECT_EQ(pos("Y", 2), 10);
    EXPECT_EQ(f->colCampos()->Item("B").asObjectOf<ClsCampo>()->lngPosicionInicial(0), 11);
    EXPECT_EQ(f->lnglongitud(), 14);
    EXPECT_EQ(cajas.count(), 0);
    // A column needs a row from 1 to 2. Rows 0 and 3 each give position 0 and a box, which is why
    // two equal boxes are expected.
    EXPECT_EQ(pos("X", 0), 0);
    EXPECT_EQ(pos("X", 3), 0) << "rows beyond the group's count are refused";
    EXPECT_EQ(vistas(), QStringList(2, "Posición Inicial|Debe especificar el número de la fila del campo que desea "
                                       "recuperar."));
}

TEST_F(Carga, PrefijoYSufijoCuentanEnLaLongitudPeroNoEnLaDeclarada) {
    // NE+ adds 4 characters to the declared length (5 gives 9), NNE+- adds 3 and INE+ adds 4. The
    // unknown type RARO adds nothing, so the record measures 46 in all.
    soporte::Definiciones d({Fila("1", 1, "A", "NE+", "5"), Fila("1", 2, "B", "NNE+-", "10"),
                             Fila("1", 3, "C", "INE+", "10"), Fila("1", 4, "D", "RARO", "10")});
    clsProcesadorFicheros p;
    ASSERT_TRUE(soporte::cargar(p, d));
    EXPECT_EQ(p.lngLongitudCampo("1", "", "A"), 5);
    EXPECT_EQ(p.colFormatos()->Item("1").asObjectOf<ClsFormato>()->lnglongitud(), 9 + 13 + 14 + 10);
}

// X has length 0 and Y has none, which also reads as 0, so a row of the group would be empty. The
// box comes once for the group, not once per column.
TEST_F(Carga, GrupoDeColumnasSinLongitudFallaUnaVez) {
    soporte::Definiciones d({Fila("1", 1, "G", "2", "2", "", "", "", "", "", "TAB"), campoTxt("1", 2, "X", "0"),
                             campoTxt("1", 3, "Y", "")});
    clsProcesadorFicheros p;
    EXPECT_FALSE(soporte::cargar(p, d));
    EXPECT_EQ(vistas(), QStringList{"Establecer posiciones iniciales|La longitud de la fila no puede ser 0 en un "
                                    "campo de una tabla."});
}

TEST_F(Carga, ConsultasDelCatalogo) {
    soporte::Definiciones d({campoTxt("0", 1, "A"), Fila("1", 1, "G", "1", "1", "", "", "", "", "", "TAB"),
                             Fila("1", 2, "X", "TXT", "1", "", "", "", "", "", "7")});
    clsProcesadorFicheros p;
    ASSERT_TRUE(soporte::cargar(p, d));
    // Adds a format with no fields, which a load from rows would not produce.
    ASSERT_TRUE(p.booAgregarFormato("2"));
    vb::Collection marcas;
    marcas.Add(QStringLiteral("basura"));
    // The collection is emptied first, so "basura" disappears. Formats 0 and 1 still get their
    // entries although the result is false.
    EXPECT_FALSE(p.booFormat_Con_Sin_Tabla(marcas)) << "format 2 has no members";
    ASSERT_EQ(marcas.Keys(), (QStringList{"0", "1"}));
    EXPECT_EQ(marcas.Sub("0")->Text(1), "0");
    EXPECT_EQ(marcas.Sub("0")->Text("TAB"), "");
    EXPECT_EQ(marcas.Sub("1")->Text("TAB"), "TAB");
    // X does have counter 7, but only the format's direct members are searched, so the answer is 0
    // with a box.
    EXPECT_EQ(p.lngContadorCampo("1", "X"), 0) << "a group's column is no field of the format";
    EXPECT_EQ(p.lngNumFilasTabla("", "G"), 0);
    EXPECT_EQ(p.lngNumFilasTabla("1", ""), 0);
    EXPECT_EQ(vistas(), (QStringList{"Contador Campo|" + vb::Error::standardDescription(5),
                                     "Número Filas Tabla|Nombre de Formato vácio",
                                     "Número de Filas Tabla|Nombre de Tabla vácio"}));
}

}  // namespace

namespace {

// Every definition table the programs load from the shipped databases loads
// whole: no box, and every format has a record length.
TEST(CargaDeTablasDistribuidas, CadaTablaDeDefinicionCarga) {
    const struct {
        const char* base;
        const char* tabla;
    } casos[] = {
        {"TDQ73R11.MDB", "MI_FORMATO_ENTRADA"},
        {"TDQ73R11.MDB", "MI_FORMATO_PDF"},
        {"TDQ73R11.MDB", "MI_FORMATO_LOG"},
        {"TD6RKR11.MDB", "MI_FORMATO_ENTRADA"},
    };
    for (const auto& c : casos) {
        // A fresh sink for each table starts the box count at zero, so a failure is charged to the
        // right table.
        ui::RecordingSink cajas;
        ui::ScopedSink ambito(cajas);
        auto db = jet::Database::open(testsupport::distFile(QString::fromLatin1(c.base)), false, true);
        clsProcesadorFicheros p;
        EXPECT_TRUE(p.booFormatos_Cargar(*db, QString::fromLatin1(c.tabla))) << c.base << " " << c.tabla;
        EXPECT_EQ(cajas.count(), 0) << c.base << " " << c.tabla << ": " << cajas.summary().join("\n").toStdString();
        for (const auto& e : p.colFormatos()->entries())
            EXPECT_GT(e.value.asObjectOf<ClsFormato>()->lnglongitud(), 0) << c.tabla << " " << e.key.toStdString();
    }
}

// A table name is written between brackets; one that could close them is
// refused before any statement runs.
TEST_F(Carga, NombreDeTablaQueCierraLosCorchetes) {
    // The real table exists in this database, so the refusal comes from the name and not from an
    // absent table. It shows the same two boxes as a table that does not exist.
    soporte::Definiciones d({campoTxt("1", 1, "A")});
    clsProcesadorFicheros p;
    EXPECT_FALSE(p.booFormatos_Cargar(d.db(), "MI_FORMATO_ENTRADA] --"));
    ASSERT_EQ(cajas.count(), 2);
    EXPECT_EQ(cajas.boxes()[0].shownTitle(), "Consulta Base Datos");
    EXPECT_TRUE(cajas.boxes()[1].text.startsWith("Error al recuperar los formatos de la tabla 'MI_FORMATO_ENTRADA] --'."));
    EXPECT_EQ(p.colFormatos()->Count(), 0);
}

}  // namespace
