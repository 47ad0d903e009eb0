#include "F_PERCEPTOR.h"
#include "cert/AccesoCertificados.h"

#include "B_Controles.h"
#include "B_Utilidades_Comun.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazPantalla.h"
#include "clsValNIF.h"
#include "controls/ctlTextBox.h"
#include "model/ClsPersona.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsPerceptor.h"
#include "clsgestorObjetos.h"
#include "clsGesValQ73.h"
#include "shell/GlobalesPrograma.h"
#include "shell/ListasCodigos.h"
#include "shell/RutinasPrograma.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {
const QString PERCEPTOR = QStringLiteral("PERCEPTOR");
const QString RETENEDOR = QStringLiteral("RETENEDOR");
const QString DEC_Q73 = QStringLiteral("DEC_Q73");
const QString TITULO = QStringLiteral("Valdriako Zenvora");

// Boxes the field checks treat by index.
enum Caja { NIF = 0, NOMBRE = 1, NOMBRE2 = 2, DISCAPACIDAD = 3, PROVINCIA = 4, CLAVE = 5, SUBCLAVE = 6,
            EJERCICIO_DEVENGO = 7, NIF_REP = 17 };

// The subkey list of a payment key: list name, title message (PAN) and width in twips.
struct ListaSubclave {
    const char* lista;
    qint32 titulo;
    qint32 ancho;
};
const std::map<QString, ListaSubclave>& subclaves() {
    static const std::map<QString, ListaSubclave> m{
        {QStringLiteral("B"), {"SUBCLAVE_B", 32, 6500}}, {QStringLiteral("F"), {"SUBCLAVE_F", 33, 6500}},
        {QStringLiteral("G"), {"SUBCLAVE_G", 34, 6500}}, {QStringLiteral("H"), {"SUBCLAVE_H", 35, 7000}},
        {QStringLiteral("I"), {"SUBCLAVE_I", 67, 6500}}, {QStringLiteral("K"), {"SUBCLAVE_K", 70, 6500}},
        {QStringLiteral("L"), {"SUBCLAVE_L", 36, 7500}}};
    return m;
}

// The number a text begins with, rounded to a whole number; 0 for none.
qint32 lngValorInicial(const QString& p_strTexto) { return screens::lngNumeroInicial(p_strTexto.trimmed()); }

template <class T>
T* conIndice(T* w, const char* nombre, int indice) {
    w->setObjectName(QString::fromLatin1(nombre));
    w->setProperty("index", indice);
    return w;
}
}  // namespace

F_PERCEPTOR::F_PERCEPTOR(QWidget* parent) : QWidget(parent), g_(shell::gPrograma()) {
    setObjectName(QStringLiteral("F_PERCEPTOR"));
    vb::Trap t;
    t.silent([&] { objPerceptor_ = std::make_unique<model::clsPerceptor>(g_); });
    Construir();
    connect(qApp, &QApplication::focusChanged, this, &F_PERCEPTOR::FocoCambiado);
}

F_PERCEPTOR::~F_PERCEPTOR() = default;

controls::ctlTextBox* F_PERCEPTOR::Txt(int i) const {
    const auto it = Txt_.find(i);
    return it == Txt_.end() ? nullptr : it->second;
}

// The controls in tab order; the stored captions are placeholders ending in
// "_", replaced from the screen definition at load.
void F_PERCEPTOR::Construir() {
    setWindowTitle(QStringLiteral("Perceptor_"));
    auto* todo = new QVBoxLayout(this);
    lblTitulo_ = new QLabel(QStringLiteral("Datos del perceptor_"), this);
    lblTitulo_->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lblTitulo_->setFont(f);
    todo->addWidget(lblTitulo_);
    lblDat0_ = conIndice(new QLabel(this), "lblDat", 0);
    todo->addWidget(lblDat0_);
    fra0_ = conIndice(new QGroupBox(this), "fra", 0);
    todo->addWidget(fra0_);
    auto* rej = new QGridLayout(fra0_);
    rej->setHorizontalSpacing(8);

    int etiqueta = 0;
    auto lbl = [&](int fila, int col, int span = 1) {
        auto* l = conIndice(new QLabel(QStringLiteral("_"), fra0_), "lbl", etiqueta++);
        rej->addWidget(l, fila, col, 1, span);
        return l;
    };
    auto txt = [&](int i, int fila, int col, int span = 1) {
        auto* c = conIndice(new controls::ctlTextBox(fra0_), "Txt", i);
        c->setMinimumWidth(60);
        Txt_[i] = c;
        rej->addWidget(c, fila, col, 1, span);
        connect(c, &controls::ctlTextBox::Change, this, [this, i] { Txt_Change(i); });
        return c;
    };
    auto look = [&](int i, int fila, int col) {
        auto* b = conIndice(new QPushButton(QStringLiteral("..."), fra0_), "cmdL", i);
        b->setFixedWidth(28);
        cmdL_[i] = b;
        rej->addWidget(b, fila, col);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdL_Click(i); });
    };
    // Column pairs: label, box (and look-up button).
    lbl(0, 0);                 // 0 Nif
    txt(NIF, 0, 1);
    lbl(0, 2, 3);              // 1 name
    txt(NOMBRE, 1, 2, 4);
    // The second name box sits where box 1 is and is hidden at activation.
    auto* nombre2 = txt(NOMBRE2, 1, 2, 4);
    nombre2->setVisible(false);
    lbl(2, 0);                 // 2 representative
    txt(NIF_REP, 2, 1);
    lbl(2, 2, 4);              // 3 note
    lbl(3, 0);                 // 4 province
    txt(PROVINCIA, 3, 1, 2);
    look(0, 3, 3);
    chk2_ = conIndice(new QCheckBox(QStringLiteral("Ceuta o Melilla_"), fra0_), "chk", 2);
    rej->addWidget(chk2_, 3, 4, 1, 2);
    lbl(4, 0);                 // 5 key
    txt(CLAVE, 4, 1);
    look(1, 4, 2);
    lbl(4, 3);                 // 6 subkey
    txt(SUBCLAVE, 4, 4);
    look(2, 4, 5);
    lbl(5, 0);                 // 7 accrual year
    txt(EJERCICIO_DEVENGO, 5, 1);
    lbl(7, 0);                 // 8 money row
    lbl(8, 0);                 // 9 in-kind row
    lbl(6, 1);                 // 10..13 column headings
    lbl(6, 2, 2);
    txt(8, 7, 1);
    txt(9, 7, 2, 2);
    lbl(6, 4);
    lbl(6, 5);
    txt(10, 8, 4);
    txt(11, 8, 5);
    lbl(9, 0, 4);              // 14 passed on
    txt(12, 9, 4);
    lbl(10, 0);                // 15 disability
    txt(DISCAPACIDAD, 10, 1);
    look(3, 10, 2);
    lbl(10, 3);                // 16 descendants
    txt(13, 10, 4);
    lbl(11, 0, 4);             // 17 not to include
    txt(14, 11, 4);
    lbl(12, 0, 4);             // 18 social security
    txt(15, 12, 4);
    lbl(13, 0, 4);             // 19 compensatory pension
    txt(16, 13, 4);
    chk1_ = conIndice(new QCheckBox(QStringLiteral("_"), fra0_), "chk", 1);
    rej->addWidget(chk1_, 14, 0, 1, 6);
    for (auto* l : fra0_->findChildren<QLabel*>()) l->setWordWrap(true);

    auto* botones = new QHBoxLayout;
    const char* captions[] = {"&Aceptar_", "&Cancelar_", "6RK"};
    for (int i : {2, 0, 1}) {
        Cmd_[i] = conIndice(new QPushButton(QString::fromUtf8(captions[i]), this), "Cmd", i);
        connect(Cmd_[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    botones->addWidget(Cmd_[2]);
    botones->addStretch();
    botones->addWidget(Cmd_[0]);
    botones->addWidget(Cmd_[1]);
    todo->addLayout(botones);

    // Tab order of the form.
    QList<QWidget*> orden{Txt(NIF), Txt(NOMBRE), Txt(NIF_REP), Txt(PROVINCIA), cmdL_[0], chk2_, Txt(CLAVE),
                          cmdL_[1], Txt(SUBCLAVE), cmdL_[2], Txt(EJERCICIO_DEVENGO)};
    for (int i = 8; i <= 12; ++i) orden << Txt(i);
    orden << Txt(DISCAPACIDAD) << cmdL_[3];
    for (int i = 13; i <= 16; ++i) orden << Txt(i);
    orden << Cmd_[2] << Cmd_[0] << Cmd_[1] << chk1_;
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    installEventFilter(this);
    for (auto* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

QString F_PERCEPTOR::strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, p_strSeccion, p_lngNumero, strIdioma);
}

void F_PERCEPTOR::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!booCargado_) {
        booCargado_ = true;
        Form_Load();
        Form_Activate();
    }
}

void F_PERCEPTOR::Form_Load() {
    vb::Trap t(QStringLiteral("Form Load"));
    auto* pantallas = g_.goGestorPantallas.get();
    t.step([&] {
        if (auto d = pantallas->definicion(strNombre)) d->booInicializarPantalla(this, strIdioma, false);
    });
    t.step([&] { pantallas->InicializarInterfaz(this, *g_.goGestorObjetos, strNombre, strIdioma); });
    booActivo = true;
    t.step([&] {
        const auto ret = Datos->Sub(RETENEDOR);
        lblDat0_->setText(strMensaje(QStringLiteral("GRP"), 2) + QStringLiteral("  ") + ret->Text(QStringLiteral("NIF")) +
                          QStringLiteral(" - ") + ret->Text(QStringLiteral("NOMBRE")));
    });
    t.step([&] { strNifRetenedor_ = Datos->Sub(RETENEDOR)->Text(QStringLiteral("NIF")); });
    if (!booAlta) t.step([&] { DeshabilitarCampo(PERCEPTOR, QStringLiteral("NIF"), false); });
    booAceptar = false;
    t.step([&] { CalcularDatos(*Datos); });
    t.step([&] { MemoriaPantalla(*Datos); });
}

void F_PERCEPTOR::Form_Activate() {
    if (booYaActivado_) return;
    booYaActivado_ = true;
    vb::Trap t;
    t.silent([&] { Txt(NOMBRE2)->setVisible(!Txt(NOMBRE)->isVisible()); });
    t.silent([&] { Enfocar(booAlta ? QStringLiteral("NIF") : QStringLiteral("NOMBRE")); });
}

void F_PERCEPTOR::closeEvent(QCloseEvent* e) {
    booActivo = false;
    e->accept();
}

// Enter moves to the next field, as Tab does; the Enter itself reaches no control.
bool F_PERCEPTOR::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(o)) {
            qint16 tecla = 13;
            B_Utilidades_Comun::EnviarTecla_Tab(tecla);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void F_PERCEPTOR::FocoCambiado(QWidget* p_Anterior, QWidget* p_Nuevo) {
    // A box is left for another control of this form, not for a pick list or another window.
    if (!p_Anterior || !booActivo || !p_Nuevo || p_Nuevo->window() != window()) return;
    for (const auto& [i, caja] : Txt_)
        if (caja == p_Anterior || caja->isAncestorOf(p_Anterior)) {
            Txt_LostFocus(i);
            return;
        }
}

void F_PERCEPTOR::Enfocar(const QString& p_strPropiedad) {
    g_.goGestorPantallas->Enfocar(PERCEPTOR, p_strPropiedad, this, strNombre);
}

void F_PERCEPTOR::DeshabilitarCampo(const QString& p_strObjeto, const QString& p_strPropiedad, bool p_booHabilitar) {
    vb::Trap t;
    t.silent([&] {
        if (p_booHabilitar)
            g_.goGestorPantallas->Habilitar(p_strObjeto, p_strPropiedad, this, strNombre);
        else
            g_.goGestorPantallas->DesHabilitar(p_strObjeto, p_strPropiedad, this, strNombre, false);
    });
}

// ------------------------------------------------------------------ memory and screen

void F_PERCEPTOR::MemoriaPantalla(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("MEM->PAN"));
    booCargandoPantalla_ = true;
    t.step([&] {
        if (auto i = g_.goGestorPantallas->interfaz(strNombre))
            i->booMEM_PAN(this, p_Datos, *g_.goGestorObjetos, strIdioma);
    });
    t.step([&] {
        QString marca;
        g_.goGestorObjetos->RecuperarValor(PERCEPTOR, QStringLiteral("MARCAGASTOS"), marca, *p_Datos.Sub(PERCEPTOR));
        chk1_->setChecked(marca.toUpper() == u"S");
    });
    booCargandoPantalla_ = false;
    booCambiosPantalla_ = false;
    booCambioNif_ = false;
}

void F_PERCEPTOR::PantallaMemoria(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("PAN->MEM"));
    auto& obj = *g_.goGestorObjetos;
    auto per = vb::Collection::create();
    t.step([&] {
        objPerceptor_->booNUEVO(*per);
        p_Datos.Add(vb::Variant(per), PERCEPTOR);
    });
    t.step([&] {
        p_Datos.Add(Datos->Item(RETENEDOR), RETENEDOR);
        p_Datos.Add(Datos->Item(DEC_Q73), DEC_Q73);
    });
    t.step([&] {
        if (auto i = g_.goGestorPantallas->interfaz(strNombre)) i->booPAN_MEM(this, p_Datos, obj, strIdioma);
    });
    t.step([&] {
        QString nombre, nif;
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NOMBRE"), nombre, *per);
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NIF"), nif, *per);
        obj.AsignarValor(PERCEPTOR, QStringLiteral("NOMBRE"), vb::Variant(model::TDQ73_MAIN::strFormatearNombre(nombre, nif)),
                         *per);
    });
    t.step([&] {
        QString provincia;
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("PROVINCIA"), provincia, *per);
        bool correcta = false;
        qint32 codigo = 0;
        QString buscada = provincia;
        g_.goGestorValidaciones->booValidarProvincia(*g_.colListas->Sub(QStringLiteral("PROVINCIAS")), buscada, correcta,
                                                     strIdioma, codigo, false);
        obj.AsignarValor(PERCEPTOR, QStringLiteral("PROVINCIA_COD"),
                         vb::Variant(codigo == 0 ? QString() : QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'))),
                         *per);
    });
    t.step([&] {
        QString nif, rep;
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NIF"), nif, *per);
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NIF_REP"), rep, *per);
        const bool tieneRep = !rep.trimmed().isEmpty();
        const bool uno = booAlta ? (nif.trimmed().isEmpty() && tieneRep) : tieneRep;
        obj.AsignarValor(PERCEPTOR, QStringLiteral("COD_REP"), vb::Variant(uno ? QStringLiteral("1") : QStringLiteral("0")),
                         *per);
    });
    if (!booAlta) t.step([&] {
        const auto anterior = Datos->Sub(PERCEPTOR);
        qint32 codPer = 0;
        QString interno;
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("COD_PER"), codPer, *anterior);
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NIF_INTERNO"), interno, *anterior);
        obj.AsignarValor(PERCEPTOR, QStringLiteral("COD_PER"), vb::Variant(codPer), *per);
        obj.AsignarValor(PERCEPTOR, QStringLiteral("NIF_INTERNO"), vb::Variant(interno), *per);
    });
    t.step([&] {
        obj.AsignarValor(PERCEPTOR, QStringLiteral("MARCAGASTOS"),
                         vb::Variant(chk1_->isChecked() ? QStringLiteral("S") : QStringLiteral("N")), *per);
    });
    t.step([&] { CalcularDatos(p_Datos); });
}

void F_PERCEPTOR::CalcularDatos(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] { objPerceptor_->Calcular(*p_Datos.Sub(PERCEPTOR), *p_Datos.Sub(RETENEDOR)); });
}

void F_PERCEPTOR::Refrescar() {
    auto nuevos = vb::Collection::create();
    PantallaMemoria(*nuevos);
    MemoriaPantalla(*nuevos);
}

bool F_PERCEPTOR::booRecuperarPersonaExistente(const QString& p_strNif) {
    vb::Trap t(QStringLiteral("Recuperar datos persona existente"));
    bool tomado = false;
    t.step([&] {
        if (p_strNif.trimmed().isEmpty()) return;
        model::ClsPersona persona(g_);
        auto colPersona = vb::Collection::create();
        if (!persona.booBAS_MEM(colPersona, p_strNif)) return;
        const auto p = colPersona->Sub(QStringLiteral("PERSONA"));
        if (!p || p->Text(QStringLiteral("NOMBRE")).trimmed().isEmpty()) return;
        if (ui::msgBox(strMensaje(QStringLiteral("CLS"), 4), ui::Icon::Information, ui::Buttons::YesNo, windowTitle()) !=
            ui::Answer::Yes)
            return;
        auto col = vb::Collection::create();
        PantallaMemoria(*col);
        persona.TraspasarDatosPersonales(*colPersona, *col, PERCEPTOR);
        MemoriaPantalla(*col);
        tomado = true;
    });
    return tomado;
}

// ------------------------------------------------------------------ commands

void F_PERCEPTOR::Cmd_Click(int p_intIndex) {
    QCoreApplication::processEvents();
    if (p_intIndex == 1) {
        close();
        return;
    }
    if (p_intIndex != 0 && p_intIndex != 2) return;
    vb::Trap t(QStringLiteral("cmd click"));
    bool fallo = false;
    auto paso = [&](auto&& f) {
        if (!fallo && !t.step(f)) fallo = true;
    };
    auto col = vb::Collection::create();
    paso([&] { PantallaMemoria(*col); });
    qint32 ejercicio = 0;
    QString nifPer;
    paso([&] {
        g_.goGestorObjetos->RecuperarValor(DEC_Q73, QStringLiteral("EJERCICIO"), ejercicio, *Datos->Sub(DEC_Q73));
        g_.goGestorObjetos->RecuperarValor(PERCEPTOR, QStringLiteral("NIF"), nifPer, *col->Sub(PERCEPTOR));
    });
    if (p_intIndex == 2 && ejercicio < EJERCICIO) {
        ui::msgBox(strMensaje(QStringLiteral("PAN"), 38), ui::Icon::Information, ui::Buttons::Ok, windowTitle());
        return;
    }
    paso([&] {
        QString prop;
        if (objPerceptor_->booValidar(*col, prop, strIdioma)) return;
        fallo = true;
        prop = prop.trimmed().toUpper();
        if (prop.isEmpty()) return;
        if (prop == u"CEUTAMELILLA") {
            if (chk2_->isEnabled()) chk2_->setFocus();
        } else if (prop == u"MARCAGASTOS") {
            if (chk1_->isEnabled()) chk1_->setFocus();
        } else {
            Enfocar(prop);
        }
    });
    paso([&] { g_.goGestorObjetos->AsignarValor(PERCEPTOR, QStringLiteral("MARCA"), vb::Variant(QStringLiteral(" ")), *col->Sub(PERCEPTOR)); });
    paso([&] {
        if (!objPerceptor_->booMEM_BAS(*col, booAlta, strIdioma, false, false)) fallo = true;
    });
    paso([&] {
        DatosGrabados = col;
        Datos = col;
    });
    if (fallo) return;
    booAlta = false;
    booAceptar = true;
    if (p_intIndex == 0) {
        close();
    } else {
        // The saved payee is now an existing record: its NIF stays.
        DeshabilitarCampo(PERCEPTOR, QStringLiteral("NIF"), false);
        // Its certificates: the years, then the certificate form.
        if (!acceso6RK_) acceso6RK_ = new cert::AccesoCertificados(g_, this);
        acceso6RK_->strIdioma = strIdioma;
        acceso6RK_->Retenedor = Datos->Sub(RETENEDOR);
        acceso6RK_->Perceptor = Datos->Sub(PERCEPTOR);
        acceso6RK_->strNifCaja = Txt(NIF)->Text();
        acceso6RK_->booAbrir(Datos->Sub(RETENEDOR)->Text(QStringLiteral("NIF")), nifPer);
    }
}

// ------------------------------------------------------------------ field checks

void F_PERCEPTOR::Txt_Change(int p_intIndex) {
    if (booCargandoPantalla_) return;
    booCambiosPantalla_ = true;
    vb::Trap t;
    auto& val = *g_.goGestorValidaciones;
    auto lista = [&](const QString& n) { return g_.colListas->Sub(n); };
    if (p_intIndex == NIF) booCambioNif_ = true;
    const QString texto = Txt(p_intIndex)->Text().trimmed();
    if (texto.isEmpty()) return;
    if (p_intIndex == DISCAPACIDAD) {
        const QString clave = Txt(CLAVE)->Text().toUpper();
        if (clave == u"A" || clave == u"C" || clave == u"B" || clave == u"M") {
            bool correcta = false, ok = false;
            t.silent([&] { ok = val.booValidarCodDiscapacidad(*lista(QStringLiteral("DISCAPACIDAD")), texto, correcta); });
            if (!ok || !correcta) cmdL_Click(3);
        }
    } else if (p_intIndex == CLAVE) {
        bool correcta = false, ok = false;
        t.silent([&] { ok = val.booValidarCodClavePercepcion(*lista(QStringLiteral("CLAVEPERCEPCION")), texto, correcta); });
        if (ok && !correcta) cmdL_Click(1);
    } else if (p_intIndex == SUBCLAVE) {
        const auto it = subclaves().find(Txt(CLAVE)->Text().trimmed());
        if (it == subclaves().end()) return;
        bool correcta = false, ok = false;
        t.silent([&] { ok = val.booValidarCodSubclave(*lista(QString::fromLatin1(it->second.lista)), texto, correcta); });
        if (!ok || !correcta) cmdL_Click(2);
    }
}

void F_PERCEPTOR::Txt_LostFocus(int p_intIndex) {
    vb::Trap t;
    auto* caja = Txt(p_intIndex);
    auto formatearNif = [&](controls::ctlTextBox* c) {
        validators::clsValNIF v;
        v.booAutoFormato(true);
        v.strValor(c->Text());
        c->setText(v.strValor());
    };
    if (p_intIndex == NIF && booCambioNif_) {
        t.silent([&] { formatearNif(caja); });
        if (caja->Text() == strNifRetenedor_) {
            t.silent([&] {
                ui::msgBox(strMensaje(QStringLiteral("CLS"), 5), ui::Icon::Information, ui::Buttons::Ok, TITULO);
                caja->Enfocar();
                caja->setText(QString());
            });
        } else if (caja->Text() != caja->strValorGotFocus) {
            t.silent([&] {
                if (booRecuperarPersonaExistente(caja->Text())) {
                    qint16 indice = -1;
                    if (shell::TDQ73_MAIN::booPrimerCampoVacio(this, indice) && Txt(indice))
                        Txt(indice)->Enfocar();
                    else
                        Enfocar(QStringLiteral("CLAVE_PER"));
                } else {
                    Enfocar(QStringLiteral("NOMBRE"));
                }
            });
        }
        booCambioNif_ = false;
    } else if (p_intIndex == DISCAPACIDAD) {
        t.silent([&] {
            if (caja->Text().trimmed().isEmpty()) caja->setText(QStringLiteral("0"));
        });
    } else if (p_intIndex == PROVINCIA) {
        t.silent([&] {
            QString texto = caja->Text().trimmed().toUpper();
            if (texto == u"VALDREA") texto = QStringLiteral("VALDRIA");
            qint32 codigo = 0;
            QString busqueda = texto;
            shell::TDQ73_MAIN::BuscarCampo(g_, busqueda, QStringLiteral("PROVINCIAS"), strIdioma, codigo, false);
            QString resultado;
            shell::TDQ73_MAIN::BuscarCampo(g_, resultado, QStringLiteral("PROVINCIAS"), strIdioma, codigo, true);
            caja->setText(resultado);
        });
    } else if (p_intIndex == CLAVE) {
        bool correcta = false, ok = false;
        const QString texto = caja->Text();
        t.silent([&] {
            ok = g_.goGestorValidaciones->booValidarCodClavePercepcion(
                *g_.colListas->Sub(QStringLiteral("CLAVEPERCEPCION")), texto, correcta);
        });
        if (ok && !correcta && !texto.trimmed().isEmpty()) {
            caja->setText(QString());
            cmdL_Click(1);
            return;
        }
        if (!ok) caja->setText(QString());
    } else if (p_intIndex == EJERCICIO_DEVENGO) {
        t.silent([&] {
            const QString texto = caja->Text();
            if (texto.isEmpty() || texto.size() >= 5) return;
            const qint32 valor = lngValorInicial(texto);
            if (valor < 0 || valor > 99) return;
            caja->setText((valor <= 50 ? QStringLiteral("20") : QStringLiteral("19")) +
                          QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0')));
        });
    } else if (p_intIndex == NIF_REP) {
        t.silent([&] { formatearNif(caja); });
    }
    if (booCambiosPantalla_) t.silent([&] { Refrescar(); });
}

void F_PERCEPTOR::cmdL_Click(int p_intIndex) {
    vb::Trap t(QStringLiteral("CMDL_click"));
    QString lista, propiedad, titulo;
    qint32 ancho = 0;
    bool fin = false;
    t.step([&] {
        switch (p_intIndex) {
        case 0:
            lista = QStringLiteral("PROVINCIAS"), propiedad = QStringLiteral("PROVINCIA");
            titulo = strMensaje(QStringLiteral("PAN"), 29);
            break;
        case 1:
            lista = QStringLiteral("CLAVEPERCEPCION"), propiedad = QStringLiteral("CLAVE_PER");
            titulo = strMensaje(QStringLiteral("PAN"), 31), ancho = 8250;
            break;
        case 3:
            lista = QStringLiteral("DISCAPACIDAD"), propiedad = QStringLiteral("DISCAPACIDAD");
            titulo = strMensaje(QStringLiteral("PAN"), 52), ancho = 7250;
            break;
        case 2: {
            propiedad = QStringLiteral("SUBCLAVE");
            const QString clave = Txt(CLAVE)->Text().trimmed();
            if (clave.isEmpty()) {
                ui::msgBox(strMensaje(QStringLiteral("VAL"), 3), ui::Icon::Information, ui::Buttons::Ok, TITULO);
                Enfocar(QStringLiteral("CLAVE_PER"));
                fin = true;
                return;
            }
            bool correcta = false;
            g_.goGestorValidaciones->booValidarCodClavePercepcion(*g_.colListas->Sub(QStringLiteral("CLAVEPERCEPCION")),
                                                                  clave, correcta);
            if (!correcta) {
                ui::msgBox(strMensaje(QStringLiteral("VAL"), 6), ui::Icon::Information, ui::Buttons::Ok, TITULO);
                Enfocar(QStringLiteral("CLAVE_PER"));
                fin = true;
                return;
            }
            const auto it = subclaves().find(clave);
            if (it == subclaves().end()) return;
            lista = QString::fromLatin1(it->second.lista);
            titulo = strMensaje(QStringLiteral("PAN"), it->second.titulo);
            ancho = it->second.ancho;
            break;
        }
        default:
            fin = true;
        }
    });
    if (fin || lista.trimmed().isEmpty()) return;
    QString codigo, descripcion;
    bool elegido = false;
    t.step([&] {
        elegido = g_.goGestorPantallas->booDesplegarListaDescripciones(g_.colListas->Sub(lista), strIdioma, codigo,
                                                                       descripcion, titulo, ancho, 0, true, QString(),
                                                                       QString());
    });
    if (!elegido) {
        t.step([&] { Enfocar(propiedad); });
        return;
    }
    t.step([&] {
        QObject* control = nullptr;
        if (!g_.goGestorPantallas->booObtenerReferenciaControl(this, strNombre, PERCEPTOR, propiedad, control)) return;
        auto* caja = qobject_cast<controls::ctlTextBox*>(control);
        if (!caja) return;
        caja->setText(p_intIndex == 0 ? descripcion : codigo);
        caja->setStrCodigo(codigo);
        caja->Enfocar();
    });
}

}  // namespace forms
