#include "clsConvAnagr.h"

#include "ZNG_STR.h"
#include "platform/Cp1252.h"
#include "vb/Trap.h"

#include <QStringList>
#include <utility>

namespace general {

namespace {

// Words that fill no place of their own in a name and give nothing to the anagram. The match is
// exact, so a word must be in capitals before it is looked up.
const QStringList& particulas() {
    static const QStringList p{QStringLiteral("Y"),  QStringLiteral("DE"),  QStringLiteral("LA"),
                               QStringLiteral("DEL"), QStringLiteral("EL"),  QStringLiteral("LOS"),
                               QStringLiteral("LAS"), QStringLiteral("AL"),  QStringLiteral("L@S")};
    return p;
}

// Accented letters and their plain capitals.
const std::pair<QString, QChar> kPliegues[] = {
    {QStringLiteral("âäàáãåÂÄÀÁÃÅ"), u'A'}, {QStringLiteral("éêëèÉÊËÈ"), u'E'},
    {QStringLiteral("íîïìÍÎÏÌ"), u'I'},     {QStringLiteral("ôöòóõÔÖÒÓÕ"), u'O'},
    {QStringLiteral("ûüùúÛÜÙÚ"), u'U'},     {QStringLiteral("ÿÝ"), u'Y'},
    {QStringLiteral("ñ"), u'Ñ'},
};

// Characters read as "Ñ" (keyboards and code pages that lacked it).
const QString kLeidosComoEnie = QStringLiteral("#$Ï´¦|Ð¥§¯{}\\");

const std::pair<const char*, const char*> kAbreviaturas[] = {
    {"ALREZ", "ALVAREZ"},   {"DGUEZ", "DOMINGUEZ"}, {"FDEZ", "FERNANDEZ"}, {"FEDEZ", "FERNANDEZ"},
    {"GLEZ", "GONZALEZ"},   {"GRREZ", "GUTIERREZ"}, {"HDEZ", "HERNANDEZ"}, {"JNEZ", "JIMENEZ"},
    {"MNEZ", "MARTINEZ"},   {"MTNEZ", "MARTINEZ"},  {"MDEZ", "MENENDEZ"},  {"RREZ", "RAMIREZ"},
    {"RGUEZ", "RODRIGUEZ"}, {"SCHEZ", "SANCHEZ"},   {"VQUEZ", "VAZQUEZ"},  {"FCO", "FRANCISCO"},
};

// Blanked only for the anagram: while the surnames are told apart, "GARCIA-LOPEZ" is still one
// word.
const QString kSeparadores = QStringLiteral("*-_,;.:\"");

bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

const QString kAppTitle = QStringLiteral("KZ11_GDLL");

// The words of a text split at spaces, each trimmed; a run of spaces counts
// as one separator and a leading space gives one empty first word.
QStringList palabrasDe(const QString& texto) {
    vb::Collection col;
    ZNG_STR::DescomponerCadena(texto, QStringLiteral(" "), col, 0, true, false);
    QStringList out;
    for (const auto& e : col.entries()) out << e.value.toStr();
    return out;
}

}  // namespace

// Letters outside the table pass unchanged, lower case included, so the caller puts the text in
// capitals itself.
QString clsConvAnagr::strEquivalencias(const QString& texto) {
    QString t;
    vb::Trap trap(QStringLiteral("strEquivalencias"), kAppTitle);
    trap.step([&] {
        t = texto;
        for (const auto& [origen, destino] : kPliegues)
            for (QChar c : origen) t.replace(c, destino);
    });
    return trap.ok() ? t : QString();
}

QString clsConvAnagr::strSustituirNombres(const QString& texto) {
    QString t;
    vb::Trap trap(QStringLiteral("strSustituirNombres"), kAppTitle);
    trap.step([&] {
        t = texto;
        // A leading space would give an empty first word, which would take the first surname's
        // place.
        int inicio = 0;
        while (inicio < t.size() && t[inicio] == u' ') ++inicio;
        t = strEquivalencias(t.mid(inicio).toUpper());
        const int n = int(t.size());
        for (int i = 0; i < n; ++i) {
            // This must come before the code test below: "#" (35) and "$" (36) are under 40 and
            // would otherwise become spaces.
            if (kLeidosComoEnie.contains(t[i], Qt::CaseInsensitive)) t[i] = u'Ñ';
            const QByteArray code = platform::toCp1252(QString(t[i]));
            if (static_cast<unsigned char>(code.at(0)) < 40) {
                t[i] = u' ';
                continue;
            }
            // A slash inside a word stands for Ñ ("MU/OZ" gives "MUÑOZ"); it stays when it has a
            // space on both sides, touches a digit ("3/4") or belongs to "S/N".
            if (t[i] == u'/' && i > 0) {
                const QChar antes = t[i - 1];
                const QChar despues = i + 1 < n ? t[i + 1] : QChar();
                const bool espacios = antes == u' ' && despues == u' ';
                const bool digito = esDigito(antes) || esDigito(despues);
                const bool sn = t.mid(i - 1, 3) == QStringLiteral("S/N");
                if (!espacios && !digito && !sn) t[i] = u'Ñ';
            }
        }
        for (const auto& [corto, largo] : kAbreviaturas)
            t.replace(QString::fromLatin1(corto), QString::fromLatin1(largo));
    });
    return trap.ok() ? t : QString();
}

bool clsConvAnagr::booDescomponerNombre(const QString& texto, QString& nombre, QString& apellido1,
                                        QString& apellido2) {
    nombre.clear();
    apellido1.clear();
    apellido2.clear();
    const QString limpio = strSustituirNombres(texto);
    if (limpio.isEmpty()) return false;
    vb::Trap trap(QStringLiteral("booDescomponerNombre"), kAppTitle);
    trap.step([&] {
        int hueco = 1;
        for (const QString& palabra : palabrasDe(limpio)) {
            if (hueco == 1) apellido1 = palabra + u' ';
            else if (hueco == 2) apellido2 = palabra + u' ';
            else if (hueco == 3) nombre = palabra + u' ';
            // A particle leaves the place open, so the next word overwrites it: "DE LA CRUZ"
            // leaves "CRUZ " in one place. Words after the third place is filled are ignored.
            if (!particulas().contains(palabra)) ++hueco;
        }
        // With only two places filled, the second is the given name: "PEREZ JUAN" has no second
        // surname.
        if (nombre.isEmpty() && !apellido2.isEmpty()) {
            nombre = apellido2;
            apellido2.clear();
        }
    });
    return trap.ok();
}

bool clsConvAnagr::booGenerarAnagrama(const QString& p_strNombreOrig, QString& p_strAnagrama) {
    p_strAnagrama.clear();
    QString nombre, apellido1, apellido2;
    if (!booDescomponerNombre(p_strNombreOrig, nombre, apellido1, apellido2)) return false;
    vb::Trap trap(QStringLiteral("booGenerarAnagrama"), kAppTitle);
    trap.step([&] {
        QString junto = apellido1 + u' ' + apellido2 + u' ' + nombre;
        for (QChar s : kSeparadores) junto.replace(s, u' ');
        QStringList palabras;
        for (const QString& p : palabrasDe(junto)) {
            const QString w = ZNG_STR::Trim(p.toUpper());
            if (!w.isEmpty() && !particulas().contains(w)) palabras << w;
        }
        // Lengths go by position among the remaining words, and shorter words are not padded:
        // "Pérez de la Fuente, Juan" gives PERE, FUE and J, so "PEREFUEJ", while "Pérez Juan"
        // gives "PEREJUA".
        const int largos[3] = {4, 3, 1};
        for (int i = 0; i < 3 && i < palabras.size(); ++i) p_strAnagrama += palabras[i].left(largos[i]);
    });
    return trap.ok();
}

}  // namespace general
