// The reading of the data file: every line converted, checked against its
// layout and dispatched by record type into the filing tree; the order of
// the records enforced; each declaration closed with its validation; the
// filing validated as a whole; the outputs started; all of it framed in the
// error file by a start line and an end line.
#include "clsMain.h"

#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "ZNG_FIC.h"
#include "clsDeclaracion.h"
#include "clsPresentacion.h"
#include "clsPresentador.h"
#include "platform/Cp1252.h"
#include "printfile/B_PRINTER.h"
#include "platform/Program.h"
#include "FuncionesBasicas.h"
#include "vb/Trap.h"

#include <QDateTime>
#include <QFile>

namespace printmodule {

namespace {
// The longest data file the reader accepts (a filing of 50,000 records of at
// most 798 characters fits many times over).
constexpr qint64 kTamanoMaximo = 512ll * 1024 * 1024;

// Bytes read over the file length, as a whole percentage: rounded to two
// decimals, then to a whole number, halves to even.
vb::Currency curPorcentaje(qint64 leidos, qint64 longitud) {
    if (longitud < 1) return vb::Currency();
    const vb::Currency p = vb::Currency::fromLong(leidos) * 100 / longitud;
    return vb::Currency::fromLong(::FuncionesBasicas::curRound(p, 2).toLongRounded());
}
}  // namespace

bool clsMain::booLeerFicheroDatos(printsupport::clsGestorProgreso& p_Progreso) {
    vb::Trap t(QStringLiteral("Leer Fichero de Datos"));
    bool error = false, finDatos = false, datosOK = true;
    bool presentador = false, declarante = false, perceptor = false, cancelado = false;
    qint64 leidos = 0, longitud = 0;
    QString referencia;
    const QString idioma = clsGestorParametros_.strParametro(QStringLiteral("IDIOMA"));
    const auto texto = [&](const char* codigo, const char* tipo) {
        return clsGestorMensajes_->strMensaje(QString::fromLatin1(codigo), QString::fromLatin1(tipo), idioma);
    };
    const auto linea = [&](qint32 numero, const QString& codigo, const QString& tipo, const QString& descripcion,
                           const QString& ref) {
        ClsGestorErrores_->booActualizarFicheroErrores(numero, codigo, tipo, descripcion, ref);
    };

    // Preparation 1 and 2.
    const QString datos = clsGestorParametros_.strParametro(QStringLiteral("F_DATOS"));
    const platform::Version v = platform::programVersion();
    t.step([&] {
        p_Progreso.strIdioma(idioma.trimmed());
        QString titulo = QStringLiteral("Valdriako Zenvora (2011) V.") + QString::number(v.major) + u'.' +
                         QString::number(v.minor);
        if (v.revision > 0) titulo += u'.' + QString::number(v.revision);
        p_Progreso.strTituloProceso(titulo);
        p_Progreso.strMensajeCancelacion(texto("229", "MEN").trimmed());
        p_Progreso.curProgreso(vb::Currency());
        p_Progreso.Mostrar();
    });
    // 3. The filing root with the run's support objects and its seal.
    auto raiz = std::make_unique<clsPresentacion>();
    raiz->clsProcesadorFicheros = &clsProcesadorFicheros_;
    raiz->clsGestorParametros = &clsGestorParametros_;
    raiz->clsGestorObjetos = &clsgestorObjetos_;
    raiz->clsGestorMensajes = clsGestorMensajes_;
    raiz->clsGestorErrores = ClsGestorErrores_;
    raiz->clsGestorProgreso = Progreso_;
    raiz->clsProcesadorPDF = &clsProcesadorPDF_;
    raiz->clsProvincias = &clsProvincias_;
    raiz->clsGestorXML = &clsGestor_XML_;
    raiz->Dtb = Dtb_;
    raiz->clsGestorMarcas = Marcas_;
    raiz->strCarpetaPrograma = strCarpetaPrograma_;
    raiz->booSoporteH = booMarcaH_;
    raiz->strSelloDigital = clsReferencia_.strValor();
    // 4 and 5.
    if (!raiz->booAsignarValoresPorDefecto()) error = true;
    ClsGestorErrores_->booAbrirFicErrores();
    linea(0, QStringLiteral("094"), QStringLiteral("MEN"),
          texto("094", "MEN") + u' ' + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
              u' ' + datos,
          QString());
    // What the run noted before the error file was open follows its start line.
    booFicheroErroresAbierto_ = true;
    EscribirAnotaciones();
    // 6.
    const QString internet = clsGestorParametros_.strParametro(QStringLiteral("F_INTERNET")).trimmed();
    // Only the paper run prints the payee lists.
    raiz->booGuardarFilasPerceptores = internet.isEmpty();
    if (!internet.isEmpty() && ::ZNG_FIC::strExtraerExtension(internet) != QStringLiteral("Q73")) {
        error = true;
        linea(0, QStringLiteral("1000"), QStringLiteral("GRV"), texto("1000", "GRV"), QString());
    }
    // 7.
    QFile fichero(datos);
    QByteArray contenido;
    if (!t.step([&] {
            if (!fichero.open(QIODevice::ReadOnly)) throw vb::Error(53, QStringLiteral("No se encuentra el archivo"));
            longitud = fichero.size();
            if (longitud > kTamanoMaximo) throw vb::Error(7, QStringLiteral("Memoria insuficiente"));
            contenido = fichero.readAll();
        }))
        error = true;
    if (!error && longitud == 0) {
        error = true;
        linea(0, QStringLiteral("826"), QStringLiteral("GRV"), texto("826", "GRV"), QString());
    }

    const auto grave = [&](const char* codigo, const QString& ref, const QString& detalle = QString()) {
        QString d = detalle;
        Principal::RegistrarErrorGrave(*raiz, QString::fromLatin1(codigo), ref, d);
    };
    const auto progreso = [&] { t.step([&] { p_Progreso.curProgreso(curPorcentaje(leidos, longitud)); }); };
    const auto rotuloDeclaracion = [&](qint32 n) {
        t.step([&] { p_Progreso.strProcesoEnCurso(texto("149", "MEN").trimmed() + u' ' + QString::number(n)); });
    };
    // Closes the last declaration: no payee is an error, else its validation.
    const auto cerrarDeclaracion = [&] {
        clsDeclaracion& ultima = *raiz->colDeclaraciones.back();
        if (!perceptor) {
            error = true;
            grave("806", ultima.strReferencia());
        }
        if (!error) {
            perceptor = false;
            if (!ultima.booValidarDeclaracion()) {
                datosOK = false;
                error = finDatos = true;
            }
        }
        referencia = ultima.strReferencia();
    };
    const auto longitudErronea = [&](const QString& tipo, const char* etiqueta, const QString& nif,
                                     const QString& ref) {
        error = true;
        grave("005", ref,
              QStringLiteral("(") + texto("1005", "MEN").trimmed() + u' ' + tipo + QStringLiteral("): ") +
                  texto(etiqueta, "MEN").trimmed() + QStringLiteral(" = ") + nif);
    };

    // The reading loop.
    qint32 numeroDeclaracion = 0;
    qsizetype pos = 0;
    const bool ascii = clsGestorParametros_.strParametro(QStringLiteral("TIPO_CARACTERES")).toUpper() ==
                       QStringLiteral("ASCII");
    records::clsProcesadorFicheros& fto = clsProcesadorFicheros_;
    while (!error && !finDatos && pos < contenido.size()) {
        if (p_Progreso.booCancelado()) {
            cancelado = true;
            break;
        }
        t.step([&] {
            // 1. One line; CR LF or LF ends it.
            qsizetype fin = contenido.indexOf('\n', pos);
            if (fin < 0) fin = contenido.size();
            QByteArray bytes = contenido.mid(pos, fin - pos);
            pos = fin + 1;
            if (bytes.endsWith('\r')) bytes.chop(1);
            QString registro = platform::fromCp1252(bytes);
            if (ascii) registro = ::FuncionesBasicas::strOemAAnsi(registro);
            // 2 and 3.
            if (!FuncionesBasicas::booConvertir_Cadena_HOST_Total(registro)) error = true;
            if (registro.trimmed().isEmpty()) return;
            // 4 and 5.
            const QString tipo = fto.strFTO_ExtraerCampo(registro, QStringLiteral("TIPO_REG"), QString(), 0);
            vb::Collection fallos;
            if (!fto.booFTO_Validar(registro, fallos, true)) {
                error = true;
                for (const auto& e : fallos.entries())
                    linea(0, QStringLiteral("050"), QStringLiteral("GRV"),
                          Principal::strTextoConDetalle(texto("050", "GRV").trimmed(), e.value.toStr()),
                          QString());
            }
            // 6.
            if (error) return;
            const auto campo = [&](const char* nombre) {
                return fto.strFTO_ExtraerCampo(registro, QString::fromLatin1(nombre), QString(), 0);
            };
            if (tipo == QStringLiteral("0") || tipo == QStringLiteral("6")) {
                const bool cero = tipo == QStringLiteral("0");
                const qsizetype esperada = cero ? 500 : 400;
                if (registro.size() != esperada) {
                    longitudErronea(tipo, "501", campo("NIF_PRE"), cero ? QString() : campo("REFERENCIA"));
                } else {
                    if (!raiz->objPresentador->booCargarRegistro(*raiz, registro, tipo, datosOK)) error = true;
                    if (!datosOK) error = finDatos = true;
                    if (declarante) {
                        error = finDatos = true;
                        grave("1001", raiz->strReferencia());
                    }
                }
                if (cero) leidos += 500;
                else if (!error) leidos += 400;
                presentador = true;
            } else if (tipo == QStringLiteral("1")) {
                declarante = true;
                if (!raiz->colDeclaraciones.empty()) {
                    cerrarDeclaracion();
                    if (!error) platform::doEvents();
                }
                if (registro.size() != 500) longitudErronea(tipo, "502", campo("NIF_RET"), raiz->strReferencia());
                auto d = std::make_unique<clsDeclaracion>();
                ++numeroDeclaracion;
                datosOK = true;
                d->objPresentacion = raiz.get();
                clsDeclaracion& nueva = *d;
                raiz->colDeclaraciones.push_back(std::move(d));
                if (!error) {
                    if (!nueva.objDeclarante->booCargarRegistro(nueva, registro, tipo, datosOK)) error = true;
                    if (!datosOK) error = finDatos = true;
                }
                leidos += 500;
                nueva.lngNumeroDeclaracion = numeroDeclaracion;
                if (!error && !nueva.booGuardarRegistro(registro, tipo)) error = true;
                progreso();
                rotuloDeclaracion(numeroDeclaracion);
            } else if (tipo == QStringLiteral("8")) {
                if (registro.size() != 798) longitudErronea(tipo, "502", campo("NIF_RET"), campo("REF_8"));
                if (raiz->colDeclaraciones.empty()) {
                    error = true;
                    grave("803", QString());
                } else {
                    clsDeclaracion& ultima = *raiz->colDeclaraciones.back();
                    if (ultima.objDeclarante->booAdicionalCargado) {
                        error = true;
                        grave("803", ultima.strReferencia());
                    } else {
                        if (!ultima.objDeclarante->booCargarRegistro(ultima, registro, tipo, datosOK)) error = true;
                        if (!datosOK) error = finDatos = true;
                        referencia = ultima.strReferencia();
                        leidos += 798;
                        if (!error && !ultima.booGuardarRegistro(registro, tipo)) error = true;
                        t.step([&] {
                            p_Progreso.strProcesoGeneral(texto("846", "MEN").trimmed() + u' ' + referencia);
                        });
                    }
                }
            } else if (tipo == QStringLiteral("2")) {
                if (raiz->colDeclaraciones.empty()) {
                    error = true;
                    grave("803", QString());
                } else {
                    clsDeclaracion& ultima = *raiz->colDeclaraciones.back();
                    if (registro.size() != 500) {
                        const QString nif = campo("NIF_PER").trimmed().isEmpty() ? campo("NIF_REP") : campo("NIF_PER");
                        longitudErronea(tipo, "503", nif, ultima.strReferencia());
                    }
                    perceptor = true;
                    if (ultima.objDeclarante->colRegistros.size() == 2) {
                        ultima.objGrupoPerceptor->objDeclaracion = &ultima;
                        if (!ultima.objGrupoPerceptor->booValidar(registro)) {
                            datosOK = false;
                            error = finDatos = true;
                        }
                        if (!error && !ultima.booGuardarRegistro(registro, tipo)) error = true;
                        leidos += 500;
                    } else {
                        error = true;
                        grave("804", ultima.strReferencia());
                    }
                    progreso();
                    rotuloDeclaracion(numeroDeclaracion);
                }
            } else {
                error = true;
                grave("809", QString());
            }
        });
        if (t.failed()) error = true;
        if (p_Progreso.booCancelado()) cancelado = true;
    }
    progreso();

    // After the loop 1 to 3. A run the user cancelled judges nothing more:
    // the declaration it stopped in was not read to its end (the cancel is
    // seen at a declarant record, which opens a declaration with none of its
    // payees yet).
    t.step([&] { fichero.close(); });
    if (!error && !cancelado && raiz->colDeclaraciones.empty() && presentador) {
        error = true;
        grave("812", QString());
    }
    if (!error && !cancelado && !raiz->colDeclaraciones.empty()) {
        cerrarDeclaracion();
        if (!error) {
            if (raiz->colDeclaraciones.size() > 1 && !presentador) {
                error = true;
                grave("1001", QString());
            } else if (presentador) {
                referencia = raiz->strReferencia();
                if (!raiz->booValidar()) error = true;
            }
        }
        rotuloDeclaracion(numeroDeclaracion);
    }
    // 4. The outputs, then the end line. A run that ends in any failure
    // carries at least one serious-error line.
    QString fin = QStringLiteral("099");
    if (cancelado) {
        fin = QStringLiteral("111");
    } else if (!error && datosOK && !finDatos) {
        t.step([&] { p_Progreso.curProgreso(vb::Currency()); });
        if (internet.isEmpty()) {
            bool anulado = false;
            if (!raiz->booSeleccionarUnidad(anulado)) error = true;
            if (anulado) {
                error = true;
                linea(0, QStringLiteral("304"), QStringLiteral("AVI"), texto("304", "AVI"), QString());
            } else if (!error && !raiz->booObtenerSalidas(presentador)) {
                error = true;
            }
        } else if (!raiz->booObtenerInternet(presentador)) {
            error = true;
        }
        if (t.failed()) error = true;
        // The disk copy and the internet file take their names only now,
        // when every output of the run was made: one that cannot is the
        // run's failure, with its cause.
        QString fallo;
        if (!error && !raiz->booConfirmarSalidas(fallo)) {
            error = true;
            grave("1007", referencia, fallo);
        }
        if (!error) fin = QStringLiteral("098");
    }
    // A filing that failed is not filed: no disk copy or internet file of
    // it is left where the user would take it from.
    if (fin != QStringLiteral("098")) raiz->DescartarSalidas();
    // An output that could not be written (the disk copy, a PDF file) is the
    // cause the user reads there.
    if (fin != QStringLiteral("098") && ClsGestorErrores_->lngErroresGraves() == 0)
        grave(cancelado ? "1006" : "1007", referencia,
              cancelado                          ? QString()
              : !raiz->strFalloSalidas().isEmpty() ? raiz->strFalloSalidas()
                                                   : printengine::B_PRINTER::strFalloFicheroPDF());
    const qint32 declaraciones = qint32(raiz->colDeclaraciones.size());
    if (fin == QStringLiteral("111"))
        linea(0, fin, QStringLiteral("MEN"), texto("111", "MEN"), QString());
    else
        // "... Número de declaraciones: 2 Ref.: <reference>": the message ends
        // by naming the count, which follows it.
        linea(declaraciones, fin, QStringLiteral("MEN"),
              (texto(fin == QStringLiteral("098") ? "098" : "099", "MEN").trimmed() + u' ' +
               QString::number(declaraciones) + QStringLiteral(" Ref.: ") + referencia)
                  .trimmed(),
              referencia);
    // 5 to 8.
    if (!cancelado) t.step([&] { p_Progreso.strProcesoEnCurso(texto("114", "MEN").trimmed()); });
    ClsGestorErrores_->booCerrarFicErrores();
    booFicheroErroresAbierto_ = false;
    if (!cancelado)
        t.step([&] { p_Progreso.curProgreso(p_Progreso.curProgreso() + vb::Currency::fromLong(50)); });
    raiz->Terminar();
    raiz.reset();
    return !error && !cancelado && fin == QStringLiteral("098");
}

}  // namespace printmodule
