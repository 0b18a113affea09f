#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Platform/Gamebryo/NiObject.h"
#include "Platform/Gamebryo/NiProperty.h"

#include <array>
#include <cstdint>
#include <vector>

class NiNode;
class NiCullingProcess;

// What a scene object collides with. No collision block type is read, so a
// file's collision reference must be empty; the reference is kept as read.
class NiCollisionObject : public NiObject
{
    NiDeclareRTTI;
};
NiSmartPointer(NiCollisionObject);
NiSmartPointer(NiAVObject);
NiSmartPointer(NiDynamicEffect);

// The properties in force on an object: of each type, the one nearest to the
// object on its way up to the root.
class NiPropertyState
{
public:
    NiProperty* GetProperty(int iType) const
    {
        return iType >= 0 && iType < NiProperty::MAX_TYPES ? m_aspProperties[static_cast<size_t>(iType)].Get()
                                                           : nullptr;
    }
    // The object's own properties replace those of the same types.
    void Apply(const std::vector<NiPropertyPtr>& vspProperties);

private:
    std::array<NiPropertyPtr, NiProperty::MAX_TYPES> m_aspProperties;
};

// An object placed in the scene graph: local and world transforms, a world
// bound, flags and properties. Its parent does not hold a count on it from
// this side, the parent's child slot does.
class NiAVObject : public NiObjectNET
{
    NiDeclareRTTI;

public:
    // Flag bits used by the game.
    static constexpr uint16_t APP_CULLED_MASK = 0x0001;
    static constexpr uint16_t SELECTIVE_UPDATE_MASK = 0x0002;
    static constexpr uint16_t SELECTIVE_XFORMS_MASK = 0x0004;
    static constexpr uint16_t SELECTIVE_PROP_CONTROLLER_MASK = 0x0008;
    static constexpr uint16_t SELECTIVE_RIGID_MASK = 0x0010;
    static constexpr uint16_t DISPLAY_OBJECT_MASK = 0x0020;

    NiAVObject();
    ~NiAVObject() override;

    NiNode* GetParent() const { return m_pkParent; }

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t us) { m_usFlags = us; }
    bool GetAppCulled() const { return (m_usFlags & APP_CULLED_MASK) != 0; }
    void SetAppCulled(bool b) { SetBit(APP_CULLED_MASK, b); }
    bool GetSelectiveUpdate() const { return (m_usFlags & SELECTIVE_UPDATE_MASK) != 0; }
    void SetSelectiveUpdate(bool b) { SetBit(SELECTIVE_UPDATE_MASK, b); }
    bool GetSelectiveUpdateTransforms() const { return (m_usFlags & SELECTIVE_XFORMS_MASK) != 0; }
    void SetSelectiveUpdateTransforms(bool b) { SetBit(SELECTIVE_XFORMS_MASK, b); }
    bool GetSelectiveUpdatePropertyControllers() const { return (m_usFlags & SELECTIVE_PROP_CONTROLLER_MASK) != 0; }
    void SetSelectiveUpdatePropertyControllers(bool b) { SetBit(SELECTIVE_PROP_CONTROLLER_MASK, b); }
    bool GetSelectiveUpdateRigid() const { return (m_usFlags & SELECTIVE_RIGID_MASK) != 0; }
    void SetSelectiveUpdateRigid(bool b) { SetBit(SELECTIVE_RIGID_MASK, b); }

    const NiPoint3& GetTranslate() const { return m_kLocal.m_Translate; }
    void SetTranslate(const NiPoint3& k) { m_kLocal.m_Translate = k; }
    void SetTranslate(float x, float y, float z) { m_kLocal.m_Translate = {x, y, z}; }
    const NiMatrix3& GetRotate() const { return m_kLocal.m_Rotate; }
    void SetRotate(const NiMatrix3& k) { m_kLocal.m_Rotate = k; }
    void SetRotate(const NiQuaternion& k) { k.ToRotation(m_kLocal.m_Rotate); }
    float GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(float f) { m_kLocal.m_fScale = f; }
    const NiTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const NiTransform& k) { m_kLocal = k; }

    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    const NiPoint3& GetWorldTranslate() const { return m_kWorld.m_Translate; }
    const NiMatrix3& GetWorldRotate() const { return m_kWorld.m_Rotate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }
    // The camera-style frame of the world rotation: columns are the view
    // direction, up and right.
    NiPoint3 GetWorldDirection() const { return m_kWorld.m_Rotate.GetCol(0); }
    NiPoint3 GetWorldUpVector() const { return m_kWorld.m_Rotate.GetCol(1); }
    NiPoint3 GetWorldRightVector() const { return m_kWorld.m_Rotate.GetCol(2); }

    // One property per type: attaching replaces the property of that type.
    void AttachProperty(NiProperty* pkProperty);
    NiPropertyPtr RemoveProperty(int iType);
    void DetachAllProperties() { m_vspProperties.clear(); }
    NiProperty* GetProperty(int iType) const;
    const std::vector<NiPropertyPtr>& GetProperties() const { return m_vspProperties; }

    // Runs controllers at that time, then places this object and its subtree
    // in the world and merges their bounds upwards.
    void Update(float fTime, bool bUpdateControllers = true);
    // Recompute what is in force on this object and its subtree after
    // properties or effects were attached, detached or switched; drawing
    // reads the result, which stays as it is until the next call.
    void UpdateProperties();
    void UpdateEffects();
    const NiPropertyState& GetPropertyState() const { return m_kPropertyState; }
    // The effects (lights) switched on at the last UpdateEffects among those
    // attached to this object's ancestors and, for a node, to itself.
    const std::vector<NiDynamicEffectPtr>& GetEffectState() const { return m_vspEffectState; }
    // Recomputes the world transform from the parent (or the local one).
    void UpdateWorldData();

    virtual void UpdateDownwardPass(float fTime, bool bUpdateControllers);
    virtual void UpdateWorldBound() {}
    // Adds what the camera sees of this object to the culler's visible set.
    virtual void OnVisible(NiCullingProcess&) {}

    virtual NiAVObject* GetObjectByName(const std::string& strName);

    void Stream(NiArchive& kArchive) override;

protected:
    friend class NiNode;
    void SetParent(NiNode* pkParent) { m_pkParent = pkParent; }
    void SetBit(uint16_t usMask, bool b)
    {
        m_usFlags = static_cast<uint16_t>(b ? (m_usFlags | usMask) : (m_usFlags & ~usMask));
    }
    void RunControllers(float fTime);
    virtual void UpdatePropertiesDownward(const NiPropertyState& kParentState);
    virtual void UpdateEffectsDownward(const std::vector<NiDynamicEffectPtr>& vspParentEffects);

    NiNode* m_pkParent = nullptr;
    uint16_t m_usFlags = 0x000C;
    NiTransform m_kLocal;
    NiTransform m_kWorld;
    NiBound m_kWorldBound;
    std::vector<NiPropertyPtr> m_vspProperties;
    NiPropertyState m_kPropertyState;
    std::vector<NiDynamicEffectPtr> m_vspEffectState;
    NiCollisionObjectPtr m_spCollisionObject;
};
