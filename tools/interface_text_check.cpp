/*
 * Checks the interface texts found in the sources against the entries of a language file and puts
 * the result into words. check_source_tree gathers the source files of the rooms, scans each one
 * and passes all texts, together with the parsed language file, to compare_texts. That fills a
 * CheckReport with missing entries, unused entries and other problems, which CheckReport::text
 * turns into the printed message. A source that cannot be read becomes one more problem and the
 * check goes on, while an unreadable language file ends it with that single problem.
 */
#include "tools/interface_text_check.h"

#include "core/text_decode.h"
#include "tools/room_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace vexa::translation_check {

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Gives the prefix of a report line: "a.cpp" and 12 become "a.cpp:12: ".
QString place(const QString &file, int line)
{
    return file + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ");
}

// An empty list leaves out its heading too, so the report shows only the sections that have
// something to say.
void append_section(QString &out, const QString &heading, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    out += heading + QLatin1Char('\n');
    for (const QString &line : lines)
        out += QStringLiteral("  ") + line + QLatin1Char('\n');
}

} // namespace

// One UTF-16 unit above 0x7F is enough: "ROM" needs no entry, "é" (0xE9) does. An empty text needs
// none.
bool needs_entry(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7F; });
}

QString CheckReport::text(const QString &language_file) const
{
    if (ok()) {
        return QStringLiteral("%1 holds an entry for each of the %2 interface texts (%3 entries).\n")
            .arg(language_file)
            .arg(text_count)
            .arg(entry_count);
    }
    QString out;
    append_section(out,
                   QStringLiteral("Interface texts without an entry in %1 (add a line: the text, a tab, the English "
                                  "text):")
                       .arg(language_file),
                   missing);
    append_section(out,
                   QStringLiteral("Entries of %1 that no source uses any more (remove the line, or mark a literal "
                                  "that is translated through a variable with translation_noop()):")
                       .arg(language_file),
                   unused);
    append_section(out, QStringLiteral("Texts that cannot be translated as written:"), problems);
    return out;
}

CheckReport compare_texts(const SourceScan &sources, const LanguageFileLines &language, const QString &language_file)
{
    CheckReport report;
    report.entry_count = static_cast<int>(language.entries.size());

    QHash<QString, int> entry_lines;
    for (const LanguageEntry &entry : language.entries) {
        const auto earlier = entry_lines.constFind(entry.source);
        // The line number is filled in before the text because a chained arg() searches its result
        // again; a "%1" inside the text would otherwise be taken for a marker. The two-argument
        // arg() further down avoids this by filling both at once.
        if (earlier != entry_lines.constEnd()) {
            report.problems.append(place(language_file, entry.line)
                                   + QStringLiteral("repeats the entry of line %1 for %2; the later line wins")
                                         .arg(*earlier)
                                         .arg(quoted(entry.source)));
        }
        entry_lines.insert(entry.source, entry.line);
        if (has_han(entry.translated)) {
            report.problems.append(place(language_file, entry.line)
                                   + QStringLiteral("the translation of %1 is still Chinese: %2")
                                         .arg(quoted(entry.source), quoted(entry.translated)));
        }
    }
    for (int line : language.skipped_lines) {
        report.problems.append(place(language_file, line)
                               + QStringLiteral("is no entry: a line holds the text, a tab and its translation"));
    }

    QSet<QString> used;
    for (const SourceText &found : sources.texts) {
        // A text used in several places is reported once, at the first place scanned.
        if (used.contains(found.text))
            continue;
        // Plain ASCII texts are recorded as well, so an optional entry for one of them is not
        // called unused.
        used.insert(found.text);
        // Entries are single lines, so a text with a line break can never match one. It is
        // reported as a problem instead of as missing, and only if it needs a translation.
        if (found.text.contains(QLatin1Char('\n')) || found.text.contains(QLatin1Char('\r'))) {
            if (needs_entry(found.text)) {
                report.problems.append(place(found.file, found.line)
                                       + QStringLiteral("%1 holds a line break, so no language file can translate "
                                                        "it; translate each line on its own")
                                             .arg(quoted(found.text)));
            }
            continue;
        }
        if (needs_entry(found.text) && !entry_lines.contains(found.text))
            report.missing.append(place(found.file, found.line) + quoted(found.text));
    }
    report.text_count = static_cast<int>(used.size());
    for (const SourceProblem &problem : sources.problems)
        report.problems.append(place(problem.file, problem.line) + problem.message);
    for (const LanguageEntry &entry : language.entries) {
        // Of repeated entries only the last can be listed as unused, since the map holds its line;
        // the earlier ones already appear among the problems.
        if (!used.contains(entry.source) && entry_lines.value(entry.source) == entry.line)
            report.unused.append(place(language_file, entry.line) + quoted(entry.source));
    }
    return report;
}

QStringList source_rooms()
{
    return room_rules::room_names();
}

CheckReport check_source_tree(const QString &root, const QString &language_file)
{
    const QDir base(root);
    QStringList files;
    for (const QString &room : source_rooms()) {
        QDirIterator it(base.filePath(room), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(base.relativeFilePath(it.next()));
    }
    // The directory iterator promises no order; sorting keeps the report, and which place counts
    // as the first for a text, the same from run to run.
    std::sort(files.begin(), files.end());

    SourceScan sources;
    for (const QString &file : files) {
        QByteArray bytes;
        if (!read_whole_file(base.filePath(file), bytes)) {
            sources.problems.append(SourceProblem{file, 0, QStringLiteral("cannot be read")});
            continue;
        }
        const SourceScan scan = scan_source(file, QString::fromUtf8(bytes));
        sources.texts += scan.texts;
        sources.problems += scan.problems;
    }

    QByteArray language_bytes;
    // Returns early because a comparison with no entries would list every text that needs one as
    // missing and bury the real cause.
    if (!read_whole_file(base.filePath(language_file), language_bytes)) {
        CheckReport report;
        report.problems.append(language_file + QStringLiteral(": cannot be read"));
        return report;
    }
    return compare_texts(sources, read_language_file(language_bytes), language_file);
}

} // namespace vexa::translation_check
