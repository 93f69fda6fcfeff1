#pragma once
#include <array>
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine
{

class Registry;

/// A UI picture: a PNG under content/ and an optional 9-slice border, in picture pixels
/// (left, bottom, right, top). Data: `{"type": "Sprite", "fields": {"file": ..., "border": [l, b, r, t]}}`.
class Sprite : public Asset
{
public:
    /// A 1 x 1 white sprite until a file or picture is given.
    Sprite() = default;
    /// A sprite showing `image` (made in code).
    explicit Sprite(Image image);

    /// Scene-data registration: "file", "border".
    static void Register(Registry& r);

    /// The picture.
    const Texture* GetTexture() const { return &m_texture; }
    /// Size of the picture in pixels.
    Vector2 NativeSize() const;
    /// Picture file under the content folder.
    const std::string& File() const { return m_file; }
    void SetFile(std::string path) { m_file = std::move(path); }
    /// 9-slice border in picture pixels: left, bottom, right, top (all 0 = no slicing).
    const std::array<float, 4>& Border() const { return m_border; }
    void SetBorder(const std::array<float, 4>& border) { m_border = border; }
    /// True when any side of the border is set.
    bool HasBorder() const;

    /// Reads the file into the texture (a failure leaves a white picture and fails the load).
    void OnLoaded() override;
    /// The picture that could not be read, if any.
    void CheckLoaded(std::vector<std::string>& problems) const override;

private:
    std::string m_loadError;
    std::string m_file;
    std::array<float, 4> m_border{0, 0, 0, 0};
    Texture m_texture;
};

} // namespace engine
