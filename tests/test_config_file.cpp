/*
 * Checks the configuration file from its table of defaults through writing to reading back. The
 * defaults supply both the values and the key order; format_ini turns a record into bytes with
 * them, and get_configure_file_value reads bytes over them, so a line it cannot use leaves a
 * default behind. The first tests pin the table and the exact text, the next ones the round trip
 * and the reading rules for each type of value. The last ones go through read_configure_file,
 * which also creates a missing file and keeps a copy of one it cannot decode.
 */
#include "core/config_keys.h"
#include "core/global_static.h"
#include "core/read_user_config.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

QByteArray with_bom(const QByteArray &body) { return QByteArray("\xEF\xBB\xBF") + body; }

// Passes the bytes through a real file, since the reader takes a path. The defaults are those of
// Platform::Other on whatever system the test runs, so expected fallbacks are the same everywhere.
ConfigRecord read_text(const QByteArray &bytes, ListKind kind = ListKind::Mame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vexa.ini"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out what is still buffered; without it the reader could see an empty or
    // partial file.
    f.close();
    return get_configure_file_value(path, get_configure_file_default_value(kind, Platform::Other), kind);
}

// The key table, written out independently of the code that builds it.
QStringList expected_key_order()
{
    // The order matters, because the file is written in it and the line numbers tested below count
    // on it. There are 63 keys here, 21 types with two paths each and 8 data files, 113 in all.
    QStringList keys = {
        "mame_path", "mame_working_directory", "use_shell", "show_error_info", "high_dpi", "encoding", "size",
        "zoomed", "theme", "ui_language", "locale_name", "use_locale_sort", "keep_track_of_the_select_item",
        "gamelist_level", "gamelist_columns_to_show_1", "gamelist_columns_to_show_2", "gamelist_columns_to_show_3",
        "gamelist_columns_width", "use_colour_flag", "foreground", "background", "selectforeground",
        "selectbackground", "background_for_panedwindow", "gamelist_font", "gamelist_font_size",
        "gamelist_header_font", "gamelist_header_font_size", "text_font", "text_font_size", "text_2_font",
        "text_2_font_size", "others_font", "others_font_size", "row_height", "row_height_for_header", "icon_size",
        "tk_scaling_use_flag", "tk_scaling_number", "unavailable_mark", "pos1", "pos2", "pos3", "extra_delay_time",
        "extra_delay_time_use_flag", "extra_tab_index", "extra_image_chooser_index", "extra_image_chooser_2_index",
        "extra_text_chooser_index", "extra_command_type_chooser_index", "extra_image_usezip",
        "extra_image_usezip_2", "extra_image_search_file_first", "extra_text_use_index_1",
        "extra_text_use_index_2", "index_be_chosen", "game_be_chosen", "gamelist_sorted_by",
        "gamelist_sorted_reverse", "filter", "extra_image_keep_aspect_ratio", "extra_image_keep_aspect_ratio_2",
        "folders_path"};
    const QStringList types = {"snap", "titles", "flyers", "cabinets", "cpanel", "devices", "marquees",
                               "pcb", "artpreview", "bosses", "ends", "gameover", "howto", "logo", "scores",
                               "select", "versus", "warning", "other_image_1", "other_image_2", "other_image_3"};
    // Two loops, not one, because all the folder paths come before the first zip path: snap_path
    // is at index 63 and snap.zip_path at 84.
    for (const QString &t : types)
        keys.append(t + "_path");
    for (const QString &t : types)
        keys.append(t + ".zip_path");
    for (const char *d : {"history.xml", "history.dat", "command.dat", "command_english.dat", "mameinfo.dat",
                          "messinfo.dat", "gameinit.dat", "sysinfo.dat"})
        keys.append(QString::fromLatin1(d) + "_path");
    return keys;
}

} // namespace

TEST(ConfigDefaults, KeyOrderMatchesTheTableForBothKindsAndPlatforms)
{
    for (ListKind kind : {ListKind::Mame, ListKind::SoftwareList})
        for (Platform platform : {Platform::Windows, Platform::Other}) {
            const ConfigDefaults d = get_configure_file_default_value(kind, platform);
            EXPECT_EQ(d.order, expected_key_order());
            EXPECT_EQ(d.values.size(), 113);
        }
}

TEST(ConfigFileFormat, DefaultFileLinesAreExact)
{
    const ConfigDefaults d = get_configure_file_default_value(ListKind::Mame, Platform::Other);
    const QByteArray file = format_ini(ConfigRecord(d.values), d.order);
    ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = file.mid(3).split('\n');
    ASSERT_EQ(lines.size(), 114);  // 113 lines, each ended by a line feed
    EXPECT_EQ(lines.last(), QByteArray());
    // Keys are padded so that values start in column 30, counted from 0: mame_path has 9 letters
    // and 21 blanks. keep_track_of_the_select_item has 29 letters and keeps a single blank. An
    // empty value still gets its padding.
    const QList<QPair<int, QByteArray>> expected = {
        {0, "mame_path                     mame"},
        {1, "mame_working_directory        "},
        {2, "use_shell                     False"},
        {12, "keep_track_of_the_select_item False"},
        {14, "gamelist_columns_to_show_1    ('#id', 'translation', 'year', 'sourcefile', 'manufacturer')"},
        {17, "gamelist_columns_width        {'#0': 55, '#id': 120, 'year': 50, 'sourcefile': 80, "
             "'manufacturer': 100, 'cloneof': 80, 'translation': 300, 'description': 300, 'status': 50, "
             "'savestate': 50}"},
        {23, "background_for_panedwindow    grey50"},
        {38, "tk_scaling_number             0"},
        {53, "extra_text_use_index_1        1"},
        {59, "filter                        []"},
        {62, "folders_path                  ./folders"},
        {83, "other_image_3_path            ./other_image_3"},
        {84, "snap.zip_path                 ./snap.zip"},
        {112, "sysinfo.dat_path              ./sysinfo.dat"},
    };
    for (const auto &[index, line] : expected)
        EXPECT_EQ(lines.at(index), line) << "line " << index;
}

TEST(ConfigFileFormat, PlatformAndKindSpecificDefaults)
{
    // Software lists have their own archives for snapshots and titles, marked "_sl", while
    // flyers.zip keeps the plain name. The backslashes, mame.exe and the shell flag come from the
    // platform.
    const ConfigDefaults win = get_configure_file_default_value(ListKind::SoftwareList, Platform::Windows);
    const ConfigRecord w(win.values);
    EXPECT_EQ(w.text("mame_path"), ".\\mame.exe");
    EXPECT_TRUE(w.flag("use_shell"));
    EXPECT_EQ(w.text("snap.zip_path"), ".\\snap_sl.zip");
    EXPECT_EQ(w.text("titles.zip_path"), ".\\titles_sl.zip");
    EXPECT_EQ(w.text("flyers.zip_path"), ".\\flyers.zip");
    EXPECT_EQ(w.value("gamelist_columns_to_show_3").notation(),
              "('xml', 'name', 'translation', 'description', 'alt_title', 'year', 'publisher', 'cloneof', "
              "'supported', '#id')");
}

TEST(ConfigFileFormat, EveryKeyRoundTripsForBothKinds)
{
    for (ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
        const ConfigDefaults d = get_configure_file_default_value(kind, Platform::Other);
        ConfigRecord record(d.values);
        // Change every value away from its default so a lost key shows.
        for (const QString &key : d.order) {
            const ConfigValue v = record.value(key);
            switch (v.kind()) {
            case ConfigValue::Kind::Text:
                // The encoding has to be a codec the reader knows, or it would be dropped on
                // reading. The other texts contain blanks and quotes, which must come back
                // untouched although values are trimmed at their ends.
                record.set(key, ConfigValue::text(key == "encoding" ? QStringLiteral("gbk") : "x " + key + " \"q\""));
                break;
            case ConfigValue::Kind::Bool: record.set(key, ConfigValue::boolean(!v.to_bool())); break;
            // Adding 7 changes the number and moves it away from the negative range, which keys
            // such as pos1 refuse: 150 becomes 157.
            case ConfigValue::Kind::Int: record.set(key, ConfigValue::integer(v.to_int() + 7)); break;
            // 1.25 has an exact binary form, so no rounding can creep in on the way through text.
            case ConfigValue::Kind::Real: record.set(key, ConfigValue::real(1.25)); break;
            // A quote, a backslash and characters outside ASCII are the three things that need
            // care in the quoted notation.
            case ConfigValue::Kind::Seq: record.set(key, ConfigValue::seq({"it's", "a\\b", "中文"})); break;
            case ConfigValue::Kind::List: record.set(key, ConfigValue::list({"bios", "chip cpu"})); break;
            case ConfigValue::Kind::Widths:
                // romof has no default width and survives because 77 is valid. Columns left out
                // here must not return from the defaults.
                record.set(key, ConfigValue::widths({{"#0", 33}, {"romof", 77}, {"year", 12}}));
                break;
            }
        }
        const ConfigRecord back = read_text(format_ini(record, d.order), kind);
        // Comparing the notation checks type and value together and makes a failure readable.
        for (const QString &key : d.order)
            EXPECT_EQ(back.value(key).notation(), record.value(key).notation()) << qPrintable(key);
    }
}

struct RuleCase
{
    const char *line;
    const char *key;
    const char *expected;  // notation after reading
};

TEST(ConfigReadingRules, EachRuleAcceptsItsNotationsAndFallsBackOtherwise)
{
    // Where a line is refused, the expected text is the key's default. Numbers are cut toward zero
    // before the sign is tested, so -0.5 becomes 0 and is accepted for pos1, while -5 falls back
    // to 150. In the widths, year 0 and cloneof 2.5 take the defaults 50 and 80, and romof 'x'
    // goes because it has none. A value of the wrong bracket type loses the whole entry, not just
    // a part.
    const RuleCase cases[] = {
        // text: as read, padding and indentation do not matter
        {"size 1024x768+10+20", "size", "1024x768+10+20"},
        {"   theme\t\t  clam   ", "theme", "clam"},
        {"mame_path", "mame_path", "mame"},               // key alone: default
        {"mame_path    ", "mame_path", "mame"},
        // encoding
        {"encoding gbk", "encoding", "gbk"},
        {"encoding utf_8", "encoding", "utf_8"},
        {"encoding no-such-codec", "encoding", ""},
        // bool: only the two exact words
        {"zoomed True", "zoomed", "True"},
        {"zoomed true", "zoomed", "False"},
        {"zoomed 1", "zoomed", "False"},
        {"show_error_info False", "show_error_info", "False"},
        // int: sign, truncation toward zero, booleans
        {"gamelist_font_size -12", "gamelist_font_size", "-12"},
        {"gamelist_font_size 12.7", "gamelist_font_size", "12"},
        {"gamelist_font_size -12.7", "gamelist_font_size", "-12"},
        {"high_dpi True", "high_dpi", "1"},
        {"high_dpi four", "high_dpi", "0"},
        {"high_dpi 99999999999999999999999", "high_dpi", "0"},
        // uint: as int, but never negative
        {"pos1 -5", "pos1", "150"},
        {"pos1 300", "pos1", "300"},
        {"pos1 -0.5", "pos1", "0"},
        {"icon_size False", "icon_size", "0"},
        // scale
        {"tk_scaling_number 1.5", "tk_scaling_number", "1.5"},
        {"tk_scaling_number 0.005", "tk_scaling_number", "0"},
        {"tk_scaling_number -3", "tk_scaling_number", "0"},
        {"tk_scaling_number True", "tk_scaling_number", "0"},
        {"tk_scaling_number 2", "tk_scaling_number", "2"},
        // sequences
        {"gamelist_columns_to_show_1 ()", "gamelist_columns_to_show_1", "()"},
        {"gamelist_columns_to_show_1 ('year',)", "gamelist_columns_to_show_1", "('year',)"},
        {"gamelist_columns_to_show_1 (\"year\" , 'a\\'b')", "gamelist_columns_to_show_1", "('year', \"a'b\")"},
        {"gamelist_columns_to_show_1 ['year']", "gamelist_columns_to_show_1",
         "('#id', 'translation', 'year', 'sourcefile', 'manufacturer')"},
        {"gamelist_columns_to_show_1 ('year', year)", "gamelist_columns_to_show_1",
         "('#id', 'translation', 'year', 'sourcefile', 'manufacturer')"},
        // list
        {"filter ['bios', 'device']", "filter", "['bios', 'device']"},
        {"filter ('bios',)", "filter", "[]"},
        // widths: bad entries take the column default, unknown columns without a valid width are dropped
        {"gamelist_columns_width {'year': 0, 'status': 70, 'romof': 'x', 'cloneof': 2.5}", "gamelist_columns_width",
         "{'year': 50, 'status': 70, 'cloneof': 80}"},
        {"gamelist_columns_width {'romof': 40, 'romof': 45}", "gamelist_columns_width", "{'romof': 45}"},
        {"gamelist_columns_width [1, 2]", "gamelist_columns_width",
         "{'#0': 55, '#id': 120, 'year': 50, 'sourcefile': 80, 'manufacturer': 100, 'cloneof': 80, "
         "'translation': 300, 'description': 300, 'status': 50, 'savestate': 50}"},
    };
    for (const RuleCase &c : cases) {
        // Each line gets a file of its own, so no case can lean on a value set by another.
        const ConfigRecord record = read_text(with_bom(QByteArray(c.line) + "\n"));
        EXPECT_EQ(record.value(QString::fromUtf8(c.key)).notation(), QString::fromUtf8(c.expected)) << c.line;
    }
}

TEST(ConfigReadingRules, FileLevelCases)
{
    // Later duplicate wins, unknown keys are dropped, the mark is optional, CRLF is fine.
    ConfigRecord r = read_text("pos1 10\r\npos1 20\r\nmy_own_key 5\r\n");
    EXPECT_EQ(r.number("pos1"), 20);
    EXPECT_FALSE(r.contains("my_own_key"));
    // Dropped keys are not written back either: 113 line ends, one for each known key.
    EXPECT_EQ(format_ini(r, get_configure_file_default_value(ListKind::Mame, Platform::Other).order).count('\n'), 113);

    // An empty value written by the program reads back as the default.
    r = read_text(with_bom("mame_path                     \nsize                          \n"));
    EXPECT_EQ(r.text("mame_path"), "mame");
    EXPECT_EQ(r.text("size"), "800x600");

    // Binary garbage (not UTF-8): every key takes its default.
    QByteArray garbage;
    // 131 is odd, so the 4096 bytes run through all 256 values 16 times. The second byte is
    // already 0x8A, which cannot start a UTF-8 character, so decoding fails at once.
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 131 + 7) & 0xFF));
    r = read_text(garbage);
    EXPECT_EQ(r, ConfigRecord(get_configure_file_default_value(ListKind::Mame, Platform::Other).values));

    // A line of megabytes with runs of blanks is read without trouble.
    QByteArray long_line = "size ";
    // Each round adds 10 bytes, two million in all, with 200000 runs of blanks that a careless
    // trim could scan again and again.
    for (int i = 0; i < 200000; ++i)
        long_line += "ab        ";
    long_line += "\npos2 7\n";
    r = read_text(long_line);
    // The line after the long one must still be read. In the long value itself the inner blanks
    // stay and the last eight are trimmed.
    EXPECT_EQ(r.number("pos2"), 7);
    EXPECT_TRUE(r.text("size").startsWith("ab "));
    EXPECT_TRUE(r.text("size").endsWith("ab"));
}

TEST(ConfigFile, ReadConfigureFileWritesDefaultsWhenMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vexa_sl.ini");
    const ConfigureFile first = read_configure_file(path, ListKind::SoftwareList, Platform::Other);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(first.live, first.defaults);
    // This time the file exists, so the defaults come back through the text written by the first
    // call.
    const ConfigureFile second = read_configure_file(path, ListKind::SoftwareList, Platform::Other);
    EXPECT_EQ(second.live, first.defaults);

    // A failed save (folder gone) reports failure and creates nothing.
    EXPECT_FALSE(write_ini(dir.filePath("missing/vexa.ini"), first.live, first.order));
}

TEST(ConfigFile, UndecodableFileIsKeptBesideBeforeTheDefaultsReplaceIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vexa.ini");
    // The file object closes when the lambda returns, so the bytes are on disk before the reader
    // runs. ASSERT_TRUE needs a function returning void, which this is.
    const auto write_raw = [&](const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A missing file gives a text of its own, so that it cannot pass for an empty one.
    const auto read_raw = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };
    // A hand edit saved in a legacy code page is not UTF-8.
    const QByteArray first = "pos1 333\nfolders_path D:\\\xd3\xce\xcf\xb7\n";
    write_raw(first);
    const ConfigureFile read = read_configure_file(path, ListKind::Mame, Platform::Other);
    // "pos1 333" is plain ASCII and would be valid alone, but the file is decoded as a whole, so
    // one bad line later on sends pos1 back to its default too.
    EXPECT_EQ(read.live, read.defaults);
    EXPECT_EQ(read_raw(path + ".bad"), first);
    // The configuration file itself now holds the defaults, readable again.
    EXPECT_EQ(read_configure_file(path, ListKind::Mame, Platform::Other).live, read.defaults);

    // A second unreadable file does not replace the first one kept.
    const QByteArray second = "\xff\xfe broken again";
    // This overwrites the defaults that the first read left in place and makes the file
    // undecodable again, while vexa.ini.bad already exists.
    write_raw(second);
    read_configure_file(path, ListKind::Mame, Platform::Other);
    // A kept copy may be the sole remains of someone's settings, so the next one takes a numbered
    // name, here ".bad.2".
    EXPECT_EQ(read_raw(path + ".bad"), first);
    EXPECT_EQ(read_raw(path + ".bad.2"), second);
}
