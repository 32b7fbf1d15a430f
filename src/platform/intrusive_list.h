#pragma once

namespace lineward {

// Where an element of an IntrusiveList stands in it.
template <class T>
struct ListLink {
  T* previous = nullptr;
  T* next = nullptr;
};

// A list of objects that hold their own links (the member `link` of T), so
// that adding and removing allocate nothing and a signal handler may walk
// it: the lists that the interrupt handler reaches. The caller keeps the
// handler from seeing a half-changed list (InterruptsHeld).
template <class T, ListLink<T> T::*link>
class IntrusiveList {
 public:
  void Add(T& element) {
    element.*link = {nullptr, head_};
    if (head_ != nullptr) (head_->*link).previous = &element;
    head_ = &element;
  }

  void Remove(T& element) {
    ListLink<T>& at = element.*link;
    (at.previous != nullptr ? (at.previous->*link).next : head_) = at.next;
    if (at.next != nullptr) (at.next->*link).previous = at.previous;
    at = {};
  }

  // Calls `f(T&)` for every element, the last added first.
  template <class F>
  void ForEach(F f) const {
    for (T* element = head_; element != nullptr; element = (element->*link).next) f(*element);
  }

 private:
  T* head_ = nullptr;
};

}  // namespace lineward
