#pragma once
// What the backup tests share: a working folder with a user database holding
// a presenter, withholders and payees; acting on a window when it shows; and
// an independent reader of the backup file.
#include "F_GUARDAR.h"
#include "LimiteFichero.h"
#include "TestSupport.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <vector>

extern "C" {
typedef unsigned int (*DclReadFn)(char* buf, unsigned int* size, void* param);
typedef void (*DclWriteFn)(char* buf, unsigned int* size, void* param);
unsigned int explode(DclReadFn read_buf, DclWriteFn write_buf, char* work_buf, void* param);
}

namespace fixture {

// The user database of a working folder, filled with `retenedores`
// withholders ("B0000000n", names "Retenedor n", totals n * 1000.5) with
// `n` payees each, and a presenter.
inline QString crearBaseUsuario(const QString& carpeta, int retenedores = 3) {
    const QString bd = testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), carpeta);
    auto db = jet::Database::open(bd);
    jet::Transaction tx(*db);
    db->execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A00000001', 'Presentador Uno')"));
    db->execute(QStringLiteral(
        "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', 'A00000001')"));
    int codPer = 1;
    for (int i = 1; i <= retenedores; ++i) {
        const QString nif = QStringLiteral("B%1").arg(i, 8, 10, QChar(u'0'));
        db->execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"),
                    {vb::Variant(nif), vb::Variant(QStringLiteral("Retenedor %1").arg(i))});
        db->execute(QStringLiteral("INSERT INTO RETENEDOR (NIF, EJERCICIO, TOTAL) VALUES (?, 2011, ?)"),
                    {vb::Variant(nif), vb::Variant(QString::number(i * 1000.5, 'f', 2))});
        for (int p = 1; p <= i; ++p) {
            const QString nifPer = QStringLiteral("~~%1").arg(codPer, 7, 10, QChar(u'0'));
            db->execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, 'Perceptor')"),
                        {vb::Variant(nifPer)});
            db->execute(QStringLiteral("INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER) "
                                       "VALUES (?, ?, '0', ?, 'A')"),
                        {vb::Variant(nif), vb::Variant(nifPer), vb::Variant(qint32(codPer))});
            ++codPer;
        }
    }
    tx.commit();
    db->close();
    return bd;
}

// Pads a database past `bytes` with one row of zeros in a table of its own,
// which no converter carries.
inline void rellenar(const QString& bd, qint64 bytes) {
    auto db = jet::Database::open(bd);
    db->execute(QStringLiteral("CREATE TABLE RELLENO (DATOS BLOB)"));
    db->execute(QStringLiteral("INSERT INTO RELLENO (DATOS) VALUES (zeroblob(%1))").arg(bytes));
    db->close();
}

using LimiteFichero = testsupport::LimiteFichero;

// The waits of alAparecer that have not fired yet.
inline std::vector<QPointer<QTimer>>& esperas() {
    static std::vector<QPointer<QTimer>> e;
    return e;
}
// Drops the waits that did not fire (a window that never showed).
inline void cancelarEsperas() {
    for (auto& t : esperas()) delete t.data();
    esperas().clear();
}

// Runs `accion` once on the first visible top-level window of type T.
template <class T>
void alAparecer(std::function<void(T*)> accion) {
    auto* timer = new QTimer();
    esperas().push_back(timer);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, accion] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* v = qobject_cast<T*>(w); v && v->isVisible()) {
                timer->stop();
                timer->deleteLater();
                accion(v);
                return;
            }
        }
    });
    timer->start();
}

// Answers the save chooser with a name in a folder (empty name: Cancel).
inline void guardarComo(const QString& carpeta, const QString& nombre) {
    alAparecer<backup::F_GUARDAR>([carpeta, nombre](backup::F_GUARDAR* d) {
        if (nombre.isEmpty()) {
            d->cmd(1)->click();
            return;
        }
        d->AbrirCarpeta(carpeta);
        d->txtArchivo()->setText(nombre);
        d->cmd(0)->click();
    });
}

// Writes a whole file.
inline bool escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The contents of an imploded stream, exploded with the library's decoder
// directly; empty with ok false when it refuses the stream.
inline QByteArray explotar(const QByteArray& cuerpo, bool& ok) {
    struct E {
        const QByteArray* in;
        int pos = 0;
        QByteArray out;
    } e{&cuerpo, 0, {}};
    // The decoder reads ahead: zero bytes follow the stream's end.
    const QByteArray relleno = cuerpo + QByteArray(16, '\0');
    e.in = &relleno;
    auto leer = [](char* buf, unsigned int* size, void* param) -> unsigned int {
        auto* s = static_cast<E*>(param);
        const int n = std::min<int>(int(*size), int(s->in->size()) - s->pos);
        std::copy(s->in->constData() + s->pos, s->in->constData() + s->pos + n, buf);
        s->pos += n;
        return unsigned(n);
    };
    auto escribir = [](char* buf, unsigned int* size, void* param) {
        static_cast<E*>(param)->out.append(buf, int(*size));
    };
    std::vector<char> trabajo(64 * 1024, 0);
    ok = explode(leer, escribir, trabajo.data(), &e) == 0;
    return e.out;
}

// A backup file taken apart from its bytes alone.
struct Entrada {
    QByteArray subRuta, nombre;
    qint64 tamComp = 0, tamOrig = 0;
    QByteArray cuerpo;
};
struct Copia {
    bool valida = false;
    qint64 h = 0;
    QByteArray clave, comentario;
    qint64 n = 0;
    std::vector<Entrada> entradas;
};

inline Copia leerCopia(const QByteArray& f) {
    Copia c;
    if (f.size() < 120 || f.mid(118, 2) != "\r\n") return c;
    c.h = f.left(10).trimmed().toLongLong();
    c.clave = f.mid(10, 40);
    c.comentario = f.mid(72, 40);
    c.n = f.mid(112, 6).trimmed().toLongLong();
    qint64 pos = c.h;
    for (qint64 k = 0; k < c.n; ++k) {
        const QByteArray linea = f.mid(120 + 65 * k, 65);
        if (linea.size() != 65 || !linea.endsWith("\r\n")) return c;
        Entrada e;
        e.subRuta = linea.mid(0, 30);
        e.nombre = linea.mid(30, 15);
        e.tamComp = linea.mid(45, 9).trimmed().toLongLong();
        e.tamOrig = linea.mid(54, 9).trimmed().toLongLong();
        e.cuerpo = f.mid(pos, e.tamComp);
        pos += e.tamComp;
        c.entradas.push_back(e);
    }
    c.valida = pos == f.size();
    return c;
}

}  // namespace fixture
