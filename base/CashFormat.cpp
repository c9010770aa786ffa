#include "base/CashFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace bd {

namespace {

// Whole cents as digits with the point two places from the right, then trimmed.
std::string FromCents(long long cents)
{
    const bool negative = cents < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

void TrimFraction(std::string& text)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return;
    }
    std::size_t end = text.size();
    while (end > point + 1 && text[end - 1] == '0') {
        --end;
    }
    if (end == point + 1) {
        end = point;
    }
    text.resize(end);
}

} // namespace

std::string FormatCash(float amount)
{
    if (!std::isfinite(amount)) {
        // A damaged store can hold anything; show it as the number it is rather than guess.
        return std::isnan(amount) ? "nan" : (amount < 0.0f ? "-inf" : "inf");
    }
    // The shortest digits that read back as the same float: 0.1f stays "0.1" rather than the
    // float's exact 0.100000001..., and 1234567.9f stays "1234567.9" rather than "...875".
    char digits[64];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed);
    std::string text = written.ec == std::errc{} ? std::string(digits, written.ptr) : std::string("0");

    const std::size_t point = text.find('.');
    if (point != std::string::npos && text.size() - point - 1 > 2) {
        // More than cents: only small amounts get here (large floats are never that fine), where
        // the double product rounds to the intended cent.
        text = FromCents(std::llround(static_cast<double>(amount) * 100.0));
    }
    TrimFraction(text);
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string FormatCashWithDollar(float amount)
{
    return FormatCash(amount) + "$";
}

std::string FormatCents(std::int64_t cents)
{
    std::string text = FromCents(cents);
    TrimFraction(text);
    return text;
}

std::string FormatCentsWithDollar(std::int64_t cents) { return FormatCents(cents) + "$"; }

} // namespace bd
