#include "ClsActualizacionBD.h"

#include "ZNG_BAS.h"
#include "ZNG_COL.h"
#include "ZNG_FIC.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace upgrade {

namespace {

const QString kZnv = QStringLiteral("ZNV");

void aviso(const QString& texto, ui::Icon icono = ui::Icon::Information) {
    ui::msgBox(texto, icono, ui::Buttons::Ok, kZnv, kZnv);
}

QString strCarpetaAnteriores(const QString& carpetaTrabajo) {
    return ZNG_FIC::strComponerRuta(carpetaTrabajo, QStringLiteral("_bak"));
}

// Keeps the user database as it was before an upgrade:
// "_bak/<base>_V<version>_<n>.BAK" in the working folder, the first free n.
// A link planted in the place of "_bak" is refused, naming it: nothing is
// written through it.
bool booGuardarAnterior(const QString& carpetaTrabajo, const QString& bd, qint32 version) {
    const QString carpeta = strCarpetaAnteriores(carpetaTrabajo);
    if (platform::isSymLink(carpeta)) {
        aviso(QStringLiteral("No se pudo crear '") + carpeta + QStringLiteral("'."));
        return false;
    }
    ZNG_FIC::CrearCarpeta(carpeta);
    const QString base = ZNG_FIC::strExtraerNombreSinExtension(bd) + QStringLiteral("_V") + QString::number(version) + u'_';
    for (int n = 1; n < 32768; ++n) {
        const QString copia = ZNG_FIC::strComponerRuta(carpeta, base + QString::number(n) + QStringLiteral(".BAK"));
        if (!ZNG_FIC::booExisteFichero(copia)) return ZNG_FIC::booCopiarFichero(bd, copia);
    }
    return false;
}

// What an upgrade cut short at an earlier run (the program killed in the
// middle of a copy) left where the file system keeps a copy under a work
// name until it is complete: the half copy beside the user database and the
// half kept copies in "_bak". The user database and every complete kept copy
// stay; nothing is removed through a link in the place of "_bak". Only for
// an upgrade that holds the working folder alone.
void RecogerActualizacionCortada(const QString& carpetaTrabajo, const QString& bd) {
    const QFileInfo destino(platform::nativeTargetPath(bd));
    if (destino.fileName().isEmpty()) return;
    platform::WorkFile::BorrarTemporales(destino.absolutePath(),
                                         [&](const QString& d) { return d == destino.fileName(); });
    const QRegularExpression anterior(u'^' +
                                      QRegularExpression::escape(ZNG_FIC::strExtraerNombreSinExtension(bd)) +
                                      QStringLiteral("_V[0-9]+_[0-9]+\\.BAK$"));
    const QString anteriores = strCarpetaAnteriores(carpetaTrabajo);
    if (platform::isSymLink(anteriores)) return;
    platform::WorkFile::BorrarTemporales(platform::nativeTargetPath(anteriores),
                                         [&](const QString& d) { return anterior.match(d).hasMatch(); });
}

}  // namespace

bool ClsActualizacionBD::booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos) {
    vb::Trap trap(QStringLiteral("booAgregarTabla"), kZnv);
    bool r = false;
    trap.step([&] {
        if (!clsConverBD) throw vb::Error(vb::errObjectRequired);
        r = clsConverBD->booAgregarTabla(p_strTabla.toUpper().trimmed(), p_booTraspasarDatos);
    });
    return trap.ok() && r;
}

bool ClsActualizacionBD::booAsignarValoresBD(const QString& p_strBDVacia) {
    vb::Trap trap(QStringLiteral("booAsignarValoresBD"), kZnv);
    lngVersionBD = 0;
    strBDVacia = p_strBDVacia;
    const QString plantilla = ZNG_FIC::strComponerRuta(strCarpetaPrograma, strBDVacia);
    std::shared_ptr<jet::Database> db;
    trap.step([&] { db = jet::Database::open(platform::nativePath(plantilla), false, true); });
    if (trap.ok()) {
        vb::CollectionRef filas = ZNG_BAS::colConsultaDAO(db, QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION"));
        if (!filas || filas->Count() != 1) {
            trap.markFailed();
        } else {
            trap.step([&] {
                // An empty table gives one row whose value is empty: version 0.
                const QString texto = filas->Sub(1)->Text(1).trimmed();
                lngVersionBD = texto.isEmpty() ? 0 : vb::Variant(texto).toLong();
            });
        }
    }
    if (db) db->close();
    return trap.ok();
}

bool ClsActualizacionBD::booComprobarVersion(bool& booActualizar, const QString& p_strBDEscritura) {
    vb::Trap trap(QStringLiteral("booComprobarVersion"), kZnv);
    booActualizar = false;
    if (!booAsignarValoresBD(strBDVacia)) trap.markFailed();
    if (lngVersionBD == 0) {
        aviso(QStringLiteral("La versión de base de datos de escritura no es valida : ") +
              QString::number(lngVersionBD));
        trap.markFailed();
    }
    if (trap.ok()) {
        qint32 versionUsuario = 0;
        trap.step([&] {
            if (!clsConverBD) throw vb::Error(vb::errObjectRequired);
            versionUsuario = clsConverBD->lngVersionBD(p_strBDEscritura);
        });
        if (trap.ok()) {
            if (versionUsuario > lngVersionBD) {
                aviso(QStringLiteral("Está trabajando con una versión de programa inferior, debe instalarse la "
                                     "versión superior"),
                      ui::Icon::None);
                trap.markFailed();
            } else if (versionUsuario < lngVersionBD) {
                booActualizar = true;
            }
        }
    }
    return trap.ok();
}

bool ClsActualizacionBD::booActualizarVersion() {
    vb::Trap trap(QStringLiteral("booActualizarVersion"), kZnv);
    QString plantilla;
    QString bdUsuario;
    if (strBDVacia.trimmed().isEmpty()) {
        aviso(QStringLiteral("Falta el Nombre de la BD Vacia"));
        trap.markFailed();
    }
    if (!colFicherosCompartidos || !ZNG_COL::booExisteClave(QStringLiteral("BD_ESCRITURA"), *colFicherosCompartidos)) {
        aviso(QStringLiteral("Falta el Nombre de la BD Escritura "));
        trap.markFailed();
    } else {
        plantilla = ZNG_FIC::strComponerRuta(strCarpetaPrograma, strBDVacia);
        trap.step([&] {
            bdUsuario = ZNG_FIC::strComponerRuta(
                strCarpetaTrabajo,
                ZNG_FIC::strExtraerNombreFichero(colFicherosCompartidos->Item(QStringLiteral("BD_ESCRITURA")).toStr()));
        });
    }
    if (trap.failed()) return false;

    bool booActualizar = false;
    if (!booComprobarVersion(booActualizar, bdUsuario)) trap.markFailed();
    std::shared_ptr<void> exclusivo;
    if (trap.ok() && booActualizar && objAccesoExclusivo) {
        exclusivo = objAccesoExclusivo();
        if (!exclusivo) trap.markFailed();
    }
    if (trap.ok() && booActualizar) {
        // This upgrade has the folder alone: what one cut short left goes first.
        RecogerActualizacionCortada(strCarpetaTrabajo, bdUsuario);
        const QString temporal = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNV"));
        if (temporal.isEmpty()) trap.fail(vb::Error::standardDescription(vb::errPathFileAccess));
        if (trap.ok() && !ZNG_FIC::booCopiarFichero(plantilla, temporal)) trap.markFailed();
        if (trap.ok() && !clsConverBD->booTranspasarDatos(bdUsuario, temporal)) trap.markFailed();
        // The old database stays beside the working folder's copies; the
        // upgraded one replaces it as a whole.
        if (trap.ok() && !booGuardarAnterior(strCarpetaTrabajo, bdUsuario, clsConverBD->lngVersionBD(bdUsuario)))
            trap.markFailed();
        if (trap.ok() && !ZNG_FIC::booReemplazarFichero(temporal, bdUsuario)) trap.markFailed();
        if (!temporal.isEmpty()) ZNG_FIC::booBorrarFichero(temporal);
    }
    return trap.ok();
}

}  // namespace upgrade
