// The selection list's engine: columns and filter combos read from their
// definition rows, the selection statement with its filters bound, the
// initial and personal sort order and filters kept in the INI, and the
// payment-form messages.
#include "TestSupport.h"
#include "clsCampoConsulta.h"
#include "clsComboConsulta.h"
#include "clsGesMSG.h"
#include "clsGesPresentacion.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands for a row of a definition table: each value is text, stored under its field name, which
// is how booCargar asks for it.
vb::CollectionRef fila(std::initializer_list<std::pair<QString, QString>> campos) {
    auto f = vb::Collection::create();
    for (const auto& [k, v] : campos) f->Add(vb::Variant(v), k);
    return f;
}

// A column row with every field, the given ones set.
vb::CollectionRef filaCampo(std::initializer_list<std::pair<QString, QString>> dados) {
    // booCargar answers False when a field is missing, so the row starts with all of them, and a
    // test names just the ones it is about.
    auto f = fila({{u"CAMPO"_s, u""_s},          {u"TIPO"_s, u""_s},          {u"LONGITUD"_s, u""_s},
                   {u"ALINEACION"_s, u""_s},     {u"DES_CAS"_s, u""_s},       {u"DES_EUS"_s, u""_s},
                   {u"VISIBLE"_s, u"S"_s},       {u"ORDENABLE"_s, u"S"_s},    {u"ORDEN_INICIAL"_s, u"0"_s},
                   {u"CAMPO_TABLA_CAS"_s, u""_s}, {u"CAMPO_TABLA_EUS"_s, u""_s}, {u"TIT_CAS"_s, u""_s},
                   {u"TIT_EUS"_s, u""_s},        {u"FORMATEO"_s, u""_s}});
    for (const auto& [k, v] : dados) f->Item(k) = vb::Variant(v);
    return f;
}

std::shared_ptr<filing::clsCampoConsulta> campo(filing::clsGesPresentacion& g,
                                                std::initializer_list<std::pair<QString, QString>> dados) {
    // Makes a column as the loader would and registers it in g. The column keeps a plain pointer
    // to g, so g has to outlive it. The order of these calls is the order of the columns in the
    // SELECT.
    auto c = std::make_shared<filing::clsCampoConsulta>();
    c->objGesPresentacion = &g;
    EXPECT_TRUE(c->booCargar(*filaCampo(dados)));
    g.colCampos->Add(vb::Variant(vb::ObjectRef(c)), c->strNombre);
    return c;
}

TEST(CampoConsulta, FilaDeDefinicion) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    filing::clsGesPresentacion g;
    // With the language E, strCampoTabla and strDescripcion take the Basque side of the row. The
    // fixture further down leaves the language alone and gets the Castilian side.
    g.strIdioma = u"E"_s;
    struct Caso {
        const char* caso;
        QString campo, tablaCas, tablaEus, visible, alineacion;
        QString esperadoCas, esperadoEus, esperadaAlineacion;
        bool esperadoVisible;
    };
    const std::vector<Caso> casos = {
        {"sin campos de tabla", u" nif "_s, {}, {}, u"S"_s, u"d"_s, u"NIF"_s, u"NIF"_s, u"D"_s, true},
        {"solo castellano", u"TIPO"_s, u"tipo_cas"_s, {}, u" s "_s, u"C"_s, u"TIPO_CAS"_s, u"TIPO_CAS"_s, u"C"_s, true},
        {"dos idiomas", u"ESTADO"_s, u"ESTADO_CAS"_s, u"ESTADO_EUS"_s, u"s"_s, u""_s, u"ESTADO_CAS"_s, u"ESTADO_EUS"_s,
         u""_s, true},
        {"invisible", u"X"_s, {}, {}, u"N"_s, u"C"_s, u"X"_s, u"X"_s, u"I"_s, false},
    };
    for (const auto& c : casos) {
        filing::clsCampoConsulta col;
        col.objGesPresentacion = &g;
        ASSERT_TRUE(col.booCargar(*filaCampo({{u"CAMPO"_s, c.campo},
                                              {u"CAMPO_TABLA_CAS"_s, c.tablaCas},
                                              {u"CAMPO_TABLA_EUS"_s, c.tablaEus},
                                              {u"VISIBLE"_s, c.visible},
                                              {u"ALINEACION"_s, c.alineacion},
                                              {u"DES_EUS"_s, u"Deskribapena"_s},
                                              {u"LONGITUD"_s, u"12.6"_s},
                                              {u"ORDEN_INICIAL"_s, u"2"_s}})))
            << c.caso;
        EXPECT_EQ(col.strCampoTablaCas, c.esperadoCas) << c.caso;
        EXPECT_EQ(col.strCampoTablaEus, c.esperadoEus) << c.caso;
        EXPECT_EQ(col.strCampoTabla(), c.esperadoEus) << c.caso;
        EXPECT_EQ(col.strAlinecion, c.esperadaAlineacion) << c.caso;
        EXPECT_EQ(col.booVisible, c.esperadoVisible) << c.caso;
        EXPECT_EQ(col.strDescripcion, u"Deskribapena"_s);
        // The width is rounded and not cut: "12.6" gives 13.
        EXPECT_EQ(col.lngLongitud, 13);
        EXPECT_EQ(col.intOrdenInicial, 2);
    }
    // A row that lacks a field still loads the rest, and answers False.
    filing::clsCampoConsulta incompleta;
    incompleta.objGesPresentacion = &g;
    // The row has CAMPO and nothing else. The name is still read, so after a False the column
    // holds what could be loaded and should not be taken for a blank one.
    EXPECT_FALSE(incompleta.booCargar(*fila({{u"CAMPO"_s, u"NIF"_s}})));
    EXPECT_EQ(incompleta.strNombre, u"NIF"_s);
    EXPECT_GT(sink.count(), 0);
    EXPECT_EQ(sink.last().shownTitle(), u"Cargar Valores de Campo"_s);
}

TEST(CampoConsulta, ValorSqlAlineacionYAncho) {
    filing::clsCampoConsulta c;
    struct Sql {
        QString tipo, valor, esperado;
    };
    // A text is trimmed, put in quotes and its own quotes are doubled: " O'BRIEN " gives
    // 'O''BRIEN'. Blanks alone count as no value and give NULL. A number is trimmed and left
    // without quotes.
    for (const Sql& s : std::vector<Sql>{{u"STR"_s, u""_s, u"NULL"_s},
                                         {u"STR"_s, u"   "_s, u"NULL"_s},
                                         {u"STR"_s, u" O'BRIEN "_s, u"'O''BRIEN'"_s},
                                         {u"NUM"_s, u" 12 "_s, u"12"_s}}) {
        c.strTipo = s.tipo;
        c.strValorSeleccion = s.valor;
        EXPECT_EQ(c.strValorSQL(), s.esperado) << s.valor.toStdString();
    }
    for (const auto& [a, n] : std::vector<std::pair<QString, int>>{{u"C"_s, 2}, {u"D"_s, 1}, {u"I"_s, 0}, {u""_s, 0}}) {
        c.strAlinecion = a;
        EXPECT_EQ(c.lngColAlignment(), n);
    }
    c.lngLongitud = 5;
    struct Ancho {
        QString alineacion, valor, esperado;
    };
    // With a width of 5, "ab" leaves three blanks. Centred, the odd one goes to the right: one
    // before and two after. A value that is too long keeps its start, even when it is aligned to
    // the right.
    for (const Ancho& a : std::vector<Ancho>{{u"C"_s, u"ab"_s, u" ab  "_s},
                                             {u"D"_s, u"ab"_s, u"   ab"_s},
                                             {u"I"_s, u"ab"_s, u"ab   "_s},
                                             {u"C"_s, u"abcdefg"_s, u"abcde"_s},
                                             {u"D"_s, u"abcdefg"_s, u"abcde"_s},
                                             {u"I"_s, u""_s, u"     "_s}}) {
        c.strAlinecion = a.alineacion;
        EXPECT_EQ(c.strValorFormateado(a.valor), a.esperado) << a.alineacion.toStdString();
    }
    // A width of 0 leaves no room, so the result is empty whatever the value.
    c.lngLongitud = 0;
    EXPECT_EQ(c.strValorFormateado(u"ab"_s), u""_s);
}

// A data database with a table standing for the stored query.
class Seleccion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto db = jet::Database::create(dir.filePath(u"datos.mdb"_s));
        // Codes A and B come with one text each and A comes twice, so a combo has to merge equal
        // pairs. The quote in O'BRIEN tries the binding of filters, and the amounts are text so
        // that the column's format has something to convert.
        db->executeScript(
            u"CREATE TABLE LST (NIF TEXT, NOMBRE TEXT, EJERCICIO INTEGER, CODIGO TEXT, TEXTO TEXT, IMPORTE TEXT);"
            "INSERT INTO LST VALUES ('1', 'O''BRIEN', 2011, 'A', 'Alta', '1234.5');"
            "INSERT INTO LST VALUES ('2', 'GARCIA', 2011, 'B', 'Baja', '-3');"
            "INSERT INTO LST VALUES ('3', 'ARANA', 2010, 'A', 'Alta', '0');"_s);
        // These three are set by hand because the fixture does not go through
        // booCargarConfiguracion: the query to read, the INI for the personal settings and the
        // open data database.
        g.strConsulta = u"LST"_s;
        g.strFicConfiguracion = dir.filePath(u"P.INI"_s);
        g.dtbW = db;
        // ORDEN_INICIAL has no effect here. The initial order is worked out when the configuration
        // is loaded, so colOrden stays empty until a test fills it.
        nif = campo(g, {{u"CAMPO"_s, u"NIF"_s}, {u"TIPO"_s, u"STR"_s}, {u"ORDEN_INICIAL"_s, u"3"_s}});
        nombre = campo(g, {{u"CAMPO"_s, u"NOMBRE"_s}, {u"TIPO"_s, u"STR"_s}, {u"ORDEN_INICIAL"_s, u"1"_s},
                           {u"DES_CAS"_s, u"Nombre"_s}});
        ejercicio = campo(g, {{u"CAMPO"_s, u"EJERCICIO"_s}, {u"TIPO"_s, u"NUM"_s}, {u"DES_CAS"_s, u"Ejercicio"_s}});
        // This column is not visible, yet it is still selected and can still be filtered on, which
        // the combos rely on.
        codigo = campo(g, {{u"CAMPO"_s, u"CODIGO"_s}, {u"TIPO"_s, u"STR"_s}, {u"VISIBLE"_s, u"N"_s},
                           {u"ORDEN_INICIAL"_s, u"1"_s}});
        texto = campo(g, {{u"CAMPO"_s, u"TEXTO"_s}, {u"TIPO"_s, u"STR"_s}});
        importe = campo(g, {{u"CAMPO"_s, u"IMPORTE"_s}, {u"FORMATEO"_s, u"importe"_s}, {u"ORDEN_INICIAL"_s, u"9"_s}});
    }
    // The NIF of each loaded row in the order of loading, so that one comparison checks both the
    // filter and the sort.
    QStringList nifs() {
        QStringList r;
        for (const auto& e : g.colDeclaraciones->entries()) r << e.value.asCollection()->Text(u"NIF"_s);
        return r;
    }
    // The returned combo knows its columns but has no values yet: CargarValores has to run before
    // CargarComboBox or a choice. The columns named here must already be in g.colCampos, and
    // "codigo" in lower case finds CODIGO.
    std::shared_ptr<filing::clsComboConsulta> combo(const QString& todos) {
        auto c = std::make_shared<filing::clsComboConsulta>();
        c->objGesPresentacion = &g;
        EXPECT_TRUE(c->booCargar(*fila({{u"NOMBRE"_s, u"c"_s},
                                        {u"DES_CAS"_s, u"Código"_s},
                                        {u"DES_EUS"_s, u"Kodea"_s},
                                        {u"CAMPO_CODIGO"_s, u"codigo"_s},
                                        {u"CAMPO_DESCRIPCION"_s, u"TEXTO"_s},
                                        {u"OPCION_TODOS"_s, todos},
                                        {u"ANCHURA"_s, u"0"_s}})));
        return c;
    }

    // Declared before g so that it is destroyed after it: g lets go of the database before the
    // folder is deleted.
    QTemporaryDir dir;
    filing::clsGesPresentacion g;
    std::shared_ptr<filing::clsCampoConsulta> nif, nombre, ejercicio, codigo, texto, importe;
};

TEST_F(Seleccion, SentenciaFiltrosYOrden) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    // No filter and no order set, so the statement has neither WHERE nor ORDER BY.
    EXPECT_EQ(g.strSQL_SELECT(), u"SELECT NIF,NOMBRE,EJERCICIO,CODIGO,TEXTO,IMPORTE FROM LST"_s);
    nombre->strValorSeleccion = u"O'BRIEN"_s;
    ejercicio->strValorSeleccion = u" 2011 "_s;
    g.colOrden->Add(vb::Variant(vb::ObjectRef(ejercicio)), ejercicio->strNombre);
    g.colOrden->Add(vb::Variant(vb::ObjectRef(nif)), nif->strNombre);
    // The conditions follow the order of the columns, not the order in which they were set. This
    // is the text form, with the quote doubled and the number trimmed.
    EXPECT_EQ(g.strSQL_SELECT(), u"SELECT NIF,NOMBRE,EJERCICIO,CODIGO,TEXTO,IMPORTE FROM LST "
                                 "WHERE NOMBRE='O''BRIEN' AND EJERCICIO=2011 ORDER BY EJERCICIO,NIF"_s);
    // The list is made of descriptions, not names. NIF has none in this fixture, so nothing
    // follows the comma.
    EXPECT_EQ(g.strListaOrdenacion(), u"Ejercicio, "_s);
    // The values are bound: a quote in a filter finds its row.
    ASSERT_TRUE(g.booCargarDeclaraciones());
    EXPECT_EQ(nifs(), QStringList{u"1"_s});
    // The column's format "importe" turns the stored 1234.5 into 1.234,50: a point for the
    // thousands, a comma and two decimals.
    EXPECT_EQ(g.colDeclaraciones->Sub(1)->Text(u"IMPORTE"_s), u"1.234,50"_s);
    // An empty value is no condition at all, not a search for an empty text. The year 2011 alone
    // leaves rows 1 and 2.
    nombre->strValorSeleccion.clear();
    ASSERT_TRUE(g.booCargarDeclaraciones());
    EXPECT_EQ(nifs(), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(g.colDeclaraciones->Sub(2)->Text(u"IMPORTE"_s), u"-3,00"_s);
    EXPECT_EQ(sink.count(), 0);
    // A number filter that is no number fails the load instead of widening
    // it or reaching the SQL text.
    ejercicio->strValorSeleccion = u"2011 OR 1=1"_s;
    EXPECT_FALSE(g.booCargarDeclaraciones());
    // The rows of the load before are gone too, so a failed load cannot leave an old list on show.
    EXPECT_TRUE(g.colDeclaraciones->isEmpty());
    EXPECT_GE(sink.count(), 1);
}

TEST_F(Seleccion, ConfiguracionPersonal) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    g.colOrden->Add(vb::Variant(vb::ObjectRef(nombre)), u"NOMBRE"_s);
    g.colOrden->Add(vb::Variant(vb::ObjectRef(nif)), u"NIF"_s);
    // First run: no section keeps the order and sets no filter.
    g.CargarConfiguracionPersonal();
    EXPECT_EQ(g.colOrden->Keys(), (QStringList{u"NOMBRE"_s, u"NIF"_s}));
    // Three sort columns saved, then one: only one is read back.
    g.colOrden->Add(vb::Variant(vb::ObjectRef(ejercicio)), u"EJERCICIO"_s);
    g.GuardarConfiguracionPersonal();
    // The positions move up after each removal: taking out the first leaves NIF and EJERCICIO, and
    // taking out the second then leaves NIF.
    g.colOrden->Remove(1);
    g.colOrden->Remove(2);
    texto->strValorSeleccion = u"  Alta  "_s;
    g.GuardarConfiguracionPersonal();
    QFile ini(g.strFicConfiguracion);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString contenido = QString::fromLatin1(ini.readAll());
    // The second save had one sort column, but the third entry of the first save is still in the
    // file. Reading back must therefore not take every entry it finds.
    EXPECT_TRUE(contenido.contains(u"Campo Ordenacion 3=EJERCICIO"_s));
    // Emptied in memory, so that what is checked next can come from the file alone.
    g.colOrden->Clear();
    texto->strValorSeleccion.clear();
    g.CargarConfiguracionPersonal();
    EXPECT_EQ(g.colOrden->Keys(), QStringList{u"NIF"_s});
    // Saved with blanks around it, the filter comes back trimmed.
    EXPECT_EQ(texto->strValorSeleccion, u"Alta"_s);
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(Seleccion, CombosDeFiltro) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    auto conTodos = combo(u" s "_s);
    EXPECT_EQ(conTodos->strNombre, u"C"_s);
    // The combo holds the same column object as g, not a copy. That is how a choice in the combo
    // becomes a filter of the selection.
    EXPECT_EQ(conTodos->objCampoCodigo, codigo);
    conTodos->CargarValores();
    // The all-entry, then the distinct (code, text) pairs in code order.
    ASSERT_EQ(conTodos->colValores->Count(), 3);
    // The all-entry is an empty row. colValores counts from 1 and the combo box from 0, so entry 3
    // here is the combo's item 2.
    EXPECT_TRUE(conTodos->colValores->Sub(1)->isEmpty());
    EXPECT_EQ(conTodos->colValores->Sub(3)->Text(u"CODIGO"_s), u"B"_s);
    QComboBox cbo;
    conTodos->CargarComboBox(cbo);
    EXPECT_EQ(cbo.count(), 3);
    EXPECT_EQ(cbo.currentIndex(), 0);
    EXPECT_EQ(cbo.itemText(2), u"Baja"_s);
    // A choice filters on the code column, not the text column.
    conTodos->setLngValorSeleccionado(2);
    EXPECT_EQ(codigo->strValorSeleccion, u"B"_s);
    EXPECT_TRUE(texto->strValorSeleccion.isEmpty());
    ASSERT_TRUE(g.booCargarDeclaraciones());
    EXPECT_EQ(nifs(), QStringList{u"2"_s});
    conTodos->CargarComboBox(cbo);
    // Filling the box again selects the entry that matches the filter in force, so the choice
    // survives a refill.
    EXPECT_EQ(cbo.currentIndex(), 2);
    // A second combo on the same column: the later choice holds.
    auto sinTodos = combo(u"N"_s);
    sinTodos->CargarValores();
    EXPECT_EQ(sinTodos->colValores->Count(), 2);
    // Without an all-entry, item 0 is the first value, A. The same index therefore means different
    // things in the two combos.
    sinTodos->setLngValorSeleccionado(0);
    EXPECT_EQ(codigo->strValorSeleccion, u"A"_s);
    // The all-entry and no entry remove the filter.
    conTodos->setLngValorSeleccionado(0);
    EXPECT_TRUE(codigo->strValorSeleccion.isEmpty());
    codigo->strValorSeleccion = u"A"_s;
    conTodos->setLngValorSeleccionado(-1);
    EXPECT_TRUE(codigo->strValorSeleccion.isEmpty());
    // A filter whose code has gone selects nothing and stays in force.
    codigo->strValorSeleccion = u"Z"_s;
    sinTodos->CargarComboBox(cbo);
    // No item matches Z, so nothing is selected. Filling the box must not touch the filter, or the
    // rows would change without a choice by the user.
    EXPECT_EQ(cbo.currentIndex(), -1);
    EXPECT_EQ(codigo->strValorSeleccion, u"Z"_s);
    // On a query without rows, only the all-entry, selected.
    g.dtbW->execute(u"DELETE FROM LST"_s);
    // The filter is cleared first, so that the all-entry is the one that matches. CargarValores is
    // needed as well, since the values read earlier are kept until then.
    codigo->strValorSeleccion.clear();
    conTodos->CargarValores();
    conTodos->CargarComboBox(cbo);
    EXPECT_EQ(cbo.count(), 1);
    EXPECT_EQ(cbo.currentIndex(), 0);
    // A combo naming no column fails to load.
    filing::clsComboConsulta mal;
    mal.objGesPresentacion = &g;
    // Every field is present in this row, so the failure comes from NADA, which is not among the
    // columns of g.
    EXPECT_FALSE(mal.booCargar(*fila({{u"NOMBRE"_s, u"M"_s}, {u"DES_CAS"_s, u""_s}, {u"DES_EUS"_s, u""_s},
                                      {u"CAMPO_CODIGO"_s, u"NADA"_s}, {u"CAMPO_DESCRIPCION"_s, u"TEXTO"_s},
                                      {u"OPCION_TODOS"_s, u"S"_s}, {u"ANCHURA"_s, u"0"_s}})));
    EXPECT_EQ(sink.last().shownTitle(), u"Cargar Valores de Combo"_s);
}

// A combo may show the codes themselves: its code and description columns
// are then one column, and each entry is that column's value.
TEST_F(Seleccion, ComboCuyoCodigoEsSuDescripcion) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    filing::clsComboConsulta c;
    c.objGesPresentacion = &g;
    // The code and the description name one column in different case, so the statement that reads
    // the values must not depend on two distinct names.
    ASSERT_TRUE(c.booCargar(*fila({{u"NOMBRE"_s, u"NIF"_s}, {u"DES_CAS"_s, u"NIF"_s}, {u"DES_EUS"_s, u"IFZ"_s},
                                   {u"CAMPO_CODIGO"_s, u"nif"_s}, {u"CAMPO_DESCRIPCION"_s, u"NIF"_s},
                                   {u"OPCION_TODOS"_s, u"S"_s}, {u"ANCHURA"_s, u"0"_s}})));
    c.CargarValores();
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    // The filter is compared without its blanks, so " 2 " selects the entry 2. That is item 2,
    // after the all-entry and the value 1.
    nif->strValorSeleccion = u" 2 "_s;
    QComboBox cbo;
    c.CargarComboBox(cbo);
    // The all-entry and the three values of NIF in the table.
    ASSERT_EQ(cbo.count(), 4);
    EXPECT_EQ(cbo.itemText(1), u"1"_s);
    EXPECT_EQ(cbo.itemText(3), u"3"_s);
    EXPECT_EQ(cbo.currentIndex(), 2);
    c.setLngValorSeleccionado(3);
    EXPECT_EQ(nif->strValorSeleccion, u"3"_s);
    ASSERT_TRUE(g.booCargarDeclaraciones());
    EXPECT_EQ(nifs(), QStringList{u"3"_s});
}

// The configuration of another filing name comes from its own three tables;
// the initial order takes the columns numbered 1, 2, 3 ... (the first of two
// numbered alike); a repeated column is dropped with a box and the load
// answers False.
TEST(GesPresentacion, ConfiguracionDeSusTablas) {
    QTemporaryDir dir;
    const QString reglas = dir.filePath(u"reglas.mdb"_s);
    {
        // The block releases both databases before the manager opens them by their paths.
        auto db = jet::Database::create(reglas);
        // The tables carry the filing name PRUEBA as a prefix. The numbers of the initial order
        // are A 3, B 1, C 0 and D 1. B comes before D by ORDEN and takes 1, nothing has 2, A takes
        // 3, and 0 means not sorted: the order is B, A.
        db->executeScript(
            u"CREATE TABLE PRUEBA_MENSAJES (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT);"
            "INSERT INTO PRUEBA_MENSAJES VALUES ('M_PORDALIA_PREGUNTA', 'Pregunta', 'Galdera');"
            "INSERT INTO PRUEBA_MENSAJES VALUES ('M_PORDALIA_CHECK', 'Check', 'Check');"
            "INSERT INTO PRUEBA_MENSAJES VALUES ('M_PORDALIA_AVISO', 'Aviso', 'Oharra');"
            "CREATE TABLE PRUEBA_CAMPOS (CAMPO TEXT, TIPO TEXT, LONGITUD INTEGER, ALINEACION TEXT, DES_CAS TEXT,"
            " DES_EUS TEXT, VISIBLE TEXT, ORDENABLE TEXT, ORDEN_INICIAL INTEGER, CAMPO_TABLA_CAS TEXT,"
            " CAMPO_TABLA_EUS TEXT, TIT_CAS TEXT, TIT_EUS TEXT, FORMATEO TEXT, ORDEN INTEGER);"
            "INSERT INTO PRUEBA_CAMPOS VALUES ('A', 'STR', 5, 'I', 'a', 'a', 'S', 'S', 3, '', '', 'A', 'A', '', 1);"
            "INSERT INTO PRUEBA_CAMPOS VALUES ('B', 'STR', 5, 'I', 'b', 'b', 'S', 'S', 1, '', '', 'B', 'B', '', 2);"
            "INSERT INTO PRUEBA_CAMPOS VALUES ('C', 'STR', 5, 'I', 'c', 'c', 'S', 'S', 0, '', '', 'C', 'C', '', 3);"
            "INSERT INTO PRUEBA_CAMPOS VALUES ('D', 'STR', 5, 'I', 'd', 'd', 'S', 'S', 1, '', '', 'D', 'D', '', 4);"
            "CREATE TABLE PRUEBA_COMBOS (NOMBRE TEXT, DES_CAS TEXT, DES_EUS TEXT, CAMPO_CODIGO TEXT,"
            " CAMPO_DESCRIPCION TEXT, OPCION_TODOS TEXT, ANCHURA INTEGER, ORDEN INTEGER);"_s);
        auto datos = jet::Database::create(dir.filePath(u"datos.mdb"_s));
        datos->executeScript(u"CREATE TABLE LST (A TEXT, B TEXT, C TEXT);"_s);
    }
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    // The name, the databases and the INI are set before the load, which uses them: the name
    // chooses the three tables, and strBD is the database it opens.
    auto cargar = [&](filing::clsGesPresentacion& g) {
        g.strNombre = u"PRUEBA"_s;
        g.strBD = dir.filePath(u"datos.mdb"_s);
        g.strConsulta = u"LST"_s;
        g.strFicConfiguracion = dir.filePath(u"P.INI"_s);
        return g.booCargarConfiguracion(reglas);
    };
    {
        filing::clsGesPresentacion g;
        ASSERT_TRUE(cargar(g)) << sink.summary().join(u'\n').toStdString();
        EXPECT_EQ(g.colOrden->Keys(), (QStringList{u"B"_s, u"A"_s}));
        EXPECT_EQ(g.strMensajePregunta, u"Pregunta"_s);
        EXPECT_TRUE(g.dtbW && g.dtbW->isOpen());
        g.Cerrar();
        // Cerrar closes the database but leaves the pointer set, so whether it is open has to be
        // asked of the database itself.
        EXPECT_FALSE(g.dtbW->isOpen());
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(u"P.INI"_s)));
    EXPECT_EQ(sink.count(), 0);
    {
        // Opened for writing this time, unlike the databases of the build.
        auto db = jet::Database::open(reglas, false, false);
        // The column is called 'a' in lower case: names are compared without regard to case, so it
        // repeats A.
        db->execute(
            u"INSERT INTO PRUEBA_CAMPOS VALUES ('a', 'STR', 5, 'I', 'a', 'a', 'S', 'S', 1, '', '', 'A', 'A', '', 5)"_s);
    }
    filing::clsGesPresentacion g;
    EXPECT_FALSE(cargar(g));
    // The repeated column is left out and the four others are kept. A False from the load does not
    // mean that nothing was loaded.
    EXPECT_EQ(g.colCampos->Count(), 4);
    ASSERT_GE(sink.count(), 1);
    // The first box is the one checked, since others may follow it.
    EXPECT_EQ(sink.boxes().front().shownTitle(), u"Cargar Campos"_s);
    // The data database is opened all the same.
    EXPECT_TRUE(g.dtbW && g.dtbW->isOpen());
}

// The wait for the print module is finite by default and may be set in the
// program INI.
TEST(GesPresentacion, EsperaDelModuloDeImpresion) {
    // Zero or less would not be a finite wait, so the default has to be above it.
    EXPECT_GT(filing::clsGesPresentacion::kEsperaModuloImpresionMs, 0);
    QTemporaryDir dir;
    QFile ini(dir.filePath(u"P.INI"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Presentacion]\r\nEsperaModuloImpresion=90\r\n");
    // Closed here so that the text is on disk before the manager reads it.
    ini.close();
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    filing::clsGesPresentacion g;
    g.strFicConfiguracion = ini.fileName();
    g.strBD = dir.filePath(u"no-existe/datos.mdb"_s);
    // Neither database exists, so the load fails, but the wait has been taken from the INI all the
    // same. The INI gives seconds and the member holds milliseconds: 90 becomes 90000.
    EXPECT_FALSE(g.booCargarConfiguracion(dir.filePath(u"no-existe/reglas.mdb"_s)));
    EXPECT_EQ(g.lngEsperaMaximaMs, 90000);
}

TEST(GesPresentacion, MensajeDomiciliacionCartaPago) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    filing::clsGesPresentacion g;
    auto db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    ASSERT_TRUE(g.booCargarMensajes(*db));
    // Starts as true to show that the call sets it to False even when both counts are 0 and no box
    // is shown.
    bool cancelado = true;
    g.MostrarMensajeDomiciliacionCartaPago(0, 0, cancelado, nullptr);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(sink.count(), 0);
    // The answer is given to the sink beforehand, because the box is answered inside the call.
    sink.answer(ui::Answer::Cancel);
    g.MostrarMensajeDomiciliacionCartaPago(2, 0, cancelado, nullptr);
    EXPECT_TRUE(cancelado);
    ASSERT_EQ(sink.count(), 1);
    // The first count is added to its message with a line end. The second count is 0, so its part
    // is left out altogether.
    EXPECT_EQ(sink.last().text, g.objGestorMensajes().strMensaje(u"M_MENSAJE1"_s) + u"2\r\n"_s);
    EXPECT_EQ(sink.last().shownTitle(), g.objGestorMensajes().strMensaje(u"M_MENTITULO"_s));
    sink.answer(ui::Answer::Ok);
    g.MostrarMensajeDomiciliacionCartaPago(1, 3, cancelado, nullptr);
    EXPECT_FALSE(cancelado);
    // With both counts above zero the second one comes last and has no line end after it.
    EXPECT_TRUE(sink.last().text.endsWith(u"3"_s));
    // The code is trimmed before its message is looked up. This box takes its title from
    // M_MENTITULO2, not from the title of the payment boxes above.
    g.MostrarMensajeSinOpcionCambioFP(u" M_FP_SELUNA "_s);
    EXPECT_EQ(sink.last().text, g.objGestorMensajes().strMensaje(u"M_FP_SELUNA"_s));
    EXPECT_EQ(sink.last().shownTitle(), g.objGestorMensajes().strMensaje(u"M_MENTITULO2"_s));
}

}  // namespace

namespace {

// The built databases hold what the selection screen relies on: every text
// code it asks for in both languages, every column a field of LST03 in both
// languages (NIF and EJERCICIO among them, which a run reads), every combo on
// two of the columns.
TEST(Consistencia, SeleccionDefinidaEnLasBasesConstruidas) {
    auto reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    auto usuario = jet::Database::open(testsupport::distFile(u"TDQ73W11.MDB"_s), false, true);
    ASSERT_TRUE(reglas && usuario);
    for (const char* codigo :
         {"M_PORDALIA_PREGUNTA", "M_PORDALIA_CHECK", "M_PORDALIA_AVISO", "M_TRANSMISION", "M_CANCELAR",
          "M_MENTITULO", "M_MENSAJE1", "M_MENSAJE2", "M_MENTITULO2", "M_SEL_TODAS", "M_LISTA", "M_TECLAS",
          "M_ORDENAR", "M_FORMA_PAGO", "M_IMPRIMIR", "M_INTERNET", "M_SALIR", "M_IMPRIMIR_LISTA",
          "M_SELECCIONAR_TODAS", "M_FP_SELUNA", "M_IMPRESO_TITULO", "M_IMPRESO_NUMERO", "(TODOS)", "M_FORM_ORDEN",
          "M_LISTA_DISP", "M_LISTA_ORDEN", "M_LISTA_ERRORES", "M_MODIMP_NO_INICIA", "M_MODIMP_ESPERA",
          "M_MODIMP_TERMINADO", "M_MODIMP_ESTADO"}) {
        auto rs = reglas->openRecordset(u"SELECT DES_CAS, DES_EUS FROM PRESENTACION_MENSAJES WHERE CODIGO = ?"_s,
                                        {vb::Variant(QString::fromLatin1(codigo))});
        // Checked before the texts are read, so that a missing code is reported by its name.
        ASSERT_FALSE(rs.eof()) << codigo;
        EXPECT_FALSE(rs.text(0).trimmed().isEmpty()) << codigo;
        EXPECT_FALSE(rs.text(1).trimmed().isEmpty()) << codigo;
    }
    QStringList campos;
    {
        // Just the field names are needed, so no row is read. They are upper-cased because the
        // names from the definition table are compared in upper case too.
        auto rs = usuario->openRecordset(u"SELECT * FROM LST03"_s);
        for (int i = 0; i < rs.fieldCount(); ++i) campos << rs.fieldName(i).toUpper();
    }
    QStringList columnas;
    auto rs = reglas->openRecordset(u"SELECT CAMPO, CAMPO_TABLA_CAS, CAMPO_TABLA_EUS FROM PRESENTACION_CAMPOS"_s);
    for (; !rs.eof(); rs.moveNext()) {
        const QString campo = rs.text(0).trimmed().toUpper();
        // The same fallback as in clsCampoConsulta: an empty Castilian column means the field
        // name, and an empty Basque one means the Castilian one. If that rule changes there, this
        // check has to follow.
        const QString cas = rs.text(1).trimmed().isEmpty() ? campo : rs.text(1).trimmed().toUpper();
        const QString eus = rs.text(2).trimmed().isEmpty() ? cas : rs.text(2).trimmed().toUpper();
        EXPECT_TRUE(campos.contains(cas)) << cas.toStdString();
        EXPECT_TRUE(campos.contains(eus)) << eus.toStdString();
        // Keeps the field name and not its table column, since the combos refer to columns by that
        // name.
        columnas << campo;
    }
    EXPECT_TRUE(columnas.contains(u"NIF"_s) && columnas.contains(u"EJERCICIO"_s));
    auto combos = reglas->openRecordset(u"SELECT CAMPO_CODIGO, CAMPO_DESCRIPCION FROM PRESENTACION_COMBOS"_s);
    int n = 0;
    for (; !combos.eof(); combos.moveNext(), ++n) {
        EXPECT_TRUE(columnas.contains(combos.text(0).trimmed().toUpper()));
        EXPECT_TRUE(columnas.contains(combos.text(1).trimmed().toUpper()));
    }
    // Without this an empty combo table would pass, as the loop would have checked nothing.
    EXPECT_GT(n, 0);
}

}  // namespace
