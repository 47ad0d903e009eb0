#include "ZNG_FIC.h"

#include "ZNG_COL.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ZNG_FIC {

QString strFiltroNativo(const QString& p_strPatron) {
    if (p_strPatron == u"*.*") return QStringLiteral("*");
    return p_strPatron;
}

using ZNG_STR::Trim;

namespace {

QString titulo(const QString& rutina) { return QString::fromUtf16(kTitulo) + u':' + rutina; }

bool isSep(QChar c) { return c == u'\\' || c == u'/'; }

qsizetype lastSep(const QString& s) {
    return std::max(s.lastIndexOf(u'\\'), s.lastIndexOf(u'/'));
}

// The separator a path already uses ("/" when it has none), so that a joined
// path keeps one style.
QChar sepOf(const QString& s) {
    const qsizetype p = lastSep(s);
    return p >= 0 ? s.at(p) : QChar(u'/');
}

QString& ultimoError() {
    static QString text;
    return text;
}

// Shows the wait cursor for the life of the object when there is a window system.
class Hourglass {
public:
    Hourglass() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            active_ = true;
        }
    }
    ~Hourglass() {
        if (active_) QGuiApplication::restoreOverrideCursor();
    }

private:
    bool active_ = false;
};

// The ordinary files (or the folders) of a folder matching a pattern, in
// name order without regard to case; hidden entries are left out. A folder
// that does not exist lists as empty; one that cannot be read raises 70.
QStringList enumerate(const QString& carpeta, const QString& patron, bool folders) {
    const QString full = strComponerRuta(carpeta, patron);
    const qsizetype p = lastSep(full);
    const QString dirPart = p >= 0 ? full.left(p + 1) : QString();
    const QString pattern = p >= 0 ? full.mid(p + 1) : full;
    const QString native = platform::nativePath(dirPart.isEmpty() ? QStringLiteral(".") : dirPart);
    const QFileInfo info(native);
    if (!info.isDir()) return {};
    if (!info.isReadable() || !info.isExecutable()) throw vb::Error(70);
    QDir dir(native);
    dir.setNameFilters({strFiltroNativo(pattern)});
    dir.setFilter((folders ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

}  // namespace

// --- Paths ---

QString strComponerRuta(const QString& carpeta, const QString& nombre) {
    QString c = Trim(carpeta), n = Trim(nombre);
    if (c.isEmpty()) return n;
    if (!isSep(c.back())) c += sepOf(c);
    if (!n.isEmpty() && isSep(n.front())) n = Trim(n.mid(1));
    return c + n;
}

QString strExtraerRuta(const QString& ruta, bool booQuitarBarras) {
    const QString r = Trim(ruta);
    const qsizetype p = lastSep(r);
    QString parte = p >= 0 ? Trim(r.left(p + 1)) : QString();
    if (booQuitarBarras) parte = strQuitarBarrasExtremos(parte);
    return parte;
}

QString strExtraerNombreFichero(const QString& ruta) {
    const QString r = Trim(ruta);
    const qsizetype p = lastSep(r);
    if (p < 0) return r;
    if (p == r.size() - 1) return QString();
    return Trim(r.mid(p + 1));
}

QString strExtraerExtension(const QString& ruta) {
    const QString nombre = strExtraerNombreFichero(Trim(ruta));
    const qsizetype p = nombre.lastIndexOf(u'.');
    if (p < 0 || p == nombre.size() - 1) return QString();
    return nombre.mid(p + 1);
}

QString strExtraerNombreSinExtension(const QString& ruta) {
    const QString nombre = strExtraerNombreFichero(Trim(ruta));
    const qint32 p = ZNG_STR::strBurcarCaracterDesdeElFinal(nombre, QStringLiteral("."));
    if (p == 0) return nombre;
    if (p == 1) return QString();
    return Trim(nombre.left(p - 1));
}

QString strCambiarExtension(const QString& ruta, const QString& extension) {
    const QString r = Trim(ruta), e = Trim(extension);
    return strComponerRuta(strExtraerRuta(r), strExtraerNombreSinExtension(r) + u'.' + e);
}

QString strQuitarBarrasExtremos(const QString& ruta) {
    QString r = ruta;
    if (r.isEmpty()) return r;
    // A leading "/" is the root of the file system and stays.
    if (r.front() == u'\\') r[0] = u' ';
    if (isSep(r.back()) && !(r.size() == 1 && r.front() == u'/')) r[r.size() - 1] = u' ';
    return Trim(r);
}

QString strRutaCorta(const QString& ruta) { return Trim(ruta); }

// --- Files and folders ---

bool booExisteFichero(const QString& ruta) {
    const QString r = Trim(ruta);
    if (r.isEmpty()) return false;
    return QFileInfo(platform::nativePath(r)).isFile();
}

bool booExisteCarpeta(const QString& ruta) {
    if (ruta.isEmpty()) return false;
    return QFileInfo(platform::nativePath(ruta)).isDir();
}

namespace {
// The attributes of a file already found by its native path.
bool quitarAtributos(const QString& nativa) {
    const QFileInfo info(nativa);
    if (!info.exists()) return false;
    return QFile::setPermissions(nativa,
                                 info.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}
}  // namespace

bool booQuitarAtributos(const QString& ruta) {
    return quitarAtributos(platform::nativeTargetPath(ruta));
}

namespace {
// Deletes the file at a path nativeTargetPaths() gave (empty: refused).
bool borrar(const QString& p) {
    quitarAtributos(p);
    if (p.isEmpty()) {
        ultimoError() = vb::Error(vb::errPathFileAccess).description();
        return false;
    }
    if (!QFileInfo(p).isFile()) {
        ultimoError() = vb::Error(vb::errFileNotFound).description();
        return false;
    }
    QFile f(p);
    if (!f.remove()) {
        ultimoError() = vb::Error(70).description();
        return false;
    }
    return true;
}
}  // namespace

bool booBorrarFichero(const QString& ruta) {
    if (Trim(ruta).isEmpty()) return true;
    return booBorrarListaFicheros({ruta});
}

bool booBorrarListaFicheros(const QStringList& rutas) {
    ultimoError().clear();
    QStringList dadas;
    dadas.reserve(rutas.size());
    for (const QString& ruta : rutas)
        if (const QString r = Trim(ruta); !r.isEmpty()) dadas << r;
    // The paths are resolved together (each folder is read once to refuse a twin).
    bool ok = true;
    for (const QString& p : platform::nativeTargetPaths(dadas))
        if (!borrar(p)) ok = false;
    return ok;
}

QString strUltimoError() { return ultimoError(); }

namespace {
// A copy whose target could not be written: the error tells why (full disk,
// read-only folder, a folder at its name, ...) and names the target.
[[noreturn]] void falloAlGrabar(const platform::SaveFile& out) { throw out.errFallo(); }

// The copy itself, from and to native paths: the target is replaced only
// once the whole copy is on disk; a link at its name is never written
// through. A failure throws, the target named as p_strNombre.
void copiarEntero(const QString& src, const QString& dst, const QString& nombre, bool esperarDisco,
                  unsigned permisosNuevo) {
    if (!QFileInfo(src).isFile()) throw vb::Error(vb::errFileNotFound);
    if (dst.isEmpty()) throw vb::Error(vb::errPathFileAccess);
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly)) throw vb::Error(70);
    platform::SaveFile out(dst, nombre);
    out.setEsperarDisco(esperarDisco);
    out.setPermisosNuevo(permisosNuevo);
    if (!out.open(QIODevice::WriteOnly)) falloAlGrabar(out);
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        if (block.isEmpty() && !in.atEnd()) throw vb::Error(57);
        if (out.write(block) != block.size()) falloAlGrabar(out);
    }
    if (!out.commit()) falloAlGrabar(out);
}

// The copy of booCopiarFichero, booCopiarFicheroTrabajo and
// booReemplazarFichero; esperarDisco: the commit waits for the disk.
bool copiar(const QString& origen, const QString& destino, bool esperarDisco) {
    vb::Trap trap(titulo(QStringLiteral("booCopiarFichero")));
    trap.step(
        [&] {
            copiarEntero(platform::nativePath(origen), platform::nativeTargetPath(destino), destino,
                         esperarDisco, 0);
        },
        [&](const vb::Error& e) {
            return QStringLiteral("Origen: ") + origen + QStringLiteral("\r\nDestino: ") + destino +
                   QStringLiteral("\r\nError: ") + e.description();
        });
    return trap.ok();
}
}  // namespace

QString strCopiarSinAviso(const QString& origen, const QString& destino, const QString& p_strNombre,
                          unsigned p_intPermisosNuevo) {
    try {
        copiarEntero(platform::nativePath(origen), platform::nativeTargetPath(destino),
                     p_strNombre.isEmpty() ? destino : p_strNombre, true, p_intPermisosNuevo);
    } catch (const vb::Error& e) {
        return e.description();
    }
    return QString();
}

bool booCopiarFichero(const QString& origen, const QString& destino) { return copiar(origen, destino, true); }

bool booCopiarFicheroTrabajo(const QString& origen, const QString& destino) { return copiar(origen, destino, false); }

bool booReemplazarFichero(const QString& origen, const QString& destino) { return booCopiarFichero(origen, destino); }

bool booCrearCarpeta(const QString& ruta) {
    if (ruta.isEmpty()) return false;
    const QString p = platform::nativeTargetPath(ruta);
    if (p.isEmpty() || QFileInfo::exists(p)) return false;
    return QDir().mkdir(p);
}

void CrearCarpeta(const QString& ruta) { booCrearCarpeta(ruta); }

bool booCrearRuta(const QString& ruta) {
    QString r = ruta;
    if (r.isEmpty()) return true;
    if (!isSep(r.back())) r += sepOf(r);
    QString prefijo;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (isSep(c)) {
            // The root "/" is a level that exists; an empty level written with
            // "\" can be neither found nor created.
            // Each level is created with its exact name, not taken for a
            // folder whose name differs only in letter case.
            const bool raiz = prefijo.isEmpty() && c == u'/' && i == 0;
            if (!raiz && !QFileInfo(platform::nativeExactPath(prefijo)).isDir() && !booCrearCarpeta(prefijo))
                return false;
        }
        prefijo += c;
    }
    return true;
}

void BorrarCarpeta(const QString& ruta) { booBorrarCarpeta(ruta); }

bool booBorrarCarpeta(const QString& carpeta) {
    const QString p = platform::nativeTargetPath(Trim(carpeta));
    if (p.isEmpty() || !QFileInfo(p).isDir()) return false;
    return QDir().rmdir(p);
}

bool booEliminarCarpeta(const QString& carpetaDada, bool booBorrarFicheros) {
    vb::Trap trap(QStringLiteral("Eliminar Carpeta (Recursivamente)"));
    Hourglass reloj;
    bool ok = true;
    // The folder of exactly this name, never one whose name differs in case.
    const QString carpeta = platform::nativeTargetPath(Trim(carpetaDada));
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) return false;
    trap.step([&] {
        auto subcarpetas = vb::Collection::create();
        if (!booObtenerListaCarpetas(carpeta, *subcarpetas, 0)) {
            ok = false;
            return;
        }
        while (ok && subcarpetas->Count() > 0) {
            const QString nombre = subcarpetas->Text(1);
            subcarpetas->Remove(1);
            const QString sub = strComponerRuta(carpeta, nombre);
            // A link to a folder goes as a link: what it points to is not this folder's.
            if (QFileInfo(sub).isSymLink()) {
                if (!QFile::remove(sub)) ok = false;
                continue;
            }
            if (!booEliminarCarpeta(sub, true)) ok = false;
        }
        if (ok && booBorrarFicheros) {
            auto ficheros = vb::Collection::create();
            if (!booObtenerListaArchivos(carpeta, QStringLiteral("*.*"), *ficheros, false, 0, true)) {
                ok = false;
                return;
            }
            for (const auto& e : ficheros->entries()) {
                const QString ruta = strComponerRuta(carpeta, e.value.toStr());
                if (!booBorrarFichero(ruta)) {
                    ui::msgBox(QStringLiteral("No se pudo borrar el fichero '") + ruta + u'\'',
                               ui::Icon::Critical, ui::Buttons::Ok, QString());
                    ok = false;
                    return;
                }
            }
            // A link that points nowhere is no file of the list, but an entry
            // of the folder all the same: it goes as a link.
            for (const QFileInfo& e :
                 QDir(carpeta).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
                if (!e.isSymLink() || e.exists()) continue;
                if (!QFile::remove(e.filePath())) {
                    ui::msgBox(QStringLiteral("No se pudo borrar el fichero '") + e.filePath() + u'\'',
                               ui::Icon::Critical, ui::Buttons::Ok, QString());
                    ok = false;
                    return;
                }
            }
        }
        if (ok && !booBorrarCarpeta(carpeta)) {
            ui::msgBox(QStringLiteral("No se pudo borrar la carpeta '") + carpetaDada + u'\'',
                       ui::Icon::Critical, ui::Buttons::Ok, QString());
            ok = false;
        }
    });
    return ok && trap.ok();
}

bool booCompararFicheros(const QString& fichero1, const QString& fichero2, QString& strVeredicto,
                         QString& strDetalle) {
    vb::Trap trap(QStringLiteral("Comparar Ficheros"));
    strVeredicto = QStringLiteral("Iguales");
    strDetalle.clear();
    bool iguales = false;
    trap.step(
        [&] {
            for (const QString& f : {fichero1, fichero2}) {
                if (!booExisteFichero(f)) {
                    strVeredicto = QStringLiteral("Error");
                    strDetalle = QStringLiteral("No se encuentra ") + f;
                    return;
                }
            }
            QFile a(platform::nativePath(Trim(fichero1))), b(platform::nativePath(Trim(fichero2)));
            if (a.size() != b.size()) {
                strVeredicto = QStringLiteral("Diferentes");
                strDetalle = QStringLiteral("Tamaño diferente");
                return;
            }
            if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) throw vb::Error(70);
            constexpr qint64 kBloque = 5000;
            while (!a.atEnd()) {
                const QByteArray x = a.read(kBloque), y = b.read(kBloque);
                if (x != y) {
                    strVeredicto = QStringLiteral("Diferentes");
                    strDetalle = QStringLiteral("Contenido diferente");
                    return;
                }
            }
            iguales = true;
        },
        [&](const vb::Error& e) {
            strVeredicto = QStringLiteral("Error");
            strDetalle = e.description();
            return strDetalle;
        });
    return iguales && trap.ok();
}

// --- Listings ---

bool booObtenerListaArchivos(const QString& carpeta, const QString& patron, vb::Collection& col,
                             bool booRecursivo, qint32 lngMaximo, bool booVaciar) {
    vb::Trap trap(titulo(QStringLiteral("Obtener lista archivos")));
    const QString pat = patron.isEmpty() ? QStringLiteral("*.*") : patron;
    bool ok = true;
    if (booRecursivo) {
        // Every subfolder is read before the recursion; a failed listing of
        // them (its own box) leaves them unvisited and changes nothing here.
        vb::Collection subcarpetas;
        if (booObtenerListaCarpetas(carpeta, subcarpetas, 0)) {
            for (const auto& e : subcarpetas.entries())
                if (!booObtenerListaArchivos(strComponerRuta(carpeta, e.value.toStr()), pat, col,
                                             true, lngMaximo, booVaciar))
                    ok = false;
        }
    } else if (booVaciar) {
        ZNG_COL::VaciarColeccion(col);
    }
    trap.step([&] {
        for (const QString& nombre : enumerate(carpeta, pat, false)) {
            col.Add(vb::Variant(booRecursivo ? strComponerRuta(carpeta, nombre) : nombre));
            if (lngMaximo > 0 && col.Count() == lngMaximo) break;
        }
    });
    return ok && trap.ok();
}

bool booObtenerListaArchivos(const QString& carpeta, const QString& patron,
                             const vb::CollectionRef& col, bool booRecursivo, qint32 lngMaximo,
                             bool booVaciar) {
    if (col) return booObtenerListaArchivos(carpeta, patron, *col, booRecursivo, lngMaximo, booVaciar);
    vb::Trap trap(titulo(QStringLiteral("Obtener lista archivos")));
    trap.fail(vb::Error(91).description());
    return false;
}

bool booObtenerListaCarpetas(const QString& carpeta, vb::Collection& col, qint32 lngMaximo) {
    vb::Trap trap(titulo(QStringLiteral("Obtener lista carpetas")));
    ZNG_COL::VaciarColeccion(col);
    trap.step([&] {
        for (const QString& nombre : enumerate(carpeta, QStringLiteral("*.*"), true)) {
            col.Add(vb::Variant(nombre));
            if (lngMaximo > 0 && col.Count() >= lngMaximo) break;
        }
    });
    return trap.ok();
}

bool booObtenerListaCarpetas(const QString& carpeta, const vb::CollectionRef& col,
                             qint32 lngMaximo) {
    if (col) return booObtenerListaCarpetas(carpeta, *col, lngMaximo);
    vb::Trap trap(titulo(QStringLiteral("Obtener lista carpetas")));
    trap.fail(vb::Error(91).description());
    return false;
}

bool booCarpetaVacia(const QString& carpeta) {
    vb::Collection lista;
    if (!booObtenerListaArchivos(carpeta, QStringLiteral("*.*"), lista, false, 1, true) ||
        lista.Count() > 0)
        return false;
    if (!booObtenerListaCarpetas(carpeta, lista, 1) || lista.Count() > 0) return false;
    return true;
}

// --- System folders and temporary files ---

QString strDirectorioWindows() { return platform::Folders::windows(); }

QString strDirectorioSystem() { return platform::Folders::system(); }

QString strDirectorioTemporal() {
    QString t = platform::Folders::temp();
    if (t.isEmpty()) return t;  // never the root folder in its place
    if (!t.endsWith(u'/')) t += u'/';
    return t;
}

QString strNombreFicheroTemporal(const QString& prefijo) {
    QString pre = Trim(prefijo).toUpper();
    if (pre.isEmpty()) pre = QStringLiteral("_$$");
    pre = pre.left(3);
    const QString carpeta = strDirectorioTemporal();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) return QString();
    // As the legacy call: the prefix, up to four hexadecimal digits, ".TMP";
    // created exclusively so that no two callers get the same file.
    quint32 unico = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (int intento = 0; intento < 0xFFFF; ++intento) {
        const QString ruta = carpeta + pre + QString::number(unico, 16).toUpper() + QStringLiteral(".TMP");
        const QByteArray local = QFile::encodeName(ruta);
        const int fd = ::open(local.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return ruta;
        }
        if (errno != EEXIST) return QString();
        unico = unico % 0xFFFF + 1;
    }
    return QString();
}

}  // namespace ZNG_FIC
