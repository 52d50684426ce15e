#pragma once
// A list that grows without bound in count but not in memory: it keeps every item while
// they fit in `maxItems`, then every second, every fourth... (the stride doubles whenever
// it is full). Item number n is kept when n is a multiple of Stride(); the others are
// found again from the kept one before them.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class Item> class Checkpoints {
  public:
    explicit Checkpoints(std::size_t maxItems) : maxItems_(std::max<std::size_t>(maxItems, 2)) {}

    void Add(const Item& item) {
        if (count_ % stride_ == 0 && items_.size() == maxItems_) {
            for (std::size_t k = 0; 2 * k < items_.size(); ++k)
                items_[k] = items_[2 * k];
            items_.resize((items_.size() + 1) / 2);
            stride_ *= 2;
        }
        if (count_ % stride_ == 0) {
            if (items_.size() == items_.capacity())
                items_.reserve(
                    std::min(std::max<std::size_t>(16, 2 * items_.capacity()), maxItems_));
            items_.push_back(item);
        }
        ++count_;
    }
    // Forgets the items numbered `count` and later.
    void Truncate(std::size_t count) {
        count_ = std::min(count_, count);
        items_.resize((count_ + stride_ - 1) / stride_);
    }
    void Clear() {
        std::vector<Item>().swap(items_);
        count_ = 0;
        stride_ = 1;
    }

    // How many were added.
    std::size_t Count() const { return count_; }
    std::size_t Stride() const { return stride_; }
    // The kept items: number k is the item numbered k * Stride().
    const std::vector<Item>& Kept() const { return items_; }
    std::size_t HeldBytes() const { return items_.capacity() * sizeof(Item); }

  private:
    std::vector<Item> items_;
    std::size_t maxItems_;
    std::size_t count_ = 0;
    std::size_t stride_ = 1;
};
