#pragma once
// The writers of the programs, each as a user's action that writes one file,
// for the table of every writer against every failure of the disk
// (test_tabla.cpp). Each file of this folder registers the writers of one
// part of the system with a static Registro.
#include "platform/CausaAlmacenamiento.h"
#include "ui/MessageSink.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace escritura {

// What the user is told of the write.
struct Resultado {
    bool ok = false;        // the writer says it wrote
    QStringList mensajes;   // every box, error-file line or failure text the user gets
    int estado = 0;         // a program's exit status (0 for a writer in this process)
};

struct Escritor {
    const char* nombre;
    // The name of the file it writes in the folder it is given.
    QString fichero;
    // Writes the file into `carpeta`: content of about `tamano` bytes where
    // the writer's content can be chosen. `entorno` is the environment of
    // any program it starts (with the failure set for it, if any).
    std::function<Resultado(const QString& carpeta, qint64 tamano, const QProcessEnvironment& entorno)> escribir;
    // What the user must read for a failure of that cause, naming the file
    // at that path; null: the cause's own words (platform::strCausa).
    std::function<QString(platform::Causa, const QString& ruta)> mensaje = {};
    // Only a small content can be chosen (an INI entry).
    bool soloPequeno = false;
    // A program it runs does the writing: failures reach it through its
    // environment, and the real size limit with the program's own signals.
    bool programa = false;
    // The writer makes the file's folder when it is missing.
    bool creaCarpeta = false;
    // A run's own work file: its commit does not wait for the disk.
    bool sinEspera = false;
    // Makes what the writer reads (a source, a database), before any failure
    // is set: outside `carpeta`, in its parent folder.
    std::function<void(const QString& carpeta, qint64 tamano)> preparar = {};
    // The writer adds to the file in place (an append): a link swapped in at
    // its name once it is open changes nothing it writes.
    bool anexa = false;
    // A work file of the program's run meets the real size limit before this
    // file does (the run's own test covers the limit).
    bool limiteEnTrabajo = false;
};

// The boxes a writer shows while it lives, their texts in order; `si`
// questions answered Yes first (a writer that asks before it replaces).
struct Cajas {
    ui::RecordingSink sink;
    ui::ScopedSink ambito{sink};
    explicit Cajas(int si = 0) {
        for (int i = 0; i < si; ++i) sink.answer(ui::Answer::Yes);
    }
    QStringList textos() const {
        QStringList t;
        for (const auto& b : sink.boxes()) t << b.text;
        return t;
    }
};

inline std::vector<Escritor>& escritores() {
    static std::vector<Escritor> v;
    return v;
}

struct Registro {
    explicit Registro(std::vector<Escritor> lista) {
        for (Escritor& e : lista) escritores().push_back(std::move(e));
    }
};

}  // namespace escritura
