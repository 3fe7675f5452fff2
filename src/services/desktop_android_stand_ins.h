#pragma once
// Puts the desktop's own versions of the game's two Android classes behind the engine's
// bridge: the local-notification manager and the permission manager. They live on one object
// that survives scene changes, so scheduled notifications outlast a scene reload; calling this
// again (every build of the game scene does) keeps the ones already there.

namespace engine {
class Engine;
}

namespace quillmap {

inline constexpr const char* kDesktopAndroidClassesObjectName = "DesktopAndroidClasses";

void RegisterDesktopAndroidStandIns(engine::Engine& engine);

}  // namespace quillmap
