#pragma once

#include <QList>
#include <QString>

namespace vexa::translation_check {

// A literal interface text found in a source file: the argument of
// `translation(...)` or of the marker `translation_noop(...)`.
struct SourceText
{
    QString file;
    int line = 0;
    QString text;
};

// Something in a source file that keeps a text from being translated.
struct SourceProblem
{
    QString file;
    int line = 0;
    QString message;
};

struct SourceScan
{
    QList<SourceText> texts;
    QList<SourceProblem> problems;
};

// Reads C++ source text the way the compiler sees its literals: comments are
// skipped, escapes decoded, adjacent literals joined. It reports
//  - every literal passed whole to `translation` or `translation_noop`
//    (wrapped in QStringLiteral, QString::fromUtf8 and the like or not);
//  - a call whose argument mixes literals with anything else (a label built
//    before it is translated: its pieces must be translated one by one);
//  - a Chinese literal that reaches neither, unless it is declared no
//    interface text: by a comment "untranslated: <why>" on its line, or by
//    such a comment on a line of its own, which covers the statement that
//    follows it (a whole table).
// `file` only names the places in the result.
SourceScan scan_source(const QString &file, const QString &content);

// True when the text holds a Chinese (Han) character.
bool has_han(const QString &text);

} // namespace vexa::translation_check
