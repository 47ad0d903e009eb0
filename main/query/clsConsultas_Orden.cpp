// The query engine's sorting: a column click reorders the loaded rows; the
// sort dialog edits the stored order of the query, kept in the program INI.
#include "clsConsultas.h"

#include "FCC.h"
#include "ZNG_STR.h"
#include "query/ControlesConsulta.h"
#include "query/F_ORDENAR_CONSULTA.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QDate>
#include <QTreeWidget>

namespace query {

namespace {

// A date of the list ("dd/mm/yyyy" or "dd-mm-yyyy") as "yyyy/mm/dd"; empty when it is no date.
QString strFechaOrden(const QString& p_strTexto) {
    const QString t = ZNG_STR::Trim(p_strTexto);
    for (const QString& f : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd-MM-yyyy")}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid()) return d.toString(QStringLiteral("yyyy/MM/dd"));
    }
    return QString();
}

// The value of a number shown in the list, in ten-thousandths; the minus
// sign may stand before or after the digits.
qlonglong lngValorOrden(const QString& p_strTexto) {
    QString t = p_strTexto;
    const bool negativo = t.contains(u'-');
    t.remove(u'-');
    const qlonglong v = FCC::curPAN_MEM(t, 4).raw();
    return negativo ? -v : v;
}

}  // namespace

qint32 clsConsultas::intIdxColSalida(qint32 p_intColumna) {
    vb::Trap t(QStringLiteral("intIdxColSalida"));
    qint32 r = -1;
    t.step([&] {
        for (int i = 1; i <= colCamposSalida->Count(); ++i)
            if (colCamposSalida->Sub(i)->Item(QStringLiteral("COL_LIS")).toLong() == p_intColumna) {
                r = i;
                return;
            }
    });
    return r;
}

// Amounts and numbers sort by their value, dates by year, month and day, and
// texts as they are shown; each cell keeps the text it showed. The direction
// belongs to the list: every click reverses the one before.
void clsConsultas::OrdenarList(QWidget* p_Form, QTreeWidget* p_objList, qint32 p_intColumna) {
    vb::Trap t(QStringLiteral("Ordenar Lista"));
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (p_Form) p_Form->update();
    QCoreApplication::processEvents();
    QString tipo;
    bool definido = t.step([&] {
        const qint32 i = intIdxColSalida(p_intColumna);
        if (i < 1 || !p_objList) throw vb::Error(vb::errSubscript);
        tipo = colCamposSalida->Sub(i)->Text(8);
    });
    if (definido && (tipo == u"NUM" || tipo == u"IMP" || tipo == u"FEC" || tipo == u"TXT")) {
        const int c = p_intColumna - 1;
        t.step([&] {
            for (int r = 0; r < p_objList->topLevelItemCount(); ++r) {
                QTreeWidgetItem* it = p_objList->topLevelItem(r);
                const QString texto = it->text(c);
                QVariant clave;
                if (tipo == u"NUM" || tipo == u"IMP") {
                    clave = QVariant::fromValue<qlonglong>(lngValorOrden(texto));
                } else if (tipo == u"FEC") {
                    const QString f = strFechaOrden(texto);
                    if (!f.isEmpty()) clave = f;
                }
                it->setData(c, ElementoConsulta::RolOrden, clave);
            }
            // Cells without a key of their own (texts, and a column of mixed
            // dates and other texts) compare by text.
            if (tipo == u"FEC")
                for (int r = 0; r < p_objList->topLevelItemCount(); ++r) {
                    QTreeWidgetItem* it = p_objList->topLevelItem(r);
                    if (!it->data(c, ElementoConsulta::RolOrden).isValid())
                        it->setData(c, ElementoConsulta::RolOrden, it->text(c));
                }
            const bool descendente = !p_objList->property("ordenDescendente").toBool();
            p_objList->setProperty("ordenDescendente", descendente);
            p_objList->sortItems(c, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
        });
    }
    if (gui) QApplication::restoreOverrideCursor();
}

void clsConsultas::OrdenarPor(QWidget* p_Form, QTreeWidget* p_objListView, qint32 p_lngCodMen, bool p_booOrdenar) {
    vb::Trap t;
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString form = p_Form ? p_Form->objectName() : QString();
    std::unique_ptr<F_ORDENAR_CONSULTA> dialogo;
    t.silent([&] {
        dialogo = std::make_unique<F_ORDENAR_CONSULTA>(g_, p_Form);
        dialogo->strIdioma = strIdioma;
        dialogo->CamposOrdenables = colCamposOrdenables_;
    });
    t.silent([&] {
        colOrden_->Clear();
        LeerOrdenIni(form);
    });
    t.silent([&] {
        if (dialogo && colOrden_->Count() > 0) {
            dialogo->Orden = colOrden_;
            dialogo->booOrdenEstablecido = true;
        }
    });
    if (gui) QApplication::restoreOverrideCursor();
    t.silent([&] {
        if (!dialogo) return;
        if (mostrarOrdenar)
            mostrarOrdenar(*dialogo);
        else
            dialogo->exec();
        QCoreApplication::processEvents();
    });
    t.silent([&] {
        if (dialogo && dialogo->booAceptar) {
            colOrden_ = dialogo->Orden;
            booCargarListView(p_Form, p_objListView, p_lngCodMen, p_booOrdenar);
        }
    });
    t.silent([&] { GrabarOrdenIni(form); });
}

}  // namespace query
