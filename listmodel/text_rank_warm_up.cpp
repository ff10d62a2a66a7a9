/*
 * Copies the rows of the data set in slices on the GUI thread, ranks the copy on a worker thread
 * and hands the ranks to the shared tables. A request leads through start, repeated copy steps,
 * the worker and a timed poll to the install; finish walks the rest of that path without going
 * back to the event loop. The snapshot belongs to the GUI thread until the worker takes it, and
 * result_ is read only after the worker has been joined. The identity is compared again at each
 * slice and before the install, so ranks of replaced rows are dropped.
 */
#include "listmodel/text_rank_warm_up.h"

#include "core/global_variable.h"
#include "data/all_data.h"

#include <QCoreApplication>
#include <QTimer>

namespace vexa {

namespace {

const QString translation_key = QStringLiteral("translation");
const QString alt_title_key = QStringLiteral("alt_title");

// How often the GUI thread looks whether the worker has ended.
constexpr int poll_ms = 50;

// An index below 0, or of 5 and more when the rows have 5 columns, is left out. The list may end
// up empty, which identity_of takes as no collation wanted.
std::vector<int> collated_columns(const AllData &data)
{
    std::vector<int> columns;
    for (const QString &name : {translation_key, alt_title_key})
        if (const int column = data.column_index(name); column >= 0 && column < data.machine_dict.columns_count())
            columns.push_back(column);
    return columns;
}

} // namespace

Text_Rank_Warm_Up &Text_Rank_Warm_Up::instance()
{
    static Text_Rank_Warm_Up warm_up;
    return warm_up;
}

Text_Rank_Warm_Up::Text_Rank_Warm_Up() : ranks_(std::make_shared<Text_Ranks>()) {}

Text_Rank_Warm_Up::~Text_Rank_Warm_Up()
{
    // The worker only computes over its own copy; its end is near.
    if (worker_.joinable())
        worker_.join();
}

// No value means there is nothing to rank. The locale is part of the identity, so switching
// collation on lets a request through although the pool is still the same.
std::optional<Text_Rank_Warm_Up::Identity> Text_Rank_Warm_Up::identity_of(const GlobalVariable &state)
{
    const AllData *data = state.all_data.get();
    if (!data || data->machine_dict.empty())
        return std::nullopt;
    Identity identity;
    identity.pool_serial = data->machine_dict.pool().serial();
    identity.pool_size = data->machine_dict.pool().size();
    if (state.flag_setlocale_LC_COLLATE && !collated_columns(*data).empty())
        identity.locale = state.user_configure_data.text(QStringLiteral("locale_name"));
    return identity;
}

void Text_Rank_Warm_Up::request(const GlobalVariable &state)
{
    // scheduled_ covers the gap between this call and the queued start, in which running() is
    // still false; without it, each paint in that gap would queue another start.
    if (scheduled_ || running() || !QCoreApplication::instance())
        return;
    const std::optional<Identity> identity = identity_of(state);
    if (!identity || identity == last_started_)
        return;
    scheduled_ = true;
    // The state is captured by reference here and in the later timers, so it must outlive the
    // queued calls.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, &state] {
        scheduled_ = false;
        start(state);
    });
}

void Text_Rank_Warm_Up::start(const GlobalVariable &state)
{
    if (running())
        return;
    // Taken afresh, because the rows may have changed since the request was queued and start can
    // also be called directly.
    const std::optional<Identity> identity = identity_of(state);
    if (!identity || identity == last_started_)
        return;
    last_started_ = identity;
    const AllData &data = *state.all_data;
    const MachineDict &rows = data.machine_dict;
    snapshot_ = std::make_unique<Snapshot>();
    Snapshot &copy = *snapshot_;
    copy.identity = *identity;
    copy.columns = rows.columns_count();
    copy.ids.reserve(static_cast<std::size_t>(rows.size()));
    copy.cells.reserve(static_cast<std::size_t>(rows.size()) * static_cast<std::size_t>(copy.columns));
    // Cells lie row by row: with 4 columns, row 2, column 1 is at 2 * 4 + 1 = 9. The references
    // stay valid for the copy because copy_slice appends the texts in the order of the live pool.
    for (int r = 0; r < rows.size(); ++r) {
        copy.ids.push_back(rows.id_ref(r));
        for (int c = 0; c < copy.columns; ++c)
            copy.cells.push_back(rows.value_ref(r, c));
    }
    if (identity->locale)
        copy.collated = collated_columns(data);
    copy.texts.reserve(rows.pool().size());
    copy_step(state);
}

bool Text_Rank_Warm_Up::copy_slice(const GlobalVariable &state)
{
    // Each text costs a reference count; the first touch of tens of
    // thousands of them is slow enough to be felt in one go.
    constexpr StrRef slice = 8192;
    const std::optional<Identity> now = identity_of(state);
    // The locale is left out here, since it does not affect the texts; install compares it.
    // Clearing last_started_ lets the next request begin again.
    if (!now || now->pool_serial != snapshot_->identity.pool_serial || now->pool_size != snapshot_->identity.pool_size) {
        snapshot_.reset();
        last_started_.reset();
        return false;
    }
    const StringPool &live = state.all_data->machine_dict.pool();
    StringPool &texts = snapshot_->texts;
    // The copy's own size is the position to go on from: a pool of 20000 texts is copied up to
    // 8192, then 16384, then 20000.
    const StrRef end = std::min<StrRef>(live.size(), texts.size() + slice);
    for (StrRef i = texts.size(); i < end; ++i)
        texts.append_unique(live.at(i));
    return true;
}

void Text_Rank_Warm_Up::copy_step(const GlobalVariable &state)
{
    // A step still queued when finish has handed the snapshot to the worker finds none and ends
    // here.
    if (!snapshot_ || !copy_slice(state))
        return;
    if (snapshot_->texts.size() < snapshot_->identity.pool_size) {
        if (QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), [this, &state] { copy_step(state); });
        return;
    }
    start_worker();
    if (QCoreApplication::instance())
        QTimer::singleShot(poll_ms, QCoreApplication::instance(), [this, &state] { poll(state); });
}

void Text_Rank_Warm_Up::start_worker()
{
    // Releasing the snapshot ends the copying phase: from here on running() goes by worker_, and
    // the loop in finish stops.
    std::shared_ptr<Snapshot> copy(snapshot_.release());
    running_for_ = copy->identity;
    done_ = false;
    result_ = Text_Ranks();
    worker_ = std::thread([this, copy] {
        MachineDict rows;
        rows.reset(copy->columns);
        rows.pool_for_building() = std::move(copy->texts);
        rows.set_sorted_rows(std::move(copy->ids), std::move(copy->cells));
        std::vector<int> all_columns(static_cast<std::size_t>(copy->columns));
        for (std::size_t i = 0; i < all_columns.size(); ++i)
            all_columns[i] = static_cast<int>(i);
        Text_Ranks ranked;
        ranked.plain.rank_columns(rows, all_columns);
        if (copy->identity.locale) {
            // The order is set before ranking, because a change of order forgets the ranks.
            ranked.collation.set_collation(*copy->identity.locale);
            ranked.collation.rank_columns(rows, copy->collated);
        }
        result_ = std::move(ranked);
        // Set last, so a poll that sees it finds the result complete.
        done_ = true;
    });
}

void Text_Rank_Warm_Up::poll(const GlobalVariable &state)
{
    // finish may have joined the worker before this poll came due; then the polling just ends.
    if (!worker_.joinable())
        return;
    if (!done_) {
        QTimer::singleShot(poll_ms, QCoreApplication::instance(), [this, &state] { poll(state); });
        return;
    }
    finish(state);
}

void Text_Rank_Warm_Up::finish(const GlobalVariable &state)
{
    // Copies what is left in one go. The loop ends when start_worker takes the snapshot or when
    // changed rows drop it; in the second case there is no worker to join.
    while (snapshot_ && copy_slice(state)) {
        if (snapshot_->texts.size() >= snapshot_->identity.pool_size)
            start_worker();
    }
    if (!worker_.joinable())
        return;
    worker_.join();
    install(state);
}

void Text_Rank_Warm_Up::install(const GlobalVariable &state)
{
    Text_Ranks result = std::move(result_);
    result_ = Text_Ranks();
    const std::optional<Identity> now = identity_of(state);
    // Rows rebuilt meanwhile: these ranks belong to texts no longer shown.
    if (!now || now->pool_serial != running_for_.pool_serial || now->pool_size != running_for_.pool_size)
        return;
    const StringPool &live = state.all_data->machine_dict.pool();
    ranks_->plain.adopt(std::move(result.plain), live);
    // Code-point ranks hold under any locale and are kept even if it changed meanwhile; collated
    // ranks are taken only for the locale they were made with.
    if (running_for_.locale && now->locale == running_for_.locale)
        ranks_->collation.adopt(std::move(result.collation), live);
}

} // namespace vexa
