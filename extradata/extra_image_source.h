#pragma once

#include "core/list_kind.h"
#include "extradata/extra_zip_archive.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace vexa {

// Where one picture viewer looks for the picture of an entry, worked out
// without widgets: the kind's folders or its ZIP archive, the parent's
// picture for a clone without its own, and plain files first when asked.
// Holds the viewer's open archive between look-ups.
class Image_source
{
public:
    struct Request
    {
        QString id;
        ListKind kind = ListKind::Mame;
        bool use_zip = true;
        bool search_file_first = false;
        QStringList folders;      // the kind's folders, in the order written
        QString zip_path;         // the kind's archive
        const QHash<QString, QString> *clone_to_parent = nullptr;
    };

    // The decoded picture for the request; a null image when there is none
    // (the viewer then shows its no-image picture).
    QImage find(const Request &request);

    // The picture's file name in a folder (relative to the folder) and its
    // member name in an archive.
    static QString file_name(const QString &id, ListKind kind);
    static QString member_name(const QString &id, ListKind kind);
    // The first folder that holds the id's picture as a file; empty if none.
    static QString find_file(const QString &id, ListKind kind, const QStringList &folders);

    const Zip_archive &archive() const { return archive_; }

private:
    QImage from_folders(const Request &request, const QString &parent);
    QImage from_archive(const Request &request, const QString &parent);

    Zip_archive archive_;
};

} // namespace vexa
