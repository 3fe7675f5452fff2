#pragma once
// Ref<T>: a weak reference to a scene object or component. It reads as nullptr once its target
// has really been destroyed (at the end of the frame Destroy was asked in, or when its scene
// goes away), so popups, pooled objects and scene-filled fields never dangle.

#include <cstddef>
#include <memory>

#include "engine/object.h"

namespace engine {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor)
  template <typename U>
  Ref(const Ref<U>& other) { Reset(other.get()); }  // NOLINT(google-explicit-constructor)

  Ref& operator=(T* target) { Reset(target); return *this; }
  Ref& operator=(std::nullptr_t) { Reset(nullptr); return *this; }

  T* get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)

  // Alive and not waiting for destruction either.
  bool IsUsable() const { T* t = get(); return t && !t->isPendingDestroy(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  void Reset(T* target) {
    target_ = target;
    life_ = target ? static_cast<const Object*>(target)->life() : nullptr;
  }

  T* target_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
