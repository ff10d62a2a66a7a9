#pragma once

#include "data/text_block_queue.h"
#include "data/xml_stream_reader.h"

#include <QString>

#include <string>

namespace vexa {

// Picks the machines out of the element events of MAME's machine list and
// hands the elements and attribute values that matter, as written, to
// another thread in packed blocks (PackedMachineBlock), in document order.
// Pooling the texts and making the records (MameRecordCollector) is left to
// that thread, so reading the XML is not held up by it.
class MameMachineReader final : public XmlStreamHandler
{
public:
    // With `with_files`, each machine's roms, disks and devices are handed
    // on whole, for the audit records; without, only what the data set needs
    // of them.
    explicit MameMachineReader(TextBlockQueue &out, bool with_files = false);

    void start_element(const char *name, const char **attributes) override;
    void end_element(const char *name) override;
    void text(const char *text, int length) override;

    // Hands on what is still buffered; called once the parse has finished.
    void flush();

    // The `build` attribute of the first `mame` element among the first 100
    // elements; empty when there is none.
    const QString &version() const { return version_; }

private:
    void probe(const char *name, const char **attributes);
    void begin_machine(const char **attributes);
    void machine_child(const char *name, const char **attributes);
    void add_file(const char **attributes, bool disk);
    void begin_text(int kind);
    void finish_machine();

    static constexpr std::size_t block_size = 1 << 18;

    TextBlockQueue &out_;
    const bool with_files_;
    std::string block_;

    // The two look-ups at the start of the file: the version and whether
    // machines are `machine` elements (current MAME) or `game` (old MAME).
    QString version_;
    int version_starts_ = 0;
    bool version_done_ = false;
    int other_elements_ = 0;
    bool element_name_fixed_ = false;
    std::string element_name_ = "machine";

    int machines_read_ = 0;
    int depth_ = 0;
    int machine_depth_ = 0;  // 0: not inside a machine
    bool skipping_ = false;
    bool in_input_ = false;
    int text_kind_ = -1;  // the MachineEntryKind whose text is being read, or -1
    int text_depth_ = 0;
    bool text_open_ = false;
    std::string text_;
};

} // namespace vexa
