/*
 * Gives the print tests their settings, tool runs and page backgrounds. A test sets the public
 * fields of the processor and hands it to the canvas or to a print call. The overrides return
 * those fields as they are at that moment, so a change such as a new output mode holds from the
 * next call. The PrintTo at the end makes GoogleTest show a QString as text when a comparison
 * fails.
 */
#pragma once
// Helpers of the print-file tests: a processor that only carries the
// settings the print file side reads, a composed print file, and runs of the
// poppler tools.
#include "printfile/F_PROCESADOR_DOC.h"
#include "printfile/IProcesadorImpresion.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace apoyo {

class ProcesadorPrueba : public printengine::IProcesadorImpresion {
public:
    qint32 modo = printengine::MODO_NINGUNO;
    // Not owned: the class never deletes it, so the test must keep the canvas alive for as long as
    // the processor points to it.
    printengine::F_PROCESADOR_DOC* lienzo = nullptr;
    bool xml = false;
    QString impresora;
    qint32 orientacion = 1;
    QString letra = QStringLiteral("COURIER NEW");
    double tamano = 8;
    bool desarrollo = false;
    QString grupo = QStringLiteral("G1");
    QString contenido = QStringLiteral("C1");
    QImage noValido;
    QImage noValidoDesarrollo;

    qint32 lngModoSalida() const override { return modo; }
    printengine::F_PROCESADOR_DOC* objFormularioProceso() const override { return lienzo; }
    bool booModoGeneracionFicXML() const override { return xml; }
    QString strImpresora() const override { return impresora; }
    qint32 lngOrientacion() const override { return orientacion; }
    QString strTipoLetra() const override { return letra; }
    double dblTamañoLetra() const override { return tamano; }
    QString strCodigoAplicacion() const override { return QStringLiteral("KZMQ7311"); }
    QString strVersionAplicacion() const override { return QStringLiteral("V0100"); }
    bool booDesarrollo() const override { return desarrollo; }
    QString strGrupo() const override { return grupo; }
    QString strIDContenido() const override { return contenido; }
    QString strRutaBaseDatos() const override { return QString(); }
    QImage picEjemplarNoValido() const override { return noValido; }
    QImage picEjemplarNoValidoDesarrollo() const override { return noValidoDesarrollo; }
};

// Runs a program and returns its standard output ("" when it failed).
inline QString ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // waitForFinished is also false when the program could not start, so a missing tool gives ""
    // as well. The limit is 60 seconds, and a good run that prints nothing cannot be told from a
    // failed one.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A page background: an A4 SVG (portrait or landscape) with a frame and a title.
inline bool escribirFondo(const QString& ruta, const QString& titulo, bool apaisado = false) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QString w = apaisado ? QStringLiteral("297mm") : QStringLiteral("210mm");
    const QString h = apaisado ? QStringLiteral("210mm") : QStringLiteral("297mm");
    // The view box repeats the page size in millimetres, so one drawing unit is one millimetre:
    // the frame at x 10 starts 10 mm from the left edge.
    const QString vb = apaisado ? QStringLiteral("0 0 297 210") : QStringLiteral("0 0 210 297");
    // The four texts go in with one arg call, so a "%1" inside the title is not replaced in its
    // turn. The title is not escaped and must be free of XML markup characters.
    const QString svg = QStringLiteral(
                            "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                            "height=\"%2\" viewBox=\"%3\">\n<rect x=\"10\" y=\"10\" width=\"100\" height=\"40\" "
                            "fill=\"none\" stroke=\"black\" stroke-width=\"0.5\"/>\n<text x=\"12\" y=\"20\" "
                            "font-family=\"sans-serif\" font-size=\"6\">%4</text>\n</svg>\n")
                            .arg(w, h, vb, titulo);
    return f.write(svg.toUtf8()) > 0;
}

}  // namespace apoyo

#include <ostream>
// GoogleTest finds PrintTo through the namespace of its argument type, so it has to stand in the
// one Qt was built in.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
