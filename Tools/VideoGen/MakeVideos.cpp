// Writes the game's intro and end clips ("Video/Intro.avi", "Video/End.avi"):
// the game's name in block letters over a dusk gradient, fading in and out,
// with a swelling chord, so that the data folder holds nothing copied from
// elsewhere.
//
//   SkarvelMakeVideos <data folder>

#include "VideoGen/ClipWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Renders two short title clips frame by frame and sample by sample. main builds one letter mask,
// describes the clips in a small table and gives ClipGen::CClipWriter two callbacks for each:
// Paint turns a frame's time into YUV planes, and Sample turns a sample index into a chord value.
// Both depend only on the time and the clip's entry, whose function pointers shape brightness and
// volume, so no state passes from one frame to the next. The first clip that can't be written ends
// the run.
constexpr double PI = 3.14159265358979323846;
// Width and height must be even, since Paint writes one chroma value for each 2 x 2 block of
// pixels.
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int FPS = 25;

// 5 x 7 glyphs of the letters of the title, one text line a row.
struct CGlyph
{
    char m_cLetter;
    std::array<const char*, 7> m_aszRows;
};
// A new title needs its missing letters added here and the array size raised. Rows must be five
// characters long, because TitleMask reads columns 0 to 4 without checking for the end of the
// string.
constexpr std::array<CGlyph, 7> GLYPHS = {{
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
}};

// Channels run from 0 to 255 but stay fractional, so blending and fading don't round until the
// planes are written.
struct CRgb
{
    double r = 0.0, g = 0.0, b = 0.0;
};

// t = 0 gives a and t = 1 gives b, with no clamping. Halfway between the two background colours
// {20, 18, 44} and {70, 26, 30} lies {45, 22, 37}.
CRgb Mix(const CRgb& a, const CRgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const CGlyph* FindGlyph(char cLetter)
{
    for (const CGlyph& glyph : GLYPHS)
    {
        if (glyph.m_cLetter == cLetter)
            return &glyph;
    }
    return nullptr;
}

// The title's coverage mask at WIDTH x HEIGHT: 0 outside, 1 on a letter.
std::vector<float> TitleMask(const std::string& strTitle, int iScale)
{
    std::vector<float> vfMask(std::size_t(WIDTH) * HEIGHT, 0.0f);
    const int iCell = 6 * iScale; // five columns and a gap
    // Centres the title without the gap after its last letter. Seven letters at scale 12 take 7 *
    // 72 - 12 = 492 pixels, so the left edge is at 74.
    const int iLeft = (WIDTH - int(strTitle.size()) * iCell + iScale) / 2;
    // Two glyph cells above the middle, which leaves room for the rule: at scale 12 the letters
    // cover rows 174 to 257 and the rule starts at 280.
    const int iTop = (HEIGHT - 7 * iScale) / 2 - iScale * 2;
    for (std::size_t i = 0; i < strTitle.size(); ++i)
    {
        const CGlyph* pGlyph = FindGlyph(strTitle[i]);
        // A character without a glyph draws nothing but keeps its cell, so it shows as a space.
        for (int row = 0; pGlyph && row < 7; ++row)
        {
            for (int col = 0; col < 5; ++col)
            {
                if (pGlyph->m_aszRows[row][col] != '#')
                    continue;
                for (int y = 0; y < iScale; ++y)
                {
                    for (int x = 0; x < iScale; ++x)
                    {
                        const int px = iLeft + int(i) * iCell + col * iScale + x;
                        const int py = iTop + row * iScale + y;
                        // A title too wide for the picture is cropped instead of writing outside
                        // the mask.
                        if (px >= 0 && px < WIDTH && py >= 0 && py < HEIGHT)
                            vfMask[std::size_t(py) * WIDTH + px] = 1.0f;
                    }
                }
            }
        }
    }
    return vfMask;
}

// Eases from 0 to 1 with no slope at either end, for example 0.25 gives 0.156. The clamp lets the
// callers pass times before or after their fade and get a steady 0 or 1.
double Smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// One clip: the title's brightness at a time, and the chord under it.
struct CClip
{
    // Relative to the data folder.
    const char* m_szFile;
    float m_fSeconds;
    double (*m_fnTitle)(double, double);  // (time, length) -> 0..1
    double (*m_fnVolume)(double, double); // (time, length) -> 0..1
    std::array<double, 4> m_adChord;      // Hz
};

// In a clip of three seconds the title fades in during the first second, holds until 2.3 and is
// gone at the end.
double IntroTitle(double t, double dLength)
{
    return Smooth(t / 1.0) * (1.0 - Smooth((t - (dLength - 0.7)) / 0.7));
}
double IntroVolume(double t, double dLength)
{
    return Smooth(t / 1.2) * (1.0 - Smooth((t - (dLength - 1.0)) / 1.0));
}
// Starts fully lit, begins to fade at 0.3 seconds and is gone 0.2 seconds before the end. The
// length must be more than 0.5 seconds to keep the divisor positive.
double EndTitle(double t, double dLength)
{
    return 1.0 - Smooth((t - 0.3) / (dLength - 0.5));
}
// A quick rise over 0.2 seconds, multiplied by a fall that spans the whole clip.
double EndVolume(double t, double dLength)
{
    return Smooth(t / 0.2) * (1.0 - Smooth(t / dLength));
}

void Paint(const std::vector<float>& vfMask, double dTime, double dLength, const CClip& clip,
           ClipGen::CPicture& picture)
{
    const double dTitle = clip.m_fnTitle(dTime, dLength);
    // Fades the whole picture from black over 0.4 seconds and back over the last 0.3, on top of
    // the title's own curve.
    const double dFade = std::min(1.0, dTime / 0.4) * std::min(1.0, (dLength - dTime) / 0.3 + 0.0);
    const CRgb top{20, 18, 44}, bottom{70, 26, 30}, gold{232, 216, 176}, deep{150, 110, 60};
    // A band of light sweeps over the letters once.
    const double dSweep = -0.3 + 1.6 * dTime / dLength;
    std::vector<CRgb> vRow(WIDTH);
    // Keeps the row above, because a chroma value averages pixels from two rows.
    std::vector<CRgb> vPrevious(WIDTH);
    for (int y = 0; y < HEIGHT; ++y)
    {
        const double dY = double(y) / (HEIGHT - 1);
        for (int x = 0; x < WIDTH; ++x)
        {
            const double dX = double(x) / (WIDTH - 1);
            // Dusk gradient, darker at the edges.
            const double dVignette = 1.0 - 0.5 * ((dX - 0.5) * (dX - 0.5) + (dY - 0.5) * (dY - 0.5));
            CRgb colour = Mix(top, bottom, dY);
            // The factor is 1 in the centre and 0.75 in the corners.
            colour = {colour.r * dVignette, colour.g * dVignette, colour.b * dVignette};
            const float fMask = vfMask[std::size_t(y) * WIDTH + x];
            if (fMask > 0.0f)
            {
                // A bell curve around the band's centre: an eighth of the width away the shine is
                // down to 0.37. The band starts and ends outside the picture, so it doesn't appear
                // or vanish on a letter.
                const double dShine = std::exp(-std::pow((dX - dSweep) * 8.0, 2.0));
                // The shade follows the height in the picture, not in the letter, so the title
                // only spans mixes of about 0.84 at its top to 0.76 at its foot.
                CRgb letter = Mix(deep, gold, 0.55 + 0.45 * (1.0 - dY)); // lighter at the top
                letter = Mix(letter, CRgb{255, 250, 235}, 0.6 * dShine);
                colour = Mix(colour, letter, dTitle * fMask);
            }
            // A thin rule under the title, growing from the middle.
            const int iRuleY = HEIGHT / 2 + 40;
            // Reaches its full half-width of 220 pixels at 60 per cent of the clip, 1.8 seconds
            // into a three-second one.
            const double dHalf = 220.0 * Smooth(dTime / (dLength * 0.6));
            if (y >= iRuleY && y < iRuleY + 3 && std::abs(x - WIDTH / 2) < dHalf)
                colour = Mix(colour, gold, 0.7 * dTitle);
            // Applied last so that background, letters and rule darken together.
            colour = {colour.r * dFade, colour.g * dFade, colour.b * dFade};
            vRow[x] = colour;
        }
        // Limited-range BT.601 planes; chroma from the 2 x 2 block.
        for (int x = 0; x < WIDTH; ++x)
        {
            const CRgb& c = vRow[x];
            // Rows are addressed by the stride, which may be wider than the picture. White comes
            // to just over 235 and is clamped there; black gives 16.
            picture.m_apPlane[0][y * picture.m_aiStride[0] + x] =
                static_cast<std::uint8_t>(std::clamp(16.0 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b, 16.0, 235.0));
        }
        // Only an odd row completes a block; vPrevious then holds the even row above it.
        if (y % 2 == 1)
        {
            for (int x = 0; x < WIDTH / 2; ++x)
            {
                CRgb sum;
                for (const CRgb* pRow : {&vPrevious[0], &vRow[0]})
                {
                    for (int dx = 0; dx < 2; ++dx)
                    {
                        sum.r += pRow[2 * x + dx].r / 4.0;
                        sum.g += pRow[2 * x + dx].g / 4.0;
                        sum.b += pRow[2 * x + dx].b / 4.0;
                    }
                }
                const int iOffset1 = (y / 2) * picture.m_aiStride[1] + x;
                const int iOffset2 = (y / 2) * picture.m_aiStride[2] + x;
                // The weights of each chroma formula add up to zero, so greys, and the black of
                // the fades, land on the neutral 128.
                picture.m_apPlane[1][iOffset1] = static_cast<std::uint8_t>(
                    std::clamp(128.0 - 0.148 * sum.r - 0.291 * sum.g + 0.439 * sum.b, 16.0, 240.0));
                picture.m_apPlane[2][iOffset2] = static_cast<std::uint8_t>(
                    std::clamp(128.0 + 0.439 * sum.r - 0.368 * sum.g - 0.071 * sum.b, 16.0, 240.0));
            }
        }
        // Hands the finished row on without copying. The older buffer needs no clearing, as the
        // next pass overwrites all of it.
        std::swap(vPrevious, vRow);
    }
}

double Sample(const CClip& clip, int iSample, int iChannel)
{
    // The divisor must match the 48 kHz at which the clip writer stores sound, or pitch and fades
    // drift from the picture.
    const double t = double(iSample) / 48000.0;
    double dValue = 0.0;
    for (std::size_t i = 0; i < clip.m_adChord.size(); ++i)
    {
        // Each voice a little apart on each side, for width.
        const double dHz = clip.m_adChord[i] * (iChannel == 0 ? 1.0 : 1.003);
        const double dPhase = 2.0 * PI * dHz * t;
        // Later voices are quieter, with weights of 1, 0.71, 0.56 and 0.45. With the overtones and
        // the factor 0.18 the sum stays below 0.67, so the writer's clamp to [-1, 1] doesn't
        // distort it.
        dValue += (std::sin(dPhase) + 0.25 * std::sin(2.0 * dPhase) + 0.1 * std::sin(3.0 * dPhase)) / (1.0 + i * 0.4);
    }
    return 0.18 * dValue * clip.m_fnVolume(t, clip.m_fSeconds);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path data = argv[1];
    // Drawn once, since both clips show the same title and Paint only reads the mask.
    const std::vector<float> vfMask = TitleMask("SKARVEL", 12);
    const CClip aClips[] = {
        {"Video/Intro.avi", 3.0f, IntroTitle, IntroVolume, {110.0, 164.81, 220.0, 261.63}},
        {"Video/End.avi", 2.0f, EndTitle, EndVolume, {98.0, 146.83, 196.0, 233.08}},
    };
    for (const CClip& clip : aClips)
    {
        ClipGen::CClipFormat format;
        format.m_iWidth = WIDTH;
        format.m_iHeight = HEIGHT;
        format.m_iFps = FPS;
        format.m_fSeconds = clip.m_fSeconds;
        format.m_iBitRate = 600000;
        // A writer accepts a single clip, so each pass makes a new one; its destructor closes the
        // file and frees the encoders.
        ClipGen::CClipWriter writer;
        const double dLength = clip.m_fSeconds;
        // The callbacks capture by reference, which is fine because Write calls them only before
        // it returns.
        const bool bWritten = writer.Write(
            data / clip.m_szFile, format,
            [&](int iFrame, ClipGen::CPicture& picture)
            { Paint(vfMask, double(iFrame) / FPS, dLength, clip, picture); },
            [&](int iSample, int iChannel) { return Sample(clip, iSample, iChannel); });
        if (!bWritten)
        {
            std::fprintf(stderr, "cannot write %s\n", (data / clip.m_szFile).string().c_str());
            return 1;
        }
        std::printf("%s\n", (data / clip.m_szFile).string().c_str());
    }
    return 0;
}
