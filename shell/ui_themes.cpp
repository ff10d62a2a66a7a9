/*
 * Picks the application's look at start and answers later questions about it. main() tries the
 * configured name first as a Qt style, then as an additional theme whose style sheet is searched
 * for in two folders, and otherwise falls back to Fusion. The outcome goes into one shared record,
 * which the reporting, name and colour functions read, so main() has to run before them. An
 * additional theme is applied in two passes: its own sheet first, then the same sheet followed by
 * rules built from the colours measured under it.
 */
#include "shell/ui_themes.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/text_decode.h"
#include "core/translation_ui.h"
#include "widgets/ui_message_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace vexa::ui_themes {

namespace {

// One style sheet and the names that lead to it. Names that share a file can differ only by what
// adjustment_sheet() adds for them.
struct ThemeFile
{
    QStringList names;
    QString file;  // relative to the themes folder
};

// The order matters: theme_files() gives the first eleven names a sheet each and enters the last
// two, which share one, by hand. A new name with its own sheet belongs before keramik, and the
// count there has to grow with it.
const QStringList &ttk_group()
{
    static const QStringList names = {"aquativo", "black", "blue", "clearlooks", "elegance", "itft1", "kroc",
                                      "plastik", "radiance", "smog", "winxpblue", "keramik", "keramik_alt"};
    return names;
}

const QStringList &scid_group()
{
    static const QStringList names = {"scidsand", "scidblue", "scidmint", "scidgreen", "scidpink", "scidgrey",
                                      "scidpurple"};
    return names;
}

const QStringList &aw_group()
{
    static const QStringList names = {"awdark", "awlight", "awarc", "awblack", "awbreeze", "awbreezedark",
                                      "awclearlooks", "awwinxpblue"};
    return names;
}

// Built once, on first use. The order of the entries is also the order of other_theme_names().
const QList<ThemeFile> &theme_files()
{
    static const QList<ThemeFile> files = [] {
        QList<ThemeFile> list = {
            {{QStringLiteral("breeze")}, QStringLiteral("tkBreeze/breeze/breeze.qss")},
            {{QStringLiteral("breeze-dark")}, QStringLiteral("tkBreeze/breeze-dark/breeze-dark.qss")},
            {{QStringLiteral("Breeze")}, QStringLiteral("ttk-Breeze/breeze.qss")},
            {{QStringLiteral("azure")}, QStringLiteral("Azure-ttk-theme/azure.qss")},
            {{QStringLiteral("azure-dark")}, QStringLiteral("Azure-ttk-theme/azure-dark.qss")},
        };
        // Covers aquativo to winxpblue; blue, for example, gives ttkthemes/blue/blue.qss.
        for (const QString &n : ttk_group().mid(0, 11))
            list.append({{n}, QStringLiteral("ttkthemes/%1/%1.qss").arg(n)});
        list.append({{QStringLiteral("keramik"), QStringLiteral("keramik_alt")},
                     QStringLiteral("ttkthemes/keramik/keramik.qss")});
        list.append({scid_group(), QStringLiteral("scidthemes/scidthemes.qss")});
        // The "aw" themes live in one folder, a style sheet per theme.
        for (const QString &n : aw_group())
            list.append({{n}, QStringLiteral("awthemes/%1.qss").arg(n)});
        return list;
    }();
    return files;
}

struct InUse
{
    QString name;
    bool additional = false;
    QString problem;
};

// Filled by main() on each of its paths. Until then the name is empty, which theme_in_use() takes
// as the sign to ask the application itself.
InUse &in_use()
{
    static InUse state;
    return state;
}

QString css(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// The built-in look in use, by its name among the style keys.
QString style_key(const QApplication &app)
{
    // The style may report its name in another letter case than the factory key, so fusion becomes
    // Fusion here. A style the factory does not list keeps the name it reports.
    const QString name = app.style()->name();
    for (const QString &key : QStyleFactory::keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    return name;
}

// The default colours of plain widgets and the selection colours of item
// views under the style sheet now in force.
ItemColours probe_theme_colours()
{
    // These widgets are never shown, so they take on the style sheet's colours only through
    // ensurePolished(); it has to come before the palettes are read.
    QWidget plain;
    plain.ensurePolished();
    QTreeView tree;
    tree.ensurePolished();
    const QPalette widget = plain.palette();
    const QPalette items = tree.palette();
    return {widget.color(QPalette::Active, QPalette::WindowText), widget.color(QPalette::Active, QPalette::Window),
            items.color(QPalette::Active, QPalette::HighlightedText), items.color(QPalette::Active, QPalette::Highlight)};
}

// Whether the theme's adjustments give drawing canvases, the game-list
// tables among them, the theme's default background.
bool canvases_take_theme_background(const QString &name)
{
    // The breeze and azure themes are not in these groups, so with them item_colours() keeps the
    // item view's own background.
    return ttk_group().contains(name) || scid_group().contains(name) || aw_group().contains(name);
}

} // namespace

const QStringList &other_theme_names()
{
    static const QStringList names = [] {
        QStringList all;
        for (const ThemeFile &file : theme_files())
            all += file.names;
        return all;
    }();
    return names;
}

// Names are compared with their letter case, as breeze and Breeze are two themes with different
// files.
QString other_theme_file(const QString &name)
{
    for (const ThemeFile &file : theme_files())
        if (file.names.contains(name))
            return file.file;
    return {};
}

QStringList other_theme_folders()
{
    return {QFileInfo(filepath::themes_folder()).absoluteFilePath(),
            QFileInfo(filepath::source_folder() + QStringLiteral("/themes")).absoluteFilePath()};
}

QStringList other_theme_candidates(const QString &name)
{
    const QString file = other_theme_file(name);
    QStringList paths;
    if (!file.isEmpty())
        for (const QString &folder : other_theme_folders())
            paths << folder + QLatin1Char('/') + file;
    return paths;
}

// The disk is looked at on each call, so the answer follows files that are added or removed while
// the program runs.
QString other_theme_path(const QString &name)
{
    for (const QString &path : other_theme_candidates(name))
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

QStringList available_other_theme_names()
{
    QStringList names;
    for (const QString &name : other_theme_names())
        if (!other_theme_path(name).isEmpty())
            names << name;
    return names;
}

// Rules are chosen by name. Where a colour is invalid, the rules that need it are left out or use
// a named colour instead. For black with a valid background this gives five lines: tree, text area
// and window backgrounds, then the entry fields and the white text. The caller appends the result
// after the theme's own sheet, where it wins over earlier rules of equal specificity.
QString adjustment_sheet(const QString &name, const ItemColours &theme)
{
    QStringList rules;
    const QString bg = theme.background.isValid() ? css(theme.background) : QString();
    const QString fg = theme.foreground.isValid() ? css(theme.foreground) : QString();
    const bool ttk = ttk_group().contains(name);
    const bool scid = scid_group().contains(name);
    const bool aw = aw_group().contains(name);
    if (!bg.isEmpty()) {
        // Tree rows and the tree's field.
        if (name == QLatin1String("breeze") || name == QLatin1String("Breeze") || ttk || scid)
            rules << QStringLiteral("QTreeView { background-color: %1; }").arg(bg);
        // Text areas.
        if (ttk || scid || aw)
            rules << QStringLiteral("QTextEdit, QPlainTextEdit { background-color: %1; }").arg(bg);
        // Windows.
        rules << QStringLiteral("QDialog, QMainWindow { background-color: %1; }").arg(bg);
    }
    if (aw && !fg.isEmpty())
        rules << QStringLiteral("QTextEdit, QPlainTextEdit { color: %1; }").arg(fg);
    if (name == QLatin1String("black")) {
        rules << QStringLiteral("QLineEdit, QComboBox { background-color: #e5e5e5; }");
        rules << QStringLiteral("QTextEdit, QPlainTextEdit { color: #ffffff; }");
    }
    if (name == QLatin1String("kroc"))
        rules << QStringLiteral("QLineEdit, QComboBox { background-color: #ffe6ba; }");
    if (name == QLatin1String("itft1") || name == QLatin1String("smog"))
        rules << QStringLiteral("QAbstractItemView { selection-color: #ffffff; selection-background-color: #3c9bf7; }");
    // The heading under the pointer, and headings drawn raised.
    if ((name == QLatin1String("awwinxpblue") || name == QLatin1String("awbreeze")) && theme.selectforeground.isValid())
        rules << QStringLiteral("QHeaderView::section:hover { background-color: %1; }").arg(css(theme.selectforeground));
    if ((name == QLatin1String("awarc") || name == QLatin1String("awbreezedark")) && theme.selectbackground.isValid())
        rules << QStringLiteral("QHeaderView::section:hover { background-color: %1; }").arg(css(theme.selectbackground));
    // The azure pair and awblack get a border here as well as blue; without a known background it
    // is drawn in grey.
    if (QStringList{"awblack", "azure", "azure-dark", "blue"}.contains(name))
        rules << QStringLiteral("QHeaderView::section { border: 2px ridge %1; }").arg(bg.isEmpty() ? QStringLiteral("grey") : bg);
    // The menu row's buttons show a solid border while the pointer is on them.
    if (name == QLatin1String("elegance"))
        rules << QStringLiteral("QMenuBar::item:selected { border: 1px solid %1; }").arg(fg.isEmpty() ? QStringLiteral("black") : fg);
    return rules.join(QLatin1Char('\n'));
}

void main(QApplication &app)
{
    GlobalVariable &gv = global_variable();
    gv.internal_themes = QStyleFactory::keys();
    gv.other_themes = available_other_theme_names();
    ConfigRecord &config = gv.user_configure_data;
    const QString theme = config.text(QStringLiteral("theme"));

    // Built-in styles come first and match in any letter case, so where Qt offers a style with the
    // key Breeze, both breeze and Breeze select it and not the additional themes. The record takes
    // Qt's spelling; the configuration keeps the user's.
    for (const QString &key : gv.internal_themes) {
        if (!theme.isEmpty() && key.compare(theme, Qt::CaseInsensitive) == 0) {
            app.setStyle(QStyleFactory::create(key));
            in_use() = {key, false, QString()};
            return;
        }
    }
    // Here the letter case counts: AZURE is no additional theme and goes on to the fallback below.
    if (other_theme_names().contains(theme)) {
        QByteArray sheet;
        const QString path = other_theme_path(theme);
        if (!path.isEmpty() && read_whole_file(path, sheet)) {
            const QString own = QString::fromUtf8(strip_utf8_bom(sheet));
            // The sheet has to be in force before probe_theme_colours() measures under it.
            // setStyleSheet() replaces the whole sheet, so the second call passes the theme's own
            // text again, ahead of the extra rules.
            app.setStyleSheet(own);
            const QString extra = adjustment_sheet(theme, probe_theme_colours());
            if (!extra.isEmpty())
                app.setStyleSheet(own + QLatin1Char('\n') + extra);
            in_use() = {theme, true, QString()};
        } else {
            // A missing theme file leaves the default look and keeps the name;
            // the user is told which files were looked for.
            in_use() = {style_key(app), false,
                        translation(QStringLiteral("没有找到主题的文件，使用默认外观：")) + theme + QStringLiteral("\n")
                            + translation(QStringLiteral("找过这些文件：")) + QStringLiteral("\n")
                            + QDir::toNativeSeparators(other_theme_candidates(theme).join(QLatin1Char('\n')))};
        }
        // Leaving here even when the file is missing skips the clearing below, so the theme can
        // return once its file does.
        return;
    }
    // The neutral built-in look, the same on every system.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Fusion is already set at this point, so style_key() records it. An empty setting is an
    // ordinary start and reports nothing; an unknown name is reported and then cleared.
    in_use() = {style_key(app), false,
                theme.isEmpty() ? QString()
                                : translation(QStringLiteral("没有这个名字的主题，使用默认外观：")) + theme};
    config.set(QStringLiteral("theme"), ConfigValue::text(QString()));
}

QString start_problem()
{
    return in_use().problem;
}

void report_start_problem(QWidget *window)
{
    if (!in_use().problem.isEmpty())
        message_box::warning(window, translation(QStringLiteral("主题")), in_use().problem);
}

void report_start_problem_once_shown(QWidget *window)
{
    if (in_use().problem.isEmpty())
        return;
    // The window owns the timer and is the connection's context, so nothing fires after the window
    // is destroyed. The elapsed timer is captured by copy and keeps its start time after this
    // function has returned.
    auto *poll = new QTimer(window);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, waited] {
        const QWindow *handle = window->windowHandle();
        // A tick is passed over while the native window exists but is not exposed, for at most
        // 2000 ms. Without a native window there is nothing to wait for, and the report goes out
        // on this tick.
        if (handle && !handle->isExposed() && !waited.hasExpired(2000))
            return;
        // Stopped before the report, since a message box that runs its own event loop would let
        // further ticks open more boxes. deleteLater() is used because the timer is still emitting
        // the signal that runs this code.
        poll->stop();
        poll->deleteLater();
        report_start_problem(window);
    });
    poll->start(20);
}

QString theme_in_use()
{
    // Before main() has recorded a name this gives the live style's key, or an empty string when
    // there is no application object.
    return in_use().name.isEmpty() && qApp ? style_key(*qApp) : in_use().name;
}

bool additional_theme_in_use()
{
    return in_use().additional;
}

ItemColours item_colours()
{
    QTreeView tree;
    tree.ensurePolished();
    const QPalette p = tree.palette();
    ItemColours colours{p.color(QPalette::Active, QPalette::Text), p.color(QPalette::Active, QPalette::Base),
                        p.color(QPalette::Active, QPalette::HighlightedText),
                        p.color(QPalette::Active, QPalette::Highlight)};
    // For these themes the background becomes the Window colour of a plain widget in place of the
    // tree's Base colour; the text and selection colours stay those of the tree.
    if (in_use().additional && canvases_take_theme_background(in_use().name)) {
        QWidget plain;
        plain.ensurePolished();
        colours.background = plain.palette().color(QPalette::Active, QPalette::Window);
    }
    return colours;
}

} // namespace vexa::ui_themes
