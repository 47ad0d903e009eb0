/*
 * Cuts command lines into words and launches programs from them, with or without waiting for the
 * end. The splitter is tested alone; the launcher runs real shell commands, its answer is compared
 * with the boxes shown, and a marker file tells whether the call came back before or after the
 * program's work.
 */
#include "B_Utilidades_Comun.h"
#include "CommonTestHelpers.h"
#include "platform/Program.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using commontest::Boxes;

TEST(Process, CommandLinesSplitWithQuotes) {
    // Inside quotes a doubled quote stands for one, an empty pair is still a word, and backslashes
    // stay as written.
    const std::pair<QString, QStringList> cases[] = {
        {u"prog a b"_s, {u"prog"_s, u"a"_s, u"b"_s}},
        {u"  prog   a  "_s, {u"prog"_s, u"a"_s}},
        {u"\"/mis programas/p\" \"/datos/mi ini.ini\""_s, {u"/mis programas/p"_s, u"/datos/mi ini.ini"_s}},
        {u"p \"\""_s, {u"p"_s, u""_s}},
        {u"p \"di \"\"hola\"\"\""_s, {u"p"_s, u"di \"hola\""_s}},
        {u"C:\\X\\P.EXE C:\\T\\A.INI"_s, {u"C:\\X\\P.EXE"_s, u"C:\\T\\A.INI"_s}},
        {u""_s, {}},
    };
    for (const auto& [line, words] : cases) EXPECT_EQ(platform::splitCommandLine(line), words) << line.toStdString();
}

TEST(Process, StartAndWaitReadsTheExitStatus) {
    Boxes boxes;
    const struct {
        QString line;
        bool esperar, result;
    } cases[] = {
        {u"   "_s, true, true},
        {u"true"_s, true, true},
        {u"false"_s, true, false},
        {u"no-existe-este-programa-xyz"_s, true, false},
        {u"no-existe-este-programa-xyz"_s, false, false},
        {u"sh -c \"exit 3\""_s, true, false},
        {u"sh -c \"kill -9 $$\""_s, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(B_Utilidades_Comun::booLanzarProceso(c.line, c.esperar), c.result) << c.line.toStdString();
    // One box per false result: five commands fail, while the blank line counts as success and
    // shows none.
    ASSERT_EQ(boxes.count(), 5);
    for (int i = 0; i < boxes.count(); ++i) {
        EXPECT_EQ(boxes.title(i), u"booLanzarProceso"_s);
        EXPECT_EQ(boxes.icon(i), ui::Icon::Information);
    }
    // Box 3 is the fourth failure, "exit 3", so its text must give the status.
    EXPECT_TRUE(boxes.text(3).contains(u"3"_s)) << boxes.text(3).toStdString();
}

TEST(Process, TheWaitLastsUntilTheProgramHasWrittenItsWork) {
    QTemporaryDir dir;
    const QString marca = dir.filePath(u"hecho"_s);
    ASSERT_TRUE(B_Utilidades_Comun::booLanzarProceso(u"sh -c \"sleep 1; touch '"_s + marca + u"'\""_s, true));
    EXPECT_TRUE(QFile::exists(marca));
}

TEST(Process, WithoutWaitTheCallReturnsWhileTheProgramRuns) {
    QTemporaryDir dir;
    const QString marca = dir.filePath(u"hecho"_s);
    // The folder is removed when the test ends, before the two seconds are up, so the late touch
    // fails and its message is silenced.
    ASSERT_TRUE(B_Utilidades_Comun::booLanzarProceso(u"sh -c \"sleep 2; touch '"_s + marca + u"' 2>/dev/null\""_s, false));
    EXPECT_FALSE(QFile::exists(marca));
}
