// Identification of a record's format, extraction of fields (as text and
// typed) and assignment of a field in place.
#include "Disenos.h"

using namespace records;
using soporte::Fila;

namespace {

// Checks how a record's format is found, and how a single field is then read as text or as a typed
// value, or overwritten in place. A field is addressed by name, group and row, plus an optional
// format name; without one the record has to identify itself first. Positions follow from the
// definitions: in registro1() NIF is at 2-10, IMPORTE at 11-20, NUMERO at 21-23, and the rows of
// group L start at 30. Typed readers return 0 both for a blank field and for a failed conversion,
// so the tests check the message boxes along with the value.
class Extraccion : public disenos::ConDisenos {};

TEST_F(Extraccion, IdentificacionPorCamposQueDefinenElTipo) {
    EXPECT_EQ(p.strFormato(registro1()), "1");
    EXPECT_EQ(p.strFormato("2Ana"), "2") << "the length plays no part";
    EXPECT_EQ(p.strFormato("3"), "");
    EXPECT_EQ(p.strFormato(""), "");
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Extraccion, IdentificacionRecortadaYPrimeraEnElCatalogo) {
    // A and B expect the same 1, so the first in the catalogue wins. T is two characters wide and
    // compared without its blanks, so a leading or a trailing blank makes no difference. C has no
    // identifying field and stands before D, so zz and even the empty record stop there.
    soporte::Definiciones d({
        Fila("A", 1, "T", "TXT", "2", "1", "", "", "", "", "", "S"),
        Fila("B", 1, "T", "TXT", "2", "1", "", "", "", "", "", "S"),
        Fila("C", 1, "X", "TXT", "2"),
        Fila("D", 1, "T", "TXT", "2", "", "", "", "", "", "", "S"),
    });
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    EXPECT_EQ(q.strFormato("1 xx"), "A");
    EXPECT_EQ(q.strFormato(" 1xx"), "A");
    EXPECT_EQ(q.strFormato("zz"), "C") << "a format without identifying fields takes every record";
    EXPECT_EQ(q.strFormato(""), "C");
}

TEST_F(Extraccion, TextoDeUnCampoTalCual) {
    QString r = registro1();
    EXPECT_EQ(p.strFTO_ExtraerCampo(r, "NUMERO", "", 0), "007");
    EXPECT_EQ(p.strFTO_ExtraerCampo(r, "marca", "", 0), "*@+42#");
    // Row 2 starts one row width after row 1, at 30 + 2 + 6 = 38, so CLAVE is read from positions
    // 38-39.
    EXPECT_EQ(p.strFTO_ExtraerCampo(r, "CLAVE", "L", 2), "CD");
    EXPECT_EQ(p.strFTO_ExtraerCampo(r, "VALOR", "l", 1), "000150");
    QString formato;
    EXPECT_EQ(p.strFTO_ExtraerCampo(r, "IMPORTE", "", 0, formato), "-000123450");
    EXPECT_EQ(formato, "") << "the caller's format variable is never written";
    EXPECT_EQ(p.strFTO_ExtraerCampo(registro1(), "NOMBRE", "", 0, "2"), "A1234567Z-")
        << "a named format is used whether or not the record is of it";
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Extraccion, RegistroCortado) {
    // Fifteen characters hold the whole of NIF but only five of the ten of IMPORTE.
    const QString corto = registro1().left(15);
    EXPECT_EQ(p.strFTO_ExtraerCampo(corto, "NIF", "", 0), "A1234567Z");
    EXPECT_EQ(p.strFTO_ExtraerCampo(corto, "IMPORTE", "", 0), "") << "a plain field cut short reads as empty";
    // VALOR of row 1 starts at position 32, so a record of 33 characters leaves two of its six.
    EXPECT_EQ(p.strFTO_ExtraerCampo(registro1().left(33), "VALOR", "L", 1), "00") << "a column reads what there is";
}

TEST_F(Extraccion, NombresQueNoEstan) {
    EXPECT_EQ(p.strFTO_ExtraerCampo(registro1(), "NADA", "", 0), "");
    EXPECT_EQ(p.strFTO_ExtraerCampo(registro1(), "L", "", 0), "") << "a group is no plain field";
    EXPECT_EQ(p.strFTO_ExtraerCampo(registro1(), "", "", 0), "");
    EXPECT_EQ(p.strFTO_ExtraerCampo(registro1(), "CLAVE", "L", 0), "");
    EXPECT_EQ(p.strFTO_ExtraerCampo(registro1(), "NIF", "", 0, "9"), "");
    // One box for each call, in call order. Row 0 is refused for a group's field because rows
    // count from 1.
    EXPECT_EQ(vistas(), (QStringList{
                            "Identificar Campo|El Nombre del Campo NADA no existe en el Formato 1",
                            "Identificar Campo|El Nombre del Campo L no existe en el Formato 1",
                            "Extraer Campo|Nombre de Campo vacío",
                            "Posición Inicial|Debe especificar el número de la fila del campo que desea recuperar.",
                            "FTO_ExtraerCampo|" + vb::Error::standardDescription(5),
                        }));
}

TEST_F(Extraccion, LectoresConTipo) {
    auto con = [](const QString& numero, const QString& importe) {
        // NUMERO at 21-23, IMPORTE at 11-20.
        QString r = registro1();
        // replace() counts from 0, so 20 is position 21. The texts must be exactly 3 and 10
        // characters long, or the fields behind them would shift.
        r.replace(20, 3, numero);
        r.replace(10, 10, importe);
        return r;
    };
    EXPECT_EQ(p.lngFTO_ExtraerCampo(con("   ", "0000000000"), "NUMERO", "", 0), 0);
    EXPECT_EQ(p.lngFTO_ExtraerCampo(con("012", "0000000000"), "NUMERO", "", 0), 12);
    EXPECT_EQ(p.lngFTO_ExtraerCampo(con("-05", "0000000000"), "NUMERO", "", 0), -5);
    // With the flag set the last two digits are decimals, so 0000012345 reads as 123.45; without
    // it the same digits read as 12345.
    EXPECT_EQ(p.curFTO_ExtraerCampo(con("000", "0000012345"), "IMPORTE", "", 0, true), vb::Currency::parse("123.45"));
    EXPECT_EQ(p.curFTO_ExtraerCampo(con("000", "0000012345"), "IMPORTE", "", 0, false), vb::Currency::fromLong(12345));
    EXPECT_EQ(p.lngFTO_ExtraerCampo("3xyz", "NUMERO", "", 0), 0) << "an unidentified record reads as 0";
    EXPECT_EQ(cajas.count(), 0);
    // Blanks gave 0 silently above, whereas 12A is a type mismatch, error 13: the result is 0
    // again, and only the box tells the two apart.
    EXPECT_EQ(p.lngFTO_ExtraerCampo(con("12A", "0000000000"), "NUMERO", "", 0), 0);
    EXPECT_EQ(vistas(), QStringList{"FTO_ExtraerCampo|" + vb::Error::standardDescription(13)});
}

TEST_F(Extraccion, LectorLogico) {
    const struct {
        QString texto;
        bool valor;
    } casos[] = {{"X  ", true}, {"x  ", true}, {" S ", true}, {"N  ", false}, {"   ", false}};
    // The type, ten blanks for NOMBRE and five more characters put the text at SIGNO, positions
    // 12-16. Blanks around the letter do not count.
    for (const auto& c : casos)
        EXPECT_EQ(p.booFTO_ExtraerCampo("2" + QString(10, ' ') + c.texto + "  ", "SIGNO", "", 0), c.valor)
            << c.texto.toStdString();
    EXPECT_FALSE(p.booFTO_ExtraerCampo("2", "SIGNO", "", 0)) << "an empty field";
}

TEST_F(Extraccion, LectorDecimal) {
    // D has no identifying field and so takes whatever record it is given; each text below is a
    // whole record and the value of V at once.
    soporte::Definiciones d({Fila("D", 1, "V", "TXT", "9")});
    clsProcesadorFicheros q;
    ASSERT_TRUE(soporte::cargar(q, d));
    const struct {
        QString campo;
        QString valor;
        bool caja;  // the conversion fails: a box and 0
    } casos[] = {
        {"12.5     ", "12.5", false},  {"", "0", false},           {"-012.500 ", "-12.5", false},
        {"+000.000 ", "0", false},      {"0000.250 ", "0.25", false}, {"+1234.567", "1234.567", false},
        {"125      ", "0", true},       {"1.2345   ", "0", true},    {"12.5x    ", "0", true},
    };
    // 125 fails for want of a decimal point and 1.2345 for its fourth decimal, while an empty
    // record is a plain 0. Boxes pile up until cleared, so each pass starts with none.
    for (const auto& c : casos) {
        cajas.clear();
        EXPECT_EQ(q.curFTO_ExtraerCampoDecimal(c.campo, "V", "", 0), vb::Currency::parse(c.valor)) << c.campo.toStdString();
        EXPECT_EQ(vistas(), c.caja ? QStringList{"FTO_ExtraerCampo|" + vb::Error::standardDescription(13)} : QStringList{})
            << c.campo.toStdString();
    }
}

TEST_F(Extraccion, AsignacionEnSuSitio) {
    QString r = registro1();
    // Not empty at the start, to show that a successful assignment clears it.
    QString mensaje = "x";
    ASSERT_TRUE(p.booFTO_AsignarValor(r, "99", "NUMERO", "", 0, "", true, mensaje));
    // 99 is padded to the field's width of three, so 099 takes the place of 007 and nothing behind
    // it moves.
    EXPECT_EQ(r, registro1().replace(20, 3, "099"));
    EXPECT_EQ(mensaje, "");
    ASSERT_TRUE(p.booFTO_AsignarValor(r, "zz", "CLAVE", "L", 2));
    EXPECT_EQ(p.strFTO_ExtraerCampo(r, "CLAVE", "L", 2), "zz");
    EXPECT_EQ(r.size(), registro1().size());
    EXPECT_EQ(cajas.count(), 0);
}

// A refused value is never written: the record stays as it was and the
// caller learns why.
TEST_F(Extraccion, ValorRechazadoNoSeEscribe) {
    QString r = registro1();
    QString mensaje;
    // 1234 needs four digits and NUMERO has three. The flag before mensaje decides only whether a
    // box opens; the message is handed back either way.
    EXPECT_FALSE(p.booFTO_AsignarValor(r, "1234", "NUMERO", "", 0, "", false, mensaje));
    EXPECT_EQ(r, registro1());
    EXPECT_EQ(mensaje, "Valor incorrecto '1234' para el campo numérico sin signo 'NUMERO'");
    EXPECT_EQ(cajas.count(), 0) << "no box when not asked for";
    EXPECT_FALSE(p.booFTO_AsignarValor(r, "1234", "NUMERO", "", 0, "", true, mensaje));
    EXPECT_EQ(vistas(), QStringList{"Formatear Valor Fichero|" + mensaje});
}

TEST_F(Extraccion, AsignacionQueNoPuede) {
    QString r = registro1();
    // An empty name, an unknown name and row 0 of a group each fail before anything is written to
    // the record.
    EXPECT_FALSE(p.booFTO_AsignarValor(r, "1", "", "", 0));
    EXPECT_FALSE(p.booFTO_AsignarValor(r, "1", "NADA", "", 0));
    EXPECT_FALSE(p.booFTO_AsignarValor(r, "1", "CLAVE", "L", 0));
    EXPECT_EQ(r, registro1());
    EXPECT_EQ(cajas.count(), 3);
    cajas.clear();
    QString extrano = "3abc";
    EXPECT_FALSE(p.booFTO_AsignarValor(extrano, "1", "NIF", "", 0));
    EXPECT_EQ(extrano, "3abc");
    EXPECT_EQ(cajas.count(), 0) << "an unidentified record gives False without a message";
}

TEST_F(Extraccion, AsignacionTrasElFinalDelRegistro) {
    QString r = "2";
    // The one-character record is stretched to reach the field: ten blanks fill NOMBRE at 2-11,
    // then -3 padded to -0003 takes positions 12-16.
    ASSERT_TRUE(p.booFTO_AsignarValor(r, "-3", "SIGNO", "", 0, "2"));
    EXPECT_EQ(r, "2          -0003") << "the value lands at its own position";
}

}  // namespace
