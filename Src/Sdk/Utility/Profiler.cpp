#include "Sdk/Utility/Profiler.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Win32/Win32SystemTime.h"

#include <algorithm>
#include <tuple>

namespace Sdk
{
namespace
{
int g_iNodeCounter = 0;

constexpr int CALIBRATION_PAIRS = 100000;
constexpr int REPORT_EXTRA_DOTS = 3;
const char* const REPORT_HEADER = "   NbTicks      Time   DtMax   DtMin  DtMean Percent  TotalPercent";
const char* const REPORT_LINE = "%s  %8d  %8d  %6d  %6d  %6d  %6d       %6d";

bool PassesThreshold(unsigned uiValue, int iThreshold)
{
    return iThreshold < 0 || uiValue >= static_cast<unsigned>(iThreshold);
}

const CProfilerNode* TopAncestor(const CProfilerNode& kNode)
{
    const CProfilerNode* pTop = &kNode;
    while (pTop->GetParent())
        pTop = pTop->GetParent();
    return pTop;
}
} // namespace

CProfiler* CProfiler::ms_pInstance = nullptr;
bool CProfiler::ms_bEnabled = false;

CProfilerNode::CProfilerNode(const char* pName, CProfilerNode** ppSlot)
    : m_iIdentifier(g_iNodeCounter++), m_strName(pName ? pName : "")
{
    *ppSlot = this;
    if (CProfiler* pProfiler = CProfiler::GetInstance())
        pProfiler->Register(ppSlot);
}

bool CProfilerNode::Begin()
{
    CProfiler* pProfiler = CProfiler::GetInstance();
    if (!pProfiler)
        return false;
    if (m_bFirstUse)
    {
        m_bFirstUse = false;
        if (!pProfiler->m_vActive.empty() && pProfiler->m_vActive.back() != this)
        {
            m_pParent = pProfiler->m_vActive.back();
            m_pParent->m_lChildren.push_back(this);
        }
    }
    pProfiler->m_vActive.push_back(this);
    m_uiStart = CProfiler::GetTime();
    return true;
}

void CProfilerNode::End()
{
    ++m_uiCount;
    const unsigned uiElapsed = CProfiler::GetTime() - m_uiStart;
    m_uiTotal += uiElapsed;
    // The first ten calls warm up caches and are left out of the extremes.
    constexpr unsigned WARM_UP_CALLS = 10;
    if (m_uiCount > WARM_UP_CALLS)
    {
        m_uiMaximum = std::max(m_uiMaximum, uiElapsed);
        m_uiMinimum = (m_uiCount == WARM_UP_CALLS + 1) ? uiElapsed : std::min(m_uiMinimum, uiElapsed);
    }
    CProfiler* pProfiler = CProfiler::GetInstance();
    if (pProfiler && !pProfiler->m_vActive.empty())
        pProfiler->m_vActive.pop_back();
}

void CProfilerNode::ResetStatistics()
{
    m_uiCount = 0;
    m_uiTotal = 0;
    m_uiMaximum = 0;
    m_uiMinimum = 0;
    m_uiMean = 0;
    m_uiPercent = 0;
    m_uiTotalPercent = 0;
}

CProfiler::CProfiler()
{
    ms_pInstance = this;
    ms_bEnabled = true;
    const unsigned uiStart = GetTime();
    static CProfilerNode* s_pErrorTest = nullptr;
    for (int i = 0; i < CALIBRATION_PAIRS; ++i)
    {
        if (!s_pErrorTest)
            new CProfilerNode("errorTest", &s_pErrorTest);
        s_pErrorTest->Begin();
        s_pErrorTest->End();
    }
    const unsigned uiEnd = GetTime();
    m_fCalibrationError = static_cast<float>(uiEnd - uiStart) / static_cast<float>(CALIBRATION_PAIRS);
    ms_bEnabled = false;
    DestroyNodes();
}

CProfiler::~CProfiler()
{
    if (ms_pInstance == this)
        ms_pInstance = nullptr;
    ms_bEnabled = false;
    DestroyNodes();
}

unsigned CProfiler::GetTime()
{
    constexpr std::uint32_t MILLISECONDS = 1000;
    return static_cast<unsigned>(Win32::CSystemTime().GetTicks(MILLISECONDS));
}

void CProfiler::DestroyNodes()
{
    for (CProfilerNode** ppSlot : m_vRegistry)
    {
        delete *ppSlot;
        *ppSlot = nullptr;
    }
    m_vRegistry.clear();
    m_vActive.clear();
}

void CProfiler::Reset()
{
    for (CProfilerNode** ppSlot : m_vRegistry)
        if (*ppSlot)
            (*ppSlot)->ResetStatistics();
}

bool CProfiler::Precedes(const CProfilerNode* pA, const CProfilerNode* pB)
{
    if (!pA || !pB)
        return pA && !pB;
    // Fewer children first, then the larger statistics, then the newer node.
    const auto kKeyA = std::make_tuple(pB->m_lChildren.size(), pA->m_uiTotal, pA->m_uiMean, pA->m_uiPercent,
                                       pA->m_uiCount, pA->m_uiMaximum, pA->m_uiMinimum, pA->m_iIdentifier);
    const auto kKeyB = std::make_tuple(pA->m_lChildren.size(), pB->m_uiTotal, pB->m_uiMean, pB->m_uiPercent,
                                       pB->m_uiCount, pB->m_uiMaximum, pB->m_uiMinimum, pB->m_iIdentifier);
    return kKeyA > kKeyB;
}

std::string CProfiler::IndentedName(const CProfilerNode& kNode) const
{
    std::string strIndent;
    for (const CProfilerNode* pAncestor = kNode.m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
        strIndent += " | ";
    return strIndent + kNode.m_strName;
}

void CProfiler::ComputeStatistics()
{
    m_iWidest = 0;
    for (CProfilerNode** ppSlot : m_vRegistry)
    {
        CProfilerNode* pNode = *ppSlot;
        if (!pNode)
            continue;
        m_iWidest = std::max(m_iWidest, static_cast<int>(IndentedName(*pNode).size()));
        pNode->m_uiMean = pNode->m_uiCount ? pNode->m_uiTotal / pNode->m_uiCount : 0;
        pNode->m_uiPercent = 100;
        pNode->m_uiTotalPercent = 100;
        const CProfilerNode* pTop = TopAncestor(*pNode);
        if (pTop->m_uiTotal != 0)
            pNode->m_uiTotalPercent = pNode->m_uiTotal * 100 / pTop->m_uiTotal;
        if (pNode->m_pParent && pNode->m_pParent->m_uiTotal != 0)
            pNode->m_uiPercent = pNode->m_uiTotal * 100 / pNode->m_pParent->m_uiTotal;
    }
}

void CProfiler::Report(CLog* pLog, const char* pTitle)
{
    CProfilerFilter kFilter;
    kFilter.m_pLog = pLog;
    Report(kFilter, pTitle);
}

void CProfiler::Report(const CProfilerFilter& kFilter, const char* pTitle)
{
    // The roots are ordered before this report's means and shares are
    // computed, as the registry was left by the previous report.
    std::vector<CProfilerNode*> vRoots;
    std::stable_sort(m_vRegistry.begin(), m_vRegistry.end(),
                     [](CProfilerNode** ppA, CProfilerNode** ppB) { return Precedes(*ppA, *ppB); });
    for (CProfilerNode** ppSlot : m_vRegistry)
        if (*ppSlot && !(*ppSlot)->m_pParent)
            vRoots.push_back(*ppSlot);
    ComputeStatistics();

    CLog* pLog = kFilter.m_pLog;
    if (!vRoots.empty() && pLog)
    {
        CLog::SetCurrent(pLog);
        pLog->At(__FILE__, __LINE__);
        CLogBlock kBlock(pLog, pTitle ? pTitle : "");
        pLog->At(__FILE__, __LINE__);
        CLog::Printf(pLog, "Error : %f ms", static_cast<double>(m_fCalibrationError));
        pLog->At(__FILE__, __LINE__);
        pLog->WriteLine("");
        pLog->At(__FILE__, __LINE__);
        CLog::Printf(pLog, "%s%s", std::string(m_iWidest + REPORT_EXTRA_DOTS, '.').c_str(), REPORT_HEADER);
        for (const CProfilerNode* pRoot : vRoots)
            PrintNode(kFilter, *pRoot);
    }
    Reset();
}

void CProfiler::PrintNode(const CProfilerFilter& kFilter, const CProfilerNode& kNode) const
{
    CLog* pLog = kFilter.m_pLog;
    if (!pLog)
        return;
    const bool bShown =
        PassesThreshold(kNode.m_uiCount, kFilter.m_iCount) && PassesThreshold(kNode.m_uiStart, kFilter.m_iStart) &&
        PassesThreshold(kNode.m_uiTotal, kFilter.m_iTotal) && PassesThreshold(kNode.m_uiMaximum, kFilter.m_iMaximum) &&
        PassesThreshold(kNode.m_uiMinimum, kFilter.m_iMinimum) && PassesThreshold(kNode.m_uiMean, kFilter.m_iMean) &&
        PassesThreshold(kNode.m_uiPercent, kFilter.m_iPercent) &&
        PassesThreshold(kNode.m_uiTotalPercent, kFilter.m_iTotalPercent);
    if (bShown)
    {
        std::string strName = IndentedName(kNode);
        strName.resize(std::max<std::size_t>(strName.size(), m_iWidest + REPORT_EXTRA_DOTS), '.');
        pLog->At(__FILE__, __LINE__);
        CLog::Printf(pLog, REPORT_LINE, strName.c_str(), kNode.m_uiCount, kNode.m_uiTotal, kNode.m_uiMaximum,
                     kNode.m_uiMinimum, kNode.m_uiMean, kNode.m_uiPercent, kNode.m_uiTotalPercent);
    }
    std::vector<const CProfilerNode*> vChildren(kNode.m_lChildren.begin(), kNode.m_lChildren.end());
    std::stable_sort(vChildren.begin(), vChildren.end(), Precedes);
    for (const CProfilerNode* pChild : vChildren)
        PrintNode(kFilter, *pChild);
}

} // namespace Sdk
