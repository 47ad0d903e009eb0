/*
 * Packs files into a container and takes them out again, working from a directory held in memory.
 * Opening scans the container and fills entradas_ with each entry's name, size and 1-based data
 * position; extraction copies bytes by those positions, and adding an entry appends it and scans
 * again. strNombre_ and entradas_ are the shared state, so a container must be opened or created
 * before files are added or extracted.
 */
#include "clsFicheroMultiple.h"

#include "B_FICHEROS_ESPECIALES.h"
#include "Comun.h"
#include "ErrorEscritura.h"
#include "ZNG_FIC.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

namespace records {

namespace {

const vb::Error kDanado(62, QStringLiteral("La entrada pasó del final del archivo"));

// Opens for reading; the legacy error of a file that cannot be.
void abrir(QFile& f) {
    // The cause is sought only once the open has failed: an empty name gives 52, a missing file
    // errFileNotFound, anything else errPathFileAccess.
    if (f.open(QIODevice::ReadOnly)) return;
    if (f.fileName().isEmpty()) throw vb::Error(52);
    if (!QFileInfo::exists(f.fileName())) throw vb::Error(vb::errFileNotFound);
    throw vb::Error(vb::errPathFileAccess);
}

// Copies n bytes in blocks of a fixed size: a source that ends before them
// is a damaged container, a refused write the cause naming the file written.
void copiar(QFile& desde, platform::SaveFile& hacia, qint64 n, qint64 bloque) {
    QByteArray buffer;
    for (qint64 resto = n; resto > 0;) {
        // With 12000 bytes and blocks of 5000 the rounds move 5000, 5000 and 2000. Reading starts
        // wherever desde stands, so the caller seeks first.
        const qint64 trozo = std::min(resto, bloque);
        buffer = desde.read(trozo);
        if (buffer.size() != trozo) throw kDanado;
        if (hacia.write(buffer) != trozo) throw ErrorDeEscritura(hacia);
        resto -= trozo;
    }
}

// A name read from a container, fit to be written in a folder: a plain file
// name, never a path of its own.
bool booNombreSeguro(const QString& nombre) {
    if (nombre.isEmpty() || nombre == u"." || nombre == u"..") return false;
    return !nombre.contains(u'/') && !nombre.contains(u'\\') && !nombre.contains(u':') && !nombre.contains(QChar(0));
}

}  // namespace

// Entries are numbered from 1; a number outside the directory gives null, which the accessors
// below turn into empty text or 0.
const clsFicheroMultiple::Entrada* clsFicheroMultiple::entrada(qint32 n) const {
    if (n < 1 || n > qint32(entradas_.size())) return nullptr;
    return &entradas_[size_t(n - 1)];
}

QString clsFicheroMultiple::strItemNombre(qint32 n) const { return entrada(n) ? entrada(n)->nombre : QString(); }
qint32 clsFicheroMultiple::lngItemPosicion(qint32 n) const { return entrada(n) ? entrada(n)->posicion : 0; }
qint32 clsFicheroMultiple::lngItemTamano(qint32 n) const { return entrada(n) ? entrada(n)->tamano : 0; }
QString clsFicheroMultiple::strItemDescripcion(qint32 n) const {
    return entrada(n) ? entrada(n)->descripcion : QString();
}

void clsFicheroMultiple::Cerrar() {
    strNombre_.clear();
    entradas_.clear();
}

bool clsFicheroMultiple::booCargarDirectorio() {
    entradas_.clear();
    QFile f(platform::nativePath(strNombre_));
    vb::Trap t = Trampa(QStringLiteral("Cargar"));
    bool noEsContenedor = false;
    t.step([&] {
        abrir(f);
        const qint64 n = f.size();
        // An empty file is a valid container without entries, which is what booCrear writes.
        if (n == 0) return;
        // The ten header bytes and the CR LF already take 12, so nothing this short holds an
        // entry; it is refused without raising an error.
        if (n <= 12) {
            noEsContenedor = true;
            return;
        }
        qint64 posicion = 1;
        while (posicion <= n) {
            if (!f.seek(posicion - 1)) throw kDanado;
            const QByteArray cabecera = f.read(10);
            if (cabecera.size() != 10) throw kDanado;
            const qint64 L = qint64(dblVal(platform::fromCp1252(cabecera.left(9))));
            // L counts the CR LF, hence the minimum of 2. The second test asks that the record's
            // last byte lie in the file: at position 1 with L 20 that is byte 30.
            if (L < 2 || posicion + 10 + L - 1 > n) throw kDanado;
            const QByteArray registro = f.read(L);
            if (registro.size() != L) throw kDanado;
            Entrada e;
            const qint64 datos = posicion + 10 + L;
            vb::Collection valores;
            if (!B_FICHEROS_ESPECIALES::booDescomponerRegistroDirectorio(platform::fromCp1252(registro), valores))
                throw kDanado;
            if (valores.Count() < 3) throw vb::Error(vb::errSubscript);
            // The size as it is used (rounded); one that runs past the end or
            // backwards is a damaged file.
            const qint32 tamano = lngRedondear(dblVal(valores.Text(1)));
            // The last data byte must lie in the file: data from byte 40 with size 61 end at byte
            // 100, which a 100-byte file allows, while size 62 is refused. Positions are kept as
            // qint32, hence the upper limit.
            if (tamano < 0 || datos - 1 + tamano > n || datos > INT32_MAX) throw kDanado;
            e.tamano = tamano;
            e.nombre = valores.Text(2);
            e.descripcion = valores.Text(3);
            e.posicion = qint32(datos);
            entradas_.push_back(e);
            // Each round moves on by at least 12 bytes, so the scan must end.
            posicion = datos + e.tamano;
        }
    });
    // Entries read before the damage are dropped too: the directory is either whole or empty.
    if (!t.ok() || noEsContenedor) {
        entradas_.clear();
        return false;
    }
    return true;
}

bool clsFicheroMultiple::booAbrir(const QString& p_strFichero) {
    Cerrar();
    // Set before the scan, which reads strNombre_, and cleared again on failure so that the object
    // is left closed.
    strNombre_ = p_strFichero;
    if (!booCargarDirectorio()) {
        strNombre_.clear();
        return false;
    }
    return true;
}

// If the new file cannot be written, a container already open stays open, because booAbrir is not
// reached.
bool clsFicheroMultiple::booCrear(const QString& p_strFichero) {
    vb::Trap t = Trampa(QStringLiteral("Crear"));
    if (!t.step([&] {
            // An empty container, whole: it replaces the file at the name.
            const QString ruta = platform::nativeTargetPath(p_strFichero);
            if (p_strFichero.isEmpty()) throw vb::Error(52);
            if (ruta.isEmpty()) throw vb::Error(vb::errPathFileAccess);
            platform::SaveFile f(ruta, p_strFichero);
            if (!f.open(QIODevice::WriteOnly) || !f.commit()) throw ErrorDeEscritura(f);
        }))
        return false;
    return booAbrir(p_strFichero);
}

bool clsFicheroMultiple::booAgregarFichero(const QString& p_strFichero, const QString& p_strDescripcion) {
    vb::Trap t = Trampa(QStringLiteral("Agregar Archivo: '") + p_strFichero + QStringLiteral("'."));
    const QString ruta = Recortar(p_strFichero);
    return t.step([&] {
        QFile origen(platform::nativePath(ruta));
        const QFileInfo info(origen.fileName());
        if (ruta.isEmpty() || !info.isFile()) throw vb::Error(vb::errFileNotFound);
        const qint64 tamano = info.size();
        if (tamano > INT32_MAX) throw vb::Error(vb::errOverflow);
        const QString nombre = ZNG_FIC::strExtraerNombreFichero(ruta);
        // The source is opened before the container, so an unreadable source leaves the container
        // untouched.
        abrir(origen);
        if (strNombre_.isEmpty()) throw vb::Error(52);
        // The entry is appended in place, whole or not at all: a write that
        // fails cuts the container back to its former length, so the
        // directory read before still describes it.
        const QString destino = platform::nativeTargetPath(strNombre_);
        if (destino.isEmpty()) throw vb::Error(vb::errPathFileAccess);
        platform::SaveFile contenedor(destino, strNombre_);
        if (!contenedor.open(QIODevice::WriteOnly | QIODevice::Append)) throw ErrorDeEscritura(contenedor);
        vb::Collection valores;
        valores.Add(QString::number(tamano));
        valores.Add(nombre);
        valores.Add(p_strDescripcion);
        const QByteArray registro = platform::toCp1252(B_FICHEROS_ESPECIALES::strComponerRegistroDirectorio(valores));
        // The length counts Windows-1252 bytes plus 2 for the CR LF: the record {5},{A.TXT},{x}
        // has 15, so the header starts with "000000017 ".
        const QByteArray cabecera =
            QByteArray::number(registro.size() + 2).rightJustified(9, '0') + ' ' + registro + "\r\n";
        if (contenedor.write(cabecera) != cabecera.size()) throw ErrorDeEscritura(contenedor);
        copiar(origen, contenedor, tamano, 5000);
        if (!contenedor.commit()) throw ErrorDeEscritura(contenedor);
        // Scanned only after the commit, so that the new entry is on disk and gets its number and
        // position.
        if (!booCargarDirectorio()) throw vb::Error(57);
    });
}

bool clsFicheroMultiple::booExtraerFichero(qint32 p_lngFichero, QString& p_strNuevaRuta,
                                           const QString& p_strNuevoNombre) {
    vb::Trap t = Trampa(QString());
    const qint32 desde = p_lngFichero == 0 ? 1 : p_lngFichero;
    // 0 covers entry 1 to the last; with an empty container the loop does not run and the result
    // is true.
    const qint32 hasta = p_lngFichero == 0 ? lngItemNumero() : p_lngFichero;
    p_strNuevaRuta = Recortar(p_strNuevaRuta);
    if (p_strNuevaRuta.isEmpty()) p_strNuevaRuta = ZNG_FIC::strExtraerRuta(strNombre_, false);
    // The first failure ends the loop, and files already written stay.
    for (qint32 i = desde; i <= hasta && t.ok(); ++i) {
        t.step([&] {
            const QString nombre =
                p_lngFichero > 0 && !p_strNuevoNombre.isEmpty() ? p_strNuevoNombre : strItemNombre(i);
            // A name given by the caller is checked as well. A number outside the directory, with
            // no new name given, yields an empty name and fails here.
            if (!booNombreSeguro(nombre)) throw vb::Error(vb::errPathFileAccess);
            // The file written takes its name only when whole.
            const QString elegido = ZNG_FIC::strComponerRuta(p_strNuevaRuta, nombre);
            const QString ruta = platform::nativeTargetPath(elegido);
            if (ruta.isEmpty()) throw vb::Error(vb::errPathFileAccess);
            platform::SaveFile destino(ruta, elegido);
            if (!destino.open(QIODevice::WriteOnly)) throw ErrorDeEscritura(destino);
            QFile contenedor(platform::nativePath(strNombre_));
            abrir(contenedor);
            // Positions count from 1 and seek from 0: position 40 is offset 39.
            if (!contenedor.seek(qint64(lngItemPosicion(i)) - 1)) throw kDanado;
            copiar(contenedor, destino, lngItemTamano(i), 10000);
            if (!destino.commit()) throw ErrorDeEscritura(destino);
        });
    }
    return t.ok();
}

}  // namespace records
