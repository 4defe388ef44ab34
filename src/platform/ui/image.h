#pragma once
// A sprite drawn in the widget's rectangle: whole (simple), as a nine-slice panel
// (sliced), or partly (filled), which is how gauges show a level from 0 to 1.
#include <string>

#include "platform/ui/graphic.h"

namespace platform::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    void fields(FieldVisitor& v) override;
    void load() override;

    // A sprite id ("UI/Buttons/Repair"); empty: a plain rectangle in the colour.
    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite) { sprite_ = std::move(sprite); }
    ImageType imageType() const { return imageType_; }
    void setImageType(ImageType type) { imageType_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = glm::clamp(amount, 0.0f, 1.0f); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

private:
    std::string sprite_;
    ImageType imageType_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

}  // namespace platform::ui
