#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFont.h"
#include "scenes/tutorial/ShopTutorial.h"
#include "scenes/customers/StyleTable.h"
#include "tests/support/FrontendFixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace bd::test {
namespace {

// The UI font's own measures, taken as the window's text drawing takes them: the face
// scaled to the pixel size, words kept whole and wrapped at spaces when a line would pass
// the rect's width, explicit '\n' breaks kept. Enough to tell whether a text fits its
// rect without a window.
class FontMeasure {
public:
    explicit FontMeasure(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(file), {});
        ok_ = !bytes_.empty() && stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0)) != 0;
        if (ok_) {
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
            unitLineHeight_ = static_cast<float>(ascent - descent + gap) * stbtt_ScaleForPixelHeight(&info_, 1.0f);
        }
    }
    bool ok() const { return ok_; }

    float Width(std::string_view text, float pixelSize) const
    {
        const float scale = stbtt_ScaleForPixelHeight(&info_, pixelSize);
        float width = 0.0f;
        int previous = 0;
        for (unsigned char c : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info_, c, &advance, &bearing);
            if (previous != 0) {
                width += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, previous, c)) * scale;
            }
            width += static_cast<float>(advance) * scale;
            previous = c;
        }
        return width;
    }
    float LineHeight(float pixelSize) const { return unitLineHeight_ * pixelSize; }

    // The lines `text` takes in a rect `maxWidth` wide.
    std::vector<std::string> Lines(std::string_view text, float maxWidth, float pixelSize) const
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        std::size_t lastSpace = std::string_view::npos;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                lines.emplace_back(text.substr(start, i - start));
                start = i + 1;
                lastSpace = std::string_view::npos;
                continue;
            }
            if (text[i] == ' ') {
                lastSpace = i;
                continue;
            }
            if (lastSpace != std::string_view::npos && lastSpace > start && Width(text.substr(start, i + 1 - start), pixelSize) > maxWidth) {
                lines.emplace_back(text.substr(start, lastSpace - start));
                start = lastSpace + 1;
                lastSpace = std::string_view::npos;
            }
        }
        lines.emplace_back(text.substr(start));
        return lines;
    }

private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
    bool ok_ = false;
    float unitLineHeight_ = 0.0f;
};

const FontMeasure& Font(bool bold)
{
    static const FontMeasure regular(UiFont::RegularPath());
    static const FontMeasure heavy(UiFont::BoldPath());
    return bold ? heavy : regular;
}

// What is wrong with `text` in a `rect` (reference units), or empty when it fits: a
// line wider than the rect (a word too long to wrap), or more lines than its height holds.
std::string Misfit(std::string_view text, Vector2 rect, int fontSize, bool bold)
{
    const FontMeasure& font = Font(bold);
    const float size = static_cast<float>(fontSize);
    const std::vector<std::string> lines = font.Lines(text, rect.x + 0.5f, size);
    for (const std::string& line : lines) {
        const float width = font.Width(line, size);
        if (width > rect.x + 0.5f) {
            return "\"" + line + "\" is " + std::to_string(static_cast<int>(width)) + " wide in " +
                   std::to_string(static_cast<int>(rect.x));
        }
    }
    // The line box carries room for accents above and a gap below; a block may fill the
    // rect to its glyphs' edges.
    const float height = font.LineHeight(size) * static_cast<float>(lines.size()) - size * 0.25f;
    if (height > rect.y + 0.5f) {
        return std::to_string(lines.size()) + " lines need " + std::to_string(static_cast<int>(height)) + " of " +
               std::to_string(static_cast<int>(rect.y));
    }
    return {};
}

class TextFitTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        ASSERT_TRUE(Font(false).ok() && Font(true).ok()) << UiFont::RegularPath();
    }
    void Open(std::string_view scene, int tutorial)
    {
        Screen::SetSize(1280, 720);
        prefs.SetInt(PrefKeys::Tutorial, tutorial);
        prefs.SetInt(PrefKeys::Day, 3);
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
        Load(scene);
        Step();
    }
    // A text's rect in reference units (the screen is the 1280 x 720 reference).
    static Vector2 SizeOf(const GameObject& object) { return object.GetComponent<RectTransform>()->GetWorldRect().size(); }
    const Text& TextNamed(std::string_view name) const
    {
        GameObject* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<Text>();
    }
};

TEST(FontMeasureTest, WrapsAtSpacesAndKeepsBreaks)
{
    const FontMeasure& font = Font(false);
    ASSERT_TRUE(font.ok());
    const float word = font.Width("barber", 30);
    EXPECT_GT(word, 60.0f);
    EXPECT_LT(word, 120.0f);
    EXPECT_EQ(font.Lines("barber barber", word * 1.5f, 30).size(), 2u);
    EXPECT_EQ(font.Lines("barber barber", word * 3.0f, 30).size(), 1u);
    EXPECT_EQ(font.Lines("barber\nbarber", word * 3.0f, 30).size(), 2u);
    EXPECT_TRUE(Misfit("barber", {word + 1, 40}, 30, false).empty());
    EXPECT_FALSE(Misfit("barberbarber", {word, 40}, 30, false).empty()); // a word does not wrap
    EXPECT_FALSE(Misfit("barber barber barber", {word + 1, 40}, 30, false).empty()); // three lines in one's height
}

// Every text the menu and the shop show as they open (labels, captions, headlines,
// popup messages, prices) fits its rect in the UI font.
TEST_F(TextFitTest, EveryShownTextFitsItsRect)
{
    for (std::string_view scene : {SceneTable::MainMenu.name, SceneTable::Shop.name}) {
        Open(scene, 1);
        int checked = 0;
        for (const auto& object : engine->activeScene().objects()) {
            const Text* text = object->GetComponent<Text>();
            if (object->isDestroyed() || text == nullptr || text->text.empty()) {
                continue;
            }
            ++checked;
            const std::string misfit = Misfit(text->text, SizeOf(*object), text->fontSize, text->bold);
            EXPECT_TRUE(misfit.empty()) << scene << ": " << object->name() << ": " << misfit;
        }
        EXPECT_GT(checked, 40) << scene;
    }
}

// What the designers write in the tables fits where the game shows it: each tutorial
// line in the guide's panel above its buttons, each style's wish under the crosshair.
TEST_F(TextFitTest, DesignersWordsFitWhereTheyAreShown)
{
    Open(SceneTable::Shop.name, 0);
    const Text& task = TextNamed(UiNames::DialogueTask);
    const Vector2 taskRect = SizeOf(*Find(UiNames::DialogueTask));
    // Over the room, and laid out smaller in the corner at the chair and the register.
    const Vector2 cornerRect{kCornerPanel.x - 2.0f * kTaskInsetX, kCornerPanel.y - kTaskInsetBottom - kTaskInsetTop};
    for (const std::string& line : LoadTutorialLines()) {
        const std::string misfit = Misfit(line, taskRect, task.fontSize, task.bold);
        EXPECT_TRUE(misfit.empty()) << "tutorial line \"" << line << "\": " << misfit;
        const std::string cornerMisfit = Misfit(line, cornerRect, task.fontSize, task.bold);
        EXPECT_TRUE(cornerMisfit.empty()) << "tutorial line \"" << line << "\" in the corner: " << cornerMisfit;
    }
    const Text& wish = TextNamed(UiNames::InteractText);
    const Vector2 wishRect = SizeOf(*Find(UiNames::InteractText));
    for (const StyleEntry& style : LoadStyles()) {
        const std::string misfit = Misfit(style.interaction, wishRect, wish.fontSize, wish.bold);
        EXPECT_TRUE(misfit.empty()) << "the wish of " << style.name << ": " << misfit;
    }
}

} // namespace
} // namespace bd::test
