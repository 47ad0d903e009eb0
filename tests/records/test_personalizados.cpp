// Custom formats: the INI definition file, record processing by key fields,
// and the import of table formats.
#include "Disenos.h"
#include "TestSupport.h"
#include "clsFPFichero.h"

#include <QDir>
#include <QFile>

using namespace records;
using soporte::textos;

namespace {

// One format, ALTA, with the key field CLASE at 1 to 2 and REFERENCIA at 3 to 12. Several tests
// alter it by replacing exact pieces of this text, and most of them don't check that the piece was
// found, so a change here can quietly turn such a test into one of the plain sample. The order of
// the keys matters as well, because the saving test compares line by line.
const QByteArray kEjemplo =
    "[General]\r\nDES_CAS=Ficheros de ejemplo\r\nDES_EUS=\r\nNUM_FORMATOS=1\r\n\r\n"
    "[Formato01]\r\nNOMBRE=ALTA\r\nDES_CAS=Registro de alta\r\nDES_EUS=\r\nNUM_CAMPOS=2\r\n\r\n"
    "[Formato01_Campo01]\r\nNOMBRE=CLASE\r\nOBLIGATORIO=S\r\nCLAVE=S\r\nDES_CAS=Clase de registro\r\nDES_EUS=@\r\n"
    "TIPO=NUM\r\nP_INICIAL=1\r\nLONGITUD=2\r\nLMAX=-1\r\nVDEF=1\r\nIMPORTABLE=S\r\nMODIFICABLE=N\r\nTAG=\r\n"
    "CONTADOR=1\r\n\r\n"
    "[Formato01_Campo02]\r\nNOMBRE=REFERENCIA\r\nOBLIGATORIO=N\r\nCLAVE=N\r\nDES_CAS=Referencia\r\nDES_EUS=@\r\n"
    "TIPO=TXT\r\nP_INICIAL=3\r\nLONGITUD=10\r\nLMAX=-1\r\nVDEF=\r\nIMPORTABLE=S\r\nMODIFICABLE=S\r\nTAG=\r\n"
    "CONTADOR=2\r\n";

class Personalizados : public soporte::ConCajas {
protected:
    // Overwrites the file if it exists and returns its full path. The QFile closes when the
    // function ends, so the bytes are on file before the caller loads them.
    QString escribir(const QByteArray& contenido, const QString& nombre = "formatos.ini") {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenido);
        return ruta;
    }
    // A new folder for each test, removed with the fixture, so files written by one test are not
    // seen by another.
    QTemporaryDir dir;
};

TEST_F(Personalizados, CargaDelEjemplo) {
    clsFPFichero f;
    const QString ruta = escribir(kEjemplo);
    ASSERT_TRUE(f.booCargar(ruta));
    EXPECT_EQ(f.strFichero(), ruta);
    EXPECT_EQ(f.strDescripcionCAS, "Ficheros de ejemplo");
    clsFPFormatoRef alta = f.Formato("alta");
    // The length is the last position in use: REFERENCIA starts at 3 and has 10 characters, and 3
    // + 10 - 1 = 12.
    EXPECT_EQ(alta->lnglongitud(), 12);
    EXPECT_EQ(alta->strClaveFormatoINI(), "Formato01");
    clsFPCampoRef clase = alta->Campo(1);
    EXPECT_TRUE(clase->booClave);
    EXPECT_FALSE(clase->booModificable);
    EXPECT_EQ(clase->lngLongitudMaxima, -1);
    EXPECT_EQ(alta->Campo(2)->lngContador, 2);
    // A record belongs to the format when its key field matches the default value. CLASE is
    // numeric with default 1, so "01" and " 1" both match and "02" does not.
    EXPECT_TRUE(alta->booIdentificarRegistro("01"));
    EXPECT_TRUE(alta->booIdentificarRegistro(" 1REF"));
    EXPECT_FALSE(alta->booIdentificarRegistro("02"));
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Personalizados, GuardarEscribeElEjemploTalCual) {
    clsFPFichero f;
    ASSERT_TRUE(f.booCargar(escribir(kEjemplo)));
    const QString copia = dir.filePath("copia.ini");
    ASSERT_TRUE(f.booGuardar(copia));
    // Key for key and line for line; the writer may leave out the blank lines
    // between sections.
    auto lineas = [](const QByteArray& b) {
        QStringList l = QString::fromLatin1(b).split("\r\n");
        l.removeAll(QString());
        return l;
    };
    EXPECT_EQ(lineas(testsupport::readAll(copia)), lineas(kEjemplo));
    EXPECT_EQ(f.strFichero(), dir.filePath("formatos.ini")) << "saving does not bind the object";
}

TEST_F(Personalizados, LecturaDeClaves) {
    // The order of these replacements matters. The default of CLASE is changed by matching its
    // digit, and LMAX is removed by matching the " abc" that the step before has put in.
    QByteArray texto = kEjemplo;
    texto.replace("OBLIGATORIO=S", "OBLIGATORIO=s");
    texto.replace("VDEF=1\r\n", "VDEF=007\r\n");
    texto.replace("IMPORTABLE=S\r\nMODIFICABLE=S\r\n", "");
    texto.replace("VDEF=\r\n", "VDEF= abc\r\n");
    texto.replace("LMAX=-1\r\nVDEF= abc", "VDEF= abc");
    clsFPFichero f;
    ASSERT_TRUE(f.booCargar(escribir(texto)));
    clsFPCampoRef clase = f.Formato("ALTA")->Campo(1), ref = f.Formato("ALTA")->Campo(2);
    EXPECT_FALSE(clase->booObligatorio) << "only an upper-case S is True";
    // A numeric default is stored as a number without leading zeros, so 007 becomes 7, while a
    // text default is trimmed and upper-cased.
    EXPECT_EQ(clase->strValorDefecto, "7");
    EXPECT_EQ(ref->strValorDefecto, "ABC");
    // The keys were removed from this field's section: the two flags then count as true and the
    // maximum length as 0, not as the -1 that the sample writes.
    EXPECT_TRUE(ref->booImportable);
    EXPECT_TRUE(ref->booModificable);
    EXPECT_EQ(ref->lngLongitudMaxima, 0);
}

TEST_F(Personalizados, FicheroSinFormatosOInexistente) {
    clsFPFichero f;
    ASSERT_TRUE(f.booCargar(escribir("[General]\r\nNUM_FORMATOS=0\r\n")));
    EXPECT_EQ(f.colFormatos->Count(), 0);
    const QString anterior = f.strFichero();
    EXPECT_FALSE(f.booCargar(dir.filePath("no-existe.ini")));
    // A failed load keeps the path of the last file that did load.
    EXPECT_EQ(f.strFichero(), anterior);
    EXPECT_EQ(vistas(), QStringList{"Cargar Formato|" + vb::Error::standardDescription(13)});
}

TEST_F(Personalizados, CampoConNumeroMalDejaFueraElFormato) {
    QByteArray texto = kEjemplo;
    texto.replace("P_INICIAL=3", "P_INICIAL=x");
    clsFPFichero f;
    // One bad number in the second field fails the whole load. The format is not kept with the one
    // field that was good, and the user sees a single box.
    EXPECT_FALSE(f.booCargar(escribir(texto)));
    EXPECT_EQ(f.colFormatos->Count(), 0);
    EXPECT_EQ(vistas(), QStringList{"Cargar campo de formato personalizado|" + vb::Error::standardDescription(13)});
}

// Counts, positions and lengths of a definition file are bounded before
// anything is allocated or looped over; an absurd one fails the load with a
// box that names it.
TEST_F(Personalizados, DefinicionesFueraDeLimites) {
    const QString campo = "Cargar campo de formato personalizado|";
    // In most cases one number is out of range by itself, and the box title tells the level that
    // refused it: file, format or field. In the last case both numbers are within their limits,
    // but 99999 + 2 - 1 = 100000 lies past the longest record, so the field's end needs a check of
    // its own.
    const struct {
        QByteArray de, a;
        QString caja;
    } casos[] = {
        {"NUM_FORMATOS=1", "NUM_FORMATOS=2147483647",
         "Cargar Formato|El valor '2147483647' de NUM_FORMATOS está fuera de los límites (0 a 999)."},
        {"NUM_FORMATOS=1", "NUM_FORMATOS=-1",
         "Cargar Formato|El valor '-1' de NUM_FORMATOS está fuera de los límites (0 a 999)."},
        {"NUM_CAMPOS=2", "NUM_CAMPOS=2147483647",
         "Cargar Formato Personalizado|El valor '2147483647' de NUM_CAMPOS está fuera de los límites (0 a 999)."},
        {"LONGITUD=10", "LONGITUD=2000000000",
         campo + "El valor '2000000000' de LONGITUD está fuera de los límites (0 a 99999)."},
        {"P_INICIAL=3", "P_INICIAL=-3", campo + "El valor '-3' de P_INICIAL está fuera de los límites (0 a 99999)."},
        {"P_INICIAL=3\r\nLONGITUD=10", "P_INICIAL=2147483647\r\nLONGITUD=2",
         campo + "El valor '2147483647' de P_INICIAL está fuera de los límites (0 a 99999)."},
        {"P_INICIAL=3\r\nLONGITUD=10", "P_INICIAL=99999\r\nLONGITUD=2",
         campo + "El campo 'REFERENCIA' (posición 99999, longitud 2) no cabe en un registro de 99999 caracteres "
                 "como máximo."},
    };
    for (const auto& c : casos) {
        cajas.clear();
        QByteArray texto = kEjemplo;
        // Guards the case itself: if the sample no longer held the text, the unchanged file would
        // load and the failure would point to the wrong place.
        ASSERT_TRUE(texto.contains(c.de));
        texto.replace(c.de, c.a);
        clsFPFichero f;
        EXPECT_FALSE(f.booCargar(escribir(texto))) << c.a.constData();
        EXPECT_EQ(f.colFormatos->Count(), 0) << c.a.constData();
        EXPECT_EQ(vistas(), QStringList{c.caja}) << c.a.constData();
    }
    clsFPFichero f;
    ASSERT_TRUE(f.booCargar(escribir(kEjemplo)));
    clsFPFormatoRef alta = f.Formato("ALTA");
    // 99990 + 10 - 1 = 99999, exactly the limit, so the field still counts.
    alta->Campo(2)->lngPosicionInicial = 99990;
    alta->GenerarDatosCalculados();
    EXPECT_EQ(alta->lnglongitud(), 99999) << "the last position a record may have";

    // Set out of bounds in memory: no overflow, no length, no record.
    cajas.clear();
    alta->Campo(2)->lngPosicionInicial = 2147483647;
    alta->Campo(2)->lnglongitud = 2;
    // The start plus the length would not fit in 32 signed bits, so the end is held at the largest
    // value instead of wrapping to a negative one.
    EXPECT_EQ(alta->Campo(2)->lngPosicionFinal(), 2147483647);
    alta->GenerarDatosCalculados();
    // The field that does not fit is left out of the calculation, so the length falls back to the
    // end of CLASE, position 2.
    EXPECT_EQ(alta->lnglongitud(), 2);
    vb::Collection valores;
    valores.Add(QString("1"), "CLASE");
    // Generating checks the field again and gives an empty result, with a box under its own title,
    // so a caller has to treat an empty record as a failure.
    EXPECT_EQ(f.strGenerarRegistro("ALTA", valores), "");
    const QString fuera = "El campo 'REFERENCIA' (posición 2147483647, longitud 2) no cabe en un registro de 99999 "
                          "caracteres como máximo.";
    EXPECT_EQ(vistas(), (QStringList{"Crear Indice Campos Clave|" + fuera, "Generar Registro|" + fuera}));
}

// Section numbers have at least two digits, as in Formato01, and grow to three from 100 on. The
// limit of 999 formats and fields makes such names possible.
TEST_F(Personalizados, NumerosDeTresCifras) {
    clsFPFormato f;
    f.lngNumero = 100;
    EXPECT_EQ(f.strClaveFormatoINI(), "Formato100");
    EXPECT_EQ(clsFPCampo::strClaveCampoINI("Formato01", 100), "Formato01_Campo100");
}

TEST_F(Personalizados, ModificarCampo) {
    clsFPFichero f;
    const QString ruta = escribir(kEjemplo);
    ASSERT_TRUE(f.booCargar(ruta));
    auto nuevo = std::make_shared<clsFPCampo>();
    nuevo->strNombre = "referencia";
    nuevo->lngPosicionInicial = 3;
    nuevo->lnglongitud = 20;
    // The field to replace is found by name, ignoring case. The object passed in takes its place,
    // not a copy, so the caller goes on sharing it with the format.
    ASSERT_TRUE(f.booModificarCampo("ALTA", nuevo));
    clsFPFormatoRef alta = f.Formato("ALTA");
    EXPECT_EQ(alta->Campo(2), nuevo);
    // The key takes the spelling of the new field, and the position in the collection stays the
    // same. The length follows at once: 3 + 20 - 1 = 22.
    EXPECT_EQ(alta->colCampos->Keys(), (QStringList{"CLASE", "referencia"}));
    EXPECT_EQ(alta->lnglongitud(), 22);
    clsFPFichero releido;
    // A second object reads the file again, which shows that the change went to disk without a
    // call to booGuardar.
    ASSERT_TRUE(releido.booCargar(ruta));
    EXPECT_EQ(releido.Formato("ALTA")->lnglongitud(), 22) << "the field's section was written";

    auto ajeno = std::make_shared<clsFPCampo>();
    ajeno->strNombre = "OTRO";
    EXPECT_FALSE(f.booModificarCampo("ALTA", ajeno));
    EXPECT_EQ(cajas.count(), 2);
    EXPECT_EQ(cajas.last().text, "No se pudo encontrar el campo 'OTRO' del formato 'ALTA'.");
    EXPECT_EQ(alta->colCampos->Count(), 2);
}

TEST_F(Personalizados, GuardarCampoSinFicheroCargado) {
    clsFPFichero f;
    // Saving one field writes to the file that was loaded before, so without a load there is no
    // target and the call fails with a box.
    EXPECT_FALSE(f.booGuardarCampo("ALTA", "CLASE"));
    EXPECT_EQ(vistas(), QStringList{"Guadar Campo: 'CLASE' del Formato 'ALTA'.|No se puede guardar un campo sin "
                                    "haber cargado antes el fichero."});
}

TEST_F(Personalizados, EscrituraQueFallaSeInforma) {
    clsFPFichero f;
    ASSERT_TRUE(f.booCargar(escribir(kEjemplo)));
    EXPECT_FALSE(f.booGuardar(dir.filePath("no/existe/copia.ini")));
    EXPECT_GT(cajas.count(), 0);
    // Saving does not create missing folders on the way to the target.
    EXPECT_FALSE(QDir(dir.filePath("no")).exists());
}

TEST_F(Personalizados, LecturaValidacionYGeneracionDeRegistros) {
    clsFPFichero f;
    ASSERT_TRUE(f.booCargar(escribir(kEjemplo)));
    vb::Collection valores, errores;
    QString formato;
    ASSERT_TRUE(f.booRecuperarValoresRegistro("01Ref ", &valores, formato, true, false, &errores));
    EXPECT_EQ(formato, "ALTA");
    EXPECT_EQ(valores.Keys(), (QStringList{"CLASE", "REFERENCIA"}));
    // The record is shorter than the format. The last field gets the characters that are there,
    // neither padded to ten nor trimmed.
    EXPECT_EQ(valores.Text("REFERENCIA"), "Ref ") << "read exactly as it stands";
    ASSERT_TRUE(f.booFTO_MAC("01Ref", &valores, formato, true, false, &errores));
    // The same values keyed by K_ and the field's counter, here 1 and 2, instead of by field name.
    // The names from the call before are gone, so the collection is refilled.
    EXPECT_EQ(valores.Keys(), (QStringList{"K_1", "K_2"}));

    // Emptied so that the check after the failed call can't be met by, or fail on, the ALTA left
    // from before.
    formato.clear();
    EXPECT_FALSE(f.booRecuperarValoresRegistro("99", &valores, formato, true, false, &errores));
    EXPECT_EQ(textos(errores), QStringList{"El registro no pertenece a ninguno de los formatos posibles"});
    EXPECT_EQ(formato, "");

    vb::Collection datos, faltas;
    datos.Add(QString(" 12"), "CLASE");
    datos.Add(QString(), "REFERENCIA");
    EXPECT_FALSE(f.Formato("ALTA")->booValidar(datos, faltas, false, true));
    // No digit was read before the blank, so the mandatory value counts as
    // missing too.
    EXPECT_EQ(textos(faltas), (QStringList{"Campo obligatorio vacío: 'CLASE'.",
                                           "El campo 'CLASE' es númerico, pero tiene contenido alfanumérico: ' 12'."}));

    // A text is cut to its field; a number that does not fit is refused and
    // no record is made.
    const QString titulo = "Fichero con Formato Personalizado|";
    // A number is padded on the left with zeros to its two places and a text on the right with
    // blanks, so "1" gives 01 and ten blanks. For "12A3" the leading digits are used, and the
    // record is still made, with a box that tells the value taken.
    const struct {
        QString clase, referencia, registro;
        QStringList cajas;
    } salidas[] = {
        {"1", "", "01          ", {}},
        {"12", "abcdefghijkl", "12abcdefghij", {}},
        {"123", "ab", "", {titulo + "Valor incorrecto '123' para el campo numérico sin signo 'CLASE'"}},
        {"1234567", "ab", "", {titulo + "Valor incorrecto '1234567' para el campo numérico sin signo 'CLASE'"}},
        {"12A3", "", "12          ",
         {titulo + "Intenta asignar un valor no numérico '12A3' al campo 'CLASE'.\r\nEl valor que será asignado será: '12'"}},
    };
    for (const auto& c : salidas) {
        cajas.clear();
        vb::Collection salida;
        salida.Add(c.clase, "CLASE");
        // An empty reference is left out of the collection altogether, which also shows that a
        // field without a value comes out as blanks.
        if (!c.referencia.isEmpty()) salida.Add(c.referencia, "REFERENCIA");
        // The format name is trimmed and compared without regard to case.
        EXPECT_EQ(f.strGenerarRegistro(" alta ", salida), c.registro) << c.clase.toStdString();
        EXPECT_EQ(vistas(), c.cajas) << c.clase.toStdString();
    }
}

TEST_F(Personalizados, ObligatorioNumericoDeCeros) {
    clsFPCampo c;
    c.strTipo = "NUM";
    c.booObligatorio = true;
    bool obligatorio, tipo;
    // A mandatory number of zeros counts as not filled in, and the flag obligatorio reports that
    // this was the rule broken. The same rule accepts a text field that holds nothing but blanks.
    EXPECT_FALSE(c.booValidar("00000", obligatorio, tipo));
    EXPECT_TRUE(obligatorio);
    c.strTipo = "TXT";
    EXPECT_TRUE(c.booValidar("     ", obligatorio, tipo));
}

class Importacion : public disenos::ConDisenos {};

TEST_F(Importacion, FormatosSinGruposEnOrdenInverso) {
    ASSERT_TRUE(p.booAgregarFormato("3"));
    clsFPFichero f;
    // A null list imports all the formats, last one first, which gives 3 and then 2. Format 1 is
    // passed over with a box because of its table, and the call still succeeds.
    ASSERT_TRUE(f.booImportarFormato(p, nullptr));
    EXPECT_EQ(f.colFormatos->Keys(), (QStringList{"3", "2"}));
    ASSERT_EQ(cajas.count(), 2);
    EXPECT_EQ(cajas.boxes()[0].text, "Campo de tipo no convertible 'NUM+-' , se asume TEXTO.\r\n Formato: 2\r\n "
                                     "Campo: SIGNO");
    EXPECT_EQ(cajas.boxes()[1].text, "No se puede importar el formato '1' ya que contiene tablas.");
    clsFPFormatoRef dos = f.Formato("2");
    EXPECT_EQ(dos->lngNumero, 0);
    clsFPCampoRef tipo = dos->Campo(1);
    // The fixed value 2 of TIPO becomes the default of a key field that can't be modified. That is
    // what lets the imported format recognise its own records further down.
    EXPECT_TRUE(tipo->booClave);
    EXPECT_FALSE(tipo->booModificable);
    EXPECT_EQ(tipo->strValorDefecto, "2");
    EXPECT_EQ(tipo->strDescripcionEUS, "@");
    // Start positions are worked out during the import from the lengths before: 1 + 10 + 1 = 12.
    EXPECT_EQ(dos->Campo(3)->lngPosicionInicial, 12);
    EXPECT_TRUE(dos->booIdentificarRegistro("2Ana"));

    vb::Collection lista;
    lista.Add(QString("2"));
    EXPECT_FALSE(f.booImportarFormato(p, &lista)) << "a format already in the set";
    EXPECT_EQ(f.colFormatos->Count(), 2);
}

TEST_F(Importacion, CamposMarcadosOcupanSuLongitudReal) {
    soporte::Definiciones d({soporte::Fila("M", 1, "A", "NE+", "3"), soporte::Fila("M", 2, "B", "CENT", "4")});
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    clsFPFichero f;
    vb::Collection lista;
    // A number in the list picks the format by its place in the collection, while the text "2" in
    // the test above picks it by name.
    lista.Add(qint32(1));
    ASSERT_TRUE(f.booImportarFormato(q, &lista));
    clsFPFormatoRef m = f.Formato("M");
    // The NE+ field has a declared length of 3 but takes four more characters in the record, so it
    // is imported with 7. B then starts at 8 and ends at 8 + 4 - 1 = 11, and with the declared
    // length it would be read four places too early.
    EXPECT_EQ(m->Campo(1)->lnglongitud, 7);
    EXPECT_EQ(m->Campo(2)->lngPosicionInicial, 8);
    EXPECT_EQ(m->Campo(2)->strTipo, "NUM");
    EXPECT_EQ(m->lnglongitud(), 11);
}

}  // namespace
