#pragma once

#include "tools/language_file_entries.h"
#include "tools/translation_source_scan.h"

#include <QStringList>

namespace vexa::translation_check {

// The outcome of holding the program's interface texts against a language
// file. Every line names a place (file:line) and the text, so whoever adds a
// text sees at once what to write where.
struct CheckReport
{
    QStringList missing;   // texts the language file lacks
    QStringList unused;    // entries no source text uses any more
    QStringList problems;  // texts that cannot be translated, malformed lines
    int text_count = 0;    // distinct interface texts found
    int entry_count = 0;

    bool ok() const { return missing.isEmpty() && unused.isEmpty() && problems.isEmpty(); }
    QString text(const QString &language_file) const;
};

// A text needs an entry when it holds anything beyond ASCII: a text written
// all in ASCII ("1/2/3", "bios") already reads as English, so its entry is
// welcome but not demanded.
bool needs_entry(const QString &text);

CheckReport compare_texts(const SourceScan &sources, const LanguageFileLines &language,
                          const QString &language_file);

// The program's rooms, as the build collects them.
QStringList source_rooms();

// Scans every source file of the rooms under `root` and holds their texts
// against the language file at `language_file` (relative to `root`).
CheckReport check_source_tree(const QString &root, const QString &language_file);

} // namespace vexa::translation_check
