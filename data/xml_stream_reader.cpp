/*
 * Drives expat over a file and forwards its element and text events to one handler, which can
 * steer the parse from inside its callbacks. A parse from byte 0 takes its chunks from a
 * read-ahead thread, while one from a later position reads straight into expat's buffer on the
 * calling thread. Both paths share the parser, the stop flag and the error text, which are reset
 * at the start of each parse. Expat reports a requested stop as an error, so the stop flag is what
 * separates Stopped from Failed.
 */
#include "data/xml_stream_reader.h"

#include "data/read_ahead_file.h"

#include <QFile>

#include <chrono>
#include <thread>

#include <expat.h>

namespace vexa {

XmlStreamReader::XmlStreamReader(XmlStreamHandler &handler) : handler_(handler)
{
    // Gives the handler its way back to stop() and set_text_wanted(). The handler is held by
    // reference, so it must outlive the parsing.
    handler_.stream_ = this;
}

XmlStreamReader::~XmlStreamReader()
{
    // The parser is kept after a run, so positions can still be asked for; the next parse or this
    // destructor frees it.
    if (parser_)
        XML_ParserFree(parser_);
}

void XmlStreamReader::on_start(void *self, const char *name, const char **attributes)
{
    // Expat calls back through plain functions; `self` is the reader that parse() registered as
    // user data.
    static_cast<XmlStreamReader *>(self)->handler_.start_element(name, attributes);
}

void XmlStreamReader::on_end(void *self, const char *name)
{
    static_cast<XmlStreamReader *>(self)->handler_.end_element(name);
}

void XmlStreamReader::on_text(void *self, const char *text, int length)
{
    static_cast<XmlStreamReader *>(self)->handler_.text(text, length);
}

void XmlStreamReader::stop()
{
    if (parser_ && !stopped_) {
        stopped_ = true;
        // XML_FALSE makes the stop final rather than a pause. Expat may still deliver an event it
        // has under way, such as the end of an empty element, so a handler must tolerate a call
        // after stopping.
        XML_StopParser(parser_, XML_FALSE);
    }
}

long XmlStreamReader::current_line() const
{
    return parser_ ? static_cast<long>(XML_GetCurrentLineNumber(parser_)) : 0;
}

void XmlStreamReader::set_text_wanted(bool wanted)
{
    // Without a parser the request is dropped, and each parse starts with text off, so a handler
    // has to ask from inside its callbacks.
    if (wanted == text_wanted_ || !parser_)
        return;
    text_wanted_ = wanted;
    XML_SetCharacterDataHandler(parser_, wanted ? &XmlStreamReader::on_text : nullptr);
}

void XmlStreamReader::set_chunk_observer(std::function<void(QByteArrayView, qint64)> observer)
{
    chunk_observer_ = std::move(observer);
}

qint64 XmlStreamReader::current_byte_index() const
{
    // Expat counts from where it was started: an event 120 bytes into a parse from byte 5000 is at
    // 5120.
    return parser_ ? start_position_ + XML_GetCurrentByteIndex(parser_) : -1;
}

QByteArrayView XmlStreamReader::input_from_current_event() const
{
    int offset = 0;
    int size = 0;
    const char *buffer = parser_ ? XML_GetInputContext(parser_, &offset, &size) : nullptr;
    // Expat may have no context to give, which yields an empty view. Otherwise the view points
    // into expat's own buffer, so copy whatever must outlast the callback.
    if (!buffer || offset > size)
        return {};
    return QByteArrayView(buffer + offset, size - offset);
}

XmlStreamReader::Result XmlStreamReader::run(const QString &path, const std::atomic<bool> *cancel,
                                             const std::atomic<bool> *source_complete)
{
    // UTF-8 is what MAME writes; an encoding declaration in the file still
    // takes precedence, and names and values reach the handler as UTF-8.
    return parse(path, 0, nullptr, chunk_size, cancel, source_complete);
}

XmlStreamReader::Result XmlStreamReader::run_from(const QString &path, qint64 position, int chunk)
{
    return parse(path, position, "UTF-8", chunk, nullptr, nullptr);
}

XmlStreamReader::Result XmlStreamReader::parse(const QString &path, qint64 position, const char *encoding, int chunk,
                                               const std::atomic<bool> *cancel,
                                               const std::atomic<bool> *source_complete)
{
    error_.clear();
    stopped_ = false;
    // Must match the new parser, which has no text callback yet; a leftover true would make
    // set_text_wanted(true) return without registering one.
    text_wanted_ = false;
    start_position_ = position;
    // A parser handles one document, so each parse gets a new one.
    if (parser_)
        XML_ParserFree(parser_);
    parser_ = XML_ParserCreate(encoding);
    if (!parser_) {
        error_ = QStringLiteral("out of memory");
        return Result::Failed;
    }
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlStreamReader::on_start, &XmlStreamReader::on_end);

    // Position 0 goes this way for run_from() too; the loop below serves later positions.
    if (position == 0)
        return parse_read_ahead(path, chunk, cancel, source_complete);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return Result::Failed;
    }
    // The range is tested before seeking. A position equal to the file size passes and ends in the
    // "is empty" error below.
    if (position != 0 && (position < 0 || position > file.size() || !file.seek(position))) {
        error_ = QStringLiteral("%1 has no byte %2").arg(path).arg(position);
        return Result::Failed;
    }
    qint64 total = 0;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return Result::Cancelled;
        // Expat owns this buffer, and reading into it directly saves a copy. It has to be asked
        // for again before each read.
        void *buffer = XML_GetBuffer(parser_, chunk);
        if (!buffer) {
            error_ = QStringLiteral("out of memory while reading %1").arg(path);
            return Result::Failed;
        }
        // Read the flag before the bytes: once the writer is done, everything
        // it wrote can be read, so an empty read after that is the true end.
        const bool complete = !source_complete || source_complete->load(std::memory_order_acquire);
        const qint64 got = file.read(static_cast<char *>(buffer), chunk);
        if (got < 0) {
            error_ = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return Result::Failed;
        }
        // The writer is still busy, so wait and retry; the loop top checks `cancel` again on each
        // round.
        if (got == 0 && !complete) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // `total` does not include this chunk yet, so the sum is where it begins: from position
        // 1000 with full chunks of 1024, the second is at 2024.
        if (chunk_observer_ && got > 0)
            chunk_observer_(QByteArrayView(static_cast<const char *>(buffer), got), position + total);
        total += got;
        // Only an empty read ends the document; a short one may just mean that the writer has not
        // caught up.
        const bool last = got == 0;
        if (last && total == 0) {
            error_ = QStringLiteral("%1 is empty").arg(path);
            return Result::Failed;
        }
        if (XML_ParseBuffer(parser_, static_cast<int>(got), last) != XML_STATUS_OK)
            return parse_failed(path);
        if (stopped_)
            return Result::Stopped;
        if (last)
            return Result::Finished;
    }
}

XmlStreamReader::Result XmlStreamReader::parse_failed(const QString &path)
{
    // Tested first, since a stop makes the parse call fail just as malformed XML does.
    if (stopped_)
        return Result::Stopped;
    // Lines are counted from where parsing began, so after run_from() they are not lines of the
    // whole file.
    error_ = QStringLiteral("%1 cannot be read as XML (line %2, column %3): %4")
                 .arg(path)
                 .arg(XML_GetCurrentLineNumber(parser_))
                 .arg(XML_GetCurrentColumnNumber(parser_))
                 .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser_))));
    return Result::Failed;
}

XmlStreamReader::Result XmlStreamReader::parse_read_ahead(const QString &path, int chunk,
                                                          const std::atomic<bool> *cancel,
                                                          const std::atomic<bool> *source_complete)
{
    // The whole file: read on another thread, a few chunks ahead, so that
    // this thread only parses. Expat copies each chunk into its own buffer,
    // which costs less than reading it here would.
    ReadAheadFile file(path, chunk, cancel, source_complete);
    if (!file.open()) {
        error_ = file.error();
        return Result::Failed;
    }
    std::string_view bytes;
    qint64 total = 0;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return Result::Cancelled;
        switch (file.next(bytes)) {
        case ReadAheadFile::Next::Failed:
            error_ = file.error();
            return Result::Failed;
        case ReadAheadFile::Next::Cancelled:
            return Result::Cancelled;
        case ReadAheadFile::Next::End:
            // Caught before expat sees the end, so that an empty file gets its own message rather
            // than a syntax error.
            if (total == 0) {
                error_ = QStringLiteral("%1 is empty").arg(path);
                return Result::Failed;
            }
            // Closes the document without further bytes. An element left open shows up only here:
            // "<a><b></b>" passes as a chunk and fails at this call.
            if (XML_Parse(parser_, nullptr, 0, XML_TRUE) != XML_STATUS_OK)
                return parse_failed(path);
            return stopped_ ? Result::Stopped : Result::Finished;
        case ReadAheadFile::Next::Chunk:
            break;
        }
        const auto got = static_cast<qint64>(bytes.size());
        if (chunk_observer_)
            chunk_observer_(QByteArrayView(bytes.data(), got), total);
        total += got;
        if (XML_Parse(parser_, bytes.data(), static_cast<int>(got), XML_FALSE) != XML_STATUS_OK)
            return parse_failed(path);
        if (stopped_)
            return Result::Stopped;
    }
}

} // namespace vexa
