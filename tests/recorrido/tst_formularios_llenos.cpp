// Every page of a filing whose every field is at its largest, printed as the
// user prints it, in Spanish and in Basque: a presenter with the longest
// names and address, two withholders (a collective filing) brought in
// through the import window with the longest names and addresses and 25
// payees each (three sheets of the payee list), the largest amounts the
// rules accept and negative ones where they are allowed, their summaries
// typed up to the largest total. Filed on paper and then through the
// internet from the selection screen, through the real print module of a
// copy of the build's program folder. Each page is read back from the PDF
// against the filing file of the run: every value whole; the barcode pages
// decode to the filing file's records, field by field, at 150 and 300 dpi.
#include <QComboBox>
#include <QRegularExpression>
#include <QTimer>

#include "Camino.h"
#include "F_PORDALIA.h"
#include "FicheroImportacion.h"
#include "PaginaBarras.h"
#include "RegistroPruebas.h"
#include "TestSupport.h"
#include "clsgestorObjetos.h"
#include "model/clsPresentador.h"

using namespace Qt::StringLiterals;
using namespace pruebas;

namespace {

constexpr int kPerceptores = 25;  // three sheets of the payee list (11 a sheet)
constexpr int kFilasPorHoja = 11;

QString dni(int numero) {
    return QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
}
// A text of exactly n characters: the given start, then letters.
QString lleno(const QString& inicio, int n) {
    QString t = inicio;
    for (int i = 0; t.size() < n; ++i) t += QChar(u'A' + i % 26);
    return t.left(n);
}

struct Retenedor {
    QString nif, nombre;
};
const Retenedor kRetenedores[] = {
    {u"A48000012"_s, lleno(u"TALLERES Y CONSTRUCCIONES DEL NORTE MUÑOZ "_s, 60)},
    {u"B64717838"_s, lleno(u"CONSTRUCCIONES ARANA ETXEBERRIA Y ÑANDUTI "_s, 60)}};

// The payee i of a withholder: the longest name and the largest amounts the
// rules accept (10.000.000.000,00). The odd ones are of the year before,
// whose income may be negative, so that the return's totals stay within
// what its record holds.
testsupport::PerceptorImportado perceptor(const QString& nifRet, int r, int i) {
    constexpr qint64 kMaximo = 1000000000000;  // cents
    testsupport::PerceptorImportado e;
    e.nifRet = nifRet;
    e.nif = dni(30000000 + r * 1000 + i);
    e.nombre = lleno(u"GOIKOETXEA ZUBIZARRETA MUÑOZ %1 "_s.arg(r * 100 + i, 3, 10, QChar(u'0')), 40);
    if (i % 3 == 0) e.nifRep = dni(70000000 + r * 1000 + i);
    e.discapacidad = QString::number(i % 4);
    e.provincia = u"48"_s;
    e.integra = kMaximo;
    e.especie = kMaximo;
    if (i % 2 == 1) {
        e.signoIntegra = e.signoEspecie = u"N"_s;
        e.devengo = 2010;
    } else {
        e.devengo = 2011;
        e.retencion = i == 0 ? kMaximo - 1 : 123456789012 + i;
        e.efectuado = i == 0 ? kMaximo - 1 : 100000000000 + i;
        e.repercutido = e.efectuado;
        e.gastos = 555555555;
    }
    return e;
}

// The presenter, an adviser who files for others, with every field at its
// length, saved through the data model; a person, who is the contact.
const QString kPresentador = lleno(u"ETXEBERRIA GOIKOETXEA ZUBIZARRETA MIKEL "_s, 60);
bool presentadorLleno() {
    auto& g = shell::gPrograma();
    auto pre = vb::Collection::create();
    g.goGestorObjetos->booCrearObjeto(u"PRESENTADOR"_s, *pre);
    const std::pair<QString, vb::Variant> valores[] = {
        {u"COD_PRESENTADOR"_s, u"PRESENTADOR"_s},
        {u"NIF"_s, u"12345678Z"_s},
        {u"NOMBRE"_s, kPresentador},
        {u"SIGLAS"_s, u"AV"_s},
        {u"VIA"_s, lleno(u"AVENIDA DE LA LIBERTAD Y DE LOS FUEROS "_s, 50)},
        {u"NUMERO"_s, vb::Variant(qint32(99999))},
        {u"LETRA"_s, u"B"_s},
        {u"ESCALERA"_s, u"IZ"_s},
        {u"PISO"_s, u"12"_s},
        {u"PUERTA"_s, u"DR"_s},
        {u"CP"_s, u"20001"_s},
        {u"MUNICIPIO"_s, lleno(u"DONOSTIA SAN SEBASTIAN "_s, 30)},
        {u"PROVINCIA"_s, u"GIPUZKOA"_s},
        {u"PROVINCIA_COD"_s, u"20"_s},
        {u"TIPO_CONTACTO"_s, u"P"_s},
        {u"NOM_CONTACTO"_s, kPresentador.left(40)},
        {u"TEL_CONTACTO"_s, u"943999999"_s}};
    for (const auto& [prop, valor] : valores)
        g.goGestorObjetos->AsignarValor(u"PRESENTADOR"_s, prop, valor, *pre);
    model::clsPresentador(g).Calcular(*pre);
    vb::Collection gp;
    gp.Add(vb::Variant(pre), u"PRESENTADOR"_s);
    return model::clsPresentador(g).booMEM_BAS(gp, true, u"C"_s, false);
}

// The text of a field of a record read back ("FIELD=text").
QString campo(const QStringList& p_Registro, const QString& p_strCampo) {
    for (const QString& c : p_Registro)
        if (c.startsWith(p_strCampo + u'=')) return c.mid(p_strCampo.size() + 1);
    return u"<no %1>"_s.arg(p_strCampo);
}
// An amount of the filing file in cents: a sign field ("N" negative) and
// digits, or digits after their own sign.
qint64 centimos(const QString& p_strSigno, const QString& p_strCifras) {
    const qint64 v = p_strCifras.toLongLong();
    return p_strSigno == u"N" ? -v : v;
}
// An amount as the forms print it: "-10.000.000.000,00".
QString importe(qint64 p_curCentimos) {
    QString entero = QString::number(qAbs(p_curCentimos) / 100);
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, u'.');
    return (p_curCentimos < 0 ? u"-"_s : QString()) + entero + u',' +
           QString::number(qAbs(p_curCentimos) % 100).rightJustified(2, u'0');
}
QList<QStringList> perceptoresDe(const QList<QStringList>& p_Registros, const QString& p_strNif) {
    QList<QStringList> r;
    for (const QStringList& e : p_Registros)
        if (campo(e, u"TIPO_REG"_s) == u"2" && campo(e, u"NIF_RET"_s) == p_strNif) r << e;
    return r;
}
// The barcode records of a return from its filing-file records: amounts in
// whole euros, halves away from zero, a "-" when negative, blank for 0; the
// telephone, which the filing file does not carry, as imported.
QList<QStringList> barrasEsperadas(const QStringList& p_Presentador, const QStringList& p_Declarante,
                                   const QList<QStringList>& p_Perceptores, const QString& p_strTelefono) {
    const auto euros = [](qint64 c) {
        const qint64 a = qAbs(c);
        return (c == 0 ? QString() : (c < 0 ? u"-"_s : QString()) + QString::number((a + 50) / 100))
            .leftJustified(16);
    };
    const auto de = [](const QStringList& r, const char16_t* f) {
        return QString::fromUtf16(f) + u'=' + campo(r, QString::fromUtf16(f));
    };
    QList<QStringList> r{
        {u"TIPO_REG=1"_s, u"MODELO=Q73"_s, u"EJERCICIO=2011"_s, de(p_Declarante, u"NIF_RET"),
         de(p_Declarante, u"NOMBRE_RET"), de(p_Declarante, u"CP"), de(p_Declarante, u"PROVINCIA_COD"),
         de(p_Declarante, u"COMPLEMENTARIA"), de(p_Declarante, u"SUSTITUTIVA"), de(p_Declarante, u"TOT_PER"),
         u"IMP_TOT_PER_IMPORTE="_s + euros(centimos(campo(p_Declarante, u"IMP_TOT_PER_SIGNO"_s),
                                                    campo(p_Declarante, u"IMP_TOT_PER_IMPORTE"_s))),
         u"IMP_TOT_RET_ING_CUENTA="_s + euros(centimos({}, campo(p_Declarante, u"IMP_TOT_RET_ING_CUENTA"_s))),
         de(p_Presentador, u"NIF_PRE"), de(p_Declarante, u"SELLO"), u"TELEFONO="_s + p_strTelefono}};
    for (const QStringList& e : p_Perceptores)
        r << QStringList{
            u"TIPO_REG=2"_s,
            u"MODELO=Q73"_s,
            de(e, u"NIF_PER"),
            de(e, u"NIF_REP"),
            de(e, u"NOMBRE_PER"),
            u"COD_PRO="_s + campo(e, u"PROVINCIA_COD"_s),
            de(e, u"CLAVE_PER"),
            de(e, u"SUBCLAVE"),
            u"IMP_PERC_INT="_s + euros(centimos(campo(e, u"SIGNO_PERC_INT"_s), campo(e, u"IMP_PERC_INT"_s))),
            u"RET_PRACT="_s + euros(centimos({}, campo(e, u"RETEN_PRACT"_s))),
            u"VAL_PER_ESP="_s + euros(centimos(campo(e, u"SIGNO_PERC_ESP"_s), campo(e, u"VAL_PERC_ESP"_s))),
            u"ING_CUEN_EFECT="_s + euros(centimos({}, campo(e, u"ING_CUEN_EFEC"_s))),
            u"ING_CUEN_REP="_s + euros(centimos({}, campo(e, u"ING_CUEN_REP"_s))),
            u"EJER_DEVEN="_s + campo(e, u"EJ_DEVENGO"_s),
            de(e, u"DISCAPACIDAD")};
    return r;
}

}  // namespace

class TstFormulariosLlenos : public QObject {
    Q_OBJECT

    static void importar(Camino& c) {
        QStringList lineas;
        for (int r = 0; r < 2; ++r) {
            testsupport::RetenedorImportado ret;
            ret.nif = kRetenedores[r].nif;
            ret.nombre = kRetenedores[r].nombre;
            ret.siglas = u"PZ"_s;
            ret.via = lleno(u"PLAZA DE LOS CAMPOS ELISEOS Y DE LA ALAMEDA "_s, 50);
            ret.numero = 99999;
            ret.escalera = u"DC"_s;
            ret.piso = u"99"_s;
            ret.puerta = u"IZ"_s;
            ret.cp = u"48001"_s;
            ret.municipio = lleno(u"BILBAO ABANDOIBARRA "_s, 30);
            ret.provincia = u"48"_s;
            ret.contacto = lleno(u"URIARTE BEITIA ZABALETA "_s, 40);
            ret.telefono = u"944999999"_s;
            lineas << testsupport::lineaRetenedor(ret);
            for (int i = 0; i < kPerceptores; ++i)
                lineas << testsupport::lineaPerceptor(perceptor(ret.nif, r, i));
        }
        const QString fichero = QDir(c.salida()).filePath(u"importar.txt"_s);
        QVERIFY(testsupport::escribirFicheroImportacion(fichero, lineas));
        QVERIFY(c.importar(fichero));
        QCOMPARE(consulta(u"SELECT COUNT(*), COUNT(MARCA) FROM PERCEPTOR"_s),
                 QStringList{u"%1|0"_s.arg(2 * kPerceptores)});
    }

    static void guardarParaVer(const QString& p_strFichero, const QString& p_strNombre) {
        const QString copia = qEnvironmentVariable("TDQ_CAPTURAS");
        if (copia.isEmpty()) return;
        QFile::remove(QDir(copia).filePath(p_strNombre));
        QFile::copy(p_strFichero, QDir(copia).filePath(p_strNombre));
    }

private slots:
    void enPapel_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("impresora");
        QTest::newRow("castellano") << u"C"_s << u"Archivo PDF"_s;
        QTest::newRow("euskera") << u"E"_s << u"PDF fitxategia"_s;
    }
    void enPapel() {
        QFETCH(QString, idioma);
        QFETCH(QString, impresora);
        Camino c;
        QVERIFY(c.copiado);
        QVERIFY(c.p->iniciar());
        c.guiones->Cuando(u"F_ESCUDO"_s, [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
        mostrar(*c.mdi());
        QTRY_VERIFY(!c.guiones->Pendientes());
        if (idioma == u"E") c.mdi()->accion(u"mnuIdEus"_s)->trigger();
        QVERIFY(presentadorLleno());
        importar(c);
        c.p->sink.clear();
        // The summary's months take no sign; their total is at the largest
        // the rules accept.
        for (const Retenedor& r : kRetenedores)
            c.resumen(r.nif, {{2, u"999999799,99"_s}, {3, u"100"_s}, {4, u"100"_s}});
        QVERIFY2(c.p->cajas().isEmpty(), qPrintable(c.p->cajas().join(u'\n')));

        const QString pdf = QDir(c.salida()).filePath(u"llenos.pdf"_s);
        c.presentar(1, [&](filing::F_IMPRESORA& d) { c.opcionesEnPapel(d, u"0"_s, impresora, pdf); });
        QVERIFY2(c.guiones->inesperadas.isEmpty(), qPrintable(c.guiones->inesperadas.join(u'\n')));
        const QString errores =
            QString::fromLatin1(testsupport::readAll(c.p->carpeta.filePath(u"ZNVERR.TXT"_s)));
        guardarParaVer(pdf, u"llenos_"_s + idioma + u".pdf"_s);
        guardarParaVer(c.p->carpeta.filePath(u"Soporte/RT2011"_s), u"llenos_"_s + idioma + u".RT2011"_s);
        guardarParaVer(c.p->carpeta.filePath(u"ZNVERR.TXT"_s), u"llenos_"_s + idioma + u".err"_s);
        QVERIFY2(!errores.contains(u"GRV"_s) && errores.contains(u"098  MEN"_s), qPrintable(errores));
        QVERIFY2(c.p->cajas().isEmpty(), qPrintable(c.p->cajas().join(u'\n')));
        QVERIFY(QFileInfo::exists(pdf));

        // The filing file of the run, field by field; every page is read
        // back against it.
        const QStringList disco =
            QString::fromLatin1(testsupport::readAll(c.p->carpeta.filePath(u"Soporte/RT2011"_s)))
                .split(QRegularExpression(u"\\r?\\n"_s), Qt::SkipEmptyParts);
        const QList<QStringList> registros = descomponer(disco);
        QCOMPARE(registros.size(), 1 + 2 + 2 * kPerceptores);
        QStringList paginas = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).split(u'\f');
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        const int hojas = (kPerceptores + kFilasPorHoja - 1) / kFilasPorHoja;
        // Presenter sheet; each return: its form, its payee list, its barcode page; the labels.
        QCOMPARE(paginas.size(), 1 + 2 * (1 + hojas + 1) + 1);
        const QString sello = campo(registros[0], u"SELLO"_s);
        QCOMPARE(campo(registros[0], u"NUMERO"_s), u"99999"_s);
        QCOMPARE(campo(registros[0], u"NOMBRE_PRE"_s), kPresentador);

        // The presenter sheet: every value whole, the totals of both returns.
        const QString& hojaPresentador = paginas[0];
        qint64 integra = 0, retenido = 0;
        for (const QStringList& r : registros)
            if (campo(r, u"TIPO_REG"_s) == u"1") {
                integra += centimos(campo(r, u"IMP_TOT_PER_SIGNO"_s), campo(r, u"IMP_TOT_PER_IMPORTE"_s));
                retenido += centimos({}, campo(r, u"IMP_TOT_RET_ING_CUENTA"_s));
            }
        for (const QString& visto :
             {u"12345678Z"_s, kPresentador, u"AVENIDA DE LA LIBERTAD Y DE LOS FUEROS ABCDEFGHIJK"_s,
              u"99999"_s, u"DONOSTIA SAN SEBASTIAN ABCDEFG"_s, kPresentador.left(40), u"943999999"_s,
              importe(integra), importe(retenido), sello})
            QVERIFY2(hojaPresentador.contains(visto), qPrintable(visto + u'\n' + hojaPresentador));
        QVERIFY2(hojaPresentador.contains(QRegularExpression(u"\\b2\\s+50\\b"_s)),
                 qPrintable(hojaPresentador));

        // Each return, in the filing file's order.
        int pagina = 1;
        for (const QStringList& declarante : registros) {
            if (campo(declarante, u"TIPO_REG"_s) != u"1") continue;
            const QString nif = campo(declarante, u"NIF_RET"_s);
            const QString& forma = paginas[pagina];
            for (const QString& visto :
                 {nif, campo(declarante, u"NOMBRE_RET"_s), campo(declarante, u"VIA"_s),
                  campo(declarante, u"NUMERO"_s), campo(declarante, u"MUNICIPIO"_s),
                  u"URIARTE BEITIA ZABALETA ABCDEFGHIJKLMNOP"_s, u"944999999"_s,
                  importe(centimos(campo(declarante, u"IMP_TOT_PER_SIGNO"_s),
                                   campo(declarante, u"IMP_TOT_PER_IMPORTE"_s))),
                  importe(centimos({}, campo(declarante, u"IMP_TOT_RET_ING_CUENTA"_s))), u"999.999.799,99"_s,
                  u"999.999.999,99"_s, sello})
                QVERIFY2(forma.contains(visto), qPrintable(visto + u'\n' + forma));
            const QList<QStringList> pagos = perceptoresDe(registros, nif);
            QCOMPARE(pagos.size(), kPerceptores);
            // The payee list: each payee on its sheet, its name whole and its
            // amounts on the element's second line, in the list's order.
            for (int h = 0; h < hojas; ++h) {
                const QStringList lineas = paginas[pagina + 1 + h].split(u'\n');
                QVERIFY2(paginas[pagina + 1 + h].contains(u"%1/%2 - Q7304"_s.arg(h + 1).arg(hojas)),
                         qPrintable(paginas[pagina + 1 + h]));
                for (int i = h * kFilasPorHoja; i < qMin(kPerceptores, (h + 1) * kFilasPorHoja); ++i) {
                    const QStringList& e = pagos[i];
                    int n = 0;
                    while (n < lineas.size() && !lineas[n].contains(campo(e, u"NIF_PER"_s))) ++n;
                    QVERIFY2(n < lineas.size(),
                             qPrintable(campo(e, u"NIF_PER"_s) + u'\n' + paginas[pagina + 1 + h]));
                    // NIF, the representative's NIF when there is one, the name whole.
                    const QString nifRep = campo(e, u"NIF_REP"_s).trimmed();
                    QVERIFY2(
                        lineas[n].simplified().startsWith(campo(e, u"NIF_PER"_s) + u' ' +
                                                          (nifRep.isEmpty() ? QString() : nifRep + u' ') +
                                                          campo(e, u"NOMBRE_PER"_s).simplified() + u' '),
                        qPrintable(lineas[n]));
                    const QString devengo = campo(e, u"EJ_DEVENGO"_s);
                    const QStringList codigos =
                        QStringList{campo(e, u"PROVINCIA_COD"_s), campo(e, u"CLAVE_PER"_s),
                                    campo(e, u"SUBCLAVE"_s)} +
                        (devengo.toInt() ? QStringList{devengo} : QStringList{}) +
                        QStringList{campo(e, u"DISCAPACIDAD"_s)};
                    const QStringList palabras = lineas[n].simplified().split(u' ');
                    QCOMPARE(palabras.mid(palabras.size() - codigos.size()), codigos);
                    QStringList cantidades;
                    for (const qint64 v :
                         {centimos(campo(e, u"SIGNO_PERC_INT"_s), campo(e, u"IMP_PERC_INT"_s)),
                          centimos({}, campo(e, u"RETEN_PRACT"_s)),
                          centimos(campo(e, u"SIGNO_PERC_ESP"_s), campo(e, u"VAL_PERC_ESP"_s)),
                          centimos({}, campo(e, u"ING_CUEN_EFEC"_s)),
                          centimos({}, campo(e, u"ING_CUEN_REP"_s))})
                        if (v != 0) cantidades << importe(v);
                    QVERIFY(n + 2 < lineas.size());
                    QCOMPARE(lineas[n + 2].simplified(), cantidades.join(u' '));
                }
            }
            // The barcode page: its symbols decode to the filing file's
            // return and payees, field by field.
            const int barras = pagina + 1 + hojas;
            QVERIFY2(paginas[barras].contains(nif) && paginas[barras].contains(sello),
                     qPrintable(paginas[barras]));
            const QList<QStringList> esperados =
                barrasEsperadas(registros[0], declarante, pagos, u"944999999"_s);
            for (int ppp : {150, 300}) {
                const testsupport::PaginaBarras leida = testsupport::leerPaginaBarras(
                    pdf, barras + 1, ppp,
                    QDir(c.salida()).filePath(u"barras_%1_%2"_s.arg(barras + 1).arg(ppp)));
                QVERIFY2(leida.error.isEmpty(), qPrintable(leida.error));
                const QList<QStringList> decodificados = descomponerBarras(leida.registros);
                QCOMPARE(decodificados.size(), esperados.size());
                for (qsizetype i = 0; i < esperados.size(); ++i) QCOMPARE(decodificados[i], esperados[i]);
            }
            pagina = barras + 1;
        }

        // The labels.
        const QString& etiquetas = paginas[pagina];
        for (const QString& visto :
             {u"Taldekakoa / Colectiva"_s, sello, u"12345678Z"_s, kPresentador, u"943999999"_s})
            QVERIFY2(etiquetas.contains(visto), qPrintable(visto + u'\n' + etiquetas));
        QVERIFY2(etiquetas.contains(QRegularExpression(u"\\b2\\s+50\\s+53\\b"_s)), qPrintable(etiquetas));

        // Then through the internet: the internet file, and the internet
        // sheet printed with the filing's numbers and total.
        bool pordalia = false;
        c.guiones->Cuando<filing::F_PORDALIA>([&](filing::F_PORDALIA& f) {
            pordalia = true;
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        const QString pdfInternet = QDir(c.salida()).filePath(u"internet.pdf"_s);
        QString fichero;
        c.presentar(2, [&](filing::F_IMPRESORA& d) {
            QVERIFY(!d.booImpresion);
            fichero = d.txtFichero->text();
            d.cboImpresoras->setFocus();
            QTest::keyClick(d.cboImpresoras, Qt::Key_End);
            QCOMPARE(d.cboImpresoras->currentText(), impresora);
            c.p->sink.answerFile(pdfInternet);
            QTest::mouseClick(d.Cmd[0], Qt::LeftButton);
        });
        QVERIFY(pordalia);
        QVERIFY2(c.p->cajas().isEmpty(), qPrintable(c.p->cajas().join(u'\n')));
        QVERIFY2(c.guiones->inesperadas.isEmpty(), qPrintable(c.guiones->inesperadas.join(u'\n')));
        QVERIFY(QFileInfo::exists(fichero));
        QVERIFY(QFileInfo::exists(pdfInternet));
        guardarParaVer(pdfInternet, u"llenos_internet_"_s + idioma + u".pdf"_s);
        QStringList internet = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdfInternet, u"-"_s}).split(u'\f');
        if (!internet.isEmpty() && internet.last().trimmed().isEmpty()) internet.removeLast();
        QCOMPARE(internet.size(), 1);
        const QString& hoja = internet[0];
        for (const QString& visto : {// the file's path, shortened to the field's 60 characters
                                     fichero.size() > 60 ? u"/..."_s + fichero.right(56) : fichero,
                                     importe(retenido), QDate::currentDate().toString(u"dd/MM/yyyy"_s),
                                     importe(QFileInfo(fichero).size() * 100).chopped(3)})
            QVERIFY2(hoja.contains(visto), qPrintable(visto + u'\n' + hoja));
        QVERIFY2(hoja.contains(QRegularExpression(u"\\b2\\s+50\\s"_s)), qPrintable(hoja));
    }
};

REGISTRAR_PRUEBA(TstFormulariosLlenos);
#include "tst_formularios_llenos.moc"
