// KZM6RK11, the certificate print program: prints the certificates of the
// parameter file named by its one argument. Exit status 0 only when every
// certificate printed.
#include "cert/ImpresionCertificados.h"

#include <QApplication>

#include <csignal>
#include <QDir>

int main(int argc, char* argv[]) {
    // A write past the user's file-size limit fails with its cause (EFBIG),
    // which the program names, instead of ending the program unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KZM6RK11"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) return 2;
    // The program lives in M6RK/ of the program folder.
    QDir carpeta(QApplication::applicationDirPath());
    carpeta.cdUp();
    return cert::ImpresionCertificados::Main(args.at(1), carpeta.path());
}
