// The query engine's statement and load: the SELECT of the screen's filters
// over its view, the result list filled with display texts by column type,
// the column totals and the status line.
#include "clsConsultas.h"

#include "FCC.h"
#include "ZNG_FOR.h"
#include "ZNG_STR.h"
#include "controls/ctlTextBox.h"
#include "jet/Dialect.h"
#include "query/ControlesConsulta.h"
#include "query/F_MENSAJES.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <optional>

namespace query {

namespace {

// Turns the filled-in filter boxes of a screen into a SELECT, runs it and shows the rows.
// booCargarListView drives the work: it clears the list and the totals, has booGenerarConsulta
// build the statement, reads the whole result into memory, then formats the cells while adding up
// the totals. strTextoEstado comes last, because it reads the sums and asks the screen's control
// object for its additional totals. The field definitions, the row count, the totals and the width
// flag are class members, so the printing code finds them after the load.
bool blanco(const QString& s) { return ZNG_STR::Trim(s).isEmpty(); }

// The legacy quoting of a text value, for the statement as people read it.
QString strEntreComillas(const QString& s) {
    // Quotes inside the text are doubled so that it stays one literal: d'or becomes 'd''or'.
    QString r = s;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

// The typed text as a LIKE pattern that matches it literally: the pattern
// characters of the legacy LIKE are put in brackets.
QString strLiteralLike(const QString& s) {
    // With this, a typed 5*[a becomes 5[*][[]a. A closing bracket needs no treatment, since it has
    // no special meaning without an opening one.
    QString r;
    for (QChar c : s) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            r += u'[' + QString(c) + u']';
        else
            r += c;
    }
    return r;
}

// The override cursor of a step, restored when the step ends.
struct CursorEspera {
    // Evaluated once, before the constructor body, so that setting and restoring the cursor depend
    // on the same answer and stay paired. Without a QApplication there is no cursor to change.
    bool activo = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    CursorEspera() {
        if (activo) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CursorEspera() {
        if (activo) QApplication::restoreOverrideCursor();
    }
};

}  // namespace

// The comma expression reads the field name and discards it: the read is there to raise a
// vb::Error when the entry is no usable definition, and that counts as "no such field".
bool clsConsultas::booExisteCampoSeleccion(qint32 p_intIndice) const {
    try {
        const QString clave = QStringLiteral("K_") + QString::number(p_intIndice);
        return colCamposSeleccion->Contains(clave) && (colCamposSeleccion->Sub(clave)->Text(1), true);
    } catch (const vb::Error&) {
        return false;
    }
}

// Builds two versions of one statement. strSQL carries ? markers whose values go to parametros,
// and strTexto carries the same conditions with the values written out for reading. Output names
// and sort fields are put in brackets. A false return means that some step failed, even though
// p_Consulta may already hold text.
bool clsConsultas::booGenerarConsulta(QWidget* p_Form, ConsultaSQL& p_Consulta) {
    vb::Trap t(QStringLiteral("Generar Consulta"));
    // A reused object must not bring along old parameters, which would shift the values against
    // the markers.
    p_Consulta = ConsultaSQL{};
    QString columnas;
    t.step([&] {
        for (int i = 1; i <= colCamposSalida->Count(); ++i) {
            if (i > 1) columnas += QStringLiteral(", ");
            columnas += u'[' + ZNG_STR::Trim(colCamposSalida->Sub(i)->Text(1)) + u']';
        }
    });
    const QString cabeza = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM [") + strConsultaDatos + u']';
    QStringList condiciones, condicionesTexto;
    for (QWidget* w : controles(p_Form)) {
        // Filter boxes are recognised by the object name TXT, in either case; their "index"
        // property links them to the selection field K_<index>.
        if (w->objectName().toUpper() != u"TXT") continue;
        auto* caja = qobject_cast<controls::ctlTextBox*>(w);
        if (!caja) continue;
        const QString texto = caja->Text();
        const qint32 indice = w->property("index").toInt();
        // A box holding only spaces sets no condition, and neither does one whose index has no
        // selection field.
        if (blanco(texto) || !booExisteCampoSeleccion(indice)) continue;
        t.step([&] {
            const vb::CollectionRef fila = colCamposSeleccion->Sub(QStringLiteral("K_") + QString::number(indice));
            const QString campo = u'[' + ZNG_STR::Trim(fila->Text(1)) + u']';
            const QString tipo = fila->Text(3);
            const QString operador = fila->Text(6);
            // The operator is trimmed and upper-cased for this test only; the condition below uses
            // it as it was defined.
            const bool like = ZNG_STR::Trim(operador).toUpper() == u"LIKE";
            QString marcador = QStringLiteral("?");
            vb::Variant valor;
            QString valorTexto;
            if (tipo == u"TXT") {
                // With LIKE the text is searched for anywhere in the field: a typed a*b is bound
                // as *a[*]b*, while the readable statement shows '*a*b*'. With other operators the
                // text is bound unchanged, including its outer spaces.
                valor = vb::Variant(like ? u'*' + strLiteralLike(texto) + u'*' : texto);
                valorTexto = strEntreComillas(like ? u'*' + texto + u'*' : texto);
            } else if (tipo == u"FEC") {
                // The date is bound as the typed text and converted by the database through CDATE,
                // so the marker itself has to contain the call.
                marcador = QStringLiteral("CDATE(?)");
                valor = vb::Variant(texto);
                valorTexto = QStringLiteral("CDATE(") + strEntreComillas(texto) + u')';
            } else if (tipo == u"IMP") {
                const vb::Currency c = ZNG_FOR::curFic_VAL(texto, QStringLiteral("E"));
                valorTexto = FCC::strMEM_BAS_Currency(c, 2);
                valor = vb::Variant(c.toDouble());
            } else if (tipo == u"CUR4") {
                // Four decimals are kept here against two for IMP. Both are bound as doubles,
                // while the readable text is made from the currency value.
                const vb::Currency c = FCC::curPAN_MEM(texto, 4);
                valorTexto = FCC::strMEM_BAS_Currency(c, 4);
                valor = vb::Variant(c.toDouble());
            } else if (tipo == u"NUM") {
                const double v = jet::jetVal(texto);
                valorTexto = jet::realText(v);
                valor = vb::Variant(v);
            } else {
                throw vb::Error(vb::errTypeMismatch, QStringLiteral("Tipo de dato no válido: ") + tipo);
            }
            // The three lists grow together after the value has been converted, so a conversion
            // that throws adds to none of them and the n-th marker still meets the n-th parameter.
            // For a field NOMBRE with operator = and the text d'or, this gives [NOMBRE] = ? and
            // [NOMBRE] = 'd''or'.
            condiciones << campo + u' ' + operador + u' ' + marcador;
            condicionesTexto << campo + u' ' + operador + u' ' + valorTexto;
            p_Consulta.parametros.push_back(valor);
        });
    }
    QString orden;
    t.step([&] {
        QStringList entradas;
        for (int i = 1; i <= colOrden_->Count(); ++i) {
            const vb::CollectionRef e = colOrden_->Sub(i);
            const QString campo = ZNG_STR::Trim(e->Text(QStringLiteral("CAMPO")));
            const QString dir = ZNG_STR::Trim(e->Text(QStringLiteral("TIPO_ORDEN"))).toUpper();
            // Field and direction go into the statement as plain text, because a ? can stand for a
            // value but not for a column name. An entry that booOrdenValido rejects is left out
            // without failing the statement.
            if (booOrdenValido(campo, dir)) entradas << u'[' + campo + QStringLiteral("] ") + dir;
        }
        if (!entradas.isEmpty()) orden = QStringLiteral(" ORDER BY ") + entradas.join(QStringLiteral(", "));
    });
    p_Consulta.strSQL = cabeza;
    p_Consulta.strTexto = cabeza;
    // Without conditions there is no WHERE at all, and the view is read whole.
    if (!condiciones.isEmpty()) {
        p_Consulta.strSQL += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
        p_Consulta.strTexto += QStringLiteral(" WHERE ") + condicionesTexto.join(QStringLiteral(" AND "));
    }
    p_Consulta.strSQL += orden;
    p_Consulta.strTexto += orden;
    return t.ok();
}

// Width in characters of a printed row: one leading space, then each listed column plus the space
// after it. Columns of 10 and 20 give 1 + 11 + 21 = 33. Columns without a list position or without
// a width add nothing, so this must stay in step with the way booImprimirListView builds its
// lines.
qint32 clsConsultas::lngAnchoImpresion() const {
    qint32 ancho = 1;
    for (int i = 1; i <= colCamposSalida->Count(); ++i) {
        const vb::CollectionRef fila = colCamposSalida->Sub(i);
        if (fila->Item(QStringLiteral("COL_LIS")).toLong() <= 0) continue;
        const qint32 w = qint32(jet::jetVal(fila->Text(10)));
        if (w > 0) ancho += w + 1;
    }
    return ancho;
}

bool clsConsultas::booExisteTipo(const vb::Collection& p_colTotal) { return p_colTotal.Contains(QStringLiteral("TIPO")); }

// Additional totals that come without a TIPO are marked as amounts, inside the stored entries
// themselves, so that strTextoEstado can read TIPO from each one.
void clsConsultas::CompletarTotalesAdicionales(vb::Collection& p_colTotales) {
    vb::Trap t(QStringLiteral("Completar Totales Adicionales"));
    for (int i = 1; i <= p_colTotales.Count(); ++i)
        t.step([&] {
            const vb::CollectionRef total = p_colTotales.Sub(i);
            if (!booExisteTipo(*total)) total->Add(vb::Variant(QStringLiteral("IMP")), QStringLiteral("TIPO"));
        });
}

// Code -1 selects message 62. The record count follows the message, then the column totals in
// column order, then the additional ones. With description Importe and value 7, language C adds "
// Total Importe: 7  " and E adds "  Importe guztira: 7  "; another language adds no totals.
QString clsConsultas::strTextoEstado(qint32 p_lngCodMen) {
    QString s = strMensaje(QStringLiteral("PAN"), p_lngCodMen == -1 ? 62 : p_lngCodMen) + QString::number(lngNumRegistros_) +
                QStringLiteral("  ");
    auto agregar = [&](const QString& d, const QString& v) {
        if (strIdioma == u"C")
            s += QStringLiteral("  Total ") + d + QStringLiteral(": ") + v + QStringLiteral("  ");
        else if (strIdioma == u"E")
            s += QStringLiteral("  ") + d + QStringLiteral(" guztira: ") + v + QStringLiteral("  ");
    };
    for (int i = 1; i <= colCamposSalida->Count(); ++i) {
        const QString clave = QStringLiteral("K_") + QString::number(i);
        // colTotales_ has entries only for the columns marked for adding up, so gaps in the
        // numbering are normal.
        if (!colTotales_->Contains(clave)) continue;
        const vb::CollectionRef e = colTotales_->Sub(clave);
        agregar(e->Text(QStringLiteral("DESCRIPCION")),
                FCC::strMEM_PAN_Currency(e->Item(QStringLiteral("VALOR")).toCurrency(), true, 2, true));
    }
    if (objControlConsultas) {
        // Asked for after the rows have gone through ElementoListado, so the control object can
        // answer from what it was given. The collection is a member, and ImprimirPiePagina prints
        // from it later.
        objControlConsultas->ObtenerTotalesAdicionales(*colTotalesAdicionales_);
        CompletarTotalesAdicionales(*colTotalesAdicionales_);
        for (int i = 1; i <= colTotalesAdicionales_->Count(); ++i) {
            const vb::CollectionRef e = colTotalesAdicionales_->Sub(i);
            const vb::Variant& v = e->Item(QStringLiteral("VALOR"));
            agregar(e->Text(QStringLiteral("DESCRIPCION")), e->Text(QStringLiteral("TIPO")) == u"IMP"
                                                                ? FCC::strMEM_PAN_Currency(v.toCurrency(), true, 2, true)
                                                                : v.toStr());
        }
    }
    return s;
}

// Loads the list in a fixed order: reset, query, read, fill, buttons, status. Later stages check
// t.ok(), so a failure skips the remaining work, while the progress window is still closed and the
// cursor restored.
bool clsConsultas::booCargarListView(QWidget* p_Form, QTreeWidget* p_objListView, qint32 p_lngCodMen,
                                     bool p_booOrdenar) {
    vb::Trap t(QStringLiteral("Cargar ListView"));
    // Error 3360, a query too complex for Jet, gets a text in the screen's language; other errors
    // keep their own description.
    const auto texto3360 = [this](const vb::Error& e) {
        if (e.number() == 3360)
            return strIdioma == u"C" ? QStringLiteral("la Consulta es muy compleja") : QStringLiteral("Konsulta hau konplexuegia da");
        return e.description();
    };
    CursorEspera cursor;
    // booImprimirListView refuses to print while this is set, so a new load has to start from
    // false.
    booAnchoImpresionExcedido_ = false;
    t.step([&] {
        if (!p_objListView) throw vb::Error(vb::errObjectRequired);
        p_objListView->clear();
    });
    colTotalesAdicionales_->Clear();
    if (objControlConsultas) objControlConsultas->IniciarConsulta();
    colTotales_->Clear();
    t.step([&] {
        for (int i = 1; i <= colCamposSalida->Count(); ++i) {
            const vb::CollectionRef fila = colCamposSalida->Sub(i);
            // Column 11 of a definition marks it for adding up. The fill loop uses the same test,
            // which is why it can count on finding the K_<i> entry created here.
            if (blanco(fila->Text(11))) continue;
            auto e = vb::Collection::create();
            e->Add(vb::Variant(vb::Currency()), QStringLiteral("VALOR"));
            e->Add(vb::Variant(strIdioma == u"C" ? fila->Text(3) : strIdioma == u"E" ? fila->Text(5) : QString()),
                   QStringLiteral("DESCRIPCION"));
            colTotales_->Add(vb::Variant(e), QStringLiteral("K_") + QString::number(i));
        }
    });
    ConsultaSQL consulta;
    if (!booGenerarConsulta(p_Form, consulta)) t.markFailed();
    // Rows are copied out before any is shown, so the count is known for the progress window and
    // the recordset is closed by then. nulos runs parallel to filas, because the text alone would
    // not tell NULL from an empty value.
    std::vector<QStringList> filas;
    std::vector<std::vector<bool>> nulos;
    bool leido = false;
    t.step(
        [&] {
            if (!DtbEscritura) throw vb::Error(vb::errObjectRequired);
            jet::Recordset rs = DtbEscritura->openRecordset(consulta.strSQL, consulta.parametros);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList f;
                std::vector<bool> n;
                for (int j = 0; j < rs.fieldCount(); ++j) {
                    f << rs.text(j);
                    n.push_back(rs.isNull(j));
                }
                filas.push_back(f);
                nulos.push_back(n);
            }
            rs.close();
            // Set after the close, so a read that breaks off halfway shows none of its rows.
            leido = true;
        },
        texto3360);
    if (t.ok()) lngNumRegistros_ = qint32(filas.size());
    std::unique_ptr<F_MENSAJES> espera;
    if (t.ok())
        t.step([&] {
            // An empty result is reported in the label and in a box, and no progress window is
            // created. The status step further down needs at least one row, so it does not
            // overwrite this message.
            if (lngNumRegistros_ == 0) {
                const QString m = strMensaje(QStringLiteral("PAN"), 61);
                if (auto* l = control<QLabel>(p_Form, QStringLiteral("lblEstado"), 0)) l->setText(m);
                ui::msgBox(m, ui::Icon::Information, ui::Buttons::Ok, p_Form ? p_Form->windowTitle() : QString());
                return;
            }
            espera = std::make_unique<F_MENSAJES>(p_Form);
            espera->strMensaje(strMensaje(QStringLiteral("PAN"), 63));
            espera->lngMaximo(lngNumRegistros_);
            espera->show();
            // Paints the window at once instead of waiting for the event loop, which the fill loop
            // would hold up.
            espera->repaint();
        });
    if (leido && t.ok()) {
        // 170 is the longest line the listing can use, landscape with the small letter. The width
        // depends on the definitions and not on the data, so one calculation serves all rows.
        const bool excedido = lngAnchoImpresion() > 170;
        for (size_t r = 0; r < filas.size() && t.ok(); ++r) {
            if (espera) espera->Incrementar();
            auto fila = vb::Collection::create();
            for (int j = 0; j < filas[r].size() && t.ok(); ++j)
                t.step([&] {
                    // The SELECT named the columns in the order of colCamposSalida, so result
                    // field j, counted from 0, belongs to definition j + 1.
                    const vb::CollectionRef def = colCamposSalida->Sub(j + 1);
                    // Column 12 hides a column from the list. Hiding and adding up are
                    // independent: a hidden column can still feed its total.
                    const bool visible = blanco(def->Text(12));
                    const bool total = !blanco(def->Text(11));
                    const QString tipo = def->Text(8);
                    const QString valor = ZNG_STR::Trim(filas[r][j]);
                    const bool nulo = nulos[r][size_t(j)];
                    QString mostrado;
                    // Stays empty for texts and dates, so marking such a column for adding up
                    // leaves its total at zero.
                    std::optional<vb::Currency> suma;
                    if (tipo == u"TXT" || tipo == u"FEC") {
                        mostrado = valor;
                    } else if (tipo == u"NUM") {
                        // A NULL number is shown as 0 and adds nothing to the total.
                        mostrado = nulo ? QStringLiteral("0") : valor;
                        suma = ZNG_FOR::curBAS_VAL(mostrado, QStringLiteral("E"));
                    } else if (tipo == u"IMP") {
                        const vb::Currency c = ZNG_FOR::curBAS_VAL(nulo ? QStringLiteral("0") : valor, QStringLiteral("E"));
                        mostrado = FCC::strMEM_PAN_Currency(c, true, 2, true);
                        suma = c;
                    } else if (tipo == u"CUR4") {
                        // Database text: "." before the decimals whatever the screen uses.
                        vb::Currency c;
                        // For NULL the parse is skipped and c keeps its initial zero; text that is
                        // no number stops the load.
                        if (!nulo && !vb::Currency::tryParse(valor, c)) throw vb::Error(vb::errTypeMismatch);
                        mostrado = FCC::strMEM_PAN_Currency(c, true, 4, true);
                        suma = c;
                    } else {
                        throw vb::Error(vb::errTypeMismatch, QStringLiteral("Tipo de dato no válido: ") + tipo);
                    }
                    if (total && suma) {
                        const QString clave = QStringLiteral("K_") + QString::number(j + 1);
                        // Taken by reference, so the assignment changes the stored total: a total
                        // of 10 and a cell of 2.5 leave 12.5 for the next row.
                        vb::Variant& v = colTotales_->Sub(clave)->Item(QStringLiteral("VALOR"));
                        v = vb::Variant(v.toCurrency() + *suma);
                    }
                    // Cells are keyed by field name, while their position gives the list column.
                    // Hidden fields are not added, so the visible ones close up.
                    if (visible) fila->Add(vb::Variant(mostrado), ZNG_STR::Trim(def->Text(1)));
                });
            if (objControlConsultas) objControlConsultas->ElementoListado(fila);
            if (t.ok())
                t.step([&] {
                    // The tree given as parent owns the item and deletes it on the next clear().
                    auto* item = new ElementoConsulta(p_objListView);
                    for (int c = 1; c <= fila->Count(); ++c) {
                        item->setText(c - 1, fila->Text(c));
                        item->setTextAlignment(
                            c - 1, Qt::Alignment::fromInt(p_objListView->headerItem()->textAlignment(c - 1)));
                    }
                    if (excedido) booAnchoImpresionExcedido_ = true;
                });
        }
    }
    if (t.ok())
        t.step([&] {
            const bool hay = p_objListView->topLevelItemCount() > 0;
            // Button 1 follows whether the list has rows. Button 4 does so only when the caller
            // allows sorting; otherwise its state is left alone.
            if (auto* b = control<QAbstractButton>(p_Form, QStringLiteral("Cmd"), 1)) b->setEnabled(hay);
            if (p_booOrdenar)
                if (auto* b = control<QAbstractButton>(p_Form, QStringLiteral("Cmd"), 4)) b->setEnabled(hay);
        });
    if (t.ok() && lngNumRegistros_ >= 1)
        t.step([&] {
            const QString s = strTextoEstado(p_lngCodMen);
            if (auto* l = control<QLabel>(p_Form, QStringLiteral("lblEstado"), 0)) l->setText(s);
        });
    // Closes the progress window after a failure too, where the steps around it are skipped.
    espera.reset();
    // Only a load without errors turns the background white; after a failure the list keeps its
    // colour.
    if (t.ok())
        t.step([&] {
            QPalette pal = p_objListView->palette();
            pal.setColor(QPalette::Base, Qt::white);
            p_objListView->setPalette(pal);
        });
    return t.ok();
}

}  // namespace query
