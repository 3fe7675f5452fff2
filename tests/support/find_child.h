#pragma once
// The first object named name under parent, depth first (parent itself is not looked at).

#include <string>

#include "engine/game_object.h"

namespace quillmap::testing {

inline engine::GameObject* FindChild(engine::GameObject* parent, const std::string& name) {
  if (parent == nullptr) return nullptr;
  for (engine::GameObject* child : parent->children()) {
    if (child->name() == name) return child;
    if (engine::GameObject* found = FindChild(child, name)) return found;
  }
  return nullptr;
}

}  // namespace quillmap::testing
