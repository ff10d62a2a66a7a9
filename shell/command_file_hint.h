#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// What a user who has no command file yet needs to know: which file is
// missing, what it holds (the example of the starting guide), and a way to
// open the guide.
namespace vexa::command_file_hint {

// The guide's example of a command file for machines or software items,
// with the file it would be.
QString example(bool software);

// The box for a software item whose command file `path` does not exist.
QMessageBox *tell_missing_file(const QString &path);

// The note under a command-file window whose lists are all empty: where
// the files go, the example and the guide's button.
QWidget *make_empty_note(bool software, const QString &folder, QWidget *parent);

// Opens the users' manual, where the starting guide is.
void open_guide();

} // namespace vexa::command_file_hint
