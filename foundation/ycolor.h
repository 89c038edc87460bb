// Colour functions on 0x00BBGGRR colours and the HSV model.
#pragma once

#include <cstdint>

// Hue of a colour without saturation.
constexpr double kHueUndefined = -0.001;

// (R*77 + G*151 + B*28) >> 8.
int YColor_Luma(std::uint32_t color);
// The grey of the colour's luma.
std::uint32_t YColor_ToGray(std::uint32_t color);
// White when the luma is below 130, else black.
std::uint32_t YColor_Contrast(std::uint32_t color);

// Hue as a fraction 0 <= h < 1 (kHueUndefined for greys), saturation 0..1,
// value on the inputs' scale.
void YColor_RGBToHSV(double r, double g, double b, double& h, double& s, double& v);
// The inverse; an undefined hue with saturation leaves r, g and b unchanged.
void YColor_HSVToRGB(double h, double s, double v, double& r, double& g, double& b);
