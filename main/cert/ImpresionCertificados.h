#pragma once
// The certificate print program's work (M6RK/KZM6RK11 in the program
// folder): reads the parameter file the certificate run wrote (section
// "Parametros": FICHERODATOS, FICHEROERRORES, COPIASINTERESADO, IMPRESORA,
// IDIOMA), splits the certificate data file into certificates (each begins
// with its R01 record), checks every record against the certificate layouts
// of TD6RKR11.MDB and prints one page per certificate and copy on the
// printer named (a "PDF:<path>" name writes that PDF file). A certificate
// with a faulty record is reported in the error file and not printed; the
// others print. The error file has the print module's layout and closing
// line, so the main program reads it the same way.
#include <QString>

namespace cert {

class ImpresionCertificados {
public:
    // One run. 0 when every certificate printed; 1 otherwise.
    static int Main(const QString& p_strFicheroParametros, const QString& p_strCarpetaPrograma);

    // Bounds on what the data file may hold.
    static constexpr qint64 kMaxBytesDatos = 64LL * 1024 * 1024;
    static constexpr int kMaxLongitudRegistro = 4096;
};

}  // namespace cert
