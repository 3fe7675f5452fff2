#pragma once
// GameObject: a named node of the scene with a Transform and components. Created by
// Scene::CreateGameObject, destroyed by Scene::Destroy; never delete one yourself.

#include <cstdint>
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

struct Template;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  // OnEnable/OnDisable of the affected components run at once; deactivation stops their
  // routines.
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; out of range is clamped with a warning
  void SetLayerRecursively(int layer);

  Transform* transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& children() const { return children_; }
  // Grows whenever any object anywhere gets a new parent, so a watcher of a chain of parents
  // can tell in one comparison that no chain changed.
  static std::uint64_t parentChanges() { return parentChanges_; }
  // Grows whenever a component is added to or marked for removal from any object, so a
  // lookup by component type can be kept until it does.
  static std::uint64_t componentChanges() { return componentsAttached_ + destroyMarks(); }
  // Grows whenever an object becomes active in the hierarchy or a component is enabled: only
  // then can a component that waits to start be ready to.
  static std::uint64_t activations() { return activations_; }
  static void NoteActivation() { ++activations_; }
  bool IsChildOf(const GameObject* ancestor) const;

  Scene* scene() const { return scene_; }
  // The template this object was instantiated from (the root of that instance), or nullptr.
  const Template* sourceTemplate() const { return sourceTemplate_.get(); }

  // Constructs T with args, attaches it and, when the object is active in the hierarchy, runs
  // its Awake and OnEnable before returning.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    AttachComponent(std::move(owned));
    return component;
  }

  // Components waiting for destruction are not found.
  template <typename T> T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->isPendingDestroy()) continue;
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (c->isPendingDestroy()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
  }
  // Depth first, this object first.
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* mine = GetComponent<T>()) return mine;
    for (GameObject* child : children_) {
      if (child->isPendingDestroy()) continue;
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }
  // This object first, then up the parents.
  template <typename T> T* GetComponentInParent() const {
    for (const GameObject* at = this; at; at = at->parent_) {
      if (auto* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <typename T> T* GetOrAddComponent() {
    if (auto* found = GetComponent<T>()) return found;
    return AddComponent<T>();
  }

  // The Transform first, then the rest in the order they were added.
  std::vector<Component*> components() const;

  // Calls the exposed method of that name on every component of this object (see
  // Component::Expose). False when none had it or the object is destroyed.
  bool SendMessage(const std::string& method, const std::any& arg = {});
  // The same on this object and every descendant.
  bool BroadcastMessage(const std::string& method, const std::any& arg = {});

 private:
  static inline std::uint64_t parentChanges_ = 1;
  static inline std::uint64_t componentsAttached_ = 1;
  static inline std::uint64_t activations_ = 1;
  // Tells the transform whether it has children after children_ changed.
  void ChildrenChanged();
  friend class Scene;
  friend class Component;
  friend class Transform;

  GameObject(Scene* scene, std::string name);
  void AttachComponent(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  void ActivateComponents();
  void DeactivateComponents();
  template <typename T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) found.push_back(t);
    for (GameObject* child : children_) {
      if (!child->isPendingDestroy()) child->CollectInChildren<T>(found, includeInactive);
    }
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dontDestroyOnLoad_ = false;
  bool freed_ = false;  // destroyed; memory goes at the end of the destroy phase
  int layer_ = 0;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
  std::shared_ptr<const Template> sourceTemplate_;
};

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !isPendingDestroy() &&
         !gameObject_->isPendingDestroy();
}

// Component's forwarding templates.
template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
