// Where a start keeps its files: beside the program when it may write
// there, else in the user's data folder; and where it finds its shipped data.

#include "qt_printers.h"
#include "widget_application.h"

#include "core/folder_layout.h"
#include "core/global_static_filepath.h"
#include "shell/ui_about_windows.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

using namespace vexa;

namespace {

// Puts the folders start-up chose back to the defaults after a test.
struct FoldersBack
{
    ~FoldersBack() { filepath::use_folders(QStringLiteral("vexa_source"), QStringLiteral(".vexa")); }
};

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(FolderLayout, UserDataFolderFollowsTheXdgRules)
{
    const struct { const char *xdg, *home, *expected; } cases[] = {
        {"/data/home", "/home/ann", "/data/home/vexa"},
        {"/data/home/", "/home/ann", "/data/home/vexa"},
        {"", "/home/ann", "/home/ann/.local/share/vexa"},
        // A relative value is no valid setting and is ignored.
        {"data", "/home/ann", "/home/ann/.local/share/vexa"},
        {"./data", "/home/ann/", "/home/ann/.local/share/vexa"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(user_data_folder(QString::fromLatin1(c.xdg), QString::fromLatin1(c.home)), c.expected)
            << c.xdg << " " << c.home;
}

TEST(FolderLayout, WriteProbeTellsWritableFoldersAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    EXPECT_TRUE(folder_is_writable(dir.path()));
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();
    EXPECT_FALSE(folder_is_writable(dir.filePath("missing")));
    // No user may make a file there, root included.
    EXPECT_FALSE(folder_is_writable(QStringLiteral("/proc")));
}

TEST(FolderLayout, AnExistingWorkingFolderDecidesInsteadOfTheProgramFolder)
{
    QTemporaryDir dir;
    EXPECT_TRUE(may_write_beside(dir.path()));
    // A regular file named .vexa is replaced at start: the folder decides.
    QFile blocker(dir.filePath(".vexa"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(may_write_beside(dir.path()));
    ASSERT_TRUE(QFile::remove(dir.filePath(".vexa")));
    // A working folder nobody may write, in a folder that may be written.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), dir.filePath(".vexa")));
    EXPECT_FALSE(may_write_beside(dir.path()));
    QFile::remove(dir.filePath(".vexa"));
}

TEST(FolderLayout, AWritableWorkingFolderServesInAFolderItsUserMayNotWrite)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the installed start test covers it";
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(".vexa");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_TRUE(may_write_beside(dir.path()));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(".vexa"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(may_write_beside(dir.path()));
    QFile::setPermissions(dir.filePath(".vexa"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FolderLayout, WorkingFolderAndShippedDataForEachKindOfFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // A portable folder (data beside), an installation (bin with ../share/vexa),
    // an installation whose own copy of the data sits beside it, and a
    // program with no data anywhere.
    QDir(root).mkpath("portable/vexa_source");
    QDir(root).mkpath("prefix/bin");
    QDir(root).mkpath("prefix/share/vexa");
    QDir(root).mkpath("both/bin/vexa_source");
    QDir(root).mkpath("both/share/vexa");
    QDir(root).mkpath("bare");
    const QString user = QStringLiteral("/home/ann/.local/share/vexa");
    const struct {
        const char *program;
        bool beside;
        const char *working, *source;  // "~" stands for the temporary root
    } cases[] = {
        {"portable", true, ".vexa", "vexa_source"},
        {"portable", false, "", "~/portable/vexa_source"},
        {"prefix/bin", true, ".vexa", "~/prefix/share/vexa"},
        {"prefix/bin", false, "", "~/prefix/share/vexa"},
        {"both/bin", false, "", "~/both/bin/vexa_source"},
        {"bare", true, ".vexa", "vexa_source"},
        {"bare", false, "", "~/bare/vexa_source"},
    };
    for (const auto &c : cases) {
        const QString program = root + '/' + c.program;
        const FolderLayout layout = folder_layout(program, user, c.beside);
        const QString label = QString::fromLatin1(c.program) + (c.beside ? " beside" : " user");
        EXPECT_EQ(layout.program_folder, program) << label.toStdString();
        EXPECT_EQ(layout.beside_program, c.beside) << label.toStdString();
        EXPECT_EQ(layout.base_folder, c.beside ? program : user) << label.toStdString();
        EXPECT_EQ(layout.working_folder, *c.working ? QString::fromLatin1(c.working) : user) << label.toStdString();
        EXPECT_EQ(layout.source_folder, QString::fromLatin1(c.source).replace('~', root)) << label.toStdString();
    }
}

TEST(FolderLayout, SettingsNamingShippedFilesFollowTheShippedData)
{
    FoldersBack back;
    QTemporaryDir dir;
    const QString shipped = dir.filePath("share/vexa");
    QDir().mkpath(shipped + "/ui_translation");
    const QString english = shipped + "/ui_translation/English.txt";

    // Beside the program the settings are read as written.
    EXPECT_EQ(filepath::shipped_file("vexa_source/ui_translation/English.txt"), "vexa_source/ui_translation/English.txt");

    filepath::use_folders(shipped, dir.filePath("user"));
    // A setting written beside the shipped data (also by Windows) finds it
    // wherever the data now is; other settings stay as they are.
    const struct { const char *setting; QString expected; } reads[] = {
        {"vexa_source/ui_translation/English.txt", english},
        {"vexa_source\\ui_translation\\English.txt", english},
        {"lang/English.txt", "lang/English.txt"},
        {"vexa_source_old/English.txt", "vexa_source_old/English.txt"},
        {"/opt/English.txt", "/opt/English.txt"},
    };
    for (const auto &r : reads)
        EXPECT_EQ(filepath::shipped_file(QString::fromLatin1(r.setting)), r.expected) << r.setting;

    // A chosen file is stored in that form only when it is shipped data.
    EXPECT_EQ(QDir::fromNativeSeparators(filepath::setting_for_shipped_file(english)),
              "vexa_source/ui_translation/English.txt");
    EXPECT_EQ(filepath::setting_for_shipped_file(dir.filePath("share/vexa2/English.txt")), QString());
    EXPECT_EQ(filepath::setting_for_shipped_file(dir.filePath("English.txt")), QString());
}

TEST(FolderLayout, AboutWindowShowsTheWorkingFolderInUse)
{
    if (!vexa_test::ensure_widget_application())
        GTEST_SKIP() << "no widget application";
    FoldersBack back;
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const struct { QString working, shown; } cases[] = {
        {".vexa", QDir::toNativeSeparators(QDir(dir.path()).absoluteFilePath(".vexa"))},
        {dir.filePath("home/.local/share/vexa"), QDir::toNativeSeparators(dir.filePath("home/.local/share/vexa"))},
    };
    for (const auto &c : cases) {
        filepath::use_folders(QStringLiteral("vexa_source"), c.working);
        EXPECT_EQ(about_windows::settings_folder_shown(), c.shown);
        std::unique_ptr<QDialog> about(about_windows::make_about_window());
        EXPECT_TRUE(about_windows::text_of(about.get())->toPlainText().contains("设置与缓存所在文件夹：" + c.shown))
            << c.shown.toStdString();
    }
    QDir::setCurrent(old);
}
