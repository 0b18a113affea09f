#include "ModelBuilder.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiProperty.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

namespace ModelGen
{
namespace
{
constexpr float CELL = 0.5f;
// A shape holds at most this many vertices (16-bit indexes).
constexpr size_t MAX_SHAPE_VERTICES = 65535;
// The leaf of an animated placeholder stays inside its own cell.
constexpr float LEAF_HALF_SIZE = 0.2f;
// Low enough that the follow camera sees the heroes over the near walls.
constexpr float WALL_HEIGHT = 0.6f;
// A floor mark lies just above the floor, as the rings under the heroes do.
constexpr float MARK_HEIGHT = 0.02f;
constexpr float DEGREE = 3.14159265f / 180.0f;
// A lever: a bar on a low base, long enough to be seen leaning either way
// from the follow camera, short enough that leaning 40 degrees keeps its
// top over its own cell.
constexpr float LEVER_BASE_HEIGHT = 0.08f;
constexpr float LEVER_HALF_WIDTH = 0.04f;
constexpr float LEVER_LENGTH = 0.32f;
// The bar's own texture, apart from the base's look, so that its lean reads.
constexpr const char* LEVER_HANDLE_TEXTURE = "Handle.tga";

// The floor squares of the cells that pass the filter, as half-cell right
// triangles on the 0.5 lattice at height 0, in shapes of at most 65,535
// vertices named "<name>_<n>" under a node of the given name.
// Quads gathered into shapes of at most 65,535 vertices named "<name>_<n>"
// under a node of that name, each shape textured so.
class CQuadShapes
{
public:
    CQuadShapes(const std::string& strName, const std::string& strTexture) : m_strTexture(strTexture)
    {
        m_spNode = new NiNode;
        m_spNode->SetName(strName);
    }

    // The corners in turn around the quad, all with the one normal.
    void Add(const std::array<NiPoint3, 4>& akCorners, const NiPoint3& kNormal)
    {
        if (m_vkVertices.size() + 4 > MAX_SHAPE_VERTICES)
            Flush();
        const uint16_t usBase = static_cast<uint16_t>(m_vkVertices.size());
        m_vkVertices.insert(m_vkVertices.end(), akCorners.begin(), akCorners.end());
        m_vkNormals.insert(m_vkNormals.end(), 4, kNormal);
        m_vkUVs.insert(m_vkUVs.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
        m_vTriangles.push_back({usBase, static_cast<uint16_t>(usBase + 1), static_cast<uint16_t>(usBase + 2)});
        m_vTriangles.push_back({usBase, static_cast<uint16_t>(usBase + 2), static_cast<uint16_t>(usBase + 3)});
    }

    NiNodePtr Finish()
    {
        Flush();
        return m_spNode;
    }

private:
    void Flush()
    {
        if (m_vkVertices.empty())
            return;
        NiTriShapeDataPtr spData = new NiTriShapeData;
        spData->SetData(std::move(m_vkVertices), std::move(m_vkNormals), {}, {std::move(m_vkUVs)});
        spData->SetTriangles(std::move(m_vTriangles));
        spData->ComputeBound();
        NiTriShapePtr spShape = new NiTriShape(spData);
        spShape->SetName(m_spNode->GetNameString() + "_" + std::to_string(m_spNode->GetArrayCount()));
        if (!m_strTexture.empty())
        {
            // The materials read the maps of the geometry's own property.
            NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
            spTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::Create(m_strTexture), 0));
            spShape->AttachProperty(spTexturing);
        }
        m_spNode->AttachChild(spShape);
        m_vkVertices.clear();
        m_vkNormals.clear();
        m_vkUVs.clear();
        m_vTriangles.clear();
    }

    std::string m_strTexture;
    NiNodePtr m_spNode;
    std::vector<NiPoint3> m_vkVertices, m_vkNormals;
    std::vector<NiPoint2> m_vkUVs;
    std::vector<NiTriShapeData::Triangle> m_vTriangles;
};

// The floor squares of the cells that pass the filter, as half-cell right
// triangles on the 0.5 lattice at height 0.
template <class F>
NiNodePtr MakeCellShapes(const std::string& strName, const CLevelPlan& kPlan, const std::string& strTexture,
                         F&& fnTakes)
{
    CQuadShapes kShapes(strName, strTexture);
    for (size_t y = 0; y < kPlan.m_vRows.size(); ++y)
    {
        for (size_t x = 0; x < kPlan.m_vRows[y].size(); ++x)
        {
            if (!fnTakes(kPlan.m_vRows[y][x]))
                continue;
            const float fX = static_cast<float>(x) * CELL;
            const float fY = static_cast<float>(y) * CELL;
            kShapes.Add({{{fX, fY, 0.0f}, {fX + CELL, fY, 0.0f}, {fX + CELL, fY + CELL, 0.0f}, {fX, fY + CELL, 0.0f}}},
                        NiPoint3::UNIT_Z);
        }
    }
    return kShapes.Finish();
}

// A box of quads from its lowest to its highest corner, each face facing out.
void AddBlock(CQuadShapes& kShapes, const NiPoint3& kLow, const NiPoint3& kHigh)
{
    const float fX0 = kLow.x, fY0 = kLow.y, fZ0 = kLow.z, fX1 = kHigh.x, fY1 = kHigh.y, fZ1 = kHigh.z;
    kShapes.Add({{{fX0, fY0, fZ1}, {fX1, fY0, fZ1}, {fX1, fY1, fZ1}, {fX0, fY1, fZ1}}}, NiPoint3::UNIT_Z);
    kShapes.Add({{{fX0, fY0, fZ0}, {fX1, fY0, fZ0}, {fX1, fY0, fZ1}, {fX0, fY0, fZ1}}}, -NiPoint3::UNIT_Y);
    kShapes.Add({{{fX1, fY1, fZ0}, {fX0, fY1, fZ0}, {fX0, fY1, fZ1}, {fX1, fY1, fZ1}}}, NiPoint3::UNIT_Y);
    kShapes.Add({{{fX0, fY1, fZ0}, {fX0, fY0, fZ0}, {fX0, fY0, fZ1}, {fX0, fY1, fZ1}}}, -NiPoint3::UNIT_X);
    kShapes.Add({{{fX1, fY0, fZ0}, {fX1, fY1, fZ0}, {fX1, fY1, fZ1}, {fX1, fY0, fZ1}}}, NiPoint3::UNIT_X);
}

// A lever's base: a low block on the floor that stays where it is, so that
// the switch is picked and its footprint taken there whichever way it leans.
NiNodePtr MakeLeverBase(const std::string& strName, const std::string& strTexture)
{
    CQuadShapes kShapes(strName, strTexture);
    AddBlock(kShapes, {-LEAF_HALF_SIZE, -LEAF_HALF_SIZE, 0.0f}, {LEAF_HALF_SIZE, LEAF_HALF_SIZE, LEVER_BASE_HEIGHT});
    return kShapes.Finish();
}

// A lever's bar, from its pivot on the base, leaning fDegrees about the y
// axis until a clip turns it; its top stays over the cell.
NiNodePtr MakeLeverBar(const std::string& strName, const std::string& strTexture, float fDegrees)
{
    CQuadShapes kShapes(strName, strTexture);
    AddBlock(kShapes, {-LEVER_HALF_WIDTH, -LEVER_HALF_WIDTH, 0.0f}, {LEVER_HALF_WIDTH, LEVER_HALF_WIDTH, LEVER_LENGTH});
    NiNodePtr spBar = kShapes.Finish();
    spBar->SetTranslate(NiPoint3(0.0f, 0.0f, LEVER_BASE_HEIGHT));
    NiMatrix3 kLean;
    kLean.MakeYRotation(fDegrees * DEGREE);
    spBar->SetRotate(kLean);
    return spBar;
}

// A clamped sequence that turns the named target about its y axis from
// fFromDegrees to fToDegrees in fSeconds, keeping where it stands.
NiControllerSequencePtr MakeTiltSequence(const std::string& strName, const std::string& strTarget, float fSeconds,
                                         float fFromDegrees, float fToDegrees)
{
    NiTransformDataPtr spData = new NiTransformData;
    spData->SetPosKeys({{0.0f, {0.0f, 0.0f, LEVER_BASE_HEIGHT}}, {fSeconds, {0.0f, 0.0f, LEVER_BASE_HEIGHT}}});
    spData->SetRotKeys({{0.0f, NiQuaternion(fFromDegrees * DEGREE, NiPoint3::UNIT_Y)},
                        {fSeconds, NiQuaternion(fToDegrees * DEGREE, NiPoint3::UNIT_Y)}});
    NiControllerSequencePtr spSequence = new NiControllerSequence;
    spSequence->SetName(strName);
    spSequence->SetCycleType(NiTimeController::CLAMP);
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(fSeconds);
    spSequence->AddInterpolator(new NiTransformInterpolator(spData), strTarget);
    return spSequence;
}

bool IsFloor(char c)
{
    return c == '.' || (c >= 'A' && c <= 'Z');
}

char CellAt(const CLevelPlan& kPlan, long lX, long lY)
{
    if (lY < 0 || lX < 0 || static_cast<size_t>(lY) >= kPlan.m_vRows.size() ||
        static_cast<size_t>(lX) >= kPlan.m_vRows[static_cast<size_t>(lY)].size())
        return '#';
    return kPlan.m_vRows[static_cast<size_t>(lY)][static_cast<size_t>(lX)];
}

// The walls: a block of WALL_HEIGHT on every wall cell that touches the
// floor (diagonals too), its top and the sides that face a cell without wall.
NiNodePtr MakeWallShapes(const CLevelPlan& kPlan)
{
    CQuadShapes kShapes("Walls", "Wall.tga");
    for (size_t y = 0; y < kPlan.m_vRows.size(); ++y)
    {
        for (size_t x = 0; x < kPlan.m_vRows[y].size(); ++x)
        {
            const long lX = static_cast<long>(x);
            const long lY = static_cast<long>(y);
            if (kPlan.m_vRows[y][x] != '#')
                continue;
            bool bTouchesFloor = false;
            for (long dy = -1; dy <= 1; ++dy)
                for (long dx = -1; dx <= 1; ++dx)
                    bTouchesFloor = bTouchesFloor || IsFloor(CellAt(kPlan, lX + dx, lY + dy));
            if (!bTouchesFloor)
                continue;
            const float fX0 = static_cast<float>(x) * CELL;
            const float fY0 = static_cast<float>(y) * CELL;
            const float fX1 = fX0 + CELL;
            const float fY1 = fY0 + CELL;
            const float fZ = WALL_HEIGHT;
            kShapes.Add({{{fX0, fY0, fZ}, {fX1, fY0, fZ}, {fX1, fY1, fZ}, {fX0, fY1, fZ}}}, NiPoint3::UNIT_Z);
            if (CellAt(kPlan, lX, lY - 1) != '#')
                kShapes.Add({{{fX0, fY0, 0.0f}, {fX1, fY0, 0.0f}, {fX1, fY0, fZ}, {fX0, fY0, fZ}}}, -NiPoint3::UNIT_Y);
            if (CellAt(kPlan, lX, lY + 1) != '#')
                kShapes.Add({{{fX1, fY1, 0.0f}, {fX0, fY1, 0.0f}, {fX0, fY1, fZ}, {fX1, fY1, fZ}}}, NiPoint3::UNIT_Y);
            if (CellAt(kPlan, lX - 1, lY) != '#')
                kShapes.Add({{{fX0, fY1, 0.0f}, {fX0, fY0, 0.0f}, {fX0, fY0, fZ}, {fX0, fY1, fZ}}}, -NiPoint3::UNIT_X);
            if (CellAt(kPlan, lX + 1, lY) != '#')
                kShapes.Add({{{fX1, fY0, 0.0f}, {fX1, fY1, 0.0f}, {fX1, fY1, fZ}, {fX1, fY0, fZ}}}, NiPoint3::UNIT_X);
        }
    }
    return kShapes.Finish();
}
} // namespace

namespace
{
// The cells of a mechanism's footprint about its own cell, as the game reads
// its tag: each "RelativePos" entry (x, y) is the block of 2 x 2 cells whose
// lowest corner is the cell (2x, 2y); its own cell alone when it names none.
std::vector<std::pair<int, int>> FootprintOffsets(const std::string& strTag)
{
    std::vector<std::pair<int, int>> vkCells;
    static const std::regex kCell(R"(<P>\s*<X>\s*(-?[0-9]{1,4})\s*</X>\s*<Y>\s*(-?[0-9]{1,4})\s*</Y>\s*</P>)");
    const size_t uiRelative = strTag.find("<RelativePos>");
    const size_t uiEnd = strTag.find("</RelativePos>");
    if (uiRelative != std::string::npos && uiEnd != std::string::npos && uiEnd > uiRelative)
    {
        const std::string strCells = strTag.substr(uiRelative, uiEnd - uiRelative);
        for (std::sregex_iterator it(strCells.begin(), strCells.end(), kCell), end; it != end; ++it)
        {
            const int iX = 2 * std::stoi((*it)[1].str());
            const int iY = 2 * std::stoi((*it)[2].str());
            vkCells.insert(vkCells.end(), {{iX, iY}, {iX + 1, iY}, {iX, iY + 1}, {iX + 1, iY + 1}});
        }
    }
    if (vkCells.empty())
        vkCells.emplace_back(0, 0);
    return vkCells;
}
} // namespace

bool ParseLevelPlan(const std::string& strText, CLevelPlan& kPlan, std::string& strError)
{
    kPlan = {};
    std::istringstream kLines(strText);
    std::string strLine;
    unsigned int uiLine = 0;
    bool bMap = false;
    std::vector<std::string> vTopFirst;
    while (std::getline(kLines, strLine))
    {
        ++uiLine;
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        const std::string strWhere = "plan line " + std::to_string(uiLine) + ": ";
        if (bMap)
        {
            if (strLine.empty())
                continue;
            if (!vTopFirst.empty() && strLine.size() != vTopFirst.front().size())
            {
                strError = strWhere + "every map row has the width of the first";
                return false;
            }
            for (char c : strLine)
            {
                if (c != '#' && c != 'u' && !IsFloor(c))
                {
                    strError = strWhere + "unknown cell '" + std::string(1, c) + "'";
                    return false;
                }
                if (c >= 'A' && c <= 'Z' && !kPlan.m_kNames.count(c))
                {
                    strError = strWhere + "no name for '" + std::string(1, c) + "'";
                    return false;
                }
            }
            vTopFirst.push_back(strLine);
            continue;
        }
        std::istringstream kWords(strLine);
        std::string strWord;
        if (!(kWords >> strWord) || strWord[0] == '#')
            continue;
        if (strWord == "map")
        {
            bMap = true;
            continue;
        }
        if (strWord == "room")
        {
            kPlan.m_bPlacedRoom = true;
            continue;
        }
        std::string strLetter, strName;
        if (strWord == "clip")
        {
            CLevelPlan::CClip kClip;
            if (!(kWords >> strLetter >> kClip.m_strName >> kClip.m_fSeconds >> kClip.m_fFromZ >> kClip.m_fToZ) ||
                strLetter.size() != 1 || !kPlan.m_kNames.count(strLetter[0]) || !(kClip.m_fSeconds > 0.0f) ||
                !std::isfinite(kClip.m_fSeconds) || !std::isfinite(kClip.m_fFromZ) || !std::isfinite(kClip.m_fToZ))
            {
                strError = strWhere + "expected \"clip <named capital letter> <sequence> <seconds above 0> <from z> "
                                      "<to z>\"";
                return false;
            }
            kPlan.m_kClips[strLetter[0]].push_back(kClip);
            continue;
        }
        if (strWord == "tilt")
        {
            CLevelPlan::CClip kClip;
            kClip.m_bTilt = true;
            if (!(kWords >> strLetter >> kClip.m_strName >> kClip.m_fSeconds >> kClip.m_fFromZ >> kClip.m_fToZ) ||
                strLetter.size() != 1 || !kPlan.m_kNames.count(strLetter[0]) || !(kClip.m_fSeconds > 0.0f) ||
                !std::isfinite(kClip.m_fSeconds) || !(std::fabs(kClip.m_fFromZ) <= 90.0f) ||
                !(std::fabs(kClip.m_fToZ) <= 90.0f))
            {
                strError = strWhere + "expected \"tilt <named capital letter> <sequence> <seconds above 0> <from "
                                      "degrees> <to degrees>\" (at most 90 either way)";
                return false;
            }
            kPlan.m_kClips[strLetter[0]].push_back(kClip);
            continue;
        }
        if (strWord == "mark" || strWord == "look")
        {
            std::string strTexture;
            if (!(kWords >> strLetter >> strTexture) || strLetter.size() != 1 || !kPlan.m_kNames.count(strLetter[0]) ||
                strTexture.find_first_of("/\\") != std::string::npos)
            {
                strError = strWhere + "expected \"" + strWord + " <named capital letter> <texture file name>\"";
                return false;
            }
            (strWord == "mark" ? kPlan.m_kMarks : kPlan.m_kLooks)[strLetter[0]] = strTexture;
            continue;
        }
        if (strWord == "tag")
        {
            std::string strDocument;
            if (!(kWords >> strLetter) || strLetter.size() != 1 || !kPlan.m_kNames.count(strLetter[0]) ||
                !std::getline(kWords >> std::ws, strDocument) || strDocument.empty())
            {
                strError = strWhere + "expected \"tag <named capital letter> <document>\"";
                return false;
            }
            kPlan.m_kTags[strLetter[0]] = strDocument;
            continue;
        }
        if (strWord != "name" || !(kWords >> strLetter >> strName) || strLetter.size() != 1 || strLetter[0] < 'A' ||
            strLetter[0] > 'Z')
        {
            strError = strWhere + "expected \"name <capital letter> <node name>\" or \"map\"";
            return false;
        }
        kPlan.m_kNames[strLetter[0]] = strName;
    }
    if (vTopFirst.empty())
    {
        strError = "the plan has no map";
        return false;
    }
    // The map reads like a map: its first row is the one furthest along +y.
    kPlan.m_vRows.assign(vTopFirst.rbegin(), vTopFirst.rend());
    return true;
}

NiNodePtr MakeLevel(const std::string& strName, const CLevelPlan& kPlan)
{
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(strName);
    // The ground the paths and the picking read leaves the drawn scene at the
    // match load: the floor the camera sees is a copy of its own.
    NiNodePtr spGround = MakeCellShapes("Base_Ground", kPlan, "", IsFloor);
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
    spMaterial->m_kDiffuse = NiColor(0.6f, 0.6f, 0.55f);
    spGround->AttachProperty(spMaterial);
    spRoot->AttachChild(spGround);

    if (!kPlan.m_bPlacedRoom)
        spRoot->AttachChild(MakeCellShapes("Floor", kPlan, "Floor.tga", IsFloor));
    NiNodePtr spUnder = MakeCellShapes("UnderGround", kPlan, "Floor.tga", [](char c) { return c == 'u'; });
    if (spUnder->GetChildCount() > 0)
        spRoot->AttachChild(spUnder);
    NiNodePtr spWalls = MakeWallShapes(kPlan);
    if (spWalls->GetChildCount() > 0)
        spRoot->AttachChild(spWalls);

    // A placeholder node at the centre of each named cell: "<name>" when the
    // letter appears once, "<name>_<k>" (k from 1, rows from the lowest) else.
    std::map<char, unsigned int> kCounts;
    for (const std::string& strRow : kPlan.m_vRows)
        for (char c : strRow)
            kCounts[c] += 1;
    std::map<char, unsigned int> kSeen;
    for (size_t y = 0; y < kPlan.m_vRows.size(); ++y)
    {
        for (size_t x = 0; x < kPlan.m_vRows[y].size(); ++x)
        {
            const char c = kPlan.m_vRows[y][x];
            auto it = kPlan.m_kNames.find(c);
            if (it == kPlan.m_kNames.end())
                continue;
            NiNodePtr spMarker = new NiNode;
            const unsigned int uiIndex = ++kSeen[c];
            spMarker->SetName(kCounts[c] == 1 ? it->second : it->second + "_" + std::to_string(uiIndex));
            spMarker->SetTranslate((static_cast<float>(x) + 0.5f) * CELL, (static_cast<float>(y) + 0.5f) * CELL, 0.0f);
            const auto itTag = kPlan.m_kTags.find(c);
            if (itTag != kPlan.m_kTags.end())
            {
                std::string strTag = itTag->second;
                const std::string strNode = spMarker->GetNameString();
                for (size_t uiAt = strTag.find("$NODE"); uiAt != std::string::npos;
                     uiAt = strTag.find("$NODE", uiAt + strNode.size()))
                    strTag.replace(uiAt, 5, strNode);
                spMarker->AddExtraData("UserPropBuffer", new NiStringExtraData(strTag));
            }
            const auto itMark = kPlan.m_kMarks.find(c);
            if (itMark != kPlan.m_kMarks.end())
            {
                // Beside the node, not under it: the node's own geometry
                // would become the mechanism's footprint and its picking.
                CQuadShapes kMark(spMarker->GetNameString() + "Mark", itMark->second);
                for (const auto& [iDX, iDY] :
                     FootprintOffsets(itTag != kPlan.m_kTags.end() ? itTag->second : std::string()))
                {
                    const float fX = static_cast<float>(static_cast<long>(x) + iDX) * CELL;
                    const float fY = static_cast<float>(static_cast<long>(y) + iDY) * CELL;
                    kMark.Add({{{fX, fY, MARK_HEIGHT},
                                {fX + CELL, fY, MARK_HEIGHT},
                                {fX + CELL, fY + CELL, MARK_HEIGHT},
                                {fX, fY + CELL, MARK_HEIGHT}}},
                              NiPoint3::UNIT_Z);
                }
                spRoot->AttachChild(kMark.Finish());
            }
            const auto itClips = kPlan.m_kClips.find(c);
            if (itClips != kPlan.m_kClips.end())
            {
                const std::string strLeaf = spMarker->GetNameString() + "Leaf";
                const auto itLook = kPlan.m_kLooks.find(c);
                const std::string strTexture = itLook != kPlan.m_kLooks.end() ? itLook->second : "Wall.tga";
                const auto itTilt = std::find_if(itClips->second.begin(), itClips->second.end(),
                                                 [](const CLevelPlan::CClip& kClip) { return kClip.m_bTilt; });
                if (itTilt != itClips->second.end())
                {
                    // Until a clip plays (a switch set at load to the state it
                    // has plays none), the bar leans as its first clip ends.
                    spMarker->AttachChild(MakeLeverBase(spMarker->GetNameString() + "Base", strTexture));
                    spMarker->AttachChild(MakeLeverBar(strLeaf, LEVER_HANDLE_TEXTURE, itTilt->m_fToZ));
                }
                else
                    spMarker->AttachChild(MakeBox(strLeaf, LEAF_HALF_SIZE, strTexture));
                std::vector<NiControllerSequencePtr> vspClips;
                for (const CLevelPlan::CClip& kClip : itClips->second)
                    vspClips.push_back(kClip.m_bTilt ? MakeTiltSequence(kClip.m_strName, strLeaf, kClip.m_fSeconds,
                                                                        kClip.m_fFromZ, kClip.m_fToZ)
                                                     : MakeLiftSequence(kClip.m_strName, strLeaf, kClip.m_fSeconds,
                                                                        kClip.m_fFromZ, kClip.m_fToZ));
                AttachSequences(spMarker, vspClips);
            }
            spRoot->AttachChild(spMarker);
        }
    }
    return spRoot;
}
} // namespace ModelGen
