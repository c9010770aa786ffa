#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace bd {

// The shader a material draws with.
//   Lit:         per-pixel light from the scene's directional light plus ambient, soft specular
//   Unlit:       colour x texture, no light
//   Transparent: lit, alpha blended, drawn after opaque objects, far to near
//   Projector:   colour x "_ReflectionTex" (else the main texture) sampled where
//                "_ProjMatrix" x object-space position lands (divided by w); mirrors use it
enum class ShaderKind { Lit, Unlit, Transparent, Projector };

// How a surface looks: a shader kind, a colour and texture, and named properties that
// scripts set ("_Color", "_MainTex", "_ReflectionTex", "_ProjMatrix", "_Glossiness",
// or their own). HasProperty answers for the names the shader declares and for
// anything set. Renderers share materials through shared_ptr.
class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::white());
    static std::shared_ptr<Material> Create(ShaderKind shader, Color color = Color::white(),
                                            std::shared_ptr<Texture> texture = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ShaderKind shader() const { return shader_; }

    Color color() const { return GetColor("_Color"); }
    void setColor(Color color) { SetColor("_Color", color); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    // Scroll and repeat of the main texture: uv * scale + offset.
    Vector2 mainTextureScale() const { return mainTextureScale_; }
    void setMainTextureScale(Vector2 scale) { mainTextureScale_ = scale; }
    Vector2 mainTextureOffset() const { return mainTextureOffset_; }
    void setMainTextureOffset(Vector2 offset) { mainTextureOffset_ = offset; }
    // Higher draws later within the same shader kind.
    int renderQueue() const { return renderQueue_; }
    void setRenderQueue(int queue) { renderQueue_ = queue; }

    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // Unset names read as white, 0, identity and null.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

private:
    enum class PropertyType { Color, Float, Matrix, Texture };
    struct Property {
        std::string name;
        PropertyType type;
        Color color;
        float number = 0.0f;
        Matrix4x4 matrix;
        std::shared_ptr<Texture> texture;
    };
    Property& Slot(std::string_view name, PropertyType type);
    const Property* Find(std::string_view name, PropertyType type) const;

    std::string name_;
    ShaderKind shader_;
    Vector2 mainTextureScale_{1.0f, 1.0f};
    Vector2 mainTextureOffset_{0.0f, 0.0f};
    int renderQueue_ = 0;
    std::vector<Property> properties_; // a handful per material: a flat list beats a map
};

} // namespace bd
