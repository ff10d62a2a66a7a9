#pragma once

#include <QString>
#include <QStringList>

class QApplication;

namespace vexa::ui_themes {

// Names of the additional themes, kept as style sheets in .vexa/themes.
const QStringList &other_theme_names();

// The style-sheet file of an additional theme, relative to .vexa/themes;
// empty for a name that is not an additional theme.
QString other_theme_file(const QString &name);

// Chooses the widget style at start from the configured "theme": a built-in
// style by name, else an additional theme's style sheet when its file
// exists, else the default look (and "theme" is cleared). Records the theme
// names in the shared state.
void main(QApplication &app);

} // namespace vexa::ui_themes
