// The print module's own rules, seen from the outside: a data file in, the
// lines of the error file out. Each row changes a good filing so that one
// rule fires; the expected lines are the rules' codes and types in the order
// the loaders call the rules (the start and end lines of the run, and the
// lines of the outputs, are left out of the comparison).
#include "Entorno.h"
#include "Principal.h"
#include "clsGestorProgreso.h"
#include "ui/MessageSink.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

using pmtest::Campos;

struct Caso {
    const char* nombre;
    // Changes to the records of a single filing (1, 8, 2) or, with
    // colectiva, of a collective one (0, 6, then 1, 8, 2 for two withholders).
    Campos c0, c6, c1, c8, c2;
    std::vector<const char*> esperado;  // "code type"
    bool colectiva = false;
};

// Lines that frame the run or report its outputs, not a rule's finding.
const QSet<QString> kMarco{u"094"_s, u"098"_s, u"099"_s, u"111"_s, u"1007"_s};

class Reglas : public ::testing::TestWithParam<Caso> {
protected:
    std::vector<std::string> ejecutar(const QStringList& registros) {
        inst.escribirDatos(registros);
        inst.escribirParametros();
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        auto progreso = std::make_shared<printsupport::clsGestorProgreso>(std::make_unique<printsupport::RegistroProgreso>());
        printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso);
        std::vector<std::string> lineas;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            if (!kMarco.contains(l.codigo)) lineas.push_back((l.codigo + u' ' + l.tipo).toStdString());
        return lineas;
    }
    pmtest::Registros r;
    pmtest::Instalacion inst;
};

TEST_P(Reglas, ErrorFileLines) {
    const Caso& c = GetParam();
    QStringList registros;
    if (c.colectiva) {
        registros << r.presentador0(c.c0) << r.presentador6(c.c6) << r.declarante1(c.c1) << r.declarante8(c.c8)
                  << r.perceptor2(c.c2)
                  << r.declarante1({{"NIF_RET", u"A12345674"_s}})
                  << r.declarante8({{"NIF_RET", u"A12345674"_s}, {"REF_8", u"A12345674"_s}})
                  << r.perceptor2({{"NIF_RET", u"A12345674"_s}});
    } else {
        registros << r.declarante1(c.c1) << r.declarante8(c.c8) << r.perceptor2(c.c2);
    }
    std::vector<std::string> esperado(c.esperado.begin(), c.esperado.end());
    EXPECT_EQ(ejecutar(registros), esperado);
}

// The order of the records, enforced by the reader and the loaders.
TEST_F(Reglas, RecordOrder) {
    const QString uno = r.declarante1(), ocho = r.declarante8(), dos = r.perceptor2();
    const QString otro1 = r.declarante1({{"NIF_RET", u"A12345674"_s}});
    const QString otro8 = r.declarante8({{"NIF_RET", u"A12345674"_s}, {"REF_8", u"A12345674"_s}});
    const QString otro2 = r.perceptor2({{"NIF_RET", u"A12345674"_s}});
    const struct {
        const char* nombre;
        QStringList registros;
        std::vector<std::string> esperado;
    } casos[] = {
        {"payee before its additional record", {uno, dos}, {"804 GRV"}},
        {"second additional record", {uno, ocho, ocho}, {"803 GRV"}},
        {"declaration without payees", {uno, ocho, otro1, otro8, otro2}, {"806 GRV"}},
        {"two declarations without presenter", {uno, ocho, dos, otro1, otro8, otro2}, {"1001 GRV"}},
        {"presenter without declarations", {r.presentador0(), r.presentador6()}, {"812 GRV"}},
        {"presenter after a declarant", {uno, ocho, dos, r.presentador0(), r.presentador6()}, {"1001 GRV"}},
        {"presenter's second record first", {r.presentador6(), r.presentador0()}, {"805 GRV"}},
        {"unknown record", {u"X"_s + uno.mid(1)}, {"050 GRV"}},
        {"blank lines are skipped", {uno, u"   "_s, ocho, dos}, {}},
    };
    for (const auto& c : casos) EXPECT_EQ(ejecutar(c.registros), c.esperado) << c.nombre;
}

// The texts of the lines: a message and what follows it are told apart, and
// the end line gives the number of declarations it announces (a run that
// ends well is in the barcode tests, which print).
TEST_F(Reglas, LineTexts) {
    const QString uno = r.declarante1(), ocho = r.declarante8(), dos = r.perceptor2();
    const struct {
        const char* nombre;
        QStringList registros;
        QString codigo, texto;
    } casos[] = {
        {"end line with errors", {uno, ocho, r.perceptor2({{"NIF_PER", u"12345678A"_s}})}, u"099"_s,
         u"Proceso terminado con errores. Número de declaraciones: 1 Ref.: B12345674"_s},
        {"layout fault", {u"X"_s + uno.mid(1)}, u"050"_s,
         u"El registro no tiene el formato esperado: "_s},
        {"warning", {uno, r.declarante8({{"ENERO", u"99999"_s}}), dos}, u"940"_s,
         u"La suma de los importes mensuales no coincide con el total declarado. NIF: B12345674"_s},
    };
    for (const auto& c : casos) {
        ejecutar(c.registros);
        QString texto;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            if (l.codigo == c.codigo) texto = l.texto;
        if (c.codigo == u"050"_s) {
            EXPECT_TRUE(texto.startsWith(c.texto)) << texto.toStdString();
            EXPECT_FALSE(texto.contains(u"::"_s)) << texto.toStdString();
        } else {
            EXPECT_EQ(texto, c.texto) << c.nombre;
        }
    }
}

const QString N = u"N"_s;

INSTANTIATE_TEST_SUITE_P(
    Codigos, Reglas,
    ::testing::Values(
        // A good filing: no rule fires.
        Caso{"Good", {}, {}, {}, {}, {}, {}},
        Caso{"GoodCollective", {}, {}, {}, {}, {}, {}, true},
        // Record-level rules.
        Caso{"Mandatory095", {}, {}, {}, {}, {{"NOMBRE_PER", u""_s}}, {"095 GRV", "012 GRV"}},
        Caso{"Year834", {}, {}, {}, {}, {{"EJERCICIO", u"2010"_s}}, {"834 GRV"}},
        // Amounts up to the capacity of their record field pass: the main
        // program's largest amount (10,000,000,000.00) and the field's own.
        Caso{"MainProgramsLargestAmount", {}, {}, {{"IMP_TOT_PER_IMPORTE", u"1000000000000"_s}}, {},
             {{"IMP_PERC_INT", u"1000000000000"_s}}, {}},
        Caso{"FieldCapacity", {}, {}, {{"IMP_TOT_PER_IMPORTE", u"9999999999999"_s}}, {},
             {{"IMP_PERC_INT", u"9999999999999"_s}}, {}},
        Caso{"PresenterMandatory095", {{"NOMBRE_PRE", u""_s}}, {}, {}, {}, {}, {"095 GRV"}, true},
        // Identifiers and names.
        Caso{"NoIds942", {}, {}, {}, {}, {{"NIF_PER", u""_s}, {"NIF_REP", u""_s}}, {"942 GRV"}},
        Caso{"SameIds939", {}, {}, {}, {}, {{"NIF_REP", u"12345678Z"_s}}, {"939 GRV"}},
        Caso{"BadPayee810", {}, {}, {}, {}, {{"NIF_PER", u"12345678A"_s}}, {"810 GRV"}},
        Caso{"PayeeIsWithholder995", {}, {}, {}, {}, {{"NIF_PER", u"B12345674"_s}}, {"995 GRV", "810 GRV"}},
        Caso{"ShortName012", {}, {}, {}, {}, {{"NOMBRE_PER", u"GARCIA JUAN"_s}}, {"012 GRV"}},
        Caso{"ForeignerOneWord013", {}, {}, {}, {}, {{"NIF_PER", u"X1234567L"_s}, {"NOMBRE_PER", u"SMITH"_s}},
             {"013 GRV"}},
        Caso{"AssociationKeyA944", {}, {}, {}, {}, {{"NIF_PER", u"G12345674"_s}}, {"944 GRV"}},
        Caso{"KeyCWithholder934", {}, {}, {}, {}, {{"CLAVE_PER", u"C"_s}}, {"934 GRV"}},
        Caso{"Representative938", {}, {}, {}, {}, {{"NIF_REP", u"X0000000T"_s}}, {"938 GRV"}},
        Caso{"Representative937", {}, {}, {}, {}, {{"NIF_REP", u"12345678A"_s}}, {"937 GRV"}},
        Caso{"LegalWithRepresentative935", {}, {}, {}, {},
             {{"NIF_PER", u"G12345674"_s}, {"CLAVE_PER", u"F"_s}, {"SUBCLAVE", u"01"_s}, {"NIF_REP", u"87654321X"_s}},
             {"935 GRV"}},
        Caso{"Declarant802", {}, {}, {{"NIF_RET", u"B12345675"_s}}, {{"NIF_RET", u"B12345675"_s}}, {}, {"802 GRV"}},
        Caso{"DeclarantIds833", {}, {}, {}, {{"NIF_RET", u"A12345674"_s}}, {}, {"833 GRV"}},
        Caso{"DeclarantNames832", {}, {}, {}, {{"NOMBRE_RET", u"OTRA EMPRESA SL"_s}}, {}, {"832 GRV"}},
        Caso{"Contact014", {}, {}, {}, {{"NOM_CONTACTO", u"ANA"_s}}, {}, {"014 GRV"}},
        // Codes.
        Caso{"Province829", {}, {}, {}, {}, {{"PROVINCIA_COD", u"00"_s}}, {"829 GRV"}},
        Caso{"Subkey945", {}, {}, {}, {}, {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"99"_s}, {"RETEN_PRACT", u"0"_s}},
             {"945 GRV"}},
        Caso{"Disability999", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"DISCAPACIDAD", u"1"_s}}, {"999 GRV"}},
        Caso{"Key818", {}, {}, {}, {}, {{"CLAVE_PER", u"Z"_s}}, {"945 GRV", "999 GRV", "818 GRV"}},
        Caso{"Accrual946", {}, {}, {}, {}, {{"EJ_DEVENGO", u"2012"_s}}, {"946 GRV"}},
        Caso{"Accrual926", {}, {}, {}, {}, {{"EJ_DEVENGO", u"1999"_s}}, {"926 GRV"}},
        // Payee amounts.
        Caso{"Sign836", {}, {}, {}, {}, {{"SIGNO_PERC_INT", u"X"_s}}, {"836 GRV"}},
        Caso{"Sign835", {}, {}, {}, {}, {{"SIGNO_PERC_ESP", u"X"_s}}, {"835 GRV"}},
        Caso{"Negative947", {}, {}, {}, {}, {{"SIGNO_PERC_INT", N}}, {"947 GRV"}},
        Caso{"Negative948", {}, {}, {}, {}, {{"SIGNO_PERC_ESP", N}}, {"948 GRV"}},
        Caso{"BothZero950", {}, {}, {}, {}, {{"IMP_PERC_INT", u"0"_s}, {"RETEN_PRACT", u"0"_s}}, {"950 GRV"}},
        Caso{"MixedSigns951", {}, {}, {}, {},
             {{"EJ_DEVENGO", u"2010"_s}, {"SIGNO_PERC_INT", N}, {"VAL_PERC_ESP", u"5000"_s}, {"RETEN_PRACT", u"0"_s}},
             {"951 GRV"}},
        Caso{"ExemptWithheld952", {}, {}, {}, {}, {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"01"_s}}, {"952 GRV"}},
        Caso{"ExemptAccount953", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"01"_s}, {"RETEN_PRACT", u"0"_s}, {"ING_CUEN_EFEC", u"100"_s}},
             {"953 GRV"}},
        Caso{"ExemptPassedOn954", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"01"_s}, {"RETEN_PRACT", u"0"_s}, {"ING_CUEN_REP", u"100"_s}},
             {"954 GRV"}},
        Caso{"ExemptNotIncluded955", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"01"_s}, {"RETEN_PRACT", u"0"_s}, {"CANT_NO_INTEG", u"100"_s}},
             {"955 GRV"}},
        Caso{"Subkey12Money956", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"12"_s}, {"RETEN_PRACT", u"0"_s}, {"IMP_PERC_INT", u"3005062"_s}},
             {"956 GRV"}},
        Caso{"Subkey12Kind957", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"12"_s}, {"RETEN_PRACT", u"0"_s}, {"VAL_PERC_ESP", u"3005062"_s}},
             {"957 GRV"}},
        Caso{"Subkey15Money958", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"15"_s}, {"RETEN_PRACT", u"0"_s}, {"IMP_PERC_INT", u"6010122"_s}},
             {"958 GRV"}},
        Caso{"Subkey15Kind959", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"15"_s}, {"RETEN_PRACT", u"0"_s}, {"VAL_PERC_ESP", u"6010122"_s}},
             {"959 GRV"}},
        Caso{"Subkey04Kind960", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"04"_s}, {"RETEN_PRACT", u"0"_s}, {"VAL_PERC_ESP", u"100"_s}},
             {"960 GRV"}},
        Caso{"KeyM2009_927", {}, {}, {}, {}, {{"CLAVE_PER", u"M"_s}, {"EJ_DEVENGO", u"2009"_s}}, {"927 GRV"}},
        Caso{"Descendants962", {}, {}, {}, {}, {{"TOTAL_DESCEND", u"41"_s}}, {"962 GRV"}},
        Caso{"Descendants963", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"TOTAL_DESCEND", u"1"_s}}, {"963 GRV"}},
        Caso{"Withheld964", {}, {}, {}, {}, {{"RETEN_PRACT", u"100000"_s}}, {"964 GRV"}},
        Caso{"PassedOn965", {}, {}, {}, {},
             {{"VAL_PERC_ESP", u"100000"_s}, {"ING_CUEN_EFEC", u"100"_s}, {"ING_CUEN_REP", u"200"_s}}, {"965 GRV"}},
        Caso{"Account966", {}, {}, {}, {}, {{"ING_CUEN_EFEC", u"100"_s}}, {"966 GRV"}},
        Caso{"SocialSecurity967", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"GAS_SEG_SOC", u"100"_s}}, {"967 GRV"}},
        Caso{"NotIncluded968", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"CANT_NO_INTEG", u"100"_s}}, {"968 GRV"}},
        Caso{"Share969", {}, {}, {}, {}, {{"CANT_NO_INTEG", u"75001"_s}}, {"969 GRV"}},
        Caso{"ShareM973", {}, {}, {}, {}, {{"CLAVE_PER", u"M"_s}, {"CANT_NO_INTEG", u"65001"_s}}, {"973 GRV"}},
        Caso{"Pension970", {}, {}, {}, {}, {{"CLAVE_PER", u"D"_s}, {"PENS_COMP_CONY", u"100"_s}}, {"970 GRV"}},
        Caso{"Declared971", {}, {}, {}, {}, {{"RETEN_PRACT", u"90000"_s}, {"CANT_NO_INTEG", u"20000"_s}}, {"971 GRV"}},
        Caso{"SocialSecurity972", {}, {}, {}, {}, {{"GAS_SEG_SOC", u"200000"_s}}, {"972 GRV"}},
        // Declarant, return summary and presenter.
        Caso{"Complementary837", {}, {}, {{"COMPLEMENTARIA", u"X"_s}}, {}, {}, {"837 GRV"}},
        Caso{"Substitute838", {}, {}, {{"SUSTITUTIVA", u"X"_s}}, {}, {}, {"838 GRV"}},
        Caso{"Both839", {}, {}, {{"COMPLEMENTARIA", u"C"_s}, {"SUSTITUTIVA", u"S"_s}}, {}, {}, {"839 GRV"}},
        Caso{"SummarySign841", {}, {}, {{"IMP_TOT_PER_SIGNO", u"X"_s}}, {}, {}, {"841 GRV"}},
        Caso{"Months940", {}, {}, {}, {{"ENERO", u"99999"_s}}, {}, {"940 AVI"}},
        Caso{"Signature997", {}, {}, {}, {{"FIRMA_ANO", u"2010"_s}}, {}, {"997 AVI"}},
        Caso{"Telephone998", {}, {}, {}, {{"TEL_CONTACTO", u"94300000"_s}}, {}, {"998 AVI"}},
        Caso{"Presenter811", {{"NIF_PRE", u"12345678A"_s}}, {{"NIF_PRE", u"12345678A"_s}}, {}, {}, {}, {"811 GRV"},
             true},
        Caso{"PresenterContact014", {}, {{"NOM_CONTACTO", u"ANA"_s}}, {}, {}, {}, {"014 GRV"}, true},
        Caso{"OneWithholder847", {{"TOT_RETENEDORES", u"1"_s}}, {}, {}, {}, {}, {"847 GRV"}, true},
        Caso{"PresenterProvince831", {}, {{"COD_PRO", u"00"_s}}, {}, {}, {}, {"831 GRV"}, true},
        Caso{"PostalCode827", {{"CP", u"99001"_s}}, {}, {}, {}, {}, {"827 GRV"}, true},
        // The edges of the rules: the last value that passes and the first that fails.
        // The reader puts every record in capitals: a sign "n" is read as "N".
        Caso{"LowerCaseSignReadAsN947", {}, {}, {}, {}, {{"SIGNO_PERC_INT", u"n"_s}}, {"947 GRV"}},
        Caso{"PlusSign836", {}, {}, {}, {}, {{"SIGNO_PERC_INT", u"+"_s}}, {"836 GRV"}},
        Caso{"Accrual2001", {}, {}, {}, {}, {{"EJ_DEVENGO", u"2001"_s}}, {}},
        Caso{"Accrual2011", {}, {}, {}, {}, {{"EJ_DEVENGO", u"2011"_s}}, {}},
        Caso{"Accrual2000_926", {}, {}, {}, {}, {{"EJ_DEVENGO", u"2000"_s}}, {"926 GRV"}},
        Caso{"WithheldJustBelow", {}, {}, {{"IMP_TOT_RET_ING_CUENTA", u"99999"_s}}, {}, {{"RETEN_PRACT", u"99999"_s}}, {}},
        Caso{"Subkey12Limit", {}, {}, {{"IMP_TOT_PER_IMPORTE", u"3005061"_s}, {"IMP_TOT_RET_ING_CUENTA", u"0"_s}}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"12"_s}, {"RETEN_PRACT", u"0"_s}, {"IMP_PERC_INT", u"3005061"_s}}, {}},
        Caso{"ExemptWithheldSkipsSubkeys", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"12"_s}, {"IMP_PERC_INT", u"3005062"_s}}, {"952 GRV"}},
        Caso{"ExemptSubkey05SocialSecurity", {}, {}, {{"IMP_TOT_RET_ING_CUENTA", u"0"_s}}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"05"_s}, {"RETEN_PRACT", u"0"_s}, {"GAS_SEG_SOC", u"1000"_s}}, {}},
        Caso{"ExemptSubkey04SocialSecurity967", {}, {}, {}, {},
             {{"CLAVE_PER", u"L"_s}, {"SUBCLAVE", u"04"_s}, {"RETEN_PRACT", u"0"_s}, {"GAS_SEG_SOC", u"1000"_s}},
             {"967 GRV"}},
        Caso{"NegativePreviousYear972", {}, {}, {}, {},
             {{"EJ_DEVENGO", u"2010"_s}, {"SIGNO_PERC_INT", N}, {"IMP_PERC_INT", u"10000"_s}, {"RETEN_PRACT", u"0"_s},
              {"GAS_SEG_SOC", u"1000"_s}},
             {"972 GRV"}},
        Caso{"Descendants40", {}, {}, {}, {}, {{"TOTAL_DESCEND", u"40"_s}}, {}},
        Caso{"NoTelephone", {}, {}, {}, {{"TEL_CONTACTO", u""_s}}, {}, {}},
        Caso{"SignatureNoMonth997", {}, {}, {}, {{"FIRMA_MES", u""_s}}, {}, {"997 AVI"}},
        Caso{"SignatureDay32_997", {}, {}, {}, {{"FIRMA_DIA", u"32"_s}}, {}, {"997 AVI"}},
        Caso{"PresenterProvinceAndPostalCode0", {{"PROVINCIA_COD", u"00"_s}, {"CP", u"00000"_s}}, {}, {}, {}, {}, {},
             true}));

}  // namespace
