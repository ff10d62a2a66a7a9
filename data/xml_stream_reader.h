#pragma once

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <cstring>
#include <functional>
#include <string_view>

struct XML_ParserStruct;

namespace vexa {

class XmlStreamReader;

// Receives the element events of an XmlStreamReader. Names and attribute
// values are UTF-8 and valid only during the call; `attributes` is the expat
// list (name, value, ..., nullptr) and includes the defaults that the file's
// own DTD declares, so a defaulted attribute reads like a written one.
class XmlStreamHandler
{
public:
    virtual ~XmlStreamHandler() = default;
    virtual void start_element(const char *name, const char **attributes) = 0;
    virtual void end_element(const char *name) = 0;
    // Only called while the handler has asked for text (set_text_wanted).
    virtual void text(const char *, int) {}

protected:
    // The reader that feeds this handler, for set_text_wanted() and stop().
    XmlStreamReader &stream() { return *stream_; }

private:
    friend class XmlStreamReader;
    XmlStreamReader *stream_ = nullptr;
};

// Reads an XML file in fixed-size chunks and feeds expat, so even a list of
// hundreds of megabytes never sits in memory whole.
class XmlStreamReader
{
public:
    enum class Result { Finished, Stopped, Cancelled, Failed };

    explicit XmlStreamReader(XmlStreamHandler &handler);
    ~XmlStreamReader();
    XmlStreamReader(const XmlStreamReader &) = delete;
    XmlStreamReader &operator=(const XmlStreamReader &) = delete;

    // Parses the whole file (or until stop() or `cancel`). On Failed,
    // error() says why: the file cannot be opened, is empty, or is not
    // well-formed XML (line and column given). With `source_complete`, the
    // file may still be growing: its end is taken as the end of the document
    // only once the flag is set, so the parse can follow a writer.
    Result run(const QString &path, const std::atomic<bool> *cancel = nullptr,
               const std::atomic<bool> *source_complete = nullptr);

    // Parses from byte `position` of the file on, as if a document began
    // there, read as UTF-8 whatever the file declares: how a document entry
    // is read from the position an index gives. Reads `chunk` bytes at a
    // time, so a short entry costs a short read.
    Result run_from(const QString &path, qint64 position, int chunk = chunk_size);

    // Called with each chunk's bytes and file position just before the
    // chunk is parsed, for a handler that needs the raw bytes that follow
    // an event beyond what has been read so far.
    void set_chunk_observer(std::function<void(QByteArrayView bytes, qint64 position)> observer);

    // From inside a handler: the file position where the reported element's
    // tag begins, and the bytes read so far from there on.
    qint64 current_byte_index() const;
    QByteArrayView input_from_current_event() const;

    // From inside a handler: end the parse early; run() returns Stopped.
    void stop();
    // Character data is only delivered while wanted, which spares expat the
    // calls for the white space between elements.
    void set_text_wanted(bool wanted);

    const QString &error() const { return error_; }
    // Where the parser is, for messages about the content (1-based).
    long current_line() const;

    static constexpr int chunk_size = 1 << 20;

private:
    Result parse(const QString &path, qint64 position, const char *encoding, int chunk,
                 const std::atomic<bool> *cancel, const std::atomic<bool> *source_complete);
    Result parse_read_ahead(const QString &path, int chunk, const std::atomic<bool> *cancel,
                            const std::atomic<bool> *source_complete);
    Result parse_failed(const QString &path);
    static void on_start(void *self, const char *name, const char **attributes);
    static void on_end(void *self, const char *name);
    static void on_text(void *self, const char *text, int length);

    XmlStreamHandler &handler_;
    XML_ParserStruct *parser_ = nullptr;
    bool stopped_ = false;
    bool text_wanted_ = false;
    qint64 start_position_ = 0;
    std::function<void(QByteArrayView, qint64)> chunk_observer_;
    QString error_;
};

// Helpers shared by the readers.
// Compared byte by byte where it is inlined with a known name, rather than
// through a library call for each of the millions of names and keys in
// MAME's list. A shorter name stops the loop at its end, since `wanted`
// holds no zero byte.
inline bool name_is(const char *name, std::string_view wanted)
{
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (name[i] != wanted[i])
            return false;
    return name[wanted.size()] == '\0';
}

// The value of attribute `wanted`, or nullptr when the element lacks it.
inline const char *attribute(const char **attributes, std::string_view wanted)
{
    for (const char **a = attributes; *a; a += 2)
        if (name_is(*a, wanted))
            return a[1];
    return nullptr;
}

} // namespace vexa
