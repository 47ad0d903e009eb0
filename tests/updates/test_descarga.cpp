// The update download against real FTP servers on the loopback address:
// pyftpdlib for whole files, a small script for broken and stalled transfers,
// and a silent listener.
#include "EntornoActualizacion.h"
#include "TextosActualizacion.h"
#include "clsGesMsgDll.h"
#include "clsMD5.h"
#include "clsZNV_FTP.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"

#include <QTcpServer>

#include <cerrno>
#include <sys/stat.h>

using general::clsZNV_FTP;
using namespace testupdates;

namespace {

struct Aviso {
    qint32 estado;
    qint32 bytes;
};

// Records every notice; can ask the transfer to cancel once bytes have arrived.
class Controlador : public printengine::IControlProceso {
public:
    std::vector<Aviso> avisos;
    clsZNV_FTP* cancelar = nullptr;
    void ControlProceso(vb::CollectionRef c) override {
        avisos.push_back({c->Item(QStringLiteral("ESTADO")).toLong(), c->Item(QStringLiteral("BYTES_LEIDOS")).toLong()});
        EXPECT_EQ(c->Count(), 2);
        if (cancelar && avisos.back().estado == 4 && avisos.back().bytes > 0) {
            cancelar->Socilitud_CancelarProceso();
            cancelar = nullptr;
        }
    }
    std::vector<qint32> estados() const {
        std::vector<qint32> r;
        for (const Aviso& a : avisos)
            if (r.empty() || r.back() != a.estado) r.push_back(a.estado);
        return r;
    }
};

QByteArray contenido(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char('a' + (i * 7) % 26);
    return b;
}

}  // namespace

class DescargaActualizacion : public EntornoConServidorFTP<DescargaActualizacion> {
protected:
    QString local(const QString& nombre) const { return programa_.filePath(nombre); }

};

TEST_F(DescargaActualizacion, ArchivoEnteroConSusAvisos) {
    if (!hayServidor()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    const QByteArray datos = contenido(10000);
    escribir(raiz_->filePath(QStringLiteral("act/Q73.bin")), datos);
    // A stale local file, read-only, is replaced.
    escribir(local(QStringLiteral("destino.bin")), "viejo");
    QFile::setPermissions(local(QStringLiteral("destino.bin")), QFile::ReadOwner);

    clsZNV_FTP ftp;
    Controlador c;
    QString error;
    qint32 estado = 0;
    ASSERT_TRUE(ftp.booDescargarFicheroFTP(url(QStringLiteral("act/Q73.bin")), local(QStringLiteral("destino.bin")), error, &c,
                                           estado))
        << error.toStdString();
    EXPECT_EQ(estado, 5);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(testsupport::readAll(local(QStringLiteral("destino.bin"))), datos);
    EXPECT_EQ(c.estados(), (std::vector<qint32>{1, 2, 3, 4, 5}));
    // State 4 is notified before the local file is made and before every
    // read: twice with 0, then after each block of at most 4096 bytes.
    ASSERT_GE(c.avisos.size(), 8u);
    EXPECT_EQ(c.avisos[3].estado, 4);
    EXPECT_EQ(c.avisos[3].bytes, 0);
    EXPECT_EQ(c.avisos[4].bytes, 0);
    for (size_t i = 5; i + 1 < c.avisos.size(); ++i) {
        EXPECT_GT(c.avisos[i].bytes, c.avisos[i - 1].bytes);
        EXPECT_LE(c.avisos[i].bytes - c.avisos[i - 1].bytes, 4096);
    }
    EXPECT_EQ(c.avisos[c.avisos.size() - 2].bytes, 10000);
    EXPECT_EQ(c.avisos.back().estado, 5);
    EXPECT_EQ(c.avisos.back().bytes, 10000);
    EXPECT_EQ(sink_.count(), 0);

    // No controller: the same file, nothing notified; an empty file arrives empty.
    escribir(raiz_->filePath(QStringLiteral("act/VACIO.bin")), "");
    ASSERT_TRUE(ftp.booDescargarFicheroFTP(url(QStringLiteral("act/VACIO.bin")), local(QStringLiteral("destino.bin")), error,
                                           nullptr, estado));
    EXPECT_TRUE(QFileInfo::exists(local(QStringLiteral("destino.bin"))));
    EXPECT_EQ(QFileInfo(local(QStringLiteral("destino.bin"))).size(), 0);
}

TEST_F(DescargaActualizacion, DireccionQueNoSeAbre) {
    if (!hayServidor()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    QTcpServer mudo;  // takes connections and never says a word
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    const quint16 cerrado = testsupport::puertoLibre();
    general::clsGesMsgDll eus;
    eus.strIdioma = QStringLiteral("E");
    general::CargarTextosActualizacion(eus);
    const struct {
        const char* nombre;
        QString direccion;
        const general::clsGesMsgDll* tabla;
        QString inicio;
    } casos[] = {
        {"no esta en el servidor", url(QStringLiteral("act/NOESTA.bin")), nullptr,
         QStringLiteral("$No se pudo conectar con el archivo.\r\n\r\n")},
        {"nadie escucha", url(QStringLiteral("x.bin"), cerrado), &eus,
         QStringLiteral("Ezin izan da fitxategiarekin konektatu.\r\n\r\n")},
        {"el servidor calla", url(QStringLiteral("x.bin"), mudo.serverPort()), nullptr,
         QStringLiteral("$No se pudo conectar con el archivo.\r\n\r\n")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        clsZNV_FTP ftp;
        ftp.objGesMensajes = caso.tabla;
        Controlador c;
        QString error;
        qint32 estado = 0;
        EXPECT_FALSE(ftp.booDescargarFicheroFTP(caso.direccion, local(QStringLiteral("d.bin")), error, &c, estado));
        EXPECT_EQ(estado, 5);
        EXPECT_EQ(error, caso.inicio + caso.direccion);
        EXPECT_EQ(c.estados(), (std::vector<qint32>{1, 2, 3, 5}));
        EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("d.bin"))));
    }
    EXPECT_EQ(sink_.count(), 0);
}

TEST_F(DescargaActualizacion, FallosDelArchivoLocal) {
    if (!hayServidor()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    escribir(raiz_->filePath(QStringLiteral("act/L.bin")), "datos");
    // A stale file in a folder that cannot be written cannot be removed.
    const QString cerrada = local(QStringLiteral("cerrada"));
    escribir(cerrada + QStringLiteral("/L.bin"), "viejo");
    QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::ExeOwner);
    const bool esRoot = QFileInfo(cerrada).isWritable();  // root writes anywhere
    const struct {
        const char* nombre;
        QString destino;
        QString error;
        std::vector<qint32> estados;
    } casos[] = {
        {"no se puede borrar",
         cerrada + QStringLiteral("/L.bin"),
         QStringLiteral("$No se pudo eliminar el archivo local existente"),
         {1, 5}},
        {"no se puede crear",
         local(QStringLiteral("no/existe/L.bin")),
         QStringLiteral("$No se pudo crear el fichero local.\r\n\r\n") +
             local(QStringLiteral("no/existe/L.bin")) + QStringLiteral("\r\n\r\n") +
             platform::strCausa(platform::Causa::SinCarpeta, local(QStringLiteral("no/existe/L.bin"))),
         {1, 2, 3, 4, 5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (esRoot && QByteArray(c.nombre) == "no se puede borrar") continue;
        clsZNV_FTP ftp;
        Controlador ctl;
        QString error;
        qint32 estado = 0;
        EXPECT_FALSE(ftp.booDescargarFicheroFTP(url(QStringLiteral("act/L.bin")), c.destino, error, &ctl, estado));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(estado, 5);
        EXPECT_EQ(ctl.estados(), c.estados);
    }
    QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(sink_.count(), 0);
}

// The local file is written as every file is: a write the disk refuses, or
// a link planted at its name in a shared folder just before it is made,
// fails the transfer with the file and the cause named; nothing is left at
// its name nor beside it, and the file a link points to is never written.
TEST_F(DescargaActualizacion, UnArchivoLocalQueNoSePuedeGrabar) {
    if (!hayServidor()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    using platform::Causa;
    using platform::SaveFile;
    escribir(raiz_->filePath(QStringLiteral("act/F.bin")), contenido(150000));
    const struct {
        const char* nombre;
        Causa causa;
        SaveFile::Paso paso;
        int numero;
        qint64 tras;
    } casos[] = {
        {"disco lleno al final", Causa::DiscoLleno, SaveFile::Paso::Escribir, ENOSPC, 100000},
        {"disco lleno al principio", Causa::DiscoLleno, SaveFile::Paso::Escribir, ENOSPC, 0},
        {"disco de solo lectura", Causa::SoloLectura, SaveFile::Paso::Abrir, EROFS, 0},
        {"acceso denegado", Causa::AccesoDenegado, SaveFile::Paso::Abrir, EACCES, 0},
        {"enlace puesto en una carpeta compartida", Causa::Enlace, SaveFile::Paso::Abrir, 0, 0},
        {"enlace roto puesto en una carpeta compartida", Causa::Enlace, SaveFile::Paso::Abrir, -1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir carpeta;
        const QString destino = carpeta.filePath(QStringLiteral("F.bin"));
        const QString victima = programa_.filePath(QStringLiteral("suyo.txt"));
        escribir(victima, "de otro usuario");
        if (c.causa == Causa::Enlace) {
            if (c.numero < 0) QFile::remove(victima);
            ::chmod(QFile::encodeName(carpeta.path()).constData(), 01777);
            SaveFile::setObservador([&](SaveFile::Paso paso, const QString& ruta) {
                if (paso == SaveFile::Paso::Abrir && ruta.endsWith(QStringLiteral("/F.bin")))
                    QFile::link(victima, destino);
            });
        } else {
            SaveFile::Simular({c.paso, c.numero, c.tras, QStringLiteral("/F.bin")});
        }
        clsZNV_FTP ftp;
        QString error;
        qint32 estado = 0;
        const bool ok =
            ftp.booDescargarFicheroFTP(url(QStringLiteral("act/F.bin")), destino, error, nullptr, estado);
        SaveFile::QuitarSimulacion();
        SaveFile::setObservador({});
        EXPECT_FALSE(ok);
        EXPECT_EQ(estado, 5);
        // A file that cannot be made says so and where; a write refused later, the run's failure.
        const QString causa = platform::strCausa(c.causa, destino);
        EXPECT_EQ(error, c.paso == SaveFile::Paso::Abrir
                             ? QStringLiteral("$No se pudo crear el fichero local.\r\n\r\n") + destino +
                                   QStringLiteral("\r\n\r\n") + causa
                             : QStringLiteral("Error de Ejecución: ") + causa);
        EXPECT_TRUE(c.causa == Causa::Enlace ? QFileInfo(destino).isSymLink() : !QFileInfo::exists(destino));
        if (c.numero >= 0) {
            EXPECT_EQ(testsupport::readAll(victima), QByteArray("de otro usuario"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(victima));
        }
        EXPECT_EQ(QDir(carpeta.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  c.causa == Causa::Enlace ? QStringList{QStringLiteral("F.bin")} : QStringList());
        ::chmod(QFile::encodeName(carpeta.path()).constData(), 0700);
    }
    EXPECT_EQ(sink_.count(), 0);
}

TEST_F(DescargaActualizacion, CancelarPreguntaAntes) {
    if (!hayServidor()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    const QByteArray datos = contenido(300000);
    escribir(raiz_->filePath(QStringLiteral("act/GRANDE.bin")), datos);
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "si" : "no");
        sink_.clear();
        clsZNV_FTP ftp;
        Controlador c;
        c.cancelar = &ftp;
        sink_.answer(si ? ui::Answer::Yes : ui::Answer::No);
        QString error;
        qint32 estado = 0;
        const bool ok = ftp.booDescargarFicheroFTP(url(QStringLiteral("act/GRANDE.bin")), local(QStringLiteral("g.bin")), error,
                                                   &c, estado);
        ASSERT_EQ(sink_.count(), 1);
        EXPECT_EQ(sink_.last().text, QStringLiteral("$¿Desea cancelar la descarga del archivo?"));
        EXPECT_EQ(sink_.last().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(sink_.last().title, std::optional<QString>(QString()));
        EXPECT_EQ(estado, 5);
        const QByteArray recibido = testsupport::readAll(local(QStringLiteral("g.bin")));
        if (si) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, QStringLiteral("$Descarga cancelada por el usuario"));
            // The bytes received stay in the local file.
            EXPECT_GT(recibido.size(), 0);
            EXPECT_LT(recibido.size(), datos.size());
            EXPECT_TRUE(datos.startsWith(recibido));
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(recibido, datos);
        }
    }
}

TEST_F(DescargaActualizacion, TransferenciaRotaAcabaComoElFinDelArchivo) {
    for (const char* modo : {"corte"}) {
        SCOPED_TRACE(modo);
        auto servidor = testsupport::ServidorFTP::guion(QStringLiteral(TDQ_TEST_DATA_DIR "/ftp_interrumpido.py"),
                                                        {QString::fromLatin1(modo), QStringLiteral("50000"),
                                                         QStringLiteral("12000")});
        ASSERT_NE(servidor->puerto(), 0);
        clsZNV_FTP ftp;
        Controlador c;
        QString error;
        qint32 estado = 0;
        EXPECT_TRUE(ftp.booDescargarFicheroFTP(url(QStringLiteral("Q73.bin"), servidor->puerto()),
                                               local(QStringLiteral("roto.bin")), error, &c, estado));
        EXPECT_EQ(estado, 5);
        EXPECT_EQ(testsupport::readAll(local(QStringLiteral("roto.bin"))), QByteArray(12000, 'x'));
        EXPECT_EQ(c.avisos.back().bytes, 12000);
    }
}

TEST_F(DescargaActualizacion, ModoDePruebas) {
    const QString znvftp = config_.file(QStringLiteral("ZNVFTP.INI"));
    const QString produccion = clsZNV_FTP::kPrefijoProduccion.toLower() + QStringLiteral("/Act/Q73.inf");
    const struct {
        const char* nombre;
        bool pruebas;
        const char* prefijo;  // [FTP_PA] PRUEBAS; nullptr no file
        QString direccion, esperada;
    } casos[] = {
        {"produccion", false, "ftp://otro", produccion, produccion},
        {"sin archivo", true, nullptr, produccion, clsZNV_FTP::kPrefijoPruebas + QStringLiteral("/ACT/Q73.INF")},
        {"valor vacio", true, "", produccion, clsZNV_FTP::kPrefijoPruebas + QStringLiteral("/ACT/Q73.INF")},
        {"prefijo propio", true, " ftp://127.0.0.1:2121 ", produccion, QStringLiteral("ftp://127.0.0.1:2121/ACT/Q73.INF")},
        {"otra direccion solo en mayusculas", true, "ftp://x", QStringLiteral("ftp://otro/a.inf"),
         QStringLiteral("FTP://OTRO/A.INF")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(znvftp);
        if (c.prefijo)
            platform::IniFile::write(znvftp, QStringLiteral("FTP_PA"), QStringLiteral("PRUEBAS"), QString::fromLatin1(c.prefijo));
        clsZNV_FTP ftp;
        ftp.booPruebas = c.pruebas;
        EXPECT_EQ(ftp.strDireccionEfectiva(c.direccion), c.esperada);
    }

    // A real download in test mode: the server's names are upper case.
    if (!hayServidor()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    escribir(raiz_->filePath(QStringLiteral("ACT/Q73.INF")), "informacion");
    platform::IniFile::write(znvftp, QStringLiteral("FTP_PA"), QStringLiteral("PRUEBAS"),
                             QStringLiteral("ftp://127.0.0.1:") + QString::number(servidor_->puerto()));
    clsZNV_FTP ftp;
    ftp.booPruebas = true;
    QString error;
    qint32 estado = 0;
    ASSERT_TRUE(ftp.booDescargarFicheroFTP(produccion, local(QStringLiteral("i.inf")), error, nullptr, estado))
        << error.toStdString();
    EXPECT_EQ(testsupport::readAll(local(QStringLiteral("i.inf"))), QByteArray("informacion"));
}

TEST(DireccionVisible, LaClaveNuncaSeMuestra) {
    const struct {
        const char* direccion;
        const char* visible;
    } casos[] = {
        {"ftp://usuario:secreto@servidor/a.bin", "ftp://usuario:***@servidor/a.bin"},
        {"FTP://U:S@H:21/A", "FTP://U:***@H:21/A"},
        {"ftp://u:cl@ve@h/a@b", "ftp://u:***@h/a@b"},
        {"ftp://usuario@servidor/a.bin", "ftp://usuario@servidor/a.bin"},
        {"ftp://servidor/a:b@c", "ftp://servidor/a:b@c"},
        {"ftp://servidor/a.bin", "ftp://servidor/a.bin"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(clsZNV_FTP::strDireccionVisible(QString::fromLatin1(c.direccion)), QString::fromLatin1(c.visible));
}
