/*
 * Holds the life cycle of a character: loading its values, taking commands and stepping. Init
 * reads the ".xml" beside the model before it scales the model and fills life and mana, because
 * those values come from that file. StepSelf turns the character, asks for a path to the current
 * command's target and then runs regeneration, bonuses and state FX. New commands go through
 * SetCurrentCommand, while Reset and Release clear them. The state bits decide both what
 * UpdateVisibility shows and whom the target search can find.
 */
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterMarkup.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gfx/InterpolatedObject.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace Thalk
{
namespace
{
constexpr const char* DATA_FILE_EXTENSION_MODEL = ".kfm";
constexpr const char* DATA_FILE_EXTENSION = ".xml";

// The attach points a model names "StateFXDummy_<suffix>", by index.
constexpr const char* const ATTACH_POINT_NAMES[] = {"StateFXDummy_Head",  "StateFXDummy_Body",
                                                    "StateFXDummy_Foot",  "StateFXDummy_World",
                                                    "StateFXDummy_Actor", "StateFXDummy_UseDummyName"};

bool EndsWith(const std::string& strText, const std::string& strEnd)
{
    return strText.size() >= strEnd.size() &&
           strText.compare(strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}
} // namespace

CCharacter::CCharacter()
{
    // Borrowed from the match, which has to outlive the character; without a match ClampStat
    // returns its values unchanged.
    if (CActorMatch* pMatch = GetMatch())
        m_pLimits = &pMatch->GetCharacterLimits();
    DrawConstructionValue();
}

CCharacter::~CCharacter() = default;

void CCharacter::DrawConstructionValue()
{
    // The number is used for nothing but the log line, yet drawing it moves the shared generator
    // on. Leaving the draw out would change the numbers that later draws get.
    CGameActorsHost* pHost = GetGameActorsHost();
    Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    if (!pRandom)
        return;
    constexpr float MIN = -1.0f;
    constexpr float MAX = 1.0f;
    const float fValue = pRandom->RandomFloat(MIN, MAX);
    AppendTurnLogF("GetRandSync (CCharacter::GetDamage-1) - Min : %3.6f Max : %3.6f - Value :%3.6f",
                   static_cast<double>(MIN), static_cast<double>(MAX), static_cast<double>(fValue));
}

CActorMatch* CCharacter::GetMatch() const
{
    return GetActorMatch();
}

bool CCharacter::IsMonster() const
{
    return m_iKind == KIND_MONSTER || m_iKind == KIND_MONSTER_PATROL || IsBoss();
}

float CCharacter::ClampStat(ECharacterAttribute eAttribute, float fValue) const
{
    return m_pLimits ? m_pLimits->Clamp(eAttribute, fValue) : fValue;
}

// "Hero.kfm" gives "Hero.xml". The test is case-sensitive, and a path with another ending gives an
// empty name, which makes Init skip the attribute file.
std::string CCharacter::GetDataFileName(const std::string& strModelPath)
{
    if (!EndsWith(strModelPath, DATA_FILE_EXTENSION_MODEL))
        return std::string();
    return strModelPath.substr(0, strModelPath.size() - std::char_traits<char>::length(DATA_FILE_EXTENSION_MODEL)) +
           DATA_FILE_EXTENSION;
}

void LogDataFault(const std::string& strText)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    Sdk::CLog::Printf(pGame ? pGame->GetLog() : nullptr, "Character data : %s", strText.c_str());
}

bool IsNumberText(const std::string& strText)
{
    const char* szText = strText.c_str();
    char* szEnd = nullptr;
    // strtod skips leading blanks itself and the loop below skips trailing ones, so " 12 " is a
    // number while "12x" and an empty text are not. "nan" and "1e999" parse but aren't finite, so
    // they fail too.
    const double dValue = std::strtod(szText, &szEnd);
    if (szEnd == szText || !std::isfinite(dValue))
        return false;
    while (*szEnd == ' ' || *szEnd == '\t' || *szEnd == '\r' || *szEnd == '\n')
        ++szEnd;
    return *szEnd == '\0';
}

bool CCharacter::LoadAttributeFile(const std::string& strPath)
{
    // The game's own character files are read from the copy compiled into
    // the program, as the menus read the hero classes: a file of that name
    // on disk is not read, and a broken one cannot leave a hero without life.
    std::unique_ptr<Sdk::CDataTree> pData;
    if (Sdk::HasEmbeddedFile(strPath))
        pData.reset(Sdk::OpenEmbeddedFile(strPath));
    else
    {
        Sdk::CGame* pGame = Sdk::GetGame();
        pData.reset(Sdk::CDataTreeFile::GetInstance().LoadByExtension(pGame ? pGame->GetFileSystem() : nullptr,
                                                                      Sdk::CPath(strPath), false, false));
    }
    if (!pData && !strPath.empty())
        LogDataFault("Can't read " + strPath + ", the character keeps its first values");
    SDK_ASSERT_TEXT(pData != nullptr || strPath.empty(), "pkDataCharacter!=NULL || _sAttributeFile.empty()",
                    "Can't read " + strPath);
    return LoadData(pData.get(), strPath);
}

// Goes on reading when a markup is missing, with a default in its place; the answer is true only
// when the count stays at 0. Markups read with a null counter, such as "CharacterScale", are
// optional and don't affect the answer.
bool CCharacter::LoadData(const Sdk::CDataTree* pNode, const std::string& strFile)
{
    if (!pNode)
        return false;
    int iMissing = 0;
    int* const piCounted = &iMissing;
    const auto kFloat = [&](const char* szKey, float fDefault, int* piCount = nullptr)
    { return ReadMarkup<float>(piCount ? piCount : piCounted, strFile, pNode, szKey, fDefault); };
    using A = ECharacterAttribute;

    m_strName = ReadMarkup<std::string>(piCounted, strFile, pNode, "Name", std::string());
    m_fLifeMax = kFloat("PV", 0.0f);
    m_fManaMax = kFloat("PM", 0.0f);
    m_fRegenV = ClampStat(A::RegenV, kFloat("RegenV", 0.0f));
    m_fRegenM = ClampStat(A::RegenM, kFloat("RegenM", 0.0f));
    m_fVRegenV = ClampStat(A::VRegenV, kFloat("VRegenV", 0.0f));
    m_fVRegenM = ClampStat(A::VRegenM, kFloat("VRegenM", 0.0f));
    m_fVD = ClampStat(A::VD, kFloat("VD", DEFAULT_VD));
    m_fVA = ClampStat(A::VA, kFloat("VA", DEFAULT_VA));
    m_fPort = kFloat("Port", 0.0f);
    m_fAr = ClampStat(A::Ar, kFloat("Ar", 0.0f));
    m_fRe = ClampStat(A::Re, kFloat("Re", 0.0f));
    m_fCritique = ClampStat(A::Critique, kFloat("Critique", 0.0f));
    m_fFumble = ClampStat(A::Fumble, kFloat("Fumble", 0.0f));
    m_fScale = ReadMarkup<float>(nullptr, strFile, pNode, "CharacterScale", 1.0f);
    m_fSize = kFloat("Size", 0.0f);
    m_fLimitSight = kFloat("LimitSight", -1.0f);
    // A name the FX manager does not know leaves the character without one.
    const std::string strPassiveFx = ReadMarkup<std::string>(nullptr, strFile, pNode, "PassiveAttackFx", std::string());
    m_pPassiveAttackFx = strPassiveFx.empty() ? nullptr : FXManager::GetInstance().GetFx(strPassiveFx);
    // Without a "Dg" node the damage values stay as they were, and nothing is counted as missing.
    if (const Sdk::CDataTree* pDamage = pNode->GetChild("Dg"))
    {
        m_fDgMin = ClampStat(A::DgMin, ReadMarkup<float>(piCounted, strFile, pDamage, "DgMin", 0.0f));
        m_fDgMax = ClampStat(A::DgMax, ReadMarkup<float>(piCounted, strFile, pDamage, "DgMax", 0.0f));
    }
    m_fTotalVRegenV = ClampStat(A::VRegenV, m_fVRegenV);
    m_fTotalVRegenM = ClampStat(A::VRegenM, m_fVRegenM);
    m_fLife = GetMaxLife();
    m_fMana = GetMaxMana();
    return iMissing == 0;
}

bool CCharacter::Init(const Sdk::CActorInit* pInit)
{
    m_fScale = 1.0f;
    if (!CSceneActor::Init(pInit))
        return false;
    m_bPendingRemoval = false;
    m_bDisconnected = false;
    m_bLeaver = false;
    m_bRefresh = true;
    m_kCurrentCommand = CCommandInfos();
    m_kPreviousCommand = CCommandInfos();
    const auto* pCharacterInit = Sdk::DynamicCast<const CCharacterInit>(pInit);
    if (!pCharacterInit)
        return false;
    const std::string strDataFile = GetDataFileName(pCharacterInit->m_pathModel.ToString());
    if (!strDataFile.empty())
    {
        m_strAttributeFile = strDataFile;
        // A false answer doesn't stop Init, so a character whose file is unreadable or incomplete
        // is still created.
        LoadAttributeFile(m_strAttributeFile);
    }
    NiNode* pRoot = GetObject() ? GetObject()->GetRoot() : nullptr;
    // A negative scale keeps its sign in m_fScale, but the model gets the size alone: -1.5 scales
    // it by 1.5.
    if (pRoot)
        pRoot->SetScale(std::fabs(m_fScale));
    if (!InitLife(pInit))
        return false;
    FindAttachPoints();
    CRendererGame* pRendererGame = GetRendererGame();
    CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    return pRenderer && pRenderer->GetSceneRoot();
}

// Walks the model's nodes once. The attach points all start at the root, so one that the model
// doesn't name still has a node; with no model they are null, as are the weapon and chest nodes.
void CCharacter::FindAttachPoints()
{
    NiNode* pRoot = GetObject() ? GetObject()->GetRoot() : nullptr;
    m_apAttachPoints.fill(pRoot);
    m_pWeaponNode = nullptr;
    m_pChestNode = nullptr;
    if (!pRoot)
        return;
    // Depth first, children in order; an explicit stack keeps deep models off the C stack.
    std::vector<NiAVObject*> vpStack{pRoot};
    while (!vpStack.empty())
    {
        NiAVObject* pObject = vpStack.back();
        vpStack.pop_back();
        NiNode* pNode = NiDynamicCast<NiNode>(pObject);
        if (!pNode)
            continue;
        const std::string& strName = pNode->GetNameString();
        for (std::size_t i = 0; i < std::size(ATTACH_POINT_NAMES); ++i)
        {
            // With two nodes of the same name the last one visited is kept here, while for
            // "Weapon" and "Chest" below it is the first.
            if (strName == ATTACH_POINT_NAMES[i])
                m_apAttachPoints[i] = pNode;
        }
        if (!m_pWeaponNode && strName == "Weapon")
            m_pWeaponNode = pNode;
        if (!m_pChestNode && strName == "Chest")
            m_pChestNode = pNode;
        // Children are pushed last to first so that they come off the stack in order: A, B, C go
        // on as C, B, A and A is popped next. The test runs before the decrement, so the unsigned
        // i stops at 0 and a node without children is passed over.
        for (unsigned int i = pNode->GetArrayCount(); i-- > 0;)
        {
            if (NiAVObject* pChild = pNode->GetAt(i))
                vpStack.push_back(pChild);
        }
    }
}

bool CCharacter::InitLife(const Sdk::CActorInit* pInit)
{
    const auto* pCharacterInit = Sdk::DynamicCast<const CCharacterInit>(pInit);
    if (!pCharacterInit)
        return false;
    m_fTurnSpeed = TURN_SPEED;
    m_uiStateBits = 0;
    m_fOrientation = 0.0f;
    m_fWishedOrientation = 0.0f;
    PlaceAt(pCharacterInit->m_kPosition.x, pCharacterInit->m_kPosition.y);
    // Taken after PlaceAt, so both points are where the character stands and it has nowhere to
    // walk.
    m_kNextWaypoint = m_kDestination = GetPosition();
    SetPhysicDirection(m_fOrientation);
    m_fLife = GetMaxLife();
    m_fMana = GetMaxMana();
    return true;
}

void CCharacter::SetDisconnected(bool bDisconnected)
{
    m_bDisconnected = bDisconnected;
    AppendTurnLogF("SetDisconnected Name : %s", GetName().c_str());
}

// Readies an existing character for reuse. False means that the record is of the wrong kind or
// names a model with another attribute file; by then the character's commands, state and life have
// already been reset.
bool CCharacter::Reset(const Sdk::CActorInit* pInit)
{
    CSceneActor::Reset(pInit);
    ClearCommand();
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Reset (%s:%d)", __FILE__, __LINE__);
    const auto* pCharacterInit = Sdk::DynamicCast<const CCharacterInit>(pInit);
    if (!pCharacterInit || GetDataFileName(pCharacterInit->m_pathModel.ToString()) != m_strAttributeFile)
        return false;
    PlaceAt(pCharacterInit->m_kPosition.x, pCharacterInit->m_kPosition.y);
    m_kNextWaypoint = m_kDestination = GetPosition();
    return true;
}

void CCharacter::UpdateVisibility()
{
    if (HasNoLife())
        return;
    constexpr std::uint32_t CONCEALED = STATE_INVISIBLE | STATE_HIDDEN;
    CActorMatch* pMatch = GetMatch();
    // XOR leaves the bits that changed since the last call, so the fade is set when concealment
    // changes and not on each call. A switch from STATE_INVISIBLE to STATE_HIDDEN also counts as a
    // change and sends true again.
    if (pMatch && ((m_uiStateBits ^ m_uiPreviousStateBits) & CONCEALED) != 0)
        pMatch->SetInvisibleFade(this, (m_uiStateBits & CONCEALED) != 0);
    m_uiPreviousStateBits = m_uiStateBits;
    const CCharacter* pLocal = pMatch ? pMatch->GetLocalHero() : nullptr;
    // Concealment hides a character only while the replay manager is recording, the character
    // isn't detected and the local hero is missing or on another team. Being disconnected or out
    // of the camera's view hides it in either case.
    const bool bSeen = (pLocal && pLocal->GetTeam() == GetTeam()) || !CReplayManager::GetInstance().IsRecording() ||
                       (m_uiStateBits & CONCEALED) == 0 || (m_uiStateBits & STATE_DETECTED) != 0;
    const bool bShown = !m_bDisconnected && bSeen && IsInCameraFrustum(GetPosition(), VISIBILITY_RADIUS);
    // What hangs under the model (its rings, its state FX's visuals) goes
    // with it; each keeps its own flag for when the model shows again.
    if (NiNode* pRoot = GetObject() ? GetObject()->GetRoot() : nullptr)
        pRoot->SetAppCulled(!bShown);
    SetVisibilityManaged(bShown);
}

bool CCharacter::ClearCommand()
{
    m_bRefresh = true;
    m_kPreviousCommand = CCommandInfos();
    m_kCurrentCommand = CCommandInfos();
    m_kCarriedObject = nullptr;
    m_uiStateBits = 0;
    m_uiPreviousStateBits = 0;
    ClearCommands();
    m_kStateFxCooldowns.clear();
    RemoveStateFX(true);
    SetCurrentCommand(CCommandInfos());
    m_kAttributes.m_afStateFx.fill(0.0f);
    m_kAttributes.m_iStateFxTrapNumberBonus = 0;
    m_fTurnSpeed = TURN_SPEED;
    m_fOrientation = 0.0f;
    m_fWishedOrientation = 0.0f;
    SetPhysicDirection(0.0f);
    m_fLife = GetMaxLife();
    m_fMana = GetMaxMana();
    m_bBomb = false;
    m_bResting = false;
    return true;
}

void CCharacter::SetCurrentCommand(const CCommandInfos& kCommand)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    SDK_ASSERT_TEXT(pGame && pGame->IsStepping(), "GetGame()->IsStepping()", "command infos should be changed in step");
    // Giving the same command again changes nothing, so a walk in progress keeps its path.
    if (kCommand == m_kCurrentCommand)
        return;
    if (const CActorMatch* pMatch = GetMatch(); pMatch && pMatch->IsRoundOver())
        return;
    ClearPath();
    if (m_bResting)
        SetResting(false);
    const auto IsFxKind = [](std::int32_t iKind) { return iKind == COMMAND_USING_FX || iKind == COMMAND_USING_ITEM; };
    // Saves the command that an FX or item use interrupts. Only the step into such a use saves:
    // attack, then FX, then item leaves the attack saved, while m_kPreviousCommand holds the FX.
    if (IsFxKind(kCommand.m_iKind) && !IsFxKind(m_kCurrentCommand.m_iKind))
        m_kSavedCommand = m_kCurrentCommand;
    m_kPreviousCommand = m_kCurrentCommand;
    m_kCurrentCommand = kCommand;
    m_bCommandChanged = true;
}

// The first that exists wins: the target character, the mechanism's node, the command's point.
// With none of them the character's own position comes back, so a caller measures a distance of 0.
NiPoint3 CCharacter::GetTargetPosition() const
{
    if (const CCharacter* pTarget = m_kCurrentCommand.m_kTarget.Get())
        return pTarget->GetPosition();
    if (const CMecanism* pMecanism = m_kCurrentCommand.m_pMecanism; pMecanism && pMecanism->GetNode())
        return pMecanism->GetNode()->GetWorldTranslate();
    if (m_kCurrentCommand.HasPoint())
        return m_kCurrentCommand.m_kPoint;
    return GetPosition();
}

bool CCharacter::IsTargetInAttackRange() const
{
    return m_kCurrentCommand.m_iKind == COMMAND_ATTACKING && CanSeeTargetInRange();
}

bool CCharacter::CanSeeTargetInRange() const
{
    const CCharacter* pTarget = m_kCurrentCommand.m_kTarget.Get();
    const CActorMatch* pMatch = GetMatch();
    const CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
    // A mecanism (a breakable door, a breakable) is struck from beside it,
    // where the walk to it ends: the search's own range test, with the size
    // the search gives a mecanism, tells that the walk is over.
    if (!pTarget && m_kCurrentCommand.m_pMecanism)
    {
        const NiPoint3 kOwn = GetPosition();
        const NiPoint3 kAt = GetTargetPosition();
        const float fDx = kOwn.x - kAt.x;
        const float fDy = kOwn.y - kAt.y;
        // One of the three tests is enough. The plain distance test ignores sight and works
        // without a path finder: with an action range of 2 and a size of 0.5 it holds up to 2.5.
        return IsNearMecanism(m_kCurrentCommand.m_pMecanism) ||
               std::sqrt(fDx * fDx + fDy * fDy) <= GetActionRange() + m_fSize ||
               (pPathFind &&
                pPathFind->IsInRangeAndInSight({kOwn.x, kOwn.y}, {kAt.x, kAt.y}, GetActionRange(), m_fSize, 1.0f));
    }
    if (!pTarget || !pPathFind)
        return false;
    const NiPoint3 kOwn = GetPosition();
    const NiPoint3 kAim = GetTargetPosition();
    return pPathFind->IsInRangeAndInSight({kOwn.x, kOwn.y}, {kAim.x, kAim.y}, GetActionRange(), m_fSize,
                                          pTarget->GetSize());
}

// The caller must leave this character out of the list, as it isn't skipped here and would be its
// own nearest at distance 0.
CCharacter* CCharacter::FindNearestVisibleCharacter(const std::list<CCharacter*>& kCharacters, float fRange,
                                                    bool bSight) const
{
    const CActorMatch* pMatch = GetMatch();
    const CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
    if (HasNoLife() || !pPathFind)
        return nullptr;
    const NiPoint3 kOwn = GetPosition();
    CCharacter* pNearest = nullptr;
    // Distances are compared squared, and the limit shrinks with each find: a range of 10 starts
    // at 100, a character 6 away lowers it to 36, and one 7 away (49) is then passed over. Of two
    // at the same distance the later in the list wins.
    float fBest = fRange * fRange;
    for (CCharacter* pOther : kCharacters)
    {
        if (!pOther)
            continue;
        const NiPoint3 kOther = pOther->GetPosition();
        const float fDx = kOther.x - kOwn.x;
        const float fDy = kOther.y - kOwn.y;
        const float fDistance2 = fDx * fDx + fDy * fDy;
        if (!(fDistance2 <= fBest) || pOther->HasNoLife() ||
            (pOther->GetStateBits() & (STATE_INVISIBLE | STATE_HIDDEN)))
            continue;
        // The sight test comes last, so the path finder is asked only about characters that could
        // win.
        if (bSight &&
            !pPathFind->IsInRangeAndInSight({kOwn.x, kOwn.y}, {kOther.x, kOther.y}, fRange, m_fSize, pOther->GetSize()))
            continue;
        pNearest = pOther;
        fBest = fDistance2;
    }
    return pNearest;
}

bool CCharacter::StepSelf(const unsigned& uiDt)
{
    if (!CSceneActor::StepSelf(uiDt))
        return false;
    // The match rebuilds every character's state-FX alterations each step.
    RefreshStateFXAlterations();
    const CActorMatch* pMatch = GetMatch();
    // When StepOrientation answers false the step ends here, with no path, regeneration or state
    // FX.
    if (pMatch && pMatch->IsStarted() && !m_bDisconnected && !StepOrientation(static_cast<float>(uiDt)))
        return true;
    if (HasNoLife() || (pMatch && pMatch->IsRoundOver()))
    {
        // Written directly, because SetCurrentCommand refuses changes once the round is over.
        m_kCurrentCommand = CCommandInfos();
        m_kPreviousCommand = CCommandInfos();
    }
    RequestPath(GetTargetPosition());
    if (HasNoLife() || m_iKind == KIND_TREASURE)
        return true;
    // Milliseconds become seconds for regeneration and the temporary bonus, so 50 gives 0.05,
    // while StepStateFX takes milliseconds. A resting hero gets no regeneration here.
    if (!(m_bResting && m_iKind == KIND_HERO))
        StepRegen(static_cast<float>(uiDt) * 0.001f);
    if (m_kAttributes.m_bTemporaryActive)
        StepTemporaryBonus(static_cast<float>(uiDt) * 0.001f);
    StepStateFX(static_cast<float>(uiDt));
    return true;
}

void CCharacter::Release()
{
    m_fTurnSpeed = 0.0f;
    m_fOrientation = 0.0f;
    m_fWishedOrientation = 0.0f;
    m_bPendingRemoval = false;
    ReleaseSoundSlots();
    // SetCurrentCommand asserts that the game is stepping, so Release has to be called inside a
    // step.
    SetCurrentCommand(CCommandInfos());
    ClearCommands();
    if (CActorMatch* pMatch = GetMatch())
        pMatch->ForgetCharacter(this);
    CSceneActor::Release();
}
} // namespace Thalk
