#include "engine/object.h"

namespace engine {
namespace {
std::int64_t nextInstanceId = 1;  // only the main thread makes objects
}

Object::Object() : instanceId_(nextInstanceId++), life_(std::make_shared<ObjectLife>()) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
