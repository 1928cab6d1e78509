/*
 * Translates calls from the SDK's Java listeners into typed C++ operations. Each Invoke matches
 * the method name, unpacks the arguments, calls the virtual operation and returns kDone; a call
 * that does not match goes to the base proxy. User objects are copied into plain text records on
 * the way, so listeners do not handle Java objects.
 */
#include "platform/HykbListeners.h"

#include <memory>

#include "engine/services/JavaArgs.h"

namespace {

using engine::JavaArg;
using engine::JavaObjectArg;

// A getter that fails gives an empty text, so one unreadable field does not lose the whole user.
std::string Text(const engine::AndroidJavaObject& user, std::string_view getter) {
  auto value = user.Call<std::string>(getter);
  return value.ok() ? std::move(value).value() : std::string();
}
const engine::JavaResult kDone = engine::JavaVoid();

// (int code, String message) of a failure; false when the arguments are not that.
template <typename F>
bool Failure(engine::JavaArgs args, F&& forward) {
  const int32_t* code = JavaArg<int32_t>(args, 0);
  const std::string* message = JavaArg<std::string>(args, 1);
  // Just the code is required: a missing message is forwarded as empty text, but without an
  // integer code nothing is forwarded and the caller falls back to the base proxy.
  if (!code) return false;
  forward(*code, message ? *message : std::string());
  return true;
}

}  // namespace

std::optional<ChannelUser> ChannelUser::From(const engine::AndroidJavaObject& user) {
  if (!user) return std::nullopt;
  return ChannelUser{Text(user, "getUserId"), Text(user, "getNick"), Text(user, "getType"), Text(user, "getAccessToken")};
}

std::optional<HykbUser> HykbUser::From(const engine::AndroidJavaObject& user) {
  const std::optional<ChannelUser> read = ChannelUser::From(user);
  if (!read) return std::nullopt;
  HykbUser hykb;
  // Fills the inherited part from the shared reader; HykbUser adds no fields of its own.
  static_cast<ChannelUser&>(hykb) = *read;
  return hykb;
}

engine::JavaResult UnionV2FcmListenerProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  if (method == hykb::kSucceed) {
    if (const auto user = HykbUser::From(JavaObjectArg(args, 0))) OnSucceed(*user);
    else OnSucceed(HykbUser{});
    return kDone;
  }
  // The name is tested first, so Failure forwards nothing for other methods.
  if (method == hykb::kFailed && Failure(args, [this](int32_t c, const std::string& m) { OnFailed(c, m); })) return kDone;
  return AndroidJavaProxy::Invoke(method, args);
}

engine::JavaResult UnionFcmListenerProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  if (method == hykb::kFailed && Failure(args, [this](int32_t c, const std::string& m) { OnFailed(c, m); })) return kDone;
  return AndroidJavaProxy::Invoke(method, args);
}

engine::JavaResult HykbV2InitListenerProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  if (method == hykb::kSucceed) {
    // This interface's success carries no user, so any arguments are ignored.
    OnSucceed();
    return kDone;
  }
  if (method == hykb::kFailed && Failure(args, [this](int32_t c, const std::string& m) { OnFailed(c, m); })) return kDone;
  return AndroidJavaProxy::Invoke(method, args);
}

engine::JavaResult HykbInitListenerProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  if (method == hykb::kSucceed) {
    const auto user = ChannelUser::From(JavaObjectArg(args, 0));
    // The pointer refers to a local record and is valid during the call; a listener that needs the
    // user later must copy it. Null means there was no user.
    OnSucceed(user ? &*user : nullptr);
    return kDone;
  }
  if (method == hykb::kFailed && Failure(args, [this](int32_t c, const std::string& m) { OnFailed(c, m); })) return kDone;
  return AndroidJavaProxy::Invoke(method, args);
}

engine::JavaResult HykbLoginListenerProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  const int32_t* first = JavaArg<int32_t>(args, 0);
  const int32_t* code = JavaArg<int32_t>(args, 1);
  // Both integers must be present before anything is forwarded, whereas the user in argument 2 may
  // be null.
  if (method != hykb::kLogin || !first || !code) return AndroidJavaProxy::Invoke(method, args);
  const auto user = ChannelUser::From(JavaObjectArg(args, 2));
  OnLoginFinished(*first, *code, user ? &*user : nullptr);
  return kDone;
}

engine::JavaResult HykbAntiListenerProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  // The arguments have the same (code, message) layout as a failure, so the same helper unpacks
  // them, whatever the code means.
  if (method == hykb::kAnti && Failure(args, [this](int32_t c, const std::string& m) { OnAnti(c, m); })) return kDone;
  return AndroidJavaProxy::Invoke(method, args);
}

engine::JavaResult HykbUserListenerProxy::Invoke(std::string_view method, engine::JavaArgs args) {
  // Failures alone are forwarded here; a success call goes to the base proxy.
  if (method == hykb::kFailed && Failure(args, [this](int32_t c, const std::string& m) { OnFailed(c, m); })) return kDone;
  return AndroidJavaProxy::Invoke(method, args);
}
