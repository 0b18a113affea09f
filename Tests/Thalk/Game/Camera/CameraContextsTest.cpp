/*
 * Checks how the camera contexts of a level file are merged into the configuration's camera
 * section. Small trees are built in memory, merged by ReplaceContexts and read back through the
 * distance of each context. The merge changes both trees, so the tests look at the target and at
 * what is left in the source.
 */
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::unique_ptr<Sdk::CDataTree> Node(const std::string& strName, const std::string& strValue = "")
{
    auto spNode = std::make_unique<Sdk::CDataTree>();
    spNode->m_strName = strName;
    spNode->m_Value.SetFromString(strValue);
    return spNode;
}

// "<root><Contexts><name><Distance>value</Distance></name>...</Contexts></root>".
std::unique_ptr<Sdk::CDataTree> WithContexts(const std::string& strRoot,
                                             std::initializer_list<std::pair<const char*, const char*>> kContexts)
{
    auto spRoot = Node(strRoot);
    auto spContexts = Node("Contexts");
    for (const auto& [szName, szDistance] : kContexts)
    {
        auto spContext = Node(szName);
        spContext->AddChild(Node("Distance", szDistance));
        spContexts->AddChild(std::move(spContext));
    }
    spRoot->AddChild(std::move(spContexts));
    return spRoot;
}

// A missing node at any level of the path reads as "none", which no distance used here can be
// mistaken for.
std::string Distance(const Sdk::CDataTree& kSection, const std::string& strContext)
{
    const Sdk::CDataTree* pNode = kSection.GetChild("Contexts", strContext, "Distance");
    return pNode ? pNode->m_Value.ToString() : "none";
}

// A level's context takes the place of the configuration's of its name, a
// new one is added, the others stay; without either "Contexts" nothing moves.
TEST(LevelCameraContexts, ReplaceTheConfigurationsOfTheirNamesAndAddTheOthers)
{
    // "Default" is in both trees with different distances, so 26 can only come from the file. The
    // result of 2 counts the one replaced and the one added.
    auto spSection = WithContexts("Camera", {{"Default", "20"}, {"CameraFree", "5"}});
    auto spFile = WithContexts("Camera", {{"Default", "26"}, {"Overview", "32"}});
    EXPECT_EQ(Thalk::CCameraSettings::ReplaceContexts(*spFile, spSection.get()), 2);
    EXPECT_EQ(Distance(*spSection, "Default"), "26");
    EXPECT_EQ(Distance(*spSection, "Overview"), "32");
    EXPECT_EQ(Distance(*spSection, "CameraFree"), "5");
    EXPECT_EQ(spSection->GetChild("Contexts")->CountChildren("Default"), 1);
    EXPECT_EQ(spFile->GetChild("Contexts")->GetNbChildren(), 0) << "moved, not copied";

    auto spBare = Node("Camera");
    // Three ways to have nothing to merge: a source without contexts, a target without them, and
    // no target at all. Each returns 0, and the last two must leave the source's context where it
    // was.
    EXPECT_EQ(Thalk::CCameraSettings::ReplaceContexts(*spBare, spSection.get()), 0);
    auto spOther = WithContexts("Camera", {{"Default", "1"}});
    auto spNoContexts = Node("Camera");
    EXPECT_EQ(Thalk::CCameraSettings::ReplaceContexts(*spOther, spNoContexts.get()), 0);
    EXPECT_EQ(Thalk::CCameraSettings::ReplaceContexts(*spOther, nullptr), 0);
    EXPECT_EQ(spOther->GetChild("Contexts")->GetNbChildren(), 1) << "the file keeps what found no place";
}
} // namespace
