#pragma once
// A scroll view that does not follow drags: its content moves only by the scroll wheel, by its
// scrollbars and by positions set in code. A potential drag still stops any running movement.
// Everything else (movement types, inertia, scrollbars, onValueChanged) is the scroll view's.
#include "engine/ui/ScrollRect.h"

class ScrollRectNoDrag : public engine::ScrollRectBase {};
