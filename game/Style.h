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
    // Run-time counters. The two for protected pieces have crossed names:
    // CountUnRemoveable is how many must stay, totalCountUnRemoveable how many were lost.
    int CountRemoveable = 0;
    float totalCountRemoveable = 0.0f;
    float CountUnRemoveable = 0.0f;
    int totalCountUnRemoveable = 0;

    // Shows the style's objects and pieces, applies the hair materials, clears the face
    // mask and resets the counters.
    void initilizeStyle();
    // After the work: the "before" objects go, the "after" ones show, the mask goes.
    void resetAfterCutting();
    // Counts a done piece: towards the style if it must go, as lost if it must stay
    // (both when a careless list names it twice).
    void percentageHandler(const RemoveBeard* rb);
    // Completion 0..100 in whole numbers. A face-mask style reads the mask fill (0..1)
    // while `selectedFaceMask` is the wanted colour and 0 otherwise; the others count
    // their pieces, minus up to 50 points for the protected pieces lost.
    float calculatePercentage(int selectedFaceMask, float maskFill) const;
    // A raw percentage as shown: halves to the even whole number, 0 for nothing,
    // negatives and not-a-number.
    static float RoundedPercentage(float raw);
};

} // namespace bd
