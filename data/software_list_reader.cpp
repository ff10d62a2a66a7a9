#include "data/software_list_reader.h"

#include <cstdio>

namespace vexa {

SoftwareListReader::SoftwareListReader(Utf8TextPool &pool) : pool_(pool) {}

void SoftwareListReader::start_element(const char *name, const char **attributes)
{
    ++depth_;
    if (text_open_) {
        // The text of an element ends at its first child element.
        text_open_ = false;
        stream().set_text_wanted(false);
    }
    if (list_depth_ == 0) {
        if (name_is(name, "softwarelist")) {
            list_depth_ = depth_;
            const char *list = attribute(attributes, "name");
            const StrRef ref = pool_.intern_id(list ? list : "");
            list_name_ = pool_.at(ref).toStdString();
            lists_.emplace_back(ref, std::vector<StrRef>());
        }
        return;
    }
    if (software_depth_ == 0) {
        if (depth_ == list_depth_ + 1 && name_is(name, "software"))
            begin_software(attributes);
        return;
    }
    if (depth_ == software_depth_ + 1)
        software_child(name, attributes);
}

void SoftwareListReader::begin_software(const char **attributes)
{
    current_ = SoftwareRecord();
    alt_title_.clear();
    current_.xml = lists_.back().first;
    for (const char **a = attributes; *a; a += 2) {
        const char *key = a[0];
        const char *value = a[1];
        if (name_is(key, "name")) {
            current_.name = pool_.intern(value);
            current_.id = pool_.intern_joined_id(list_name_, value);
        } else if (name_is(key, "cloneof")) {
            current_.cloneof = pool_.intern_joined_id(list_name_, value);
        } else if (name_is(key, "supported")) {
            current_.supported = pool_.intern(value);
        }
    }
    if (current_.id == SoftwareRecord::absent) {
        error_ = QStringLiteral("a software element without a name in list \"%1\" (line %2)")
                     .arg(QString::fromStdString(list_name_))
                     .arg(stream().current_line());
        stream().stop();
        return;
    }
    software_depth_ = depth_;
}

void SoftwareListReader::software_child(const char *name, const char **attributes)
{
    StrRef *target = nullptr;
    if (name_is(name, "description"))
        target = &current_.description;
    else if (name_is(name, "year"))
        target = &current_.year;
    else if (name_is(name, "publisher"))
        target = &current_.publisher;
    if (target) {
        text_target_ = target;
        text_open_ = true;
        text_.clear();
        stream().set_text_wanted(true);
        return;
    }
    if (name_is(name, "info")) {
        const char *key = attribute(attributes, "name");
        const char *value = attribute(attributes, "value");
        if (key && value && *value && name_is(key, "alt_title")) {
            if (!alt_title_.empty())
                alt_title_.push_back(',');
            alt_title_.append(value);
        }
    }
}

void SoftwareListReader::text(const char *text, int length)
{
    text_.append(text, static_cast<std::size_t>(length));
}

void SoftwareListReader::end_element(const char *)
{
    if (software_depth_ != 0 && depth_ == software_depth_ + 1 && text_target_) {
        *text_target_ = pool_.intern(text_);
        text_target_ = nullptr;
        if (text_open_) {
            text_open_ = false;
            stream().set_text_wanted(false);
        }
    }
    if (software_depth_ != 0 && depth_ == software_depth_)
        finish_software();
    else if (list_depth_ != 0 && depth_ == list_depth_)
        list_depth_ = 0;
    --depth_;
}

void SoftwareListReader::finish_software()
{
    software_depth_ = 0;
    if (!alt_title_.empty())
        current_.alt_title = pool_.intern(alt_title_);
    // A later item with the same id replaces the earlier one in its place.
    if (record_of_id_.size() <= current_.id)
        record_of_id_.resize(static_cast<std::size_t>(current_.id) + 1 + (record_of_id_.size() >> 1), -1);
    int &slot = record_of_id_[current_.id];
    if (slot >= 0) {
        records_[static_cast<std::size_t>(slot)] = current_;
    } else {
        slot = static_cast<int>(records_.size());
        records_.push_back(current_);
    }
    lists_.back().second.push_back(current_.id);
    ++items_read_;
    if (items_read_ % 1000 == 0)
        std::fprintf(stderr, "software lists: %d items read\n", items_read_);
}

} // namespace vexa
