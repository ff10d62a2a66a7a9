#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QObject;

namespace vexa {

// The named events through which the panes talk without holding references
// to one another. An event carries no data: the receiver reads the payload
// from the shared state or from the sender.
namespace events {
inline constexpr auto CurrentGame = "<<CurrentGame>>";
inline constexpr auto CurrentGameListNumber = "<<CurrentGameListNumber>>";
inline constexpr auto IndexBeChosen = "<<IndexBeChosen>>";
inline constexpr auto RequestForIndexInfo = "<<RequestForIndexInfo>>";
inline constexpr auto RequestForAvailableGameList = "<<RequestForAvailableGameList>>";
inline constexpr auto GamelistChangeGroupMode = "<<GamelistChangeGroupMode>>";
inline constexpr auto GameListChangeColumnsToShow = "<<GameListChangeColumnsToShow>>";
inline constexpr auto GameListSearch = "<<GameListSearch>>";
inline constexpr auto GameListSearchRegular = "<<GameListSearchRegular>>";
inline constexpr auto GameListSearchClear = "<<GameListSearchClear>>";
inline constexpr auto FindItemById = "<<FindItemById>>";
inline constexpr auto GameList_Quick_Jump = "<<GameList_Quick_Jump>>";
inline constexpr auto GameList_Quick_Jump_Reverse = "<<GameList_Quick_Jump_Reverse>>";
inline constexpr auto StartGame = "<<StartGame>>";
inline constexpr auto MameShowInfo = "<<MameShowInfo>>";
inline constexpr auto ShortTimeInfo = "<<ShortTimeInfo>>";
// A ROM audit gave new results (or those of the last session were read).
inline constexpr auto AuditResultsChanged = "<<AuditResultsChanged>>";
} // namespace events

// Synchronous, re-entrant dispatcher: post() runs every handler of the
// event before it returns, and a handler may post further events, which are
// delivered inside the first post. A handler registered or replaced during a
// delivery takes effect from the next post.
class EventBus
{
public:
    using Handler = std::function<void(QObject *sender)>;

    // Handlers of the main window: they run only when the sender is the
    // main window itself or one of its descendants.
    bool bind_main_window(const QString &event, QObject *main_window, Handler handler);
    // Several handlers per event, run in registration order. The handler is
    // dropped when `owner` is destroyed.
    bool bind_shared(const QString &event, QObject *owner, Handler handler);
    // One handler per event: a new registration replaces the previous one.
    bool bind_exclusive(const QString &event, QObject *owner, Handler handler);

    void post(const QString &event, QObject *sender);

    bool has_receiver(const QString &event) const;
    void clear() { bindings_.clear(); }

private:
    enum class Kind { MainWindow, Shared, Exclusive };
    struct Binding
    {
        QPointer<QObject> owner;
        Handler handler;
    };
    struct Slot
    {
        Kind kind;
        QList<Binding> bindings;
    };
    // False when the event is already bound in another kind.
    bool bind(const QString &event, Kind kind, QObject *owner, Handler handler);

    QHash<QString, Slot> bindings_;
};

EventBus &event_bus();

} // namespace vexa
