#pragma once
// An effect that goes back to its pool whenever its object is switched off (by an animation
// or by its user).

#include "engine/component.h"

namespace animation {

class TicketUseEffect : public engine::Component {
 public:
  void OnDisable() override;

 private:
  bool returning_ = false;
};

}  // namespace animation
