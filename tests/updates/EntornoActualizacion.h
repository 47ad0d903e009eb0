#pragma once
// What the update tests share: a program folder with its INI, a private
// configuration folder, the publisher's key pair made by the openssl tool,
// signed update information files, and a recording message sink.
#include "ServidorFTP.h"
#include "TestSupport.h"
#include "clsActualizacion.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace testupdates {

// An Ed25519 key pair made with `openssl genpkey`. It signs in the process
// (libcrypto, fast) or with `openssl pkeyutl` (an independent signer).
class ClaveOpenssl {
public:
    // The publisher's pair of the test program, made once.
    static const ClaveOpenssl& editor() {
        static const ClaveOpenssl clave;
        return clave;
    }
    ClaveOpenssl() {
        privada_ = dir_.filePath(QStringLiteral("clave.pem"));
        ok_ = ejecutar({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                        QStringLiteral("-out"), privada_});
        const QString der = dir_.filePath(QStringLiteral("publica.der"));
        ok_ = ok_ && ejecutar({QStringLiteral("pkey"), QStringLiteral("-in"), privada_, QStringLiteral("-pubout"),
                               QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), der});
        const QByteArray d = testsupport::readAll(der);
        ok_ = ok_ && d.size() == 44;
        publica_ = QString::fromLatin1(d.right(32).toBase64());
        const QByteArray pem = testsupport::readAll(privada_);
        BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
        clave_ = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        ok_ = ok_ && clave_;
    }
    ~ClaveOpenssl() { EVP_PKEY_free(clave_); }
    ClaveOpenssl(const ClaveOpenssl&) = delete;
    ClaveOpenssl& operator=(const ClaveOpenssl&) = delete;
    bool ok() const { return ok_; }
    QString publica() const { return publica_; }
    QByteArray firma(const QByteArray& datos) const {
        unsigned char f[64];
        size_t n = sizeof f;
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        const bool ok = EVP_DigestSignInit(md, nullptr, nullptr, nullptr, clave_) == 1 &&
                        EVP_DigestSign(md, f, &n, reinterpret_cast<const unsigned char*>(datos.constData()),
                                       size_t(datos.size())) == 1;
        EVP_MD_CTX_free(md);
        return ok ? QByteArray(reinterpret_cast<char*>(f), int(n)) : QByteArray();
    }
    QByteArray firmaPkeyutl(const QByteArray& datos) const {
        const QString entrada = dir_.filePath(QStringLiteral("datos")), salida = dir_.filePath(QStringLiteral("firma"));
        QFile f(entrada);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(datos);
        f.close();
        QFile::remove(salida);
        if (!ejecutar({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-inkey"), privada_,
                       QStringLiteral("-rawin"), QStringLiteral("-in"), entrada, QStringLiteral("-out"), salida}))
            return {};
        return testsupport::readAll(salida);
    }
    // The text with its signature section added (a line end first when it lacks one).
    QByteArray firmado(QByteArray texto, bool pkeyutl = false) const {
        if (!texto.isEmpty() && !texto.endsWith('\n')) texto += "\r\n";
        return texto + "[FIRMA]\r\n" + (pkeyutl ? firmaPkeyutl(texto) : firma(texto)).toBase64() + "\r\n";
    }

private:
    static bool ejecutar(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QTemporaryDir dir_;
    QString privada_, publica_;
    EVP_PKEY* clave_ = nullptr;
    bool ok_ = false;
};

inline void escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

inline QString md5(const QByteArray& datos) {
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Md5).toHex().toUpper());
}

// Lines joined with CR LF, each ended.
inline QByteArray lineas(std::initializer_list<const char*> ls) {
    QByteArray r;
    for (const char* l : ls) r += QByteArray(l) + "\r\n";
    return r;
}

class EntornoActualizacion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(clave_.ok()) << "the openssl tool could not make a key pair";
        platform::Folders::setProgram(programa_.path());
        ajuste(QStringLiteral("ClavePublica"), clave_.publica());
        ajuste(QStringLiteral("TiempoEspera"), QStringLiteral("1"));
    }
    void TearDown() override { platform::Folders::setProgram(QString()); }
    void ajuste(const QString& clave, const QString& valor) {
        platform::IniFile::write(ini(), QStringLiteral("GesAct"), clave, valor);
    }
    QString ini() const { return programa_.filePath(QStringLiteral("TDQ73_2011.INI")); }

    QTemporaryDir programa_;
    testsupport::TempConfig config_;
    const ClaveOpenssl& clave_ = ClaveOpenssl::editor();
    ui::RecordingSink sink_;
    ui::ScopedSink scoped_{sink_};
};

// The update environment with an FTP server over a temporary folder, started
// once per suite (its port is 0 when python3-pyftpdlib is not installed).
// Each suite names itself, so that each has a server of its own.
template <class Suite>
class EntornoConServidorFTP : public EntornoActualizacion {
protected:
    static void SetUpTestSuite() {
        raiz_ = new QTemporaryDir;
        servidor_ = testsupport::ServidorFTP::pyftpdlib(raiz_->path()).release();
    }
    static void TearDownTestSuite() {
        delete servidor_;
        delete raiz_;
        servidor_ = nullptr;
        raiz_ = nullptr;
    }
    static bool hayServidor() { return servidor_ && servidor_->puerto() != 0; }
    // The server's address of a path, on another port when one is given.
    static QString url(const QString& ruta, quint16 puerto = 0) {
        return QStringLiteral("ftp://127.0.0.1:") + QString::number(puerto ? puerto : servidor_->puerto()) + u'/' + ruta;
    }

    static inline QTemporaryDir* raiz_ = nullptr;
    static inline testsupport::ServidorFTP* servidor_ = nullptr;
};

}  // namespace testupdates
