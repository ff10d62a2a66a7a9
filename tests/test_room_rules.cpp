// The rules that keep the rooms in order: includes run downward, siblings
// stay apart, and the base rooms use no Qt Widgets.

#include "tools/room_rules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vexa::room_rules;

namespace {

// A small sample set handed to each check, with class-style and lower-case names. QString and
// QImage are left out on purpose, so including them in a base room must not count.
const QSet<QString> widget_headers = {QStringLiteral("QWidget"), QStringLiteral("QLabel"),
                                      QStringLiteral("qwidget.h")};

struct IncludeCase
{
    const char *room;
    const char *file;
    const char *text;
    // Total for the whole text, not per line: the row with qwidget.h, QString and QImage has three
    // includes and expects 1.
    int breaches;
};

} // namespace

TEST(RoomRules, ReportsUpwardSiblingAndWidgetIncludesOnly)
{
    // The result depends on the including file as well as the room: data/all_data.h counts 1 from
    // core/a.cpp but 0 from core/global_variable.h, while data/data_cache.h counts 1 even there.
    // QtWidgets/QLabel must match the plain QLabel entry, blanks after the hash included.
    const IncludeCase cases[] = {
        {"gamelist", "gamelist/a.cpp", "#include \"widgets/ui_secondary_window.h\"\n", 0},
        {"gamelist", "gamelist/a.cpp", "#include \"shell/ui_main.h\"\n", 1},
        {"gamelist", "gamelist/a.cpp", "#include \"index/ui_index.h\"\n", 1},
        {"gamelist", "gamelist/a.cpp", "#include \"gamelist/b.h\"\n#include <QWidget>\n", 0},
        {"data", "data/a.cpp", "#include \"launch/rom_scan.h\"\n", 1},
        {"data", "data/a.cpp", "#include <QWidget>\n", 1},
        {"data", "data/a.cpp", "#  include <QtWidgets/QLabel>\n", 1},
        {"data", "data/a.cpp", "#include <qwidget.h>\n#include <QString>\n#include <QImage>\n", 1},
        {"launch", "launch/a.cpp", "#include \"listmodel/data_holder_1.h\"\n", 1},
        {"core", "core/a.cpp", "#include \"data/all_data.h\"\n", 1},
        {"core", "core/global_variable.h", "#include \"data/all_data.h\"\n", 0},
        {"core", "core/global_variable.h", "#include \"data/data_cache.h\"\n", 1},
        {"shell", "shell/a.cpp", "#include \"gamelist/x.h\"\n#include \"core/y.h\"\n#include \"bench/z.h\"\n", 0},
        {"app", "app/main.cpp", "#include \"shell/ui_main.h\"\n", 0},
        {"widgets", "widgets/a.cpp", "// #include \"shell/ui_main.h\" once lived here\n", 0},
    };
    for (const IncludeCase &c : cases) {
        const QList<Breach> found = check_file(QString::fromLatin1(c.room), QString::fromLatin1(c.file),
                                               QString::fromLatin1(c.text), widget_headers);
        // Several rows share a file name, so the text is printed too to tell which row failed.
        EXPECT_EQ(found.size(), c.breaches) << c.file << ": " << c.text;
    }
}

TEST(RoomRules, BreachNamesTheFileAndLine)
{
    const QList<Breach> found = check_file(QStringLiteral("extra"), QStringLiteral("extra/ui_x.cpp"),
                                           QStringLiteral("#include \"extra/a.h\"\n\n#include \"shell/b.h\"\n"),
                                           widget_headers);
    // Stops here on a wrong count, since found[0] would be out of range on an empty list.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].file, QStringLiteral("extra/ui_x.cpp"));
    // Lines count from 1 and empty ones count too: the allowed include is 1, the blank 2, the
    // breach 3.
    EXPECT_EQ(found[0].line, 3);
    EXPECT_TRUE(found[0].message.contains(QStringLiteral("shell/b.h")));
}

TEST(RoomRules, TreeCheckFindsBreachesAndUnknownSourceFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    const auto write = [&](const QString &path, const QByteArray &text) {
        root.mkpath(QFileInfo(root.filePath(path)).path());
        QFile file(root.filePath(path));
        // A failed assertion leaves just this lambda, not the test; the file is flushed and closed
        // when the lambda returns.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("core/ok.cpp"), "#include \"core/ok.h\"\n");
    write(QStringLiteral("launch/bad.cpp"), "#include <QWidget>\n");
    write(QStringLiteral("newroom/thing.cpp"), "int x;\n");
    write(QStringLiteral("docs/readme.md"), "text\n");
    const QList<Breach> found = check_tree(dir.path(), widget_headers);
    QStringList files;
    for (const Breach &breach : found)
        files.append(breach.file);
    // Sorted so that the order in which the folders are visited does not matter.
    files.sort();
    // An unknown folder with source in it is reported by its own name, not by the file's; docs,
    // holding just a .md file, is not reported.
    EXPECT_EQ(files, QStringList({QStringLiteral("launch/bad.cpp"), QStringLiteral("newroom")}));
}
