#pragma once
// Surface pictures made by code, so the road, grass and walls need no picture files: seamless
// tiles of noise and stripes whose brightness averages about 0.8, which the renderer scales
// back up to 1 so that a material's colour keeps its shade on average.
#include <optional>
#include <string>
#include <vector>

namespace platform::render {

struct SurfaceImage {
    int size = 0;                      // square, size x size pixels
    std::vector<unsigned char> rgba;   // rows from the bottom
};

// "Surface/Asphalt", "Surface/Grass", "Surface/Gravel", "Surface/Dirt", "Surface/Concrete",
// "Surface/Paint", "Surface/Stripes", "Surface/Clouds"; nothing for any other id.
std::optional<SurfaceImage> makeSurfaceImage(const std::string& id);

}  // namespace platform::render
