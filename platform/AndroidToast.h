#pragma once
// A text shown as a short Android toast ("android.widget.Toast"), made and shown on the UI thread.
#include <string>

class AndroidToast {
 public:
  static constexpr const char* kToastClass = "android.widget.Toast";
  // What runs on the UI thread: makeText(activity, text, LENGTH_SHORT).show().
  struct ToastRunnable {
    std::string text;
    void Run() const;
  };
  static void Show(std::string text);
};
