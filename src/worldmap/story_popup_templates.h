#pragma once
// The world map's story popups as scene templates (intro letter, ending, credits, unlock,
// level select), in the look of the Story, StoryEnding and UI atlases, named after
// WorldMapPopupTemplateNames. They open centred and shrink to fit a portrait screen.

namespace engine {
class Scene;
}

namespace quillmap {

void RegisterStoryPopupTemplates(engine::Scene& scene);

}  // namespace quillmap
