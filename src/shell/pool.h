#pragma once
// A recycler of plain records: a record handed back is cleaned by its Dispose and kept for the
// next Instantiate, so records that come and go every frame (the bus's notifications) are not
// made and freed over and over. A record type T derives from Pool<T>.
//
// Records are shared pointers: a stale holder of a recycled record sees a cleaned record, never
// freed memory.

#include <memory>
#include <vector>

#include "engine/engine_scoped.h"

namespace quillmap {

template <typename T>
class Pool {
 public:
  virtual ~Pool() = default;

  // The record on top of the stack, or a new one.
  static std::shared_ptr<T> Instantiate() {
    auto& stack = Stack();
    if (stack.empty()) return std::make_shared<T>();
    std::shared_ptr<T> record = std::move(stack.back());
    stack.pop_back();
    record->Pool<T>::inPool_ = false;
    return record;
  }

  // Cleans the record and keeps it. A record that is already kept is left alone, so handing
  // one back twice never cleans it twice.
  static void Destroy(const std::shared_ptr<T>& pooled) {
    if (!pooled || pooled->Pool<T>::inPool_) return;
    pooled->Dispose();
    pooled->Pool<T>::inPool_ = true;
    Stack().push_back(pooled);
  }

  // How many records wait on the stack.
  static std::size_t IdleCount() { return Stack().size(); }

  virtual void Dispose() {}

 private:
  // The kept records belong to the running engine; a new engine starts with none.
  static std::vector<std::shared_ptr<T>>& Stack() {
    static std::vector<std::shared_ptr<T>> _pool;
    static const bool registered = [] {
      engine::EngineScoped::OnNewEngine([] { Stack().clear(); });
      return true;
    }();
    (void)registered;
    return _pool;
  }

  bool inPool_ = false;
};

}  // namespace quillmap
