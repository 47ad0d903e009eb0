#pragma once
// A full disk under the database engine, for the tests of a save that fails
// when its pages reach the disk (at the commit): the engine's default file
// system wrapped so that, while the disk is "full", every write into a file
// whose name holds the given text (a database and its journal) fails as on
// a full disk (SQLITE_FULL). Install it before the databases are opened:
// a connection keeps the file system it was opened with.
#include <sqlite3.h>

#include <QByteArray>
#include <cstring>

namespace testsupport {

class DiscoLlenoSQLite {
public:
    // Registers the wrapper as the default file system, once; the files
    // whose name holds `nombre` are the ones that fill up.
    static void instalar(const QByteArray& nombre) {
        Estado& e = estado();
        e.vigilado = nombre;
        if (e.sistema) return;
        e.sistema = sqlite3_vfs_find(nullptr);
        e.envoltorio = *e.sistema;
        e.envoltorio.zName = "tdq_disco_lleno";
        e.envoltorio.xOpen = abrir;
        sqlite3_vfs_register(&e.envoltorio, 1);
    }
    // From now on, writes into those files fail; vaciar() lets them succeed again.
    static void llenar() { estado().lleno = true; }
    static void vaciar() { estado().lleno = false; }

private:
    struct Estado {
        sqlite3_vfs* sistema = nullptr;
        sqlite3_vfs envoltorio{};
        const sqlite3_io_methods* metodosSistema = nullptr;
        sqlite3_io_methods metodos{};
        QByteArray vigilado;
        bool lleno = false;
    };
    static Estado& estado() {
        static Estado e;
        return e;
    }
    // A watched file keeps the system's methods but for the write.
    static int escribirVigilado(sqlite3_file* f, const void* datos, int n, sqlite3_int64 posicion) {
        if (estado().lleno) return SQLITE_FULL;
        return estado().metodosSistema->xWrite(f, datos, n, posicion);
    }
    static int abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int banderas, int* salida) {
        Estado& e = estado();
        const int rc = e.sistema->xOpen(e.sistema, nombre, f, banderas, salida);
        if (rc != SQLITE_OK || !f->pMethods || !nombre) return rc;
        if (!e.metodosSistema) {
            e.metodosSistema = f->pMethods;
            e.metodos = *f->pMethods;
            e.metodos.xWrite = escribirVigilado;
        }
        if (f->pMethods == e.metodosSistema && !e.vigilado.isEmpty() &&
            std::strstr(nombre, e.vigilado.constData()))
            f->pMethods = &e.metodos;
        return rc;
    }
};

}  // namespace testsupport
