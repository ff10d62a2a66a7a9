#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QApplication;
class QWidget;

namespace vexa::ui_themes {

// Names of the additional themes, kept as style sheets in .vexa/themes.
const QStringList &other_theme_names();

// The style-sheet file of an additional theme, relative to the themes
// folder; empty for a name that is not an additional theme.
QString other_theme_file(const QString &name);

// Where an additional theme is read from: the user's .vexa/themes first,
// then the themes shipped in vexa_source/themes; empty when neither holds
// it.
QString other_theme_path(const QString &name);
// The two folders, in that order, as absolute paths.
QStringList other_theme_folders();
// The files an additional theme is looked for in, in that order (the
// theme's file in each folder); empty for a name no theme has.
QStringList other_theme_candidates(const QString &name);
// The additional themes whose file is in one of them: the only ones that
// can be chosen.
QStringList available_other_theme_names();

// Chooses the widget style at start from the configured "theme": a built-in
// style by name; else an additional theme's style sheet, with the
// adjustments its name asks for, when its file exists (a missing file
// leaves the default look and keeps the name); else the neutral built-in
// look, and "theme" is cleared. Records the theme names in the shared state
// (of the additional themes, those whose file is there).
void main(QApplication &app);

// What went wrong with the configured theme at start (its file was not
// found, or no theme has its name), for the user; empty when nothing did.
QString start_problem();
// Tells the user about it, in a message box over `window`; nothing when
// there is nothing to tell.
void report_start_problem(QWidget *window);
// The same, once the window manager has put `window` on the screen: a box
// shown before that is placed against where the window was not yet, at the
// edge of the screen. A window that never shows holds the report back no
// more than two seconds. Returns at once.
void report_start_problem_once_shown(QWidget *window);

// The theme in use since main(): the built-in style's name or the
// additional theme's, and whether it is an additional theme.
QString theme_in_use();
bool additional_theme_in_use();

// The colours of item views under the theme in use: text, background and
// the selected row's text and background. With an additional theme the
// game-list tables take these, as the user colours apply only to the
// built-in looks.
struct ItemColours
{
    QColor foreground;
    QColor background;
    QColor selectforeground;
    QColor selectbackground;
};
ItemColours item_colours();

// The rules added after an additional theme's own sheet to even out what
// some themes leave unstyled, given the theme's default background and
// text colours and its selection colours. Empty for names that need none.
QString adjustment_sheet(const QString &name, const ItemColours &theme);

} // namespace vexa::ui_themes
