/*
 * Finds the display modes the player may choose from and picks the one nearest to the saved
 * options. FindAvailableVideoModes fills m_vpVideoModes from the Win32 display calls, filtered by
 * the limits in the game's defaults, and the later steps work on that list.
 * InitVideoModeFromOptions therefore has to run after it: with an empty list it succeeds without
 * touching m_pVideoMode. The two GetSupported methods reduce the same list to distinct sizes and
 * to the refresh rates of one size.
 */
#include "Platform/Win32/Display.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/ConversionsSTL.h"
#include "Thalk/UserData/Options.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace Thalk
{
namespace
{
using SDisplayMode = COptions::SDisplayMode;

// Which conditions a pass asks of an adapter mode, strictest first.
struct SPass
{
    // Colour depth of at least m_iDepthMin.
    bool bDepth;
    // Width and height within the limits, and one of the allowed aspect ratios.
    bool bSize;
    // Refresh rate within the range, both ends included.
    bool bRefresh;
    // The mode also appears in the separately fetched list of the chosen adapter.
    bool bListed;
};
// From one pass to the next one condition is dropped, from the right. The last pass asks for
// nothing, so an adapter that reports at least one mode ends up with a non-empty list.
constexpr SPass PASSES[] = {
    {true, true, true, true},    {true, true, true, false},    {true, true, false, false},
    {true, false, false, false}, {false, false, false, false},
};

// Reads a pair written as "(a,b)". A missing node gives the fallback silently, text without both
// parentheses gives it with a warning.
std::pair<int, int> ReadPair(const Sdk::CDataTree* pNode, const std::pair<int, int>& fallback)
{
    if (pNode == nullptr)
        return fallback;
    // Both parts start from the fallback, so a part the parser does not set keeps it.
    float fFirst = static_cast<float>(fallback.first);
    float fSecond = static_cast<float>(fallback.second);
    const std::string strText = pNode->m_Value.ToString();
    if (strText.find('(') == std::string::npos || strText.find(')') == std::string::npos)
    {
        SDK_WARNING("Container conversion syntax error");
        return fallback;
    }
    Sdk::StringToPair(strText, "(", ",", ")", fFirst, fSecond);
    // The conversion cuts fractions off: 59.9 becomes 59.
    return {static_cast<int>(fFirst), static_cast<int>(fSecond)};
}

// The size limits are inclusive. With an empty ratio list no mode could pass, which is why
// ReadVideoLimits never replaces the ratios with an empty list.
bool MeetsSize(const SDisplayMode& mode, const COptions::SVideoLimits& limits)
{
    if (mode.m_iWidth < limits.m_minSize.first || mode.m_iWidth > limits.m_maxSize.first ||
        mode.m_iHeight < limits.m_minSize.second || mode.m_iHeight > limits.m_maxSize.second)
        return false;
    return std::any_of(limits.m_vRatios.begin(), limits.m_vRatios.end(),
                       [&](const std::pair<int, int>& ratio)
                       {
                           // Cross-multiplying keeps the ratio test exact, without division. For
                           // 16:9, 1920x1080 gives 17280 on both sides and passes; 1366x768 gives
                           // 12294 against 12288 and is refused.
                           return static_cast<long long>(mode.m_iWidth) * ratio.second ==
                                  static_cast<long long>(mode.m_iHeight) * ratio.first;
                       });
}

bool Accepts(const SPass& pass, const SDisplayMode& mode, const COptions::SVideoLimits& limits,
             const std::vector<SDisplayMode>& vListed)
{
    if (pass.bDepth && mode.m_iDepth < limits.m_iDepthMin)
        return false;
    if (pass.bSize && !MeetsSize(mode, limits))
        return false;
    if (pass.bRefresh &&
        (mode.m_iFrequency < limits.m_refreshRange.first || mode.m_iFrequency > limits.m_refreshRange.second))
        return false;
    if (pass.bListed)
    {
        // Size, depth and rate must all agree; the adapter number is not compared.
        return std::any_of(vListed.begin(), vListed.end(),
                           [&](const SDisplayMode& listed)
                           {
                               return listed.m_iWidth == mode.m_iWidth && listed.m_iHeight == mode.m_iHeight &&
                                      listed.m_iDepth == mode.m_iDepth && listed.m_iFrequency == mode.m_iFrequency;
                           });
    }
    return true;
}

// Maps the difference of two values onto the range fLow to fHigh. For rates 60 and 75 with scale
// 200 and range 0 to 1, the result is 15 / 200 = 0.075.
float FieldDistance(std::uint32_t uiWanted, std::uint32_t uiCandidate, float fScale, float fLow, float fHigh)
{
    // The values are unsigned, so 60 - 75 would wrap to a huge number without the wider signed
    // type.
    const float fDifference =
        static_cast<float>(std::abs(static_cast<long long>(uiWanted) - static_cast<long long>(uiCandidate)));
    // Differences beyond the scale count as the full scale, which keeps the result from passing
    // fHigh.
    const float fT = std::min(fDifference / fScale, 1.0F);
    return fLow + fT * (fHigh - fLow);
}
} // namespace

// Starts from the defaults of SVideoLimits and overrides what the "Limits" / "Video" node
// provides, so a missing node or entry leaves its default in force.
COptions::SVideoLimits COptions::ReadVideoLimits() const
{
    SVideoLimits limits;
    const Sdk::CDataTree* pVideo = m_pDefaults != nullptr ? m_pDefaults->GetChild("Limits", "Video") : nullptr;
    if (pVideo == nullptr)
        return limits;
    if (const Sdk::CDataTree* pDepth = pVideo->GetChild("DepthMin"))
        limits.m_iDepthMin = static_cast<int>(pDepth->m_Value.ToUInt());
    limits.m_minSize = ReadPair(pVideo->GetChild("Dimensions", "Min"), limits.m_minSize);
    limits.m_maxSize = ReadPair(pVideo->GetChild("Dimensions", "Max"), limits.m_maxSize);
    limits.m_refreshRange = ReadPair(pVideo->GetChild("RefreshRate", "Range"), limits.m_refreshRange);
    if (const Sdk::CDataTree* pRatios = pVideo->GetChild("Ratios"))
    {
        std::vector<std::vector<int>> vGroups;
        std::size_t uiPos = 0;
        Sdk::StringToList(pRatios->m_Value.ToString(), uiPos, vGroups);
        std::vector<std::pair<int, int>> vRatios;
        for (const std::vector<int>& vGroup : vGroups)
        {
            // A group that is not exactly two numbers is dropped. If none is left, the default
            // ratios stay.
            if (vGroup.size() == 2)
                vRatios.emplace_back(vGroup[0], vGroup[1]);
        }
        if (!vRatios.empty())
            limits.m_vRatios = vRatios;
    }
    return limits;
}

// False means that a display system is there but gave no modes; without one, the single fallback
// mode makes the result true.
bool COptions::FindAvailableVideoModes()
{
    Sdk::CLog* pLog = Sdk::GetAppLogOrCurrent();
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "Find available video modes");
    m_vpVideoModes.clear();
    EnumerateVideoModes(m_vpVideoModes);
    if (m_vpVideoModes.empty() && !IsDisplayAvailable())
    {
        // Without a display system there is nothing to list: the configured
        // mode is offered, and the window's creation says what is wrong.
        Sdk::CLog::Printf(pLog, "No display to list : the configured video mode is offered");
        const Sdk::CDataTree* pVideo = m_pDefaults != nullptr ? m_pDefaults->GetChild("Options", "Video") : nullptr;
        auto pMode = std::make_unique<Sdk::C3DVideoMode>();
        // After the second argument come width, height, depth, refresh rate and adapter, in the
        // same order as in EnumerateVideoModes.
        pMode->Init(Sdk::C3DVideoModeInit(pVideo, 1, 1024, 768, 32, 60, 0));
        m_vpVideoModes.push_back(std::move(pMode));
    }
    for (const auto& pMode : m_vpVideoModes)
        Sdk::CLog::Printf(pLog, "%s", pMode->GetDescription().c_str());
    return !m_vpVideoModes.empty();
}

// Offers the modes of one adapter, the one the defaults name. With no adapters it returns before
// the clear, so vpModes keeps what the caller had in it.
void COptions::EnumerateVideoModes(std::vector<std::unique_ptr<Sdk::C3DVideoMode>>& vpModes) const
{
    const Platform::Win32::CDisplayQuery query;
    const std::vector<std::vector<SDisplayMode>> vAdapters = EnumerateAdapters();
    if (vAdapters.empty())
        return;
    const SVideoLimits limits = ReadVideoLimits();
    int iAdapter = 0;
    if (m_pDefaults != nullptr)
    {
        if (const Sdk::CDataTree* pChoice = m_pDefaults->GetChild("Options", "Video", "Adapter"))
            iAdapter = static_cast<int>(pChoice->m_Value.ToUInt());
    }
    // An adapter number the machine does not have falls back to the first: 3 with two adapters
    // gives 0. The negative test catches a large unsigned setting that turned negative in the
    // cast.
    if (iAdapter < 0 || static_cast<std::size_t>(iAdapter) >= vAdapters.size())
        iAdapter = 0;
    std::vector<SDisplayMode> vListed;
    ListDisplayModes(vListed, iAdapter);
    vpModes.clear();
    // The first pass that accepts anything decides the whole list, and modes from different passes
    // are never mixed. If no mode has an allowed ratio but some are deep enough, the first three
    // passes find nothing and the fourth lists those by depth alone.
    for (const SPass& pass : PASSES)
    {
        for (const SDisplayMode& mode : vAdapters[static_cast<std::size_t>(iAdapter)])
        {
            if (!Accepts(pass, mode, limits, vListed))
                continue;
            auto pMode = std::make_unique<Sdk::C3DVideoMode>();
            pMode->Init(Sdk::C3DVideoModeInit(
                nullptr, 1, static_cast<std::uint32_t>(mode.m_iWidth), static_cast<std::uint32_t>(mode.m_iHeight),
                static_cast<std::uint32_t>(mode.m_iDepth), static_cast<std::uint32_t>(mode.m_iFrequency),
                static_cast<std::uint32_t>(iAdapter)));
            vpModes.push_back(std::move(pMode));
        }
        if (!vpModes.empty())
            return;
    }
}

bool COptions::IsDisplayAvailable() const
{
    return Platform::Win32::CDisplayQuery().IsReady();
}

// A device gets an entry even when it has no modes, so the position in the result stays equal to
// the device number that the adapter setting is checked against.
std::vector<std::vector<SDisplayMode>> COptions::EnumerateAdapters() const
{
    std::vector<std::vector<SDisplayMode>> vAdapters;
    Platform::Win32::DISPLAY_DEVICEA device = {};
    // Windows requires cb to hold the structure's size before the call.
    device.cb = sizeof(device);
    for (Platform::Win32::DWORD i = 0; Platform::Win32::EnumDisplayDevicesA(nullptr, i, &device, 0) != 0; ++i)
    {
        vAdapters.emplace_back();
        ListDisplayModes(vAdapters.back(), static_cast<int>(i));
    }
    return vAdapters;
}

// The first desktop display that is primary for adapter 0, or not primary
// for any other adapter; display 0 when none is.
void COptions::ListDisplayModes(std::vector<SDisplayMode>& vModes, int iAdapter) const
{
    using namespace Platform::Win32;
    DISPLAY_DEVICEA device = {};
    device.cb = sizeof(device);
    std::string strChosen;
    // The loop stops at the first match, or when the call returns 0 because there are no more
    // devices.
    for (DWORD i = 0; strChosen.empty() && EnumDisplayDevicesA(nullptr, i, &device, 0) != 0; ++i)
    {
        const bool bAttached = (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0;
        const bool bPrimary = (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
        if (bAttached && (iAdapter == 0 ? bPrimary : !bPrimary))
            strChosen = device.DeviceName;
    }
    // Display 0 is taken here even if it is not attached to the desktop. If this call fails too,
    // the name stays empty and no mode is added.
    if (strChosen.empty() && EnumDisplayDevicesA(nullptr, 0, &device, 0) != 0)
        strChosen = device.DeviceName;
    DEVMODEA devMode = {};
    // Counts up through the display's modes until the call returns 0. The modes are appended, so a
    // caller wanting a fresh list must pass an empty one.
    for (DWORD i = 0; !strChosen.empty() && EnumDisplaySettingsA(strChosen.c_str(), i, &devMode) != 0; ++i)
    {
        vModes.push_back({static_cast<int>(devMode.dmPelsWidth), static_cast<int>(devMode.dmPelsHeight),
                          static_cast<int>(devMode.dmBitsPerPel), static_cast<int>(devMode.dmDisplayFrequency),
                          iAdapter});
    }
}

// Fails only when the user's configuration is missing. An empty mode list is no failure here.
bool COptions::InitVideoModeFromOptions()
{
    if (!m_pUserDataConfig)
    {
        SDK_ASSERT_TEXT(false, "m_pUserDataConfig", "Invalid user data-config");
        return false;
    }
    Sdk::C3DVideoMode wanted;
    // A failed read is only warned about, and the search goes on with whatever wanted then holds.
    if (!wanted.Init(Sdk::C3DVideoModeInit(m_pUserDataConfig->FindChild("Video"), 0, 640, 480, 32, 0, 0)))
        SDK_WARNING("Could not initialize video mode from options");
    if (m_vpVideoModes.empty())
        return true;
    const Sdk::C3DVideoMode* pBest = FindNearestVideoMode(m_vpVideoModes, wanted);
    if (pBest != nullptr && m_pVideoMode)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Selected video mode : %s", pBest->GetDescription().c_str());
        // The fields are copied instead of keeping pBest, because pBest belongs to m_vpVideoModes
        // and dies when that list is rebuilt.
        m_pVideoMode->m_uiAdapter = pBest->m_uiAdapter;
        m_pVideoMode->m_uiWidth = pBest->m_uiWidth;
        m_pVideoMode->m_uiHeight = pBest->m_uiHeight;
        m_pVideoMode->m_uiDepth = pBest->m_uiDepth;
        // A display that tells no refresh rate (0, its driver's own) leaves
        // the player's rate for the frames to keep to.
        m_pVideoMode->m_uiFrequency = pBest->m_uiFrequency != 0 ? pBest->m_uiFrequency : wanted.m_uiFrequency;
    }
    return true;
}

// The result points into vpModes, which keeps ownership. On equal distances the earlier mode wins,
// since a later one has to be strictly nearer.
Sdk::C3DVideoMode* COptions::FindNearestVideoMode(const std::vector<std::unique_ptr<Sdk::C3DVideoMode>>& vpModes,
                                                  const Sdk::C3DVideoMode& wanted)
{
    if (vpModes.empty())
    {
        SDK_ASSERT_TEXT(false, "!vecVideoModes.empty()", "Empty available video modes vector !");
        return nullptr;
    }
    Sdk::C3DVideoMode* pBest = nullptr;
    // The largest possible distance is 1 + 10 + 100 + 1000 + 10000 = 11111, so the first mode
    // always replaces this start value.
    float fBest = FLT_MAX;
    for (const auto& pMode : vpModes)
    {
        const float fDistance = VideoModeDistance(wanted, *pMode);
        if (fDistance < fBest)
        {
            fBest = fDistance;
            pBest = pMode.get();
        }
    }
    return pBest;
}

// A weighted sum, where smaller is nearer. An exact match gives 0 + 1 + 10 + 100 + 1000 = 1111,
// not 0, so only comparisons between distances mean anything. One step of adapter costs 900, as
// much as 3200 pixels of width. A pixel of width costs about 0.28, a pixel of height 0.0375 and
// one hertz 0.005. These are weights, not a strict ranking: eight pixels of height outweigh one of
// width.
float COptions::VideoModeDistance(const Sdk::C3DVideoMode& wanted, const Sdk::C3DVideoMode& candidate)
{
    return FieldDistance(wanted.m_uiFrequency, candidate.m_uiFrequency, 200.0F, 0.0F, 1.0F) +
           FieldDistance(wanted.m_uiDepth, candidate.m_uiDepth, 32.0F, 1.0F, 10.0F) +
           FieldDistance(wanted.m_uiHeight, candidate.m_uiHeight, 2400.0F, 10.0F, 100.0F) +
           FieldDistance(wanted.m_uiWidth, candidate.m_uiWidth, 3200.0F, 100.0F, 1000.0F) +
           FieldDistance(wanted.m_uiAdapter, candidate.m_uiAdapter, 10.0F, 1000.0F, 10000.0F);
}

std::vector<std::pair<int, int>> COptions::GetSupportedResolutions() const
{
    std::vector<std::pair<int, int>> vSizes;
    for (const auto& pMode : m_vpVideoModes)
    {
        const std::pair<int, int> size = {static_cast<int>(pMode->m_uiWidth), static_cast<int>(pMode->m_uiHeight)};
        // The same size appears once per depth and rate in the mode list, so repeats are skipped;
        // the order of first appearance is kept.
        if (std::find(vSizes.begin(), vSizes.end(), size) == vSizes.end())
            vSizes.push_back(size);
    }
    return vSizes;
}

// The size must match exactly, and a size not in the list gives an empty result. Rates keep the
// order of the mode list and are not sorted.
std::vector<int> COptions::GetSupportedFrequencies(const std::pair<int, int>& resolution) const
{
    std::vector<int> vRates;
    for (const auto& pMode : m_vpVideoModes)
    {
        if (static_cast<int>(pMode->m_uiWidth) == resolution.first &&
            static_cast<int>(pMode->m_uiHeight) == resolution.second &&
            std::find(vRates.begin(), vRates.end(), static_cast<int>(pMode->m_uiFrequency)) == vRates.end())
            vRates.push_back(static_cast<int>(pMode->m_uiFrequency));
    }
    return vRates;
}
} // namespace Thalk
