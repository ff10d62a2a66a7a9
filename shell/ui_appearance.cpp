/*
 * Applies the configured sizes, fonts and colours in two stages. Before the windows exist, the
 * fonts are initialised and the colours go into the application palette; once they are built,
 * sizes, fonts and colours are given to the tables, and the divider colour to the splitters. The
 * settings come from the shared configuration record and the tables from global_variable(). An
 * additional theme shuts out the user's colours at both stages.
 */
#include "shell/ui_appearance.h"

#include "core/global_variable.h"
#include "gamelist/game_list_table_interface.h"
#include "shell/ui_fonts.h"
#include "shell/ui_themes.h"
#include "widgets/ui_tree_row_height.h"
#include "widgets/x11_colours.h"

#include <QApplication>
#include <QPalette>
#include <QSplitter>

namespace vexa::ui_appearance {

namespace {

ConfigRecord &config()
{
    return global_variable().user_configure_data;
}

// Accepts 1 to 99999 and turns the rest into 0, which the row height functions take as not set: 24
// stays 24, while -5 and 100000 both give 0.
int configured_number(const char *key)
{
    const qint64 n = config().number(QString::fromLatin1(key));
    return n > 0 && n < 100000 ? static_cast<int>(n) : 0;
}

// An empty member means that colour is not set or not usable, and what is on screen for it stays.
struct UserColours
{
    std::optional<QColor> foreground;
    std::optional<QColor> background;
    std::optional<QColor> selectforeground;
    std::optional<QColor> selectbackground;
    std::optional<QColor> panes;
};

UserColours user_colours()
{
    // The values fill the members by position, so this order must follow the declaration in
    // UserColours.
    return {configured_colour(QStringLiteral("foreground")), configured_colour(QStringLiteral("background")),
            configured_colour(QStringLiteral("selectforeground")), configured_colour(QStringLiteral("selectbackground")),
            configured_colour(QStringLiteral("background_for_panedwindow"))};
}

bool user_colours_wanted()
{
    return config().number(QStringLiteral("use_colour_flag")) != 0 && !ui_themes::additional_theme_in_use();
}

// The palette every widget takes its colours from: text, backgrounds (the
// bevel shades derived from the background) and selections.
void apply_palette(const UserColours &colours)
{
    QPalette palette = QApplication::palette();
    // Kept for the comparison at the end: setting a palette makes widgets update, which is skipped
    // when nothing has changed. Starting from the current palette also keeps the roles not touched
    // here.
    const QPalette before = palette;
    if (colours.background) {
        // Qt works out a whole palette from this one colour; only the background and bevel roles
        // are taken from it, so its text and selection colours do not come along.
        const QPalette derived(*colours.background);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase,
                                             QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark,
                                             QPalette::Shadow})
                palette.setColor(group, role, derived.color(group, role));
        // The Base that Qt derives need not be the given colour, so it is set again to exactly
        // that one for the areas behind text.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, *colours.background);
    }
    // Disabled texts keep their greyed colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        if (colours.foreground)
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, *colours.foreground);
        if (colours.selectforeground)
            palette.setColor(group, QPalette::HighlightedText, *colours.selectforeground);
        if (colours.selectbackground)
            palette.setColor(group, QPalette::Highlight, *colours.selectbackground);
    }
    if (!(palette == before))
        QApplication::setPalette(palette);
}

void apply_pane_colour(const QColor &colour)
{
    // Reaches only the splitters that exist now; one created later keeps its default dividers
    // until this runs again.
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *splitter = qobject_cast<QSplitter *>(widget);
        if (!splitter)
            continue;
        for (int i = 0; i < splitter->count(); ++i) {
            QSplitterHandle *handle = splitter->handle(i);
            QPalette palette = handle->palette();
            palette.setColor(QPalette::Window, colour);
            handle->setPalette(palette);
            // Without this the handle would not fill itself with the Window colour just set.
            handle->setAutoFillBackground(true);
        }
    }
}

void apply_table_colours(const std::optional<QColor> &foreground, const std::optional<QColor> &background,
                         const std::optional<QColor> &selectforeground, const std::optional<QColor> &selectbackground)
{
    // With nothing set the tables are not called at all; otherwise all four go along, the empty
    // ones included.
    if (!foreground && !background && !selectforeground && !selectbackground)
        return;
    for (GameListTable *table : global_variable().all_tables)
        table->new_func_set_colour_and_font(foreground, background, selectforeground, selectbackground, {}, {});
}

} // namespace

// Empty both for a key without a value and for one whose text colour_from_setting cannot turn into
// a colour.
std::optional<QColor> configured_colour(const QString &key)
{
    const QString value = config().text(key);
    if (value.isEmpty())
        return std::nullopt;
    return colour_from_setting(value);
}

void use_user_configure_row_height()
{
    const int height = configured_number("row_height");
    // Returns before touching anything, so changing the setting to 0 and calling this leaves the
    // heights now in use.
    if (height <= 0)
        return;
    set_tree_row_height(height);
    for (GameListTable *table : global_variable().all_tables)
        table->new_func_set_row_height(height);
}

void use_user_configure_row_height_for_header()
{
    const int height = configured_number("row_height_for_header");
    if (height <= 0)
        return;
    for (GameListTable *table : global_variable().all_tables)
        table->new_func_set_row_height_for_header(height);
}

void use_user_configure_icon_width()
{
    // Unlike the row heights, a width of 0 is passed on as well, so the tables also hear of a
    // setting that was cleared.
    const int width = configured_number("icon_size");
    for (GameListTable *table : global_variable().all_tables)
        table->new_func_set_icon_width(width);
}

// Does not look at use_colour_flag: a direct call applies the colours whatever the flag says, and
// start-up code tests it beforehand.
void use_user_configure_colours()
{
    if (ui_themes::additional_theme_in_use())
        return;
    const UserColours colours = user_colours();
    apply_palette(colours);
    apply_table_colours(colours.foreground, colours.background, colours.selectforeground, colours.selectbackground);
    if (colours.panes)
        apply_pane_colour(*colours.panes);
}

void apply_before_windows()
{
    ui_fonts::font_initial();
    // Only the palette is set, as tables and splitters are not built yet; they get their colours
    // in apply_after_assembly.
    if (user_colours_wanted())
        apply_palette(user_colours());
}

void apply_after_assembly()
{
    use_user_configure_row_height();
    use_user_configure_row_height_for_header();
    use_user_configure_icon_width();
    ui_fonts::apply_all();
    // The palette was set before the windows were built, so if it still matches, apply_palette
    // changes nothing and this call serves the tables and dividers. With an additional theme the
    // second branch runs; with a built-in look and the flag at 0 neither does, and the default
    // colours stay.
    if (user_colours_wanted()) {
        use_user_configure_colours();
    } else if (ui_themes::additional_theme_in_use()) {
        const ui_themes::ItemColours theme = ui_themes::item_colours();
        apply_table_colours(theme.foreground, theme.background, theme.selectforeground, theme.selectbackground);
    }
}

} // namespace vexa::ui_appearance
