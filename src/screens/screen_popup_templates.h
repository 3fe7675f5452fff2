#pragma once
// The board screen's pause menu and share popup as scene templates, in the look of the result
// popups (PopupLook). The scene assembly calls RegisterScreenPopupTemplates once; TileManager
// opens them by these names. The share popup needs a NativeShareManager in the scene.

namespace engine {
class Scene;
}

namespace quillmap {

struct ScreenPopupTemplateNames {
  static constexpr const char* PauseMenu = "PauseMenuPopup";   // OptionPopup
  static constexpr const char* BoardShare = "BoardSharePopup";  // InGameSharePopup
};

void RegisterScreenPopupTemplates(engine::Scene& scene);

}  // namespace quillmap
