#pragma once
// Scene: owns the GameObjects of the running game and drives their lifecycle.

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/template.h"

namespace engine {

class Engine;
class RenderProvider;
class BoxCollider;
class Camera;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();  // destroys every object (OnDisable/OnDestroy as for Destroy)
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }

  GameObject* CreateGameObject(const std::string& name, GameObject* parent = nullptr);

  // The first object (in creation order) active in the hierarchy with that name. "a/b" finds
  // a "b" whose parent is called "a"; a leading "/" asks for "a" to be a root object.
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;

  // In creation order. Inactive means: its object is not active in the hierarchy. Components
  // and objects waiting for destruction are never found.
  template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (!c || !IsFindable(c, includeInactive)) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (Component* c : components_) {
      if (!c || !IsFindable(c, includeInactive)) continue;
      if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    }
    return found;
  }

  // Deferred to the end of the frame; at once the object (and its subtree) is invisible to
  // lookups, gets no further Start/Update/LateUpdate and its routines stop. At the end of the
  // frame the subtree is first disabled (OnDisable, parent before children) and then destroyed
  // (OnDestroy, parent before children); refs to it expire after that.
  void Destroy(GameObject* object);
  // After delay seconds of scaled game time (then as above).
  void Destroy(GameObject* object, float delaySeconds);
  void Destroy(Component* component);
  // Runs the destruction callbacks at once and drops the object from every lookup; its memory
  // (and so its refs) go at the end of the frame. For tools and teardown.
  void DestroyImmediate(GameObject* object);

  // The object (a root object; a child is moved to the root first) survives LoadScene.
  void DontDestroyOnLoad(GameObject* object);

  void RegisterTemplate(Template templ);
  const Template* GetTemplate(const std::string& name) const;
  GameObject* Instantiate(const Template& templ, GameObject* parent = nullptr);
  // By registered name; nullptr and an error line when unknown.
  GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
  // Re-runs the template the original was made from; nullptr and an error line when it was
  // not made from one.
  GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

  std::vector<GameObject*> rootObjects() const;
  // Every live object in creation order (pending destruction included).
  std::vector<GameObject*> allObjects() const;
  int objectCount() const { return static_cast<int>(objects_.size()); }

  // Registries the engine's systems walk, in creation order (holes are nullptr).
  const std::vector<Component*>& allComponents() const { return components_; }
  const std::vector<RenderProvider*>& renderProviders() const { return renderProviders_; }
  const std::vector<BoxCollider*>& colliders() const { return colliders_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Lists a kind of component keeps of its active, enabled members in this scene, so that a
  // system walking them every frame (the UI's event cameras) need not scan every component.
  // A member joins in its OnEnable and leaves in its OnDisable (which also runs before it is
  // destroyed); it moves with its object to the next scene. In the order they joined.
  template <typename T> void JoinEnabledList(T* member) { JoinList(typeid(T), member); }
  template <typename T> void LeaveEnabledList(T* member) { LeaveList(typeid(T), member); }
  template <typename T> const std::vector<Component*>& enabledList() const { return List(typeid(T)); }

  // Frame phases, called by the Engine in order.
  void RunStartPhase();
  void RunUpdatePhase();
  void RunLateUpdatePhase();
  void RunDelayedDestroys(double gameTime);
  void RunDeferredDestroys();

  // For LoadScene: hands the objects marked DontDestroyOnLoad over to the next scene.
  void MoveSurvivorsTo(Scene& next);
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Component;

  static bool IsFindable(const Component* c, bool includeInactive);
  void Register(Component* component);
  void Unregister(Component* component);
  void MarkPendingDestroyRecursive(GameObject* object);
  void DisableTree(GameObject* object);
  void DestroyTreeCallbacks(GameObject* object);
  void FreeTree(GameObject* object);
  void DestroyComponentNow(Component* component);
  void CompactRegistries();
  void JoinList(std::type_index kind, Component* member);
  void LeaveList(std::type_index kind, Component* member);
  const std::vector<Component*>& List(std::type_index kind) const;
  void RunPerFrame(std::vector<Component*>& list, void (Component::*call)(), bool Component::*has, const char* step);
  // Puts the components just started into the per-frame lists, in registration order.
  void JoinPerFrameLists(const std::vector<Component*>& started);

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> components_;                 // creation order, holes while iterating
  std::vector<Component*> pendingStart_;
  // Started components with an Update / LateUpdate of their own (the rest drop out after one
  // call), in the order they were registered: those still waiting to start (inactive
  // templates, hidden popups) cost the frame nothing.
  std::vector<Component*> updateList_;
  std::vector<Component*> lateUpdateList_;
  std::vector<Component*> startedNow_;
  // What the start phase saw at its last full look: nothing new registered and nothing
  // activated since means whatever waits still waits.
  std::uint64_t registrations_ = 0;
  std::uint64_t lookedAtRegistrations_ = 0;
  std::uint64_t lookedAtActivations_ = 0;
  std::vector<RenderProvider*> renderProviders_;
  std::vector<BoxCollider*> colliders_;
  std::vector<Camera*> cameras_;
  std::unordered_map<std::type_index, std::vector<Component*>> enabledLists_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::multimap<double, Ref<GameObject>> delayedDestroys_;
  std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
  int iterating_ = 0;
  bool registriesHaveHoles_ = false;
  bool pendingFree_ = false;  // destroyed objects or components wait to be freed
};

}  // namespace engine
