/*
 * Keeps named axes and buttons in one set of fixed tables that all the methods share. An axis
 * write shows at once, while button writes wait in a short queue per button until Commit plays
 * them into held, down and up. The first write to a name adds its entry, which stays until Reset;
 * reading an unknown name adds nothing. GetAxis also asks Input for the keys when the stick is at
 * 0.
 */
#include "platform/input/VirtualInput.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Log.h"
#include "platform/input/Input.h"

namespace bd {
namespace {

struct Name {
    std::array<char, VirtualInput::kMaxNameLength + 1> chars{};
    std::uint8_t length = 0;
    std::string_view view() const { return {chars.data(), length}; }
    // The caller must have checked the length with NameFits, as nothing here bounds the copy. Old
    // characters beyond the new length may remain, but view() stops at length.
    void assign(std::string_view s)
    {
        length = static_cast<std::uint8_t>(s.size());
        std::copy(s.begin(), s.end(), chars.begin());
    }
};

struct Axis {
    Name name;
    float stick = 0.0f;
};

// held lasts across frames, while down and up are rewritten by each Commit. Entries in pending
// alternate between down and up, because Queue drops repeats.
struct Button {
    static constexpr int kPendingCapacity = 4;
    Name name;
    bool held = false;
    bool down = false;
    bool up = false;
    std::array<bool, kPendingCapacity> pending{}; // true = down, false = up, in order
    int pendingCount = 0;
};

// Keys that drive an axis: positive and negative, two keys each.
struct AxisKeys {
    std::string_view axis;
    KeyCode positive[2];
    KeyCode negative[2];
};
// An axis name not listed here gets 0 from the keys.
constexpr AxisKeys kAxisKeys[] = {
    {"Horizontal", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}},
    {"Vertical", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}},
};

struct Tables {
    std::array<Axis, VirtualInput::kMaxAxes> axes{};
    int axisCount = 0;
    std::array<Button, VirtualInput::kMaxButtons> buttons{};
    int buttonCount = 0;
    // Shared by both tables, so once one is reported full the other stays quiet until Reset.
    bool fullLogged = false;
};
Tables tables;

bool NameFits(std::string_view name, const char* what)
{
    if (!name.empty() && name.size() <= VirtualInput::kMaxNameLength) {
        return true;
    }
    Debug::LogError(std::string("VirtualInput: the ") + what + " name '" + std::string(name) +
                    "' must be 1 to 31 characters long");
    return false;
}

// Exact match, case included. Entries are not moved once added, so the pointer keeps meaning the
// same name until Reset.
template <class Entry, size_t N>
Entry* FindEntry(std::array<Entry, N>& entries, int count, std::string_view name)
{
    for (int i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].name.view() == name) {
            return &entries[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

// Searches first, so the length check and the room check concern new names only. Gives nullptr
// when the name does not fit or the table is full; callers then drop the write.
template <class Entry, size_t N>
Entry* FindOrAdd(std::array<Entry, N>& entries, int& count, std::string_view name, const char* what)
{
    if (Entry* found = FindEntry(entries, count, name)) {
        return found;
    }
    if (!NameFits(name, what)) {
        return nullptr;
    }
    if (count == static_cast<int>(N)) {
        if (!tables.fullLogged) {
            tables.fullLogged = true;
            Debug::LogError(std::string("VirtualInput: no room for the ") + what + " '" + std::string(name) +
                            "'; raise VirtualInput::kMaxAxes / kMaxButtons");
        }
        return nullptr;
    }
    Entry& added = entries[static_cast<size_t>(count++)];
    added = Entry{};
    added.name.assign(name);
    return &added;
}

// Opposite keys cancel out: D and A together give 1 - 1 = 0. Two keys for the same side still give
// 1.
float KeyAxis(std::string_view name)
{
    for (const AxisKeys& keys : kAxisKeys) {
        if (keys.axis == name) {
            const bool positive = Input::GetKey(keys.positive[0]) || Input::GetKey(keys.positive[1]);
            const bool negative = Input::GetKey(keys.negative[0]) || Input::GetKey(keys.negative[1]);
            return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
        }
    }
    return 0.0f;
}

void Queue(std::string_view name, bool down)
{
    Button* b = FindOrAdd(tables.buttons, tables.buttonCount, name, "button");
    if (b == nullptr) {
        return;
    }
    // Compares with the last queued change, not with held. A down for a button already held is
    // therefore queued, and Commit discards it.
    if (b->pendingCount > 0 && b->pending[static_cast<size_t>(b->pendingCount - 1)] == down) {
        return; // a second down before any up changes nothing
    }
    // Four changes fit between two Commits, such as down, up, down, up; later ones are dropped.
    if (b->pendingCount == Button::kPendingCapacity) {
        return;
    }
    b->pending[static_cast<size_t>(b->pendingCount++)] = down;
}

} // namespace

float VirtualInput::GetAxis(std::string_view name)
{
    const float stick = GetStickAxis(name);
    // There is no dead zone: a stick value of 0.01 already hides a fully pressed key.
    return stick != 0.0f ? stick : KeyAxis(name);
}

float VirtualInput::GetStickAxis(std::string_view name)
{
    const Axis* axis = FindEntry(tables.axes, tables.axisCount, name);
    return axis != nullptr ? axis->stick : 0.0f;
}

void VirtualInput::SetAxis(std::string_view name, float value)
{
    if (Axis* axis = FindOrAdd(tables.axes, tables.axisCount, name, "axis")) {
        axis->stick = std::clamp(value, -1.0f, 1.0f);
    }
}

bool VirtualInput::GetButton(std::string_view name)
{
    const Button* b = FindEntry(tables.buttons, tables.buttonCount, name);
    return b != nullptr && b->held;
}

bool VirtualInput::GetButtonDown(std::string_view name)
{
    const Button* b = FindEntry(tables.buttons, tables.buttonCount, name);
    return b != nullptr && b->down;
}

bool VirtualInput::GetButtonUp(std::string_view name)
{
    const Button* b = FindEntry(tables.buttons, tables.buttonCount, name);
    return b != nullptr && b->up;
}

void VirtualInput::SetButtonDown(std::string_view name) { Queue(name, true); }
void VirtualInput::SetButtonUp(std::string_view name) { Queue(name, false); }

// Shows at most one change per button and frame. Down, up, down queued together take three
// Commits: the first shows down, the second up, the third down again.
void VirtualInput::Commit()
{
    for (int i = 0; i < tables.buttonCount; ++i) {
        Button& b = tables.buttons[static_cast<size_t>(i)];
        b.down = false;
        b.up = false;
        int used = 0;
        while (used < b.pendingCount) {
            const bool down = b.pending[static_cast<size_t>(used)];
            // An up for a button that is not held ends here and raises no flag.
            if (down == b.held) {
                ++used; // already in that state
                continue;
            }
            if ((down && b.up) || (!down && b.down)) {
                break; // the opposite change happened this frame: this one shows next frame
            }
            b.held = down;
            (down ? b.down : b.up) = true;
            ++used;
        }
        // Moves the unplayed entries to the front in order. Both flags start out false, so at
        // least one entry is used whenever any is pending, and the copy always goes towards the
        // front.
        std::copy(b.pending.begin() + used, b.pending.begin() + b.pendingCount, b.pending.begin());
        b.pendingCount -= used;
    }
}

// Also forgets the names themselves and lets a full table be logged again.
void VirtualInput::Reset() { tables = Tables{}; }

} // namespace bd
