#include "fuzz/entries/fuzz_targets.h"
#include "fuzz/entries/scratch_file.h"

#include "data/misc.h"
#include "launch/bios_sets.h"
#include "launch/command_file.h"
#include "launch/emulator_start.h"
#include "launch/mame_command_line.h"
#include "launch/rom_scan.h"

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

} // namespace

void add_launch_targets(std::vector<FuzzTarget> &targets)
{
    targets.push_back({"command_file", command_file});
    targets.push_back({"showconfig", showconfig});
    targets.push_back({"bios_listxml", bios_listxml});
}

} // namespace vexa::fuzz
