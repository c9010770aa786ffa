#pragma once
#include <stdexcept>

namespace bd {

// A content table that cannot be used: missing, unreadable, not valid JSON, or a field
// that is absent or of the wrong kind. The message names the file, the entry and the
// field, ready to show as it is; the run stops before any scene uses the table.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bd
