#pragma once

#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Thalk/Game/PathFind/PathFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PathFindTest
{
// A level drawn from a plan: row 0 is the lowest y, '.' a floor cell of 0.5
// at height 0 made of two half-cell triangles, anything else no floor. The
// plan's cell (c, r) is grid cell (c + 1, r + 1): the grid keeps one blocked
// cell around the ground's extent.
inline NiTriShapePtr MakeShape(const std::vector<NiPoint3>& vkVertices,
                               const std::vector<NiTriShapeData::Triangle>& vTriangles, const char* pcName)
{
    NiTriShapeDataPtr spData = new NiTriShapeData;
    spData->SetData(vkVertices, {}, {}, {});
    spData->SetTriangles(vTriangles);
    NiTriShapePtr spShape = new NiTriShape(spData);
    spShape->SetName(pcName);
    return spShape;
}

// The floor squares of the plan's cells marked cFloor, in shapes of at most
// 65,535 vertices under one node of the given name.
inline NiNodePtr MakeFloor(const std::vector<std::string>& vPlan, char cFloor, const char* pcName)
{
    NiNodePtr spFloor = new NiNode;
    spFloor->SetName(pcName);
    std::vector<NiPoint3> vkVertices;
    std::vector<NiTriShapeData::Triangle> vTriangles;
    auto kFlush = [&]()
    {
        if (!vkVertices.empty())
            spFloor->AttachChild(MakeShape(vkVertices, vTriangles, "Floor"));
        vkVertices.clear();
        vTriangles.clear();
    };
    for (size_t r = 0; r < vPlan.size(); ++r)
    {
        for (size_t c = 0; c < vPlan[r].size(); ++c)
        {
            if (vPlan[r][c] != cFloor)
                continue;
            if (vkVertices.size() + 4 > 65535)
                kFlush();
            const float fX0 = static_cast<float>(c) * 0.5f, fY0 = static_cast<float>(r) * 0.5f;
            const uint16_t usBase = static_cast<uint16_t>(vkVertices.size());
            vkVertices.push_back({fX0, fY0, 0.0f});
            vkVertices.push_back({fX0 + 0.5f, fY0, 0.0f});
            vkVertices.push_back({fX0 + 0.5f, fY0 + 0.5f, 0.0f});
            vkVertices.push_back({fX0, fY0 + 0.5f, 0.0f});
            vTriangles.push_back({usBase, uint16_t(usBase + 1), uint16_t(usBase + 2)});
            vTriangles.push_back({usBase, uint16_t(usBase + 2), uint16_t(usBase + 3)});
        }
    }
    kFlush();
    // The plan's far corner, so walls on the border still lie inside the grid.
    spFloor->AttachChild(MakeShape({{0.0f, 0.0f, 0.0f},
                                    {static_cast<float>(vPlan.empty() ? 0 : vPlan[0].size()) * 0.5f,
                                     static_cast<float>(vPlan.size()) * 0.5f, 0.0f}},
                                   {}, "Extent"));
    return spFloor;
}

// A level file's scene, updated; null unless the file holds one node.
inline NiNodePtr LoadLevel(const std::string& strPath)
{
    NiStream kStream;
    if (!kStream.Load(strPath.c_str()) || kStream.GetObjectCount() != 1)
        return nullptr;
    NiNodePtr spLevel = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    if (spLevel)
        spLevel->Update(0.0f);
    return spLevel;
}

inline NiNodePtr MakeLevel(const std::vector<std::string>& vPlan)
{
    NiNodePtr spLevel = new NiNode;
    spLevel->SetName("Level");
    spLevel->AttachChild(MakeFloor(vPlan, '.', "Base_Ground"));
    spLevel->Update(0.0f);
    return spLevel;
}

// The world position of the centre of the plan's cell (c, r).
inline NiPoint2 PlanCentre(int c, int r)
{
    return {(static_cast<float>(c) + 0.5f) * 0.5f, (static_cast<float>(r) + 0.5f) * 0.5f};
}

inline Thalk::CPathCell PlanCell(int c, int r)
{
    return {c + 1, r + 1};
}

// A table case's test is named after the case's pcName, which so also tells
// which case failed.
struct CCaseName
{
    template <class T> std::string operator()(const testing::TestParamInfo<T>& kInfo) const
    {
        return kInfo.param.pcName;
    }
};
} // namespace PathFindTest
