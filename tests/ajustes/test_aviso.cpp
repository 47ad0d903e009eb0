// The notice after an automatic update search that never returned.
#include "clsGesMsgDll.h"
#include "frmAviso.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace general;

namespace {

// The texts the notice shows, as its owner loads them.
void cargar(clsGesMsgDll& m) {
    // Each row has a code, the Spanish text and the Basque one. Both languages are loaded
    // together, and strIdioma decides which one the notice shows.
    const struct {
        const char* codigo;
        const char* es;
        const char* eu;
    } textos[] = {
        {"1", "Proceso de actualización de la aplicación", "Aplikazioaren egunerazpen prozesua"},
        {"56", "Gestión de actualizaciones", "Egunerapenen kudeaketa"},
        {"65",
         "El proceso de búsqueda de actualización automática no se ha completado correctamente. El fallo ha podido "
         "deberse al antivirus o al firewall del equipo. Revise las configuraciones.",
         "Egunerapen automatikoaren bilaketa prozesua ez da ondo amaitu. Hutsegina biruskontragatik edo ekipoaren "
         "firewallagatik izan ahal da. Konfigurazioa birpasatu."},
        {"66", "Elija la opción que desea hacer a continuación", "Aukeratu jarraian egin nahi duzun aukera:"},
        {"67", "Reintentar la búsqueda.", "Bilaketa berriro saiatu"},
        {"68", "Desactivar la opción de búsqueda automática", "Automatiko bilaketaren aukera desaktibatu"},
        {"69",
         "Si desactiva la búsqueda automática deberá buscar posibles actualizaciones de la aplicación pulsando el "
         "botón habilitado para ello.",
         "Automatiko bilaketa desaktibatzen baduzu, bilatu behar izango dituzu ager daitezkeen egunerapenak. Aplikazioan "
         "badago botoi bat egunerapenak bilatzeko"},
        {"70", "&Aceptar", "&Onartu"},
    };
    for (const auto& t : textos)
        B_MAIN::CargarMensaje(m, "GESACTS", t.codigo, QString::fromUtf8(t.es), QString::fromUtf8(t.eu));
}

}  // namespace

// intOpcion is 1 just when the lower option is marked and the notice accepted. Accepting with
// nothing marked, or closing it with the lower option marked, gives 0, the retry option, so the
// automatic search is not turned off by accident.
TEST(Aviso, LaOpcionElegida) {
    struct Caso {
        const char* nombre;
        int marcada;  // -1 none
        bool aceptar;
        int esperado;
    };
    for (const Caso& c : {Caso{"inferior", 1, true, 1}, Caso{"superior", 0, true, 0}, Caso{"ninguna", -1, true, 0},
                          Caso{"cerrada desde el titulo", 1, false, 0}}) {
        SCOPED_TRACE(c.nombre);
        clsGesMsgDll m;
        cargar(m);
        frmAviso f;
        f.objGesMsg = &m;
        f.Form_Load();
        // Neither option starts marked, which is what makes the "ninguna" row possible.
        EXPECT_FALSE(f.opt[0]->isChecked());
        EXPECT_FALSE(f.opt[1]->isChecked());
        if (c.marcada >= 0) f.opt[c.marcada]->setChecked(true);
        // click() goes through the button's own signal. reject() is what QDialog runs when its
        // window is closed from the title bar or with Escape, so no real window is needed.
        if (c.aceptar) f.cmdAceptar->click();
        else f.reject();
        EXPECT_EQ(f.intOpcion, c.esperado);
    }
}

TEST(Aviso, TextosEnLosDosIdiomasYCaptura) {
    struct Caso {
        QString idioma, titulo, boton, opcion;
    };
    for (const Caso& c : {Caso{"C", "Gestión de actualizaciones", "&Aceptar", "Reintentar la búsqueda."},
                          Caso{"E", "Egunerapenen kudeaketa", "&Onartu", "Bilaketa berriro saiatu"}}) {
        clsGesMsgDll m;
        // The language is set before the texts are loaded and before Form_Load, which puts them on
        // the controls.
        m.strIdioma = c.idioma;
        cargar(m);
        frmAviso f;
        f.objGesMsg = &m;
        f.Form_Load();
        EXPECT_EQ(f.windowTitle(), c.titulo);
        EXPECT_EQ(f.cmdAceptar->text(), c.boton);
        EXPECT_EQ(f.opt[0]->text(), c.opcion);
        for (QLabel* l : f.findChildren<QLabel*>()) {
            EXPECT_FALSE(l->text().startsWith('$')) << l->text().toStdString();
        }
        // The folder has to exist before saving, and the result of save is ignored: the picture is
        // there to be looked at, not checked.
        QDir().mkpath(TDQ_PICTURES_DIR);
        f.adjustSize();
        f.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/aviso_%1.png").arg(c.idioma));
    }
}

// objGesMsg is left unset. Form_Load must report the failure and still return with a usable
// notice, not let the error out.
TEST(Aviso, SinTablaMuestraElErrorYSigue) {
    ui::RecordingSink sink;
    ui::ScopedSink s(sink);
    frmAviso f;
    f.Form_Load();
    // Two boxes come from one load. The second, checked below, ends with the name of the procedure
    // that failed.
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.last().shownTitle(), "Error");
    EXPECT_TRUE(sink.last().text.endsWith("\nen frmAviso.Form_Load.\n"));
    // Texts not loaded show their design-time Spanish captions.
    EXPECT_EQ(f.cmdAceptar->text(), "&Aceptar");
}
