#pragma once
// The common base of scene objects and components: an instance id and the life token that
// weak references (Ref<T>) watch.

#include <cstdint>
#include <memory>

namespace engine {

// Shared between an object and every Ref to it; `alive` drops when the object is really gone.
struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the whole run, never reused; increases in creation order.
  std::int64_t instanceId() const { return instanceId_; }
  // True from the moment Destroy is asked for (the object is then invisible to lookups) until
  // it is gone at the end of the frame.
  bool isPendingDestroy() const { return pendingDestroy_; }
  bool IsDestroyed() const { return pendingDestroy_ || !life_->alive; }

  const std::shared_ptr<ObjectLife>& life() const { return life_; }

 protected:
  friend class Scene;
  friend class GameObject;
  void MarkPendingDestroy() {
    pendingDestroy_ = true;
    ++destroyMarks_;
  }
  // Grows whenever any object or component is marked for destruction.
  static std::uint64_t destroyMarks() { return destroyMarks_; }

 private:
  static inline std::uint64_t destroyMarks_ = 0;
  std::int64_t instanceId_;
  bool pendingDestroy_ = false;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
