#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include "Sdk/Common/CutCounter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CLog;
} // namespace Sdk

namespace Thalk
{
// One thing to do to the mechanisms of a name (or to the game, "GAMEACTION"),
// after a delay in seconds that counts down in place while it waits.
class MecaAction
{
public:
    MecaAction(std::string strTarget, std::string strName, float fDelay);

    float m_fDelay = 0.0f;
    std::string m_strTarget;
    std::string m_strName;
    float m_fCrc = 0.0f;
    bool m_bDone = false;
    std::vector<std::string> m_vstrParameters;
};

using MecaActionList = std::vector<std::unique_ptr<MecaAction>>;

// What a condition tree reads: the state of the first mechanism of a name,
// MECA_STATE_UNKNOWN (with its report) when none bears it.
class IMecaStateReader
{
public:
    virtual ~IMecaStateReader() = default;
    virtual std::int32_t GetMecaState(const std::string& strName) const = 0;
};

// A node of a condition tree: an AND or OR of two operands, or a leaf that
// holds when the named mechanism is in its state.
class MecaCondition
{
public:
    enum EKind : std::int32_t
    {
        KIND_AND = 0,
        KIND_OR = 1,
        KIND_LEAF = 2,
    };

    // "AND" and "OR" ignoring case; anything else is a leaf.
    static std::int32_t GetKindByName(const std::string& strName);

    bool Evaluate(const IMecaStateReader& reader) const;
    bool Refers(const std::string& strMecaName) const;
    void AddPrefix(const std::string& strPrefix);
    void UpdateCrc();
    void Dump(Sdk::CLog& log) const;

    std::int32_t m_iKind = KIND_LEAF;
    std::string m_strName;
    std::int32_t m_iState = MECA_STATE_UNKNOWN;
    std::unique_ptr<MecaCondition> m_pLeft;
    std::unique_ptr<MecaCondition> m_pRight;
    float m_fCrc = 0.0f;
};

// When the condition holds, the actions run; otherwise the else actions.
class MecaLink
{
public:
    void AddPrefix(const std::string& strPrefix);
    void UpdateCrc();
    void DumpInfo(Sdk::CLog& log) const;

    // Null when the "On" element gave no condition: the link never fires.
    std::unique_ptr<MecaCondition> m_pCondition;
    float m_fCrc = 0.0f;
    MecaActionList m_vpActions;
    MecaActionList m_vpElseActions;
};

// The level's game events, in the order the manager keeps their lists.
enum EMecaGameEvent
{
    MECA_EVENT_ON_VICTORY = 0,
    MECA_EVENT_ON_DEATH,
    MECA_EVENT_ON_BOTH_SIDE_LOOK,
    MECA_EVENT_ON_START,
    MECA_EVENT_ON_OPEN_SLOT,
    MECA_EVENT_ON_SHOP_BUY,
    MECA_EVENT_ON_USE_SLOT,
    MECA_EVENT_ON_HIT,
    MECA_EVENT_ON_RESPAWN,
    MECA_EVENT_ON_TELEPORT,
    MECA_EVENT_ON_REST,
    MECA_EVENT_COUNT
};
const char* GetMecaGameEventName(int iEvent);

// What the links reach outside themselves: the match's action-list runner,
// the mechanisms of a name, the GUI's tutorial boxes and the game's level
// commands. The mechanism manager is the host during a match.
class IMecaLinkHost : public IMecaStateReader
{
public:
    // The one walk of an action list into the queue (CMecaActionListRunner).
    virtual void RunActionList(const MecaActionList* pList, std::uint32_t uiInstigator) = 0;
    virtual void ExecuteOnNamed(const std::string& strAction, const std::string& strTarget,
                                const std::vector<std::string>& vstrParameters, std::uint32_t uiInstigator) = 0;
    virtual void RunGuiAction(const std::vector<std::string>& vstrParameters) = 0;
    virtual void RunLevelCommand(const std::vector<std::string>& vstrParameters) = 0;
};

// The manager's share of the links: the links in file order, the queue of
// actions waiting for their delay and the game events' action lists.
class CMecaLinks
{
public:
    struct SPendingAction
    {
        MecaAction* m_pAction = nullptr;
        std::uint32_t m_uiInstigator = 0;
    };

    // Deletes every link and game-event list and empties the queue; a new
    // level load starts with it.
    void Clear();
    // False without the element; each "Link" child in order, prefixed when
    // the prefix is not empty ("Problem in a Link markup" skips one).
    bool ParseLinks(const Sdk::CDataTree* pMecaLinks, const std::string& strPrefix);
    // Null without an "On" child.
    static std::unique_ptr<MecaLink> ParseLink(const Sdk::CDataTree& link);
    // A tree nests at most MAX_CONDITION_DEPTH nodes deep; a deeper node is
    // refused as "Problem in the condition" (null).
    static constexpr int MAX_CONDITION_DEPTH = 64;
    static std::unique_ptr<MecaCondition> ParseCondition(const Sdk::CDataTree* pElement);
    // Each "Action" child of the element becomes an action appended to the
    // list; one without "Name", "Target" or "ParamList" is reported and skipped.
    // With a room prefix (the spawn zones' lists), an action's own "RoomName"
    // replaces it, and a prefix that is not empty goes before the target.
    static void ParseActionList(const Sdk::CDataTree* pElement, MecaActionList& vpList,
                                const std::string* pstrRoomPrefix = nullptr);
    // The events present get their "Action" children; the others keep no list.
    void ParseGameEvents(const Sdk::CDataTree* pGameEvents);

    // The links whose condition names the mechanism hand their actions (or
    // else actions) with the instigator to the host's action-list runner.
    void OnMecanismChanged(const std::string& strMecaName, std::uint32_t uiInstigator, IMecaLinkHost& host);
    // The queue holds at most MAX_PENDING_ACTIONS: a link whose actions
    // request their own condition's state again would double it every step.
    // Actions beyond it are cut, told in the log at the first cut and as the
    // count doubles.
    static constexpr std::size_t MAX_PENDING_ACTIONS = 4096;
    // At most this many due actions run in one step; the others stay queued,
    // in order, for the next steps.
    static constexpr std::size_t MAX_ACTIONS_RUN_PER_STEP = 1024;
    // Appends the actions that are not done, in order.
    void QueueActionList(const MecaActionList& vpList, std::uint32_t uiInstigator);
    // The same for the actions at positions [begin, end).
    void QueueActionList(const MecaActionList& vpList, std::uint32_t uiInstigator, std::size_t uiBegin,
                         std::size_t uiEnd);
    // Counts every waiting action down by one step, then runs the ones due.
    void RunPendingActions(std::int32_t iStepMilliseconds, IMecaLinkHost& host);

    // The sum of the links' checksums, each recomputed and added in list
    // order to the sum given (each addition rounded to a 32-bit float).
    float ComputeCrc(float fCrc = 0.0f);
    void DumpAll(Sdk::CLog& log) const;

    const std::vector<std::unique_ptr<MecaLink>>& GetLinks() const { return m_vpLinks; }
    const std::vector<SPendingAction>& GetPendingActions() const { return m_vPending; }
    // Null for an event the level file does not name.
    const MecaActionList* GetGameEventList(int iEvent) const;

private:
    static std::unique_ptr<MecaCondition> ParseCondition(const Sdk::CDataTree* pElement, int iDepth);

    std::vector<std::unique_ptr<MecaLink>> m_vpLinks;
    std::vector<SPendingAction> m_vPending;
    Sdk::CCutCounter m_kCutActions;
    std::array<MecaActionList, MECA_EVENT_COUNT> m_avpGameEvents;
    std::array<bool, MECA_EVENT_COUNT> m_abGameEventPresent{};
};

// What the conditions of an action list's "BREAK" read: in a session the hero
// that started the list (none: it carries nothing), with one player that
// player's hero; the other keys are game-event flags.
struct SActionConditionContext
{
    bool m_bSession = false;
    std::uint32_t m_uiInstigator = 0;
    std::uint32_t m_uiLocalHero = 0;
    // Whether the hero of an id carries a treasure; false for no such hero.
    std::function<bool(std::uint32_t)> m_fnCarriesTreasure;
};
// "key=value": "CarryTreasure" against the hero above, any other key a
// game-event flag compared with the value as a decimal integer.
bool TestActionCondition(const std::string& strText, const SActionConditionContext& context);
// True when any text from the second on holds.
bool TestActionConditions(const std::vector<std::string>& vstrTexts, const SActionConditionContext& context);

// The walk of an action list into the links' queue; the mechanism manager
// keeps the one every list goes through. A message box
// ("MSGBOX" with its texts) holds the rest of its list back until the walk
// is resumed; a "BREAK" whose conditions hold ends the list there.
class CMecaActionListRunner
{
public:
    // With a list: starts it, unless one is held back (then nothing). Without
    // a list: resumes the one held back, with the instigator it started with.
    // The context's instigator is the list's.
    void Run(const MecaActionList* pList, std::uint32_t uiInstigator, CMecaLinks& links,
             SActionConditionContext context);
    bool IsSuspended() const { return m_pSuspended != nullptr; }

private:
    const MecaActionList* m_pSuspended = nullptr;
    std::size_t m_uiNext = 0;
    std::uint32_t m_uiInstigator = 0;
};
} // namespace Thalk
