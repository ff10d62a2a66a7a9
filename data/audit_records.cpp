/*
 * Finds an entry by name, builds its two spelled-out names and checks that a set of records is
 * well formed. The binary search and the check share one order, the bytes of (list, name), so a
 * look-up is reliable only on records that keep it. Entry positions passed in are not
 * range-checked.
 */
#include "data/audit_records.h"

#include "data/utf8_text_pool.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace vexa {

namespace {

// An entry without a list gets an empty first half, so machines are ordered by name alone.
std::pair<std::string_view, std::string_view> key(const AuditRecords &records, const AuditEntry &entry)
{
    return {records.text(entry.list), records.text(entry.name)};
}

bool valid_ref(const AuditRecords &records, ByteTextPool::Ref ref)
{
    return ref == ByteTextPool::none || ref < records.texts.size();
}

} // namespace

int AuditRecords::find(std::string_view list, std::string_view name) const
{
    const std::pair<std::string_view, std::string_view> wanted(list, name);
    const auto it = std::lower_bound(entries.begin(), entries.end(), wanted,
                                     [this](const AuditEntry &e, const auto &w) { return key(*this, e) < w; });
    // The search stops at the first key not below the wanted one: among "a" and "c", "b" lands on
    // "c", so equality must still be tested.
    if (it == entries.end() || key(*this, *it) != wanted)
        return npos;
    return static_cast<int>(it - entries.begin());
}

QString AuditRecords::id(int entry) const
{
    const AuditEntry &e = entries[static_cast<std::size_t>(entry)];
    std::string out;
    if (kind == ListKind::SoftwareList) {
        Utf8TextPool::append_id_form(out, text(e.list));
        out.push_back(' ');
    }
    Utf8TextPool::append_id_form(out, text(e.name));
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

QString AuditRecords::display_name(int entry) const
{
    const AuditEntry &e = entries[static_cast<std::size_t>(entry)];
    const std::string_view name = text(e.name);
    QString out = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (kind == ListKind::SoftwareList) {
        const std::string_view list = text(e.list);
        out.prepend(QString::fromUtf8(list.data(), static_cast<qsizetype>(list.size())) + QLatin1Char(':'));
    }
    return out;
}

bool AuditRecords::consistent() const
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const AuditEntry &e = entries[i];
        // Checked before the order test below, which reads the texts behind these references.
        if (e.name == ByteTextPool::none || !valid_ref(*this, e.name) || !valid_ref(*this, e.list)
            || !valid_ref(*this, e.cloneof) || !valid_ref(*this, e.romof))
            return false;
        // Equal begin and end mean an empty range, and an end may equal the size.
        if (e.files_begin > e.files_end || e.files_end > files.size() || e.devices_begin > e.devices_end
            || e.devices_end > devices.size())
            return false;
        // Strictly ascending, so a repeated key fails too.
        if (i > 0 && !(key(*this, entries[i - 1]) < key(*this, e)))
            return false;
    }
    for (const AuditFile &f : files)
        if (f.name == ByteTextPool::none || !valid_ref(*this, f.name) || !valid_ref(*this, f.merge)
            || !valid_ref(*this, f.bios) || !valid_ref(*this, f.region) || static_cast<std::uint8_t>(f.status) > 2)
            return false;
    // Devices are entry positions, not text references, hence the bound.
    return std::all_of(devices.begin(), devices.end(), [this](std::uint32_t d) { return d < entries.size(); });
}

} // namespace vexa
