/*
 * Holds the #include lines of the source tree against an ordering of rooms by height. check_tree
 * reads the files and hands their text to check_file, which gets the includes from includes_of and
 * compares the including room's height with that of the room named by the header's first path
 * part. Includes in angle brackets take a separate path, where base rooms are tested for Qt
 * Widgets headers. Findings are collected and returned as Breach values, so one bad file does not
 * end the walk.
 */
#include "tools/room_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace vexa::room_rules {

namespace {

// Includes of a room above that are the design, not a slip. Each names the
// including file and the header.
struct AllowedUpward
{
    const char *file;
    const char *header;
    // For the reader of the table; the check itself compares just the two names.
    const char *why;
};

const AllowedUpward allowed_upward[] = {
    {"core/global_variable.h", "data/all_data.h", "the shared state holds the data set"},
    {"core/translation_gamelist.h", "data/machine_dict.h", "game-name translations apply to the data set's rows"},
    {"core/misc_functions.cpp", "data/folders_save.h",
     "the shared operations object carries the folder-file save command"},
};

// Top-level folders with C++ sources that are no room of the program.
const char *const not_rooms[] = {"app", "tests", "bench", "tools", "fuzz", "build"};

// Both names must match exactly, so an exception holds for one file and one header, not for a
// whole room. `file` has to be relative to the root, as check_tree passes it.
bool allowed(const QString &file, const QString &header)
{
    for (const AllowedUpward &entry : allowed_upward) {
        if (file == QLatin1String(entry.file) && header == QLatin1String(entry.header))
            return true;
    }
    return false;
}

// The pointer leads into the static list of rooms(), so it stays valid and check_file can compare
// rooms by address. Null means the name is no room.
const Room *room_named(const QString &name)
{
    for (const Room &room : rooms()) {
        if (room.name == name)
            return &room;
    }
    return nullptr;
}

} // namespace

const QList<Room> &rooms()
{
    static const QList<Room> list = {
        {QStringLiteral("core"), 0, true},     {QStringLiteral("data"), 1, true},
        {QStringLiteral("listmodel"), 2, true}, {QStringLiteral("extradata"), 2, true},
        {QStringLiteral("launch"), 2, true},   {QStringLiteral("widgets"), 3, false},
        {QStringLiteral("gamelist"), 4, false}, {QStringLiteral("index"), 4, false},
        {QStringLiteral("extra"), 4, false},   {QStringLiteral("shell"), 5, false},
        {QStringLiteral("app"), 6, false},
    };
    return list;
}

QStringList room_names()
{
    QStringList names;
    for (const Room &room : rooms())
        names.append(room.name);
    return names;
}

QList<Include> includes_of(const QString &source_text)
{
    // Anchored to the start of the line, so an include behind a "//" is not taken. The first group
    // keeps the opening mark, which tells system includes from quoted ones.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QList<Include> found;
    const QStringList lines = source_text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = pattern.match(lines[i]);
        if (match.hasMatch())
            found.append({i + 1, match.captured(2), match.captured(1) == QLatin1String("<")});
    }
    return found;
}

QList<Breach> check_file(const QString &room_name, const QString &file, const QString &source_text,
                         const QSet<QString> &widget_headers)
{
    QList<Breach> breaches;
    const Room *room = room_named(room_name);
    if (!room)
        return breaches;
    for (const Include &include : includes_of(source_text)) {
        if (include.system) {
            if (room->base && (widget_headers.contains(include.header) ||
                               include.header.startsWith(QLatin1String("QtWidgets/")) ||
                               include.header == QLatin1String("QtWidgets")))
                breaches.append({file, include.line,
                                 QStringLiteral("a base room includes the Qt Widgets header <%1>").arg(include.header)});
            continue;
        }
        // "data/all_data.h" gives "data". A header without a slash gives its whole name, which
        // could equal a room's name, so the slash is tested as well.
        const Room *target = room_named(include.header.section(QLatin1Char('/'), 0, 0));
        if (!target || target == room || !include.header.contains(QLatin1Char('/')))
            continue;
        // From core (0), a header of data (1) is a breach unless allowed; from data, a header of
        // core passes both tests. listmodel and launch are both 2, so either including the other
        // is a sibling breach, for which the table of exceptions is not asked.
        if (target->height > room->height && !allowed(file, include.header))
            breaches.append({file, include.line,
                             QStringLiteral("%1 includes \"%2\" of the room %3 above it")
                                 .arg(room->name, include.header, target->name)});
        else if (target->height == room->height)
            breaches.append({file, include.line,
                             QStringLiteral("%1 includes \"%2\" of its sibling room %3")
                                 .arg(room->name, include.header, target->name)});
    }
    return breaches;
}

QList<Breach> check_tree(const QString &root, const QSet<QString> &widget_headers)
{
    QList<Breach> breaches;
    const QDir base(root);
    for (const Room &room : rooms()) {
        // The iterator is not told to descend, so the check covers files directly in the room's
        // folder.
        QDirIterator it(base.filePath(room.name), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                breaches.append({base.relativeFilePath(path), 0, QStringLiteral("cannot be read")});
                continue;
            }
            breaches += check_file(room.name, base.relativeFilePath(path), QString::fromUtf8(file.readAll()),
                                   widget_headers);
        }
    }
    QStringList known = room_names();
    for (const char *name : not_rooms)
        known.append(QLatin1String(name));
    for (const QString &folder : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The prefix test also passes over folders such as "build-debug", which the exact names in
        // the list would miss.
        if (known.contains(folder) || folder.startsWith(QLatin1Char('.')) || folder.startsWith(QLatin1String("build")))
            continue;
        if (!QDir(base.filePath(folder)).entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files).isEmpty())
            breaches.append({folder, 0, QStringLiteral("a folder of sources that is no room of the program")});
    }
    return breaches;
}

// A folder that does not exist gives an empty set; check_file then still recognises Qt Widgets
// headers written with "QtWidgets".
QSet<QString> widget_headers_in(const QString &qt_widgets_include_dir)
{
    QSet<QString> names;
    for (const QString &entry : QDir(qt_widgets_include_dir).entryList(QDir::Files))
        names.insert(entry);
    return names;
}

} // namespace vexa::room_rules
