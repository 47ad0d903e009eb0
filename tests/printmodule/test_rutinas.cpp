// The small shared routines of the print module.
#include "AgregadorRegistros.h"
#include "ConversionesModulo.h"
#include "FCC.h"
#include "Entorno.h"
#include "FCC_Pantalla.h"
#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "clsLstDescrip.h"
#include "FuncionesBasicas.h"
#include "LimiteFichero.h"
#include "platform/CausaAlmacenamiento.h"
#include "clsPresentacion.h"
#include "clsReferencia.h"
#include "clsValidacionesQ73.h"
#include "clsGestorParametros.h"
#include "platform/IniFile.h"
#include "platform/Program.h"
#include "ObjectsFixture.h"
#include "ui/MessageSink.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;
using printmodule::clsValidacionesQ73;

TEST(Rutinas, WordCount) {
    const std::pair<QString, int> casos[] = {
        {u""_s, 0},
        {u"GARCIA LOPEZ, JUAN"_s, 3},
        {u"UNO    DOS,,TRES"_s, 3},
        {u"SINBLANCOS"_s, 1},
        {u" , "_s, 0},
    };
    for (const auto& [texto, n] : casos) EXPECT_EQ(clsValidacionesQ73::intNumeroPalabras(texto), n) << texto.toStdString();
}

TEST(Rutinas, ParentFolder) {
    const std::pair<QString, QString> casos[] = {
        {u"/opt/tdq/MODIMP"_s, u"/opt/tdq"_s},
        {u"/opt/tdq/MODIMP/"_s, u"/opt/tdq"_s},
        {u"C:\\DESA\\MODIMP\\"_s, u"C:\\DESA"_s},
        {u"MODIMP"_s, u""_s},
        {u"/MODIMP"_s, u""_s},
    };
    for (const auto& [ruta, padre] : casos)
        EXPECT_EQ(printmodule::ZNG_FIC::strCarpetaSuperior(ruta), padre) << ruta.toStdString();
}

TEST(Rutinas, AmountTextForCaps) {
    qint32 decimales = 2;
    EXPECT_EQ(printmodule::FuncionesEspecialesObjetos::strConvertirValorFIC(u" importe "_s, u"123450"_s), u"1234.50"_s);
    EXPECT_EQ(printmodule::FuncionesEspecialesObjetos::strConvertirValorFIC(u"TEXTO"_s, u"123450"_s), u"123450"_s);
    EXPECT_EQ(printmodule::FCC::curTextoPunto_MEM(u"+00000001234.50"_s, decimales), vb::Currency::parse(u"1234.5"_s));
}

TEST(Rutinas, AmountOfARecordTextForCaps) {
    // Each text as the caps read it: with a point before its last two
    // characters, every point then read as the decimal comma of a screen
    // amount. Plain signed digits are read from the digits alone.
    const std::pair<QString, const char*> casos[] = {
        {u"0000000100000"_s, "1000"},           {u"+0000000015000"_s, "150"},
        {u"-0000000015099"_s, "-150.99"},       {u"000"_s, "0"},
        {u"-00"_s, "0"},                        {u"+12"_s, "0.12"},
        {u"999999999999999"_s, "9999999999999.99"},
        // Not plain: sixteen digits, a short text, a sign elsewhere, blanks, letters.
        {u"1234567890123456"_s, "12345678901234.56"}, {u"12"_s, "0.12"},
        {u"5"_s, "0.5"},                        {u""_s, "0"},
        {u"12-34"_s, "12.34"},                  {u" 1 234"_s, "12.34"},
        {u"00000000A0000"_s, "0"},              {u"1.5"_s, "1.5"},
    };
    for (const auto& [texto, valor] : casos) {
        qint32 decimales = 2;
        const vb::Currency largo = printmodule::FCC::curTextoPunto_MEM(
            printmodule::FuncionesEspecialesObjetos::strConvertirValorFIC(u"IMPORTE"_s, texto), decimales);
        EXPECT_EQ(largo, vb::Currency::parse(QString::fromLatin1(valor))) << texto.toStdString();
        EXPECT_EQ(printmodule::FCC::curImporteRegistro(texto), largo) << texto.toStdString();
    }
}

TEST(Rutinas, CopyAndAppend) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QString origen = dir.filePath(u"origen.txt"_s), destino = dir.filePath(u"destino.txt"_s);
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc\r\n");
    f.close();
    // Equal paths copy nothing and answer True.
    EXPECT_TRUE(printmodule::Principal::booRealizarCopia(origen, origen));
    EXPECT_EQ(testsupport::readAll(origen), QByteArray("abc\r\n"));
    // The source's text without its final line break, appended as one line.
    EXPECT_TRUE(printmodule::Principal::booAgregarContenidoFichero(origen, destino));
    EXPECT_TRUE(printmodule::Principal::booAgregarRegistro(destino, u"def"_s));
    EXPECT_EQ(testsupport::readAll(destino), QByteArray("abc\r\ndef\r\n"));
    // A source of fewer than two characters is a failure with its box.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("a");
    f.close();
    EXPECT_FALSE(printmodule::Principal::booAgregarContenidoFichero(origen, destino));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Agregar Fichero"_s);
}

// The declaration's record files take their records one by one: whatever
// the room left (here the process's file-size limit, as a full disk), every
// whole record that fits passes and stays, each one that does not fails with
// its box naming the file and the cause, and leaves nothing of itself.
TEST(Rutinas, RecordsPassOrFailOneByOneAndAFailedOneLeavesNothing) {
    QTemporaryDir dir;
    // 3,000 records of 98 characters and CR LF: 300,000 bytes.
    QByteArray todos;
    QStringList registros;
    for (int i = 0; i < 3000; ++i) {
        registros << QString::number(i).rightJustified(98, i % 2 ? u'P' : u'D');
        todos += registros.last().toLatin1() + "\r\n";
    }
    const rlim_t limites[] = {RLIM_INFINITY, 0,      50,     100,    65'535, 65'536, 65'600,
                              131'000,       131'100, 196'608, 250'050, 299'999, 300'000};
    int n = 0;
    for (const rlim_t limite : limites) {
        SCOPED_TRACE(limite == RLIM_INFINITY ? std::string("sin limite") : std::to_string(limite));
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        const QString ruta = dir.filePath(u"registros%1.txt"_s.arg(n++));
        std::vector<bool> pasados;
        QByteArray fichero;
        {
            printmodule::AgregadorRegistros agregador;
            testsupport::LimiteFichero limiteFichero(limite);
            ASSERT_TRUE(limiteFichero.ok());
            for (const QString& r : registros) pasados.push_back(agregador.booAgregar(ruta, r));
            EXPECT_TRUE(agregador.booVaciar());
            // What a reader finds once the records are written.
            fichero = testsupport::readAll(ruta);
        }
        EXPECT_EQ(testsupport::readAll(ruta), fichero);
        const qint64 caben = qint64(std::min<rlim_t>(limite, 300'000) / 100);
        // The records that fit are the first ones, whole; no part of the next.
        EXPECT_EQ(std::count(pasados.begin(), pasados.end(), true), caben);
        EXPECT_EQ(std::find(pasados.begin(), pasados.end(), false) - pasados.begin(), caben);
        EXPECT_EQ(fichero, todos.left(caben * 100));
        EXPECT_EQ(sink.count(), 3000 - caben);
        const QString causa = u"Agregar Registro |"_s + platform::strCausa(platform::Causa::LimiteTamano, ruta);
        for (const QString& caja : sink.summary()) EXPECT_EQ(caja, causa);
    }
}

// A copy answers whether the target now holds the source: a failed copy
// answers False after the copy's own box, and the target is not touched.
TEST(Rutinas, CopyAnswersFalseWhenTheCopyFailed) {
    QTemporaryDir dir;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QString origen = dir.filePath(u"origen.txt"_s);
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc\r\n");
    f.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"carpeta"_s));
    struct Caso {
        const char* nombre;
        QString origen, destino;
        bool copiado;
    };
    const Caso casos[] = {
        {"copied", origen, dir.filePath(u"copia.txt"_s), true},
        {"missing source", dir.filePath(u"falta.txt"_s), dir.filePath(u"copia2.txt"_s), false},
        {"target is a folder", origen, dir.filePath(u"carpeta"_s), false},
        {"target folder missing", origen, dir.filePath(u"no/copia.txt"_s), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sink.clear();
        EXPECT_EQ(printmodule::Principal::booRealizarCopia(c.origen, c.destino), c.copiado);
        if (c.copiado) {
            EXPECT_EQ(testsupport::readAll(c.destino), QByteArray("abc\r\n"));
            EXPECT_EQ(sink.count(), 0);
        } else {
            EXPECT_FALSE(QFileInfo(c.destino).isFile());
            EXPECT_EQ(sink.count(), 1) << sink.summary().join(u'\n').toStdString();
        }
    }
}

TEST(Rutinas, SealShape) {
    printmodule::clsReferencia r;
    const QRegularExpression forma(u"^ZNV [A-V0-9]{9}$"_s);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(forma.match(r.strValor()).hasMatch());
    r.strPrefijo(u"AB"_s);
    r.intLongitud(10);  // refused: not above 10
    EXPECT_EQ(r.strValor().size(), 13);
    EXPECT_TRUE(r.strValor().startsWith(u"AB  "_s));
    // A generator that always draws 0: even draws give "9" minus n modulo 10.
    r.Aleatorio = [] { return 0.0; };
    const QString s = r.strValor();
    EXPECT_EQ(s.mid(10), u"999"_s);
}

TEST(Rutinas, SpecialAmountsByBoxNumber) {
    // DEMO has three box-numbered amounts and one amount without a box.
    fixture::Definiciones d;
    objects::clsgestorObjetos g;
    const auto importe = [](const char* campo, int orden, const char* partida) {
        fixture::Prop p;
        p.objeto = u"DEMO"_s;
        p.campo = QString::fromLatin1(campo);
        p.orden = orden;
        p.tipo = u"CUR"_s;
        p.tipoDato = u"IMPORTE"_s;
        p.num = u"13"_s;
        p.partida = QString::fromLatin1(partida);
        p.decimales = u"2"_s;
        return p;
    };
    ASSERT_TRUE(d.cargar(g, {importe("UNO", 1, "11"), importe("DOS", 2, "12"), importe("TRES", 3, "13"),
                             importe("SIN", 4, "")}));
    vb::Collection valores;
    ASSERT_TRUE(printmodule::FuncionesEspecialesObjetos::booAgregarObjeto(g, u" demo "_s, valores));
    vb::Collection& demo = *valores.Sub(u"DEMO"_s);
    ASSERT_TRUE(g.AsignarValor(u"DEMO"_s, u"UNO"_s, vb::Currency::parse(u"12.50"_s), demo));
    ASSERT_TRUE(g.AsignarValor(u"DEMO"_s, u"DOS"_s, vb::Currency::parse(u"-12.49"_s), demo));
    ASSERT_TRUE(g.AsignarValor(u"DEMO"_s, u"SIN"_s, vb::Currency::parse(u"7"_s), demo));
    vb::Collection mac;
    fixture::Cajas cajas;
    EXPECT_TRUE(printmodule::FuncionesEspecialesObjetos::booObtenerImportesEspeciales(g, valores, u"DEMO"_s, mac));
    // Whole units, halves away from zero; 0 as an empty text; no box number, no entry.
    ASSERT_EQ(mac.Count(), 3);
    EXPECT_EQ(mac.Text(u"K_11"_s), u"13"_s);
    EXPECT_EQ(mac.Text(u"K_12"_s), u"-12"_s);
    EXPECT_EQ(mac.Text(u"K_13"_s), u""_s);
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u'\n').toStdString();
    // A key already taken fails that amount with its box; the others are still added.
    vb::Collection ocupado;
    ocupado.Add(u"X"_s, u"K_12"_s);
    EXPECT_FALSE(
        printmodule::FuncionesEspecialesObjetos::booObtenerImportesEspeciales(g, valores, u"DEMO"_s, ocupado));
    EXPECT_EQ(ocupado.Count(), 3);
    EXPECT_EQ(ocupado.Text(u"K_12"_s), u"X"_s);
    ASSERT_EQ(cajas.cuantas(), 1);
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"ObtenerImportesEspeciales"_s);
    // A kind that is already in the destination is not added twice.
    cajas.limpiar();
    EXPECT_FALSE(printmodule::FuncionesEspecialesObjetos::booAgregarObjeto(g, u"DEMO"_s, valores));
    EXPECT_EQ(valores.Count(), 1);
    EXPECT_EQ(valores.Sub(u"DEMO"_s)->Text(u"UNO"_s), vb::Variant(vb::Currency::parse(u"12.50"_s)).toStr());
    EXPECT_EQ(cajas.cuantas(), 1);
}

TEST(Rutinas, DescriptionListOrder) {
    QTemporaryDir dir;
    auto db = jet::Database::create(dir.filePath(u"listas.mdb"_s));
    db->execute(u"CREATE TABLE L (CODIGO TEXT, TXT_CAS TEXT, ORDEN TEXT)"_s);
    db->execute(u"INSERT INTO L VALUES ('a1', 'Uno', '3'), ('B2', ' ', 'x'), ('C3', 'Tres', NULL)"_s);
    printmodule::clsLstDescrip lista;
    ASSERT_TRUE(lista.booCargar_Descripciones(*db, u"L"_s, u"CODIGO"_s));
    QString d;
    EXPECT_TRUE(lista.booObtenerDescripcion(u"A1"_s, d));
    EXPECT_EQ(d, u"Uno"_s);
    EXPECT_FALSE(lista.booObtenerDescripcion(u"Z9"_s, d));
    EXPECT_TRUE(d.isEmpty());
    // A blank description is not listed.
    EXPECT_TRUE(lista.booObtenerDescripcion(u"B2"_s, d));
    EXPECT_FALSE(lista.booListado(u"B2"_s));
    const std::pair<QString, std::pair<bool, qint16>> casos[] = {
        {u"a1"_s, {true, 3}}, {u"B2"_s, {false, 0}}, {u"C3"_s, {false, 0}}, {u"Z9"_s, {false, 0}}};
    for (const auto& [clave, esperado] : casos) {
        qint16 orden = 99;
        EXPECT_EQ(lista.booObtenerOrdenLista(clave, orden), esperado.first) << clave.toStdString();
        EXPECT_EQ(orden, esperado.second) << clave.toStdString();
    }
}

TEST(Rutinas, BarcodeLineInTheOemCodePage) {
    // Upper case and plain capitals in place; the result's characters are the
    // code page 850 bytes (Ñ is 0xA5 there), written as Windows-1252 text.
    QString texto = u"año ñu café <1>"_s;
    const QString oem = printmodule::FuncionesBasicas::strConvertir_Cadena_HOST_Oem(texto);
    EXPECT_EQ(texto, u"AÑO ÑU CAFE <1>"_s);
    EXPECT_EQ(platform::toCp1252(oem), QByteArray("A\xA5O \xA5U CAFE <1>"));
}

TEST(Rutinas, BarcodeLineOfAsciiAloneComesBackAsItIs) {
    // The texts of a barcode record go the byte-by-byte way unless they are
    // ASCII alone: both ways give the same text, the accents included.
    const QString casos[] = {u""_s,
                             u"ABC 123 <1> *#"_s,
                             u"abc def"_s,
                             QStringView(u"\x7f\x01 A").toString(),
                             u"año ñu café"_s,
                             u"ÇÜ ª º € ü"_s,
                             QStringView(u"A\x80\x9f").toString(),
                             u"A\u0100B"_s,
                             QString(200, u'9') + u"Ñ"_s};
    for (const QString& caso : casos) {
        SCOPED_TRACE(caso.toStdString());
        QString texto = caso;
        const QString oem = printmodule::FuncionesBasicas::strConvertir_Cadena_HOST_Oem(texto);
        QString largo = caso;
        ASSERT_TRUE(printmodule::FuncionesBasicas::booConvertir_Cadena_HOST_Mayusculas(largo));
        EXPECT_EQ(texto, largo);
        EXPECT_EQ(oem, ::FuncionesBasicas::strAnsiAOem(largo));
    }
}

TEST(Rutinas, ObjectOfTheFilingObjectsByName) {
    vb::Collection datos;
    auto persona = vb::Collection::create();
    auto otra = vb::Collection::create();
    datos.Add(vb::Variant(persona), u"PERCEPTOR"_s);
    datos.Add(u"texto"_s, u"TEXTO"_s);
    datos.Add(vb::Variant(otra), u"OTROS"_s);
    using printmodule::FuncionesEspecialesObjetos::colObjeto;
    const QString mismo = u"PERCEPTOR"_s;
    const QString copia = u"PERCEP"_s + u"TOR"_s;  // the same text at another address
    EXPECT_EQ(colObjeto(datos, mismo), persona);
    EXPECT_EQ(colObjeto(datos, mismo), persona);
    EXPECT_EQ(colObjeto(datos, copia), persona);
    EXPECT_EQ(colObjeto(datos, u"perceptor"_s), persona);
    EXPECT_EQ(colObjeto(datos, u"OTROS"_s), otra);
    EXPECT_EQ(colObjeto(datos, u"TEXTO"_s), nullptr);  // no collection
    EXPECT_EQ(colObjeto(datos, u"NADA"_s), nullptr);
    EXPECT_EQ(colObjeto(datos, QString()), nullptr);
    // A name asked before, asked of another list.
    vb::Collection vacia;
    EXPECT_EQ(colObjeto(vacia, mismo), nullptr);
    vacia.Add(vb::Variant(otra), u"Perceptor"_s);
    EXPECT_EQ(colObjeto(vacia, mismo), otra);
}

TEST(Rutinas, PayeeAmountsWrittenBackAsOneAfterAnother) {
    // The payee amount rule writes its eight amounts back in euros; the
    // record's values end as one assignment after another leaves them: the
    // others in their places, then the amounts in the rule's order.
    const auto prop = [](const char* campo, int orden, const char* tipo) {
        fixture::Prop p;
        p.objeto = u"PERCEPTOR"_s;
        p.campo = QString::fromLatin1(campo);
        p.orden = orden;
        p.tipo = QString::fromLatin1(tipo);
        return p;
    };
    const char* importes[] = {"IMP_PERC_INT",   "VAL_PER_ESP",   "RET_PRACT",      "ING_CUEN_EFECT",
                              "ING_CUEN_REP",   "CANT_NO_INTEG", "GASTOS_SEG_SOC", "PENSION_COMP_CONY"};
    std::vector<fixture::Prop> filas = {prop("NIF_PER_2", 1, "STR"),   prop("NIF_REP_2", 2, "STR"),
                                        prop("EJER_DEVEN", 3, "LNG"),  prop("EJERCICIO_2", 4, "LNG"),
                                        prop("CLAVE_PER", 5, "STR"),   prop("SUBCLAVE", 6, "LNG"),
                                        prop("TOT_DESCEN", 7, "LNG"),  prop("SIGNO_PERC_INT", 8, "STR"),
                                        prop("SIGNO_PERC_ESP", 9, "STR")};
    for (int i = 0; i < 8; ++i) filas.push_back(prop(importes[i], 10 + i, "CUR"));
    fixture::Definiciones d;
    objects::clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, filas));
    printmodule::clsPresentacion raiz;
    raiz.clsGestorObjetos = &g;
    // The record's texts, the amounts in cents, in the record's own order
    // (the amounts among the others).
    const std::vector<std::pair<const char*, const char*>> registro = {
        {"NIF_PER_2", "12345678Z"}, {"IMP_PERC_INT", "100000"}, {"NIF_REP_2", ""},
        {"VAL_PER_ESP", "0"},       {"RET_PRACT", "15000"},     {"EJER_DEVEN", "0"},
        {"EJERCICIO_2", "2011"},    {"ING_CUEN_EFECT", "0"},    {"ING_CUEN_REP", "0"},
        {"CLAVE_PER", "A"},         {"SUBCLAVE", "0"},          {"CANT_NO_INTEG", "0"},
        {"TOT_DESCEN", "0"},        {"GASTOS_SEG_SOC", "0"},    {"SIGNO_PERC_INT", ""},
        {"SIGNO_PERC_ESP", ""},     {"PENSION_COMP_CONY", "0"}};
    const auto entradas = [](const vb::Collection& c) {
        QStringList r;
        for (const auto& e : c.entries()) r << e.key + u'=' + e.value.toStr() + u':' + QString::number(e.value.vt());
        return r;
    };
    const auto alReves = [&] {
        auto v = registro;
        std::reverse(v.begin(), v.end());
        return v;
    }();
    for (const auto* orden : {&registro, &alReves}) {
        SCOPED_TRACE(orden == &registro ? "record order" : "reversed");
        vb::Collection mao;
        auto valores = vb::Collection::create();
        for (const auto& [k, v] : *orden) valores->Add(QString::fromLatin1(v), QString::fromLatin1(k));
        mao.Add(vb::Variant(valores), u"PERCEPTOR"_s);
        // The expected values: one AsignarValor after another on a copy.
        vb::Collection esperado;
        esperado.CopyFrom(*valores);
        const qint64 centimos[] = {100000, 0, 15000, 0, 0, 0, 0, 0};
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(g.AsignarValor(u"PERCEPTOR"_s, QString::fromLatin1(importes[i]),
                                       vb::Variant(vb::Currency::fromLong(centimos[i]) / 100), esperado));
        fixture::Cajas cajas;
        EXPECT_TRUE(raiz.objValidaciones->booValidar_Importes(mao)) << cajas.resumen().join(u'\n').toStdString();
        EXPECT_EQ(entradas(*valores), entradas(esperado));
        EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u'\n').toStdString();
    }
}

TEST(Rutinas, PayeeAmountRuleWithoutThePayeeShowsABoxForEveryRead) {
    // Filing objects without the payee: each of the rule's seventeen reads
    // (seven values, eight amounts, both identifiers) fails with its own box,
    // and the rule fails without writing anything back.
    fixture::Definiciones d;
    objects::clsgestorObjetos g;
    fixture::Prop p;
    p.objeto = u"PERCEPTOR"_s;
    p.campo = u"IMP_PERC_INT"_s;
    p.orden = 1;
    p.tipo = u"CUR"_s;
    ASSERT_TRUE(d.cargar(g, {p}));
    printmodule::clsPresentacion raiz;
    raiz.clsGestorObjetos = &g;
    vb::Collection mao;
    auto otro = vb::Collection::create();
    otro->Add(u"100000"_s, u"IMP_PERC_INT"_s);
    mao.Add(vb::Variant(otro), u"OTRO"_s);
    fixture::Cajas cajas;
    EXPECT_FALSE(raiz.objValidaciones->booValidar_Importes(mao));
    const QStringList vistas = cajas.resumen();
    EXPECT_EQ(vistas.size(), 17) << vistas.join(u'\n').toStdString();
    for (const QString& c : vistas) EXPECT_TRUE(c.endsWith(u"No existe el objeto 'PERCEPTOR'"_s)) << c.toStdString();
    EXPECT_EQ(otro->Count(), 1);
    EXPECT_EQ(otro->Text(u"IMP_PERC_INT"_s), u"100000"_s);
}

TEST(Rutinas, WholeNumberOfARecordTextAsTheScreenReading) {
    // The whole number a record's text gives an instance: plain digits are
    // read from the digits alone, anything else the long way; both must give
    // what the screen reading gives.
    const QString casos[] = {u"0"_s,         u"7"_s,          u"0012"_s,       u"2011"_s,       u"000000000"_s,
                             u"999999999"_s, u"123456789"_s,  u"1234567890"_s, u"2147483647"_s, u"2147483648"_s,
                             u"9999999999"_s, u""_s,          u" 12"_s,        u"12 "_s,        u"1A"_s,
                             u"A1"_s,        u"-5"_s,         u"+5"_s,         u"1.5"_s,        u"1,5"_s,
                             u"2.5"_s,       u"&H1F"_s,       u"00000000001"_s, u"\u0661"_s,   u"1 2"_s};
    for (const QString& texto : casos) {
        SCOPED_TRACE(texto.toStdString());
        fixture::Cajas cajas;
        const qint32 esperado = ::FCC::lngPAN_MEM(texto);
        const QStringList cajasEsperadas = cajas.resumen();
        cajas.limpiar();
        EXPECT_EQ(printmodule::FCC::lngMAO_MEM(texto), esperado);
        EXPECT_EQ(cajas.resumen(), cajasEsperadas);
    }
}

TEST(Rutinas, DataLineHostConversionAsTheCharacterByCharacterWay) {
    // Every one of the first 256 characters, a text with a character beyond
    // them, an empty text; each converted in a copy that shares the caller's
    // text, which stays as it was.
    QString todos;
    for (int c = 0; c < 256; ++c) todos += QChar(char16_t(c));
    const QString casos[] = {todos,
                             u"abc <x> *#\"[]{}|~^`'"_s,
                             u"ÁÉÍÓÚ áéíóú ÑñÇç ÜüÀ ª º"_s,
                             u"PLAIN 123"_s,
                             u"a\u20ACb"_s,
                             u"año\u0100"_s,
                             QString()};
    for (const QString& caso : casos) {
        SCOPED_TRACE(caso.toStdString());
        const QString original = caso;
        const QString aparte(caso.constData(), caso.size());  // a copy of its own
        QString texto = original;
        QString largo = original;
        const bool esperado = screens::FuncionesBasicas::booConvertir_Cadena_HOST(largo, true, true, true, true);
        EXPECT_EQ(printmodule::FuncionesBasicas::booConvertir_Cadena_HOST_Total(texto), esperado);
        EXPECT_EQ(texto, largo);
        EXPECT_EQ(original, aparte);
    }
}

TEST(Rutinas, RecordCountThatWouldPassTheLargestCountStaysAndSaysSo) {
    printmodule::clsPresentacion raiz;
    fixture::Cajas cajas;
    raiz.lngIncrNumRegDeclaracion(2147483000);
    raiz.lngIncrNumRegDeclaracion(647);
    EXPECT_EQ(raiz.lngNumRegDeclaracion(), 2147483647);
    EXPECT_EQ(cajas.cuantas(), 0);
    raiz.lngIncrNumRegDeclaracion(1);
    EXPECT_EQ(raiz.lngNumRegDeclaracion(), 2147483647);
    ASSERT_EQ(cajas.cuantas(), 1);
    EXPECT_TRUE(cajas.resumen().front().startsWith(u"Número Reg Declaración"_s)) << cajas.resumen().front().toStdString();
    // One record more after a refused sum still counts.
    raiz.lngIncrNumRegDeclaracion(-647);
    raiz.lngIncrNumRegDeclaracion(1000);
    EXPECT_EQ(raiz.lngNumRegDeclaracion(), 2147483647 - 647);
    EXPECT_EQ(cajas.cuantas(), 2);
}

// The version text of the forms and the internet file: the edition digit from
// the parameter file's ZNV entry, then "-" and the text; a blank text adds
// nothing after the digit.
TEST(Rutinas, VersionTextEndsWithTheDigitWhenTheTextIsBlank) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const platform::Version v = platform::programVersion();
    QString base = u"V%1.%2"_s.arg(v.major).arg(v.minor);
    if (v.revision > 0) base += u".%1"_s.arg(v.revision);
    const struct {
        const char* znv;
        QString texto, esperado;
    } casos[] = {
        {"S", u"2008"_s, base + u" 1-2008"_s}, {"N", u"2008"_s, base + u" 2-2008"_s}, {"S", u""_s, base + u" 1"_s},
        {"N", u"   "_s, base + u" 2"_s},       {"S", u" 2008"_s, base + u" 1- 2008"_s},
    };
    for (const auto& c : casos) {
        const QString fichero = dir.filePath(u"ZNVPAR.TXT"_s);
        platform::IniFile::write(fichero, u"Parametros"_s, u"ZNV"_s, QString::fromLatin1(c.znv));
        printsupport::clsGestorParametros param;
        param.strFicheroParametros(fichero);
        EXPECT_EQ(printmodule::FuncionesBasicas::strVersionPrograma(param, c.texto), c.esperado)
            << c.znv << " [" << c.texto.toStdString() << "]";
    }
}
