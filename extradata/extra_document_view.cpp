/*
 * Works out what a viewer shows for one entry, either as text, link and button pieces or as a move
 * list. document() chooses a reader for the type and passes it to show_entry, which scans the file
 * when the context has no index and otherwise uses through_index to find the id or its parent. The
 * mameinfo and messinfo documents also get a link or button for the machine's source file, whose
 * own entry source_file_entry fetches. Nothing is kept between calls, and a missing file gives an
 * empty result.
 */
#include "extradata/extra_document_view.h"

#include "core/translation_ui.h"
#include "extradata/extra_command_english.h"
#include "extradata/extra_gameinit_dat.h"
#include "extradata/extra_history_dat.h"
#include "extradata/extra_mameinfo_dat.h"
#include "extradata/extra_read_history_xml.h"

#include <QFileInfo>

namespace vexa::extra_document_view {

namespace {

using Lines = std::optional<QStringList>;

// Reads one entry of the type: by scanning without index, or from the
// position the index gives.
using Reader = std::function<Lines(const QString &key, std::optional<qint64> position)>;

// Neighbouring texts are merged: adding "a" and then "b" leaves one Text piece "ab", while text
// after a link or button starts a new piece. Empty text adds no piece, so the list stays empty
// when there is nothing to show.
void add_text(Pieces &pieces, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!pieces.isEmpty() && pieces.last().kind == Piece::Kind::Text)
        pieces.last().text += text;
    else
        pieces.append({Piece::Kind::Text, text});
}

void add_lines(Pieces &pieces, const Lines &lines)
{
    // Joined without a separator, because the lines still carry their own line ends.
    if (lines)
        add_text(pieces, lines->join(QString()));
}

// Goes up one step only; a parent's own parent is not looked for.
std::optional<QString> parent_of(const Context &context, const QString &id)
{
    if (!context.data)
        return std::nullopt;
    const auto &parents = context.data->dict_data.clone_to_parent;
    const auto it = parents.constFind(id);
    if (it == parents.constEnd())
        return std::nullopt;
    return *it;
}

QString source_file_of(const Context &context, const QString &id)
{
    if (!context.data)
        return {};
    const int column = context.data->column_index(QStringLiteral("sourcefile"));
    const int row = context.data->machine_dict.row_of(id);
    // The data may lack the column, or the id may not be among the machines. Both give an empty
    // name, which show_mameinfo takes as having no source file.
    if (column < 0 || row == MachineDict::npos)
        return {};
    return context.data->machine_dict.value(row, column);
}

// Shown and Hidden both fall back to the parent and differ only in whether the text says so;
// No_fallback stops at the id itself.
enum class Parent_line { Shown, Hidden, No_fallback };

// The entry of `id` through the index, or its parent's when only the parent
// has one (announced by the "主版本为：" line unless hidden).
template <typename Result>
std::optional<Result> through_index(const DocumentIndex &index, const QString &id, const Context &context,
                                    Parent_line parent_line, Pieces *pieces,
                                    const std::function<std::optional<Result>(const QString &, qint64)> &read)
{
    // An id found in the index settles the matter: if the read then yields nothing, the parent is
    // not tried.
    if (const auto it = index.constFind(id); it != index.constEnd())
        return read(id, *it);
    if (parent_line == Parent_line::No_fallback)
        return std::nullopt;
    const std::optional<QString> parent = parent_of(context, id);
    if (!parent)
        return std::nullopt;
    const auto it = index.constFind(*parent);
    if (it == index.constEnd())
        return std::nullopt;
    // Added before the read so that it stands above the entry. For a clone "b" filed only under
    // its parent "a", the pieces begin with the line naming "a", then a blank line, then the text
    // of "a". Move lists pass no pieces.
    if (parent_line == Parent_line::Shown && pieces)
        add_text(*pieces, translation(QStringLiteral("主版本为：")) + *parent + QStringLiteral("\n\n"));
    return read(*parent, *it);
}

// The common path of the plain documents: scan for the id, or read through
// the index with the parent fallback.
void show_entry(Pieces &pieces, const QString &id, const Context &context, Parent_line parent_line,
                const Reader &reader)
{
    // A scan looks for the id alone; the parent fallback exists only on the index path.
    if (!context.index) {
        add_lines(pieces, reader(id, std::nullopt));
        return;
    }
    // Adapts the reader, whose position is optional, to through_index, which has a position
    // whenever it reads. It holds `reader` by reference, which is enough because it is not kept
    // beyond this call.
    const std::function<Lines(const QString &, qint64)> read = [&reader](const QString &key, qint64 position) {
        return reader(key, position);
    };
    const std::optional<QStringList> lines =
        through_index<QStringList>(*context.index, id, context, parent_line, &pieces, read);
    add_lines(pieces, lines);
}

// The path and kind are captured by value, so the reader does not depend on the caller's arguments
// staying alive. The test below asks whether a position was given, not whether it is nonzero:
// position 0, a header at the very start of the file, is still read through the index.
Reader history_dat_reader(const QString &path, ListKind kind)
{
    return [path, kind](const QString &key, std::optional<qint64> position) -> Lines {
        return position ? extra_history_dat::get_content_by_file_name_by_index(path, key, *position, kind)
                        : extra_history_dat::get_content_by_file_name(path, key, kind);
    };
}

Reader mameinfo_reader(const QString &path)
{
    return [path](const QString &key, std::optional<qint64> position) -> Lines {
        return position ? extra_mameinfo_dat::get_content_by_file_name_by_index(path, key, *position)
                        : extra_mameinfo_dat::get_content_by_file_name(path, key);
    };
}

Reader gameinit_reader(const QString &path)
{
    return [path](const QString &key, std::optional<qint64> position) -> Lines {
        return position ? extra_gameinit_dat::get_content_by_file_name_use_index(path, key, *position)
                        : extra_gameinit_dat::get_content_by_file_name(path, key);
    };
}

Reader history_xml_reader(const QString &path, ListKind kind)
{
    return [path, kind](const QString &key, std::optional<qint64> position) -> Lines {
        const std::optional<QString> text = position
                                                ? extra_read_history_xml::getinfo_by_index(path, key, *position, kind)
                                                : extra_read_history_xml::getinfo(path, key, kind);
        // Empty text counts as no entry. Other text is wrapped as a one-element list, so that the
        // XML document can take the same path as the line-based ones.
        if (!text || text->isEmpty())
            return std::nullopt;
        return QStringList{*text};
    };
}

// A source file name as documentation files name drivers: the part after
// the last "/" ("capcom/cps1.cpp" is filed as "cps1.cpp"); the name itself
// when it has no folder part or nothing follows the "/".
QString without_folders(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash + 1 >= name.size())
        return name;
    return name.mid(slash + 1);
}

// The order differs by mode: a scan puts the entry first and the source button below it, while the
// index path puts the source link above the entry.
void show_mameinfo(Pieces &pieces, const QString &path, const QString &id, const Context &context)
{
    const QString source = source_file_of(context, id);
    if (!context.index) {
        add_lines(pieces, extra_mameinfo_dat::get_content_by_file_name(path, id));
        // The button appears even when the id has no entry, and without checking that the file
        // covers the source; that lookup is left to source_file_entry.
        if (!source.isEmpty()) {
            add_text(pieces, QStringLiteral("\n"));
            pieces.append({Piece::Kind::Source_button, source});
        }
        return;
    }
    if (!source.isEmpty()) {
        // The name as listed wins, then the part without folders. If the index holds only
        // "pacman.cpp" for "namco/pacman.cpp", the link carries "pacman.cpp", because
        // source_file_entry looks an indexed name up unchanged. When neither form is present there
        // is no link.
        const QString name = context.index->contains(source) ? source : without_folders(source);
        if (context.index->contains(name)) {
            add_text(pieces, QStringLiteral("\n"));
            pieces.append({Piece::Kind::Source_link, name});
            add_text(pieces, QStringLiteral("\n\n"));
        }
    }
    // The link above belongs to the id's own source file, even when the text that follows comes
    // from the parent.
    show_entry(pieces, id, context, Parent_line::Shown, mameinfo_reader(path));
}

// The types that document() refuses while a software list is shown. The move-list types need no
// mention, as document() has no branch for them.
bool is_machine_document(const QString &type)
{
    return type == QLatin1String("mameinfo.dat") || type == QLatin1String("messinfo.dat")
           || type == QLatin1String("sysinfo.dat") || type == QLatin1String("gameinit.dat");
}

} // namespace

Pieces document(const QString &type, const QString &path, const QString &id, const Context &context)
{
    Pieces pieces;
    if (id.isEmpty() || !QFileInfo(path).isFile())
        return pieces;
    if (context.kind == ListKind::SoftwareList && is_machine_document(type))
        return pieces;
    // With the index switched on, an index that is still empty shows nothing.
    if (context.index && context.index->isEmpty())
        return pieces;
    // In this chain only gameinit.dat goes without the fallback: a clone with no entry of its own
    // shows nothing there instead of its parent's text. A type not named here leaves the pieces
    // empty.
    if (type == QLatin1String("history.xml"))
        show_entry(pieces, id, context, Parent_line::Shown, history_xml_reader(path, context.kind));
    else if (type == QLatin1String("history.dat"))
        show_entry(pieces, id, context, Parent_line::Shown, history_dat_reader(path, context.kind));
    else if (type == QLatin1String("sysinfo.dat"))
        show_entry(pieces, id, context, Parent_line::Shown, history_dat_reader(path, ListKind::Mame));
    else if (type == QLatin1String("mameinfo.dat") || type == QLatin1String("messinfo.dat"))
        show_mameinfo(pieces, path, id, context);
    else if (type == QLatin1String("gameinit.dat"))
        show_entry(pieces, id, context, Parent_line::No_fallback, gameinit_reader(path));
    return pieces;
}

Pieces source_file_entry(const QString &path, const QString &name, const Context &context)
{
    Pieces pieces;
    if (name.isEmpty() || !QFileInfo(path).isFile())
        return pieces;
    if (!context.index) {
        // MAME names its drivers with their folder; the files usually
        // without. The full name wins when the file has it.
        std::optional<QStringList> lines = extra_mameinfo_dat::get_content_by_file_name(path, name);
        // The second scan runs only when removing the folders changes the name; otherwise it would
        // repeat the search that has just failed.
        if (!lines && without_folders(name) != name)
            lines = extra_mameinfo_dat::get_content_by_file_name(path, without_folders(name));
        add_lines(pieces, lines);
        return pieces;
    }
    // Only the exact name is tried here, since show_mameinfo has already chosen the form that the
    // index contains.
    if (const auto it = context.index->constFind(name); it != context.index->constEnd())
        add_lines(pieces, extra_mameinfo_dat::get_content_by_file_name_by_index(path, name, *it));
    return pieces;
}

std::optional<extra_command::Move_list> move_list(const QString &type, const QString &path, const QString &id,
                                                  const Context &context)
{
    using extra_command::Move_list;
    if (id.isEmpty() || context.kind != ListKind::Mame || !QFileInfo(path).isFile())
        return std::nullopt;
    const bool english = type == QLatin1String("command_english.dat");
    // With other types turned away here, a false `english` means command.dat in the rest of the
    // function.
    if (!english && type != QLatin1String("command.dat"))
        return std::nullopt;
    if (!context.index) {
        // As with the documents, a scan does not try the parent.
        return english ? extra_command_english::get_content_by_file_name(path, id)
                       : extra_command::get_content_by_file_name(path, id);
    }
    if (context.index->isEmpty())
        return std::nullopt;
    // Captures by reference, which holds because through_index calls it before this function
    // returns.
    const std::function<std::optional<Move_list>(const QString &, qint64)> read =
        [&](const QString &key, qint64 position) {
            return english ? extra_command_english::get_content_by_file_name_use_index(path, key, position)
                           : extra_command::get_content_by_file_name_use_index(path, key, position);
        };
    // A clone without its own list gets its parent's. No line announces this, as there are no
    // pieces to put it in.
    return through_index<Move_list>(*context.index, id, context, Parent_line::Hidden, nullptr, read);
}

// Links are added like plain text and only buttons get brackets: the text "a" followed by a button
// "x.cpp" gives "a[x.cpp]".
QString plain_text(const Pieces &pieces)
{
    QString text;
    for (const Piece &piece : pieces)
        text += piece.kind == Piece::Kind::Source_button ? QLatin1Char('[') + piece.text + QLatin1Char(']')
                                                         : piece.text;
    return text;
}

} // namespace vexa::extra_document_view
