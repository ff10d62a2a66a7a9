/*
 * Posts named events on a bus and checks which handlers run, in what order and for which sender.
 * Handlers are bound as shared, exclusive or main-window ones, each with an owner object whose
 * lifetime limits the binding. Most checks collect words in a trace list, so both a wrong order
 * and an extra call show up.
 */
#include "widgets/event_bus.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;

TEST(EventBus, SharedHandlersRunInOrderAndNestedPostsDeliverInside)
{
    EventBus bus;
    QObject toolbar, extra, status;
    QStringList trace;
    bus.bind_shared(events::CurrentGame, &toolbar, [&](QObject *) {
        trace << "toolbar";
        bus.post(events::ShortTimeInfo, &toolbar);  // nested: delivered before the next shared handler
    });
    bus.bind_shared(events::CurrentGame, &extra, [&](QObject *) { trace << "extra"; });
    bus.bind_shared(events::CurrentGame, &status, [&](QObject *) { trace << "status"; });
    bus.bind_exclusive(events::ShortTimeInfo, &status, [&](QObject *sender) {
        EXPECT_EQ(sender, &toolbar);
        trace << "short";
    });
    bus.post(events::CurrentGame, &toolbar);
    EXPECT_EQ(trace, QStringList({"toolbar", "short", "extra", "status"}));
}

TEST(EventBus, ExclusiveRegistrationReplacesAndDeadOwnersAreSkipped)
{
    EventBus bus;
    auto first = std::make_unique<QObject>();
    QObject second;
    QStringList trace;
    bus.bind_exclusive(events::IndexBeChosen, first.get(), [&](QObject *) { trace << "first"; });
    // The first owner is still alive here, so its silence comes from being replaced.
    bus.bind_exclusive(events::IndexBeChosen, &second, [&](QObject *) { trace << "second"; });
    bus.post(events::IndexBeChosen, nullptr);
    EXPECT_EQ(trace, QStringList({"second"}));

    // A shared receiver that is gone no longer hears anything.
    bus.bind_shared(events::CurrentGame, first.get(), [&](QObject *) { trace << "gone"; });
    // The bus does not keep owners alive; the binding ends with the object.
    first.reset();
    bus.post(events::CurrentGame, nullptr);
    EXPECT_EQ(trace, QStringList({"second"}));
    EXPECT_FALSE(bus.has_receiver(events::CurrentGame));

    // One name is never bound in two ways.
    EXPECT_FALSE(bus.bind_shared(events::IndexBeChosen, &second, [](QObject *) {}));
}

TEST(EventBus, ReplacingDuringDeliveryTakesEffectNextTime)
{
    EventBus bus;
    QObject a, b;
    QStringList trace;
    // The handler replaces itself while it is running. The first post must finish with a alone,
    // and only the second reaches b.
    bus.bind_exclusive(events::FindItemById, &a, [&](QObject *) {
        trace << "a";
        bus.bind_exclusive(events::FindItemById, &b, [&](QObject *) { trace << "b"; });
    });
    bus.post(events::FindItemById, nullptr);
    bus.post(events::FindItemById, nullptr);
    EXPECT_EQ(trace, QStringList({"a", "b"}));
}

TEST(EventBus, MainWindowHandlersHearOnlyTheirOwnWidgets)
{
    EventBus bus;
    QObject window;
    auto *table = new QObject(&window);
    // The cell is a grandchild of the window, so its post shows that the whole parent chain
    // counts, not just direct children.
    auto *cell = new QObject(table);
    QObject stranger;
    int started = 0;
    bus.bind_main_window(events::StartGame, &window, [&](QObject *sender) {
        EXPECT_NE(sender, &stranger);
        ++started;
    });
    bus.post(events::StartGame, cell);
    bus.post(events::StartGame, &window);
    bus.post(events::StartGame, &stranger);
    // The cell and the window itself are heard; the stranger, which has no parent, is not.
    EXPECT_EQ(started, 2);
}
