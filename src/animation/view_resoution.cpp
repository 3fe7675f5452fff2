/*
 * Applies the fixed design size to the UI root or to the screen, as two independent actions that
 * Awake publishes by name.
 */
#include "animation/view_resoution.h"

#include <any>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "ui/ui_root.h"

namespace animation {

void ViewResoution::Awake() {
  Expose("ChangeResoultion", [this](const std::any&) { ChangeResoultion(); });
  Expose("OnFullScreenButtonClicked", [this](const std::any&) { OnFullScreenButtonClicked(); });
}

void ViewResoution::ChangeResoultion() {
  if (!uiroot) {
    engine::Log::Warning("ViewResoution: no UI root to lay out");
    return;
  }
  // All the scaling fields are set before the single UpdateScale call, so the layout is not
  // computed from a half-changed set.
  uiroot->scalingStyle = ui::UIRoot::Scaling::Constrained;
  uiroot->manualWidth = kDesignWidth;
  uiroot->manualHeight = kDesignHeight;
  uiroot->fitWidth = false;
  uiroot->fitHeight = true;
  uiroot->UpdateScale();
}

void ViewResoution::OnFullScreenButtonClicked() {
  engine::Screen& screen = engine()->screen();
  screen.SetResolution(kDesignWidth, kDesignHeight, !screen.fullScreen());
}

}  // namespace animation
