// Output modes, settings, page printing decisions and the print file they give.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

#include "Fixture.h"
#include "LectorFicheroImpresion.h"
#include "TestSupport.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/F_PROCESADOR_DOC.h"

using namespace printengine;
using fixture::leerPaginas;

namespace {

class Modos : public fixture::Base {
protected:
    // Each call makes a new copy with a temporary folder of its own, which the processor keeps in
    // its list. iniciar() must have run first, and tests finish with DestruirCarpetasTemporales()
    // so that the folders do not outlive them.
    std::shared_ptr<ClsProcesadorImpresion> copiaFichero() {
        return pi->objProcesadorImpresion_ModoFichero(QStringLiteral("I"), QStringLiteral("REF1"), true,
                                                      QString(), nullptr);
    }
};

// Pairs are written key first, but Add wants the value first, so they are swapped here: {"K_30",
// "A"} becomes Add("A", "K_30"). Values are read as UTF-8, so accents are allowed in them.
vb::CollectionRef valores(std::initializer_list<std::pair<const char*, const char*>> pares) {
    auto c = vb::Collection::create();
    for (const auto& [k, v] : pares) c->Add(QString::fromUtf8(v), QString::fromLatin1(k));
    return c;
}

TEST_F(Modos, VersionTextAndDevelopmentFlag) {
    // The text is V, then major and minor with at least two digits each: 1 and 0 give V0100, 12
    // and 3 give V1203. A major of 123 is not cut, it widens the text to V12304. The revision
    // never shows in the text; in these cases 1 sets the development flag and 0 clears it.
    struct Caso {
        qint32 mayor, menor, revision;
        const char* version;
        bool desarrollo;
    } casos[] = {{1, 0, 0, "V0100", false}, {12, 3, 1, "V1203", true}, {123, 4, 0, "V12304", false}};
    for (const auto& c : casos) {
        db = testsupport::crearDefiniciones(dir.path(), QString::fromUtf8(fixture::kFilas));
        pi = std::make_shared<ClsProcesadorImpresion>();
        ASSERT_TRUE(pi->booIniciar(db, QStringLiteral("C"), QStringLiteral("TST"), wmf, QStringLiteral("A"),
                                   c.mayor, c.menor, c.revision, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                   QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                   QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP")));
        EXPECT_EQ(pi->strVersionAplicacion(), QString::fromLatin1(c.version));
        EXPECT_EQ(pi->booDesarrollo(), c.desarrollo);
    }
}

TEST_F(Modos, PrinterAndFontSettings) {
    // This processor is never started with booIniciar: the settings and their messages have to
    // work without definitions loaded.
    ClsProcesadorImpresion p;
    EXPECT_EQ(p.lngOrientacion(), 1);
    // A code outside the accepted ones is reported and the earlier value kept, so the orientation
    // is still 1 afterwards.
    p.setLngOrientacion(3);
    EXPECT_EQ(p.lngOrientacion(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Código de orientación de página incorrecto: 3"));
    p.setLngOrientacion(2);
    EXPECT_EQ(p.lngOrientacion(), 2);
    EXPECT_EQ(p.strTipoLetra(), QStringLiteral("COURIER NEW"));
    // A blank name does not keep the current font or return to the initial COURIER NEW; it sets
    // COURIER.
    p.TipoLetra(QStringLiteral("   "));
    EXPECT_EQ(p.strTipoLetra(), QStringLiteral("COURIER"));
    p.TamañoLetra(QStringLiteral("10.5"));
    EXPECT_DOUBLE_EQ(p.dblTamañoLetra(), 10.5);
    // Empty text sets the size to 0 instead of keeping 10.5, unlike the copies below, where text
    // that is no number leaves the earlier 3 in place.
    p.TamañoLetra(QString());
    EXPECT_DOUBLE_EQ(p.dblTamañoLetra(), 0);
    p.Copias(QStringLiteral("3"));
    p.Copias(QStringLiteral("tres"));
    EXPECT_EQ(p.lngCopias(), 3);
    p.setStrImpresora(QStringLiteral("  PDF:/tmp/x.pdf "));
    EXPECT_EQ(p.strImpresora(), QStringLiteral("PDF:/tmp/x.pdf"));
}

TEST_F(Modos, FileModeCopiesGetFoldersOfTheirOwnRemovedTogether) {
    ASSERT_TRUE(iniciar());
    auto a = copiaFichero();
    auto b = copiaFichero();
    ASSERT_TRUE(a && b);
    // The mode belongs to the copy: asking for a file-mode copy leaves the processor's own mode at
    // 0 and its print file path empty.
    EXPECT_EQ(pi->lngModoSalida(), 0);
    EXPECT_EQ(a->lngModoSalida(), 1);
    EXPECT_EQ(pi->strFicheroDOC(), QString());
    EXPECT_FALSE(a->booModoGeneracionFicXML());
    ASSERT_EQ(pi->colCarpetasTemporales()->Count(), 2);
    // Positions in the collection start at 1 and follow the order of creation, so the first folder
    // is that of copy a, as the path check further down confirms.
    const QString ca = pi->colCarpetasTemporales()->Text(1);
    const QString cb = pi->colCarpetasTemporales()->Text(2);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(QFileInfo(ca).dir().dirName(), QStringLiteral("ZNV"));
    // The folder name is P and six digits, for example P012345, directly under ZNV. The file name
    // inside is the same fixed one, so only the folder keeps two copies apart.
    EXPECT_TRUE(QFileInfo(ca).fileName().contains(QRegularExpression(QStringLiteral("^P\\d{3}\\d{3}$"))));
    EXPECT_EQ(QFileInfo(a->strFicheroDOC()).fileName(), QStringLiteral("KZMQ7311.TXT"));
    EXPECT_EQ(QFileInfo(a->strFicheroDOC()).path(), ca);
    a->FinalizarDocumento();
    // Ending the document puts a print file in place even though no page was printed.
    EXPECT_TRUE(QFileInfo::exists(a->strFicheroDOC()));
    a.reset();  // ending a copy leaves its folder until the processor removes it
    EXPECT_TRUE(QFileInfo::exists(ca));
    pi->DestruirCarpetasTemporales();
    EXPECT_FALSE(QFileInfo::exists(ca));
    EXPECT_FALSE(QFileInfo::exists(cb));
    EXPECT_EQ(pi->colCarpetasTemporales()->Count(), 0);
    // A second call meets an empty list and has to pass quietly.
    pi->DestruirCarpetasTemporales();
}

TEST_F(Modos, ClosingTheDocumentRemovesItsFolder) {
    ASSERT_TRUE(iniciar());
    auto a = copiaFichero();
    ASSERT_TRUE(a);
    // The path is taken from the processor's list before closing, because the copy forgets its
    // file path when it closes.
    const QString carpeta = pi->colCarpetasTemporales()->Text(1);
    // Closing goes further than FinalizarDocumento(): it deletes the folder with the print file
    // and empties the path. The output mode survives, so the copy still reports 1.
    a->Cerrar_DOC();
    EXPECT_FALSE(QFileInfo::exists(carpeta));
    EXPECT_EQ(a->strFicheroDOC(), QString());
    EXPECT_EQ(a->lngModoSalida(), 1);
    a->FinalizarDocumento();  // no canvas left: nothing happens
    // The folder is already gone at this point, and the clean-up must cope with that.
    pi->DestruirCarpetasTemporales();
}

TEST_F(Modos, PageLookUpsByCode) {
    ASSERT_TRUE(iniciar());
    // The look-up ignores blanks around the code and its case, so " p2 " finds P2 without any
    // message.
    EXPECT_TRUE(pi->objPagina(QStringLiteral(" p2 ")));
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(pi->objPagina(QStringLiteral("Q9")));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se pudo recuperar la página 'Q9'."));
    EXPECT_EQ(sink.last().icon, ui::Icon::None);
    // Asking for the fields of a missing page adds a message of its own, which takes the count
    // from 1 to 2.
    EXPECT_FALSE(pi->colCamposPagina(QStringLiteral("Q9")));
    EXPECT_EQ(sink.count(), 2);
    EXPECT_EQ(pi->strPaginaGrid(2), pi->objPagina(QStringLiteral("P2"))->strPropiedadesGrid());
}

// Whether a page prints: vital page, vital field with a value, list data,
// or printing always; values reach the print file.
TEST_F(Modos, PagePrintingDecision) {
    ASSERT_TRUE(iniciar());
    struct Caso {
        const char* nombre;
        vb::CollectionRef datos;
        bool siempre;
        bool impresa;
    } casos[] = {
        {"all empty", valores({{"K_20", ""}, {"K_21", ""}, {"K_30", ""}}), false, false},
        {"blank vital field", valores({{"K_20", ""}, {"K_21", ""}, {"K_30", "   "}}), false, false},
        {"vital field with a value", valores({{"K_20", ""}, {"K_21", ""}, {"K_30", "A"}}), false, true},
        {"printing always", valores({{"K_20", ""}, {"K_21", ""}, {"K_30", ""}}), true, true},
    };
    // One copy takes all four cases, so the print file also shows that refused pages leave no
    // trace: only the third and fourth cases print, which makes two pages, and the first of them
    // carries the "A" of the third case.
    auto copia = copiaFichero();
    ASSERT_TRUE(copia);
    int esperadas = 0;
    for (const auto& c : casos) {
        // Preset to the opposite of the expected answer, so the check fails if the call leaves the
        // flag untouched.
        bool impresa = !c.impresa;
        // The code is given in lower case; the page is found all the same and the print file shows
        // it as P2.
        copia->ImprimirPagina(c.datos, QStringLiteral("p2"), QStringLiteral("Titulo"), c.siempre, nullptr,
                              impresa);
        EXPECT_EQ(impresa, c.impresa) << c.nombre;
        esperadas += c.impresa;
    }
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    copia->FinalizarDocumento();
    // The file is read only after FinalizarDocumento(), which is what puts it in place.
    auto paginas = leerPaginas(copia->strFicheroDOC());
    ASSERT_EQ(int(paginas.size()), esperadas);
    EXPECT_EQ(paginas[0].codigo, QStringLiteral("P2"));
    EXPECT_EQ(paginas[0].valor(QStringLiteral("30")).trimmed(), QStringLiteral("A"));
    pi->DestruirCarpetasTemporales();
}

TEST_F(Modos, VitalPageWithoutItsListDataIsNotPrinted) {
    ASSERT_TRUE(iniciar());
    auto copia = copiaFichero();
    // The page's own fields all have values here; only the data for list L1 is missing, as a null
    // collection is passed for the lists. That alone stops the page and reports the list by its
    // code.
    auto datos = valores({{"K_1", "uno"}, {"K_2", "2"}, {"K_3", "3"}});
    bool impresa = true;
    const QString titulo = QCoreApplication::applicationName();
    copia->ImprimirPagina(datos, QStringLiteral("P1"), QStringLiteral("Otro titulo"), false, nullptr,
                          impresa);
    EXPECT_FALSE(impresa);
    EXPECT_TRUE(huboCaja(
        QStringLiteral("Página: P1\r\nLista: L1\r\nError: No se encuentran los datos de impresión.")));
    // The application name must be restored on the refused path as well, not only after a page has
    // printed.
    EXPECT_EQ(QCoreApplication::applicationName(), titulo);

    // With its detail data the vital page prints, list values included.
    auto elemento = valores({{"K_10", "a"}, {"K_11", "1"}});
    // List data is nested: the outer collection is keyed by list code, L1 holds its sublists, and
    // each sublist has the keys DATOS, a collection of rows, and TOTALES, the values of the
    // totals. Here there is one sublist with one row (K_10, K_11) and one total (K_12).
    auto sublista = vb::Collection::create();
    auto filas = vb::Collection::create();
    filas->Add(elemento);
    sublista->Add(filas, QStringLiteral("DATOS"));
    sublista->Add(valores({{"K_12", "9"}}), QStringLiteral("TOTALES"));
    auto lista = vb::Collection::create();
    lista->Add(sublista);
    auto listas = vb::Collection::create();
    listas->Add(lista, QStringLiteral("L1"));
    copia->ImprimirPagina(datos, QStringLiteral("P1"), QStringLiteral("T"), false, listas, impresa);
    EXPECT_TRUE(impresa);
    copia->FinalizarDocumento();
    auto paginas = leerPaginas(copia->strFicheroDOC());
    // The same copy was refused once before, so a single page shows that the failed attempt wrote
    // nothing to the print file.
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].valor(QStringLiteral("10")).trimmed(), QStringLiteral("a"));
    EXPECT_EQ(paginas[0].valor(QStringLiteral("12")).trimmed(), QStringLiteral("9"));
    EXPECT_EQ(paginas[0].valor(QStringLiteral("1")).trimmed(), QStringLiteral("uno"));
    pi->DestruirCarpetasTemporales();
}

TEST_F(Modos, MissingPageIsReportedAndNothingPrinted) {
    ASSERT_TRUE(iniciar());
    auto copia = copiaFichero();
    bool impresa = true;
    const QString titulo = QCoreApplication::applicationName();
    // The page is asked to print always, yet a code without a definition still prints nothing:
    // that option overrides empty data, not a missing page.
    copia->ImprimirPagina(vb::Collection::create(), QStringLiteral("Q9"), QStringLiteral("T"), true, nullptr,
                          impresa);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra la página cuyo código es 'Q9'"));
    EXPECT_EQ(sink.last().shownTitle(), QString());
    EXPECT_EQ(QCoreApplication::applicationName(), titulo);
    // Used as passed: blanks around the code find no page.
    copia->MAC_ImprimirPagina(vb::Collection::create(), QStringLiteral(" P2 "), true, nullptr, impresa);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra la página cuyo código es ' P2 '"));
    copia->FinalizarDocumento();
    // The document still ends with a print file that can be read, holding no pages after the two
    // refusals.
    EXPECT_TRUE(leerPaginas(copia->strFicheroDOC()).empty());
    pi->DestruirCarpetasTemporales();
}

TEST_F(Modos, AnnexEntriesPrintOnTheirPageAndAreUsedUp) {
    ASSERT_TRUE(iniciar());
    auto copia = copiaFichero();
    auto entradas = vb::Collection::create();
    for (int i = 1; i <= 3; ++i)
        entradas->Add(valores({{"K_PX", "1000"},
                               {"K_PY", "2000"},
                               {"K_ALIN", "I"},
                               {"K_LON", "5"},
                               {"K_TIP", "T"},
                               {"K_VALOR", "lin"}}));
    copia->COL_ImprimirAnexo(entradas, QStringLiteral("PA"));
    // The caller's own collection is emptied by the call, so a caller who needs the entries again
    // has to keep a copy of them.
    EXPECT_EQ(entradas->Count(), 0);
    copia->FinalizarDocumento();
    auto paginas = leerPaginas(copia->strFicheroDOC());
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].codigo, QStringLiteral("PA"));
    // The three entries are identical, down to their position, and still give three fields on one
    // page: none is merged or dropped.
    EXPECT_EQ(paginas[0].campos.size(), 3u);
    pi->DestruirCarpetasTemporales();
}

// Sets an environment variable for one scope (unset when `valor` is null).
class Variable {
public:
    // The state is recorded before the change. Whether the variable existed is kept apart from its
    // value, because qgetenv gives an empty array both for an unset variable and for an empty one.
    Variable(const char* nombre, const QString* valor)
        : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre)) {
        antes_ = qgetenv(nombre);
        if (valor)
            qputenv(nombre, QFile::encodeName(*valor));
        else
            qunsetenv(nombre);
    }
    // The destructor sets the old value again or unsets the variable, so a test that leaves early
    // through an ASSERT does not pass its environment on to the next one.
    ~Variable() {
        if (habia_)
            qputenv(nombre_, antes_);
        else
            qunsetenv(nombre_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* nombre_;
    bool habia_;
    QByteArray antes_;
};

// True only for an existing folder that belongs to the effective user and gives no right at all to
// group or others: mode 0700 passes, 0750 or 0701 does not.
bool soloDelDueno(const QString& carpeta) {
    const QFileInfo i(carpeta);
    return i.isDir() && i.ownerId() == ::geteuid() &&
           (i.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                               QFile::WriteOther | QFile::ExeOther)) == 0;
}

// Document folders lie in a folder of the user's own: the runtime folder when
// it is theirs and closed to others, else the temporary folder; every level
// the run makes is closed to others, and once the documents are removed the
// run leaves nothing behind.
TEST_F(Modos, DocumentFoldersAreTheUsersOwnAndGoWithTheRun) {
    ASSERT_TRUE(iniciar());
    const QString temporal = dir.filePath(QStringLiteral("tmp"));
    const QString privada = dir.filePath(QStringLiteral("run-privada"));
    const QString abierta = dir.filePath(QStringLiteral("run-abierta"));
    for (const QString& c : {temporal, privada, abierta}) ASSERT_TRUE(QDir().mkpath(c));
    QFile::setPermissions(privada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // This one is 0707: it belongs to the user, so only the rights given to others make it unfit
    // as a base.
    QFile::setPermissions(abierta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                       QFile::WriteOther | QFile::ExeOther);
    struct Caso {
        const char* nombre;
        // A null pointer means XDG_RUNTIME_DIR is unset for the case; base is the folder in which
        // ZNV must then appear.
        const QString* runtime;
        QString base;
    } casos[] = {{"private runtime folder", &privada, privada},
                 {"runtime folder open to others", &abierta, temporal},
                 {"no runtime folder", nullptr, temporal}};
    // The temporary folder is moved inside the fixture's folder, so whatever is found there at the
    // end was left by this run and not by another program.
    const Variable tmp("TMPDIR", &temporal);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Variable runtime("XDG_RUNTIME_DIR", c.runtime);
        // The copies are made while the case's variable is in force, as the base folder is chosen
        // from the environment. Two are needed to see that closing one does not take away the ZNV
        // folder they share.
        auto a = copiaFichero();
        auto b = copiaFichero();
        ASSERT_TRUE(a && b) << sink.summary().join(u'\n').toStdString();
        const QString znv = c.base + QStringLiteral("/ZNV");
        for (auto* copia : {a.get(), b.get()}) {
            const QString carpeta = QFileInfo(copia->strFicheroDOC()).path();
            EXPECT_EQ(QFileInfo(carpeta).path(), znv);
            EXPECT_TRUE(soloDelDueno(carpeta)) << carpeta.toStdString();
        }
        EXPECT_TRUE(soloDelDueno(znv));
        const QString carpetaA = QFileInfo(a->strFicheroDOC()).path();
        a->Cerrar_DOC();  // the first document closed: the other one's folder stays
        EXPECT_FALSE(QFileInfo::exists(carpetaA));
        EXPECT_TRUE(QFileInfo::exists(QFileInfo(b->strFicheroDOC()).path()));
        pi->DestruirCarpetasTemporales();
        // The base must be completely empty, hidden entries included, so ZNV itself has to go with
        // the last document folder. The last two cases share a base, and leftovers of one would
        // show in the other.
        EXPECT_EQ(QDir(c.base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
    }
}

// A "ZNV" folder that another account holds, or that others may write in, is
// never used: the documents go to a folder of this user's own beside it, which
// the run removes; the other folder stays as it was.
TEST_F(Modos, AZnvFolderOfAnotherAccountIsNeverUsed) {
    ASSERT_TRUE(iniciar());
    const QString temporal = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporal));
    const Variable tmp("TMPDIR", &temporal);
    const Variable runtime("XDG_RUNTIME_DIR", nullptr);
    const QString znv = temporal + QStringLiteral("/ZNV");
    ASSERT_TRUE(QDir().mkdir(znv));
    // Rights for others are what make the folder unfit when the tests do not run as root; the
    // change of owner below is possible only for root.
    QFile::setPermissions(znv, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther);
    // Run as root, the folder is given to another account as well.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(znv).constData(), 65534, 65534), 0);
    }
    auto copia = copiaFichero();
    ASSERT_TRUE(copia) << sink.summary().join(u'\n').toStdString();
    // Two levels up from the print file: from tmp/ZNV-x/P012345/KZMQ7311.TXT the first path()
    // gives the document folder and the second gives tmp/ZNV-x, which must lie beside ZNV and not
    // inside it.
    const QString propia = QFileInfo(QFileInfo(copia->strFicheroDOC()).path()).path();
    EXPECT_NE(propia, znv);
    EXPECT_EQ(QFileInfo(propia).path(), temporal);
    EXPECT_TRUE(QFileInfo(propia).fileName().startsWith(QStringLiteral("ZNV-")));
    EXPECT_TRUE(soloDelDueno(propia));
    EXPECT_TRUE(soloDelDueno(QFileInfo(copia->strFicheroDOC()).path()));
    pi->DestruirCarpetasTemporales();
    // Just the unfit ZNV folder remains: the run removes the folder it made and leaves the one it
    // found, which the next check shows is still empty.
    EXPECT_EQ(QDir(temporal).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("ZNV")});
    EXPECT_EQ(QDir(znv).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_F(Modos, APrintFileIsAppendedToTheCopysOwn) {
    ASSERT_TRUE(iniciar());
    auto a = copiaFichero();
    auto b = copiaFichero();
    ASSERT_TRUE(a && b);
    bool impresa = false;
    for (auto* copia : {a.get(), b.get()}) {
        copia->ImprimirPagina(valores({{"K_20", ""}, {"K_21", ""}, {"K_30", "A"}}), QStringLiteral("P2"),
                              QStringLiteral("T"), false, nullptr, impresa);
        // Both documents are ended before the append, so it works on a print file already in place
        // and not on a document still open.
        copia->FinalizarDocumento();
    }
    // The bytes are kept to show that a failed append, here from a file that does not exist,
    // returns false and leaves the copy's print file exactly as it was.
    const QByteArray antes = testsupport::readAll(b->strFicheroDOC());
    EXPECT_FALSE(b->booAgregarFicheroImpresion(dir.filePath(QStringLiteral("no-existe.txt"))));
    EXPECT_EQ(testsupport::readAll(b->strFicheroDOC()), antes);
    EXPECT_TRUE(b->booAgregarFicheroImpresion(a->strFicheroDOC()));
    EXPECT_EQ(fixture::codigos(leerPaginas(b->strFicheroDOC())), (QStringList{"P2", "P2"}));
    pi->DestruirCarpetasTemporales();
}

// During a document an appended print file's pages join the document: the
// print file put in place when it ends holds them after its own.
TEST_F(Modos, APrintFileAppendedDuringADocumentJoinsIt) {
    ASSERT_TRUE(iniciar());
    auto a = copiaFichero();
    auto b = copiaFichero();
    ASSERT_TRUE(a && b);
    bool impresa = false;
    a->ImprimirPagina(valores({{"K_20", ""}, {"K_21", ""}, {"K_30", "A"}}), QStringLiteral("P2"),
                      QStringLiteral("T"), false, nullptr, impresa);
    a->FinalizarDocumento();
    // This document stays open during both appends. Its page carries B and the other file's page
    // A, so the order can be told afterwards although both pages have the code P2.
    b->ImprimirPagina(valores({{"K_20", ""}, {"K_21", ""}, {"K_30", "B"}}), QStringLiteral("P2"),
                      QStringLiteral("T"), false, nullptr, impresa);
    // A refused append in the middle of a document must not spoil it: the good append and the
    // ending that follow still give exactly two pages.
    EXPECT_FALSE(b->booAgregarFicheroImpresion(dir.filePath(QStringLiteral("no-existe.txt"))));
    EXPECT_TRUE(b->booAgregarFicheroImpresion(a->strFicheroDOC()));
    b->FinalizarDocumento();
    const auto paginas = leerPaginas(b->strFicheroDOC());
    ASSERT_EQ(fixture::codigos(paginas), (QStringList{"P2", "P2"}));
    EXPECT_EQ(paginas[0].valor(QStringLiteral("30")).trimmed(), QStringLiteral("B"));
    EXPECT_EQ(paginas[1].valor(QStringLiteral("30")).trimmed(), QStringLiteral("A"));
    // The appended file stays as it was.
    ASSERT_EQ(fixture::codigos(leerPaginas(a->strFicheroDOC())), (QStringList{"P2"}));
    pi->DestruirCarpetasTemporales();
}

}  // namespace
