// The backup file: writing it and taking it apart.
//
// Layout (offsets from the start of the file; text in Windows-1252; every
// field left-aligned, padded with blanks, cut to its width; numbers are
// unsigned decimal digits):
//
//   OFFSET        SIZE  MEANING
//   0             10    h, the header length: bytes before the first body
//                       (header line and entry lines with their CR LF)
//   10            40    key (strClave): kind and year, "COP_Q73_2011"
//   50            12    date of the backup (informational)
//   62            10    time of the backup (informational)
//   72            40    comment, always "Comentario"
//   112           6     n, the number of entry lines
//   118           2     CR LF
//   120 + 65*(k-1)      entry line k (k = 1..n):
//                 30      sub-route of the file, relative to the working
//                         folder ("" = the working folder itself)
//                 15      file name
//                 9       TAMCOMP, size of the file's compressed body
//                 9       TAMORIG, size of the file
//                 2       CR LF
//   h = 120 + 65*n      body 1, TAMCOMP(1) bytes: the file imploded (PKWARE
//                       DCL, coded literals, 4096-byte dictionary)
//   h + c1 + ... + c(k-1)  body k
//   h + c1 + ... + cn   end of file
//
// Worked example: the one-file backup of "TDQ73W11.MDB" begins
//   "185       COP_Q73_2011                            27/09/2011  8:23:47   "
//   "Comentario                              1     \r\n"
// then 30 blanks, "TDQ73W11.MDB   ", the two sizes padded to 9, CR LF, and
// its body at offset 185.
//
// The reader trusts nothing it reads: the count is at most 32,767, sizes are
// digits below 10^9, every body lies inside the file, the header length is
// the one the count gives, and entry names that would leave the target
// folder (absolute, with "..", a separator in the name) are refused.
#include "Comun.h"
#include "clsGestorCopiaSeguridad.h"

#include "ZNG_FIC.h"
#include "clsCompresorPkware.h"
#include "clsFicTemporal.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"
#include "zng/ZNG_FIC.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace backup {

namespace {

constexpr int kLongCabecera = 118;
constexpr int kLongEntrada = 63;
constexpr int kBloque = 512;
constexpr qint32 kMaxEntradas = 32767;
constexpr qint64 kMaxTamano = 999999999;

const QString kSubRutina = QStringLiteral("SUBRUTINA");
const QString kNombre = QStringLiteral("NOMBRE");
const QString kTamComp = QStringLiteral("TAMCOMP");
const QString kTamOrig = QStringLiteral("TAMORIG");

// A damaged backup file: the routine's box shows this description.
[[noreturn]] void danado() {
    throw vb::Error(vb::errDbGeneric, QStringLiteral("El fichero de copia de seguridad está dañado."));
}

// A size field: digits, then blanks only; below 10^9.
qint64 tamano(const QString& campo) {
    const QString t = campo.trimmed();
    if (t.isEmpty() || t.size() > 9) danado();
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) danado();
    return t.toLongLong();
}

// Copies the whole source file to the end of what the open work file holds,
// in blocks of 512 bytes; false when a write failed (the file tells why). A
// source that cannot be read raises its error.
bool copiarDentro(platform::SaveFile& out, const QString& origen) {
    QFile in(platform::nativePath(origen));
    if (!in.open(QIODevice::ReadOnly)) throw vb::Error(vb::errFileNotFound);
    char bloque[kBloque];
    for (;;) {
        const qint64 n = in.read(bloque, kBloque);
        if (n < 0) throw vb::Error(57);
        if (n == 0) break;
        if (out.write(bloque, n) != n) return false;
    }
    return true;
}

}  // namespace

QString clsGestorCopiaSeguridad::strAjustar(const QString& p_strTexto, qint32 p_lngLongitud) {
    const QString t = p_strTexto.trimmed();
    if (p_lngLongitud <= 0) return QString();
    if (t.size() >= p_lngLongitud) return t.left(p_lngLongitud);
    return t + QString(p_lngLongitud - t.size(), u' ');
}

bool clsGestorCopiaSeguridad::booRellenarCabeceras(const QString& p_strSubRuta, const QString& p_strNombre,
                                                   qint32 p_lngTamComp, qint32 p_lngTamOrig) {
    vb::Trap trap(QStringLiteral("Rellenar cabeceras"), strTituloLibreria());
    trap.step([&] {
        auto item = vb::Collection::create();
        item->Add(p_strSubRuta, kSubRutina);
        item->Add(p_strNombre, kNombre);
        item->Add(p_lngTamComp, kTamComp);
        item->Add(p_lngTamOrig, kTamOrig);
        colCabeceras_->Add(item);
    });
    return trap.ok();
}

bool clsGestorCopiaSeguridad::booAgregarFicheroBinario(const QString& p_strDestino, const QString& p_strOrigen) {
    vb::Trap trap(QStringLiteral("Agregar fichero binario"), strTituloLibreria());
    trap.step([&] {
        // A work file of the run: what was added is taken back off when a
        // write fails.
        platform::WorkFile out(platform::nativeTargetPath(p_strDestino), p_strDestino);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) throw errTrabajo(out);
        if (!copiarDentro(out, p_strOrigen) || !out.commit()) throw errTrabajo(out);
    });
    return trap.ok();
}

bool clsGestorCopiaSeguridad::booCrearFichero(const QString& p_strFicheroCuerpos, const QString& p_strFichero) {
    vb::Trap trap(QStringLiteral("Crear fichero"), strTituloLibreria());
    if (p_strFichero.trimmed().isEmpty()) return false;
    trap.step([&] {
        // Date and time are read once, while the header line is built.
        const QDateTime ahora = QDateTime::currentDateTime();
        QString cabecera = strAjustar(strClave, 40) + strAjustar(ahora.date().toString(QStringLiteral("dd/MM/yyyy")), 12) +
                           strAjustar(ahora.time().toString(QStringLiteral("H:mm:ss")), 10) +
                           strAjustar(QStringLiteral("Comentario"), 40) +
                           strAjustar(QString::number(colFicheros_->Count()), 6) + QStringLiteral("\r\n");
        for (const auto& e : colCabeceras_->entries()) {
            const auto c = e.value.asCollection();
            cabecera += strAjustar(c->Text(kSubRutina), 30) + strAjustar(c->Text(kNombre), 15) +
                        strAjustar(c->Text(kTamComp), 9) + strAjustar(c->Text(kTamOrig), 9) + QStringLiteral("\r\n");
        }
        // The header length, the file's length once the header is written,
        // leads it; the bodies follow. The file is a work file of the run
        // (verified, then copied to the chosen file), put in place whole.
        const QByteArray resto = platform::toCp1252(cabecera);
        const QByteArray bytes =
            platform::toCp1252(strAjustar(QString::number(10 + resto.size()), 10)) + resto;
        platform::WorkFile f(platform::nativeTargetPath(p_strFichero), p_strFichero);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw errTrabajo(f);
        if (!copiarDentro(f, p_strFicheroCuerpos) || !f.commit()) throw errTrabajo(f);
    });
    return trap.ok();
}

bool clsGestorCopiaSeguridad::booPonerCopia(const QString& p_strCopia, const QString& p_strFichero) {
    QString causa;
    if (printengine::ZNG_FIC::booCopiarEntero(p_strCopia, p_strFichero, &causa)) return true;
    vb::Trap(QStringLiteral("Crear fichero"), strTituloLibreria())
        .fail(causa.isEmpty() ? vb::Error::standardDescription(vb::errPathFileAccess) : causa);
    return false;
}

bool clsGestorCopiaSeguridad::booRecuperarCabeceras(const QString& p_strFichero) {
    vb::Trap trap(QStringLiteral("Recuperar cabeceras"), strTituloLibreria());
    colCabeceras_ = vb::Collection::create();
    QFile f(platform::nativePath(p_strFichero));
    trap.step([&] {
        if (!f.open(QIODevice::ReadOnly)) throw vb::Error(vb::errFileNotFound);
        QByteArray linea = f.readLine(kLongCabecera + 3);
        if (!linea.endsWith("\r\n") || linea.size() != kLongCabecera + 2) danado();
        const QString cabecera = platform::fromCp1252(linea.chopped(2));
        const QString clave = cabecera.mid(10, 40).trimmed();
        if (clave.toUpper() != strClave.toUpper()) {
            if (booIdioma(strIdioma, QStringLiteral("C")))
                ui::msgBox(QStringLiteral("La clave no coincide con la de esta copia de seguridad (") + strClave +
                               QStringLiteral(")"),
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Restaurar copia de seguridad"),
                           strTituloLibreria());
            else
                ui::msgBox(QStringLiteral("(") + strClave +
                               QStringLiteral(")tan agertzen den gakoa ez dator bat sartutakoarekin"),
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Segurtasun kopia berreskuratu"),
                           strTituloLibreria());
            trap.markFailed();
            return;
        }
        const qint64 n = tamano(cabecera.right(6));
        if (n > kMaxEntradas) danado();
        for (qint64 i = 0; i < n; ++i) {
            linea = f.readLine(kLongEntrada + 3);
            if (!linea.endsWith("\r\n") || linea.size() != kLongEntrada + 2) danado();
            const QString entrada = platform::fromCp1252(linea.chopped(2));
            const QString subRuta = entrada.mid(0, 30);
            const QString nombre = entrada.mid(30, 15);
            tamano(entrada.mid(45, 9));
            tamano(entrada.right(9));
            // Nothing may be unpacked outside the target folder.
            const QString n1 = nombre.trimmed();
            const QString s1 = subRuta.trimmed();
            bool valido = !n1.isEmpty() && n1 != QStringLiteral(".") && n1 != QStringLiteral("..") &&
                          !n1.contains(u'/') && !n1.contains(u'\\') && !n1.contains(u':');
            if (s1.startsWith(u'/') || s1.startsWith(u'\\') || s1.contains(u':')) valido = false;
            for (const QString& nivel : s1.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
                if (nivel.trimmed() == QStringLiteral("..")) valido = false;
            if (!valido) {
                const bool cas = booIdioma(strIdioma, QStringLiteral("C"));
                trap.fail(cas ? QStringLiteral("La copia de seguridad contiene un nombre de fichero no válido: '") +
                                    s1 + n1 + QStringLiteral("'.")
                              : QStringLiteral("Segurtasun kopiak baliozkoa ez den fitxategi-izena du: '") + s1 + n1 +
                                    QStringLiteral("'."));
                return;
            }
            auto item = vb::Collection::create();
            item->Add(subRuta, kSubRutina);
            item->Add(nombre, kNombre);
            item->Add(entrada.mid(45, 9), kTamComp);
            item->Add(entrada.right(9), kTamOrig);
            colCabeceras_->Add(item);
        }
    });
    f.close();
    return trap.ok();
}

bool clsGestorCopiaSeguridad::booRecomponerFicheros(const QString& p_strFichero, bool p_booComprobar,
                                                    bool& p_booCancelado, const QString& p_strCarpetaDestino,
                                                    QString& p_strFicheroDescomprimido) {
    vb::Trap trap(QStringLiteral("Recomponer ficheros"), strTituloLibreria());
    p_booCancelado = false;
    p_strFicheroDescomprimido.clear();
    QFile f(platform::nativePath(p_strFichero));
    if (!trap.step([&] {
            if (!f.open(QIODevice::ReadOnly)) throw vb::Error(vb::errFileNotFound);
        }))
        return false;

    const int n = colCabeceras_->Count();
    for (int i = 1; i <= n && trap.ok(); ++i) {
        const auto item = colCabeceras_->Sub(i);
        const QString destino = strComponerRuta(
            p_strCarpetaDestino, strComponerRuta(item->Text(kSubRutina), item->Text(kNombre)));
        const QString temporal = general::clsFicTemporal().strCrear();
        trap.step([&] {
            if (temporal.isEmpty()) throw vb::Error(vb::errPathFileAccess, strSinTemporal());
            if (i == 1) {
                // The bodies start where the header length says; it must be
                // the length the entry count gives.
                const QByteArray campo = f.read(10);
                if (campo.size() != 10) danado();
                const qint64 h = tamano(platform::fromCp1252(campo));
                if (h != 120 + qint64(65) * n || !f.seek(h)) danado();
            }
            const qint64 tamComp = tamano(item->Text(kTamComp));
            if (tamComp > f.size() - f.pos()) danado();
            // A work file of the run: read back and removed.
            platform::WorkFile out(platform::nativeTargetPath(temporal), temporal);
            if (!out.open(QIODevice::WriteOnly)) throw errTrabajo(out);
            qint64 resto = tamComp;
            char bloque[kBloque];
            while (resto > 0) {
                const qint64 got = f.read(bloque, std::min<qint64>(kBloque, resto));
                if (got <= 0) danado();
                if (out.write(bloque, got) != got) throw errTrabajo(out);
                resto -= got;
            }
            if (!out.commit()) throw errTrabajo(out);
        });
        if (trap.ok()) {
            lngTamEsperado_ = tamano(item->Text(kTamOrig));
            if (p_booComprobar) {
                if (!booComprobarArchivo(temporal, destino)) trap.markFailed();
            } else if (n == 1) {
                if (booAceptarContenido(p_strFichero, temporal)) {
                    if (!booDescomprimirFichero(destino, temporal)) trap.markFailed();
                } else {
                    p_booCancelado = true;
                }
            } else if (!booDescomprimirFichero(destino, temporal)) {
                trap.markFailed();
            }
            lngTamEsperado_ = -1;
        }
        if (trap.ok() && !p_booCancelado) p_strFicheroDescomprimido = destino;
        if (!temporal.isEmpty()) ZNG_FIC::booBorrarFichero(temporal);
        if (p_booCancelado) break;
    }
    f.close();
    return trap.ok();
}

bool clsGestorCopiaSeguridad::booComprobarArchivo(const QString& p_strComprimido, const QString& p_strOriginal) {
    vb::Trap trap(QStringLiteral("booComprobarArchivo"), strTituloLibreria());
    const QString temporal = general::clsFicTemporal().strCrear();
    if (temporal.isEmpty()) {
        trap.fail(strSinTemporal());
        return false;
    }
    // Bounded by the size the entry declares, not by the settings' bound on
    // outside archives: a backup must read back whatever its size.
    std::optional<platform::Causa> causa;
    if (!general::clsCompresorPkware().bPKWExtractDeclarado(
            platform::nativePath(p_strComprimido), platform::nativeTargetPath(temporal),
            lngTamEsperado_ >= 0 ? lngTamEsperado_ : kTamanoMaximoEntrada, &causa)) {
        // A copy that cannot be unpacked for want of room says so; one that
        // does not read back as the original fails without a box.
        if (causa)
            trap.fail(strFalloTemporal(platform::strCausa(*causa, temporal)));
        else
            trap.markFailed();
    } else {
        QString veredicto;
        QString detalle;
        if (!ZNG_FIC::booCompararFicheros(temporal, p_strOriginal, veredicto, detalle)) trap.markFailed();
    }
    ZNG_FIC::booBorrarFichero(temporal);
    return trap.ok();
}

bool clsGestorCopiaSeguridad::booComprobarCopiaSeguridad(const QString& p_strFichero) {
    colCabeceras_ = vb::Collection::create();
    if (!booRecuperarCabeceras(p_strFichero)) return false;
    bool cancelado = false;
    QString descomprimido;
    return booRecomponerFicheros(p_strFichero, true, cancelado, strCarpetaTrabajo, descomprimido);
}

}  // namespace backup
