/*
 * Keeps the installed store and a table of goods callbacks in function-local statics, and converts
 * store answers to and from text. Pay hands a purchase to the store and answers by itself only
 * when there is none. The goods table plays no part in Pay; it is filled through RegisterGoods and
 * looked up through GoodsOf.
 */
#include "framework/PaymentService.h"

#include <charconv>
#include <map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace {
// Built on the first call, so it can be used even while other static objects are still being
// initialised.
std::shared_ptr<PaymentService>& Current() {
  static std::shared_ptr<PaymentService> service;
  return service;
}

std::map<std::string, PaymentService::Delivered, std::less<>>& Goods() {
  static std::map<std::string, PaymentService::Delivered, std::less<>> goods;
  return goods;
}

// An empty field stays 0; anything else must be a whole decimal number of T.
template <typename T>
bool ReadNumber(std::string_view field, T& out) {
  if (field.empty()) return true;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), out);
  // Both checks are needed: "3x" parses as 3 but stops early, and 3000000000 is out of range for a
  // 32-bit quantity.
  return error == std::errc() && end == field.data() + field.size();
}

// The token is passed separately so that the full text and the log text share one field order.
// Kind is not written, so a Consume result does not survive a round trip through Parse.
std::string Join(const PurchaseResult& r, std::string_view token) {
  return fmt::format("{}#{}#{}#{}#{}#{}#{}", r.OrderId, r.ProductId, token, r.Quantity, r.PurchaseTime,
                     r.PurchaseState, r.Payload);
}
}  // namespace

const char* PurchaseKindName(PurchaseKind kind) {
  switch (kind) {
    case PurchaseKind::Purchase: return "Purchase";
    case PurchaseKind::Consume: return "Consume";
    case PurchaseKind::Ad: return "Ad";
  }
  return "Purchase";
}

std::optional<PurchaseResult> PurchaseResult::Parse(std::string_view text, std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<PurchaseResult> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::vector<std::string_view> fields;
  size_t start = 0;
  // Stops after six cuts, so whatever follows the sixth "#" is payload: "A#B#C#1#2#0#x#y" ends
  // with the payload "x#y".
  while (fields.size() + 1 < kFields) {
    const size_t cut = text.find('#', start);
    if (cut == std::string_view::npos) break;
    fields.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  if (fields.size() + 1 < kFields) return fail(fmt::format("{} fields where {} are needed", fields.size() + 1, kFields));
  fields.push_back(text.substr(start));
  PurchaseResult r;
  r.OrderId = fields[0];
  r.ProductId = fields[1];
  r.PurchaseToken = fields[2];
  if (!ReadNumber(fields[3], r.Quantity)) return fail(fmt::format("the quantity \"{}\" is no number", fields[3]));
  if (!ReadNumber(fields[4], r.PurchaseTime)) return fail(fmt::format("the time \"{}\" is no number", fields[4]));
  if (!ReadNumber(fields[5], r.PurchaseState)) return fail(fmt::format("the state \"{}\" is no number", fields[5]));
  r.Payload = fields[6];
  return r;
}

std::string PurchaseResult::ToText() const { return Join(*this, PurchaseToken); }

// The placeholder still shows whether the result had a token, since an empty one stays empty.
std::string PurchaseResult::ToLogText() const { return Join(*this, PurchaseToken.empty() ? "" : "(token)"); }

PurchaseResult PurchaseResult::Local(PurchaseKind kind, int64_t accountId, int64_t unixMilliseconds) {
  PurchaseResult r;
  r.Kind = kind;
  // Account 42 at 1700000000123 ms gives the id "421700000000123" and a purchase time of
  // 1700000000 s.
  r.OrderId = fmt::format("{}{}", accountId, unixMilliseconds);
  r.ProductId = r.OrderId;
  r.PurchaseTime = unixMilliseconds / 1000;
  r.PurchaseState = 1;
  return r;
}

void PaymentService::Install(std::shared_ptr<PaymentService> service) { Current() = std::move(service); }

// The caller gets no ownership: the pointer can dangle once another store is installed, which is
// why Pay copies the shared pointer instead.
PaymentService* PaymentService::Installed() { return Current().get(); }

void PaymentService::Pay(const std::string& productId, Delivered delivered, Failed failed) {
  // Held for the call: a store that installs another while it answers stays alive.
  const std::shared_ptr<PaymentService> service = Current();
  if (!service) {
    engine::log::Error("payment: no store is installed; \"{}\" cannot be bought", productId);
    if (failed) failed("no store");
    return;
  }
  service->StartPay(productId, std::move(delivered), std::move(failed));
}

void PaymentService::RegisterGoods(const std::string& productId, Delivered goods) {
  // Empty callbacks are erased rather than stored, so a non-null result of GoodsOf can be called
  // without a further test.
  if (goods) Goods()[productId] = std::move(goods);
  else Goods().erase(productId);
}

const PaymentService::Delivered* PaymentService::GoodsOf(const std::string& productId) {
  const auto found = Goods().find(productId);
  // Points into the map: adding other products leaves it valid, but erasing this one or calling
  // ForgetAllGoods does not.
  return found == Goods().end() ? nullptr : &found->second;
}

void PaymentService::ForgetAllGoods() { Goods().clear(); }
