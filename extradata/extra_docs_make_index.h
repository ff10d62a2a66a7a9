#pragma once

#include "core/global_variable.h"
#include "core/list_kind.h"
#include "core/read_user_config.h"

#include <QList>
#include <QString>

#include <optional>

namespace vexa {

struct Document_index_build
{
    struct Built
    {
        QString type;
        DocumentIndex index;
        QString stamp;  // what it was built from (extra_document_index::document_stamp)
    };
    // The indexes built, in build order; each already written to its cache.
    QList<Built> built;
    // The document whose build failed and ended the run (empty when none).
    QString failed_type;
    QString error;
};

// The documents whose indexes are built, in build order: both history files
// for either list kind, then the machine documents and move lists.
QStringList document_index_build_order(ListKind kind);

// The index of one document of `type` (one of the order above), as the
// build makes it; nothing when the file cannot be read or parsed, with the
// parser's message in `error` where there is one.
std::optional<DocumentIndex> build_document_index(const QString &type, const QString &path, ListKind kind,
                                                  QString *error = nullptr);

// Builds the index of every configured documentation file that exists, one
// after another, and writes each non-empty one to its cache file in
// `working_folder` through a temporary file. An unreadable or unparsable
// file ends the run: its index and the later ones are not built, the ones
// before stay built, and no cache of a failed step is touched. Reads only
// its arguments, so it can run on a worker thread.
Document_index_build build_document_indexes(ListKind kind, const ConfigRecord &config,
                                            const QString &working_folder);
// The same for the documents of `types` only, in that order.
Document_index_build build_document_indexes(ListKind kind, const ConfigRecord &config,
                                            const QString &working_folder, const QStringList &types);

// Puts the built indexes in place of the ones in memory, each in one step.
void install_document_indexes(GlobalVariable &gv, const Document_index_build &build);

// The menu command: builds every index on a worker thread behind the
// input-blocking progress bar, then installs them. A failed step leaves
// that index and the later ones unbuilt; the caller tells the user.
Document_index_build extra_docs_make_index();

// Builds the index of one document the same way, for a viewer that found
// none in step with its file, and installs it; the caller reports a failure.
Document_index_build extra_docs_make_one_index(const QString &type);

} // namespace vexa
