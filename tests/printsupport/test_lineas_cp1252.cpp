// The lines of a Windows-1252 text held in memory against the same lines cut
// and converted byte by byte.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "LineasCp1252.h"
#include "platform/Cp1252.h"

namespace {

using printsupport::LineasCp1252;

// Each line cut at LF, less a CR before it, kept when something in it is not
// ASCII white space, converted byte by byte.
QStringList lineasUnaAUna(const QByteArray& todo) {
    QStringList r;
    for (qsizetype inicio = 0; inicio <= todo.size();) {
        qsizetype fin = todo.indexOf('\n', inicio);
        if (fin < 0) fin = todo.size();
        qsizetype largo = fin - inicio;
        if (largo > 0 && todo[fin - 1] == '\r') --largo;
        const QByteArray b = todo.mid(inicio, largo);
        if (!b.trimmed().isEmpty()) {
            QString l;
            for (const char c : b) l += platform::fromCp1252(QByteArray(1, c));
            r << l;
        }
        inicio = fin + 1;
    }
    return r;
}

QByteArray textoAlAzar(int lineas, quint32 semilla) {
    QRandomGenerator rng(semilla);
    QByteArray t;
    for (int i = 0; i < lineas; ++i) {
        switch (rng.bounded(8)) {
            case 0: t += ""; break;                     // empty
            case 1: t += QByteArray(int(rng.bounded(5)), ' ') + "\t"; break;  // blanks only
            case 2: t += "\xA0"; break;                 // a no-break space is not ASCII white space
            default:
                for (int j = int(rng.bounded(1, 600)); j > 0; --j) t += char(rng.bounded(256));
        }
        t += rng.bounded(3) ? "\r\n" : "\n";
    }
    return t;
}

TEST(LineasCp1252, ATableOfTextsAsCutAndConvertedByteByByte) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos += char(b == '\n' ? 'x' : b);
    const QByteArray casos[] = {
        QByteArray(),
        QByteArray("\n"),
        QByteArray("\r\n"),
        QByteArray("una"),
        QByteArray("una\r\n"),
        QByteArray("una\r"),
        QByteArray("\r"),
        QByteArray("a\rb\r\n\r\n \t\r\n\v\f\nc"),
        QByteArray("  \n\t\n\r\n"),
        QByteArray("\xA0\r\n\x80\x81\x9F\xFF\r\n"),
        todos + "\r\n" + todos,
        textoAlAzar(50, 1),
        textoAlAzar(3000, 2),
    };
    int caso = 0;
    for (const QByteArray& texto : casos) {
        QStringList lineas;
        LineasCp1252::Agregar(texto, lineas);
        EXPECT_EQ(lineas, lineasUnaAUna(texto)) << caso;
        // After the lines already held.
        QStringList despues{QStringLiteral("antes")};
        LineasCp1252::Agregar(texto, despues);
        EXPECT_EQ(despues, QStringList{QStringLiteral("antes")} + lineasUnaAUna(texto)) << caso;
        ++caso;
    }
}

}  // namespace
