/*
 * Puts its object back on the parent's origin.
 */
#include "run/CameraFollow.h"

#include "engine/core/Transform.h"

void CameraFollow::ResetPosition() { transform().SetLocalPosition({0.f, 0.f}); }
