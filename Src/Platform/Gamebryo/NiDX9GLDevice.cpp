/*
 * Implements the renderer's drawing device on OpenGL through SDL. Open makes a window and a
 * context, then an off-screen target that serves as the frame buffer; drawing goes to whichever
 * target is bound, and Present copies the frame buffer into the window on show and swaps it. The
 * handles given out are GL's own names, and maps of sizes record which of them the device owns, so
 * that unknown handles are refused before they reach GL. Blending, depth and binding states are
 * remembered beside GL's, both to answer the state before and to put it back after steps that
 * disturb it. Close takes everything down in the reverse order and also serves an Open that failed
 * halfway.
 */
#include "Platform/Gamebryo/NiDX9Device.h"
#include "Platform/Gamebryo/NiSourceTexture.h"
#include "Platform/Win32/WindowSystem.h"

#include <SDL2/SDL.h>
// Must stand before the GL headers: without it glext.h gives only function pointer types, and
// calls such as glGenFramebuffers would not be declared.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <time.h>

namespace
{
// Time spent inside the GL calls of the device, for telling the driver's
// share of a frame from the renderer's own. Calls made from within another
// timed call are counted once.
// Both the time that passed and the calling thread's processor time: a call
// that waits on the driver's threads takes the first and little of the second.
struct CCallClock
{
    uint64_t m_uiNanoseconds = 0;
    uint64_t m_uiCpuNanoseconds = 0;
    // How many timed calls are open inside one another; only the outermost one, at depth 0, starts
    // and stops the measuring.
    unsigned int m_uiDepth = 0;
    bool m_bOn = false;
};

// Processor time the calling thread has used, as one count of nanoseconds: 2 seconds and 5
// nanoseconds give 2000000005. The seconds are widened to 64 bits before they are multiplied. Only
// the difference of two readings on the same thread means anything.
uint64_t ThreadCpuNanoseconds()
{
    timespec kNow{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &kNow);
    return static_cast<uint64_t>(kNow.tv_sec) * 1000000000u + static_cast<uint64_t>(kNow.tv_nsec);
}

// Measures one call for as long as the object lives, so that every early return of a device method
// is timed too. Device methods call one another (CreateTarget calls CreateTexture), and the depth
// in the clock keeps the inner time from being added twice.
class CCallTime
{
public:
    explicit CCallTime(CCallClock& kClock) : m_kClock(kClock)
    {
        // The depth is raised even while timing is off, because the destructor lowers it in any
        // case. Whether the call is timed is settled here once: switching the timing during a call
        // takes effect from the next outermost one.
        if (m_kClock.m_uiDepth++ == 0 && m_kClock.m_bOn)
        {
            m_bTimed = true;
            m_kStart = std::chrono::steady_clock::now();
            m_uiCpuStart = ThreadCpuNanoseconds();
        }
    }
    ~CCallTime()
    {
        // m_bTimed is asked, not the clock's switch: a call that began untimed has no start to
        // subtract.
        if (--m_kClock.m_uiDepth == 0 && m_bTimed)
        {
            m_kClock.m_uiNanoseconds += static_cast<uint64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_kStart)
                    .count());
            m_kClock.m_uiCpuNanoseconds += ThreadCpuNanoseconds() - m_uiCpuStart;
        }
    }
    // A copy would lower the depth a second time when it is destroyed, and the unsigned count
    // would wrap.
    CCallTime(const CCallTime&) = delete;
    CCallTime& operator=(const CCallTime&) = delete;

private:
    CCallClock& m_kClock;
    std::chrono::steady_clock::time_point m_kStart;
    uint64_t m_uiCpuStart = 0;
    bool m_bTimed = false;
};

// OpenGL 3.3 core through SDL. The frame buffer is itself an off-screen
// target, so that reading it back works on every video driver (SDL's
// "offscreen" one included); presenting blits it, in GL, into the window's
// own drawable and swaps that.
// Forgets the errors GL holds from earlier calls, so that the next check
// reads only those of the calls it follows; a lost context keeps answering
// an error, hence the bound.
void ClearGlErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// The handles of textures, buffers and targets are GL names, a target's being that of its
// framebuffer object. For targets, 0 stands for the frame buffer, which is m_uiBackBuffer and not
// GL's framebuffer 0; the latter belongs to the window and is drawn to only in Present.
class CGLDevice final : public NiDX9Device
{
public:
    ~CGLDevice() override { Close(); }

    // One call of the device into GL, timed, on the device's own context:
    // SDL leaves none current when it deletes a GL context of its own (the
    // one it draws a window's surface with goes with that window), and GL
    // calls without a current context do nothing, so a texture made then
    // would have no name.
    class CGLCall
    {
    public:
        explicit CGLCall(const CGLDevice& kDevice) : m_kTime(kDevice.m_kCallTime)
        {
            // Only the context is compared, not the window it is current on: Present may leave it
            // on the game's window, and it stays there. The clock is a member and so already runs
            // here, which counts the switch as part of the call.
            if (kDevice.m_pContext != nullptr && SDL_GL_GetCurrentContext() != kDevice.m_pContext)
                SDL_GL_MakeCurrent(kDevice.m_pWindow, kDevice.m_pContext);
        }

    private:
        CCallTime m_kTime;
    };

    // Builds the device in steps, each needing the one before: video, GL library, window, context,
    // frame buffer, lasting GL state. Once video is up, a failure goes through Close, which
    // releases just what exists by then. The error text is taken before Close, since SDL's own
    // calls in there may replace the message.
    bool Open(unsigned int uiWidth, unsigned int uiHeight, bool bFullScreen, std::string& strError) override
    {
        if (uiWidth == 0 || uiHeight == 0)
        {
            strError = "Creation failed: empty frame buffer";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            strError = std::string("Creation failed: ") + SDL_GetError();
            return false;
        }
        m_bVideo = true;
        // The GL library is loaded once and kept for the process: unloading
        // the GL driver and loading it again at each re-creation costs time
        // and loses what the driver keeps for itself.
        static bool s_bLibrary = false;
        // SDL counts the uses of its video subsystem. The second SDL_InitSubSystem adds one use
        // that is never given back, so the SDL_QuitSubSystem in Close does not bring the count to
        // zero and the library stays loaded for the next device.
        if (!s_bLibrary && SDL_GL_LoadLibrary(nullptr) == 0)
            s_bLibrary = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!s_bLibrary)
        {
            strError = std::string("Creation failed: no OpenGL library: ") + SDL_GetError();
            Close();
            return false;
        }
        // SDL reads these attributes when the window and the context are created, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Frames shown in the game's window leave the context's own hidden;
        // the game's window is the one that goes full screen.
        Uint32 uiFlags = SDL_WINDOW_OPENGL;
        const char* pcDriver = SDL_GetCurrentVideoDriver();
        if ((pcDriver != nullptr && SDL_strcmp(pcDriver, "offscreen") == 0) || m_hPresentWindow != nullptr)
            uiFlags |= SDL_WINDOW_HIDDEN;
        else if (bFullScreen)
            uiFlags |= SDL_WINDOW_FULLSCREEN;
        if (m_hPresentWindow != nullptr)
            Platform::Win32::Detail::PlaceWindow(static_cast<Platform::Win32::HWND>(m_hPresentWindow), bFullScreen);
        m_pWindow = SDL_CreateWindow("Skarvel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     static_cast<int>(uiWidth), static_cast<int>(uiHeight), uiFlags);
        if (m_pWindow != nullptr)
            m_pContext = SDL_GL_CreateContext(m_pWindow);
        // Covers both failures: without a window no context is tried, and the pointer is still
        // null.
        if (m_pContext == nullptr)
        {
            strError = std::string("Creation failed: no OpenGL 3.3 context: ") + SDL_GetError();
            Close();
            return false;
        }
        SDL_GL_MakeCurrent(m_pWindow, m_pContext);
        // Presenting starts without waiting for the display; MakeCurrentOn decides on the wait
        // once a frame is really shown in a window.
        SDL_GL_SetSwapInterval(0);
        m_uiBackBuffer = CreateTarget(uiWidth, uiHeight);
        // BindTarget(0) finds the frame buffer through m_uiBackBuffer, so that name has to be
        // stored first. It also sets the viewport to the whole frame buffer.
        if (m_uiBackBuffer == 0 || !BindTarget(0))
        {
            strError = "Creation failed: the frame buffer is incomplete";
            Close();
            return false;
        }
        m_bCompressedTextures = HasExtension("GL_EXT_texture_compression_s3tc");
        // A core context draws nothing without a vertex array object. This one stays bound for the
        // device's life, and DrawArrays describes the attributes in it anew for each draw.
        glGenVertexArrays(1, &m_uiVertexArray);
        glBindVertexArray(m_uiVertexArray);
        glEnable(GL_DEPTH_TEST);
        return true;
    }

    // A core context no longer gives the extensions as one string, so they are asked for one by
    // one. The whole name is compared, which keeps a longer name with the same beginning from
    // matching.
    static bool HasExtension(const char* pcName)
    {
        GLint iCount = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &iCount);
        for (GLint i = 0; i < iCount; ++i)
        {
            const GLubyte* pucName = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
            if (pucName != nullptr && std::strcmp(reinterpret_cast<const char*>(pucName), pcName) == 0)
                return true;
        }
        return false;
    }

    void SetPresentWindow(void* hWindow) override { m_hPresentWindow = hWindow; }
    bool IsNull() const override { return false; }
    const char* GetDescription() const override
    {
        const CGLCall kCall(*this);
        const GLubyte* pucName = glGetString(GL_RENDERER);
        return pucName != nullptr ? reinterpret_cast<const char*>(pucName) : "OpenGL";
    }

    // Filters and wrapping of the bound 2D texture just filled; the texture is
    // dropped when GL refused any of it.
    uint32_t KeepTexture(GLuint uiTexture, unsigned int uiWidth, unsigned int uiHeight)
    {
        // Only level 0 is ever filled. GL's default filter expects smaller levels as well, and a
        // texture lacking them counts as incomplete and does not sample its picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (glGetError() != GL_NO_ERROR)
        {
            glDeleteTextures(1, &uiTexture);
            return 0;
        }
        m_kTextureSizes[uiTexture] = {uiWidth, uiHeight};
        return uiTexture;
    }

    // Answers 0 for an empty size, without a context, or when GL refuses the texture. CreateTarget
    // passes null pixels to get storage that is drawn into later.
    uint32_t CreateTexture(unsigned int uiWidth, unsigned int uiHeight, const uint8_t* pucRGBA) override
    {
        const CGLCall kCall(*this);
        if (uiWidth == 0 || uiHeight == 0 || m_pContext == nullptr)
            return 0;
        ClearGlErrors();
        GLuint uiTexture = 0;
        glGenTextures(1, &uiTexture);
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(uiWidth), static_cast<GLsizei>(uiHeight), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, pucRGBA);
        return KeepTexture(uiTexture, uiWidth, uiHeight);
    }

    uint32_t CreateCompressedTexture(unsigned int uiWidth, unsigned int uiHeight, uint32_t uiCompression,
                                     const uint8_t* pucBlocks, size_t uiSize) override
    {
        const CGLCall kCall(*this);
        GLenum eFormat = 0;
        if (uiCompression == NiSourceTexture::COMPRESSION_DXT1)
            eFormat = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT; // the 3-colour blocks keep their transparent texels
        else if (uiCompression == NiSourceTexture::COMPRESSION_DXT3)
            eFormat = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        else if (uiCompression == NiSourceTexture::COMPRESSION_DXT5)
            eFormat = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        // glCompressedTexImage2D reads uiSize bytes from the blocks, and GL takes no other size
        // than the one that follows from format, width and height. A mismatch is turned away here,
        // before a name is made. A kind other than the three above leaves eFormat at 0 and is
        // refused as well.
        if (!m_bCompressedTextures || eFormat == 0 || uiWidth == 0 || uiHeight == 0 || pucBlocks == nullptr ||
            m_pContext == nullptr || uiSize != NiSourceTexture::GetCompressedSize(uiCompression, uiWidth, uiHeight))
            return 0;
        ClearGlErrors();
        GLuint uiTexture = 0;
        glGenTextures(1, &uiTexture);
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, eFormat, static_cast<GLsizei>(uiWidth), static_cast<GLsizei>(uiHeight),
                               0, static_cast<GLsizei>(uiSize), pucBlocks);
        return KeepTexture(uiTexture, uiWidth, uiHeight);
    }

    void Finish() override
    {
        const CGLCall kCall(*this);
        glFinish();
    }
    // Switching does not reset the sums; they grow over the device's life, so the cost of one
    // stretch is the difference of two readings.
    void SetCallTiming(bool bOn) override { m_kCallTime.m_bOn = bOn; }
    uint64_t GetCallNanoseconds() const override { return m_kCallTime.m_uiNanoseconds; }
    uint64_t GetCallCpuNanoseconds() const override { return m_kCallTime.m_uiCpuNanoseconds; }

    // Asks GL how it holds the texture instead of remembering how it was made. Unknown names and
    // volume textures answer false. The texture stays bound to the active unit afterwards.
    bool IsCompressedTexture(uint32_t uiTexture) const override
    {
        const CGLCall kCall(*this);
        if (m_kTextureSizes.count(uiTexture) == 0)
            return false;
        GLint iCompressed = GL_FALSE;
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &iCompressed);
        return iCompressed == GL_TRUE;
    }

    uint32_t CreateVolumeTexture(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiDepth,
                                 const uint8_t* pucRGBA) override
    {
        const CGLCall kCall(*this);
        if (uiWidth == 0 || uiHeight == 0 || uiDepth == 0 || m_pContext == nullptr)
            return 0;
        ClearGlErrors();
        GLuint uiTexture = 0;
        glGenTextures(1, &uiTexture);
        glBindTexture(GL_TEXTURE_3D, uiTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, static_cast<GLsizei>(uiWidth), static_cast<GLsizei>(uiHeight),
                     static_cast<GLsizei>(uiDepth), 0, GL_RGBA, GL_UNSIGNED_BYTE, pucRGBA);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (glGetError() != GL_NO_ERROR)
        {
            glDeleteTextures(1, &uiTexture);
            return 0;
        }
        // Volumes are kept apart from the 2D textures because they bind to another GL target:
        // ReadTexture and IsCompressedTexture look only in m_kTextureSizes and so refuse them.
        m_kVolumes.insert(uiTexture);
        return uiTexture;
    }

    // Deletes only names found in one of the two records, so 0, a foreign name or a second call
    // for the same texture does nothing. GL draws 2D and volume names from one pool, so a living
    // name is in one record at most.
    void DestroyTexture(uint32_t uiTexture) override
    {
        const CGLCall kCall(*this);
        if (m_kVolumes.erase(uiTexture) != 0)
        {
            GLuint uiName = uiTexture;
            glDeleteTextures(1, &uiName);
            return;
        }
        if (m_kTextureSizes.erase(uiTexture) == 0)
            return;
        GLuint uiName = uiTexture;
        glDeleteTextures(1, &uiName);
    }

    // Puts a colour texture and one renderbuffer for depth and stencil together under a
    // framebuffer object, whose name becomes the handle. The colour texture is made by
    // CreateTexture and so is on record like any other, which lets ReadTexture read it.
    uint32_t CreateTarget(unsigned int uiWidth, unsigned int uiHeight) override
    {
        const CGLCall kCall(*this);
        CTarget kTarget;
        kTarget.m_uiTexture = CreateTexture(uiWidth, uiHeight, nullptr);
        if (kTarget.m_uiTexture == 0)
            return 0;
        kTarget.m_uiWidth = uiWidth;
        kTarget.m_uiHeight = uiHeight;
        glGenFramebuffers(1, &kTarget.m_uiFrameBuffer);
        glGenRenderbuffers(1, &kTarget.m_uiDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, kTarget.m_uiDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(uiWidth),
                              static_cast<GLsizei>(uiHeight));
        glBindFramebuffer(GL_FRAMEBUFFER, kTarget.m_uiFrameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, kTarget.m_uiTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, kTarget.m_uiDepth);
        bool bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Making a target must not change where drawing goes, so the earlier binding returns
        // whether or not the new one is complete. The viewport was not touched and still fits it.
        glBindFramebuffer(GL_FRAMEBUFFER, FrameBufferOf(m_uiBound));
        if (!bComplete)
        {
            // The target is not in m_kTargets yet, so its three GL objects are released here or
            // not at all.
            DeleteTarget(kTarget);
            return 0;
        }
        m_kTargets[kTarget.m_uiFrameBuffer] = kTarget;
        return kTarget.m_uiFrameBuffer;
    }

    void DestroyTarget(uint32_t uiTarget) override
    {
        const CGLCall kCall(*this);
        auto it = m_kTargets.find(uiTarget);
        // The frame buffer cannot be destroyed by its real name either; everything bound as 0
        // depends on it until Close.
        if (it == m_kTargets.end() || uiTarget == m_uiBackBuffer)
            return;
        // Deleting a bound framebuffer makes GL fall back to its framebuffer 0, the window's,
        // while m_uiBound would still name the deleted target. Drawing is moved to the frame
        // buffer first.
        if (m_uiBound == uiTarget)
            BindTarget(0);
        DeleteTarget(it->second);
        m_kTargets.erase(it);
    }

    uint32_t GetTargetTexture(uint32_t uiTarget) const override
    {
        auto it = m_kTargets.find(uiTarget);
        return it == m_kTargets.end() ? 0 : it->second.m_uiTexture;
    }

    // Makes a target the one drawn into and read from, with the viewport over all of it. An
    // unknown handle leaves the binding as it was. The scissor rectangle is not recomputed:
    // SetScissor turns rows by the height of the target bound at that moment, so it is called
    // after this.
    bool BindTarget(uint32_t uiTarget) override
    {
        const CGLCall kCall(*this);
        uint32_t uiName = uiTarget == 0 ? m_uiBackBuffer : uiTarget;
        auto it = m_kTargets.find(uiName);
        if (it == m_kTargets.end())
            return false;
        glBindFramebuffer(GL_FRAMEBUFFER, uiName);
        glViewport(0, 0, static_cast<GLsizei>(it->second.m_uiWidth), static_cast<GLsizei>(it->second.m_uiHeight));
        // Keeps the caller's handle, 0 included, not the GL name; FrameBufferOf turns it into the
        // name where GL needs it.
        m_uiBound = uiTarget;
        return true;
    }

    // Copies colour only, depth and stencil stay. GL applies the scissor rectangle to the target
    // copied into, so a caller wanting the full copy switches the scissor off first, as
    // ShowPicture does.
    bool StretchRect(uint32_t uiSource, const CRect& kSource, uint32_t uiDest, const CRect& kDest,
                     bool bLinear) override
    {
        const CGLCall kCall(*this);
        auto itSource = m_kTargets.find(FrameBufferOf(uiSource));
        auto itDest = m_kTargets.find(FrameBufferOf(uiDest));
        if (itSource == m_kTargets.end() || itDest == m_kTargets.end())
            return false;
        // Rows from the top become GL's rows from the bottom.
        const GLint iSourceHeight = static_cast<GLint>(itSource->second.m_uiHeight);
        const GLint iDestHeight = static_cast<GLint>(itDest->second.m_uiHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, itSource->first);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, itDest->first);
        // With a source 600 rows high, a rectangle from top 100 to bottom 200 becomes GL's rows
        // 400 to 500. Bottom goes in as the lower edge on both sides, so the picture is not turned
        // over.
        glBlitFramebuffer(kSource.m_iLeft, iSourceHeight - kSource.m_iBottom, kSource.m_iRight,
                          iSourceHeight - kSource.m_iTop, kDest.m_iLeft, iDestHeight - kDest.m_iBottom, kDest.m_iRight,
                          iDestHeight - kDest.m_iTop, GL_COLOR_BUFFER_BIT, bLinear ? GL_LINEAR : GL_NEAREST);
        // The copy left reading and drawing on two different framebuffers; this joins them again
        // on the bound target.
        glBindFramebuffer(GL_FRAMEBUFFER, FrameBufferOf(m_uiBound));
        return glGetError() == GL_NO_ERROR;
    }

    bool SetCursorProperties(unsigned int uiHotX, unsigned int uiHotY, unsigned int uiWidth, unsigned int uiHeight,
                             const uint8_t* pucRGBA) override
    {
        // Sides run from 1 to 256 pixels, and the hot spot has to be a pixel of the image: for a
        // width of 32 the last column allowed is 31.
        if (pucRGBA == nullptr || uiWidth == 0 || uiHeight == 0 || uiWidth > 256 || uiHeight > 256 ||
            uiHotX >= uiWidth || uiHotY >= uiHeight)
            return false;
        // SDL copies the pixels into the cursor it makes.
        SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(pucRGBA), static_cast<int>(uiWidth), static_cast<int>(uiHeight), 32,
            static_cast<int>(uiWidth * 4), SDL_PIXELFORMAT_RGBA32);
        if (pSurface == nullptr)
            return false;
        SDL_Cursor* pCursor = SDL_CreateColorCursor(pSurface, static_cast<int>(uiHotX), static_cast<int>(uiHotY));
        SDL_FreeSurface(pSurface);
        if (pCursor == nullptr)
        {
            // Drivers without a pointer (offscreen, dummy) take the image
            // and show it nowhere.
            const char* pcDriver = SDL_GetCurrentVideoDriver();
            return pcDriver != nullptr &&
                   (std::strcmp(pcDriver, "offscreen") == 0 || std::strcmp(pcDriver, "dummy") == 0);
        }
        // The new cursor is put in use before the old one is freed, so the one freed is no longer
        // the current one.
        SDL_SetCursor(pCursor);
        if (m_pCursor != nullptr)
            SDL_FreeCursor(m_pCursor);
        m_pCursor = pCursor;
        return true;
    }

    void ShowCursor(bool bShow) override { SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE); }

    // Clears the parts asked for in the bound target, inside the scissor rectangle if one is on.
    // The colour is read only with CLEAR_COLOR and the depth only with CLEAR_DEPTH; the stencil is
    // set to 0.
    void Clear(const float afColor[4], float fDepth, unsigned int uiFlags) override
    {
        const CGLCall kCall(*this);
        GLbitfield uiMask = 0;
        if ((uiFlags & CLEAR_COLOR) != 0)
        {
            glClearColor(afColor[0], afColor[1], afColor[2], afColor[3]);
            uiMask |= GL_COLOR_BUFFER_BIT;
        }
        if ((uiFlags & CLEAR_DEPTH) != 0)
        {
            glClearDepth(fDepth);
            // glClear obeys the depth mask: with depth writing off, the depth buffer would keep
            // its old values. The mask is opened for the clear, and the last line puts back what
            // SetDepthWrite asked for.
            glDepthMask(GL_TRUE);
            uiMask |= GL_DEPTH_BUFFER_BIT;
        }
        if ((uiFlags & CLEAR_STENCIL) != 0)
        {
            glClearStencil(0);
            uiMask |= GL_STENCIL_BUFFER_BIT;
        }
        if (uiMask != 0)
            glClear(uiMask);
        glDepthMask(m_bDepthWrite ? GL_TRUE : GL_FALSE);
    }

    // Copies the frame buffer over the window's whole drawable, scaled where the sizes differ, and
    // swaps. Without a window on show nothing is copied or swapped, and the call returns without
    // waiting, so the caller's own pacing has to hold the rate then.
    void Present() override
    {
        const CGLCall kCall(*this);
        SDL_Window* pWindow = GetShownWindow();
        if (pWindow != nullptr && MakeCurrentOn(pWindow))
        {
            const CTarget& kBack = m_kTargets[m_uiBackBuffer];
            int iWidth = 0;
            int iHeight = 0;
            SDL_GL_GetDrawableSize(pWindow, &iWidth, &iHeight);
            // Both GL's rows from the bottom: the frame goes over unturned.
            const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uiBackBuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, static_cast<GLint>(kBack.m_uiWidth), static_cast<GLint>(kBack.m_uiHeight), 0, 0,
                              iWidth, iHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            if (bScissor)
                glEnable(GL_SCISSOR_TEST);
            SDL_GL_SwapWindow(pWindow);
            WatchPacing();
        }
        // The copy left the window's framebuffer bound for drawing. Binding the remembered target
        // again sends the next draws back to it and restores its viewport.
        BindTarget(m_uiBound);
    }

    void SetPresentRate(unsigned int uiRate) override
    {
        m_uiPresentRate = uiRate;
        // SDL numbers its windows from 1, so 0 matches none: the next Present goes through the
        // choice of the swap interval again with the new rate. Until then IsPresentPaced answers
        // false.
        m_uiIntervalWindow = 0;
    }

    // True only if the window on show now is the one the interval was set for. After a change of
    // window or while it is minimised this is false, and the caller waits by itself.
    bool IsPresentPaced() const override
    {
        return m_bPaced && m_uiIntervalWindow != 0 && GetShownWindow() != nullptr &&
               SDL_GetWindowID(GetShownWindow()) == m_uiIntervalWindow;
    }

    uint64_t GetReadbackCount() const override { return m_uiReadbacks; }

    // Loads the picture into a target of its own size, scales that into the frame buffer and
    // presents. The target is kept from call to call and made anew only when the picture's size
    // changes, so a clip does not allocate for each frame. The caller's bound target and scissor
    // switch are restored; the frame buffer's colours are overwritten.
    bool ShowPicture(unsigned int uiWidth, unsigned int uiHeight, const uint8_t* pucRGBA) override
    {
        if (pucRGBA == nullptr || uiWidth == 0 || uiHeight == 0 || uiWidth > 8192 || uiHeight > 8192 ||
            m_pContext == nullptr)
            return false;
        const uint32_t uiBound = m_uiBound;
        {
            const CGLCall kCall(*this);
            auto itPicture = m_kTargets.find(m_uiPicture);
            if (itPicture == m_kTargets.end() || itPicture->second.m_uiWidth != uiWidth ||
                itPicture->second.m_uiHeight != uiHeight)
            {
                if (itPicture != m_kTargets.end())
                    DestroyTarget(m_uiPicture);
                m_uiPicture = CreateTarget(uiWidth, uiHeight);
                if (m_uiPicture == 0)
                    return false;
            }
            // The target holds GL's rows, from the bottom.
            const size_t uiRow = static_cast<size_t>(uiWidth) * 4;
            m_vucPresentRows.resize(uiRow * uiHeight);
            for (unsigned int y = 0; y < uiHeight; ++y)
                std::memcpy(m_vucPresentRows.data() + (uiHeight - 1 - y) * uiRow, pucRGBA + y * uiRow, uiRow);
            // A target's texture keeps its size and attachment when only its texels are replaced,
            // so the framebuffer object needs no new check.
            glBindTexture(GL_TEXTURE_2D, m_kTargets[m_uiPicture].m_uiTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(uiWidth), static_cast<GLsizei>(uiHeight),
                            GL_RGBA, GL_UNSIGNED_BYTE, m_vucPresentRows.data());
        }
        const CTarget& kBack = m_kTargets[m_uiBackBuffer];
        CRect kDest{0, 0, static_cast<int>(kBack.m_uiWidth), static_cast<int>(kBack.m_uiHeight)};
        // Compares the two shapes by cross products, in 64 bits and without division. A 640 by 480
        // picture in 1920 by 1080: 921600 is more than 691200, so the height is filled, the width
        // is 1080 * 640 / 480 = 1440, and the picture lies from column 240 to 1680.
        if (uint64_t(kBack.m_uiWidth) * uiHeight > uint64_t(kBack.m_uiHeight) * uiWidth)
        {
            const int iWidth = static_cast<int>(uint64_t(kBack.m_uiHeight) * uiWidth / uiHeight);
            kDest.m_iLeft = (static_cast<int>(kBack.m_uiWidth) - iWidth) / 2;
            kDest.m_iRight = kDest.m_iLeft + iWidth;
        }
        else
        {
            // The picture is as wide in shape as the frame or wider, so the width is filled. A
            // 1280 by 720 picture in 800 by 600 gets 800 * 720 / 1280 = 450 rows, from row 75 to
            // 525.
            const int iHeight = static_cast<int>(uint64_t(kBack.m_uiWidth) * uiHeight / uiWidth);
            kDest.m_iTop = (static_cast<int>(kBack.m_uiHeight) - iHeight) / 2;
            kDest.m_iBottom = kDest.m_iTop + iHeight;
        }
        const float afBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        BindTarget(0);
        const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);
        // Both the clear and the copy below keep to the scissor; left on, parts of the old frame
        // would stay beside the picture.
        glDisable(GL_SCISSOR_TEST);
        Clear(afBlack, 1.0f, CLEAR_COLOR);
        const bool bShown = StretchRect(m_uiPicture, CRect{0, 0, static_cast<int>(uiWidth), static_cast<int>(uiHeight)},
                                        0, kDest, true);
        if (bScissor)
            glEnable(GL_SCISSOR_TEST);
        Present();
        BindTarget(uiBound);
        return bShown;
    }

    // Reads from the bound target, so the caller binds the one it wants first. A rectangle that
    // reaches outside is refused whole, not cut to fit, and the vector is then left as it was.
    bool ReadPixels(unsigned int uiX, unsigned int uiY, unsigned int uiWidth, unsigned int uiHeight,
                    std::vector<uint8_t>& vucRGBA) override
    {
        const CGLCall kCall(*this);
        ++m_uiReadbacks;
        auto it = m_kTargets.find(m_uiBound == 0 ? m_uiBackBuffer : m_uiBound);
        // The corner is checked before the size, so the subtractions cannot go below zero, and no
        // sum of corner and size is formed that could overflow.
        if (it == m_kTargets.end() || uiWidth == 0 || uiHeight == 0 || uiX >= it->second.m_uiWidth ||
            uiY >= it->second.m_uiHeight || uiWidth > it->second.m_uiWidth - uiX ||
            uiHeight > it->second.m_uiHeight - uiY)
            return false;
        // GL counts rows from the bottom; callers count them from the top.
        std::vector<uint8_t> vucRows(static_cast<size_t>(uiWidth) * uiHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL wants the lowest row of the rectangle: in a target 1080 rows high, 50 rows from row
        // 100 start at GL's row 1080 - 100 - 50 = 930. The rows arrive lowest first and are turned
        // in the loop below.
        glReadPixels(static_cast<GLint>(uiX), static_cast<GLint>(it->second.m_uiHeight - uiY - uiHeight),
                     static_cast<GLsizei>(uiWidth), static_cast<GLsizei>(uiHeight), GL_RGBA, GL_UNSIGNED_BYTE,
                     vucRows.data());
        size_t uiRow = static_cast<size_t>(uiWidth) * 4;
        vucRGBA.resize(vucRows.size());
        for (unsigned int y = 0; y < uiHeight; ++y)
            std::copy_n(vucRows.data() + (uiHeight - 1 - y) * uiRow, uiRow, vucRGBA.data() + y * uiRow);
        return glGetError() == GL_NO_ERROR;
    }

    // Reads level 0 of a 2D texture as RGBA8; GL unpacks a compressed one on the way. Rows come in
    // the order they are stored, without the turn ReadPixels makes: as they were handed in for an
    // uploaded texture, from the bottom for one a target has drawn into.
    bool ReadTexture(uint32_t uiTexture, std::vector<uint8_t>& vucRGBA) override
    {
        const CGLCall kCall(*this);
        ++m_uiReadbacks;
        auto it = m_kTextureSizes.find(uiTexture);
        if (it == m_kTextureSizes.end())
            return false;
        vucRGBA.resize(static_cast<size_t>(it->second.first) * it->second.second * 4);
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, vucRGBA.data());
        return glGetError() == GL_NO_ERROR;
    }

    // Sets one ramp for red, green and blue alike, on the game's window if it has a record, else
    // on the device's own.
    bool SetGammaRamp(const uint16_t* pusRamp) override
    {
        const auto* pRecord =
            Platform::Win32::Detail::FindWindowRecord(static_cast<Platform::Win32::HWND>(m_hPresentWindow));
        SDL_Window* pWindow = pRecord != nullptr ? pRecord->m_pSdlWindow : m_pWindow;
        return pWindow != nullptr && SDL_SetWindowGammaRamp(pWindow, pusRamp, pusRamp, pusRamp) == 0;
    }

    uint32_t CreateProgram(const std::string& strVertex, const std::string& strPixel,
                           const std::vector<std::string>& kAttributes, std::string& strLog) override
    {
        const CGLCall kCall(*this);
        GLuint uiVertex = CompileShader(GL_VERTEX_SHADER, strVertex, strLog);
        // The pixel shader is compiled only after the vertex shader succeeded, so the log tells of
        // the first failure. Deleting shader 0, as happens when the vertex shader failed, is
        // ignored by GL.
        GLuint uiPixel = uiVertex == 0 ? 0 : CompileShader(GL_FRAGMENT_SHADER, strPixel, strLog);
        if (uiPixel == 0)
        {
            glDeleteShader(uiVertex);
            return 0;
        }
        GLuint uiProgram = glCreateProgram();
        glAttachShader(uiProgram, uiVertex);
        glAttachShader(uiProgram, uiPixel);
        // Locations take effect at linking, hence before glLinkProgram. Name i gets location i,
        // and DrawArrays feeds its attribute i to that location, so the names here and the sizes
        // given at drawing have to be in the same order.
        for (size_t i = 0; i < kAttributes.size(); ++i)
            glBindAttribLocation(uiProgram, static_cast<GLuint>(i), kAttributes[i].c_str());
        glLinkProgram(uiProgram);
        // The shaders are still attached, so GL only marks them now and frees them together with
        // the program.
        glDeleteShader(uiVertex);
        glDeleteShader(uiPixel);
        GLint iLinked = 0;
        glGetProgramiv(uiProgram, GL_LINK_STATUS, &iLinked);
        if (iLinked == 0)
        {
            char acLog[4096] = {};
            glGetProgramInfoLog(uiProgram, sizeof(acLog) - 1, nullptr, acLog);
            strLog = acLog;
            glDeleteProgram(uiProgram);
            return 0;
        }
        return uiProgram;
    }

    void DestroyProgram(uint32_t uiProgram) override
    {
        const CGLCall kCall(*this);
        if (uiProgram != 0)
            glDeleteProgram(uiProgram);
    }

    bool UseProgram(uint32_t uiProgram) override
    {
        const CGLCall kCall(*this);
        glUseProgram(uiProgram);
        return glGetError() == GL_NO_ERROR;
    }

    // A name the program does not have, or that the compiler dropped as unused, gives -1; GL
    // ignores setting a uniform at -1, so callers may pass it on.
    int GetUniform(uint32_t uiProgram, const std::string& strName) override
    {
        const CGLCall kCall(*this);
        return glGetUniformLocation(uiProgram, strName.c_str());
    }

    // Works on the program in use, so UseProgram comes first. The count picks the type: 1 to 4 are
    // a float or vector, 9 and 16 square matrices; any other count does nothing.
    void SetUniform(int iLocation, unsigned int uiCount, const float* pfValues) override
    {
        const CGLCall kCall(*this);
        switch (uiCount)
        {
        case 1:
            glUniform1fv(iLocation, 1, pfValues);
            break;
        case 2:
            glUniform2fv(iLocation, 1, pfValues);
            break;
        case 3:
            glUniform3fv(iLocation, 1, pfValues);
            break;
        case 4:
            glUniform4fv(iLocation, 1, pfValues);
            break;
        case 9:
            // The matrices are given row by row, while GL keeps columns; GL_TRUE has GL turn them
            // as it reads.
            glUniformMatrix3fv(iLocation, 1, GL_TRUE, pfValues);
            break;
        case 16:
            glUniformMatrix4fv(iLocation, 1, GL_TRUE, pfValues);
            break;
        default:
            break;
        }
    }

    void SetSampler(int iLocation, unsigned int uiUnit, uint32_t uiTexture) override
    {
        const CGLCall kCall(*this);
        glActiveTexture(GL_TEXTURE0 + uiUnit);
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        glUniform1i(iLocation, static_cast<GLint>(uiUnit));
        // Unit 0 is made active again because the other methods bind textures without choosing a
        // unit. They replace what unit 0 holds, so samplers are set after textures have been made
        // or read, shortly before drawing.
        glActiveTexture(GL_TEXTURE0);
    }

    // The count is in floats, not vertices or bytes. It is stored in m_kBufferSizes, where
    // DrawArrays checks each draw against it.
    uint32_t CreateVertexBuffer(const float* pfValues, size_t uiCount) override
    {
        const CGLCall kCall(*this);
        if (pfValues == nullptr || uiCount == 0)
            return 0;
        GLuint uiBuffer = 0;
        glGenBuffers(1, &uiBuffer);
        // No name, no buffer: name 0 would send later draws to client memory.
        if (uiBuffer == 0)
            return 0;
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCount * sizeof(float)), pfValues, GL_STATIC_DRAW);
        m_kBufferSizes[uiBuffer] = uiCount;
        return uiBuffer;
    }

    void DestroyVertexBuffer(uint32_t uiBuffer) override
    {
        const CGLCall kCall(*this);
        if (m_kBufferSizes.erase(uiBuffer) == 0)
            return;
        GLuint uiName = uiBuffer;
        glDeleteBuffers(1, &uiName);
    }

    bool DrawTriangles(uint32_t uiBuffer, const std::vector<unsigned int>& kAttributeSizes,
                       unsigned int uiVertexCount) override
    {
        return DrawArrays(GL_TRIANGLES, 3, uiBuffer, kAttributeSizes, uiVertexCount);
    }

    bool DrawLines(uint32_t uiBuffer, const std::vector<unsigned int>& kAttributeSizes,
                   unsigned int uiVertexCount) override
    {
        return DrawArrays(GL_LINES, 2, uiBuffer, kAttributeSizes, uiVertexCount);
    }

    // The wish is remembered because Clear opens the mask for a moment and needs to know what to
    // go back to.
    bool SetDepthWrite(bool bEnable) override
    {
        const CGLCall kCall(*this);
        const bool bBefore = m_bDepthWrite;
        m_bDepthWrite = bEnable;
        glDepthMask(bEnable ? GL_TRUE : GL_FALSE);
        return bBefore;
    }

    void SetDepthTest(bool bEnable) override
    {
        const CGLCall kCall(*this);
        m_bDepthTest = bEnable;
        if (bEnable)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }

    bool SetDepthTestState(bool bEnable) override
    {
        const CGLCall kCall(*this);
        const bool bBefore = m_bDepthTest;
        SetDepthTest(bEnable);
        return bBefore;
    }

    // Turning blending on also sets the blend function, since GL begins with one that just
    // overwrites. Switching it off keeps the additive choice for the next time.
    bool SetAlphaBlend(bool bEnable) override
    {
        const CGLCall kCall(*this);
        const bool bBefore = m_bAlphaBlend;
        m_bAlphaBlend = bEnable;
        if (bEnable)
        {
            glEnable(GL_BLEND);
            ApplyBlendFunction();
        }
        else
        {
            glDisable(GL_BLEND);
        }
        return bBefore;
    }

    // Does not turn blending on by itself: the choice shows only while SetAlphaBlend is on, but
    // may be made before or after it.
    bool SetAdditiveBlend(bool bAdditive) override
    {
        const CGLCall kCall(*this);
        const bool bBefore = m_bAdditiveBlend;
        m_bAdditiveBlend = bAdditive;
        ApplyBlendFunction();
        return bBefore;
    }

    void ApplyBlendFunction()
    {
        // With source 0.8 at alpha 0.5 over 0.4, mixing gives 0.4 + 0.2 = 0.6 and adding gives 0.4
        // + 0.4 = 0.8. The alpha channel has factors of its own, the same in both modes, so that
        // coverage builds up: 0.5 over 0.5 gives 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, m_bAdditiveBlend ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                            GL_ONE_MINUS_SRC_ALPHA);
    }

    void SetScissor(bool bEnable, int iX, int iY, int iWidth, int iHeight) override
    {
        const CGLCall kCall(*this);
        if (!bEnable)
        {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        // Rows from the top, as the callers count them; GL counts from the bottom.
        const uint32_t uiName = m_uiBound == 0 ? m_uiBackBuffer : m_uiBound;
        auto it = m_kTargets.find(uiName);
        const int iTargetHeight = it == m_kTargets.end() ? 0 : static_cast<int>(it->second.m_uiHeight);
        glEnable(GL_SCISSOR_TEST);
        // In a target 600 rows high, 50 rows from row 10 start at GL's row 600 - 10 - 50 = 540. GL
        // refuses negative sizes and would keep the old rectangle, so they become 0, which lets
        // nothing be drawn.
        glScissor(iX, iTargetHeight - iY - std::max(iHeight, 0), std::max(iWidth, 0), std::max(iHeight, 0));
    }

    bool UpdateVertexBuffer(uint32_t uiBuffer, const float* pfValues, size_t uiCount) override
    {
        const CGLCall kCall(*this);
        auto it = m_kBufferSizes.find(uiBuffer);
        if (it == m_kBufferSizes.end() || pfValues == nullptr || uiCount == 0)
            return false;
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        // Gives the buffer new storage instead of writing into the old, so the new contents may be
        // longer or shorter than before. The size on record has to follow, as the next draw is
        // checked against it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCount * sizeof(float)), pfValues, GL_DYNAMIC_DRAW);
        it->second = uiCount;
        return glGetError() == GL_NO_ERROR;
    }

private:
    // Primitives of uiCorners vertices each from a buffer of interleaved
    // attributes; never reads past the buffer, whatever the caller asks.
    bool DrawArrays(GLenum eMode, unsigned int uiCorners, uint32_t uiBuffer,
                    const std::vector<unsigned int>& kAttributeSizes, unsigned int uiVertexCount)
    {
        const CGLCall kCall(*this);
        auto it = m_kBufferSizes.find(uiBuffer);
        size_t uiStride = 0;
        for (unsigned int uiSize : kAttributeSizes)
            uiStride += uiSize;
        // For attribute sizes 3 and 2 a vertex takes 5 floats. A buffer of 30 floats then allows 6
        // vertices, two triangles; 9 vertices would need 45 floats and are refused, as are 4,
        // which make no whole triangles. A count of 0 passes and draws nothing.
        if (uiBuffer == 0 || it == m_kBufferSizes.end() || uiStride == 0 || uiVertexCount % uiCorners != 0 ||
            static_cast<size_t>(uiVertexCount) * uiStride > it->second)
            return false;
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        size_t uiOffset = 0;
        for (size_t i = 0; i < kAttributeSizes.size(); ++i)
        {
            glEnableVertexAttribArray(static_cast<GLuint>(i));
            // Offsets and stride are in bytes for GL: with sizes 3 and 2 the stride is 20 and the
            // second attribute starts at 12. The pointer argument is an offset into the buffer
            // bound just above, not an address.
            glVertexAttribPointer(static_cast<GLuint>(i), static_cast<GLint>(kAttributeSizes[i]), GL_FLOAT, GL_FALSE,
                                  static_cast<GLsizei>(uiStride * sizeof(float)),
                                  reinterpret_cast<const void*>(uiOffset * sizeof(float)));
            uiOffset += kAttributeSizes[i];
        }
        glDrawArrays(eMode, 0, static_cast<GLsizei>(uiVertexCount));
        // An attribute left on would still point into this buffer, and a later draw with fewer
        // attributes would go on fetching from it.
        for (size_t i = 0; i < kAttributeSizes.size(); ++i)
            glDisableVertexAttribArray(static_cast<GLuint>(i));
        return glGetError() == GL_NO_ERROR;
    }

    // Answers 0 on failure, with the compiler's message in strLog, cut to what the array holds. On
    // success strLog is not touched.
    static GLuint CompileShader(GLenum eKind, const std::string& strSource, std::string& strLog)
    {
        GLuint uiShader = glCreateShader(eKind);
        const char* pcSource = strSource.c_str();
        glShaderSource(uiShader, 1, &pcSource, nullptr);
        glCompileShader(uiShader);
        GLint iCompiled = 0;
        glGetShaderiv(uiShader, GL_COMPILE_STATUS, &iCompiled);
        if (iCompiled != 0)
            return uiShader;
        char acLog[4096] = {};
        glGetShaderInfoLog(uiShader, sizeof(acLog) - 1, nullptr, acLog);
        strLog = acLog;
        glDeleteShader(uiShader);
        return 0;
    }

    // One off-screen target: the framebuffer object, its depth and stencil renderbuffer and its
    // colour texture. The record owns all three, and DeleteTarget releases them together. The
    // height is needed wherever rows are turned from top to bottom.
    struct CTarget
    {
        GLuint m_uiFrameBuffer = 0;
        GLuint m_uiDepth = 0;
        uint32_t m_uiTexture = 0;
        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
    };

    GLuint FrameBufferOf(uint32_t uiTarget) const { return uiTarget == 0 ? m_uiBackBuffer : uiTarget; }

    // Releases the GL objects but leaves the record in m_kTargets to the caller, which lets Close
    // call it while walking through the map.
    void DeleteTarget(CTarget& kTarget)
    {
        glDeleteFramebuffers(1, &kTarget.m_uiFrameBuffer);
        glDeleteRenderbuffers(1, &kTarget.m_uiDepth);
        DestroyTexture(kTarget.m_uiTexture);
    }

    // The window frames are shown in: the game's (made with a GL drawable),
    // else the device's own; none while it is hidden or minimised, whose
    // frames no one sees.
    SDL_Window* GetShownWindow() const
    {
        SDL_Window* pWindow = m_pWindow;
        // When the game's window is set but has no record any more, nothing is shown; the device's
        // own window does not step in, since it was made hidden.
        if (m_hPresentWindow != nullptr)
        {
            const auto* pRecord =
                Platform::Win32::Detail::FindWindowRecord(static_cast<Platform::Win32::HWND>(m_hPresentWindow));
            pWindow = pRecord != nullptr ? pRecord->m_pSdlWindow : nullptr;
        }
        if (pWindow == nullptr)
            return nullptr;
        const Uint32 uiFlags = SDL_GetWindowFlags(pWindow);
        if ((uiFlags & SDL_WINDOW_OPENGL) == 0 || (uiFlags & SDL_WINDOW_SHOWN) == 0 ||
            (uiFlags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0)
            return nullptr;
        return pWindow;
    }

    // The device's context drawing into the window's drawable. Its first
    // time there the window is asked to swap at the display's refresh, where
    // that rate is the one asked (or the display tells none): a driver that
    // takes the interval and does not wait is found out by WatchPacing.
    bool MakeCurrentOn(SDL_Window* pWindow)
    {
        if (SDL_GL_GetCurrentWindow() != pWindow || SDL_GL_GetCurrentContext() != m_pContext)
        {
            if (SDL_GL_MakeCurrent(pWindow, m_pContext) != 0)
            {
                // Puts the context back on the device's own window, so that GL calls go on working
                // although this frame is not shown.
                SDL_GL_MakeCurrent(m_pWindow, m_pContext);
                return false;
            }
        }
        const Uint32 uiId = SDL_GetWindowID(pWindow);
        // The interval is chosen once for each window, not for each frame; SetPresentRate clears
        // the id to have it chosen again.
        if (uiId == m_uiIntervalWindow)
            return true;
        m_uiIntervalWindow = uiId;
        m_bPaced = false;
        SDL_DisplayMode kMode{};
        const int iDisplay = SDL_GetWindowDisplayIndex(pWindow);
        const int iDisplayRate =
            iDisplay >= 0 && SDL_GetCurrentDisplayMode(iDisplay, &kMode) == 0 ? kMode.refresh_rate : 0;
        // The off-screen driver's drawables are never shown: nothing to wait for.
        const char* pcDriver = SDL_GetCurrentVideoDriver();
        const bool bOffscreen = pcDriver != nullptr && SDL_strcmp(pcDriver, "offscreen") == 0;
        // A wait for the display is right only if it gives the rate asked: 60 on a 60 Hz display
        // is paced by the swap, 60 on a 144 Hz one is not and is left to the caller. Once
        // WatchPacing has found the driver not waiting, this device does not try again.
        if (!m_bPacingFailed && !bOffscreen && m_uiPresentRate != 0 &&
            (iDisplayRate <= 0 || static_cast<unsigned int>(iDisplayRate) == m_uiPresentRate))
            m_bPaced = SDL_GL_SetSwapInterval(1) == 0;
        if (!m_bPaced)
            SDL_GL_SetSwapInterval(0);
        // The empty time tells WatchPacing to begin a new count, so that swaps in another window
        // are not mixed in.
        m_kWatchStart = std::chrono::steady_clock::time_point{};
        return true;
    }

    // Counts the swaps of each quarter second while they are meant to wait
    // for the display: more of them than the rate asked means the driver
    // took the interval and waits for nothing (Mesa's software drivers on a
    // virtual X server), and the caller keeps the rate itself from then on.
    void WatchPacing()
    {
        if (!m_bPaced)
            return;
        const auto kNow = std::chrono::steady_clock::now();
        // A pause (a load, a window not shown) starts the count again.
        if (m_kWatchStart == std::chrono::steady_clock::time_point{} ||
            kNow - m_kLastSwap > std::chrono::milliseconds(100))
        {
            m_kWatchStart = kNow;
            m_uiWatchSwaps = 0;
        }
        m_kLastSwap = kNow;
        const double dSeconds = std::chrono::duration<double>(kNow - m_kWatchStart).count();
        if (dSeconds < 0.25)
        {
            ++m_uiWatchSwaps;
            return;
        }
        // Allows a fifth more than the rate, and one swap, for jitter. At a rate of 60 over 0.25
        // seconds the limit is 60 * 0.25 * 1.2 + 1 = 19: a waiting driver makes about 15 swaps and
        // passes, one that runs free at 500 a second makes about 125.
        if (m_uiWatchSwaps > m_uiPresentRate * dSeconds * 1.2 + 1)
        {
            m_bPaced = false;
            m_bPacingFailed = true;
            SDL_GL_SetSwapInterval(0);
        }
        m_kWatchStart = kNow;
        m_uiWatchSwaps = 0;
    }

    // Releases in the order of dependence: GL objects while the context lives, then the context,
    // its window and last the video subsystem. Each part is checked and then cleared, so it may
    // run after an Open that failed halfway and again from the destructor.
    void Close()
    {
        if (m_pCursor != nullptr)
        {
            // The default cursor goes in first, so that the one freed is not the one in use.
            SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_FreeCursor(m_pCursor);
            m_pCursor = nullptr;
        }
        if (m_pContext != nullptr)
        {
            const CGLCall kCall(*this);
            for (auto& kEntry : m_kTargets)
                DeleteTarget(kEntry.second);
            m_kTargets.clear();
            m_uiPicture = 0;
            // Targets have gone already and taken their colour textures off this record.
            // DestroyTexture erases the entry it is given, so the loops take the first one until
            // none is left; walking with an iterator would step from an erased entry.
            while (!m_kTextureSizes.empty())
                DestroyTexture(m_kTextureSizes.begin()->first);
            while (!m_kVolumes.empty())
                DestroyTexture(*m_kVolumes.begin());
            while (!m_kBufferSizes.empty())
                DestroyVertexBuffer(m_kBufferSizes.begin()->first);
            if (m_uiVertexArray != 0)
                glDeleteVertexArrays(1, &m_uiVertexArray);
            SDL_GL_DeleteContext(m_pContext);
            m_pContext = nullptr;
        }
        if (m_pWindow != nullptr)
        {
            SDL_DestroyWindow(m_pWindow);
            m_pWindow = nullptr;
        }
        if (m_bVideo)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            m_bVideo = false;
        }
    }

    // Whether this device holds a use of SDL's video subsystem that Close has to give back.
    bool m_bVideo = false;
    SDL_Window* m_pWindow = nullptr;
    void* m_hPresentWindow = nullptr;
    // Rows of a video picture turned for GL.
    std::vector<uint8_t> m_vucPresentRows;
    unsigned int m_uiPresentRate = 0;
    // The window the swap interval was last set for (SDL's id), whether the
    // swaps wait for its display, and whether they were found not to.
    Uint32 m_uiIntervalWindow = 0;
    bool m_bPaced = false;
    // Set by WatchPacing and not cleared again, so the finding holds for every later window and
    // rate of this device.
    bool m_bPacingFailed = false;
    // Start of the swap count in WatchPacing; the empty time means that no count is running.
    std::chrono::steady_clock::time_point m_kWatchStart;
    std::chrono::steady_clock::time_point m_kLastSwap;
    unsigned int m_uiWatchSwaps = 0;
    uint64_t m_uiReadbacks = 0;
    SDL_GLContext m_pContext = nullptr;
    SDL_Cursor* m_pCursor = nullptr;
    std::set<uint32_t> m_kVolumes;
    GLuint m_uiVertexArray = 0;
    uint32_t m_uiBackBuffer = 0;
    // The target a video picture is copied through.
    uint32_t m_uiPicture = 0;
    // The target drawn into, as the caller named it, with 0 for the frame buffer. Methods that
    // bind something else for a while restore GL's binding from it.
    uint32_t m_uiBound = 0;
    // These four begin as GL stands after Open: depth test and depth writing on, blending off. GL
    // is changed only together with them, except for the moment in Clear.
    bool m_bDepthTest = true;
    bool m_bDepthWrite = true;
    bool m_bAlphaBlend = false;
    bool m_bAdditiveBlend = false;
    std::map<uint32_t, CTarget> m_kTargets;
    std::map<uint32_t, std::pair<unsigned int, unsigned int>> m_kTextureSizes;
    bool m_bCompressedTextures = false;
    // Mutable because const methods such as GetDescription are timed as well.
    mutable CCallClock m_kCallTime;
    // Floats held by each living vertex buffer, by name.
    std::map<uint32_t, size_t> m_kBufferSizes;
};

} // namespace

// The device comes unopened: no window or context exists until Open is called, so SetPresentWindow
// can still be called before it.
std::unique_ptr<NiDX9Device> NiDX9Device::CreateGL()
{
    return std::make_unique<CGLDevice>();
}
