#pragma once
// The persistent, self-creating singleton base: the one T of the game, found in the scene or
// made on first use on an object of its own that survives scene changes. Once that object
// has been destroyed (the application is quitting) it is never made again by that engine.
//
//   class FlagManager : public Singleton<FlagManager> { ... };

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/engine_scoped.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "shell/scene_singleton.h"

namespace quillmap {

// The class name as written, without its namespace: "FlagManager".
template <typename T>
std::string ShortTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  const std::size_t templateStart = name.find('<');
  const std::size_t lastScope = name.rfind("::", templateStart);
  return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

template <typename T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    RegisterReset();
    if (applicationIsQuitting) {
      engine::Log::Warning("[Singleton] Instance '" + ShortTypeName<T>() +
                           "' already destroyed on application quit. Won't create again - "
                           "returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> hold(_lock);
    if (!_instance) Acquire();
    return _instance.get();
  }

  static bool IsApplicationQuitting() { return applicationIsQuitting; }

  // A derived OnDestroy must call this one.
  void OnDestroy() override {
    RegisterReset();
    T* current = _instance.get();
    if (current == nullptr || current == static_cast<T*>(this)) applicationIsQuitting = true;
  }

 private:
  // The latch is the running engine's: a new engine may make the singleton again.
  static void RegisterReset() {
    static const bool registered = [] {
      engine::EngineScoped::OnNewEngine([] {
        applicationIsQuitting = false;
        _instance = nullptr;
      });
      return true;
    }();
    (void)registered;
  }

  static void Acquire() {
    engine::Scene* scene = CurrentScene();
    if (scene == nullptr) return;
    const std::vector<T*> found = scene->FindObjectsOfType<T>();
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() > 1) {
      engine::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 "
          "singleton! Reopening the scene might fix it.");
      return;
    }
    if (found.empty()) {
      engine::GameObject* singleton = scene->CreateGameObject("(singleton) " + ShortTypeName<T>());
      _instance = singleton->AddComponent<T>();
      scene->DontDestroyOnLoad(singleton);
      engine::Log::Info("[Singleton] An instance of " + ShortTypeName<T>() +
                        " is needed in the scene, so '" + singleton->name() +
                        "' was created with DontDestroyOnLoad.");
      return;
    }
    engine::Log::Info("[Singleton] Using instance already created: " +
                      _instance->gameObject()->name());
  }

  inline static engine::Ref<T> _instance;
  inline static std::mutex _lock;
  inline static bool applicationIsQuitting = false;
};

}  // namespace quillmap
