#include "launch/rom_scan.h"

#include "launch/file_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace vexa {

namespace {

// Calls `visit(name, size, is_folder)` for every folder and regular file
// directly in `folder`, names as raw bytes: the same listing the ROM audit
// reads, which takes each entry's type from the listing itself, so no entry
// is opened or stat'ed one by one.
template <typename Visit>
void list_folder(const QString &folder, Visit &&visit)
{
    list_folder_entries(folder, [&](std::string_view name, bool is_folder) {
        visit(name.data(), static_cast<qsizetype>(name.size()), is_folder);
    });
}

// ASCII only, as MAME's ids are: no call per character.
inline char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool ends_with_ignoring_case(const char *name, qsizetype size, const char *suffix, qsizetype suffix_size)
{
    if (size <= suffix_size)
        return false;
    for (qsizetype i = 0; i < suffix_size; ++i)
        if (lower_ascii(name[size - suffix_size + i]) != suffix[i])
            return false;
    return true;
}

// The id an entry would have: an optional prefix (a software list's name
// and a space), then a folder's name or an archive's name without its
// extension, lower-cased. The characters are written into a buffer of its
// own and looked at through a QString over that buffer, so naming an entry
// allocates nothing and calls nothing per character.
class EntryId
{
public:
    EntryId() = default;
    EntryId(const EntryId &) = delete;   // the text looks into the buffer
    EntryId &operator=(const EntryId &) = delete;

    void set_prefix(const QString &prefix)
    {
        prefix_ = prefix;
        prefix_size_ = prefix.size() <= capacity ? prefix.size() : -1;
        if (prefix_size_ > 0)
            std::copy_n(reinterpret_cast<const char16_t *>(prefix.constData()), prefix_size_, buffer_);
    }

    // False for a file that is no archive.
    bool set(const char *entry, qsizetype size, bool folder)
    {
        if (!folder) {
            if (ends_with_ignoring_case(entry, size, ".zip", 4))
                size -= 4;
            else if (ends_with_ignoring_case(entry, size, ".7z", 3))
                size -= 3;
            else
                return false;
        }
        if (prefix_size_ < 0 || size > capacity - prefix_size_)
            return set_decoded(entry, size);
        // One pass without an early exit, so the compiler can work on many
        // characters at once; a name beyond ASCII is redone at the end.
        char16_t *out = buffer_ + prefix_size_;
        unsigned char high = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(entry[i]);
            high |= c;
            out[i] = static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        if (high >= 0x80)
            return set_decoded(entry, size);
        text_ = QString::fromRawData(reinterpret_cast<const QChar *>(buffer_), prefix_size_ + size);
        return true;
    }

    const QString &text() const { return text_; }

private:
    // Names past the buffer or beyond ASCII: decoded as the file system's
    // names are, and lower-cased by Unicode.
    bool set_decoded(const char *entry, qsizetype size)
    {
        text_ = prefix_ + QFile::decodeName(QByteArray(entry, size)).toLower();
        return true;
    }

    static constexpr qsizetype capacity = 256;
    char16_t buffer_[capacity];
    qsizetype prefix_size_ = 0;
    QString prefix_;
    QString text_;
};

// The ids a scan keeps, as pointers to the data set's own texts: the data
// set does not change during a scan, so nothing is copied or reference
// counted until the result is built, once, at its size.
using Kept = std::vector<const QString *>;

void keep_if_known(const QSet<QString> &ids, const QString &id, Kept &kept)
{
    const auto it = ids.constFind(id);
    if (it != ids.constEnd())
        kept.push_back(&*it);
}

// Merged mode: every kept parent brings all its clones. Few ids have
// clones, so the clone table is asked first.
void add_clones(Kept &kept, const SetData &sets, const DictData &dicts)
{
    const std::size_t found = kept.size();
    for (std::size_t i = 0; i < found; ++i) {
        const QString &id = *kept[i];
        const auto clones = dicts.parent_to_clone.constFind(id);
        if (clones == dicts.parent_to_clone.constEnd() || !sets.parent_set.contains(id))
            continue;
        for (const QString &clone : *clones)
            kept.push_back(&clone);
    }
}

// The result, built once. Merged, the clones come from whichever side has
// fewer look-ups: each kept id asked in the clone table, or, when far more
// was found than there are parents with clones, each of those parents
// asked in the result. A clone is no parent, so adding clones while going
// through the parents changes no answer.
QSet<QString> to_set(Kept &kept, const SetData &sets, const DictData &dicts, bool merged)
{
    const auto &parents = dicts.parent_to_clone;
    const bool through_parents = merged && parents.size() < static_cast<qsizetype>(kept.size());
    if (merged && !through_parents)
        add_clones(kept, sets, dicts);
    QSet<QString> set;
    set.reserve(through_parents ? std::min(sets.all_set.size(), static_cast<qsizetype>(kept.size()) + sets.clone_set.size())
                                : static_cast<qsizetype>(kept.size()));
    for (const QString *id : kept)
        set.insert(*id);
    if (through_parents) {
        for (auto it = parents.constBegin(); it != parents.constEnd(); ++it)
            if (set.contains(it.key()) && sets.parent_set.contains(it.key()))
                for (const QString &clone : it.value())
                    set.insert(clone);
    }
    return set;
}

} // namespace

QString rompath_from_showconfig(const QStringList &lines)
{
    static const QRegularExpression rompath_line(QStringLiteral(R"(^rompath\s+(\S.*)$)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = rompath_line.match(line);
        if (match.hasMatch()) {
            QString value = match.captured(1);
            while (!value.isEmpty() && value.back().isSpace())
                value.chop(1);
            return value;
        }
    }
    return {};
}

QString expand_environment_variables(const QString &text)
{
#ifdef Q_OS_WIN
    // As the system's own expansion does it: %NAME% when the variable is
    // set, anything else as written.
    static const QRegularExpression reference(QStringLiteral(R"(%([^%]+)%)"));
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QByteArray key = match.captured(1).toLocal8Bit();
        result += text.mid(copied, match.capturedStart() - copied);
        result += qEnvironmentVariableIsSet(key.constData()) ? qEnvironmentVariable(key.constData()) : match.captured(0);
        copied = match.capturedEnd();
    }
    result += text.mid(copied);
    return result;
#else
    // MAME's rule for a path of its ini, character for character: "~"
    // alone or before "/" at the start is $HOME (when set); $NAME takes
    // the longest run of letters, digits and "_"; ${NAME} needs a name of
    // one character at least before its "}", and an unclosed one stays as
    // written; a variable that is not set gives nothing; any other "$"
    // stays.
    const auto word = [](QChar c) { return c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetterOrNumber()); };
    const auto value = [](const QString &name) {
        const QByteArray key = name.toLocal8Bit();
        return qEnvironmentVariable(key.constData());
    };
    QString result;
    qsizetype at = 0;
    const qsizetype n = text.size();
    if (n > 0 && text[0] == QLatin1Char('~') && qEnvironmentVariableIsSet("HOME")
        && (n == 1 || text[1] == QLatin1Char('/'))) {
        result += qEnvironmentVariable("HOME");
        at = 1;
    }
    while (at < n) {
        const qsizetype dollar = text.indexOf(QLatin1Char('$'), at);
        if (dollar < 0) {
            result += text.mid(at);
            break;
        }
        result += text.mid(at, dollar - at);
        at = dollar + 1;
        if (at < n && text[at] == QLatin1Char('{')) {
            const qsizetype name_at = at + 1;
            const qsizetype close = name_at + 1 <= n ? text.indexOf(QLatin1Char('}'), name_at + 1) : -1;
            if (close < 0) {
                result += QStringLiteral("${") + text.mid(name_at);
                break;
            }
            result += value(text.mid(name_at, close - name_at));
            at = close + 1;
        } else if (at < n && word(text[at])) {
            qsizetype end = at + 1;
            while (end < n && word(text[end]))
                ++end;
            result += value(text.mid(at, end - at));
            at = end;
        } else {
            result += QLatin1Char('$');
        }
    }
    return result;
#endif
}

QStringList roms_folder_list(const QString &rompath, const QString &mame_working_folder,
                             const QString &program_folder)
{
    QStringList folders;
    const QStringList pieces = QString(rompath).remove(QLatin1Char('"')).split(QLatin1Char(';'));
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            continue;
        const QString expanded = expand_environment_variables(piece);
        if (QDir::isAbsolutePath(expanded)) {
            folders << expanded;
            continue;
        }
        const QString base = mame_working_folder.isEmpty() ? program_folder
                                                           : QFileInfo(mame_working_folder).absoluteFilePath();
        const QFileInfo info(QDir(base).filePath(expanded));
        if (info.isDir())
            folders << QDir::cleanPath(info.absoluteFilePath());
    }
    return folders;
}

QSet<QString> scan_machine_folders(const QStringList &folders, const SetData &sets, const DictData &dicts,
                                   bool merged)
{
    Kept kept;
    EntryId name;
    for (const QString &folder : folders) {
        list_folder(folder, [&](const char *entry, qsizetype size, bool is_folder) {
            if (name.set(entry, size, is_folder))
                keep_if_known(sets.all_set, name.text(), kept);
        });
    }
    return to_set(kept, sets, dicts, merged);
}

QSet<QString> scan_software_folders(const QStringList &folders, const SetData &sets, const DictData &dicts,
                                    bool merged)
{
    Kept kept;
    EntryId id;
    for (const QString &folder : folders) {
        list_folder(folder, [&](const char *entry, qsizetype size, bool is_folder) {
            if (!is_folder)
                return;
            const QString list_folder_name = QFile::decodeName(QByteArray(entry, size));
            const QString list = list_folder_name.toLower();
            const auto ids = dicts.xml.constFind(list);
            if (ids == dicts.xml.constEnd())
                return;
            id.set_prefix(list + QLatin1Char(' '));
            list_folder(QDir(folder).filePath(list_folder_name), [&](const char *item, qsizetype item_size,
                                                                     bool item_is_folder) {
                if (id.set(item, item_size, item_is_folder))
                    keep_if_known(*ids, id.text(), kept);
            });
        });
    }
    return to_set(kept, sets, dicts, merged);
}

} // namespace vexa
