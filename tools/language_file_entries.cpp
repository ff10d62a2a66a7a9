/*
 * Decodes a language file, splits it into lines and sorts the non-blank ones into entries and
 * skipped line numbers, both counted from 1.
 */
#include "tools/language_file_entries.h"

#include "core/text_decode.h"

namespace vexa::translation_check {

LanguageFileLines read_language_file(const QByteArray &bytes)
{
    LanguageFileLines file;
    const QStringList lines = split_lines(decode_utf8_backslash(bytes));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        const int number = static_cast<int>(n + 1);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        // Both sides of the tab must hold text: "a\tb\tc" gives source "a\tb" and translation "c".
        if (tab <= 0 || tab == line.size() - 1) {
            file.skipped_lines.append(number);
            continue;
        }
        file.entries.append(LanguageEntry{number, line.left(tab), line.mid(tab + 1)});
    }
    return file;
}

} // namespace vexa::translation_check
