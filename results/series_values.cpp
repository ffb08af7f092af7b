/*
 * Turns one shared slot into the numbers a series shows, whether they sit in the slot, in a row
 * elsewhere, behind a recipe, or behind another slot with one value put in front. Handles forward
 * reads to the slot. Reading a computed slot as a span goes through materialise, which fills
 * held_, sets ready_ and tells the cache; giveBack undoes that, and the next read computes again.
 * Holds are counted in the slot, and givesBack is false while the count is above zero.
 */
#include "results/series_values.h"

#include <algorithm>
#include <utility>

SeriesValues::SeriesValues(std::vector<double> values)
    : slot_(SeriesSlot::holding(std::move(values))) {}

SeriesValues::SeriesValues(std::initializer_list<double> values)
    : slot_(SeriesSlot::holding(std::vector<double>(values))) {}

SeriesValues::SeriesValues(std::shared_ptr<const SeriesSlot> slot) : slot_(std::move(slot)) {}

std::size_t SeriesValues::size() const {
    return slot_ ? slot_->size() : 0;
}

// Precondition: the handle has a slot and i is below size(). Reading one element of a computed
// series computes the whole series first.
double SeriesValues::operator[](std::size_t i) const {
    return slot_->at(i);
}

std::span<const double> SeriesValues::span() const {
    return slot_ ? slot_->span() : std::span<const double>();
}

std::vector<double> SeriesValues::toVector() const {
    const std::span<const double> values = span();
    return std::vector<double>(values.begin(), values.end());
}

void SeriesValues::copyTo(std::span<double> out) const {
    if (slot_) {
        slot_->copyTo(out);
    }
}

bool SeriesValues::sharesStorageWith(const SeriesValues& other) const {
    if (!slot_ || !other.slot_) {
        return false;
    }
    // Two slots can refer to the same row, so addresses are compared as well, which may compute
    // both series. Empty series in different slots do not count as shared.
    return slot_ == other.slot_ || (!empty() && data() == other.data());
}

bool operator==(const SeriesValues& a, const SeriesValues& b) {
    const std::span<const double> x = a.span();
    const std::span<const double> y = b.span();
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

bool operator==(const SeriesValues& a, const std::vector<double>& b) {
    const std::span<const double> x = a.span();
    return std::equal(x.begin(), x.end(), b.begin(), b.end());
}

SeriesHold SeriesValues::hold() const {
    return SeriesHold(slot_);
}

SeriesHold::SeriesHold(std::shared_ptr<const SeriesSlot> slot) : slot_(std::move(slot)) {
    if (slot_) {
        // Counted before the span is read, so values computed by span() are already held when the
        // cache hears of them.
        slot_->hold();
        values_ = slot_->span();
    }
}

SeriesHold::SeriesHold(const SeriesHold& other) : slot_(other.slot_), values_(other.values_) {
    if (slot_) {
        slot_->hold();
    }
}

// Takes over the count already made for other: its slot_ becomes null, so its destructor does not
// call unhold.
SeriesHold::SeriesHold(SeriesHold&& other) noexcept
    : slot_(std::move(other.slot_)), values_(other.values_) {
    other.values_ = {};
}

// After the swap the argument carries the old slot, which its destructor unholds. The new hold is
// counted before the old one ends, also on self-assignment.
SeriesHold& SeriesHold::operator=(SeriesHold other) noexcept {
    std::swap(slot_, other.slot_);
    std::swap(values_, other.values_);
    return *this;
}

SeriesHold::~SeriesHold() {
    if (slot_) {
        slot_->unhold();
    }
}

std::shared_ptr<SeriesSlot> SeriesSlot::holding(std::vector<double> values) {
    auto slot = std::make_shared<SeriesSlot>();
    slot->kind_ = Kind::Held;
    slot->size_ = values.size();
    slot->held_ = std::move(values);
    return slot;
}

std::shared_ptr<SeriesSlot> SeriesSlot::referring(const std::vector<double>& row) {
    auto slot = std::make_shared<SeriesSlot>();
    slot->kind_ = Kind::Row;
    // Keeps the address alone, so the row must stay in place until release().
    slot->row_ = &row;
    return slot;
}

std::shared_ptr<SeriesSlot> SeriesSlot::computing(std::size_t size, SeriesRecipe recipe,
                                                  SeriesValueCache* cache) {
    auto slot = std::make_shared<SeriesSlot>();
    slot->kind_ = Kind::Computing;
    slot->size_ = size;
    slot->recipe_ = std::move(recipe);
    slot->cache_ = cache;
    return slot;
}

std::shared_ptr<SeriesSlot>
SeriesSlot::leading(double first, std::shared_ptr<const SeriesSlot> rest, SeriesValueCache* cache) {
    auto slot = std::make_shared<SeriesSlot>();
    slot->kind_ = Kind::Leading;
    slot->first_ = first;
    slot->rest_ = std::move(rest);
    slot->cache_ = cache;
    return slot;
}

std::size_t SeriesSlot::size() const {
    switch (kind_) {
    case Kind::Row:
        return row_->size();
    case Kind::Leading:
        return 1 + rest_->size();
    case Kind::Empty:
        return 0;
    default:
        return size_;
    }
}

bool SeriesSlot::computed() const {
    return kind_ == Kind::Held || kind_ == Kind::Row || ready_;
}

bool SeriesSlot::givesBack() const {
    return ready_ && holds_ == 0 && (kind_ == Kind::Computing || kind_ == Kind::Leading);
}

void SeriesSlot::giveBack() const {
    // Swapping with a temporary frees the memory, where clear() would keep the capacity that
    // heldBytes() counts.
    std::vector<double>().swap(held_);
    ready_ = false;
}

void SeriesSlot::touch() const {
    if (cache_ != nullptr) {
        cache_->read(*this);
    }
}

void SeriesSlot::hold() const {
    // Reports the step from 0 to 1, and only when values are there; for values still to come,
    // computed() tells the cache later.
    if (holds_++ == 0 && ready_ && cache_ != nullptr) {
        cache_->holdChanged(*this, true);
    }
}

void SeriesSlot::unhold() const {
    if (--holds_ == 0 && ready_ && cache_ != nullptr) {
        cache_->holdChanged(*this, false);
    }
}

void SeriesSlot::materialise() const {
    if (ready_ || (kind_ != Kind::Computing && kind_ != Kind::Leading)) {
        touch();
        return;
    }
    // Values read inside the recipe stay at hand until the outermost computation ends.
    if (cache_ != nullptr) {
        cache_->enterComputation();
    }
    std::vector<double> values;
    if (kind_ == Kind::Computing) {
        // Recipes may add onto out or skip its tail, so it starts as zeros.
        values.assign(size_, 0.0);
        recipe_(std::span<double>(values));
    } else {
        const std::span<const double> rest = rest_->span();
        values.reserve(rest.size() + 1);
        values.push_back(first_);
        values.insert(values.end(), rest.begin(), rest.end());
    }
    // Stored before the cache is told, so that heldBytes() and givesBack() already describe the
    // finished values.
    held_ = std::move(values);
    ready_ = true;
    if (cache_ != nullptr) {
        cache_->computed(*this);
        cache_->leaveComputation();
    }
}

double SeriesSlot::at(std::size_t i) const {
    switch (kind_) {
    case Kind::Held:
        return held_[i];
    case Kind::Row:
        return (*row_)[i];
    case Kind::Leading:
        if (ready_) {
            touch();
            return held_[i];
        }
        // Reads through without laying the series out: index 0 gives first_, index 3 gives the
        // rest's value 2.
        return i == 0 ? first_ : rest_->at(i - 1);
    case Kind::Computing:
        materialise();
        return held_[i];
    case Kind::Empty:
        break;
    }
    return held_.at(i); // an empty slot has nothing to give
}

std::span<const double> SeriesSlot::span() const {
    switch (kind_) {
    case Kind::Row:
        return std::span<const double>(*row_);
    case Kind::Empty:
        return {};
    default:
        materialise();
        return std::span<const double>(held_);
    }
}

void SeriesSlot::copyTo(std::span<double> out) const {
    if (kind_ == Kind::Computing && !ready_) {
        // Runs the recipe straight into the caller's buffer; held_ and ready_ stay as they are, so
        // the next read computes again.
        std::fill(out.begin(), out.end(), 0.0);
        if (cache_ != nullptr) {
            cache_->enterComputation();
        }
        recipe_(out);
        if (cache_ != nullptr) {
            cache_->leaveComputation();
        }
        return;
    }
    if (kind_ == Kind::Leading && !ready_) {
        if (!out.empty()) {
            out[0] = first_;
            rest_->copyTo(out.subspan(1));
        }
        return;
    }
    const std::span<const double> values = span();
    std::copy_n(values.begin(), std::min(values.size(), out.size()), out.begin());
}

const SeriesSlot* SeriesSlot::root() const {
    return kind_ == Kind::Leading ? rest_->root() : this;
}

// Handles and holds may outlive this, so holds_ is left for their unhold() calls, and cache_ is
// cleared to keep those calls from reaching the store.
void SeriesSlot::release() {
    kind_ = Kind::Empty;
    size_ = 0;
    std::vector<double>().swap(held_);
    row_ = nullptr;
    recipe_ = nullptr;
    rest_.reset();
    ready_ = false;
    cache_ = nullptr;
}

std::size_t SeriesSlot::heldBytes() const {
    return held_.capacity() * sizeof(double);
}
