/*
 * Runs the life of a scene node: attaching components, switching them on and off, moving the node
 * in the parent tree and passing messages down it. SetActive and SetParent both recompute the
 * effective activity, a node's own flag combined with its parent's, through one method that fires
 * the component callbacks and then descends to the children. Callbacks run synchronously and may
 * change the same node, so the loops that call them go by index or over a snapshot and recheck
 * state.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/callback_guard.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

// The Transform skips AttachComponent, so it is neither registered with the scene nor given Awake
// or OnEnable, and it stays at index 0.
GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform_->gameObject_ = this;
  components_.push_back(std::move(transform));
}

// Clearing a vector promises no destruction order, hence the popping one by one; transform_ stays
// valid while the other components' destructors run.
GameObject::~GameObject() {
  // Components go first (newest first), the Transform last.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

void GameObject::AttachComponent(std::unique_ptr<Component> owned) {
  Component* component = owned.get();
  component->gameObject_ = this;
  components_.push_back(std::move(owned));
  ++componentsAttached_;
  scene_->Register(component);
  // On an inactive object Awake waits for the first activation, in ActivateComponents.
  if (!activeInHierarchy_ || isPendingDestroy()) return;
  component->awoken_ = true;
  GuardedCall("Awake", name_, [component] { component->Awake(); });
  // Awake may have disabled or destroyed the component, or toggled the object off and on, in which
  // case OnEnable has already run.
  if (component->enabled_ && !component->enabledCalled_ && activeInHierarchy_ && !component->isPendingDestroy()) {
    component->enabledCalled_ = true;
    GuardedCall("OnEnable", name_, [component] { component->OnEnable(); });
  }
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> all;
  all.reserve(components_.size());
  for (const auto& c : components_) {
    if (!c->isPendingDestroy()) all.push_back(c.get());
  }
  return all;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (freed_) return;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool nowActive = parentActive && activeSelf_;
  // An unchanged result ends the walk: with activeSelf_ false, a parent turning active gives true
  // && false, still false, so the subtree below is left alone.
  if (nowActive == activeInHierarchy_) return;
  activeInHierarchy_ = nowActive;
  if (nowActive) {
    NoteActivation();
    ActivateComponents();
  } else {
    DeactivateComponents();
  }
  // A callback may have flipped us again; children follow what we are now.
  std::vector<GameObject*> snapshot = children_;
  for (GameObject* child : snapshot) {
    if (child->parent_ == this && !child->freed_) child->UpdateActiveInHierarchy(activeInHierarchy_);
  }
}

// Awake and OnEnable run back to back for each component, so one component's OnEnable can precede
// the Awake of a later one.
void GameObject::ActivateComponents() {
  // By index: a callback may add components (they get their calls from AttachComponent).
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!activeInHierarchy_ || isPendingDestroy()) return;
    Component* c = components_[i].get();
    if (c == transform_ || c->isPendingDestroy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      GuardedCall("Awake", name_, [c] { c->Awake(); });
    }
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
      c->enabledCalled_ = true;
      GuardedCall("OnEnable", name_, [c] { c->OnEnable(); });
    }
  }
}

void GameObject::DeactivateComponents() {
  RoutineScheduler& routines = scene_->engine().routines();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // If an OnDisable switched the object back on, the nested activation has already run, and
    // components not reached yet keep their enabled state.
    if (activeInHierarchy_) return;
    Component* c = components_[i].get();
    if (c == transform_) continue;
    routines.StopAll(*c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      GuardedCall("OnDisable", name_, [c] { c->OnDisable(); });
    }
  }
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("GameObject '{}': layer {} is out of range 0..31", name_, layer);
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (GameObject* child : children_) child->SetLayerRecursively(layer);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* at = parent_; at; at = at->parent_) {
    if (at == ancestor) return true;
  }
  return false;
}

void GameObject::ChildrenChanged() { transform_->hasChildren_ = !children_.empty(); }

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsChildOf(this))) {
    Log::Error("GameObject '{}': cannot be parented under itself or its own child", name_);
    return;
  }
  if (parent && parent->scene_ != scene_) {
    Log::Error("GameObject '{}': cannot be parented under an object of another scene", name_);
    return;
  }
  // World values depend on the parent chain, so they are read before the links change.
  Vector3 worldPosition = transform_->position();
  Quaternion worldRotation = transform_->rotation();
  Vector3 worldScale = transform_->lossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->ChildrenChanged();
  }
  parent_ = parent;
  ++parentChanges_;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->ChildrenChanged();
    if (isPendingDestroy() == false && parent_->isPendingDestroy()) {
      // Joining a tree that is going away: go with it.
      scene_->Destroy(this);
    }
  }
  transform_->MarkChanged();

  if (worldPositionStays) {
    transform_->SetPosition(worldPosition);
    transform_->SetRotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->transform_->lossyScale() : Vector3::one;
    // World scale 6 under a parent of scale 2 becomes local 3; a parent scale of 0 keeps the world
    // value instead of dividing by zero.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_->SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                               divide(worldScale.z, parentScale.z)});
  }
  // Done last so that these callbacks see the new parent and pose; a null parent counts as active.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

bool GameObject::SendMessage(const std::string& method, const std::any& arg) {
  if (IsDestroyed()) return false;
  bool handled = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->isPendingDestroy()) continue;
    // Invoke stands left of || so that a component that handled the message does not keep later
    // ones from getting it.
    handled = c->Invoke(method, arg) || handled;
  }
  return handled;
}

bool GameObject::BroadcastMessage(const std::string& method, const std::any& arg) {
  if (IsDestroyed()) return false;
  bool handled = SendMessage(method, arg);
  std::vector<GameObject*> snapshot = children_;
  for (GameObject* child : snapshot) {
    if (!child->freed_) handled = child->BroadcastMessage(method, arg) || handled;
  }
  return handled;
}

}  // namespace engine
