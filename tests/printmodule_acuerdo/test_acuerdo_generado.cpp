// The main program's rules and the print module on a generated corpus of
// payees. Every payee is saved through the data model, read back and judged
// as the filing run judges it (the payee's rules, then its return's totals),
// its records are written by the main program's data classes and filed to
// the real print module: in Spanish and in Basque, on paper and by internet.
//
// Nothing the main program accepts may be refused by the filing (a rule's
// finding of the print module, a run that does not end well, or a box that
// stops the run). The main program may refuse what the filing accepts only
// by the stricter entry rules of kMasEstrictas, each documented in
// docs/rule-agreement.md.
//
// The corpus is fixed (a fixed seed): a pairwise covering of the field
// domains, each value alone on a good payee, a represented payee without a
// NIF of every key, every key with each of its subkeys, good payees with
// amounts drawn at random, and each faulty value on good payees. It reaches
// every key and subkey of the lists, the sign and zero of every amount,
// every kind of NIF, every province by its name in both languages, and the
// years, disability values and representatives; the test asserts that it
// does, and that every key and subkey is filed at least once.
//
// Payees the main program accepts are filed many at once (one return each
// under a presenter), a group the filing refuses is split until the payees
// it refuses are filed alone; the others are filed alone.
#include "Entorno.h"
#include "LecturaFicheroErrores.h"
#include "Principal.h"
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsGestorProgreso.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "clsRegError.h"
#include "clsgestorObjetos.h"
#include "filing/ClsPresentacion.h"
#include "model/CargaGlobales.h"
#include "model/Globales.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "ui/MessageSink.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main program's entry rules that are stricter than the filing's, each
// "code OBJECT.FIELD" with its reason (docs/rule-agreement.md lists them).
const std::map<QString, const char*> kMasEstrictas{
    {u"1 PERCEPTOR.PROVINCIA"_s, "the province's name is a required field of the payee"},
    {u"64 PERCEPTOR.PROVINCIA"_s, "a province's name must be a listed name, in either language"},
    {u"48 PERCEPTOR.CANT_NO_INTEG"_s, "no amount not integrated with both money and kind paid"},
    {u"53 PERCEPTOR.MARCAGASTOS"_s, "the expense mark only with keys A and M"},
    {u"54 PERCEPTOR.MARCAGASTOS"_s, "the expense mark excludes social-security expenses"},
    {u"55 PERCEPTOR.MARCAGASTOS"_s, "keys A and M ask for the expense mark or the expenses"},
    {u"98 PERCEPTOR.PENS_COMP_CONY"_s, "a compensatory pension only with keys A, B, C and M"},
    {u"99 PERCEPTOR.IMP_PERC_INT"_s, "the main program's size limit of an amount"},
    {u"99 PERCEPTOR.VAL_PERC_ESP"_s, "the main program's size limit of an amount"},
    {u"99 PERCEPTOR.RETEN_PRACT"_s, "the main program's size limit of an amount"},
    {u"99 PERCEPTOR.CANT_NO_INTEG"_s, "the main program's size limit of an amount"},
    {u"99 PERCEPTOR.GAS_SEG_SOC"_s, "the main program's size limit of an amount"},
    {u"99 PERCEPTOR.PENS_COMP_CONY"_s, "the main program's size limit of an amount"}};

// ---- the field domains ------------------------------------------------------

// One field of the payee (or of its return) and its values: the nominal ones
// are covered in pairs, each faulty one is tried alone on good payees.
struct Factor {
    const char* nombre;
    QStringList nominales;
    QStringList erroneos;
    int size() const { return int(nominales.size() + erroneos.size()); }
    QString valor(int i) const {
        return i < nominales.size() ? nominales[i] : erroneos[i - nominales.size()];
    }
};

const char* const kImportes[] = {"IMP_PERC_INT", "RETEN_PRACT",   "VAL_PERC_ESP", "ING_CUEN_EFEC",
                                 "ING_CUEN_REP", "CANT_NO_INTEG", "GAS_SEG_SOC",  "PENS_COMP_CONY"};
// The positive amounts of each field in a generated payee: a small one and
// a large one, so that the amounts stand in every order against each other.
const char* const kPositivos[] = {"1000", "150", "200", "30", "30", "40", "60", "70"};
const char* const kGrandes[] = {"300", "900", "1500", "700", "800", "600", "1300", "900.50"};

enum IndiceFactor {
    F_NIF,
    F_REP,
    F_NOMBRE,
    F_CLAVE,
    F_SUB,
    F_DISC,
    F_EJ,
    F_IMP0,
    F_DESC = F_IMP0 + 8,
    F_MARCA,
    F_CEUTA,
    F_RET,
    F_PROV,
    F_TOTAL
};

// A generated payee: one value index per factor.
using Fila = std::array<int, F_TOTAL>;

// ---- identifiers ------------------------------------------------------------------

QString nifPersona(qint32 n) {
    const qint32 numero = qint32(10000000 + (qint64(n) * 7919) % 89000000);
    return u"%1"_s.arg(numero, 8, 10, QLatin1Char('0')) +
           QChar::fromLatin1("TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}
QString nie(qint32 n) {
    const qint32 numero = qint32(1000000 + (qint64(n) * 3571) % 8000000);
    const char prefijo = "XYZ"[n % 3];
    const qint32 completo = (n % 3) * 10000000 + numero;
    return QChar::fromLatin1(prefijo) + u"%1"_s.arg(numero, 7, 10, QLatin1Char('0')) +
           QChar::fromLatin1("TRWAGMYFPDXBNJZSQVHLCKE"[completo % 23]);
}
// An identifier of a legal person: letter, seven digits, check character
// (a letter for public bodies).
QString cif(char letra, qint32 n) {
    const QString cifras = u"%1"_s.arg(1000000 + (qint64(n) * 4111) % 8000000, 7, 10, QLatin1Char('0'));
    int suma = 0;
    for (int j = 0; j < 7; ++j) {
        const int d = cifras[j].digitValue();
        suma += j % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
    }
    const int control = (10 - suma % 10) % 10;
    const bool conLetra = QByteArrayView("PQS").contains(letra);
    return QChar::fromLatin1(letra) + cifras +
           (conLetra ? QString(QChar::fromLatin1("JABCDEFGHI"[control])) : QString::number(control));
}
// A Spanish minor's identifier: K, seven digits and their letter.
QString nifMenor(qint32 n) {
    const qint32 numero = qint32(1000000 + (qint64(n) * 6007) % 8000000);
    return u"K"_s + u"%1"_s.arg(numero, 7, 10, QLatin1Char('0')) +
           QChar::fromLatin1("TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}
QString nifIncorrecto(qint32 n) {
    QString nif = nifPersona(n);
    nif[8] = nif[8] == u'A' ? u'B' : u'A';
    return nif;
}

// ---- the corpus ---------------------------------------------------------------------

struct Provincia {
    QString nombre, codigo;
    QString lengua;  // "C", "E" or "" (not a listed name)
};

struct Corpus {
    std::vector<Factor> factores;
    std::vector<Provincia> provincias;
    QMap<QString, QStringList> subclaves;  // key -> its subkeys ("01"...), empty without a list
    std::vector<Fila> filas;
};

// The subkey a payee of key `clave` gets from the value `v` of F_SUB.
QString subclaveDe(const Corpus& c, const QString& clave, const QString& v) {
    const QStringList& lista = c.subclaves.value(clave.toUpper());
    if (v == u"99"_s) return v;
    if (v == u"otra"_s) return lista.isEmpty() ? u"1"_s : u"0"_s;
    if (lista.isEmpty()) return u"0"_s;
    return QString::number(lista[(v.toInt() - 1) % lista.size()].toInt());
}

class Generador {
public:
    explicit Generador(Corpus& c) : c_(c), rng_(20111231u) {}

    void generar() {
        pares();
        const size_t enPares = c_.filas.size();
        unoAUno();
        representados();
        clavesYSubclaves();
        importesAlAzar();
        erroneos();
        // Provinces go round the corpus: every one of them round the pairs,
        // every listed name in both languages round the good payees.
        const int n = int(c_.provincias.size());
        int listadas = 0;
        while (listadas < n && !c_.provincias[listadas].lengua.isEmpty()) ++listadas;
        for (size_t i = 0; i < c_.filas.size(); ++i)
            c_.filas[i][F_PROV] = i < enPares ? int(i % n) : int((i - enPares) % listadas);
        // Each name or code that names no province on good payees.
        int k = 0;
        for (int p = listadas; p < n; ++p)
            for (int vez = 0; vez < 3; ++vez) {
                Fila r = buena(k++ % nominales(F_CLAVE));
                r[F_PROV] = p;
                c_.filas.push_back(r);
            }
    }

private:
    int azar(int n) { return int(rng_() % quint32(n)); }
    const Factor& f(int i) const { return c_.factores[i]; }
    int nominales(int i) const { return int(f(i).nominales.size()); }
    // Every factor but the province is covered in pairs.
    static bool enPares(int i) { return i != F_PROV; }

    // A good payee of key index k: the key's first subkey, a withholder that
    // may pay it, a payee with a NIF, an amount paid and withheld.
    Fila buena(int k) const {
        Fila r{};
        r[F_CLAVE] = k;
        r[F_SUB] = 0;  // "1": the first subkey of the key
        const QString clave = f(F_CLAVE).valor(k);
        r[F_RET] = (clave == u"C"_s || clave == u"B"_s) ? 1 : 0;
        r[F_IMP0 + 0] = 1;  // +
        // No withholding on exempt income; the expense mark where the key
        // asks for one.
        r[F_IMP0 + 1] = clave == u"L"_s ? 0 : 1;
        r[F_MARCA] = (clave == u"A"_s || clave == u"M"_s) ? 2 : 0;
        return r;
    }

    void pares() {
        std::set<std::tuple<int, int, int, int>> faltan;
        for (int a = 0; a < F_TOTAL; ++a)
            for (int b = a + 1; b < F_TOTAL; ++b)
                if (enPares(a) && enPares(b))
                    for (int x = 0; x < nominales(a); ++x)
                        for (int y = 0; y < nominales(b); ++y) faltan.insert({a, x, b, y});
        const auto cubre = [&](const Fila& r) {
            int n = 0;
            for (int a = 0; a < F_TOTAL; ++a)
                for (int b = a + 1; b < F_TOTAL; ++b)
                    if (enPares(a) && enPares(b) && faltan.count({a, r[a], b, r[b]})) ++n;
            return n;
        };
        while (!faltan.empty()) {
            // The first pair still missing is in the row; the rest of the
            // row is the best of a few random ones.
            const auto [a0, x0, b0, y0] = *faltan.begin();
            Fila mejor{};
            int cubiertos = -1;
            for (int intento = 0; intento < 24; ++intento) {
                Fila r{};
                for (int i = 0; i < F_TOTAL; ++i) r[i] = enPares(i) ? azar(nominales(i)) : 0;
                r[a0] = x0;
                r[b0] = y0;
                if (const int n = cubre(r); n > cubiertos) {
                    cubiertos = n;
                    mejor = r;
                }
            }
            for (int a = 0; a < F_TOTAL; ++a)
                for (int b = a + 1; b < F_TOTAL; ++b)
                    if (enPares(a) && enPares(b)) faltan.erase({a, mejor[a], b, mejor[b]});
            c_.filas.push_back(mejor);
        }
    }

    // Each nominal value alone on a good payee (the key goes round).
    void unoAUno() {
        int k = 0;
        for (int i = 0; i < F_TOTAL; ++i) {
            if (!enPares(i)) continue;
            for (int v = 0; v < nominales(i); ++v) {
                Fila r = buena(k++ % nominales(F_CLAVE));
                r[i] = v;
                c_.filas.push_back(r);
            }
        }
    }

    // A payee without a NIF of its own and represented, of every key.
    void representados() {
        for (int k = 0; k < nominales(F_CLAVE); ++k) {
            Fila r = buena(k);
            r[F_NIF] = 4;  // blank
            r[F_REP] = 1;  // a valid representative
            c_.filas.push_back(r);
        }
    }

    // Good payees of every key and subkey with amounts drawn at random, each
    // amount where the key takes it: the income always, each other amount
    // now and then, in either of its sizes, now and then negative.
    void importesAlAzar() {
        enum { CERO, MAS, MENOS, GRANDE };
        for (int vez = 0; vez < 150; ++vez) {
            const int k = azar(nominales(F_CLAVE));
            const QString clave = f(F_CLAVE).valor(k);
            Fila r = buena(k);
            const QStringList& subs = c_.subclaves.value(clave);
            r[F_SUB] = azar(int(qMax<qsizetype>(1, subs.size())));
            const int sub = subs.isEmpty() ? 0 : subs[r[F_SUB]].toInt();
            const bool abcm = QStringLiteral("ABCM").contains(clave);
            const bool sinIngresos = clave == u"L"_s || clave == u"C"_s || (clave == u"B"_s && sub == 1);
            const bool sinEspecie = clave == u"C"_s || (clave == u"B"_s && sub == 1) ||
                                    (clave == u"L"_s && (sub == 4 || sub == 6 || sub == 7 || sub == 13));
            const auto importe = [&] {
                const int d = azar(20);
                return d < 10 ? CERO : d < 14 ? MAS : d < 19 ? GRANDE : MENOS;
            };
            r[F_RET] = (clave == u"C"_s || (clave == u"B"_s && sub == 1)) ? 1 : azar(3);
            r[F_IMP0 + 0] = azar(2) ? MAS : GRANDE;
            r[F_IMP0 + 1] = clave == u"L"_s ? CERO : importe();
            r[F_IMP0 + 2] = sinEspecie ? CERO : importe();
            r[F_IMP0 + 3] = sinIngresos || r[F_IMP0 + 2] == CERO ? CERO : importe();
            r[F_IMP0 + 4] = r[F_IMP0 + 3] == CERO ? CERO : importe();
            r[F_IMP0 + 5] = abcm ? importe() : CERO;
            r[F_IMP0 + 6] = abcm || (clave == u"L"_s && (sub == 5 || sub == 10)) ? importe() : CERO;
            r[F_IMP0 + 7] = abcm ? importe() : CERO;
            r[F_MARCA] = (clave == u"A"_s || clave == u"M"_s) && r[F_IMP0 + 6] == CERO ? 2 : azar(2);
            r[F_EJ] = clave == u"M"_s ? 0 : azar(nominales(F_EJ));
            r[F_DESC] = abcm ? azar(2) : 0;  // none or two
            r[F_DISC] = abcm ? azar(nominales(F_DISC)) : 0;
            r[F_NIF] = azar(2) ? 0 : 3;  // a NIF or a NIE
            c_.filas.push_back(r);
        }
    }

    // Every key with every one of its subkeys, on a good payee.
    void clavesYSubclaves() {
        for (int k = 0; k < nominales(F_CLAVE); ++k) {
            const qsizetype n = qMax<qsizetype>(1, c_.subclaves.value(f(F_CLAVE).valor(k)).size());
            for (int s = 0; s < n; ++s) {
                Fila r = buena(k);
                r[F_SUB] = s;
                const QString clave = f(F_CLAVE).valor(k);
                r[F_RET] = (clave == u"C"_s || (clave == u"B"_s && s == 0)) ? 1 : 0;
                c_.filas.push_back(r);
            }
        }
    }

    // Each faulty value on three good payees of different keys; a value of a
    // field that only keys A, B, C and M take, on a payee of each of them.
    void erroneos() {
        int k = 0;
        const QString abcm = QStringLiteral("ABCM");
        for (int i = 0; i < F_TOTAL; ++i) {
            const bool soloAbcm =
                i == F_DESC || i == F_DISC || i == F_IMP0 + 5 || i == F_IMP0 + 6 || i == F_IMP0 + 7;
            for (int v = nominales(i); v < f(i).size(); ++v)
                for (int vez = 0; vez < (soloAbcm ? 4 : 3); ++vez) {
                    Fila r = buena(soloAbcm ? int(f(F_CLAVE).nominales.indexOf(abcm.mid(vez, 1)))
                                            : k++ % nominales(F_CLAVE));
                    r[i] = v;
                    c_.filas.push_back(r);
                }
        }
    }

    Corpus& c_;
    std::mt19937 rng_;
};

// The values a payee of the corpus is given, in the order they are set.
std::vector<std::pair<QString, vb::Variant>> valoresPerceptor(const Corpus& c, const Fila& r, int n) {
    const auto v = [&](int i) { return c.factores[i].valor(r[i]); };
    std::vector<std::pair<QString, vb::Variant>> d;
    QString nif;
    const QString tipo = v(F_NIF);
    if (tipo == u"dni"_s)
        nif = nifPersona(n);
    else if (tipo == u"empresa"_s)
        nif = cif('B', n);
    else if (tipo == u"entidad"_s)
        nif = cif('E', n);
    else if (tipo == u"nie"_s)
        nif = nie(n);
    else if (tipo == u"incorrecto"_s)
        nif = nifIncorrecto(n);
    else if (tipo == u"menor"_s)
        nif = nifMenor(n);
    else if (tipo == u"minuscula"_s)
        nif = nifPersona(n).toLower();
    else if (tipo.startsWith(u"cif_"_s))
        nif = cif(tipo.back().toLatin1(), n);
    QString rep;
    const QString tipoRep = v(F_REP);
    if (tipoRep == u"valido"_s)
        rep = nifPersona(900000 + n);
    else if (tipoRep == u"incorrecto"_s)
        rep = nifIncorrecto(900000 + n);
    else if (tipoRep == u"igual"_s)
        rep = nif;
    else if (tipoRep == u"empresa"_s)
        rep = cif('B', 900000 + n);
    else if (tipoRep == u"nie"_s)
        rep = nie(900000 + n);
    QString nombre;
    const QString tipoNombre = v(F_NOMBRE);
    if (tipoNombre == u"persona"_s)
        nombre = u"GARCIA LOPEZ JUAN"_s;
    else if (tipoNombre == u"empresa"_s)
        nombre = u"TALLERES UNIDOS SL"_s;
    else if (tipoNombre == u"una_palabra"_s)
        nombre = u"GARCIA"_s;
    else if (tipoNombre == u"dos_palabras"_s)
        nombre = u"GARCIA JUAN"_s;
    else if (tipoNombre == u"acentos"_s)
        nombre = u"MUÑOZ PEÑA JOSÉ"_s;
    else if (tipoNombre == u"minusculas"_s)
        nombre = u"garcia lopez juan"_s;
    else if (tipoNombre == u"signos"_s)
        nombre = u"GARCIA-LOPEZ, JUAN"_s;
    else if (tipoNombre == u"coma_suelta"_s)
        nombre = u"GARCIA , JUAN"_s;
    else if (tipoNombre == u"largo"_s)
        nombre = u"GARCIA LOPEZ JUAN ANTONIO DE LA SANTISIMA"_s;
    const QString clave = v(F_CLAVE);
    const Provincia& p = c.provincias[r[F_PROV]];
    d.push_back({u"NIF"_s, nif});
    d.push_back({u"NIF_REP"_s, rep});
    // The payee form's representative code: 1 for a payee without a NIF of
    // its own who is represented.
    d.push_back({u"COD_REP"_s, nif.isEmpty() && !rep.isEmpty() ? u"1"_s : u"0"_s});
    d.push_back({u"NOMBRE"_s, nombre});
    d.push_back({u"PROVINCIA"_s, p.nombre});
    d.push_back({u"PROVINCIA_COD"_s, p.codigo});
    d.push_back({u"CLAVE_PER"_s, clave});
    d.push_back({u"SUBCLAVE"_s, qint32(subclaveDe(c, clave, v(F_SUB)).toInt())});
    d.push_back({u"DISCAPACIDAD"_s, v(F_DISC)});
    d.push_back({u"EJ_DEVENGO"_s, qint32(v(F_EJ).toInt())});
    for (int i = 0; i < 8; ++i) {
        const QString s = v(F_IMP0 + i);
        QString importe = u"0"_s;
        if (s == u"+"_s)
            importe = QString::fromLatin1(kPositivos[i]);
        else if (s == u"++"_s)
            importe = QString::fromLatin1(kGrandes[i]);
        else if (s == u"-"_s)
            importe = u"-"_s + QString::fromLatin1(kPositivos[i]);
        else if (s == u"max"_s)
            importe = u"99999999999.99"_s;
        else if (s == u"-max"_s)
            importe = u"-99999999999.99"_s;
        else if (s == u"fuera"_s)
            importe = u"100000000000"_s;
        else if (s == u"-fuera"_s)
            importe = u"-100000000000"_s;
        d.push_back({QString::fromLatin1(kImportes[i]), vb::Currency::parse(importe)});
    }
    d.push_back({u"TOTAL_DESCEND"_s, qint32(v(F_DESC).toInt())});
    d.push_back({u"MARCAGASTOS"_s, v(F_MARCA)});
    d.push_back({u"CEUTAMELILLA"_s, qint32(v(F_CEUTA).toInt())});
    return d;
}

// ---- the two programs ---------------------------------------------------------------

struct Modo {
    const char* nombre;
    const char* idioma;  // the main program's language and the print module's
    bool internet;
};

// A mode by its name in a test's title.
void PrintTo(const Modo& m, std::ostream* os) {
    *os << m.nombre;
}

// What the main program made of a payee in one language.
struct Juicio {
    bool aceptado = false;
    QStringList codigos;    // "code OBJECT.FIELD"
    QString primero;        // the first message, as the user reads it
    QStringList registros;  // the return's records (withholder, payee), when written
    QString fallo;          // why the records could not be written
    vb::CollectionRef ret;  // the withholder, as validated
};

struct Presentado {
    bool aceptado = false;
    QStringList hallazgos;  // "code type text" of the serious entries
    QStringList cajas;      // the boxes of the run
};

class AcuerdoGenerado : public ::testing::TestWithParam<Modo> {
public:
    static void SetUpTestSuite() {
        estado_ = new Estado;
        estado_->preparar();
    }
    static void TearDownTestSuite() {
        if (estado_ && estado_->g.goBDEscritura) estado_->g.goBDEscritura->CerrarBD();
        delete estado_;
        estado_ = nullptr;
    }

protected:
    struct Guardado {
        QString nif, codRep;
        qint32 codPer = 0;
        bool ok = false;
        int retenedor = 0;  // 0 a company, 1 a public body, 2 a person
    };

    struct Estado {
        pmtest::Instalacion inst;
        model::Globales g;
        ui::RecordingSink sink;
        Corpus corpus;
        std::vector<Guardado> guardados;
        std::vector<vb::CollectionRef> retenedores;  // the withholders of F_RET
        QStringList cajasGuardar;

        vb::CollectionRef objeto(const QString& tipo,
                                 const std::vector<std::pair<QString, vb::Variant>>& valores) {
            auto o = vb::Collection::create();
            EXPECT_TRUE(g.goGestorObjetos->booCrearObjeto(tipo, *o));
            for (const auto& [p, v] : valores)
                EXPECT_TRUE(g.goGestorObjetos->AsignarValor(tipo, p, v, *o)) << p.toStdString();
            return o;
        }
        vb::CollectionRef retenedor(const QString& nif, const QString& nombre) {
            return objeto(u"RETENEDOR"_s, {{u"NIF"_s, nif},
                                           {u"NOMBRE"_s, nombre},
                                           {u"TIPO_CONTACTO"_s, u"P"_s},
                                           {u"NOM_CONTACTO"_s, u"ANA PEREZ"_s},
                                           {u"TEL_CONTACTO"_s, u"943000000"_s}});
        }

        void preparar() {
            ui::ScopedSink scoped(sink);
            const QString bd = testsupport::copyDist(u"TDQ73W11.MDB"_s, inst.raiz());
            g.strCarpetaTrabajo = inst.raiz();
            // The forms' page backgrounds beside the rules database.
            ASSERT_TRUE(QFile::link(QStringLiteral(TDQ_DIST_DIR "/_WMF"), inst.raiz() + u"/_WMF"_s));
            ASSERT_TRUE(model::booCargarGlobales(g, QStringLiteral(TDQ_DIST_DIR), bd))
                << sink.summary().join(u'\n').toStdString();
            factores();
            Generador(corpus).generar();
            retenedores = {retenedor(u"B12345674"_s, u"TALLERES UNIDOS SL"_s),
                           retenedor(cif('S', 77), u"AYUNTAMIENTO DE PRUEBA"_s),
                           retenedor(nifPersona(777777), u"GARCIA LOPEZ ANA"_s)};
            // Good withholders, saved as the withholder form saves them.
            for (const auto& ret : retenedores) {
                vb::Collection grupo;
                grupo.Add(vb::Variant(ret), u"RETENEDOR"_s);
                for (const QString& idioma : {u"C"_s, u"E"_s}) {
                    auto lista = g.goGestorErrores->objCrearListaErrores();
                    ASSERT_TRUE(
                        g.goGestorValidaciones->booValidarRetenedor(*ret, idioma, *lista, g.intAppRevision))
                        << ret->Text(u"NIF"_s).toStdString();
                }
                ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(grupo, true, u"C"_s, false));
            }
            // Every payee saved through the data model, as the payee form
            // saves a new one.
            model::clsPerceptor perceptor(g);
            for (size_t i = 0; i < corpus.filas.size(); ++i) {
                const Fila& r = corpus.filas[i];
                Guardado s;
                s.retenedor = r[F_RET];
                auto per = objeto(u"PERCEPTOR"_s, valoresPerceptor(corpus, r, int(i)));
                vb::Collection grupo;
                grupo.Add(vb::Variant(per), u"PERCEPTOR"_s);
                grupo.Add(vb::Variant(retenedores[s.retenedor]), u"RETENEDOR"_s);
                const int cajas = sink.count();
                s.ok = perceptor.booMEM_BAS(grupo, true, u"C"_s, false, false);
                if (sink.count() != cajas) cajasGuardar << sink.summary().mid(cajas).join(u' ');
                s.nif = per->Text(u"NIF"_s);
                s.codRep = per->Text(u"COD_REP"_s);
                s.codPer = qint32(per->Item(u"COD_PER"_s).toDouble());
                guardados.push_back(s);
            }
        }

        // The factors over the lists of the rules database.
        void factores() {
            auto& F = corpus.factores;
            F.resize(F_TOTAL);
            F[F_NIF] = {"NIF",
                        {u"dni"_s, u"empresa"_s, u"entidad"_s, u"nie"_s, u"blanco"_s, u"menor"_s},
                        {u"incorrecto"_s, u"minuscula"_s}};
            // A legal person of every letter, as the payee.
            for (const char letra : QByteArrayView("ABCDFGHJNPQRSUVW"))
                F[F_NIF].erroneos << u"cif_"_s + QChar::fromLatin1(letra);
            F[F_REP] = {"NIF_REP",
                        {u"ninguno"_s, u"valido"_s},
                        {u"incorrecto"_s, u"igual"_s, u"empresa"_s, u"nie"_s}};
            F[F_NOMBRE] = {"NOMBRE",
                           {u"persona"_s, u"empresa"_s},
                           {u"una_palabra"_s, u"dos_palabras"_s, u"acentos"_s, u"minusculas"_s, u"signos"_s,
                            u"coma_suelta"_s, u"largo"_s, u"blanco"_s}};
            QStringList claves;
            const vb::Collection& lista = *g.colListas->Sub(u"CLAVEPERCEPCION"_s);
            for (int i = 1; i <= lista.Count(); ++i) claves << lista.Sub(i)->Text(u"CODIGO"_s);
            F[F_CLAVE] = {"CLAVE_PER", claves, {u"g"_s, u"a"_s}};
            qsizetype mas = 1;
            for (const QString& k : claves) {
                QStringList subs;
                if (g.colListas->Contains(u"SUBCLAVE_"_s + k)) {
                    const vb::Collection& s = *g.colListas->Sub(u"SUBCLAVE_"_s + k);
                    for (int i = 1; i <= s.Count(); ++i) subs << s.Sub(i)->Text(u"CODIGO"_s);
                }
                corpus.subclaves.insert(k, subs);
                mas = qMax(mas, subs.size());
            }
            QStringList subs;
            for (int i = 1; i <= mas; ++i) subs << QString::number(i);
            F[F_SUB] = {"SUBCLAVE", subs, {u"otra"_s, u"99"_s}};
            QStringList disc{u""_s};
            const vb::Collection& d = *g.colListas->Sub(u"DISCAPACIDAD"_s);
            for (int i = 1; i <= d.Count(); ++i) disc << d.Sub(i)->Text(u"CODIGO"_s);
            F[F_DISC] = {"DISCAPACIDAD", disc, {u"4"_s, u"X"_s}};
            F[F_EJ] = {"EJ_DEVENGO",
                       {u"0"_s, u"2011"_s, u"2010"_s, u"2009"_s, u"2001"_s},
                       {u"2012"_s, u"2000"_s, u"1999"_s}};
            for (int i = 0; i < 8; ++i)
                F[F_IMP0 + i] = {kImportes[i],
                                 {u"0"_s, u"+"_s, u"-"_s, u"++"_s},
                                 {u"max"_s, u"-max"_s, u"fuera"_s, u"-fuera"_s}};
            F[F_DESC] = {"TOTAL_DESCEND", {u"0"_s, u"2"_s, u"99"_s}, {u"-1"_s}};
            F[F_MARCA] = {"MARCAGASTOS", {u""_s, u"N"_s, u"S"_s}, {u"X"_s, u"s"_s}};
            F[F_CEUTA] = {"CEUTAMELILLA", {u"0"_s, u"1"_s}, {u"2"_s}};
            F[F_RET] = {"RETENEDOR", {u"empresa"_s, u"organismo"_s, u"persona"_s}, {}};
            // Every province by its name in each language with its code, and
            // the names and codes that name none.
            const vb::Collection& p = *g.colListas->Sub(u"PROVINCIAS"_s);
            QStringList nombres;
            for (const char* lengua : {"C", "E"})
                for (int i = 1; i <= p.Count(); ++i) {
                    const vb::CollectionRef item = p.Sub(i);
                    const QString codigo = item->Text(u"CODIGO"_s);
                    if (codigo.toInt() == 0) continue;
                    const QString nombre = item->Text(*lengua == 'C' ? u"DES_CAS"_s : u"DES_EUS"_s);
                    corpus.provincias.push_back({nombre, u"%1"_s.arg(codigo.toInt(), 2, 10, QLatin1Char('0')),
                                                 QString::fromLatin1(lengua)});
                    nombres << nombre;
                }
            for (const auto& [nombre, codigo] :
                 std::initializer_list<std::pair<QString, QString>>{{u""_s, u""_s},
                                                                    {u"GIPUZKOA"_s, u"00"_s},
                                                                    {u"GIPUZKOA"_s, u"AB"_s},
                                                                    {u""_s, u"20"_s},
                                                                    {u"GIPUZKOA"_s, u"60"_s},
                                                                    {u"ATLANTIDA"_s, u"20"_s},
                                                                    {u"GIPUZKOA"_s, u"01"_s}})
                corpus.provincias.push_back({nombre, codigo, QString()});
            F[F_PROV] = {"PROVINCIA", nombres, {}};
        }
    };

    model::Globales& g() { return estado_->g; }

    // The payee i read back from the user database, as the filing run reads it.
    vb::CollectionRef leer(size_t i) {
        const Guardado& s = estado_->guardados[i];
        auto per = vb::Collection::create();
        EXPECT_TRUE(model::clsPerceptor(g()).booBAS_MEM(per, estado_->retenedores[s.retenedor], s.nif,
                                                        s.codRep, s.codPer, true))
            << "payee " << i;
        return per;
    }

    static QStringList codigos(const messages::clsListaErrores& lista) {
        QStringList r;
        for (const auto& e : lista.colErrores()->entries()) {
            auto reg = e.value.asObjectOf<messages::clsRegError>();
            r << QString::number(reg->lngCodigo) + u' ' + reg->strObjeto + u'.' + reg->objCampo->strNombre;
        }
        return r;
    }

    // The filing run's judgement of payee i and the records it writes for it
    // under the withholder `ret` (its own when null).
    Juicio juzgar(size_t i, const QString& idioma, vb::CollectionRef ret = nullptr) {
        Juicio j;
        auto& g = this->g();
        model::ClsPresentacion presentacion(g);
        presentacion.strIdioma = idioma;
        j.ret = ret ? ret : estado_->retenedores[estado_->guardados[i].retenedor];
        auto per = leer(i);
        auto lista = g.goGestorErrores->objCrearListaErrores();
        const bool perceptor =
            g.goGestorValidaciones->booValidarPerceptor(*per, *j.ret, idioma, *lista, g.intAppRevision);
        j.codigos = codigos(*lista);
        if (!perceptor) j.primero = lista->strMensajePrimerError(*g.goGestorErrores, idioma);
        g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"NOMBRE_REP"_s, QString(), *per);
        vb::Currency calculo1, calculo2;
        presentacion.AcumularCalculo(*per, u"CALCULO1"_s, calculo1);
        presentacion.AcumularCalculo(*per, u"CALCULO2"_s, calculo2);
        presentacion.ImportesNegativos(*per);
        auto otros = estado_->objeto(u"OTROS"_s, {{u"REF_1"_s, j.ret->Text(u"NIF"_s)},
                                                  {u"FIRMA_LOC"_s, u"DONOSTIA"_s},
                                                  {u"FIRMA_DIA"_s, u"15"_s},
                                                  {u"FIRMA_MES"_s, u"ENERO"_s},
                                                  {u"FIRMA_ANO"_s, u"2012"_s}});
        presentacion.AsignarTotalesRetenedor(*otros, calculo1, calculo2, 1);
        auto totales = g.goGestorErrores->objCrearListaErrores();
        const bool cuadra = g.goGestorValidaciones->booValidarTotCalculados(*otros, idioma, *totales);
        j.codigos << codigos(*totales);
        if (perceptor && !cuadra) j.primero = totales->strMensajePrimerError(*g.goGestorErrores, idioma);
        j.aceptado = perceptor && cuadra;
        // The records: a box of the record engine stops the run.
        const int cajas = estado_->sink.count();
        auto dec = estado_->objeto(u"DEC_Q73"_s, {});
        vb::Collection registros;
        const bool escritos =
            model::clsRetenedor(g).booObtenerRegistros(*j.ret, *dec, *otros, registros) &&
            model::clsPerceptor(g).booObtenerRegistroPerceptor(*j.ret, *per, *otros, registros);
        if (!escritos || estado_->sink.count() != cajas)
            j.fallo = u"records not written: "_s + estado_->sink.summary().mid(cajas).join(u" / "_s);
        else
            for (int k = 1; k <= registros.Count(); ++k) j.registros << registros.Text(k);
        return j;
    }

    // The records of the withholder of slot k of a presenter's filing: a
    // company or a public body, as the payee's own.
    vb::CollectionRef retenedorDeGrupo(int k, int tipo) {
        if (tipo == 2) return estado_->retenedor(nifPersona(700000 + k), u"GARCIA LOPEZ ANA"_s);
        return estado_->retenedor(tipo == 0 ? cif('B', 5000 + k) : cif('S', 5000 + k),
                                  tipo == 0 ? u"TALLERES OTROS SL"_s : u"AYUNTAMIENTO OTRO"_s);
    }

    // The print module on a data file, in the given mode.
    Presentado presentar(const QStringList& lineas, const Modo& m) {
        auto& inst = estado_->inst;
        QFile::remove(inst.errores());
        QFile::remove(inst.trabajo(u"salida.pdf"_s));
        const QString internet = inst.trabajo(u"2011Q73.Q73"_s);
        QFile::remove(internet);
        inst.escribirDatos(lineas);
        QMap<QString, QString> p{{u"IDIOMA"_s, QString::fromLatin1(m.idioma)}};
        if (m.internet) {
            // As the main program writes an internet filing's parameters.
            p.insert(u"FICHEROINTERNET"_s, internet);
            p.insert(u"COPIASINTERESADO"_s, u"0"_s);
            p.insert(u"COPIASADMINISTRACION"_s, u"0"_s);
        }
        inst.escribirParametros(p);
        const int cajas = estado_->sink.count();
        auto progreso = std::make_shared<printsupport::clsGestorProgreso>(
            std::make_unique<printsupport::RegistroProgreso>());
        printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso);
        Presentado r;
        r.cajas = estado_->sink.summary().mid(cajas);
        const auto leido = printsupport::LeerFicheroErrores(inst.errores(), *g().goBDLectura->Dtb());
        // A box of the print module's own stops a filing run where nobody
        // is there to answer it.
        r.aceptado = leido.booEjecucionCorrecta() && r.cajas.isEmpty();
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            if (l.tipo == u"GRV"_s || l.tipo == u"GRAVE"_s)
                r.hallazgos << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        if (!r.aceptado && r.hallazgos.isEmpty()) {
            for (const auto& l : pmtest::leerErrores(inst.errores()))
                r.hallazgos << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        }
        return r;
    }

    // The payee filed alone: its own return, no presenter.
    Presentado solo(const Juicio& j, const Modo& m) {
        if (!j.fallo.isEmpty()) return Presentado{false, {j.fallo}, {}};
        return presentar(j.registros, m);
    }

    // The payees filed together, one return each under a presenter.
    Presentado juntos(const std::vector<size_t>& indices, const Modo& m) {
        ui::ScopedSink scoped(estado_->sink);
        auto& g = this->g();
        auto pre = estado_->objeto(u"PRESENTADOR"_s, {{u"NIF"_s, u"87654321X"_s},
                                                      {u"NOMBRE"_s, u"PEREZ PEREZ ANA"_s},
                                                      {u"CP"_s, u"20001"_s},
                                                      {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                                      {u"PROVINCIA_COD"_s, u"20"_s},
                                                      {u"TIPO_CONTACTO"_s, u"P"_s},
                                                      {u"NOM_CONTACTO"_s, u"PEREZ PEREZ ANA"_s},
                                                      {u"TEL_CONTACTO"_s, u"943000000"_s}});
        auto otrosPre = estado_->objeto(u"OTROS"_s, {{u"REF_6"_s, u"87654321X"_s},
                                                     {u"TOT_RETENEDORES"_s, qint32(indices.size())},
                                                     {u"TOT_PERCEPTORES"_s, qint32(indices.size())},
                                                     {u"FIRMA_LOC"_s, u"DONOSTIA"_s},
                                                     {u"FIRMA_DIA"_s, u"15"_s},
                                                     {u"FIRMA_MES"_s, u"ENERO"_s},
                                                     {u"FIRMA_ANO"_s, u"2012"_s}});
        vb::Collection registros;
        EXPECT_TRUE(model::clsPresentador(g).booObtenerRegistros(*pre, *otrosPre, registros));
        QStringList lineas;
        for (int k = 1; k <= registros.Count(); ++k) lineas << registros.Text(k);
        for (size_t k = 0; k < indices.size(); ++k) {
            const size_t i = indices[k];
            const Juicio j = juzgar(i, QString::fromLatin1(m.idioma),
                                    retenedorDeGrupo(int(k), estado_->guardados[i].retenedor));
            if (!j.fallo.isEmpty()) return Presentado{false, {j.fallo}, {}};
            lineas << j.registros;
        }
        return presentar(lineas, m);
    }

    // The payees of `indices` the filing refuses, each with what it found
    // when filed alone: a group filed whole, split while refused.
    void refusedOf(const std::vector<size_t>& indices, const Modo& m,
                   std::map<size_t, Presentado>& rechazados) {
        if (indices.empty()) return;
        if (indices.size() == 1) {
            ui::ScopedSink scoped(estado_->sink);
            const Juicio j = juzgar(indices[0], QString::fromLatin1(m.idioma));
            Presentado r = solo(j, m);
            if (!r.aceptado) rechazados[indices[0]] = r;
            return;
        }
        if (juntos(indices, m).aceptado) return;
        const auto mitad = indices.begin() + qsizetype(indices.size() / 2);
        refusedOf({indices.begin(), mitad}, m, rechazados);
        refusedOf({mitad, indices.end()}, m, rechazados);
    }

    QString describir(size_t i) const {
        const Corpus& c = estado_->corpus;
        QStringList campos;
        for (const auto& [k, v] : valoresPerceptor(c, c.filas[i], int(i))) campos << k + u'=' + v.toStr();
        campos << u"RETENEDOR="_s + estado_->retenedores[estado_->guardados[i].retenedor]->Text(u"NIF"_s);
        return u"payee %1: "_s.arg(i) + campos.join(u", "_s);
    }

    static Estado* estado_;
};

AcuerdoGenerado::Estado* AcuerdoGenerado::estado_ = nullptr;

// The corpus reaches every key and subkey of the lists, the sign and zero of
// every amount, every kind of NIF and representative, every province by its
// name in both languages, and every year and disability value; and every
// payee could be saved.
TEST_F(AcuerdoGenerado, TheCorpusReachesEveryValue) {
    const Corpus& c = estado_->corpus;
    EXPECT_TRUE(estado_->cajasGuardar.isEmpty()) << estado_->cajasGuardar.join(u'\n').toStdString();
    for (size_t i = 0; i < c.filas.size(); ++i)
        EXPECT_TRUE(estado_->guardados[i].ok) << describir(i).toStdString();
    std::set<std::pair<int, int>> vistos;
    std::set<QString> clavesSub, nifs, provincias;
    for (size_t i = 0; i < c.filas.size(); ++i) {
        const Fila& r = c.filas[i];
        for (int f = 0; f < F_TOTAL; ++f) vistos.insert({f, r[f]});
        const QString clave = c.factores[F_CLAVE].valor(r[F_CLAVE]);
        clavesSub.insert(clave +
                         subclaveDe(c, clave, c.factores[F_SUB].valor(r[F_SUB])).rightJustified(2, u'0'));
        nifs.insert(c.factores[F_NIF].valor(r[F_NIF]) + u'/' + c.factores[F_REP].valor(r[F_REP]));
        const Provincia& p = c.provincias[r[F_PROV]];
        provincias.insert(p.lengua + p.nombre + p.codigo);
    }
    for (int f = 0; f < F_TOTAL; ++f)
        for (int v = 0; v < (f == F_PROV ? 0 : c.factores[f].size()); ++v)
            EXPECT_TRUE(vistos.count({f, v}))
                << c.factores[f].nombre << '=' << c.factores[f].valor(v).toStdString();
    for (const auto& [clave, subs] : c.subclaves.asKeyValueRange()) {
        if (subs.isEmpty()) {
            EXPECT_TRUE(clavesSub.count(clave + u"00"_s)) << clave.toStdString();
        }
        for (const QString& s : subs) EXPECT_TRUE(clavesSub.count(clave + s)) << (clave + s).toStdString();
    }
    for (const char* kind : {"dni/ninguno", "empresa/ninguno", "entidad/ninguno", "nie/ninguno",
                             "incorrecto/ninguno", "blanco/ninguno", "blanco/valido", "menor/ninguno",
                             "dni/valido", "dni/incorrecto", "dni/igual", "dni/empresa"})
        EXPECT_TRUE(nifs.count(QString::fromLatin1(kind))) << kind;
    for (const Provincia& p : c.provincias)
        EXPECT_TRUE(provincias.count(p.lengua + p.nombre + p.codigo)) << p.nombre.toStdString();
    EXPECT_GE(c.provincias.size(), size_t(2 * 52));
}

// The stricter entry rules the test allows are those the page lists: every
// row of its table names a code and one or more payee fields.
TEST(ReglasMasEstrictas, AreTheOnesTheDocumentationLists) {
    QFile f(QStringLiteral(TDQ_SOURCE_DIR "/docs/rule-agreement.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<QString> documentadas, permitidas;
    const QRegularExpression fila(uR"(^\|\s*(\d+)\s*\|([^|]*)\|)"_s);
    const QRegularExpression campo(u"`([A-Z_]+)`"_s);
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const auto m = fila.match(l);
        if (!m.hasMatch()) continue;
        for (auto it = campo.globalMatch(m.captured(2)); it.hasNext();)
            documentadas.insert(m.captured(1) + u" PERCEPTOR."_s + it.next().captured(1));
    }
    for (const auto& [codigo, razon] : kMasEstrictas) permitidas.insert(codigo);
    EXPECT_EQ(documentadas, permitidas);
}

TEST_P(AcuerdoGenerado, NothingTheMainProgramAcceptsIsRefusedByTheFiling) {
    const Modo& m = GetParam();
    const Corpus& c = estado_->corpus;
    const QString idioma = QString::fromLatin1(m.idioma);
    std::vector<size_t> aceptados, rechazados;
    std::vector<Juicio> juicios;
    {
        ui::ScopedSink scoped(estado_->sink);
        for (size_t i = 0; i < c.filas.size(); ++i) {
            juicios.push_back(juzgar(i, idioma));
            (juicios.back().aceptado ? aceptados : rechazados).push_back(i);
        }
    }
    // Accepted by the main program: filed in groups.
    std::map<size_t, Presentado> refusados;
    for (size_t desde = 0; desde < aceptados.size(); desde += 50)
        refusedOf({aceptados.begin() + qsizetype(desde),
                   aceptados.begin() + qsizetype(std::min(aceptados.size(), desde + 50))},
                  m, refusados);
    std::map<QString, int> porHallazgo;
    for (const auto& [i, r] : refusados) {
        const QString hallazgo =
            r.hallazgos.isEmpty() ? u"(none)"_s : r.hallazgos.front().section(u' ', 0, 0);
        ++porHallazgo[hallazgo];
        ADD_FAILURE() << m.nombre << ": accepted by the main program, refused by the filing\n  "
                      << describir(i).toStdString()
                      << "\n  print module: " << r.hallazgos.join(u" | "_s).toStdString()
                      << (r.cajas.isEmpty() ? "" : "\n  boxes: ") << r.cajas.join(u" | "_s).toStdString();
    }
    // Refused by the main program: filed alone; a payee the filing accepts
    // is refused only by a documented stricter rule.
    std::map<QString, int> estrictas;
    int aceptadosPorFiling = 0;
    for (size_t i : rechazados) {
        ui::ScopedSink scoped(estado_->sink);
        const Presentado r = solo(juicios[i], m);
        if (!r.aceptado) continue;
        ++aceptadosPorFiling;
        for (const QString& codigo : juicios[i].codigos) {
            ++estrictas[codigo];
            EXPECT_TRUE(kMasEstrictas.count(codigo))
                << m.nombre << ": refused by the main program (" << codigo.toStdString() << ": "
                << juicios[i].primero.toStdString() << "), accepted by the filing\n  "
                << describir(i).toStdString();
        }
    }
    std::string resumen;
    for (const auto& [k, n] : porHallazgo) resumen += ' ' + k.toStdString() + ':' + std::to_string(n);
    std::string resumenEstrictas;
    for (const auto& [k, n] : estrictas)
        resumenEstrictas += " [" + k.toStdString() + "]:" + std::to_string(n);
    std::cout << m.nombre << ": " << c.filas.size() << " payees, " << aceptados.size()
              << " accepted by the main program (" << refusados.size() << " refused by the filing:" << resumen
              << "), " << rechazados.size() << " refused (" << aceptadosPorFiling
              << " accepted by the filing:" << resumenEstrictas << ")\n";
    // Every key and subkey is filed at least once.
    std::set<QString> filadas;
    for (size_t i : aceptados) {
        if (refusados.count(i)) continue;
        const Fila& r = c.filas[i];
        const QString clave = c.factores[F_CLAVE].valor(r[F_CLAVE]);
        filadas.insert(clave +
                       subclaveDe(c, clave, c.factores[F_SUB].valor(r[F_SUB])).rightJustified(2, u'0'));
    }
    for (const auto& [clave, subs] : c.subclaves.asKeyValueRange()) {
        if (subs.isEmpty()) {
            EXPECT_TRUE(filadas.count(clave + u"00"_s)) << m.nombre << ' ' << clave.toStdString();
        }
        for (const QString& s : subs)
            EXPECT_TRUE(filadas.count(clave + s)) << m.nombre << ' ' << (clave + s).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Modos, AcuerdoGenerado,
                         ::testing::Values(Modo{"Spanish, paper", "C", false},
                                           Modo{"Basque, paper", "E", false},
                                           Modo{"Spanish, internet", "C", true},
                                           Modo{"Basque, internet", "E", true}),
                         [](const ::testing::TestParamInfo<Modo>& i) {
                             return std::string(i.param.idioma[0] == 'C' ? "Spanish" : "Basque") +
                                    (i.param.internet ? "Internet" : "Paper");
                         });

}  // namespace
