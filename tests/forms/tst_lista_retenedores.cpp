// The withholder list on a copy of the user database: opened by the main
// window's command, deleting a withholder with payees after its question.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/F_RETENEDOR_LISTA.h"
#include "forms/RegistroFormularios.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "shell/Componentes.h"
#include "shell/GlobalesPrograma.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A letter that notes what the withholder list hands it.
class CartaAnotada : public shell::IDocumentoAdjunto {
public:
    // The list makes the letter through the registered factory and the test has no pointer to it,
    // so the calls are noted in a static list. "C" and "R" tell the withholder from its
    // representative.
    static inline QStringList llamadas;
    void AsignarNIF(bool p_booRepre, const QString& v) override { llamadas << (p_booRepre ? u"NIF R "_s : u"NIF C "_s) + v; }
    void AsignarNombre(bool p_booRepre, const QString& v) override {
        llamadas << (p_booRepre ? u"NOM R "_s : u"NOM C "_s) + v;
    }
    // The two database paths are noted at this point, so the list must have set them before it
    // calls Mostrar.
    void Mostrar(const QString& i, const QString& m, bool) override {
        llamadas << strBDProgramaAyuda << strBDEscrituraPA << i + u'|' + m;
    }
};

}  // namespace

// Each test starts in a new Programa with two withholders: A20000002, which has one payee, and
// B64717838, which has none. Deletion is checked both in the list and in the RETENEDOR table read
// by nifs, since either could change without the other.
class TstListaRetenedores : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    // No records are handed over, unlike the payee list, which gets its withholder in Datos. The
    // list deletes itself on close, so l must not be used after l->close().
    forms::F_RETENEDOR_LISTA* abrir(const QString& idioma = u"C"_s) {
        auto* l = new forms::F_RETENEDOR_LISTA;
        l->setAttribute(Qt::WA_DeleteOnClose);
        l->strIdioma = idioma;
        pruebas::mostrar(*l);
        return l;
    }
    QStringList nifs() {
        vb::Collection filas;
        shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(u"SELECT NIF FROM RETENEDOR ORDER BY NIF"_s, filas, false);
        QStringList r;
        for (int i = 1; i <= filas.Count(); ++i) r << filas.Sub(i)->Text(1);
        return r;
    }

private slots:
    void init() {
        forms::RegistrarFormularios();
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', 'B20000001');"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA'), ('B64717838', 'OTRA SL');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('A20000002', 2011), ('B64717838', 2011);"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'GARCIA JUAN');"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) VALUES ('A20000002', '12345678Z', '0', 1);"_s);
    }
    void cleanup() { p.reset(); }

    // The main window's command opens the list in its document area.
    void abiertaPorElMenu() {
        QAction* a = p->mdi->accion(u"MnuRet"_s, 1);
        QVERIFY(a);
        a->trigger();
        QCoreApplication::processEvents();
        // findChild searches all levels, so the list is found inside the sub-window that holds it.
        auto* area = p->mdi->findChild<QMdiArea*>();
        QVERIFY(area);
        QVERIFY2(area->findChild<forms::F_RETENEDOR_LISTA*>(), qPrintable(p->cajas().join(u'\n')));
    }

    // Deleting asks the question of a withholder with payees (No keeps it, Yes deletes it).
    void borrarConPerceptores() {
        auto* l = abrir();
        QCOMPARE(l->grdRetenedores()->lngNumRegistros(), 2);
        // This list names its key field C010_NIF, not NIF as in the RETENEDOR table.
        auto sel = vb::Collection::create();
        l->grdRetenedores()->InicializarColeccionSeleccion(sel);
        l->grdRetenedores()->ModificarCampoElementoSel(sel, u"C010_NIF"_s, u"A20000002"_s);
        l->grdRetenedores()->Posicionar(sel);
        p->sink.answer(ui::Answer::No);
        // The command is called directly, with the answer already queued. After No, both
        // withholders must still be in the table.
        l->Cmd_Click(2);
        QCOMPARE(nifs(), (QStringList{u"A20000002"_s, u"B64717838"_s}));
        QCOMPARE(p->sink.last().text,
                 model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"PAN"_s, 4, u"C"_s));
        p->sink.answer(ui::Answer::Yes);
        l->Cmd_Click(2);
        QCOMPARE(nifs(), QStringList{u"B64717838"_s});
        QCOMPARE(l->grdRetenedores()->lngNumRegistros(), 1);
        l->close();
    }

    // More withholders than a page holds: the list opens on page 1 of 2 and
    // the next-page button goes to page 2 at the first press.
    void variasPaginas() {
        QString filas;
        // With the two withholders of init, these 23 make 25.
        for (int i = 1; i <= 23; ++i) {
            // The NIF ends in its control letter, picked by the number modulo 23. For i = 1,
            // 30000001 % 23 is 20, and position 20 counted from 0 is C, which gives 30000001C.
            const QString nif = QString::number(30000000 + i) + QString(u"TRWAGMYFPDXBNJZSQVHLCKE"_s.at((30000000 + i) % 23));
            // arg fills the lowest-numbered marker wherever it occurs, so the first call puts the
            // NIF in both inserts and the second puts i in the name.
            filas += u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', 'RETENEDOR %2');"
                     "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('%1', 2011);"_s.arg(nif).arg(i);
        }
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(filas);
        auto* l = abrir();
        controls::ctrlLista& lista = *l->grdRetenedores();
        QCOMPARE(lista.lngNumRegistros(), 25);
        QCOMPARE(lista.txtPag()->text(), u"1 / 2"_s);
        QTest::mouseClick(lista.cmdSiguiente(), Qt::LeftButton);
        QCOMPARE(lista.txtPag()->text(), u"2 / 2"_s);
        // The first page takes 18 rows, which leaves 25 - 18 = 7 for the second.
        QCOMPARE(lista.colFilasPagina()->Count(), 7);
        l->close();
    }

    // A letter from the list starts with the withholder and its
    // representative, and is stored in the user database of the working folder.
    void cartaDesdeLaLista() {
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"UPDATE RETENEDOR SET NIFREPRESENT6RK = '12345678Z', NOMBREREPRESENT6RK = 'GARCIA JUAN' "
            "WHERE NIF = 'A20000002';"_s);
        // The recorder is registered as the letter window before the menu command runs, so the
        // list creates a CartaAnotada.
        shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IDocumentoAdjunto>>(
            shell::Ventana::Requerimiento, [] { return std::make_unique<CartaAnotada>(); });
        // A failed QCOMPARE returns from the test at once; the destructor takes the registration
        // away on that path too.
        struct Quitar {
            ~Quitar() { shell::RegistroVentanas::instancia().quitar(shell::Ventana::Requerimiento); }
        } quitar;
        // llamadas is static and would otherwise keep the notes of an earlier letter.
        CartaAnotada::llamadas.clear();
        auto* l = abrir();
        auto sel = vb::Collection::create();
        l->grdRetenedores()->InicializarColeccionSeleccion(sel);
        l->grdRetenedores()->ModificarCampoElementoSel(sel, u"C010_NIF"_s, u"A20000002"_s);
        l->grdRetenedores()->Posicionar(sel);
        l->mnuDAdjuntos_Click(2);
        // The order counts: the withholder's NIF and name, the representative's, then the paths
        // and the language, which Mostrar notes.
        QCOMPARE(CartaAnotada::llamadas,
                 (QStringList{u"NIF C A20000002"_s, u"NOM C TALLERES SA"_s, u"NIF R 12345678Z"_s, u"NOM R GARCIA JUAN"_s,
                              shell::strBDLecturaRuta(), shell::strBDEscrituraRuta(), u"C|Q73"_s}));
        // The comparison above takes the expected path from strBDEscrituraRuta itself and so
        // cannot tell where the database lies; this line ties it to the working folder.
        QVERIFY(shell::strBDEscrituraRuta().startsWith(shell::gPrograma().strCarpetaTrabajo));
        l->close();
    }

    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto* l = abrir(idioma);
            pruebas::captura(*l, u"F_RETENEDOR_LISTA_"_s + idioma);
            l->close();
        }
    }
};

REGISTRAR_PRUEBA(TstListaRetenedores);
#include "tst_lista_retenedores.moc"
