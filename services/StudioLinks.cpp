/*
 * Reads the studio's two links from the deployment content and checks each one before a
 * StudioLinks is returned.
 */
#include "services/StudioLinks.h"

#include "platform/device/UrlSchemeFilter.h"

namespace bd {
namespace {

std::string ReadHttpsLink(const ContentTable& table, std::string_view field)
{
    std::string url = table.GetString(field);
    if (!url.starts_with("https://") || !UrlSchemeFilter::Allows(url)) {
        table.Fail(field, "must be an https:// link without spaces, not \"" + url + "\"");
    }
    return url;
}

} // namespace

StudioLinks StudioLinks::FromFile(const ContentFile& file)
{
    const ContentTable studio = file.root().GetTable(kTableName);
    studio.RejectUnknownFields({"websiteURL", "privacyPolicyURL"});
    StudioLinks links;
    links.websiteURL = ReadHttpsLink(studio, "websiteURL");
    links.privacyPolicyURL = ReadHttpsLink(studio, "privacyPolicyURL");
    return links;
}

StudioLinks StudioLinks::Load() { return FromFile(ContentFile::Load(kFileName)); }

} // namespace bd
