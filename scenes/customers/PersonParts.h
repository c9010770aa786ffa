#pragma once

namespace bd {

class GameObject;
class PersonLook;
struct GroomHead;

// Who wears the look: a walker grows its hair style and height; the chair takes the
// height but keeps the groomable head's piece sizes, so the tools reach every piece the
// same; the reference keeps both (its head stands where the seated clip puts it).
enum class LookWearer { Walker, Chair, Reference };

// Points `look` at customer model `model`'s parts: every skin and brow material slot,
// the face mesh's shapes, the beard pieces of `head`, and on a walker its hair pieces,
// spine and head bones.
void FitPersonLook(PersonLook& look, GameObject& model, const GroomHead& head, LookWearer wearer);

} // namespace bd
