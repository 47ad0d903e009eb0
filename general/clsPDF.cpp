/*
 * Turns one source file into a series of barcode bitmaps. Setting the source clears earlier output
 * and reserves a temporary name for the compressed data; it must come before booGenerar, which
 * otherwise returns false. booGenerar then builds the control record, writes it in front of a
 * copy, compresses that copy, sets up the encoder and encodes block by block. The bitmap names
 * stay in strNF_Bloques for strNF_Bloque to hand out, while the intermediate files are deleted.
 * Failures along the way show in the result, in intError for the encoding stages and in the log
 * when debugging is on.
 */
#include "clsPDF.h"

#include "FCC.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "clsFicTemporal.h"
#include "platform/Cp1252.h"
#include "platform/SaveFile.h"
#include "vb/Trap.h"

#include <QDateTime>
#include <QFileInfo>

namespace general {

namespace {

const QString kAppTitle = QStringLiteral("KZ11_GDLL");

// A byte count with the thousands separator of the number texts ("1.234").
QString bytesText(qint64 n) { return FCC::strPonerSeparadoresMiles(QString::number(n)) + QStringLiteral(" bytes."); }

QString sizeText(const QString& file) { return bytesText(QFileInfo(file).size()); }

// Appends one Windows-1252 line plus CR LF to the run log, which is created
// readable by its owner only (it describes taxpayer data); failures are
// ignored (a line that cannot be written whole is taken back off), and a
// link planted at its name is never written through.
void appendLine(const QString& path, const QString& line) {
    platform::SaveFile f(path);
    f.setEsperarDisco(false);  // a log line need not survive a power cut
    f.setPermisosNuevo(0600);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write(platform::toCp1252(line) + QByteArray("\r\n"));
    f.commit();
}

}  // namespace

clsPDF::clsPDF() : colTiposRC(vb::Collection::create()) {
    colTiposRC->Add(vb::Variant(QStringLiteral("A0")), QStringLiteral("A0"));
    colTiposRC->Add(vb::Variant(QStringLiteral("A1")), QStringLiteral("A1"));
    // Slot 0 is never used, so two slots give room for block 1; codificarBloques adds more as
    // needed.
    strNF_Bloques.assign(2, QString());
}

clsPDF::~clsPDF() {
    // After a successful booGenerar the bitmaps live no longer than this object, unless
    // setBooBorrarBMPsCreados(false) was called. A caller that prints them later has to keep the
    // object or clear that flag.
    if (booGenerado_) Borrar();
    objCompresor.reset();
}

QString clsPDF::iniPath() const {
    return ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioWindows(), QStringLiteral("ZNV.INI"));
}

void clsPDF::EscribirLog(const QString& line) const {
    if (!booDebug) return;
    appendLine(ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioWindows(), QStringLiteral("Znv.log")), line);
}

void clsPDF::setStrNF_Origen(const QString& v) {
    vb::Trap trap(QStringLiteral("NF_ORIGEN"), kAppTitle);
    strNF_Origen_ = v.trimmed();
    if (strNF_Origen_.isEmpty()) return;
    // The order matters: Borrar deletes the file named by strNF_Comprimido, so it must run while
    // that still holds the old name and before a new one is assigned.
    trap.step([&] { Borrar(); });
    trap.step([&] { strNF_Comprimido = clsFicTemporal().strCrear(); });
    booIniciado_ = true;
}

// Forgets the block names without deleting their files; Borrar deletes first and then calls this.
// intError_ and booIniciado_ keep their values.
void clsPDF::Reiniciar() {
    intNum_Bloques_ = 0;
    strNF_Bloques.assign(2, QString());
    intContador_ = 0;
    booGenerado_ = false;
}

void clsPDF::Borrar() {
    if (booIniciado_) ZNG_FIC::booBorrarFichero(strNF_Comprimido);
    if (booBorrarBMPsCreados_) {
        // Bounded by both the block count and the vector size, starting at 1 because slot 0 is
        // unused.
        for (int i = 1; i <= intNum_Bloques_ && i < int(strNF_Bloques.size()); ++i) {
            ZNG_FIC::booBorrarFichero(strNF_Bloques[size_t(i)]);
            strNF_Bloques[size_t(i)].clear();
        }
    }
    Reiniciar();
}

vb::Variant clsPDF::strNF_Bloque(qint16 p_intInd) const {
    // Tested against the count as well as the vector, because the vector holds two slots even when
    // no block exists yet.
    if (p_intInd > intNum_Bloques_ || p_intInd < 1 || p_intInd >= qint16(strNF_Bloques.size()))
        return vb::Variant();
    return vb::Variant(strNF_Bloques[size_t(p_intInd)]);
}

bool clsPDF::booGenerar(bool& p_booGenerarRC) {
    Reiniciar();
    booCopiaRC = false;

    const QString ini = iniPath();
    const QString sec = QStringLiteral("PDF");
    booDebug = ZNG_FINI::strLeerValorIni(ini, sec, QStringLiteral("Debug"), QStringLiteral("N")).trimmed().toUpper() ==
               QStringLiteral("S");
    p_booGenerarRC = true;
    booCopiaRC = ZNG_FINI::strLeerValorIni(ini, sec, QStringLiteral("CopiaRC"), QStringLiteral("N"))
                     .trimmed()
                     .toUpper() == QStringLiteral("S");
    const QString tipoIni =
        ZNG_FINI::strLeerValorIni(ini, sec, QStringLiteral("TipoRC"), QStringLiteral("A1")).trimmed().toUpper();
    // Only "A0" selects that type; a missing, empty or unknown setting falls back to "A1".
    const QString tipo = tipoIni == QStringLiteral("A0") ? QStringLiteral("A0") : QStringLiteral("A1");

    // Tested after the settings are read, so p_booGenerarRC is true even when no source was set.
    if (!booIniciado_) return false;

    QString conRC;
    vb::Trap trap(QStringLiteral("Generar PDF"), kAppTitle);
    const bool completo = trap.run([&] {
        const QDateTime now = QDateTime::currentDateTime();
        EscribirLog(QStringLiteral("Proceso de codificación iniciado a las ") +
                    now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" del día ") +
                    now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("."));
        EscribirLog(QString());
        EscribirLog(QStringLiteral("  Generación de registro de control (RC): Sí."));
        EscribirLog(QStringLiteral("  Tipo de RC: ") + tipo);

        objCompresor.reset();

        // Stays empty when no control record could be built, and then nothing is compressed and
        // the run fails. When the record exists but cannot be added, the source itself is
        // compressed without it and the run goes on.
        QString aComprimir;
        const QString registro = strRegistroControl(tipo, strNF_Origen_);
        if (!registro.isEmpty()) {
            EscribirLog(QStringLiteral("  Generación del RC: Ok"));
            conRC = strNombreFicheroTemporal(QStringLiteral("PDF"));
            if (!conRC.isEmpty() && booAgregarRC(strNF_Origen_, registro, conRC)) {
                EscribirLog(QStringLiteral("  RC agregado correctamente."));
                const qint64 a = QFileInfo(strNF_Origen_).size();
                const qint64 b = QFileInfo(conRC).size();
                EscribirLog(QStringLiteral("    Tamaño del fichero original:   ") + sizeText(strNF_Origen_));
                EscribirLog(QStringLiteral("    Tamaño del fichero nuevo:      ") + sizeText(conRC));
                EscribirLog(QStringLiteral("    Diferencia:                    ") + bytesText(b - a));
                aComprimir = conRC;
            } else {
                EscribirLog(QStringLiteral("  Error: No se pudo agregar el RC al principio del fichero origen."));
                aComprimir = strNF_Origen_;
            }
        } else {
            EscribirLog(QStringLiteral("  Generación del RC: Error"));
        }

        objCompresor = std::make_unique<clsCompresorPkware>();
        // The empty test comes first, so the compressor is not called without an input file.
        const bool comprimido = !aComprimir.isEmpty() && objCompresor->bPKWCompress(aComprimir, strNF_Comprimido);
        if (comprimido) {
            EscribirLog(QStringLiteral("  Fichero comprimido correctamente."));
            EscribirLog(QStringLiteral("    Tamaño del fichero comprimido: ") + sizeText(strNF_Comprimido));
            if (!booSetupEncoder()) {
                EscribirLog(QStringLiteral("  Funcion SetupEncoder: Error"));
            } else {
                EscribirLog(QStringLiteral("  Funcion SetupEncoder: Ok"));
                if (booCodificar()) {
                    EscribirLog(QStringLiteral("  Funcion Codificación: Ok"));
                    // The one place where success is recorded: compression, encoder setup and the
                    // encoding of the blocks have all gone through.
                    booGenerado_ = true;
                } else {
                    EscribirLog(QStringLiteral("  Funcion Codificación: Error"));
                }
            }
            // Not needed once the encoder has finished, whether it succeeded or not, since the
            // bitmaps carry the result.
            ZNG_FIC::booBorrarFichero(strNF_Comprimido);
        } else {
            EscribirLog(QStringLiteral("  Error: No se pudo comprimir correctamente el fichero."));
        }
    });

    objCompresor.reset();
    // The copy with the record holds the whole filing data: it goes also
    // after a failure.
    if (!conRC.isEmpty()) ZNG_FIC::booBorrarFichero(conRC);
    // An error thrown inside the run ends here with code 200, after the temporary copy has been
    // removed.
    if (!completo) {
        intError_ = 200;
        return false;
    }
    intContador_ = 0;
    EscribirLog(QString());
    return booGenerado_;
}

// Each encoder setting has its own error code, and the first one refused ends the setup.
// codificarBloques also uses 20 and 30, so the code alone does not tell the two stages apart; the
// log does.
bool clsPDF::booSetupEncoder() {
    if (encoder_.PDFSetDimType(0) == 0) {
        intError_ = 10;
        return false;
    }
    if (encoder_.PDFSetRowCol(intFormato_, 0) == 0) {
        intError_ = 20;
        return false;
    }
    if (encoder_.PDFSetECCPercent(10) == 0) {
        intError_ = 30;
        return false;
    }
    return true;
}

bool clsPDF::booCodificar() {
    if (!booIniciado_) return false;
    bool resultado = false;
    try {
        // The result is passed by reference so that a value set before an error is thrown survives
        // the catch.
        codificarBloques(resultado);
    } catch (const vb::Error&) {
        intError_ = 200;  // no box; the result stays as it was
    }
    // Both records are released here on the normal path and after a caught error alike.
    encoder_.PDFAbort(registroSalida_);
    encoder_.PDFAbort(registroEntrada_);
    return resultado;
}

void clsPDF::codificarBloques(bool& resultado) {
    encoder_.MPDFEnable();
    encoder_.MPDFBlockCount(-1);
    if (strNF_Comprimido.isEmpty()) {
        intError_ = 40;
    } else {
        encoder_.MakeFilenameObject(registroEntrada_, 1, strNF_Comprimido);
        // This first pass encodes only to learn the number of blocks. The input record is then
        // released and built anew, and the second pass calls PDFEncode once per block.
        const short cuenta = encoder_.PDFEncode(registroEntrada_, 0);
        const qint32 n = encoder_.MPDFQueryBlockCount();
        encoder_.PDFAbort(registroEntrada_);
        if (cuenta < 0) {
            intError_ = 20;
        } else if (n > intNum_Maximo_Bloques_) {
            intError_ = 30;
        } else {
            short codigo = encoder_.MakeFilenameObject(registroEntrada_, 1, strNF_Comprimido);
            // With no blocks the loop does not run, and the result keeps the false it came in
            // with.
            bool todos = n > 0;
            if (encoder_.PDFOutputAsDIBFile(6553601, 0) == 1) {
                clsFicTemporal temporal;
                for (qint32 i = 1; i <= n; ++i) {
                    // Counted before the block is encoded, so that Borrar also reaches the file of
                    // a block that failed midway.
                    intNum_Bloques_ = qint16(i);
                    // Slot 0 is unused, so block i needs i + 1 slots: block 2 makes the initial
                    // two grow to three.
                    if (int(strNF_Bloques.size()) < i + 1) strNF_Bloques.resize(size_t(i) + 1);
                    strNF_Bloques[size_t(i)].clear();
                    codigo = encoder_.PDFEncode(registroEntrada_, 0);
                    // Leaving the loop here skips the assignment at the last block, so the result
                    // stays false.
                    if (codigo <= 0) {
                        todos = false;
                        break;
                    }
                    strNF_Bloques[size_t(i)] = temporal.strCrear();
                    qint32 estado = 0;
                    // Every block must reach its file: a missing picture would
                    // leave the printed return without part of its data.
                    const bool escrito = !strNF_Bloques[size_t(i)].isEmpty() &&
                                         encoder_.MakeFilenameObject(registroSalida_, 2, strNF_Bloques[size_t(i)]) == 1 &&
                                         encoder_.PDFMakeImage(registroSalida_, estado) == 0;
                    // A block that could not be written does not stop the loop; the rest are still
                    // produced, but the result at the last block is false.
                    if (!escrito) todos = false;
                    if (i == n) resultado = todos;
                }
            } else {
                todos = false;
            }
            // Covers a negative code from the second MakeFilenameObject as well as from the last
            // PDFEncode. A zero from PDFEncode stops the loop without setting an error code.
            if (codigo < 0) intError_ = 20;
        }
    }
}

}  // namespace general
