/*
 * Computes small square pictures from noise formulas alone, without files or OpenGL. An id picks a
 * formula, paint() runs it for each pixel, and the formulas combine smooth noise from tileNoise()
 * and fractal() with per-pixel grain from hash(). Nothing is random between runs: the same pixel
 * and seed give the same value. A tile joins its own copies because the smooth noise wraps and the
 * stripes repeat a whole number of times.
 */
#include "platform/render/surface_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace platform::render {
namespace {

constexpr int kSize = 256;

// Scrambles a lattice point and a seed into a value from 0 to 1, both ends included. The work is
// done in uint32_t because unsigned overflow wraps, where signed overflow would be undefined.
float hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0xffffff);
}

// Value noise on a lattice of `period` cells across the tile, wrapping at its edges.
float tileNoise(float u, float v, int period, int seed) {
    float x = u * float(period), y = v * float(period);
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Wrapping the index makes the last cell share its corners with the first: with a period of 4,
    // index 4 reads point 0 and index -1 reads point 3.
    auto at = [&](int i, int j) { return hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    // Eases the blend so its slope is zero at lattice points, which hides the grid that straight
    // interpolation would show.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    float sx = smooth(fx), sy = smooth(fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Adds layers of noise, each twice as fine and half as strong as the one before. Periods stay
// whole numbers, so the sum still tiles.
float fractal(float u, float v, int basePeriod, int octaves, int seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += tileNoise(u, v, basePeriod << o, seed + o) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // Brings the sum back to 0 to 1. Three octaves from period 4 use periods 4, 8 and 16 with
    // weights 0.5, 0.25 and 0.125, which total 0.875.
    return sum / total;
}

struct Rgb {
    float r, g, b;
};

// Coordinates u and v stop at 255/256 and never reach 1, since that column or row is the first one
// of the next copy.
SurfaceImage paint(const std::function<Rgb(float u, float v, int x, int y)>& texel) {
    SurfaceImage image;
    image.size = kSize;
    image.rgba.resize(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgb c = texel(float(x) / kSize, float(y) / kSize, x, y);
            // Rounds to the nearest step and clamps, so a formula that strays outside 0 to 1
            // cannot wrap around to a wrong brightness.
            auto byte = [](float f) { return (unsigned char)std::clamp(int(std::lround(f * 255.0f)), 0, 255); };
            unsigned char* p = &image.rgba[(size_t(y) * kSize + x) * 4];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = 255;
        }
    return image;
}

Rgb grey(float f) { return {f, f, f}; }

}  // namespace

std::optional<SurfaceImage> makeSurfaceImage(const std::string& id) {
    if (id == "Surface/Asphalt")
        // Fine grain over broad, faint patches of wear.
        return paint([](float u, float v, int x, int y) {
            float patches = fractal(u, v, 4, 3, 11);
            float grain = hash(x, y, 12);
            // Noise is centred by taking off 0.5, so it varies the brightness without moving the
            // average: here from 0.69 to 0.91 around 0.8.
            return grey(0.8f + 0.1f * (patches - 0.5f) + 0.12f * (grain - 0.5f));
        });
    if (id == "Surface/Grass")
        return paint([](float u, float v, int x, int y) {
            float clumps = fractal(u, v, 8, 4, 21);
            float blades = hash(x, y, 22);
            float f = 0.8f + 0.3f * (clumps - 0.5f) + 0.12f * (blades - 0.5f);
            return Rgb{f * 0.96f, f * 1.04f, f * 0.9f};
        });
    if (id == "Surface/Gravel")
        return paint([](float u, float v, int x, int y) {
            float stones = tileNoise(u, v, 64, 31);
            return grey(0.8f + 0.3f * (stones - 0.5f) + 0.1f * (hash(x, y, 32) - 0.5f));
        });
    if (id == "Surface/Dirt")
        return paint([](float u, float v, int x, int y) {
            float f = 0.8f + 0.35f * (fractal(u, v, 4, 5, 41) - 0.5f) + 0.06f * (hash(x, y, 42) - 0.5f);
            return Rgb{f * 1.04f, f, f * 0.94f};
        });
    if (id == "Surface/Concrete")
        // Slabs with a dark joint every quarter of the tile.
        return paint([](float u, float v, int x, int y) {
            float f = 0.82f + 0.12f * (fractal(u, v, 8, 3, 51) - 0.5f) + 0.05f * (hash(x, y, 52) - 0.5f);
            // The tile is 256 pixels wide, so columns 0, 1, 64, 65 and so on are darkened. Joints
            // run in one direction only, as y is not tested.
            if (x % (kSize / 4) < 2) f *= 0.7f;
            return grey(f);
        });
    if (id == "Surface/Paint")
        return paint([](float u, float v, int x, int y) {
            return grey(0.8f + 0.06f * (fractal(u, v, 16, 2, 61) - 0.5f) + 0.04f * (hash(x, y, 62) - 0.5f));
        });
    if (id == "Surface/Stripes")
        // Diagonal bands, light and dark: a scrolling fence's pattern.
        return paint([](float u, float v, int, int) {
            // Four bands along u and two along v are whole numbers, so the stripes meet at the
            // tile's edges. Equal shares of 1.0 and 0.6 average 0.8.
            float band = std::fmod(u * 4 + v * 2, 1.0f);
            return grey(band < 0.5f ? 1.0f : 0.6f);
        });
    if (id == "Surface/Clouds")
        // Alpha-free clouds: brightness is cloud cover, 0 clear sky.
        return paint([](float u, float v, int, int) {
            float n = fractal(u, v, 4, 5, 71);
            // Noise up to 0.48 is clear sky, 0.6 gives a cover of 0.36, and from about 0.81 the
            // cover is full.
            return grey(std::clamp((n - 0.48f) * 3.0f, 0.0f, 1.0f));
        });
    return std::nullopt;
}

}  // namespace platform::render
