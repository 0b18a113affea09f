#include "Sdk/Video/VideoPlayer.h"

#include "Platform/FmodEx/FmodEx.h"
#include "Platform/Win32/MessagePump.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"

#include "Sdk/Data/Image.h"
#include "Sdk/Video/ClipWriter.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace
{
namespace W = Platform::Win32;
using CClock = std::chrono::steady_clock;

// Keeps what the player showed.
class CFrameRecorder : public DirectShow::IFrameSink
{
public:
    void OnVideoFrame(const DirectShow::CVideoFrame& frame) override
    {
        ++m_iFrames;
        m_iWidth = frame.m_iWidth;
        m_iHeight = frame.m_iHeight;
        m_uiBytes = frame.m_vRgba.size();
        m_uiLastNumber = frame.m_uiNumber;
        m_dLastTime = frame.m_dTime;
        if (m_bKeepPixels)
            m_vPixels = frame.m_vRgba;
        m_iAlpha = frame.m_vRgba.empty() ? 0 : frame.m_vRgba[3];
        if (m_pdAudioClock)
            m_vTimes.push_back({frame.m_dTime, *m_pdAudioClock});
    }
    // With an audio clock set: each frame's time beside the audio heard so far.
    const double* m_pdAudioClock = nullptr;
    std::vector<std::pair<double, double>> m_vTimes;
    int m_iFrames = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::size_t m_uiBytes = 0;
    std::uint64_t m_uiLastNumber = 0;
    double m_dLastTime = 0.0;
    bool m_bKeepPixels = false;
    std::vector<std::uint8_t> m_vPixels;
    int m_iAlpha = 0;
};

// A data folder with clips, a sound output on the memory output, and the
// frame loop of the video state: update, forward the graph's message, mix.
class VideoPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FMOD::System::SetMemoryOutput(true);
        ASSERT_EQ(FMOD_System_Create(&m_pSound), FMOD_OK);
        ASSERT_EQ(m_pSound->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
        m_files.Init();
        m_files.GetConfig()->SetCurrentDirectory(m_dir.Path().string());
        m_files.GetConfig()->SetDataDirectory("Data");
        CVideoPlayerDirectShow::SetFrameSink(&m_frames);
    }
    void TearDown() override
    {
        m_player.Release();
        CVideoPlayerDirectShow::SetFrameSink(nullptr);
        DirectShow::CFilterGraph::SetVideoDecodeDelay(0.0);
        m_pSound->release();
        FMOD::System::SetMemoryOutput(false);
    }

    bool Open(const std::string& strName)
    {
        m_node.GetOrCreateChild("filename")->m_Value.SetFromString(strName);
        Sdk::CVideoPlayerInit init(nullptr, &m_files, &m_node, nullptr);
        return m_player.Init(init);
    }
    // One frame of 10 ms; the audio the mixer took is kept.
    void Frame()
    {
        m_player.Update(0.01f);
        W::MSG message{};
        while (W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE))
        {
            if (message.message == CVideoPlayerDirectShow::NOTIFY_MESSAGE)
                m_player.OnWindowMessage(message.hwnd, message.message);
        }
        Pull(480);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The sound output takes frames, as the device would.
    void Pull(unsigned int uiFrames)
    {
        std::vector<float> vfMix(2 * std::size_t(uiFrames));
        m_pSound->mixOutput(vfMix.data(), uiFrames);
        for (std::size_t i = 0; i < vfMix.size(); ++i)
        {
            const float fLevel = std::fabs(vfMix[i]);
            m_fAudioPeak = std::max(m_fAudioPeak, fLevel);
            m_afSidePeak[i % 2] = std::max(m_afSidePeak[i % 2], fLevel);
            if (fLevel > 0.1f && m_uiFirstLoud == 0)
                m_uiFirstLoud = m_uiPulled + i / 2;
        }
        m_uiPulled += uiFrames;
        m_dAudioClock = double(m_uiPulled) / 48000.0;
    }
    // Frames until the clip is over; the seconds it took.
    double RunToEnd(double dLimit = 5.0)
    {
        const auto start = CClock::now();
        while (m_player.IsPlaying() && std::chrono::duration<double>(CClock::now() - start).count() < dLimit)
            Frame();
        return std::chrono::duration<double>(CClock::now() - start).count();
    }

    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_files;
    Sdk::CDataTree m_node{"Intro"};
    FMOD::System* m_pSound = nullptr;
    CFrameRecorder m_frames;
    CVideoPlayerDirectShow m_player;
    float m_fAudioPeak = 0.0f;
    float m_afSidePeak[2] = {0.0f, 0.0f};
    std::uint64_t m_uiPulled = 0;
    std::uint64_t m_uiFirstLoud = 0;
    double m_dAudioClock = 0.0;
};
} // namespace

TEST_F(VideoPlayerTest, ClipPlaysItsFramesAndSoundToTheEnd)
{
    ::Test::CClipWriter writer;
    ASSERT_TRUE(writer.Write(m_dir / "Data/Video/Intro.avi", ::Test::CClipSpec{}));
    ASSERT_TRUE(Open("Video/Intro.avi"));
    EXPECT_EQ(m_player.GetFileName(), m_files.GetFullPath(Sdk::CPath("Video/Intro.avi")).ToString());
    ASSERT_TRUE(m_player.Play());
    EXPECT_TRUE(m_player.IsPlaying());
    EXPECT_FALSE(m_player.Play()); // already running
    const double dSeconds = RunToEnd();
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_GT(dSeconds, 0.4);
    EXPECT_LT(dSeconds, 3.0);
    EXPECT_GE(m_frames.m_iFrames, 5);
    EXPECT_EQ(m_frames.m_iWidth, 64);
    EXPECT_EQ(m_frames.m_iHeight, 48);
    EXPECT_EQ(m_frames.m_uiBytes, 64u * 48u * 4u);
    EXPECT_EQ(m_frames.m_iAlpha, 255);
    EXPECT_GT(m_fAudioPeak, 0.2f); // the tone went through the sound output

    // After its end the clip plays again from its name.
    m_frames.m_iFrames = 0;
    ASSERT_TRUE(m_player.Play());
    RunToEnd();
    EXPECT_GE(m_frames.m_iFrames, 5);
}

// The intro the game ships: its pictures show the title in its gold over the
// dark ground, and its chord is heard. A picture from the middle of the clip
// is kept as Screenshots/Intro.png beside the tests.
TEST_F(VideoPlayerTest, TheShippedIntroShowsItsTitleAndPlaysItsChord)
{
    std::filesystem::create_directories(m_dir / "Data/Video");
    std::filesystem::copy_file(SKARVEL_PROJECT_DIR "/Data/Video/Intro.avi", m_dir / "Data/Video/Intro.avi");
    m_frames.m_bKeepPixels = true;
    ASSERT_TRUE(Open("Video/Intro.avi"));
    ASSERT_TRUE(m_player.Play());
    const auto start = CClock::now();
    while (m_frames.m_dLastTime < 1.6 && std::chrono::duration<double>(CClock::now() - start).count() < 5.0)
        Frame();
    ASSERT_GE(m_frames.m_dLastTime, 1.6) << "the clip stopped early";
    ASSERT_EQ(m_frames.m_iWidth, 640);
    ASSERT_EQ(m_frames.m_iHeight, 480);
    const std::vector<std::uint8_t> vPicture = m_frames.m_vPixels;
    ASSERT_EQ(vPicture.size(), 640u * 480u * 4u);
    auto pixel = [&](int x, int y) { return vPicture.data() + (std::size_t(y) * 640 + x) * 4; };
    // The title's letters cover at least a quarter of their box.
    int iGold = 0;
    int iCount = 0;
    for (int y = 178; y < 256; y += 2)
    {
        for (int x = 76; x < 564; x += 2, ++iCount)
        {
            const std::uint8_t* p = pixel(x, y);
            iGold += p[0] > 170 && p[1] > 130 && p[0] > p[2] + 40;
        }
    }
    EXPECT_GT(iGold * 4, iCount) << iGold << " gold pixels of " << iCount;
    // The ground under the title and in a corner: dark, not black, no gold.
    for (const auto& at : {std::make_pair(320, 420), std::make_pair(20, 20)})
    {
        const std::uint8_t* p = pixel(at.first, at.second);
        EXPECT_GT(p[0] + p[1] + p[2], 15) << at.first << "," << at.second;
        EXPECT_LT(p[0] + p[1] + p[2], 240) << at.first << "," << at.second;
    }

    // The image keeps its first row at the bottom.
    std::vector<std::uint8_t> vFlipped(vPicture.size());
    for (int y = 0; y < 480; ++y)
        std::memcpy(vFlipped.data() + std::size_t(479 - y) * 640 * 4, pixel(0, y), 640 * 4);
    Sdk::CImage image;
    std::filesystem::create_directories("Screenshots");
    std::filesystem::remove("Screenshots/Intro.png"); // the image library keeps a file it finds
    EXPECT_TRUE(image.Init() && image.Create(640, 480, Sdk::CImage::FORMAT_RGBA) &&
                image.SetPixels(vFlipped.data(), Sdk::CImage::FORMAT_RGBA) &&
                image.Save(Sdk::CPath("Screenshots/Intro.png")));

    RunToEnd();
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_GT(m_fAudioPeak, 0.1f);
}

TEST_F(VideoPlayerTest, PauseHoldsTheClipAndResumeGoesOn)
{
    ::Test::CClipWriter writer;
    ASSERT_TRUE(writer.Write(m_dir / "Data/Video/Intro.avi", ::Test::CClipSpec{{64, 48, 20, 0.6f, true, false}}));
    ASSERT_TRUE(Open("Video/Intro.avi"));
    ASSERT_TRUE(m_player.Play());
    for (int i = 0; i < 15; ++i)
        Frame();
    m_player.Pause();
    EXPECT_FALSE(m_player.IsPlaying());
    Frame();
    const std::uint64_t uiHeld = m_frames.m_uiLastNumber;
    for (int i = 0; i < 60; ++i) // longer than the clip: a paused clip does not end
        Frame();
    EXPECT_EQ(m_frames.m_uiLastNumber, uiHeld);
    m_player.Resume();
    EXPECT_TRUE(m_player.IsPlaying());
    RunToEnd();
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_GT(m_frames.m_uiLastNumber, uiHeld);
}

TEST_F(VideoPlayerTest, LoopingClipRewindsAndKeepsPlaying)
{
    ::Test::CClipWriter writer;
    ASSERT_TRUE(writer.Write(m_dir / "Data/Video/Loop.avi", ::Test::CClipSpec{{32, 32, 20, 0.25f, true, false}}));
    ASSERT_TRUE(Open("Video/Loop.avi"));
    m_player.SetLoop(true);
    ASSERT_TRUE(m_player.Play());
    EXPECT_GT(RunToEnd(1.0), 0.9); // still playing when the time is up
    EXPECT_TRUE(m_player.IsPlaying());
    EXPECT_GT(m_frames.m_uiLastNumber, 6u);

    // The next clip opened does not loop.
    m_player.Release();
    ASSERT_TRUE(Open("Video/Loop.avi"));
    ASSERT_TRUE(m_player.Play());
    RunToEnd(2.0);
    EXPECT_FALSE(m_player.IsPlaying());
}

TEST_F(VideoPlayerTest, AudioOnlyClipPlaysToTheEnd)
{
    ::Test::CClipWriter writer;
    ASSERT_TRUE(writer.Write(m_dir / "Data/Video/Sound.avi", ::Test::CClipSpec{{64, 48, 20, 0.3f, false, true}}));
    ASSERT_TRUE(Open("Video/Sound.avi"));
    ASSERT_TRUE(m_player.Play());
    RunToEnd();
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_EQ(m_frames.m_iFrames, 0);
    EXPECT_GT(m_fAudioPeak, 0.2f);
}

TEST_F(VideoPlayerTest, BrokenMissingAndWindowsMediaClipsFailCleanly)
{
    std::filesystem::create_directories(m_dir / "Data/Video");
    std::ofstream(m_dir / "Data/Video/Broken.avi") << "RIFF....AVI LIST not a clip at all";
    std::ofstream(m_dir / "Data/Video/Intro.WMV") << "whatever";
    for (const char* pcName : {"Video/Broken.avi", "Video/Missing.avi", "Video/Intro.WMV", "Video/a.wmv.avi"})
    {
        ASSERT_TRUE(Open(pcName)) << pcName;
        EXPECT_FALSE(m_player.Play()) << pcName;
        EXPECT_FALSE(m_player.IsPlaying()) << pcName;
        m_player.Release();
    }
}

TEST_F(VideoPlayerTest, NamesOutsideTheDataFolderAndEmptyNodesAreRefused)
{
    ::Test::CClipWriter writer;
    ASSERT_TRUE(writer.Write(m_dir / "Outside.avi", ::Test::CClipSpec{}));
    EXPECT_FALSE(Open("../Outside.avi"));
    EXPECT_FALSE(Open((m_dir / "Outside.avi").string()));
    Sdk::CDataTree empty("Intro");
    EXPECT_FALSE(m_player.Init(Sdk::CVideoPlayerInit(nullptr, &m_files, &empty, nullptr)));
    EXPECT_FALSE(m_player.Init(Sdk::CVideoPlayerInit(nullptr, nullptr, &m_node, nullptr)));
}

TEST_F(VideoPlayerTest, MonoClipSoundsOnBothSidesAtItsLevel)
{
    ::Test::CClipSpec spec{{64, 48, 20, 0.3f, false, true}};
    spec.m_iAudioChannels = 1;
    ::Test::CClipWriter writer;
    ASSERT_TRUE(writer.Write(m_dir / "Data/Video/Mono.avi", spec));
    ASSERT_TRUE(Open("Video/Mono.avi"));
    ASSERT_TRUE(m_player.Play());
    RunToEnd();
    const float fLevel = 16000.0f / 32768.0f; // the clip's own peak
    EXPECT_NEAR(m_afSidePeak[0], fLevel, 0.005f);
    EXPECT_NEAR(m_afSidePeak[1], fLevel, 0.005f);
}

namespace
{
// Takes connections on a loopback port until stopped, and counts them.
class CLoopbackListener
{
public:
    CLoopbackListener()
    {
        m_iSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t uiLength = sizeof(address);
        if (m_iSocket < 0 || bind(m_iSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_iSocket, 8) != 0 || getsockname(m_iSocket, reinterpret_cast<sockaddr*>(&address), &uiLength) != 0)
            return;
        m_iPort = ntohs(address.sin_port);
        m_thread = std::thread(
            [this]
            {
                while (!m_bStop)
                {
                    if (!Waiting(20))
                        continue;
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (Waiting(0))
                    {
                        const int iClient = accept(m_iSocket, nullptr, nullptr);
                        if (iClient >= 0)
                        {
                            ++m_iConnections;
                            close(iClient);
                        }
                    }
                }
            });
    }
    // The connections made so far. A client's connect on loopback returns
    // once the connection is in the listener's queue: those accepted and
    // those still queued are every one made before the call.
    int Connections()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_iConnections + (Waiting(0) ? 1 : 0);
    }
    ~CLoopbackListener()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_iSocket >= 0)
            close(m_iSocket);
    }
    int m_iSocket = -1;
    int m_iPort = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;

private:
    bool Waiting(int iMilliseconds) const
    {
        pollfd wait{m_iSocket, POLLIN, 0};
        return poll(&wait, 1, iMilliseconds) > 0;
    }
    std::mutex m_mutex;
    int m_iConnections = 0;
};

std::string Playlist(const std::string& strSegment)
{
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:0.5,\n" + strSegment +
           "\n#EXT-X-ENDLIST\n";
}
} // namespace

TEST_F(VideoPlayerTest, PlaylistClipOpensNothingItNames)
{
    CLoopbackListener listener;
    ASSERT_GT(listener.m_iPort, 0);
    ::Test::CClipWriter writer;
    ASSERT_TRUE(writer.Write(m_dir / "Outside.avi", ::Test::CClipSpec{}));
    std::filesystem::create_directories(m_dir / "Data/Video");
    std::ofstream(m_dir / "Data/Video/Remote.avi")
        << Playlist("http://127.0.0.1:" + std::to_string(listener.m_iPort) + "/segment.avi");
    std::ofstream(m_dir / "Data/Video/Local.avi") << Playlist((m_dir / "Outside.avi").string());
    for (const char* pcName : {"Video/Remote.avi", "Video/Local.avi"})
    {
        ASSERT_TRUE(Open(pcName)) << pcName;
        EXPECT_FALSE(m_player.Play()) << pcName;
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_FALSE(m_player.IsPlaying()) << pcName;
        EXPECT_EQ(m_frames.m_iFrames, 0) << pcName;
        m_player.Release();
    }
    EXPECT_EQ(listener.Connections(), 0);
}

// ffmpeg's default program-stream mux puts the sound up to 0.7 s after the
// pictures of its time: the player reads that far ahead for both streams,
// and a clip whose streams lie further apart plays within the same bound.
TEST_F(VideoPlayerTest, ClipsWhoseSoundLiesAfterItsPicturesPlayBoth)
{
    struct CCase
    {
        const char* m_pcName;
        const char* m_pcContainer;
        float m_fSeconds;
        float m_fAudioLag;
        bool m_bSound;  // heard from its time, else skipped as too late
        bool m_bCapped; // the read-ahead said what it cut
    };
    const CCase akCases[] = {
        {"Video/Muxed.mpg", "mpeg", 2.0f, 0.0f, true, false},
        {"Video/Lagging.avi", "avi", 2.0f, 0.9f, true, false},
        // All its sound after all its pictures, further than the player reads.
        {"Video/Apart.avi", "avi", 2.5f, 10.0f, false, true},
    };
    for (const CCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        ::Test::CClipSpec spec{{64, 48, 25, kCase.m_fSeconds, true, true}};
        spec.m_pcContainer = kCase.m_pcContainer;
        spec.m_fAudioLag = kCase.m_fAudioLag;
        spec.m_fToneStart = 0.5f;
        ::Test::CClipWriter writer;
        ASSERT_TRUE(writer.Write(m_dir / "Data" / kCase.m_pcName, spec));
        if (kCase.m_bCapped)
        {
            // Without its index the reader takes the streams as they lie.
            std::fstream file(m_dir / "Data" / kCase.m_pcName, std::ios::in | std::ios::out | std::ios::binary);
            std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const std::size_t uiIndex = strBytes.rfind("idx1");
            ASSERT_NE(uiIndex, std::string::npos);
            file.seekp(std::streamoff(uiIndex));
            file.write("JUNK", 4);
        }
        m_frames = CFrameRecorder();
        m_fAudioPeak = 0.0f;
        m_uiFirstLoud = 0;
        m_uiPulled = 0;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Open(kCase.m_pcName));
        ASSERT_TRUE(m_player.Play());
        const double dSeconds = RunToEnd();
        const std::string strLog = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(m_player.IsPlaying());
        EXPECT_LT(dSeconds, kCase.m_fSeconds + 1.5);
        // 95% of its pictures were presented.
        EXPECT_GE(double(m_frames.m_uiLastNumber), 0.95 * 25.0 * kCase.m_fSeconds);
        if (kCase.m_bSound)
        {
            EXPECT_GT(m_fAudioPeak, 0.2f);
            EXPECT_NEAR(double(m_uiFirstLoud) / 48000.0, 0.5, 0.05);
        }
        const std::string strCut = "reading ahead stops at 2 s or 64 MB of pictures";
        EXPECT_EQ(strLog.find(strCut) != std::string::npos, kCase.m_bCapped) << strLog;
        EXPECT_EQ(strLog.find(strCut), strLog.rfind(strCut)) << strLog; // once a clip
        m_player.Release();
    }
}

TEST_F(VideoPlayerTest, SlowDecodingDropsLateFramesAndKeepsSoundAndPictureTogether)
{
    // Two seconds at 20 frames a second, silent for the first, and a decoder
    // that needs 80 ms a frame: 1.6 times slower than the clip plays.
    ::Test::CClipSpec spec{{64, 48, 20, 2.0f, true, true}};
    spec.m_fToneStart = 1.0f;
    ::Test::CClipWriter writer;
    ASSERT_TRUE(writer.Write(m_dir / "Data/Video/Slow.avi", spec));
    DirectShow::CFilterGraph::SetVideoDecodeDelay(0.08);
    m_frames.m_pdAudioClock = &m_dAudioClock;
    ASSERT_TRUE(Open("Video/Slow.avi"));
    ASSERT_TRUE(m_player.Play());
    const auto start = CClock::now();
    double dSeconds = 0.0;
    while (m_player.IsPlaying() && dSeconds < 5.0)
    {
        // The output takes what the wall clock says it has played.
        const auto uiDue = static_cast<std::uint64_t>(dSeconds * 48000.0);
        while (m_uiPulled + 240 <= uiDue)
            Pull(240);
        m_player.Update(0.005f);
        W::MSG message{};
        while (W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE))
        {
            if (message.message == CVideoPlayerDirectShow::NOTIFY_MESSAGE)
                m_player.OnWindowMessage(message.hwnd, message.message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        dSeconds = std::chrono::duration<double>(CClock::now() - start).count();
    }
    std::printf("a 2 s clip decoding at 1.6x its time played in %.2f s, %zu pictures shown\n", dSeconds,
                m_frames.m_vTimes.size());
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_LE(dSeconds, 2.2);
    EXPECT_GE(m_frames.m_vTimes.size(), 5u);
    // The tone starts where the clip has it: the sound kept its time.
    EXPECT_NEAR(double(m_uiFirstLoud) / 48000.0, 1.0, 0.03);
    // Every picture shown is the one of the sound heard, within a frame (and
    // the 5 ms this loop sleeps, and the 11 ms the mixer reads ahead).
    for (const auto& [dFrameTime, dAudioTime] : m_frames.m_vTimes)
    {
        EXPECT_LE(dFrameTime - dAudioTime, 0.02) << dFrameTime;
        EXPECT_LE(dAudioTime - dFrameTime, 0.05 + 0.02) << dFrameTime;
    }
}

TEST(PlaceholderVideoPlayers, BinkNeedsItsRecordAndEndsAtOnceBinkFreeRefuses)
{
    Sdk::CDataTree node("Intro");
    CVideoPlayerBink bink;
    EXPECT_FALSE(bink.Init(Sdk::CVideoPlayerInit(nullptr, nullptr, &node, nullptr)));
    EXPECT_TRUE(bink.Init(Sdk::CVideoPlayerBinkInit(nullptr, nullptr, &node, nullptr, nullptr)));
    EXPECT_TRUE(bink.Play());
    EXPECT_FALSE(bink.IsPlaying());
    EXPECT_FALSE(bink.Update(0.1f));
    CVideoPlayerBinkFree binkFree;
    EXPECT_FALSE(binkFree.Init(Sdk::CVideoPlayerBinkInit(nullptr, nullptr, &node, nullptr, nullptr)));
    EXPECT_FALSE(binkFree.Play());
    EXPECT_TRUE(Sdk::IsKindOf<CVideoPlayer>(static_cast<CVideoPlayer*>(&binkFree)));
    EXPECT_EQ(CVideoPlayerDirectShow::GetStaticClassDesc()->GetName(), "CVideoPlayerDirectShow");
}

namespace
{
class CPlayingBink : public CVideoPlayerBink
{
public:
    bool IsPlaying() override { return true; }
};

class CTwoArgumentBink : public CVideoPlayerBink
{
public:
    using CVideoPlayerBink::Update;
    bool Update(float fSeconds, bool bFlag) override
    {
        m_fSeconds = fSeconds;
        m_bFlag = bFlag;
        ++m_iCalls;
        return true;
    }
    float m_fSeconds = -1.0f;
    bool m_bFlag = true;
    int m_iCalls = 0;
};
} // namespace

TEST(PlaceholderVideoPlayers, BinkUpdatesAnswerThroughTheObjectsOwnTable)
{
    CVideoPlayerBink bink;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(bink.Update(0.02f));
        EXPECT_FALSE(bink.Update(0.02f, true));
    }
    EXPECT_FALSE(bink.IsPlaying());

    CPlayingBink playing;
    CVideoPlayer& player = playing;
    EXPECT_TRUE(player.Update(0.0f));
    EXPECT_TRUE(player.Update(5.0f, true));

    CTwoArgumentBink two;
    CVideoPlayer& twoPlayer = two;
    EXPECT_TRUE(twoPlayer.Update(0.04f));
    EXPECT_EQ(two.m_iCalls, 1);
    EXPECT_FLOAT_EQ(two.m_fSeconds, 0.04f);
    EXPECT_FALSE(two.m_bFlag);
}
