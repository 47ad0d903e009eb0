#pragma once
// What the sealed-document tests share: a private temporary folder (so that
// a test can tell that nothing was left behind), the program folder (where
// the run logs go), a recording message sink, the run log switched on, the
// built rules database with the container layout, and a downloader whose
// "server" is a local folder.
#include "TestSupport.h"

#include "sealed/IDescargaFTP.h"
#include "printfile/B_FUN_IMAGEN.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sellados {

inline void escribir(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(bytes);
}

inline QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts of a collection of texts.
inline QStringList textos(const vb::CollectionRef& col) {
    QStringList r;
    if (col)
        for (const auto& e : col->entries()) r << e.value.toStr();
    return r;
}

// A downloader over a local folder: a file of sub-folder S is taken from
// <raiz>/S. Counts its transfers; "a transfer ran" when the compressed
// library was on the server.
class DescargaLocal : public printengine::IDescargaFTP {
public:
    explicit DescargaLocal(QString raiz) : raiz_(std::move(raiz)) {}
    QString strURL() const override { return url_; }
    void setStrURL(const QString& v) override { url_ = v; }
    void setStrUsuario(const QString& v) override { usuario_ = v; }
    void setStrPassword(const QString& v) override { password_ = v; }
    void NuevaTransferencia() override {
        archivos_.clear();
        comprimido_ = {};
    }
    void AgregarArchivo(const QString& nombre, const QString& sub, const QString& destino, bool comprimido) override {
        if (comprimido)
            comprimido_ = {nombre, sub, destino};
        else
            archivos_.push_back({nombre, sub, destino});
    }
    qint32 lngNumArchivos() const override { return qint32(archivos_.size()); }
    bool booRecuperarArchivos(bool, bool& realizado, const QString&, vb::CollectionRef&) override {
        ++transferencias;
        realizado = false;
        pedidos.clear();
        for (const Archivo& a : archivos_) {
            pedidos << a.sub + u'/' + a.nombre;
            const QString origen = raiz_ + u'/' + a.sub + u'/' + a.nombre;
            if (!QFileInfo::exists(origen)) return false;
            QDir().mkpath(a.destino);
            QFile::remove(a.destino + u'/' + a.nombre);
            if (!QFile::copy(origen, a.destino + u'/' + a.nombre)) return false;
        }
        if (!comprimido_.nombre.isEmpty()) {
            const QString origen = raiz_ + u'/' + comprimido_.sub + u'/' + comprimido_.nombre;
            if (QFileInfo::exists(origen)) {
                QDir().mkpath(comprimido_.destino);
                QFile::remove(comprimido_.destino + u'/' + comprimido_.nombre);
                QFile::copy(origen, comprimido_.destino + u'/' + comprimido_.nombre);
                // The library's signature comes with it, as from the real server.
                QFile::remove(comprimido_.destino + u'/' + comprimido_.nombre + QStringLiteral(".SIG"));
                QFile::copy(origen + QStringLiteral(".SIG"), comprimido_.destino + u'/' + comprimido_.nombre + QStringLiteral(".SIG"));
                realizado = true;
            }
        }
        return true;
    }

    int transferencias = 0;
    QStringList pedidos;
    QString usuario_, password_;

private:
    struct Archivo {
        QString nombre, sub, destino;
    };
    QString raiz_, url_;
    std::vector<Archivo> archivos_;
    Archivo comprimido_;
};

// Private temporary and program folders, the sink, the log switch and the
// rules database.
class EntornoSellados : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz.isValid());
        QDir(raiz.path()).mkpath(QStringLiteral("tmp"));
        QDir(raiz.path()).mkpath(QStringLiteral("programa"));
        tmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(ruta(QStringLiteral("tmp"))));
        platform::Folders::setProgram(ruta(QStringLiteral("programa")));
        printengine::B_FUN_IMAGEN::setBooLogActivo(true);
        reglas = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")));
        ASSERT_TRUE(reglas && reglas->isOpen());
    }
    void TearDown() override {
        printengine::B_FUN_IMAGEN::setBooLogActivo(false);
        platform::Folders::setProgram(QString());
        if (tmpAnterior.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAnterior);
    }
    QString ruta(const QString& nombre) const { return raiz.filePath(nombre); }
    // What is left in the private temporary folder.
    QStringList temporales() const {
        return QDir(ruta(QStringLiteral("tmp"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir raiz;
    QByteArray tmpAnterior;
    testsupport::TempConfig config;
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    std::shared_ptr<jet::Database> reglas;
};

}  // namespace sellados
