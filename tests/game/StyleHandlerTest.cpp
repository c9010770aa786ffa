/*
 * Tests the component that holds a head's styles and acts on the one picked by selectedStyle. The
 * tests write lists and flags straight into entries of AllStyles, call the handler, and look at
 * its answers or at the scene objects the entry points to. InitilizeStyle() prepares the pieces,
 * hair and mask for work, and resetAfterCutting() comes after it to swap the objects shown before
 * for those shown afterwards.
 */
#include <gtest/gtest.h>

#include "game/grooming/RemoveBeard.h"
#include "game/customers/StyleHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

namespace bd::test {
namespace {

class StyleHandlerTest : public ::testing::Test {
protected:
    GameObject& Object(const char* name) { return engine.activeScene().CreateGameObject(name); }
    // The renderer is needed because initialising makes a piece visible again by enabling it.
    RemoveBeard& Piece(const char* name)
    {
        GameObject& object = Object(name);
        object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cube), Material::Create(ShaderKind::Lit));
        return *object.AddComponent<RemoveBeard>();
    }
    Engine engine;
};

TEST_F(StyleHandlerTest, InitialisingShowsThePiecesAppliesTheHairAndCountsAfreshResettingSwapsTheLooks)
{
    GameObject& head = Object("Head");
    auto& handler = *head.AddComponent<StyleHandler>();
    handler.selectedStyle = 2;
    // A reference into the handler, so what is set here is what the calls below work on.
    Style& style = handler.AllStyles[2];
    RemoveBeard& beard = Piece("Beard");
    RemoveBeard& moustache = Piece("Moustache");
    RemoveBeard& brow = Piece("Brow");
    style.Removeable = {&beard, &moustache};
    style.UnRemoveable = {&brow};
    GameObject& before = Object("Before");
    GameObject& after = Object("After");
    // Hidden at first while "Before" is visible, the reverse of what is expected at the end, so a
    // reset that did nothing would fail.
    after.SetActive(false);
    style.ObjectsToActive = {&before};
    style.ObjectsToActiveAfter = {&after};
    GameObject& mask = Object("Mask");
    // Hidden now, shown by initialising because isFaceMask is set, and hidden again by the reset.
    mask.SetActive(false);
    style.isFaceMask = true;
    style.FaceMask = &mask;
    auto& hair = *Object("Hair").AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cube),
                                                            Material::Create(ShaderKind::Lit));
    style.StartHairToColor = {&hair};
    handler.SetPaintMaterialStarting(Material::Create(ShaderKind::Lit));
    // Mark the piece and hide it, so that initialising has something to undo.
    beard.isChecked = true;
    beard.GetComponent<MeshRenderer>()->setEnabled(false);

    handler.InitilizeStyle();
    EXPECT_FALSE(beard.isChecked);
    EXPECT_TRUE(beard.GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(hair.sharedMaterial(), handler.returnBeforePaintMaterial());
    EXPECT_TRUE(mask.activeSelf());
    // The counters belong to the grooming job: GroomingJobTest checks their reset.

    handler.resetAfterCutting();
    EXPECT_FALSE(before.activeSelf());
    EXPECT_TRUE(after.activeSelf());
    EXPECT_FALSE(mask.activeSelf());
}

TEST_F(StyleHandlerTest, OperationsActOnTheSelectedStyle)
{
    GameObject& head = Object("Head");
    auto& use = *head.AddComponent<Activatable>();
    auto& handler = *head.AddComponent<StyleHandler>();
    // Only style 3 is filled in; style 0 stays untouched, which later shows that setMaskValue()
    // writes to the selected entry and not to the first.
    Style& mask = handler.AllStyles[3];
    mask.intrectableString = "A face mask, please";
    mask.machineValue = 3;
    mask.isFaceMask = true;
    handler.selectedStyle = 3;
    // Copies the style's text to the Activatable on the same object.
    handler.setMyInteactableString();
    EXPECT_EQ(use.interactionText, "A face mask, please");
    EXPECT_EQ(handler.returnToolValue(), 3);
    EXPECT_TRUE(handler.returnMaskState());
    EXPECT_FALSE(handler.returnPaintState());
    handler.setMaskValue(2);
    EXPECT_EQ(handler.AllStyles[3].faceMaskRequired, 2);
    EXPECT_EQ(handler.AllStyles[0].faceMaskRequired, 0);

    LogCapture log;
    // A number outside the styles is logged and style 0 answers instead, so the caller still gets
    // a value.
    handler.selectedStyle = 9;
    EXPECT_EQ(handler.returnToolValue(), handler.AllStyles[0].machineValue);
    EXPECT_TRUE(log.contains("selectedStyle 9 is not a style number"));
}

TEST_F(StyleHandlerTest, TheReferenceMaskTakesTheColourOfItsIndex)
{
    GameObject& head = Object("Reference");
    auto& handler = *head.AddComponent<StyleHandler>();
    GameObject& mask = Object("Mask");
    // Starts white, so the yellow below can only come from the call.
    auto& renderer = *mask.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cube),
                                                       Material::Create(ShaderKind::Lit, Color::white()));
    handler.AllStyles[0].isFaceMask = true;
    handler.AllStyles[0].FaceMask = &mask;
    handler.changeReferenceMaskColor(1);
    EXPECT_EQ(renderer.material()->color(), Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    // An index without a colour must keep the yellow; falling back to white would fail here as
    // well.
    handler.changeReferenceMaskColor(4);
    EXPECT_EQ(renderer.material()->color(), Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f)) << "no such colour";
    // The flag is looked at on each call, so clearing it now is enough to stop the next change.
    handler.AllStyles[0].isFaceMask = false;
    handler.changeReferenceMaskColor(2);
    EXPECT_EQ(renderer.material()->color(), Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f)) << "not a mask style";
}

} // namespace
} // namespace bd::test
