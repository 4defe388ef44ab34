#pragma once
// A texture drawn stretched over the widget's rectangle (a gauge bar, a render of a car).
#include <string>

#include "platform/ui/graphic.h"

namespace platform::ui {

class RawImage : public Graphic {
public:
    void fields(FieldVisitor& v) override;

    // A texture id ("UI/Gauges/Nos Bar"); empty: a plain rectangle in the colour.
    const std::string& texture() const { return texture_; }
    void setTexture(std::string texture) { texture_ = std::move(texture); }

private:
    std::string texture_;
};

}  // namespace platform::ui
