#include "fuzz/entries/fuzz_targets.h"
#include "fuzz/entries/scratch_file.h"

#include "extradata/extra_command.h"
#include "extradata/extra_dat_entry.h"
#include "extradata/extra_document_index.h"
#include "extradata/extra_document_view.h"
#include "extradata/extra_image_decode.h"
#include "extradata/extra_image_source.h"
#include "extradata/extra_read_history_xml.h"

#include <QFile>

namespace vexa::fuzz {

namespace {

// Reading by position parses from the position on, so a file with
// thousands of names would cost thousands of parses per input; a spread
// of them shows the same faults.
constexpr qsizetype positions_tried = 16;
constexpr qsizetype names_looked_up = 4;

QList<QPair<QString, qint64>> spread_of(const DocumentIndex &index, qsizetype count = positions_tried)
{
    QList<QPair<QString, qint64>> picked;
    const qsizetype step = std::max<qsizetype>(1, index.size() / count);
    qsizetype i = 0;
    for (auto it = index.constBegin(); it != index.constEnd() && picked.size() < count; ++it, ++i)
        if (i % step == 0)
            picked.append({it.key(), it.value()});
    return picked;
}

// Every index points into its file, and reads back from its cache as it was.
std::optional<QString> index_problem(const DocumentIndex &index, qint64 file_size)
{
    for (auto it = index.constBegin(); it != index.constEnd(); ++it)
        if (it.value() < 0 || it.value() > file_size)
            return QStringLiteral("%1 indexed at %2, outside a file of %3 bytes").arg(it.key()).arg(it.value()).arg(file_size);
    const extra_document_index::Cached cached{index, QStringLiteral("/docs/history.dat|1024|0")};
    if (extra_document_index::decode(extra_document_index::encode(cached)) != cached)
        return QStringLiteral("an index reads back from its cache different");
    return std::nullopt;
}

const QStringList machine_ids{QStringLiteral("pacman"), QStringLiteral("puckman"), QStringLiteral("sf2"),
                              QStringLiteral("mslug"),  QStringLiteral("a"),       QStringLiteral("\u00e9t\u00e9")};
const QStringList software_ids{QStringLiteral("nes smb"), QStringLiteral("neogeo kof98"), QStringLiteral("a b"),
                               QStringLiteral("a  b")};

// history.xml: the scan, reading by position and the index of both kinds.
std::optional<QString> history_xml(const std::uint8_t *data, std::size_t size)
{
    const QString path = scratch_file(QStringLiteral("history.xml"), data, size);
    const auto both = extra_read_history_xml::get_both_indexes(path);
    for (const ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
        const bool mame = kind == ListKind::Mame;
        for (const QString &id : mame ? machine_ids : software_ids)
            extra_read_history_xml::getinfo(path, id, kind);
        if (!both)
            continue;
        const DocumentIndex &index = mame ? both->machines : both->software;
        if (auto problem = index_problem(index, static_cast<qint64>(size)))
            return problem;
        for (const auto &[id, position] : spread_of(index))
            extra_read_history_xml::getinfo_by_index(path, id, position, kind);
        // A position in the middle of an entry or past the end.
        for (const qint64 position : {qint64(1), static_cast<qint64>(size / 2), static_cast<qint64>(size) + 1})
            extra_read_history_xml::getinfo_by_index(path, machine_ids.front(), position, kind);
    }
    return std::nullopt;
}

// The DAT family through the viewers' own entry, scanned and by index,
// and the promise of the index: a header it points at is the header of
// the entry, so reading there finds the entry.
std::optional<QString> dat_file(const std::uint8_t *data, std::size_t size)
{
    const QString path = scratch_file(QStringLiteral("document.dat"), data, size);
    const auto machines = dat::build_machine_index(path);
    const auto software = dat::build_software_index(path);
    if (!machines || !software)
        return std::nullopt;
    for (const DocumentIndex *index : {&*machines, &*software})
        if (auto problem = index_problem(*index, static_cast<qint64>(size)))
            return problem;
    for (const auto &[id, position] : spread_of(*machines))
        if (!dat::read_machine_entry_at(path, id, position))
            return QStringLiteral("%1 indexed at %2, but no entry of it is read there").arg(id).arg(position);
    for (const auto &[id, position] : spread_of(*software)) {
        // A list name with a blank in it cannot be told from the name after it.
        if (id.count(QLatin1Char(' ')) == 1 && !dat::read_software_entry_at(path, id, position))
            return QStringLiteral("%1 indexed at %2, but no entry of it is read there").arg(id).arg(position);
    }

    // The viewers open the file for every look-up, and a look-up by scan
    // reads it whole: a few names (fixed ones that a mutation can hit and a
    // few the file really holds) show their faults as well as hundreds.
    const QStringList types{QStringLiteral("history.dat"), QStringLiteral("sysinfo.dat"), QStringLiteral("mameinfo.dat"),
                            QStringLiteral("messinfo.dat"), QStringLiteral("gameinit.dat")};
    QStringList ids{machine_ids.at(0), machine_ids.at(4), machine_ids.at(5)};
    for (const auto &[id, position] : spread_of(*machines, names_looked_up))
        ids << id;
    for (const QString &type : types) {
        extra_document_view::Context scan;
        extra_document_view::Context indexed;
        indexed.index = &*machines;
        for (const QString &id : ids) {
            extra_document_view::document(type, path, id, scan);
            extra_document_view::document(type, path, id, indexed);
        }
        if (type.startsWith(QLatin1String("m"))) {
            extra_document_view::source_file_entry(path, QStringLiteral("cps1.cpp"), scan);
            extra_document_view::source_file_entry(path, QStringLiteral("cps1.cpp"), indexed);
        }
    }
    extra_document_view::Context software_scan;
    software_scan.kind = ListKind::SoftwareList;
    extra_document_view::Context software_indexed = software_scan;
    software_indexed.index = &*software;
    QStringList software_ids_tried = software_ids.first(2);
    for (const auto &[id, position] : spread_of(*software, names_looked_up))
        software_ids_tried << id;
    for (const QString &id : software_ids_tried) {
        extra_document_view::document(QStringLiteral("history.dat"), path, id, software_scan);
        extra_document_view::document(QStringLiteral("history.dat"), path, id, software_indexed);
    }
    return std::nullopt;
}

// command.dat and command_english.dat: the move lists, scanned and by
// index, with the symbol codes replaced.
std::optional<QString> command_dat(const std::uint8_t *data, std::size_t size)
{
    const QString path = scratch_file(QStringLiteral("command.dat"), data, size);
    const auto index = extra_command::get_index(path);
    if (!index)
        return std::nullopt;
    if (auto problem = index_problem(*index, static_cast<qint64>(size)))
        return problem;
    QStringList ids = machine_ids;
    for (const auto &[id, position] : spread_of(*index))
        ids << id;
    for (const QString &type : {QStringLiteral("command.dat"), QStringLiteral("command_english.dat")}) {
        extra_document_view::Context scan;
        extra_document_view::Context indexed;
        indexed.index = &*index;
        for (const QString &id : ids) {
            for (const auto *context : {&scan, &indexed}) {
                if (const auto moves = extra_document_view::move_list(type, path, id, *context))
                    for (const QStringList &section : *moves)
                        extra_command::command_replace(section);
            }
        }
    }
    // The replacement over the raw lines, codes next to every kind of text.
    extra_command::command_replace(QString::fromUtf8(input_bytes(data, size)).split(QLatin1Char('\n')));
    return std::nullopt;
}

// The index caches of the documents in the working folder.
std::optional<QString> document_index_cache(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = input_bytes(data, size);
    for (const QByteArray &bytes : {file, with_valid_frame(file)}) {
        const auto index = extra_document_index::decode(bytes);
        if (index && extra_document_index::decode(extra_document_index::encode(*index)) != index)
            return QStringLiteral("a saved index reads back different");
    }
    return std::nullopt;
}

// A ZIP archive of pictures as the picture viewer reads it: the archive
// opened once, a member read by name (the entry's, then its parent's), the
// picture decoded.
std::optional<QString> zip_pictures(const std::uint8_t *data, std::size_t size)
{
    const QString zip = scratch_file(QStringLiteral("snap.zip"), data, size);
    const QHash<QString, QString> parents{{QStringLiteral("puckman"), QStringLiteral("pacman")},
                                          {QStringLiteral("nes smb2"), QStringLiteral("nes smb")}};
    const QStringList ids{QStringLiteral("pacman"), QStringLiteral("puckman"), QStringLiteral("nes smb2"),
                          QStringLiteral("..")};
    Image_source source;
    for (const QString &id : ids) {
        Image_source::Request request;
        request.id = id;
        request.kind = id.contains(QLatin1Char(' ')) ? ListKind::SoftwareList : ListKind::Mame;
        request.zip_path = zip;
        request.clone_to_parent = &parents;
        const QImage image = source.find(request);
        if (!image.isNull() && (image.width() > max_image_side || image.height() > max_image_side))
            return QStringLiteral("a picture of %1 x %2 was decoded").arg(image.width()).arg(image.height());
    }
    return std::nullopt;
}

// Picture bytes of any kind, decoded by their content.
std::optional<QString> picture(const std::uint8_t *data, std::size_t size)
{
    const QImage image = decode_picture(input_bytes(data, size));
    if (!image.isNull()
        && (image.width() > max_image_side || image.height() > max_image_side
            || qint64(image.width()) * image.height() > max_image_pixels))
        return QStringLiteral("a picture of %1 x %2 was decoded").arg(image.width()).arg(image.height());
    return std::nullopt;
}

} // namespace

void add_extra_targets(std::vector<FuzzTarget> &targets)
{
    targets.push_back({"history_xml", history_xml});
    targets.push_back({"dat_file", dat_file});
    targets.push_back({"command_dat", command_dat});
    targets.push_back({"document_index_cache", document_index_cache});
    targets.push_back({"zip_pictures", zip_pictures});
    targets.push_back({"picture", picture});
}

} // namespace vexa::fuzz
