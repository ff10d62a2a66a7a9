#pragma once

#include "data/packed_software_block.h"
#include "data/text_block_queue.h"
#include "data/xml_stream_reader.h"

#include <QString>

#include <array>
#include <string>

namespace vexa {

// Picks the lists and software items out of the element events of MAME's
// software lists and hands their texts, as written, to another thread in
// packed blocks (PackedSoftwareBlock), in document order. Turning them into
// records is left to that thread, so reading the XML is not held up by it.
class SoftwareListReader final : public XmlStreamHandler
{
public:
    // With `with_files`, each item's roms and disks are handed on too, for
    // the audit records.
    explicit SoftwareListReader(TextBlockQueue &out, bool with_files = false);

    void start_element(const char *name, const char **attributes) override;
    void end_element(const char *name) override;
    void text(const char *text, int length) override;

    // Hands on what is still buffered; called once the parse has finished.
    void flush();
    int items_read() const { return items_read_; }
    // Set when the content cannot be turned into a data set; the reader
    // has been stopped then.
    const QString &error() const { return error_; }

private:
    void begin_software(const char **attributes);
    void software_child(const char *name, const char **attributes);
    void finish_software();
    void add_file(const char *element, const char **attributes);
    void set_field(SoftwareField field, const char *value);
    std::string &field(SoftwareField f) { return texts_[static_cast<std::size_t>(f)]; }

    static constexpr std::size_t block_size = 1 << 16;

    TextBlockQueue &out_;
    const bool with_files_;
    std::string block_;
    std::string files_;  // the files of the item being read, packed
    int depth_ = 0;
    int list_depth_ = 0;      // 0: not inside a list
    int software_depth_ = 0;  // 0: not inside a software element
    std::string list_name_;   // as written, for messages
    std::array<std::string, software_field_count> texts_;
    std::array<bool, software_field_count> present_{};
    std::string *text_target_ = nullptr;
    bool text_open_ = false;
    int items_read_ = 0;
    QString error_;
};

} // namespace vexa
