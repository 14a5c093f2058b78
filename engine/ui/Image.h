#pragma once
// A sprite drawn on its rectangle, tinted by a colour, optionally filled only in part.

#include <string>

#include "engine/ui/UiGraphic.h"

namespace Engine {

enum class ImageType { Simple, Filled };
/// How a filled image grows: from the left, from the bottom, or clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public UiGraphic {
public:
    Image() : UiGraphic(true) {}
    explicit Image(std::string sprite) : UiGraphic(true), _sprite(std::move(sprite)) {}

    /// Sprite name in the atlas; empty draws a plain rectangle of the colour.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    /// 0..1 (clamped): the drawn part of a filled image.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1.0f;
};

}  // namespace Engine
