#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace vexa {

// Reads the lines of a documentation file one at a time, in large chunks,
// without holding the file. Each line comes as bytes without its line end,
// with the byte position where it starts, so an index can point at it.
//
// Two ways of cutting lines:
// - Lf: only LF ends a line; a CR right before the LF is dropped with it.
//   This is how index building and reading by position see a file.
// - Universal: LF, CR LF and a lone CR each end a line, which is how a scan
//   reads the file as text.
// A UTF-8 byte-order mark at the very start of the file is never part of
// the first line.
//
// A line longer than max_line_bytes is not held: it is passed over and
// reported as `overlong` with no bytes, so a file of binary garbage
// without line ends cannot take the memory of the machine.
class Dat_line_reader
{
public:
    enum class Line_ends { Lf, Universal };

    struct Line
    {
        QByteArrayView bytes;   // valid until the next call of next()
        qint64 start = 0;       // byte position of the line's first byte
        bool has_end = false;   // false only for a last line without line end
        bool overlong = false;
    };

    static constexpr qint64 chunk_size = 1 << 20;
    static constexpr qint64 min_chunk_size = 4096;
    static constexpr qint64 max_line_bytes = 8 << 20;

    explicit Dat_line_reader(Line_ends mode = Line_ends::Lf) : mode_(mode) {}

    // Opens the file and moves to `position`; false when the file cannot be
    // opened or the position lies outside it.
    bool open(const QString &path, qint64 position = 0);
    // The next line; false at the end of the file or on a read error.
    bool next(Line &line);
    // True when reading stopped at an error rather than at the end.
    bool failed() const { return failed_; }

private:
    bool fill();

    Line_ends mode_;
    QFile file_;
    QByteArray chunk_;
    qsizetype at_ = 0;          // first unread byte in chunk_
    qint64 chunk_start_ = 0;    // file position of chunk_[0]
    bool eof_ = false;
    bool failed_ = false;
    bool skip_lf_ = false;      // a CR ended the last line; an LF right after belongs to it
    QByteArray joined_;         // a line that runs over the end of a chunk
};

} // namespace vexa
