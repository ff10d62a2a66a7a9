/*
 * Makes up documentation files and PNG pictures for the entries of a loaded game list. The text
 * writers walk families(), where a parent and its clones share one entry, take names, makers and
 * years from the data, fill the rest from fixed phrase lists and hand the finished bytes to
 * save(). The picture writers take the ids from the caller and draw them with entry_picture(),
 * into a zip or a folder. Choices come from a Dice seeded with the id or driver name, so adding or
 * removing a draw shifts the later ones of that entry.
 */
#include "bench/extra_fixtures.h"

#include "core/text_decode.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace vexa::bench {

namespace {

// A small deterministic generator, so every run writes the same files.
class Dice
{
public:
    // Folds the seed into the state one UTF-16 unit at a time; the multiplication makes the order
    // of the characters count. An empty seed leaves the initial state as it is.
    explicit Dice(const QString &seed)
    {
        for (const QChar c : seed)
            state_ = (state_ ^ c.unicode()) * 1099511628211ULL;
    }
    quint64 next()
    {
        // An xorshift step: a state of zero would stay zero for good, which is why state_ starts
        // from a non-zero value.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Gives 0 to n - 1. For n of zero or less it gives 0 without drawing, so the sequence does not
    // advance.
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<quint64>(n)) : 0; }
    // The list must not be empty: below(0) is 0, and at(0) needs an item there.
    template <typename T>
    const T &pick(const QList<T> &items) { return items.at(below(static_cast<int>(items.size()))); }

private:
    quint64 state_ = 14695981039346656037ULL;
};

// An unknown column and an unknown id both give an empty string, so callers can ask for columns
// that only one list kind has and test the result with isEmpty().
QString field(const AllData &data, const QString &id, const char *column)
{
    const int c = data.column_index(QString::fromLatin1(column));
    const int row = data.machine_dict.row_of(id);
    return c < 0 || row == MachineDict::npos ? QString() : data.machine_dict.value(row, c);
}

// Tries "manufacturer" first and falls back to "publisher", so one function serves caches with
// either column.
QString maker(const AllData &data, const QString &id)
{
    QString who = field(data, id, "manufacturer");
    if (who.isEmpty())
        who = field(data, id, "publisher");
    return who.isEmpty() ? QStringLiteral("an unknown maker") : who;
}

QString year_of(const AllData &data, const QString &id)
{
    const QString year = field(data, id, "year");
    return year.isEmpty() ? QStringLiteral("19??") : year;
}

QString escape_xml(QString text)
{
    // The ampersand has to go first; done later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return text;
}

// Placeholders in every opening: %1 name, %2 kind of game, %3 maker, %4 year. A new sentence has
// to use the same numbers, since history_text fills them by position.
const QList<QString> openings = {
    QStringLiteral("%1 is a %2 released by %3 in %4."),
    QStringLiteral("Released in %4, %1 is a %2 from %3."),
    QStringLiteral("%3 brought %1 to the arcades in %4: a %2 that found a loyal following."),
};
const QList<QString> kinds = {
    QStringLiteral("fast-paced action game"), QStringLiteral("one-on-one fighting game"),
    QStringLiteral("vertically scrolling shoot'em up"), QStringLiteral("maze game"),
    QStringLiteral("sports game"), QStringLiteral("puzzle game"), QStringLiteral("platform game"),
    QStringLiteral("driving game"), QStringLiteral("quiz game"), QStringLiteral("beat'em up"),
};
const QList<QString> trivia = {
    QStringLiteral("The game was shown at a trade show some months before its release, with a different title screen."),
    QStringLiteral("Several revisions exist; later ones fix a bug that let players loop the last stage forever."),
    QStringLiteral("The sound driver was reused in at least two later titles of the same maker."),
    QStringLiteral("Operators could set the difficulty and the number of lives with the DIP switches on the board."),
    QStringLiteral("A high score table is kept while the machine is powered; it is lost when it is switched off."),
    QStringLiteral("The attract mode shows a short demonstration of the first two stages."),
    QStringLiteral("Some cabinets were sold as conversion kits for older machines of the same maker."),
    QStringLiteral("The end credits list the staff under nicknames, as was usual at the time."),
};
const QList<QString> tips = {
    QStringLiteral("Hold the fire button to charge a stronger shot."),
    QStringLiteral("Bonus points are awarded for every life left at the end of a stage."),
    QStringLiteral("Enemies that flash can be destroyed for extra points."),
    QStringLiteral("Waiting too long in one place makes the game send faster enemies."),
    QStringLiteral("The second player can join at any time by inserting a coin."),
};

// The text of one documentation entry, grown to about `bytes` characters.
QString history_text(const AllData &data, const QStringList &family, int bytes)
{
    // The first member, the parent, seeds the dice and supplies name, year and maker for the whole
    // family; the family must therefore not be empty.
    const QString &id = family.first();
    Dice dice(id);
    QString name = field(data, id, "description");
    if (name.isEmpty())
        name = id;
    QString text = name + QStringLiteral(" (c) ") + year_of(data, id) + QLatin1Char(' ') + maker(data, id)
                   + QStringLiteral(".\n\n");
    // One arg() call with all four values replaces them in a single pass, so a "%2" inside a
    // game's name is not taken for a placeholder.
    text += dice.pick(openings).arg(name, dice.pick(kinds), maker(data, id), year_of(data, id)) + QLatin1Char('\n');
    if (family.size() > 1)
        text += QStringLiteral("Known sets: ") + family.join(QStringLiteral(", ")) + QStringLiteral(".\n");
    text += QStringLiteral("\n- TRIVIA -\n\n");
    // The bound is drawn again on every pass, so the section gets two to four lines, and each
    // check uses up a draw as well.
    for (int i = 0; i < 2 + dice.below(3); ++i)
        text += dice.pick(trivia) + QLatin1Char('\n');
    text += QStringLiteral("\n- TIPS AND TRICKS -\n\n");
    for (int i = 0; i < 1 + dice.below(3); ++i)
        text += QStringLiteral("* ") + dice.pick(tips) + QLatin1Char('\n');
    int round = 1;
    // Pads with numbered sections of up to four lines. The size is checked before each line, so
    // the text passes `bytes` by at most part of a line before the staff section is added; with
    // `bytes` at 0 nothing is padded.
    while (text.size() < bytes) {
        text += QStringLiteral("\n- UPDATES (%1) -\n\n").arg(round++);
        for (int i = 0; i < 4 && text.size() < bytes; ++i)
            text += dice.pick(trivia) + QLatin1Char(' ') + dice.pick(tips) + QLatin1Char('\n');
    }
    text += QStringLiteral("\n- STAFF -\n\nProgrammer: ") + maker(data, id) + QStringLiteral(" R&D\n");
    return text;
}

// Software ids have the form "list name": "nes smb" gives "nes" here and "smb" from name_of.
// Without a blank indexOf is -1, and both functions return the whole id.
QString list_of(const QString &id)
{
    return id.left(id.indexOf(QLatin1Char(' ')));
}

QString name_of(const QString &id)
{
    return id.mid(id.indexOf(QLatin1Char(' ')) + 1);
}

bool save(const QString &path, const QByteArray &bytes)
{
    // The writers may be given a path in a folder that does not exist yet; the result reported is
    // that of the write itself.
    QDir().mkpath(QFileInfo(path).path());
    return write_file_atomically(path, bytes);
}

// Shares the wanted file size among the entries: 50,000,000 bytes over 20,000 entries is 2,500
// each. The limit of 1,048,576 per entry keeps short lists from getting huge texts and the value
// within int, so such a file can end up smaller than asked. No entries gives 0 and avoids a
// division by zero.
int bytes_per_entry(qint64 min_bytes, qsizetype entries)
{
    return entries ? static_cast<int>(qMin<qint64>(min_bytes / entries, 1 << 20)) : 0;
}

QByteArray png_bytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The source file as documentation files name drivers: without folders.
QString driver_name(const QString &source)
{
    // Without a slash lastIndexOf is -1, so mid(0) returns the name unchanged; "capcom/cps1.cpp"
    // becomes "cps1.cpp".
    return source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// One list per parent, in row order, with the parent first and its clones after it; an entry
// without clones is a family of one. Callers rely on first() being the parent.
QList<QStringList> families(const AllData &data)
{
    QList<QStringList> out;
    const MachineDict &rows = data.machine_dict;
    for (int r = 0; r < rows.size(); ++r) {
        const QString &id = rows.id(r);
        // Clones are reached only through parent_to_clone of their parent, so the two maps have to
        // agree or a clone ends up in no family.
        if (data.dict_data.clone_to_parent.contains(id))
            continue;
        QStringList family{id};
        family += data.dict_data.parent_to_clone.value(id);
        out.append(family);
    }
    return out;
}

bool write_history_xml(const QString &path, const AllData &data, ListKind kind, qint64 min_bytes)
{
    const QList<QStringList> groups = families(data);
    const int per_entry = bytes_per_entry(min_bytes, groups.size());
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history version=\"2.51\" date=\"2022-12-28\">\n";
    for (const QStringList &family : groups) {
        out += "\t<entry>\n";
        // Arcade sets are named by id alone, software entries by list and name, so the id has to
        // be split for the latter.
        if (kind == ListKind::Mame) {
            out += "\t\t<systems>\n";
            for (const QString &id : family)
                out += "\t\t\t<system name=\"" + escape_xml(id).toUtf8() + "\" />\n";
            out += "\t\t</systems>\n";
        } else {
            out += "\t\t<software>\n";
            for (const QString &id : family)
                out += "\t\t\t<item list=\"" + escape_xml(list_of(id)).toUtf8() + "\" name=\""
                       + escape_xml(name_of(id)).toUtf8() + "\" />\n";
            out += "\t\t</software>\n";
        }
        // Escaping comes after the length was chosen, so entities such as "&amp;" make the file
        // larger than the per-entry size suggests.
        out += "\t\t<text>" + escape_xml(history_text(data, family, per_entry)).toUtf8() + "</text>\n";
        out += "\t</entry>\n";
    }
    out += "</history>\n";
    return save(path, out);
}

bool write_history_dat(const QString &path, const AllData &data, ListKind kind, qint64 min_bytes)
{
    const QList<QStringList> groups = families(data);
    const int per_entry = bytes_per_entry(min_bytes, groups.size());
    QByteArray out = "##\n## history.dat made for trying the extra panel; every text is invented.\n##\n\n";
    for (const QStringList &family : groups) {
        if (kind == ListKind::Mame) {
            out += "$info=" + family.join(QLatin1Char(',')).toUtf8() + ",\n";
        } else {
            // A family can span several software lists, and each list needs its own line: "nes a",
            // "nes b" and "snes a" become "$nes=a,b," and "$snes=a,". QHash has no fixed order, so
            // `lists` keeps the order in which the lists were first seen.
            QHash<QString, QStringList> by_list;
            QStringList lists;
            for (const QString &id : family) {
                // Has to be checked before by_list[] below, which creates the key.
                if (!by_list.contains(list_of(id)))
                    lists << list_of(id);
                by_list[list_of(id)] << name_of(id);
            }
            for (const QString &list : lists)
                out += "$" + list.toUtf8() + "=" + by_list.value(list).join(QLatin1Char(',')).toUtf8() + ",\n";
        }
        out += "$bio\n\n" + history_text(data, family, per_entry).toUtf8() + "\n$end\n\n";
    }
    return save(path, out);
}

bool write_mameinfo_dat(const QString &path, const AllData &data)
{
    QByteArray out = "# MAMEINFO.DAT made for trying the extra panel; every text is invented.\n\n";
    QStringList drivers;
    for (const QStringList &family : families(data)) {
        const QString &id = family.first();
        Dice dice(id);
        const QString source = field(data, id, "sourcefile");
        // Collects each driver once, from the parents only; the second loop then writes one $drv
        // entry per driver.
        if (!source.isEmpty() && !drivers.contains(driver_name(source)))
            drivers << driver_name(source);
        out += "$info=" + id.toUtf8() + "\n$mame\n\n";
        out += "WIP:\n\n";
        for (int i = 0; i < 1 + dice.below(4); ++i)
            out += "- 0." + QByteArray::number(200 + dice.below(52)) + ": " + dice.pick(trivia).toUtf8() + "\n";
        out += "\nRomset: " + QByteArray::number(100 + dice.below(9000)) + " kb / "
               + QByteArray::number(2 + dice.below(40)) + " files / " + QByteArray::number(1 + dice.below(900))
               + ".0 zip\n";
        if (family.size() > 1)
            out += "\nOther Emulators:\n* Clones: " + family.mid(1).join(QStringLiteral(", ")).toUtf8() + "\n";
        out += "\n$end\n\n";
    }
    // Sorting makes the order of the driver entries independent of the order of the games.
    drivers.sort();
    for (const QString &driver : drivers) {
        // Seeded with the driver's name, so its text does not depend on which games use it.
        Dice dice(driver);
        out += "$info=" + driver.toUtf8() + "\n$drv\n\n";
        out += "Source file " + driver.toUtf8() + ": the driver of one hardware family.\n\nWIP:\n\n";
        for (int i = 0; i < 2 + dice.below(4); ++i)
            out += "- 0." + QByteArray::number(150 + dice.below(102)) + ": " + dice.pick(trivia).toUtf8() + "\n";
        out += "\n$end\n\n";
    }
    return save(path, out);
}

bool write_command_dat(const QString &path, const AllData &data, bool english)
{
    // Compared with the file name alone, after driver_name() has dropped the folders. Data without
    // a "sourcefile" column matches nothing, and the file then holds only its heading.
    static const QStringList fighting_drivers = {"cps1.cpp", "cps2.cpp", "neogeo.cpp", "cps3.cpp"};
    const QList<QString> moves_en = {
        QStringLiteral("_2_3_6_P  Fireball"),       QStringLiteral("_6_2_3_P  Rising uppercut"),
        QStringLiteral("_2_1_4_K  Hurricane kick"), QStringLiteral("^4_6_P  Sonic wave"),
        QStringLiteral("^2_8_K  Flash kick"),       QStringLiteral("_k_P  Spinning throw (close)"),
        QStringLiteral("_P^*  Hundred hand slap"),  QStringLiteral("_2_3_6_2_3_6_P  Super fireball"),
    };
    // Same moves in the same order as moves_en. Both languages make the same draws from the same
    // seed, so equal length and order are what give a character the same moves in both files.
    const QList<QString> moves_cn = {
        QStringLiteral("_2_3_6_P  波动拳"), QStringLiteral("_6_2_3_P  升龙拳"), QStringLiteral("_2_1_4_K  旋风腿"),
        QStringLiteral("^4_6_P  音速手刀"), QStringLiteral("^2_8_K  空中回旋踢"), QStringLiteral("_k_P  投技（靠近）"),
        QStringLiteral("_P^*  百裂掌"),     QStringLiteral("_2_3_6_2_3_6_P  超必杀 波动拳"),
    };
    QByteArray out = english ? "# command_english.dat made for trying the extra panel\n\n"
                             : "# command.dat 出招表（用于试用周边面板）\n\n";
    for (const QStringList &family : families(data)) {
        const QString &id = family.first();
        if (!fighting_drivers.contains(driver_name(field(data, id, "sourcefile"))))
            continue;
        Dice dice(id);
        out += "$info=" + family.join(QLatin1Char(',')).toUtf8() + ",\n";
        // Three to eight characters, each with three to six moves.
        const int characters = 3 + dice.below(6);
        // The English form puts all characters into one $cmd block; the Chinese form closes a
        // block after the basic moves and opens a new one for each character.
        if (english) {
            out += "$cmd\n" + field(data, id, "description").toUtf8() + "\n\n";
            out += "- COMMON COMMANDS -\n" + QByteArray("────────────────────").repeated(1) + "\n";
            out += "Throw  _6 or _4 + _P (close)\nDash  _6_6\nTaunt  @start\n\n";
            for (int c = 1; c <= characters; ++c) {
                out += "- CHARACTER " + QByteArray::number(c) + " -\n" + QByteArray("──────────────") + "\n";
                for (int m = 0; m < 3 + dice.below(4); ++m)
                    out += dice.pick(moves_en).toUtf8() + "\n";
                out += "\n";
            }
            out += "$end\n\n";
        } else {
            out += "$cmd\n【基本操作】\n投技  _6 或 _4 + _P（靠近）\n冲刺  _6_6\n挑衅  @start\n$end\n";
            for (int c = 1; c <= characters; ++c) {
                out += "$cmd\n【角色" + QByteArray::number(c) + "】\n";
                for (int m = 0; m < 3 + dice.below(4); ++m)
                    out += dice.pick(moves_cn).toUtf8() + "\n";
                out += "$end\n";
            }
            out += "\n";
        }
    }
    return save(path, out);
}

QByteArray entry_picture(const QString &id, const QString &title, QSize size, bool title_screen)
{
    // The suffix gives the title screen and the snapshot of one id different colours and layouts.
    Dice dice(id + (title_screen ? QStringLiteral("/title") : QStringLiteral("/snap")));
    QImage image(size, QImage::Format_RGB32);
    // Brightness stays between 60 and 139 of 255, dark enough for the white and light text drawn
    // on top.
    const QColor sky = QColor::fromHsv(dice.below(360), 120 + dice.below(100), 60 + dice.below(80));
    image.fill(sky);
    QPainter painter(&image);
    const int w = size.width();
    const int h = size.height();
    if (title_screen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(sky.darker(180));
        painter.drawRect(0, h * 2 / 3, w, h / 3);
        QFont font = painter.font();
        // Here and below, qMax keeps small pictures from asking for a tiny or zero pixel size,
        // which Qt does not accept.
        font.setPixelSize(qMax(12, h / 9));
        font.setBold(true);
        painter.setFont(font);
        const QRect box(w / 12, h / 5, w * 10 / 12, h / 2);
        painter.setPen(QColor(0, 0, 0, 160));
        // The shadow, three pixels down and to the right, is drawn first so that the title covers
        // it.
        painter.drawText(box.translated(3, 3), Qt::AlignCenter | Qt::TextWordWrap, title);
        painter.setPen(QColor::fromHsv(dice.below(360), 60, 255));
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, title);
        font.setPixelSize(qMax(10, h / 20));
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, h * 3 / 4, w, h / 8), Qt::AlignCenter, QStringLiteral("PUSH START BUTTON"));
        painter.end();
        return png_bytes(image);
    }
    // A scene of flat blocks: ground, platforms, a few sprites and a score line.
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky.darker(220));
    painter.drawRect(0, h * 5 / 6, w, h / 6);
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(QColor::fromHsv(dice.below(360), 160, 200));
        // A platform may start near the right edge and run past it; the painter clips it to the
        // image.
        painter.drawRect(dice.below(w), h / 4 + dice.below(h / 2), w / 8 + dice.below(w / 5), h / 30 + 2);
    }
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(QColor::fromHsv(dice.below(360), 220, 255));
        const int s = h / 18 + dice.below(h / 14);
        // Taking the sprite's size off the range keeps it inside the right edge; should the size
        // reach the width, below() gives 0.
        painter.drawRect(dice.below(w - s), h / 5 + dice.below(h * 3 / 5), s, s);
    }
    QFont font = painter.font();
    font.setPixelSize(qMax(9, h / 22));
    font.setFamily(QStringLiteral("monospace"));
    painter.setFont(font);
    painter.setPen(Qt::white);
    // At most 99,998 * 10 = 999,980, so the score always fits the six digits it is padded to: a
    // draw of 421 shows as 004210.
    painter.drawText(QRect(8, 4, w - 16, h / 12), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("1UP %1").arg(dice.below(99999) * 10, 6, 10, QLatin1Char('0')));
    painter.drawText(QRect(8, 4, w - 16, h / 12), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("HI %1").arg(50000 + dice.below(900000), 6, 10, QLatin1Char('0')));
    // Long titles are cut to 40 characters because the ground strip is only a sixth of the height.
    painter.drawText(QRect(0, h * 5 / 6, w, h / 6), Qt::AlignCenter, title.left(40));
    painter.end();
    return png_bytes(image);
}

// With `distinct` above 0 only that many pictures are drawn and the entries share them in turn,
// which saves drawing time on long lists; otherwise each id gets its own. Returns false when the
// archive cannot be opened, a member cannot be added or the final write fails.
bool write_picture_zip(const QString &path, const AllData &data, const QStringList &ids, ListKind kind, QSize size,
                       bool title_screen, int distinct)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    QList<QByteArray> shared;
    for (int i = 0; i < ids.size(); ++i) {
        const QString &id = ids.at(i);
        QByteArray picture;
        if (distinct > 0) {
            // `shared` grows by one per pass until it is full, so the index below is always
            // filled. With distinct = 3, entries 0 to 2 draw their own pictures, entry 3 reuses
            // picture 0 and entry 7 picture 1.
            if (shared.size() < distinct)
                shared << entry_picture(id, field(data, id, "description"), size, title_screen);
            picture = shared.at(i % distinct);
        } else {
            picture = entry_picture(id, field(data, id, "description"), size, title_screen);
        }
        const QString member = kind == ListKind::Mame ? id + QStringLiteral(".png")
                                                      : list_of(id) + QLatin1Char('/') + name_of(id) + QStringLiteral(".png");
        // libzip reads the data only in zip_close, long after `picture` is gone, so each member
        // needs a copy of its own. The final argument 1 hands the copy to libzip, which releases
        // it with free(); hence malloc and not new.
        void *copy = std::malloc(static_cast<size_t>(picture.size()));
        std::memcpy(copy, picture.constData(), static_cast<size_t>(picture.size()));
        zip_source_t *source = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(picture.size()), 1);
        const zip_int64_t index = zip_file_add(archive, member.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // A failed add leaves the source with the caller, and freeing it frees the copy too. A
        // repeated member name also ends here, as no overwrite flag is given. zip_discard drops
        // the archive without writing it.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // PNG is compressed already.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The members are written to disk only now, so most write errors show up here.
    return zip_close(archive) == 0;
}

// Uses the same member names as the zip, so software pictures go into one subfolder per list,
// which save() creates. It stops at the first failure and leaves the files already written in
// place.
bool write_picture_folder(const QString &folder, const AllData &data, const QStringList &ids, ListKind kind,
                          QSize size, bool title_screen)
{
    for (const QString &id : ids) {
        const QString file = kind == ListKind::Mame ? id + QStringLiteral(".png")
                                                    : list_of(id) + QLatin1Char('/') + name_of(id) + QStringLiteral(".png");
        if (!save(folder + QLatin1Char('/') + file, entry_picture(id, field(data, id, "description"), size, title_screen)))
            return false;
    }
    return true;
}

} // namespace vexa::bench
