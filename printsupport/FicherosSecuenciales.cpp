#include "FicherosSecuenciales.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

namespace printsupport {

namespace {

struct Canal {
    std::unique_ptr<QFile> fichero;
    ModoFichero modo;
    bool fallo = false;  // a write has failed since the file was opened
};

std::map<int, Canal>& tabla() {
    static std::map<int, Canal> t;
    return t;
}

constexpr qint64 kLineaMaxima = 1 << 20;

}  // namespace

int intAbrirFichero(const QString& ruta, ModoFichero modo) {
    // Reading finds a file named in another case; writing and appending act
    // on the file of exactly this name.
    const QString nativa = modo == ModoFichero::Lectura ? platform::nativePath(ruta.trimmed())
                                                        : platform::nativeTargetPath(ruta.trimmed());
    if (ruta.trimmed().isEmpty()) throw vb::Error(vb::errFileNotFound);
    if (nativa.isEmpty()) throw vb::Error(vb::errPathFileAccess);
    auto f = std::make_unique<QFile>(nativa);
    QIODevice::OpenMode m = QIODevice::ReadOnly;
    if (modo == ModoFichero::Escritura) m = QIODevice::WriteOnly | QIODevice::Truncate;
    if (modo == ModoFichero::Anexar) m = QIODevice::WriteOnly | QIODevice::Append;
    if (!f->open(m)) {
        if (modo == ModoFichero::Lectura && !f->exists()) throw vb::Error(vb::errFileNotFound);
        if (!QFileInfo(nativa).absoluteDir().exists()) throw vb::Error(vb::errPathNotFound);
        throw vb::Error(vb::errPathFileAccess);
    }
    int n = 1;
    while (tabla().count(n)) ++n;
    tabla()[n] = Canal{std::move(f), modo};
    return n;
}

void EscribirTexto(int numero, const QString& texto, bool finLinea) {
    QByteArray bytes = platform::toCp1252(texto);
    if (finLinea) bytes += "\r\n";
    EscribirBytes(numero, bytes);
}

void EscribirBytes(int numero, QByteArrayView bytes) {
    auto it = tabla().find(numero);
    if (it == tabla().end() || it->second.modo == ModoFichero::Lectura)
        throw vb::Error(52, QStringLiteral("Nombre o número de archivo incorrecto"));
    if (it->second.fichero->write(bytes.data(), bytes.size()) != bytes.size() || !it->second.fichero->flush()) {
        it->second.fallo = true;
        throw vb::Error(61, QStringLiteral("Disco lleno"));
    }
}

bool booEscribirBloque(int numero, const QByteArray& bytes) {
    auto it = tabla().find(numero);
    if (it == tabla().end() || it->second.modo == ModoFichero::Lectura || it->second.fallo) return false;
    QFile& f = *it->second.fichero;
    // Every write so far went through: nothing waits in the file's buffer.
    const qint64 antes = f.size();
    if (f.write(bytes) == bytes.size() && f.flush()) return true;
    it->second.fallo = true;
    // Closing tries the buffered bytes once more; whatever it wrote is cut.
    const QString ruta = f.fileName();
    f.close();
    QFile::resize(ruta, antes);
    f.open(QIODevice::WriteOnly | QIODevice::Append);
    return false;
}

void BloqueLineas::Agregar(const QString& texto, bool finLinea, bool* escrita) {
    const qsizetype inicio = bytes_.size();
    bytes_ += platform::toCp1252(texto);
    if (finLinea) bytes_ += "\r\n";
    lineas_.push_back(Linea{inicio, bytes_.size() - inicio, escrita});
}

void BloqueLineas::AgregarBytes(QByteArrayView linea) {
    lineas_.push_back(Linea{bytes_.size(), linea.size(), nullptr});
    bytes_.append(linea);
}

bool BloqueLineas::booEscribir() {
    if (lineas_.empty()) return true;
    if (!booEscribirBloque(numero_, bytes_)) return false;
    for (const Linea& l : lineas_)
        if (l.escrita) *l.escrita = true;
    Vaciar();
    return true;
}

void BloqueLineas::Vaciar() {
    lineas_.clear();
    bytes_.resize(0);  // keeps its room
}

void BloqueLineas::Escribir() {
    if (booEscribir()) return;
    std::vector<Linea> lineas;
    lineas.swap(lineas_);
    const QByteArray bytes = bytes_;
    Vaciar();
    for (const Linea& l : lineas) {
        EscribirBytes(numero_, QByteArrayView(bytes.constData() + l.inicio, l.largo));
        if (l.escrita) *l.escrita = true;
    }
}

bool booLeerLinea(int numero, QString& linea) {
    auto it = tabla().find(numero);
    if (it == tabla().end() || it->second.modo != ModoFichero::Lectura)
        throw vb::Error(52, QStringLiteral("Nombre o número de archivo incorrecto"));
    QFile& f = *it->second.fichero;
    if (f.atEnd()) return false;
    // One buffer for every line read: a line takes at most kLineaMaxima - 1
    // bytes, the rest of a longer one comes with the next read.
    static const std::unique_ptr<char[]> buffer(new char[kLineaMaxima]);
    qint64 n = f.readLine(buffer.get(), kLineaMaxima);
    if (n < 0) n = 0;
    if (n > 0 && buffer[n - 1] == '\n') --n;
    if (n > 0 && buffer[n - 1] == '\r') --n;
    linea = platform::fromCp1252(QByteArray::fromRawData(buffer.get(), n));
    return true;
}

void CerrarFichero(int numero) {
    auto it = tabla().find(numero);
    if (it == tabla().end()) return;
    it->second.fichero->close();
    tabla().erase(it);
}

bool booAbierto(int numero) { return tabla().count(numero) != 0; }

}  // namespace printsupport
