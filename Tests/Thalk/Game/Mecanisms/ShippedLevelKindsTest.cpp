#include "../PathFind/PathGridFixture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace Thalk;

const std::string PROJECT = SKARVEL_PROJECT_DIR;

// The mechanism kinds of a level model, read from its nodes' tags as the
// level load reads them, with the names that bear each kind.
void CollectKinds(const NiAVObject* pObject, std::map<int32_t, std::set<std::string>>& kKinds)
{
    if (!pObject)
        return;
    const std::unique_ptr<Sdk::CDataTree> spTag = ParseUserPropBuffer(pObject);
    if (spTag && spTag->HasChild("Name"))
    {
        const int32_t iType = ReadTagType(*spTag, true);
        if (iType != MECA_TYPE_UNKNOWN)
            kKinds[iType].insert(spTag->GetChildString("Name"));
    }
    if (const auto* pNode = NiDynamicCast<NiNode>(const_cast<NiAVObject*>(pObject)))
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            CollectKinds(pNode->GetAt(i), kKinds);
}

// Every mechanism kind the game builds shows in at least one shipped level
// (the levels' and rooms' models of the game's own data).
TEST(ShippedLevels, UseEveryMechanismKindTheGameBuilds)
{
    std::vector<int32_t> viBuilt;
    {
        NiNodePtr spNode = new NiNode();
        for (int32_t iType = 0; iType < MECA_TYPE_UNKNOWN; ++iType)
            if (CMecanismManager::GetInstance().CreateMecanism(spNode, "Probe", iType))
                viBuilt.push_back(iType);
        CMecanismManager::DestroyInstance();
    }
    EXPECT_EQ(viBuilt.size(), static_cast<std::size_t>(MECA_TYPE_UNKNOWN)) << "a kind the game does not build";

    std::map<int32_t, std::set<std::string>> kKinds;
    std::vector<std::string> vstrLevels;
    for (const auto& kEntry : std::filesystem::directory_iterator(PROJECT + "/Data/3d/Level"))
    {
        const std::string strName = kEntry.path().filename().string();
        const std::filesystem::path kModel = kEntry.path() / (strName + ".nif");
        if (!std::filesystem::exists(kModel))
            continue;
        NiNodePtr spLevel = PathFindTest::LoadLevel(kModel.string());
        ASSERT_NE(spLevel, nullptr) << kModel;
        CollectKinds(spLevel, kKinds);
        vstrLevels.push_back(strName);
    }
    for (const char* szLevel : {"Demo_Tokyo", "Crypt01", "Tuto01"})
        EXPECT_NE(std::find(vstrLevels.begin(), vstrLevels.end(), szLevel), vstrLevels.end()) << szLevel;
    for (const int32_t iType : viBuilt)
        EXPECT_FALSE(kKinds[iType].empty()) << "no shipped level uses the kind " << GetMecaTypeText(iType);
}
} // namespace
