// One workstation of the network tests: a program that registers itself
// with clsGestorRed and answers one line per command read from its standard
// input, until "FIN" or the end of the input.
//
//   ALTA <users folder>        -> "1 <identifier>" or "0"
//   COMPARTIDO <network db>    -> "1" or "0"
//   EXCLUSIVO                  -> "1" or "0"
//   BLOQUEAR <object> <value>  -> "1" or "0 <user online>"
//   DESBLOQUEAR <object> <value>
//   FIN                        -> the instance is released, the program ends
//
// The first argument is the program folder (where its INI files are read).
#include "network/clsGestorRed.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {
void Responder(const QString& texto) {
    std::cout << texto.toStdString() << std::endl;
}
QString Arg(const QStringList& p, int i) { return i < p.size() ? p[i] : QString(); }
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) platform::Folders::setProgram(QString::fromLocal8Bit(argv[1]));
    ui::RecordingSink sink;  // boxes are not shown
    ui::ScopedSink scoped(sink);
    auto red = std::make_unique<network::clsGestorRed>();
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList p = QString::fromStdString(linea).split(u' ', Qt::KeepEmptyParts);
        const QString orden = Arg(p, 0);
        if (orden == u"ALTA") {
            const bool ok = red->booInicializar(Arg(p, 1));
            Responder(ok ? QStringLiteral("1 ") + red->strUsuario() : QStringLiteral("0"));
        } else if (orden == u"COMPARTIDO") {
            red->strBD_RED = Arg(p, 1);
            Responder(red->booConectarAccesoCompartido() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (orden == u"EXCLUSIVO") {
            Responder(red->booConectarAccesoExclusivo() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (orden == u"BLOQUEAR") {
            const bool ok = red->booBloquear(Arg(p, 1), Arg(p, 2));
            Responder(ok ? QStringLiteral("1") : QStringLiteral("0 ") + red->strUsuarioenLinea);
        } else if (orden == u"DESBLOQUEAR") {
            red->Desbloquear(Arg(p, 1), Arg(p, 2));
            Responder(QStringLiteral("1"));
        } else if (orden == u"FIN") {
            red.reset();
            Responder(QStringLiteral("1"));
            return 0;
        } else {
            Responder(QStringLiteral("?"));
        }
    }
    return 0;
}
