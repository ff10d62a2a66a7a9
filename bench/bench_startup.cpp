#include "bench/bench_startup.h"

#include "bench/bench_util.h"
#include "core/config_keys.h"
#include "core/global_variable.h"
#include "core/startup_load.h"
#include "data/data_cache.h"
#include "gamelist/game_list_table_interface.h"
#include "shell/ui_main_window.h"
#include "shell/ui_root_window.h"

#include <QApplication>
#include <QWidget>

#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace vexa;

namespace {

// Milliseconds since this process started, from the kernel's record of the
// start time, so the time before main() counts too.
double ms_since_process_start()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22 (start time in clock ticks since boot) follows the command name in parentheses.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    const double start_ms = std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - start_ms;
}

} // namespace

int bench_startup_main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);

    GlobalVariable &gv = global_variable();
    gv.gamelist_type = ListKind::Mame;
    const ConfigDefaults defaults = get_configure_file_default_value(gv.gamelist_type);
    gv.user_configure_data = ConfigRecord(defaults.values);
    gv.user_configure_data_order = defaults.order;
    auto data = read_data_cache(path);
    if (!data)
        return 1;
    install_data_set(gv, std::make_unique<AllData>(std::move(*data)));
    load_availability_and_hide_lists(gv);

    auto *root = new RootWindow;
    root->resize(1400, 900);
    ui_main_window::main(root);
    QCoreApplication::processEvents();
    if (!gv.the_showing_table)
        return 1;
    // Painting the shown table once more forces the first list onto the screen.
    const QPixmap table = gv.the_showing_table->widget()->grab();
    const double startup_ms = ms_since_process_start();
    bench::print_value("entries", gv.the_showing_table->new_var_data_for_CurrentGameListNumber());
    bench::print_value("startup_ms", startup_ms);
    bench::print_value("peak_rss_mb", bench::peak_rss_mb());
    if (argc >= 4)
        root->grab().save(QString::fromLocal8Bit(argv[3]));
    return table.isNull() ? 1 : 0;
}
