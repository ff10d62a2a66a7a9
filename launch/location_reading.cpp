#include "launch/location_reading.h"

#include "core/translation_ui.h"
#include "launch/file_reading.h"

#include <QDir>

namespace vexa {

ArchiveListing read_folder_listing(const QString &path)
{
    ArchiveListing out;
    out.kind = ArchiveListing::Kind::Folder;
    const PathFacts folder = path_facts(path);
    out.modified_ns = folder.modified_ns;
    const QDir dir(path);
    const bool listed = list_folder_entries(path, [&](std::string_view name, bool is_folder) {
        if (is_folder)
            return;  // MAME looks only at the files directly in the folder
        const PathFacts file = path_facts(dir.filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
        if (!file.exists)
            return;
        out.add(name, file.size, 0, false);
        out.members.back().modified_ns = file.modified_ns;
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
    const PathFacts facts = path_facts(path);
    out.file_size = facts.size;
    out.modified_ns = facts.modified_ns;
    out.problem = translation(QStringLiteral("暂不能读取 7z 压缩包"));
    return out;
}

DiskImageFacts read_disk_image(const QString &path)
{
    DiskImageFacts out;
    const PathFacts facts = path_facts(path);
    out.file_size = facts.size;
    out.modified_ns = facts.modified_ns;
    out.problem = translation(QStringLiteral("暂不能读取 CHD 文件"));
    return out;
}

} // namespace vexa
