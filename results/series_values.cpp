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
    slot->row_ = &row;
    return slot;
}

std::shared_ptr<SeriesSlot> SeriesSlot::computing(std::size_t size, SeriesRecipe recipe) {
    auto slot = std::make_shared<SeriesSlot>();
    slot->kind_ = Kind::Computing;
    slot->size_ = size;
    slot->recipe_ = std::move(recipe);
    return slot;
}

std::shared_ptr<SeriesSlot> SeriesSlot::leading(double first,
                                                std::shared_ptr<const SeriesSlot> rest) {
    auto slot = std::make_shared<SeriesSlot>();
    slot->kind_ = Kind::Leading;
    slot->first_ = first;
    slot->rest_ = std::move(rest);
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

void SeriesSlot::materialise() const {
    if (kind_ == Kind::Computing && recipe_) {
        held_.assign(size_, 0.0);
        // The recipe runs once; dropping it frees what it captured.
        const SeriesRecipe recipe = std::move(recipe_);
        recipe_ = nullptr;
        recipe(std::span<double>(held_));
    } else if (kind_ == Kind::Leading && !laidOut_) {
        const std::span<const double> rest = rest_->span();
        held_.reserve(rest.size() + 1);
        held_.push_back(first_);
        held_.insert(held_.end(), rest.begin(), rest.end());
        laidOut_ = true;
    }
}

double SeriesSlot::at(std::size_t i) const {
    switch (kind_) {
    case Kind::Held:
        return held_[i];
    case Kind::Row:
        return (*row_)[i];
    case Kind::Leading:
        if (laidOut_) {
            return held_[i];
        }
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
    if (kind_ == Kind::Computing && recipe_) {
        std::fill(out.begin(), out.end(), 0.0);
        recipe_(out);
        return;
    }
    if (kind_ == Kind::Leading && !laidOut_) {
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

void SeriesSlot::release() {
    kind_ = Kind::Empty;
    size_ = 0;
    std::vector<double>().swap(held_);
    row_ = nullptr;
    recipe_ = nullptr;
    rest_.reset();
    laidOut_ = false;
}

std::size_t SeriesSlot::heldBytes() const {
    return held_.capacity() * sizeof(double);
}
