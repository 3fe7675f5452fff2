/*
 * Describes how geometry is drawn: texture, tint, blending and place in the render order.
 * Renderers share it by shared_ptr, so a change shows on all its users.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/platform.h"

namespace engine {

// A forward declaration is enough for a shared_ptr member.
class Texture2D;

class Material {
 public:
  static constexpr int kTransparentQueue = 3000;
  static std::shared_ptr<Material> Create(std::shared_ptr<Texture2D> texture = nullptr) {
    auto m = std::make_shared<Material>();
    m->mainTexture = std::move(texture);
    return m;
  }

  std::shared_ptr<Texture2D> mainTexture;
  Color color{1, 1, 1, 1};  // tint multiplied into the vertex colours
  int renderQueue = kTransparentQueue;
  BlendMode blendMode = BlendMode::Alpha;
  std::string name;
};

}  // namespace engine
