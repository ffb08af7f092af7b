#pragma once

// The values of one result series, read-only and shared by every catalogue, curve and trace
// that shows them: a row of the recorded tables, values the run's result store keeps, values it
// computes when read, or values of the holder's own. A series shown in several places is one
// set of values; copying a SeriesValues copies a handle, never the numbers.
//
// Computed values live while something holds them (a SeriesHold: a view showing the series, a
// report writing it) and otherwise in the result store's bounded cache, least recently read
// given back first; values given back are computed again when next read. A span taken from a
// handle without a hold stays valid until the store gives those values back, which it does only
// once other values have been read after them and only outside a computation. Rows of the
// recorded tables are referred to, never copied.
//
// Values kept by the result store are freed when the recorded results are cleared; a handle
// that outlives them reads as an empty series. One thread only.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

// Writes the n values of a series into `out` (n zeros when called), whenever the values are
// read and not at hand, or to hand the values on without keeping them.
using SeriesRecipe = std::function<void(std::span<double> out)>;

class SeriesSlot;
class SeriesHold;

class SeriesValues {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = const double*;
        using reference = double;

        const_iterator() = default;
        const_iterator(const SeriesValues* values, std::size_t index)
            : values_(values), index_(index) {}

        double operator*() const { return (*values_)[index_]; }
        double operator[](difference_type n) const {
            return (*values_)[index_ + static_cast<std::size_t>(n)];
        }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --index_;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            index_ += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            index_ -= static_cast<std::size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

    private:
        const SeriesValues* values_ = nullptr;
        std::size_t index_ = 0;
    };

    SeriesValues() = default;
    // Values of the holder's own.
    SeriesValues(std::vector<double> values); // NOLINT: a series reads like the list it shows
    SeriesValues(std::initializer_list<double> values);
    explicit SeriesValues(std::shared_ptr<const SeriesSlot> slot);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    double operator[](std::size_t i) const;
    double front() const { return (*this)[0]; }
    double back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The values side by side in memory; computed or laid out when not at hand.
    std::span<const double> span() const;
    // The values, kept in memory for as long as the hold lives.
    SeriesHold hold() const;
    operator std::span<const double>() const { return span(); } // NOLINT
    const double* data() const { return span().data(); }
    std::vector<double> toVector() const;
    // Writes the values into `out` (of size()) without keeping values that are not computed yet.
    void copyTo(std::span<double> out) const;

    // Where the values live; for the result store.
    const std::shared_ptr<const SeriesSlot>& slot() const { return slot_; }

    // Whether both show one set of values (the same store, not merely equal numbers).
    bool sharesStorageWith(const SeriesValues& other) const;

    friend bool operator==(const SeriesValues& a, const SeriesValues& b);
    friend bool operator==(const SeriesValues& a, const std::vector<double>& b);

private:
    std::shared_ptr<const SeriesSlot> slot_;
};

// What a view or report holds of a series while it shows or writes it: the values stay in
// memory, however much else is read meanwhile.
class SeriesHold {
public:
    SeriesHold() = default;
    explicit SeriesHold(std::shared_ptr<const SeriesSlot> slot);
    SeriesHold(const SeriesHold& other);
    SeriesHold(SeriesHold&& other) noexcept;
    SeriesHold& operator=(SeriesHold other) noexcept;
    ~SeriesHold();

    std::span<const double> span() const { return values_; }

private:
    std::shared_ptr<const SeriesSlot> slot_;
    std::span<const double> values_;
};

// Where computed values go while no hold keeps them: the result store's cache, told when a slot
// has computed its values, when they are read and when a hold begins or ends.
class SeriesValueCache {
public:
    virtual ~SeriesValueCache() = default;
    virtual void computed(const SeriesSlot& slot) = 0;
    virtual void read(const SeriesSlot& slot) = 0;
    virtual void holdChanged(const SeriesSlot& slot, bool held) = 0;
    // Around a recipe: values read inside one are not given back until the outermost ends.
    virtual void enterComputation() = 0;
    virtual void leaveComputation() = 0;
};

// Where the values of a series live. The store that makes a slot releases it when the run's
// results are cleared; from then on it is empty.
class SeriesSlot {
public:
    static std::shared_ptr<SeriesSlot> holding(std::vector<double> values);
    // A row that lives elsewhere (the recorded tables, a kept result) as long as the slot is
    // not released.
    static std::shared_ptr<SeriesSlot> referring(const std::vector<double>& row);
    // Values that `recipe` computes when they are read and not at hand; told to `cache`.
    static std::shared_ptr<SeriesSlot> computing(std::size_t size, SeriesRecipe recipe,
                                                 SeriesValueCache* cache = nullptr);
    // `first`, then the values of `rest`; laid out side by side when read as a span.
    static std::shared_ptr<SeriesSlot> leading(double first, std::shared_ptr<const SeriesSlot> rest,
                                               SeriesValueCache* cache = nullptr);

    std::size_t size() const;
    double at(std::size_t i) const;
    std::span<const double> span() const;
    void copyTo(std::span<double> out) const;
    const SeriesSlot* root() const; // the slot whose values a leading slot shows after its first

    // Frees what the slot holds; it reads as empty afterwards.
    void release();
    // Bytes of values the slot holds itself (referred rows not counted).
    std::size_t heldBytes() const;
    // Whether its values are at hand: always for held values and rows.
    bool computed() const;
    // Values that the store may give back: computed or laid out, and not held.
    bool givesBack() const;
    // Frees computed or laid-out values; they are computed again when next read.
    void giveBack() const;

    void hold() const;
    void unhold() const;
    bool held() const { return holds_ > 0; }

private:
    friend class SeriesHold;
    enum class Kind { Empty, Held, Row, Computing, Leading };

    void materialise() const;
    void touch() const;

    Kind kind_ = Kind::Empty;
    std::size_t size_ = 0;
    mutable std::vector<double> held_;
    const std::vector<double>* row_ = nullptr;
    SeriesRecipe recipe_;
    double first_ = 0.0;
    std::shared_ptr<const SeriesSlot> rest_;
    mutable bool ready_ = false; // computed or laid-out values are in held_
    mutable int holds_ = 0;
    SeriesValueCache* cache_ = nullptr;
};
