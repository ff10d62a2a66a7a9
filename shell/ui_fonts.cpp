/*
 * Keeps one family-and-size setting per role and turns it into the fonts the widgets draw with.
 * All state sits in one Fonts object: the system's standard fonts, the scaling and the settings.
 * The standard fonts must be captured before anything here replaces the application font, because
 * they are both the base and the fallback of the roles. font_initial loads the settings, set_font
 * changes one, both push the result to the widgets through apply, and for_save_font writes the
 * settings back.
 */
#include "shell/ui_fonts.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "gamelist/game_list_table_interface.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>
#include <QTreeView>
#include <QWidget>

#include <array>

namespace vexa::ui_fonts {

namespace {

// Must equal the number of Role values: slot() indexes the settings array with no range check.
constexpr int role_count = 5;

int slot(Role role)
{
    return static_cast<int>(role);
}

struct Fonts
{
    bool standard_known = false;
    // The standard fonts as the system gave them, and their settings.
    QFont standard;
    QFont standard_heading;
    FontSetting standard_setting;
    FontSetting standard_heading_setting;
    double pixels_per_point = 0;
    double device_pixel_ratio = 1;
    bool initialised = false;
    std::array<FontSetting, role_count> settings;
};

Fonts &fonts()
{
    static Fonts state;
    return state;
}

// Captures the fonts only once. After apply_scaling or apply has run, QApplication::font() returns
// a font set here, and taking that as the base would build one change on top of another.
void remember_standard_fonts()
{
    Fonts &f = fonts();
    if (f.standard_known)
        return;
    f.standard = QApplication::font();
    f.standard_heading = QApplication::font("QHeaderView");
    f.standard_setting = setting_of_font(f.standard);
    f.standard_heading_setting = setting_of_font(f.standard_heading);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        f.device_pixel_ratio = screen->devicePixelRatio();
    f.standard_known = true;
}

// The header role has its own base, because the system can give QHeaderView a font other than the
// default one.
const QFont &base_of(Role role)
{
    return role == Role::GamelistHeader ? fonts().standard_heading : fonts().standard;
}

const FontSetting &fallback_of(Role role)
{
    return role == Role::GamelistHeader ? fonts().standard_heading_setting : fonts().standard_setting;
}

// Reads the scaling at each call, so a font drawn after apply_scaling follows the new factor.
QFont drawn(const FontSetting &setting, const QFont &base)
{
    return font_for_setting(setting, base, fonts().pixels_per_point, fonts().device_pixel_ratio);
}

// The program-wide default, and the trees' class font, only when they
// change: every change sends every widget a font-change event.
void set_application_font(const QFont &font)
{
    // Equality of two QFonts ignores the resolve mask, which records the attributes that were set
    // explicitly, so the mask is compared separately.
    if (!(QApplication::font() == font) || QApplication::font().resolveMask() != font.resolveMask())
        QApplication::setFont(font);
}

// Qt hands a new default font to the widgets that exist through posted
// events; a class font reaches only the widgets built afterwards, so the
// trees that exist are told themselves.
void set_tree_font(const QFont &font)
{
    if (QApplication::font("QTreeView") == font)
        return;
    QApplication::setFont(font, "QTreeView");
    // sendEvent delivers before it returns, so one event on the stack can serve all the trees.
    QEvent changed(QEvent::ApplicationFontChange);
    for (QWidget *widget : QApplication::allWidgets())
        if (qobject_cast<QTreeView *>(widget))
            QCoreApplication::sendEvent(widget, &changed);
}

// A null widget is skipped; the role's setting stays stored and takes effect when the role is next
// applied.
void set_widget_font(QWidget *widget, const QFont &font)
{
    if (widget && !(widget->font() == font))
        widget->setFont(font);
}

struct KeyPair
{
    const char *family;
    const char *size;
};

// font_initial and for_save_font both take their key names from here, so what is saved is found
// again at the next load.
KeyPair keys_of(Role role)
{
    switch (role) {
    case Role::Gamelist: return {"gamelist_font", "gamelist_font_size"};
    case Role::GamelistHeader: return {"gamelist_header_font", "gamelist_header_font_size"};
    case Role::Text: return {"text_font", "text_font_size"};
    case Role::Text2: return {"text_2_font", "text_2_font_size"};
    case Role::Others: return {"others_font", "others_font_size"};
    }
    return {"", ""};
}

} // namespace

const char *role_title(Role role)
{
    switch (role) {
    case Role::Gamelist: return translation_noop("列表字体");
    case Role::GamelistHeader: return translation_noop("列表标题字体");
    case Role::Text: return translation_noop("文本字体1");
    case Role::Text2: return translation_noop("文本字体2");
    case Role::Others: return translation_noop("其它字体");
    }
    return "";
}

// On a screen with 96 logical dots per inch and a device pixel ratio of 1.5, the stored screen
// value is 96 * 1.5 / 72 = 2 pixels per point.
void apply_scaling(double pixels_per_point)
{
    remember_standard_fonts();
    Fonts &f = fonts();
    // The screen's own pixels per point, before anything of ours applies:
    // Qt keeps the logical dots per inch and draws each logical pixel as
    // devicePixelRatio pixels.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        global_variable().tk_scaling_number_0 = screen->logicalDotsPerInch() * screen->devicePixelRatio() / 72.0;
    // Zero, negative, NaN and values above 100 all count as no scaling: 0 is stored and the
    // system's fonts stay as they are.
    const bool scaled = pixels_per_point > 0 && pixels_per_point <= 100;
    f.pixels_per_point = scaled ? pixels_per_point : 0;
    if (!scaled)
        return;
    const QFont heading = drawn(f.standard_heading_setting, f.standard_heading);
    // The default font goes in before the header's class font, since setting a new default drops
    // the per-class fonts.
    QApplication::setFont(drawn(f.standard_setting, f.standard));
    QApplication::setFont(heading, "QHeaderView");
}

double pixels_per_point()
{
    return fonts().pixels_per_point;
}

void font_initial()
{
    remember_standard_fonts();
    Fonts &f = fonts();
    const ConfigRecord &config = global_variable().user_configure_data;
    for (Role role : all_roles) {
        const KeyPair keys = keys_of(role);
        const QString family = config.text(QString::fromLatin1(keys.family));
        f.settings[slot(role)] = resolve_font_setting(family, config.number(QString::fromLatin1(keys.size)),
                                                      fallback_of(role),
                                                      [](const QString &name) { return QFontDatabase::hasFamily(name); });
    }
    // Must be set before apply_all: until then setting() answers with the standard fonts'
    // settings, and the loaded ones would not be applied.
    f.initialised = true;
    apply_all();
}

FontSetting setting(Role role)
{
    return fonts().initialised ? fonts().settings[slot(role)] : fallback_of(role);
}

QFont font(Role role)
{
    remember_standard_fonts();
    return drawn(setting(role), base_of(role));
}

void set_font(Role role, const FontSetting &new_setting)
{
    // Loads all the roles first. Otherwise the flag would stay false, setting() would ignore the
    // new value, and a later font_initial would overwrite it.
    if (!fonts().initialised)
        font_initial();
    fonts().settings[slot(role)] = new_setting;
    apply(role);
}

// Recomputes the role's font from its stored setting, so it can be called again at any time. The
// list roles go to every table in all_tables, the text roles to one widget each, and Others to the
// program-wide default.
void apply(Role role)
{
    GlobalVariable &gv = global_variable();
    const QFont f = font(role);
    switch (role) {
    case Role::Gamelist:
        for (GameListTable *table : gv.all_tables)
            table->new_func_set_colour_and_font({}, {}, {}, {}, f, {});
        set_tree_font(f);
        break;
    case Role::GamelistHeader:
        for (GameListTable *table : gv.all_tables)
            table->new_func_set_colour_and_font({}, {}, {}, {}, {}, f);
        break;
    case Role::Text:
        set_widget_font(gv.extra_text_widget, f);
        break;
    case Role::Text2:
        set_widget_font(gv.extra_text_widget_2, f);
        break;
    case Role::Others:
        set_application_font(f);
        // A new default font drops the per-class fonts: the trees keep theirs.
        set_tree_font(font(Role::Gamelist));
        break;
    }
}

void apply_all()
{
    // The default font first: it resets the per-class fonts set after it.
    apply(Role::Others);
    for (Role role : {Role::Gamelist, Role::GamelistHeader, Role::Text, Role::Text2})
        apply(role);
}

void for_save_font(ConfigRecord &record)
{
    // Before font_initial there are no loaded settings, so the record's font keys are left
    // untouched.
    if (!fonts().initialised)
        return;
    for (Role role : all_roles) {
        const FontSetting s = setting(role);
        const KeyPair keys = keys_of(role);
        // The family the font really is, as the system resolved it.
        const QString family = QFontInfo(font(role)).family();
        // The stored family name is written only when the system reports no resolved one. The size
        // is written as set, sign included, so pixels and points stay distinct.
        record.set(QString::fromLatin1(keys.family), ConfigValue::text(family.isEmpty() ? s.family : family));
        record.set(QString::fromLatin1(keys.size), ConfigValue::integer(s.size));
    }
}

} // namespace vexa::ui_fonts
