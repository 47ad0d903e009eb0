#pragma once
// The print module's boxes when it runs without a display (started by the
// main program from a service, a remote shell or a test): each box is
// answered as the plain fallback answers it (written to standard error, its
// usual answer), and its title and text are handed to the run, which writes
// them into the error file; a request for a file or a text is answered as a
// cancel and noted the same way. The user who reads the error file thus finds
// the cause that the box would have shown (the missing folder, the refused
// file).
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/MessageSink.h"

namespace printmodule {

class SumideroSinPantalla : public ui::MessageSink {
public:
    // `respuesta`: the sink that answers (the plain fallback in the program).
    explicit SumideroSinPantalla(ui::MessageSink& respuesta) : respuesta_(respuesta) {}

    ui::Answer show(const ui::MessageBox& box) override;
    QString askFile(const ui::FileRequest& request) override;
    QString askText(const ui::TextRequest& request) override;

    // Where the texts go: set by the run while it can write them; texts that
    // come while none is set wait and go to the next one set. Null clears it.
    using Anotador = std::function<void(const QString& p_strTitulo, const QString& p_strTexto)>;
    static void setAnotador(Anotador p_Anotador);

    // True when the program has a display to show windows on.
    static bool booHayPantalla();

private:
    static void Anotar(const QString& p_strTitulo, const QString& p_strTexto);

    ui::MessageSink& respuesta_;
};

}  // namespace printmodule
