/*
 * Turns one entry's audit into the text shown for it. rom_audit_report takes the entry's slice of
 * the result's reports, has file_line word each one, and adds the verdict line and the places that
 * could not be read. A wrong checksum goes on from file_line to checksum_lines, so that report
 * takes three lines instead of one. Everything is looked up by position, so the records and the
 * result must belong to the same audit. Nothing is kept between calls.
 */
#include "launch/rom_audit_report.h"

#include "core/translation_ui.h"

namespace vexa {

namespace {

QString text(const AuditRecords &records, ByteTextPool::Ref ref)
{
    // The view need not end in a zero byte, so its length is passed along with its start.
    const std::string_view bytes = records.text(ref);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString hex(const std::uint8_t *bytes, std::size_t n)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(n)).toHex());
}

QString crc_text(std::uint32_t crc)
{
    // Padded with zeros to eight digits: 0x1a2b gives "00001a2b".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0'));
}

// "EXPECTED: ..." and "   FOUND: ..." of a wrong checksum, as MAME writes
// the hashes it knows.
QString checksum_lines(const AuditFile &file, const FileReport &report)
{
    QString expected;
    QString found;
    // A disk is described by its SHA-1 alone, while a rom shows its CRC first and then, on the
    // expected side, its SHA-1.
    if (file.disk()) {
        if (file.with_sha1())
            expected = QStringLiteral("SHA1(%1)").arg(hex(file.sha1.data(), 20));
        if (report.found_has_sha1)
            found = QStringLiteral("SHA1(%1)").arg(hex(report.found_sha1.data(), 20));
    } else {
        if (file.with_crc())
            expected = QStringLiteral("CRC(%1)").arg(crc_text(file.crc));
        // The leading space parts the SHA1 from a CRC before it; with no CRC it comes first and
        // trimmed() below takes it off.
        if (file.with_sha1())
            expected += QStringLiteral(" SHA1(%1)").arg(hex(file.sha1.data(), 20));
        if (report.found_has_crc)
            found = QStringLiteral("CRC(%1)").arg(crc_text(report.found_crc));
    }
    // With neither hash known, the expected side is just "BAD_DUMP" once trimmed.
    if (file.status == DumpStatus::BadDump)
        expected += QStringLiteral(" BAD_DUMP");
    // The line break at the start ends the "INCORRECT CHECKSUM:" line that file_line has begun.
    return QStringLiteral("\nEXPECTED: %1\n   FOUND: %2").arg(expected.trimmed(), found);
}

QString file_line(const AuditRecords &records, const FileReport &report, const QString &who)
{
    // The position is used unchecked, so the report must come from an audit of these records.
    const AuditFile &file = records.files[report.file];
    QString line = who + text(records, file.name);
    if (!file.disk())
        line += QStringLiteral(" (%1 bytes)").arg(file.size);
    line += QStringLiteral(" - ");
    switch (report.verdict) {
    case FileVerdict::Good:
        break;
    case FileVerdict::NeedsRedump:
        line += QStringLiteral("NEEDS REDUMP");
        break;
    case FileVerdict::NoGoodDump:
        line += QStringLiteral("NO GOOD DUMP KNOWN");
        break;
    case FileVerdict::NotFoundNoGoodDump:
        line += QStringLiteral("NOT FOUND - NO GOOD DUMP KNOWN");
        break;
    case FileVerdict::NotFoundOptional:
        line += QStringLiteral("NOT FOUND BUT OPTIONAL");
        break;
    case FileVerdict::NotFound:
        line += QStringLiteral("NOT FOUND");
        // The owner is added only when one is set, as in "NOT FOUND (puckman)".
        if (report.owner != ByteTextPool::none)
            line += QStringLiteral(" (%1)").arg(text(records, report.owner));
        break;
    case FileVerdict::WrongLength:
        line += QStringLiteral("INCORRECT LENGTH: %1 bytes").arg(report.found_size);
        break;
    case FileVerdict::WrongChecksum:
        line += QStringLiteral("INCORRECT CHECKSUM:") + checksum_lines(file, report);
        break;
    }
    return line;
}

} // namespace

QString audit_verdict_name(AuditVerdict verdict)
{
    switch (verdict) {
    case AuditVerdict::Good:
        return QStringLiteral("good");
    case AuditVerdict::BestAvailable:
        return QStringLiteral("best available");
    case AuditVerdict::Bad:
        return QStringLiteral("bad");
    case AuditVerdict::NotFound:
        // NotFound leaves the switch and shares the return at the end, so every path gives a text.
        break;
    }
    return QStringLiteral("not found");
}

QString rom_audit_report(const AuditRecords &records, const RomAuditResult &result, int entry)
{
    // The entry must be a valid position: the begin tables are read at e and e + 1, so they hold
    // one element more than there are entries.
    const std::size_t e = static_cast<std::size_t>(entry);
    const AuditEntry &set = records.entries[e];
    const QString name = records.display_name(entry);
    // MAME lines a machine's name up in twelve places; software names are
    // followed by the colon at once.
    const QString who = records.kind == ListKind::Mame ? QStringLiteral("%1: ").arg(name, -12) : name + QStringLiteral(": ");
    QStringList lines;
    // With report_begin {0, 2, 2}, entry 0 has reports 0 and 1 and entry 1 has none, which leaves
    // only the verdict line. Files of a device get the set's own name in front too.
    for (std::uint32_t r = result.report_begin[e]; r < result.report_begin[e + 1]; ++r)
        lines.append(file_line(records, result.reports[r], who));
    const AuditVerdict verdict = result.verdicts[e];
    if (verdict == AuditVerdict::NotFound) {
        lines.append(QStringLiteral("romset \"%1\" not found!").arg(name));
    } else {
        QString line = QStringLiteral("romset ") + name;
        // Machines show their romof in brackets, as in "romset pacman [puckman] is good"; software
        // items do not.
        if (records.kind == ListKind::Mame && set.romof != ByteTextPool::none)
            line += QStringLiteral(" [%1]").arg(text(records, set.romof));
        lines.append(line + QStringLiteral(" is ") + audit_verdict_name(verdict));
    }
    // Notes are cut out by the same kind of half-open range. Only their label is translated; the
    // lines above stay in English.
    for (std::uint32_t n = result.note_begin[e]; n < result.note_begin[e + 1]; ++n)
        lines.append(translation(QStringLiteral("未能读取，已跳过：")) + result.notes[n].path + QStringLiteral(" (")
                     + result.notes[n].problem + QLatin1Char(')'));
    return lines.join(QLatin1Char('\n'));
}

} // namespace vexa
