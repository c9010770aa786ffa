#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace bd {

// Text from outside (a path, a line of a file) made safe for one log line: control bytes,
// NUL and DEL are written as \n, \t, \r or \xNN, so they can neither split the line nor
// drive the terminal. Bytes from 0x80 up pass, so UTF-8 names read as they are.
// Text longer than kMaxEchoedBytes shows its first kEchoedStartBytes, then "..." and its
// full size, so a megabyte of name cannot flood the log.
std::string Printable(std::string_view text);

inline constexpr std::size_t kMaxEchoedBytes = 512;
inline constexpr std::size_t kEchoedStartBytes = 300;

// Printable(text) in double quotes, with " and \ escaped too: how messages show a path or
// a name, so its ends are plain even when it holds blanks.
std::string Quoted(std::string_view text);
std::string QuotedPath(const std::filesystem::path& path);

} // namespace bd
