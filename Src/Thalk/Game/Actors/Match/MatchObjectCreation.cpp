/*
 * Turns names from level files, peers and effects into the match's crates, bombs and traps, and
 * takes traps away again. The three Create methods share one path: assert a running step, refuse a
 * name that is not plain, build the file paths, then get the object from RecycleOrCreate and add
 * it to the match with a new id. Crates and bombs also pass AdmitThrowable and raise a common
 * counter. Traps mark the path grid's cell, which RemoveTrap frees. A refused or failed creation
 * returns null, so callers must test the result.
 */
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/Game/Actors/Character/Cases/BombActor.h"
#include "Thalk/Game/Actors/Character/Cases/Case.h"
#include "Thalk/Game/Actors/Character/Cases/CaseActor.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <cerrno>
#include <cstdlib>

namespace Thalk
{
namespace
{
constexpr const char* CASE_FOLDER = "Data/3d/Skin/Cases";
constexpr const char* BOMB_FOLDER = "Data/3d/Skin/Bomb";
constexpr const char* TRAP_MODEL_FOLDER = "Data/FX/Reservoir_FX/";
constexpr const char* TRAP_DATA_FOLDER = "Data/3d/Skin/Trap/";
constexpr const char* MODEL_EXTENSION = ".nif";

// Without a game there is no step either, so the asserts of the Create methods fire in that case
// too.
bool IsStepping()
{
    const Sdk::CGame* pGame = Sdk::GetGame();
    return pGame && pGame->IsStepping();
}

Sdk::CLog* GameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

// A decimal integer text other than 0 (the spawn element's "BreakableCase").
bool IsNonZero(const std::string& strText)
{
    // strtol reports overflow only through errno and does not clear it on success, so an older
    // error left there would make a good number look bad. "1" and "12abc" give true; "0", an empty
    // text and a number too large for a long give false.
    errno = 0;
    char* pEnd = nullptr;
    const long lValue = std::strtol(strText.c_str(), &pEnd, 10);
    return errno == 0 && pEnd != strText.c_str() && lValue != 0;
}

// A model file named "<plain name>.nif"; anything else would leave its folder.
bool IsPlainModelFile(const std::string& strFile)
{
    const std::string strExtension = MODEL_EXTENSION;
    // The size test comes first so that the subtraction cannot wrap. A bare ".nif" (4 characters,
    // not more than 4) is refused, and so is "Pit.NIF", as the comparison heeds case. "Pit.nif"
    // leaves "Pit" for IsPlainName, while "a/Pit.nif" leaves "a/Pit", whose slash is refused.
    if (strFile.size() <= strExtension.size() ||
        strFile.compare(strFile.size() - strExtension.size(), strExtension.size(), strExtension) != 0)
        return false;
    return CMatchLoad::IsPlainName(strFile.substr(0, strFile.size() - strExtension.size()));
}

// Both the log line and the assert text carry the refused name; the callers then return null
// before anything is created.
void RefuseName(const std::string& strWhat, const std::string& strName)
{
    const std::string strText = "Unable to find the data associated to " + strName;
    Sdk::CLog::Printf(GameLog(), "%s : the name \"%s\" is refused", strWhat.c_str(), strName.c_str());
    SDK_ASSERT_TEXT(false, "false", strText);
}

// A registered id again: a reused object is given a new one.
template <class T> void RegisterNewId(Identifiable<T>& kObject)
{
    // An id of -1 stands for an object that is not registered. A recycled object may still hold
    // its former id, which has to be given back before the new one is asked for.
    if (kObject.GetId() != -1)
        kObject.UnregisterId();
    kObject.RegisterId(-1);
}
} // namespace

// Gets its crate through RecycleOrCreate, so breakability, content and action lists are set anew
// on each call and nothing from an earlier use stays. The path is built from the name: "Wood"
// reads "Data/3d/Skin/Cases/Wood.nif".
CaseActor* CActorMatch::CreateCase(const std::string& strName, const NiPoint3& kPosition,
                                   const std::string& strBreakable, const std::string& strContent,
                                   std::int64_t iFirstTakeList, std::int64_t iThrowList)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "CreateCase not in a step!");
    // The name comes from a level file or a peer and names the model's file.
    if (!CMatchLoad::IsPlainName(strName))
    {
        RefuseName("CreateCase", strName);
        return nullptr;
    }
    // Asked before the object is made, so a crate that is not admitted leaves no actor, count or
    // id behind.
    if (!AdmitThrowable(strName))
        return nullptr;
    const std::string strFolder = CASE_FOLDER;
    const CCaseActorInit kInit(this, kPosition, Sdk::CPath(strFolder),
                               Sdk::CPath(strFolder + "/" + strName + MODEL_EXTENSION), strName);
    CaseActor* pCase = RecycleOrCreate<CaseActor>(&kInit);
    if (!pCase)
        return nullptr;
    pCase->SetBreakable(IsNonZero(strBreakable));
    pCase->SetContent(strContent);
    AddThrowable(pCase, GetDynamicRoot(), true);
    pCase->SetActionLists(iFirstTakeList, iThrowList, 0);
    // Crates and bombs share this counter; RestartRound sets it back to 0.
    ++m_iCratesAndBombs;
    RegisterNewId<ThrowableActor>(*pCase);
    Sdk::CLog::Printf(GetLog(), "Case %s (%d) at %10.3f %10.3f", strName.c_str(), pCase->GetInstanceId(),
                      static_cast<double>(kPosition.x), static_cast<double>(kPosition.y));
    const Case* pDefinition = CaseList::GetInstance().Find(strName);
    // A crate missing from CaseList is still created, only without a throw effect to preload. The
    // effect is queued and loaded here so that the throw need not wait for it.
    if (pDefinition && pDefinition->m_pOnThrowFx)
    {
        AddPendingFx(pDefinition->m_pOnThrowFx->GetName());
        PreloadPendingAssets();
    }
    return pCase;
}

// The effects are only queued inside the loop and loaded by the single call at the end, whose
// count is added to that of the crate models. A crate whose name is not plain loads no model but
// still queues its effect.
std::size_t CActorMatch::PreloadCrates()
{
    std::size_t uiModels = 0;
    for (const auto& spCase : CaseList::GetInstance().GetCases())
    {
        // The crate's model is read under its name, as CreateCase reads it.
        if (CMatchLoad::IsPlainName(spCase->m_strName))
        {
            PreloadModel(std::string(CASE_FOLDER) + "/" + spCase->m_strName + MODEL_EXTENSION);
            ++uiModels;
        }
        if (spCase->m_pOnThrowFx)
            AddPendingFx(spCase->m_pOnThrowFx->GetName());
    }
    return uiModels + PreloadPendingAssets();
}

// Follows CreateCase without the crate's own settings: no breakability, content, action lists or
// throw effect.
BombActor* CActorMatch::CreateBomb(const std::string& strName, const NiPoint3& kPosition)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "CreateBomb not in a step!");
    if (!CMatchLoad::IsPlainName(strName))
    {
        RefuseName("CreateBomb", strName);
        return nullptr;
    }
    if (!AdmitThrowable(strName))
        return nullptr;
    const std::string strFolder = BOMB_FOLDER;
    const CCharacterInit kInit(this, kPosition, Sdk::CPath(strFolder),
                               Sdk::CPath(strFolder + "/" + strName + MODEL_EXTENSION));
    BombActor* pBomb = RecycleOrCreate<BombActor>(&kInit);
    if (!pBomb)
        return nullptr;
    AddThrowable(pBomb, GetDynamicRoot(), true);
    ++m_iCratesAndBombs;
    RegisterNewId<ThrowableActor>(*pBomb);
    return pBomb;
}

// Two names from the effect lead to two files: m_strFXFile "Pit.nif" gives the model
// "Data/FX/Reservoir_FX/Pit.nif", and m_strSkinTrap "Pit" gives the data
// "Data/3d/Skin/Trap/Pit.xml". Both are checked before either path is built.
CTrapActor* CActorMatch::CreateTrap(const NiPoint3& kPosition, CCharacter* pOwner, const FX& kFx)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "CreateTrap not in a step!");
    if (!IsPlainModelFile(kFx.m_strFXFile) || !CMatchLoad::IsPlainName(kFx.m_strSkinTrap))
    {
        RefuseName("CreateTrap", kFx.m_strSkinTrap);
        return nullptr;
    }
    const std::string strFolder = TRAP_MODEL_FOLDER;
    const CCharacterInit kInit(this, kPosition, Sdk::CPath(strFolder), Sdk::CPath(strFolder + kFx.m_strFXFile));
    CTrapActor* pTrap = RecycleOrCreate<CTrapActor>(&kInit);
    if (!pTrap || !m_pPathFind)
        return nullptr;
    const std::string strData = TRAP_DATA_FOLDER + kFx.m_strSkinTrap + ".xml";
    Sdk::CGame* pGame = Sdk::GetGame();
    // The data tree belongs to this function and is freed when it returns; LoadData only borrows
    // it.
    const std::unique_ptr<Sdk::CDataTree> spData(Sdk::CDataTreeFile::GetInstance().LoadByExtension(
        pGame ? pGame->GetFileSystem() : nullptr, Sdk::CPath(strData), false, false));
    pTrap->LoadData(spData.get(), strData);
    pTrap->SetOwner(pOwner);
    pTrap->SetFxName(kFx.m_strCompetence);
    if (!pOwner)
        return nullptr;
    pTrap->SetTeam(pOwner->GetTeam());
    RegisterNewId<CTrapActor>(*pTrap);
    AddTrap(pTrap, GetDynamicRoot(), true);
    // A totem takes its cell, while another trap marks it as an open trap, so the grid can tell
    // the two apart. LoadData has to come earlier, as IsTotem is asked here.
    m_pPathFind->SetCellAtPosition(kPosition.x, kPosition.y,
                                   pTrap->IsTotem() ? CPathFind::CELL_TAKEN : CPathFind::CELL_OPEN_TRAP, 1.0f);
    Sdk::CLog::Printf(GetLog(), "Trap %s (%d) of %s at %10.3f %10.3f", pTrap->GetName().c_str(), pTrap->GetInstanceId(),
                      pOwner->GetName().c_str(), static_cast<double>(kPosition.x), static_cast<double>(kPosition.y));
    return pTrap;
}

// The taker is left out because it knows of its own take; entries of the list that are not heroes
// are passed over.
void CActorMatch::SignalCaseTaken(const CCharacter* pObject, const CCharacter* pTaker)
{
    for (CCharacter* pCharacter : m_kHeroes)
    {
        if (pCharacter == pTaker)
            continue;
        if (auto* pHero = Sdk::DynamicCast<CHero>(pCharacter))
            pHero->SignalCaseTaken(pObject);
    }
}

// Can be called again for the same trap: once a removal is scheduled, or when the character is no
// trap, nothing happens.
void CActorMatch::RemoveTrap(CCharacter* pTrap)
{
    auto* pTrapActor = Sdk::DynamicCast<CTrapActor>(pTrap);
    if (!pTrapActor || pTrapActor->IsRemovalScheduled())
        return;
    if (pTrapActor->GetInstanceId() != -1)
        pTrapActor->UnregisterId();
    const NiPoint3 kAt = pTrapActor->GetPosition();
    const CMecanismManager* pMecanisms = GetMecanisms();
    // Inside a closed door's area the cell keeps its state, since freeing it would open a way
    // through the door.
    if (m_pPathFind && !(pMecanisms && pMecanisms->IsInClosedDoorArea(kAt.x, kAt.y)))
        m_pPathFind->SetCellAtPosition(kAt.x, kAt.y, CPathFind::CELL_FREE, 1.0f);
    PlayStockFX(STOCK_FX_REMOVAL_MS, STOCK_FX_BREAK_CASE, kAt, nullptr);
    pTrapActor->ScheduleRemoval(0);
    // References held to the trap are dropped at once, so that nobody goes on using it while its
    // removal is pending.
    CharacterPtrBase::ReleaseCharacterRefs(pTrapActor);
}
} // namespace Thalk
