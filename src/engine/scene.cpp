/*
 * Owns the game objects and drives their components through start, update, late update and
 * destruction. A registered component waits in the pending list, joins the per-frame lists once
 * its Start has run, and from then on is called by index in registration order. Destruction has
 * two steps: objects and components are first marked and queued, then RunDeferredDestroys runs
 * their callbacks, purges the registries and only then releases memory. Between those steps raw
 * pointers stay valid and the freed_ flag tells the lists what to skip. Templates build new
 * objects, and MoveSurvivorsTo hands marked trees with their registrations to another scene.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/box_collider.h"
#include "engine/callback_guard.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render_provider.h"

namespace engine {
namespace {

// Walks a tree parent first (pre-order).
template <typename F>
void ForEachInTree(GameObject* root, F&& visit) {
  // The visit comes before the children are copied, so children it adds to this object are walked
  // too. The copy lets visits further down change the child list without invalidating this loop.
  visit(root);
  std::vector<GameObject*> snapshot = root->children();
  for (GameObject* child : snapshot) ForEachInTree(child, visit);
}

// Keeps a registry's iteration safe: removals during a phase leave holes.
class IterationScope {
 public:
  // A counter rather than a flag: with nested walks, compaction stays off until the outermost
  // scope has ended.
  explicit IterationScope(int& counter) : counter_(counter) { ++counter_; }
  ~IterationScope() { --counter_; }

 private:
  int& counter_;
};

}  // namespace

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// Done in the body, while every member is still alive, because OnDisable and OnDestroy may call
// back into the scene's lookups, lists and queues.
Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateGameObject(const std::string& name, GameObject* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, name)));
  // The vector owns the object through a unique_ptr, so this pointer stays valid when objects_
  // grows.
  GameObject* object = objects_.back().get();
  if (parent) object->SetParent(parent, false);
  return object;
}

// Looks at the object's active state only: a component that is itself disabled on an active object
// is still found without includeInactive.
bool Scene::IsFindable(const Component* c, bool includeInactive) {
  if (c->isPendingDestroy() || c->freed_) return false;
  const GameObject* go = c->gameObject();
  if (!go || go->isPendingDestroy()) return false;
  return includeInactive || go->activeInHierarchy();
}

GameObject* Scene::Find(const std::string& name) const {
  if (name.empty()) return nullptr;
  bool mustBeRoot = name.front() == '/';
  std::string path = mustBeRoot ? name.substr(1) : name;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits at each slash: "a/b" gives the parts "a" and "b", and a name without a slash gives a
  // single part.
  for (;;) {
    std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (const auto& owned : objects_) {
    GameObject* candidate = owned.get();
    if (candidate->isPendingDestroy() || candidate->freed_ || !candidate->activeInHierarchy()) continue;
    // Match the path from its end up the parents.
    const GameObject* at = candidate;
    bool matches = true;
    for (std::size_t i = parts.size(); i-- > 0;) {
      if (!at || at->name() != parts[i]) {
        matches = false;
        break;
      }
      // Not stepped after the first part, so on a match "at" is the object that matched it. For
      // "/a/b" that is "a", whose parent must then be null.
      if (i > 0) at = at->parent();
    }
    if (matches && mustBeRoot && at->parent()) matches = false;
    if (matches) return candidate;
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& owned : objects_) {
    GameObject* go = owned.get();
    if (!go->isPendingDestroy() && !go->freed_ && go->activeInHierarchy() && go->tag() == tag) return go;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> found;
  for (const auto& owned : objects_) {
    GameObject* go = owned.get();
    if (!go->isPendingDestroy() && !go->freed_ && go->activeInHierarchy() && go->tag() == tag) found.push_back(go);
  }
  return found;
}

// Needs a fully constructed component: during a base class constructor dynamic_cast does not yet
// see the derived type, and the component would miss its typed registries.
void Scene::Register(Component* component) {
  components_.push_back(component);
  pendingStart_.push_back(component);
  ++registrations_;
  if (auto* provider = dynamic_cast<RenderProvider*>(component)) renderProviders_.push_back(provider);
  if (auto* collider = dynamic_cast<BoxCollider*>(component)) colliders_.push_back(collider);
  if (auto* camera = dynamic_cast<Camera*>(component)) cameras_.push_back(camera);
}

// Nulls the entries in the typed registries instead of erasing them, so a walk in progress keeps
// its indexes. The entries in components_, pendingStart_ and the per-frame lists stay and are
// recognised by freed_ until CompactRegistries removes them.
void Scene::Unregister(Component* component) {
  component->freed_ = true;
  registriesHaveHoles_ = true;
  auto hole = [component](auto& registry) {
    for (auto& entry : registry) {
      if (static_cast<Component*>(entry) == component) entry = nullptr;
    }
  };
  // Linear, but only for the few registries a component can be in.
  if (dynamic_cast<RenderProvider*>(component)) hole(renderProviders_);
  if (dynamic_cast<BoxCollider*>(component)) hole(colliders_);
  if (dynamic_cast<Camera*>(component)) hole(cameras_);
  // A member always leaves in its OnDisable; this only keeps a freed one from lingering.
  for (auto& [kind, members] : enabledLists_) std::erase(members, component);
}

void Scene::JoinList(std::type_index kind, Component* member) {
  std::vector<Component*>& members = enabledLists_[kind];
  // Joining twice has no effect; the member keeps its first place.
  if (std::find(members.begin(), members.end(), member) == members.end()) members.push_back(member);
}

void Scene::LeaveList(std::type_index kind, Component* member) {
  auto found = enabledLists_.find(kind);
  if (found != enabledLists_.end()) std::erase(found->second, member);
}

// An unknown kind gives a shared empty list, so callers need no null check. The reference is to
// the live vector: a member that joins or leaves during a walk can invalidate the walker's
// iterators.
const std::vector<Component*>& Scene::List(std::type_index kind) const {
  static const std::vector<Component*> kNone;
  auto found = enabledLists_.find(kind);
  return found != enabledLists_.end() ? found->second : kNone;
}

void Scene::CompactRegistries() {
  // During a walk this does nothing, and registriesHaveHoles_ stays set so that a later call does
  // the work.
  if (!registriesHaveHoles_ || iterating_ > 0) return;
  auto gone = [](Component* c) { return c == nullptr || c->freed_; };
  std::erase_if(components_, gone);
  std::erase_if(pendingStart_, gone);
  std::erase_if(updateList_, gone);
  std::erase_if(lateUpdateList_, gone);
  std::erase_if(renderProviders_, [](RenderProvider* c) { return c == nullptr || c->freed_; });
  std::erase_if(colliders_, [](BoxCollider* c) { return c == nullptr || c->freed_; });
  std::erase_if(cameras_, [](Camera* c) { return c == nullptr || c->freed_; });
  registriesHaveHoles_ = false;
}

// Marks the whole subtree at once, so children also vanish from lookups and lose their routines
// before the end of the frame, not just the root.
void Scene::MarkPendingDestroyRecursive(GameObject* object) {
  RoutineScheduler& routines = engine_->routines();
  ForEachInTree(object, [&](GameObject* go) {
    go->MarkPendingDestroy();
    for (auto& c : go->components_) {
      c->MarkPendingDestroy();
      routines.StopAll(*c);
    }
  });
}

void Scene::Destroy(GameObject* object) {
  // The pending check keeps an object from being queued twice, and makes destroying a child after
  // its parent a no-op.
  if (!object || object->isPendingDestroy() || object->freed_) return;
  // An object that moved to another scene belongs in that scene's queue, as only its owner can
  // free it.
  if (object->scene_ != this) {
    object->scene_->Destroy(object);
    return;
  }
  MarkPendingDestroyRecursive(object);
  destroyQueue_.push_back(object);
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->isPendingDestroy()) return;
  if (delaySeconds <= 0) {
    Destroy(object);
    return;
  }
  // Keyed by absolute game time: at 12.0 with a delay of 2.5 the key is 14.5. A Ref is stored
  // because the target may be destroyed before then.
  delayedDestroys_.emplace(engine_->time().timeAsDouble() + delaySeconds, Ref<GameObject>(object));
}

void Scene::Destroy(Component* component) {
  if (!component || component->isPendingDestroy() || component->freed_) return;
  GameObject* go = component->gameObject();
  if (go && component == go->transform()) {
    Log::Error("Scene: a Transform cannot be destroyed on its own (destroy '{}' instead)", go->name());
    return;
  }
  component->MarkPendingDestroy();
  engine_->routines().StopAll(*component);
  componentDestroyQueue_.push_back(component);
}

void Scene::DisableTree(GameObject* root) {
  ForEachInTree(root, [](GameObject* go) {
    // By index and with the size read anew, because an OnDisable may add components and reallocate
    // the vector.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      if (!c->enabledCalled_) continue;
      // Cleared before the call, so a nested destroy from inside OnDisable does not call it a
      // second time.
      c->enabledCalled_ = false;
      GuardedCall("OnDisable", go->name(), [c] { c->OnDisable(); });
    }
  });
}

void Scene::DestroyTreeCallbacks(GameObject* root) {
  ForEachInTree(root, [](GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      // Components that never awoke get no OnDestroy, and neither does the Transform.
      if (!c->awoken_ || c == go->transform()) continue;
      c->awoken_ = false;  // once only
      GuardedCall("OnDestroy", go->name(), [c] { c->OnDestroy(); });
    }
  });
}

// Releases no memory. It unlinks the root from its parent, so that no child list keeps a pointer
// to it, then flags the subtree as freed and unregisters its components for RunDeferredDestroys to
// collect.
void Scene::FreeTree(GameObject* root) {
  if (GameObject* parent = root->parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
    parent->ChildrenChanged();
    root->parent_ = nullptr;
  }
  pendingFree_ = true;
  ForEachInTree(root, [this](GameObject* go) {
    go->freed_ = true;
    // Anything made under it during its OnDestroy goes too.
    go->MarkPendingDestroy();
    for (auto& c : go->components_) {
      c->MarkPendingDestroy();
      engine_->routines().StopAll(*c);
      Unregister(c.get());
    }
  });
}

// Same order as for a tree: OnDisable, then OnDestroy, then out of the registries. The component
// stays in its object's list until RunDeferredDestroys erases it.
void Scene::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject();
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    GuardedCall("OnDisable", go->name(), [c] { c->OnDisable(); });
  }
  if (c->awoken_) {
    c->awoken_ = false;
    GuardedCall("OnDestroy", go->name(), [c] { c->OnDestroy(); });
  }
  engine_->routines().StopAll(*c);
  Unregister(c);
  pendingFree_ = true;
}

void Scene::RunDelayedDestroys(double gameTime) {
  // The map is sorted by time, so the walk ends at the first entry not yet due. The small
  // tolerance absorbs rounding: a key 1e-10 above the game time is still due now, not a frame
  // later.
  while (!delayedDestroys_.empty() && delayedDestroys_.begin()->first <= gameTime + 1e-9) {
    // Copied out first, since erasing the entry destroys the Ref in it. Destroy then only queues
    // the target.
    Ref<GameObject> target = delayedDestroys_.begin()->second;
    delayedDestroys_.erase(delayedDestroys_.begin());
    if (target) Destroy(target.get());
  }
}

// Must run outside the phase walks: within one, CompactRegistries returns early and the lists
// would keep pointers to the memory released at the end here.
void Scene::RunDeferredDestroys() {
  bool anything = false;
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    anything = true;
    // The queue is emptied into a local batch before any callback runs, so what the callbacks
    // destroy lands in a fresh queue and is handled in the next round.
    std::vector<Ref<GameObject>> objects(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    for (Ref<GameObject>& ref : objects) {
      GameObject* root = ref.get();
      // An earlier callback may already have freed this one, for example through DestroyImmediate.
      if (!root || root->freed_) continue;
      DisableTree(root);
      DestroyTreeCallbacks(root);
      FreeTree(root);
    }
    std::vector<Ref<Component>> components(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
    componentDestroyQueue_.clear();
    for (Ref<Component>& ref : components) {
      Component* c = ref.get();
      // Objects go first, so a component whose whole object was freed in this round is skipped
      // here and gets no second set of callbacks.
      if (!c || c->freed_) continue;
      DestroyComponentNow(c);
    }
  }
  // pendingFree_ covers DestroyImmediate, which leaves freed objects behind without putting
  // anything in the queues.
  if (!anything && !pendingFree_) return;
  pendingFree_ = false;
  // Has to come before the erasures below: its tests read freed_ through the raw pointers, so the
  // components must still exist.
  CompactRegistries();
  // Components removed from objects that stay.
  for (auto& owned : objects_) {
    if (owned->freed_) continue;
    std::erase_if(owned->components_, [](const std::unique_ptr<Component>& c) { return c->freed_; });
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->freed_; });
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || object->freed_) return;
  // An object already queued is accepted too: its callbacks run now, and its queue entry is later
  // skipped because freed_ is set.
  if (!object->isPendingDestroy()) MarkPendingDestroyRecursive(object);
  DisableTree(object);
  DestroyTreeCallbacks(object);
  FreeTree(object);
  // The memory goes with the next destroy phase: someone up the stack may still be inside it.
}

void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Moved to the root because MoveSurvivorsTo looks for the mark on root objects only; children
  // follow their root.
  if (object->parent_) object->SetParent(nullptr, true);
  object->dontDestroyOnLoad_ = true;
}

void Scene::RegisterTemplate(Template templ) {
  // Copied first, because the move below takes the name out of templ.
  std::string key = templ.name;
  // Registering a name again replaces the entry, while objects built from the old template keep it
  // alive through their shared pointer.
  templates_[key] = std::make_shared<const Template>(std::move(templ));
}

const Template* Scene::GetTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

GameObject* Scene::Instantiate(const Template& templ, GameObject* parent) {
  if (!templ.build) {
    Log::Error("Scene: template '{}' has no builder", templ.name);
    return nullptr;
  }
  // Starts as null, so a builder that yields no object ends in the error branch below.
  GameObject* root = nullptr;
  GuardedCall("Template", templ.name, [&] { root = templ.build(*this, parent); });
  if (!root) {
    Log::Error("Scene: template '{}' built nothing", templ.name);
    return nullptr;
  }
  root->SetName(templ.name);
  auto registered = templates_.find(templ.name);
  // Compares addresses, not just names: the caller may pass a different template with a registered
  // name. Only the registered one is shared; any other is copied, as the caller's may not outlive
  // this call.
  if (registered != templates_.end() && registered->second.get() == &templ) {
    root->sourceTemplate_ = registered->second;
  } else {
    root->sourceTemplate_ = std::make_shared<const Template>(templ);
  }
  return root;
}

GameObject* Scene::Instantiate(const std::string& templateName, GameObject* parent) {
  const Template* templ = GetTemplate(templateName);
  if (!templ) {
    Log::Error("Scene: no template named '{}'", templateName);
    return nullptr;
  }
  return Instantiate(*templ, parent);
}

GameObject* Scene::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original || !original->sourceTemplate_) {
    Log::Error("Scene: '{}' was not made from a template and cannot be copied",
               original ? original->name() : std::string("(none)"));
    return nullptr;
  }
  std::shared_ptr<const Template> templ = original->sourceTemplate_;  // keeps it alive while building
  return Instantiate(*templ, parent);
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& owned : objects_) {
    if (!owned->parent_ && !owned->freed_) roots.push_back(owned.get());
  }
  return roots;
}

std::vector<GameObject*> Scene::allObjects() const {
  std::vector<GameObject*> all;
  all.reserve(objects_.size());
  for (const auto& owned : objects_) {
    if (!owned->freed_) all.push_back(owned.get());
  }
  return all;
}

void Scene::RunStartPhase() {
  if (registrations_ == lookedAtRegistrations_ && GameObject::activations() == lookedAtActivations_) return;
  IterationScope scope(iterating_);
  lookedAtRegistrations_ = registrations_;
  lookedAtActivations_ = GameObject::activations();
  startedNow_.clear();
  // By index: a Start may add components, and those are started in this same phase.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    // Already started or on its way out: the slot is nulled rather than erased, which keeps the
    // indexes of this walk valid.
    if (c->freed_ || c->isPendingDestroy() || c->started_) {
      pendingStart_[i] = nullptr;
      continue;
    }
    if (!c->isActiveAndEnabled()) continue;  // waits until it is
    // Set before the call, together with clearing the slot, so a component gets one Start whatever
    // its Start does.
    c->started_ = true;
    pendingStart_[i] = nullptr;
    startedNow_.push_back(c);
    GuardedCall("Start", c, [c] { c->Start(); });
  }
  std::erase(pendingStart_, nullptr);
  // A component destroyed during its own Start still joins; its memory lasts until
  // RunDeferredDestroys, where compaction drops it by freed_.
  JoinPerFrameLists(startedNow_);
  startedNow_.clear();
  // What a Start registered was appended and looked at in this same pass. What a Start woke
  // may sit before it in the list, already passed over: the next frame looks again.
  lookedAtRegistrations_ = registrations_;
}

// Expects started in registration order, which the walk over pendingStart_ provides; the merge
// relies on both halves being sorted.
void Scene::JoinPerFrameLists(const std::vector<Component*>& started) {
  if (started.empty()) return;
  // A component is registered as it is made, so the order of instance ids is the order of
  // registration.
  const auto earlier = [](const Component* a, const Component* b) { return a->instanceId() < b->instanceId(); };
  for (std::vector<Component*>* list : {&updateList_, &lateUpdateList_}) {
    const std::size_t before = list->size();
    list->insert(list->end(), started.begin(), started.end());
    // Usually the newest components start last; anything older is merged into its place.
    if (before > 0 && earlier(started.front(), (*list)[before - 1])) {
      // With ids 3, 8 in the list and 5, 9 just started, 5 is below 8 and the merge gives 3, 5, 8,
      // 9. Had 9, 12 started, appending alone would have kept the order.
      std::inplace_merge(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(before), list->end(), earlier);
    }
  }
}

void Scene::RunUpdatePhase() { RunPerFrame(updateList_, &Component::Update, &Component::hasUpdate_, "Update"); }

void Scene::RunLateUpdatePhase() {
  RunPerFrame(lateUpdateList_, &Component::LateUpdate, &Component::hasLateUpdate_, "LateUpdate");
}

void Scene::RunPerFrame(std::vector<Component*>& list, void (Component::*call)(), bool Component::*has,
                        const char* step) {
  bool dropped = false;
  {
    IterationScope scope(iterating_);
    // By index: the list may grow while we walk it (new components wait for their Start).
    for (std::size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
      GuardedCall(step, c, [c, call] { (c->*call)(); });
      // Read after the call, so a component without a step of its own is called once and then
      // leaves the list.
      if (!(c->*has)) {
        list[i] = nullptr;
        dropped = true;
      }
    }
  }
  // After the inner block, because the scope must have ended: with iterating_ still raised
  // CompactRegistries would do nothing.
  if (dropped) std::erase(list, nullptr);
  CompactRegistries();
}

// The next scene must be a different one, since its lists grow while this scene's are being
// walked.
void Scene::MoveSurvivorsTo(Scene& next) {
  // Whole trees move; their members keep their creation order.
  std::vector<GameObject*> movingRoots;
  for (auto& owned : objects_) {
    if (owned->dontDestroyOnLoad_ && !owned->parent_ && !owned->freed_ && !owned->isPendingDestroy()) {
      movingRoots.push_back(owned.get());
    }
  }
  if (movingRoots.empty()) return;
  std::vector<GameObject*> moving;
  for (GameObject* root : movingRoots) ForEachInTree(root, [&](GameObject* go) { moving.push_back(go); });
  // Components move in their creation order.
  std::vector<Component*> order;
  for (Component* c : components_) {
    if (c && std::find(moving.begin(), moving.end(), c->gameObject()) != moving.end()) order.push_back(c);
  }
  for (auto& owned : objects_) {
    if (std::find(moving.begin(), moving.end(), owned.get()) == moving.end()) continue;
    owned->scene_ = &next;
    // Moving the owner leaves a null in objects_, erased after the loop. The objects keep their
    // addresses, so the pointers in moving and order stay good.
    next.objects_.push_back(std::move(owned));
  }
  std::erase(objects_, nullptr);
  auto isMoving = [&](Component* c) {
    return c && std::find(moving.begin(), moving.end(), c->gameObject()) != moving.end();
  };
  for (Component* c : order) {
    // In the order they had; the next scene is built after they arrive, so they come first.
    next.components_.push_back(c);
    if (c->started_ && c->hasUpdate_) next.updateList_.push_back(c);
    if (c->started_ && c->hasLateUpdate_) next.lateUpdateList_.push_back(c);
    if (!c->started_) {
      next.pendingStart_.push_back(c);
      // Counted as a registration, so the next scene's start phase does not skip its look at the
      // list.
      ++next.registrations_;
    }
    if (auto* p = dynamic_cast<RenderProvider*>(c)) next.renderProviders_.push_back(p);
    if (auto* b = dynamic_cast<BoxCollider*>(c)) next.colliders_.push_back(b);
    if (auto* cam = dynamic_cast<Camera*>(c)) next.cameras_.push_back(cam);
  }
  std::erase_if(components_, isMoving);
  std::erase_if(pendingStart_, isMoving);
  std::erase_if(updateList_, isMoving);
  std::erase_if(lateUpdateList_, isMoving);
  std::erase_if(renderProviders_, [&](RenderProvider* c) { return isMoving(c); });
  std::erase_if(colliders_, [&](BoxCollider* c) { return isMoving(c); });
  std::erase_if(cameras_, [&](Camera* c) { return isMoving(c); });
  for (auto& [kind, members] : enabledLists_) {
    for (Component* member : members) {
      // Joined to the next scene before being erased here, which keeps the members' relative
      // order.
      if (isMoving(member)) next.JoinList(kind, member);
    }
    std::erase_if(members, isMoving);
  }
}

void Scene::DestroyAll() {
  for (auto& owned : objects_) {
    // Roots are enough, as each takes its subtree along. Destroy only marks and queues, so
    // objects_ does not change under this loop.
    if (!owned->parent_ && !owned->freed_) Destroy(owned.get());
  }
  RunDeferredDestroys();
  delayedDestroys_.clear();
}

}  // namespace engine
