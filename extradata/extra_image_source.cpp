/*
 * Finds and decodes the picture of an entry, trying the entry's own id before its parent's. find()
 * looks up the parent once and hands it to the folder route or the archive route; the archive
 * route also searches the folders when plain files come first. The archive object is kept between
 * look-ups, so calls to find() share it.
 */
#include "extradata/extra_image_source.h"

#include "extradata/extra_image_decode.h"

#include <QFileInfo>

namespace vexa {

namespace {

QString parent_of(const Image_source::Request &request)
{
    if (!request.clone_to_parent)
        return {};
    // QHash::value gives an empty string for an id that is not in the map, which the callers take
    // as having no parent.
    return request.clone_to_parent->value(request.id);
}

} // namespace

QString Image_source::file_name(const QString &id, ListKind kind)
{
    if (kind == ListKind::Mame)
        return id + QStringLiteral(".png");
    // A software id is split at its first blank, so "nes smb" becomes "nes/smb.png". An id without
    // a blank gives an empty name, which find_file reports as not found.
    const qsizetype blank = id.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    return id.left(blank) + QLatin1Char('/') + id.mid(blank + 1) + QStringLiteral(".png");
}

QString Image_source::member_name(const QString &id, ListKind kind)
{
    // The same layout: "list/software.png" inside the archive.
    return file_name(id, kind);
}

QString Image_source::find_file(const QString &id, ListKind kind, const QStringList &folders)
{
    const QString name = id.isEmpty() ? QString() : file_name(id, kind);
    if (name.isEmpty())
        return {};
    for (const QString &folder : folders) {
        // An empty folder would make the path "/name", at the root of the file system.
        if (folder.isEmpty())
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QImage Image_source::find(const Request &request)
{
    if (request.id.isEmpty())
        return {};
    const QString parent = parent_of(request);
    return request.use_zip ? from_archive(request, parent) : from_folders(request, parent);
}

QImage Image_source::from_folders(const Request &request, const QString &parent)
{
    QString path = find_file(request.id, request.kind, request.folders);
    if (path.isEmpty() && !parent.isEmpty())
        path = find_file(parent, request.kind, request.folders);
    // A file that exists but cannot be decoded is not replaced by the parent's.
    return path.isEmpty() ? QImage() : decode_picture_file(path);
}

QImage Image_source::from_archive(const Request &request, const QString &parent)
{
    const bool first = request.search_file_first;
    if (first) {
        const QString own = find_file(request.id, request.kind, request.folders);
        // A plain file ends the search even when it cannot be decoded; the archive is not tried
        // then.
        if (!own.isEmpty())
            return decode_picture_file(own);
    }
    if (!QFileInfo(request.zip_path).isFile()) {
        if (first && !parent.isEmpty()) {
            const QString parents = find_file(parent, request.kind, request.folders);
            if (!parents.isEmpty())
                return decode_picture_file(parents);
        }
        // Lets go of an archive left open by an earlier look-up.
        archive_.close();
        return {};
    }
    if (!archive_.open(request.zip_path))
        return {};
    QByteArray bytes;
    QImage image;
    if (archive_.read(member_name(request.id, request.kind), bytes))
        image = decode_picture(bytes);
    // Unlike a plain file, a member that cannot be decoded still falls back to the parent.
    if (!image.isNull() || parent.isEmpty())
        return image;
    // With files first, the full order is own file, own member, parent's file, parent's member.
    if (first) {
        const QString parents = find_file(parent, request.kind, request.folders);
        if (!parents.isEmpty())
            return decode_picture_file(parents);
    }
    if (archive_.read(member_name(parent, request.kind), bytes))
        image = decode_picture(bytes);
    return image;
}

} // namespace vexa
