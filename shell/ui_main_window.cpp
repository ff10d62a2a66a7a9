#include "shell/ui_main_window.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"

#include <QLabel>
#include <QMainWindow>

namespace vexa::ui_main_window {

void main(QMainWindow *root)
{
    GlobalVariable &gv = global_variable();
    const AllData &data = *gv.all_data;
    root->setWindowTitle(root->windowTitle() + data.mame_version);

    // A summary of what was loaded, until the full list view takes this place.
    auto *summary = new QLabel(root);
    summary->setAlignment(Qt::AlignCenter);
    summary->setText(translation(QStringLiteral("所有列表")) + QStringLiteral(": %1\n").arg(data.machine_dict.size())
                     + translation(QStringLiteral("拥有列表")) + QStringLiteral(": %1\n").arg(gv.available_set.size())
                     + QStringLiteral("%1: %2").arg(translation(QStringLiteral("分类")))
                           .arg(data.internal_index.size()));
    root->setCentralWidget(summary);
    root->resize(800, 600);
    root->showNormal();
}

} // namespace vexa::ui_main_window
