// The error file of a run speaks the run's language, field names included.
#include <QProcess>

#include "Entorno.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(Idiomas, AMissingFieldIsNamedInTheRunsLanguage) {
    struct Caso {
        const char* idioma;
        QString texto;
    } casos[] = {
        {"C", u"Falta un dato obligatorio: Apellidos y nombre o razón social del perceptor"_s},
        {"E", u"Nahitaezko datu bat falta da: Hartzailearen abizenak eta izena edo sozietatearen izena"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        pmtest::Instalacion inst;
        pmtest::Registros r;
        // Both passes blank the same single field, the payee's name, and leave the two declarant
        // records at their defaults, so the language is the only thing that differs between the
        // cases.
        inst.escribirDatos({r.declarante1(), r.declarante8(), r.perceptor2({{"NOMBRE_PER", u""_s}})});
        inst.escribirParametros({{u"IDIOMA"_s, QString::fromLatin1(c.idioma)}});
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        p.start(inst.ejecutable(), {inst.parametros()});
        // A timeout after two minutes leaves the whole test, so the remaining language is not
        // tried.
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_NE(p.exitCode(), 0);
        QStringList lineas;
        bool nombrado = false;
        for (const auto& l : pmtest::leerErrores(inst.errores())) {
            lineas << l.codigo + u' ' + l.tipo + u' ' + l.texto;
            // The whole text must match, label and field name together: a Spanish field name after
            // the Basque label would not count. Other errors may stand beside it.
            if (l.codigo == u"095"_s && l.texto == c.texto) nombrado = true;
        }
        EXPECT_TRUE(nombrado) << lineas.join(u'\n').toStdString();
    }
}

}  // namespace
