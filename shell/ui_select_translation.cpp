#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/relative_path.h"
#include "shell/ui_select_translation_window.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>

namespace vexa {

void Misc_functions::ui_select_translation()
{
    secondary_window::Owned<Select_Translation_Window> window(secondary_window::owner());
    secondary_window::show_and_wait(window.get());
    // Gone with the main window: the program is ending, nothing to store.
    if (!window)
        return;
    const std::optional<QString> chosen = window->chosen_language();
    if (!chosen)
        return;
    // A shipped language file is stored by its place in the shipped data, so
    // the setting holds wherever the program and its data are.
    QString stored;
    if (!chosen->isEmpty()) {
        stored = filepath::setting_for_shipped_file(*chosen);
        if (stored.isEmpty())
            stored = relative_to_folder_or_absolute(*chosen, QDir::currentPath());
    }
    global_variable().user_configure_data.set(QStringLiteral("ui_language"), ConfigValue::text(stored));
    save_user_configure();
}

} // namespace vexa
