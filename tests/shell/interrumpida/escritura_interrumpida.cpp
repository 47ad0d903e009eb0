// Plays a user's save for the test of a write cut short: starts the main
// program on the given program folder (the configuration folder comes from
// TDQ73_CONFIG_DIR), then stores what the step names while the writes into
// the user database's file are counted; at the chosen write the process
// kills itself (SIGKILL) before the write is made, as a crash would.
//   escritura_interrumpida <program folder> <step> <write> [import file]
// Steps: retenedor (a withholder), perceptor (a payee of that withholder),
// presentador (the presenter's row, a precondition of the import) and
// importacion (the file's withholders and payees through the import
// manager). Write 0 kills nothing: the process prints "escrituras=<n>",
// the writes the step made, and exits 0 when the step stored its data.
// The step temporal plays a restore cut short: in the run's own temporary
// folder, as the program makes it, a temporary copy of the user database;
// the process prints "temporal=<copy>" and kills itself.
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <cstring>

#include "clsFicTemporal.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "filing/RegistroPresentacionEnCurso.h"
#include "import/clsGestorImportacion.h"
#include "import/clsImportador.h"
#include "jet/Database.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"
#include "platform/Folders.h"
#include "shell/GlobalesPrograma.h"
#include "shell/Inicio.h"
#include "shell/Mdi.h"
#include "ui/MessageSink.h"

using namespace Qt::StringLiterals;

namespace {

// The default file system of the engine with the writes into the user
// database's file counted: its open files keep the system's methods but for
// the write.
sqlite3_vfs* sistema = nullptr;
sqlite3_vfs contado;
const sqlite3_io_methods* metodosSistema = nullptr;
sqlite3_io_methods metodosContados;
bool armado = false;
int escrituras = 0;
int matarEn = 0;

int escribir(sqlite3_file* f, const void* datos, int n, sqlite3_int64 posicion) {
    if (armado && ++escrituras == matarEn) ::raise(SIGKILL);
    return metodosSistema->xWrite(f, datos, n, posicion);
}

int abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int banderas, int* salida) {
    const int rc = sistema->xOpen(sistema, nombre, f, banderas, salida);
    const bool usuario = nombre && (banderas & SQLITE_OPEN_MAIN_DB) && std::strlen(nombre) >= 12 &&
                         std::strcmp(nombre + std::strlen(nombre) - 12, "TDQ73W11.MDB") == 0;
    if (rc == SQLITE_OK && usuario && f->pMethods) {
        if (!metodosSistema) {
            metodosSistema = f->pMethods;
            metodosContados = *f->pMethods;
            metodosContados.xWrite = escribir;
        }
        if (f->pMethods == metodosSistema) f->pMethods = &metodosContados;
    }
    return rc;
}

void contarEscrituras() {
    sistema = sqlite3_vfs_find(nullptr);
    contado = *sistema;
    contado.zName = "tdq_contado";
    contado.xOpen = abrir;
    sqlite3_vfs_register(&contado, 1);
}

vb::CollectionRef objeto(const QString& tipo,
                         std::initializer_list<std::pair<QString, vb::Variant>> valores) {
    auto& go = *shell::gPrograma().goGestorObjetos;
    auto o = vb::Collection::create();
    if (!go.booCrearObjeto(tipo, *o)) return nullptr;
    for (const auto& [p, v] : valores)
        if (!go.AsignarValor(tipo, p, v, *o)) return nullptr;
    return o;
}

vb::CollectionRef retenedor() {
    return objeto(u"RETENEDOR"_s, {{u"NIF"_s, u"B12345674"_s},
                                   {u"NOMBRE"_s, u"TALLERES"_s},
                                   {u"TIPO_CONTACTO"_s, u"P"_s},
                                   {u"NOM_CONTACTO"_s, u"ANA PEREZ"_s},
                                   {u"TEL_CONTACTO"_s, u"943000000"_s}});
}

bool paso(const QString& nombre, const QString& fichero) {
    shell::GlobalesPrograma& g = shell::gPrograma();
    if (nombre == u"retenedor") {
        vb::Collection grupo;
        grupo.Add(vb::Variant(retenedor()), u"RETENEDOR"_s);
        armado = true;
        return model::clsRetenedor(g).booMEM_BAS(grupo, true, u"C"_s, false);
    }
    if (nombre == u"perceptor") {
        auto per = objeto(u"PERCEPTOR"_s, {{u"NIF"_s, u"00000007F"_s},
                                           {u"NOMBRE"_s, u"GARCIA LOPEZ JUAN"_s},
                                           {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                           {u"PROVINCIA_COD"_s, u"20"_s},
                                           {u"CLAVE_PER"_s, u"G"_s},
                                           {u"SUBCLAVE"_s, qint32(1)},
                                           {u"IMP_PERC_INT"_s, vb::Currency::parse(u"1000"_s)},
                                           {u"RETEN_PRACT"_s, vb::Currency::parse(u"150"_s)}});
        vb::Collection grupo;
        grupo.Add(vb::Variant(per), u"PERCEPTOR"_s);
        grupo.Add(vb::Variant(retenedor()), u"RETENEDOR"_s);
        armado = true;
        return model::clsPerceptor(g).booMEM_BAS(grupo, true, u"C"_s, false, false);
    }
    if (nombre == u"presentador") {
        armado = true;
        g.goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000006', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, NOM_CONTACTO) VALUES ('PRESENTADOR', "
            "'B20000006', "
            "'RUIZ GIL ANA');"_s);
        return true;
    }
    if (nombre == u"temporal") {
        static model::CarpetaTemporalEnCurso carpeta;
        if (!carpeta.booIniciar()) return false;
        const QString copia = general::clsFicTemporal().strCrear();
        QFile origen(g.strCarpetaTrabajo + u"/TDQ73W11.MDB"_s), destino(copia);
        if (copia.isEmpty() || !origen.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly) ||
            destino.write(origen.readAll()) <= 0 || !destino.flush())
            return false;
        QTextStream(stdout) << "temporal=" << copia << Qt::endl;
        ::raise(SIGKILL);
    }
    if (nombre == u"importacion") {
        auto imp = std::make_shared<importacion::clsImportador>(g);
        importacion::clsGestorImportacion gestor(g);
        gestor.AsignarImportador(imp);
        gestor.AsignarConfiguracion(shell::strFicheroIniRuta(), u"C"_s, u"Q73"_s);
        if (!gestor.booInicializar(platform::Folders::program() + u"/TDQ73R11.MDB"_s) ||
            !gestor.booAgregarFormato(u"GZL2004"_s, u"MI_FORMATO_ENTRADA"_s, u"T"_s, 0, {}) ||
            !gestor.booLeerFichero(fichero))
            return false;
        gestor.booValidar();
        for (auto& b : gestor.Bloques()) b.booImportar = true;
        QStringList avisos;
        int retenedores = 0, perceptores = 0;
        armado = true;
        const bool ok = gestor.booImportarDatos(avisos, retenedores, perceptores);
        for (const QString& a : avisos) QTextStream(stderr) << a << '\n';
        return ok;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::Programa::Titulo);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) return 90;
    matarEn = args.at(3).toInt();
    contarEscrituras();
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    platform::Folders::setProgram(args.at(1));
    shell::OpcionesInicio opciones;
    QPointer<shell::Mdi> mdi = shell::Main(opciones);
    bool ok = false;
    if (mdi) ok = paso(args.at(2), args.value(4));
    armado = false;
    QTextStream(stdout) << "escrituras=" << escrituras << '\n';
    for (const QString& c : sink.summary()) QTextStream(stderr) << c << '\n';
    if (mdi) {
        mdi->close();
        delete mdi.data();
    }
    shell::LiberarObjetosGlobales();
    return ok ? 0 : 1;
}
