// The component's shared routines and the reference lists of the headers.
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QWidget>

#include "Documentos.h"
#include "Ventanas.h"
#include "clsGestorPeriodos.h"
#include "clsRecurso.h"
#include "clsRequerimiento.h"

namespace attachedtest {
namespace P = attached::PRINCIPAL;

using Rutinas = EntornoDocumento;

// The outer collection holds one error, itself a keyed collection. OBJ is fixed to CONTESTACION,
// the object name the calls below also hand to MostrarError, so a caller varies just the type, the
// code and the two fields.
vb::Collection errorDe(const QString& tip, qint32 cod, const QString& cmp1, const QString& cmp2) {
    auto e = vb::Collection::create();
    e->Add(vb::Variant(cod), QStringLiteral("COD"));
    e->Add(vb::Variant(QStringLiteral("CONTESTACION")), QStringLiteral("OBJ"));
    e->Add(vb::Variant(cmp1), QStringLiteral("CMP1"));
    e->Add(vb::Variant(cmp2), QStringLiteral("CMP2"));
    e->Add(vb::Variant(tip), QStringLiteral("TIP"));
    vb::Collection errores;
    errores.Add(vb::Variant(e));
    return errores;
}

TEST_F(Rutinas, MostrarErrorComponeElTextoSegunLosCampos) {
    attached::clsRequerimiento doc;
    ASSERT_TRUE(iniciar(doc));
    struct Caso {
        const char* nombre;
        QString cmp1, cmp2;
        bool detalle;
        QString texto;
        ui::Icon icono;
    };
    const QString m = QStringLiteral("Falta un dato obligatorio");
    // The message for code 1 is the same throughout; fields and detail flag decide the rest.
    // Without detail, a single field follows a colon and a line break, while of two fields the
    // second follows a comma. With detail the icon turns to Warning and the carriage return before
    // "Error:" goes with the field name, so it is absent when there is no field.
    const std::vector<Caso> casos{
        {"one field", QStringLiteral("CONT_EJERCICIO"), QString(), false, m + QStringLiteral(":\nEjercicio"),
         ui::Icon::Information},
        {"two fields: the second is named", QStringLiteral("CONT_EJERCICIO"), QStringLiteral("CONT_PERIODO"),
         false, m + QStringLiteral(",Período"), ui::Icon::Information},
        {"two fields with detail", QStringLiteral("CONT_EJERCICIO"), QStringLiteral("CONT_PERIODO"), true,
         QStringLiteral("Campo: Período\rError: ") + m, ui::Icon::Warning},
        {"no field", QString(), QString(), false, m, ui::Icon::Information},
        {"no field with detail: both labels on one line", QString(), QString(), true,
         QStringLiteral("Campo: Error: ") + m, ui::Icon::Warning},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sink_.clear();
        // A value no row expects, so the last check proves that MostrarError wrote it. The first
        // field comes back even where the text names the second: CONT_EJERCICIO beside "Período".
        // With no field it comes back empty.
        QString campo = QStringLiteral("antes");
        bool respuesta = false;
        P::MostrarError(errorDe(QStringLiteral("GRV"), 1, c.cmp1, c.cmp2), QStringLiteral("CONTESTACION"),
                        QStringLiteral("C"), QStringLiteral("Título"), campo, c.detalle, false, respuesta);
        ASSERT_EQ(sink_.count(), 1);
        EXPECT_EQ(sink_.last().text, c.texto);
        EXPECT_EQ(sink_.last().shownTitle(), QStringLiteral("Título"));
        EXPECT_EQ(sink_.last().icon, c.icono);
        EXPECT_EQ(campo, c.cmp1);
    }
    // A question answered No leaves the answer as the caller gave it.
    for (const auto& [dada, esperada] : {std::pair{ui::Answer::No, true}, std::pair{ui::Answer::Yes, true}}) {
        sink_.clear();
        sink_.answer(dada);
        // Starts as true for No and as false for Yes, against an expected true in both: the first
        // shows that No writes nothing, the second that Yes writes true.
        bool respuesta = dada == ui::Answer::No;
        QString campo;
        P::MostrarError(errorDe(QStringLiteral("AVI"), 1, QString(), QString()),
                        QStringLiteral("CONTESTACION"), QStringLiteral("E"), QString(), campo, false, true,
                        respuesta);
        EXPECT_EQ(respuesta, esperada);
        EXPECT_EQ(sink_.last().icon, ui::Icon::Question);
        EXPECT_TRUE(sink_.last().text.startsWith(QStringLiteral("Ez dira ez alegazioak")));
    }
}

TEST_F(Rutinas, DatosDePersonaYPeriodos) {
    vb::Collection persona;
    persona.Add(vb::Variant(QStringLiteral("B95000006")), QStringLiteral("NIF"));
    // Adds the absent keys and keeps the NIF already there. Positions count from 1, so KeyAt(12)
    // is the last key.
    P::InicializarDatosPersona(persona);
    EXPECT_EQ(persona.Count(), 12);
    EXPECT_EQ(persona.Text(QStringLiteral("NIF")), QStringLiteral("B95000006"));
    EXPECT_EQ(persona.KeyAt(12), QStringLiteral("PTA"));

    attached::clsRequerimiento doc;
    ASSERT_TRUE(iniciar(doc));
    // Period codes are not month numbers: 3 is the third quarter and 7 is March, as 6 is February
    // and 14 October in the list test further down.
    EXPECT_EQ(P::strDescripcionPeriodo(QStringLiteral("3"), QStringLiteral("C")),
              QStringLiteral("Tercer trimestre"));
    EXPECT_EQ(P::strDescripcionPeriodo(QStringLiteral("7"), QStringLiteral("E")), QStringLiteral("Martxoa"));
    EXPECT_EQ(P::strDescripcionPeriodo(QString(), QStringLiteral("C")), QStringLiteral("Anual"));
    EXPECT_EQ(P::strDescripcionPeriodo(QStringLiteral("0 OR 1=1"), QStringLiteral("C")),
              QStringLiteral("Anual"));
    // An unknown code gives an empty description and no box, unlike the empty code, which means
    // the whole year.
    EXPECT_EQ(P::strDescripcionPeriodo(QStringLiteral("99"), QStringLiteral("C")), QString());
    EXPECT_EQ(sink_.count(), 0);
}

TEST_F(Rutinas, RecuperarDocumentoPasaLaEleccionDeLaLista) {
    attached::clsRecurso doc;
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("F_RECURSO"));
    ventana.setWindowTitle(QStringLiteral("Recurso de reposición"));
    vb::Collection persona;
    persona.Add(vb::Variant(QStringLiteral("B95000006")), QStringLiteral("NIF"));
    for (const qint32 eleccion : {0, 7}) {
        SCOPED_TRACE(eleccion);
        // Takes the place of the list window: it checks the arguments RecuperarDocumento passes on
        // and returns the user's choice, where 0 is no choice.
        attached::ventanas().ListaDocumentos = [&](bool rect, bool req, bool rec, const QString& nif,
                                                   const QString& titulo, const QString& idioma,
                                                   const std::shared_ptr<attached::clsGestorPeriodos>& periodo) {
            EXPECT_EQ(periodo, doc.objPeriodo());
            EXPECT_FALSE(rect);
            EXPECT_FALSE(req);
            EXPECT_TRUE(rec);
            EXPECT_EQ(nif, QStringLiteral("B95000006"));
            EXPECT_EQ(titulo, QStringLiteral("Recurso de reposición"));
            EXPECT_EQ(idioma, QStringLiteral("E"));
            return eleccion;
        };
        bool nuevo = true;
        // Set again in each round to a number unlike either choice: after 0 it must still be 3,
        // after 7 it must be 7. The window's property takes the choice even when it is 0.
        doc.lngSecuencia(3);
        P::RecuperarDocumento(persona, ventana, doc, nuevo, QStringLiteral("E"));
        EXPECT_EQ(ventana.property("lngSecuencia").toInt(), eleccion);
        EXPECT_EQ(doc.lngSecuencia(), eleccion ? eleccion : 3);
        EXPECT_EQ(doc.booPrimeraVez(), eleccion == 0);
        EXPECT_EQ(nuevo, eleccion == 0);
    }
    // The lambda refers to doc and to the loop variable, both locals, so it must not stay behind
    // in the shared ventanas(). The checks in the loop are EXPECTs, which do not return early, so
    // this reset is reached.
    attached::ventanas().ListaDocumentos = nullptr;
}

// A header window: the three combos of the control array "cbo".
class Cabecera : public QWidget {
public:
    // The three combos share one object name and differ in the index property, which is what makes
    // them an array. As children of the window they are deleted with it.
    Cabecera() {
        for (int i = 0; i < 3; ++i) {
            cbo[i] = new QComboBox(this);
            cbo[i]->setObjectName(QStringLiteral("cbo"));
            cbo[i]->setProperty("index", i);
        }
    }
    QStringList elementos(int i) const {
        QStringList r;
        for (int j = 0; j < cbo[i]->count(); ++j) r << cbo[i]->itemText(j);
        return r;
    }
    QComboBox* cbo[3];
};

TEST_F(Rutinas, ListasDeConceptosEjerciciosYPeriodos) {
    attached::clsRecurso doc;
    ASSERT_TRUE(iniciar(doc));
    auto& g = *doc.objPeriodo();
    Cabecera v;
    g.CargarListaConceptos(&doc, v, QStringLiteral("T61"), QStringLiteral("C"));
    EXPECT_EQ(v.cbo[0]->count(), 5);
    EXPECT_EQ(v.cbo[0]->currentText(), QStringLiteral("Impuesto sobre Sociedades"));
    // The index counts from 0 and matches the place in the concept combo: T11 is at 2, the
    // position MostrarValoresCombo selects for it below.
    EXPECT_EQ(g.strObtenerModeloporIndice(2), QStringLiteral("T11"));

    // Years of a model, none stored: the last one (the current year is not listed).
    g.CargarListaEjercicios(&doc, v, QString(), QString(), QStringLiteral("Q73"));
    EXPECT_EQ(v.elementos(1), (QStringList{QStringLiteral("2008"), QStringLiteral("2009"),
                                           QStringLiteral("2010"), QStringLiteral("2011")}));
    EXPECT_EQ(v.cbo[1]->currentText(), QStringLiteral("2011"));
    // A stored year wins over the default of the last one. The empty model after it must also
    // remove the years this call loaded.
    g.CargarListaEjercicios(&doc, v, QStringLiteral("2009"), QString(), QStringLiteral("Q73"));
    EXPECT_EQ(v.cbo[1]->currentText(), QStringLiteral("2009"));
    g.CargarListaEjercicios(&doc, v, QString(), QString(), QString());
    EXPECT_EQ(v.cbo[1]->count(), 0);

    // Months and quarters of one year in one list, in the order of the period
    // types' query (sorted: "M" before "T"); the stored order is selected.
    g.CargarListaPeriodos(&doc, v, QStringLiteral("6"), QString(), QStringLiteral("T11"),
                          QStringLiteral("2011"));
    ASSERT_EQ(v.cbo[2]->count(), 16);
    EXPECT_EQ(v.cbo[2]->itemText(0), QStringLiteral("Enero"));
    EXPECT_EQ(v.cbo[2]->itemText(12), QStringLiteral("Primer trimestre"));
    EXPECT_EQ(v.cbo[2]->currentText(), QStringLiteral("Febrero"));
    EXPECT_EQ(v.cbo[2]->currentData().toInt(), 6);
    // Loading again replaces the sixteen entries with the four of 2010, and without a stored
    // period the first is selected.
    g.CargarListaPeriodos(&doc, v, QString(), QString(), QStringLiteral("T11"), QStringLiteral("2010"));
    EXPECT_EQ(v.elementos(2).size(), 4);
    EXPECT_EQ(v.cbo[2]->currentIndex(), 0);

    // MostrarValoresCombo selects the model's first concept, year and period.
    g.CargarListaEjercicios(&doc, v, QString(), QString(), QStringLiteral("T11"));
    g.CargarListaPeriodos(&doc, v, QString(), QString(), QStringLiteral("T11"), QStringLiteral("2011"));
    g.MostrarValoresCombo(&doc, v, QStringLiteral("T11"), QStringLiteral("2011"), QStringLiteral("14"),
                          false);
    EXPECT_EQ(v.cbo[0]->currentIndex(), 2);
    EXPECT_EQ(v.cbo[1]->currentText(), QStringLiteral("2011"));
    EXPECT_EQ(v.cbo[2]->currentText(), QStringLiteral("Octubre"));
    // Moves the year away from 2011, so that a selection made by the next call would show.
    v.cbo[1]->setCurrentIndex(0);
    g.MostrarValoresCombo(&doc, v, QStringLiteral("Q73"), QStringLiteral("2011"), QStringLiteral("14"), true);
    EXPECT_EQ(v.cbo[0]->currentIndex(), 2);  // Q73's concept is in the first place: left as it was
    EXPECT_EQ(v.cbo[1]->currentIndex(), 0);  // without year and period only the concept is touched

    // A model without years reports the failing step and leaves the combo empty.
    sink_.clear();
    g.CargarListaEjercicios(&doc, v, QString(), QString(), QStringLiteral("ZZZ"));
    EXPECT_EQ(v.cbo[1]->count(), 0);
    ASSERT_GE(sink_.count(), 1);
    EXPECT_EQ(sink_.last().shownTitle(), QStringLiteral("Cargar lista ejercicios"));
}

TEST_F(Rutinas, ConceptoYOrganoEnCadaIdioma) {
    attached::clsRequerimiento doc;
    ASSERT_TRUE(iniciar(doc));
    auto& g = *doc.objPeriodo();
    EXPECT_EQ(g.strDescripcionConcepto(QStringLiteral("Sozietateen gaineko Zerga"), QStringLiteral("C")),
              QStringLiteral("Impuesto sobre Sociedades"));
    EXPECT_EQ(g.strDescripcionConcepto(QStringLiteral("Impuesto sobre Sociedades"), QStringLiteral("E")),
              QStringLiteral("Sozietateen gaineko Zerga"));
    // The match is case-sensitive: the same words in lower case find nothing and give an empty
    // text.
    EXPECT_EQ(g.strDescripcionConcepto(QStringLiteral("impuesto sobre sociedades"), QStringLiteral("E")),
              QString());
    EXPECT_EQ(g.strDescripcionOrgano(QStringLiteral("C")),
              QStringLiteral("Servicio de Gestión de Impuestos Directos"));
}

TEST_F(Rutinas, UnOrganoQueNoEsUnicoQuedaVacio) {
    {
        // The row is written and the database closed before iniciar runs. With a second row there
        // is no single office to name, so both languages give an empty text instead of one of the
        // two names.
        auto db = jet::Database::open(reglas_);
        db->execute(QStringLiteral("INSERT INTO DA_ORGANO VALUES (2, 'Otro', 'Beste')"));
        db->close();
    }
    attached::clsRequerimiento doc;
    ASSERT_TRUE(iniciar(doc));
    EXPECT_EQ(doc.objPeriodo()->strDescripcionOrgano(QStringLiteral("C")), QString());
    EXPECT_EQ(doc.objPeriodo()->strDescripcionOrgano(QStringLiteral("E")), QString());
}

}  // namespace attachedtest
