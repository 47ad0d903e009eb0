#include "install/LectorJet.h"

#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "vb/Currency.h"
#include "vb/Error.h"

#include <QDateTime>
#include <mdbtools.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace install {

namespace {

MdbHandle* H(void* p) { return static_cast<MdbHandle*>(p); }

// Longest value read from one column: Jet memo fields hold up to 64K
// characters (UTF-8 can triple that); longer values are cut by the library.
constexpr size_t kTamañoValor = 3 * 65536 + 1;

MdbCatalogEntry* entrada(MdbHandle* mdb, const QString& tabla) {
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type != MDB_TABLE || mdb_is_system_table(e)) continue;
        if (QString::fromUtf8(e->object_name).compare(tabla, Qt::CaseInsensitive) == 0) return e;
    }
    return nullptr;
}

// A file that the library cannot read as a Jet database, or a table of it
// that it cannot read: a damaged database.
vb::Error errDanada(const QString& ruta) {
    return vb::Error(platform::lngNumeroError(platform::Causa::Danada),
                     platform::strCausa(platform::Causa::Danada, ruta));
}

struct Tabla {
    MdbTableDef* def = nullptr;
    ~Tabla() {
        if (def) mdb_free_tabledef(def);
    }
};

// A Jet date: days since 30 December 1899, the fraction the time of day
// (for days before that date the fraction still counts forwards). Jet keeps
// years 100 to 9999; anything else is a corrupt value, of a damaged file.
vb::Variant fechaJet(double valor, const QString& ruta) {
    if (!std::isfinite(valor) || valor < -657434.0 || valor >= 2958466.0) throw errDanada(ruta);
    const double dias = std::trunc(valor);
    const double fraccion = std::fabs(valor - dias);
    const qint64 segundos = qint64(std::llround(fraccion * 86400.0));
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return vb::Variant(base.addDays(qint64(dias)).addSecs(segundos));
}

vb::Variant valor(const MdbColumn* col, const char* texto, int longitud) {
    if (longitud <= 0 && col->col_type != MDB_TEXT && col->col_type != MDB_MEMO) return vb::Variant::null();
    const QString s = QString::fromUtf8(texto, longitud);
    switch (col->col_type) {
    case MDB_BOOL:
        return vb::Variant(s != QStringLiteral("0"));
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return vb::Variant(qint32(s.toLong()));
    case MDB_MONEY:
        return vb::Variant(vb::Currency::parse(s));
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return vb::Variant(s.toDouble());
    case MDB_DATETIME:
        // Read from the stored number (below): the library's text loses years before 1900.
        return vb::Variant::null();
    case MDB_TEXT:
    case MDB_MEMO:
        // A text column with no value is Null; the library gives it length 0.
        return longitud <= 0 ? vb::Variant::null() : vb::Variant(s);
    default:
        return vb::Variant(s);
    }
}

}  // namespace

LectorJet::LectorJet(const QString& p_strRuta) : ruta_(p_strRuta) {
    const QByteArray ruta = platform::nativePath(p_strRuta).toLocal8Bit();
    MdbHandle* mdb = mdb_open(ruta.constData(), MDB_NOFLAGS);
    if (!mdb) throw errDanada(p_strRuta);
    mdb_ = mdb;
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_bind_size(mdb, kTamañoValor);
    if (!mdb_read_catalog(mdb, MDB_ANY)) {
        mdb_close(mdb);
        mdb_ = nullptr;
        throw errDanada(p_strRuta);
    }
}

LectorJet::~LectorJet() {
    if (mdb_) mdb_close(H(mdb_));
}

QStringList LectorJet::tablas() const {
    QStringList r;
    MdbHandle* mdb = H(mdb_);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && !mdb_is_system_table(e)) r << QString::fromUtf8(e->object_name);
    }
    return r;
}

QStringList LectorJet::columnas(const QString& p_strTabla) const {
    MdbCatalogEntry* e = entrada(H(mdb_), p_strTabla);
    if (!e) return {};
    Tabla t{mdb_read_table(e)};
    if (!t.def || !mdb_read_columns(t.def)) throw errDanada(ruta_);
    QStringList r;
    for (unsigned i = 0; i < t.def->num_cols; ++i)
        r << QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i))->name);
    return r;
}

void LectorJet::recorrer(const QString& p_strTabla,
                         const std::function<bool(const std::vector<vb::Variant>&)>& p_Fila) const {
    MdbCatalogEntry* e = entrada(H(mdb_), p_strTabla);
    if (!e) throw errTablaInexistente(ruta_, p_strTabla);
    Tabla t{mdb_read_table(e)};
    if (!t.def || !mdb_read_columns(t.def)) throw errDanada(ruta_);
    const unsigned n = t.def->num_cols;
    std::vector<std::unique_ptr<char[]>> buffers(n);
    std::vector<int> longitudes(n, 0);
    for (unsigned i = 0; i < n; ++i) {
        buffers[i] = std::make_unique<char[]>(kTamañoValor);
        mdb_bind_column(t.def, int(i) + 1, buffers[i].get(), &longitudes[i]);
    }
    mdb_rewind_table(t.def);
    std::vector<vb::Variant> fila(n);
    while (mdb_fetch_row(t.def)) {
        for (unsigned i = 0; i < n; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i));
            const int longitud = std::min<int>(longitudes[i], int(kTamañoValor) - 1);
            if (col->col_type == MDB_DATETIME && longitud > 0 && col->cur_value_len == 8 &&
                col->cur_value_start >= 0 && col->cur_value_start + 8 <= int(sizeof(H(mdb_)->pg_buf))) {
                double d = 0;
                std::memcpy(&d, H(mdb_)->pg_buf + col->cur_value_start, sizeof d);
                fila[i] = fechaJet(d, ruta_);
            } else {
                fila[i] = valor(col, buffers[i].get(), longitud);
            }
        }
        if (!p_Fila(fila)) break;
    }
}

}  // namespace install
