#include "FicherosSecuenciales.h"

#include "Anexador.h"
#include "ErrorEscritura.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <utility>

namespace printsupport {

namespace {

// A file open under a number. Reading goes through QFile; writing through
// platform::SaveFile: a file written anew (Escritura) takes its name only
// when closed whole, so after a write that failed every write fails and the
// old file stays; a file appended to (Anexar) goes through an Anexador.
struct Canal {
    ModoFichero modo = ModoFichero::Lectura;
    std::unique_ptr<QFile> lectura;
    std::unique_ptr<platform::SaveFile> escritura;
    std::unique_ptr<Anexador> anexo;
    bool trabajo = false;  // a work file: nothing waits for the disk
    bool fallo = false;    // a write has failed since the file was opened
    bool avisado = false;  // a failed write was raised to the caller
};

std::map<int, Canal>& tabla() {
    static std::map<int, Canal> t;
    return t;
}

constexpr qint64 kLineaMaxima = 1 << 20;

// Writes the bytes at once; raises the cause when they do not all reach the file.
void escribir(Canal& c, QByteArrayView bytes) {
    if (c.anexo) {
        try {
            c.anexo->Escribir(bytes);
        } catch (const vb::Error&) {
            c.fallo = true;
            throw;
        }
        return;
    }
    platform::SaveFile& f = *c.escritura;
    if (!c.fallo && f.write(bytes.data(), bytes.size()) == bytes.size() && f.flush()) return;
    c.fallo = true;
    throw records::ErrorDeEscritura(f);
}

int abrir(const QString& ruta, ModoFichero modo, bool trabajo) {
    // Reading finds a file named in another case; writing and appending act
    // on the file of exactly this name.
    const QString nativa = modo == ModoFichero::Lectura ? platform::nativePath(ruta.trimmed())
                                                        : platform::nativeTargetPath(ruta.trimmed());
    if (ruta.trimmed().isEmpty()) throw vb::Error(vb::errFileNotFound);
    if (nativa.isEmpty()) throw vb::Error(vb::errPathFileAccess);
    Canal c;
    c.modo = modo;
    c.trabajo = trabajo;
    if (modo == ModoFichero::Lectura) {
        c.lectura = std::make_unique<QFile>(nativa);
        if (!c.lectura->open(QIODevice::ReadOnly)) {
            if (!c.lectura->exists()) throw vb::Error(vb::errFileNotFound);
            if (!QFileInfo(nativa).absoluteDir().exists()) throw vb::Error(vb::errPathNotFound);
            throw vb::Error(vb::errPathFileAccess);
        }
    } else if (modo == ModoFichero::Escritura) {
        c.escritura = trabajo ? std::make_unique<platform::WorkFile>(nativa, ruta.trimmed())
                              : std::make_unique<platform::SaveFile>(nativa, ruta.trimmed());
        if (!c.escritura->open(QIODevice::WriteOnly)) throw records::ErrorDeEscritura(*c.escritura);
    } else {
        c.anexo = std::make_unique<Anexador>(nativa, ruta.trimmed());
        c.anexo->Abrir(modo == ModoFichero::AnexarVacio);
    }
    int n = 1;
    while (tabla().count(n)) ++n;
    tabla()[n] = std::move(c);
    return n;
}

}  // namespace

int intAbrirFichero(const QString& ruta, ModoFichero modo) { return abrir(ruta, modo, false); }

int intAbrirFicheroTrabajo(const QString& ruta, ModoFichero modo) { return abrir(ruta, modo, true); }

void EscribirTexto(int numero, const QString& texto, bool finLinea) {
    QByteArray bytes = platform::toCp1252(texto);
    if (finLinea) bytes += "\r\n";
    EscribirBytes(numero, bytes);
}

void EscribirBytes(int numero, QByteArrayView bytes) {
    auto it = tabla().find(numero);
    if (it == tabla().end() || it->second.modo == ModoFichero::Lectura)
        throw vb::Error(52, QStringLiteral("Nombre o número de archivo incorrecto"));
    try {
        escribir(it->second, bytes);
    } catch (const vb::Error&) {
        it->second.avisado = true;
        throw;
    }
}

bool booEscribirBloque(int numero, const QByteArray& bytes) {
    auto it = tabla().find(numero);
    if (it == tabla().end() || it->second.modo == ModoFichero::Lectura || it->second.fallo) return false;
    try {
        escribir(it->second, bytes);
    } catch (const vb::Error&) {
        // A file appended to is as it was before the block: the caller
        // writes its lines again one by one, and they fail or pass as they
        // would have.
        return false;
    }
    return true;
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
    QFile& f = *it->second.lectura;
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
    Canal c = std::move(it->second);
    tabla().erase(it);
    // A failure the caller was told of is not told again: a file written
    // anew then keeps its old content; one appended to keeps the writes that
    // passed. Any other failure to close is raised, also after a refused
    // block whose lines passed one by one.
    if (c.anexo) {
        try {
            c.anexo->Cerrar(!c.trabajo);
        } catch (const vb::Error&) {
            if (!c.avisado) throw;
        }
    } else if (c.escritura && !c.escritura->commit() && !c.avisado) {
        throw records::ErrorDeEscritura(*c.escritura);
    }
}

bool booAbierto(int numero) { return tabla().count(numero) != 0; }

}  // namespace printsupport
