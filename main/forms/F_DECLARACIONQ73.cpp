/*
 * Builds and runs the yearly summary screen of one withholder. CargarDatos recalculates the group
 * in Datos and MemoriaPantalla puts it in the boxes; PantallaMemoria goes the other way, reading
 * the boxes into a new summary and recalculating it. Accept validates that new group, marks it and
 * saves it, and only then hands it over in DatosGrabados. Import starts from the same reading of
 * the screen, fills it from the quarterly program's database, saves it and shows the result. Two
 * flags, booCargandoPantalla and booCambiosPantalla, tell changes made by the program from those
 * made by the user.
 */
#include "F_DECLARACIONQ73.h"

#include "import/clsImportador.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "platform/Program.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {
// Serves both as the key of the summary inside a data group and as the object name given to
// strValor, Asignar and Enfocar. The objeto() method in the header returns the same text, so the
// two must change together.
const QString kObjeto = QStringLiteral("DEC_Q73");
const QString kRetenedor = QStringLiteral("RETENEDOR");
}  // namespace

// The box numbers fixed here are relied on elsewhere: 0 is the NIF, 1 the year, 2 to 13 the
// months, 14 the total and 15 the name. Txt_LostFocus decides by these numbers when to
// recalculate.
F_DECLARACIONQ73::F_DECLARACIONQ73(shell::GlobalesPrograma& g, QWidget* parent)
    : FormularioEntrada(g, QStringLiteral("F_DECLARACIONQ73"), parent) {
    auto* v = new QVBoxLayout(this);
    v->addWidget(nuevoTitulo(QStringLiteral("Resumen de retenciones e ingresos a cuenta")));

    auto* fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fraGeneral"));
    auto* gv = new QVBoxLayout(fra);
    auto* cab = new QGridLayout;
    cab->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 0, QStringLiteral("Nif")), 0, 0);
    cab->addWidget(nuevaCaja(0, 110), 0, 1, Qt::AlignLeft);
    cab->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 1, QStringLiteral("Ejercicio")), 0, 2, Qt::AlignRight);
    cab->addWidget(nuevaCaja(1, 60), 0, 3, Qt::AlignLeft);
    cab->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 15, QStringLiteral("Apellidos y Nombre o Razón Social")), 1, 0);
    cab->addWidget(nuevaCaja(15, 420), 1, 1, 1, 3, Qt::AlignLeft);
    cab->setColumnStretch(1, 1);
    gv->addLayout(cab);

    auto* meses = new QGroupBox(QStringLiteral("Ingresos del ejercicio_"), fra);
    meses->setObjectName(QStringLiteral("Fra"));
    meses->setProperty("index", 1);
    auto* gm = new QGridLayout(meses);
    const char* const nombres[] = {"Enero",   "Febrero", "Marzo (1er trimestre)",      "Abril",
                                   "Mayo",    "Junio (2º trimestre)", "Julio",        "Agosto",
                                   "Septiembre (3er trimestre)", "Octubre", "Noviembre", "Diciembre (4º trimestre)"};
    // The months run down three columns of four, each a label and a box. June is m = 5, so it goes
    // to row 1, column 2, with box 7 in column 3; December is m = 11, row 3, column 4, box 13. The
    // total then fits in row 4 under the last column.
    for (int m = 0; m < 12; ++m) {
        const int col = (m / 4) * 2, fila = m % 4;
        gm->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 2 + m, QString::fromUtf8(nombres[m])), fila, col);
        gm->addWidget(nuevaCaja(2 + m, 110), fila, col + 1);
    }
    gm->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 14, QStringLiteral("Total (euros)")), 4, 4);
    // The total of twelve months at their largest ("11.999.999.999,88")
    // is shown whole until the rules refuse it.
    gm->addWidget(nuevaCaja(14, 150), 4, 5);
    gv->addWidget(meses);

    auto* pregunta = new QHBoxLayout;
    pregunta->addWidget(nuevaEtiqueta(
        QStringLiteral("lbl"), 16,
        QStringLiteral("¿Se han ingresado las retenciones mediante los modelos W24/W25?")));
    chk_[0] = nuevaCasilla(QStringLiteral("chk"), 0, QStringLiteral("Si"));
    chk_[1] = nuevaCasilla(QStringLiteral("chk"), 1, QStringLiteral("No"));
    for (int i = 0; i < 2; ++i) {
        pregunta->addWidget(chk_[i]);
        // Qt emits clicked for the user's clicks and not for setChecked, so filling the screen or
        // clearing the other box from code does not come back into chk_Click.
        connect(chk_[i], &QCheckBox::clicked, this, [this, i] { chk_Click(i); });
    }
    pregunta->addStretch();
    gv->addLayout(pregunta);
    v->addWidget(fra);
    // The Import command goes first, with the label that tells what it
    // brings in beside it; Accept and Cancel stay on the right.
    QWidget* botones = filaBotones(3);
    auto* fila = static_cast<QHBoxLayout*>(botones->layout());
    QPushButton* importar = nullptr;
    // The Import button is picked by its index property, 2, which is also the number Cmd_Click
    // expects for it, and not by its place in the row.
    for (auto* b : botones->findChildren<QPushButton*>())
        if (b->property("index").toInt() == 2) importar = b;
    if (importar) {
        fila->removeWidget(importar);
        fila->insertWidget(0, importar);
        auto* rotulo = nuevaEtiqueta(QStringLiteral("lbl"), 17,
                                     QStringLiteral("Importar datos del programa de retenciones trimestrales"));
        rotulo->setParent(botones);
        fila->insertWidget(1, rotulo);
    }
    v->addWidget(botones);
    setWindowTitle(QStringLiteral("Resumen de retenciones e ingresos a cuenta_"));
}

// For an existing withholder the identity, the year and the total are locked. The calculation
// comes before the display so that the boxes show the calculated figures and not the ones Datos
// arrived with.
void F_DECLARACIONQ73::CargarDatos(vb::Trap& t) {
    if (!booAlta) {
        t.step([&] { DesHabilitar(kRetenedor, QStringLiteral("NIF")); });
        t.step([&] { DesHabilitar(kRetenedor, QStringLiteral("NOMBRE")); });
        t.step([&] { DesHabilitar(kObjeto, QStringLiteral("EJERCICIO")); });
        t.step([&] { DesHabilitar(kObjeto, QStringLiteral("TOTAL")); });
    }
    t.step([&] { CalcularDatos(*Datos, true); });
    t.step([&] { MemoriaPantalla(*Datos); });
}

void F_DECLARACIONQ73::MemoriaPantalla(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("MEM->PAN"));
    // While this is set, Txt_Change ignores the text changes that filling the boxes causes.
    booCargandoPantalla = true;
    t.step([&] { booMEM_PAN(p_Datos); });
    // Two boxes show one stored letter: S ticks the first, N the second and a blank clears both.
    // Any other letter leaves the boxes as they were.
    t.step([&] {
        const QString marca = strValor(kObjeto, QStringLiteral("TIPO_RESUMEN"), *p_Datos.Sub(kObjeto)).trimmed().toUpper();
        if (marca.isEmpty()) {
            chk_[0]->setChecked(false);
            chk_[1]->setChecked(false);
        } else if (marca == QStringLiteral("N")) {
            chk_[1]->setChecked(true);
            chk_[0]->setChecked(false);
        } else if (marca == QStringLiteral("S")) {
            chk_[0]->setChecked(true);
            chk_[1]->setChecked(false);
        }
    });
    // Both flags are reset only after the whole screen is filled. The screen now matches the data,
    // so leaving a box without typing does not start a recalculation.
    booCargandoPantalla = false;
    booCambiosPantalla = false;
}

// Builds the summary from nothing instead of editing the one in Datos, so a refused or failed
// Accept leaves the loaded summary as it was. The withholder is taken from Datos, because this
// form does not change it.
void F_DECLARACIONQ73::PantallaMemoria(vb::Collection& p_Datos, bool p_booSinMarca) {
    vb::Trap t(QStringLiteral("PAN->MEM"));
    auto obj = vb::Collection::create();
    t.step([&] {
        model::clsDeclaracion(g_).booNUEVA(*obj);
        // A key can be held once in a collection, so an entry already there is removed before the
        // new one is added; the caller may pass a group that is empty or filled.
        if (p_Datos.Contains(kObjeto)) p_Datos.Remove(kObjeto);
        p_Datos.Add(vb::Variant(obj), kObjeto);
        if (p_Datos.Contains(kRetenedor)) p_Datos.Remove(kRetenedor);
        p_Datos.Add(Datos->Item(kRetenedor), kRetenedor);
    });
    t.step([&] { booPAN_MEM(p_Datos); });
    t.step([&] {
        // With neither box ticked the mark is one blank, which MemoriaPantalla trims and reads
        // back as no answer.
        const QString marca = chk_[0]->isChecked()   ? QStringLiteral("S")
                              : chk_[1]->isChecked() ? QStringLiteral("N")
                                                     : QStringLiteral(" ");
        Asignar(kObjeto, QStringLiteral("TIPO_RESUMEN"), marca, *obj);
    });
    // The calculation is last because it works on the amounts just read from the boxes.
    t.step([&] { CalcularDatos(p_Datos, p_booSinMarca); });
}

// Only the summary part of the group is calculated. The flag is passed on unchanged: false when
// Accept reads the screen, true on loading, on importing and in the one-argument PantallaMemoria.
void F_DECLARACIONQ73::CalcularDatos(vb::Collection& p_Datos, bool p_booSinMarca) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] { model::clsDeclaracion(g_).Calcular(*p_Datos.Sub(kObjeto), p_booSinMarca); });
}

// Button 1 closes, 2 imports and 0 accepts; other numbers do nothing. Accept reads, validates,
// marks and saves in that order, and each failure returns with the form still open and booAceptar
// false.
void F_DECLARACIONQ73::Cmd_Click(int p_intIndice) {
    if (p_intIndice == 1) {
        close();
        return;
    }
    if (p_intIndice == 2) {
        Importar();
        return;
    }
    if (p_intIndice != 0) return;
    platform::doEvents();
    booAceptar = false;
    vb::Trap t(QStringLiteral("Acción"));
    auto grupo = vb::Collection::create();
    if (!t.step([&] { PantallaMemoria(*grupo, false); })) return;
    QString prop;
    model::clsDeclaracion cls(g_);
    // On refusal prop names the property at fault, which gets the focus. TIPO_RESUMEN is shown by
    // check boxes and not by a text box, so it is treated apart.
    if (!cls.booValidar(*grupo, prop, strIdioma)) {
        if (prop == QStringLiteral("TIPO_RESUMEN"))
            chk_[1]->setFocus();
        else if (!prop.trimmed().isEmpty())
            Enfocar(kObjeto, prop);
        DatosGrabados = nullptr;
        return;
    }
    // The mark that the summary was completed, which the filing run asks for.
    t.step([&] { Asignar(kObjeto, QStringLiteral("ACCESO"), QStringLiteral("S"), *grupo->Sub(kObjeto)); });
    // The year saved is the program's own and replaces whatever the year box gave.
    t.step([&] {
        Asignar(kObjeto, QStringLiteral("EJERCICIO"), qint32(shell::Programa::intEjercicio), *grupo->Sub(kObjeto));
    });
    // A failure while marking the summary counts as a failed command.
    if (t.failed()) return;
    // Cleared before the save, so that after a failed one DatosGrabados does not still hold a
    // group from an earlier attempt.
    DatosGrabados = nullptr;
    if (!cls.booMEM_BAS(*grupo, booAlta, strIdioma)) return;
    DatosGrabados = grupo;
    booAceptar = true;
    close();
}

// Works on a group of its own until the end: the screen is refilled only when the amounts have
// been recovered, recalculated and saved. A failure or a cancel on the way leaves the boxes as the
// user had them.
void F_DECLARACIONQ73::Importar() {
    platform::doEvents();
    booAceptar = false;
    vb::Trap t(QStringLiteral("Acción"));
    auto grupo = vb::Collection::create();
    if (!t.step([&] { PantallaMemoria(*grupo, true); })) return;
    importacion::clsImportador imp(g_);
    t.step([&] {
        const QString nif = strValor(kRetenedor, QStringLiteral("NIF"), *grupo->Sub(kRetenedor));
        imp.strCodigoPrograma = QStringLiteral("XV10");
        imp.objImportar = std::make_shared<model::clsDeclaracion>(g_);
        // The NIF travels as a bound value, not inside the statement's text.
        imp.strConsultaRecuperacion =
            QStringLiteral("SELECT SUM(DEUDA_TRIB), PERIODO FROM DECLARACIONW24 WHERE NIF = ? GROUP BY PERIODO");
        imp.parametrosRecuperacion = {vb::Variant(nif)};
        imp.colConexionImportacion->Add(vb::Variant(imp.strConsultaRecuperacion));
        imp.strIdioma = strIdioma;
        imp.strNombreBaseDatosAnterior = QStringLiteral("TDW24W10.MDB");
        // Each pair becomes a small collection with a database name and its code; another source
        // database needs another pair here.
        for (const auto& [bd, codigo] : {std::pair{u"TDW24W10.MDB", u"XV10"}, std::pair{u"TDW24W09.DB", u"XV09OS"}}) {
            auto c = vb::Collection::create();
            c->Add(vb::Variant(QString::fromUtf16(bd)), QStringLiteral("BD_ESCRITURA_EJ_ANT"));
            c->Add(vb::Variant(QString::fromUtf16(codigo)), QStringLiteral("CODIGO_EJ_ANT"));
            imp.colCodigos->Add(vb::Variant(c));
        }
        imp.strTipo = QStringLiteral("W24/W25");
    });
    if (t.failed()) return;
    bool cancelado = false;
    if (!imp.booRecuperarResumen(*grupo, cancelado) || cancelado) return;
    // The stored TOTAL follows the imported months.
    CalcularDatos(*grupo, true);
    if (!imp.booCargarResumen(*grupo)) return;
    ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("IMPORTAR"), 8, strIdioma),
               ui::Icon::Information, ui::Buttons::Ok, model::strTituloOrganismo());
    MemoriaPantalla(*grupo);
}

void F_DECLARACIONQ73::Txt_Change(int) {
    if (!booCargandoPantalla) booCambiosPantalla = true;
}

// Recalculates after a change when the user leaves a month or the total, boxes 2 to 14. The NIF,
// the year and the name (0, 1 and 15) have no part in the sum.
void F_DECLARACIONQ73::Txt_LostFocus(int p_intIndice) {
    if (booCambiosPantalla && p_intIndice >= 2 && p_intIndice != 15) Refrescar();
}

// Ticking one box clears the other. Unticking returns at once, so both can be empty, which
// PantallaMemoria stores as a blank.
void F_DECLARACIONQ73::chk_Click(int p_intIndice) {
    if (!chk_[p_intIndice]->isChecked()) return;
    for (int i = 0; i < 2; ++i)
        if (i != p_intIndice) chk_[i]->setChecked(false);
}

}  // namespace forms
