#include "widgets/ui_message_box.h"

#include <QMessageBox>

namespace vexa::message_box {

namespace {

Sink &sink()
{
    static Sink instance;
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

void set_sink(Sink sink_to_use)
{
    sink() = std::move(sink_to_use);
}

} // namespace vexa::message_box
