#pragma once
// The wait window of a load: a message and a bar that advances one step per
// row; shown without modality while the rows are listed.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace query {

class F_MENSAJES : public QDialog {
    Q_OBJECT
public:
    explicit F_MENSAJES(QWidget* parent = nullptr);
    void strMensaje(const QString& p_strMensaje);
    void lngMaximo(qint32 p_lngMaximo);
    // One step on; past the maximum the bar stays full.
    void Incrementar();

    QLabel* lbl(int) const { return lbl_; }
    QProgressBar* pgb() const { return pgb_; }

private:
    QLabel* lbl_;
    QProgressBar* pgb_;
};

}  // namespace query
