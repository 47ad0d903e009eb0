/*
 * Delivers one finished file to a folder or diskette and removes the source once the copy has
 * succeeded. booMostrar settles the folder, from its parameter or the dialog, and hands it with
 * the file's size to booGenerarFicheros, which picks the name, checks a diskette's size and
 * presence, and runs CopiarEntero until it succeeds, fails for good or the user gives up. The
 * caller sets the managers, the language and both file names beforehand. Afterwards BooAceptar
 * tells whether the user went along, strFallo why the last copy failed and strRutaSoporte where it
 * was headed.
 */
#include "clsFicherosSalida.h"

#include "ErrorEscritura.h"
#include "F_SELECDIRECT.h"
#include "FuncionesBasicas.h"
#include "Volcado.h"
#include "ZNG_FIC.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "ui/DefaultCursor.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace printsupport {

namespace {
// One hook shared by the whole process; while it is empty, booMostrar opens the dialog itself.
clsFicherosSalida::MostrarDialogo& mostrar() {
    static clsFicherosSalida::MostrarDialogo m;
    return m;
}
// Exclusive bound: the last number tried is 4999.
constexpr int kNumeradosMax = 5000;
}  // namespace

// Hands back the previous hook so that the caller can restore it later.
clsFicherosSalida::MostrarDialogo clsFicherosSalida::setMostrarDialogo(MostrarDialogo m) {
    MostrarDialogo antes = mostrar();
    mostrar() = std::move(m);
    return antes;
}

// Raises an error when no message manager is set, so call it inside a Trap step, as the callers
// here do.
QString clsFicherosSalida::strTexto(const QString& codigo, const QString& tipo) const {
    if (!GestorMensajes) throw vb::Error(vb::errObjectRequired);
    return GestorMensajes->strMensaje(codigo, tipo, strIdioma);
}

bool clsFicherosSalida::booExisteRuta(const QString& ruta) {
    if (ruta.isEmpty()) return false;
    return QFileInfo::exists(platform::nativePath(ruta));
}

void clsFicherosSalida::CopiarEntero(const QString& origenDado, const QString& destinoDado,
                                     platform::LoteSalidas* p_Lote) {
    const QString origen = platform::nativePath(origenDado);
    const QString destino = platform::nativeTargetPath(destinoDado);
    QFile in(origen);
    // The source is opened before the target is looked at, so a missing source is reported as such
    // even when the target is empty too.
    if (!in.open(QIODevice::ReadOnly)) throw vb::Error(vb::errFileNotFound);
    if (destino.isEmpty()) throw vb::Error(vb::errPathFileAccess);
    platform::SaveFile out(destino, destinoDado);
    out.setLote(p_Lote);
    // A refused write: a full disk is error 61 and a missing folder 76 (the
    // retry boxes); any other cause is 75. Each says the cause in the user's
    // words and language, naming the target. What was written goes with
    // `out`: the target keeps its old content.
    if (!out.open(QIODevice::WriteOnly)) throw records::ErrorDeEscritura(out);
    // Either side may have failed: booFallo tells a refused write from a source that could not be
    // read, whose own error text is then passed on.
    if (!volcar(in, out)) {
        if (out.booFallo()) throw records::ErrorDeEscritura(out);
        throw vb::Error(vb::errPathFileAccess, in.errorString());
    }
    if (!out.commit()) throw records::ErrorDeEscritura(out);
}

QString clsFicherosSalida::strCarpetaDeUnidad(const QString& p_strUnidad) {
    const QString unidad = p_strUnidad.trimmed();
    // "a" gives "A:", while a text of two characters or more, such as "c:", is kept as typed.
    return unidad.size() < 2 ? unidad.toUpper() + QLatin1Char(':') : unidad;
}

bool clsFicherosSalida::booMostrar(const QString& p_strUnidad, vb::Collection* p_colErrores,
                                   bool p_booBuscarNombre) {
    vb::Trap t(QStringLiteral("Mostrar"));
    bool error = false;
    qint64 tamano = 0;
    // When the file is missing, tamano stays 0 and the flow goes on; booGenerarFicheros then stops
    // at its own existence check.
    t.step([&] {
        const QFileInfo fi(platform::nativePath(strFicheroDisco));
        if (!fi.exists()) throw vb::Error(vb::errFileNotFound);
        tamano = fi.size();
    });
    if (p_strUnidad.isEmpty()) {
        t.step([&] {
            F_SELECDIRECT dlg;
            dlg.GestorMensajes = GestorMensajes;
            dlg.strIdioma = strIdioma;
            {
                // The user chooses with the normal pointer, not the wait of the run.
                ui::DefaultCursor normal;
                if (mostrar())
                    mostrar()(dlg);
                else
                    dlg.exec();
                QApplication::processEvents();
            }
            // A cancelled dialog leaves BooAceptar False and error False, so the caller must read
            // BooAceptar to tell a cancel from a finished copy.
            BooAceptar = dlg.booAceptado;
            if (BooAceptar && !booGenerarFicheros(dlg.strPath, tamano, p_booBuscarNombre, p_colErrores))
                error = true;
        });
    } else {
        const QString destino = strCarpetaDeUnidad(p_strUnidad);
        BooAceptar = true;
        t.step([&] {
            if (!booGenerarFicheros(destino, tamano, p_booBuscarNombre, p_colErrores)) error = true;
        });
    }
    return !error && t.ok();
}

bool clsFicherosSalida::booGenerarFicheros(const QString& destino, qint64 tamano, bool numerar,
                                           vb::Collection* errores) {
    const QString titulo = QStringLiteral("Generar Ficheros");
    vb::Trap t(titulo);
    bool error = false;
    QString objetivo;
    t.step([&] {
        const QString texto = strTexto(QStringLiteral("300"), QStringLiteral("MEN"));
        if (!GestorProgreso) throw vb::Error(vb::errObjectRequired);
        GestorProgreso->curProgreso(vb::Currency::fromLong(100));
        GestorProgreso->strProcesoEnCurso(texto);
    });
    t.step([&] {
        if (numerar) {
            for (int n = 1; n < kNumeradosMax; ++n) {
                // The number is padded to six digits: n = 12 appends "E000012".
                const QString candidato = strFicheroSalida + QStringLiteral("E%1").arg(n, 6, 10, QLatin1Char('0'));
                const QString ruta = ZNG_FIC::strComponerRuta(destino, candidato);
                if (!ZNG_FIC::booExisteFichero(ruta)) {
                    objetivo = ruta;
                    // The member takes the numbered name so that the caller can learn which file
                    // was written; a further numbered run builds on that longer name unless the
                    // caller sets it again.
                    strFicheroSalida = candidato;
                    break;
                }
            }
            // Every numbered name is taken: nothing is overwritten.
            if (objetivo.isEmpty()) throw vb::Error(58, QStringLiteral("El archivo ya existe"));
        } else {
            objetivo = ZNG_FIC::strComponerRuta(destino, strFicheroSalida);
        }
    });
    if (t.failed()) error = true;
    // Set before the checks below, so it names the destination of a failed delivery as well.
    strRutaSoporte = destino;
    t.step([&] {
        if (!GestorProgreso) throw vb::Error(vb::errObjectRequired);
        GestorProgreso->strProcesoGeneral(objetivo);
    });
    // Gives up this object's share of the progress display. Another delivery needs GestorProgreso
    // set again, because the first step raises an error without it.
    GestorProgreso.reset();
    if (destino.isEmpty()) return false;
    if (!booExisteRuta(strFicheroDisco) || error) return false;

    const int dosPuntos = destino.indexOf(QLatin1Char(':'));
    // Only the part up to the colon counts, in upper case: "a:\datos" gives "A:". A path without a
    // colon gives an empty unit and skips the diskette checks.
    const QString unidad = dosPuntos < 0 ? QString() : destino.left(dosPuntos + 1).toUpper();
    if (unidad == QLatin1String("A:") || unidad == QLatin1String("B:")) {
        // A file of exactly 1,400,000 bytes still fits; one byte more is refused before a disk is
        // asked for.
        if (tamano > kTamanoDisquete) {
            t.step([&] {
                const QString texto = strTexto(QStringLiteral("308"), QStringLiteral("GRV"));
                if (!GestorErrores) throw vb::Error(vb::errObjectRequired);
                if (errores)
                    GestorErrores->booActualizarColeccionErrores(0, QStringLiteral("308"), QStringLiteral("GRV"),
                                                                 texto, QString(), *errores);
                else
                    GestorErrores->booActualizarFicheroErrores(0, QStringLiteral("308"), QStringLiteral("GRV"),
                                                               texto, QString());
            });
            error = true;
        } else {
            BooAceptar = true;
            if (!booNuevoDisco(destino)) {
                BooAceptar = false;
                error = true;
            }
        }
    }
    if (!error) {
        // Goes round again only when the user answers Retry. Errors 61, 71 and a missing path have
        // a message code and offer that choice; another cause is shown once and ends the loop.
        for (;;) {
            try {
                CopiarEntero(strFicheroDisco, objetivo, Lote);
                strFallo.clear();
                break;
            } catch (const vb::Error& e) {
                strFallo = e.description();
                QString codigo;
                if (e.number() == 61) codigo = QStringLiteral("305");
                else if (e.number() == 71) codigo = QStringLiteral("306");
                else if (e.number() == vb::errPathNotFound) codigo = QStringLiteral("307");
                if (codigo.isEmpty()) {
                    ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, titulo);
                    error = true;
                    break;
                }
                QString texto;
                // Fetched in its own step, so that if the lookup fails the user still gets the
                // question, with just the destination.
                t.step([&] { texto = strTexto(codigo, QStringLiteral("MEN")); });
                ui::Answer respuesta;
                {
                    ui::DefaultCursor normal;
                    respuesta = ui::msgBox(texto + QStringLiteral(": ") + destino, ui::Icon::Critical,
                                           ui::Buttons::RetryCancel, titulo);
                }
                if (respuesta != ui::Answer::Retry) {
                    BooAceptar = false;
                    error = true;
                    break;
                }
            }
        }
    }
    // The disk file is removed only once it has landed at its destination: a
    // refused or failed copy leaves it for another try.
    if (!error) ZNG_FIC::booBorrarFichero(strFicheroDisco);
    return !error && t.ok();
}

// Asks for a disk only when the destination cannot be found. An OK is not checked again here: if
// the disk is still missing, the copy fails and its retry box takes over.
bool clsFicherosSalida::booNuevoDisco(const QString& destino) {
    bool ok = false;
    vb::Trap t(QStringLiteral("Nuevo Disco"));
    t.step([&] {
        if (FuncionesBasicas::booExisteFile(destino)) {
            ok = true;
            return;
        }
        // Only "C" gives the Spanish text; another value, the empty one included, gives the Basque
        // one.
        const QString texto = strIdioma == QLatin1String("C")
                                  ? QStringLiteral("Inserte un disco en la unidad ") + destino.toUpper()
                                  : QStringLiteral("Sar ezazu disko unitatean:") + destino.toUpper();
        ok = ui::msgBox(texto, ui::Icon::None, ui::Buttons::OkCancel, QStringLiteral("Atención...")) ==
             ui::Answer::Ok;
    });
    return ok && t.ok();
}

}  // namespace printsupport
