// The writers the table of every writer cannot take: those that add to a
// file in place (a full disk may still take a few bytes in the file's last
// block, and no rename follows the write), and those whose failures the user
// is not told of (logs, barcode bitmaps, an emptied temporary file). Each is
// tried against each failure of the disk: what was in the file stays whole,
// another user's file is never written through a link, no work file is left,
// and the user is told the file and the cause where the writer tells.
#include "../cert/Entorno.h"
#include "Escritores.h"
#include "F_BARCODE.h"
#include "Pdf417Encoder.h"
#include "ZnvBarCodeX.h"
#include "clsFicheroTemporal.h"
#include "clsPDF.h"
#include "filing/ClsPresentacion.h"
#include "install/clsProcesadorTareas.h"
#include "model/ClsM6RK.h"
#include "platform/Registro.h"
#include "platform/SaveFile.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using escritura::Resultado;
using platform::Causa;
using platform::SaveFile;

namespace escritores_main {
// Declared by hand instead of through a header, so a changed name or parameter at the definition
// shows only when linking, and a changed return type may not show at all.
model::Globales& globales();
vb::Collection certificado();
}  // namespace escritores_main

namespace anadir {

// Put at the writer's name before the write. The checks look for this exact text in the result, so
// no writer's own output may contain it.
const QByteArray kViejo = "LO QUE EL FICHERO TENIA\r\n";
const QByteArray kVictima = "un fichero de otro usuario\r\n";

// One row of the writers' table. Rows are filled by position, so a new field goes at the end with
// a default, or every row shifts.
struct Escritor {
    const char* nombre;
    QString fichero;
    // Writes into the folder; the boxes shown are the messages.
    std::function<Resultado(const QString& carpeta)> escribir;
    bool anade;                  // adds to the file; else replaces it
    bool avisa;                  // tells the user of a failure; else keeps silent
    // Compared only when the write succeeds and no file was there before.
    unsigned permisosNuevo = 0;  // of a file it makes; 0: those of any new file
    bool creaCarpeta = false;    // it makes the file's folder when missing
    bool sinEspera = false;      // a work file: its commit does not wait for the disk
    bool vacio = false;          // it writes no byte: no disk is too full for it
};

using escritura::Cajas;

// The configuration folder pointed at the writer's folder while it lives.
struct Configuracion {
    // Read by the member initializer, which runs before the constructor's body sets the variable;
    // otherwise the new folder would be saved as the old one.
    QByteArray antes = qgetenv("TDQ73_CONFIG_DIR");
    explicit Configuracion(const QString& carpeta) {
        qputenv("TDQ73_CONFIG_DIR", QFile::encodeName(carpeta));
    }
    ~Configuracion() {
        // qgetenv gives an empty array for an unset variable, so an empty value is put back as
        // unset.
        if (antes.isEmpty())
            qunsetenv("TDQ73_CONFIG_DIR");
        else
            qputenv("TDQ73_CONFIG_DIR", antes);
    }
};

// Returns nothing because ASSERT_TRUE needs a void function; a failed open ends this function only
// and the caller goes on. The bytes reach the file when f closes at the end.
void poner(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(contenido);
}

// Runs f with the message boxes collected and turns its answer into a Resultado. The Cajas object
// must exist before f runs, and its texts are read only after f ends.
template <typename F>
Resultado conCajas(F&& f) {
    Cajas cajas;
    Resultado r;
    r.ok = f();
    r.mensajes = cajas.textos();
    return r;
}

std::vector<Escritor> escritores() {
    return {
        {"filing data file", u"ZNVDAT.TXT"_s,
         [](const QString& carpeta) {
             return conCajas([&] {
                 model::Globales g;
                 vb::Collection r;
                 // Each record is "2" followed by 499 equal letters, 500 characters in all: A for
                 // the first, B for the second, C for the third.
                 for (int i = 0; i < 3; ++i) r.Add(u"2"_s + QString(499, QChar(u'A' + i)));
                 return model::ClsPresentacion(g).booGuardarRegistros(r, carpeta + u"/ZNVDAT.TXT"_s, false);
             });
         },
         true, true, 0, false, true},
        {"certificate data file", u"ZNVDAT.TXT"_s,
         [](const QString& carpeta) {
             // The globals and the certificate are obtained outside conCajas, so only the boxes
             // shown by the write itself count as its messages.
             model::Globales& g = escritores_main::globales();
             vb::Collection grupo = escritores_main::certificado();
             return conCajas([&] {
                 return model::ClsM6RK(g).booCrearFicheroDatosM6RK(grupo, carpeta + u"/ZNVDAT.TXT"_s);
             });
         },
         true, true, 0, false, true},
        {"program log", u"TDQ73.LOG"_s,
         [](const QString& carpeta) {
             // Lives until the result has been computed, so the log call sees the writer's folder
             // as the configuration folder.
             Configuracion c(carpeta);
             return conCajas([] {
                 platform::Registrar(u"una línea del registro"_s);
                 // The log call gives no result to pass on, so success is judged by the file's
                 // content and not by this value.
                 return true;
             });
         },
         true, false, 0600, true, true},
        {"barcode run log", u"Znv.log"_s,
         [](const QString& carpeta) {
             Configuracion c(carpeta);
             poner(carpeta + u"/ZNV.INI"_s, "[PDF]\r\nDebug=S\r\n");
             // The source file goes in the parent folder: for /x/salida it is /x/ZNVDAT.TXT. There
             // it stays apart from the folder whose state the case prepares and checks.
             const QString origen = QFileInfo(carpeta).absolutePath() + u"/ZNVDAT.TXT"_s;
             poner(origen, QByteArray(300, 'x'));
             return conCajas([&] {
                 general::clsPDF pdf;
                 pdf.setStrNF_Origen(origen);
                 bool rc = false;
                 // The outcome in rc is not looked at: this row tests the run log, not the PDF.
                 pdf.booGenerar(rc);
                 return true;
             });
         },
         true, false, 0600, true, true},
        {"pending task of another program", u"PROG_TASKS.TXT"_s,
         [](const QString& carpeta) {
             return conCajas([&] {
                 install::clsProcesadorTareas().ACTZNV_RegistrarBorradoCarpetaEjecucion(carpeta);
                 return true;
             });
         },
         true, false},
        {"barcode bitmap", u"ZNVBMPRBC_D.BMP"_s,
         [](const QString& carpeta) {
             return conCajas([&] {
                 general::ZnvBarCodeX control(1173, 45);
                 control.ReadProperties(general::F_BARCODE::savedProperties());
                 control.setBarcode(u"12345678901234567890"_s);
                 return control.saveToBMPPath(carpeta + u"/ZNVBMPRBC_D.BMP"_s) == 0;
             });
         },
         false, false, 0, false, true},
        {"PDF417 block bitmap", u"ZNV1.BMP"_s,
         [](const QString& carpeta) {
             const QString datos = QFileInfo(carpeta).absolutePath() + u"/bloques.dat"_s;
             poner(datos, QByteArray(200, 'd'));
             return conCajas([&] {
                 general::Pdf417Encoder e;
                 general::Pdf417Encoder::Record entrada, salida;
                 e.PDFSetDimType(0);
                 e.PDFSetRowCol(58, 0);
                 e.PDFSetECCPercent(10);
                 e.MPDFEnable();
                 e.MPDFBlockCount(-1);
                 e.MakeFilenameObject(entrada, 1, datos);
                 e.PDFOutputAsDIBFile(6553601, 0);
                 qint32 estado = 0;
                 // The steps are chained: the output record is made only if encoding gives more
                 // than 0, and the image only if that record was made. The first failure makes the
                 // whole write false.
                 return e.PDFEncode(entrada, 0) > 0 &&
                        e.MakeFilenameObject(salida, 2, carpeta + u"/ZNV1.BMP"_s) == 1 &&
                        e.PDFMakeImage(salida, estado) == 0;
             });
         },
         false, false, 0, false, true},
        {"temporary file emptied", u"ZNV0001.TMP"_s,
         [](const QString& carpeta) {
             return conCajas([&] {
                 validators::clsFicheroTemporal t;
                 const vb::Variant prefijo(u"ZNV"_s), numero(qint32(1));
                 // The prefix and the number must lead to this row's ZNV0001.TMP, or the checks
                 // would look at another file. The result counted is that of booReCrear alone.
                 t.strCrear(carpeta, prefijo, numero);
                 return t.booReCrear();
             });
         },
         false, false, 0, false, false, true},
    };
}

// Disco is simulated inside SaveFile; the others are set up in the file system itself. The two
// own-folder outcomes, EnlacePropio and Duro, and Bien must end in a good write, the rest in a
// refusal.
enum class Tipo { Disco, Carpeta, SinCarpeta, EnlaceCompartido, EnlacePropio, Duro, Bien };

struct Fallo {
    const char* nombre;
    Tipo tipo;
    Causa causa = Causa::Otra;
    SaveFile::Paso paso = SaveFile::Paso::Escribir;
    int numero = 0;
    bool viva = true;   // a link to a file that exists
    // False where the setup itself needs the name free: mkdir, symlink and link all fail on a name
    // already taken.
    bool viejo = true;  // the file is there before the write
};

std::vector<Fallo> fallos() {
    using P = SaveFile::Paso;
    // Outside the Disco rows the step and the number are never read; they are given only to reach
    // viva and viejo by position.
    return {
        {"full disk", Tipo::Disco, Causa::DiscoLleno, P::Escribir, ENOSPC},
        {"full disk at the sync", Tipo::Disco, Causa::DiscoLleno, P::Sincronizar, ENOSPC},
        {"read-only disk", Tipo::Disco, Causa::SoloLectura, P::Abrir, EROFS},
        {"access denied", Tipo::Disco, Causa::AccesoDenegado, P::Abrir, EACCES},
        {"a folder at the name", Tipo::Carpeta, Causa::EsCarpeta, P::Abrir, 0, true, false},
        {"no folder", Tipo::SinCarpeta, Causa::SinCarpeta, P::Abrir, 0, true, false},
        {"live link, shared folder", Tipo::EnlaceCompartido, Causa::Enlace, P::Abrir, 0, true, false},
        {"dangling link, shared folder", Tipo::EnlaceCompartido, Causa::Enlace, P::Abrir, 0, false, false},
        {"live link, own folder", Tipo::EnlacePropio, Causa::Otra, P::Abrir, 0, true, false},
        {"dangling link, own folder", Tipo::EnlacePropio, Causa::Otra, P::Abrir, 0, false, false},
        {"hard link", Tipo::Duro, Causa::Otra, P::Abrir, 0, true, false},
        {"an old file", Tipo::Bien},
        {"a new file", Tipo::Bien, Causa::Otra, P::Abrir, 0, true, false},
    };
}

// Gives 0 when the file cannot be read by stat, so a missing file never matches an expected 0600.
// The mask drops the file type and the sticky bit.
unsigned permisos(const QString& ruta) {
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Sets up the folder, the old file and the victim, applies the failure, notes the victim's state,
// runs the writer and then checks what is left. A pair that makes no sense returns early and
// counts as passed.
void probar(const Escritor& e, const Fallo& f, const QString& raiz) {
    // Clears the simulation on every way out, including a failed ASSERT, so that it cannot reach
    // the next case.
    struct Limpieza {
        ~Limpieza() { SaveFile::QuitarSimulacion(); }
    } limpieza;
    const QString carpeta = raiz + u"/salida"_s;
    const QString destino = carpeta + u'/' + e.fichero;
    const QString victima = raiz + u"/ajena/suyo.txt"_s;
    QDir().mkpath(carpeta);
    QDir().mkpath(raiz + u"/ajena"_s);
    poner(victima, kVictima);
    if (f.viejo) poner(destino, kViejo);
    const QByteArray enlace = QFile::encodeName(destino);
    switch (f.tipo) {
        case Tipo::Disco:
            if (f.paso == SaveFile::Paso::Sincronizar && e.sinEspera) return;
            if (f.paso == SaveFile::Paso::Escribir && e.vacio) return;
            SaveFile::Simular({f.paso, f.numero, 0, u"/"_s + e.fichero});
            break;
        case Tipo::Carpeta:
            QDir().mkdir(destino);
            // A file inside the folder shows afterwards whether the writer removed or replaced the
            // folder.
            poner(destino + u"/dentro"_s, kVictima);
            break;
        case Tipo::SinCarpeta:
            if (e.creaCarpeta) return;
            QDir(carpeta).removeRecursively();
            break;
        case Tipo::EnlaceCompartido:
        case Tipo::EnlacePropio:
            // With its target gone, a writer that followed the link would create the victim, which
            // the existence check below catches.
            if (!f.viva) QFile::remove(victima);
            ASSERT_EQ(::symlink(QFile::encodeName(victima).constData(), enlace.constData()), 0);
            // Writable by everyone with the sticky bit, as /tmp is. This mode is all that
            // separates the shared case, where the link must be refused, from the own-folder case,
            // where it is replaced.
            if (f.tipo == Tipo::EnlaceCompartido) ::chmod(QFile::encodeName(carpeta).constData(), 01777);
            break;
        case Tipo::Duro:
            // Both names now share one file holding kViejo. An adding writer must leave old text
            // plus new at its own name while the victim keeps kViejo alone, so it cannot append to
            // the shared file in place.
            poner(victima, kViejo);
            ASSERT_EQ(::link(QFile::encodeName(victima).constData(), enlace.constData()), 0);
            break;
        case Tipo::Bien:
            break;
    }
    // Noted after the setup, since some cases delete the victim or rewrite it.
    const bool victimaExistia = QFileInfo::exists(victima);
    const QByteArray victimaAntes = victimaExistia ? testsupport::readAll(victima) : QByteArray();
    const Resultado r = e.escribir(carpeta);
    SaveFile::QuitarSimulacion();
    const QString todo = r.mensajes.join(u'\n');

    // Works both ways: an existing victim must not vanish, and a missing one must not be created.
    EXPECT_EQ(QFileInfo::exists(victima), victimaExistia);
    if (victimaExistia) {
        EXPECT_EQ(testsupport::readAll(victima), victimaAntes);
    }
    if (!e.avisa) {
        EXPECT_TRUE(r.mensajes.isEmpty()) << todo.toStdString();
    }
    // Empty when the name is a folder or is missing.
    const QByteArray ahora = QFileInfo(destino).isFile() ? testsupport::readAll(destino) : QByteArray();
    // What a write that took place left: the old content and more after it,
    // or a new content.
    const auto escrito = [&](bool conViejo) {
        EXPECT_TRUE(r.ok) << todo.toStdString();
        EXPECT_TRUE(QFileInfo(destino).isFile() && !QFileInfo(destino).isSymLink());
        if (e.anade && conViejo) {
            // The size is compared too, because a file left untouched would also start with the
            // old text.
            EXPECT_TRUE(ahora.startsWith(kViejo) && ahora.size() > kViejo.size());
        } else {
            EXPECT_FALSE(ahora.contains(kViejo));
            // Only adding writers must leave some content; emptying the temporary file rightly
            // leaves none.
            if (e.anade) {
                EXPECT_FALSE(ahora.isEmpty());
            }
        }
    };
    switch (f.tipo) {
        case Tipo::Bien:
            escrito(f.viejo);
            if (!f.viejo && e.permisosNuevo) {
                EXPECT_EQ(permisos(destino), e.permisosNuevo);
            }
            break;
        case Tipo::EnlacePropio:
            // The name was a link and never held kViejo, so even an adding writer is expected to
            // leave a fresh regular file.
            escrito(false);
            break;
        case Tipo::Duro:
            escrito(true);
            break;
        default:
            // Silent writers skip this: some of them answer true whatever happened, so only the
            // files can be judged.
            if (e.avisa) {
                EXPECT_FALSE(r.ok) << "reported as written";
                const QString esperado = platform::strCausa(f.causa, destino);
                EXPECT_TRUE(todo.contains(esperado))
                    << "expected: " << esperado.toStdString() << "\ngot: " << todo.toStdString();
            }
            if (f.tipo == Tipo::Disco) {
                EXPECT_EQ(ahora, kViejo);
            } else if (f.tipo == Tipo::Carpeta) {
                EXPECT_EQ(testsupport::readAll(destino + u"/dentro"_s), kVictima);
            } else if (f.tipo == Tipo::SinCarpeta) {
                // A writer without creaCarpeta must not bring the missing folder back.
                EXPECT_FALSE(QFileInfo::exists(carpeta));
            } else if (f.tipo == Tipo::EnlaceCompartido) {
                // The link must still be there and point at the same target, neither replaced nor
                // removed.
                EXPECT_EQ(QFileInfo(destino).symLinkTarget(), victima);
            }
    }
    // Hidden and System make the listing include dot files and broken links, which a plain listing
    // would leave out.
    for (const QString& n :
         QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        EXPECT_FALSE(SaveFile::booEsNombreTemporal(n)) << n.toStdString();
}

TEST(EscritoresSinTabla, CadaFalloDeCadaUno) {
    for (const Escritor& e : escritores()) {
        for (const char* idioma : {"C", "E"}) {
            ui::setIdioma(QString::fromLatin1(idioma));
            for (const Fallo& f : fallos()) {
                // The second language matters only for the text of the messages, so silent writers
                // and the successful writes are not repeated in it.
                if (idioma[0] == 'E' && (!e.avisa || f.tipo == Tipo::Bien)) continue;
                SCOPED_TRACE(std::string(e.nombre) + ": " + f.nombre + ", " + idioma);
                // A new folder for each case, so that no link, mode or file passes from one to the
                // next.
                QTemporaryDir dir;
                probar(e, f, dir.path());
                ::chmod(QFile::encodeName(dir.path() + u"/salida"_s).constData(), 0755);
            }
        }
    }
    // The language is shared by the whole process, so it is set back for the tests that follow.
    ui::setIdioma(u"C"_s);
}

}  // namespace anadir
