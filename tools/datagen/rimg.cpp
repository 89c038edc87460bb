// Procedural stitch textures. Every texture is shaded in the unit cell (x and y
// from 0 to 1, y downward) with a light from the upper left, supersampled, and
// given a little seeded grain; the fabrics repeat seamlessly from cell to cell.
#include "rimg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The square root of 2 is the length of the unit cell's diagonal; dividing 1 by it gives the
// components of a diagonal unit vector.
constexpr double kDiagonal = 1.4142135623730951;

enum Fabric { kLinen = 0, kAida = 1 };

// Every parameter is a double, even the whole numbers, so that one member pointer type in ParamDef
// reaches them all. The initial values here are the defaults for keys that the text leaves out.
struct Params {
    double seed = 5004;
    double samples = 4;
    double background = 0;

    double threadFabricValue = 0;
    double threadWidth = 0.34;
    double threadTaper = 0.3;
    double threadTwist = 0.5;
    double threadTwistPeriod = 0.16;
    double threadTwistAngle = 55;
    double threadLight = 240;
    double threadDark = 60;
    double threadShine = 0.2;
    double threadShadow = 0.5;
    double threadGrain = 4;

    double beadDiameter = 0.84;
    // A fraction of the bead's own size, not of the cell: BeadSample compares it with a distance
    // measured in bead radii.
    double beadHole = 0.18;
    double beadLight = 190;
    double beadDark = 40;
    double beadHighlight = 254;
    double beadFabric = kAida;

    double linenThreads = 2;
    // A fraction of the spacing between threads, so at 1 neighbouring threads would touch.
    double linenThreadWidth = 0.7;
    double linenSlub = 0.15;
    double linenLight = 225;
    double linenDark = 130;
    double linenGap = 70;
    double linenGrain = 4;

    double aidaHole = 0.17;
    double aidaHoleValue = 50;
    double aidaGroove = 0.16;
    double aidaThreads = 3;
    double aidaRelief = 0.15;
    double aidaLight = 225;
    double aidaDark = 140;
    double aidaTurn = 1;
    double aidaGrain = 4;
};

// One accepted key, the member it sets and its limits, both inclusive. ParseValue applies the
// limits, so the shading code relies on them, for example for samples being at least 1.
struct ParamDef {
    const char* key;
    double Params::*field;
    double min;
    double max;
    bool integral;
};

// The shades of thread and bead stay within 6 to 254, because the other values can mark fabric in
// a thread texture. The seed's limit fits the 32-bit cast made later, and the twist angle stops at
// 80 degrees, short of where its tangent runs off to infinity.
constexpr ParamDef kParamDefs[] = {
    {"seed", &Params::seed, 0, 2147483647, true},
    {"samples", &Params::samples, 1, 8, true},
    {"background", &Params::background, 0, 255, true},
    {"thread.fabric_value", &Params::threadFabricValue, 0, 255, true},
    {"thread.width", &Params::threadWidth, 0.1, 0.7, false},
    {"thread.taper", &Params::threadTaper, 0, 0.8, false},
    {"thread.twist", &Params::threadTwist, 0, 1, false},
    {"thread.twist_period", &Params::threadTwistPeriod, 0.04, 1, false},
    {"thread.twist_angle", &Params::threadTwistAngle, 0, 80, false},
    {"thread.light", &Params::threadLight, 6, 254, true},
    {"thread.dark", &Params::threadDark, 6, 254, true},
    {"thread.shine", &Params::threadShine, 0, 1, false},
    {"thread.shadow", &Params::threadShadow, 0, 1, false},
    {"thread.grain", &Params::threadGrain, 0, 40, true},
    {"bead.diameter", &Params::beadDiameter, 0.3, 1, false},
    {"bead.hole", &Params::beadHole, 0, 0.5, false},
    {"bead.light", &Params::beadLight, 6, 254, true},
    {"bead.dark", &Params::beadDark, 6, 254, true},
    {"bead.highlight", &Params::beadHighlight, 6, 254, true},
    {"bead.fabric", &Params::beadFabric, 0, 1, true},
    {"linen.threads", &Params::linenThreads, 1, 4, true},
    {"linen.thread_width", &Params::linenThreadWidth, 0.2, 0.95, false},
    {"linen.slub", &Params::linenSlub, 0, 0.5, false},
    {"linen.light", &Params::linenLight, 0, 255, true},
    {"linen.dark", &Params::linenDark, 0, 255, true},
    {"linen.gap", &Params::linenGap, 0, 255, true},
    {"linen.grain", &Params::linenGrain, 0, 40, true},
    {"aida.hole", &Params::aidaHole, 0.02, 0.45, false},
    {"aida.hole_value", &Params::aidaHoleValue, 0, 255, true},
    {"aida.groove", &Params::aidaGroove, 0.02, 0.45, false},
    {"aida.threads", &Params::aidaThreads, 1, 6, true},
    {"aida.relief", &Params::aidaRelief, 0, 1, false},
    {"aida.light", &Params::aidaLight, 0, 255, true},
    {"aida.dark", &Params::aidaDark, 0, 255, true},
    {"aida.turn", &Params::aidaTurn, 0, 1, true},
    {"aida.grain", &Params::aidaGrain, 0, 40, true},
};

// The columns are level, size, x0 and y0, and the size is twice the level. Three squares with two
// one-pixel gaps take 3 * size + 2 columns: level 9 starts at 102 and ends at 163, the last column
// of the picture. Level 6 ends lowest, at row 35, which in band 2 is row 111, the last one. A
// change here must keep the squares apart and inside these bounds.
constexpr std::array<YRimgLevel, 8> kLevels = {{
    {2, 4, 1, 1},
    {3, 6, 1, 6},
    {4, 8, 22, 1},
    {5, 10, 1, 13},
    {6, 12, 1, 24},
    {7, 14, 51, 1},
    {8, 16, 51, 16},
    {9, 20, 102, 1},
}};

// ---- Parameter text ----

std::string Trim(const std::string& text) {
    // The carriage return is trimmed too, so text with Windows line ends parses the same.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string RangeText(double value) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same value, so a limit shows as 0.3
    // rather than 0.300000, whatever the locale. 32 characters are enough for any double in this
    // form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The returned pointer leads into the static table, so ParseParams can also use it as the identity
// of a key when it looks for duplicates.
const ParamDef* FindParam(const std::string& key) {
    for (const ParamDef& def : kParamDefs)
        if (key == def.key) return &def;
    return nullptr;
}

// The reason a value does not fit the parameter, or empty.
std::string ParseValue(const ParamDef& def, const std::string& text, double& value) {
    // The two names are a convenience; 0 and 1 are accepted as well, through the number path
    // below.
    if (def.field == &Params::beadFabric && (text == "linen" || text == "aida")) {
        value = text == "linen" ? kLinen : kAida;
        return {};
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "4x" is refused. The finite check is needed because
    // from_chars accepts "inf" and "nan".
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return def.field == &Params::beadFabric ? "expected linen or aida"
                                                : "\"" + text + "\" is not a number";
    // The value is tested rather than its spelling, so "4.0" passes as a whole number.
    if (def.integral && value != std::floor(value)) return "expected a whole number";
    if (value < def.min || value > def.max)
        return "out of range (" + RangeText(def.min) + " to " + RangeText(def.max) + ")";
    // The table's range of 0 to 255 is too wide here: 6 to 254 mean thread in the finished
    // texture, so a fabric value among them couldn't be told from thread.
    if (def.field == &Params::threadFabricValue && value > 5 && value < 255)
        return "expected 0 to 5 or 255";
    return {};
}

bool ParseParams(const std::string& fileName, const std::string& text, Params& params,
                 std::string& error) {
    std::vector<const ParamDef*> seen;
    std::size_t start = 0;
    // The test is <= so that a last line without a line break is read. After it, start is
    // text.size() + 1 and the loop ends; empty text gives one empty line.
    for (int lineNumber = 1; start <= text.size(); ++lineNumber) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The comment is cut off before trimming, so it may also follow a value; without a "#",
        // find returns npos and substr keeps the whole line.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::string reason;
        const auto equals = line.find('=');
        const ParamDef* def = nullptr;
        double value = 0;
        if (equals == std::string::npos) {
            reason = "expected \"key = value\"";
        } else {
            const std::string key = Trim(line.substr(0, equals));
            def = FindParam(key);
            if (!def)
                reason = "unknown key \"" + key + "\"";
            else if (std::find(seen.begin(), seen.end(), def) != seen.end())
                reason = "key \"" + key + "\" given twice";
            else
                reason = ParseValue(*def, Trim(line.substr(equals + 1)), value);
        }
        // The first bad line ends the parse. Values from earlier lines are already in params by
        // then, so the caller must not use it after a false.
        if (!reason.empty()) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        // An empty reason means that the key was found, so def isn't null here.
        seen.push_back(def);
        params.*(def->field) = value;
    }
    return true;
}

// ---- Shading helpers ----

struct Vec3 {
    double x, y, z;
};

// The vector must not be zero. The surface normals passed in keep a length of at least 1 before
// scaling, even at the rim of a thread where z nears 0.
Vec3 Normalize(Vec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// It points towards the light: negative x and y are left and up, as y runs downward, and positive
// z is towards the viewer.
const Vec3 kLight = Normalize({-0.45, -0.55, 0.7});
// Halfway between the light and the viewer at (0, 0, 1): a surface facing this way gives the
// strongest highlight. It reads kLight, so it must stay below it to be initialised after it.
const Vec3 kHalfway = Normalize({kLight.x, kLight.y, kLight.z + 1});

// An S-curve from 0 to 1 that is flat at both ends. The clamp lets callers pass a plain ratio of
// distances without checking it; 0.25 gives about 0.16 and 0.5 gives 0.5.
double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Unsigned arithmetic wraps in a defined way, so the same seed gives the same hash on every
// platform. The order of the words matters: swapping two of them gives another sequence.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    std::uint32_t h = a * 0x9E3779B1u;
    for (std::uint32_t word : {b, c, d}) {
        h ^= word + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    }
    return h;
}

// 0 to 1.
double HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // The upper 24 bits are divided by 2^24, so the result stays below 1.
    return (Hash(a, b, c, d) >> 8) * (1.0 / 16777216.0);
}

// Smooth value noise along one cell (t from 0 to 1) with four knots; the knot at
// the cell edge ignores the variant, so that neighbouring cells of either
// variant meet without a step.
double CellNoise(std::uint32_t seed, std::uint32_t lane, double t, std::uint32_t variant) {
    constexpr int kKnots = 4;
    const double position = std::clamp(t, 0.0, 1.0) * kKnots;
    // At t = 1 the position is 4; the limit keeps the knot at 3 with a weight of 1 on the next,
    // which wraps to knot 0, the same value as at t = 0. In between, t = 0.3 gives position 1.2,
    // so knot 1 weighs about 0.9 and knot 2 about 0.1.
    const int knot = std::min(static_cast<int>(position), kKnots - 1);
    auto value = [&](int k) {
        k %= kKnots;
        // The last word is 0 for the edge knot and variant + 1 for the others, so the variants
        // share the edge and differ inside.
        return HashUnit(seed, lane, static_cast<std::uint32_t>(k), k == 0 ? 0 : variant + 1);
    };
    const double f = Smooth(position - knot);
    return value(knot) * (1 - f) + value(knot + 1) * f;
}

// ---- Cross stitch ----

// A strand from the corner (ax, ay) along the unit direction (dx, dy).
struct Strand {
    double ax, ay, dx, dy;
};

constexpr Strand kUnderStrand = {0, 1, 1 / kDiagonal, -1 / kDiagonal}; // lower left to upper right
constexpr Strand kOverStrand = {0, 0, 1 / kDiagonal, 1 / kDiagonal};   // upper left to lower right

struct StrandPoint {
    double along;  // 0 to 1 from corner to corner
    double across; // signed distance from the axis
    double half;   // half the strand's width there
};

StrandPoint OnStrand(const Params& p, const Strand& strand, double x, double y) {
    const double rx = x - strand.ax, ry = y - strand.ay;
    // The projection onto the axis is divided by the diagonal, which makes the opposite corner 1.
    const double along = (rx * strand.dx + ry * strand.dy) / kDiagonal;
    const double end = std::min(along, 1 - along);
    // The strand narrows over the last 22% towards either end. With the defaults, half the width
    // is 0.17 in the middle and 0.17 * 0.7 = 0.119 at the corner.
    const double half = p.threadWidth / 2 * (1 - p.threadTaper * (1 - Smooth(end / 0.22)));
    // The cross product with the unit direction is the signed distance. On the upper strand the
    // point (0.6, 0.4) has along 0.5 and across -0.141, which is inside the half width of 0.17.
    return {along, ry * strand.dx - rx * strand.dy, half};
}

// The comparison is strict, so ShadeStrand gets a ratio across / half between -1 and 1 and its
// square root stays real.
bool Inside(const StrandPoint& point) {
    return std::abs(point.across) < point.half;
}

// The twisted strand: a round cross-section with slanted ridges of the twist,
// darker where it dives into the holes at its ends.
double ShadeStrand(const Params& p, const Strand& strand, const StrandPoint& point) {
    const double n = point.across / point.half;
    const double slant = std::tan(p.threadTwistAngle * kPi / 180);
    // This counts ridges along the strand, and the slant shifts the count with the distance from
    // the axis, which makes the ridges run obliquely.
    const double ridge = (point.along * kDiagonal + point.across * slant) / p.threadTwistPeriod;
    // floor rather than a cast keeps the phase within 0 to 1 even when the ridge count is negative
    // near the start of the strand.
    const double phase = ridge - std::floor(ridge);
    // The normal leans back at the start of a ridge, is upright in the middle and leans forward at
    // its end, as if each ridge were a small cylinder.
    const double tilt = -std::cos(kPi * phase) * p.threadTwist;
    const Vec3 normal = Normalize({-strand.dy * n + strand.dx * tilt,
                                   strand.dx * n + strand.dy * tilt, std::sqrt(1 - n * n)});
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    const double shine = std::pow(std::max(0.0, Dot(normal, kHalfway)), 16);
    // The darkening sits where two ridges meet: at phase 0 the factor is 1 - threadTwist, or 0.5
    // by default, and in the middle it is 1.
    const double groove = 1 - p.threadTwist * std::pow(1 - std::sin(kPi * phase), 3);
    const double end = std::min(point.along, 1 - point.along);
    const double dive = 1 - 0.45 * (1 - Smooth(end / 0.16));
    // A fifth of the range is there without any light: with the defaults, a face turned away gets
    // 60 + 180 * 0.2 = 96 and a fully lit one 240.
    const double body = p.threadDark + (p.threadLight - p.threadDark) * (0.2 + 0.8 * diffuse);
    // The highlight is added on top, so the sum can exceed 255; ToByte limits it when the pixel is
    // stored.
    return body * groove * dive + 255 * p.threadShine * shine;
}

std::optional<double> CrossSample(const Params& p, double x, double y) {
    // The upper strand is tested first, so it hides the other where they cross. No value means
    // that the fabric shows.
    const StrandPoint over = OnStrand(p, kOverStrand, x, y);
    if (Inside(over)) return ShadeStrand(p, kOverStrand, over);
    const StrandPoint under = OnStrand(p, kUnderStrand, x, y);
    if (!Inside(under)) return std::nullopt;
    // The point is outside the upper strand here, so the gap is 0 at its edge and grows outward.
    // With the default shadow, the lower strand keeps 0.5 of its light at the edge and about 0.82
    // at a distance of 0.05.
    const double gap = std::abs(over.across) - over.half;
    const double shadow = 1 - p.threadShadow * std::exp(-gap / 0.05);
    return ShadeStrand(p, kUnderStrand, under) * shadow;
}

// ---- Bead ----

// A glass bead: a lit sphere with a sharp highlight, light gathering on the
// far side and the dark hole in the middle.
std::optional<double> BeadSample(const Params& p, double x, double y) {
    const double radius = p.beadDiameter / 2;
    const double nx = (x - 0.5) / radius, ny = (y - 0.5) / radius;
    const double r2 = nx * nx + ny * ny;
    // Besides cutting out the disc, this keeps 1 - r2 positive for the square root below.
    if (r2 >= 1) return std::nullopt;
    const Vec3 normal = {nx, ny, std::sqrt(1 - r2)};
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    const double shine = std::pow(std::max(0.0, Dot(normal, kHalfway)), 40);
    // nx + ny is positive towards the lower right, opposite the light, and the factor 1 - r2 lets
    // the glow fade out at the rim.
    const double glow = std::pow(std::max(0.0, (nx + ny) / kDiagonal), 2) * (1 - r2) * 1.6;
    double v = p.beadDark + (p.beadLight - p.beadDark) * (0.15 + 0.85 * diffuse + glow);
    const double r = std::sqrt(r2);
    // A hole of 0 is skipped because it would divide by zero. With 0.18, the factor is 0.35 out to
    // 0.09 of the radius and reaches 1 at 0.18.
    if (p.beadHole > 0) v *= 0.35 + 0.65 * Smooth((r - p.beadHole * 0.5) / (p.beadHole * 0.5));
    // The highlight is blended in after the hole has been darkened, so the hole doesn't dim it.
    return v + (p.beadHighlight - v) * shine;
}

// ---- Linen ----

// Plain weave, linen.threads threads each way per cell; a thread rises over
// every other crossing and its thickness wanders (slubs).
double LinenSample(const Params& p, double x, double y, std::uint32_t variant) {
    const double count = p.linenThreads;
    const auto seed = static_cast<std::uint32_t>(p.seed);
    // The limit keeps a coordinate of exactly 1 on the last thread instead of one past it.
    const int column = std::min(static_cast<int>(x * count), static_cast<int>(count) - 1);
    const int row = std::min(static_cast<int>(y * count), static_cast<int>(count) - 1);
    // The offset from the centre line of the nearest thread, in thread spacings: two threads and x
    // = 0.8 give 1.6, so column 1 and cx = 0.1.
    const double cx = x * count - column - 0.5, cy = y * count - row - 0.5;
    auto halfWidth = [&](std::uint32_t lane, double t) {
        const double slub = 2 * CellNoise(seed, lane, t, variant) - 1;
        return p.linenThreadWidth / 2 * (1 + p.linenSlub * slub);
    };
    const double wv = halfWidth(static_cast<std::uint32_t>(column), y);
    // Rows start at lane 16, clear of the columns (at most 4), so crossing threads don't share
    // their thickness noise.
    const double wh = halfWidth(static_cast<std::uint32_t>(16 + row), x);
    // Neighbouring threads take opposite signs, so where one rises the next one dips.
    const double sv = column % 2 == 0 ? 1 : -1, sh = row % 2 == 0 ? 1 : -1;
    constexpr double kLift = 0.35;
    std::optional<Vec3> best; // cross-section position, lift and slope of the visible thread
    // This lies below any thread height, the lowest of which is -0.35, so the first thread found
    // is taken.
    double top = -10;
    if (std::abs(cx) < wv) {
        const double q = cx / wv;
        // The cosine is 1 or -1 at the middle of a crossing. In column 0 and row 0 the vertical
        // thread reaches 0.35 + 0.5 = 0.85 and the horizontal one -0.35 + 0.5 = 0.15, so the
        // vertical one shows; one row down the signs swap.
        const double z =
            kLift * sv * std::cos(kPi * (y * count - 0.5)) + 0.5 * std::sqrt(1 - q * q);
        if (z > top) {
            top = z;
            // The derivative of the wave along the thread, which tilts the normal so that the
            // thread is shaded as it bends over and under. It must change together with the height
            // formula above.
            const double slope = -kLift * sv * kPi * std::sin(kPi * (y * count - 0.5));
            best = Normalize({q, -slope * 0.5, std::sqrt(1 - q * q)});
        }
    }
    if (std::abs(cy) < wh) {
        const double q = cy / wh;
        const double z =
            -kLift * sh * std::cos(kPi * (x * count - 0.5)) + 0.5 * std::sqrt(1 - q * q);
        if (z > top) {
            top = z;
            const double slope = kLift * sh * kPi * std::sin(kPi * (x * count - 0.5));
            best = Normalize({-slope * 0.5, q, std::sqrt(1 - q * q)});
        }
    }
    if (!best) return p.linenGap;
    // Heights from -0.35 to 0.85 map to 0 to 1, so the deepest visible thread keeps 0.55 of its
    // light and the highest keeps all of it.
    const double occlusion = 0.55 + 0.45 * std::clamp((top + kLift) / (2 * kLift + 0.5), 0.0, 1.0);
    // Dividing by kLight.z gives a flat surface facing the viewer exactly 1; slopes turned towards
    // the light exceed that and are cut off below.
    const double diffuse = std::max(0.0, Dot(*best, kLight)) / kLight.z;
    return p.linenDark + (p.linenLight - p.linenDark) * std::min(1.0, diffuse) * occlusion;
}

// ---- Aida ----

// Height of the Aida block: a cushion falling into the grooves at the cell
// edges, with a basket weave of aida.threads threads per half block.
double AidaHeight(const Params& p, double x, double y, std::uint32_t variant) {
    // AidaSample also asks for points just outside the cell, where these distances are negative;
    // Smooth clamps them, so the height there is 0.
    const double dx = std::min(x, 1 - x), dy = std::min(y, 1 - y);
    const double cushion = Smooth(dx / p.aidaGroove) * Smooth(dy / p.aidaGroove);
    // True in the upper left and lower right quarters, so the thread direction changes from
    // quarter to quarter like a basket weave.
    bool across = (x < 0.5) == (y < 0.5);
    if (variant == 1 && p.aidaTurn != 0) across = !across;
    const double t = across ? y : x;
    // The wave completes aida.threads periods in half a cell: with 3 threads, the first ridge
    // peaks at t = 1/12 and the groove after it lies at 1/6.
    const double weave = 0.5 - 0.5 * std::cos(2 * kPi * 2 * p.aidaThreads * t);
    return cushion * (1 + p.aidaRelief * weave);
}

double AidaSample(const Params& p, double x, double y, std::uint32_t variant) {
    const double dx = std::min(x, 1 - x), dy = std::min(y, 1 - y);
    const double corner = std::sqrt(dx * dx + dy * dy);
    // A quarter circle around the nearest corner, so four adjoining cells form one round hole. It
    // is darkest at the corner, 50 * 0.6 = 30 by default, and reaches 50 at its rim.
    if (corner < p.aidaHole) return p.aidaHoleValue * (0.6 + 0.4 * corner / p.aidaHole);
    constexpr double kStep = 0.002, kScale = 0.06;
    // The slope is taken from the heights on either side of the point, so a change to AidaHeight
    // reaches the shading without a second formula. kScale then flattens the relief.
    const double hx = (AidaHeight(p, x + kStep, y, variant) - AidaHeight(p, x - kStep, y, variant));
    const double hy = (AidaHeight(p, x, y + kStep, variant) - AidaHeight(p, x, y - kStep, variant));
    const Vec3 normal = Normalize({-hx / (2 * kStep) * kScale, -hy / (2 * kStep) * kScale, 1});
    const double diffuse = std::min(1.0, std::max(0.0, Dot(normal, kLight)) / kLight.z);
    // The weave can raise the cushion above 1, to 1.15 with the default relief, so the height is
    // limited before it sets the occlusion.
    const double height = std::min(1.0, AidaHeight(p, x, y, variant));
    const double occlusion = 0.7 + 0.3 * height;
    // The brightness varies by up to 4% along x. Lane 40 is separate from the lanes of the linen
    // threads.
    const double lift =
        1 + 0.04 * (2 * CellNoise(static_cast<std::uint32_t>(p.seed), 40, x, variant) - 1);
    return p.aidaDark + (p.aidaLight - p.aidaDark) * diffuse * occlusion * lift;
}

// ---- Picture ----

struct Square {
    int x0;
    int y0;
    int size;
};

std::uint8_t ToByte(double v, double low, double high) {
    // Clamping comes before the conversion, so an overshoot from highlight or grain can't wrap
    // around to a dark value.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, low, high)));
}

double Grain(const Params& p, int x, int y, double amount) {
    // The noise is hashed from picture coordinates, so the squares don't repeat one another's
    // grain. The word 1000 keeps it apart from the lanes used by CellNoise.
    return amount * (2 * HashUnit(static_cast<std::uint32_t>(p.seed), 1000,
                                  static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) -
                     1);
}

template <class Sample>
void DrawFabric(YDataGenGrey& out, const Params& p, Square square, double grain, Sample sample) {
    const int n = static_cast<int>(p.samples);
    for (int j = 0; j < square.size; ++j)
        for (int i = 0; i < square.size; ++i) {
            // Samples lie at the centres of an n by n grid inside the pixel: with 4 they are at
            // 0.125, 0.375, 0.625 and 0.875. Grain is added after averaging, which would otherwise
            // smooth it away.
            double sum = 0;
            for (int b = 0; b < n; ++b)
                for (int a = 0; a < n; ++a)
                    sum += sample((i + (a + 0.5) / n) / square.size,
                                  (j + (b + 0.5) / n) / square.size);
            const int x = square.x0 + i, y = square.y0 + j;
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                ToByte(sum / (n * n) + Grain(p, x, y, grain), 0, 255);
        }
}

// A pixel is thread when at least half of its samples are; it then takes their mean.
template <class Sample>
void DrawThread(YDataGenGrey& out, const Params& p, Square square, Sample sample) {
    const int n = static_cast<int>(p.samples);
    for (int j = 0; j < square.size; ++j)
        for (int i = 0; i < square.size; ++i) {
            double sum = 0;
            int covered = 0;
            for (int b = 0; b < n; ++b)
                for (int a = 0; a < n; ++a)
                    if (const auto v = sample((i + (a + 0.5) / n) / square.size,
                                              (j + (b + 0.5) / n) / square.size)) {
                        sum += *v;
                        ++covered;
                    }
            const int x = square.x0 + i, y = square.y0 + j;
            // With 4 samples each way, 8 of 16 are enough. Passing the test implies covered > 0,
            // so the division is valid. The limits 6 and 254 keep the grain from pushing a thread
            // pixel onto a value reserved for fabric.
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                2 * covered >= n * n ? ToByte(sum / covered + Grain(p, x, y, p.threadGrain), 6, 254)
                                     : static_cast<std::uint8_t>(p.threadFabricValue);
        }
}

void DrawBand(YDataGenGrey& out, const Params& p, int band) {
    const int fabric = band == 0 ? kLinen : band == 2 ? kAida : static_cast<int>(p.beadFabric);
    for (const YRimgLevel& level : kLevels) {
        const int y0 = level.y0 + band * kRimgBandStep;
        for (std::uint32_t variant = 0; variant < 2; ++variant) {
            // One column is left between the squares. At level 9 the variants start at 102 and 123
            // and the thread square at 144.
            const Square square = {level.x0 + static_cast<int>(variant) * (level.size + 1), y0,
                                   level.size};
            if (fabric == kLinen)
                DrawFabric(out, p, square, p.linenGrain,
                           [&](double x, double y) { return LinenSample(p, x, y, variant); });
            else
                DrawFabric(out, p, square, p.aidaGrain,
                           [&](double x, double y) { return AidaSample(p, x, y, variant); });
        }
        const Square thread = {level.x0 + 2 * (level.size + 1), y0, level.size};
        if (band == 1)
            DrawThread(out, p, thread, [&](double x, double y) { return BeadSample(p, x, y); });
        else
            DrawThread(out, p, thread, [&](double x, double y) { return CrossSample(p, x, y); });
    }
}

} // namespace

const std::array<YRimgLevel, 8>& YRimg_Levels() {
    return kLevels;
}

bool YDataGen_MakeRimg(const std::string& fileName, const std::string& paramsText,
                       YDataGenGrey& out, std::string& error) {
    // The output is cleared before parsing, so a failure leaves an empty picture rather than an
    // earlier one.
    out = {};
    Params params;
    if (!ParseParams(fileName, paramsText, params, error)) return false;
    out.width = kRimgWidth;
    out.height = kRimgHeight;
    // The background remains wherever no square is drawn, such as the gaps between the textures.
    out.pixels.assign(static_cast<std::size_t>(kRimgWidth) * kRimgHeight,
                      static_cast<std::uint8_t>(params.background));
    for (int band = 0; band < kRimgBands; ++band)
        DrawBand(out, params, band);
    return true;
}
