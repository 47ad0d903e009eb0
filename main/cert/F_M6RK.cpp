/*
 * Builds the entry screen of one 6RK certificate and answers its buttons. Loading disables the
 * fields that may not be edited, recalculates the inherited Datos and shows them; after that a
 * changed box marks the screen as changed, and leaving a box then calls Refrescar. Accept and
 * Print both work on a fresh group that is filled from the boxes, recalculated and validated
 * first, so they act on what the screen holds at the click.
 */
#include "cert/F_M6RK.h"

#include "ZNG_STR.h"
#include "clsgestorObjetos.h"
#include "filing/ClsPresentacion.h"
#include "platform/Program.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace cert {

namespace {
using namespace Qt::StringLiterals;
const QString kM6RK = u"DEC_6RK"_s;

// The blocks of the screen: frame index, first and last box index. Box n
// is bound by the screen interface "F_M6RK"; label n names it.
struct Bloque {
    // Both ends are inclusive; columna is 0 for the left column and 1 for the right.
    int marco, desde, hasta, columna;
};
// Together the blocks cover boxes 0 to 54 with no gap or overlap; keep it so, since an index in
// two blocks would create two boxes with one number. Within a column the frames stack in the order
// of this table: 0, 1, 3 on the left and 2, 4, 5, 6 on the right.
constexpr Bloque kBloques[] = {{0, 0, 9, 0},   {1, 10, 21, 0}, {3, 34, 37, 0}, {2, 22, 33, 1},
                               {4, 38, 43, 1}, {5, 44, 49, 1}, {6, 50, 54, 1}};
}  // namespace

F_M6RK::F_M6RK(shell::GlobalesPrograma& g, QWidget* parent)
    : FormularioEntrada(g, u"F_M6RK"_s, parent), m6rk_(std::make_unique<model::ClsM6RK>(g)) {
    auto* v = new QVBoxLayout(this);
    auto* titulo = nuevaEtiqueta(u"lblTitulo"_s, -1, u"Certificado de retenciones e ingresos a cuenta"_s);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    titulo->setFont(f);
    v->addWidget(titulo);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* cuerpo = new QWidget(area);
    auto* columnas = new QHBoxLayout(cuerpo);
    QVBoxLayout* col[2] = {new QVBoxLayout, new QVBoxLayout};
    for (const Bloque& b : kBloques) {
        auto* fra = new QGroupBox(cuerpo);
        fra->setObjectName(u"Fra"_s);
        fra->setProperty("index", b.marco);
        auto* rejilla = new QGridLayout(fra);
        for (int i = b.desde; i <= b.hasta; ++i) {
            auto* l = nuevaEtiqueta(u"Lbl"_s, i, QString());
            l->setWordWrap(true);
            l->setMinimumWidth(220);
            rejilla->addWidget(l, i - b.desde, 0);
            auto* caja = nuevaCaja(i, i < 10 ? 200 : 120);
            // A box that holds a line edit is kept to the height of one text line; one without it
            // keeps its own height.
            if (auto* l = caja->findChild<QLineEdit*>()) caja->setMaximumHeight(l->sizeHint().height());
            rejilla->addWidget(caja, i - b.desde, 1);
        }
        rejilla->setColumnStretch(0, 1);
        col[b.columna]->addWidget(fra);
    }
    for (auto* c : col) {
        c->addStretch();
        columnas->addLayout(c);
    }
    area->setWidget(cuerpo);
    area->setMinimumSize(940, 560);
    v->addWidget(area);
    v->addWidget(filaBotones(3));
    setWindowTitle(u"MODELO 6RK_"_s);
}

QString F_M6RK::objeto() const { return kM6RK; }

void F_M6RK::CargarDatos(vb::Trap& t) {
    const std::pair<const char16_t*, const char16_t*> identificacion[] = {
        {u"PERCEPTOR", u"NIF"},       {u"PERCEPTOR", u"NOMBRE"},          {u"PERCEPTOR", u"PROVINCIA"},
        {u"RETENEDOR", u"NIF"},       {u"RETENEDOR", u"NOMBRE"},          {u"RETENEDOR", u"PROVINCIA"},
        {u"RETENEDOR", u"NIFREPRESENT6RK"}, {u"RETENEDOR", u"NOMBREREPRESENT6RK"},
        {u"RETENEDOR", u"TITULOREPRESENT6RK"}, {u"DEC_6RK", u"EJERCICIO"}};
    // The init captures copy the two pointers, because structured bindings cannot be captured by
    // plain reference in every language standard.
    for (const auto& [obj, prop] : identificacion)
        t.step([&, obj = obj, prop = prop] { DesHabilitar(QString::fromUtf16(obj), QString::fromUtf16(prop)); });
    t.step([&] {
        vb::Collection props;
        g_.goGestorObjetos->ObtenerListaPropiedades(kM6RK, props);
        for (int i = 1; i <= props.Count(); ++i) {
            const QString prop = props.Text(i);
            if (ZNG_STR::booContieneCadena(g_.goGestorObjetos->strTag(kM6RK, prop), u"PROTEGIDO"_s))
                DesHabilitar(kM6RK, prop);
        }
    });
    // The calculation comes before the display, so the boxes show calculated amounts.
    t.step([&] { CalcularDatos(*Datos); });
    t.step([&] { MemoriaPantalla(*Datos); });
}

void F_M6RK::MemoriaPantalla(vb::Collection& p_Datos) {
    vb::Trap t(u"MEM->PAN"_s);
    t.step([&] { booMEM_PAN(p_Datos); });
    for (const QString& k : {u"PERCEPTOR"_s, u"RETENEDOR"_s})
        t.step([&] { MostrarProvincia(k, *p_Datos.Sub(k)); });
    // Cleared last, so that changes raised while the boxes were being filled do not count as the
    // user's.
    booCambiosPantalla = false;
}

// Rebuilds p_Datos from the screen. It must not be the same collection as Datos: the old entries
// are removed before the payee and the withholder are fetched from Datos.
void F_M6RK::PantallaMemoria(vb::Collection& p_Datos) {
    vb::Trap t(u"PAN->MEM"_s);
    t.step([&] {
        auto dec = vb::Collection::create();
        if (!m6rk_->booNUEVO(*dec)) throw vb::Error(vb::errObjectRequired);
        for (const QString& k : {kM6RK, u"RETENEDOR"_s, u"PERCEPTOR"_s})
            if (p_Datos.Contains(k)) p_Datos.Remove(k);
        p_Datos.Add(vb::Variant(dec), kM6RK);
        p_Datos.Add(Datos->Item(u"RETENEDOR"_s), u"RETENEDOR"_s);
        p_Datos.Add(Datos->Item(u"PERCEPTOR"_s), u"PERCEPTOR"_s);
    });
    // The boxes are written over the new record first; the calculation then works on the typed
    // values.
    t.step([&] { booPAN_MEM(p_Datos); });
    t.step([&] { CalcularDatos(p_Datos); });
}

void F_M6RK::CalcularDatos(vb::Collection& p_Datos) {
    vb::Trap t(u"Calcular"_s);
    t.step([&] { m6rk_->Calcular(p_Datos); });
}

void F_M6RK::Txt_Change(int) { booCambiosPantalla = true; }

void F_M6RK::Txt_LostFocus(int) {
    if (booCambiosPantalla) Refrescar();
}

void F_M6RK::Cmd_Click(int p_intIndice) {
    platform::doEvents();
    // Stays false on every path except a successful save, so cancelling, a failed validation and
    // printing all leave it false.
    booAceptar = false;
    if (p_intIndice == 1) {
        close();
        return;
    }
    if (p_intIndice != 0 && p_intIndice != 2) return;
    vb::Trap t(u"Acción"_s);
    auto grupo = vb::Collection::create();
    if (!t.step([&] { PantallaMemoria(*grupo); })) return;
    QString prop;
    // On failure prop names the offending property, if there is one, and the focus goes to its
    // box; the window stays open for correction.
    if (!m6rk_->booValidar(*grupo, prop, strIdioma)) {
        if (!prop.trimmed().isEmpty()) Enfocar(kM6RK, prop);
        return;
    }
    if (p_intIndice == 0) {
        // A failed save also leaves the window open, with the typed values still in the boxes.
        if (!m6rk_->booMEM_BAS(*grupo, booAlta, strIdioma)) return;
        booAceptar = true;
        close();
        return;
    }
    t.step([&] {
        model::ClsPresentacion presentacion(g_);
        presentacion.strIdioma = strIdioma;
        bool refresco = false;
        filing::clsGesPresentacion* gestor = nullptr;
        presentacion.booRealizarPresentacionM6RK(*grupo, u"I"_s, refresco, gestor);
    });
}

}  // namespace cert
