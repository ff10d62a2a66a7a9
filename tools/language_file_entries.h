#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vexa::translation_check {

// One entry of a language file, with the line it stands on.
struct LanguageEntry
{
    int line = 0;
    QString source;
    QString translated;
};

struct LanguageFileLines
{
    QList<LanguageEntry> entries;
    // Lines the program skips although they are not blank: no tab, or
    // nothing before or after the last tab.
    QList<int> skipped_lines;
};

// Reads a language file by the program's own rules (the source text runs to
// the last tab of its line), keeping line numbers for the check's report.
LanguageFileLines read_language_file(const QByteArray &bytes);

} // namespace vexa::translation_check
