#pragma once
// Every math type at once.

#include "engine/color.h"
#include "engine/mathf.h"
#include "engine/matrix4x4.h"
#include "engine/quaternion.h"
#include "engine/ray.h"
#include "engine/rect.h"
#include "engine/vector2.h"
#include "engine/vector3.h"
