#pragma once
// Hands the drags on its object's collider to a scroll view elsewhere in the scene (by
// default the one above it), for content that doesn't sit under the scroll view.

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/ui_camera.h"
#include "ui/ui_scroll_view.h"

namespace ui {

class UIDragScrollView : public engine::Component, public UIEventHandler {
 public:
  engine::Ref<UIScrollView> scrollView;

  void Start() override {
    if (!scrollView) scrollView = GetComponentInParent<UIScrollView>();
  }

  bool receivesDrag() const override { return scrollView.get() != nullptr; }
  void OnPress(bool isPressed) override {
    if (UIScrollView* view = scrollView.get()) view->Press(isPressed);
  }
  void OnDragStart() override {
    if (UIScrollView* view = scrollView.get()) view->DragStarted();
  }
  void OnDrag(const engine::Vector2& delta) override {
    if (UIScrollView* view = scrollView.get()) view->Drag(delta);
  }
};

}  // namespace ui
