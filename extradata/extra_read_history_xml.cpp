#include "extradata/extra_read_history_xml.h"

#include "data/xml_stream_reader.h"

#include <QFile>

#include <cstring>
#include <string>
#include <vector>

namespace vexa::extra_read_history_xml {

namespace {

// The ids an entry names, as the reader needs them for one list kind:
// machine names, or software list and name. A missing attribute is kept as
// a hole, because it ends the search where it stands.
struct Named
{
    bool complete = false;
    std::string list;
    std::string name;
};

// Holds one "entry" element at a time and decides, when it is complete,
// whether it names the id. The scan goes on to the next entry; reading by
// position stops after the first.
class Entry_matcher final : public XmlStreamHandler
{
public:
    Entry_matcher(const QString &id, ListKind kind, bool first_entry_only)
        : kind_(kind), first_only_(first_entry_only)
    {
        if (kind == ListKind::Mame) {
            name_ = id.toStdString();
        } else {
            const qsizetype blank = id.indexOf(QLatin1Char(' '));
            valid_ = blank > 0;
            list_ = id.left(blank).toStdString();
            name_ = id.mid(blank + 1).toStdString();
        }
    }

    void start_element(const char *name, const char **attributes) override
    {
        ++depth_;
        if (!entry_depth_) {
            if (name_is(name, "entry")) {
                entry_depth_ = depth_;
                named_.clear();
                text_.clear();
                has_text_ = false;
                text_done_ = false;
            }
            return;
        }
        if (text_depth_ && depth_ > text_depth_) {
            // The text ends where its first child element begins.
            text_done_ = true;
            stream().set_text_wanted(false);
        }
        if (depth_ == entry_depth_ + 1) {
            if (name_is(name, kind_ == ListKind::Mame ? "systems" : "software"))
                group_depth_ = depth_;
            else if (name_is(name, "text") && !has_text_) {
                has_text_ = true;
                text_depth_ = depth_;
                stream().set_text_wanted(true);
            }
            return;
        }
        if (group_depth_ && depth_ == group_depth_ + 1) {
            Named named;
            const char *list = kind_ == ListKind::Mame ? "" : attribute(attributes, "list");
            const char *value = attribute(attributes, "name");
            named.complete = list && value;
            if (named.complete) {
                named.list = list;
                named.name = value;
            }
            named_.push_back(std::move(named));
        }
    }

    void end_element(const char *) override
    {
        if (depth_ == text_depth_) {
            text_depth_ = 0;
            stream().set_text_wanted(false);
        } else if (depth_ == group_depth_) {
            group_depth_ = 0;
        } else if (depth_ == entry_depth_) {
            entry_depth_ = 0;
            finish_entry();
        }
        --depth_;
    }

    void text(const char *text, int length) override
    {
        if (text_depth_ && !text_done_)
            text_.append(text, static_cast<std::size_t>(length));
    }

    const std::optional<QString> &result() const { return result_; }

private:
    void finish_entry()
    {
        for (const Named &named : named_) {
            if (!named.complete) {
                stream().stop();
                return;
            }
            if (valid_ && named.name == name_ && (kind_ == ListKind::Mame || named.list == list_)) {
                result_ = QString::fromStdString(text_);
                stream().stop();
                return;
            }
        }
        if (first_only_)
            stream().stop();
    }

    ListKind kind_;
    bool first_only_;
    bool valid_ = true;
    std::string list_;
    std::string name_;

    int depth_ = 0;
    int entry_depth_ = 0;
    int group_depth_ = 0;
    int text_depth_ = 0;
    bool has_text_ = false;
    bool text_done_ = false;
    std::vector<Named> named_;
    std::string text_;
    std::optional<QString> result_;
};

// One pass for both maps. An entry's names wait until the position of the
// entry is known: the start of the line after the previous end tag, which
// may lie beyond what has been read when the end tag was seen.
class Index_builder final : public XmlStreamHandler
{
public:
    void start_element(const char *name, const char **attributes) override
    {
        if (name[0] == 's' && name_is(name, "system")) {
            if (const char *value = attribute(attributes, "name"))
                machines_.push_back(value);
        } else if (name[0] == 'i' && name_is(name, "item")) {
            const char *list = attribute(attributes, "list");
            const char *value = attribute(attributes, "name");
            if (list && value)
                software_.push_back(std::string(list) + ' ' + value);
        }
    }

    void end_element(const char *name) override
    {
        if (name[0] != 'e' || !name_is(name, "entry"))
            return;
        if (waiting_for_line_end_) {
            // The previous entry's line has not ended yet: these names take
            // the position of that line's end too.
            deferred_machines_.insert(deferred_machines_.end(), machines_.begin(), machines_.end());
            deferred_software_.insert(deferred_software_.end(), software_.begin(), software_.end());
        } else {
            assign(entry_start_);
        }
        machines_.clear();
        software_.clear();
        if (waiting_for_line_end_)
            return;
        const qint64 tag = stream().current_byte_index();
        const QByteArrayView rest = stream().input_from_current_event();
        const char *line_end = static_cast<const char *>(std::memchr(rest.data(), '\n', rest.size()));
        if (line_end) {
            entry_start_ = tag + (line_end - rest.data()) + 1;
        } else {
            waiting_for_line_end_ = true;
        }
    }

    // Before each chunk: the line end that an entry waits for may be in it.
    void look_for_line_end(QByteArrayView bytes, qint64 position)
    {
        if (!waiting_for_line_end_)
            return;
        if (const char *line_end = static_cast<const char *>(std::memchr(bytes.data(), '\n', bytes.size())))
            line_ended(position + (line_end - bytes.data()) + 1);
    }

    // At the end of the file a line end still awaited is the file's end.
    void finish(qint64 file_size)
    {
        if (waiting_for_line_end_)
            line_ended(file_size);
    }

    History_xml_index take() { return std::move(index_); }

private:
    void line_ended(qint64 position)
    {
        waiting_for_line_end_ = false;
        entry_start_ = position;
        for (const std::string &name : deferred_machines_)
            index_.machines.insert(QString::fromStdString(name), entry_start_);
        for (const std::string &id : deferred_software_)
            index_.software.insert(QString::fromStdString(id), entry_start_);
        deferred_machines_.clear();
        deferred_software_.clear();
    }

    void assign(qint64 position)
    {
        for (const std::string &name : machines_)
            index_.machines.insert(QString::fromStdString(name), position);
        for (const std::string &id : software_)
            index_.software.insert(QString::fromStdString(id), position);
    }

    std::vector<std::string> machines_;
    std::vector<std::string> software_;
    std::vector<std::string> deferred_machines_;
    std::vector<std::string> deferred_software_;
    qint64 entry_start_ = 0;
    bool waiting_for_line_end_ = false;
    History_xml_index index_;
};

// An entry of history.xml is a few kilobytes; reading by position needs
// only its bytes.
constexpr int entry_chunk = 1 << 16;

} // namespace

std::optional<QString> getinfo(const QString &path, const QString &id, ListKind kind)
{
    if (id.isEmpty())
        return std::nullopt;
    Entry_matcher matcher(id, kind, false);
    XmlStreamReader reader(matcher);
    reader.run(path);
    return matcher.result();
}

std::optional<QString> getinfo_by_index(const QString &path, const QString &id, qint64 position, ListKind kind)
{
    if (id.isEmpty())
        return std::nullopt;
    Entry_matcher matcher(id, kind, true);
    XmlStreamReader reader(matcher);
    reader.run_from(path, position, entry_chunk);
    return matcher.result();
}

std::optional<History_xml_index> get_both_indexes(const QString &path, QString *error)
{
    Index_builder builder;
    XmlStreamReader reader(builder);
    reader.set_chunk_observer([&builder](QByteArrayView bytes, qint64 position) {
        builder.look_for_line_end(bytes, position);
    });
    if (reader.run(path) != XmlStreamReader::Result::Finished) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    builder.finish(QFile(path).size());
    return builder.take();
}

std::optional<DocumentIndex> get_index(const QString &path, ListKind kind, QString *error)
{
    std::optional<History_xml_index> both = get_both_indexes(path, error);
    if (!both)
        return std::nullopt;
    return kind == ListKind::Mame ? std::move(both->machines) : std::move(both->software);
}

} // namespace vexa::extra_read_history_xml
