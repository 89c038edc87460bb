/*
 * Weighs a colour's channels into a brightness for greys and contrast, and converts between RGB
 * and HSV, all without state. Both conversions treat hue as a fraction of a circle cut into six
 * sectors of 60 degrees.
 */
#include "foundation/ycolor.h"

#include <algorithm>
#include <cmath>

int YColor_Luma(std::uint32_t color) {
    const std::uint32_t r = color & 0xFF;
    const std::uint32_t g = (color >> 8) & 0xFF;
    const std::uint32_t b = (color >> 16) & 0xFF;
    // The weights add up to 256, so the result stays in 0..255: pure red gives 19635 >> 8 = 76.
    return static_cast<int>((r * 77 + g * 151 + b * 28) >> 8);
}

std::uint32_t YColor_ToGray(std::uint32_t color) {
    const std::uint32_t luma = static_cast<std::uint32_t>(YColor_Luma(color));
    return luma | (luma << 8) | (luma << 16);
}

std::uint32_t YColor_Contrast(std::uint32_t color) {
    return YColor_Luma(color) < 130 ? 0x00FFFFFFu : 0u;
}

void YColor_RGBToHSV(double r, double g, double b, double& h, double& s, double& v) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    v = max;
    s = max != 0 ? (max - min) / max : 0;
    // Returning here also avoids the divisions by d, which is 0 for equal channels.
    if (s == 0) {
        h = kHueUndefined;
        return;
    }
    const double d = max - min;
    const double rc = (max - r) / d;
    const double gc = (max - g) / d;
    const double bc = (max - b) / d;
    if (r == max)
        h = bc - gc;
    else if (g == max)
        h = 2 + rc - bc;
    else
        h = 4 + gc - rc;
    h *= 60;
    // (1, 0, 0.5) arrives here as -30 degrees, becomes 330 and ends as 0.9167.
    if (h < 0) h += 360;
    h /= 360;
    if (h >= 1) h = 0;
}

void YColor_HSVToRGB(double h, double s, double v, double& r, double& g, double& b) {
    if (s == 0) {
        r = g = b = v;
        return;
    }
    double degrees = h * 360;
    if (degrees == 360) degrees = 0;
    const double f = degrees / 60;
    const double i = std::floor(f);
    if (i < 0 || i > 5) return;
    const double fraction = f - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * fraction);
    const double t = v * (1 - s * (1 - fraction));
    // With s and v at 1, 330 degrees is sector 5 with fraction 0.5, so q is 0.5 and (1, 0, 0.5)
    // returns.
    switch (static_cast<int>(i)) {
    case 0:
        r = v, g = t, b = p;
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    default:
        r = v, g = p, b = q;
        break;
    }
}
