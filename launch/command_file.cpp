/*
 * Turns the text of a command file into a plan of what to start. Each line that is neither blank
 * nor a "#" comment is split into a keyword and the rest, then fed in file order to one
 * interpreter, which adds to a single plan. Order matters, because some keywords look at the
 * arguments and the folder set by earlier lines. A BIOS question without an answer stops the
 * reading and leaves a plan with no arguments.
 */
#include "launch/command_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace vexa {

namespace {

// One line split into its first word and the rest after the white space.
struct Line
{
    QString word;
    QString rest;
};

// Expects text already trimmed. "command -rompath my roms" gives the word "command" and the rest
// "-rompath my roms", whose inner spaces stay.
Line split_line(const QString &trimmed)
{
    qsizetype end = 0;
    while (end < trimmed.size() && !trimmed.at(end).isSpace())
        ++end;
    Line line;
    line.word = trimmed.left(end);
    line.rest = trimmed.mid(end).trimmed();
    return line;
}

// A relative name is resolved against the program folder; an empty name, or one that is not an
// existing folder, gives empty text.
QString existing_folder(const QString &name, const QString &program_folder)
{
    if (name.isEmpty())
        return {};
    const QFileInfo info(QFileInfo(name).isRelative() ? QDir(program_folder).filePath(name) : name);
    return info.isDir() ? info.absoluteFilePath() : QString();
}

// Builds up one plan: call line() for the lines in file order, then finish(). The entry and the
// context are held by reference, so both must outlive the interpreter.
class Interpreter
{
public:
    Interpreter(const CommandFileEntry &entry, const CommandFileContext &context)
        : entry_(entry), context_(context)
    {
    }

    // Keywords match exactly, case included, and an unknown one is ignored. Keywords meant for the
    // other kind of entry add nothing either, so a software keyword in a machine file has no
    // effect.
    void line(const Line &l)
    {
        const bool alone = l.rest.isEmpty();
        const bool machine_file = !entry_.software;
        if (l.word == QLatin1String("%mame%")) {
            plan_.arguments << context_.mame_program;
            plan_.counts_as_mame = true;
        } else if (l.word == QLatin1String("%machine%")) {
            if (machine_file)
                plan_.arguments << entry_.machine;
        } else if (l.word == QLatin1String("%xml%")) {
            if (!machine_file)
                plan_.arguments << entry_.list_name;
        } else if (l.word == QLatin1String("%software%")) {
            if (!machine_file)
                plan_.arguments << entry_.software_name;
        } else if (l.word == QLatin1String("%xml:software%")) {
            if (!machine_file)
                plan_.arguments << entry_.list_name + QLatin1Char(':') + entry_.software_name;
        } else if (l.word == QLatin1String("command")) {
            // The whole rest becomes one argument and is not split at blanks, so an option and its
            // value need a "command" line each.
            if (!alone)
                plan_.arguments << l.rest;
        } else if (l.word == QLatin1String("%cwd%")) {
            // A folder that does not exist leaves an earlier "%cwd%" in force; a later valid one
            // replaces it.
            const QString folder = existing_folder(l.rest, context_.program_folder);
            if (!folder.isEmpty()) {
                plan_.working_folder = folder;
                cwd_set_ = true;
            }
        } else if (l.word == QLatin1String("%unibios_last%")) {
            // Machine files ask about their own machine, software files
            // about the machine named on the line.
            if (machine_file && alone)
                ask_bios(entry_.machine, QString(), QString());
            else if (!machine_file && !alone)
                ask_bios(l.rest, QString(), QString());
        } else if (l.word == QLatin1String("%unibios_last_other%")) {
            // The program to ask is the first argument gathered so far, so this line has no effect
            // above the line that names the program.
            if (plan_.arguments.isEmpty())
                return;
            // A "%cwd%" further down is not yet known here and does not affect the question.
            const QString folder = cwd_set_ ? plan_.working_folder : context_.program_folder;
            if (machine_file && alone)
                ask_bios(entry_.machine, folder, plan_.arguments.first());
            else if (!machine_file && !alone)
                ask_bios(l.rest, folder, plan_.arguments.first());
        }
    }

    CommandFilePlan finish()
    {
        // Decided after the last line, so "%cwd%" wins over MAME's own folder whether it stands
        // before or after "%mame%".
        if (plan_.counts_as_mame && !cwd_set_)
            plan_.working_folder = context_.mame_working_folder;
        return plan_;
    }

    bool aborted() const { return plan_.aborted; }

private:
    void ask_bios(const QString &machine, const QString &folder, const QString &program)
    {
        if (!context_.uni_bios_last)
            return;
        // Three outcomes: no value aborts the plan, empty text adds nothing, and a name adds two
        // arguments, "-bios" and the name.
        const std::optional<QString> chosen = context_.uni_bios_last(machine, folder, program);
        if (!chosen) {
            plan_.aborted = true;
            return;
        }
        if (!chosen->isEmpty())
            plan_.arguments << QStringLiteral("-bios") << *chosen;
    }

    const CommandFileEntry &entry_;
    const CommandFileContext &context_;
    CommandFilePlan plan_;
    bool cwd_set_ = false;
};

} // namespace

CommandFilePlan interpret_command_file(const QByteArray &content, const CommandFileEntry &entry,
                                       const CommandFileContext &context)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(content);  // a leading byte-order mark is dropped
    Interpreter interpreter(entry, context);
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return that Windows line ends leave after the split
        // at "\n".
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        interpreter.line(split_line(trimmed));
        // Stopping here keeps later lines from asking further BIOS questions for a plan that is
        // already given up.
        if (interpreter.aborted())
            break;
    }
    CommandFilePlan plan = interpreter.finish();
    if (plan.aborted)
        plan.arguments.clear();
    return plan;
}

CommandFileEntry software_entry(const QString &id)
{
    CommandFileEntry entry;
    entry.software = true;
    // "nes smb" gives list "nes" and software "smb"; an id without a blank becomes the list name,
    // with an empty software name.
    const qsizetype blank = id.indexOf(QLatin1Char(' '));
    entry.list_name = blank < 0 ? id : id.left(blank);
    entry.software_name = blank < 0 ? QString() : id.mid(blank + 1);
    return entry;
}

} // namespace vexa
