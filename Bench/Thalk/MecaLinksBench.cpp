/*
 * Times the links between mechanisms in two ways: a busy step, and the reading of the links from a
 * data tree. The XML text is generated and parsed to a tree before either timed loop, so neither
 * figure includes text parsing. In the step benchmark CBenchManager is both the owner of the links
 * and the host passed back to them: a toggle changes a state and reports it, action lists handed
 * to the host are queued on the links again, and the pending run follows the toggles.
 */
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/Game/Mecanisms/MecaLinks.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The links of a large level: 200 mechanisms, 300 links whose AND or OR
// conditions name two of them, each with an action and an else action.
namespace
{
constexpr int MECANISMS = 200;
constexpr int LINKS = 300;

std::string Name(int i)
{
    // Indices wrap, so Name(205) is Meca5 and callers may pass products larger than the mechanism
    // count.
    return "Meca" + std::to_string(i % MECANISMS);
}

std::string LevelLinks()
{
    std::string strXml = "<MecaLinks>";
    for (int i = 0; i < LINKS; ++i)
    {
        // The two names of a link always differ: i and i * 13 + 5 are 12 * i + 5 apart, an odd
        // number, never a multiple of 200.
        const auto leaf = [](int iMeca)
        { return "<Condition><Name>" + Name(iMeca) + "</Name><State>Switch_On</State></Condition>"; };
        const auto action = [&](const char* szName, int iDelay)
        {
            return std::string("<Action><Name>") + szName + "</Name><Target>" + Name(i * 7) +
                   "</Target><ParamList><Param>1</Param></ParamList><Delay>" + std::to_string(iDelay * 0.25) +
                   "</Delay></Action>";
        };
        // Link 1 is an AND of Meca1 and Meca18; both its Open and its Close target Meca7 with a
        // delay of 0.25.
        strXml += std::string("<Link><On><Type>") + (i % 2 ? "AND" : "OR") + "</Type>" + leaf(i) + leaf(i * 13 + 5) +
                  "</On><ActionList>" + action("Open", i % 4) + "</ActionList><ActionListElse>" +
                  action("Close", i % 3) + "</ActionListElse></Link>";
    }
    return strXml + "</MecaLinks>";
}

// The manager as the links see it: mechanisms looked up by name in list order.
class CBenchManager : public Thalk::IMecaLinkHost
{
public:
    CBenchManager()
    {
        for (int i = 0; i < MECANISMS; ++i)
            m_vMecas.emplace_back(Name(i), 3);
    }
    std::int32_t GetMecaState(const std::string& strName) const override
    {
        // A linear search, so Meca199 costs 200 comparisons.
        for (const auto& meca : m_vMecas)
        {
            if (meca.first == strName)
                return meca.second;
        }
        return Thalk::MECA_STATE_UNKNOWN;
    }
    void RunActionList(const Thalk::MecaActionList* pList, std::uint32_t uiInstigator) override
    {
        if (pList != nullptr)
            m_links.QueueActionList(*pList, uiInstigator);
    }
    void ExecuteOnNamed(const std::string&, const std::string& strTarget, const std::vector<std::string>&,
                        std::uint32_t) override
    {
        m_iExecuted += GetMecaState(strTarget) == Thalk::MECA_STATE_UNKNOWN ? 0 : 1;
    }
    void RunGuiAction(const std::vector<std::string>&) override {}
    void RunLevelCommand(const std::vector<std::string>&) override {}

    void Toggle(int i)
    {
        auto& meca = m_vMecas[static_cast<std::size_t>(i % MECANISMS)];
        // The new state is stored before the links are told, so a lookup made during the call
        // already sees it. All start at 3, so the first toggle gives 2.
        meca.second = meca.second == 2 ? 3 : 2;
        m_links.OnMecanismChanged(meca.first, 1, *this);
    }

    std::vector<std::pair<std::string, std::int32_t>> m_vMecas;
    Thalk::CMecaLinks m_links;
    int m_iExecuted = 0;
};

std::unique_ptr<Sdk::CDataTree> Parse(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

// One 50 ms step in a busy moment: ten state requests, the countdown and the
// actions due, and the links' checksum.
void BM_StepWithTenRequests(benchmark::State& state)
{
    const std::unique_ptr<Sdk::CDataTree> pLinks = Parse(LevelLinks());
    CBenchManager manager;
    manager.m_links.ParseLinks(pLinks.get(), "");
    int iNext = 0;
    for (auto _ : state)
    {
        // 37 shares no factor with 200, so twenty steps toggle every mechanism once before one
        // repeats.
        for (int i = 0; i < 10; ++i)
            manager.Toggle(iNext++ * 37);
        manager.m_links.RunPendingActions(50, manager);
        benchmark::DoNotOptimize(manager.m_links.ComputeCrc());
    }
    state.counters["pending"] = static_cast<double>(manager.m_links.GetPendingActions().size());
}
BENCHMARK(BM_StepWithTenRequests)->Unit(benchmark::kMicrosecond);

// Reading the 300 links from their element, as a level load does.
void BM_ParseLinks(benchmark::State& state)
{
    const std::unique_ptr<Sdk::CDataTree> pLinks = Parse(LevelLinks());
    for (auto _ : state)
    {
        // A new object each time, so no links pile up between iterations; its construction and
        // destruction are timed too.
        Thalk::CMecaLinks links;
        benchmark::DoNotOptimize(links.ParseLinks(pLinks.get(), "Room1"));
    }
}
BENCHMARK(BM_ParseLinks)->Unit(benchmark::kMicrosecond);
} // namespace
