#pragma once

#include "core/list_kind.h"
#include "core/read_user_config.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace vexa {

struct CopyImagesResult
{
    int copied = 0;
    // True when a ZIP archive could not be opened or read; the copy stopped
    // there and `error` names the archive and the cause.
    bool stopped = false;
    QString error;
};

// Copies the PNG pictures of the listed ids, for every picture kind, from
// the configured folders and then the configured ZIP archive, into the
// kind's subfolder of `out_folder`. Existing files are never replaced.
// Runs on a worker thread: it reads only its arguments.
CopyImagesResult copy_extra_images(const QStringList &ids, ListKind kind, const ConfigRecord &config,
                                   const QString &out_folder);

namespace copy_images_detail {
// Splits a file name like os.path.splitext: the extension starts at the last
// dot that is not one of the name's leading dots.
void split_extension(const QString &name, QString &stem, QString &extension);
} // namespace copy_images_detail

} // namespace vexa
