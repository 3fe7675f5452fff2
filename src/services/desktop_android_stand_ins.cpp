/*
 * Makes sure both desktop managers exist in the scene, then registers them with the engine's
 * bridge. Each is looked up first and added only if absent, so repeated calls reuse the same
 * components.
 */
#include "services/desktop_android_stand_ins.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "services/desktop_notification_manager.h"
#include "services/desktop_permission_manager.h"
#include "services/talvo_android_permission.h"

namespace quillmap {

void RegisterDesktopAndroidStandIns(engine::Engine& engine) {
  engine::Scene& scene = engine.scene();
  auto* notifications = scene.FindObjectOfType<DesktopNotificationManager>(true);
  auto* permissions = scene.FindObjectOfType<DesktopPermissionManager>(true);
  // A missing manager joins the object of the one that exists; a new persistent object is made
  // only when neither is found.
  engine::GameObject* host = notifications != nullptr ? notifications->gameObject()
                             : permissions != nullptr ? permissions->gameObject()
                                                      : nullptr;
  if (host == nullptr) {
    host = scene.CreateGameObject(kDesktopAndroidClassesObjectName);
    scene.DontDestroyOnLoad(host);
  }
  if (notifications == nullptr) notifications = host->AddComponent<DesktopNotificationManager>();
  if (permissions == nullptr) permissions = host->AddComponent<DesktopPermissionManager>();
  permissions->receiverName = TalvoAndroidPermission::kObjectName;
  // Registration is repeated on each call, including for managers that were already there.
  notifications->RegisterWith(engine.androidBridge());
  permissions->RegisterWith(engine.androidBridge());
}

}  // namespace quillmap
