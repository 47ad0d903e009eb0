#pragma once
// A real FTP server on the loopback address for the tests that download:
// python3-pyftpdlib serving a folder (read-only, with a user and password or
// anonymous), or any other Python script that listens on a port it is given.
// Without pyftpdlib the server does not start and puerto() is 0: the tests
// then skip.
#include "Puertos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <memory>

namespace testsupport {

inline const QString kPython = QStringLiteral("/usr/bin/python3");

inline bool hayServidorFTP() {
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

inline bool esperarPuerto(quint16 puerto) {
    for (int i = 0; i < 100; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, puerto);
        if (s.waitForConnected(200)) return true;
        QThread::msleep(100);
    }
    return false;
}

class ServidorFTP {
public:
    // pyftpdlib on `carpeta`; anonymous when `usuario` is empty.
    static std::unique_ptr<ServidorFTP> pyftpdlib(const QString& carpeta, const QString& usuario = QString(),
                                                  const QString& clave = QString()) {
        if (!hayServidorFTP()) return std::make_unique<ServidorFTP>();
        QStringList args{QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("-d"), carpeta};
        if (!usuario.isEmpty()) args << QStringLiteral("-u") << usuario << QStringLiteral("-P") << clave;
        return iniciar(args, QStringLiteral("-p"));
    }
    // A script started as: python3 <guion> <port> <argumentos...>.
    static std::unique_ptr<ServidorFTP> guion(const QString& guion, const QStringList& argumentos) {
        return iniciar(QStringList{guion}, QString(), argumentos);
    }
    ~ServidorFTP() {
        if (proceso_) {
            proceso_->kill();
            proceso_->waitForFinished(5000);
        }
    }
    quint16 puerto() const { return puerto_; }

private:
    static std::unique_ptr<ServidorFTP> iniciar(QStringList args, const QString& opcionPuerto,
                                                const QStringList& resto = {}) {
        auto s = std::make_unique<ServidorFTP>();
        const quint16 puerto = puertoLibre();
        if (!opcionPuerto.isEmpty()) args << opcionPuerto;
        args << QString::number(puerto) << resto;
        s->proceso_ = std::make_unique<QProcess>();
        s->proceso_->start(kPython, args);
        if (esperarPuerto(puerto)) s->puerto_ = puerto;
        return s;
    }

    std::unique_ptr<QProcess> proceso_;
    quint16 puerto_ = 0;
};

}  // namespace testsupport
