/*
 * Exercises how folder files are parsed, saved, found on disk and loaded into the shared index.
 * The first tests feed bytes straight to the parser; the later ones write real files into a
 * temporary folder, run a load or save on them and compare the resulting maps or raw bytes.
 * Reading lower-cases entries and keeps section names, while saving sorts, so a file that went
 * through both once no longer changes. The load and save command tests pass their state through a
 * local GlobalVariable, so nothing carries over from one test to the next.
 */
#include "core/global_variable.h"
#include "core/text_decode.h"
#include "data/folders_read.h"
#include "data/folders_save.h"
#include "data/folders_search.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// ASSERT_TRUE returns from this helper only, so after a failed open the calling test is marked
// failed but still runs on. The file is closed when the QFile goes out of scope, which puts the
// bytes on disk before the caller reads them.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The result of read_whole_file is not looked at here; a file that could not be read shows up as a
// mismatch in the caller's comparison.
QByteArray read_bytes(const QString &path)
{
    QByteArray bytes;
    read_whole_file(path, bytes);
    return bytes;
}

// Ends each part, the last one included, with the line end the saver itself uses, so expected
// bytes need not spell it out. An empty part becomes a blank line.
QByteArray lines(std::initializer_list<const char *> parts)
{
    QByteArray out;
    for (const char *part : parts)
        out += QByteArray(part) + folders_save::line_end();
    return out;
}

// One input for the parser. When read is false the parser must return no value at all, and
// expected stays empty.
struct ReadCase
{
    const char *name;
    QByteArray bytes;
    bool read;
    FolderFile expected;  // only sections worth checking
};

TEST(FolderFileRead, ReadingRules)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    // All lower case already, so the lower-casing of entries leaves it alone and the same bytes
    // serve as the expected entry.
    const QByteArray huge_line(2 * 1024 * 1024, 'a');
    const ReadCase cases[] = {
        {"plain", "[ROOT_FOLDER]\nPacMan\n\n[Shooters]\ngalaga\n", true,
         {{"ROOT_FOLDER", {"pacman"}}, {"Shooters", {"galaga"}}, {"FOLDER_SETTINGS", {}}}},
        {"bom and crlf", bom + "[Shooters]\r\n  Galaga  \r\n", true,
         {{"Shooters", {"galaga"}}, {"ROOT_FOLDER", {}}}},
        {"root header any case with inner blanks", "[ root_Folder ]\ndkong\n", true, {{"ROOT_FOLDER", {"dkong"}}}},
        {"settings lower-cased", "[folder_settings]\nRootFolderIcon golden\n", true,
         {{"FOLDER_SETTINGS", {"rootfoldericon golden"}}}},
        {"inner blanks kept in names", "[ Shooters ]\na\n[Shooters]\nb\n", true,
         {{" Shooters ", {"a"}}, {"Shooters", {"b"}}}},
        {"same section merges", "[A]\nx\n[B]\ny\n[A]\nz\n", true, {{"A", {"x", "z"}}, {"B", {"y"}}}},
        {"remark is an entry", "[A]\n; My Remark\n", true, {{"A", {"; my remark"}}}},
        {"names with bar and brackets", "[a|b]\nx\n[[c]]\ny\n", true, {{"a|b", {"x"}}, {"[c]", {"y"}}}},
        {"entry before first section", "pacman\n[A]\nx\n", false, {}},
        {"blank lines before first section", "\n   \n[A]\nx\n", true, {{"A", {"x"}}}},
        {"not utf-8", "[A]\n\xff\xfe\x00\x01\n", false, {}},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xd8", 20), false, {}},
        {"empty file", "", true, {{"FOLDER_SETTINGS", {}}, {"ROOT_FOLDER", {}}}},
        {"megabyte line", "[A]\n" + huge_line + "\n", true, {{"A", {QString::fromLatin1(huge_line)}}}},
        {"megabyte line before a section", huge_line + "\n[A]\n", false, {}},
        {"lone bracket is an entry", "[A]\n[\n]\n[]\n", true, {{"A", {"[", "]"}}, {"", {}}}},
    };
    for (const ReadCase &c : cases) {
        const std::optional<FolderFile> file = folders_read::parse_folder_ini(c.bytes);
        // The assertion ends the whole test at the first wrong outcome; the cases after it do not
        // run.
        ASSERT_EQ(file.has_value(), c.read) << c.name;
        if (!file)
            continue;
        // Both sections must be there even if the input names neither: the empty file still yields
        // the two of them, without entries.
        EXPECT_TRUE(file->contains("FOLDER_SETTINGS")) << c.name;
        EXPECT_TRUE(file->contains("ROOT_FOLDER")) << c.name;
        for (auto it = c.expected.constBegin(); it != c.expected.constEnd(); ++it)
            EXPECT_EQ(file->value(it.key()), it.value()) << c.name << " section " << it.key().toStdString();
    }
}

// Guards the section count and the last section of a large file, where each section holds a single
// id.
TEST(FolderFileRead, ThousandsOfSections)
{
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += "[section " + QByteArray::number(i) + "]\nid" + QByteArray::number(i) + "\n";
    const std::optional<FolderFile> file = folders_read::parse_folder_ini(bytes);
    ASSERT_TRUE(file);
    // The 5000 numbered sections plus FOLDER_SETTINGS and ROOT_FOLDER, which the parser adds by
    // itself.
    EXPECT_EQ(file->size(), 5002);
    EXPECT_EQ(file->value("section 4999"), QStringList({"id4999"}));
}

// With a dictionary passed in, an entry that matches a known id reuses the dictionary's string, so
// big folder files do not hold a second copy of each id.
TEST(FolderFileRead, KnownIdsShareTheDataSetText)
{
    MachineDict dict;
    dict.reset(1);
    dict.add_row("pacman", {"x"});
    dict.finish();
    const std::optional<FolderFile> file = folders_read::parse_folder_ini("[A]\nPACMAN\nother\n", &dict);
    ASSERT_TRUE(file);
    // Reading through const objects matters here: a non-const access to a shared QString may
    // detach it and give it a new buffer.
    const QStringList ids = file->value("A");
    EXPECT_EQ(ids, QStringList({"pacman", "other"}));
    // Compares addresses, not text. PACMAN is first lower-cased to pacman, found in the dictionary
    // and replaced by its string; "other" is unknown and just keeps its text.
    EXPECT_EQ(ids.at(0).constData(), dict.id(0).constData());
}

TEST(FolderFileSave, WritesSortedLowerCasedWithBomAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mixed.ini");
    // Sections and entries are out of order and in mixed case, and x stands twice, so each rule of
    // the saver has something to change.
    write_file(path, "[Zeta]\nB2\nA1\n[ROOT_FOLDER]\nPacman\nDKong\n[Alpha]\n; Remark\nx\nx\n[FOLDER_SETTINGS]\nIcon A\n");
    const std::optional<FolderFile> file = folders_read::read_folder_ini(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(folders_save::save(path, *file));
    // The two fixed sections come first and the others follow sorted. B2, A1 becomes a1, b2; the
    // double x stays double; section names keep their case; a blank line closes each section, the
    // last one too.
    const QByteArray expected = "\xEF\xBB\xBF"
                                + lines({"[FOLDER_SETTINGS]", "icon a", "", "[ROOT_FOLDER]", "dkong", "pacman", "",
                                         "[Alpha]", "; remark", "x", "x", "", "[Zeta]", "a1", "b2", ""});
    EXPECT_EQ(read_bytes(path), expected);
    // Reading the saved file back and saving again changes nothing.
    const std::optional<FolderFile> again = folders_read::read_folder_ini(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value("Alpha"), QStringList({"; remark", "x", "x"}));
    // Called with one argument, format puts the byte order mark in front, as save does.
    EXPECT_EQ(folders_save::format(*again), expected);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"mixed.ini"}));
}

// The emoji is stored in UTF-16 as the pair D83D DE00. Comparing code units would put it before
// U+FF21, since D83D is less than FF21; by code point the order is 61, FF21, 1F600.
TEST(FolderFileSave, SectionsAndLinesSortByCodePoint)
{
    FolderFile file{{"FOLDER_SETTINGS", {}}, {"ROOT_FOLDER", {}},
                    {QString::fromUtf16(u"\U0001F600"), {}}, {QString::fromUtf16(u"\uFF21"), {}}, {"a", {}}};
    const QString text = QString::fromUtf8(folders_save::format(file, false));
    EXPECT_LT(text.indexOf("[a]"), text.indexOf(QString::fromUtf16(u"[\uFF21]")));
    EXPECT_LT(text.indexOf(QString::fromUtf16(u"[\uFF21]")), text.indexOf(QString::fromUtf16(u"[\U0001F600]")));
}

TEST(FolderFileSave, FailedSaveIsReported)
{
    QTemporaryDir dir;
    // A folder stands where the file would be renamed to.
    const QString blocked = dir.filePath("blocked.ini");
    QDir().mkpath(blocked);
    EXPECT_FALSE(folders_save::save(blocked, FolderFile{{"ROOT_FOLDER", {"a"}}}));
    // A save does not create missing parent folders; it returns false.
    EXPECT_FALSE(folders_save::save(dir.filePath("no/such/folder/x.ini"), FolderFile{}));
}

TEST(FolderFileSave, SaveCommandWritesEditedFilesAndForgetsThemAll)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.ini");
    const QString bad = dir.filePath("missing_folder/bad.ini");
    const QString untouched = dir.filePath("untouched.ini");
    write_file(untouched, "[A]\nZ\n");
    // Three files in memory: one that can be saved, one whose folder does not exist, and one that
    // differs from the disk but is not marked as edited.
    GlobalVariable gv;
    gv.external_index.insert(good, {{"ROOT_FOLDER", {"b", "a"}}, {"FOLDER_SETTINGS", {}}});
    gv.external_index.insert(bad, {{"ROOT_FOLDER", {"c"}}});
    gv.external_index.insert(untouched, {{"A", {"changed"}}});
    gv.external_index_files_be_edited = {good, bad};
    const QStringList failed = folders_save::save_edited_files(gv);
    EXPECT_EQ(failed, QStringList({bad}));
    // The marks are dropped for the failed file as well; the returned list is what still names it.
    EXPECT_TRUE(gv.external_index_files_be_edited.isEmpty());
    EXPECT_EQ(folders_read::read_folder_ini(good)->value("ROOT_FOLDER"), QStringList({"a", "b"}));
    // The upper-case Z and the missing byte order mark show that the file was not rewritten, for a
    // save would have changed both.
    EXPECT_EQ(read_bytes(untouched), QByteArray("[A]\nZ\n"));
}

TEST(FolderFileSearch, FindsFilesByExtensionDirectlyInTheFolder)
{
    QTemporaryDir dir;
    write_file(dir.filePath("a.ini"), "");
    write_file(dir.filePath("b.source_ini"), "");
    write_file(dir.filePath("c.ini.bak"), "");
    write_file(dir.filePath("D.INI"), "");
    // A folder whose name ends in .ini must not be taken for a file, and the file inside nested
    // must not be reached.
    QDir(dir.path()).mkpath("sub.ini");
    QDir(dir.path()).mkpath("nested");
    write_file(dir.filePath("nested/e.ini"), "");
    const QMap<QString, QString> found = folders_search::search(dir.path());
#ifdef Q_OS_WIN
    EXPECT_EQ(found.values(), QStringList({"a.ini", "D.INI"}));
#else
    // Names are compared with case here, so D.INI is left out; c.ini.bak has .ini only in the
    // middle.
    EXPECT_EQ(found.values(), QStringList({"a.ini"}));
#endif
    // Keys are the folder as passed in plus the file name; values are the bare names.
    EXPECT_EQ(found.firstKey(), dir.path() + "/a.ini");
    EXPECT_EQ(folders_search::search(dir.path(), ".source_ini").values(), QStringList({"b.source_ini"}));
    EXPECT_TRUE(folders_search::search(dir.filePath("does_not_exist")).isEmpty());
}

TEST(FolderFileLoad, ReadsEveryFolderOfThePathAndLeavesOutBadFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("one");
    QDir(dir.path()).mkpath("two");
    write_file(dir.filePath("one/good.ini"), "[A]\nx\n");
    write_file(dir.filePath("one/bad.ini"), "x\n[A]\n");
    write_file(dir.filePath("two/other.ini"), "[B]\ny\n");
    write_file(dir.filePath("two/src.source_ini"), "[S]\nfoo.cpp\n");
    write_file(dir.filePath("two/sl.sl_ini"), "[S]\nnes smb\n");
    // Parts are split at semicolons and may stand in double quotes. The last folder does not exist
    // and simply adds nothing.
    const QString value = "\"" + dir.filePath("one") + "\";" + dir.filePath("two") + ";" + dir.filePath("none");
    const ExternalIndex index = folders_read::get_external_index_data(value, ListKind::Mame);
    // bad.ini has an entry before its first section, which the parser refuses, so the file is
    // missing from the index instead of standing there empty.
    EXPECT_EQ(index.keys(), QStringList({dir.filePath("one/good.ini"), dir.filePath("two/other.ini")}));
    // The list kind picks the extension: .ini for Mame, .sl_ini for software lists.
    EXPECT_EQ(folders_read::get_external_index_data(value, ListKind::SoftwareList).keys(),
              QStringList({dir.filePath("two/sl.sl_ini")}));
    EXPECT_EQ(folders_read::get_external_read_only_index_data(value, ".source_ini").keys(),
              QStringList({dir.filePath("two/src.source_ini")}));
}

TEST(FolderFileLoad, EmptyPartSearchesTheProgramFolder)
{
    QTemporaryDir dir;
    write_file(dir.filePath("here.ini"), "[A]\nx\n");
    // The current folder belongs to the whole process. It is put back right after the load, before
    // the temporary folder is deleted and before another test resolves a relative path.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const ExternalIndex index = folders_read::get_external_index_data(";", ListKind::Mame);
    QDir::setCurrent(previous);
    // The key carries no leading "./". Both sides of the semicolon are empty and name the same
    // folder, yet the file is listed once.
    EXPECT_EQ(index.keys(), QStringList({"here.ini"}));
}

TEST(FolderFileLoad, ReadOnlyFileIsShownButNotEditable)
{
    QTemporaryDir dir;
    write_file(dir.filePath("rw.ini"), "[A]\nx\n");
    write_file(dir.filePath("ro.ini"), "[A]\nx\n");
    QFile::setPermissions(dir.filePath("ro.ini"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    GlobalVariable gv;
    gv.user_configure_data.set("folders_path", ConfigValue::text(dir.path()));
    // A mark left from an earlier load; loading again must drop it, because the index is filled
    // afresh from the disk.
    gv.external_index_files_be_edited = {"stale"};
    folders_read::load_folder_files(gv);
    EXPECT_EQ(gv.external_index.size(), 2);
    EXPECT_TRUE(gv.external_index_files_be_edited.isEmpty());
    EXPECT_TRUE(gv.external_index_files_editable.contains(dir.filePath("rw.ini")));
    // What rights ignore file permissions (an administrator) may edit it.
    EXPECT_EQ(gv.external_index_files_editable.contains(dir.filePath("ro.ini")),
              QFileInfo(dir.filePath("ro.ini")).isWritable());
}

// Whatever rights the tests run with: the write test is the seam.
TEST(FolderFileLoad, EditableOnlyWhenTheSaveCanWriteBesideTheFile)
{
    // None of these paths need exist, as the passed function answers in place of the file system.
    ExternalIndex index;
    for (const char *path : {"/open/a.ini", "/open/locked.ini", "/shut/b.ini", "/shut/c.ini"})
        index.insert(path, {});
    QStringList asked;
    const auto writable = [&](const QString &path) {
        asked.append(path);
        // The folder "/shut" takes no new file, though its files are writable.
        return path != "/shut" && path != "/open/locked.ini";
    };
    // A file is editable only if both its folder and the file itself are writable: locked.ini
    // fails by itself, b.ini and c.ini fail by their folder.
    const QSet<QString> editable = folders_read::editable_files(index, writable);
    EXPECT_EQ(editable, QSet<QString>({"/open/a.ini"}));
    // Each folder is asked about once.
    EXPECT_EQ(asked.count("/shut"), 1);
    EXPECT_EQ(asked.count("/open"), 1);
}

} // namespace
