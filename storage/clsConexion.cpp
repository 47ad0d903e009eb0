/*
 * Loads a named connection from mapping rows into table objects and hands the work on statements
 * and records to those tables. booCargarConexion cuts the rows into runs of one table name with
 * strSepararGrupo and keeps one clsConexionTabla per run in colTablas_, which the other methods
 * then use. Statements are made table by table in that order, while a query or the reading of a
 * record wants exactly one table. In the methods that answer a bool, an error raised inside a Trap
 * step comes back as False.
 */
#include "clsConexion.h"

#include "vb/Trap.h"

namespace storage {

namespace {

clsConexionTablaRef tabla(const vb::Variant& v) {
    auto t = v.asObjectOf<clsConexionTabla>();
    if (!t) throw vb::Error(vb::errObjectRequired);
    return t;
}

const QString kDesarrollo = QStringLiteral("Desarrollo");

}  // namespace

QString strSepararGrupo(vb::Collection& p_Filas, vb::Collection& p_Grupo) {
    // There must be at least one row here, since row 1 is read before the count is tested;
    // booCargarConexion calls only while rows remain.
    const QString nombre = p_Filas.Sub(1)->Text(1).trimmed().toUpper();
    while (p_Filas.Count() > 0) {
        const vb::CollectionRef fila = p_Filas.Sub(1);
        // Only the leading run is taken, so the rows have to come sorted by name: A, a, B, A gives
        // a group of two and leaves B, A.
        if (!fila || fila->Text(1).trimmed().toUpper() != nombre) break;
        p_Filas.Remove(1);
        // With the name gone the positions move down by one, so a row of table, column, key mark,
        // object, property and type then starts at the column, where booCargarPropiedades reads
        // position 1.
        fila->Remove(1);
        p_Grupo.Add(vb::Variant(fila));
    }
    return nombre;
}

clsConexion::clsConexion() : colTablas_(vb::Collection::create()) {}

QString clsConexion::strNombreCampoBas(const QString& p_strObjeto, const QString& p_strPropiedad) const {
    if (colTablas_->Count() == 0) return QString();
    auto t = colTablas_->Item(1).asObjectOf<clsConexionTabla>();
    return t ? t->strNombreCampoBas(p_strObjeto, p_strPropiedad) : QString();
}

bool clsConexion::booCargarConexion(const QString& p_strNombre, vb::Collection& p_Filas) {
    vb::Trap t(QStringLiteral("Carga de Conexion"));
    // A fresh collection, so a reload does not mix old tables with new ones; after a failure the
    // tables loaded before it stay here.
    colTablas_ = vb::Collection::create();
    strNombre_ = p_strNombre;
    while (p_Filas.Count() > 0) {
        bool ok = false;
        t.step([&] {
            vb::Collection grupo;
            const QString nombreTabla = strSepararGrupo(p_Filas, grupo);
            auto nueva = std::make_shared<clsConexionTabla>();
            if (nueva->booCargarTabla(strNombre_, nombreTabla, grupo)) {
                colTablas_->Add(vb::Variant(vb::ObjectRef(nueva)), nombreTabla);
                ok = true;
            }
        });
        // A table that was refused or raised stops the load, and the rows after its group stay in
        // p_Filas.
        if (!ok) return false;
    }
    return true;
}

bool clsConexion::booGenerarSQL(const vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                                vb::Collection& p_SQL, int p_intClase, std::vector<SentenciaSQL>* p_Sentencias,
                                ValoresConexion* p_Valores, bool p_booTextos) const {
    vb::Trap t(QStringLiteral("Generar SQL"));
    bool ok = true;
    t.step([&] {
        clsConexionTabla::Clase clase = clsConexionTabla::Clase::Insert;
        bool conocida = true;
        switch (p_intClase) {
        case INSERT: clase = clsConexionTabla::Clase::Insert; break;
        case UPDATE: clase = clsConexionTabla::Clase::Update; break;
        case DELETE: clase = clsConexionTabla::Clase::Delete; break;
        case SELECT: clase = clsConexionTabla::Clase::Select; break;
        default: conocida = false;
        }
        if (p_Valores && p_Valores->size() != colTablas_->entries().size()) {
            // One slot per table, matched by position through k. Emptying first drops values left
            // from a connection with another number of tables.
            p_Valores->clear();
            p_Valores->resize(colTablas_->entries().size());
        }
        size_t k = 0;
        for (const auto& e : colTablas_->entries()) {
            const clsConexionTablaRef tb = tabla(e.value);
            if (!conocida) throw vb::Error(vb::errInvalidCall);
            QString texto;
            SentenciaSQL s;
            if (!tb->booGenerar(clase, p_Datos, p_GestorObjetos, texto, &s, p_Valores ? &(*p_Valores)[k] : nullptr,
                                p_booTextos)) {
                // The table's own Trap has dealt with its error, so only the stop is noted;
                // statements of earlier tables stay in p_SQL and p_Sentencias.
                ok = false;
                return;
            }
            ++k;
            if (p_booTextos) p_SQL.Add(texto);
            if (p_Sentencias) p_Sentencias->push_back(std::move(s));
        }
    });
    // ok tells of a table that failed, t.ok() of an error raised in this step itself, such as an
    // unknown kind.
    return ok && t.ok();
}

bool clsConexion::booGenerarCONSULTA(const vb::Collection& p_Valores, const vb::Collection& p_CamposOrden,
                                     const vb::Collection& p_CamposWhere, objects::clsgestorObjetos& p_GestorObjetos,
                                     QString& p_strSQL, SentenciaSQL* p_Sentencia) const {
    // Tested before the step, so that Item(1) below exists.
    if (colTablas_->Count() != 1) {
        ui::msgBox(QStringLiteral("Solo pueden efectuarse consultas sobre conexiones con una sola tabla."),
                   ui::Icon::Information, ui::Buttons::Ok, kDesarrollo);
        return false;
    }
    vb::Trap t(QStringLiteral("Generar CONSULTA"));
    bool ok = false;
    t.step([&] {
        ok = tabla(colTablas_->Item(1))
                 ->booGenerarCONSULTA(p_Valores, p_CamposOrden, p_CamposWhere, p_GestorObjetos, p_strSQL,
                                      p_Sentencia);
    });
    return ok;
}

bool clsConexion::booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                             objects::clsgestorObjetos& p_GestorObjetos) const {
    if (colTablas_->Count() != 1) {
        ui::msgBox(QStringLiteral("Solo pueden efectuarse recuperaciones de datos conexiones con una sola tabla."),
                   ui::Icon::Information, ui::Buttons::Ok, kDesarrollo);
        return false;
    }
    vb::Trap t(QStringLiteral("BAS->MEM"));
    bool ok = false;
    t.step([&] { ok = tabla(colTablas_->Item(1))->booBAS_MEM(p_BAS, p_MEM, p_GestorObjetos); });
    return ok;
}

void clsConexion::AgregarDiseño(vb::Collection& p_Lista, const vb::Collection& p_colTablasExternas) const {
    vb::Trap t(QStringLiteral("Diseño Base Datos"));
    for (const auto& e : colTablas_->entries()) {
        t.step([&] {
            const clsConexionTablaRef tb = tabla(e.value);
            for (const auto& x : p_colTablasExternas.entries()) {
                // External names come bare and are first put in the form of strNombreSQL: '
                // clientes ' is compared as [CLIENTES]. The return leaves this table's step only,
                // and the loop goes on.
                if (tb->strNombreSQL() == u'[' + x.value.toStr().trimmed().toUpper() + u']') return;
            }
            tb->AgregarDiseño(p_Lista);
        });
    }
}

}  // namespace storage
