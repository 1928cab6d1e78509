#include "framework/PaymentService.h"

#include <utility>

#include "engine/core/Log.h"

namespace {
std::shared_ptr<PaymentService>& Current() {
  static std::shared_ptr<PaymentService> service;
  return service;
}
}  // namespace

void PaymentService::Install(std::shared_ptr<PaymentService> service) { Current() = std::move(service); }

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
