#include "jet/Database.h"

#include "jet/Dialect.h"
#include "platform/CausaAlmacenamiento.h"
#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>
#include <map>
#include <set>
#include <mutex>
#include <cctype>
#include <cmath>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace jet {

namespace {

QString sqliteText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The cause of a failure of the file under the database: full disk,
// read-only file or folder, another program's lock, damage, or another
// failure of the disk. False for a failure of the statement itself. When
// the system's error number does not tell (the engine may have tried
// something else since), the file's folder and the file are tried.
bool causaDe(int rc, int errnoSistema, const QString& ruta, platform::Causa& causa) {
    switch (rc & 0xff) {
    case SQLITE_FULL: causa = platform::Causa::DiscoLleno; return true;
    case SQLITE_READONLY: causa = platform::Causa::SoloLectura; return true;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: causa = platform::Causa::Bloqueado; return true;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: causa = platform::Causa::Danada; return true;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        causa = platform::causaDeEscritura(ruta, errnoSistema);
        return true;
    default: return false;
    }
}

void bindOne(sqlite3* db, sqlite3_stmt* st, int i, const vb::Variant& v) {
    {
        int rc = SQLITE_OK;
        switch (v.vt()) {
        case vb::vbEmpty:
        case vb::vbNull: rc = sqlite3_bind_null(st, i); break;
        case vb::vbInteger:
        case vb::vbLong: rc = sqlite3_bind_int64(st, i, v.toLong()); break;
        case vb::vbBoolean: rc = sqlite3_bind_int(st, i, v.asBoolean() ? 1 : 0); break;
        case vb::vbSingle:
        case vb::vbDouble: rc = sqlite3_bind_double(st, i, v.toDouble()); break;
        case vb::vbCurrency: {
            vb::Currency c = v.asCurrency();
            if (c.raw() % vb::Currency::Scale == 0) {
                rc = sqlite3_bind_int64(st, i, c.wholePart());
            } else {
                // Exact decimal text: a double keeps only 15 to 17 digits of
                // an amount. Columns of numeric affinity still read it as a
                // number; amount columns of text affinity keep every digit.
                QByteArray u = c.toString(u'.').toUtf8();
                rc = sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            break;
        }
        case vb::vbDate: {
            QByteArray u = v.asDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            rc = sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray u = v.toStr().toUtf8();
            rc = sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) throw vb::Error(vb::errDbGeneric, sqliteText(db));
    }
}

void bindAll(sqlite3* db, sqlite3_stmt* st, const Params& params) {
    int n = sqlite3_bind_parameter_count(st);
    // A place left without its value would silently read as Null.
    if (int(params.size()) < n)
        throw vb::Error(3061, QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(n - int(params.size())));
    for (int i = 1; i <= n; ++i) bindOne(db, st, i, params[size_t(i - 1)]);
}

void bindNamed(sqlite3* db, sqlite3_stmt* st, const NamedParams& params) {
    std::set<int> bound;
    for (const auto& [name, value] : params) {
        QString n = name.trimmed();
        if (n.startsWith(u'[') && n.endsWith(u']')) n = n.mid(1, n.size() - 2);
        int idx = 0;
        if (n.startsWith(u':') || n.startsWith(u'@') || n.startsWith(u'$')) {
            idx = sqlite3_bind_parameter_index(st, n.toUtf8().constData());
        } else {
            // Parameter names ignore letter case, as the legacy engine's did.
            for (int i = 1; i <= sqlite3_bind_parameter_count(st) && !idx; ++i) {
                const char* pn = sqlite3_bind_parameter_name(st, i);
                if (pn && QString::fromUtf8(pn + 1).compare(n, Qt::CaseInsensitive) == 0) idx = i;
            }
        }
        if (idx <= 0)
            throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
        bindOne(db, st, idx, value);
        bound.insert(idx);
    }
    // Every parameter needs its value, as the legacy engine required.
    int missing = sqlite3_bind_parameter_count(st) - int(bound.size());
    if (missing > 0)
        throw vb::Error(3061, QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(missing));
}

}  // namespace

QString realText(double value, QChar sep) {
    double r = std::round(value * 10000.0) / 10000.0;
    QString s = QString::number(r, 'f', 4);
    // keep at most 15 significant digits
    if (std::fabs(r) >= 1e11) s = QString::number(r, 'f', qMax(0, 15 - int(std::log10(std::fabs(r))) - 1));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == u"-0") s = QStringLiteral("0");
    if (sep != u'.') s.replace(u'.', sep);
    return s;
}

struct Database::StatementCache {
    static constexpr size_t kMax = 128;
    std::unordered_map<QString, sqlite3_stmt*> statements;
    // Queries: the texts whose preparation may be kept, and the prepared
    // statements no recordset is using now.
    std::unordered_set<QString> selectTexts;
    // A kept query with its result columns' names as its last recordset read
    // them, and the count of the statement's preparations made again by its
    // steps when they were read: while that count stays, the names do too
    // (only a new preparation, after a change of the schema, changes them).
    struct Consulta {
        sqlite3_stmt* st = nullptr;
        QStringList nombres;
        std::vector<int> primeras;  // Recordset::firstIndexOfName per column, when worked out
        int preparaciones = -1;  // -1: no names kept
    };
    // An entry whose preparation is lent to a recordset stays, with no
    // statement (st null), for that recordset to give it back without
    // looking the text up again; entries are only taken away all at once
    // (finalizeCached), which counts a new generation.
    std::unordered_map<QString, Consulta> selects;
    quint64 generacion = 0;
    // What takeSelect handed out last, for the recordset made from it, and
    // the entry it was lent from.
    Consulta entregada;
    Consulta* lugarEntregado = nullptr;
    // The read scope's two statements, prepared once.
    sqlite3_stmt* beginRead = nullptr;
    sqlite3_stmt* endRead = nullptr;
};

namespace {
// Runs a statement without values or rows, prepared on first use and kept.
bool runKept(sqlite3* db, sqlite3_stmt*& st, const char* sql) {
    if (!st && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        st = nullptr;
        return false;
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}
}  // namespace

void Database::finalizeCached() {
    if (!cache_) return;
    for (auto& [texto, st] : cache_->statements) sqlite3_finalize(st);
    cache_->statements.clear();
    for (auto& [texto, c] : cache_->selects) sqlite3_finalize(c.st);
    cache_->selects.clear();
    ++cache_->generacion;
    cache_->entregada = {};
    cache_->lugarEntregado = nullptr;
    sqlite3_finalize(cache_->beginRead);
    sqlite3_finalize(cache_->endRead);
    cache_->beginRead = cache_->endRead = nullptr;
    cache_->selectTexts.clear();
}

Database::~Database() {
    finalizeCached();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    unlockFile();
}

// Shared and exclusive use of a file. flock() keeps other processes out; one
// lock descriptor per file is shared by every open of this process, so that
// closing it never drops the engine's own locks on a file still in use here
// (POSIX locks belong to the process and go with any close of the file).
// Opens inside this process are arbitrated by the counts.
namespace {
struct FileLock {
    int fd = -1;
    int holders = 0;
    int exclusive = 0;
};
// Never destroyed: databases held by other static objects may still close
// after this translation unit's statics are gone.
std::map<std::pair<dev_t, ino_t>, FileLock>& fileLocks() {
    static auto* m = new std::map<std::pair<dev_t, ino_t>, FileLock>;
    return *m;
}
std::mutex& fileLocksMutex() {
    static auto* m = new std::mutex;
    return *m;
}
// Sets the process's flock on the file to the mode its holders need. A
// conversion that fails leaves the former mode in place.
bool applyFlock(FileLock& l, bool wantExclusive) {
    if (::flock(l.fd, (wantExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    // The conversion may have dropped the former lock: take it back.
    if (l.holders > 0) ::flock(l.fd, (l.exclusive > 0 ? LOCK_EX : LOCK_SH) | LOCK_NB);
    return false;
}
}  // namespace

void Database::lockFile(bool exclusive) {
    std::lock_guard<std::mutex> g(fileLocksMutex());
    struct stat st {};
    if (::stat(path_.toLocal8Bit().constData(), &st) != 0)
        throw vb::Error(3024, QStringLiteral("No se encontró el archivo '%1'.").arg(path_));
    auto key = std::make_pair(st.st_dev, st.st_ino);
    FileLock& l = fileLocks()[key];
    if (l.fd < 0) {
        l.fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        if (l.fd < 0) {
            fileLocks().erase(key);
            throw vb::Error(3024, QStringLiteral("No se encontró el archivo '%1'.").arg(path_));
        }
    }
    bool refused = (exclusive && l.holders > 0) || (!exclusive && l.exclusive > 0);
    if (!refused && l.holders == 0) refused = !applyFlock(l, exclusive);
    else if (!refused && exclusive) refused = !applyFlock(l, true);
    if (refused) {
        if (l.holders == 0) {
            ::close(l.fd);
            fileLocks().erase(key);
        }
        throw vb::Error(vb::errDbLocked);
    }
    ++l.holders;
    if (exclusive) ++l.exclusive;
    lockKey_ = key;
    locked_ = true;
}

void Database::unlockFile() {
    if (!locked_) return;
    std::lock_guard<std::mutex> g(fileLocksMutex());
    auto it = fileLocks().find(lockKey_);
    locked_ = false;
    if (it == fileLocks().end()) return;
    FileLock& l = it->second;
    --l.holders;
    if (exclusive_) --l.exclusive;
    if (l.holders <= 0) {
        ::close(l.fd);  // also releases the flock
        fileLocks().erase(it);
    } else if (exclusive_ && l.exclusive == 0) {
        ::flock(l.fd, LOCK_SH | LOCK_NB);
    }
}

namespace {

// Reads the schema through the connection: the first read plays back a
// journal left by a write cut short, where the connection may write.
int leerEsquema(sqlite3* db, QString* mensaje = nullptr) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, &err);
    if (mensaje) *mensaje = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    return rc;
}

// A read-only connection refused the file for a journal it may not play back.
bool diarioPendiente(sqlite3* db, int rc) {
    return (rc & 0xff) == SQLITE_READONLY && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK;
}

}  // namespace

Database::Recuperacion Database::recuperarEscrituraInterrumpida(const QString& path) {
    if (!QFileInfo(path).isFile()) return Recuperacion::Ninguna;
    const QByteArray ruta = path.toUtf8();
    // A read-only look first: it answers whether a journal waits, and
    // changes nothing when none does.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const bool pendiente = rc == SQLITE_OK && diarioPendiente(db, leerEsquema(db));
    sqlite3_close_v2(db);
    if (!pendiente) return Recuperacion::Ninguna;
    db = nullptr;
    rc = sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        rc = leerEsquema(db);
    }
    sqlite3_close_v2(db);
    return rc == SQLITE_OK ? Recuperacion::Deshecha : Recuperacion::Imposible;
}

std::shared_ptr<Database> Database::open(const QString& path, bool exclusive, bool readOnly) {
    if (!QFileInfo(path).isFile())
        throw vb::Error(3024, QStringLiteral("No se encontró el archivo '%1'.").arg(path));
    std::shared_ptr<Database> d(new Database);
    d->path_ = path;
    d->exclusive_ = exclusive;
    d->readOnly_ = readOnly;
    d->lockFile(exclusive);
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    platform::Causa causa = platform::Causa::Otra;
    if (rc != SQLITE_OK) {
        if (d->db_ && causaDe(rc, sqlite3_system_errno(d->db_), path, causa))
            throw vb::Error(platform::lngNumeroError(causa), platform::strCausa(causa, path));
        QString msg = d->db_ ? sqliteText(d->db_) : QStringLiteral("sqlite3_open_v2");
        throw vb::Error(vb::errDbGeneric, QStringLiteral("No se puede abrir la base de datos '%1': %2").arg(path, msg));
    }
    // Reject files that are no database at once rather than at the first read.
    QString msg;
    rc = leerEsquema(d->db_, &msg);
    // A journal left by a write cut short is played back first, where the
    // file and its folder may be written; otherwise the user is told that.
    if (diarioPendiente(d->db_, rc)) {
        if (recuperarEscrituraInterrumpida(path) != Recuperacion::Deshecha)
            throw vb::Error(platform::lngNumeroError(platform::Causa::EscrituraInterrumpida),
                            platform::strCausa(platform::Causa::EscrituraInterrumpida, path));
        rc = leerEsquema(d->db_, &msg);
    }
    if (rc != SQLITE_OK) {
        const int codigo = rc & 0xff;
        if (codigo == SQLITE_NOTADB || codigo == SQLITE_CORRUPT)
            throw vb::Error(3343, platform::strCausa(platform::Causa::Danada, path));
        if (causaDe(rc, sqlite3_system_errno(d->db_), path, causa))
            throw vb::Error(platform::lngNumeroError(causa), platform::strCausa(causa, path));
        throw vb::Error(3343, QStringLiteral("Formato de base de datos no reconocido '%1'. %2").arg(path, msg));
    }
    d->registerFunctions();
    return d;
}

std::shared_ptr<Database> Database::create(const QString& path) {
    std::shared_ptr<Database> d(new Database);
    d->path_ = path;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) throw vb::Error(vb::errDbGeneric, sqliteText(d->db_));
    d->lockFile(false);
    d->registerFunctions();
    return d;
}

void Database::registerFunctions() {
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    if (!readOnly_) sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    registerDialectFunctions(db_);
}

void Database::setExclusive(bool exclusive) {
    if (exclusive == exclusive_) return;
    std::lock_guard<std::mutex> g(fileLocksMutex());
    auto it = fileLocks().find(lockKey_);
    if (!locked_ || it == fileLocks().end()) throw vb::Error(vb::errDbLocked);
    FileLock& l = it->second;
    if (exclusive) {
        if (l.holders > 1 || !applyFlock(l, true)) throw vb::Error(vb::errDbLocked);
        ++l.exclusive;
    } else {
        --l.exclusive;
        ::flock(l.fd, LOCK_SH | LOCK_NB);
    }
    exclusive_ = exclusive;
}

void Database::close() {
    finalizeCached();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    txDepth_ = 0;
    reading_ = false;
    unlockFile();
}

void Database::checkOpen() const {
    if (!db_) throw vb::Error(3420, QStringLiteral("Objeto no válido o no establecido."));
}

void Database::raise(int rc, const QString& sql) const {
    int ext = sqlite3_extended_errcode(db_);
    QString msg = sqliteText(db_);
    if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE) throw vb::Error(vb::errDbDuplicateKey);
    if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) throw vb::Error(vb::errDbForeignKey);
    platform::Causa causa = platform::Causa::Otra;
    if (causaDe(rc, sqlite3_system_errno(db_), path_, causa))
        throw vb::Error(platform::lngNumeroError(causa), platform::strCausa(causa, path_));
    Q_UNUSED(sql);
    throw vb::Error(vb::errDbGeneric, msg);
}

namespace {
struct Prepared {
    sqlite3_stmt* st = nullptr;
    ~Prepared() { if (st) sqlite3_finalize(st); }
};

// Attaches the outside files a statement names; detached again on scope exit.
struct Attachments {
    sqlite3* db;
    int count = 0;
    Attachments(sqlite3* d, const QStringList& files) : db(d) {
        for (const QString& f : files) {
            QString sql = QStringLiteral("ATTACH DATABASE ? AS ext%1").arg(count + 1);
            sqlite3_stmt* st = nullptr;
            QByteArray u = sql.toUtf8();
            if (sqlite3_prepare_v2(db, u.constData(), -1, &st, nullptr) != SQLITE_OK)
                throw vb::Error(vb::errDbGeneric, sqliteText(db));
            QByteArray fu = f.toUtf8();
            sqlite3_bind_text(st, 1, fu.constData(), -1, SQLITE_TRANSIENT);
            int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) throw vb::Error(3044, QStringLiteral("'%1' no es una ruta válida.").arg(f));
            ++count;
        }
    }
    ~Attachments() {
        for (int i = count; i >= 1; --i) {
            QByteArray u = QStringLiteral("DETACH DATABASE ext%1").arg(i).toUtf8();
            sqlite3_exec(db, u.constData(), nullptr, nullptr, nullptr);
        }
    }
};
}  // namespace

int Database::execute(const QString& sql, const Params& params) {
    checkOpen();
    if (reading_) endRead();  // a change is never held back by a read
    if (cache_) {
        auto it = cache_->statements.find(sql);
        if (it != cache_->statements.end()) {
            sqlite3_stmt* st = it->second;
            int rc = SQLITE_OK;
            try {
                bindAll(db_, st, params);
                rc = sqlite3_step(st);
                while (rc == SQLITE_ROW) rc = sqlite3_step(st);
            } catch (...) {
                sqlite3_reset(st);
                throw;
            }
            sqlite3_reset(st);
            if (rc == SQLITE_DONE) return sqlite3_changes(db_);
            // A failed run changed nothing: the statement is prepared afresh
            // below, so that the failure is told as it always is.
            sqlite3_finalize(st);
            cache_->statements.erase(it);
        }
    }
    Translation t = translate(sql);
    // What the schema decides (the files to attach, an append's columns, the
    // order of a DISTINCT) is worked out on every run.
    const bool guardable = t.attachFiles.isEmpty() && t.appendTarget.isEmpty() && !t.orderDistinct;
    Attachments att(db_, t.attachFiles);
    complete(t, db_);
    QByteArray u = t.sql.toUtf8();
    Prepared p;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &p.st, &tail);
    if (rc != SQLITE_OK) raise(rc, sql);
    if (!p.st) return 0;
    // One statement only: what follows it is refused, never run.
    for (const char* c = tail; c && *c; ++c)
        if (!std::isspace(static_cast<unsigned char>(*c)) && *c != ';')
            throw vb::Error(vb::errDbGeneric, QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL."));
    bindAll(db_, p.st, params);
    rc = sqlite3_step(p.st);
    while (rc == SQLITE_ROW) rc = sqlite3_step(p.st);
    if (rc != SQLITE_DONE) raise(rc, sql);
    const int cambios = sqlite3_changes(db_);
    if (guardable) {
        if (!cache_) cache_ = std::make_unique<StatementCache>();
        if (cache_->statements.size() >= StatementCache::kMax) finalizeCached();
        sqlite3_reset(p.st);
        cache_->statements.emplace(sql, p.st);
        p.st = nullptr;
    }
    return cambios;
}

void Database::executeScript(const QString& sql) {
    checkOpen();
    if (reading_) endRead();
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw vb::Error(vb::errDbGeneric, msg);
    }
}

namespace {
sqlite3_stmt* prepareSelect(sqlite3* db, const QString& sql, Translation& t, bool* guardable = nullptr) {
    t = translate(sql);
    if (!t.attachFiles.isEmpty())
        throw vb::Error(vb::errDbGeneric, QStringLiteral("Consulta sobre otra base de datos no admitida: %1").arg(sql));
    // The order of a DISTINCT is worked out from the schema of the moment.
    if (guardable) *guardable = !t.orderDistinct && t.appendTarget.isEmpty();
    complete(t, db);
    sqlite3_stmt* st = nullptr;
    QByteArray u = t.sql.toUtf8();
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        if (st) sqlite3_finalize(st);
        return nullptr;
    }
    for (const char* c = tail; c && *c; ++c)
        if (!std::isspace(static_cast<unsigned char>(*c)) && *c != ';') {
            sqlite3_finalize(st);
            throw vb::Error(vb::errDbGeneric, QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL."));
        }
    if (!st) throw vb::Error(vb::errDbGeneric, QStringLiteral("Instrucción SQL no válida."));
    return st;
}
}  // namespace

sqlite3_stmt* Database::takeSelect(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (cache_) {
        // A kept preparation serves one recordset at a time: its entry is
        // left without one until it comes back.
        cache_->entregada = {};
        cache_->lugarEntregado = nullptr;
        auto it = cache_->selects.find(sql);
        if (it != cache_->selects.end() && it->second.st) {
            st = it->second.st;
            cache_->entregada = std::move(it->second);
            it->second = {};
            cache_->lugarEntregado = &it->second;
        }
    }
    if (st) return st;
    Translation t;
    bool guardable = false;
    st = prepareSelect(db_, sql, t, &guardable);
    if (!st) raise(sqlite3_errcode(db_), sql);
    if (guardable) {
        if (!cache_) cache_ = std::make_unique<StatementCache>();
        if (cache_->selectTexts.size() >= StatementCache::kMax) cache_->selectTexts.clear();
        cache_->selectTexts.insert(sql);
    }
    return st;
}

Recordset Database::openRecordset(const QString& sql, const Params& params) {
    checkOpen();
    sqlite3_stmt* st = takeSelect(sql);
    try {
        bindAll(db_, st, params);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    return Recordset(shared_from_this(), st, sql);
}

Recordset Database::openRecordset(const QString& sql, const NamedParams& params) {
    checkOpen();
    sqlite3_stmt* st = takeSelect(sql);
    try {
        bindNamed(db_, st, params);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    return Recordset(shared_from_this(), st, sql);
}

QStringList Database::tableNames() const {
    QStringList out;
    auto rs = const_cast<Database*>(this)->openRecordset(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                       "AND name <> 'JET_QUERYDEFS' ORDER BY name"));
    for (; !rs.eof(); rs.moveNext()) out << rs.text(0);
    return out;
}

QStringList Database::viewNames() const {
    QStringList out;
    auto rs = const_cast<Database*>(this)->openRecordset(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type='view' ORDER BY name"));
    for (; !rs.eof(); rs.moveNext()) out << rs.text(0);
    return out;
}

QStringList Database::namedStatementNames() const {
    QStringList out;
    if (!hasTable(QStringLiteral("JET_QUERYDEFS"))) return out;
    auto rs = const_cast<Database*>(this)->openRecordset(QStringLiteral("SELECT NAME FROM JET_QUERYDEFS ORDER BY NAME"));
    for (; !rs.eof(); rs.moveNext()) out << rs.text(0);
    return out;
}

QStringList Database::fieldNames(const QString& name) const {
    checkOpen();
    QStringList out;
    QString bare = name;
    if (bare.startsWith(u'[') && bare.endsWith(u']')) bare = bare.mid(1, bare.size() - 2);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info(?)", -1, &st, nullptr) != SQLITE_OK)
        return out;
    QByteArray u = bare.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

bool Database::hasTable(const QString& name) const {
    checkOpen();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT 1 FROM sqlite_schema WHERE type IN ('table','view') AND name = ? COLLATE NOCASE",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    QByteArray u = name.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

QStringList Database::columnNames(const QString& sql) {
    checkOpen();
    Translation t;
    sqlite3_stmt* st = prepareSelect(db_, sql, t);
    if (!st) raise(sqlite3_errcode(db_), sql);
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(st); ++i) names << QString::fromUtf8(sqlite3_column_name(st, i));
    sqlite3_finalize(st);
    return names;
}

QString Database::namedStatement(const QString& name) const {
    if (!hasTable(QStringLiteral("JET_QUERYDEFS"))) return QString();
    auto rs = const_cast<Database*>(this)->openRecordset(
        QStringLiteral("SELECT SQL FROM JET_QUERYDEFS WHERE NAME = ? COLLATE NOCASE"), Params{vb::Variant(name)});
    return rs.eof() ? QString() : rs.text(0);
}

bool Database::beginRead() {
    if (!db_ || reading_ || txDepth_ > 0 || !sqlite3_get_autocommit(db_)) return false;
    if (!cache_) cache_ = std::make_unique<StatementCache>();
    if (!runKept(db_, cache_->beginRead, "BEGIN DEFERRED")) return false;
    reading_ = true;
    return true;
}

void Database::endRead() {
    if (!reading_) return;
    reading_ = false;
    // Nothing was written under it: letting the lock go cannot lose anything.
    if (db_ && !sqlite3_get_autocommit(db_) && !(cache_ && runKept(db_, cache_->endRead, "COMMIT")))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::begin() {
    checkOpen();
    if (reading_) endRead();
    if (txDepth_++ == 0) {
        txFailed_ = false;
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            --txDepth_;
            raise(sqlite3_errcode(db_), QStringLiteral("BEGIN"));
        }
    }
}

void Database::commit() {
    if (txDepth_ == 0) return;
    if (--txDepth_ > 0) return;
    if (txFailed_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw vb::Error(vb::errDbGeneric, QStringLiteral("La transacción se ha deshecho."));
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        int rc = sqlite3_errcode(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        raise(rc, QStringLiteral("COMMIT"));
    }
}

void Database::rollback() {
    if (txDepth_ == 0) return;
    if (--txDepth_ > 0) {
        txFailed_ = true;  // the outer commit undoes everything
        return;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(std::shared_ptr<Database> db, sqlite3_stmt* st, QString sql)
    : db_(std::move(db)), st_(st), sql_(std::move(sql)) {
    eof_ = false;
    try {
        moveNext();
    } catch (...) {
        // A statement that fails on its first row is released here: no
        // Recordset exists to release it later.
        sqlite3_finalize(st_);
        st_ = nullptr;
        eof_ = true;
        throw;
    }
    // The columns are read once the statement has run: a kept preparation is
    // made again by its first step when the schema changed meanwhile. The
    // names kept with it serve while it was not made again since.
    const int preparaciones = sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (Database::StatementCache* c = db_->cache_.get(); c && c->entregada.st == st_) {
        Database::StatementCache::Consulta entregada = std::move(c->entregada);
        c->entregada = {};
        lugar_ = c->lugarEntregado;
        generacion_ = c->generacion;
        c->lugarEntregado = nullptr;
        if (entregada.preparaciones == preparaciones) {
            names_ = std::move(entregada.nombres);
            firsts_ = std::move(entregada.primeras);
            return;
        }
    }
    int n = sqlite3_column_count(st_);
    QStringList bare;
    for (int i = 0; i < n; ++i) bare << QString::fromUtf8(sqlite3_column_name(st_, i));
    for (int i = 0; i < n; ++i) {
        QString name = bare[i];
        if (bare.count(name) > 1) {
            if (const char* t = sqlite3_column_table_name(st_, i))
                name = QString::fromUtf8(t) + u'.' + name;
        }
        names_ << name;
    }
}

Recordset::Recordset(Recordset&& o) noexcept
    : db_(std::move(o.db_)), st_(o.st_), sql_(std::move(o.sql_)), names_(std::move(o.names_)),
      firsts_(std::move(o.firsts_)), eof_(o.eof_),
      lugar_(o.lugar_), generacion_(o.generacion_) {
    o.st_ = nullptr;
    o.eof_ = true;
    o.lugar_ = nullptr;
}

Recordset& Recordset::operator=(Recordset&& o) noexcept {
    if (this != &o) {
        close();
        db_ = std::move(o.db_);
        st_ = o.st_;
        sql_ = std::move(o.sql_);
        names_ = std::move(o.names_);
        firsts_ = std::move(o.firsts_);
        eof_ = o.eof_;
        lugar_ = o.lugar_;
        generacion_ = o.generacion_;
        o.st_ = nullptr;
        o.eof_ = true;
        o.lugar_ = nullptr;
    }
    return *this;
}

Recordset::~Recordset() { close(); }

void Recordset::close() {
    if (st_) {
        // A query whose preparation may be kept goes back to its connection,
        // reset, unless the connection is closed or holds one already: to the
        // entry it was lent from while that is still there and empty, else
        // to a new entry of its text.
        Database* d = db_.get();
        Database::StatementCache::Consulta* kept = nullptr;
        if (d && d->db_ && d->cache_) {
            Database::StatementCache& c = *d->cache_;
            auto* lugar = static_cast<Database::StatementCache::Consulta*>(lugar_);
            if (lugar && generacion_ == c.generacion && !lugar->st) {
                kept = lugar;
            } else if (c.selects.size() < Database::StatementCache::kMax && c.selectTexts.count(sql_)) {
                auto [it, nueva] = c.selects.try_emplace(sql_);
                if (nueva || !it->second.st) kept = &it->second;
            }
        }
        if (kept) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
            kept->st = st_;
            kept->nombres = names_;
            kept->primeras = std::move(firsts_);
            kept->preparaciones = sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_REPREPARE, 0);
        } else {
            sqlite3_finalize(st_);
        }
    }
    st_ = nullptr;
    eof_ = true;
    lugar_ = nullptr;
}

void Recordset::moveNext() {
    if (!st_ || eof_) {
        if (st_ == nullptr) throw vb::Error(3021, QStringLiteral("No hay registro activo."));
        return;
    }
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return;
    eof_ = true;
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st_);
        db_->raise(rc, sql_);
    }
}

int Recordset::fieldCount() const { return int(names_.size()); }
QString Recordset::fieldName(int i) const { return names_.value(i); }

int Recordset::fieldIndex(const QString& name) const {
    // Names equal but for letter case are as long (case is folded one
    // character for one): only those of the same length are compared.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].size() == name.size() && names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    // a bare name also finds a "TABLE.COLUMN"
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].section(u'.', -1).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::firstIndexOfName(int i) const {
    if (i < 0 || i >= names_.size()) return fieldIndex(fieldName(i));
    if (firsts_.size() != size_t(names_.size())) {
        firsts_.resize(size_t(names_.size()));
        for (int k = 0; k < names_.size(); ++k) firsts_[size_t(k)] = fieldIndex(names_[k]);
    }
    return firsts_[size_t(i)];
}

bool Recordset::isNull(int i) const {
    if (eof_) throw vb::Error(3021, QStringLiteral("No hay registro activo."));
    return sqlite3_column_type(st_, i) == SQLITE_NULL;
}

bool Recordset::isReal(int i) const {
    return !eof_ && st_ && i >= 0 && i < fieldCount() && sqlite3_column_type(st_, i) == SQLITE_FLOAT;
}

vb::Variant Recordset::value(int i) const {
    if (eof_) throw vb::Error(3021, QStringLiteral("No hay registro activo."));
    if (i < 0 || i >= fieldCount()) throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_NULL: return vb::Variant::null();
    case SQLITE_INTEGER: {
        qint64 v = sqlite3_column_int64(st_, i);
        if (v >= INT32_MIN && v <= INT32_MAX) return vb::Variant(qint32(v));
        return vb::Variant(double(v));
    }
    case SQLITE_FLOAT: return vb::Variant(sqlite3_column_double(st_, i));
    default:
        return vb::Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                             sqlite3_column_bytes(st_, i)));
    }
}

vb::Variant Recordset::value(const QString& name) const {
    int i = fieldIndex(name);
    if (i < 0) throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
    return value(i);
}

namespace {
// A column's value as text; the separator is asked of sep() for a real number.
template <class Separador>
QString textoColumna(sqlite3_stmt* st, int i, Separador&& sep) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return realText(sqlite3_column_double(st, i), sep());
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    }
}
}  // namespace

QString Recordset::text(int i, QChar sep) const {
    if (eof_) throw vb::Error(3021, QStringLiteral("No hay registro activo."));
    if (i < 0 || i >= fieldCount()) throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
    return textoColumna(st_, i, [sep] { return sep; });
}

QString Recordset::text(int i, QChar (*realSeparator)()) const {
    if (eof_) throw vb::Error(3021, QStringLiteral("No hay registro activo."));
    if (i < 0 || i >= fieldCount()) throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
    return textoColumna(st_, i, realSeparator);
}

QString Recordset::text(const QString& name, QChar sep) const {
    int i = fieldIndex(name);
    if (i < 0) throw vb::Error(3265, QStringLiteral("Elemento no encontrado en esta colección."));
    return text(i, sep);
}

std::vector<QStringList> Recordset::allTexts(QChar sep) {
    std::vector<QStringList> rows;
    for (; !eof(); moveNext()) {
        QStringList r;
        for (int i = 0; i < fieldCount(); ++i) r << text(i, sep);
        rows.push_back(r);
    }
    return rows;
}

}  // namespace jet
