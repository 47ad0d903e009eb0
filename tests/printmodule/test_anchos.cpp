// The largest amount a payee's record carries prints whole on the payee
// list of both copies, in both languages.
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "Entorno.h"
#include "clsDeclaracion.h"
#include "clsPresentacion.h"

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

namespace {

QStringList errores(const pmtest::Instalacion& inst) {
    QStringList e;
    for (const auto& l : pmtest::leerErrores(inst.errores())) e << l.codigo + u' ' + l.tipo + u' ' + l.texto;
    return e;
}

// The presenter sheet's totals are the sums over the declarations, printed
// whole: eleven declarations of 99.999.999.999,90 paid and 9.999.999.999,90
// withheld.
TEST(Anchos, TheSumsOfTheLargestDeclarationsPrintWholeOnThePresenterSheet) {
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        pmtest::Instalacion inst;
        pmtest::Registros r;
        inst.escribirDatos(pmtest::presentacion(r, 11, u"9999999999990"_s, u"999999999990"_s));
        inst.escribirParametros({{u"IDIOMA"_s, QString::fromLatin1(idioma)}});
        ASSERT_EQ(ejecutar(inst), 0) << errores(inst).join(u'\n').toStdString();
        int hojas = 0;
        for (const QString& pagina : paginasPdf(inst.trabajo(u"salida.pdf"_s))) {
            // The presenter's sheet: the presenter's page that is not its
            // labels (which name the kind of filing) nor a declaration's.
            if (!pagina.contains(u"GARCIA LOPEZ JUAN"_s) || pagina.contains(u"Taldekakoa / Colectiva"_s) ||
                pagina.contains(u"EMPRESA EJEMPLO SL"_s))
                continue;
            ++hojas;
            // Both totals, whole, and never a cut one.
            EXPECT_EQ(pagina.count(u"1.099.999.999.998,90"_s), 1) << pagina.toStdString();
            EXPECT_EQ(pagina.count(u"109.999.999.998,90"_s), 1) << pagina.toStdString();
            EXPECT_FALSE(pagina.contains(u" 099.999.999.998,90"_s)) << pagina.toStdString();
        }
        EXPECT_EQ(hojas, 2);  // the presenter sheet of each copy
    }
}

// The internet sheet's total withheld is a sum over the declarations too: the
// largest internet filing (100 declarations, the most its file takes, each
// withholding 99.999.999.999,98) prints it whole.
TEST(Anchos, TheLargestInternetFilingsTotalPrintsWholeOnTheInternetSheet) {
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        pmtest::Instalacion inst;
        pmtest::Registros r;
        inst.escribirDatos(pmtest::presentacion(r, 100, u"9999999999999"_s, u"9999999999998"_s));
        const QString internet = inst.trabajo(u"2011Q73.Q73"_s);
        inst.escribirParametros({{u"IDIOMA"_s, QString::fromLatin1(idioma)}, {u"FICHEROINTERNET"_s, internet}});
        ASSERT_EQ(ejecutar(inst), 0) << errores(inst).join(u'\n').toStdString();
        const QStringList paginas = paginasPdf(inst.trabajo(u"salida.pdf"_s));
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_TRUE(paginas.front().contains(u"9.999.999.999.998,00"_s)) << paginas.front().toStdString();
    }
}

// The presentation's totals are summed exactly as long as the sums can be
// held (at most 922.337.203.685.477,5807: some 9.224 declarations of the
// largest amounts); past that the presentation is refused (serious error
// 1051). Two declarations of half that much each stand for them here.
TEST(Anchos, TotalsPastWhatTheRunCanSumAreRefused) {
    struct Caso {
        const char* mitad;
        bool pagado;  // the amount paid, else withheld
        bool caben;
    };
    for (const Caso& c : {Caso{"461168601842738.79", true, true}, Caso{"461168601842738.80", true, false},
                          Caso{"461168601842738.80", false, false}, Caso{"-461168601842738.79", true, true},
                          Caso{"-461168601842738.80", false, false}}) {
        SCOPED_TRACE(c.mitad);
        SCOPED_TRACE(c.pagado);
        printmodule::clsPresentacion raiz;
        for (int i = 0; i < 2; ++i) {
            auto d = std::make_unique<printmodule::clsDeclaracion>();
            (c.pagado ? d->objGrupoPerceptor->curTotal_Percepciones : d->objGrupoPerceptor->curTotal_Retenciones) =
                vb::Currency::parse(QString::fromLatin1(c.mitad));
            raiz.colDeclaraciones.push_back(std::move(d));
        }
        EXPECT_EQ(raiz.booTotalesCaben(), c.caben);
        raiz.Terminar();
    }
}

}  // namespace
