#include "shell/ui_main.h"

#include "core/config_startup.h"
#include "core/folder_layout.h"
#include "core/global_static.h"
#include "core/global_static_filepath.h"
#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "core/large_pages.h"
#include "core/misc_functions.h"
#include "core/program_folder.h"
#include "core/startup_probe.h"
#include "core/translation_ui.h"
#include "data/data_cache.h"
#include "data/startup_load.h"
#include "extra/ui_extra_image_area.h"
#include "gamelist/add_game_list.h"
#include "gamelist/ui_game_list_table_1_level.h"
#include "gamelist/ui_game_list_table_1_level_1.h"
#include "shell/ui_appearance.h"
#include "shell/ui_first_run_window.h"
#include "shell/ui_fonts.h"
#include "shell/ui_frames.h"
#include "shell/ui_high_dpi.h"
#include "shell/rom_audit_link.h"
#include "shell/ui_main_window.h"
#include "shell/ui_root_window.h"
#include "shell/ui_themes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QTabBar>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>

namespace vexa {

bool gamelist_data_file_exist(ListKind kind)
{
    return QFileInfo(filepath::cache_data(kind)).isFile();
}

namespace {

void make_working_folder()
{
    const QString folder = filepath::working_folder();
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        QFile::remove(folder);
    QDir().mkpath(folder);
}

// Chooses where this start keeps its files (beside the program when it may
// write there, else in the user's data folder), makes the working folder and
// moves to the folder every relative path starts from.
void settle_in_folders(const QString &program)
{
    const FolderLayout layout = folder_layout(program, user_data_folder(), may_write_beside(program));
    filepath::use_folders(layout.source_folder, layout.working_folder);
    QDir::setCurrent(layout.program_folder);
    make_working_folder();
    QDir::setCurrent(layout.base_folder);
}

void load_interface_language(const GlobalVariable &gv)
{
    const QString path = gv.user_configure_data.text(QStringLiteral("ui_language"));
    if (path.isEmpty())
        return;
    const QString file = filepath::shipped_file(path);
    if (QFileInfo(file).isFile())
        translation_holder().get_translation_dict_from_file(file);
}

void switch_collation(GlobalVariable &gv)
{
    if (!gv.user_configure_data.flag(QStringLiteral("use_locale_sort")))
        return;
    const QByteArray name = gv.user_configure_data.text(QStringLiteral("locale_name")).toLocal8Bit();
    gv.flag_setlocale_LC_COLLATE = std::setlocale(LC_COLLATE, name.constData()) != nullptr;
}

// The factor fonts are drawn at, in pixels per point: the configured one,
// else the one the Windows DPI method asked for; 0 for the screen's own.
double configured_scaling(const GlobalVariable &gv, std::optional<double> dpi_factor)
{
    double factor = gv.user_configure_data.real(QStringLiteral("tk_scaling_number"));
    if (factor == 0 && dpi_factor)
        factor = *dpi_factor;
    return factor > 0 && std::isfinite(factor) && factor <= 20 ? factor : 0;
}

void report_missing_cache(ListKind kind)
{
    std::printf(" file is missing:\t%s\n", qPrintable(filepath::cache_data(kind)));
    std::printf("exit\n");
    std::fflush(stdout);
}

// The letters the first paint of the window is made of: the printable ASCII
// letters first (most of what the list's rows show), then the names of the
// categories, columns and extra kinds, and the texts the made window shows
// (menu titles, buttons, labels, tabs, choosers).
QString first_paint_letters(ListKind kind, const QWidget *window)
{
    QSet<char32_t> seen;
    QString letters;
    const auto add = [&seen, &letters](const QString &text) {
        for (const char32_t c : QStringView(text).toUcs4()) {
            if (seen.contains(c))
                continue;
            seen.insert(c);
            letters += QString::fromUcs4(&c, 1);
        }
    };
    for (char16_t c = u'!'; c <= u'~'; ++c)
        add(QString(QChar(c)));
    for (const KeyWordTable *table : {&index_translation(kind), &columns_translation(kind),
                                      &extra_image_types_translation(), &extra_text_types_translation()})
        for (const QString &text : *table)
            add(text);
    if (!window)
        return letters;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (const auto *bar = qobject_cast<const QMenuBar *>(widget))
            for (const QAction *action : bar->actions())
                add(action->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            add(button->text());
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            add(label->text());
        else if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        else if (const auto *chooser = qobject_cast<const QComboBox *>(widget))
            add(chooser->currentText());
    }
    return letters;
}

// Draws `letters` out of sight in the fonts of the list, its header and
// the rest of the window: the toolkit loads and renders each glyph the
// first time it is drawn, once for each quarter of a pixel a text can
// start at. Only while `busy` says the cache is still being read, so that
// the work fills the wait and never lengthens it by more than one piece.
void warm_glyphs_while(const QString &letters, const std::function<bool()> &busy)
{
    QList<QFont> fonts{ui_fonts::font(ui_fonts::Role::Gamelist)};
    for (const QFont &font : {ui_fonts::font(ui_fonts::Role::GamelistHeader), QApplication::font()})
        if (!fonts.contains(font))
            fonts << font;
    QImage canvas(512, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    constexpr qsizetype piece = 16;
    for (qsizetype at = 0; at < letters.size() && busy(); at += piece) {
        const QString text = letters.mid(at, piece);
        for (const QFont &font : fonts) {
            painter.setFont(font);
            for (const qreal x : {0.0, 0.25, 0.5, 0.75})
                painter.drawText(QPointF(x, 24), text);
        }
    }
}

std::unique_ptr<AllData> load_data_cache(ListKind kind)
{
    if (!gamelist_data_file_exist(kind))
        return nullptr;
    // Passed on the reading thread: they show the read beside the GUI thread's steps.
    startup_probe::mark("cache_read_start");
    auto data = read_data_cache(filepath::cache_data(kind));
    startup_probe::mark("cache_read_end");
    return data ? std::make_unique<AllData>(std::move(*data)) : nullptr;
}

// The appearance the windows are made with, then the main window's widgets.
ui_main_window::Frame build_main_window(RootWindow *root)
{
    root->setWindowState(Qt::WindowNoState);
    ui_appearance::apply_before_windows();
    misc_funcs().apply_appearance = [] { ui_appearance::apply_after_assembly(); };
    misc_funcs().collectors().add(CollectStep::Fonts, nullptr, [](ConfigRecord &record) { ui_fonts::for_save_font(record); });
    return ui_main_window::build(root, create_game_list);
}

} // namespace

int run_program(const QString &kind_name, int argc, char **argv, const QString &folder)
{
    GlobalVariable &gv = global_variable();
    gv.gamelist_type = kind_name == QLatin1String("softwarelist") ? ListKind::SoftwareList : ListKind::Mame;
    const ListKind kind = gv.gamelist_type;

    settle_in_folders(folder.isEmpty() ? program_folder(argc > 0 ? argv[0] : nullptr)
                                       : QFileInfo(folder).absoluteFilePath());
    read_configuration(gv);
    load_interface_language(gv);
    switch_collation(gv);
    startup_probe::mark("configuration");

    const std::optional<double> dpi_factor =
        ui_high_dpi::main(gv.user_configure_data.number(QStringLiteral("high_dpi")));

    // The data cache is read on a worker while the toolkit starts: neither
    // needs the other, and each is a good part of the start-up. Started
    // after the environment is set for the toolkit, so nothing changes it
    // while the worker runs.
    // The reader builds the data set out of fresh memory, most of it in
    // small blocks: on a heap readied for it at once.
    large_pages::keep_large_blocks_on_heaps();
    const std::size_t expected_bytes = data_set_bytes_estimate(filepath::cache_data(kind));
    std::future<std::unique_ptr<AllData>> early_data = std::async(std::launch::async, [kind, expected_bytes] {
        large_pages::prepare_thread_heap(expected_bytes);
        return load_data_cache(kind);
    });

    // So is most of what the toolkit and the windows allocate on this thread.
    large_pages::prepare_first_heap(std::size_t(24) << 20);
    QApplication app(argc, argv);
    // The desktop entry the windows belong to, for the desktop's icon and
    // grouping (the installed entries carry these names).
    QGuiApplication::setDesktopFileName(kind == ListKind::Mame ? QStringLiteral("vexa") : QStringLiteral("vexa_sl"));
    // Qt switches LC_ALL to the environment's locale while it starts; keep
    // the collation the configuration asked for.
    switch_collation(gv);
    // The scaling reaches nothing but this process's fonts: it is no
    // setting of the environment, which MAME and the browser would inherit.
    ui_fonts::apply_scaling(configured_scaling(gv, dpi_factor));
    startup_probe::mark("application");

    auto *root = new RootWindow;
    gv.root_window = root;
    ui_themes::main(app);
    startup_probe::mark("theme");
    root->setWindowState(Qt::WindowMinimized);
    root->hide();
    root->setWindowTitle(version_string() + QStringLiteral(" - ") + title_string(kind) + QStringLiteral(" - "));
    const QIcon icon(filepath::image(kind == ListKind::Mame ? QStringLiteral("for-icon.png")
                                                            : QStringLiteral("for-icon-2.png")));
    if (!icon.isNull())
        root->setWindowIcon(icon);
    startup_probe::mark("title_icon");

    // The font set-up (the font list, the first faces, the fallback for
    // Chinese) is the toolkit's dearest first-time cost; done now, it
    // overlaps the reading of the cache instead of following it.
    // untranslated: sample letters that are measured, never shown
    QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromUtf16(u"\u4e2d\u6587 Abc"));
    startup_probe::mark("font_setup");
    // So are the pictures every start draws: the list's status marks and
    // the extra panel's stand-in picture.
    GameList_1::status_originals();
    Image_area::no_image_picture();
    startup_probe::mark("pictures");
    // The widgets of the main window need nothing of the data set: made
    // now, they too overlap the reading. Not when there is no cache: the
    // first-run window then comes first and looks as it did before (with a
    // cache that cannot be read, the made widgets wait hidden behind it).
    std::optional<ui_main_window::Frame> frame;
    if (gamelist_data_file_exist(kind))
        frame = build_main_window(root);
    const auto reading = [&early_data] {
        return early_data.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    };
    // The letters are gathered only when there is a wait to fill.
    if (reading())
        warm_glyphs_while(first_paint_letters(kind, frame ? frame->frame : nullptr), reading);
    startup_probe::mark("glyphs");

    // A cache that cannot be read counts as missing: the first run builds a new one.
    std::unique_ptr<AllData> data = early_data.get();
    const bool began_empty = !data;
    if (began_empty) {
        // The first-run window builds the cache from MAME; only its own
        // events are served until it is gone.
        open_first_run_window_and_wait(kind);
        data = load_data_cache(kind);
    }
    if (!data) {
        delete root;
        report_missing_cache(kind);
        return 1;
    }
    if (began_empty)
        misc_funcs().save_user_configure_just_after_initial();
    startup_probe::mark("cache_load");

    install_data_set(gv, std::move(data));
    load_availability_and_hide_lists(gv);
    startup_probe::mark("data_installed");

    if (!frame)
        frame = build_main_window(root);
    ui_main_window::fill(root, *frame, give_game_list_data);
    // Told once the window manager has put the window on the screen.
    ui_themes::report_start_problem_once_shown(root);
    AltKeyFilter alt_filter;
    app.installEventFilter(&alt_filter);
    startup_probe::mark("assembled");
    // The last audit's verdicts come after the window, from a thread of
    // their own: start-up does not wait for them.
    rom_audit_link::read_kept_results_later(root);
    app.exec();
    return 0;
}

} // namespace vexa
