/*
 * Posts completions to the UI thread, unless an installed ads initialisation takes the callback
 * over.
 */
#include "platform/GoogleServices.h"

#include <utility>

#include "engine/services/AndroidJavaProxy.h"

void GoogleServices::CheckAndFixDependencies(std::function<void(int status)> done) {
  if (!done) return;
  // The status is copied now; later changes to dependencyStatus do not alter this answer.
  engine::RunOnUiThread([done = std::move(done), status = dependencyStatus] { done(status); });
}

void GoogleServices::InitializeMobileAds(std::function<void()> done) {
  if (initializeMobileAds) return initializeMobileAds(std::move(done));
  if (done) engine::RunOnUiThread(std::move(done));
}
