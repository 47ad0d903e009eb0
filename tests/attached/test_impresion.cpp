// Printing a letter: long texts cut into list lines, the overflow on annex
// sheets with their count, the signature place and date, each copy one more
// print of the same print file, written to a PDF file and read back.
#include <QProcess>
#include <QRegularExpression>

#include "Documentos.h"
#include "Ventanas.h"
#include "clsImpresion.h"
#include "clsRecurso.h"
#include "clsRequerimiento.h"
#include "engine/ClsProcesadorImpresion.h"
#include "engine/clsListaImpresion.h"
#include "engine/clsPaginaImpresion.h"

namespace attachedtest {
namespace P = attached::PRINCIPAL;

// One row of the table below: ancho is the most characters a line may hold, and lineas holds the
// expected result with its trailing blanks and empty lines.
struct CasoTexto {
    const char* nombre;
    QString texto;
    int ancho;
    QStringList lineas;
};

// The rules the cases fix: the text goes to capitals, a line ends at a break or after a blank that
// fits, and a word with no such blank is cut at the width. The blank stays at the end of its line,
// so "abc def" at width 5 gives "ABC " and "DEF". A break that ends the text adds no empty line,
// but a hard cut that uses it up does. Width 0 acts as width 1, so the cutting always moves on.
TEST(TextoAColeccion, CortaEnBlancosEnSaltosYEnDuro) {
    const std::vector<CasoTexto> casos{
        {"two short words at width 5",
         QStringLiteral("abc def"),
         5,
         {QStringLiteral("ABC "), QStringLiteral("DEF")}},
        {"a word longer than the width is cut hard",
         QStringLiteral("abcdefgh"),
         5,
         {QStringLiteral("ABCDE"), QStringLiteral("FGH")}},
        {"a hard cut that uses the text up leaves one empty line",
         QStringLiteral("abcde"),
         5,
         {QStringLiteral("ABCDE"), QString()}},
        {"a line break ends the line; two give an empty line",
         QStringLiteral("ab\r\n\r\ncd"),
         10,
         {QStringLiteral("AB"), QString(), QStringLiteral("CD")}},
        {"a text ending in a carriage return gets no second one",
         QStringLiteral("ab\r"),
         10,
         {QStringLiteral("AB")}},
        {"a line feed alone ends the line, as the text box writes it",
         QStringLiteral("ab\ncd\n\nef\n"),
         10,
         {QStringLiteral("AB"), QStringLiteral("CD"), QString(), QStringLiteral("EF")}},
        {"a carriage return alone ends the line and loses nothing",
         QStringLiteral("ab\rcd"),
         10,
         {QStringLiteral("AB"), QStringLiteral("CD")}},
        {"the three forms mixed",
         QStringLiteral("ab\r\ncd\ref\ngh"),
         10,
         {QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF"), QStringLiteral("GH")}},
        {"accents and quotes go to the host form",
         QStringLiteral("Acción 'x'"),
         20,
         {QStringLiteral("ACCION  X ")}},
        {"a width of 0 still ends",
         QStringLiteral("ab"),
         0,
         {QStringLiteral("A"), QStringLiteral("B"), QString()}},
    };
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.nombre);
        vb::Collection lineas;
        attached::clsImpresion::TextoAColeccion(lineas, c.texto, c.ancho);
        QStringList r;
        // The collection counts from 1, so the loop runs up to Count() inclusive.
        for (int i = 1; i <= lineas.Count(); ++i) r << lineas.Text(i);
        EXPECT_EQ(r, c.lineas);
    }
}

// The sheets needed for n lines at q per sheet: 41 lines at 40 need 2. Zero or fewer lines need
// none, and a q of 0 counts as one line per sheet, so 5 lines give 5 sheets instead of a division
// by zero.
TEST(CalcularHojas, RedondeaHaciaArriba) {
    const std::vector<std::tuple<int, int, int>> casos{{0, 40, 0},  {-3, 40, 0}, {1, 40, 1}, {40, 40, 1},
                                                       {41, 40, 2}, {81, 40, 3}, {5, 0, 5}};
    for (auto [n, q, hojas] : casos)
        EXPECT_EQ(attached::clsImpresion::CalcularHojas(n, q), hojas) << n << "/" << q;
}

// Takes a document through the whole path: its data is stored, read back, validated, turned into
// print values and printed to a PDF, whose text or word positions the tests then check. The same
// helper serves replies and appeals; only the property, connection and text names differ.
class Impresion : public EntornoDocumento {
protected:
    // Stores a reply with its texts and prints it as the letter's window does.
    QString imprimir(attached::IDocumento& doc, const QString& alegaciones, int copias, const QString& idioma,
                     bool pruebas = false) {
        EXPECT_TRUE(iniciar(doc, idioma, pruebas)) << cajas().join(u'\n').toStdString();
        // The object's name chooses the family of property names: RECURSO takes the RECU_ names,
        // and every other object takes the CONT_ names.
        const QString pre =
            doc.strObjeto() == QStringLiteral("RECURSO") ? QStringLiteral("RECU_") : QStringLiteral("CONT_");
        const QString con =
            pre == QStringLiteral("RECU_") ? QStringLiteral("RECU_REC_") : QStringLiteral("CONT_CON_");
        vb::Collection d = nuevo(doc);
        poner(d, doc, pre + QStringLiteral("EJERCICIO"), qint32(2011));
        poner(d, doc, pre + QStringLiteral("PERIODO"), QStringLiteral("1"));
        poner(d, doc, pre + QStringLiteral("ORGANO"), QStringLiteral("x"));
        poner(d, doc, pre + QStringLiteral("CONC_IMP"), QStringLiteral("Impuesto sobre Sociedades"));
        poner(d, doc, con + QStringLiteral("NIF"), QStringLiteral("B95000006"));
        poner(d, doc, con + QStringLiteral("NOM"), QStringLiteral("Retenedor del Norte, S.L."));
        poner(d, doc, con + QStringLiteral("MUN"), QStringLiteral("Bilbao"));
        const QString conexiones = pre == QStringLiteral("RECU_") ? QStringLiteral("RECURSO_IDENTIFICACION")
                                                                  : QStringLiteral("CABECERA_REQUERIMIENTO");
        if (pre == QStringLiteral("RECU_"))
            poner(d, doc, QStringLiteral("RECU_SANCION"), QStringLiteral("S"));
        // The one collection is stored in three steps, each under its own connection name: the
        // heading, then the person, then the reply or appeal. The long texts are not part of it
        // and go in afterwards through GuardarTexto.
        EXPECT_TRUE(doc.booMEM_BAS(d, QStringLiteral("C"), conexiones, true, false));
        EXPECT_TRUE(doc.booMEM_BAS(d, QStringLiteral("C"),
                                   pre == QStringLiteral("RECU_")
                                       ? QStringLiteral("PERSONA_RECURRENTE_RECURSO")
                                       : QStringLiteral("PERSONA_CONTRIBUYENTE_REQ"),
                                   true, true));
        EXPECT_TRUE(doc.booMEM_BAS(d, QStringLiteral("C"),
                                   pre == QStringLiteral("RECU_")
                                       ? QStringLiteral("RECURSO_REPOSICION")
                                       : QStringLiteral("CONTESTACION_REQUERIMIENTO"),
                                   false, false));
        bool nuevoDoc = false;
        P::GuardarTexto(alegaciones,
                        pre == QStringLiteral("RECU_") ? QStringLiteral("RECURSO_ALEGACION")
                                                       : QStringLiteral("REQ_ALEGACION"),
                        doc.strObjeto(),
                        pre == QStringLiteral("RECU_") ? QStringLiteral("RECU_ALEGACION")
                                                       : QStringLiteral("CONT_CON_ALEG"),
                        doc, idioma, nuevoDoc);
        P::GuardarTexto(
            QStringLiteral("Copia del requerimiento."),
            pre == QStringLiteral("RECU_") ? QStringLiteral("RECURSO_DOCUMENTACION")
                                           : QStringLiteral("REQ_DOCUMENTACION"),
            doc.strObjeto(),
            pre == QStringLiteral("RECU_") ? QStringLiteral("RECU_DOC") : QStringLiteral("CONT_CON_DOC"), doc,
            idioma, nuevoDoc);

        // The print options the user accepts.
        const QString pdf = dir_.path() + QStringLiteral("/carta.pdf");
        // Stands in for the options window, so no dialog opens. The lambda holds pdf and copias by
        // reference and is therefore valid only while this call runs; it is reset as soon as the
        // options have been read. The blanks around the place are there on purpose, since the
        // printed line must read "Bilbao 15/02/2012". The "PDF:" prefix sends the print to the
        // named file.
        attached::ventanas().OpcionesImpresion = [&](const QString&, bool administracion,
                                                     QMap<QString, QString>& o) {
            EXPECT_FALSE(administracion);
            o[QStringLiteral("LOC")] = QStringLiteral(" Bilbao ");
            o[QStringLiteral("FEC")] = QStringLiteral("15/02/2012");
            o[QStringLiteral("IMP")] = QStringLiteral("PDF:") + pdf;
            o[QStringLiteral("INT")] = QString::number(copias);
            return true;
        };
        attached::clsImpresion impresion;
        // Filled from the options map: LOC, FEC, IMP and INT come back as place, date, printer and
        // number of copies.
        QString lugar, fecha, impresora;
        qint16 cop = 0;
        EXPECT_TRUE(impresion.booRecuperarDatosImpresion(idioma, lugar, fecha, impresora, cop));
        attached::ventanas().OpcionesImpresion = nullptr;

        // A fresh collection, so what is printed has gone through storage and is not simply what
        // was put into d.
        vb::Collection datos;
        EXPECT_TRUE(doc.booBAS_MEM(datos));
        doc.Tratar(datos, idioma);
        QString campo;
        EXPECT_TRUE(doc.booValidar(*datos.Sub(doc.strObjeto()), idioma, campo, QString()))
            << cajas().join(u'\n').toStdString();
        // The signature line has to be in the data before booObtenerMAC_IMP builds the print
        // values from it, or the letter would print without place and date. The outer trimmed()
        // removes the joining blank when one of the two is empty.
        poner(datos, doc, pre + QStringLiteral("FIRMA_FEC"), (lugar.trimmed() + u' ' + fecha).trimmed());
        auto mac = vb::Collection::create();
        EXPECT_TRUE(P::objGestorObjetos->booObtenerMAC_IMP(*datos.Sub(doc.strObjeto()), doc.strObjeto(), *mac,
                                                           false, QStringLiteral("C")));
        auto proc = P::objProcesadorImpresion->objProcesadorImpresion_ModoFichero(QString(), QString(), true,
                                                                                  QString(), nullptr);
        EXPECT_TRUE(proc);
        // EXPECT_TRUE lets the function go on, and a fatal ASSERT cannot be used in a function
        // that returns a value, so a null engine is left here by hand. The caller then gets an
        // empty path.
        if (!proc) return QString();
        vb::Collection anexos;
        const auto paginas = proc->colPaginas();
        // First pass: only the letter's own pages. Printing them fills anexos with the lines that
        // did not fit, keyed by annex page code and, inside that, by list.
        for (int i = 1; i <= paginas->Count(); ++i) {
            auto pag = paginas->Item(i).asObjectOf<printengine::clsPaginaImpresion>();
            if (pag->strAnexo == QStringLiteral("N"))
                impresion.ImprimirPaginaNormal(*proc, *pag, mac, QStringLiteral("Carta"), anexos);
        }
        // Second pass: an annex page is printed only if the first pass left lines for it. It
        // cannot be merged with the first, because an annex page placed before its letter page
        // would be looked up while anexos was still empty.
        for (int i = 1; i <= paginas->Count(); ++i) {
            auto pag = paginas->Item(i).asObjectOf<printengine::clsPaginaImpresion>();
            if (pag->strAnexo != QStringLiteral("S") || !anexos.Contains(pag->strCodigo)) continue;
            // The overflow is looked up under the identifier of the annex page's first list, the
            // only one read here.
            const QString lista =
                pag->colListas()->Item(1).asObjectOf<printengine::clsListaImpresion>()->strID_Lista;
            impresion.ImprimirPaginaAnexo(*proc, *pag, mac, anexos.Sub(pag->strCodigo)->Sub(lista));
        }
        // The print file is closed before the copies, since each of them prints that same finished
        // file again.
        proc->FinalizarDocumento();
        for (int c = 1; c <= cop; ++c) {
            QString adicional;
            EXPECT_TRUE(
                proc->booImprimir_DocFichero(proc->strFicheroDOC(), impresora, true, adicional, nullptr));
        }
        EXPECT_EQ(sink_.count(), 0) << cajas().join(u'\n').toStdString();
        // Set this variable to a folder to keep the letters for viewing; the test's own directory
        // is not meant for that. QFile::copy does not overwrite, so a file of the same name from
        // an earlier run stays as it was.
        if (qEnvironmentVariableIsSet("TDQ_GUARDAR_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TDQ_GUARDAR_PDF") + u'/' + doc.strCodigoDocumento() +
                                 u'_' + idioma + QStringLiteral(".pdf"));
        return pdf;
    }
    struct Palabra {
        QString texto;
        double x, y;  // points from the page's top-left corner
        int pagina;
    };
    // Every word of the PDF with its place (pdftotext -bbox).
    static std::vector<Palabra> palabras(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        std::vector<Palabra> r;
        int pagina = 0;
        // A page tag matches the first alternative and only raises the page number, so pages count
        // from 1 and each word gets the number of the last page tag before it. For a word, the
        // groups are its left edge, its top edge and its text.
        static const QRegularExpression re(
            QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(0).startsWith(QStringLiteral("<page"))) {
                ++pagina;
                continue;
            }
            r.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble(), pagina});
        }
        return r;
    }
    // Returns the first word equal to t, in the order of the PDF's text, or null if there is none.
    // The pointer goes into ps, so the vector must outlive it.
    static const Palabra* buscar(const std::vector<Palabra>& ps, const QString& t) {
        for (const auto& p : ps)
            if (p.texto == t) return &p;
        return nullptr;
    }
    // The -layout option keeps columns apart with blanks and lines in place, which the patterns
    // over whole lines rely on. pdftotext ends each page with a form feed, so counting form feeds
    // counts pages.
    static QString texto(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Each paragraph is 48 characters long and is meant to take one printed line, so n is also the
// number of lines. The three-digit number makes each one findable on its own.
QString parrafos(int n) {
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("Parrafo %1 de las alegaciones que se presentan.").arg(i, 3, 10, QChar(u'0'));
    return l.join(QStringLiteral("\r\n"));
}

TEST_F(Impresion, UnaContestacionCortaCabeEnSuPagina) {
    attached::clsRequerimiento doc;
    const QString pdf = imprimir(doc, QStringLiteral("Unas pocas alegaciones."), 1, QStringLiteral("C"));
    const QString t = texto(pdf);
    // Each page ends in one form feed, so one means that no annex sheet was printed.
    EXPECT_EQ(t.count(u'\f'), 1) << t.toStdString();  // one page
    EXPECT_TRUE(t.contains(QStringLiteral("UNAS POCAS ALEGACIONES.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Retenedor del Norte, S.L.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Bilbao 15/02/2012")));
    // The period was stored as "1" and is printed as its description. The allegations came out in
    // capitals because they are cut into lines, while the name keeps its case.
    EXPECT_TRUE(t.contains(QStringLiteral("Primer trimestre")));
    EXPECT_TRUE(t.contains(QStringLiteral("Servicio de Gestión de Impuestos Directos")));
}

TEST_F(Impresion, LasAlegacionesLargasPasanAHojasAnexasContadas) {
    attached::clsRequerimiento doc;
    // 10 lines on the letter, 50 per annex sheet: 75 lines leave 65, two sheets.
    const QString pdf = imprimir(doc, parrafos(75), 1, QStringLiteral("E"));
    const QString t = texto(pdf);
    // The letter page and its two annex sheets, every line once.
    EXPECT_EQ(t.count(u'\f'), 3) << t.toStdString();
    for (int i = 1; i <= 75; ++i)
        EXPECT_EQ(t.count(QStringLiteral("PARRAFO %1 ").arg(i, 3, 10, QChar(u'0'))), 1) << i;
    // The first piece is the letter with paragraphs 1 to 10, the second holds 11 to 60 and the
    // third 61 to 75.
    const QStringList paginas = t.split(u'\f');
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("PARRAFO 010")));
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("PARRAFO 011")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("PARRAFO 011")));
    EXPECT_TRUE(paginas.at(2).contains(QStringLiteral("PARRAFO 075")));
    // The count of annex sheets, in the allegations' total field just above their first line.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\n\\s+2\\s*\\n\\s*PARRAFO 001")).match(paginas.at(0)).hasMatch())
        << paginas.at(0).toStdString();
}

TEST_F(Impresion, ConElIndicadorDePruebasCadaPaginaLlevaLaMarcaDeEjemplarNoValido) {
    attached::clsRequerimiento doc;
    // Fifteen lines put 10 on the letter and 5 on one annex sheet, so the mark must appear twice,
    // once per page.
    const QString con = texto(imprimir(doc, parrafos(15), 1, QStringLiteral("C"), true));
    EXPECT_EQ(con.count(u'\f'), 2);
    EXPECT_EQ(con.count(QStringLiteral("Ejemplar no válido para su presentación.")), 2) << con.toStdString();
    // The managers keep the flag they were started with. They are released so that the second
    // print starts them again without it, and that letter must show no mark.
    P::LiberarGestores();
    attached::clsRequerimiento otro;
    const QString sin = texto(imprimir(otro, parrafos(15), 1, QStringLiteral("C"), false));
    EXPECT_EQ(sin.count(QStringLiteral("Ejemplar no válido")), 0);
}

// For an appeal, the helper stores RECU_SANCION as "S"; on paper that becomes an X, and where it
// stands matters as much as that it is there.
TEST_F(Impresion, UnRecursoImprimeSusMarcas) {
    attached::clsRecurso doc;
    const QString pdf = imprimir(doc, QStringLiteral("Alegaciones del recurso."), 1, QStringLiteral("C"));
    const QString t = texto(pdf);
    EXPECT_EQ(t.count(u'\f'), 1);
    // The act appealed's mark in the box of "Sanción": 7000 twips (350 points)
    // right of the appellant's NIF and 1270 twips (63.5 points) above it.
    const auto ps = palabras(pdf);
    const Palabra* nif = buscar(ps, QStringLiteral("B95000006"));
    const Palabra* x = buscar(ps, QStringLiteral("X"));
    // buscar gives null for a word it does not find, so the test must stop here before the
    // positions are read.
    ASSERT_TRUE(nif && x) << t.toStdString();
    // Twenty twips make a point: 7000 / 20 = 350 and 1270 / 20 = 63.5. Measuring from the NIF
    // leaves out any shift of the whole page, and 4 points are allowed for the difference between
    // a word's box and its print place. In the second check y grows downwards, so the mark above
    // has the smaller y.
    EXPECT_NEAR(x->x - nif->x, 350.0, 4.0);
    EXPECT_NEAR(nif->y - x->y, 63.5, 4.0);
}

}  // namespace attachedtest
