#pragma once
// The modal editor of one long text of a letter: its allegations or its list
// of documentation. The caller sets the public fields, shows it, and reads
// booAceptar and, when it is True, strTexto.
#include "VentanaDA.h"

#include <array>

class QPlainTextEdit;
class QPushButton;

namespace attached {

class F_ALEG_DOCU : public VentanaDA {
    Q_OBJECT
public:
    explicit F_ALEG_DOCU(QWidget* parent = nullptr);

    // The most characters the text takes.
    static constexpr int kMaxCaracteres = 65000;

    bool booAlegacion = false;
    bool booDocumentacion = false;  // the opposite of booAlegacion; not read
    QString strTexto;
    QString strIdioma = QStringLiteral("C");
    bool booAceptar = false;

    QPlainTextEdit* txtMemo() const { return txtMemo_; }
    QPushButton* cmd(int i) const { return cmd_[size_t(i)]; }

protected:
    void Form_Load() override;

private:
    void cmd_Click(int p_intIndice);
    void LimitarTexto();

    QPlainTextEdit* txtMemo_;
    std::array<QPushButton*, 2> cmd_{};
};

}  // namespace attached
