#pragma once
#include <memory>
#include <string>
#include <vector>

namespace bd {

class GameObject;
class Material;
class Renderer;
class RemoveBeard;

// The style numbers a head knows; handlers keep the number as a plain int.
enum class StyleType { Type1 = 0, Type2 = 1, Type3 = 2, Type4 = 3, Type5 = 4, Type6 = 5 };

// One style a customer can ask for: which pieces go and which stay, which hair is
// recoloured and how, which mask colour is wanted, the tool, the price, and what shows
// before and after. Plain data owned by the StyleHandler that lists it; the scene sets
// the content, the customer draws the materials and the mask colour when it starts.
struct Style {
    std::string styleName;
    std::string intrectableString; // what the player reads when looking at the customer
    float cashValue = 0.0f;
    int machineValue = 0; // the tool (SelectedTool)
    bool isFaceMask = false;
    GameObject* FaceMask = nullptr;
    int faceMaskRequired = 0; // mask colour 0..3
    bool isColoringHair = false;
    std::shared_ptr<Material> StartingcolorHair;
    std::shared_ptr<Material> RequiredcolorHair;
    std::vector<Renderer*> StartHairToColor;
    std::vector<Renderer*> RequiredHairToColor;
    std::vector<GameObject*> ObjectsToActive;
    std::vector<GameObject*> ObjectsToActiveAfter;
    std::vector<RemoveBeard*> Removeable;
    std::vector<RemoveBeard*> UnRemoveable;

    // Shows the style's objects and pieces, applies the hair materials and clears the face
    // mask. The grooming job counts the pieces.
    void initilizeStyle();
    // After the work: the "before" objects go, the "after" ones show, the mask goes.
    void resetAfterCutting();
};

} // namespace bd
