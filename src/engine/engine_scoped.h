#pragma once
// Stores that the layers above the engine keep for the whole process (singleton latches,
// record pools, the back-key stack, the UI camera's pointer state, caches of pictures) belong
// to the engine that is running. Each registers a reset here; every new engine runs them all
// before anything else, so a second engine in the same process (a test program run twice, a
// host that starts the game again) begins exactly where a fresh program would.

namespace engine {

class EngineScoped {
 public:
  using Reset = void (*)();

  // Registering the same function twice keeps one entry. Safe from static initialisers.
  static void OnNewEngine(Reset reset);

  // Called by the engine's constructor.
  static void ResetAll();
};

}  // namespace engine
