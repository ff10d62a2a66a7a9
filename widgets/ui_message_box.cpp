/*
 * Shows message boxes, unless a replacement function has been set, which then gets the title and
 * text while no box opens. One process-wide slot holds the function for messages, another the one
 * for questions, and the setters overwrite them.
 */
#include "widgets/ui_message_box.h"

#include <QMessageBox>

namespace vexa::message_box {

namespace {

Sink &sink()
{
    static Sink instance;
    return instance;
}

QuestionSink &question_sink()
{
    static QuestionSink instance;
    return instance;
}

} // namespace

void show(Kind kind, QWidget *parent, const QString &title, const QString &text)
{
    if (sink()) {
        sink()(kind, title, text);
        return;
    }
    switch (kind) {
    case Kind::Information: QMessageBox::information(parent, title, text); break;
    case Kind::Warning: QMessageBox::warning(parent, title, text); break;
    case Kind::Error: QMessageBox::critical(parent, title, text); break;
    }
}

bool question(QWidget *parent, const QString &title, const QString &text)
{
    if (question_sink())
        return question_sink()(title, text);
    // Closing the box with Escape counts as no, since only Yes gives true.
    return QMessageBox::question(parent, title, text) == QMessageBox::Yes;
}

void set_sink(Sink sink_to_use)
{
    sink() = std::move(sink_to_use);
}

void set_question_sink(QuestionSink sink_to_use)
{
    question_sink() = std::move(sink_to_use);
}

} // namespace vexa::message_box
