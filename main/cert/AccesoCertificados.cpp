/*
 * Leads from a payee to its certificate form, and from the payee list to a certificate run.
 * booAbrir reads the payee's years and either opens a form directly or shows the year menu, whose
 * items end in Modificar6RK as well. Retenedor, Perceptor, strNifCaja and strIdioma are shared by
 * these steps and must be set before booAbrir. CertificadosPerceptores is static and uses none of
 * that state: it takes the rows ticked in the chooser and hands them to the filing code as one
 * list.
 */
#include "cert/AccesoCertificados.h"

#include "cert/F_ELEGIR_PERCEPTORES.h"
#include "cert/F_M6RK.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "filing/ClsPresentacion.h"
#include "model/ClsM6RK.h"
#include "platform/Program.h"
#include "shell/Componentes.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace cert {

namespace {
using namespace Qt::StringLiterals;
// Serves both as the newest year of the menu and as the year opened for a payee without
// certificates.
constexpr qint32 kEjercicio = 2011;
}  // namespace

// The payee form is the Qt parent of this object and of the menu, so both are deleted with it. The
// actions share one object name and are told apart by their index: 1 holds 2011, 3 holds 2009 and
// 11 holds 2001.
AccesoCertificados::AccesoCertificados(shell::GlobalesPrograma& g, QWidget* p_Padre)
    : QObject(p_Padre), g_(g), padre_(p_Padre) {
    menu_ = new QMenu(u"&Ejercicios"_s, p_Padre);
    menu_->setObjectName(u"mnuEjercicios"_s);
    for (int i = 1; i <= 11; ++i) {
        const qint32 anio = kEjercicio - (i - 1);
        QAction* a = menu_->addAction(QString::number(anio));
        a->setObjectName(u"mnuEjer"_s);
        a->setProperty("index", i);
        a->setData(anio);
        connect(a, &QAction::triggered, this, [this, i] { mnuEjer_Click(i); });
    }
}

// The years are looked up by key, "K_2009" for 2009; an error in the look-up counts as a year that
// isn't there.
bool AccesoCertificados::booExisteEjercicio(qint32 p_lngEjercicio, const vb::Collection& p_colEjercicios) {
    try {
        return p_colEjercicios.Contains(u"K_"_s + QString::number(p_lngEjercicio));
    } catch (const vb::Error&) {
        return false;
    }
}

bool AccesoCertificados::booAbrir(const QString& p_strNifRetenedor, const QString& p_strNifPerceptor) {
    vb::Trap t(u"cmd click"_s);
    bool ok = true;
    QString codRep;
    t.step([&] { codRep = Perceptor->Text(u"COD_REP"_s); });
    vb::Collection ejercicios;
    t.step([&] {
        if (!model::ClsM6RK(g_).booObtenerEjerciciosII(p_strNifRetenedor, p_strNifPerceptor, codRep, ejercicios))
            ok = false;
    });
    // Several years bring up the menu, one year opens at once, and none, also after a failed read,
    // opens 2011. The menu does not wait for a choice, so booAbrir then returns before a
    // certificate is opened.
    if (ejercicios.Count() > 1)
        MostrarMenuEjercicios(ejercicios);
    else if (ejercicios.Count() == 1)
        Modificar6RK(ejercicios.Item(1).toLong());
    else
        Modificar6RK(kEjercicio);
    return ok && t.ok();
}

void AccesoCertificados::MostrarMenuEjercicios(const vb::Collection& p_colEjercicios) {
    vb::Trap t;
    t.silent([&] {
        // The menu is reused, so each item's visibility is set anew: for the years 2011 and 2009,
        // items 1 and 3 show and the other nine are hidden.
        for (QAction* a : menu_->actions()) a->setVisible(booExisteEjercicio(a->data().toInt(), p_colEjercicios));
        menu_->popup(QCursor::pos());
    });
}

void AccesoCertificados::mnuEjer_Click(int p_intIndice) {
    vb::Trap t;
    t.silent([&] {
        const QList<QAction*> acciones = menu_->actions();
        if (p_intIndice < 1 || p_intIndice > acciones.size()) return;
        // Index 3 is position 2 in the list and gives 2009; this relies on the menu holding its
        // actions in the order the constructor added them.
        Modificar6RK(acciones.at(p_intIndice - 1)->data().toInt());
    });
}

// Collects the certificate's data, finds out whether it is already stored and opens the form with
// both answers.
void AccesoCertificados::Modificar6RK(qint32 p_lngEjercicio) {
    vb::Trap t(u"Modificar6RK"_s);
    QString codRep, nifRet;
    t.step([&] {
        codRep = Perceptor->Text(u"COD_REP"_s);
        g_.goGestorObjetos->RecuperarValor(u"RETENEDOR"_s, u"NIF"_s, nifRet, *Retenedor);
    });
    auto certificado = vb::Collection::create();
    t.step([&] { model::ClsM6RK(g_).booBAS_MEM(certificado, Retenedor, Perceptor, p_lngEjercicio); });
    bool existe = false;
    t.step([&] {
        vb::Collection filas;
        // The values fill the question marks in order. The payee's NIF is the one in the form's
        // box, not the one in Perceptor. existe becomes true only when the query succeeds and
        // finds a row, and booAlta is its opposite.
        if (g_.goBDEscritura->booRecuperarDatosSQL(
                u"SELECT EJERCICIO FROM M6RK WHERE M6RK_RET_NIF = ? AND M6RK_PER_NIF = ? AND M6RK_COD_REP = ? "
                "AND EJERCICIO = ?"_s,
                {vb::Variant(nifRet), vb::Variant(strNifCaja), vb::Variant(codRep), vb::Variant(p_lngEjercicio)},
                filas, false))
            existe = filas.Count() > 0;
    });
    t.step([&] {
        F_M6RK f(g_, padre_);
        f.strIdioma = strIdioma;
        f.booAlta = !existe;
        f.Datos->Add(vb::Variant(Retenedor), u"RETENEDOR"_s);
        f.Datos->Add(vb::Variant(Perceptor), u"PERCEPTOR"_s);
        f.Datos->Add(vb::Variant(certificado), u"DEC_6RK"_s);
        shell::MostrarModal(&f);
        platform::doEvents();
    });
}

void AccesoCertificados::CertificadosPerceptores(shell::GlobalesPrograma& g, const QString& p_strIdioma,
                                                 const QString& p_strNifRetenedor,
                                                 const QString& p_strNombreRetenedor) {
    vb::Trap t(u"Lista de Perceptores"_s);
    t.step([&] {
        F_ELEGIR_PERCEPTORES elegir(g);
        elegir.strIdioma = p_strIdioma;
        elegir.strNifRetenedor = p_strNifRetenedor;
        elegir.strNombreRetenedor = p_strNombreRetenedor;
        shell::MostrarModal(&elegir);
        // Cancelling leaves only this step, before a list or a filing object is made.
        if (!elegir.booAceptado) return;
        vb::Collection lista;
        // Collections count from 1. The chooser's rows hold NIF, COD_REP and name in that order,
        // so a change in the query's columns has to be followed here. The withholder's data is
        // repeated in every item.
        for (int i = 1; i <= elegir.colNifsSeleccionados->Count(); ++i) {
            const vb::CollectionRef fila = elegir.colNifsSeleccionados->Sub(i);
            auto item = vb::Collection::create();
            item->Add(vb::Variant(fila->Text(1)), u"NIF_PER"_s);
            item->Add(vb::Variant(fila->Text(2)), u"COD_REP"_s);
            item->Add(vb::Variant(fila->Text(3)), u"NOMBRE"_s);
            item->Add(vb::Variant(elegir.strNifRetenedor), u"NIF_RET"_s);
            item->Add(vb::Variant(elegir.strNombreRetenedor), u"NOMBRE_RET"_s);
            lista.Add(vb::Variant(item));
        }
        model::ClsPresentacion presentacion(g);
        presentacion.strIdioma = p_strIdioma;
        bool refresco = false;
        filing::clsGesPresentacion* gestor = nullptr;
        presentacion.booRealizarPresentacionM6RK(lista, u"C"_s, refresco, gestor);
    });
}

}  // namespace cert
