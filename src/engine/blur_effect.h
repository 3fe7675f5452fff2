#pragma once
// A post effect on a camera object: the camera is drawn into an offscreen target which is
// blurred by repeated down- and up-sampling (each pass averages four offset copies) and then
// drawn into the camera's viewport.

#include "engine/component.h"

namespace engine {

class BlurEffect : public Component {
 public:
  float blurSize = 3.0f;  // offset of the sample copies, in pixels of each pass
  int iterations = 2;     // down-sampling passes (each halves the size)
};

}  // namespace engine
