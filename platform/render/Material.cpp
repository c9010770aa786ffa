/*
 * Stores a material's named properties in a flat list with one entry per name; setters write
 * through Slot and getters read through Find. An entry has room for each kind of value, and its
 * type tag tells which kind was set last. Slot adds a missing entry while Find does not, so
 * reading leaves the material unchanged. A name that is missing or tagged with another type reads
 * as the getter's default.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <array>

namespace bd {
namespace {

// Property names each shader kind reads; HasProperty reports these even before they are set.
bool Declares(ShaderKind shader, std::string_view name)
{
    static constexpr std::array<std::string_view, 3> common = {"_Color", "_MainTex", "_Glossiness"};
    if (std::find(common.begin(), common.end(), name) != common.end()) {
        return true;
    }
    return shader == ShaderKind::Projector && (name == "_ReflectionTex" || name == "_ProjMatrix");
}

} // namespace

Material::Material(ShaderKind shader, Color color) : shader_(shader) { SetColor("_Color", color); }

std::shared_ptr<Material> Material::Create(ShaderKind shader, Color color, std::shared_ptr<Texture> texture)
{
    auto material = std::make_shared<Material>(shader, color);
    if (texture) {
        material->setMainTexture(std::move(texture));
    }
    return material;
}

Material::Property& Material::Slot(std::string_view name, PropertyType type)
{
    for (Property& p : properties_) {
        if (p.name == name) {
            // Retagging keeps names unique: after SetFloat and then SetColor on one name, GetFloat
            // reads 0 again.
            p.type = type;
            return p;
        }
    }
    // Growing the list can move its entries, so the returned reference holds only until the next
    // addition; the setters write through it at once.
    Property& added = properties_.emplace_back();
    added.name = std::string(name);
    added.type = type;
    return added;
}

const Material::Property* Material::Find(std::string_view name, PropertyType type) const
{
    for (const Property& p : properties_) {
        if (p.name == name && p.type == type) {
            return &p;
        }
    }
    return nullptr;
}

void Material::SetColor(std::string_view name, Color value) { Slot(name, PropertyType::Color).color = value; }
void Material::SetFloat(std::string_view name, float value) { Slot(name, PropertyType::Float).number = value; }
void Material::SetMatrix(std::string_view name, const Matrix4x4& value) { Slot(name, PropertyType::Matrix).matrix = value; }
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    Slot(name, PropertyType::Texture).texture = std::move(texture);
}

Color Material::GetColor(std::string_view name) const
{
    const Property* p = Find(name, PropertyType::Color);
    return p != nullptr ? p->color : Color::white();
}

float Material::GetFloat(std::string_view name) const
{
    const Property* p = Find(name, PropertyType::Float);
    return p != nullptr ? p->number : 0.0f;
}

Matrix4x4 Material::GetMatrix(std::string_view name) const
{
    const Property* p = Find(name, PropertyType::Matrix);
    return p != nullptr ? p->matrix : Matrix4x4::identity();
}

Texture* Material::GetTexture(std::string_view name) const
{
    const Property* p = Find(name, PropertyType::Texture);
    // The entry keeps its share of ownership; the bare pointer does not extend the texture's life
    // once the property is replaced.
    return p != nullptr ? p->texture.get() : nullptr;
}

bool Material::HasProperty(std::string_view name) const
{
    if (Declares(shader_, name)) {
        return true;
    }
    // Only the name is compared, so a true answer does not promise that a getter of a given type
    // finds a value.
    return std::any_of(properties_.begin(), properties_.end(), [&](const Property& p) { return p.name == name; });
}

} // namespace bd
