/*
 * Lets the user pick a filing file, shows its records as a tree and opens a single record in
 * F_DatoFormat. Loads go through CargarBajoGuarda, which locks the controls and holds off closing
 * while CargarArbol clears the tree, extracts an archive if needed and reads the file line by
 * line. A node keeps the position of its line rather than the record, so Mostrar reads the record
 * again from the file. The extracted copy must therefore stay until the next load or the closing
 * of the window.
 */
#include "F_PANTALLA_VISOR.h"

#include "F_AVANCE.h"
#include "F_DatoFormat.h"
#include "ZNG_BAS_Controles.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "clsCompresorZip.h"
#include "clsVisor.h"
#include "ZNG_STR.h"
#include "platform/Cp1252.h"
#include "printfile/Internos.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace viewer {

namespace {

// The same 15 twips to a pixel as in F_DatoFormat; the table below and the geometry in the
// constructor are in twips.
int px(int twips) { return twips / 15; }

// Where each row of commands sits: picture button, label, small button.
// A caption with an access key ("&Abrir") as rich text with the key's
// letter underlined ("&&" is an ampersand).
QString strTeclaSubrayada(const QString& p_strTexto) {
    // The result is shown as rich text, so the other characters are HTML-escaped on the way.
    // "&Abrir" gives an underlined A followed by "brir", and "A && B" shows as "A & B".
    QString r;
    for (qsizetype i = 0; i < p_strTexto.size(); ++i) {
        const QChar c = p_strTexto.at(i);
        // An ampersand that ends the text has no letter to mark, so it falls through and is shown
        // as itself.
        if (c == u'&' && i + 1 < p_strTexto.size()) {
            const QChar siguiente = p_strTexto.at(++i);
            r += siguiente == u'&' ? QStringLiteral("&amp;")
                                   : QStringLiteral("<u>") + QString(siguiente).toHtmlEscaped() + QStringLiteral("</u>");
            continue;
        }
        r += QString(c).toHtmlEscaped();
    }
    return r;
}

// Ties the three controls of one command together. The indexes are also the case labels of
// cmd_Click, so a change here must be matched there.
struct Fila {
    int comando;   // index of the picture button
    int pequeno;   // index of the small button
    int etiqueta;  // index of the label
    int arriba;    // top of the picture button (twips)
    const char16_t* tag;
    QStyle::StandardPixmap imagen;
};
// The rows are in screen order, not index order: the third row pairs label 2 with buttons 3 and 6,
// the fourth label 3 with buttons 2 and 7. Together they fill cmd 0 to 7, which the connect loop
// in the constructor needs.
const Fila kFilas[] = {
    {0, 4, 0, 180, u"M_LBLBUSCAR", QStyle::SP_DialogOpenButton},
    {1, 5, 1, 705, u"M_LBLMOSTRAR", QStyle::SP_FileDialogContentsView},
    {3, 6, 2, 1215, u"M_LBLSALIR", QStyle::SP_DialogCloseButton},
    {2, 7, 3, 2160, u"M_LBLIMPRIMIR", QStyle::SP_FileDialogDetailedView},
};

}  // namespace

F_PANTALLA_VISOR::F_PANTALLA_VISOR(clsVisor* visor, QWidget* parent) : QDialog(parent), objVisor(visor) {
    // Form_Initialize
    booFicheroInternet = false;
    booCargando = false;
    booActivado = false;
    booActivo = true;
    // The extraction folder is this user's own, in the temporary folder: the
    // program folder may be read-only or shared by the users of a network
    // installation. What is left in it goes with the window.
    carpetaZip_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ZNV_ZIP_TEMP-XXXXXX"));
    // Taken over only when the folder could be made.
    if (carpetaZip_->isValid()) strCarpetaZip = carpetaZip_->path();

    setObjectName(QStringLiteral("F_PANTALLA_VISOR"));
    setProperty("tag", QStringLiteral("M_FRM_ARCHIVOS"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(8385), px(4635));
    Fra = new QFrame(this);
    Fra->setObjectName(QStringLiteral("Fra"));
    Fra->setGeometry(0, 0, width(), height());
    Fra->setStyleSheet(QStringLiteral("QFrame#Fra, QFrame#fraBotones {background-color: rgb(224,224,224);}"));
    Arbol = new QTreeWidget(Fra);
    Arbol->setObjectName(QStringLiteral("Arbol"));
    Arbol->setHeaderHidden(true);
    Arbol->setGeometry(px(120), px(240), px(6345), px(4125));
    lblFichero = new QLabel(QStringLiteral("..."), Fra);
    lblFichero->setObjectName(QStringLiteral("lblFichero"));
    lblFichero->setGeometry(px(120), px(4410), px(6345), px(165) + 2);
    QFont pequena = lblFichero->font();
    pequena.setPointSizeF(6.75);
    lblFichero->setFont(pequena);
    fraBotones = new QFrame(Fra);
    fraBotones->setObjectName(QStringLiteral("fraBotones"));
    fraBotones->setGeometry(px(6585), px(120), px(1740), px(4155));
    // Each row makes the small button first, so the picture button, a later sibling, is stacked
    // above it and covers it. In the first row the small one spans 2 to 21 across and 16 to 34
    // down, inside the picture button's 0 to 25 and 12 to 38.
    for (const Fila& f : kFilas) {
        const QString tag = QString::fromUtf16(f.tag);
        // The small button carries the command's caption and access key,
        // behind its picture button.
        auto* pequeno = new QPushButton(fraBotones);
        pequeno->setObjectName(QStringLiteral("cmd"));
        // The buttons share the object name "cmd" and the labels "Lbl"; this property is what
        // tells them apart.
        pequeno->setProperty(filing::ZNG_BAS::kPropiedadIndice, f.pequeno);
        pequeno->setProperty("tag", tag);
        pequeno->setGeometry(px(30), px(f.arriba + 60), px(285), px(270));
        cmd[f.pequeno] = pequeno;
        auto* boton = new QPushButton(fraBotones);
        boton->setObjectName(QStringLiteral("cmd"));
        boton->setProperty(filing::ZNG_BAS::kPropiedadIndice, f.comando);
        boton->setIcon(style()->standardIcon(f.imagen));
        boton->setGeometry(0, px(f.arriba), px(375), px(390));
        cmd[f.comando] = boton;
        auto* etiqueta = new QLabel(fraBotones);
        etiqueta->setObjectName(QStringLiteral("Lbl"));
        etiqueta->setProperty(filing::ZNG_BAS::kPropiedadIndice, f.etiqueta);
        etiqueta->setProperty("tag", tag);
        etiqueta->setGeometry(px(375 + 60), px(f.arriba + 90), px(1740 - 375 - 60), px(225));
        // A click on the label runs its command (eventFilter).
        etiqueta->installEventFilter(this);
        etiqueta->setCursor(Qt::PointingHandCursor);
        Lbl[f.etiqueta] = etiqueta;
    }
    // i is captured by value, so each button keeps its own index after the loop has ended.
    for (int i = 0; i < 8; ++i) connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    // Comes last, since it writes into the labels and buttons made above.
    Form_Load();
}

F_PANTALLA_VISOR::~F_PANTALLA_VISOR() = default;

void F_PANTALLA_VISOR::Form_Load() {
    vb::Trap t(QStringLiteral("Form load"));
    // The messages must be in place before the loop below, which rewrites the label texts it
    // finds.
    t.step([&] { objVisor->objGesMsg->CargarMensajes(this, QStringLiteral("M_FRM_ARCHIVOS")); });
    // A picture button shows no caption of its own. The row's access key is
    // the small button's, which runs the command; its label shows the key
    // underlined without taking it (two owners of a key only move the focus).
    for (const Fila& f : kFilas) {
        cmd[f.comando]->setText(QString());
        Lbl[f.etiqueta]->setTextFormat(Qt::RichText);
        // Reads the plain caption and replaces it with its marked-up form, so it must run once per
        // caption: a second pass would escape the markup itself.
        Lbl[f.etiqueta]->setText(strTeclaSubrayada(Lbl[f.etiqueta]->text()));
    }
    t.step([&] {
        const QString ultimo = ZNG_FINI::strLeerValorIni(objVisor->strFicheroConfiguracion, QStringLiteral("Visor"),
                                                         QStringLiteral("Fichero"), QString())
                                   .trimmed();
        // A remembered file that is gone leaves the label as it was.
        if (!ultimo.isEmpty() && ZNG_FIC::booExisteFichero(ultimo)) lblFichero->setText(ultimo);
    });
    booCargado_ = true;
}

void F_PANTALLA_VISOR::setVisible(bool visible) {
    // The base class comes first, so the window is already visible when the load starts and opens
    // its progress window.
    QDialog::setVisible(visible);
    // The first activation, once the window is on the screen: the last file
    // loads in the window the user sees, behind its progress window.
    if (visible && isVisible()) Form_Activate();
}

void F_PANTALLA_VISOR::Form_Activate() {
    if (booActivado) return;
    // Set before the load, which processes events: showing the window again in the meantime must
    // not start a second one.
    booActivado = true;
    vb::Trap t(QString{});
    t.step([&] {
        // The label may hold text that names no file; CargarArbol checks that the file exists and
        // otherwise leaves the tree empty.
        if (!lblFichero->text().isEmpty()) CargarBajoGuarda(lblFichero->text());
    });
}

void F_PANTALLA_VISOR::closeEvent(QCloseEvent* evento) {
    // Form_Unload: never while a file loads.
    if (booCargando) {
        // ClearArbol processes events during a load, so a close can arrive while CargarArbol is
        // still using the tree and its controls.
        evento->ignore();
        return;
    }
    // The extracted file goes first, because rmdir removes only an empty folder.
    BorrarFicheroTemporal();
    QDir().rmdir(strCarpetaZip);
    booActivo = false;
    // Not the dialog's own close, which would run reject(), that is close() again.
    evento->accept();
}

// Esc ends a dialog through reject(); sent on to close(), it meets the booCargando check and the
// clean-up in closeEvent.
void F_PANTALLA_VISOR::reject() { close(); }

bool F_PANTALLA_VISOR::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::MouseButtonRelease) return QDialog::eventFilter(o, e);
    const auto* m = static_cast<QMouseEvent*>(e);
    for (const Fila& f : kFilas) {
        QLabel* etiqueta = Lbl[f.etiqueta];
        if (o != etiqueta) continue;
        // Behaves like a button: the left button must be released inside the label, whose own
        // coordinates the position uses. A disabled command, as during a load, ignores the click.
        if (m->button() == Qt::LeftButton && etiqueta->rect().contains(m->position().toPoint()) &&
            cmd[f.comando]->isEnabled())
            cmd[f.comando]->click();
        // The release is consumed for the command labels even when nothing was run.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// CargarArbol has several early returns. With the lock and its release out here, each of them
// still restores the controls and lowers booCargando. The states are saved before disabling, so a
// control that was already disabled can be put back as it was.
void F_PANTALLA_VISOR::CargarBajoGuarda(const QString& p_strRuta) {
    booCargando = true;
    filing::ZNG_BAS::EstadosControles estados;
    filing::ZNG_BAS::GuardarYDeshabilitarControles(*this, estados, true);
    CargarArbol(p_strRuta);
    filing::ZNG_BAS::RestaurarEstadoControles(*this, estados);
    booCargando = false;
}

void F_PANTALLA_VISOR::BorrarFicheroTemporal() {
    if (!strFicheroExtraido.isEmpty()) QFile::remove(strFicheroExtraido);
    // Emptied so that a later call does not try to remove the same path again.
    strFicheroExtraido.clear();
}

// Reads one line from the current position of f and leaves f after it. It throws on a line that is
// too long, so both callers run it inside a trapped step.
QString F_PANTALLA_VISOR::strLeerLinea(QFile& f) {
    // No record comes near the bound: a longer line is no filing file, and
    // is refused before it is read whole.
    QByteArray bytes;
    bool larga = false;
    printengine::internos::leerLinea(f, bytes, &larga);
    if (larga)
        throw vb::Error(vb::errInvalidCall, objVisor->objGesMsg->strMensaje(QStringLiteral("M_LINEA_LARGA")));
    return printengine::internos::textoLinea(bytes);
}

// Takes the text between the first '>' and the next '<' of the line and turns its entities back
// into characters: a value written as "A &amp; B" comes back as "A & B". A line with no '<' after
// the opening tag raises error 5, and the result is then "".
QString F_PANTALLA_VISOR::strRegistroXML(const QString& p_strLinea) {
    vb::Trap t(QStringLiteral("Registro XML"));
    QString registro;
    t.step([&] {
        const QString linea = p_strLinea.trimmed();
        const QString resto = linea.mid(linea.indexOf(QLatin1Char('>')) + 1);
        const qsizetype fin = resto.indexOf(QLatin1Char('<'));
        if (fin < 0) throw vb::Error(5);
        // The print module writes values with their XML entities.
        registro = ZNG_STR::strDesescaparXML(resto.left(fin));
    });
    return registro;
}

// A plain file gives each line as its record. In an Internet file only lines that begin with the
// SUBREG tag, in either case, carry one; the rest give "", which CargarArbol skips.
QString F_PANTALLA_VISOR::strRecordDeLinea(const QString& p_strLinea) {
    if (!booFicheroInternet) return p_strLinea;
    if (p_strLinea.left(7).toUpper().trimmed() == u"<SUBREG") return strRegistroXML(p_strLinea);
    return QString();
}

// The file that the node positions refer to: the extracted copy for an Internet file, else the
// path in the label. Mostrar must open this one, since positions in the archive itself would mean
// nothing.
QString F_PANTALLA_VISOR::strFicheroLeido() const {
    return booFicheroInternet ? strFicheroExtraido : lblFichero->text().trimmed();
}

void F_PANTALLA_VISOR::ClearArbol() {
    vb::Trap t(QStringLiteral("Clear Arbol"));
    // An empty tree skips the loop, so the first load shows no emptying window.
    while (Arbol->topLevelItemCount() > 0) {
        filing::F_AVANCE avance(this);
        t.step([&] {
            avance.setStrTitulo(objVisor->objGesMsg->strMensaje(QStringLiteral("M_VACIADO_PANTALLA")));
            avance.setStrCancelar(objVisor->objGesMsg->strMensaje(QStringLiteral("M_CANCELAR")));
            avance.lngMinimo = 1;
            avance.lngMaximo = 100;
            avance.lngIncremento = 50;
            avance.booAutoIncremento = true;
            avance.booAutoReverse = true;
            avance.Mostrar();
            avance.Avanzar(objVisor->objGesMsg->strMensaje(QStringLiteral("M_ESPERE")));
        });
        Arbol->clear();
        // clear() deletes the items, so the pointers held here must go with them.
        nodos_.clear();
        avance.Descargar(true);
        QCoreApplication::processEvents();
    }
}

// Reads a file into the tree. The path is taken by value because it is trimmed here. A path that
// does not exist leaves the tree empty and the remembered file unchanged.
void F_PANTALLA_VISOR::CargarArbol(QString p_strRuta) {
    vb::Trap t(QStringLiteral("Cargar Arbol"));
    BorrarFicheroTemporal();
    p_strRuta = p_strRuta.trimmed();
    ClearArbol();
    if (!ZNG_FIC::booExisteFichero(p_strRuta)) return;
    // Remembered before the file is read, so a file that then fails to load is still the one
    // offered at the next start.
    t.step([&] {
        ZNG_FINI::GrabarValorIni(objVisor->strFicheroConfiguracion, QStringLiteral("Visor"), QStringLiteral("Fichero"),
                                 p_strRuta);
    });
    // Treated as a plain file until an archive has been extracted and its first entry checked.
    booFicheroInternet = false;
    QString leido = p_strRuta;
    const QString extension = ZNG_FIC::strExtraerExtension(p_strRuta).trimmed().toUpper();
    // An Internet file is recognised by its extension alone, compared without regard to case with
    // that of the configured mask.
    if (extension == ZNG_FIC::strExtraerExtension(objVisor->strMascaraFicInternet).trimmed().toUpper()) {
        general::clsCompresorZip zip;
        zip.setStrPassword(objVisor->strClaveZip);
        bool extraido = false;
        t.step([&] {
            QDir().mkpath(strCarpetaZip);
            if (zip.booDescomprimir(p_strRuta, strCarpetaZip)) {
                // The return leaves only the lambda; this flag tells the code after the step that
                // the extraction worked.
                extraido = true;
                return;
            }
            switch (zip.falloExtraccion()) {
            case general::clsCompresorZip::FalloExtraccion::DemasiadoGrande:
                throw vb::Error(vb::errInvalidCall,
                                objVisor->objGesMsg->strMensaje(QStringLiteral("M_ZIP_GRANDE")));
            case general::clsCompresorZip::FalloExtraccion::DemasiadoExpandido:
                throw vb::Error(vb::errInvalidCall,
                                objVisor->objGesMsg->strMensaje(QStringLiteral("M_ZIP_EXPANDE")));
            default:
                throw vb::Error(vb::errInvalidCall,
                                objVisor->objGesMsg->strMensaje(QStringLiteral("M_ZIP_DANADO")));
            }
        });
        if (!extraido) return;
        leido = zip.strArchivo(1);
        // An archive with no file first (empty, or a folder first) holds no
        // declaration to read.
        if (!t.step([&] {
                if (!QFileInfo(leido).isFile())
                    throw vb::Error(vb::errInvalidCall,
                                    objVisor->objGesMsg->strMensaje(QStringLiteral("M_ZIP_DANADO")));
            }))
            return;
        // Set together with booFicheroInternet: strFicheroLeido picks this path by that flag, and
        // BorrarFicheroTemporal removes the file later.
        strFicheroExtraido = leido;
        booFicheroInternet = true;
    }
    // Each file starts out as an individual one; the first record recognised below may turn it
    // into a collective one.
    objVisor->objGesTipos->booFicheroColectivo = false;

    QFile f(leido);
    if (!t.step([&] {
            if (!f.open(QIODevice::ReadOnly)) throw vb::Error(53);
        }))
        return;
    const qint64 tamano = f.size();
    qint64 leidos = 0;
    // n counts the nodes made and numbers their keys, while numeroLinea counts the lines read,
    // skipped ones included, so that an error can name the line in the file.
    qint64 n = 0;
    qint64 numeroLinea = 0;
    // The nodes are built apart and go into the tree at the end of the load:
    // a tree that is shown lays out all its open nodes again for every node
    // added, which would make the load of a large file take hours.
    QList<QTreeWidgetItem*> raices;
    const QIcon icono = style()->standardIcon(QStyle::SP_FileIcon);
    filing::F_AVANCE avance(this);
    avance.setStrTitulo(objVisor->objGesMsg->strMensaje(QStringLiteral("M_CONFIGURACION")));
    avance.lngMinimo = 1;
    // The progress range is 32-bit: a file of 3 GB gets 2147483647 as its maximum instead of an
    // overflowed number.
    avance.lngMaximo = qint32(std::min<qint64>(tamano, std::numeric_limits<qint32>::max()));
    avance.booHabilitarCancelar = true;
    avance.Mostrar();
    avance.cmdCancelar->setText(objVisor->objGesMsg->strMensaje(QStringLiteral("M_CANCELAR")));
    bool seguir = true;
    while (seguir && !f.atEnd()) {
        // The lambda runs before the right-hand seguir is read, so a cancel that lowers seguir
        // inside it also ends the loop. A failed step ends it too, while a plain return only skips
        // the line.
        seguir = t.step([&] {
            if (avance.booCancelarPulsado) {
                seguir = false;
                return;
            }
            // The 1-based byte position where this line starts, taken before the read moves on.
            // With lines of 80 bytes plus a two-byte line end, the first gets 1 and the second 83;
            // Mostrar takes the 1 off again before it seeks.
            const qint64 posicion = f.pos() + 1;
            QString linea = strLeerLinea(f);
            ++numeroLinea;
            // Counts two characters for each line end. The last line may have none: in a file of
            // 162 bytes with two lines of 80, 82 + 82 would give 164, and the minimum keeps it at
            // 162.
            leidos = std::min(tamano, leidos + linea.size() + 2);
            avance.Incrementar(qint32(linea.size() + 2), QStringLiteral("%1 / %2 Bytes.")
                                                              .arg(strAgrupado(leidos), strAgrupado(tamano)));
            linea = strRecordDeLinea(linea);
            if (linea.isEmpty()) return;
            const QString tipo = objVisor->strObtenerFormato(linea);
            // A line whose format is not recognised gets no node.
            if (tipo.isEmpty()) return;
            // Decided on the first recognised record alone, and before its parent is asked for
            // below, because strObtenerTipoPadre picks the parent column by this flag.
            if (n == 0 && objVisor->booExclusivoColectivas(tipo)) objVisor->objGesTipos->booFicheroColectivo = true;
            ++n;
            const QString clave = QStringLiteral("K_") + QString::number(n);
            const QString texto =
                objVisor->strObtenerDescripcion(tipo) + QStringLiteral(": ") +
                objVisor->strObtenerValorCampo(linea, objVisor->strObtenerCampoContenido(tipo)).trimmed();
            const QString padre = objVisor->strObtenerTipoPadre(tipo);
            QTreeWidgetItem* nodo = nullptr;
            if (padre == u"RAIZ") {
                nodo = new QTreeWidgetItem();
                raices << nodo;
            } else {
                // A record hangs from the latest node of its parent type. In a file ordered
                // parent, child, child, parent, child, the last child goes under the second
                // parent.
                QTreeWidgetItem* arriba = nodos_.value(objVisor->objGesTipos->strValorUltimaInsercion(padre));
                // A record before the one it depends on: the file is out of order.
                if (!arriba)
                    throw vb::Error(35601, objVisor->objGesMsg->strMensaje(QStringLiteral("M_SIN_PADRE"))
                                               .arg(texto, QString::number(numeroLinea)));
                // Built with its parent, the node is attached at once; only root nodes wait in
                // raices.
                nodo = new QTreeWidgetItem(arriba);
            }
            nodo->setText(0, texto);
            nodo->setIcon(0, icono);
            nodo->setData(0, Qt::UserRole, clave);
            nodo->setData(0, Qt::UserRole + 1, posicion);
            nodos_.insert(clave, nodo);
            // Stored once the node is in nodos_, so the records that follow can find it as their
            // parent.
            objVisor->objGesTipos->setStrValorUltimaInsercion(tipo, clave);
        }) && seguir;
    }
    // Also reached after a cancel or a failed line: the nodes built so far still go into the tree,
    // which then owns the ones in raices.
    f.close();
    // Every node open, as each one is made.
    Arbol->addTopLevelItems(raices);
    // Runs after the nodes are in the tree, since it opens only what the tree already holds.
    Arbol->expandAll();
    avance.Descargar(false);
}

// Lists the tree without recursion, with the front of pendientes as the top of a stack. A node
// without a parent gives "" as its parent key.
QList<F_PANTALLA_VISOR::Nodo> F_PANTALLA_VISOR::Nodos() const {
    QList<Nodo> lista;
    QList<QTreeWidgetItem*> pendientes;
    for (int i = 0; i < Arbol->topLevelItemCount(); ++i) pendientes << Arbol->topLevelItem(i);
    // Depth first, in tree order.
    while (!pendientes.isEmpty()) {
        QTreeWidgetItem* item = pendientes.takeFirst();
        lista << Nodo{item->data(0, Qt::UserRole).toString(),
                      item->parent() ? item->parent()->data(0, Qt::UserRole).toString() : QString(), item->text(0),
                      item->data(0, Qt::UserRole + 1).toLongLong()};
        // Prepended from last to first, so the first child is taken next. With roots 1 and 4 and
        // children 2 and 3 under 1, the list comes out as 1, 2, 3, 4.
        for (int i = item->childCount() - 1; i >= 0; --i) pendientes.prepend(item->child(i));
    }
    return lista;
}

QString F_PANTALLA_VISOR::strBuscarArchivo(const QString& p_strActual) {
    QString carpeta = ZNG_FIC::strExtraerRuta(p_strActual, false);
    // With no file chosen yet the label reads "..." and the dialog starts in the program's folder.
    if (carpeta.isEmpty() || p_strActual == u"...") carpeta = QCoreApplication::applicationDirPath();
    auto& msg = *objVisor->objGesMsg;
    ui::FileRequest peticion;
    peticion.kind = ui::FileRequest::Kind::Open;
    peticion.folder = carpeta;
    // The disk-file filter comes first: it is the one offered.
    peticion.filter = msg.strMensaje(QStringLiteral("M_TIPO_DIS")) + QStringLiteral(" (") +
                      objVisor->strMascaraFicDisquete + QStringLiteral(");;") +
                      msg.strMensaje(QStringLiteral("M_TIPO_INT")) + QStringLiteral(" (") +
                      objVisor->strMascaraFicInternet + QStringLiteral(")");
    return ui::sink().askFile(peticion);
}

void F_PANTALLA_VISOR::Mostrar() {
    vb::Trap t(QStringLiteral("Click Boton"));
    QTreeWidgetItem* nodo = Arbol->currentItem();
    if (!nodo) {
        ui::msgBox(objVisor->objGesMsg->strMensaje(QStringLiteral("M_ERR_TREE")), ui::Icon::Information,
                   ui::Buttons::Ok, windowTitle());
    } else {
        QString linea;
        const bool leida = t.step([&] {
            QFile f(strFicheroLeido());
            if (!f.open(QIODevice::ReadOnly)) throw vb::Error(53);
            // The stored position counts from 1 and seek from 0.
            if (!f.seek(nodo->data(0, Qt::UserRole + 1).toLongLong() - 1)) throw vb::Error(62);
            linea = strLeerLinea(f);
        });
        if (leida) {
            // No check of the tag is needed: in an Internet file, nodes are made only from lines
            // that passed it in strRecordDeLinea.
            if (booFicheroInternet) linea = strRegistroXML(linea);
            F_DatoFormat datos(objVisor, this);
            // Both fields must be set before exec(), because the dialog loads itself from them
            // when it is first shown.
            datos.strNombre = nodo->text(0);
            datos.strRegistro = linea;
            datos.exec();
        }
    }
    // The focus goes back to the tree in each case, so the user can move on to another record from
    // the keyboard.
    Arbol->setFocus();
}

void F_PANTALLA_VISOR::cmd_Click(int Index) {
    vb::Trap t(QStringLiteral("Click Boton"));
    t.step([&] {
        // The picture button and the small button of a row run the same command, paired as in
        // kFilas.
        switch (Index) {
        case 0:
        case 4: {
            const QString ruta = strBuscarArchivo(lblFichero->text());
            // An empty path means no file was chosen, and the label and the tree stay as they are.
            if (ruta.isEmpty()) return;
            // The label is set before the load because strFicheroLeido later takes the path of a
            // plain file from it.
            lblFichero->setText(ruta);
            CargarBajoGuarda(ruta);
            break;
        }
        case 1:
        case 5: Mostrar(); break;
        case 2:
        case 7: Imprimir(); break;
        case 3:
        // Goes through closeEvent, which does the clean-up.
        case 6: close(); break;
        default: break;
        }
    });
}

}  // namespace viewer
