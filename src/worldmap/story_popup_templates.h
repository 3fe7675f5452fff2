#pragma once
// The world map's story popups as scene templates (intro letter, ending, credits, unlock,
// level select), in the look of the Story, StoryEnding and UI atlases, named after
// WorldMapPopupTemplateNames. They open centred and shrink to fit a portrait screen.

namespace engine {
class Scene;
}

namespace quillmap {

void RegisterStoryPopupTemplates(engine::Scene& scene);

// Starts decoding the intro letter's atlas on a thread, so that the letter opening as the
// intro ends finds its picture ready instead of decoding it in that frame.
void PrefetchIntroLetterAtlas();

}  // namespace quillmap
