#pragma once

#include "Platform/D3DX/EffectDevice.h"
#include "Platform/Gamebryo/NiDX9Device.h"
#include "Platform/Gamebryo/NiMath.h"
#include "Platform/Gamebryo/NiObject.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class NiCamera;
class NiDX9Device;
class NiDX9Renderer;
class NiGeometry;
class NiGeometryData;

NiSmartPointer(NiRenderer);
NiSmartPointer(NiDX9Renderer);
NiSmartPointer(NiDX9TextureRenderTarget);

// The engine's renderer: the one object everything draws through.
class NiRenderer : public NiObject
{
    NiDeclareRTTI;
};

// An off-screen colour target (with its depth buffer) the renderer draws
// into and that can be sampled as a texture afterwards. It lives in the
// device's default pool: a reset re-creates it and its pixels are lost.
class NiDX9TextureRenderTarget : public NiObject
{
    NiDeclareRTTI;

public:
    unsigned int GetWidth() const { return m_uiWidth; }
    unsigned int GetHeight() const { return m_uiHeight; }
    // The device texture it draws into; 0 while the device is lost.
    uint32_t GetTextureHandle() const;

private:
    friend class NiDX9Renderer;
    NiDX9TextureRenderTarget() = default;
    ~NiDX9TextureRenderTarget() override;

    NiDX9Renderer* m_pkRenderer = nullptr;
    uint32_t m_uiTarget = 0;
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
};

NiSmartPointer(NiDX9Direct3DTexture);

// An engine texture over a device texture that did not come from a file
// (a render target's). Materials hold it; whoever made the device texture
// re-points it when the device object is made again, so it stays valid.
class NiDX9Direct3DTexture : public NiTexture
{
    NiDeclareRTTI;

public:
    ~NiDX9Direct3DTexture() override;
    // 0 while it has no device texture (purged, or the device is lost).
    uint32_t GetHandle() const { return m_uiHandle; }
    void SetHandle(uint32_t uiHandle) { m_uiHandle = uiHandle; }

private:
    friend class NiDX9Renderer;
    uint32_t m_uiHandle = 0;
    // The renderer that made its device texture, when one did.
    NiDX9Renderer* m_pkRenderer = nullptr;
};

// The DX9-style renderer on the stand-in's drawing back end (OpenGL 3.3
// core, or a device that draws nothing). Format and flag numbers are the
// engine's.
class NiDX9Renderer : public NiRenderer
{
    NiDeclareRTTI;

public:
    enum : unsigned int
    {
        USE_FULLSCREEN = 0x04,
        USE_MULTITHREADED = 0x20,
    };
    enum : unsigned int
    {
        FBFMT_UNKNOWN = 0,
        FBFMT_A8R8G8B8 = 2,
        FBFMT_X8R8G8B8 = 3,
    };
    enum : unsigned int
    {
        DSFMT_UNKNOWN = 0,
        DSFMT_D24X8 = 77,
    };
    enum : unsigned int
    {
        FBMODE_DEFAULT = 0,
        FBMODE_MULTISAMPLES_NONMASKABLE = 0x80000000u,
    };
    enum : unsigned int
    {
        CLEAR_BACKBUFFER = 1,
        CLEAR_STENCIL = 2,
        CLEAR_ZBUFFER = 4,
        CLEAR_ALL = CLEAR_BACKBUFFER | CLEAR_STENCIL | CLEAR_ZBUFFER,
    };

    struct CCreationParameters
    {
        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
        unsigned int m_uiUseFlags = 0;
        void* m_pDeviceWindow = nullptr;
        void* m_pFocusWindow = nullptr;
        unsigned int m_uiAdapter = 0;
        unsigned int m_uiDeviceDesc = 0;
        unsigned int m_uiFrameBufferFormat = FBFMT_UNKNOWN;
        unsigned int m_uiDepthStencilFormat = DSFMT_UNKNOWN;
        unsigned int m_uiPresentationInterval = 0;
        unsigned int m_uiSwapEffect = 0;
        unsigned int m_uiFrameBufferMode = FBMODE_DEFAULT;
        unsigned int m_uiBackBufferCount = 1;
        unsigned int m_uiRefreshRate = 0;
    };

    // Called when the device is lost and cannot be reset; true if the
    // callee recovered.
    using LostDeviceNotifyFunc = bool (*)(void* pvData);
    // Called before (true) and after (false) each reset.
    using ResetNotifyFunc = bool (*)(bool bBeforeReset, void* pvData);

    // Null on failure, with the reason in GetLastErrorString.
    static NiDX9Renderer* Create(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags,
                                 void* pDeviceWindow, void* pFocusWindow, unsigned int uiAdapter = 0,
                                 unsigned int uiDeviceDesc = 0, unsigned int uiFrameBufferFormat = FBFMT_UNKNOWN,
                                 unsigned int uiDepthStencilFormat = DSFMT_UNKNOWN,
                                 unsigned int uiPresentationInterval = 0, unsigned int uiSwapEffect = 0,
                                 unsigned int uiFrameBufferMode = FBMODE_DEFAULT, unsigned int uiBackBufferCount = 1,
                                 unsigned int uiRefreshRate = 0);
    // The parameters as Create takes them, for renderers made by a subclass.
    static CCreationParameters MakeCreationParameters(
        unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, void* pDeviceWindow, void* pFocusWindow,
        unsigned int uiAdapter, unsigned int uiDeviceDesc, unsigned int uiFrameBufferFormat,
        unsigned int uiDepthStencilFormat, unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
        unsigned int uiFrameBufferMode, unsigned int uiBackBufferCount, unsigned int uiRefreshRate);
    static const char* GetLastErrorString();
    // The renderer whose device opened last and still lives; null for none.
    static NiDX9Renderer* GetRenderer();
    static void SetLastErrorString(const std::string& strError);

    NiDX9Renderer();
    ~NiDX9Renderer() override;

    // Opens the device; false (with the last-error text) on failure.
    bool Initialize(const CCreationParameters& kParams);
    // Re-creates the device with new parameters (adapter and device
    // description kept); every texture survives, render targets are made
    // again. False (with the last-error text) when the new device fails.
    bool Recreate(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, void* pWindow,
                  unsigned int uiFrameBufferFormat, unsigned int uiDepthStencilFormat,
                  unsigned int uiPresentationInterval, unsigned int uiSwapEffect, unsigned int uiFrameBufferMode,
                  unsigned int uiBackBufferCount, unsigned int uiRefreshRate);
    const CCreationParameters& GetCreationParameters() const { return m_kParams; }
    bool IsNullDevice() const;
    const char* GetDeviceDescription() const;

    // Device loss, simulated: the next BeginFrame resets the device (reset
    // notifications before and after, the reset counter grows) or, when
    // the reset is made to fail, calls the lost-device notifications.
    void SimulateDeviceLoss(bool bResetFails = false);
    // While set, new render targets fail as on a device out of video memory.
    void SimulateOutOfVideoMemory(bool bOut) { m_bOutOfVideoMemory = bOut; }
    bool IsDeviceLost() const { return m_bDeviceLost; }
    unsigned int GetResetCounter() const { return m_uiResetCounter; }
    void AddLostDeviceNotificationFunc(LostDeviceNotifyFunc pfnFunc, void* pvData);
    void RemoveLostDeviceNotificationFunc(LostDeviceNotifyFunc pfnFunc, void* pvData);
    void AddResetNotificationFunc(ResetNotifyFunc pfnFunc, void* pvData);
    void RemoveResetNotificationFunc(ResetNotifyFunc pfnFunc, void* pvData);

    void SetBackgroundColor(const NiColor& kColor) { m_kBackground = NiColorA(kColor.r, kColor.g, kColor.b, 1.0f); }
    void SetBackgroundColor(const NiColorA& kColor) { m_kBackground = kColor; }
    const NiColorA& GetBackgroundColor() const { return m_kBackground; }

    // False while the device is lost (after trying to reset it).
    bool BeginFrame();
    bool EndFrame();
    bool DisplayFrame();
    // Waits until the next frame is due at the refresh rate; a frame that
    // draws nothing (a clip playing) still waits, so the loop never spins.
    void KeepToFrameRate();
    bool IsInFrame() const { return m_bInFrame; }
    unsigned int GetFrameCount() const { return m_uiFrameCount; }
    void ClearBuffer(unsigned int uiMode = CLEAR_ALL);

    NiDX9TextureRenderTarget* CreateRenderTarget(unsigned int uiWidth, unsigned int uiHeight);
    // Null selects the frame buffer.
    bool SetRenderTarget(NiDX9TextureRenderTarget* pkTarget);
    NiDX9TextureRenderTarget* GetRenderTarget() const { return m_spCurrentTarget; }

    // Makes the device texture of a source texture from its pixels (read
    // through the installed pixel loader); true when it has one. A texture
    // that cannot be made is told to the texture-failure hook once, and the
    // texture it answers is drawn in its place (false all the same).
    virtual bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture);

    enum TextureFailure : unsigned int
    {
        TEXTURE_FAILURE_FILE = 0,  // no pixels could be read
        TEXTURE_FAILURE_DEVICE = 1 // the device refused the texture
    };
    // Answers the texture drawn in place of one that failed; null for none.
    using TextureFailureFunc = NiTexture* (*)(NiTexture* pkTexture, unsigned int uiFailure);
    // Null puts the engine's own handler back.
    static void SetTextureFailureFunc(TextureFailureFunc pfnFunc);
    static TextureFailureFunc GetTextureFailureFunc();
    // The engine's own handler: a small grey and magenta checker.
    static NiTexture* DefaultTextureFailureFunc(NiTexture* pkTexture, unsigned int uiFailure);
    // The device texture of a source texture, 0 when it has none.
    uint32_t GetTextureHandle(const NiSourceTexture* pkTexture) const;
    // The device texture of a file texture (made now when it has none yet)
    // or of a render target's texture object; 0 for none.
    uint32_t GetDeviceTexture(NiTexture* pkTexture);
    void PurgeTexture(NiSourceTexture* pkTexture);
    unsigned int GetTextureCount() const { return static_cast<unsigned int>(m_kTextures.size()); }

    // Copies a rectangle of one target into a rectangle of another, scaled
    // with the filter (D3DTEXF_NONE 0 and D3DTEXF_POINT 1 take the nearest
    // pixel, D3DTEXF_LINEAR 2 blends); null targets
    // name the frame buffer, null rectangles a whole target. False for a
    // rectangle that is empty or reaches outside its target.
    enum : unsigned int
    {
        TEXF_NONE = 0,
        TEXF_POINT = 1,
        TEXF_LINEAR = 2,
    };
    bool StretchRect(NiDX9TextureRenderTarget* pkSource, const NiDX9Device::CRect* pkSourceRect,
                     NiDX9TextureRenderTarget* pkDest, const NiDX9Device::CRect* pkDestRect,
                     unsigned int uiFilter = TEXF_LINEAR);

    // Direct3D formats a target can have: a colour format for its colour,
    // or a depth format for its depth-stencil.
    enum : unsigned int
    {
        D3DFMT_UNKNOWN = 0,
        D3DFMT_A8R8G8B8 = 21,
        D3DFMT_X8R8G8B8 = 22,
        D3DFMT_D24S8 = 75,
        D3DFMT_D24X8 = 77,
        D3DFMT_D16 = 80,
    };
    bool CheckRenderTargetFormat(unsigned int uiD3DFormat) const;
    bool CheckDepthStencilFormat(unsigned int uiD3DFormat) const;

    // Makes a volume texture of RGBA8 texels (slices from the first, rows
    // from the top) the device texture of the engine texture. It survives
    // resets; a re-created device loses it (the handle becomes 0) and its
    // maker restores it. False without a device or for a refused size.
    bool CreateVolumeTextureRendererData(NiDX9Direct3DTexture* pkTexture, unsigned int uiWidth, unsigned int uiHeight,
                                         unsigned int uiDepth, const uint8_t* pucRGBA);
    void PurgeTexture(NiDX9Direct3DTexture* pkTexture);

    // RGBA8 pixels of the current target, rows from the top; false on the
    // null device or outside the target.
    bool ReadPixels(unsigned int uiX, unsigned int uiY, unsigned int uiWidth, unsigned int uiHeight,
                    std::vector<uint8_t>& vucRGBA) const;
    bool ReadTexture(uint32_t uiTexture, std::vector<uint8_t>& vucRGBA) const;
    // True when the device keeps the texture in a compressed format.
    bool IsCompressedTexture(uint32_t uiTexture) const;
    // Waits for the device to finish what it was given.
    void Finish();
    // Whether the device times its graphics-library calls, kept for a
    // re-created device: off unless asked, as timing a call costs more than
    // many of the calls themselves.
    void SetDeviceCallTiming(bool bOn);
    // Seconds spent inside the device's graphics-library calls since it was
    // (re)created, while they are timed; 0 on the null device.
    double GetDeviceCallSeconds() const;
    // The calling threads' processor seconds in those calls.
    double GetDeviceCallCpuSeconds() const;
    // The frames a second presenting keeps to; 0 for as fast as they come.
    unsigned int GetPresentRate() const;
    // Seconds the shown frames waited to keep to the refresh rate.
    double GetFrameWaitSeconds() const { return m_dFrameWaitSeconds; }

    // The hardware pointer: RGBA8 pixels rows from the top and the hot spot
    // in them; false without a device or when the device refuses them.
    bool SetCursorProperties(unsigned int uiHotX, unsigned int uiHotY, const NiSourceTexture::CPixels& kPixels);
    // False without a device.
    bool ShowCursor(bool bShow);
    // How many pointer images reached the device, for tests and statistics.
    unsigned int GetCursorChangeCount() const { return m_uiCursorChanges; }

    // 256 entries, used for red, green and blue alike.
    bool SetGammaRamp(const uint16_t* pusRamp);

    // Programs made here stay valid handles across re-creation: those of an
    // earlier device are refused (and never reach the new device's objects).
    D3DXEffect::CProgramDevice& GetProgramDevice() { return m_kPrograms; }
    unsigned int GetDeviceGeneration() const { return m_uiGeneration; }

    std::recursive_mutex& GetLock() { return m_kLock; }
    NiDX9Device* GetDevice() const { return m_pkDevice.get(); }

    // The render context of the current draws (0xFFFFFFFF for none) and the
    // global material flags every effect variant is compiled with.
    static constexpr uint32_t NO_RENDER_CONTEXT = 0xFFFFFFFFu;
    uint32_t GetRenderContextId() const { return m_uiRenderContextId; }
    void SetRenderContextId(uint32_t uiId) { m_uiRenderContextId = uiId; }
    uint32_t GetGlobalMaterialFlags() const { return m_uiGlobalMaterialFlags; }
    void SetGlobalMaterialFlags(uint32_t uiFlags) { m_uiGlobalMaterialFlags = uiFlags; }

    // The camera of the next immediate draws (null: identity view and
    // projection). Matrices are rows first, applied to column vectors.
    void SetCameraData(const NiCamera* pkCamera);
    const float* GetViewMatrix() const { return m_afView; }
    const float* GetProjectionMatrix() const { return m_afProjection; }
    // Draws a triangle mesh inside a frame with the factory's shader of its
    // shader name, or with "FlatRed" when that shader is missing or cannot
    // draw it; a line set is drawn in its vertex colours, unlit, with the
    // depth test and writing of its z-buffer property. False when nothing
    // was drawn.
    bool RenderImmediate(NiGeometry* pkGeometry);
    // While off, geometry is prepared as usual but never drawn.
    void SetDrawPrimitives(bool bDraw) { m_bDrawPrimitives = bDraw; }
    bool GetDrawPrimitives() const { return m_bDrawPrimitives; }
    // Vertex buffers are made per mesh data and vertex layout, and made
    // again when the data is marked as changed or the device re-created.
    void PurgeGeometryData(const NiGeometryData* pkData);
    void PurgeAllGeometryData();
    unsigned int GetGeometryBufferCount() const;
    // Triangle lists handed to the device since creation.
    unsigned int GetDrawCount() const { return m_uiDrawCount; }

private:
    // Waits until a frame may be shown at the refresh rate: a presented frame
    // only where its swap does not wait for the display itself.
    void WaitForRefresh(bool bPresenting);
    struct CLayoutBuffer
    {
        uint32_t m_uiBuffer = 0;
        unsigned int m_uiVertexCount = 0;
    };
    struct CGeometryBuffer
    {
        // Keeps the data alive so its address names it while cached.
        NiObjectPtr m_spData;
        std::map<std::string, CLayoutBuffer> m_kLayouts;
        unsigned int m_uiGeneration = 0;
    };
    bool RenderLines(NiGeometry* pkGeometry);
    uint32_t GetGeometryBuffer(NiGeometry* pkGeometry, const std::string& strLayout,
                               const std::vector<std::pair<std::string, unsigned int>>& kInputs,
                               unsigned int& uiVertexCount);

    friend class NiDX9TextureRenderTarget;
    struct CTexture
    {
        NiSourceTexturePtr m_spTexture;
        // What is drawn in place of a texture that failed.
        NiSourceTexturePtr m_spReplacement;
        uint32_t m_uiHandle = 0;
    };

    class CProgramProxy final : public D3DXEffect::CProgramDevice
    {
    public:
        explicit CProgramProxy(NiDX9Renderer& kRenderer) : m_kRenderer(kRenderer) {}
        uint32_t CreateProgram(const std::string& strVertex, const std::string& strPixel,
                               const std::vector<std::string>& kAttributes, std::string& strLog) override;
        void DestroyProgram(uint32_t uiProgram) override;
        bool UseProgram(uint32_t uiProgram) override;
        int GetUniform(uint32_t uiProgram, const std::string& strName) override;
        void SetUniform(int iLocation, unsigned int uiCount, const float* pfValues) override;
        void SetSampler(int iLocation, unsigned int uiUnit, uint32_t uiTexture) override;

    private:
        // The device's name of a handle of the current device, or 0.
        uint32_t Current(uint32_t uiProgram) const;
        NiDX9Renderer& m_kRenderer;
    };

    bool OpenDevice(const CCreationParameters& kParams);
    bool ResetDevice();
    void NotifyReset(bool bBeforeReset);
    void ReleaseTarget(NiDX9TextureRenderTarget* pkTarget);
    bool UploadTexture(CTexture& kTexture);
    // The device name and size of a target (null: the frame buffer).
    bool ResolveTarget(const NiDX9TextureRenderTarget* pkTarget, uint32_t& uiTarget, unsigned int& uiWidth,
                       unsigned int& uiHeight) const;

    std::unique_ptr<NiDX9Device> m_pkDevice;
    CCreationParameters m_kParams;
    NiColorA m_kBackground = NiColorA(0.5f, 0.5f, 0.5f, 1.0f);
    bool m_bDeviceLost = false;
    bool m_bResetFails = false;
    bool m_bOutOfVideoMemory = false;
    bool m_bInFrame = false;
    unsigned int m_uiResetCounter = 0;
    unsigned int m_uiFrameCount = 0;
    double m_dFrameWaitSeconds = 0.0;
    bool m_bDeviceCallTiming = false;
    std::vector<std::pair<LostDeviceNotifyFunc, void*>> m_kLostFuncs;
    std::vector<std::pair<ResetNotifyFunc, void*>> m_kResetFuncs;
    std::map<const NiSourceTexture*, CTexture> m_kTextures;
    std::vector<NiDX9TextureRenderTarget*> m_kTargets;
    std::vector<NiDX9Direct3DTexture*> m_kVolumes;
    NiDX9TextureRenderTargetPtr m_spCurrentTarget;
    std::recursive_mutex m_kLock;
    unsigned int m_uiGeneration = 1;
    uint32_t m_uiRenderContextId = NO_RENDER_CONTEXT;
    unsigned int m_uiCursorChanges = 0;
    uint32_t m_uiGlobalMaterialFlags = 0;
    CProgramProxy m_kPrograms{*this};
    float m_afView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_afProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The camera's near and far distances, where a fog's depth is measured.
    bool m_bDrawPrimitives = true;
    float m_fNear = 1.0f;
    float m_fFar = 1.0f;
    std::map<const NiGeometryData*, CGeometryBuffer> m_kGeometryBuffers;
    // A skinned mesh's deformed vertices, kept between draws for their room.
    std::vector<NiPoint3> m_vkSkinned;
    std::vector<NiPoint3> m_vkSkinnedNormals;
    // A mesh's vertex values and its corners' values, while its buffer is made.
    std::vector<float> m_vfVertexTable;
    std::vector<float> m_vfVertexValues;
    unsigned int m_uiDrawCount = 0;
    uint32_t m_uiLinesProgram = 0;
    int m_iLinesMatrix = -1;
};
