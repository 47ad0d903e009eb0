// Every message code the print module writes, found the same way, is a row
// of its message table with a text in both languages.
//
// Every property the print module and the main program ask their objects for
// by a literal name is defined for that object: the print module's objects
// by MI_OBJETOS, the main program's by OBJETOS. The names are read from the
// sources at test time, so that a name added later is checked as well: each
// call of the object manager's members that take an object and a property
// (RecuperarValor, AsignarValor, strTipoMemoria, ...), and each call of a
// helper or lambda that hands its arguments on to one of them (found the same
// way, to any depth). The object is the literal or the constant the call
// names; where it is a variable that cannot be followed, the name must at
// least be a property of some object of the program.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include "Entorno.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The object manager's members whose first two arguments are an object and
// one of its properties.
const QSet<QString> kMiembros{
    u"RecuperarValor"_s,  u"AsignarValor"_s,       u"strTipoMemoria"_s,    u"strTipoExterno"_s,
    u"strTipoSalida"_s,   u"strModalidad"_s,       u"strTag"_s,            u"booSubPartida"_s,
    u"lngContador"_s,     u"lngContadorAlternativo"_s, u"lngPartida"_s,    u"intDecimales"_s,
    u"strTipoDato"_s,     u"lngNumero"_s,          u"lngLongitudExterna"_s, u"lngLongitudSalida"_s,
    u"strDescripcion"_s,  u"booVacio"_s,           u"booErrorDatoObligatorio"_s, u"booContador"_s,
    u"varValorDefecto"_s, u"booAdmiteNegativo"_s,  u"tipoMemoriaGuardado"_s};

// The source with its comments blanked (lines kept), string literals intact.
QString sinComentarios(const QString& s) {
    QString r = s;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < r.size() && r[i] != c; ++i)
                if (r[i] == u'\\') ++i;
        } else if (c == u'/' && i + 1 < r.size() && r[i + 1] == u'/') {
            for (; i < r.size() && r[i] != u'\n'; ++i) r[i] = u' ';
        } else if (c == u'/' && i + 1 < r.size() && r[i + 1] == u'*') {
            for (; i + 1 < r.size() && !(r[i] == u'*' && r[i + 1] == u'/'); ++i)
                if (r[i] != u'\n') r[i] = u' ';
            if (i + 1 < r.size()) r[i] = r[i + 1] = u' ';
            ++i;
        }
    }
    return r;
}

// The position just past the bracket that closes the one at `abre`, or -1.
qsizetype cierre(const QString& s, qsizetype abre) {
    int nivel = 0;
    for (qsizetype i = abre; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == u'\\') ++i;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++nivel;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (--nivel == 0) return i + 1;
        }
    }
    return -1;
}

// The arguments between the brackets at [abre, fin), split at the commas of
// their own level, trimmed.
QStringList argumentos(const QString& s, qsizetype abre, qsizetype fin) {
    QStringList args;
    int nivel = 0;
    qsizetype desde = abre + 1;
    for (qsizetype i = abre + 1; i < fin - 1; ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < fin && s[i] != c; ++i)
                if (s[i] == u'\\') ++i;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++nivel;
        } else if (c == u')' || c == u']' || c == u'}') {
            --nivel;
        } else if (c == u',' && nivel == 0) {
            args << s.mid(desde, i - desde).trimmed();
            desde = i + 1;
        }
    }
    const QString ultimo = s.mid(desde, fin - 1 - desde).trimmed();
    if (!ultimo.isEmpty() || !args.isEmpty()) args << ultimo;
    return args;
}

// The text of an argument that is one string literal in any of the tree's
// spellings, or nothing.
std::optional<QString> literal(const QString& arg) {
    static const QRegularExpression re(
        uR"re(^(?:QStringLiteral\(\s*|QString::fromLatin1\(\s*|QString::fromUtf8\(\s*|QLatin1String\(\s*|QStringView\(\s*)?u?"([^"\\]*)"(?:_s|_qs|_L1)?\s*\)?$)re"_s);
    const auto m = re.match(arg);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

// The parameter named by an argument handed on as it is or converted to a
// text (QString::fromLatin1(p)), or "".
QString parametroPasado(const QString& arg) {
    static const QRegularExpression re(
        uR"re(^(?:(?:QString::fromLatin1|QString::fromUtf8|QLatin1String|QString)\(\s*)?([A-Za-z_]\w*)\s*\)?$)re"_s);
    const auto m = re.match(arg);
    return m.hasMatch() ? m.captured(1) : QString();
}

struct Fuente {
    QString ruta, texto;
};

// A helper that hands its argument `propiedad` on as a property name, with
// the object its argument `objeto` names (-1: the constant `fijo`).
struct Envoltorio {
    QString fichero;
    qsizetype posicion;
    int propiedad, objeto;
    QString fijo;
    int minimo, maximo;  // the arguments it takes (some may have defaults)
};

struct Hallazgo {
    QString objeto, propiedad, lugar;
};

class Comprobador {
public:
    Comprobador(const QString& carpeta, const QMap<QString, QSet<QString>>& objetos) : objetos_(objetos) {
        for (const auto& ps : objetos) todas_ += ps;
        QDirIterator it(carpeta, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            fuentes_.push_back({f.fileName(), sinComentarios(QString::fromUtf8(f.readAll()))});
        }
        leerConstantes();
        // Helpers that call helpers: found again until nothing new is found.
        for (int vuelta = 0; vuelta < 4; ++vuelta)
            if (!leerEnvoltorios()) break;
    }

    int comprobadas() const { return comprobadas_; }
    int fuentes() const { return int(fuentes_.size()); }

    // Every call with a literal property name, checked; what is not defined.
    std::vector<Hallazgo> comprobar() {
        std::vector<Hallazgo> faltan;
        static const QRegularExpression llamada(uR"re(\b([A-Za-z_]\w*)\s*\()re"_s);
        static const QRegularExpression nombre(uR"re(^[A-Z][A-Z0-9_]*$)re"_s);
        for (const Fuente& f : fuentes_) {
            for (auto it = llamada.globalMatch(f.texto); it.hasNext();) {
                const auto m = it.next();
                const qsizetype abre = m.capturedEnd() - 1;
                const qsizetype fin = cierre(f.texto, abre);
                if (fin < 0) continue;
                const QStringList args = argumentos(f.texto, abre, fin);
                int ip = -1, io = -1;
                QString fijo;
                if (kMiembros.contains(m.captured(1))) {
                    ip = 1;
                    io = 0;
                } else if (const Envoltorio* e = envoltorio(m.captured(1), f.ruta, m.capturedStart(), int(args.size()))) {
                    ip = e->propiedad;
                    io = e->objeto;
                    fijo = e->fijo;
                } else {
                    continue;
                }
                if (ip >= args.size() || io >= args.size()) continue;
                const std::optional<QString> propiedad = literal(args[ip]);
                if (!propiedad || !nombre.match(*propiedad).hasMatch() || objetos_.contains(*propiedad)) continue;
                const QString objeto = io < 0 ? fijo : resolver(args[io], f.ruta, m.capturedStart());
                const QString lugar =
                    QDir(QStringLiteral(TDQ_SOURCE_DIR)).relativeFilePath(f.ruta) + u':' +
                    QString::number(f.texto.left(m.capturedStart()).count(u'\n') + 1);
                ++comprobadas_;
                if (objetos_.contains(objeto)) {
                    if (!objetos_[objeto].contains(propiedad->toUpper())) faltan.push_back({objeto, *propiedad, lugar});
                } else if (!todas_.contains(propiedad->toUpper())) {
                    faltan.push_back({u"?"_s, *propiedad, lugar});
                }
            }
        }
        return faltan;
    }

private:
    struct Constante {
        qsizetype posicion;
        QString nombre, valor;
    };

    // Names given an object's name: `const QString kRet = QStringLiteral("RETENEDOR");`.
    void leerConstantes() {
        static const QRegularExpression def(
            uR"re(\b([A-Za-z_]\w*)\s*(?:=|\(|\{)\s*((?:QStringLiteral\(\s*|QString::fromLatin1\(\s*|QLatin1String\(\s*)?u?"[A-Za-z0-9_]*"(?:_s|_qs)?\s*\)?)\s*[;)},])re"_s);
        for (const Fuente& f : fuentes_)
            for (auto it = def.globalMatch(f.texto); it.hasNext();) {
                const auto m = it.next();
                const std::optional<QString> v = literal(m.captured(2));
                if (v && objetos_.contains(v->toUpper()))
                    constantes_[f.ruta].push_back({m.capturedStart(), m.captured(1), v->toUpper()});
            }
    }

    // The object an argument names: its literal, or the constant of that name
    // defined last before it in its file, or in a header; "" when unknown.
    QString resolver(const QString& arg, const QString& fichero, qsizetype posicion) const {
        if (const std::optional<QString> v = literal(arg)) return v->toUpper();
        QString valor;
        for (const Constante& c : constantes_.value(fichero))
            if (c.nombre == arg && c.posicion < posicion) valor = c.valor;
        if (!valor.isEmpty()) return valor;
        for (auto it = constantes_.cbegin(); it != constantes_.cend(); ++it)
            if (it.key().endsWith(u".h"_s))
                for (const Constante& c : it.value())
                    if (c.nombre == arg) return c.valor;
        return QString();
    }

    // The helper of that name defined last before the call in its file, or
    // defined in another file.
    // Only one that takes as many arguments as the call gives.
    const Envoltorio* envoltorio(const QString& nombre, const QString& fichero, qsizetype posicion,
                                 int argumentos) const {
        const auto it = envoltorios_.find(nombre);
        if (it == envoltorios_.end()) return nullptr;
        const auto toma = [&](const Envoltorio& e) { return argumentos >= e.minimo && argumentos <= e.maximo; };
        const Envoltorio* mejor = nullptr;
        for (const Envoltorio& e : it.value())
            if (e.fichero == fichero && e.posicion < posicion && toma(e)) mejor = &e;
        if (mejor) return mejor;
        for (const Envoltorio& e : it.value())
            if (e.fichero != fichero && toma(e)) return &e;
        return nullptr;
    }

    // Functions and lambdas whose body hands one of their parameters on as the
    // property of a call that names a property. True when any was new.
    bool leerEnvoltorios() {
        static const QRegularExpression cabecera(
            uR"re(\b([A-Za-z_]\w*)\s*(?:=\s*\[[^\]]*\]\s*)?\()re"_s);
        static const QSet<QString> reservadas{u"if"_s, u"for"_s, u"while"_s, u"switch"_s, u"catch"_s, u"return"_s};
        bool nuevo = false;
        for (const Fuente& f : fuentes_) {
            for (auto it = cabecera.globalMatch(f.texto); it.hasNext();) {
                const auto m = it.next();
                if (reservadas.contains(m.captured(1))) continue;
                const qsizetype abre = m.capturedEnd() - 1;
                const qsizetype fin = cierre(f.texto, abre);
                if (fin < 0) continue;
                // The body follows the parameters (after const, mutable,
                // noexcept, override or a return type).
                static const QRegularExpression antesDelCuerpo(
                    uR"re(^\s*(?:(?:const|mutable|noexcept|override)\s*)*(?:->\s*[\w:<>&*\s]+?)?\s*\{)re"_s);
                const auto c = antesDelCuerpo.match(f.texto.mid(fin, 200));
                if (!c.hasMatch()) continue;
                const qsizetype abreCuerpo = fin + c.capturedEnd() - 1;
                const qsizetype finCuerpo = cierre(f.texto, abreCuerpo);
                if (finCuerpo < 0) continue;
                QStringList parametros;
                int conDefecto = 0;
                for (const QString& p : argumentos(f.texto, abre, fin)) {
                    if (p.contains(u'=')) ++conDefecto;
                    static const QRegularExpression ultimo(uR"re(([A-Za-z_]\w*)\s*(?:=.*)?$)re"_s);
                    const auto u = ultimo.match(p);
                    parametros << (u.hasMatch() ? u.captured(1) : QString());
                }
                if (parametros.isEmpty()) continue;
                const QString cuerpo = f.texto.mid(abreCuerpo, finCuerpo - abreCuerpo);
                static const QRegularExpression llamada(uR"re(\b([A-Za-z_]\w*)\s*\()re"_s);
                for (auto jt = llamada.globalMatch(cuerpo); jt.hasNext();) {
                    const auto l = jt.next();
                    const qsizetype a = l.capturedEnd() - 1;
                    const qsizetype b = cierre(cuerpo, a);
                    if (b < 0) continue;
                    const QStringList args = argumentos(cuerpo, a, b);
                    int ip = -1, io = -1;
                    QString fijo;
                    if (kMiembros.contains(l.captured(1))) {
                        ip = 1;
                        io = 0;
                    } else if (const Envoltorio* e = envoltorio(l.captured(1), f.ruta, abreCuerpo + l.capturedStart(),
                                                                int(args.size()));
                               e && !(e->fichero == f.ruta && e->posicion == m.capturedStart())) {
                        ip = e->propiedad;
                        io = e->objeto;
                        fijo = e->fijo;
                    } else {
                        continue;
                    }
                    if (ip >= args.size() || io >= args.size()) continue;
                    const int propiedad = int(parametros.indexOf(parametroPasado(args[ip])));
                    if (propiedad < 0 || parametroPasado(args[ip]).isEmpty()) continue;
                    Envoltorio e{f.ruta, m.capturedStart(), propiedad, -1, fijo,
                                 int(parametros.size()) - conDefecto, int(parametros.size())};
                    if (io >= 0) {
                        const int objeto = int(parametros.indexOf(args[io]));
                        if (objeto >= 0) {
                            e.objeto = objeto;
                        } else {
                            // "" for an object that cannot be followed (a
                            // member of a parameter, a computed name).
                            e.fijo = resolver(args[io], f.ruta, abreCuerpo + l.capturedStart());
                        }
                    }
                    auto& lista = envoltorios_[m.captured(1)];
                    const bool visto = std::any_of(lista.begin(), lista.end(), [&](const Envoltorio& x) {
                        return x.fichero == e.fichero && x.posicion == e.posicion;
                    });
                    if (!visto) {
                        lista.push_back(e);
                        nuevo = true;
                    }
                    break;
                }
            }
        }
        return nuevo;
    }

    QMap<QString, QSet<QString>> objetos_;
    QSet<QString> todas_;
    std::vector<Fuente> fuentes_;
    QMap<QString, std::vector<Constante>> constantes_;
    QMap<QString, std::vector<Envoltorio>> envoltorios_;
    int comprobadas_ = 0;
};

QMap<QString, QSet<QString>> definiciones(const QString& tabla) {
    QMap<QString, QSet<QString>> objetos;
    auto db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    EXPECT_TRUE(db);
    if (!db) return objetos;
    for (jet::Recordset rs = db->openRecordset(u"SELECT OBJETO, CAMPO FROM ["_s + tabla + u"]"_s); !rs.eof();
         rs.moveNext())
        objetos[rs.text(0).trimmed().toUpper()].insert(rs.text(1).trimmed().toUpper());
    return objetos;
}

struct Programa {
    const char* carpeta;
    const char* tabla;
    int minimo;  // calls at least found: the scan found the calls at all
};

class Propiedades : public ::testing::TestWithParam<Programa> {};

TEST_P(Propiedades, EveryLiteralPropertyIsDefinedForItsObject) {
    const QMap<QString, QSet<QString>> objetos = definiciones(QString::fromLatin1(GetParam().tabla));
    ASSERT_FALSE(objetos.isEmpty());
    Comprobador c(QStringLiteral(TDQ_SOURCE_DIR "/") + QString::fromLatin1(GetParam().carpeta), objetos);
    ASSERT_GT(c.fuentes(), 10);
    const std::vector<Hallazgo> faltan = c.comprobar();
    EXPECT_GE(c.comprobadas(), GetParam().minimo);
    for (const Hallazgo& h : faltan)
        ADD_FAILURE() << h.lugar.toStdString() << ": " << h.objeto.toStdString() << "." << h.propiedad.toStdString()
                      << " is not defined in " << GetParam().tabla;
}

INSTANTIATE_TEST_SUITE_P(Programas, Propiedades,
                         ::testing::Values(Programa{"printmodule", "MI_OBJETOS", 80}, Programa{"main", "OBJETOS", 180}),
                         [](const auto& info) { return std::string(info.param.carpeta); });

// The calls that write or show a message by its code, and the type they
// give it ("" when a literal argument names it).
const QMap<QString, QString> kEscritores{
    {u"Grave"_s, u"GRV"_s},  {u"grave"_s, u"GRV"_s},   {u"RegistrarErrorGrave"_s, u"GRV"_s},
    {u"RegistrarFallo"_s, QString()}, {u"Aviso"_s, u"AVI"_s}, {u"ActualizarVentanaProgreso"_s, u"MEN"_s},
    {u"strMensaje"_s, QString()}, {u"texto"_s, QString()}, {u"strTexto"_s, QString()},
    {u"linea"_s, QString()},  {u"Anotar"_s, QString()}};

TEST(Mensajes, EveryCodeThePrintModuleWritesIsInItsTableInBothLanguages) {
    auto db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    ASSERT_TRUE(db);
    QMap<QString, QPair<QString, QString>> tabla;  // "TIPO_CODIGO": the two texts
    for (jet::Recordset rs = db->openRecordset(u"SELECT CODIGO, TIPO, DES_CAS, DES_EUS FROM [MI_MENSAJES]"_s);
         !rs.eof(); rs.moveNext())
        tabla.insert(rs.text(1).trimmed().toUpper() + u'_' + rs.text(0).trimmed(),
                     {rs.text(2).trimmed(), rs.text(3).trimmed()});
    ASSERT_FALSE(tabla.isEmpty());
    static const QRegularExpression llamada(uR"re(\b([A-Za-z_]\w*)\s*\()re"_s);
    static const QRegularExpression codigo(uR"re(^[0-9]{3,4}$)re"_s);
    int vistos = 0;
    for (const char* carpeta : {"printmodule", "printsupport"}) {
        QDirIterator it(QStringLiteral(TDQ_SOURCE_DIR "/") + QString::fromLatin1(carpeta), {u"*.cpp"_s},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString texto = sinComentarios(QString::fromUtf8(f.readAll()));
            for (auto jt = llamada.globalMatch(texto); jt.hasNext();) {
                const auto m = jt.next();
                if (!kEscritores.contains(m.captured(1))) continue;
                const qsizetype fin = cierre(texto, m.capturedEnd() - 1);
                if (fin < 0) continue;
                const QStringList args = argumentos(texto, m.capturedEnd() - 1, fin);
                QString tipo = kEscritores.value(m.captured(1));
                QStringList codigos;
                for (const QString& a : args)
                    if (const std::optional<QString> l = literal(a)) {
                        if (codigo.match(*l).hasMatch()) codigos << *l;
                        if (tipo.isEmpty() && (*l == u"GRV"_s || *l == u"AVI"_s || *l == u"MEN"_s)) tipo = *l;
                    }
                const QString lugar = QDir(QStringLiteral(TDQ_SOURCE_DIR)).relativeFilePath(f.fileName()) + u':' +
                                      QString::number(texto.left(m.capturedStart()).count(u'\n') + 1);
                for (const QString& c : codigos) {
                    ++vistos;
                    // A call that names no type: the code in any type.
                    bool hay = false;
                    for (const QString& t : tipo.isEmpty() ? QStringList{u"GRV"_s, u"AVI"_s, u"MEN"_s} : QStringList{tipo})
                        if (const auto e = tabla.constFind(t + u'_' + c); e != tabla.cend()) {
                            hay = true;
                            EXPECT_FALSE(e->first.isEmpty()) << lugar.toStdString() << ": " << c.toStdString();
                            EXPECT_FALSE(e->second.isEmpty()) << lugar.toStdString() << ": " << c.toStdString();
                        }
                    EXPECT_TRUE(hay) << lugar.toStdString() << ": " << (tipo.isEmpty() ? u"?"_s : tipo).toStdString()
                                     << ' ' << c.toStdString() << " is not in MI_MENSAJES";
                }
            }
        }
    }
    EXPECT_GE(vistos, 100);
}

}  // namespace
