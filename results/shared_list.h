#pragma once

// A list kept with the run's results and handed to every caller that asks for it: copying it
// copies a handle, and the list reads the same for everyone holding it. Its series' values are
// freed with the run's results even while a holder keeps the list.

#include <cstddef>
#include <memory>
#include <vector>

template <typename T> class SharedList {
public:
    SharedList() = default;
    explicit SharedList(std::shared_ptr<const std::vector<T>> items) : items_(std::move(items)) {}

    const std::vector<T>& items() const {
        static const std::vector<T> none;
        return items_ ? *items_ : none;
    }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const T& operator[](std::size_t i) const { return items()[i]; }
    const T& front() const { return items().front(); }
    const T& back() const { return items().back(); }
    typename std::vector<T>::const_iterator begin() const { return items().begin(); }
    typename std::vector<T>::const_iterator end() const { return items().end(); }

    // Whether both are the one kept list.
    bool sameListAs(const SharedList& other) const { return items_ && items_ == other.items_; }

private:
    std::shared_ptr<const std::vector<T>> items_;
};
