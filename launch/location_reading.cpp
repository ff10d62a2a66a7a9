#include "launch/location_reading.h"

#include "core/translation_ui.h"
#include "launch/chd_header.h"
#include "launch/file_reading.h"
#include "launch/seven_zip_directory.h"

#include <QDir>

#include <cstring>

namespace vexa {

ArchiveListing read_folder_listing(const QString &path)
{
    ArchiveListing out;
    out.kind = ArchiveListing::Kind::Folder;
    out.set_stamp(path_facts(path).stamp());
    const QDir dir(path);
    const bool listed = list_folder_entries(path, [&](std::string_view name, bool is_folder) {
        if (is_folder)
            return;  // MAME looks only at the files directly in the folder
        const PathFacts file = path_facts(dir.filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
        if (!file.exists)
            return;
        out.add(name, file.size, 0, false);
        ArchiveListing::Member &m = out.members.back();
        m.modified_ns = file.modified_ns;
        m.changed_ns = file.changed_ns;
        m.inode = file.inode;
    });
    if (!listed)
        out.problem = translation(QStringLiteral("无法读取文件夹"));
    out.finish();
    return out;
}

ArchiveListing read_seven_zip_listing(const QString &path)
{
    ArchiveListing out;
    out.kind = ArchiveListing::Kind::SevenZip;
    // The size and time first: a file replaced while it is read is then
    // read again next time rather than kept as it was.
    out.set_stamp(path_facts(path).stamp());
    const SevenZipDirectory directory = read_seven_zip_directory(path);
    if (!directory.ok) {
        out.problem = directory.reason;
        return out;
    }
    for (const ArchiveMember &member : directory.members) {
        if (member.is_dir)
            continue;
        const QByteArray name = member.name.toUtf8();
        out.add(std::string_view(name.constData(), static_cast<std::size_t>(name.size())), member.size, member.crc32,
                member.has_crc);
    }
    out.finish();
    return out;
}

DiskImageFacts read_disk_image(const QString &path)
{
    DiskImageFacts out;
    const PathFacts facts = path_facts(path);
    out.file_size = facts.size;
    out.modified_ns = facts.modified_ns;
    out.changed_ns = facts.changed_ns;
    out.inode = facts.inode;
    const ChdHeader header = read_chd_header(path);
    if (!header.ok) {
        out.problem = header.reason;
        return out;
    }
    // A CHD without a SHA-1 of its own (a writable one) is still a disk
    // image; MAME then finds no checksum to compare.
    if (header.sha1.size() == static_cast<qsizetype>(out.sha1.size())) {
        std::memcpy(out.sha1.data(), header.sha1.constData(), out.sha1.size());
        out.has_sha1 = true;
    }
    return out;
}

} // namespace vexa
