#include "services/save_trouble_notice.h"

#include "engine/game_object.h"
#include "services/desktop_notification_toast.h"
#include "storage/utility.h"
#include "ui/localization.h"

namespace quillmap {

void SaveTroubleNotice::Awake() {
  // Told from inside a save: the toast is built on the next update, outside whatever saved.
  Utility::SetSaveTroubleListener([this] { pending_ = true; });
}

void SaveTroubleNotice::Start() {
  // Saves made before the scene was up (the options on first use) may already be failing.
  if (Utility::SavesFailing()) pending_ = true;
}

void SaveTroubleNotice::Update() {
  if (!pending_) return;
  pending_ = false;
  if (DesktopNotificationToast::Show(*gameObject()->scene(), ui::Localization::Get(TITLE_KEY),
                                     ui::Localization::Get(MESSAGE_KEY)) != nullptr) {
    ++shownCount_;
  }
}

void SaveTroubleNotice::OnDestroy() { Utility::SetSaveTroubleListener(nullptr); }

}  // namespace quillmap
