// Locks between processes: a child process holds the database while this one
// tries to open it.
#include "Printers.h"
#include "jet/Database.h"
#include "vb/Error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a child that opens the file in the given mode, tells the parent, and
// waits until the parent writes to it. Returns the child's pid and pipe.
struct Holder {
    pid_t pid = -1;
    int toChild = -1;
    Holder(const QString& path, bool exclusive) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            char c = 'n';
            try {
                auto db = jet::Database::open(path, exclusive, false);
                c = 'y';
                (void)!::write(ready[1], &c, 1);
                (void)!::read(go[0], &c, 1);
            } catch (...) {
                (void)!::write(ready[1], &c, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        toChild = go[1];
        char c = 0;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        if (c != 'y') pid = -1;
    }
    ~Holder() {
        if (toChild >= 0) {
            char c = 'x';
            (void)!::write(toChild, &c, 1);
            ::close(toChild);
        }
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
};

long openError(const QString& path, bool exclusive) {
    try {
        jet::Database::open(path, exclusive, false);
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(ProcessLocks, OtherProcessesAreKeptOutAsTheModeSays) {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("db.mdb"));
    jet::Database::create(path)->executeScript(QStringLiteral("CREATE TABLE A (X INTEGER);"));
    {
        Holder h(path, true);
        ASSERT_GT(h.pid, 0);
        EXPECT_EQ(openError(path, true), vb::errDbLocked);
        EXPECT_EQ(openError(path, false), vb::errDbLocked);
    }
    {
        Holder h(path, false);
        ASSERT_GT(h.pid, 0);
        EXPECT_EQ(openError(path, false), 0);
        EXPECT_EQ(openError(path, true), vb::errDbLocked);
    }
    EXPECT_EQ(openError(path, true), 0);
}

}  // namespace
