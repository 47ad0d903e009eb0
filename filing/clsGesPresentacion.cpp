#include "clsGesPresentacion.h"

#include "F_MOSTRAR.h"
#include "F_PORDALIA.h"
#include "ZNG_FIC.h"
#include "clsGesMSG.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QProcess>

namespace filing {

namespace {

void aviso(const QString& texto) {
    ui::msgBox(texto, ui::Icon::None, ui::Buttons::Ok, std::nullopt, platform::appTitle());
}

}  // namespace

clsGesPresentacion::clsGesPresentacion()
    : mostrarModal([](QDialog& d) { d.exec(); }),
      objArbolErrores_(std::make_unique<clsArbolErrores>()),
      objGestorMensajes_(std::make_unique<printengine::clsGesMSG>()) {
    strFicConfiguracion = ZNG_FIC::strComponerRuta(QCoreApplication::applicationDirPath(), u"KZ11_GPRE.INI"_qs);
    objArbolErrores_->strModelo = strModelo;
}

clsGesPresentacion::~clsGesPresentacion() = default;

bool clsGesPresentacion::booCargarMensajes(jet::Database& p_DtbReglas) {
    vb::Trap trap(QStringLiteral("Cargar Configuracion Gestor de Presentacion"), platform::appTitle());
    bool ok = false;
    trap.step([&] {
        objGestorMensajes_->setStrIdioma(strIdioma);
        objGestorMensajes_->setStrTabla(strNombre + u"_MENSAJES"_qs);
        objGestorMensajes_->setStrCampoCas(QStringLiteral("DES_CAS"));
        objGestorMensajes_->setStrCampoEus(QStringLiteral("DES_EUS"));
        ok = objGestorMensajes_->booCargar(p_DtbReglas);
        objArbolErrores_->strModelo = strModelo;
    });
    if (ok) {
        strMensajePregunta = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_PREGUNTA"));
        strMensajeCheck = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_CHECK"));
        strMensajeAviso = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_AVISO"));
    }
    return ok && trap.ok();
}

void clsGesPresentacion::MostrarFormularioImpresion() {
    if (frmImpresora) frmImpresora->Mostrar();
}

void clsGesPresentacion::MostrarFormularioProgreso() {
    if (!frmProgreso) return;
    frmProgreso->strTitulo = objGestorMensajes_->strMensaje(QStringLiteral("M_TRANSMISION"));
    frmProgreso->strCancelar = objGestorMensajes_->strMensaje(QStringLiteral("M_CANCELAR"));
    frmProgreso->Mostrar();
}

bool clsGesPresentacion::booLlamarModuloImpresion(const QString& p_strComando) {
    const QStringList palabras = platform::splitCommandLine(p_strComando.trimmed());
    if (palabras.isEmpty()) return true;
    QProcess proceso;
    proceso.setProgram(palabras.first());
    proceso.setArguments(palabras.mid(1));
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.start();
    QString codigo, detalle;
    if (!proceso.waitForStarted(30000)) {
        codigo = QStringLiteral("M_MODIMP_NO_INICIA");
        detalle = proceso.errorString();
    } else if (!proceso.waitForFinished(lngEsperaMaximaMs > 0 ? lngEsperaMaximaMs : -1)) {
        proceso.kill();
        proceso.waitForFinished(5000);
        codigo = QStringLiteral("M_MODIMP_ESPERA");
    } else if (proceso.exitStatus() != QProcess::NormalExit) {
        codigo = QStringLiteral("M_MODIMP_TERMINADO");
    } else if (proceso.exitCode() != 0) {
        codigo = QStringLiteral("M_MODIMP_ESTADO");
        detalle = QString::number(proceso.exitCode());
    }
    if (codigo.isEmpty()) return true;
    QString texto = objGestorMensajes_->strMensaje(codigo);
    if (texto.isEmpty()) texto = codigo;
    ui::msgBox(texto + u' ' + detalle + u"\n"_qs + palabras.first(), ui::Icon::Critical, ui::Buttons::Ok, strCaption,
               platform::appTitle());
    return false;
}

bool clsGesPresentacion::booMostrarConexionPordalia() {
    F_PORDALIA prompt;
    return prompt.booConectarPordalia(strIdioma, strMensajePregunta, strMensajeCheck, strMensajeAviso,
                                      strFicConfiguracion);
}

void clsGesPresentacion::booMostrarFichero(const QString& p_strFichero) {
    vb::Trap trap(QStringLiteral("Mostrar Fichero"), platform::appTitle());
    trap.step([&] {
        F_MOSTRAR ventana(strIdioma);
        ventana.strFichero = p_strFichero;
        ventana.EstiloTexto();
        ventana.Cargar();
        mostrarModal(ventana);
    });
}

QString clsGesPresentacion::strNombreFicheroInternet(qint32 p_intEjercicio, const QString& p_strPeriodicidad,
                                                     qint32 p_intNumeroPeriodo, qint32 p_lngNumDeclaraciones,
                                                     const QString& p_strNif, const QString& p_strModelo,
                                                     const QString& p_strRuta) {
    QString periodicidad = p_strPeriodicidad.trimmed().toUpper();
    qint32 ejercicio = p_intEjercicio;
    if (ejercicio < 0 || ejercicio > 9999) {
        const int actual = QDate::currentDate().year();
        aviso(u"Ejercicio incorrecto '"_qs + QString::number(ejercicio) + u"' se asume '"_qs +
              QString::number(actual) + u"'"_qs);
        ejercicio = actual;
    }
    const bool individual = p_lngNumDeclaraciones == 1;
    const QString identidad = individual ? p_strNif.trimmed().toUpper().left(8) : QString();
    const QString modelo = p_strModelo.trimmed().toUpper();
    if (periodicidad != u"M" && periodicidad != u"T" && periodicidad != u"S" && periodicidad != u"A") {
        aviso(u"Periodicidad para el nombre del fichero de internet incorrecta: '"_qs + periodicidad + u"'"_qs);
        periodicidad = QStringLiteral("X");
    }
    qint32 periodo = p_intNumeroPeriodo;
    if (periodo < 0 || periodo > 12) {
        aviso(u"Número de periodo erróneo '"_qs + QString::number(periodo) + u"' se asume 0"_qs);
        periodo = 0;
    } else {
        const int maximo = periodicidad == u"M" ? 12 : periodicidad == u"T" ? 4 : periodicidad == u"S" ? 2 : -1;
        if (periodicidad == u"A") {
            periodo = 0;
        } else if (maximo > 0 && (periodo < 1 || periodo > maximo)) {
            aviso(u"Número de periodo erróneo '"_qs + QString::number(periodo) + u"' "_qs +
                  u"para una periodicidad '"_qs + periodicidad + u"'.(Se asume 0)."_qs);
            periodo = 0;
        }
    }
    const QString raiz = QStringLiteral("%1").arg(ejercicio, 4, 10, QChar(u'0')) + periodicidad +
                         QStringLiteral("%1").arg(periodo, 2, 10, QChar(u'0')) + (individual ? u"i"_qs : u"c"_qs);
    if (individual) return ZNG_FIC::strComponerRuta(p_strRuta, raiz + identidad + u'.' + modelo);
    for (int contador = 1; contador < 5000; ++contador) {
        const QString ruta = ZNG_FIC::strComponerRuta(
            p_strRuta, raiz + u'E' + QStringLiteral("%1").arg(contador, 6, 10, QChar(u'0')) + u'.' + modelo);
        if (!ZNG_FIC::booExisteFichero(ruta)) return ruta;
    }
    // Every counter is taken: no name rather than one that would replace a file.
    return QString();
}

bool clsGesPresentacion::booComprobarCampoComun(const QString& p_strCampo, const vb::Collection& p_colDeclaraciones) {
    if (p_colDeclaraciones.Count() < 2) return true;
    vb::Trap trap(QString(), platform::appTitle());
    bool iguales = true;
    trap.step([&] {
        const QString referencia = p_colDeclaraciones.Sub(1)->Text(p_strCampo).trimmed().toUpper();
        for (int i = 2; i <= p_colDeclaraciones.Count() && iguales; ++i)
            iguales = p_colDeclaraciones.Sub(i)->Text(p_strCampo).trimmed().toUpper() == referencia;
    });
    return iguales && trap.ok();
}

void clsGesPresentacion::Cerrar() {
    frmImpresora.reset();
    if (frmProgreso) frmProgreso->Descargar();
    frmProgreso.reset();
    if (descargarSeleccion) descargarSeleccion();
}

}  // namespace filing
