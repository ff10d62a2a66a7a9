/*
 * Builds the tabs of viewers and passes each change of the current entry to those on screen. Both
 * a tab change and the shared CurrentGame event end in follow_current_entry, which either
 * refreshes at once or keeps the id in pending_id_ and starts the timer; the timer then hands that
 * id to new_func_refresh. Two collectors registered here write the tab index and the divider
 * position into a configuration record.
 */
#include "extra/ui_extra.h"

#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "extra/ui_extra_image_area.h"
#include "extra/ui_extra_image_container_2.h"
#include "extra/ui_extra_text_area.h"
#include "extra/ui_extra_text_container_2.h"
#include "widgets/event_bus.h"
#include "widgets/ui_paned_window.h"

#include <QTabBar>

#include <algorithm>

namespace vexa {

Extra::Extra(QWidget *parent) : QTabWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);

    panes_ = new Paned_Window(Qt::Vertical, this);
    image_1_ = new Image_container(panes_);
    image_2_ = new Image_container_2(panes_);
    panes_->addWidget(image_1_);
    panes_->addWidget(image_2_);
    panes_->setStretchFactor(0, 1);
    panes_->setStretchFactor(1, 1);
    text_1_ = new Text_container(this);
    text_2_ = new Text_container_2(this);

    addTab(panes_, translation(QStringLiteral("图片")));
    addTab(text_1_, translation(QStringLiteral("文档")));
    addTab(text_2_, translation(QStringLiteral("文档2")));

    // Single shot, so one start gives one refresh and not a reload at every interval.
    delay_.setSingleShot(true);
    connect(&delay_, &QTimer::timeout, this, [this] { new_func_refresh(pending_id_); });
    // Connected after the tabs are added, since adding the first tab to an empty QTabWidget
    // already emits currentChanged.
    connect(this, &QTabWidget::currentChanged, this, [this] { follow_current_entry(); });
    event_bus().bind_shared(QString::fromLatin1(events::CurrentGame), this, [this](QObject *) {
        follow_current_entry();
    });

    misc_funcs().collectors().add(CollectStep::ExtraTab, this, [this](ConfigRecord &record) {
        record.set(QStringLiteral("extra_tab_index"), ConfigValue::integer(currentIndex()));
    });
    // Without a sash position the record is left as it is; a negative position is stored as 0.
    misc_funcs().collectors().add(CollectStep::Dividers, panes_, [this](ConfigRecord &record) {
        if (const std::optional<int> at = panes_->sash_position(0))
            record.set(QStringLiteral("pos3"), ConfigValue::integer(qMax(0, *at)));
    });
}

void Extra::follow_current_entry()
{
    const GlobalVariable &gv = global_variable();
    const QString id = gv.current_item.value_or(QString());
    const ConfigRecord &config = gv.user_configure_data;
    if (config.number(QStringLiteral("extra_delay_time_use_flag")) == 0) {
        // A refresh still waiting from before the flag became 0 would otherwise fire later with an
        // older id.
        delay_.stop();
        new_func_refresh(id);
        return;
    }
    // A new move within the delay replaces the pending refresh.
    pending_id_ = id;
    // Starting a running timer restarts it, so the wait counts from the latest change. The setting
    // is held to 0..60000 ms before the cast to int: -5 gives 0 and 90000 gives 60000.
    delay_.start(static_cast<int>(std::clamp<qint64>(config.number(QStringLiteral("extra_delay_time")), 0, 60000)));
}

void Extra::new_func_refresh(const QString &id)
{
    // Widgets on a tab that is not chosen are not visible, so these tests find the open tab. The
    // two picture viewers share a tab and can both be on view, hence the nested test.
    if (image_1_->new_ui_image_area()->isVisible()) {
        image_1_->new_func_show(id);
        if (image_2_->new_ui_image_area()->isVisible())
            image_2_->new_func_show(id);
    } else if (image_2_->new_ui_image_area()->isVisible()) {
        image_2_->new_func_show(id);
    } else if (text_1_->new_ui_text()->isVisible()) {
        text_1_->new_func_show(id);
    } else if (text_2_->new_ui_text()->isVisible()) {
        text_2_->new_func_show(id);
    }
}

} // namespace vexa
