/*
 * Turns script text into a list of timed actions plus messages for the lines it refuses. Parse
 * cuts the text into lines, Tokenize cuts a line into words, and a LineReader hands those words to
 * ParseAction, which fills in one ScriptAction. Problems are recorded in the reader instead of
 * thrown, and the first one on a line becomes its message. Parse then makes the checks that need
 * earlier lines, time order and mouse overlap, using the previous time and the latest drag. Those
 * two values change only when a line is accepted.
 */
#include "platform/script/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/engine/LogText.h"
#include "platform/render/Screen.h"

namespace bd {
namespace {

// A word of the script as a message shows it: control bytes escaped, and cut short, so a
// hostile line can neither drive the terminal nor flood the log.
std::string Echo(std::string_view word)
{
    // Counts the raw bytes, before Printable escapes them: a 61-byte word shows its first 60 bytes
    // and then the dots, and the escaped text may come out longer than 60.
    constexpr std::size_t kMaxEchoed = 60;
    if (word.size() <= kMaxEchoed) {
        return Printable(word);
    }
    return Printable(word.substr(0, kMaxEchoed)) + "...";
}

constexpr double kReferenceWidth = Screen::kReferenceWidth;
constexpr double kReferenceHeight = Screen::kReferenceHeight;
// Passed as `max` it is still enforced, but it also changes the wording in LineReader::Value: a
// number that is too small is told "at least 0" and not a range ending in 1e+07.
constexpr double kNoUpperLimit = 1e7; // times and durations: any sane length

// The words of one line. When `error` is set, `words` holds just what came before the bad quote,
// so the caller must test `error` first.
struct Tokens {
    std::vector<std::string> words;
    std::string error;
};

// Splits on blanks; "double quoted" words keep their blanks; '#' outside quotes ends the line.
Tokens Tokenize(std::string_view line)
{
    Tokens out;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There is no escape for a quote inside quotes: the next '"' closes the word. "" gives
            // an empty word, and a word may start right after the closing quote without a blank.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                out.error = "the quote opened here is never closed";
                return out;
            }
            out.words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = i;
            // A quote in the middle of a bare word is an ordinary character, so ab"c d" splits
            // into ab"c and d". A '#' does end the word, and the outer loop then drops the rest of
            // the line.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') {
                ++end;
            }
            out.words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// Accepts a word only if it is a finite number from start to end: "1.5s" fails on end != last, and
// "inf", which from_chars can read, fails on isfinite. from_chars ignores the locale, so the
// decimal point is always '.'.
std::optional<double> Number(std::string_view word)
{
    double value = 0.0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars takes a leading minus but no plus, so "+0.5" has its sign skipped here.
    if (!word.empty() && *first == '+') {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// One line's words, consumed left to right; the first problem found is kept.
class LineReader {
public:
    explicit LineReader(std::vector<std::string> words) : words_(std::move(words)) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Keeps the first message, since later complaints on the same line often just follow from it.
    void Fail(std::string message)
    {
        if (error_.empty()) {
            error_ = std::move(message);
        }
    }
    bool atEnd() const { return next_ >= words_.size(); }

    // After a failure it returns nothing and consumes nothing. That lets ParseAction ask for
    // several words in a row and test the outcome once at the end. `what` and `usage` serve the
    // message for a missing word.
    std::optional<std::string> Word(std::string_view what, std::string_view usage)
    {
        if (failed()) {
            return std::nullopt;
        }
        if (atEnd()) {
            Fail(std::string(what) + " is missing; write " + std::string(usage));
            return std::nullopt;
        }
        return words_[next_++];
    }

    // The next word as a number within min..max, both ends included. A caller that needs more than
    // `min`, as drag does for its duration, has to test that itself.
    std::optional<double> Value(std::string_view what, std::string_view usage, double min, double max)
    {
        const std::optional<std::string> word = Word(what, usage);
        if (!word) {
            return std::nullopt;
        }
        const std::optional<double> value = Number(*word);
        if (!value) {
            Fail(std::string(what) + " must be a number, not '" + Echo(*word) + "'");
            return std::nullopt;
        }
        if (*value < min && max >= kNoUpperLimit) {
            Fail(std::string(what) + " " + *word + " must be at least " + Format(min));
            return std::nullopt;
        }
        if (*value < min || *value > max) {
            Fail(std::string(what) + " " + *word + " is outside " + Format(min) + ".." + Format(max));
            return std::nullopt;
        }
        return value;
    }

    // Called after an action has read its words. It stays quiet when the line has already failed,
    // because unread words are then expected.
    void ExpectEnd(std::string_view usage)
    {
        if (!failed() && !atEnd()) {
            Fail("unexpected '" + Echo(words_[next_]) + "' at the end; write " + std::string(usage));
        }
    }

    // to_chars without a format writes the shortest text that reads back as the same double, so
    // 0.5 shows as "0.5" and fits the buffer easily.
    static std::string Format(double v)
    {
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
    }

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
    std::string error_;
};

constexpr double kMaxSeconds = kNoUpperLimit;

// Reads the words after the time into `action`. On failure the action may be half filled, or still
// have its default verb Press, so the caller must check in.failed() before using it.
void ParseAction(LineReader& in, ScriptAction& action)
{
    const std::optional<std::string> verb =
        in.Word("the action", "one of press, tap, drag, key, axis, button, network after the time");
    if (!verb) {
        return;
    }
    if (*verb == "press") {
        constexpr std::string_view usage = "'press BUTTON_NAME' or 'press BUTTON_NAME within SECONDS'";
        if (auto name = in.Word("the button name", usage)) {
            action.verb = ScriptVerb::Press;
            action.name = *name;
        }
        // A name with nothing after it leaves coverWait at its default. A lone "within" gets past
        // the word test and fails in Value as a missing wait.
        if (!in.failed() && !in.atEnd()) {
            const auto word = in.Word("within", usage);
            if (word && *word != "within") {
                in.Fail("press takes 'within SECONDS' after the name, not '" + Echo(*word) + "'");
            } else if (const auto wait = in.Value("the wait", usage, 0.0, kMaxSeconds)) {
                action.coverWait = *wait;
            }
        }
        in.ExpectEnd(usage);
    } else if (*verb == "tap") {
        constexpr std::string_view usage = "'tap X Y' in 1280 x 720 reference pixels";
        const auto x = in.Value("x", usage, 0.0, kReferenceWidth);
        const auto y = in.Value("y", usage, 0.0, kReferenceHeight);
        if (x && y) {
            action.verb = ScriptVerb::Tap;
            action.from = {static_cast<float>(*x), static_cast<float>(*y)};
        }
        in.ExpectEnd(usage);
    } else if (*verb == "drag") {
        constexpr std::string_view usage = "'drag X1 Y1 X2 Y2 SECONDS' in 1280 x 720 reference pixels";
        const auto x1 = in.Value("x1", usage, 0.0, kReferenceWidth);
        const auto y1 = in.Value("y1", usage, 0.0, kReferenceHeight);
        const auto x2 = in.Value("x2", usage, 0.0, kReferenceWidth);
        const auto y2 = in.Value("y2", usage, 0.0, kReferenceHeight);
        const auto seconds = in.Value("the drag's duration", usage, 0.0, kMaxSeconds);
        // Value lets 0 through because its lower limit is inclusive. Zero must be refused here, as
        // ScriptPlayer::AdvanceDrag divides by the duration.
        if (seconds && *seconds <= 0.0) {
            in.Fail("the drag's duration must be more than 0 seconds");
        }
        // Every empty result from Value comes with a failure, so not having failed means all five
        // numbers are there to dereference.
        if (!in.failed()) {
            action.verb = ScriptVerb::Drag;
            action.from = {static_cast<float>(*x1), static_cast<float>(*y1)};
            action.to = {static_cast<float>(*x2), static_cast<float>(*y2)};
            action.duration = *seconds;
        }
        in.ExpectEnd(usage);
    } else if (*verb == "key") {
        constexpr std::string_view usage = "'key down|up|tap KEY', e.g. 'key tap Escape'";
        const auto how = in.Word("down, up or tap", usage);
        const auto keyName = in.Word("the key", usage);
        if (how && keyName) {
            if (*how == "down") {
                action.verb = ScriptVerb::KeyDown;
            } else if (*how == "up") {
                action.verb = ScriptVerb::KeyUp;
            } else if (*how == "tap") {
                action.verb = ScriptVerb::KeyTap;
            } else {
                in.Fail("key takes down, up or tap, not '" + Echo(*how) + "'");
            }
            // Checked even if the word before it was wrong; Fail keeps the earlier message, so a
            // line with both words bad reports down, up or tap.
            if (const auto key = KeyCodeFromName(*keyName)) {
                action.key = *key;
            } else {
                in.Fail("unknown key '" + Echo(*keyName) + "'; keys are named like Escape, Space, Return, A, Alpha1, "
                        "Keypad1, UpArrow");
            }
        }
        in.ExpectEnd(usage);
    } else if (*verb == "axis") {
        constexpr std::string_view usage = "'axis NAME VALUE' with VALUE in -1..1, e.g. 'axis Horizontal 0.8'";
        const auto name = in.Word("the axis name", usage);
        const auto value = in.Value("the axis value", usage, -1.0, 1.0);
        if (name && value) {
            action.verb = ScriptVerb::Axis;
            action.name = *name;
            action.value = static_cast<float>(*value);
        }
        in.ExpectEnd(usage);
    } else if (*verb == "button") {
        constexpr std::string_view usage = "'button NAME' to tap it, or 'button NAME down' / 'button NAME up'";
        if (auto name = in.Word("the button name", usage)) {
            action.name = *name;
            action.verb = ScriptVerb::ButtonTap;
            // ButtonTap stands unless a further word replaces it. The atEnd test comes first
            // because Word would report the optional word as missing.
            if (auto how = in.atEnd() ? std::nullopt : in.Word("down or up", usage)) {
                if (*how == "down") {
                    action.verb = ScriptVerb::ButtonDown;
                } else if (*how == "up") {
                    action.verb = ScriptVerb::ButtonUp;
                } else {
                    in.Fail("button takes down or up after the name, not '" + Echo(*how) + "'");
                }
            }
        }
        in.ExpectEnd(usage);
    } else if (*verb == "network") {
        constexpr std::string_view usage = "'network off' or 'network on'";
        if (auto how = in.Word("off or on", usage)) {
            if (*how == "off") {
                action.verb = ScriptVerb::NetworkOff;
            } else if (*how == "on") {
                action.verb = ScriptVerb::NetworkOn;
            } else {
                in.Fail("network takes off or on, not '" + Echo(*how) + "'");
            }
        }
        in.ExpectEnd(usage);
    } else {
        in.Fail("unknown action '" + Echo(*verb) + "'; the actions are press, tap, drag, key, axis, button, network");
    }
}

// Where the mouse is busy with a drag, so a tap or drag that starts inside it is refused.
struct MouseBusy {
    // Starts below 0, the earliest time a script can give, so nothing clashes before the first
    // drag.
    double until = -1.0;
    int line = 0;
};

} // namespace

// Bad lines don't stop the loop, and good lines are still added to result.actions after one, so a
// caller should test ok() before playing them.
ScriptParser::Result ScriptParser::Parse(std::string_view text, std::string_view name)
{
    Result result;
    const std::string shownName = Printable(name);
    double previousTime = 0.0;
    MouseBusy drag;
    int lineNumber = 0;
    size_t start = 0;
    // `<=` gives empty text, or text ending in a newline, one last empty line, which is skipped
    // below. Without a further newline `end` is text.size(), so `start` moves past it and the loop
    // ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;

        // Past the listed ones, bad lines are only counted: the file is still checked to its end.
        auto fail = [&](const std::string& what) {
            if (result.errors.size() < kMaxListedErrors) {
                result.errors.push_back(shownName + ":" + std::to_string(lineNumber) + ": " + what);
            } else {
                ++result.unlistedErrors;
            }
        };
        Tokens tokens = Tokenize(line);
        if (!tokens.error.empty()) {
            fail(tokens.error);
            continue;
        }
        if (tokens.words.empty()) {
            continue;
        }
        // Copied because the words are moved into the reader on the next line. The reader still
        // begins at this word, so the Word call after it steps over it; that call can't fail, as
        // the line has at least one word.
        const std::string when = tokens.words.front();
        LineReader in(std::move(tokens.words));
        in.Word("", "");
        if (when != "at" && when != "after") {
            fail("a line starts with 'at SECONDS' or 'after SECONDS', not '" + Echo(when) + "'");
            continue;
        }
        const auto seconds = in.Value("the time", "'" + when + " SECONDS ACTION'", 0.0, kMaxSeconds);
        ScriptAction action;
        action.line = lineNumber;
        if (seconds) {
            // After a line at 6, "after 1.5" gives 7.5. A refused line doesn't move previousTime,
            // so "after" counts from the last accepted action.
            action.time = when == "at" ? *seconds : previousTime + *seconds;
            // The small allowance covers rounding in summed times: "after 0.1" then "after 0.2"
            // gives 0.30000000000000004, and "at 0.3" must still pass as the same moment.
            if (when == "at" && *seconds + 1e-9 < previousTime) {
                in.Fail("at " + LineReader::Format(*seconds) + " comes before the previous action (at " +
                        LineReader::Format(previousTime) + "); keep the lines in time order");
            }
        }
        ParseAction(in, action);
        const bool usesMouse = action.verb == ScriptVerb::Tap || action.verb == ScriptVerb::Drag;
        // A drag at 8.0 lasting 0.5 blocks the mouse until 8.5. A tap at exactly 8.5 is accepted,
        // since the player finishes a drag before it runs new actions.
        if (!in.failed() && usesMouse && action.time < drag.until) {
            in.Fail("this starts while the drag of line " + std::to_string(drag.line) + " still runs (until " +
                    LineReader::Format(drag.until) + " s); the mouse does one thing at a time");
        }
        if (in.failed()) {
            fail(in.error());
            continue;
        }
        previousTime = action.time;
        if (action.verb == ScriptVerb::Drag) {
            drag = MouseBusy{action.time + action.duration, lineNumber};
        }
        result.actions.push_back(std::move(action));
    }
    return result;
}

} // namespace bd
