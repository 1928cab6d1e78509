/*
 * Turns a wrapper code into its text by searching one constant table. AdSdkTypeName hands out the
 * table's entry, and AdSdkTypeText builds on it, putting the decimal number where the search finds
 * nothing. No state changes here, so the calls may come in any order.
 */
#include "ads/AdTypes.h"

#include <utility>

namespace {
using T = AdSdkType;
// One row per enumerator, None included. A new code needs its own row, or AdSdkTypeText falls back
// to the bare number for it.
constexpr std::pair<T, std::string_view> kNames[] = {
    {T::GADReward, "GADReward"}, {T::GADInterstitial, "GADInterstitial"}, {T::GADBanner, "GADBanner"},
    {T::GADNative, "GADNative"}, {T::GADSplash, "GADSplash"}, {T::LGReward, "LGReward"},
    {T::LGFullscreen, "LGFullscreen"}, {T::FBReward, "FBReward"}, {T::FBInterstitial, "FBInterstitial"},
    {T::FBBanner, "FBBanner"}, {T::CSJReward, "CSJReward"}, {T::CSJFullscreen, "CSJFullscreen"},
    {T::CSJBanner, "CSJBanner"}, {T::CSJInterstitial, "CSJInterstitial"}, {T::CSJNewInterstitial, "CSJNewInterstitial"},
    {T::CSJNative, "CSJNative"}, {T::ADUnionInter, "ADUnionInter"}, {T::ADUnionVideo, "ADUnionVideo"},
    {T::ADUnionBanner, "ADUnionBanner"}, {T::IronSourceInterstitial, "IronSourceInterstitial"},
    {T::IronSourceVideo, "IronSourceVideo"}, {T::GDTReward, "GDTReward"}, {T::GDTInter, "GDTInter"},
    {T::GDTBanner, "GDTBanner"}, {T::GDTFullScreen, "GDTFullScreen"}, {T::MetaAdInter, "MetaAdInter"},
    {T::MetaAdVideo, "MetaAdVideo"}, {T::MetaAdBanner, "MetaAdBanner"}, {T::MetaAdFull, "MetaAdFull"},
    {T::KSReward, "KSReward"}, {T::KSInterstitial, "KSInterstitial"}, {T::KSFullScreen, "KSFullScreen"},
    {T::HuaWeiBanner, "HuaWeiBanner"}, {T::HuaWeiInter, "HuaWeiInter"}, {T::HuaWeiReward, "HuaWeiReward"},
    {T::HuaWeiSplash, "HuaWeiSplash"}, {T::XMBanner, "XMBanner"}, {T::XMInter, "XMInter"},
    {T::XMReward, "XMReward"}, {T::XMNative, "XMNative"}, {T::XMSplash, "XMSplash"},
    {T::XMFullScreen, "XMFullScreen"}, {T::WXBanner, "WXBanner"}, {T::WXInterstitial, "WXInterstitial"},
    {T::WXReward, "WXReward"}, {T::DYBanner, "DYBanner"}, {T::DYInterstitial, "DYInterstitial"},
    {T::DYReward, "DYReward"}, {T::None, "None"},
};
}  // namespace

// The result points into a string literal, so it stays valid for the whole run and a caller may
// keep it.
std::string_view AdSdkTypeName(AdSdkType type) {
  for (const auto& [code, name] : kNames)
    if (code == type) return name;
  return {};
}

// 401 gives "CSJReward" and None gives "None" rather than "-1"; a value without a row, say 499,
// gives "499".
std::string AdSdkTypeText(AdSdkType type) {
  const std::string_view name = AdSdkTypeName(type);
  return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}
