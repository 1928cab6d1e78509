#pragma once
// The kinds of tutorial dialogs.
enum class TeachDialogType : int { Start = 0, ReBuild = 1, Prop = 2, Fail = 3, Success = 4 };
