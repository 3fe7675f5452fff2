#pragma once
// Position, rotation (Euler degrees; the game turns about z) and scale of a GameObject, local
// to its parent. World values are derived and cached until something above changes.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/matrix4x4.h"
#include "engine/quaternion.h"
#include "engine/vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform;

// Told at once whenever a transform it listens to, or one above it, changes (position,
// rotation, scale or parent), so a watcher need not look at quiet transforms every frame.
// A listener must not add or remove listeners from inside the call.
class TransformChangeListener {
 public:
  virtual void OnTransformChanged(Transform& changed) = 0;

 protected:
  ~TransformChangeListener() = default;
};

class Transform : public Component {
 public:
  Transform() = default;

  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& position);
  const Vector3& localEulerAngles() const { return localEulerAngles_; }
  void SetLocalEulerAngles(const Vector3& degrees);
  Quaternion localRotation() const;
  void SetLocalRotation(const Quaternion& rotation);
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& scale);

  Vector3 position() const;
  void SetPosition(const Vector3& worldPosition);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& worldRotation);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& worldDegrees);
  // Product of the scales up the chain (rotation ignored, as it is approximate anyway).
  Vector3 lossyScale() const;

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& localPoint) const;
  Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
  Vector3 TransformDirection(const Vector3& localDirection) const;
  Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
  Vector3 TransformVector(const Vector3& localVector) const;
  Vector3 InverseTransformVector(const Vector3& worldVector) const;

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  // The local +z axis in world space; SetForward turns the object to look along dir.
  Vector3 forward() const;
  void SetForward(const Vector3& direction);
  Vector3 up() const;
  Vector3 right() const;
  void LookAt(const Vector3& worldPoint);

  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& childName) const;  // direct children; "a/b" walks down
  Transform* root() const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;

  // Set whenever this transform or one above it changes; whoever watches clears it.
  bool hasChanged = true;
  // Grows with every change of the local rotation or scale (not of the position), so a
  // watcher can tell a transform that only moved from one that turned or grew.
  std::uint32_t linearChanges() const { return linearChanges_; }

  // Listeners are not owned; one must be removed before it goes away.
  void AddChangeListener(TransformChangeListener* listener);
  void RemoveChangeListener(TransformChangeListener* listener);
  // A change of one transform reaches its listeners and then, parents before children, those
  // of everything below it: one cascade. This numbers the cascade being told, so a listener
  // can tell whether a transform above it was reached by the same change.
  static std::uint64_t cascade() { return sCascades; }

 private:
  friend class GameObject;
  void MarkChanged();
  void MarkChangedDown();
  static inline std::uint64_t sCascades = 0;

  // What a move reads and writes (with hasChanged above) comes first, in one cache line.
  Vector3 localPosition_{0, 0, 0};
  std::uint32_t linearChanges_ = 0;
  mutable bool worldDirty_ = true;
  bool rotated_ = false;      // localEulerAngles_ is not all zero
  // The object has children (kept by GameObject), so telling of a change need not read
  // the object when it has none.
  bool hasChildren_ = false;
  // Nearly every watched transform has one listener: kept inline, the rest beside it.
  TransformChangeListener* listener_ = nullptr;
  std::vector<TransformChangeListener*> moreListeners_;
  Vector3 localEulerAngles_{0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Quaternion localRotation_;  // kept in step with localEulerAngles_
  mutable Matrix4x4 localToWorld_;
};

}  // namespace engine
