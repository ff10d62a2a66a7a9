#include "fuzz/entries/fuzz_targets.h"
#include "fuzz/entries/scratch_file.h"

#include "data/misc.h"
#include "launch/bios_sets.h"
#include "launch/chd_header.h"
#include "launch/command_file.h"
#include "launch/emulator_start.h"
#include "launch/mame_command_line.h"
#include "launch/rom_audit_cache.h"
#include "launch/rom_scan.h"
#include "launch/seven_zip_directory.h"

namespace vexa::fuzz {

namespace {

// Emulator command files, read for a machine and for a software item. A
// file is data: each of its lines gives at most one argument.
std::optional<QString> command_file(const std::uint8_t *data, std::size_t size)
{
    const QByteArray content = input_bytes(data, size);
    CommandFileContext context;
    context.mame_program = QStringLiteral("/usr/games/mame");
    context.program_folder = scratch_folder();
    int questions = 0;
    context.uni_bios_last = [&questions](const QString &, const QString &, const QString &) -> std::optional<QString> {
        // Every other answer is "no usable answer", so both paths are taken.
        return ++questions % 2 ? std::optional<QString>(QStringLiteral("unibios40")) : std::nullopt;
    };
    const qsizetype lines = content.count('\n') + content.count('\r') + 1;
    for (const CommandFileEntry &entry : {CommandFileEntry{false, QStringLiteral("neogeo"), {}, {}},
                                          software_entry(QStringLiteral("neogeo kof98"))}) {
        const CommandFilePlan plan = interpret_command_file(content, entry, context);
        // "%unibios_last%" is the one line that may add two arguments.
        if (plan.arguments.size() > 2 * lines)
            return QStringLiteral("%1 arguments from %2 lines").arg(plan.arguments.size()).arg(lines);
    }
    return std::nullopt;
}

// MAME's "-showconfig" output, as the availability scan reads it: the
// encoding is guessed, the rompath line found and turned into folders.
std::optional<QString> showconfig(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> lines = split_output_lines(input_bytes(data, size));
    const QString encoding = check_binary_string_list_encoding(lines, QString());
    QStringList text;
    for (const QByteArray &line : lines)
        text.append(decode_binary_string(line, encoding));
    const QString rompath = rompath_from_showconfig(text);
    roms_folder_list(rompath, scratch_folder(), scratch_folder());
    roms_folder_list(rompath, QString(), scratch_folder());
    // The error output of a failed launch goes through the same decoding.
    decode_error_output(input_bytes(data, size), QString());
    decode_error_output(input_bytes(data, size), QStringLiteral("gbk"));
    return std::nullopt;
}

// MAME's "-listxml" for one machine, as the BIOS questions read it.
std::optional<QString> bios_listxml(const std::uint8_t *data, std::size_t size)
{
    const auto sets = bios_sets_from_listxml(input_bytes(data, size), QStringLiteral("neogeo"));
    if (!sets)
        return std::nullopt;
    const QStringList uni = uni_bios_sets(*sets);
    const QString chosen = choose_uni_bios(uni);
    if (!uni.isEmpty() && !uni.contains(chosen))
        return QStringLiteral("chose %1, which is no uni BIOS set").arg(chosen);
    return std::nullopt;
}

// A 7-Zip archive's directory, read from a file as the audit reads it. An
// input that begins with the signature is read once more with its
// checksums made right, so the fuzzer gets past them into the header.
std::optional<QString> seven_zip_directory(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = input_bytes(data, size);
    for (const QByteArray &bytes : {input, with_valid_seven_zip_checksums(input)}) {
        const SevenZipDirectory read = read_seven_zip_directory(scratch_file(QStringLiteral("archive.7z"), bytes));
        if (read.ok != (read.problem == SevenZipDirectory::Problem::None) || read.ok != read.reason.isEmpty())
            return QStringLiteral("ok, problem and reason disagree: %1").arg(read.reason);
        if (!read.ok && !read.members.empty())
            return QStringLiteral("%1 members of an archive that could not be read").arg(read.members.size());
        for (const ArchiveMember &m : read.members)
            if (m.is_dir && (m.size != 0 || m.has_crc))
                return QStringLiteral("the folder %1 has data").arg(m.name);
    }
    return std::nullopt;
}

// A CHD's header.
std::optional<QString> chd_header(const std::uint8_t *data, std::size_t size)
{
    const ChdHeader read = read_chd_header(scratch_file(QStringLiteral("disk.chd"), data, size));
    if (read.ok != (read.problem == ChdHeader::Problem::None) || read.ok != read.reason.isEmpty())
        return QStringLiteral("ok, problem and reason disagree: %1").arg(read.reason);
    if (read.ok && (read.version < 3 || read.version > 5))
        return QStringLiteral("read a header of version %1").arg(read.version);
    for (const QByteArray &sha1 : {read.sha1, read.raw_sha1, read.parent_sha1})
        if (!sha1.isEmpty() && sha1.size() != 20)
            return QStringLiteral("a SHA-1 of %1 bytes").arg(sha1.size());
    return std::nullopt;
}

// The kept results of the last audit. Results that read must name every
// archive member inside the listing's names and read back the same once
// saved.
std::optional<QString> kept_audit(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = input_bytes(data, size);
    for (const QByteArray &bytes : {file, with_valid_frame(file)}) {
        const std::optional<KeptAudit> kept = decode_kept_audit(bytes);
        if (!kept)
            continue;
        for (auto it = kept->memory.listings.constBegin(); it != kept->memory.listings.constEnd(); ++it)
            for (const ArchiveListing::Member &m : (*it)->members)
                if (std::uint64_t(m.name_begin) + m.name_size > (*it)->names.size() || m.base_begin < m.name_begin
                    || m.base_begin > m.name_begin + m.name_size)
                    return QStringLiteral("a member of %1 lies outside its names").arg(it.key());
        const QByteArray saved = encode_kept_audit(*kept);
        const auto again = decode_kept_audit(saved);
        if (!again || encode_kept_audit(*again) != saved)
            return QStringLiteral("saved audit results read back different");
    }
    return std::nullopt;
}

} // namespace

void add_launch_targets(std::vector<FuzzTarget> &targets)
{
    targets.push_back({"command_file", command_file});
    targets.push_back({"showconfig", showconfig});
    targets.push_back({"bios_listxml", bios_listxml});
    targets.push_back({"seven_zip_directory", seven_zip_directory});
    targets.push_back({"chd_header", chd_header});
    targets.push_back({"kept_audit", kept_audit});
}

} // namespace vexa::fuzz
