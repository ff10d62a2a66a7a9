/*
 * Builds what a user sees when command files are missing: a warning box for one absent file and a
 * note for a window without entries. Both show the sample text from example and carry a button
 * that opens the manual's page on starting entries.
 */
#include "shell/command_file_hint.h"

#include "core/translation_ui.h"
#include "shell/ui_about_windows.h"
#include "widgets/notice_box.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa::command_file_hint {

namespace {

QString guide_button_text()
{
    return translation(QStringLiteral("打开使用说明"));
}

} // namespace

// Only the sentences pass through translation. The command lines between them are file syntax and
// stay the same in every language.
QString example(bool software)
{
    // As the starting guide writes them, so the user meets the same text there.
    if (software)
        return translation(QStringLiteral("例如 .vexa/emu_sl/nes/1.txt（双击 NES 的软件时运行）："))
               + QStringLiteral("\n\n%mame%\ncommand nes\n%software%\n\n")
               + translation(QStringLiteral("command 后面是运行这个软件列表的 MAME 机器名。"));
    return translation(QStringLiteral("例如 .vexa/emu/1.txt（数字键 1：MAME 窗口模式、无声音）："))
           + QStringLiteral("\n\n%mame%\n%machine%\ncommand -window\ncommand -nomaximize\ncommand -sound\ncommand none");
}

QMessageBox *tell_missing_file(const QString &path)
{
    // The path is made absolute, so the user sees the full place: with /home/a as the current
    // folder, emu/1.txt is shown as /home/a/emu/1.txt.
    const QString text = translation(QStringLiteral("没有这个命令文件，所以没有启动：")) + QLatin1Char('\n')
                         + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QStringLiteral("\n\n")
                         + translation(QStringLiteral("命令文件每行一项，写出要运行的命令。")) + QLatin1Char('\n')
                         + example(true);
    QMessageBox *box = make_notice_box(QMessageBox::Warning, translation(QStringLiteral("没有命令文件")), text,
                                       QStringLiteral("notice_box"));
    QPushButton *guide = box->addButton(guide_button_text(), QMessageBox::ActionRole);
    QObject::connect(guide, &QPushButton::clicked, [] { open_guide(); });
    // With Ok as the default, pressing Enter does not open the guide.
    box->setDefaultButton(QMessageBox::Ok);
    present_notice_box(box);
    return box;
}

// The label and the button are children of the note and are deleted with it. The note belongs to
// `parent`; with a null parent the caller must delete it.
QWidget *make_empty_note(bool software, const QString &folder, QWidget *parent)
{
    auto *note = new QWidget(parent);
    note->setObjectName(QStringLiteral("command_files_missing"));
    auto *layout = new QVBoxLayout(note);
    layout->addWidget(secondary_window::text_line(
        translation(QStringLiteral("这里还没有命令文件。把命令文件放进：")) + QLatin1Char('\n')
            + QDir::toNativeSeparators(folder) + QStringLiteral("\n\n") + example(software),
        note));
    auto *guide = new QPushButton(guide_button_text(), note);
    QObject::connect(guide, &QPushButton::clicked, [] { open_guide(); });
    layout->addWidget(guide, 0, Qt::AlignLeft);
    return note;
}

void open_guide()
{
    // The guide's page on starting entries shows what a command file holds.
    about_windows::open_manual_page(about_windows::shipped_manual_path(QStringLiteral("starting-entries.html")));
}

} // namespace vexa::command_file_hint
