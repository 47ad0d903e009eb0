// The writers of the print engine and of the backup: a backup to the file
// the user chose, a listing to a text file, the sealed container, the
// common-format XML document and a print file that receives another one.
#include "Escritores.h"
#include "F_GUARDAR.h"
#include "TestSupport.h"
#include "clsGestorCopiaSeguridad.h"
#include "clsListView.h"
#include "comun/clsFicFC_XML.h"
#include "jet/Database.h"
#include "platform/CausaAlmacenamiento.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "sealed/clsFicIMP.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <map>

using namespace Qt::StringLiterals;

namespace motor {

using escritura::Resultado;

// The boxes shown while it lives; the questions answered Yes (the library
// asks before it replaces a file).
struct CajasMotor : escritura::Cajas {
    CajasMotor() : escritura::Cajas(4) {}
};

// Bytes that do not compress: a content of about `tamano` bytes whatever
// the writer packs.
QByteArray azar(qint64 tamano) {
    QByteArray b(int(tamano), Qt::Uninitialized);
    QRandomGenerator g(11);
    for (char& c : b) c = char(g.generate());
    return b;
}

QString arriba(const QString& carpeta) { return QFileInfo(carpeta).absolutePath(); }

// --- The backup ---

// The working folder beside the writer's folder, with a user database that
// holds about `tamano` bytes that do not compress. One database per size is
// made, and copied for each case.
void prepararCopia(const QString& carpeta, qint64 tamano) {
    static QTemporaryDir plantillas;
    static std::map<qint64, QString> hechas;
    if (!hechas.count(tamano)) {
        const QString dir = plantillas.filePath(QString::number(tamano));
        QDir().mkpath(dir);
        const QString bd = testsupport::copyDist(u"TDQ73W11.MDB"_s, dir);
        auto db = jet::Database::open(bd);
        db->execute(u"CREATE TABLE RELLENO (DATOS BLOB)"_s);
        db->execute(u"INSERT INTO RELLENO (DATOS) VALUES (randomblob(%1))"_s.arg(tamano));
        db->close();
        hechas[tamano] = bd;
    }
    const QString trabajo = arriba(carpeta) + u"/trabajo"_s;
    QDir().mkpath(trabajo);
    QFile::remove(trabajo + u"/TDQ73W11.MDB"_s);
    QFile::copy(hechas[tamano], trabajo + u"/TDQ73W11.MDB"_s);
}

// The save chooser, answered with `carpeta` and the name "copia" once it
// shows. A folder that is not there (a disk taken away after it was
// chosen) is chosen while it is there, then taken away.
void elegirCopia(const QString& carpeta) {
    const bool falta = !QFileInfo(carpeta).isDir();
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, carpeta, falta] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<backup::F_GUARDAR*>(w);
            if (!d || !d->isVisible()) continue;
            t->stop();
            t->deleteLater();
            if (falta) QDir().mkpath(carpeta);
            d->AbrirCarpeta(carpeta);
            if (falta) QDir(carpeta).removeRecursively();
            d->txtArchivo()->setText(u"copia"_s);
            d->cmd(0)->click();
            return;
        }
    });
    t->start();
}

Resultado copiaDeSeguridad(const QString& carpeta, qint64, const QProcessEnvironment&) {
    CajasMotor cajas;
    backup::clsGestorCopiaSeguridad g;
    g.strIdioma = ui::idioma();
    g.strClave = u"COP_Q73_2011"_s;
    g.strModelo = u"Q73"_s;
    g.intEjercicio = 2011;
    g.strCarpetaTrabajo = arriba(carpeta) + u"/trabajo"_s;
    g.strCarpetaSeleccionArchivos = g.strCarpetaTrabajo;
    g.booAgregarFichero(QString(), u"TDQ73W11.MDB"_s);
    QString fichero;
    bool cancelado = false;
    elegirCopia(carpeta);
    Resultado r;
    r.ok = g.booSalvar(fichero, cancelado) && !cancelado;
    r.mensajes = cajas.textos();
    return r;
}

// Under the size limit the backup's own work files in the temporary folder
// (the compressed database, the copy that is verified) pass it before the
// chosen file: the user is told the cause, naming that work file. Every
// other cause names the chosen file.
QString mensajeTrabajoPrimero(platform::Causa causa, const QString& ruta) {
    if (causa != platform::Causa::LimiteTamano) return platform::strCausa(causa, ruta);
    return platform::strCausa(causa, u"\x01"_s).section(u'\x01', 1);
}

// --- The listing ---

Resultado listado(const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
    CajasMotor cajas;
    QTreeWidget control;
    printengine::clsListView lv;
    lv.Conectar(&control, true, false, false);
    lv.booAgregarColumna(u"Nombre"_s, -1, -1, true, 0, u"20"_s);
    lv.booAgregarColumna(u"Importe"_s, -1, 1, true, 0, u"12"_s);
    for (qint64 i = 0; i < std::max<qint64>(1, tamano / 45); ++i) {
        auto fila = vb::Collection::create();
        fila->Add(u"Perceptor %1"_s.arg(i));
        fila->Add(u"%1,%2"_s.arg(i * 7).arg(i % 100, 2, 10, QChar(u'0')));
        lv.booAgregarFila(fila);
    }
    lv.Imprimir(u"Perceptores"_s, nullptr, 1, u"Courier New"_s, 9, nullptr, carpeta + u"/listado.txt"_s);
    Resultado r;
    r.mensajes = cajas.textos();
    r.ok = r.mensajes.isEmpty();
    return r;
}

// --- The sealed container ---

QString registrosImpresion(const QString& carpeta) { return arriba(carpeta) + u"/registros.txt"_s; }

void prepararContenedor(const QString& carpeta, qint64 tamano) {
    QFile f(registrosImpresion(carpeta));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("DOC: CODIGO_APLICACION='APP'\r\nPAG: COD_PAGINA='P1'\r\n");
    f.write("CAM: PX='10' VALOR='" + azar(tamano).toHex().left(int(tamano)) + "'\r\n");
}

Resultado contenedor(const QString& carpeta, qint64, const QProcessEnvironment&) {
    CajasMotor cajas;
    printengine::B_FUN_IMAGEN::setBooLogActivo(true);
    vb::CollectionRef log;
    Resultado r;
    {
        auto reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
        printengine::clsFicIMP imp;
        QString fichero = carpeta + u"/DOC.IMP"_s;
        r.ok = imp.booCargarFormato(*reglas, log, u"FORMATO_ZNV"_s) &&
               imp.booGenerarFichero(registrosImpresion(carpeta), 3, vb::Collection::create(), nullptr, fichero, log);
        reglas->close();
    }
    printengine::B_FUN_IMAGEN::setBooLogActivo(false);
    r.mensajes = cajas.textos();
    if (log)
        for (const auto& e : log->entries()) r.mensajes << e.value.toStr();
    return r;
}

// --- The common-format XML document ---

vb::CollectionRef cabeceraXML() {
    auto cab = vb::Collection::create();
    for (const char16_t* n :
         {u"EJERCICIO", u"MODELO", u"NIF_ENT", u"NOMBRE_ENT", u"NIF_CON", u"NOMBRE_CON", u"TELEFONO_CON", u"EMAIL",
          u"FECHA_INI", u"FECHA_FIN", u"IDIOMA", u"DEC_COMP", u"RES_POS", u"RES_DEV", u"RES_NEG", u"RENUNCIA_DEV",
          u"IMPORTE_RES_POS", u"IMPORTE_RES_DEV", u"BANCO", u"SUCURSAL", u"DIG_CONT", u"NUM_CTA", u"NOMBRE_REP_1",
          u"NIF_REP_1", u"FECHA_REP_1", u"NOTARIA_REP_1", u"NOMBRE_REP_2", u"NIF_REP_2", u"FECHA_REP_2",
          u"NOTARIA_REP_2", u"NOMBRE_REP_3", u"NIF_REP_3", u"FECHA_REP_3", u"NOTARIA_REP_3"})
        cab->Add(QString(), QString::fromUtf16(n));
    cab->Item(u"EJERCICIO"_s) = u"2011"_s;
    cab->Item(u"MODELO"_s) = u"73"_s;
    cab->Item(u"NIF_ENT"_s) = u"B12345678"_s;
    auto xml = vb::Collection::create();
    xml->Add(u"P"_s, u"RDO"_s);
    xml->Add(u"123456"_s, u"IMPORTETOTAL"_s);
    xml->Add(QString(), u"FP"_s);
    auto v = vb::Collection::create();
    v->Add(cab, u"CABECERA"_s);
    v->Add(xml, u"XML"_s);
    return v;
}

Resultado documentoXML(const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
    CajasMotor cajas;
    Resultado r;
    {
        printengine::clsFicFC_XML fic;
        r.ok = fic.booCrear(carpeta + u"/FC.XML"_s, cabeceraXML());
        if (r.ok) {
            r.ok = fic.booEscribirRegistro(u"   <PAGINA NUM='01'>"_s);
            for (qint64 i = 0; r.ok && i < std::max<qint64>(1, tamano / 40); ++i)
                r.ok = fic.booEscribirRegistro(u"      <CASILLA NUM='%1'>%2</CASILLA>"_s.arg(i).arg(i * 13));
            if (r.ok) r.ok = fic.booEscribirRegistro(u"   </PAGINA>"_s);
            r.ok = fic.booCerrar() && r.ok;
        }
    }
    r.mensajes = cajas.textos();
    return r;
}

// --- A print file that receives another ---

QString otroFicheroImpresion(const QString& carpeta) { return arriba(carpeta) + u"/otro.txt"_s; }

void prepararFicheroImpresion(const QString& carpeta, qint64 tamano) {
    QFile f(otroFicheroImpresion(carpeta));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("DOC: CODIGO_APLICACION='X' VERSION_APLICACION='' ESPECIAL=''\r\n"
            "PAG: COD_PAGINA='A' NUM_CAMPOS='1' ESPECIAL=''\r\n");
    f.write("CAM: PX='1' PY='2' VALOR='" + azar(tamano).toHex().left(int(tamano)) + "' TIPO='TXT'\r\n");
}

Resultado ficheroImpresion(const QString& carpeta, qint64, const QProcessEnvironment&) {
    CajasMotor cajas;
    Resultado r;
    r.ok = printengine::B_FUN_IMAGEN::booAgregarFicImpresion(otroFicheroImpresion(carpeta),
                                                            carpeta + u"/IMPRESION.TXT"_s);
    r.mensajes = cajas.textos();
    return r;
}

const escritura::Registro registro({
    {"backup to a chosen file", u"copia.ZNV"_s, &copiaDeSeguridad, &mensajeTrabajoPrimero, false, false, false, false,
     &prepararCopia},
    {"listing to a text file", u"listado.txt"_s, &listado},
    {"sealed container", u"DOC.IMP"_s, &contenedor, {}, false, false, false, false, &prepararContenedor},
    {"common-format XML document", u"FC.XML"_s, &documentoXML},
    {"print file that receives another", u"IMPRESION.TXT"_s, &ficheroImpresion, {}, false, false, false, true,
     &prepararFicheroImpresion},
});

}  // namespace motor
