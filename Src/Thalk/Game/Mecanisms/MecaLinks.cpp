/*
 * Reads a level's links and game events and runs their actions. A link joins a condition on
 * mechanism states to two action lists, one for when it holds and one for when it does not. When a
 * mechanism changes, each link that mentions it is evaluated and one of its lists goes to the
 * host. CMecaActionListRunner queues a list action by action, and RunPendingActions counts the
 * delays down at each step and carries out what is due. Queue and runner keep plain pointers into
 * the lists, so these must stay alive while anything is queued or suspended.
 */
#include "Thalk/Game/Mecanisms/MecaLinks.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"

#include <cmath>
#include <cstdlib>

namespace Thalk
{
namespace
{
// Indexed by EMecaGameEvent, so the order must follow that enum. The same strings are the markup
// names ParseGameEvents looks for, so changing one changes what a level file must contain.
constexpr const char* const GAME_EVENT_NAMES[MECA_EVENT_COUNT] = {
    "OnVictory", "OnDeath", "OnBothSideLook", "OnStart",    "OnOpenSlot", "OnShopBuy",
    "OnUseSlot", "OnHit",   "OnRespawn",      "OnTeleport", "OnRest",
};

// The order in which a level file's events are read.
constexpr EMecaGameEvent GAME_EVENT_PARSE_ORDER[MECA_EVENT_COUNT] = {
    MECA_EVENT_ON_VICTORY, MECA_EVENT_ON_DEATH,     MECA_EVENT_ON_RESPAWN,  MECA_EVENT_ON_BOTH_SIDE_LOOK,
    MECA_EVENT_ON_START,   MECA_EVENT_ON_OPEN_SLOT, MECA_EVENT_ON_SHOP_BUY, MECA_EVENT_ON_USE_SLOT,
    MECA_EVENT_ON_HIT,     MECA_EVENT_ON_TELEPORT,  MECA_EVENT_ON_REST,
};

std::string Prefixed(const std::string& strPrefix, const std::string& strName)
{
    return strPrefix + "_" + strName;
}

// A delay is a finite number of seconds, 0 or more; anything else (and no
// "Delay" at all) waits 0 s, that is, runs at the next step.
float ReadDelay(const Sdk::CDataTree& action, const std::string& strName, const std::string& strTarget)
{
    const Sdk::CDataTree* pDelay = action.GetChild("Delay");
    if (pDelay == nullptr)
        return 0.0f;
    float fDelay = -1.0f;
    // A delay of "2.5" is taken as it is; "-1" or a word is logged and gives 0.
    if (ReadFiniteChild(action, "Delay", fDelay) && fDelay >= 0.0f)
        return fDelay;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(),
                      "Action %s on %s: delay \"%s\" is not a finite number of 0 or more, 0 used", strName.c_str(),
                      strTarget.c_str(), pDelay->GetString().c_str());
    return 0.0f;
}

void PrefixActions(MecaActionList& vpActions, const std::string& strPrefix)
{
    for (const std::unique_ptr<MecaAction>& pAction : vpActions)
        pAction->m_strTarget = Prefixed(strPrefix, pAction->m_strTarget);
}

void DumpActions(Sdk::CLog& log, const MecaActionList& vpActions)
{
    for (const std::unique_ptr<MecaAction>& pAction : vpActions)
        log.At(__FILE__, __LINE__).Printf("MecaAction infos ->Delay=(%3.6f) ", double(pAction->m_fDelay));
}
} // namespace

MecaAction::MecaAction(std::string strTarget, std::string strName, float fDelay)
    : m_fDelay(fDelay), m_strTarget(std::move(strTarget)), m_strName(std::move(strName))
{
}

const char* GetMecaGameEventName(int iEvent)
{
    // An index out of range gives an empty string rather than null, so the result can be printed
    // as it is.
    return iEvent >= 0 && iEvent < MECA_EVENT_COUNT ? GAME_EVENT_NAMES[iEvent] : "";
}

// ---- Conditions ----

std::int32_t MecaCondition::GetKindByName(const std::string& strName)
{
    if (Sdk::DataTreeNamesEqual(strName, "AND"))
        return KIND_AND;
    if (Sdk::DataTreeNamesEqual(strName, "OR"))
        return KIND_OR;
    // Any name other than the two operators gives a leaf.
    return KIND_LEAF;
}

bool MecaCondition::Evaluate(const IMecaStateReader& reader) const
{
    if (m_iKind == KIND_LEAF)
        return reader.GetMecaState(m_strName) == m_iState;
    // Parsing keeps a node whose child was malformed, so a missing side can reach this point. The
    // node then counts as false: in an OR the other side can still make the whole condition true,
    // otherwise the link runs its else list.
    if (!m_pLeft || !m_pRight)
    {
        SDK_ASSERT_TEXT(false, "m_pLeft && m_pRight", "The condition isn't valid");
        return false;
    }
    if (m_iKind == KIND_AND)
        return m_pLeft->Evaluate(reader) && m_pRight->Evaluate(reader);
    return m_pLeft->Evaluate(reader) || m_pRight->Evaluate(reader);
}

// Names are compared whole, so once AddPrefix has run the name must be given with its prefix.
bool MecaCondition::Refers(const std::string& strMecaName) const
{
    if (m_iKind == KIND_LEAF)
        return m_strName == strMecaName;
    return (m_pLeft && m_pLeft->Refers(strMecaName)) || (m_pRight && m_pRight->Refers(strMecaName));
}

void MecaCondition::AddPrefix(const std::string& strPrefix)
{
    // With the prefix "R1", "Door1" becomes "R1_Door1". The name of an AND or OR node changes as
    // well, which has no effect since names are read in leaves alone.
    m_strName = Prefixed(strPrefix, m_strName);
    if (m_pLeft)
        m_pLeft->AddPrefix(strPrefix);
    if (m_pRight)
        m_pRight->AddPrefix(strPrefix);
}

// Sums kind and state over the whole tree: two leaves in states 6 and 7 bring 13 plus their kinds
// to the node above. Names are not part of the sum.
void MecaCondition::UpdateCrc()
{
    m_fCrc = static_cast<float>(m_iKind) + static_cast<float>(m_iState);
    for (MecaCondition* pChild : {m_pLeft.get(), m_pRight.get()})
    {
        if (pChild == nullptr)
            continue;
        pChild->UpdateCrc();
        m_fCrc = m_fCrc + pChild->m_fCrc;
    }
}

void MecaCondition::Dump(Sdk::CLog& log) const
{
    log.At(__FILE__, __LINE__).Printf("MecaCondition infos ->Type=(%d) State=(%d) ", int(m_iKind), int(m_iState));
    if (m_pLeft)
        m_pLeft->Dump(log);
    if (m_pRight)
        m_pRight->Dump(log);
}

// ---- Links ----

void MecaLink::AddPrefix(const std::string& strPrefix)
{
    if (m_pCondition)
        m_pCondition->AddPrefix(strPrefix);
    PrefixActions(m_vpActions, strPrefix);
    PrefixActions(m_vpElseActions, strPrefix);
}

void MecaLink::UpdateCrc()
{
    m_fCrc = 0.0f;
    if (m_pCondition)
    {
        m_pCondition->UpdateCrc();
        m_fCrc = m_fCrc + m_pCondition->m_fCrc;
    }
    for (const MecaActionList* pList : {&m_vpActions, &m_vpElseActions})
    {
        for (const std::unique_ptr<MecaAction>& pAction : *pList)
        {
            // The delay is the one still left, not the one read from the file, so the checksum
            // moves as RunPendingActions counts down and shows peers that differ in progress.
            pAction->m_fCrc = pAction->m_fDelay;
            m_fCrc = m_fCrc + pAction->m_fCrc;
        }
    }
}

void MecaLink::DumpInfo(Sdk::CLog& log) const
{
    log.At(__FILE__, __LINE__).Printf("********** MecaLink infos ********");
    if (m_pCondition)
        m_pCondition->Dump(log);
    DumpActions(log, m_vpActions);
    DumpActions(log, m_vpElseActions);
    log.At(__FILE__, __LINE__).Printf("********** MecaLink FIN infos ********");
}

// ---- Parsing ----

void CMecaLinks::Clear()
{
    // The queue goes first because its entries point to actions owned by the lists cleared below.
    m_vPending.clear();
    m_kCutActions.Reset();
    m_vpLinks.clear();
    for (MecaActionList& vpList : m_avpGameEvents)
        vpList.clear();
    m_abGameEventPresent.fill(false);
}

// Adds to the links already held, so several calls gather the links of several rooms; Clear starts
// afresh. False means that there is no markup at all: a malformed link is reported and skipped,
// and the result is still true.
bool CMecaLinks::ParseLinks(const Sdk::CDataTree* pMecaLinks, const std::string& strPrefix)
{
    if (pMecaLinks == nullptr)
        return false;
    const int iCount = pMecaLinks->CountChildren("Link");
    for (int i = 0; i < iCount; ++i)
    {
        std::unique_ptr<MecaLink> pLink = ParseLink(*pMecaLinks->GetChild("Link", i));
        if (!pLink)
        {
            SDK_ASSERT_TEXT(false, "pLink", "Problem in a Link markup");
            continue;
        }
        // The checksum was computed in ParseLink and stays right, since it holds no names.
        if (!strPrefix.empty())
            pLink->AddPrefix(strPrefix);
        m_vpLinks.push_back(std::move(pLink));
    }
    return true;
}

// A link is refused for a missing "On" alone. A condition that cannot be read leaves m_pCondition
// null, and OnMecanismChanged then passes over the link.
std::unique_ptr<MecaLink> CMecaLinks::ParseLink(const Sdk::CDataTree& link)
{
    const Sdk::CDataTree* pOn = link.GetChild("On");
    if (pOn == nullptr)
        return nullptr;
    auto pLink = std::make_unique<MecaLink>();
    pLink->m_pCondition = ParseCondition(pOn);
    ParseActionList(link.GetChild("ActionList"), pLink->m_vpActions);
    ParseActionList(link.GetChild("ActionListElse"), pLink->m_vpElseActions);
    pLink->UpdateCrc();
    return pLink;
}

std::unique_ptr<MecaCondition> CMecaLinks::ParseCondition(const Sdk::CDataTree* pElement)
{
    return ParseCondition(pElement, 1);
}

std::unique_ptr<MecaCondition> CMecaLinks::ParseCondition(const Sdk::CDataTree* pElement, int iDepth)
{
    if (pElement == nullptr)
        return nullptr;
    // Evaluation, checksums and the tree's deletion recurse: a file nesting
    // deeper would exhaust the stack.
    if (iDepth > MAX_CONDITION_DEPTH)
    {
        SDK_ASSERT_TEXT(false, "iDepth <= MAX_CONDITION_DEPTH", "Problem in the condition");
        return nullptr;
    }
    auto pNode = std::make_unique<MecaCondition>();
    const Sdk::CDataTree* pType = pElement->GetChild("Type");
    // Without a "Type" the element is a leaf and needs both a name and a known state.
    if (pType == nullptr)
    {
        const Sdk::CDataTree* pName = pElement->GetChild("Name");
        const Sdk::CDataTree* pState = pElement->GetChild("State");
        if (pName == nullptr || pState == nullptr)
            return nullptr;
        const std::int32_t iState = GetMecaStateByName(pState->GetString());
        if (iState == MECA_STATE_UNKNOWN)
        {
            SDK_ASSERT_TEXT(false, "iState != MECA_STATE_UNKNOWN", "Invalid State");
            return nullptr;
        }
        pNode->m_strName = pName->GetString();
        pNode->m_iState = iState;
    }
    else
    {
        // Operators take exactly two sides, so three conditions have to be nested, as in a AND (b
        // AND c).
        if (pElement->CountChildren("Condition") != 2)
        {
            SDK_ASSERT_TEXT(false, "CountChildren(\"Condition\") == 2", "Problem in the condition");
            return nullptr;
        }
        // A side that fails to parse stays null and does not reject this node; Evaluate deals with
        // it.
        pNode->m_pLeft = ParseCondition(pElement->GetChild("Condition", 0), iDepth + 1);
        pNode->m_pRight = ParseCondition(pElement->GetChild("Condition", 1), iDepth + 1);
        pNode->m_iKind = MecaCondition::GetKindByName(pType->GetString());
    }
    pNode->UpdateCrc();
    return pNode;
}

// Appends to the list. An action lacking its name, target or parameter list is reported and left
// out while the others are still read; the parameter list may be empty but must be there.
void CMecaLinks::ParseActionList(const Sdk::CDataTree* pElement, MecaActionList& vpList,
                                 const std::string* pstrRoomPrefix)
{
    if (pElement == nullptr)
        return;
    const int iCount = pElement->CountChildren("Action");
    for (int i = 0; i < iCount; ++i)
    {
        const Sdk::CDataTree& action = *pElement->GetChild("Action", i);
        const Sdk::CDataTree* pName = action.GetChild("Name");
        const Sdk::CDataTree* pTarget = action.GetChild("Target");
        const Sdk::CDataTree* pParamList = action.GetChild("ParamList");
        if (pName == nullptr)
        {
            SDK_ASSERT_TEXT(false, "pName", "Name markup in condition missing");
            continue;
        }
        if (pTarget == nullptr)
        {
            SDK_ASSERT_TEXT(false, "pTarget", "Target markup in condition missing");
            continue;
        }
        if (pParamList == nullptr)
        {
            SDK_ASSERT_TEXT(false, "pParamList", "ParamList markup in condition missing");
            continue;
        }
        const std::string strName = pName->GetString();
        std::string strTarget = pTarget->GetString();
        // With a room prefix given, the action's own "RoomName" takes precedence: prefix "R1",
        // room "R2" and target "Door1" give "R2_Door1". An empty "RoomName" leaves the target
        // bare. Without a prefix pointer "RoomName" is not read, and links get their prefix later
        // through AddPrefix.
        if (pstrRoomPrefix)
        {
            const Sdk::CDataTree* pRoom = action.GetChild("RoomName");
            const std::string strPrefix = pRoom ? pRoom->GetString() : *pstrRoomPrefix;
            if (!strPrefix.empty())
                strTarget = strPrefix + "_" + strTarget;
        }
        auto pAction = std::make_unique<MecaAction>(strTarget, strName, ReadDelay(action, strName, strTarget));
        const int iParams = pParamList->CountChildren("Param");
        for (int j = 0; j < iParams; ++j)
            pAction->m_vstrParameters.push_back(pParamList->GetChild("Param", j)->GetString());
        vpList.push_back(std::move(pAction));
    }
}

void CMecaLinks::ParseGameEvents(const Sdk::CDataTree* pGameEvents)
{
    if (pGameEvents == nullptr)
        return;
    for (const EMecaGameEvent eEvent : GAME_EVENT_PARSE_ORDER)
    {
        const Sdk::CDataTree* pEvent = pGameEvents->GetChild(GAME_EVENT_NAMES[eEvent]);
        if (pEvent == nullptr)
            continue;
        ParseActionList(pEvent, m_avpGameEvents[eEvent]);
        // Set even when the event holds no action, so GetGameEventList can tell an empty event
        // from an absent one: the first gives an empty list, the second null.
        m_abGameEventPresent[eEvent] = true;
    }
}

const MecaActionList* CMecaLinks::GetGameEventList(int iEvent) const
{
    if (iEvent < 0 || iEvent >= MECA_EVENT_COUNT || !m_abGameEventPresent[iEvent])
        return nullptr;
    return &m_avpGameEvents[iEvent];
}

// ---- Running ----

void CMecaLinks::OnMecanismChanged(const std::string& strMecaName, std::uint32_t uiInstigator, IMecaLinkHost& host)
{
    // By index: the host's runner must not be able to invalidate the walk.
    for (std::size_t i = 0; i < m_vpLinks.size(); ++i)
    {
        MecaLink& link = *m_vpLinks[i];
        if (!link.m_pCondition || !link.m_pCondition->Refers(strMecaName))
            continue;
        // Earlier results are not remembered: every change of a mentioned mechanism runs one of
        // the two lists again, even if the condition's value is the same as before.
        const bool bHolds = link.m_pCondition->Evaluate(host);
        host.RunActionList(bHolds ? &link.m_vpActions : &link.m_vpElseActions, uiInstigator);
    }
}

void CMecaLinks::QueueActionList(const MecaActionList& vpList, std::uint32_t uiInstigator)
{
    QueueActionList(vpList, uiInstigator, 0, vpList.size());
}

// Queues the actions from uiBegin up to, but not including, uiEnd, and stops at the end of the
// list if uiEnd lies beyond it. Actions marked done are passed over and do not count as cut.
void CMecaLinks::QueueActionList(const MecaActionList& vpList, std::uint32_t uiInstigator, std::size_t uiBegin,
                                 std::size_t uiEnd)
{
    std::uint64_t uiCut = 0;
    for (std::size_t i = uiBegin; i < uiEnd && i < vpList.size(); ++i)
    {
        if (vpList[i]->m_bDone)
            continue;
        // A full queue drops the new action and keeps those already waiting.
        if (m_vPending.size() < MAX_PENDING_ACTIONS)
            m_vPending.push_back({vpList[i].get(), uiInstigator});
        else
            ++uiCut;
    }
    // The counter keeps the running total, and its answer decides whether this cut is logged.
    if (uiCut > 0 && m_kCutActions.Cut(uiCut))
        Sdk::CLog::Printf(
            Sdk::GetAppLogOrCurrent(), "MecaLinks : the queue is full at %u actions, %llu actions cut so far",
            static_cast<unsigned>(MAX_PENDING_ACTIONS), static_cast<unsigned long long>(m_kCutActions.GetCount()));
}

void CMecaLinks::RunPendingActions(std::int32_t iStepMilliseconds, IMecaLinkHost& host)
{
    if (m_vPending.empty())
        return;
    const float fStep = static_cast<float>(iStepMilliseconds * 0.001);
    // Entries keep their relative order within each of these lists. One that is held back has a
    // delay of 0 or less already, so it is due again at the next step.
    std::vector<SPendingAction> vDue;
    std::vector<SPendingAction> vWaiting;
    std::vector<SPendingAction> vHeldBack;
    for (const SPendingAction& entry : m_vPending)
    {
        // The time left is stored in the action itself, not in the queue entry. With a delay of 1
        // second and steps of 250 ms it goes 0.75, 0.5, 0.25, 0 and the action runs at the fourth
        // step; a delay of 0 runs at the first.
        entry.m_pAction->m_fDelay = entry.m_pAction->m_fDelay - fStep;
        if (entry.m_pAction->m_fDelay > 0.0f)
            vWaiting.push_back(entry);
        else
            (vDue.size() < MAX_ACTIONS_RUN_PER_STEP ? vDue : vHeldBack).push_back(entry);
    }
    // Due actions beyond the step's share run first at the next steps.
    if (!vHeldBack.empty())
        vWaiting.insert(vWaiting.begin(), vHeldBack.begin(), vHeldBack.end());
    // The queue is replaced before anything runs, so an action that queues others adds to the new
    // one while the loop below walks its own list.
    m_vPending = std::move(vWaiting);
    // Actions queued while these run join the waiting ones and first count down at the next step.
    for (const SPendingAction& entry : vDue)
    {
        MecaAction& action = *entry.m_pAction;
        if (action.m_strName == "GAMEACTION" && !action.m_bDone)
        {
            // Marked before the host is called, so that a list started from within that call
            // already finds the action done. QueueActionList then leaves it out, also when its
            // target was neither of the two below.
            action.m_bDone = true;
            if (action.m_strTarget == "GUI")
                host.RunGuiAction(action.m_vstrParameters);
            else if (action.m_strTarget == "GAME")
                host.RunLevelCommand(action.m_vstrParameters);
            continue;
        }
        host.ExecuteOnNamed(action.m_strName, action.m_strTarget, action.m_vstrParameters, entry.m_uiInstigator);
    }
}

// Continues from the sum passed in and returns the new one. Float sums depend on the order of the
// terms, so peers agree only if their links were read in the same order. Game events and the queue
// are not included.
float CMecaLinks::ComputeCrc(float fCrc)
{
    for (const std::unique_ptr<MecaLink>& pLink : m_vpLinks)
    {
        pLink->UpdateCrc();
        fCrc = fCrc + pLink->m_fCrc;
    }
    return fCrc;
}

void CMecaLinks::DumpAll(Sdk::CLog& log) const
{
    for (const std::unique_ptr<MecaLink>& pLink : m_vpLinks)
        pLink->DumpInfo(log);
}

// ---- Conditions of action lists ----

bool TestActionCondition(const std::string& strText, const SActionConditionContext& context)
{
    // Splits at the first equal sign, so the value may contain others; a text without one is never
    // true.
    const std::size_t uiEqual = strText.find('=');
    if (uiEqual == std::string::npos)
        return false;
    const std::string strKey = strText.substr(0, uiEqual);
    const std::string strValue = strText.substr(uiEqual + 1);
    if (strKey == "CarryTreasure")
    {
        // Peers would disagree on the local hero: in a session the hero that
        // started the list decides.
        const std::uint32_t uiHero = context.m_bSession ? context.m_uiInstigator : context.m_uiLocalHero;
        // An id of 0 or a missing callback counts as not carrying.
        const bool bCarries = uiHero != 0 && context.m_fnCarriesTreasure && context.m_fnCarriesTreasure(uiHero);
        // Any value but "1" asks for the opposite: "CarryTreasure=0" is true for a hero with empty
        // hands.
        return bCarries ? strValue == "1" : strValue != "1";
    }
    const GameEventsManager& events = GameEventsManager::GetInstance();
    const int iFlag = events.GetFlagIndex(strKey);
    // An unknown flag fails the test whatever value is asked for, 0 included.
    if (iFlag < 0)
        return false;
    // A value that is not a number reads as 0, and so matches a flag that is not set.
    return (events.GetFlag(iFlag) ? 1 : 0) == std::atoi(strValue.c_str());
}

bool TestActionConditions(const std::vector<std::string>& vstrTexts, const SActionConditionContext& context)
{
    // Starts at 1 because the first text is the command word, such as "BREAK". One true condition
    // is enough, and a command without conditions gives false, so a bare "BREAK" does not stop its
    // list.
    for (std::size_t i = 1; i < vstrTexts.size(); ++i)
    {
        if (TestActionCondition(vstrTexts[i], context))
            return true;
    }
    return false;
}

// Queues a list in order until a message box suspends it or a break ends it. A null list means "go
// on with the suspended one". With A, a message box and B, the first call queues A and the box and
// remembers index 2; the call with null then queues B.
void CMecaActionListRunner::Run(const MecaActionList* pList, std::uint32_t uiInstigator, CMecaLinks& links,
                                SActionConditionContext context)
{
    std::size_t uiStart = 0;
    if (m_pSuspended != nullptr)
    {
        // While a list is suspended, a new one is dropped, not kept for later.
        if (pList != nullptr)
            return;
        pList = m_pSuspended;
        uiStart = m_uiNext;
        // The resumed list keeps the instigator it started with, whatever the resuming call
        // passes. The suspension is lifted at once, so that a later message box in the same list
        // can suspend it again.
        uiInstigator = m_uiInstigator;
        m_pSuspended = nullptr;
    }
    else if (pList == nullptr)
        return;
    context.m_uiInstigator = uiInstigator;
    for (std::size_t i = uiStart; i < pList->size(); ++i)
    {
        MecaAction& action = *(*pList)[i];
        const std::vector<std::string>& vstrParameters = action.m_vstrParameters;
        const bool bBreak = !vstrParameters.empty() && vstrParameters[0] == "BREAK";
        if (!action.m_bDone)
        {
            // One action at a time, so that nothing behind a message box or a break enters the
            // queue early.
            links.QueueActionList(*pList, uiInstigator, i, i + 1);
            if (vstrParameters.size() > 1 && vstrParameters[0] == "MSGBOX")
            {
                m_pSuspended = pList;
                // When the box is the last action this equals the list's size, and resuming just
                // ends the suspension.
                m_uiNext = i + 1;
                m_uiInstigator = uiInstigator;
                return;
            }
        }
        // A list that runs again (each death, each hit) breaks again.
        if (bBreak && TestActionConditions(vstrParameters, context))
            return;
    }
}
} // namespace Thalk
