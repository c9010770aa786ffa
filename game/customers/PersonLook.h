#pragma once
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace bd {

class Material;
class Renderer;
class SkinnedMeshRenderer;
class Transform;

// How much of each face shape of the customer model's face mesh a face wears (0..100).
enum FaceShape { kNoseLarge, kNoseSmall, kEarsLarge, kBrowsHeavy, kLipsFull, kFaceShapeCount };

// What makes one customer look like one person for a whole visit: skin, face, hair and
// beard colour, the length of the hair on the crown and round the sides, and height.
struct Appearance {
    std::shared_ptr<Material> skin, hair, beard;
    std::array<float, kFaceShapeCount> face{};
    float hairTop = 1.0f, hairSides = 1.0f; // tuft length on the crown and round the sides and back
    float torsoStretch = 1.0f;              // the spine's height: taller or shorter, same legs and head
};

// One customer model's way of wearing an Appearance: which material slots are skin and
// brows, its face mesh, its beard pieces, and (on a walker) its hair pieces and spine.
// The scene that builds the model fills the parts; the walker keeps its appearance, and
// the chair and the reference model wear the one of the customer they stand for.
class PersonLook : public Component {
public:
    static constexpr int kFirstFaceShape = 1; // the face mesh's shape 0 is the blink

    Appearance appearance;
    std::vector<std::pair<Renderer*, int>> skinSlots;
    std::vector<std::pair<Renderer*, int>> browSlots;
    SkinnedMeshRenderer* face = nullptr;
    std::vector<Renderer*> beardPieces;
    // A walker's only: a chair's pieces keep their size, so the tools' reach stays the same.
    std::vector<Transform*> hairPieces;
    Transform* spine = nullptr;
    Transform* head = nullptr; // given back its own height, so the head keeps its size

    // Wears `look` (allocates nothing: a chair wears a customer's in the middle of a day).
    void Wear(const Appearance& look);
    // Wears another model's.
    void WearLookOf(const PersonLook& other) { Wear(other.appearance); }

private:
    std::vector<float> restHeights_; // each hair piece's height over the head's centre, read once
};

} // namespace bd
