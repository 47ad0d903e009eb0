#pragma once
// Small databases written by the tests themselves, one per case.
#include "jet/Database.h"

#include <QString>
#include <QTemporaryDir>

namespace fixture {

// A new database file in a temporary folder, built from a script.
class Db {
public:
    explicit Db(const QString& script, const QString& name = QStringLiteral("REGLAS.MDB")) {
        path_ = dir_.filePath(name);
        auto db = jet::Database::create(path_);
        db->executeScript(script);
    }
    const QString& path() const { return path_; }
    // Runs more statements on the file (the code under test may hold it open, shared).
    void exec(const QString& script) const {
        auto db = jet::Database::open(path_);
        db->executeScript(script);
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace fixture
