/*
 * Gives the UI its static helpers for adding children, switching objects, fitting colliders and
 * playing one-shot sounds. Both AddChild overloads end in the same placement step, and the lookup
 * by template name hands its result to the template overload. Apart from the shared sound volume
 * no state is kept here. A helper that can't do its work returns nullptr, so callers must test the
 * result.
 */
#include "ui/ngui_tools.h"

#include "engine/audio_source.h"
#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "ui/ui_camera.h"
#include "ui/ui_widget.h"

namespace ui {

float NGUITools::soundVolume = 1.0f;

namespace {

void PlaceUnder(engine::GameObject* child, engine::GameObject* parent) {
  // Attaching is skipped when creation has already done it. The resets below discard any root
  // position, rotation or scale a template brought along.
  if (child->parent() != parent) child->SetParent(parent, false);
  child->transform()->SetLocalPosition(engine::Vector3::zero);
  child->transform()->SetLocalEulerAngles(engine::Vector3::zero);
  child->transform()->SetLocalScale(engine::Vector3::one);
  // Recursive, because nested objects must be on a layer that UICamera's ray mask includes, not
  // just the root.
  child->SetLayerRecursively(parent->layer());
}

}  // namespace

engine::GameObject* NGUITools::AddChild(engine::GameObject* parent, const std::string& name) {
  if (parent == nullptr || parent->scene() == nullptr) return nullptr;
  engine::GameObject* child = parent->scene()->CreateGameObject(name, parent);
  PlaceUnder(child, parent);
  return child;
}

engine::GameObject* NGUITools::AddChild(engine::GameObject* parent,
                                        const engine::Template& prefab) {
  if (parent == nullptr || parent->scene() == nullptr) return nullptr;
  engine::GameObject* child = parent->scene()->Instantiate(prefab, parent);
  if (child == nullptr) return nullptr;
  PlaceUnder(child, parent);
  return child;
}

engine::GameObject* NGUITools::AddChildFromTemplate(engine::GameObject* parent,
                                                    const std::string& templateName) {
  if (parent == nullptr || parent->scene() == nullptr) return nullptr;
  const engine::Template* prefab = parent->scene()->GetTemplate(templateName);
  if (prefab == nullptr) {
    engine::Log::Error("NGUITools: no template \"" + templateName + "\"");
    return nullptr;
  }
  return AddChild(parent, *prefab);
}

void NGUITools::SetActive(engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

bool NGUITools::GetActive(const engine::GameObject* object) {
  return object != nullptr && object->activeInHierarchy();
}

engine::BoxCollider* NGUITools::AddWidgetCollider(engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  auto* collider = object->GetOrAddComponent<engine::BoxCollider>();
  // Without a widget the collider is still returned, only not sized. The flag covers later resizes
  // and the direct call covers the present size.
  if (auto* widget = object->GetComponent<UIWidget>()) {
    widget->autoResizeBoxCollider = true;
    widget->ResizeCollider();
  }
  return collider;
}

engine::AudioSource* NGUITools::PlaySound(const std::shared_ptr<engine::AudioClip>& clip,
                                          float volume) {
  engine::Engine* running = engine::Engine::Current();
  if (!clip || running == nullptr) return nullptr;
  float level = volume * soundVolume;
  // A volume of 0.1 with soundVolume 0.05 gives 0.005, so nothing plays and no audio source is
  // created.
  if (level <= 0.01f) return nullptr;
  engine::Scene& scene = running->scene();
  engine::GameObject* owner = nullptr;
  if (auto* uiCamera = scene.FindObjectOfType<UICamera>()) owner = uiCamera->gameObject();
  // The fallback object is looked up by name before it is created, so repeated sounds share one
  // source.
  if (owner == nullptr) owner = scene.Find("UI Sound");
  if (owner == nullptr) owner = scene.CreateGameObject("UI Sound");
  auto* source = owner->GetOrAddComponent<engine::AudioSource>();
  source->PlayOneShot(clip, level);
  return source;
}

}  // namespace ui
