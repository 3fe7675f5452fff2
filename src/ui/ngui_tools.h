#pragma once
// Small helpers of the UI: children from templates, switching objects on and off, colliders
// that fit widgets, and one-shot UI sounds.

#include <memory>
#include <string>

#include "engine/audio_clip.h"
#include "engine/game_object.h"
#include "engine/template.h"

namespace engine {
class AudioSource;
class BoxCollider;
}  // namespace engine

namespace ui {

class NGUITools {
 public:
  // A new empty child on the parent's layer, at the parent's origin.
  static engine::GameObject* AddChild(engine::GameObject* parent,
                                      const std::string& name = "GameObject");
  // A new instance of the template under parent: local position and rotation zero, scale one,
  // on the parent's layer. nullptr without a parent or scene.
  static engine::GameObject* AddChild(engine::GameObject* parent, const engine::Template& prefab);
  // The same by registered template name (nullptr and a log line when unknown).
  static engine::GameObject* AddChildFromTemplate(engine::GameObject* parent,
                                                  const std::string& templateName);

  static void SetActive(engine::GameObject* object, bool active);
  static bool GetActive(const engine::GameObject* object);

  // A box collider sized to the object's widget (and kept so when the widget resizes).
  static engine::BoxCollider* AddWidgetCollider(engine::GameObject* object);

  // Plays the clip once at volume × soundVolume on the UI's audio source and returns that
  // source; nullptr when there is no clip or nothing can play.
  static engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip,
                                        float volume = 1.0f);
  static float soundVolume;
};

}  // namespace ui
