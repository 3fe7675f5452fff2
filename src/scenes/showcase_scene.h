#pragma once
// "Showcase": one screen of the UI toolkit at work (sliced paper panel, text in English,
// Japanese and Korean, a clipped scrolling list, a counting button, a pulsing sprite and a
// progress bar). Used to eyeball the toolkit and by the headless end-to-end check, which
// samples a corner of the window (#1E3A5F) and its centre (#F4E9D0).

namespace engine {
class Engine;
}

namespace scenes {

inline constexpr const char* kShowcaseSceneName = "Showcase";

void RegisterShowcaseScene(engine::Engine& engine);

}  // namespace scenes
