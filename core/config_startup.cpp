/*
 * Loads the settings of the running list kind into the shared state and turns the outcome of the
 * read into what the user is told. The record, defaults and order are filled whatever the outcome;
 * the switch then decides on a notice and on forbidding writes. gamelist_type must be set before
 * the call, since it picks the file and is handed to the reader.
 */
#include "core/config_startup.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"

#include <QDir>

namespace vexa {

void read_configuration(GlobalVariable &gv)
{
    const QString path = filepath::config_file(gv.gamelist_type);
    ConfigureFile file = read_configure_file(path, gv.gamelist_type);
    // Three members are moved out; `found` and `kept_as`, needed below, stay in place.
    gv.user_configure_data = std::move(file.live);
    gv.user_configure_data_default = std::move(file.defaults);
    gv.user_configure_data_order = std::move(file.order);

    const QString shown_path = QDir::toNativeSeparators(QDir(path).absolutePath());
    switch (file.found) {
    case ConfigureFile::Found::Read:
    case ConfigureFile::Found::Made:
        return;
    case ConfigureFile::Found::KeptAside:
        gv.start_notices << translation(QStringLiteral("配置文件无法读取，已使用默认设置：")) + shown_path
                                + QLatin1Char('\n') + translation(QStringLiteral("原文件已另存为："))
                                + QDir::toNativeSeparators(QDir(file.kept_as).absolutePath());
        return;
    case ConfigureFile::Found::NotKept:
        misc_funcs().forbid_configure_writes();
        gv.start_notices << translation(QStringLiteral("配置文件无法读取，也无法另存：")) + shown_path
                                + QLatin1Char('\n')
                                + translation(QStringLiteral("本次运行使用默认设置，不会写入配置文件。"));
        return;
    }
}

} // namespace vexa
