/*
 * Cuts a file into lines from a buffer that is refilled chunk by chunk. After a successful open(),
 * each next() searches the buffer for a line end and calls fill() when it runs out. A line inside
 * one chunk is returned as a view into that chunk without copying, while one that crosses chunks
 * is gathered in a second buffer; both buffers are reused by the following call.
 */
#include "extradata/extra_line_reader.h"

#include <algorithm>
#include <cstring>

namespace vexa {

bool Dat_line_reader::open(const QString &path, qint64 position)
{
    file_.close();
    file_.setFileName(path);
    // Must be empty before the first fill(), which adds the old chunk's size to chunk_start_.
    chunk_.clear();
    joined_.clear();
    at_ = 0;
    eof_ = false;
    failed_ = false;
    skip_lf_ = false;
    if (!file_.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file_.size();
    if (position < 0 || position > size || !file_.seek(position))
        return false;
    chunk_start_ = position;
    // With the mark skipped, the first line's start is 3, not 0.
    if (position == 0 && fill() && chunk_.startsWith("\xEF\xBB\xBF"))
        at_ = 3;
    return true;
}

bool Dat_line_reader::fill()
{
    // Has to come before the resize, while chunk_ still has the old chunk's size: after a full
    // first chunk the start moves from 0 to 1048576.
    chunk_start_ += chunk_.size();
    // A look-up opens the file anew each time, and most documentation files
    // (and the tail of every one) are far smaller than a chunk: the buffer is
    // only as large as what is left to read.
    const qint64 left = file_.size() - file_.pos();
    // With 300 bytes left the buffer is 4096 bytes; with 3 MiB left it is 1 MiB.
    const qint64 wanted = std::clamp(left, min_chunk_size, chunk_size);
    chunk_.resize(wanted);
    const qint64 got = file_.read(chunk_.data(), wanted);
    chunk_.resize(got > 0 ? got : 0);
    at_ = 0;
    if (got <= 0)
        eof_ = true;
    if (got < 0)
        failed_ = true;
    return got > 0;
}

bool Dat_line_reader::next(Line &line)
{
    joined_.clear();
    bool started = false;
    bool overlong = false;
    qint64 start = 0;
    for (;;) {
        if (at_ >= chunk_.size()) {
            // A file that ends in a line end leaves started false here, so no empty extra line is
            // reported.
            if (eof_ || !fill()) {
                if (!started)
                    return false;
                // The last line, without a line end.
                line.start = start;
                line.has_end = false;
                line.overlong = overlong;
                line.bytes = overlong ? QByteArrayView() : QByteArrayView(joined_);
                return true;
            }
        }
        // The LF of a CR LF pair split between two chunks is dropped before the line's start is
        // recorded; otherwise it would come out as an empty line. The loop then starts over
        // because that LF may be the chunk's last byte.
        if (skip_lf_) {
            skip_lf_ = false;
            if (chunk_.at(at_) == '\n') {
                ++at_;
                continue;
            }
        }
        if (!started) {
            started = true;
            start = chunk_start_ + at_;
        }
        const char *from = chunk_.constData() + at_;
        const qsizetype left = chunk_.size() - at_;
        const char *end = static_cast<const char *>(std::memchr(from, '\n', static_cast<size_t>(left)));
        if (mode_ == Line_ends::Universal) {
            // The CR is sought only before the LF, so the earlier end wins: "a\rb\n" gives "a",
            // then "b".
            const qsizetype span = end ? end - from : left;
            if (const char *cr = static_cast<const char *>(std::memchr(from, '\r', static_cast<size_t>(span))))
                end = cr;
        }
        if (!end) {
            // The line goes on in the next chunk.
            if (!overlong) {
                joined_.append(from, left);
                // Once set, overlong lasts until the line ends, so later chunks are passed over
                // without being stored.
                if (joined_.size() > max_line_bytes) {
                    overlong = true;
                    joined_.clear();
                }
            }
            at_ = chunk_.size();
            continue;
        }
        const qsizetype length = end - from;
        const char ending = *end;
        at_ += length + 1;
        if (ending == '\r') {
            if (at_ < chunk_.size()) {
                if (chunk_.at(at_) == '\n')
                    ++at_;
            } else {
                skip_lf_ = true;
            }
        }
        line.start = start;
        line.has_end = true;
        if (!overlong && joined_.size() + length > max_line_bytes)
            overlong = true;
        line.overlong = overlong;
        if (overlong) {
            joined_.clear();
            line.bytes = QByteArrayView();
            return true;
        }
        QByteArrayView bytes;
        if (joined_.isEmpty()) {
            bytes = QByteArrayView(from, length);
        } else {
            joined_.append(from, length);
            bytes = QByteArrayView(joined_);
        }
        // Checked on the assembled line because the CR may have been the last byte of the previous
        // chunk.
        if (mode_ == Line_ends::Lf && bytes.endsWith('\r'))
            bytes.chop(1);
        line.bytes = bytes;
        return true;
    }
}

} // namespace vexa
