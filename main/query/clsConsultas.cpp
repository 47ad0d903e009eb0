// The query engine's set-up: the definitions of the screen, their check
// against the view and the screen, the result list's columns, the fields the
// sort dialog offers, the stored sort order, and the combo loader.
#include "clsConsultas.h"

#include "B_Controles.h"
#include "B_Utilidades_Comun.h"
#include "ZNG_BAS.h"
#include "ZNG_STR.h"
#include "clsInterfazAlmacDAO36.h"
#include "jet/Dialect.h"
#include "shell/GlobalesPrograma.h"
#include "model/TDQ73_MAIN.h"
#include "platform/Folders.h"
#include "query/ControlesConsulta.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <algorithm>

#include <QComboBox>
#include <QSignalBlocker>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeWidget>

namespace query {

namespace {
// Text of blanks only counts as empty. The definition rows use this for flags: anything else in
// INVISIBLE or ESPECIAL switches the flag on.
bool blanco(const QString& s) { return ZNG_STR::Trim(s).isEmpty(); }
}  // namespace

// Only a reference is kept, so the globals must outlive the engine.
clsConsultas::clsConsultas(shell::GlobalesPrograma& g) : g_(g) {}

// The collections go with the engine; the two databases the screen opened
// for it are closed, each on its own.
clsConsultas::~clsConsultas() {
    // An error leaving a destructor would end the program, so a failing close is swallowed and the
    // loop goes on to the second database. Either pointer may be null when the screen opened
    // nothing.
    for (auto* d : {&DtbEscritura, &DtbLectura}) {
        try {
            if (*d) (*d)->close();
        } catch (const vb::Error&) {
        }
    }
}

QString clsConsultas::strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, p_strSeccion, p_lngNumero, strIdioma);
}

QString clsConsultas::strTipoControl(const QObject* p_Control) {
    // An index of 0 still counts as an array element: isValid() is false only when the property
    // was never set.
    if (!p_Control || !p_Control->property("index").isValid()) return QString();
    const QString clase = screens::strClaseControl(p_Control);
    const QString nombre = p_Control->objectName().toUpper();
    if (clase == u"CTLTEXTBOX") return QStringLiteral("ctlTextBox");
    if (clase == u"QTREEWIDGET") return QStringLiteral("ListView");
    if (clase == u"QPUSHBUTTON" || clase == u"QTOOLBUTTON") return QStringLiteral("CommandButton");
    if (clase == u"QRADIOBUTTON") return QStringLiteral("OptionButton");
    if (clase == u"QCHECKBOX") return QStringLiteral("CheckBox");
    if (clase == u"QCOMBOBOX") return QStringLiteral("ComboBox");
    if (clase == u"QGROUPBOX") return QStringLiteral("Frame");
    if (clase == u"LABEL") return QStringLiteral("Label");
    if (clase == u"TEXTBOX") return QStringLiteral("TextBox");
    // A plain QFrame stands for three legacy types, told apart by the start of its object name: an
    // indexed frame called "picFoto" gives PictureBox, "Line1" gives Line, and other names fall
    // through to Frame. The prefix tests must therefore come before the general one.
    if (clase == u"QFRAME" && nombre.startsWith(u"PIC")) return QStringLiteral("PictureBox");
    if (clase == u"QFRAME" && nombre.startsWith(u"LINE")) return QStringLiteral("Line");
    if (clase == u"QFRAME") return QStringLiteral("Frame");
    return clase;
}

// ------------------------------------------------------------------ set-up

bool clsConsultas::booInicializar(QWidget* p_Form, QTreeWidget* p_objListView) {
    // Later steps build on earlier ones, so the loading steps are guarded by t.ok() and stop after
    // the first failure. The sort fields and the stored order are read in either case, from
    // whatever definitions arrived; the list gets its columns only when everything before
    // succeeded.
    vb::Trap t(QStringLiteral("Inicializar"));
    t.step([&] {
        if (!p_Form) throw vb::Error(vb::errObjectRequired);
        // The size at this moment becomes both the minimum and the last known size, so the form
        // must be laid out before the call.
        intAltoMinimo_ = intAltoAnterior_ = p_Form->height();
        intAnchoMinimo_ = intAnchoAnterior_ = p_Form->width();
    });
    // The window's object name selects its rows in both definition tables and also names its INI
    // section, so renaming the window detaches it from all three.
    const QString form = p_Form ? p_Form->objectName() : QString();
    t.step([&] {
        colCamposSeleccion->Clear();
        if (!g_.goBDLectura) throw vb::Error(vb::errObjectRequired);
        // Later code reads these columns by position, counted from 1: NOMBRE_BD is 1, INDICE 4 and
        // ESPECIAL 5. Changing the SELECT order means changing those numbers too.
        g_.goBDLectura->booRecuperarDatosSQL(
            QStringLiteral("SELECT NOMBRE_BD, DESCRIPCION, TIPO_DATO_BD, INDICE, ESPECIAL, OPERADOR"
                           " FROM CONSULTA_CAMPOS_SELECCION WHERE NOMBRE_PANTALLA = ?"),
            jet::Params{vb::Variant(form)}, *colCamposSeleccion, true);
    });
    // Keyed by the index of the filter box; a second row of one index is refused.
    if (t.ok())
        t.step([&] {
            // The keyed copy is built apart and swapped in only after the loop, so a refused
            // duplicate leaves the rows as read. The row for box 3 gets the key K_3, while access
            // by position keeps working in the order of reading.
            auto porIndice = vb::Collection::create();
            for (int i = 1; i <= colCamposSeleccion->Count(); ++i) {
                const vb::CollectionRef fila = colCamposSeleccion->Sub(i);
                porIndice->Add(vb::Variant(fila), QStringLiteral("K_") + ZNG_STR::Trim(fila->Text(4)));
            }
            colCamposSeleccion = porIndice;
        });
    if (t.ok())
        t.step([&] {
            colCamposSalida->Clear();
            // Positions again matter: 1 is the field name, 2 and 4 the Spanish and Basque
            // captions, 6 the alignment, 9 the screen width and 12 INVISIBLE. ORDER BY ORDEN fixes
            // the left-to-right order of the list.
            g_.goBDLectura->booRecuperarDatosSQL(
                QStringLiteral("SELECT NOMBRE_BD, DES_CAS, DES_CAS_ABR, DES_EUS, DES_EUS_ABR,"
                               " ALINEACION, LONGITUD, TIPO_DATO, ANCHURA_PAN, ANCHURA_IMP,"
                               " TOTALIZAR, INVISIBLE, ORDEN FROM CONSULTA_CAMPOS_SALIDA"
                               " WHERE NOMBRE_PANTALLA = ? ORDER BY ORDEN"),
                jet::Params{vb::Variant(form)}, *colCamposSalida, false);
        });
    if (t.ok())
        t.step([&] {
            qint32 n = 1;
            for (int i = 1; i <= colCamposSalida->Count(); ++i) {
                const vb::CollectionRef fila = colCamposSalida->Sub(i);
                // COL_LIS is the column's place in the list, counted from 1, or 0 for an invisible
                // field. Three fields with the second one invisible get 1, 0 and 2.
                // ConfigurarListView walks the rows in the same order, so the Qt column is COL_LIS
                // minus 1.
                fila->Add(vb::Variant(blanco(fila->Text(12)) ? n++ : 0), QStringLiteral("COL_LIS"));
            }
        });
    if (t.ok())
        t.step([&] {
            // A form without this property yields an invalid variant, which reads as false, so the
            // boxes of ESPECIAL fields are hidden unless the form asks otherwise.
            const bool desarrollo = p_Form->property("booDesarrollo").toBool();
            if (desarrollo) return;
            for (int i = 1; i <= colCamposSeleccion->Count(); ++i) {
                const vb::CollectionRef fila = colCamposSeleccion->Sub(i);
                if (blanco(fila->Text(5))) continue;
                // A missing box is passed over here; booComprobarCampos reports it afterwards.
                if (QWidget* caja = control<QWidget>(p_Form, QStringLiteral("Txt"), fila->Item(4).toLong()))
                    caja->setVisible(false);
            }
        });
    // The check answers with a bool instead of throwing, so its failure has to be entered in the
    // trap by hand for the later guards and the result to see it.
    if (t.ok() && !booComprobarCampos(p_Form)) t.markFailed();
    t.step([&] { ObtenerCamposOrdenarPor(); });
    t.step([&] { LeerOrdenIni(form); });
    if (t.ok()) ConfigurarListView(p_Form, p_objListView);
    return t.ok();
}

// A field unknown to the view ends the check at the first message, whereas missing filter boxes
// are each reported before the method returns false. A missing database or view, or a thrown
// error, gives false without a message from here.
bool clsConsultas::booComprobarCampos(QWidget* p_Form) {
    const QString titulo = QStringLiteral("Comprobar Campos");
    auto caja = [&](const QString& texto) {
        ui::msgBox(texto, ui::Icon::Warning, ui::Buttons::Ok, titulo);
    };
    bool ok = true;
    try {
        // The definitions were read through goBDLectura, but the view they describe is looked up
        // in the database behind goBDEscritura.
        jet::Database* dtb = g_.goBDEscritura ? g_.goBDEscritura->Dtb().get() : nullptr;
        if (!dtb || !ZNG_BAS::booExisteConsulta(*dtb, strConsultaDatos)) return false;
        for (int i = 1; i <= colCamposSeleccion->Count(); ++i)
            if (!booExisteCampoConsulta(dtb, strConsultaDatos, colCamposSeleccion->Sub(i)->Text(1))) {
                caja(QStringLiteral("Error en la definición de los Campos de Selección o de Acceso a la Base de Datos"));
                return false;
            }
        for (int i = 1; i <= colCamposSalida->Count(); ++i)
            if (!booExisteCampoConsulta(dtb, strConsultaDatos, colCamposSalida->Sub(i)->Text(1))) {
                caja(QStringLiteral("Error en la definición de los Campos de Salida o de Acceso a la Base de Datos"));
                return false;
            }
        for (int i = 1; i <= colCamposSeleccion->Count(); ++i) {
            const QString indice = ZNG_STR::Trim(colCamposSeleccion->Sub(i)->Text(4));
            // toInt() gives 0 for text that is not a number, so such an index looks for box 0.
            if (!control<QWidget>(p_Form, QStringLiteral("Txt"), indice.toInt())) {
                caja(QStringLiteral("No existe el TextBox de índice ") + indice);
                ok = false;
            }
        }
    } catch (const vb::Error&) {
        ok = false;
    }
    return ok;
}

bool clsConsultas::booExisteCampoConsulta(jet::Database* p_Dtb, const QString& p_strConsulta,
                                          const QString& p_strCampo) {
    try {
        // The view is looked up first, so an unknown one answers false before its fields are asked
        // for. View and field names match regardless of case, and a database error counts as "not
        // there".
        if (!p_Dtb || !p_Dtb->viewNames().contains(p_strConsulta, Qt::CaseInsensitive)) return false;
        return p_Dtb->fieldNames(p_strConsulta).contains(ZNG_STR::Trim(p_strCampo), Qt::CaseInsensitive);
    } catch (const vb::Error&) {
        return false;
    }
}

void clsConsultas::ConfigurarListView(QWidget* p_Form, QTreeWidget* p_objListView) {
    vb::Trap t(QStringLiteral("Configurar List View"));
    // Without a list, or if its basic set-up fails, there is nothing to add columns to, so the
    // method ends here.
    if (!t.step([&] {
            if (!p_objListView) throw vb::Error(vb::errObjectRequired);
            p_objListView->setRootIsDecorated(false);
            p_objListView->setItemsExpandable(false);
            p_objListView->setSelectionMode(QAbstractItemView::SingleSelection);
            p_objListView->setSelectionBehavior(QAbstractItemView::SelectRows);
            p_objListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // Whole rows selected and grid-like alternate rows: the two display options.
            p_objListView->setAllColumnsShowFocus(true);
            p_objListView->setAlternatingRowColors(true);
            p_objListView->header()->setSectionsClickable(true);
            p_objListView->clear();
            // Dropping the old columns lets the method start from an empty list, whatever it
            // showed before.
            p_objListView->setColumnCount(0);
        }))
        return;
    QStringList titulos;
    std::vector<Qt::Alignment> alineaciones;
    std::vector<int> anchos;
    // Carries the alignment of the last visible column to the next one whose ALINEACION is blank
    // or unknown. The values "D", "D", blank and "C" give left, right, right and centre, because
    // the first definition is always set left.
    Qt::Alignment anterior = Qt::AlignLeft;
    const QFontMetrics fm(p_Form ? p_Form->font() : p_objListView->font());
    for (int i = 1; i <= colCamposSalida->Count(); ++i) {
        t.step([&] {
            const vb::CollectionRef fila = colCamposSalida->Sub(i);
            // Leaving before the alignment is touched means that an invisible field passes nothing
            // on to the next column.
            if (!blanco(fila->Text(12))) return;
            Qt::Alignment a = anterior;
            const QString al = ZNG_STR::Trim(fila->Text(6)).toUpper();
            if (i == 1 || al == u"I")
                a = Qt::AlignLeft;
            else if (al == u"D")
                a = Qt::AlignRight;
            else if (al == u"C")
                a = Qt::AlignHCenter;
            anterior = a;
            const QString titulo = strIdioma == u"E" ? fila->Text(4) : fila->Text(2);
            const QString ancho = ZNG_STR::Trim(fila->Text(9));
            // The three lists grow together, so index c below means the same column in each.
            titulos << titulo;
            alineaciones.push_back(a);
            // Without a defined width the caption's text width plus 12 pixels is used. Otherwise
            // the value is in twips, 1440 to the inch: 1500 twips are 100 pixels at 96 dpi.
            anchos.push_back(ancho.isEmpty() ? fm.horizontalAdvance(ZNG_STR::Trim(titulo)) + 12
                                             : screens::twipsAPixeles(qint32(jet::jetVal(ancho))));
        });
    }
    t.step([&] {
        p_objListView->setColumnCount(int(titulos.size()));
        p_objListView->setHeaderLabels(titulos);
        // A column narrower than its caption widens to it: the definitions
        // give the widths of the Spanish captions, the Basque ones are longer.
        QHeaderView* cabecera = p_objListView->header();
        for (int c = 0; c < titulos.size(); ++c) {
            // This aligns the caption only; the cells of the rows take their alignment from their
            // own items.
            p_objListView->headerItem()->setTextAlignment(c, alineaciones[c] | Qt::AlignVCenter);
            // The style itself is asked how much room the caption needs, margins included, which
            // the bare text width would miss. With 60 pixels defined and 85 needed, the column
            // gets 85.
            QStyleOptionHeader o;
            o.initFrom(cabecera);
            o.section = c;
            o.text = ZNG_STR::Trim(titulos[c]);
            const int titulo =
                cabecera->style()->sizeFromContents(QStyle::CT_HeaderSection, &o, QSize(), cabecera).width();
            p_objListView->setColumnWidth(c, std::max(anchos[c], titulo));
        }
    });
}

void clsConsultas::ObtenerCamposOrdenarPor() {
    // The collection is emptied and refilled in place, so a reference obtained through
    // colCamposOrdenables() sees the new fields.
    colCamposOrdenables_->Clear();
    for (int i = 1; i <= colCamposSalida->Count(); ++i) {
        const vb::CollectionRef fila = colCamposSalida->Sub(i);
        if (!blanco(fila->Text(12))) continue;
        auto e = vb::Collection::create();
        e->Add(vb::Variant(fila->Text(1)), QStringLiteral("CAMPO"));
        // The description is fixed in the language of this moment, so strIdioma must be set before
        // booInicializar, or this method called again after a change. In a language other than C
        // or E the entry has no DESCRIPCION, which readers must test for.
        if (strIdioma == u"C") e->Add(vb::Variant(fila->Text(2)), QStringLiteral("DESCRIPCION"));
        if (strIdioma == u"E") e->Add(vb::Variant(fila->Text(4)), QStringLiteral("DESCRIPCION"));
        colCamposOrdenables_->Add(vb::Variant(e));
    }
}

bool clsConsultas::booCargarCombo(QObject* p_objComboBox, const QString& p_strSQL,
                                  const vb::CollectionRef& p_colValoresAuxiliares) {
    vb::Trap t(QStringLiteral("Cargar Combo"));
    // The cast gives null both for a null pointer and for an object that is no combo box; the
    // first step turns either into an error.
    auto* combo = qobject_cast<QComboBox*>(p_objComboBox);
    auto filas = vb::Collection::create();
    t.step([&] {
        if (!combo || !g_.goBDEscritura) throw vb::Error(vb::errObjectRequired);
        g_.goBDEscritura->booRecuperarDatosSQL(p_strSQL, *filas, false);
    });
    if (t.ok())
        t.step([&] {
            // The entries arrive without selection; selecting the first one below is the combo's click.
            const QSignalBlocker bloqueo(combo);
            // Neither the combo nor the auxiliary collection is emptied here. Auxiliary value k
            // belongs to combo entry k - 1 only when both were empty at the start.
            for (int k = 1; k <= filas->Count(); ++k) {
                combo->addItem(filas->Sub(k)->Text(1));
                if (p_colValoresAuxiliares) p_colValoresAuxiliares->Add(vb::Variant(filas->Sub(k)->Text(2)));
            }
            // Qt selects the first entry by itself when items are added to an empty combo. Without
            // this reset, setCurrentIndex(0) below would change nothing and send no signal.
            combo->setCurrentIndex(-1);
        });
    if (t.ok())
        t.step([&] {
            // A query without rows makes the call return false when the combo is still empty, so
            // callers can't tell it from a failed read by the result alone.
            if (combo->count() == 0) throw vb::Error(vb::errInvalidCall);
            combo->setCurrentIndex(0);
        });
    return t.ok();
}

// ------------------------------------------------------------------ stored sort order

QString clsConsultas::strSeccionIni(const QString& p_strForm) const { return QStringLiteral("Consultas_") + p_strForm; }

// Accepts a sort entry only if its direction is ASC or DESC and its field is an output column,
// invisible ones included. Case and outer blanks are ignored: " desc" passes, while the "0" that
// LeerOrdenIni stores for a missing key does not.
bool clsConsultas::booOrdenValido(const QString& p_strCampo, const QString& p_strTipo) const {
    const QString tipo = ZNG_STR::Trim(p_strTipo).toUpper();
    if (tipo != u"ASC" && tipo != u"DESC") return false;
    for (int i = 1; i <= colCamposSalida->Count(); ++i)
        if (ZNG_STR::Trim(colCamposSalida->Sub(i)->Text(1)).compare(ZNG_STR::Trim(p_strCampo), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void clsConsultas::LeerOrdenIni(const QString& p_strForm) {
    const QString carpeta = platform::Folders::program();
    const QString seccion = strSeccionIni(p_strForm);
    const qint32 n = qint32(jet::jetVal(
        B_Utilidades_Comun::strLeerIni(carpeta, StrFicheroINI, seccion, QStringLiteral("NumeroCampos"), QStringLiteral("0"))));
    // A count from the file is bounded: the order can name each output column once.
    const qint32 maximo = std::min<qint32>(n, colCamposSalida->Count());
    for (qint32 i = 1; i <= maximo; ++i) {
        // Entries are taken as the file gives them, without a check of field or direction;
        // booOrdenValido is the test for that.
        auto e = vb::Collection::create();
        e->Add(vb::Variant(B_Utilidades_Comun::strLeerIni(carpeta, StrFicheroINI, seccion,
                                                          QStringLiteral("Campo_") + QString::number(i), QStringLiteral("0"))),
               QStringLiteral("CAMPO"));
        e->Add(vb::Variant(B_Utilidades_Comun::strLeerIni(carpeta, StrFicheroINI, seccion,
                                                          QStringLiteral("Orden_") + QString::number(i), QStringLiteral("0"))),
               QStringLiteral("TIPO_ORDEN"));
        colOrden_->Add(vb::Variant(e));
    }
}

void clsConsultas::GrabarOrdenIni(const QString& p_strForm) {
    const QString carpeta = platform::Folders::program();
    const QString seccion = strSeccionIni(p_strForm);
    // The count decides how many entries count on the next read. After going from three sort
    // fields to one, this method does not remove Campo_2 and Campo_3, but LeerOrdenIni stops at 1
    // and ignores them.
    B_Utilidades_Comun::GrabarIni(carpeta, StrFicheroINI, seccion, QStringLiteral("NumeroCampos"),
                                  QString::number(colOrden_->Count()));
    // Entries are numbered from 1 with the same key names that LeerOrdenIni builds, so both
    // methods must change together.
    for (int i = 1; i <= colOrden_->Count(); ++i) {
        const vb::CollectionRef e = colOrden_->Sub(i);
        B_Utilidades_Comun::GrabarIni(carpeta, StrFicheroINI, seccion, QStringLiteral("Campo_") + QString::number(i),
                                      e->Text(QStringLiteral("CAMPO")));
        B_Utilidades_Comun::GrabarIni(carpeta, StrFicheroINI, seccion, QStringLiteral("Orden_") + QString::number(i),
                                      e->Text(QStringLiteral("TIPO_ORDEN")));
    }
}

}  // namespace query
