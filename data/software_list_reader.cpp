/*
 * Turns the parse events of a software-list file into packed blocks of text for the queue `out`.
 * Where an element stands is told by depth: `list_depth_` and `software_depth_` hold the depth of
 * the open list and item, and zero means none is open. An item's fields and files are gathered
 * between its start and end tags and packed in finish_software(). flush() must follow the last
 * event, or the final, partly filled block never reaches the queue.
 */
#include "data/software_list_reader.h"

#include <cstdio>

namespace vexa {

SoftwareListReader::SoftwareListReader(TextBlockQueue &out, bool with_files) : out_(out), with_files_(with_files)
{
    block_.reserve(block_size + 4096);
}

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
            list_name_ = list ? list : "";
            // The list is written once, ahead of its items, so a block that starts in the middle
            // of a list depends on the blocks before it.
            PackedSoftwareBlock::append_list(block_, list_name_);
        }
        return;
    }
    if (software_depth_ == 0) {
        if (depth_ == list_depth_ + 1 && name_is(name, "software"))
            begin_software(attributes);
        return;
    }
    // With the item at depth 3, its children are at 4 and its files at 6.
    if (depth_ == software_depth_ + 1)
        software_child(name, attributes);
    else if (with_files_ && depth_ == software_depth_ + 3)
        add_file(name, attributes);  // part, then dataarea or diskarea, then the file
}

void SoftwareListReader::add_file(const char *element, const char **attributes)
{
    const bool disk = name_is(element, "disk");
    if (!disk && !name_is(element, "rom"))
        return;
    std::array<const char *, software_file_field_count> fields{};
    for (const char **a = attributes; *a; a += 2) {
        const char *key = a[0];
        if (name_is(key, "name"))
            fields[static_cast<std::size_t>(SoftwareFileField::Name)] = a[1];
        else if (name_is(key, "size"))
            fields[static_cast<std::size_t>(SoftwareFileField::Size)] = a[1];
        else if (name_is(key, "crc"))
            fields[static_cast<std::size_t>(SoftwareFileField::Crc)] = a[1];
        else if (name_is(key, "sha1"))
            fields[static_cast<std::size_t>(SoftwareFileField::Sha1)] = a[1];
        else if (name_is(key, "status"))
            fields[static_cast<std::size_t>(SoftwareFileField::Status)] = a[1];
    }
    PackedSoftwareBlock::append_file(files_, disk, fields);
}

void SoftwareListReader::set_field(SoftwareField f, const char *value)
{
    // An attribute that is there but empty still counts as present.
    present_[static_cast<std::size_t>(f)] = true;
    field(f).assign(value);
}

void SoftwareListReader::begin_software(const char **attributes)
{
    // Only the flags are reset: the old texts stay, and finish_software() passes on none whose
    // flag is off.
    present_.fill(false);
    for (const char **a = attributes; *a; a += 2) {
        const char *key = a[0];
        if (name_is(key, "name"))
            set_field(SoftwareField::Name, a[1]);
        else if (name_is(key, "cloneof"))
            set_field(SoftwareField::Cloneof, a[1]);
        else if (name_is(key, "supported"))
            set_field(SoftwareField::Supported, a[1]);
    }
    // `software_depth_` is still zero here, so the nameless item is not packed.
    if (!present_[static_cast<std::size_t>(SoftwareField::Name)]) {
        error_ = QStringLiteral("a software element without a name in list \"%1\" (line %2)")
                     .arg(QString::fromUtf8(list_name_.data(), static_cast<qsizetype>(list_name_.size())).trimmed())
                     .arg(stream().current_line());
        stream().stop();
        return;
    }
    // Alternative titles are appended and count as present when not empty, so one left from the
    // last item would pass to this one.
    field(SoftwareField::AltTitle).clear();
    files_.clear();
    software_depth_ = depth_;
}

void SoftwareListReader::software_child(const char *name, const char **attributes)
{
    SoftwareField target = SoftwareField::Count;
    if (name_is(name, "description"))
        target = SoftwareField::Description;
    else if (name_is(name, "year"))
        target = SoftwareField::Year;
    else if (name_is(name, "publisher"))
        target = SoftwareField::Publisher;
    if (target != SoftwareField::Count) {
        // A repeated element replaces the text of the earlier one.
        present_[static_cast<std::size_t>(target)] = true;
        text_target_ = &field(target);
        text_target_->clear();
        text_open_ = true;
        stream().set_text_wanted(true);
        return;
    }
    if (name_is(name, "info")) {
        const char *key = attribute(attributes, "name");
        const char *value = attribute(attributes, "value");
        // Titles are joined by commas, so "A" and "B" become "A,B". An empty value is skipped, as
        // it would leave a stray comma.
        if (key && value && *value && name_is(key, "alt_title")) {
            std::string &titles = field(SoftwareField::AltTitle);
            if (!titles.empty())
                titles.push_back(',');
            titles.append(value);
        }
    }
}

void SoftwareListReader::text(const char *text, int length)
{
    // Appended, so that the text of one element may come in several calls.
    if (text_target_)
        text_target_->append(text, static_cast<std::size_t>(length));
}

void SoftwareListReader::end_element(const char *)
{
    // `depth_` still counts the closing element here and is lowered last, so it compares with the
    // depths that start_element() worked with.
    if (software_depth_ != 0 && depth_ == software_depth_ + 1 && text_target_) {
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
    present_[static_cast<std::size_t>(SoftwareField::AltTitle)] = !field(SoftwareField::AltTitle).empty();
    std::array<const std::string *, software_field_count> fields{};
    for (std::size_t f = 0; f < software_field_count; ++f)
        fields[f] = present_[f] ? &texts_[f] : nullptr;
    // The files follow the fields of their item, and those are complete only at its end tag, so
    // the files wait in `files_` until now.
    PackedSoftwareBlock::append_item(block_, fields);
    block_.append(files_);
    // The size is checked only between items, so a block never splits one. The extra 4096 bytes
    // reserved leave room for an item that runs past the limit.
    if (block_.size() >= block_size) {
        out_.push(std::move(block_));
        block_ = out_.spare();
        block_.reserve(block_size + 4096);
    }
    ++items_read_;
    if (items_read_ % 1000 == 0)
        std::fprintf(stderr, "software lists: %d items read\n", items_read_);
}

void SoftwareListReader::flush()
{
    if (!block_.empty())
        out_.push(std::move(block_));
    block_ = std::string();
}

} // namespace vexa
