#pragma once
// A direction marker the scene sets on an object for whoever lays its children out; it does
// nothing by itself.

#include "animation/e_align_direction.h"
#include "engine/component.h"

namespace animation {

class AlignChild : public engine::Component {
 public:
  EAlignDirection align = EAlignDirection::Left;
};

}  // namespace animation
