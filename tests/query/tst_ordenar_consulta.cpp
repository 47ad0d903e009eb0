// The sort dialog of the query screens: the fields offered, a stored order
// shown with its directions, accept and cancel, and the Basque captions.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "query/F_ORDENAR_CONSULTA.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Drives the sort dialog without a user: the tests select tree items, call the click handlers
// directly and read back the two lists and the order collection. Each slot runs against a program
// that init() starts afresh, and dialogo() hands it a form already shown, with four candidate
// fields and perhaps a stored order. The direction menu is replaced by a function the test sets
// before it presses a move button, so nothing waits for input.
vb::CollectionRef entrada(const QString& k1, const QString& v1, const QString& k2, const QString& v2) {
    auto e = vb::Collection::create();
    e->Add(vb::Variant(v1), k1);
    e->Add(vb::Variant(v2), k2);
    return e;
}

QStringList textos(QTreeWidget* l) {
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i) r << l->topLevelItem(i)->text(0);
    return r;
}

// The marks are numbers: the stored orders below show 1 for ASC and 2 for DESC.
QList<int> marcas(QTreeWidget* l) {
    QList<int> r;
    for (int i = 0; i < l->topLevelItemCount(); ++i) r << controls::frmListaOrdenar::marca(l->topLevelItem(i));
    return r;
}

}  // namespace

class TstOrdenarConsulta : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    // Language, fields and order are all set before show(), and pending events run before the form
    // is returned, so a test reads lists that are already filled.
    std::unique_ptr<query::F_ORDENAR_CONSULTA> dialogo(const QString& idioma, const vb::CollectionRef& orden) {
        auto d = std::make_unique<query::F_ORDENAR_CONSULTA>(shell::gPrograma());
        d->strIdioma = idioma;
        // OCULTO has an empty description, so of these four fields sinOrden() expects only three
        // in the list.
        for (const auto& [campo, desc] : {std::pair{u"NOMBRE"_s, u"Nombre"_s}, {u"NIF_PER"_s, u"NIF"_s},
                                          {u"PERC_DIN"_s, u"Percepción"_s}, {u"OCULTO"_s, u""_s}})
            d->CamposOrdenables->Add(vb::Variant(entrada(u"CAMPO"_s, campo, u"DESCRIPCION"_s, desc)));
        if (orden) {
            // The form shares the caller's collection instead of copying it; ordenGuardado()
            // checks that it is still the same object after Accept.
            d->Orden = orden;
            d->booOrdenEstablecido = true;
        }
        d->show();
        QCoreApplication::processEvents();
        return d;
    }

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
    }
    // A slot's form is a local and is gone by now, so the program it was built on is released
    // last.
    void cleanup() { p.reset(); }

    // Without a stored order every field with a description is offered, sorted.
    void sinOrden() {
        auto d = dialogo(u"C"_s, nullptr);
        QCOMPARE(textos(d->lvCampos()), (QStringList{u"NIF"_s, u"Nombre"_s, u"Percepción"_s}));
        QCOMPARE(d->lvOrden()->topLevelItemCount(), 0);
        QCOMPARE(d->windowTitle(), u"Ordenar por ..."_s);
        QCOMPARE(d->lvCampos()->headerItem()->text(0), u"Nombre"_s);
        // Index 0 is accept and index 1, used in cancelar(), is cancel.
        d->cmdOrdenar_Click(0);
        QVERIFY(d->booAceptar);
        QCOMPARE(d->Orden->Count(), 0);
    }

    // A stored order shows in order with its marks; a field no longer offered is
    // not shown and is dropped by Accept, which refills the caller's collection.
    void ordenGuardado() {
        auto orden = vb::Collection::create();
        orden->Add(vb::Variant(entrada(u"CAMPO"_s, u"PERC_DIN"_s, u"TIPO_ORDEN"_s, u"DESC"_s)));
        orden->Add(vb::Variant(entrada(u"CAMPO"_s, u"YA_NO"_s, u"TIPO_ORDEN"_s, u"ASC"_s)));
        orden->Add(vb::Variant(entrada(u"CAMPO"_s, u"NOMBRE"_s, u"TIPO_ORDEN"_s, u"ASC"_s)));
        auto d = dialogo(u"C"_s, orden);
        QCOMPARE(textos(d->lvOrden()), (QStringList{u"Percepción"_s, u"Nombre"_s}));
        QCOMPARE(marcas(d->lvOrden()), (QList<int>{2, 1}));
        QCOMPARE(textos(d->lvCampos()), QStringList{u"NIF"_s});
        // The double click acts on the selected row: Nombre goes from 1 to 2, while Percepción
        // keeps its 2.
        d->lvOrden()->topLevelItem(1)->setSelected(true);
        d->lvOrden_DblClick();
        QCOMPARE(marcas(d->lvOrden()), (QList<int>{2, 2}));
        d->cmdOrdenar_Click(0);
        QVERIFY(d->booAceptar);
        QCOMPARE(d->Orden.get(), orden.get());
        // Three entries went in; YA_NO is not among the offered fields, so two come back.
        QCOMPARE(orden->Count(), 2);
        QCOMPARE(orden->Sub(1)->Text(u"CAMPO"_s), u"PERC_DIN"_s);
        QCOMPARE(orden->Sub(2)->Text(u"CAMPO"_s), u"NOMBRE"_s);
        QCOMPARE(orden->Sub(2)->Text(u"TIPO_ORDEN"_s), u"DESC"_s);
    }

    // Cancel leaves the order as the caller gave it.
    void cancelar() {
        auto orden = vb::Collection::create();
        orden->Add(vb::Variant(entrada(u"CAMPO"_s, u"NIF_PER"_s, u"TIPO_ORDEN"_s, u"ASC"_s)));
        auto d = dialogo(u"C"_s, orden);
        d->elegirDireccion = [] { return 2; };
        // Index 0 moves the whole list with nothing selected: NIF was already in the order, and
        // the other two join it to make 3. The collection still holds 1 after the cancel, because
        // only Accept writes to it.
        d->cmdOrden_Click(0);
        QCOMPARE(d->lvOrden()->topLevelItemCount(), 3);
        d->cmdOrdenar_Click(1);
        QVERIFY(!d->booAceptar);
        QCOMPARE(orden->Count(), 1);
        QCOMPARE(orden->Sub(1)->Text(u"CAMPO"_s), u"NIF_PER"_s);
    }

    // A dismissed menu before any choice moves nothing; later it keeps the last choice.
    void direccionDelMenu() {
        auto d = dialogo(u"C"_s, nullptr);
        // A direction of 0 stands for a menu closed without choosing.
        d->elegirDireccion = [] { return 0; };
        d->cmdOrden_Click(0);
        QCOMPARE(d->lvOrden()->topLevelItemCount(), 0);
        d->elegirDireccion = [] { return 1; };
        d->lvCampos()->topLevelItem(0)->setSelected(true);
        // Index 1 moves only the selected row, here with direction 1. The dismissed menu that
        // follows reuses that 1 for the two remaining rows, hence three equal marks.
        d->cmdOrden_Click(1);
        d->elegirDireccion = [] { return 0; };
        d->cmdOrden_Click(0);
        QCOMPARE(marcas(d->lvOrden()), (QList<int>{1, 1, 1}));
    }

    void euskera() {
        auto d = dialogo(u"E"_s, nullptr);
        QCOMPARE(d->strCaptionMenu(0), u"Behetik gora"_s);
        QCOMPARE(d->strCaptionMenu(2), u"Goitik behera"_s);
        QCOMPARE(d->lvCampos()->headerItem()->text(0), u"Izena"_s);
        QCOMPARE(d->windowTitle(), u"Ordenatu honen arabera ..."_s);
        QCOMPARE(d->cmdOrdenar(0)->text(), u"&Onartu"_s);
    }
};

REGISTRAR_PRUEBA(TstOrdenarConsulta);
#include "tst_ordenar_consulta.moc"
