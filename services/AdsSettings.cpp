/*
 * Reads the "ads" table of a content file into an AdsSettings, checking each field as it is read,
 * so a caller gets a complete set or an error. Load runs FromFile first and only then lets the
 * environment replace the SDK key, so the file must carry a non-empty key even when the variable
 * is set.
 */
#include "services/AdsSettings.h"

#include <cstdlib>

namespace bd {
namespace {

// Only the error text of ReadAnchor uses this list; ParseAdAnchor decides what is accepted, so a
// new anchor must be added here to be named there.
constexpr AdAnchor kAllAnchors[] = {
    AdAnchor::TopLeft,    AdAnchor::TopCenter,   AdAnchor::TopRight,   AdAnchor::Centered,    AdAnchor::CenterLeft,
    AdAnchor::CenterRight, AdAnchor::BottomLeft, AdAnchor::BottomCenter, AdAnchor::BottomRight,
};

AdAnchor ReadAnchor(const ContentTable& table, std::string_view field)
{
    const std::string text = table.GetString(field);
    if (const auto anchor = ParseAdAnchor(text)) {
        return *anchor;
    }
    // Reached only when the text names no anchor. Nothing is returned after Fail, so this relies
    // on Fail not coming back.
    std::string names;
    for (AdAnchor anchor : kAllAnchors) {
        names += (names.empty() ? "" : ", ") + std::string(AdAnchorName(anchor));
    }
    table.Fail(field, "must be one of " + names + ", not \"" + text + "\"");
}

// Store package names: letters, digits, '.' and '_'. Anything else would change the
// store link RateUs opens. Empty is allowed: the link then names no package.
std::string ReadPackageName(const ContentTable& table, std::string_view field)
{
    std::string name = table.GetString(field);
    // Plain ASCII ranges keep the locale out of it: each byte of an accented letter is refused.
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '_';
        if (!allowed) {
            table.Fail(field, "must be a package name like \"com.studio.game\" (letters, digits, '.' and '_'), not \"" +
                                  name + "\"");
        }
    }
    return name;
}

} // namespace

AdsSettings AdsSettings::FromFile(const ContentFile& file)
{
    const ContentTable ads = file.root().GetTable(kTableName);
    // A misspelt fullscreenPacingSeconds would otherwise go unnoticed and leave the default in
    // force, as it is the one field that may be absent.
    ads.RejectUnknownFields({"PackageName", "sdkKey", "RectBannerPosition", "rectbannerID", "bannerPosition",
                             "appOpenID", "bannerID", "interstitialID", "rewardedID", "fullscreenPacingSeconds"});
    AdsSettings settings;
    settings.PackageName = ReadPackageName(ads, "PackageName");
    settings.sdkKey = ads.GetNonEmptyString("sdkKey");
    settings.RectBannerPosition = ReadAnchor(ads, "RectBannerPosition");
    settings.rectbannerID = ads.GetNonEmptyString("rectbannerID");
    settings.bannerPosition = ReadAnchor(ads, "bannerPosition");
    settings.appOpenID = ads.GetNonEmptyString("appOpenID");
    settings.bannerID = ads.GetNonEmptyString("bannerID");
    settings.interstitialID = ads.GetNonEmptyString("interstitialID");
    settings.rewardedID = ads.GetNonEmptyString("rewardedID");
    if (ads.Has("fullscreenPacingSeconds")) {
        const float pacing = ads.GetFloat("fullscreenPacingSeconds");
        // Written as a negated range so that NaN, which fails every comparison, is refused too; 0
        // and 3600 both pass.
        if (!(pacing >= 0.0f && pacing <= kMaxPacingSeconds)) {
            ads.Fail("fullscreenPacingSeconds", "must be seconds from 0 (no pacing) to 3600, not " +
                                                    std::to_string(pacing));
        }
        settings.fullscreenPacingSeconds = pacing;
    }
    return settings;
}

AdsSettings AdsSettings::Load()
{
    AdsSettings settings = FromFile(ContentFile::Load(kFileName));
    if (const char* key = std::getenv(kSdkKeyVariable); key != nullptr && key[0] != '\0') {
        settings.sdkKey = key;
    }
    return settings;
}

} // namespace bd
