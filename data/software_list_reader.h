#pragma once

#include "data/utf8_text_pool.h"
#include "data/xml_stream_reader.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace vexa {

// What the data set needs of one software element; texts are positions in
// the reader's text pool, `absent` marks a value the element did not have.
struct SoftwareRecord
{
    static constexpr StrRef absent = 0xffffffffu;

    StrRef id = absent;
    StrRef xml = absent;        // the list name in id form
    StrRef name = absent;       // as written
    StrRef supported = absent;
    StrRef cloneof = absent;    // the parent's id
    StrRef description = absent;
    StrRef year = absent;
    StrRef publisher = absent;
    StrRef alt_title = absent;
};

// Turns the element events of MAME's software lists into one record per
// software item, in document order, and the ids of each list.
class SoftwareListReader final : public XmlStreamHandler
{
public:
    explicit SoftwareListReader(Utf8TextPool &pool);

    void start_element(const char *name, const char **attributes) override;
    void end_element(const char *name) override;
    void text(const char *text, int length) override;

    void reserve(std::size_t items) { records_.reserve(items); }
    const std::vector<SoftwareRecord> &records() const { return records_; }
    // Each list in document order with the ids of its items; a list that
    // occurs twice appears twice.
    const std::vector<std::pair<StrRef, std::vector<StrRef>>> &lists() const { return lists_; }
    // Set when the content cannot be turned into a data set; the reader
    // has been stopped then.
    const QString &error() const { return error_; }

private:
    void begin_software(const char **attributes);
    void software_child(const char *name, const char **attributes);
    void finish_software();

    Utf8TextPool &pool_;
    int depth_ = 0;
    int list_depth_ = 0;      // 0: not inside a list
    int software_depth_ = 0;  // 0: not inside a software element
    std::string list_name_;
    StrRef *text_target_ = nullptr;
    bool text_open_ = false;
    std::string text_;
    std::string alt_title_;
    SoftwareRecord current_;
    int items_read_ = 0;
    QString error_;

    std::vector<SoftwareRecord> records_;
    std::vector<std::pair<StrRef, std::vector<StrRef>>> lists_;
    std::vector<int> record_of_id_;
};

} // namespace vexa
