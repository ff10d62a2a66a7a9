/*
 * Walks the picture kinds one by one and, for each, copies matching PNG files from plain folders
 * before filling the gaps from a ZIP archive. Both sources build the same target layout and skip
 * targets that exist, so the earlier source wins. A file that cannot be copied or written is just
 * not counted, while an archive that cannot be read ends the whole run, keeping the count so far.
 */
#include "data/copy_extra_images.h"

#include "core/global_static.h"
#include "core/text_compare.h"
#include "core/text_decode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace vexa {

namespace copy_images_detail {

// "a.b.png" gives "a.b" and ".png"; ".png" is all leading dots before its name, so it stays a stem
// with no extension. The extension keeps its dot, which is_png() relies on.
void split_extension(const QString &name, QString &stem, QString &extension)
{
    qsizetype first = 0;
    while (first < name.size() && name.at(first) == QLatin1Char('.'))
        ++first;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < first || dot <= 0) {
        stem = name;
        extension.clear();
        return;
    }
    stem = name.left(dot);
    extension = name.mid(dot);
}

} // namespace copy_images_detail

namespace {

using copy_images_detail::split_extension;

const QString png = QStringLiteral(".png");

bool is_png(const QString &extension)
{
    return extension.toLower() == png;
}

// A regular file where the kind's export folder belongs is removed first.
void prepare_destination(const QString &destination)
{
    // A plain file of that name would make the later mkpath() fail. The folder itself is not made
    // here, so a kind without pictures leaves no empty folder.
    const QFileInfo info(destination);
    if (info.exists() && !info.isDir())
        QFile::remove(destination);
}

QString join(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// A name that could leave its folder is never used as a path.
bool safe_path_part(const QString &part)
{
    // On Windows a backslash separates folders and a colon can name a drive, so both are refused
    // on every platform.
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")
           && !part.contains(QLatin1Char('\\')) && !part.contains(QLatin1Char(':'));
}

class Image_Copier
{
public:
    Image_Copier(const QStringList &ids, ListKind kind, const ConfigRecord &config, const QString &out_folder)
        : ids_(ids.begin(), ids.end()), kind_(kind), config_(config), out_(out_folder)
    {
        // Software list ids have the form "list name": "abc xyz" adds the list "abc". An id
        // without a blank, or with one at the start, adds no list.
        for (const QString &id : ids_) {
            const qsizetype blank = id.indexOf(QLatin1Char(' '));
            if (blank > 0)
                lists_.insert(id.left(blank));
        }
    }

    CopyImagesResult run()
    {
        if (ids_.isEmpty())
            return result_;
        // Folders come first so that their pictures take precedence over the archive's. A stopped
        // archive also skips the kinds that remain.
        for (const QString &type : image_types()) {
            copy_from_folders(type);
            if (!copy_from_zip(type))
                break;
        }
        return result_;
    }

private:
    void copy_file(const QString &source, const QString &folder, const QString &name)
    {
        const QString target = join(folder, name);
        // Checked before mkpath() so a skipped picture costs no folder work. With several source
        // folders, the first one configured that has the picture supplies it.
        if (QFileInfo::exists(target))
            return;
        QDir().mkpath(folder);
        if (QFile::copy(source, target))
            ++result_.copied;
    }

    void copy_matching(const QString &source_folder, const QString &destination, const QString &list_prefix)
    {
        const QStringList names = QDir(source_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QString stem;
        QString extension;
        for (const QString &name : names) {
            split_extension(name, stem, extension);
            // The stem is lowered for the match only: "ABC.PNG" matches the id "abc" and is copied
            // under its own spelling. The list prefix is compared as it stands.
            if (!is_png(extension) || !ids_.contains(list_prefix + stem.toLower()))
                continue;
            copy_file(join(source_folder, name), destination, name);
        }
    }

    void copy_from_folders(const QString &type)
    {
        const QString destination = join(out_, type);
        prepare_destination(destination);
        // One setting may name several folders: "a;;b" splits into "a", "" and "b", and the empty
        // part is skipped below.
        const QStringList folders = config_.path(type + QStringLiteral("_path")).split(QLatin1Char(';'));
        for (const QString &folder : folders) {
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                continue;
            // Mame pictures lie directly in the folder. For the other kinds each list has a
            // subfolder, so the id "abc xyz" is looked for as abc/xyz.png and keeps that subfolder
            // in the destination.
            if (kind_ == ListKind::Mame) {
                copy_matching(folder, destination, QString());
                continue;
            }
            for (const QString &list : lists_) {
                const QString sub = join(folder, list);
                if (safe_path_part(list) && QFileInfo(sub).isDir())
                    copy_matching(sub, join(destination, list), list + QLatin1Char(' '));
            }
        }
    }

    // Returns false so that copy_from_zip() can record the cause and leave in one statement, which
    // in turn makes run() break off.
    bool stop(const QString &archive, const QString &why)
    {
        result_.stopped = true;
        result_.error = archive + QStringLiteral(": ") + why;
        return false;
    }

    // The archive's member as bytes; false when it cannot be read whole
    // (damaged data, CRC mismatch, truncated archive).
    static bool read_member(zip_t *archive, zip_uint64_t index, QByteArray &bytes, QString &why)
    {
        zip_file_t *member = zip_fopen_index(archive, index, 0);
        if (!member) {
            why = QString::fromUtf8(zip_strerror(archive));
            return false;
        }
        bytes.clear();
        char buffer[65536];
        zip_int64_t got;
        while ((got = zip_fread(member, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<qsizetype>(got));
        // The error text belongs to the open member, so it is copied before zip_fclose() frees it.
        // The member is closed on this path too.
        if (got < 0)
            why = QString::fromUtf8(zip_file_strerror(member));
        const int closed = zip_fclose(member);
        if (got < 0)
            return false;
        // Closing can report an error after every read went well; the bytes are then refused as
        // well.
        if (closed != 0) {
            why = QStringLiteral("zip error %1").arg(closed);
            return false;
        }
        return true;
    }

    // Target folder and file name for a member, or false when the member
    // is not a picture of a listed id.
    bool target_of(const QString &member, const QString &destination, QString &folder, QString &name) const
    {
        QString stem;
        QString extension;
        if (kind_ == ListKind::Mame) {
            if (member.contains(QLatin1Char('/')) || !safe_path_part(member))
                return false;
            split_extension(member, stem, extension);
            // The stem is matched as spelled here, without the lowering done for folder files:
            // "ABC.png" does not match the id "abc".
            if (!is_png(extension) || !ids_.contains(stem))
                return false;
            folder = destination;
            name = member;
            return true;
        }
        // Exactly one '/' means list/file, so neither half can hold a further separator, which
        // safe_path_part() does not test for. Folder entries and deeper paths drop out.
        if (member.endsWith(QLatin1Char('/')) || member.count(QLatin1Char('/')) != 1)
            return false;
        const qsizetype slash = member.indexOf(QLatin1Char('/'));
        const QString list = member.left(slash);
        const QString rest = member.mid(slash + 1);
        if (!safe_path_part(list) || !safe_path_part(rest))
            return false;
        split_extension(rest, stem, extension);
        if (!is_png(extension) || !ids_.contains(list + QLatin1Char(' ') + stem))
            return false;
        folder = join(destination, list);
        name = rest;
        return true;
    }

    bool copy_from_zip(const QString &type)
    {
        // No archive configured, or none at that path, counts as success so that run() goes on to
        // the next kind.
        const QString path = config_.path(type + QStringLiteral(".zip_path"));
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return true;
        const QString destination = join(out_, type);
        prepare_destination(destination);

        int error = 0;
        const QByteArray native = QFile::encodeName(path);
        // zip_discard closes the archive without writing anything back, on every return below.
        // ZIP_CHECKCONS makes an inconsistent archive fail here, at opening, rather than midway
        // through the copy.
        std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
            zip_open(native.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error), &zip_discard);
        if (!archive) {
            // Without an archive handle there is only the bare code to go by. The message is
            // copied into `why` before zip_error_fini() releases the error.
            zip_error_t ze;
            zip_error_init_with_code(&ze, error);
            const QString why = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            return stop(path, why);
        }
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        if (count < 0)
            return stop(path, QString::fromUtf8(zip_strerror(archive.get())));

        // Each name keeps its index in the archive, since sorting changes the positions and
        // read_member() opens by index.
        std::vector<std::pair<QString, zip_uint64_t>> members;
        members.reserve(static_cast<std::size_t>(count));
        for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
            const char *name = zip_get_name(archive.get(), i, 0);
            if (!name)
                return stop(path, QString::fromUtf8(zip_strerror(archive.get())));
            members.emplace_back(QString::fromUtf8(name), i);
        }
        // A fixed order by name decides which pictures are already out when a damaged member stops
        // the copy, independent of how the archive was packed.
        std::sort(members.begin(), members.end(),
                  [](const auto &a, const auto &b) { return code_point_less(a.first, b.first); });

        QString folder;
        QString name;
        QByteArray bytes;
        for (const auto &[member, index] : members) {
            // Looking for the target first saves unpacking pictures that a folder already
            // supplied; damage in such a member goes unnoticed.
            if (!target_of(member, destination, folder, name) || QFileInfo::exists(join(folder, name)))
                continue;
            QString why;
            // The member is read whole before its file is written, so a damaged one leaves no
            // partial picture behind.
            if (!read_member(archive.get(), index, bytes, why))
                return stop(path, member + QStringLiteral(": ") + why);
            QDir().mkpath(folder);
            if (write_file_atomically(join(folder, name), bytes))
                ++result_.copied;
        }
        return true;
    }

    QSet<QString> ids_;
    QSet<QString> lists_;
    ListKind kind_;
    // Held by reference: the caller's record must outlive the copier.
    const ConfigRecord &config_;
    QString out_;
    CopyImagesResult result_;
};

} // namespace

CopyImagesResult copy_extra_images(const QStringList &ids, ListKind kind, const ConfigRecord &config,
                                   const QString &out_folder)
{
    // The copier is a temporary that lives until run() has returned its result, well within the
    // lifetime of `config`.
    return Image_Copier(ids, kind, config, out_folder).run();
}

} // namespace vexa
