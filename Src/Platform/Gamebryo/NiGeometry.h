#pragma once

#include "Platform/Gamebryo/NiAVObject.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class NiNode;
class NiSkinInstance;
NiSmartPointer(NiGeometryData);
NiSmartPointer(NiSkinInstance);

// Vertex arrays of a mesh, shared between a model and its clones.
class NiGeometryData : public NiObject
{
    NiDeclareRTTI;

public:
    enum EConsistency : uint16_t
    {
        MUTABLE = 0x0000,
        STATIC = 0x4000,
        VOLATILE = 0x8000,
    };
    enum EKeep : uint8_t
    {
        KEEP_NONE = 0,
    };
    // Change marks for the renderer.
    static constexpr uint32_t VERTEX_MASK = 0x1;
    static constexpr uint32_t NORMAL_MASK = 0x2;
    static constexpr uint32_t COLOR_MASK = 0x4;
    static constexpr uint32_t TEXTURE_MASK = 0x8;

    bool IsSharedOnClone() const override { return true; }

    unsigned int GetVertexCount() const { return static_cast<unsigned int>(m_vkVertices.size()); }
    // The vertices in use (lines grow their arrays ahead of use).
    unsigned int GetActiveVertexCount() const { return m_usActiveVertices; }
    void SetActiveVertexCount(unsigned int ui) { m_usActiveVertices = static_cast<uint16_t>(ui); }
    std::vector<NiPoint3>& GetVertices() { return m_vkVertices; }
    const std::vector<NiPoint3>& GetVertices() const { return m_vkVertices; }
    std::vector<NiPoint3>& GetNormals() { return m_vkNormals; }
    const std::vector<NiPoint3>& GetNormals() const { return m_vkNormals; }
    std::vector<NiColorA>& GetColors() { return m_vkColors; }
    const std::vector<NiColorA>& GetColors() const { return m_vkColors; }
    unsigned int GetTextureSets() const { return static_cast<unsigned int>(m_vvkUVSets.size()); }
    std::vector<std::vector<NiPoint2>>& GetTextureSetsArray() { return m_vvkUVSets; }
    const std::vector<std::vector<NiPoint2>>& GetTextureSetsArray() const { return m_vvkUVSets; }
    // Replaces every array at once; normals, colours and UV sets are empty
    // or as long as the vertices.
    bool SetData(std::vector<NiPoint3> vkVertices, std::vector<NiPoint3> vkNormals, std::vector<NiColorA> vkColors,
                 std::vector<std::vector<NiPoint2>> vvkUVSets);

    const NiBound& GetBound() const { return m_kBound; }
    void SetBound(const NiBound& k) { m_kBound = k; }
    void ComputeBound() { m_kBound.ComputeFromData(GetVertexCount(), m_vkVertices.data()); }
    uint16_t GetConsistency() const { return m_usConsistency; }
    void SetConsistency(uint16_t us) { m_usConsistency = us; }
    void MarkAsChanged(uint32_t uiFlags) { m_uiRevision |= uiFlags; }
    uint32_t GetRevisionFlags() const { return m_uiRevision; }
    void ClearRevisionFlags() { m_uiRevision = 0; }

    // Tangents and binormals, when the data carries them.
    bool HasTangents() const { return !m_vkTangents.empty() && !m_vkBitangents.empty(); }
    void SetTangents(std::vector<NiPoint3> vkTangents, std::vector<NiPoint3> vkBitangents)
    {
        m_vkTangents = std::move(vkTangents);
        m_vkBitangents = std::move(vkBitangents);
    }
    // The vertex declaration a shader made for this data; shared by clones.
    NiObject* GetShaderDeclaration() const { return m_spShaderDeclaration; }
    void SetShaderDeclaration(NiObject* pkDeclaration) { m_spShaderDeclaration = pkDeclaration; }

    void Stream(NiArchive& kArchive) override;

protected:
    NiObjectPtr m_spShaderDeclaration;
    int32_t m_iGroupID = 0;
    uint8_t m_ucKeepFlags = 0;
    uint8_t m_ucCompressFlags = 0;
    uint16_t m_usActiveVertices = 0;
    std::vector<NiPoint3> m_vkVertices;
    std::vector<NiPoint3> m_vkNormals;
    std::vector<NiPoint3> m_vkTangents;
    std::vector<NiPoint3> m_vkBitangents;
    std::vector<NiColorA> m_vkColors;
    std::vector<std::vector<NiPoint2>> m_vvkUVSets;
    NiBound m_kBound;
    uint16_t m_usConsistency = MUTABLE;
    uint32_t m_uiRevision = 0;
};

class NiTriBasedGeomData : public NiGeometryData
{
    NiDeclareRTTI;

public:
    virtual unsigned int GetTriangleCount() const { return m_usTriangles; }
    void Stream(NiArchive& kArchive) override;

protected:
    uint16_t m_usTriangles = 0;
};

NiSmartPointer(NiTriShapeData);
class NiTriShapeData : public NiTriBasedGeomData
{
    NiDeclareRTTI;

public:
    using Triangle = std::array<uint16_t, 3>;
    const std::vector<Triangle>& GetTriangles() const { return m_vTriangles; }
    // False when a triangle names a vertex that does not exist.
    bool SetTriangles(std::vector<Triangle> vTriangles);
    void Stream(NiArchive& kArchive) override;

private:
    std::vector<Triangle> m_vTriangles;
    std::vector<std::vector<uint16_t>> m_vvusMatchGroups;
};

NiSmartPointer(NiLinesData);
// Line vertices; a set flag at vertex i draws a line from i to i + 1.
class NiLinesData : public NiGeometryData
{
    NiDeclareRTTI;

public:
    std::vector<uint8_t>& GetFlags() { return m_vucFlags; }
    const std::vector<uint8_t>& GetFlags() const { return m_vucFlags; }
    void Stream(NiArchive& kArchive) override;

private:
    std::vector<uint8_t> m_vucFlags;
};

NiSmartPointer(NiGeometry);
// Visible geometry: its data, an optional skin and the name of its shader.
class NiGeometry : public NiAVObject
{
    NiDeclareRTTI;

public:
    NiGeometryData* GetModelData() const { return m_spModelData; }
    void SetModelData(NiGeometryData* pkData) { m_spModelData = pkData; }
    NiSkinInstance* GetSkinInstance() const;
    void SetSkinInstance(NiSkinInstance* pkSkin);
    const std::string& GetShaderName() const { return m_strShaderName; }
    void SetShaderName(const std::string& str) { m_strShaderName = str; }
    unsigned int GetVertexCount() const { return m_spModelData ? m_spModelData->GetVertexCount() : 0; }

    void UpdateWorldBound() override;
    void OnVisible(NiCullingProcess& kCuller) override;
    void Stream(NiArchive& kArchive) override;

protected:
    NiGeometryDataPtr m_spModelData;
    NiSkinInstancePtr m_spSkinInstance;
    std::string m_strShaderName;
    int32_t m_iShaderExtra = -1;
};

class NiTriBasedGeom : public NiGeometry
{
    NiDeclareRTTI;

public:
    unsigned int GetTriangleCount() const;
};

NiSmartPointer(NiTriShape);
class NiTriShape : public NiTriBasedGeom
{
    NiDeclareRTTI;

public:
    NiTriShape() = default;
    explicit NiTriShape(NiTriShapeData* pkData) { SetModelData(pkData); }
    NiTriShapeData* GetTriShapeData() const;
};

NiSmartPointer(NiLines);
class NiLines : public NiTriBasedGeom
{
    NiDeclareRTTI;

public:
    NiLines() = default;
    explicit NiLines(NiLinesData* pkData) { SetModelData(pkData); }
    NiLinesData* GetLinesData() const;
};

// Geometry in screen space, drawn over the scene without a camera transform.
NiSmartPointer(NiScreenElements);
class NiScreenElements : public NiTriShape
{
    NiDeclareRTTI;

public:
    NiScreenElements() = default;
    explicit NiScreenElements(NiTriShapeData* pkData) : NiTriShape(pkData) {}
};

NiSmartPointer(NiSkinData);
// Bind pose and weights of a skin, shared between clones.
class NiSkinData : public NiObject
{
    NiDeclareRTTI;

public:
    struct CBoneVertData
    {
        uint16_t m_usVert = 0;
        float m_fWeight = 0.0f;
    };
    struct CBoneData
    {
        NiTransform m_kSkinToBone;
        NiBound m_kBound;
        std::vector<CBoneVertData> m_vVertData;
    };

    bool IsSharedOnClone() const override { return true; }
    const NiTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void SetRootParentToSkin(const NiTransform& k) { m_kRootParentToSkin = k; }
    std::vector<CBoneData>& GetBoneData() { return m_vBones; }
    const std::vector<CBoneData>& GetBoneData() const { return m_vBones; }
    unsigned int GetBoneCount() const { return static_cast<unsigned int>(m_vBones.size()); }
    void Stream(NiArchive& kArchive) override;

private:
    NiTransform m_kRootParentToSkin;
    std::vector<CBoneData> m_vBones;
};

NiSmartPointer(NiSkinPartition);
// The skin cut into partitions of a few bones each, with a fixed number of
// bones per vertex, for hardware skinning.
class NiSkinPartition : public NiObject
{
    NiDeclareRTTI;

public:
    struct CPartition
    {
        uint16_t m_usVertices = 0;
        uint16_t m_usBonesPerVertex = 0;
        std::vector<uint16_t> m_vusBones;
        std::vector<uint16_t> m_vusVertexMap;
        std::vector<float> m_vfWeights;
        std::vector<NiTriShapeData::Triangle> m_vTriangles;
        std::vector<uint16_t> m_vusStripLengths;
        std::vector<uint16_t> m_vusStrips;
        std::vector<uint8_t> m_vucBonePalette;
    };
    bool IsSharedOnClone() const override { return true; }
    std::vector<CPartition>& GetPartitions() { return m_vPartitions; }
    const std::vector<CPartition>& GetPartitions() const { return m_vPartitions; }
    void Stream(NiArchive& kArchive) override;

private:
    std::vector<CPartition> m_vPartitions;
};

// Binds a skinned geometry to its skeleton: the root parent and one node per
// bone of the skin data. The nodes are not counted: the skeleton holds them.
class NiSkinInstance : public NiObject
{
    NiDeclareRTTI;

public:
    NiSkinData* GetSkinData() const { return m_spSkinData; }
    void SetSkinData(NiSkinData* pk) { m_spSkinData = pk; }
    NiSkinPartition* GetSkinPartition() const { return m_spSkinPartition; }
    void SetSkinPartition(NiSkinPartition* pk) { m_spSkinPartition = pk; }
    NiNode* GetRootParent() const { return m_pkRootParent; }
    void SetRootParent(NiNode* pk) { m_pkRootParent = pk; }
    const std::vector<NiNode*>& GetBones() const { return m_vpkBones; }
    void SetBones(std::vector<NiNode*> vpkBones) { m_vpkBones = std::move(vpkBones); }
    unsigned int GetBoneCount() const { return static_cast<unsigned int>(m_vpkBones.size()); }
    void SetBone(unsigned int uiIndex, NiNode* pkBone);
    // Skinning on the CPU: the data's vertices (and normals, when asked)
    // moved by the bones' world transforms and weights, in world space. A
    // vertex no bone weighs stays where it is. False when a bone is missing
    // or the skin does not fit the data.
    bool Deform(const NiGeometryData& kData, std::vector<NiPoint3>& kPositions,
                std::vector<NiPoint3>* pkNormals = nullptr) const;
    void Stream(NiArchive& kArchive) override;

private:
    NiSkinDataPtr m_spSkinData;
    NiSkinPartitionPtr m_spSkinPartition;
    NiNode* m_pkRootParent = nullptr;
    std::vector<NiNode*> m_vpkBones;
};
