/*
 * Shows the configured paths in a tabbed dialog and writes them back on confirmation. Building the
 * tabs fills one line edit for each key from the live configuration and registers it, together
 * with its buttons, for lookup by key. The buttons then change only the text of those fields; the
 * configuration stays as it was until the confirm button copies every field into it and saves, so
 * closing the window otherwise drops the edits. Clearing the game list data takes a separate route
 * that can end the program without storing the fields.
 */
#include "shell/ui_path_window.h"

#include "core/global_static.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/text_compare.h"
#include "core/translation_ui.h"
#include "data/clear_game_list_data.h"
#include "widgets/ui__scrollable_frame_in_cavans.h"
#include "widgets/ui_message_box.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace vexa {

namespace {

// Returns a reference, so what new_func_ok sets through it lands in the live configuration and not
// in a copy.
ConfigRecord &config()
{
    return global_variable().user_configure_data;
}

// This is the working directory of the process, which need not be the folder holding the
// executable. Both choosers start here, whatever path the field contains.
QString program_folder()
{
    return QDir::currentPath();
}

// One key has several buttons, so the label is part of the id. The line break keeps the two parts
// apart. Labels are used as shown, which means a lookup has to pass the translated text.
QString button_id(const QString &key, const QString &label)
{
    return key + QLatin1Char('\n') + label;
}

// The chooser starts on the first filter: where programs carry no
// extension, a start on ".exe" would hide MAME itself.
QString program_filters()
{
    const QString exe = QStringLiteral(".exe (*.exe)");
    const QString all = translation(QStringLiteral("所有")) + QStringLiteral(" (*)");
#ifdef Q_OS_WIN
    // Qt splits the filter string at ";;" and preselects the first part.
    return exe + QStringLiteral(";;") + all;
#else
    return all + QStringLiteral(";;") + exe;
#endif
}

// A MAME list gets every document type; any other kind keeps just those starting with "history.",
// so "history.xml" stays and "command.dat" would be dropped.
QStringList document_kinds(ListKind kind)
{
    QStringList kinds;
    for (const QString &document : document_types())
        if (kind == ListKind::Mame || document.startsWith(QLatin1String("history.")))
            kinds.append(document);
    // The caller derives both keys and labels from this sorted list, which keeps each label beside
    // its own field.
    std::sort(kinds.begin(), kinds.end(), code_point_less);
    return kinds;
}

} // namespace

Path_Window::Path_Window(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(translation(QStringLiteral("路径设置")));
    // Choosers and message boxes are held as callable members, and the methods using them test for
    // an empty one first. A cancelled Qt chooser returns an empty string, which those methods take
    // as "no change".
    new_var_choose_folder = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, QString(), start);
    };
    new_var_choose_file = [this](const QString &start, const QString &filters) {
        return QFileDialog::getOpenFileName(this, QString(), start, filters);
    };
    // Anything other than Yes, including closing the box, counts as a refusal.
    new_var_ask = [this](const QString &question) {
        return QMessageBox::question(this, translation(QStringLiteral("清空游戏列表数据")), question)
               == QMessageBox::Yes;
    };
    new_var_inform = [this](const QString &message) {
        message_box::information(this, translation(QStringLiteral("清空游戏列表数据")), message);
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new Scrollable_Frame_Container(this);
    auto *inner_layout = new QVBoxLayout(frame_->new_func_get_scrollable_frame());
    inner_layout->setContentsMargins(4, 4, 4, 4);
    tabs_ = new QTabWidget(frame_->new_func_get_scrollable_frame());
    inner_layout->addWidget(tabs_);
    layout->addWidget(frame_, 1);

    // Read once at construction; the document tab keeps this choice for as long as the window
    // exists.
    const ListKind kind = global_variable().gamelist_type;
    tabs_->addTab(make_mame_tab(), translation(QStringLiteral("模拟器路径")));
    tabs_->addTab(make_rows_tab({QStringLiteral("folders_path")}, {translation(QStringLiteral("目录路径"))}, true, false),
                  translation(QStringLiteral("目录路径")));
    // Both key lists are filled in the order of image_types(), which also supplies the labels, so
    // equal indexes belong together. A type named "snap" would give "snap_path" and
    // "snap.zip_path".
    QStringList image_keys, zip_keys;
    for (const QString &type : image_types()) {
        image_keys.append(type + QStringLiteral("_path"));
        zip_keys.append(type + QStringLiteral(".zip_path"));
    }
    // Picture kinds and documents are shown by their names, untranslated.
    tabs_->addTab(make_rows_tab(image_keys, image_types(), true, false), translation(QStringLiteral("图片路径")));
    tabs_->addTab(make_rows_tab(zip_keys, image_types(), false, true), translation(QStringLiteral("图片压缩包路径")));
    QStringList document_keys;
    const QStringList documents = document_kinds(kind);
    for (const QString &document : documents)
        document_keys.append(document + QStringLiteral("_path"));
    tabs_->addTab(make_rows_tab(document_keys, documents, false, false), translation(QStringLiteral("文档路径")));

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 4, 0, 0);
    bottom->addStretch(1);
    auto *ok = new QPushButton(translation(QStringLiteral("确认")), this);
    // Push buttons in a QDialog are auto-default, so Enter in a path field would press one of
    // them. It is switched off for each button made here.
    ok->setAutoDefault(false);
    bottom->addWidget(ok);
    bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &Path_Window::new_func_ok);

    frame_->new_func_last();
    secondary_window::set_up(this);
    // The window's own grip sits after the button.
    setSizeGripEnabled(false);
    // Comes last because the width is measured from the finished tabs.
    size_window();
}

// Registers the field in entries_ for lookup and in keys_ for the write-back. A key may be used
// for one field only: a second one would replace the first in entries_, and edits in the first
// would be lost.
QLineEdit *Path_Window::make_entry(QWidget *page, const QString &key)
{
    auto *entry = new QLineEdit(config().text(key), page);
    // The minimum width is fifty zeros in the field's font: at 7 pixels a digit, 350 pixels.
    entry->setMinimumWidth(entry->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 50);
    entries_.insert(key, entry);
    keys_.append(key);
    return entry;
}

QPushButton *Path_Window::make_button(QWidget *page, const QString &key, const QString &label)
{
    auto *button = new QPushButton(label, page);
    button->setAutoDefault(false);
    buttons_.insert(button_id(key, label), button);
    return button;
}

// Gives null when no button was made for this key and label.
QPushButton *Path_Window::new_ui_button(const QString &key, const QString &label) const
{
    return buttons_.value(button_id(key, label));
}

// Both rows start locked, and pressing the change button unlocks the rest of its row for as long
// as the window lives. Locked fields are registered like the others, so confirming writes their
// unchanged text back too.
QWidget *Path_Window::make_mame_tab()
{
    auto *page = new QWidget(tabs_);
    auto *grid = new QGridLayout(page);
    const QString default_text = translation(QStringLiteral("默认值"));
    const QString change_text = translation(QStringLiteral("修改"));
    const QString choose_text = translation(QStringLiteral("选择"));

    const QString mame = QStringLiteral("mame_path");
    grid->addWidget(new QLabel(translation(QStringLiteral("mame 模拟器 路径")), page), 0, 0);
    QLineEdit *mame_entry = make_entry(page, mame);
    mame_entry->setEnabled(false);
    grid->addWidget(mame_entry, 0, 1);
    QPushButton *mame_default = make_button(page, mame, default_text);
    QPushButton *mame_change = make_button(page, mame, change_text);
    QPushButton *mame_choose = make_button(page, mame, choose_text);
    mame_default->setEnabled(false);
    mame_choose->setEnabled(false);
    grid->addWidget(mame_default, 0, 2);
    grid->addWidget(mame_change, 0, 3);
    grid->addWidget(mame_choose, 0, 4);
    // Captures by value because the local pointers are gone once this method returns, while the
    // widgets they point to live on with the page.
    connect(mame_change, &QPushButton::clicked, this, [=] {
        mame_entry->setEnabled(true);
        mame_default->setEnabled(true);
        mame_choose->setEnabled(true);
    });
    connect(mame_default, &QPushButton::clicked, this, [this, mame] { set_default(mame); });
    connect(mame_choose, &QPushButton::clicked, this, [this, mame] { choose_file(mame, program_filters()); });

    const QString folder = QStringLiteral("mame_working_directory");
    grid->addWidget(new QLabel(translation(QStringLiteral("mame 工作目录")), page), 1, 0);
    QLineEdit *folder_entry = make_entry(page, folder);
    folder_entry->setEnabled(false);
    grid->addWidget(folder_entry, 1, 1);
    QPushButton *folder_default = make_button(page, folder, default_text);
    QPushButton *folder_change = make_button(page, folder, change_text);
    folder_default->setEnabled(false);
    grid->addWidget(folder_default, 1, 2);
    grid->addWidget(folder_change, 1, 3);
    // This row has no chooser, so a new working directory is typed in or reset to the default.
    connect(folder_change, &QPushButton::clicked, this, [=] {
        folder_entry->setEnabled(true);
        folder_default->setEnabled(true);
    });
    connect(folder_default, &QPushButton::clicked, this, [this, folder] { set_default(folder); });

    grid->addWidget(secondary_window::empty_line(page), 2, 0);
    clear_data_ = new QPushButton(translation(QStringLiteral("清空游戏列表数据")), page);
    clear_data_->setAutoDefault(false);
    grid->addWidget(clear_data_, 3, 0, Qt::AlignLeft);
    connect(clear_data_, &QPushButton::clicked, this, &Path_Window::new_func_clear_data);
    grid->setColumnStretch(1, 1);
    // The empty row below the last widget takes the spare height and keeps the rows together at
    // the top.
    grid->setRowStretch(4, 1);
    return page;
}

// Builds one row per key, with the label of the same index, so labels must be at least as long as
// keys. The folders flag selects a folder chooser and adds the " + " button; zip matters only for
// the file filter.
QWidget *Path_Window::make_rows_tab(const QStringList &keys, const QStringList &labels, bool folders, bool zip)
{
    auto *page = new QWidget(tabs_);
    auto *grid = new QGridLayout(page);
    for (int row = 0; row < keys.size(); ++row) {
        const QString &key = keys.at(row);
        grid->addWidget(new QLabel(labels.at(row), page), row, 0);
        grid->addWidget(make_entry(page, key), row, 1);
        // Folder rows get a filter string as well, but their buttons do not use it.
        QString filters;
        if (zip)
            filters = translation(QStringLiteral("zip压缩包")) + QStringLiteral(" (*.zip)");
        else if (key == QLatin1String("history.xml_path"))
            filters = translation(QStringLiteral("历史文档.xml")) + QStringLiteral(" (*.xml)");
        else
            filters = translation(QStringLiteral("文档.dat")) + QStringLiteral(" (*.dat)");
        add_row_buttons(page, row, key, folders, folders, filters);
    }
    // Rows count from 0, so three keys fill rows 0 to 2 and row 3 takes the stretch.
    grid->setRowStretch(keys.size(), 1);
    return page;
}

void Path_Window::add_row_buttons(QWidget *page, int row, const QString &key, bool folders, bool plus,
                                  const QString &filters)
{
    // The cast is unchecked: the page must already have its QGridLayout when this is called.
    auto *grid = static_cast<QGridLayout *>(page->layout());
    // Columns 0 and 1 hold the label and the field. The default button takes the next free column:
    // 3 without the " + " button, 4 with it.
    int column = 2;
    QPushButton *pick = make_button(page, key, QStringLiteral("..."));
    grid->addWidget(pick, row, column++);
    if (folders)
        connect(pick, &QPushButton::clicked, this, [this, key] { choose_folder(key, false); });
    else
        connect(pick, &QPushButton::clicked, this, [this, key, filters] { choose_file(key, filters); });
    if (plus) {
        QPushButton *add = make_button(page, key, QStringLiteral(" + "));
        grid->addWidget(add, row, column++);
        connect(add, &QPushButton::clicked, this, [this, key] { choose_folder(key, true); });
    }
    QPushButton *reset = make_button(page, key, translation(QStringLiteral("默认值")));
    grid->addWidget(reset, row, column);
    connect(reset, &QPushButton::clicked, this, [this, key] { set_default(key); });
}

// Changes the field alone; the default reaches the live configuration only through the confirm
// button.
void Path_Window::set_default(const QString &key)
{
    if (QLineEdit *entry = entries_.value(key))
        entry->setText(global_variable().user_configure_data_default.text(key));
}

void Path_Window::choose_folder(const QString &key, bool append)
{
    QLineEdit *entry = entries_.value(key);
    if (!entry || !new_var_choose_folder)
        return;
    const QString chosen = new_var_choose_folder(program_folder());
    // Done before the result is tested, so the window comes back after a cancelled chooser too.
    secondary_window::bring_back(this);
    if (chosen.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(QDir(chosen).absolutePath());
    // Several folders share one field, separated by semicolons: appending "D:\b" to "C:\a" gives
    // "C:\a;D:\b". Without append the old text is replaced.
    entry->setText(append ? entry->text() + QLatin1Char(';') + path : path);
}

// A file field holds a single path, so the choice replaces the text. A cancelled chooser leaves it
// untouched.
void Path_Window::choose_file(const QString &key, const QString &filters)
{
    QLineEdit *entry = entries_.value(key);
    if (!entry || !new_var_choose_file)
        return;
    const QString chosen = new_var_choose_file(program_folder(), filters);
    secondary_window::bring_back(this);
    if (chosen.isEmpty())
        return;
    entry->setText(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
}

void Path_Window::size_window()
{
    // Let the tabs take their size, then fit the window to them, so that
    // every row's buttons show in any language; as far as the screen allows.
    tabs_->adjustSize();
    // The frame contains the tabs, so it can only be measured properly after they have their size.
    frame_->new_func_get_scrollable_frame()->adjustSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() : 800;
    const int width = std::min(room, frame_->new_func_return_width());
    // Content 900 wide on a 1920 screen gives 900, content of 2500 is cut to 1920, and content of
    // 350 is raised to 400. The lower limit is applied last, so it also wins over a narrower
    // screen. The height does not depend on the content.
    resize(width < 400 ? 400 : width, 300);
}

// Takes each field's text as it stands, without checking that the path exists.
void Path_Window::new_func_ok()
{
    ConfigRecord &record = config();
    for (const QString &key : std::as_const(keys_)) {
        // The write-back adds no new keys to the record. An unknown one is reported and passed
        // over, and the remaining paths are still stored.
        if (!record.contains(key)) {
            std::fprintf(stderr, "path window: unknown configuration key skipped: %s\n", qPrintable(key));
            continue;
        }
        record.set(key, ConfigValue::text(entries_.value(key)->text()));
    }
    // Saved once, after the loop, so the file receives all the new paths together.
    misc_funcs().save_user_configure();
    close();
}

// Asks, clears, reports, and then closes the window and ends the program only if the data cache
// was deleted. Otherwise the window stays open with its edits intact.
void Path_Window::new_func_clear_data()
{
    const QString question = translation(QStringLiteral("清除模拟器数据")) + QLatin1Char('\n')
                             + translation(QStringLiteral("清除数据后，程序将关闭")) + QLatin1Char('\n')
                             + translation(QStringLiteral("下次打开，需要重新初始化")) + QLatin1Char('\n');
    // Without a callable to ask with, the answer is no, so nothing is deleted unconfirmed.
    const bool yes = new_var_ask && new_var_ask(question);
    secondary_window::bring_back(this);
    if (!yes)
        return;
    const ClearedData cleared = clear_game_list_data(global_variable().gamelist_type);
    // Shown before the check below, so the user learns the outcome in both cases and before the
    // program ends.
    if (new_var_inform)
        new_var_inform(cleared_data_message(cleared));
    if (!cleared.data_cache_deleted)
        return;
    // The next start builds the list again; the configuration is not saved.
    close();
    misc_funcs().exit_after_data_change();
}

void new_func_menu_call_back_set_file_path()
{
    // One window at a time: a second would hold its own copy of the paths,
    // and the last "确认" would silently undo the other's edits.
    static QPointer<Path_Window> open_window;
    // A QPointer turns null when its window is destroyed, so after the delete below the next call
    // builds a new window with freshly read paths.
    if (open_window) {
        if (open_window->isMinimized())
            open_window->showNormal();
        secondary_window::bring_back(open_window);
        return;
    }
    QPointer<Path_Window> window = new Path_Window(secondary_window::owner());
    // Set before the wait, because a second call can arrive while the window is still open and has
    // to find it here.
    open_window = window;
    secondary_window::show_and_wait(window);
    // The owner is the window's parent and may destroy it during the wait. The QPointer is then
    // null, and deleting null does nothing.
    delete window.data();
}

} // namespace vexa
