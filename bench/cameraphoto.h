#ifndef TARSENIO_BENCH_CAMERAPHOTO_H
#define TARSENIO_BENCH_CAMERAPHOTO_H

#include <wx/image.h>

#include <cmath>
#include <cstdint>

// Smooth light and shapes with sensor-like noise: compresses like a photo,
// unlike flat colour (far too easy) or pure noise (far too hard).
inline wxImage CameraLikeImage(int w, int h, uint32_t seed)
{
    wxImage img(w, h);
    unsigned char* p = img.GetData();
    uint32_t s = seed;
    const double fx = 0.002 + 0.001 * (seed % 3), fy = 0.003 + 0.001 * (seed % 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            s = s * 1664525u + 1013904223u;
            const int noise = static_cast<int>((s >> 24) % 17) - 8;
            const double leaf = 60 * std::sin(x * fx + 2 * std::sin(y * fy)) * std::cos(y * fy * 1.7);
            const double texture = 12 * std::sin(x * 0.09 + y * 0.05) * std::sin(y * 0.11);
            const int base = 40 + 120 * y / h;
            auto clamp = [](double v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
            *p++ = clamp(base + 0.4 * leaf + texture + noise + 30.0 * x / w);
            *p++ = clamp(base + leaf + texture + noise + 40);
            *p++ = clamp(base / 2 + 0.3 * leaf + noise);
        }
    return img;
}

#endif
