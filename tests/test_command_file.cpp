// Emulator command files: how their lines become an argument list and a
// working folder, and which file an entry's number names.

#include "launch/command_file.h"
#include "launch/emu_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// One call of the uni BIOS callback as the interpreter made it. The defaulted comparison covers
// all three strings, so whole lists of calls can be compared.
struct Question
{
    QString machine, folder, program;
    bool operator==(const Question &) const = default;
};

// The fixture gives the interpreter a made-up MAME and a callback that records its calls.
// GoogleTest builds a new object for each test, but the cases looped over inside one test share
// it, recorded questions included.
class CommandFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("emu_folder"));
        QDir(dir_.path()).mkpath(QStringLiteral("sub"));
        context_.mame_program = QStringLiteral("/opt/mame/mame");
        context_.mame_working_folder = QStringLiteral("/opt/mame");
        context_.program_folder = dir_.path();
        // Takes the place of running an emulator: it notes what was asked and returns whatever the
        // test put into answer_. It reads answer_ at the time of the call, so a test can change
        // the answer between two files.
        context_.uni_bios_last = [this](const QString &machine, const QString &folder,
                                        const QString &program) -> std::optional<QString> {
            questions_.append({machine, folder, program});
            return answer_;
        };
    }
    CommandFilePlan machine(const QByteArray &content)
    {
        CommandFileEntry entry;
        entry.machine = QStringLiteral("sf2");
        return interpret_command_file(content, entry, context_);
    }
    CommandFilePlan software(const QByteArray &content)
    {
        // The entry holds the list and the item, parted by a blank. From "nes smb" come nes for
        // %xml%, smb for %software% and nes:smb for %xml:software%.
        return interpret_command_file(content, software_entry(QStringLiteral("nes smb")), context_);
    }
    QString path(const char *name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
    CommandFileContext context_;
    // Three answers are possible: a name, an empty string for a machine without a uni BIOS, and
    // nullopt when the question could not be answered.
    std::optional<QString> answer_ = QString();
    QList<Question> questions_;
};

// These two must equal the paths that SetUp puts into the context, since the expected plans are
// built from them.
const QString mame = QStringLiteral("/opt/mame/mame");
const QString mame_folder = QStringLiteral("/opt/mame");

TEST_F(CommandFile, PlaceholdersOfMachineAndSoftwareFiles)
{
    struct Case
    {
        const char *what;
        bool software;
        QByteArray content;
        QStringList arguments;
        bool counts_as_mame;
    };
    // The rest of a "command" line is one argument however many blanks it has, so "-seconds_to_run
    // 2" is not split. A plan counts as MAME through %mame% alone; a program given by "command"
    // does not.
    const Case cases[] = {
        {"mame and machine", false, "%mame%\n%machine%\n", {mame, "sf2"}, true},
        {"rest after a placeholder is ignored", false, "%mame% -x\n%machine% pacman\n", {mame, "sf2"}, true},
        {"command keeps its blanks", false, "%mame%\n%machine%\ncommand -seconds_to_run 2\n",
         {mame, "sf2", "-seconds_to_run 2"}, true},
        {"command alone and bare words are ignored", false, "command\n/usr/bin/emu\n-window\n%machine%\n", {"sf2"}, false},
        {"byte-order mark, CRLF, comments, blanks and indentation", false,
         "\xEF\xBB\xBF# my file\r\n\r\n   %mame%   \r\n\t%machine%\r\n  # command -no\r\n", {mame, "sf2"}, true},
        {"software placeholders mean nothing for a machine", false, "%xml%\n%software%\n%xml:software%\n", {}, false},
        {"software file", true, "%mame%\n%xml%\n%software%\n%machine%\n%xml:software%\n",
         {mame, "nes", "smb", "nes:smb"}, true},
        {"another emulator for a software item", true, "command /usr/bin/fceux\ncommand --fullscreen\n%xml:software%\n",
         {"/usr/bin/fceux", "--fullscreen", "nes:smb"}, false},
        {"placeholders are case-sensitive", false, "%MAME%\n%Machine%\n", {}, false},
        {"no usable line", false, "# nothing here\n\n", {}, false},
        {"empty file", false, "", {}, false},
    };
    for (const Case &c : cases) {
        const CommandFilePlan plan = c.software ? software(c.content) : machine(c.content);
        EXPECT_EQ(plan.arguments, c.arguments) << c.what;
        EXPECT_EQ(plan.counts_as_mame, c.counts_as_mame) << c.what;
        // None of these files has a %cwd% line, so the folder is MAME's when %mame% was used and
        // otherwise stays empty.
        EXPECT_EQ(plan.working_folder, c.counts_as_mame ? mame_folder : QString()) << c.what;
        EXPECT_FALSE(plan.aborted) << c.what;
    }
}

TEST_F(CommandFile, WorkingFolderLines)
{
    const QString emu_folder = QDir(path("emu_folder")).absolutePath();
    const QString sub = QDir(path("sub")).absolutePath();
    struct Case
    {
        const char *what;
        QByteArray content;
        QString folder;
    };
    // SetUp creates emu_folder and sub and nothing else, so other names are missing folders. A
    // line that names one changes nothing, and %cwd% beats MAME's folder whichever of the two
    // lines comes first.
    const Case cases[] = {
        {"absolute", "%cwd% " + emu_folder.toUtf8() + "\ncommand prog\n", emu_folder},
        {"relative to the program folder", "%cwd% sub\ncommand prog\n", sub},
        {"missing folder is ignored", "%cwd% no/such/folder\ncommand prog\n", QString()},
        {"alone is ignored", "%cwd%\ncommand prog\n", QString()},
        {"a later valid line wins", "%cwd% sub\n%cwd% " + emu_folder.toUtf8() + "\ncommand prog\n", emu_folder},
        {"a later invalid line keeps the earlier", "%cwd% sub\n%cwd% nowhere\ncommand prog\n", sub},
        {"it wins over MAME's folder", "%mame%\n%cwd% sub\n", sub},
        {"MAME's folder when none is valid", "%cwd% nowhere\n%mame%\n", mame_folder},
    };
    for (const Case &c : cases)
        EXPECT_EQ(machine(c.content).working_folder, c.folder) << c.what;
}

TEST_F(CommandFile, UniBiosQuestionsAskTheRightProgramAboutTheRightMachine)
{
    const QString sub = QDir(path("sub")).absolutePath();
    struct Case
    {
        const char *what;
        bool software;
        QByteArray content;
        // An empty folder beside a named program means the program folder; the loop below fills it
        // in, because the temporary path is not known when the cases are written.
        QList<Question> asked;
        QStringList arguments;
    };
    answer_ = QStringLiteral("unibios40");
    // An empty program means the configured MAME. A machine's file asks about its own machine and
    // must not name one, while a software file has to name it. The "_other" form asks the first
    // argument collected so far, so as the first line it has nobody to ask.
    const Case cases[] = {
        {"machine: the configured MAME", false, "%mame%\n%machine%\n%unibios_last%\n", {{"sf2", "", ""}},
         {mame, "sf2", "-bios", "unibios40"}},
        {"machine: a name after it is ignored", false, "%mame%\n%unibios_last% neogeo\n", {}, {mame}},
        {"software: the named machine", true, "%mame%\n%unibios_last% neogeo\n%xml:software%\n",
         {{"neogeo", "", ""}}, {mame, "-bios", "unibios40", "nes:smb"}},
        {"software: alone is ignored", true, "%mame%\n%unibios_last%\n", {}, {mame}},
        {"other program: first line is ignored", false, "%unibios_last_other%\ncommand /emu/other\n", {},
         {"/emu/other"}},
        {"other program: the first argument, from the program folder", false,
         "command /emu/other\n%machine%\n%unibios_last_other%\n", {{"sf2", "", "/emu/other"}},
         {"/emu/other", "sf2", "-bios", "unibios40"}},
        {"other program: in the working folder set so far", false,
         "%cwd% sub\ncommand /emu/other\n%unibios_last_other%\n", {{"sf2", sub, "/emu/other"}},
         {"/emu/other", "-bios", "unibios40"}},
        {"other program, software: the named machine", true, "command /emu/other\n%unibios_last_other% neogeo\n",
         {{"neogeo", "", "/emu/other"}}, {"/emu/other", "-bios", "unibios40"}},
        {"each line asks again", false, "%mame%\n%unibios_last%\n%unibios_last%\n", {{"sf2", "", ""}, {"sf2", "", ""}},
         {mame, "-bios", "unibios40", "-bios", "unibios40"}},
    };
    for (const Case &c : cases) {
        // The fixture keeps the questions of the case before, which would otherwise be counted for
        // this one.
        questions_.clear();
        const CommandFilePlan plan = c.software ? software(c.content) : machine(c.content);
        QList<Question> expected = c.asked;
        for (Question &q : expected)
            if (q.folder.isEmpty() && !q.program.isEmpty())
                q.folder = dir_.path();  // no "%cwd%" yet: the program folder
        EXPECT_EQ(questions_, expected) << c.what;
        EXPECT_EQ(plan.arguments, c.arguments) << c.what;
    }
}

TEST_F(CommandFile, NoUniBiosLeavesTheRestAndNoAnswerStartsNothing)
{
    answer_ = QString();
    // An empty answer adds neither "-bios" nor a name, and reading goes on to %machine%.
    EXPECT_EQ(machine("%mame%\n%unibios_last%\n%machine%\n").arguments, (QStringList{mame, "sf2"}));
    answer_ = std::nullopt;  // MAME's list was not XML, or it did not end in time
    const CommandFilePlan plan = machine("%mame%\n%unibios_last%\n%machine%\n");
    EXPECT_TRUE(plan.aborted);
    // %mame% had already been collected when the question failed. The list is emptied so that a
    // half-built command cannot be started.
    EXPECT_TRUE(plan.arguments.isEmpty());
    // One question comes from each of the two files in this test, as the list was not cleared
    // between them.
    EXPECT_EQ(questions_.size(), 2) << "the lines after a failed question are not read";
}

TEST(EmuFiles, FoldersOfEntriesStayInsideTheWorkingFolder)
{
    struct Case
    {
        const char *sourcefile;
        std::optional<QString> folder;
    };
    // Both slashes part folders, and just the last extension is cut, so neogeo.v2.cpp keeps ".v2".
    // A path is refused as a whole for a "." or ".." part, a leading slash, a drive or an empty
    // name, which is also what ".cpp" leaves.
    const Case cases[] = {
        {"cps1.cpp", ".vexa/emu_source/cps1"},
        {"capcom/cps1.cpp", ".vexa/emu_source/capcom/cps1"},
        {"capcom\\cps1.cpp", ".vexa/emu_source/capcom/cps1"},
        {"neogeo/neogeo.v2.cpp", ".vexa/emu_source/neogeo/neogeo.v2"},
        {"noextension", ".vexa/emu_source/noextension"},
        {"../../x", std::nullopt},
        {"capcom/../../x.cpp", std::nullopt},
        {"/etc/passwd.cpp", std::nullopt},
        {"c:/x.cpp", std::nullopt},
        {"./x.cpp", std::nullopt},
        {"", std::nullopt},
        {".cpp", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(emu_files::source_folder(QString::fromUtf8(c.sourcefile)), c.folder) << c.sourcefile;

    EXPECT_EQ(emu_files::software_list_folder("nes"), QStringLiteral(".vexa/emu_sl/nes"));
    // A list's name has to be a single folder name, so unlike a source file it may not contain a
    // slash of either kind.
    for (const char *bad : {"..", ".", "", "a/b", "a\\b"})
        EXPECT_EQ(emu_files::software_list_folder(QString::fromUtf8(bad)), std::nullopt) << bad;
    EXPECT_EQ(emu_files::numbered_file(".vexa/emu", 3), QStringLiteral(".vexa/emu/3.txt"));
}

TEST(EmuFiles, ListingShowsNumberedFilesFirstThenOtherTextFiles)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Created out of order on purpose. 3.txt.bak begins like a numbered file but does not end in
    // .txt, and other.TXT shows that the extension is compared without case.
    for (const char *name : {"7.txt", "0.txt", "other.TXT", "readme.md", "3.txt.bak", "z.txt"}) {
        QFile f(d.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    d.mkpath(QStringLiteral("5.txt"));     // a folder, not a file
    d.mkpath(QStringLiteral("sub.txt"));
    QStringList listed = emu_files::list_command_files(dir.path());
    ASSERT_GE(listed.size(), 2);
    EXPECT_EQ(listed.mid(0, 2), (QStringList{"0.txt", "7.txt"}));
    // The order of the remaining files is not promised, so they are sorted before the comparison.
    QStringList others = listed.mid(2);
    others.sort();
    EXPECT_EQ(others, (QStringList{"other.TXT", "z.txt"}));
    EXPECT_TRUE(emu_files::list_command_files(d.filePath("missing")).isEmpty());
}

} // namespace
