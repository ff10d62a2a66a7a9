#pragma once

#include "core/global_variable.h"
#include "core/list_kind.h"
#include "extradata/extra_command.h"

#include <QList>
#include <QString>

#include <optional>

// What the text viewers show for an entry, worked out without any widget:
// the document viewer's text with its source-file link or button, and the
// move-list viewer's sections. The viewers only insert the result.
namespace vexa::extra_document_view {

struct Piece
{
    enum class Kind {
        Text,            // inserted as it is
        Source_link,     // a source file name shown as a link (with the index)
        Source_button,   // a button labelled with a source file name (without)
    };
    Kind kind = Kind::Text;
    QString text;

    bool operator==(const Piece &) const = default;
};
using Pieces = QList<Piece>;

struct Context
{
    ListKind kind = ListKind::Mame;
    // Gives a clone's parent and a machine's source file; none without.
    const AllData *data = nullptr;
    // The type's index when the viewer reads through it ("用目录" on);
    // null when it scans the file.
    const DocumentIndex *index = nullptr;
};

// The document viewer's content for `id` from the document of `type` at
// `path`; empty when the file is missing or holds nothing for the id.
Pieces document(const QString &type, const QString &path, const QString &id, const Context &context);

// The entry of a source file in mameinfo.dat or messinfo.dat, as the
// source-file button (scan) or link (index) shows it.
Pieces source_file_entry(const QString &path, const QString &name, const Context &context);

// The move list for `id` from command.dat or command_english.dat.
std::optional<extra_command::Move_list> move_list(const QString &type, const QString &path, const QString &id,
                                                  const Context &context);

// All pieces as plain text, a button as its label in brackets.
QString plain_text(const Pieces &pieces);

} // namespace vexa::extra_document_view
