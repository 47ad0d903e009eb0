/*
 * Turns query rows into objects, shows them in a grid and prints them as text. The conditions,
 * columns, selection fields and dependent controls are collected first; Inicializar then stores
 * the managers and the grid, which the loads need. CargarGrid runs the query into Datos_, lets
 * Presentar change the objects, fills the grid, looks for the row to select and enables or
 * disables the dependent controls. ImprimirFlexGrid works from the objects it is given and takes
 * from the grid just the column widths and alignments. Failures are caught step by step with
 * vb::Trap.
 */
#include "clsControladorGrid.h"

#include "B_Controles.h"
#include "FCC_Pantalla.h"
#include "FlexGrid.h"
#include "ZNG_IMP.h"
#include "ZNG_STR.h"
#include "clsGestorConexSQL.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "platform/Program.h"
#include "vb/Trap.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

namespace screens {

namespace {

// Runs pending window events between rows, so a long load doesn't freeze the window. User actions
// can run here too, which is why CargarGrid guards itself with cargando_.
void ceder() { QCoreApplication::processEvents(); }

// Builds the key of a print column, such as K_3 for the third property. ImprimirFlexGrid replaces
// values by removing and adding them again, which can move their position in the collection; the
// key still finds them.
QString clave(int n) { return QStringLiteral("K_%1").arg(n); }

// The listing's alignment code of a grid column alignment.
qint16 alineacionListado(qint32 codigo) {
    // Code 4 gives centred and code 7 gives right. Codes 0 to 2, and those outside 0 to 8, fall
    // through to left.
    if (codigo >= 3 && codigo <= 5) return ZNG_STR::ALINEACION_CENTRADA;
    if (codigo >= 6 && codigo <= 8) return ZNG_STR::ALINEACION_DERECHA;
    return ZNG_STR::ALINEACION_IZQUIERDA;
}

// Shows the wait cursor for as long as the object lives, so it is taken back on every way out of
// the scope. Qt stacks override cursors, so each set needs exactly one restore.
class CursorEspera {
public:
    // Without a QGuiApplication there is no cursor to set. The answer is kept in activo_ so that
    // the destructor restores only what was set here.
    CursorEspera() : activo_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (activo_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CursorEspera() {
        if (activo_) QGuiApplication::restoreOverrideCursor();
    }

private:
    bool activo_;
};

}  // namespace

// The collections exist from the start, so conditions, columns and selection fields can be added
// before Inicializar is called.
clsControladorGrid::clsControladorGrid()
    : Datos_(vb::Collection::create()),
      colValoresSeleccion_(vb::Collection::create()),
      colCondiciones_(vb::Collection::create()),
      colControlesDependientes_(vb::Collection::create()),
      colCamposSeleccion_(vb::Collection::create()),
      colColumnas_(vb::Collection::create()) {}

void clsControladorGrid::ValoresSeleccion_ADD(const vb::Variant& p_varValor) { colValoresSeleccion_->Add(p_varValor); }

// Empties the values but keeps the fields named with AddCampoSeleccion. A window can thus name its
// key fields once and give new values before each load.
void clsControladorGrid::ValoresSeleccion_RESET() {
    while (!colValoresSeleccion_->isEmpty()) colValoresSeleccion_->Remove(1);
}

// Keeps the settings of a column until Inicializar applies them through AplicarColumnas. A column
// added later has no effect until Inicializar runs again. p_lngColumna counts from 1.
void clsControladorGrid::AddColumna(qint32 p_lngColumna, qint32 p_lngAncho, qint32 p_lngAlineacion) {
    auto r = vb::Collection::create();
    r->Add(vb::Variant(p_lngColumna), QStringLiteral("COLUMNA"));
    r->Add(vb::Variant(p_lngAncho), QStringLiteral("ANCHO"));
    r->Add(vb::Variant(p_lngAlineacion), QStringLiteral("ALINEACION"));
    colColumnas_->Add(vb::Variant(r));
}

void clsControladorGrid::AddCondicionConsulta(const QString& p_strCampoItem, const QString& p_strOperando,
                                              const vb::Variant& p_varValor, const QString& p_strCampo) {
    auto r = vb::Collection::create();
    r->Add(vb::Variant(p_strCampoItem), QStringLiteral("PROPIEDAD"));
    r->Add(vb::Variant(p_strOperando), QStringLiteral("OPERADOR"));
    r->Add(p_varValor, QStringLiteral("VALOR"));
    // CAMPO is left out when no field is given. Inicializar fills it in, or replaces it, for the
    // conditions that exist when it is called; one added later keeps just what was passed here.
    if (!p_strCampo.isEmpty()) r->Add(vb::Variant(p_strCampo), QStringLiteral("CAMPO"));
    colCondiciones_->Add(vb::Variant(r));
}

// Removes the first condition whose property name is exactly the same, capitals included. With two
// conditions on one property, such as a lower and an upper limit, two calls are needed. Returning
// at once also avoids going on with positions that the removal has shifted.
void clsControladorGrid::RemoveCondicionConsulta(const QString& p_strCampoItem) {
    for (int i = 1; i <= colCondiciones_->Count(); ++i) {
        if (colCondiciones_->Sub(i)->Text(QStringLiteral("PROPIEDAD")) == p_strCampoItem) {
            colCondiciones_->Remove(i);
            return;
        }
    }
}

void clsControladorGrid::AddControlDependiente(const QString& p_strNombre, qint16 p_intIndex) {
    auto r = vb::Collection::create();
    r->Add(vb::Variant(p_strNombre), QStringLiteral("NOMBRE"));
    r->Add(vb::Variant(p_intIndex), QStringLiteral("INDEX"));
    colControlesDependientes_->Add(vb::Variant(r));
}

void clsControladorGrid::AddCampoSeleccion(qint16 p_intNumero) { colCamposSeleccion_->Add(vb::Variant(p_intNumero)); }

void clsControladorGrid::AddCampoSeleccion(const QString& p_strPropiedad) {
    colCamposSeleccion_->Add(vb::Variant(p_strPropiedad));
}

void clsControladorGrid::Inicializar(clsGestorPantallas* p_GestorPantallas,
                                     storage::clsGestorConexSQL* p_GestorConexionesSQL,
                                     storage::clsInterfazAlmacDAO36* p_GestorAlmacenamiento,
                                     objects::clsgestorObjetos* p_GestorObjetos, QWidget* p_Form,
                                     const QString& p_strConexion, const QString& p_strItem, const QString&,
                                     FlexGrid* p_Grid) {
    vb::Trap trap(QStringLiteral("Inicialización del Grid ..."), platform::appTitle());
    objGestorPantallas_ = p_GestorPantallas;
    objGestorConexionesSQL_ = p_GestorConexionesSQL;
    objGestorAlmacenamiento_ = p_GestorAlmacenamiento;
    objGestorObjetos_ = p_GestorObjetos;
    objFormulario_ = p_Form;
    objGrid_ = p_Grid;
    strConexion_ = p_strConexion;
    strItem_ = p_strItem;
    // Looks up the database field of each condition's property, one step per condition, so that a
    // failed lookup doesn't end the loop. The name is fetched before the old CAMPO is removed, so
    // a lookup that throws leaves the earlier field in place.
    for (int i = 1; i <= colCondiciones_->Count(); ++i) {
        trap.step([&] {
            if (!objGestorConexionesSQL_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
            const vb::CollectionRef c = colCondiciones_->Sub(i);
            const QString campo = objGestorConexionesSQL_->strNombreCampoBas(strConexion_, strItem_,
                                                                            c->Text(QStringLiteral("PROPIEDAD")));
            if (c->Contains(QStringLiteral("CAMPO"))) c->Remove(QStringLiteral("CAMPO"));
            c->Add(vb::Variant(campo), QStringLiteral("CAMPO"));
        });
    }
    // Comes after objGrid_ is stored, because the widths and alignments are written straight to
    // that grid.
    AplicarColumnas();
}

void clsControladorGrid::AplicarColumnas() {
    vb::Trap trap(QStringLiteral("Columnas del grid"), platform::appTitle());
    for (int i = 1; i <= colColumnas_->Count(); ++i) {
        trap.step([&] {
            if (!objGrid_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
            const vb::CollectionRef c = colColumnas_->Sub(i);
            // The stored column counts from 1 and the grid's from 0, so column 1 becomes grid
            // column 0.
            const int columna = c->Item(QStringLiteral("COLUMNA")).toLong() - 1;
            objGrid_->setColWidth(columna, c->Item(QStringLiteral("ANCHO")).toLong());
            objGrid_->setColAlignment(columna, c->Item(QStringLiteral("ALINEACION")).toLong());
        });
    }
}

// Datos_ can be null when a caller has put in an empty reference through the Datos setter.
qint32 clsControladorGrid::lngFilas() const { return Datos_ ? Datos_->Count() : 0; }

// Gives the grid's own row number, with the fixed rows counted, or 0 without a grid. With one
// fixed row it equals the position in Datos_; with two, the first object is at grid row 2.
qint32 clsControladorGrid::lngFilaSeleccionada() const { return objGrid_ ? objGrid_->RowSel() : 0; }

void clsControladorGrid::CargarGrid(vb::Collection& p_CamposOrden, bool p_booFilaTopRow) {
    // The loads let window events run; a load started from one of them
    // would replace the rows being built.
    if (cargando_) return;
    cargando_ = true;
    vb::Trap trap(QStringLiteral("Cargar Grid"), platform::appTitle());
    trap.step([&] { Datos_ = vb::Collection::create(); });
    // The result isn't looked at here. When the query fails Datos_ stays empty, so the grid shows
    // a blank row and the dependent controls are disabled.
    booCargarLista(*Datos_, p_CamposOrden);
    // Runs before CargarFlexGrid because the row texts are made from these same objects. The row
    // search further down also compares the values as Presentar left them.
    if (Presentar)
        for (int i = 1; i <= Datos_->Count(); ++i) trap.step([&] { Presentar(*Datos_->Sub(i)); });
    trap.step([&] {
        if (!objGestorObjetos_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        CargarFlexGrid(objGrid_, *Datos_, *objGestorObjetos_, strItem_, strIdioma);
    });
    if (!Datos_->isEmpty()) {
        // The search comes after CargarFlexGrid, which ends by selecting the first row; in the
        // other order that would undo the selection. When nothing matches, the first row stays
        // selected.
        const qint32 n = lngBuscarFilaSeleccion();
        if (n > 0) {
            SeleccionarFilaGrid(objGrid_, n);
            vb::Trap t;
            t.silent([&] {
                if (p_booFilaTopRow && objGrid_ && !objGrid_->RowIsVisible(n)) objGrid_->setTopRow(n);
            });
        }
        HabilitarControlesDependientes(true);
    } else {
        HabilitarControlesDependientes(false);
    }
    cargando_ = false;
}

bool clsControladorGrid::booCargarLista(vb::Collection& p_Destino, vb::Collection& p_CamposOrden) {
    vb::Trap trap(QStringLiteral("Carga de una lista"), platform::appTitle());
    while (!p_Destino.isEmpty()) p_Destino.Remove(1);
    bool fallo = false;
    storage::SentenciaSQL sentencia;
    trap.step([&] {
        if (!objGestorObjetos_ || !objGestorConexionesSQL_ || !objGestorAlmacenamiento_)
            throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        auto plantilla = vb::Collection::create();
        objGestorObjetos_->booCrearObjeto(strItem_, *plantilla);
        for (int i = 1; i <= colCondiciones_->Count(); ++i) {
            const vb::CollectionRef c = colCondiciones_->Sub(i);
            const vb::Variant valor = c->Item(QStringLiteral("VALOR"));
            // A condition without a value matches nothing: leaving it out
            // would list the rows of every owner.
            if (valor.isNull() || valor.isEmpty() || (valor.isString() && valor.asString().trimmed().isEmpty())) {
                fallo = true;
                // Leaves only this step, not the method. The fallo flag set just before is what
                // keeps the query from running.
                return;
            }
            objGestorObjetos_->AsignarValor(strItem_, c->Text(QStringLiteral("PROPIEDAD")), valor, *plantilla);
        }
        // The query is made from a model object that carries the condition values, filed under the
        // item name, together with the conditions and the order. The SQL text and its values come
        // back apart in sentencia and are handed on that way.
        vb::Collection valores;
        valores.Add(vb::Variant(plantilla), strItem_);
        QString texto;
        if (!objGestorConexionesSQL_->booGenerarCONSULTA(strConexion_, valores, p_CamposOrden, *colCondiciones_,
                                                         *objGestorObjetos_, texto, sentencia))
            fallo = true;
    });
    if (trap.failed()) fallo = true;
    vb::Collection filas;
    if (!fallo && !objGestorAlmacenamiento_->booRecuperarDatosSQL(sentencia.strSQL, sentencia.valores, filas, false))
        fallo = true;
    while (!fallo && !filas.isEmpty()) {
        trap.step([&] {
            const vb::CollectionRef fila = filas.Sub(1);
            auto obj = vb::Collection::create();
            objGestorObjetos_->booCrearObjeto(strItem_, *obj);
            vb::Collection col;
            col.Add(vb::Variant(obj), strItem_);
            objGestorConexionesSQL_->booBAS_MEM(strConexion_, *fila, col, *objGestorObjetos_);
            p_Destino.Add(vb::Variant(obj));
        });
        // Removed outside the step, so the list gets shorter even when converting the row failed.
        // Inside it, a row that always fails would keep the loop running for ever. The failed row
        // is missing from p_Destino and the method returns false.
        filas.Remove(1);
        ceder();
    }
    return !fallo && trap.ok();
}

// Fills the grid in place: old rows out, one row in for each object, captions into row 0, spare
// row out. Inicializar must have run, because the row texts use strItem_ and the managers stored
// there; the parameters supply the captions.
void clsControladorGrid::CargarFlexGrid(FlexGrid* p_Grid, vb::Collection& p_Datos,
                                        objects::clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                                        const QString& p_strIdioma) {
    vb::Trap trap(QStringLiteral("Cargar Grid"), platform::appTitle());
    if (!trap.step([&] {
            if (!p_Grid) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        }))
        return;
    trap.step([&] {
        while (p_Grid->Rows() > p_Grid->FixedRows() + 1) p_Grid->RemoveItem(1);
    });
    vb::Collection propiedades;
    p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades);
    clsInterfazPantallaRef ip;
    trap.step([&] {
        if (!objGestorPantallas_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        ip = objGestorPantallas_->interfaz(strItem_);
    });
    for (int i = 1; i <= p_Datos.Count(); ++i) {
        trap.step([&] {
            if (!ip) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
            vb::Collection col;
            col.Add(p_Datos.Item(i), strItem_);
            // Inserts at position i, above the one row left from the clearing. With one fixed row
            // and three objects the grid grows from 2 rows to 5: the objects take rows 1 to 3 and
            // the old row ends up at 4, where it is removed after the captions.
            p_Grid->AddItem(ip->strMEM_GRID(col, *objGestorObjetos_, objGestorPantallas_, p_strIdioma), i);
        });
        ceder();
    }
    trap.step([&] { p_Grid->setRow(0); });
    for (int j = 1; j <= propiedades.Count(); ++j) {
        trap.step([&] {
            p_Grid->setCol(j - 1);
            p_Grid->setText(p_GestorObjetos.strDescripcion(p_strObjeto, propiedades.Text(j), p_strIdioma));
        });
    }
    trap.step([&] {
        if (p_Grid->Rows() > p_Grid->FixedRows() + 1) p_Grid->RemoveItem(p_Grid->Rows() - 1);
    });
    // Without objects the old row is still there, since the removal above needs more than one row
    // below the fixed ones. Its cells are emptied so that no data of an earlier load stays
    // visible.
    if (p_Datos.isEmpty()) {
        trap.step([&] {
            for (int c = 0; c < p_Grid->Cols(); ++c) {
                p_Grid->setCol(c);
                p_Grid->setRow(1);
                p_Grid->setText(QString());
            }
        });
    }
    SeleccionarFilaGrid(p_Grid, 1);
}

qint32 clsControladorGrid::lngBuscarFilaSeleccion() {
    // Fields and values are paired by position, so their counts must agree. With no fields, or
    // with different counts, there is no selection to look for and the answer is -1.
    if (colCamposSeleccion_->isEmpty() || colValoresSeleccion_->Count() != colCamposSeleccion_->Count()) return -1;
    for (int r = 1; r <= Datos_->Count(); ++r) {
        const vb::CollectionRef fila = Datos_->Sub(r);
        bool iguales = true;
        for (int k = 1; k <= colCamposSeleccion_->Count() && iguales; ++k) {
            vb::Trap t;
            t.silent([&] {
                const vb::Variant& campo = colCamposSeleccion_->Item(k);
                const vb::Variant a = colValoresSeleccion_->Item(k);
                const vb::Variant b = campo.isString() ? fila->Item(campo.asString()) : fila->Item(campo.toLong());
                // Values of different types are compared as text, so a number 5 matches the text
                // "5". Values of the same type must be equal as they are. A field the object
                // doesn't have makes the step fail, which counts as no match.
                iguales = a == b || (a.vt() != b.vt() && a.toStr() == b.toStr());
            });
            if (t.failed()) iguales = false;
        }
        if (iguales) return r;
    }
    return -1;
}

void clsControladorGrid::SeleccionarFilaGrid(FlexGrid* p_Grid, qint32 p_lngNum) {
    vb::Trap t;
    t.silent([&] {
        if (!p_Grid) return;
        // Turns the position of an object, from 1, into a grid row: object 3 is row 3 with one
        // fixed row and row 4 with two. Setting the current cell at column 0 and the selection end
        // at the last column covers the whole row.
        const int r = p_lngNum + p_Grid->FixedRows() - 1;
        p_Grid->setCol(0);
        p_Grid->setRow(r);
        p_Grid->setColSel(p_Grid->Cols() - 1);
        p_Grid->setRowSel(r);
    });
}

void clsControladorGrid::HabilitarControlesDependientes(bool p_booHabilitar) {
    for (int i = 1; i <= colControlesDependientes_->Count(); ++i) {
        vb::Trap t;
        t.silent([&] {
            const vb::CollectionRef r = colControlesDependientes_->Sub(i);
            // Controls are looked up by name on each call, so no pointer to a destroyed control is
            // kept. One that isn't found or isn't a widget is passed over, and the others are
            // still handled.
            QObject* c = objBuscarControl(objFormulario_, r->Text(QStringLiteral("NOMBRE")),
                                          r->Item(QStringLiteral("INDEX")).toLong());
            if (auto* w = qobject_cast<QWidget*>(c)) w->setEnabled(p_booHabilitar);
        });
    }
}

// ------------------------------------------------------------------ printing

void clsControladorGrid::ImprimirFlexGrid(const QString& p_strTitulo, const QString& p_strTitulo2, FlexGrid* p_Grid,
                                          vb::Collection& p_Datos, objects::clsgestorObjetos& p_GestorObjetos,
                                          const QString& p_strObjeto, const QString& p_strIdioma,
                                          vb::Collection& p_colTotales, bool p_booHorizontal, qint32& p_lngTama) {
    // Works in passes: the texts of all rows are collected first, which settles the column widths
    // and totals, and only then is a line printed. The widths have to be final by then, since the
    // header, the rows and the totals line share them.
    vb::Trap trap(QStringLiteral("Cargar Grid"), platform::appTitle());
    CursorEspera cursor;
    ZNG_IMP::Impresora& impresora = ZNG_IMP::Printer();
    QString documento = platform::appTitle();
    if (!ZNG_STR::Trim(p_strTitulo).isEmpty())
        documento = p_strTitulo;
    else if (!ZNG_STR::Trim(p_strTitulo2).isEmpty())
        documento = p_strTitulo2;
    impresora.setDocumento(documento);
    impresora.setOrientacion(p_booHorizontal ? 2 : 1);

    vb::Collection propiedades;
    p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades);
    const int n = propiedades.Count();
    vb::Collection anchos, totales;
    for (int j = 1; j <= n; ++j) {
        trap.step([&] {
            // Each width starts from the number kept for the property and grows to the longest
            // cell or total. Captions don't widen a column.
            anchos.Add(vb::Variant(p_GestorObjetos.lngNumero(p_strObjeto, propiedades.Text(j))), clave(j));
            totales.Add(vb::Variant(vb::Currency()), clave(j));
        });
    }
    std::vector<QStringList> lineas;
    QStringList cabecera;
    for (int j = 1; j <= n; ++j) cabecera << p_GestorObjetos.strDescripcion(p_strObjeto, propiedades.Text(j), p_strIdioma);
    lineas.push_back(cabecera);

    clsInterfazPantallaRef ip;
    trap.step([&] {
        if (!objGestorPantallas_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        ip = objGestorPantallas_->interfaz(strItem_);
    });
    for (int r = 1; r <= p_Datos.Count(); ++r) {
        QStringList celdas;
        trap.step([&] {
            if (!ip || !objGestorObjetos_) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
            vb::Collection col;
            col.Add(p_Datos.Item(r), strItem_);
            vb::Collection valores;
            ip->MEM_LIST(col, *objGestorObjetos_, objGestorPantallas_, p_strIdioma, &valores);
            for (int j = 1; j <= valores.Count(); ++j) celdas << valores.Text(j);
        });
        for (int j = 1; j <= n && j <= celdas.size(); ++j) {
            trap.step([&] {
                const QString& celda = celdas.at(j - 1);
                if (celda.size() > anchos.Item(clave(j)).toLong()) {
                    anchos.Remove(clave(j));
                    anchos.Add(vb::Variant(qint32(celda.size())), clave(j));
                }
                for (int t = 1; t <= p_colTotales.Count(); ++t) {
                    if (ZNG_STR::Trim(p_colTotales.Text(t)).toUpper() == ZNG_STR::Trim(propiedades.Text(j)).toUpper()) {
                        // The sum is taken from the cell's text as listed, read back as an amount,
                        // and not from the stored value. Property names are matched without regard
                        // to capitals or outer spaces.
                        const vb::Currency suma = totales.Item(clave(j)).asCurrency() + FCC::curPAN_MEM(celda, 2);
                        totales.Remove(clave(j));
                        totales.Add(vb::Variant(suma), clave(j));
                    }
                }
            });
        }
        // A row whose texts could not be made is still added, empty or in part, so that index l in
        // lineas keeps matching the position of the object.
        lineas.push_back(celdas);
    }

    const bool hayTotales = p_Datos.Count() > 0 && p_colTotales.Count() > 0;
    // A total wider than its column widens the column: a cut amount would
    // print a wrong figure.
    QStringList textosTotales;
    for (int j = 1; j <= n; ++j) {
        QString t;
        trap.step([&] {
            const vb::Currency total = totales.Item(clave(j)).asCurrency();
            // A total of zero stays an empty text, as do the columns that aren't totalled, because
            // all of them start at zero.
            if (!total.isZero()) t = FCC::strMEM_PAN_Currency(total, true, 2, false);
            if (hayTotales && t.size() > anchos.Item(clave(j)).toLong()) {
                anchos.Remove(clave(j));
                anchos.Add(vb::Variant(qint32(t.size())), clave(j));
            }
        });
        textosTotales << t;
    }

    std::vector<int> impresas;
    std::vector<qint16> alineaciones;
    for (int j = 1; j <= n; ++j) {
        trap.step([&] {
            if (!p_Grid) throw vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
            // Columns with no width in the grid are hidden there and are left out of the listing
            // too. impresas keeps the property number, so with column 2 hidden it holds 1, 3 and
            // the texts are still taken from the right places.
            if (p_Grid->ColWidth(j - 1) > 0) {
                impresas.push_back(j);
                alineaciones.push_back(alineacionListado(p_Grid->ColAlignment(j - 1)));
            }
        });
    }
    // Joins the visible cells of one line, each after a space and set to its column width. A text
    // missing from a short row comes out empty, so later columns stay in line. The totals line
    // asks for right alignment in all columns.
    auto parteColumnas = [&](const QStringList& textos, bool derecha) {
        QString s;
        for (size_t k = 0; k < impresas.size(); ++k) {
            const int j = impresas[k];
            s += u' ' + ZNG_STR::strJustificar(textos.value(j - 1), ZNG_STR::TIPO_TEXTO,
                                               derecha ? ZNG_STR::ALINEACION_DERECHA : alineaciones[k],
                                               anchos.Item(clave(j)).toLong());
        }
        return s;
    };

    QString regla;
    for (size_t l = 0; l < lineas.size(); ++l) {
        const QString parte = parteColumnas(lineas[l], false);
        if (l == 0) {
            // Made once from the header and used again to centre the titles and to frame the
            // totals, so the header must be the first entry in lineas. A header part of 20
            // characters gives a rule of 30: five for the row number area and five beyond the
            // text.
            regla = QString(parte.size() + 10, u'-');
            ZNG_IMP::ImprimirCadena(true, regla, p_lngTama);
            if (!p_strTitulo.isEmpty()) {
                ZNG_IMP::ImprimirCadena(true, QString(), p_lngTama);
                ZNG_IMP::ImprimirCadena(true, ZNG_STR::strJustificar(ZNG_STR::Trim(p_strTitulo).toUpper(), ZNG_STR::TIPO_TEXTO,
                                                                     ZNG_STR::ALINEACION_CENTRADA, regla.size()),
                                        p_lngTama);
                if (!p_strTitulo2.isEmpty()) {
                    ZNG_IMP::ImprimirCadena(true, QString(), p_lngTama);
                    ZNG_IMP::ImprimirCadena(true, ZNG_STR::strJustificar(ZNG_STR::Trim(p_strTitulo2).toUpper(),
                                                                         ZNG_STR::TIPO_TEXTO,
                                                                         ZNG_STR::ALINEACION_CENTRADA, regla.size()),
                                            p_lngTama);
                }
                ZNG_IMP::ImprimirCadena(true, QString(), p_lngTama);
            }
            ZNG_IMP::ImprimirCadena(true, QStringLiteral("     ") + parte, p_lngTama);
            ZNG_IMP::ImprimirCadena(true, regla, p_lngTama);
            ZNG_IMP::ImprimirCadena(true, QString(), p_lngTama);
        } else {
            // The row number is never cut: a cut number names another row.
            QString numero = QString::number(l);
            // Four places and the point make five characters, the same as the blanks before the
            // header and totals, so the columns line up. From row 10000 on, the number takes more
            // room and moves its line to the right.
            if (numero.size() < 4) numero = ZNG_STR::strJustificar(numero, ZNG_STR::TIPO_TEXTO, ZNG_STR::ALINEACION_DERECHA, 4);
            ZNG_IMP::ImprimirCadena(false, numero + u'.' + parte, p_lngTama);
        }
    }
    if (hayTotales) {
        ZNG_IMP::ImprimirCadena(true, QString(), p_lngTama);
        ZNG_IMP::ImprimirCadena(true, regla, p_lngTama);
        ZNG_IMP::ImprimirCadena(true, QStringLiteral("     ") + parteColumnas(textosTotales, true), p_lngTama);
        ZNG_IMP::ImprimirCadena(true, regla, p_lngTama);
    }
    // Sends the job and frees the shared printer object. Without it, the next listing would go on
    // in the same job, under this one's name and orientation.
    impresora.EndDoc();
}

}  // namespace screens
