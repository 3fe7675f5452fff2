/*
 * Keeps a GameObject's local position, Euler angles and scale, and derives the world values from
 * them by going up the parents. A local setter stores its value and calls MarkChanged, which marks
 * the cached matrix here and in everything below as stale and tells the listeners; the matrix is
 * rebuilt when localToWorldMatrix is next asked for. World setters convert their argument into the
 * parent's space and pass it to the local ones. The tree itself is held by the GameObjects, which
 * the parent, child and sibling methods ask.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {
namespace {

// parent * TRS(t, identity, s) without the full product: most objects never turn, and a
// screen of sprites rebuilds this for every one that moves. The terms are summed in the
// order the general product uses.
Matrix4x4 ScaledAndMoved(const Matrix4x4& parent, const Vector3& s, const Vector3& t) {
  // The loop below fills three rows only and relies on a default Matrix4x4 having 0 0 0 1 in the
  // fourth, which is right only when the parent's own bottom row is exactly that.
  const bool affine = parent.m[3][0] == 0 && parent.m[3][1] == 0 && parent.m[3][2] == 0 && parent.m[3][3] == 1;
  if (!affine) return parent * Matrix4x4::TRS(t, Quaternion::identity, s);
  Matrix4x4 r;
  for (int row = 0; row < 3; ++row) {
    const float* p = parent.m[row];
    r.m[row][0] = p[0] * s.x;
    r.m[row][1] = p[1] * s.y;
    r.m[row][2] = p[2] * s.z;
    // With a parent scaled by 2 and standing at x = 10, t.x = 5 gives 2 * 5 + 10 = 20.
    r.m[row][3] = p[0] * t.x + p[1] * t.y + p[2] * t.z + p[3];
  }
  return r;
}

}  // namespace

void Transform::MarkChanged() {
  // Counted before the walk starts, so listeners told in it read its own number from cascade().
  ++sCascades;
  MarkChangedDown();
}

// A transform that is already dirty is still walked: hasChanged may have been cleared since, and
// listeners hear of each change, not just the first after a rebuild.
void Transform::MarkChangedDown() {
  // Must come before the listeners, so that one reading this world matrix gets the new value.
  // Children are marked later and may still return their old matrix during these calls.
  worldDirty_ = true;
  hasChanged = true;
  if (listener_ != nullptr) listener_->OnTransformChanged(*this);
  for (TransformChangeListener* listener : moreListeners_) listener->OnTransformChanged(*this);
  if (!hasChildren_) return;
  for (GameObject* child : gameObject()->children()) child->transform()->MarkChangedDown();
}

void Transform::AddChangeListener(TransformChangeListener* listener) {
  // Null and repeated listeners are ignored, so a listener is told once per change and one removal
  // is enough.
  if (listener == nullptr || listener == listener_) return;
  if (std::find(moreListeners_.begin(), moreListeners_.end(), listener) != moreListeners_.end()) return;
  // RemoveChangeListener refills this slot from the vector, so an empty slot means there are no
  // extra listeners and the order of adding holds.
  if (listener_ == nullptr) {
    listener_ = listener;
    return;
  }
  moreListeners_.push_back(listener);
}

void Transform::RemoveChangeListener(TransformChangeListener* listener) {
  if (listener == nullptr) return;
  if (listener_ == listener) {
    listener_ = nullptr;
    // Keep the order they were added in: the oldest extra one moves up.
    if (!moreListeners_.empty()) {
      listener_ = moreListeners_.front();
      moreListeners_.erase(moreListeners_.begin());
    }
    return;
  }
  std::erase(moreListeners_, listener);
}

// The old value is not compared: setting the same position again still runs a full cascade.
void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
  MarkChanged();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
  localEulerAngles_ = degrees;
  // An exact test on the angles, so 360 degrees counts as rotated and takes the full matrix
  // product.
  rotated_ = degrees != Vector3::zero;
  // Worked out once here rather than on every matrix rebuild: most objects never turn.
  localRotation_ = rotated_ ? Quaternion::Euler(degrees) : Quaternion::identity;
  ++linearChanges_;
  MarkChanged();
}

Quaternion Transform::localRotation() const { return localRotation_; }

// The angles are what is stored: the quaternion kept is rebuilt from them and need not equal the
// one passed in.
void Transform::SetLocalRotation(const Quaternion& rotation) { SetLocalEulerAngles(rotation.eulerAngles()); }

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  ++linearChanges_;
  MarkChanged();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  // The flag alone is enough, without asking the parents, because a change above marks everything
  // below it.
  if (!worldDirty_) return localToWorld_;
  Transform* up = parent();
  if (!up) {
    localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  } else if (!rotated_) {
    // Asking the parent for its matrix rebuilds any stale ones further up first, in both this
    // branch and the next.
    localToWorld_ = ScaledAndMoved(up->localToWorldMatrix(), localScale_, localPosition_);
  } else {
    localToWorld_ = up->localToWorldMatrix() * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  }
  worldDirty_ = false;
  return localToWorld_;
}

// The inverse is worked out on every call and not cached; keep the result when converting many
// points.
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::SetPosition(const Vector3& worldPosition) {
  Transform* up = parent();
  // Under an unturned parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
  SetLocalPosition(up ? up->worldToLocalMatrix().MultiplyPoint(worldPosition) : worldPosition);
}

// Multiplied up the chain from the quaternions rather than taken from the matrix, so scale plays
// no part.
Quaternion Transform::rotation() const {
  Transform* up = parent();
  return up ? up->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(const Quaternion& worldRotation) {
  Transform* up = parent();
  // World is parent * local, so local is the parent's inverse * world; the order matters, as
  // quaternion products do not commute.
  SetLocalRotation(up ? up->rotation().Inverse() * worldRotation : worldRotation);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetEulerAngles(const Vector3& worldDegrees) {
  Transform* up = parent();
  // Without a parent keep the angles as given (a tween to -90 stays -90, not 270).
  if (!up) {
    SetLocalEulerAngles(worldDegrees);
    return;
  }
  SetRotation(Quaternion::Euler(worldDegrees));
}

Vector3 Transform::lossyScale() const {
  Transform* up = parent();
  return up ? Vector3::Scale(up->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint(p); }
// Directions are only turned: neither scale nor position touches them, unlike points, which go
// through the whole matrix.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return rotation().Inverse() * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  if (relativeTo == Space::World) {
    SetPosition(position() + translation);
  } else {
    // Moves along the object's own axes but in world units: (1, 0, 0) moves an unturned object by
    // 1 even at scale 3.
    SetPosition(position() + TransformDirection(translation));
  }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // A turn multiplied on the right is about the object's own axes; on the left, as below, about
    // the world's.
    SetLocalRotation(localRotation() * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

// Moves the object around the point and turns it by the same amount. A half turn about z around
// (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0). Listeners hear two cascades, and in the first the
// rotation is still the old one.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }

void Transform::SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

void Transform::LookAt(const Vector3& worldPoint) { SetForward(worldPoint - position()); }

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  gameObject()->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)]->transform();
}

// Takes the first live child with a matching name at each level and never backs up: if the first
// "a" has no "b", "a/b" gives null even when a second "a" has one.
Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  std::size_t start = 0;
  // The <= gives a trailing slash one more round: "a/" then looks for a child of "a" with an empty
  // name.
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (GameObject* child : at->gameObject()->children()) {
      if (!child->isPendingDestroy() && child->name() == part) {
        next = child->transform();
        break;
      }
    }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() const {
  const Transform* at = this;
  while (at->parent()) at = at->parent();
  return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  GameObject* p = gameObject()->parent();
  if (!p) return 0;
  const auto& siblings = p->children();
  auto it = std::find(siblings.begin(), siblings.end(), gameObject());
  return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  GameObject* p = gameObject()->parent();
  if (!p) return;
  auto& siblings = p->children_;
  auto it = std::find(siblings.begin(), siblings.end(), gameObject());
  if (it == siblings.end()) return;
  siblings.erase(it);
  // Clamped after the erase, so the index is the place in the finished list: moving B of A, B, C,
  // D to 9 clamps to 3 and gives A, C, D, B.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, gameObject());
}

void Transform::SetAsLastSibling() {
  GameObject* p = gameObject()->parent();
  // One past the last valid index; SetSiblingIndex clamps it to the end.
  if (p) SetSiblingIndex(static_cast<int>(p->children().size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  if (!ancestor) return false;
  // A transform counts as a child of itself.
  return this == ancestor || gameObject()->IsChildOf(ancestor->gameObject());
}

}  // namespace engine
