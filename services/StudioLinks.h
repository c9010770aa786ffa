#pragma once
#include <string>
#include <string_view>

#include "platform/content/ContentFile.h"

namespace bd {

// The studio's web pages that the main menu opens in the browser: its website and the
// game's privacy policy. Read from the "studio" table of content/deployment.json; both
// must be https links, so a typo cannot send the player somewhere unsafe.
struct StudioLinks {
    static constexpr std::string_view kFileName = "deployment.json";
    static constexpr std::string_view kTableName = "studio";

    std::string websiteURL;
    std::string privacyPolicyURL;

    // Throws ContentError naming the file and field when a link is missing or not https.
    static StudioLinks Load();
    static StudioLinks FromFile(const ContentFile& file);
};

} // namespace bd
