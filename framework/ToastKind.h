#pragma once
// The kinds of toast: Tips1 stays until a button or its closing time; Tips2 and Tips4 float up
// and fade out; Tips3 shows a backdrop and stays until a button or its closing time.
enum class ToastKind : int { Tips1 = 0, Tips2 = 1, Tips3 = 2, Tips4 = 3 };
