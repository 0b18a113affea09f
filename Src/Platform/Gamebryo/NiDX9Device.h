#pragma once

#include "Platform/D3DX/EffectDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The drawing back end under the DX9-style renderer. Objects are named by
// handles (0 is none). Which back end runs is chosen by the environment
// ("SKARVEL_DEVICE": "null" or "gl", the default), never by game code.
class NiDX9Device : public D3DXEffect::CProgramDevice
{
public:
    enum ClearFlags : unsigned int
    {
        CLEAR_COLOR = 1,
        CLEAR_DEPTH = 2,
        CLEAR_STENCIL = 4,
    };

    // A rectangle in pixels, rows from the top, right and bottom excluded.
    struct CRect
    {
        int m_iLeft = 0;
        int m_iTop = 0;
        int m_iRight = 0;
        int m_iBottom = 0;
    };

    virtual ~NiDX9Device() = default;

    // The game's window (a Win32 stand-in handle) that presented frames are
    // shown in; null keeps the device's own window. Set before Open.
    virtual void SetPresentWindow(void*) {}
    // Opens the device for a frame buffer of that size; false with the reason.
    virtual bool Open(unsigned int uiWidth, unsigned int uiHeight, bool bFullScreen, std::string& strError) = 0;
    virtual bool IsNull() const = 0;
    virtual const char* GetDescription() const = 0;

    // A 2D RGBA8 texture, rows from the top; null pixels leave it undefined.
    virtual uint32_t CreateTexture(unsigned int uiWidth, unsigned int uiHeight, const uint8_t* pucRGBA) = 0;
    // A volume texture: RGBA8 texels, slices from the first, rows from the
    // top; destroyed with DestroyTexture.
    // A texture from DXT blocks (the kinds of NiSourceTexture::Compression);
    // 0 where the device does not take compressed textures.
    virtual uint32_t CreateCompressedTexture(unsigned int, unsigned int, uint32_t, const uint8_t*, size_t) { return 0; }
    virtual bool IsCompressedTexture(uint32_t) const { return false; }
    // Waits until the device has carried out every call made so far.
    virtual void Finish() {}
    // Time spent inside the device's graphics-library calls while they are
    // timed, and the calling threads' processor time in them. Timing is off
    // at opening: reading a thread's processor time is a system call, two
    // for each call, which cost the GUI's drawing more than its own calls.
    virtual void SetCallTiming(bool) {}
    virtual uint64_t GetCallNanoseconds() const { return 0; }
    virtual uint64_t GetCallCpuNanoseconds() const { return 0; }
    virtual uint32_t CreateVolumeTexture(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiDepth,
                                         const uint8_t* pucRGBA) = 0;
    virtual void DestroyTexture(uint32_t uiTexture) = 0;
    // An off-screen colour target with its depth buffer.
    virtual uint32_t CreateTarget(unsigned int uiWidth, unsigned int uiHeight) = 0;
    virtual void DestroyTarget(uint32_t uiTarget) = 0;
    // The texture a target draws into, for sampling it afterwards.
    virtual uint32_t GetTargetTexture(uint32_t uiTarget) const = 0;
    // 0 selects the frame buffer.
    virtual bool BindTarget(uint32_t uiTarget) = 0;

    // Copies a rectangle of one target (0: the frame buffer) into a
    // rectangle of another, scaled; the rectangles lie inside their targets.
    virtual bool StretchRect(uint32_t uiSource, const CRect& kSource, uint32_t uiDest, const CRect& kDest,
                             bool bLinear) = 0;

    virtual void Clear(const float afColor[4], float fDepth, unsigned int uiFlags) = 0;
    virtual void Present() = 0;
    // The rate (frames a second, 0 for as fast as they come) presented frames
    // keep to; the device waits for the display where it can.
    virtual void SetPresentRate(unsigned int) {}
    // True while presenting waits for the display at that rate, so that the
    // caller need not wait itself: never for a window that is not shown.
    virtual bool IsPresentPaced() const { return false; }
    // How many times pixels were read back from the device (ReadPixels,
    // ReadTexture): pictures taken, never frames shown.
    virtual uint64_t GetReadbackCount() const { return 0; }
    // Shows one picture (RGBA8 rows from the top) over the whole frame
    // buffer, its shape kept between black bars, and presents the frame:
    // a video clip's frame while the scene is not drawn. False when the
    // device cannot (the null device) or the picture is empty.
    virtual bool ShowPicture(unsigned int, unsigned int, const uint8_t*) { return false; }

    // RGBA8 pixels of the bound target, rows from the top; false when the
    // device cannot read (the null device) or the rectangle is outside.
    virtual bool ReadPixels(unsigned int uiX, unsigned int uiY, unsigned int uiWidth, unsigned int uiHeight,
                            std::vector<uint8_t>& vucRGBA) = 0;
    virtual bool ReadTexture(uint32_t uiTexture, std::vector<uint8_t>& vucRGBA) = 0;

    // Programs and uniforms come from CProgramDevice.
    // Interleaved float vertices.
    virtual uint32_t CreateVertexBuffer(const float* pfValues, size_t uiCount) = 0;
    virtual void DestroyVertexBuffer(uint32_t uiBuffer) = 0;
    // Triangles from a buffer whose vertices hold attributes of these sizes.
    virtual bool DrawTriangles(uint32_t uiBuffer, const std::vector<unsigned int>& kAttributeSizes,
                               unsigned int uiVertexCount) = 0;
    // Line segments, two vertices each, from a buffer laid out as above.
    virtual bool DrawLines(uint32_t uiBuffer, const std::vector<unsigned int>& kAttributeSizes,
                           unsigned int uiVertexCount) = 0;
    virtual void SetDepthTest(bool bEnable) = 0;
    // Whether drawing writes the depth buffer (clearing always does); the
    // state before.
    virtual bool SetDepthWrite(bool) { return true; }

    // For drawing over the scene (the GUI): blending by the source alpha, a
    // scissor rectangle in pixels of the bound target (rows from the top),
    // and vertices replaced in place. Each setter answers the state before.
    virtual bool SetAlphaBlend(bool) { return false; }
    // While blending: adds the source, weighed by its alpha, to what is
    // drawn over instead of mixing the two (glows, sparks).
    virtual bool SetAdditiveBlend(bool) { return false; }
    virtual bool SetDepthTestState(bool bEnable)
    {
        SetDepthTest(bEnable);
        return true;
    }
    virtual void SetScissor(bool, int, int, int, int) {}
    virtual bool UpdateVertexBuffer(uint32_t, const float*, size_t) { return false; }

    // The pointer the display draws over the window: RGBA8 rows from the
    // top, the hot spot inside it; false when refused.
    virtual bool SetCursorProperties(unsigned int uiHotX, unsigned int uiHotY, unsigned int uiWidth,
                                     unsigned int uiHeight, const uint8_t* pucRGBA) = 0;
    virtual void ShowCursor(bool bShow) = 0;

    // Sets every channel's 256-entry 16-bit ramp; false when refused.
    virtual bool SetGammaRamp(const uint16_t* pusRamp) = 0;

    static std::unique_ptr<NiDX9Device> CreateFromEnvironment();
    static std::unique_ptr<NiDX9Device> CreateNull();
    static std::unique_ptr<NiDX9Device> CreateGL();
};
