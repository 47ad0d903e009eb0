/*
 * Builds the SQL of one table and carries a fetched row back into the memory objects.
 * booCargarTabla fills colCampos_, from which formas() derives the fixed statement texts and
 * plan() the type and length of the columns; both are kept and made again when the collection
 * behind them changes. booGenerar walks the fields, gets each value through valorBAS, which reuses
 * the last conversion when the value is the same, and fills a text for people and a list to bind
 * in the order of the ? marks. booBAS_MEM goes the other way, by column position.
 */
#include "clsConexionTabla.h"

#include "FCC.h"
#include "clsgestorObjetos.h"
#include "ui/CajasMostradas.h"
#include "vb/Trap.h"

#include <QStringBuilder>
#include <algorithm>

namespace storage {

namespace {

// The numbers are those of int(Clase), which booGenerar passes, not the 1 to 4 that
// clsConexion::booGenerarSQL takes.
QString strTitulo(int clase) {
    switch (clase) {
    case 0: return QStringLiteral("Generar Insert");
    case 1: return QStringLiteral("Generar Update");
    case 2: return QStringLiteral("Generar Select");
    default: return QStringLiteral("Generar Delete");
    }
}

// Raises instead of answering null, so callers can use the field at once.
clsConexionCampoRef campo(const vb::Variant& v) {
    auto c = v.asObjectOf<clsConexionCampo>();
    if (!c) throw vb::Error(vb::errObjectRequired);
    return c;
}

// Whether making a value ready for a statement (valorBAS with its length)
// depends on the value alone: a value of one of the four memory types for a
// text or number column. An amount also depends on the decimal separator,
// kept beside it; a date column on the date rules.
bool booValorLlano(const vb::Variant& valor, const QString& tipoBAS) {
    if (tipoBAS != QLatin1String("TXT") && tipoBAS != QLatin1String("NUM")) return false;
    switch (valor.vt()) {
    case vb::vbString:
    case vb::vbLong:
    case vb::vbBoolean:
    case vb::vbCurrency: return true;
    // Anything else, Null and Empty included, is converted anew for each statement.
    default: return false;
    }
}

}  // namespace

// Turned into an enum when the plan is made, so that booBAS_MEM need not compare type names for
// each column it reads. The match is exact: "cur" in small letters gives Otra, which booBAS_MEM
// reports.
clsConexionTabla::Plan::Columna::Memoria clsConexionTabla::memoriaDe(const QString& tipo) {
    using Memoria = Plan::Columna::Memoria;
    if (tipo == QLatin1String("CUR")) return Memoria::Cur;
    if (tipo == QLatin1String("LNG")) return Memoria::Lng;
    if (tipo == QLatin1String("BOO")) return Memoria::Boo;
    if (tipo == QLatin1String("STR")) return Memoria::Str;
    return Memoria::Otra;
}

const ValorSQL& clsConexionTabla::valorBAS(const clsConexionCampo& c, Plan::Columna& col,
                                           const vb::Collection& p_Datos, objects::clsgestorObjetos& g,
                                           std::optional<QString>& separador, ValorSQL& p_Propio,
                                           clsConexionCampo::ObjetoVisto& p_Visto) {
    // The same value as last time, compared where the object holds it.
    if (col.hecho && col.numero) {
        // The quick way: nothing is converted and the value is not copied. A value that is not
        // found here drops to valorMEM below, which looks by name and shows the box.
        if (const vb::Variant* actual = c.valorEnObjeto(p_Datos, &p_Visto); actual && *actual == col.valor) {
            if (actual->vt() != vb::vbCurrency) return col.resultado;
            if (!separador) separador = FCC::strSeparadorDecimal();
            // A result made while the separator was a comma is of no use once it is a point, so
            // both have to agree.
            if (col.separador == *separador) return col.resultado;
        }
    }
    // Read as valorBAS reads it (a box when it cannot be read).
    p_Visto = {};
    vb::Variant valor = c.valorMEM(p_Datos);
    const bool amount = valor.vt() == vb::vbCurrency;
    if (amount && !separador) separador = FCC::strSeparadorDecimal();
    // The same test on the copied value, for one that the quick way could not find but valorMEM
    // did.
    if (col.hecho && col.numero && valor == col.valor && (!amount || col.separador == *separador))
        return col.resultado;
    // Without a length in the plan the manager is asked, and the result is then not kept below.
    const qint32 longitud = col.numero ? *col.numero : g.lngNumero(c.strObjeto(), c.strPropiedad());
    const quint64 cajas = ui::cajasMostradas();
    // Written into the caller's variable because the answer is a reference, which has to outlive
    // this call.
    p_Propio = c.valorBAS(valor, longitud);
    // A conversion that showed a box is not kept, so that the same value shows its box again next
    // time. One that raises does not get here, and the result kept before stays with its own
    // value.
    if (col.numero && booValorLlano(valor, c.strTipo()) && ui::cajasMostradas() == cajas) {
        col.hecho = true;
        col.valor = std::move(valor);
        col.separador = amount ? *separador : QString();
        col.resultado = p_Propio;
    }
    return p_Propio;
}

clsConexionTabla::clsConexionTabla() : colCampos_(vb::Collection::create()) {}

QString clsConexionTabla::strNombreSQL() const { return u'[' + strNombre_.trimmed().toUpper() + u']'; }

QString clsConexionTabla::strAgregarALista(const QString& p_strLista, const QString& p_strItem,
                                           const QString& p_strSeparador) {
    // Both sides are trimmed and a blank item adds nothing: "[A]" and " [B] " with ", " give "[A],
    // [B]", and an empty list gives the item without a separator.
    const QString item = p_strItem.trimmed();
    const QString lista = p_strLista.trimmed();
    if (item.isEmpty()) return lista;
    return lista.isEmpty() ? item : lista + p_strSeparador + item;
}

QString clsConexionTabla::strNombreCampoBas(const QString& p_strObjeto, const QString& p_strPropiedad) const {
    for (const auto& e : colCampos_->entries()) {
        auto c = e.value.asObjectOf<clsConexionCampo>();
        // Object and property are matched to the letter, case included, and the first field wins;
        // the name comes back as loaded, without brackets.
        if (c && c->strObjeto() == p_strObjeto && c->strPropiedad() == p_strPropiedad) return c->strNombre();
    }
    return QString();
}

bool clsConexionTabla::booCargarTabla(const QString& p_strConexion, const QString& p_strTabla, vb::Collection& p_Filas) {
    vb::Trap t(QStringLiteral("Cargar Tabla"));
    // A new collection instead of an emptied one: the texts of formas() and the values shared
    // between statements are tied to the collection itself and so stop matching.
    colCampos_ = vb::Collection::create();
    strConexion_ = p_strConexion;
    strNombre_ = p_strTabla;
    while (p_Filas.Count() > 0) {
        bool ok = false;
        t.step([&] {
            const vb::CollectionRef fila = p_Filas.Sub(1);
            if (!fila) throw vb::Error(vb::errObjectRequired);
            auto c = std::make_shared<clsConexionCampo>();
            // The row is read by position from CAMPO on, strSepararGrupo having taken the table
            // name off its front.
            if (c->booCargarPropiedades(p_strConexion, p_strTabla, *fila)) {
                colCampos_->Add(vb::Variant(vb::ObjectRef(c)), c->strNombre());
                ok = true;
            }
        });
        // Outside the step, so that the row goes even when it raised; each turn takes one row off
        // the list.
        p_Filas.Remove(1);
        if (!ok) return false;
    }
    return true;
}

std::shared_ptr<const clsConexionTabla::Formas> clsConexionTabla::formas() const {
    // Both have to match: the collection is another one after a reload, and the version tells of
    // changes inside the same one.
    if (formas_ && formas_->de == colCampos_ && formas_->version == colCampos_->Version()) return formas_;
    // Dropped before the rebuild, so that leaving early with null keeps no outdated texts.
    formas_.reset();
    auto f = std::make_unique<Formas>();
    QString marcas, conjuntoP, dondeP;
    for (const auto& e : colCampos_->entries()) {
        vb::Object* o = e.value.objectPtr();
        const clsConexionCampo* c = dynamic_cast<const clsConexionCampo*>(o);
        // Null tells the callers that an entry is no field; booGenerar and booBAS_MEM then go
        // through the entries with campo(), which raises.
        if (!c) return nullptr;
        const QString nombre = c->strNombreSQL();
        // Plain pointers, owned by the entries of the collection that f->de refers to; they must
        // not be used after that collection changes.
        f->campos.push_back(c);
        f->nombres.push_back(nombre);
        f->columnas = strAgregarALista(f->columnas, nombre, QStringLiteral(", "));
        marcas = strAgregarALista(marcas, QStringLiteral("?"), QStringLiteral(", "));
        // Key columns go to the WHERE and the rest to the SET. With key CODIGO and column NOMBRE
        // in table T the update is UPDATE [T] SET [NOMBRE]=? WHERE [CODIGO]=?, while the insert
        // names both columns.
        if (!c->booClave()) {
            conjuntoP = strAgregarALista(conjuntoP, nombre + QStringLiteral("=?"), QStringLiteral(", "));
        } else {
            dondeP = strAgregarALista(dondeP, nombre + QStringLiteral("=?"), QStringLiteral(" AND "));
            ++f->claves;
        }
    }
    const QString T = strNombreSQL();
    f->tabla = T;
    f->sql[int(Clase::Insert)] =
        QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (") + f->columnas + QStringLiteral(") VALUES (") + marcas + u')';
    // The ? marks of the SET come before those of the WHERE, and booGenerar has to bind its values
    // in that same order.
    f->sql[int(Clase::Update)] =
        QStringLiteral("UPDATE ") + T + QStringLiteral(" SET ") + conjuntoP + QStringLiteral(" WHERE ") + dondeP;
    f->sql[int(Clase::Select)] =
        QStringLiteral("SELECT ") + f->columnas + QStringLiteral(" FROM ") + T + QStringLiteral(" WHERE ") + dondeP;
    f->sql[int(Clase::Delete)] = QStringLiteral("DELETE FROM ") + T + QStringLiteral(" WHERE ") + dondeP;
    f->de = colCampos_;
    f->version = colCampos_->Version();
    formas_ = std::move(f);
    return formas_;
}

std::shared_ptr<clsConexionTabla::Plan> clsConexionTabla::plan(const Formas& f, objects::clsgestorObjetos& g) const {
    const vb::CollectionRef& objetos = g.Objetos();
    // The plan serves again only for the same collection of definitions at the same version; when
    // there is no collection it is made anew.
    if (const std::shared_ptr<Plan>& p = f.plan; p && p->objetos == objetos && objetos && p->version == objetos->Version()) {
        bool igual = true;
        // An equal version does not settle it: the property list of each definition used is
        // compared with the one the plan saw.
        for (const auto& [d, lista] : p->tipos)
            if (d->atributosPropiedades() != lista) {
                igual = false;
                break;
            }
        if (igual) return p;
    }
    // Starts with no kept conversions, so values turned with an earlier type or length are not
    // used again.
    auto p = std::make_shared<Plan>();
    p->objetos = objetos;
    p->version = objetos ? objetos->Version() : 0;
    p->columnas.resize(f.campos.size());
    for (size_t k = 0; k < f.campos.size(); ++k) {
        const clsConexionCampo& c = *f.campos[k];
        Plan::Columna& col = p->columnas[k];
        // A kind that raises leaves its column without definition, type or length, which valorBAS
        // and booBAS_MEM take as the sign to ask the manager.
        try {
            col.definicion = g.definicion(c.strObjeto());
        } catch (const vb::Error&) {
            continue;  // not loaded: asked through the manager, which shows it
        }
        const objects::clsDefinicionObjeto& d = *col.definicion;
        // Columns of one kind share a single entry in tipos, so that its list is compared just
        // once on the next use.
        auto t = std::find_if(p->tipos.begin(), p->tipos.end(), [&](const auto& e) { return e.first.get() == &d; });
        if (t == p->tipos.end()) t = p->tipos.insert(p->tipos.end(), {col.definicion, d.atributosPropiedades()});
        const auto& lista = t->second;
        // The row the members asked by this name read: the first filed under it.
        const int i = lista && d.Propiedades() ? d.Propiedades()->IndexOf(c.strPropiedad()) : 0;
        // IndexOf counts from 1 and the list from 0, hence i - 1 below. A property that is not
        // found, or lies past the end of the list, leaves tipo and numero unset.
        if (i < 1 || size_t(i) > lista->size()) continue;
        col.tipo = (*lista)[size_t(i - 1)].tipo;
        col.numero = (*lista)[size_t(i - 1)].numero;
        col.memoria = memoriaDe(*col.tipo);
    }
    // Kept with the forms, so that new forms start without a plan.
    f.plan = p;
    return p;
}

// Takes the value of every field, in field order, whatever the statement: a SELECT or DELETE binds
// just the keys, but a value that cannot be converted in another column stops it as well, and the
// list shared through p_Valores is complete. On failure p_strSQL is left empty and p_Sentencia
// untouched.
bool clsConexionTabla::booGenerar(Clase clase, const vb::Collection& p_Datos, objects::clsgestorObjetos& g,
                                  QString& p_strSQL, SentenciaSQL* p_Sentencia, ValoresTabla* p_Valores,
                                  bool p_booTexto) const {
    p_strSQL.clear();
    vb::Trap t(strTitulo(int(clase)));
    SentenciaSQL s;
    t.step([&] {
        // An entry that is no field raises here, as it always has.
        const std::shared_ptr<const Formas> f = formas();
        if (!f) {
            // campo() raises at the entry that is no field; the throw after the loop makes sure
            // that f is not null further down.
            for (const auto& e : colCampos_->entries()) campo(e.value);
            throw vb::Error(vb::errObjectRequired);
        }
        // The parts of the text form that hold values. Every item is a
        // bracketed name or a value text (NULL, a trimmed number, a quoted
        // text), never empty nor blank-edged, so the lists are plain joins.
        QString valores, conjunto, donde;
        // A rough guess from the length of the column list, to spare growing the text piece by
        // piece; a longer text still grows as needed.
        const qsizetype estimado = f->columnas.size() * 2;
        if (clase == Clase::Insert && p_booTexto) valores.reserve(estimado);
        if (clase == Clase::Update && p_booTexto) conjunto.reserve(estimado);
        auto agregar = [](QString& lista, QLatin1StringView separador) {
            if (!lista.isEmpty()) lista += separador;
        };
        const QLatin1StringView coma(", "), y(" AND ");
        // A SELECT or a DELETE binds its keys alone: they go straight into
        // the first list, which the other statements fill with their values.
        const bool soloClaves = clase == Clase::Select || clase == Clase::Delete;
        // Two lists, because a key may come before the other columns in field order while its ?
        // comes after theirs. With key CODIGO 7 and NOMBRE Ana an UPDATE gathers {Ana} and {7} and
        // binds Ana, 7.
        std::vector<vb::Variant> valoresConjunto, valoresDonde;
        valoresConjunto.reserve(soloClaves ? f->claves : f->campos.size());
        std::vector<vb::Variant>& destinoClaves = soloClaves ? valoresConjunto : valoresDonde;
        // The group's values, read here or taken from an earlier statement.
        const bool tomar = p_Valores && p_Valores->campos == colCampos_ && p_Valores->version == colCampos_->Version() &&
                           p_Valores->valores.size() == f->campos.size();
        std::vector<ValorSQL> leidos;
        if (p_Valores && !tomar) {
            // Makes the old shared values unusable at once, so that an error half way does not
            // leave a list that looks complete; the members are set again only at the end.
            p_Valores->campos.reset();
            leidos.reserve(f->campos.size());
        }
        // Taken before the first read, to tell at the end whether some value showed a box.
        const quint64 cajas = ui::cajasMostradas();
        // Values taken from an earlier statement need no plan; pl is then null and is not touched,
        // as the choice in the loop goes to p_Valores.
        const std::shared_ptr<Plan> pl = tomar ? nullptr : plan(*f, g);
        std::optional<QString> separador;  // asked once, for the first amount
        clsConexionCampo::ObjetoVisto visto;
        for (size_t k = 0; k < f->campos.size(); ++k) {
            const clsConexionCampo* c = f->campos[k];
            // Room for a value converted in this turn, declared here so that the reference v stays
            // valid until the turn ends.
            ValorSQL propio;
            const ValorSQL& v =
                tomar ? p_Valores->valores[k] : valorBAS(*c, pl->columnas[k], p_Datos, g, separador, propio, visto);
            // A copy, as v may refer to the plan's kept result, which a later statement can
            // replace, or to propio, which ends with this turn.
            if (p_Valores && !tomar) leidos.push_back(v);
            const QString& nombre = f->nombres[k];
            if (clase == Clase::Insert && p_booTexto) {
                agregar(valores, coma);
                valores += v.strTexto;
            }
            if (clase == Clase::Update && !c->booClave() && p_booTexto) {
                agregar(conjunto, coma);
                conjunto += nombre;
                conjunto += u'=';
                conjunto += v.strTexto;
            }
            // In an INSERT the keys are ordinary values and take the branch below.
            if (clase != Clase::Insert && c->booClave()) {
                // In SQL a comparison with NULL matches no row, so an UPDATE or DELETE without its
                // key would quietly touch none; it raises instead. A SELECT is let through.
                if (v.booNulo() && (clase == Clase::Update || clase == Clase::Delete))
                    throw vb::Error(vb::errInvalidCall, QStringLiteral("La clave ") + nombre + QStringLiteral(" de ") +
                                                            f->tabla + QStringLiteral(" no tiene valor."));
                if (p_booTexto) {
                    agregar(donde, y);
                    donde += nombre;
                    donde += u'=';
                    donde += v.strTexto;
                }
                destinoClaves.push_back(v.valor);
            } else if (clase == Clase::Insert || clase == Clase::Update) {
                valoresConjunto.push_back(v.valor);
            }
        }
        const QString& T = f->tabla;
        // The form to run comes ready from formas(); the display text is built only on request and
        // stays empty otherwise.
        s.strSQL = f->sql[int(clase)];
        if (p_booTexto) {
            switch (clase) {
            case Clase::Insert:
                s.strTexto = QStringLiteral("INSERT INTO ") % T % QStringLiteral(" (") % f->columnas %
                             QStringLiteral(") VALUES (") % valores % u')';
                break;
            case Clase::Update:
                s.strTexto = QStringLiteral("UPDATE ") % T % QStringLiteral(" SET ") % conjunto %
                             QStringLiteral(" WHERE ") % donde;
                break;
            case Clase::Select:
                s.strTexto = QStringLiteral("SELECT ") % f->columnas % QStringLiteral(" FROM ") % T %
                             QStringLiteral(" WHERE ") % donde;
                break;
            case Clase::Delete:
                s.strTexto = QStringLiteral("DELETE FROM ") % T % QStringLiteral(" WHERE ") % donde;
                break;
            }
        }
        s.valores = std::move(valoresConjunto);
        // Only an UPDATE has anything in valoresDonde: its keys are put after the SET values here,
        // as its ? marks are.
        s.valores.reserve(s.valores.size() + valoresDonde.size());
        for (vb::Variant& v : valoresDonde) s.valores.push_back(std::move(v));
        // Shared only when the fields were read to the end without a box; otherwise the next
        // statement reads the values itself and the box is shown again.
        if (p_Valores && !tomar && ui::cajasMostradas() == cajas) {
            p_Valores->campos = colCampos_;
            p_Valores->version = colCampos_->Version();
            p_Valores->valores = std::move(leidos);
        }
    });
    if (t.failed()) return false;
    p_strSQL = s.strTexto;
    if (p_Sentencia) *p_Sentencia = std::move(s);
    return true;
}

// This and the three short forms below share no values with other statements and ask for the
// display text.
bool clsConexionTabla::booGenerarINSERT(const vb::Collection& d, objects::clsgestorObjetos& g, QString& sql,
                                        SentenciaSQL* s) const {
    return booGenerar(Clase::Insert, d, g, sql, s);
}
bool clsConexionTabla::booGenerarUPDATE(const vb::Collection& d, objects::clsgestorObjetos& g, QString& sql,
                                        SentenciaSQL* s) const {
    return booGenerar(Clase::Update, d, g, sql, s);
}
bool clsConexionTabla::booGenerarSELECT(const vb::Collection& d, objects::clsgestorObjetos& g, QString& sql,
                                        SentenciaSQL* s) const {
    return booGenerar(Clase::Select, d, g, sql, s);
}
bool clsConexionTabla::booGenerarDELETE(const vb::Collection& d, objects::clsgestorObjetos& g, QString& sql,
                                        SentenciaSQL* s) const {
    return booGenerar(Clase::Delete, d, g, sql, s);
}

// Builds the display form and the form to run side by side: the first keeps the caller's spelling
// of names and operators, the second takes the names from the fields and the operators from a
// fixed list, and puts ? for the values.
bool clsConexionTabla::booGenerarCONSULTA(const vb::Collection& p_Valores, const vb::Collection& p_CamposOrden,
                                          const vb::Collection& p_CamposWhere, objects::clsgestorObjetos& g,
                                          QString& p_strSQL, SentenciaSQL* p_Sentencia) const {
    p_strSQL.clear();
    vb::Trap t(QStringLiteral("Generar CONSULTA"));
    SentenciaSQL s;
    // The field whose column is `nombre` (case ignored); raises when there is none.
    auto buscar = [&](const QString& nombre) -> clsConexionCampoRef {
        for (const auto& e : colCampos_->entries()) {
            const clsConexionCampoRef c = campo(e.value);
            if (c->strNombre().compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return c;
        }
        throw vb::Error(vb::errInvalidCall, QStringLiteral("La columna '") + nombre +
                                                QStringLiteral("' no pertenece a la tabla ") + strNombreSQL() + u'.');
    };
    t.step([&] {
        QString columnas;
        for (const auto& e : colCampos_->entries())
            columnas = strAgregarALista(columnas, campo(e.value)->strNombreSQL(), QStringLiteral(", "));

        QString condiciones, condicionesP;
        for (const auto& e : p_CamposWhere.entries()) {
            const vb::CollectionRef cond = e.value.asCollection();
            if (!cond) throw vb::Error(vb::errObjectRequired);
            const QString nombre = cond->Text(QStringLiteral("CAMPO"));
            const QString operador = cond->Text(QStringLiteral("OPERADOR"));
            const QString op = operador.trimmed().toUpper();
            static const QStringList validos = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                                QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
                                                QStringLiteral("LIKE")};
            // Compared trimmed and in capitals, so " like " passes as LIKE. An operator is part of
            // the statement and cannot be bound as a value, hence the fixed list.
            if (!validos.contains(op))
                throw vb::Error(vb::errInvalidCall,
                                QStringLiteral("Operador de comparación no válido: '") + operador + u'\'');
            // Looked up before the value, so a wrong column name raises even when its condition
            // would be left out.
            const clsConexionCampoRef c = buscar(nombre);
            const ValorSQL v = c->valorBAS(p_Valores, g);
            // A filter without a value does not restrict: with CODIGO 7 and NOMBRE blank the form
            // to run gets WHERE [CODIGO] = ? alone.
            if (v.booNulo()) continue;
            condiciones = strAgregarALista(condiciones, nombre + u' ' + operador + u' ' + v.strTexto,
                                           QStringLiteral(" AND "));
            condicionesP = strAgregarALista(condicionesP, c->strNombreSQL() + u' ' + op + QStringLiteral(" ?"),
                                            QStringLiteral(" AND "));
            // Added along with its ?, after the skip above, so that marks and values stay equal in
            // number and order.
            s.valores.push_back(v.valor);
        }
        if (!condiciones.isEmpty()) {
            condiciones = QStringLiteral(" WHERE ") + condiciones;
            condicionesP = QStringLiteral(" WHERE ") + condicionesP;
        }

        QString orden, ordenP;
        if (p_CamposOrden.Count() > 0) {
            // The first entry decides for the whole list: either collections with CAMPO and
            // TIPO_ORDEN, or plain column names, which sort ascending.
            const bool objetos = p_CamposOrden.Item(1).isObject();
            for (const auto& e : p_CamposOrden.entries()) {
                QString nombre, direccion = QStringLiteral("ASC");
                if (objetos) {
                    const vb::CollectionRef item = e.value.asCollection();
                    if (!item) throw vb::Error(vb::errObjectRequired);
                    nombre = item->Text(QStringLiteral("CAMPO"));
                    direccion = item->Text(QStringLiteral("TIPO_ORDEN"));
                } else {
                    nombre = e.value.toStr();
                }
                const QString dir = direccion.trimmed().toUpper();
                if (dir != QLatin1String("ASC") && dir != QLatin1String("DESC"))
                    throw vb::Error(vb::errInvalidCall, QStringLiteral("Orden no válido: '") + direccion + u'\'');
                const clsConexionCampoRef c = buscar(nombre);
                // The direction is joined on after the list, so the turns give "NOMBRE DESC" and
                // then "NOMBRE DESC, CODIGO ASC".
                orden = strAgregarALista(orden, nombre, QStringLiteral(", ")) + u' ' + direccion;
                ordenP = strAgregarALista(ordenP, c->strNombreSQL(), QStringLiteral(", ")) + u' ' + dir;
            }
            if (!orden.trimmed().isEmpty()) {
                orden = QStringLiteral(" ORDER BY ") + orden;
                ordenP = QStringLiteral(" ORDER BY ") + ordenP;
            }
        }
        // DISTINCT drops repeated rows. Without conditions or order the parts added below are
        // empty and this head is the whole query.
        const QString cabeza = QStringLiteral("SELECT DISTINCT ") + columnas + QStringLiteral(" FROM ") + strNombreSQL();
        s.strTexto = (cabeza + condiciones + orden).trimmed();
        s.strSQL = (cabeza + condicionesP + ordenP).trimmed();
    });
    if (t.failed()) return false;
    p_strSQL = s.strTexto;
    if (p_Sentencia) *p_Sentencia = std::move(s);
    return true;
}

// Value n of p_BAS belongs to field n, so the row has to come in the column order that formas()
// and booGenerarCONSULTA write. Each column is handled in a step of its own, and t.ok() gives the
// answer for them together.
bool clsConexionTabla::booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                                  objects::clsgestorObjetos& g) const {
    vb::Trap t(QStringLiteral("BAS->MEM"));
    // Each column's value is worked out as before, in order; its assignment
    // is held back while it is one that could raise nothing and made with
    // the others in one pass per object (objects::AsignacionesEnUnaPasada).
    objects::AsignacionesEnUnaPasada asignaciones(g, size_t(colCampos_->Count()));
    // Each column's kind, memory type and length, from the plan when every
    // entry is a field (else each raises in its turn, as always).
    const std::shared_ptr<const Formas> f = formas();
    const std::shared_ptr<const Plan> pl = f ? plan(*f, g) : nullptr;
    // The object the last held value went to, and its kind's name and hash.
    vb::CollectionRef objetoVisto;
    size_t hashVisto = 0;
    QString nombreVisto;
    int n = 0;
    for (const auto& e : colCampos_->entries()) {
        // Counted outside the step, so that a column that raises does not shift the positions of
        // the next ones.
        ++n;
        t.step([&] {
            // The field itself: the forms hold it when every entry is one.
            clsConexionCampoRef propio;
            const clsConexionCampo* c = f ? f->campos[size_t(n - 1)] : nullptr;
            if (!c) {
                propio = campo(e.value);
                c = propio.get();
            }
            const QString texto = p_BAS.Text(n);
            const Plan::Columna* col = pl ? &pl->columnas[size_t(n - 1)] : nullptr;
            // The kind is found once for both questions; a kind that is not
            // loaded is asked through the manager, which shows it.
            objects::clsDefinicionObjetoRef d;
            if (col) {
                d = col->definicion;
            } else {
                try {
                    d = g.definicion(c->strObjeto());
                } catch (const vb::Error&) {
                }
            }
            const bool guardado = col && col->tipo;
            // Three sources in turn: the plan, the definition, the manager. The length below is
            // decided apart, because a column can have its type in the plan and no length.
            const QString tipo = guardado ? *col->tipo
                                 : d      ? d->strTipoMemoria(c->strPropiedad())
                                          : g.strTipoMemoria(c->strObjeto(), c->strPropiedad());
            const qint32 longitud = col && col->numero ? *col->numero
                                    : d                ? d->lngNumero(c->strPropiedad())
                                                       : g.lngNumero(c->strObjeto(), c->strPropiedad());
            using Memoria = Plan::Columna::Memoria;
            const Memoria memoria = guardado ? col->memoria : memoriaDe(tipo);
            vb::Variant valor;
            bool conocido = true;
            if (memoria == Memoria::Cur) {
                valor = FCC::curBAS_MEM(texto, longitud);
            } else if (memoria == Memoria::Lng) {
                valor = FCC::lngBAS_MEM(texto, longitud);
            } else if (memoria == Memoria::Boo) {
                valor = FCC::booBAS_MEM_Boolean(texto);
            } else if (memoria == Memoria::Str) {
                valor = FCC::strBAS_MEM_String(texto, longitud, c->strTipo());
            } else {
                // An unknown type is reported, yet the column is not skipped: it gets an empty
                // text, and booRetener is then given no type for it.
                conocido = false;
                ui::msgBox(QStringLiteral("Error en el tipo de la propiedad '") + c->strPropiedad() +
                               QStringLiteral("' del objeto '") + c->strObjeto() + QStringLiteral("', el tipo '") +
                               tipo + QStringLiteral("' no es tratable."),
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Gestor de Conexiones SQL"));
                valor = QString();
            }
            if (asignaciones.booRetiene()) {
                // While values are held nothing changes the collection of
                // objects: the object of the column before serves a column
                // of the same kind, spelled the same.
                if (!objetoVisto || c->hashObjeto() != hashVisto || c->strObjeto() != nombreVisto) {
                    const int io = p_MEM.IndexOfHashed(c->strObjeto(), c->hashObjeto());
                    // Null when the object is not there; the next column then searches again,
                    // because of the first test above.
                    objetoVisto = io > 0 ? p_MEM.Item(io).asCollection() : nullptr;
                    hashVisto = c->hashObjeto();
                    nombreVisto = c->strObjeto();
                }
                // True means that the value is held and this column is done; the return leaves
                // only its step. Otherwise the value is assigned directly below.
                if (asignaciones.booRetener(objetoVisto.get(), c->strObjeto(), c->strPropiedad(), c->hashPropiedad(),
                                            d && conocido ? &tipo : nullptr, valor))
                    return;
            }
            // Looked up by name again, since objetoVisto is kept up to date only while values are
            // being held.
            const vb::CollectionRef objeto = p_MEM.Sub(c->strObjeto());
            if (!objeto) throw vb::Error(vb::errObjectRequired);
            g.AsignarValor(c->strObjeto(), c->strPropiedad(), valor, *objeto);
        });
    }
    // Values still held are assigned here, so this has to come after the last column and before
    // the answer.
    asignaciones.Terminar();
    return t.ok();
}

void clsConexionTabla::AgregarDiseño(vb::Collection& p_Lista) const {
    vb::CollectionRef campos = vb::Collection::create();
    // The names are gathered before p_Lista is touched, so an entry that is no field raises
    // without leaving half a table in the list.
    for (const auto& e : colCampos_->entries()) campos->Add(campo(e.value)->strNombreSQL());
    vb::CollectionRef item = vb::Collection::create();
    item->Add(strNombreSQL(), QStringLiteral("TABLA"));
    item->Add(vb::Variant(campos), QStringLiteral("CAMPOS"));
    p_Lista.Add(vb::Variant(item));
}

}  // namespace storage
