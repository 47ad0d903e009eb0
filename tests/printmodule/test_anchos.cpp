// The largest amount a payee's record carries prints whole on the payee
// list of both copies, in both languages.
#include <QProcess>

#include "Entorno.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList paginasPdf(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(60000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

int ejecutar(const pmtest::Instalacion& inst) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.start(inst.ejecutable(), {inst.parametros()});
    EXPECT_TRUE(p.waitForFinished(120000)) << p.errorString().toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(Anchos, TheLargestAmountPrintsWholeOnThePayeeList) {
    const char* idiomas[] = {"C", "E"};
    // 13 digits in cents: 99.999.999.999,99.
    const QString maximo = u"9999999999999"_s;
    const QString impreso = u"99.999.999.999,99"_s;
    for (const char* idioma : idiomas) {
        SCOPED_TRACE(idioma);
        pmtest::Instalacion inst;
        pmtest::Registros r;
        inst.escribirDatos({r.declarante1({{"IMP_TOT_PER_IMPORTE", maximo}}), r.declarante8(),
                            r.perceptor2({{"IMP_PERC_INT", maximo}})});
        inst.escribirParametros({{u"IDIOMA"_s, QString::fromLatin1(idioma)}});
        const int estado = ejecutar(inst);
        QStringList errores;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            errores << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        ASSERT_EQ(estado, 0) << errores.join(u'\n').toStdString();
        int listas = 0;
        for (const QString& pagina : paginasPdf(inst.trabajo(u"salida.pdf"_s))) {
            // The payee list's sheets carry their number and the page's code.
            if (!pagina.contains(u"1/1 - Q7304"_s)) continue;
            ++listas;
            EXPECT_TRUE(pagina.contains(impreso)) << pagina.toStdString();
        }
        EXPECT_EQ(listas, 2);  // the administration's copy and the interested party's
    }
}

}  // namespace
