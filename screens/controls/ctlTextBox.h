#pragma once
// The typed text box of the entry forms: one line of text (the inner box Txt)
// that filters typed characters by a format ("FECHA", "HORA", "TEXTO",
// "NUMERO", "IMPORTE", "CODIGO"), marks the focus white on blue with the whole
// text selected, cuts numbers and amounts to their digits when the user leaves
// the field, and keeps a code beside the visible text.
//
// Its members are Qt properties under their legacy names, so that the screen
// manager sets them by name.
#include <QString>
#include <QWidget>

class QLineEdit;

namespace controls {

class ctlTextBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY Change USER true)
    Q_PROPERTY(QString strValorGotFocus MEMBER strValorGotFocus)
    Q_PROPERTY(qint32 lngNumeroMaximoDigitos MEMBER lngNumeroMaximoDigitos)
    Q_PROPERTY(qint32 lngDecimales MEMBER lngDecimales)
    Q_PROPERTY(bool booCualquierCaracter MEMBER booCualquierCaracter)
    Q_PROPERTY(bool booAlfabeticos MEMBER booAlfabeticos)
    Q_PROPERTY(bool booDigitos MEMBER booDigitos)
    Q_PROPERTY(bool booEspacios MEMBER booEspacios)
    Q_PROPERTY(QString strOtrosCaracteres MEMBER strOtrosCaracteres)
    Q_PROPERTY(QString strProhibidos MEMBER strProhibidos)
    Q_PROPERTY(bool booTabStop READ booTabStop WRITE setBooTabStop)
    Q_PROPERTY(QString strCaracteresAceptados READ strCaracteresAceptados)
    Q_PROPERTY(QString strCodigo READ strCodigo WRITE setStrCodigo)
    Q_PROPERTY(qint32 lngCodigo READ lngCodigo)
    Q_PROPERTY(qint32 lngMaxLength READ lngMaxLength WRITE setLngMaxLength)
    Q_PROPERTY(QString strToolTipText READ strToolTipText WRITE setStrToolTipText)
    Q_PROPERTY(qint16 intAlineacion READ intAlineacion WRITE setIntAlineacion)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledTexto)
    Q_PROPERTY(qint32 lngBackColor READ lngBackColor WRITE setLngBackColor)
    Q_PROPERTY(bool booSigno READ booSigno WRITE setBooSigno)
    Q_PROPERTY(QString strFormato READ strFormato WRITE setStrFormato)
    Q_PROPERTY(bool booMayusculas READ booMayusculas WRITE setBooMayusculas)
    Q_PROPERTY(bool booTecleado READ booTecleado)

public:
    explicit ctlTextBox(QWidget* parent = nullptr);

    QString strValorGotFocus;
    qint32 lngNumeroMaximoDigitos = 0;
    qint32 lngDecimales = 0;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    QString strOtrosCaracteres;
    QString strProhibidos;

    bool booTabStop() const;
    void setBooTabStop(bool v);
    QString strCaracteresAceptados() const;
    // Gives the box the focus and marks it at once.
    void Enfocar();
    QString strCodigo() const { return strCodigo_; }
    void setStrCodigo(const QString& v) { strCodigo_ = v.trimmed().toUpper(); }
    qint32 lngCodigo() const;
    QString Text() const;
    void setText(const QString& v);
    // True when the user has changed the text (typing, deleting, paste,
    // drop, input method) since the program last put one in; an edit undone
    // back to the put text is none.
    bool booTecleado() const;
    qint32 lngMaxLength() const { return lngMaxLength_; }
    void setLngMaxLength(qint32 v) { lngMaxLength_ = v; }
    QString strToolTipText() const;
    void setStrToolTipText(const QString& v);
    qint16 intAlineacion() const { return intAlineacion_; }
    void setIntAlineacion(qint16 v);
    bool Enabled() const;
    void setEnabledTexto(bool v);
    qint32 lngBackColor() const;
    void setLngBackColor(qint32 v);
    bool booSigno() const { return booSigno_; }
    void setBooSigno(bool v) { booSigno_ = v; }
    QString strFormato() const { return strFormato_; }
    void setStrFormato(const QString& v);
    bool booMayusculas() const { return booMayusculas_; }
    void setBooMayusculas(bool v) { booMayusculas_ = v; }

    QLineEdit* Txt() const { return Txt_; }

    // Colours packed as the legacy colours: red in the low byte.
    static QColor colorDesdeEntero(qint32 c);
    static qint32 enteroDesdeColor(const QColor& c);

signals:
    void Change();
    // The focus has left the box, after the box's own handling of it (the cut
    // of a number), so that a form's own handling sees the text the box keeps.
    // A switch of windows or a popup is not leaving the box.
    void LostFocus(Qt::FocusReason p_Motivo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The key-press filter: true when the character is refused; `c` may come
    // back as its capital. `longitud` is the length of the text without the
    // selection, `seleccion` whether the character replaces a selection.
    bool booRechazar(QChar& c, qsizetype longitud, bool seleccion) const;
    // What of a text put in at once (paste, drop, input method) the filter
    // lets through: its characters as if typed one after the other.
    QString strFiltrar(const QString& p_strTexto) const;
    // Pastes the clipboard's text (or the mouse selection's) through the filter.
    void Pegar(bool p_booSeleccion = false);
    // A window switch or a popup takes Qt's focus without leaving the box:
    // the box keeps its marking, its selection and the value it held when
    // the focus came, and its leaving waits for a real move of the focus.
    static bool booCambioDeVentana(Qt::FocusReason p_Motivo);
    void RecibirFoco();
    // Leaving the box: its own handling (PerderFoco), then LostFocus.
    void Salir(Qt::FocusReason p_Motivo);
    void FocoCambiado(QWidget* p_Nuevo);
    void PerderFoco();
    void colores(const QColor& fondo, const QColor& texto);

    QLineEdit* Txt_;
    QString strFormato_ = QStringLiteral("TEXTO");
    bool booSigno_ = false;
    bool booMayusculas_ = false;
    QString strCodigo_;
    qint32 lngMaxLength_ = 0;
    qint16 intAlineacion_ = 0;
    bool booReenviando_ = false;  // an input-method event already filtered
    bool booConFoco_ = false;     // got the focus and has not left the box since
};

}  // namespace controls
