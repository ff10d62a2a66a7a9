// Makes the users' manual that ships beside the programs, from the guides
// in the source tree: make_manual <source folder> <output folder>.
//
// index.html is the README without its part for developers; each guide of
// docs/ becomes a page of its own, and the screenshots they show are copied
// beside them. Links between the guides point at the pages. The markdown is
// read and written as HTML by Qt's own text document, so the manual needs
// no tool beyond the ones the programs are built with.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

struct Page
{
    const char *source;  // relative to the source folder
    const char *output;
    const char *cut_at;  // the heading where the users' part ends, or null
};

const Page pages[] = {
    {"README.md", "index.html", "\n## For developers"},
    {"docs/starting-entries.md", "starting-entries.html", nullptr},
    {"docs/pictures-and-documents.md", "pictures-and-documents.html", nullptr},
};

bool read(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual: cannot read %s\n", qPrintable(path));
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_manual: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Links to a guide ("docs/x.md", "x.md") lead to its page; pictures
// ("docs/x.png") are beside the pages.
QString relinked(QString markdown)
{
    static const QRegularExpression guide(QStringLiteral(R"(\]\((?:docs/)?([A-Za-z0-9_-]+)\.md\))"));
    static const QRegularExpression picture(QStringLiteral(R"(\]\(docs/([A-Za-z0-9_.-]+\.png)\))"));
    markdown.replace(guide, QStringLiteral("](\\1.html)"));
    markdown.replace(picture, QStringLiteral("](\\1)"));
    return markdown;
}

QStringList pictures_of(const QString &markdown)
{
    static const QRegularExpression shown(QStringLiteral(R"(!\[[^\]]*\]\(([A-Za-z0-9_.-]+\.png)\))"));
    QStringList names;
    for (const QRegularExpressionMatch &m : shown.globalMatch(markdown))
        names << m.captured(1);
    return names;
}

QString title_of(const QString &markdown)
{
    static const QRegularExpression heading(QStringLiteral(R"(^# (.+)$)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = heading.match(markdown);
    return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("Vexa");
}

// The name a heading is reached by from a link ("#install"), as the guides
// write it: the heading in lower case, spaces as dashes, other marks left out.
QString heading_name(const QString &heading)
{
    QString name;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            name += c;
        else if (c.isSpace())
            name += QLatin1Char('-');
    }
    return name;
}

// Qt writes no names for headings: each gets one, so that the links within
// a page lead somewhere.
void name_headings(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1)
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({heading_name(block.text())});
        cursor.mergeCharFormat(anchor);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manual <source folder> <output folder>\n");
        return 2;
    }
    // The text document needs an application for its fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "make_manual: cannot make %s\n", qPrintable(out));
        return 1;
    }
    QSet<QString> pictures;
    for (const Page &page : pages) {
        QString markdown;
        if (!read(source.filePath(QString::fromLatin1(page.source)), markdown))
            return 1;
        if (page.cut_at) {
            const qsizetype cut = markdown.indexOf(QString::fromLatin1(page.cut_at));
            if (cut < 0) {
                std::fprintf(stderr, "make_manual: %s has no heading \"%s\"\n", page.source, page.cut_at + 1);
                return 1;
            }
            markdown.truncate(cut + 1);
        } else {
            markdown += QStringLiteral("\n\n---\n\n[Vexa](index.html)\n");
        }
        markdown = relinked(markdown);
        for (const QString &name : pictures_of(markdown))
            pictures.insert(name);
        QTextDocument document;
        document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
        document.setMetaInformation(QTextDocument::DocumentTitle, title_of(markdown));
        name_headings(document);
        if (!write(out + QLatin1Char('/') + QLatin1String(page.output), document.toHtml().toUtf8()))
            return 1;
    }
    // A picture no page shows any more goes, so that what is installed is
    // exactly the manual.
    QSet<QString> made = pictures;
    for (const Page &page : pages)
        made.insert(QLatin1String(page.output));
    for (const QString &name : QDir(out).entryList(QDir::Files))
        if (!made.contains(name) && !QFile::remove(out + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "make_manual: cannot remove %s\n", qPrintable(name));
            return 1;
        }
    for (const QString &name : std::as_const(pictures)) {
        const QString from = source.filePath(QStringLiteral("docs/") + name);
        const QString to = out + QLatin1Char('/') + name;
        QFile::remove(to);
        if (!QFile::copy(from, to)) {
            std::fprintf(stderr, "make_manual: cannot copy %s\n", qPrintable(from));
            return 1;
        }
    }
    return 0;
}
