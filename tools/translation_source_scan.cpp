/*
 * Finds the texts a C++ source passes to translation() or translation_noop(), and the Chinese
 * literals that reach neither. scan_source first runs the Lexer, which cuts the file into tokens
 * and notes the places that "untranslated:" comments exempt. A first pass over the tokens collects
 * the calls and marks their literals as covered; exempted statements are then added to the same
 * set; a last pass reports the Han literals left over. The order matters, since the last pass
 * relies on the finished set. Macros are not expanded, so names and brackets are matched as plain
 * tokens.
 */
#include "tools/translation_source_scan.h"

#include <QByteArray>
#include <QSet>

namespace vexa::translation_check {

namespace {

// Numbers and character literals count as Other, together with the punctuation.
enum class Kind { Identifier, String, Other };

struct Token
{
    Kind kind = Kind::Other;
    QString text;   // the identifier or the punctuation
    QString value;  // a string literal's decoded content
    // For a string, the line its literal starts on, even when a raw string runs over several.
    int line = 0;
};

bool is_ident_start(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool is_ident_part(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool is_string_prefix(const QString &ident, bool &raw)
{
    static const QSet<QString> plain = {QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"),
                                        QStringLiteral("L")};
    static const QSet<QString> raws = {QStringLiteral("R"), QStringLiteral("u8R"), QStringLiteral("uR"),
                                       QStringLiteral("UR"), QStringLiteral("LR")};
    // Set on every call, so the caller can rely on `raw` whatever the result is.
    raw = raws.contains(ident);
    return raw || plain.contains(ident);
}

void append_code_point(QByteArray &bytes, char32_t code)
{
    bytes += QString::fromUcs4(&code, 1).toUtf8();
}

// The tokens of one file, with the lines whose comment says a Chinese
// literal there is never shown.
class Lexer
{
public:
    explicit Lexer(const QString &source) : s_(source) {}

    QList<Token> tokens;
    QSet<int> exempt_lines;
    // Token positions where a statement starts that a comment on a line of
    // its own declares untranslated (a table of texts that are not interface
    // texts).
    QList<qsizetype> exempt_statements;

    void run()
    {
        // The order of the tests matters: comments come before single punctuation, or "/" would be
        // taken as a token and the comment's words as code. String prefixes such as u8 start like
        // identifiers and are sorted out in identifier().
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == QLatin1Char('\n')) {
                ++line_;
                ++i_;
            } else if (c.isSpace()) {
                ++i_;
            } else if (starts_with("//")) {
                line_comment();
            } else if (starts_with("/*")) {
                block_comment();
            } else if (is_ident_start(c)) {
                identifier();
            } else if (c.isDigit()) {
                number();
            } else if (c == QLatin1Char('"')) {
                ++i_;
                string_literal(line_);
            } else if (c == QLatin1Char('\'')) {
                char_literal();
            } else if (starts_with("::")) {
                // Kept as one token so that is_wrapper can accept the "::" of QString::fromUtf8
                // while a lone ":" is still refused.
                push(Kind::Other, QStringLiteral("::"));
                i_ += 2;
            } else {
                push(Kind::Other, QString(c));
                ++i_;
            }
        }
    }

private:
    // A reference, not a copy: the source text has to outlive the lexer.
    const QString &s_;
    qsizetype i_ = 0;
    int line_ = 1;

    bool starts_with(const char *text) const { return QStringView(s_).mid(i_).startsWith(QLatin1String(text)); }

    void push(Kind kind, const QString &text, const QString &value = {}, int line = 0)
    {
        tokens.append(Token{kind, text, value, line ? line : line_});
    }

    void line_comment()
    {
        const qsizetype end = s_.indexOf(QLatin1Char('\n'), i_);
        const qsizetype stop = end < 0 ? s_.size() : end;
        if (QStringView(s_).mid(i_, stop - i_).contains(QLatin1String("untranslated:"))) {
            // With no token yet on this line the comment stands alone, and the next token to be
            // added, at index tokens.size(), starts the exempt statement. Otherwise the comment
            // follows code and exempts just this line.
            if (tokens.isEmpty() || tokens.last().line != line_)
                exempt_statements.append(tokens.size());
            else
                exempt_lines.insert(line_);
        }
        // Stops before the newline, which run() must see to count the line.
        i_ = stop;
    }

    void block_comment()
    {
        const qsizetype end = s_.indexOf(QLatin1String("*/"), i_ + 2);
        const qsizetype stop = end < 0 ? s_.size() : end + 2;
        line_ += static_cast<int>(QStringView(s_).mid(i_, stop - i_).count(QLatin1Char('\n')));
        i_ = stop;
    }

    void identifier()
    {
        const qsizetype start = i_;
        while (i_ < s_.size() && is_ident_part(s_[i_]))
            ++i_;
        const QString ident = s_.mid(start, i_ - start);
        bool raw = false;
        // A prefix has to touch the quote. Taking it here keeps u8 in u8"x" from becoming an
        // identifier, which would make the argument look built from pieces.
        if (i_ < s_.size() && s_[i_] == QLatin1Char('"') && is_string_prefix(ident, raw)) {
            const int line = line_;
            ++i_;
            if (raw)
                raw_string_literal(line);
            else
                string_literal(line);
            return;
        }
        if (i_ < s_.size() && s_[i_] == QLatin1Char('\'') && is_string_prefix(ident, raw) && !raw) {
            char_literal();
            return;
        }
        push(Kind::Identifier, ident);
    }

    void number()
    {
        // Digit separators (1'000) belong to the number, not to a character literal.
        while (i_ < s_.size() && (is_ident_part(s_[i_]) || s_[i_] == QLatin1Char('.') || s_[i_] == QLatin1Char('\'')))
            ++i_;
        // The value is of no interest. The token just has to be there, so that a number among the
        // arguments keeps them from counting as one whole text.
        push(Kind::Other, QStringLiteral("0"));
    }

    void char_literal()
    {
        ++i_;
        // A backslash takes the next character with it, so the quote in '\'' does not end the
        // literal early. This may carry i_ past the end, which the loops allow for by testing it
        // with `<`.
        while (i_ < s_.size() && s_[i_] != QLatin1Char('\'') && s_[i_] != QLatin1Char('\n'))
            i_ += s_[i_] == QLatin1Char('\\') ? 2 : 1;
        ++i_;
        push(Kind::Other, QStringLiteral("'"));
    }

    // Left in place, the suffix would become an identifier that is_wrapper refuses, and "abc"_s
    // would be reported as built from pieces.
    void suffix()
    {
        // A user-defined literal suffix such as Qt's _s keeps the text whole.
        if (i_ < s_.size() && is_ident_start(s_[i_]))
            while (i_ < s_.size() && is_ident_part(s_[i_]))
                ++i_;
    }

    int hex_value(int max_digits)
    {
        int value = 0;
        for (int digits = 0; digits < max_digits && i_ < s_.size(); ++digits) {
            const char c = s_[i_].toLatin1();
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                break;
            value = value * 16 + digit;
            ++i_;
        }
        return value;
    }

    // The caller has stepped past the backslash and made sure that a character follows, so the
    // first read needs no test.
    void escape(QByteArray &bytes)
    {
        const QChar e = s_[i_++];
        switch (e.unicode()) {
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'r': bytes += '\r'; break;
        case 'a': bytes += '\a'; break;
        case 'b': bytes += '\b'; break;
        case 'f': bytes += '\f'; break;
        case 'v': bytes += '\v'; break;
        // Adds one raw byte, not a character: "\xe4\xb8\xad" becomes three bytes that
        // string_literal later decodes together into one Chinese character.
        case 'x': bytes += static_cast<char>(hex_value(8) & 0xFF); break;
        case 'u': append_code_point(bytes, static_cast<char32_t>(hex_value(4))); break;
        case 'U': append_code_point(bytes, static_cast<char32_t>(hex_value(8))); break;
        default:
            if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                // Octal takes at most three digits, this one and two more: "\101" gives 1 * 64 + 0
                // * 8 + 1 = 65, the letter A.
                int value = e.unicode() - '0';
                for (int n = 0; n < 2 && i_ < s_.size() && s_[i_] >= QLatin1Char('0') && s_[i_] <= QLatin1Char('7'); ++n)
                    value = value * 8 + (s_[i_++].unicode() - '0');
                bytes += static_cast<char>(value & 0xFF);
            } else {
                bytes += QString(e).toUtf8();  // \\ \" \' \?
            }
        }
    }

    void string_literal(int line)
    {
        // Bytes rather than a QString, because a single character may be spread over several
        // escapes; decoding waits until the literal is complete.
        QByteArray bytes;
        // Start of the stretch not yet copied. It is flushed before an escape is read and set anew
        // behind it, so the escape's own spelling never reaches the value.
        qsizetype run = i_;
        const auto flush = [&] { bytes += QStringView(s_).mid(run, i_ - run).toUtf8(); };
        // A newline also ends the literal, so a missing quote cannot swallow the rest of the file.
        while (i_ < s_.size() && s_[i_] != QLatin1Char('"') && s_[i_] != QLatin1Char('\n')) {
            if (s_[i_] == QLatin1Char('\\') && i_ + 1 < s_.size()) {
                flush();
                ++i_;
                escape(bytes);
                run = i_;
            } else {
                ++i_;
            }
        }
        flush();
        if (i_ < s_.size() && s_[i_] == QLatin1Char('"'))
            ++i_;
        suffix();
        push(Kind::String, QStringLiteral("\""), QString::fromUtf8(bytes), line);
    }

    void raw_string_literal(int line)
    {
        const qsizetype open = s_.indexOf(QLatin1Char('('), i_);
        if (open < 0) {
            i_ = s_.size();
            return;
        }
        // The closing mark repeats the delimiter between the quote and the bracket. In R"x(a)")x"
        // it is )x", so the inner )" stays part of the value.
        const QString close = QLatin1Char(')') + s_.mid(i_, open - i_) + QLatin1Char('"');
        const qsizetype end = s_.indexOf(close, open + 1);
        const qsizetype stop = end < 0 ? s_.size() : end;
        const QString value = s_.mid(open + 1, stop - open - 1);
        // run() never sees the newlines inside the literal, so they are counted here; the token
        // keeps the starting line it was given.
        line_ += static_cast<int>(value.count(QLatin1Char('\n')));
        i_ = end < 0 ? s_.size() : end + close.size();
        suffix();
        push(Kind::String, QStringLiteral("\""), value, line);
    }
};

// What may stand around the literal of a text passed whole: the ways the
// code turns a literal into a QString.
bool is_wrapper(const Token &token)
{
    static const QSet<QString> wrappers = {
        QStringLiteral("QStringLiteral"), QStringLiteral("QString"),           QStringLiteral("fromUtf8"),
        QStringLiteral("fromUtf16"),      QStringLiteral("fromLatin1"),        QStringLiteral("QLatin1String"),
        QStringLiteral("QLatin1StringView"), QStringLiteral("QStringView"),    QStringLiteral("QByteArrayLiteral"),
        QStringLiteral("QUtf8StringView"),
    };
    if (token.kind == Kind::Identifier)
        return wrappers.contains(token.text);
    // A further string is accepted because neighbouring literals join into one text. A "+", a
    // comma or a number is not.
    return token.kind == Kind::String || token.text == QLatin1String("(") || token.text == QLatin1String(")")
           || token.text == QLatin1String("::");
}

// `open` is the index of the opening bracket itself, which brings the depth to 1. Brackets inside
// literals do not count, as they are held in a token's value. The result is -1 when the bracket is
// never closed.
qsizetype matching_paren(const QList<Token> &tokens, qsizetype open)
{
    int depth = 0;
    for (qsizetype k = open; k < tokens.size(); ++k) {
        if (tokens[k].kind != Kind::Other)
            continue;
        if (tokens[k].text == QLatin1String("("))
            ++depth;
        else if (tokens[k].text == QLatin1String(")") && --depth == 0)
            return k;
    }
    return -1;
}

// The tokens from `start` to the end of its statement: the first ";" outside
// brackets, or the bracket that closes around the statement.
QSet<qsizetype> statement_tokens(const QList<Token> &tokens, qsizetype start)
{
    QSet<qsizetype> statement;
    // In `t[] = {"a", "b"};` the depth returns to 0 after "]" and after "}", so the final ";" ends
    // the statement, while one inside a lambda's braces would not. A start behind the last token
    // gives an empty set.
    int depth = 0;
    for (qsizetype k = start; k < tokens.size(); ++k) {
        const QString &text = tokens[k].text;
        if (tokens[k].kind == Kind::Other) {
            if (text == QLatin1String("(") || text == QLatin1String("{") || text == QLatin1String("["))
                ++depth;
            else if ((text == QLatin1String(")") || text == QLatin1String("}") || text == QLatin1String("]"))
                     && --depth < 0)
                break;
            else if (text == QLatin1String(";") && depth == 0)
                break;
        }
        statement.insert(k);
    }
    return statement;
}

} // namespace

bool has_han(const QString &text)
{
    // Goes by whole code points, so rarer characters stored as surrogate pairs are recognised too.
    // Chinese punctuation alone does not count, since its script is Common.
    for (char32_t code : text.toUcs4()) {
        if (QChar::script(code) == QChar::Script_Han)
            return true;
    }
    return false;
}

SourceScan scan_source(const QString &file, const QString &content)
{
    Lexer lexer(content);
    lexer.run();
    const QList<Token> &tokens = lexer.tokens;

    SourceScan scan;
    QSet<qsizetype> covered;
    for (qsizetype k = 0; k + 1 < tokens.size(); ++k) {
        const Token &name = tokens[k];
        if (name.kind != Kind::Identifier
            || (name.text != QLatin1String("translation") && name.text != QLatin1String("translation_noop"))
            || tokens[k + 1].text != QLatin1String("(")) {
            continue;
        }
        const qsizetype close = matching_paren(tokens, k + 1);
        if (close < 0)
            break;
        QString joined;
        int line = 0;
        bool whole = true;
        for (qsizetype a = k + 2; a < close; ++a) {
            if (tokens[a].kind == Kind::String) {
                joined += tokens[a].value;
                // Keeps the line of the first literal. As lines count from 1, a 0 after the loop
                // means that no literal was found.
                line = line ? line : tokens[a].line;
                // Covered even if the call turns out to be a problem, so the last pass does not
                // report the same literal again.
                covered.insert(a);
            }
            // QStringLiteral("a" "b") stays whole and gives "ab"; in "a" + name the "+" breaks it,
            // and the call becomes a problem that quotes "a".
            whole = whole && is_wrapper(tokens[a]);
        }
        if (!line)
            continue;  // a variable: its literals carry the marker where they are written
        if (whole) {
            scan.texts.append(SourceText{file, line, joined});
        } else {
            scan.problems.append(SourceProblem{
                file, line,
                QStringLiteral("%1() is given a text built from pieces (\"%2\"); pass each piece to it on its own")
                    .arg(name.text, joined)});
        }
    }
    // Exemption silences the last pass alone: a translation() call within such a statement has
    // already been collected above.
    for (qsizetype start : lexer.exempt_statements)
        covered += statement_tokens(tokens, start);
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const Token &token = tokens[k];
        if (token.kind == Kind::String && !covered.contains(k) && has_han(token.value)
            && !lexer.exempt_lines.contains(token.line)) {
            scan.problems.append(SourceProblem{
                file, token.line,
                QStringLiteral("Chinese text \"%1\" does not pass through translation(); pass it, or mark it "
                               "with translation_noop() where it is written (a text that is no interface text "
                               "takes a comment \"// untranslated: why\" on its line, or on a line of its own "
                               "before its statement)")
                    .arg(token.value)});
        }
    }
    return scan;
}

} // namespace vexa::translation_check
