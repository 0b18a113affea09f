#pragma once

#include <list>
#include <string>
#include <vector>

namespace Sdk
{
class CLog;

// One measured section. A node is created on its site's first pass and lives
// until the profiler (or its calibration) destroys it; its site's static slot
// is then emptied, so the site makes a fresh node on its next pass.
class CProfilerNode
{
public:
    CProfilerNode(const char* pName, CProfilerNode** ppSlot);

    bool Begin();
    void End();

    const std::string& GetName() const { return m_strName; }
    int GetIdentifier() const { return m_iIdentifier; }
    CProfilerNode* GetParent() const { return m_pParent; }
    const std::list<CProfilerNode*>& GetChildren() const { return m_lChildren; }

    unsigned GetCount() const { return m_uiCount; }
    unsigned GetTotal() const { return m_uiTotal; }
    unsigned GetMaximum() const { return m_uiMaximum; }
    unsigned GetMinimum() const { return m_uiMinimum; }
    unsigned GetMean() const { return m_uiMean; }
    unsigned GetPercent() const { return m_uiPercent; }
    unsigned GetTotalPercent() const { return m_uiTotalPercent; }

private:
    friend class CProfiler;

    void ResetStatistics();

    bool m_bFirstUse = true;
    int m_iIdentifier = 0;
    std::string m_strName;

    unsigned m_uiCount = 0;
    unsigned m_uiStart = 0;
    unsigned m_uiTotal = 0;
    unsigned m_uiMaximum = 0;
    unsigned m_uiMinimum = 0;
    unsigned m_uiMean = 0;
    unsigned m_uiPercent = 0;
    unsigned m_uiTotalPercent = 0;

    CProfilerNode* m_pParent = nullptr;
    std::list<CProfilerNode*> m_lChildren;
};

// Thresholds of a report, one per statistic in field order; -1 means none.
struct CProfilerFilter
{
    CLog* m_pLog = nullptr;
    int m_iCount = -1;
    int m_iStart = -1;
    int m_iTotal = -1;
    int m_iMaximum = -1;
    int m_iMinimum = -1;
    int m_iMean = -1;
    int m_iPercent = -1;
    int m_iTotalPercent = -1;
};

// The process-wide profiler. Its constructor measures the cost of one
// begin/end pair; measurements are taken only while the enabled switch is on,
// and nothing in the program turns it on outside the calibration.
class CProfiler
{
public:
    CProfiler();
    ~CProfiler();
    CProfiler(const CProfiler&) = delete;
    CProfiler& operator=(const CProfiler&) = delete;

    static CProfiler* GetInstance() { return ms_pInstance; }
    static bool IsEnabled() { return ms_bEnabled; }
    static void SetEnabled(bool bEnabled) { ms_bEnabled = bEnabled; }

    // Current time in milliseconds, kept to 32 bits.
    static unsigned GetTime();

    void Reset();
    void Report(CLog* pLog, const char* pTitle);
    void Report(const CProfilerFilter& kFilter, const char* pTitle);

    float GetCalibrationError() const { return m_fCalibrationError; }
    const std::vector<CProfilerNode*>& GetActiveStack() const { return m_vActive; }
    std::size_t GetNbRegistered() const { return m_vRegistry.size(); }

private:
    friend class CProfilerNode;

    void Register(CProfilerNode** ppSlot) { m_vRegistry.push_back(ppSlot); }
    void DestroyNodes();
    void ComputeStatistics();
    void PrintNode(const CProfilerFilter& kFilter, const CProfilerNode& kNode) const;
    std::string IndentedName(const CProfilerNode& kNode) const;

    static bool Precedes(const CProfilerNode* pA, const CProfilerNode* pB);
    static CProfiler* ms_pInstance;
    static bool ms_bEnabled;

    std::vector<CProfilerNode*> m_vActive;
    std::vector<CProfilerNode**> m_vRegistry;
    int m_iWidest = 0;
    float m_fCalibrationError = 666.666f;
};

// Marks a measured section from its construction to the end of its scope.
class CProfilerScope
{
public:
    CProfilerScope(const char* pName, CProfilerNode*& pSlot)
    {
        if (!pSlot)
            new CProfilerNode(pName, &pSlot);
        if (CProfiler::IsEnabled() && pSlot && pSlot->Begin())
            m_pNode = pSlot;
    }
    ~CProfilerScope()
    {
        if (CProfiler::IsEnabled() && m_pNode)
            m_pNode->End();
    }
    CProfilerScope(const CProfilerScope&) = delete;
    CProfilerScope& operator=(const CProfilerScope&) = delete;

private:
    CProfilerNode* m_pNode = nullptr;
};

} // namespace Sdk

#define SDK_PROFILER_CONCAT2(a, b) a##b
#define SDK_PROFILER_CONCAT(a, b) SDK_PROFILER_CONCAT2(a, b)

// SDK_PROFILE("Name"): measures the rest of the enclosing scope.
#define SDK_PROFILE(name)                                                                                              \
    static ::Sdk::CProfilerNode* SDK_PROFILER_CONCAT(s_pProfilerNode, __LINE__) = nullptr;                             \
    ::Sdk::CProfilerScope SDK_PROFILER_CONCAT(kProfilerScope,                                                          \
                                              __LINE__)(name, SDK_PROFILER_CONCAT(s_pProfilerNode, __LINE__))
