#pragma once

#include "data/string_pool.h"
#include "listmodel/text_rank_table.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace vexa {

struct AllData;
struct GlobalVariable;

// Ranks the texts of every column of the data set on a worker thread, so
// the first sort a user clicks finds its column ranked and costs what a
// later sort costs. The ranks go to the table that the main window's three
// tables share.
//
// The worker ranks a copy of the rows, so nothing the GUI thread does
// meanwhile (a translation reload changes the rows) can pull the texts from
// under it. The GUI thread makes the copy a slice per turn of the event
// loop, so no turn is held up for long, then polls for the worker's end and
// installs the result in one step, only when the live rows are still the
// ones copied; otherwise the next request starts again. A sort clicked
// before the end ranks its column itself, as without the warm-up.
class Text_Rank_Warm_Up
{
public:
    static Text_Rank_Warm_Up &instance();

    // The ranks the main window's tables share.
    std::shared_ptr<Text_Ranks> shared_ranks() const { return ranks_; }

    // Asked by a table each time it has painted a list: when the shared
    // ranks do not cover the current rows (the first start, a translation
    // reload, collation switched on), a warm-up starts on the next turn of
    // the event loop, after the paint has reached the screen.
    void request(const GlobalVariable &state);
    // Starts now (unless one runs or the ranks are current).
    void start(const GlobalVariable &state);
    bool running() const { return snapshot_ || worker_.joinable(); }
    // Completes a running warm-up here and now and installs its result.
    void finish(const GlobalVariable &state);

    ~Text_Rank_Warm_Up();

private:
    Text_Rank_Warm_Up();

    // What the ranks were made for: the rows' text pool and the collation.
    struct Identity
    {
        std::uint64_t pool_serial = 0;
        std::uint32_t pool_size = 0;
        std::optional<QString> locale;   // no value: no collated columns wanted
        bool operator==(const Identity &) const = default;
    };
    // The rows as copied so far.
    struct Snapshot
    {
        Identity identity;
        int columns = 0;
        std::vector<StrRef> ids;
        std::vector<StrRef> cells;
        std::vector<int> collated;   // columns ranked by collation too
        StringPool texts;
    };

    static std::optional<Identity> identity_of(const GlobalVariable &state);
    // Copies the next slice of texts; false when the live rows changed and
    // the copy was dropped.
    bool copy_slice(const GlobalVariable &state);
    void copy_step(const GlobalVariable &state);
    void start_worker();
    void poll(const GlobalVariable &state);
    void install(const GlobalVariable &state);

    std::shared_ptr<Text_Ranks> ranks_;
    std::optional<Identity> last_started_;
    bool scheduled_ = false;

    std::unique_ptr<Snapshot> snapshot_;
    std::thread worker_;
    std::atomic<bool> done_{false};
    Identity running_for_;
    Text_Ranks result_;
};

} // namespace vexa
