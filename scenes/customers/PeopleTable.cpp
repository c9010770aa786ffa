/*
 * Turns the people table into ready-made looks. LoadPeople checks and converts each list, and the
 * wardrobe then builds one skin material per tone and a hair and beard pair per hair colour. Pick
 * combines them with five draws from the wardrobe's own stream, handing out shared materials
 * instead of new ones. Draw divides by a list's size, so it depends on LoadPeople having refused
 * empty lists.
 */
#include "scenes/customers/PeopleTable.h"

#include <string>
#include <utility>

#include "platform/content/ContentFile.h"
#include "platform/content/ContentTable.h"
#include "platform/engine/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "scenes/customers/CustomerModel.h"

namespace bd {
namespace {

constexpr const char* kPeopleFile = "people.json";
constexpr float kShortest = 1.6f, kTallest = 2.0f;
constexpr float kMinLength = 0.4f, kMaxLength = 1.8f;

Color HexField(const ContentTable& entry, const char* field)
{
    // Length, hash and digits are all checked before std::stoul runs, so it can neither throw nor
    // stop halfway. "#FF8000" becomes 0xFF8000, while "#FFF" fails on its length.
    const std::string text = entry.GetString(field);
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        entry.Fail(field, "must be a colour like #RRGGBB");
    }
    return Color::Hex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}

std::vector<ContentTable> List(const ContentTable& root, const char* field)
{
    std::vector<ContentTable> entries = root.GetEntries(field);
    if (entries.empty()) {
        root.Fail(field, "must list at least one entry");
    }
    return entries;
}

// Copies `like` before changing it, so the model's own material keeps its colour and name. When
// the model lacks that material, a plain Lit one takes its place.
std::shared_ptr<Material> Recoloured(const std::shared_ptr<Material>& like, Color color, const std::string& name)
{
    auto material = like != nullptr ? std::make_shared<Material>(*like) : Material::Create(ShaderKind::Lit);
    material->setColor(color);
    material->setName(name);
    return material;
}

} // namespace

PeopleTable LoadPeople()
{
    const ContentFile file = ContentFile::Load(kPeopleFile);
    const ContentTable& root = file.root();
    root.RejectUnknownFields({"skinTones", "hairColours", "hairStyles", "faces", "heights"});
    PeopleTable table;
    for (const ContentTable& entry : List(root, "skinTones")) {
        entry.RejectUnknownFields({"name", "color"});
        // Each entry must have a name, but it is only checked here and not kept in the table.
        entry.GetNonEmptyString("name");
        table.skinTones.push_back(HexField(entry, "color"));
    }
    for (const ContentTable& entry : List(root, "hairColours")) {
        entry.RejectUnknownFields({"name", "hair", "beard"});
        entry.GetNonEmptyString("name");
        table.hairColours.push_back({HexField(entry, "hair"), HexField(entry, "beard")});
    }
    for (const ContentTable& entry : List(root, "hairStyles")) {
        entry.RejectUnknownFields({"name", "top", "sides"});
        entry.GetNonEmptyString("name");
        table.hairStyles.push_back({entry.GetFloatIn("top", kMinLength, kMaxLength), entry.GetFloatIn("sides", kMinLength, kMaxLength)});
    }
    for (const ContentTable& entry : List(root, "faces")) {
        entry.RejectUnknownFields({"name", "nose", "ears", "brows", "lips"});
        entry.GetNonEmptyString("name");
        // One signed figure for the nose: larger above 0, smaller below.
        const float nose = entry.GetFloatIn("nose", -100.0f, 100.0f);
        std::array<float, kFaceShapeCount> face{};
        // At most one of the two nose shapes is above zero: -40 gives NoseSmall 40 and NoseLarge
        // 0.
        face[kNoseLarge] = nose > 0.0f ? nose : 0.0f;
        face[kNoseSmall] = nose < 0.0f ? -nose : 0.0f;
        face[kEarsLarge] = entry.GetFloatIn("ears", 0.0f, 100.0f);
        face[kBrowsHeavy] = entry.GetFloatIn("brows", 0.0f, 100.0f);
        face[kLipsFull] = entry.GetFloatIn("lips", 0.0f, 100.0f);
        table.faces.push_back(face);
    }
    for (const ContentTable& entry : List(root, "heights")) {
        entry.RejectUnknownFields({"name", "metres"});
        entry.GetNonEmptyString("name");
        const float metres = entry.GetFloatIn("metres", kShortest, kTallest);
        // The whole height difference is put into the torso span, so the legs keep their length.
        // 2.0 m gives 1 + 0.185 / 0.48, about 1.39, and 1.6 m gives about 0.55.
        table.torsoStretches.push_back(1.0f + (metres - kModelHeight) / kTorsoSpan);
    }
    return table;
}

// Keeps its own copy of the table, and reads the seed once, here; later picks only advance
// `stream_`.
PeopleWardrobe::PeopleWardrobe(const PeopleTable& table, const Model& model) : table_(table), stream_(Random::StreamSeed())
{
    const auto skin = MaterialNamed(model, "Skin");
    const auto hair = MaterialNamed(model, "HairBrown");
    const auto brow = MaterialNamed(model, "Brow");
    for (std::size_t i = 0; i < table_.skinTones.size(); ++i) {
        skins_.push_back(Recoloured(skin, table_.skinTones[i], "Skin"));
    }
    // Both lists grow together, so index i means the same hair colour in `hair_` and `beards_`.
    for (std::size_t i = 0; i < table_.hairColours.size(); ++i) {
        hair_.push_back(Recoloured(hair, table_.hairColours[i].hair, "Hair" + std::to_string(i)));
        beards_.push_back(Recoloured(brow, table_.hairColours[i].beard, "Beard" + std::to_string(i)));
    }
}

// Returns an index from 0 to count - 1; `count` must not be zero, because of the remainder at the
// end.
int PeopleWardrobe::Draw(std::size_t count)
{
    // SplitMix64: one step per draw, good enough to spread a few picks.
    stream_ += 0x9E3779B97F4A7C15ULL;
    // The mixing works on a copy, so the stream itself moves only by the fixed step above.
    std::uint64_t z = stream_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<int>(z % count);
}

Appearance PeopleWardrobe::Pick()
{
    Appearance look;
    look.skin = skins_[static_cast<std::size_t>(Draw(skins_.size()))];
    // One draw serves both lists, so the beard always belongs to the hair colour picked. The order
    // of draws in this method decides which look a seed gives.
    const auto colour = static_cast<std::size_t>(Draw(hair_.size()));
    look.hair = hair_[colour];
    look.beard = beards_[colour];
    const PeopleTable::HairStyle& style = table_.hairStyles[static_cast<std::size_t>(Draw(table_.hairStyles.size()))];
    look.hairTop = style.top;
    look.hairSides = style.sides;
    look.face = table_.faces[static_cast<std::size_t>(Draw(table_.faces.size()))];
    look.torsoStretch = table_.torsoStretches[static_cast<std::size_t>(Draw(table_.torsoStretches.size()))];
    return look;
}

} // namespace bd
