/*
 * Makes a checkable menu entry tied to a configuration number, so that each toggle by the user
 * updates the live record at once.
 */
#include "shell/ui_menu_checks.h"

#include "core/global_variable.h"

#include <QAction>
#include <QMenu>

namespace vexa {

QAction *add_number_check(QMenu *menu, const QString &label, const char *key_name,
                          std::function<void(bool)> on_change)
{
    ConfigRecord &config = global_variable().user_configure_data;
    const QString key = QString::fromLatin1(key_name);
    mend_switches(config);
    const qint64 value = config.number(key);
    QAction *action = menu->addAction(label);
    action->setCheckable(true);
    action->setChecked(value == 1);
    // Connected only after setChecked, so showing the stored state neither writes the record nor
    // runs on_change.
    QObject::connect(action, &QAction::toggled, menu, [key, on_change = std::move(on_change)](bool on) {
        global_variable().user_configure_data.set(key, ConfigValue::integer(on ? 1 : 0));
        if (on_change)
            on_change(on);
    });
    return action;
}

} // namespace vexa
