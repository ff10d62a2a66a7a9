// MAME's ROM folders and the scan that finds which entries the user has.

#include "launch/rom_scan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
}

// Sets a variable for one test and puts back what was there.
struct EnvVar
{
    EnvVar(const char *name, const QString &value)
        : name(name), was_set(qEnvironmentVariableIsSet(name)), before(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvVar()
    {
        if (was_set)
            qputenv(name, before);
        else
            qunsetenv(name);
    }
    const char *name;
    bool was_set;
    QByteArray before;
};

TEST(RomScan, RompathComesFromTheFirstRompathLine)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        QString rompath;
    };
    const Case cases[] = {
        {"MAME 0.251", {"homepath                  .", "rompath                   $HOME/mame/roms;/usr/share/games/mame/roms", "hashpath x"},
         "$HOME/mame/roms;/usr/share/games/mame/roms"},
        {"trailing blanks and line end", {"rompath \"C:\\My Roms\";roms  \r\n"}, "\"C:\\My Roms\";roms"},
        {"tab", {"rompath\troms"}, "roms"},
        {"first of two", {"rompath a", "rompath b"}, "a"},
        {"a key that only begins alike", {"rompathx a", "rompath_extra b"}, ""},
        {"nothing after the blanks", {"rompath    ", "rompath real"}, "real"},
        {"not at the line start", {"  rompath a"}, ""},
        {"no line", {"Unknown option: -showconfig"}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rompath_from_showconfig(c.lines), c.rompath) << c.what;
}

// MAME's own rule for the paths of its ini (RealMameAudit.RompathOfTheIni
// checks it against MAME itself).
TEST(RomScan, RompathPiecesAreExpandedAsMameExpandsThem)
{
    EnvVar roms("VEXA_TEST_ROMS", QStringLiteral("/data/roms"));
    EnvVar home("HOME", QStringLiteral("/home/me"));
    qunsetenv("VEXA_TEST_UNSET_NAME");
    struct Case
    {
        const char *piece;
        const char *expanded;
    };
    const Case cases[] = {
#ifdef Q_OS_WIN
        {"%VEXA_TEST_ROMS%\\mame", "/data/roms\\mame"},
        {"%VEXA_TEST_UNSET_NAME%\\x", "%VEXA_TEST_UNSET_NAME%\\x"},
        {"~/roms", "~/roms"},
        {"$VEXA_TEST_ROMS", "$VEXA_TEST_ROMS"},
#else
        {"$VEXA_TEST_ROMS/mame", "/data/roms/mame"},
        {"${VEXA_TEST_ROMS}x", "/data/romsx"},
        {"$VEXA_TEST_ROMS.x", "/data/roms.x"},
        {"~/roms", "/home/me/roms"},
        {"~", "/home/me"},
        {"~me/roms", "~me/roms"},           // another user's folder is not MAME's to find
        {"/x/~/roms", "/x/~/roms"},         // only a leading one
        {"$VEXA_TEST_UNSET_NAME/x", "/x"},  // not set: nothing
        {"${VEXA_TEST_UNSET_NAME}/x", "/x"},
        {"${VEXA_TEST_ROMS", "${VEXA_TEST_ROMS"},  // not closed: as written
        {"a$", "a$"},
        {"a$/b", "a$/b"},
        {"${}x}", ""},                      // a name is never empty: "}x" here
#endif
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expand_environment_variables(QString::fromUtf8(c.piece)), QString::fromUtf8(c.expanded)) << c.piece;
}

TEST(RomScan, FolderListKeepsOrderAndResolvesRelativePieces)
{
    QTemporaryDir program, mame;
    QDir(program.path()).mkpath("roms");
    QDir(program.path()).mkpath("only_here");
    QDir(mame.path()).mkpath("roms");
    EnvVar home("VEXA_TEST_HOME", mame.path());
    const QString p_roms = QDir(program.path()).filePath("roms");
    const QString m_roms = QDir(mame.path()).filePath("roms");

    // With MAME's working folder: relative pieces are looked up there only.
    EXPECT_EQ(roms_folder_list("\"roms\";only_here;/no/such/folder;roms;;$VEXA_TEST_HOME/roms", mame.path(),
                               program.path()),
              (QStringList{m_roms, "/no/such/folder", m_roms, m_roms}));
    // Without one: from the program folder.
    EXPECT_EQ(roms_folder_list("roms;only_here;missing", QString(), program.path()),
              (QStringList{p_roms, QDir(program.path()).filePath("only_here")}));
    // An expanded relative piece, also without MAME's working folder.
    EnvVar sub("VEXA_TEST_SUB", QStringLiteral("roms"));
    EXPECT_EQ(roms_folder_list("$VEXA_TEST_SUB", QString(), program.path()), QStringList{p_roms});
    EXPECT_TRUE(roms_folder_list("", QString(), program.path()).isEmpty());
}

class Scan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Machines: puckman with clones pacman and pacmanf; mslug; neogeo.
        sets_.all_set = {"puckman", "pacman", "pacmanf", "mslug", "neogeo", "gaunt2"};
        sets_.parent_set = {"puckman", "mslug", "neogeo", "gaunt2"};
        sets_.clone_set = {"pacman", "pacmanf"};
        dicts_.parent_to_clone.insert("puckman", {"pacman", "pacmanf"});
    }
    QString folder(const char *name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
    SetData sets_;
    DictData dicts_;
};

TEST_F(Scan, MachinesSplitAndMerged)
{
    touch(folder("a/PUCKMAN.ZIP"));          // upper case still counts
    touch(folder("a/mslug.7z"));
    touch(folder("a/neogeo.chd"));           // other extensions do not
    touch(folder("a/unknown.zip"));          // not in the data set
    touch(folder("a/deeper/gaunt2.zip"));    // deeper levels are not looked at
    QDir().mkpath(folder("b/neogeo"));       // an empty folder named after it does
    touch(folder("b/pacmanf.zip"));          // a clone alone
    const QStringList folders{folder("a"), "/no/such/folder", folder("b")};

    EXPECT_EQ(scan_machine_folders(folders, sets_, dicts_, false),
              (QSet<QString>{"puckman", "mslug", "neogeo", "pacmanf"}));
    EXPECT_EQ(scan_machine_folders(folders, sets_, dicts_, true),
              (QSet<QString>{"puckman", "pacman", "pacmanf", "mslug", "neogeo"}));
    // A clone's archive alone brings nothing else, in either mode.
    EXPECT_EQ(scan_machine_folders({folder("b")}, sets_, dicts_, true), (QSet<QString>{"neogeo", "pacmanf"}));
    // A parent alone: its clones come as well when few ids were found too.
    touch(folder("c/puckman.zip"));
    EXPECT_EQ(scan_machine_folders({folder("c")}, sets_, dicts_, true), (QSet<QString>{"puckman", "pacman", "pacmanf"}));
    EXPECT_TRUE(scan_machine_folders({}, sets_, dicts_, true).isEmpty());
}

// Names are lower-cased in a buffer of the scan's own up to some length and
// decoded as a whole beyond it or beyond ASCII: both ways find the same ids.
TEST_F(Scan, LongAndNonAsciiNamesAreFoundBothWays)
{
    sets_ = {};
    dicts_ = {};
    const QString longest_archive(251, QLatin1Char('a'));   // 255 bytes with ".zip"
    const QString longest_folder(255, QLatin1Char('f'));
    sets_.all_set = {"x", longest_archive, longest_folder, "café", "zip"};
    touch(folder("a/X.zip"));
    touch(folder("a/") + longest_archive.toUpper() + ".ZIP");
    QDir().mkpath(folder("a/") + longest_folder.toUpper());
    touch(folder("a/") + QStringLiteral("CAFÉ.7z"));
    touch(folder("a/.zip"));                 // ".zip" alone names nothing
    EXPECT_EQ(scan_machine_folders({folder("a")}, sets_, dicts_, false),
              (QSet<QString>{"x", longest_archive, longest_folder, "café"}));

    // Software items: the list's name and the item's name together, on
    // either side of the buffer's length.
    sets_ = {};
    QSet<QString> expected;
    for (const auto &[list_length, item_length] : {std::pair{3, 251}, {100, 155}, {100, 156}, {200, 251}}) {
        const QString list(list_length, QLatin1Char('l'));
        const QString item(item_length, QLatin1Char('i'));
        const QString id = list + QLatin1Char(' ') + item;
        sets_.all_set.insert(id);
        dicts_.xml[list].insert(id);
        expected.insert(id);
        touch(folder("b/") + list + QLatin1Char('/') + item.toUpper() + ".zip");
    }
    sets_.all_set.insert("nes über");
    dicts_.xml["nes"].insert("nes über");
    expected.insert("nes über");
    touch(folder("b/nes/") + QStringLiteral("ÜBER.zip"));
    EXPECT_EQ(scan_software_folders({folder("b")}, sets_, dicts_, false), expected);
}

TEST_F(Scan, SoftwareItemsOnlyInsideTheirListFolders)
{
    sets_ = {};
    sets_.all_set = {"nes smb", "nes smbj", "nes zelda", "snes smw", "snes smwa"};
    sets_.parent_set = {"nes smb", "nes zelda", "snes smw"};
    sets_.clone_set = {"nes smbj", "snes smwa"};
    dicts_ = {};
    dicts_.parent_to_clone.insert("nes smb", {"nes smbj"});
    dicts_.parent_to_clone.insert("snes smw", {"snes smwa"});
    dicts_.xml.insert("nes", {"nes smb", "nes smbj", "nes zelda"});
    dicts_.xml.insert("snes", {"snes smw", "snes smwa"});

    touch(folder("a/smb.zip"));             // directly in a ROM folder: nothing
    touch(folder("a/NES/SMB.ZIP"));         // list folder names in any case
    touch(folder("a/gba/zelda.zip"));       // a list the data set does not know
    touch(folder("a/snes/zelda.zip"));      // an item of another list
    touch(folder("b/nes/zelda.7z"));        // list folders of two ROM folders add up
    QDir().mkpath(folder("b/snes/smwa"));
    touch(folder("b/snes/smw.txt"));
    const QStringList folders{folder("a"), folder("b")};

    EXPECT_EQ(scan_software_folders(folders, sets_, dicts_, false),
              (QSet<QString>{"nes smb", "nes zelda", "snes smwa"}));
    EXPECT_EQ(scan_software_folders(folders, sets_, dicts_, true),
              (QSet<QString>{"nes smb", "nes smbj", "nes zelda", "snes smwa"}));
}

} // namespace
