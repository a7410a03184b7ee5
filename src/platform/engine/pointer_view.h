// SPDX-License-Identifier: MIT
#pragma once
// A read-only view of a list of owned objects that hands out plain pointers: the engine keeps
// ownership, callers see the objects and their order, never the owning pointers.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace tr {

// Wraps a vector of shared pointers so that loops and indexing yield T* while the vector itself
// stays out of reach. The view stores only the vector's address and its iterators wrap the
// vector's own, so both the vector and the objects must outlive their use. Size and bounds are
// read from the vector at each call, so the view follows later changes to it.
template <class T>
class PointerView {
  using Owned = std::vector<std::shared_ptr<T>>;

 public:
  // Follows the invalidation rules of the vector's iterators: a push_back that reallocates leaves
  // earlier ones unusable, even though the view itself still works.
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    iterator() = default;
    explicit iterator(typename Owned::const_iterator it) : it_(it) {}
    // Returns the pointer by value, so assigning to the result cannot replace an element of the
    // list.
    T* operator*() const { return it_->get(); }
    T* operator[](difference_type n) const { return it_[n].get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    iterator operator++(int) { return iterator(it_++); }
    iterator& operator--() {
      --it_;
      return *this;
    }
    iterator operator--(int) { return iterator(it_--); }
    iterator& operator+=(difference_type n) {
      it_ += n;
      return *this;
    }
    iterator& operator-=(difference_type n) {
      it_ -= n;
      return *this;
    }
    friend iterator operator+(iterator a, difference_type n) { return a += n; }
    friend iterator operator+(difference_type n, iterator a) { return a += n; }
    friend iterator operator-(iterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) { return a.it_ - b.it_; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }
    friend auto operator<=>(const iterator& a, const iterator& b) { return a.it_ <=> b.it_; }

   private:
    typename Owned::const_iterator it_;
  };

  explicit PointerView(const Owned& owned) : owned_(&owned) {}
  iterator begin() const { return iterator(owned_->begin()); }
  iterator end() const { return iterator(owned_->end()); }
  std::size_t size() const { return owned_->size(); }
  bool empty() const { return owned_->empty(); }
  // Unchecked like the vector's own: i must be below size(), and front() and back() need a list
  // that is not empty.
  T* operator[](std::size_t i) const { return (*owned_)[i].get(); }
  T* front() const { return owned_->front().get(); }
  T* back() const { return owned_->back().get(); }

 private:
  const Owned* owned_;
};

}  // namespace tr
