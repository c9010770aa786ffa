/*
 * Resolves each font's content-relative name to a path string, afresh on every call.
 */
#include "platform/ui/UiFont.h"

#include "platform/content/ContentPaths.h"

namespace bd {

std::string UiFont::RegularPath() { return ContentPaths::Resolve(kRegularFile).string(); }

std::string UiFont::BoldPath() { return ContentPaths::Resolve(kBoldFile).string(); }

} // namespace bd
