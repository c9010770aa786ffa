#pragma once

namespace bd {

// The object layers the game gives meaning to, for rendering (what a reflection leaves out)
// and for the rays that must see one kind of object only. The engine keeps its own two:
// Physics::kIgnoreRaycastLayer (2) and the UI's layer (5). Every other layer is 0.
// The scene builders set them; the tools' grab ray, the register's tap and the mirror read
// them through masks (1u << layer).
struct PhysicsLayers {
    // Reflective surfaces (the wall mirror's glass): a reflection never shows them.
    static constexpr int Reflective = 4;
    // The grooming tools' bodies and contacts.
    static constexpr int Tool = 8;
    // The customers' card and cash as the register shows them: the only layer its tap sees.
    // It shares the tools' number, so the register's tap ray would also stop on a tool in its
    // path; moving either to a free layer changes what that ray can hit, so they stay
    // together until a test shows no tool can stand between the register camera and a payment.
    static constexpr int Payment = Tool;
    // The groom head's shell: the only layer the tools' grab ray aims at.
    static constexpr int Head = 9;
    // The hair and beard pieces on the groom head, kept apart from the shell's ray.
    static constexpr int HeadPiece = 10;
    // The walking customers' bodies: they pass through one another (their agents keep them
    // apart) and meet everything else.
    static constexpr int Customer = 11;
};

} // namespace bd
