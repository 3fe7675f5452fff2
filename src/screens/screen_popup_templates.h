#pragma once
// The board screen's pause menu and share popup, and the world map's language picker, help
// pages, review request, quit confirmation and share popup, as scene templates in the look of
// the result popups (PopupLook). The scene assembly calls RegisterScreenPopupTemplates once;
// TileManager opens its two by the names below, the world map its own by
// WorldMapPopupTemplateNames. The share popups need a NativeShareManager in the scene.

namespace engine {
class Scene;
}

namespace quillmap {

struct ScreenPopupTemplateNames {
  static constexpr const char* PauseMenu = "PauseMenuPopup";   // OptionPopup
  static constexpr const char* BoardShare = "BoardSharePopup";  // InGameSharePopup
  // One row of the language picker, taken from the object pool.
  static constexpr const char* LanguageRow = "LanguageSettingObject";
};

void RegisterScreenPopupTemplates(engine::Scene& scene);

}  // namespace quillmap
