#pragma once

#include <QString>

#include <functional>

class QWidget;

// The message boxes through which a failure or a result reaches the user.
// They wait for a click, so tests put a recorder in their place.
namespace vexa::message_box {

enum class Kind { Information, Warning, Error };

void show(Kind kind, QWidget *parent, const QString &title, const QString &text);
inline void information(QWidget *parent, const QString &title, const QString &text)
{
    show(Kind::Information, parent, title, text);
}
inline void warning(QWidget *parent, const QString &title, const QString &text)
{
    show(Kind::Warning, parent, title, text);
}
inline void error(QWidget *parent, const QString &title, const QString &text)
{
    show(Kind::Error, parent, title, text);
}

// A yes/no question, waiting for the answer; true for yes.
bool question(QWidget *parent, const QString &title, const QString &text);

// Replaces the boxes (an empty function brings them back).
using Sink = std::function<void(Kind kind, const QString &title, const QString &text)>;
void set_sink(Sink sink);
// Replaces the questions with an answer given at once (the same).
using QuestionSink = std::function<bool(const QString &title, const QString &text)>;
void set_question_sink(QuestionSink sink);

} // namespace vexa::message_box
