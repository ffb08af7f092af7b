/*
 * Keeps the results derived from a run and limits the memory their computed values take.
 * ResultStore hands out shared handles to slots that refer to a row, own their values or follow a
 * recipe, and returns the same handle for a repeated row, sized row or constant. SeriesValueLru
 * orders computed slots by last use and takes back the values of the longest unread ones that
 * nothing holds. Slots refer to the run's rows by address, so clearDerivedResults has to run
 * before those rows go; the first use of the store installs it as the release hook.
 */
#include "results/result_store.h"

#include "engine/recorded_results.h"
#include "engine/run_memory_estimate.h"
#include "results/series_registry.h"

#include <algorithm>
#include <bit>

void SeriesValueLru::computed(const SeriesSlot& slot) {
    // A slot already listed is not added again, so its bytes are counted once.
    if (places_.count(&slot) == 0) {
        order_.push_back(&slot);
        places_.emplace(&slot, std::prev(order_.end()));
        (slot.held() ? held_ : unheld_) += slot.heldBytes();
    }
    giveBackBeyondBudget();
}

void SeriesValueLru::read(const SeriesSlot& slot) {
    const auto found = places_.find(&slot);
    if (found != places_.end() && found->second != std::prev(order_.end())) {
        // Splicing moves the list node without invalidating its iterator, so the one stored in
        // places_ stays right.
        order_.splice(order_.end(), order_, found->second);
    }
}

void SeriesValueLru::holdChanged(const SeriesSlot& slot, bool held) {
    if (places_.count(&slot) == 0) {
        return;
    }
    const std::size_t bytes = slot.heldBytes();
    std::size_t& from = held ? unheld_ : held_;
    // The sizes are unsigned; the min stops a total at 0 instead of letting it wrap to a huge
    // value. Ending a hold can lift the unheld total over the budget, hence the check that
    // follows.
    from -= std::min(from, bytes);
    (held ? held_ : unheld_) += bytes;
    giveBackBeyondBudget();
}

void SeriesValueLru::leaveComputation() {
    // Computations can nest when one series reads another, and only leaving the outermost one may
    // give values back.
    if (--depth_ == 0) {
        giveBackBeyondBudget();
    }
}

void SeriesValueLru::setBudget(std::size_t bytes) {
    budget_ = bytes;
    giveBackBeyondBudget();
}

// Must run while the slot still has its values, since heldBytes tells how much to subtract from
// the total.
void SeriesValueLru::forget(std::list<const SeriesSlot*>::iterator at) {
    std::size_t& bytes = (*at)->held() ? held_ : unheld_;
    bytes -= std::min(bytes, (*at)->heldBytes());
    // The map entry goes first because its key is read through the list node erased next.
    places_.erase(*at);
    order_.erase(at);
}

void SeriesValueLru::giveBackBeyondBudget() {
    // Inside a computation its inputs may be read through bare spans: nothing goes back then.
    if (depth_ > 0) {
        return;
    }
    // Only unheld bytes count against the budget. With a budget of 100 and unheld slots of 60, 30
    // and 40, oldest first, giving back the 60 leaves 70 and the loop stops.
    for (auto at = order_.begin(); unheld_ > budget_ && at != order_.end();) {
        const SeriesSlot* slot = *at;
        if (!slot->givesBack()) {
            ++at; // held by a view or report
            continue;
        }
        // Taken before forget erases the node, which would make `at` unusable for stepping on.
        const auto next = std::next(at);
        forget(at);
        slot->giveBack();
        at = next;
    }
}

void SeriesValueLru::clear() {
    order_.clear();
    places_.clear();
    unheld_ = 0;
    held_ = 0;
}

ResultStore::ResultStore() : cache_(kComputedValueBudget) {}

SeriesValues ResultStore::adopt(std::shared_ptr<SeriesSlot> slot) {
    // The store keeps a share of each slot it hands out, so that clear can reach and release it.
    slots_.push_back(slot);
    return SeriesValues(std::move(slot));
}

SeriesValues ResultStore::row(const std::vector<double>& values) {
    // Looked up by the address of the vector, not its contents, so the vector must stay in place
    // until the store is cleared.
    const auto found = rows_.find(&values);
    if (found != rows_.end()) {
        return found->second;
    }
    SeriesValues series = adopt(SeriesSlot::referring(values));
    rows_.emplace(&values, series);
    return series;
}

SeriesValues ResultStore::rowOfSize(const std::vector<double>& values, std::size_t size) {
    if (values.size() == size) {
        return row(values);
    }
    const auto key = std::make_pair(&values, size);
    const auto found = sizedRows_.find(key);
    if (found != sizedRows_.end()) {
        return found->second;
    }
    const std::vector<double>* source = &values;
    SeriesValues series = compute(size, [source](std::span<double> out) {
        // Copies no more than both sides have: five values asked for at size 3 give the first
        // three.
        std::copy_n(source->begin(), std::min(source->size(), out.size()), out.begin());
    });
    sizedRows_.emplace(key, series);
    return series;
}

SeriesValues ResultStore::keep(std::vector<double> values) {
    return adopt(SeriesSlot::holding(std::move(values)));
}

SeriesValues ResultStore::compute(std::size_t size, SeriesRecipe recipe) {
    return adopt(SeriesSlot::computing(size, std::move(recipe), &cache_));
}

SeriesValues ResultStore::constant(double value, std::size_t size) {
    // Keyed by bits because a NaN would break the ordering of a map keyed by doubles; 0.0 and -0.0
    // get separate entries.
    const auto key = std::make_pair(std::bit_cast<std::uint64_t>(value), size);
    const auto found = constants_.find(key);
    if (found != constants_.end()) {
        return found->second;
    }
    SeriesValues series =
        compute(size, [value](std::span<double> out) { std::fill(out.begin(), out.end(), value); });
    constants_.emplace(key, series);
    return series;
}

SeriesValues ResultStore::leading(double first, const SeriesValues& rest) {
    return adopt(SeriesSlot::leading(first, rest.slot(), &cache_));
}

SeriesValues ResultStore::runningSum(const SeriesValues& values) {
    // The captured handle keeps the source slot alive for the recipe. Values 2, 3, -1 become 2, 5,
    // 4.
    return compute(values.size(), [values](std::span<double> out) {
        values.copyTo(out);
        double sum = 0.0;
        for (double& value : out) {
            sum += value;
            value = sum;
        }
    });
}

void ResultStore::clear() {
    // Release before forgetting: handles held elsewhere must find their slot empty, and rows
    // that slots refer to belong to results dropped just after.
    cache_.clear();
    for (const std::shared_ptr<SeriesSlot>& slot : slots_) {
        // The cache is already empty here, so a hold change reported during release finds its slot
        // unlisted and is ignored.
        slot->release();
    }
    slots_.clear();
    rows_.clear();
    sizedRows_.clear();
    constants_.clear();
    results_.clear();
}

std::size_t ResultStore::heldBytes() const {
    std::size_t bytes = 0;
    for (const std::shared_ptr<SeriesSlot>& slot : slots_) {
        bytes += slot->heldBytes();
    }
    return bytes;
}

ResultStore& resultStore() {
    static ResultStore store;
    // As the initialiser of a static, the installation runs once, on the first call.
    static const bool releaseInstalled = (installDerivedResultsRelease(clearDerivedResults), true);
    (void)releaseInstalled;
    return store;
}

void clearDerivedResults() {
    // Store and catalogues are cleared together, since records left behind would hold handles to
    // emptied slots.
    resultStore().clear();
    emptySeriesCatalogues();
}

void clearSeriesCatalogues() {
    clearDerivedResults();
}
