#pragma once

// Writes AVI clips with libavformat: an MPEG-4 video stream whose frames a
// painter fills (YUV 4:2:0 planes) and a 16-bit PCM stream at 48 kHz whose
// samples a second function gives. The game's player reads exactly this.
// It also writes the player's other container, an MPEG program stream of
// MPEG-1 video and layer II sound muxed with libavformat's defaults, as
// ffmpeg makes it.

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ClipGen
{
struct CClipFormat
{
    int m_iWidth = 64;
    int m_iHeight = 48;
    int m_iFps = 20;
    float m_fSeconds = 0.5f;
    bool m_bVideo = true;
    bool m_bAudio = true;
    int m_iAudioChannels = 2;
    // Bits a second of the video; 0 keeps the encoder's default.
    std::int64_t m_iBitRate = 0;
    // "avi" or "mpeg" (whose video takes only the standard frame rates).
    const char* m_pcContainer = "avi";
    // Seconds of pictures the file holds before the sound of their time:
    // streams that lie this far apart, as no muxer writes them.
    float m_fAudioLag = 0.0f;
};

// One picture to paint: planes 0 (luma, full size), 1 and 2 (chroma, half size).
struct CPicture
{
    std::uint8_t* m_apPlane[3] = {};
    int m_aiStride[3] = {};
    int m_iWidth = 0;
    int m_iHeight = 0;
};

// fnPaint(frame index, picture); fnSample(sample index, channel) in [-1, 1].
using FPaint = std::function<void(int, CPicture&)>;
using FSample = std::function<double(int, int)>;

class CClipWriter
{
public:
    CClipWriter() = default;
    CClipWriter(const CClipWriter&) = delete;
    CClipWriter& operator=(const CClipWriter&) = delete;
    ~CClipWriter()
    {
        avcodec_free_context(&m_pVideo);
        avcodec_free_context(&m_pAudio);
        av_frame_free(&m_pFrame);
        av_packet_free(&m_pPacket);
        if (m_pOutput)
        {
            if (m_pOutput->pb)
                avio_closep(&m_pOutput->pb);
            avformat_free_context(m_pOutput);
        }
    }

    bool Write(const std::filesystem::path& path, const CClipFormat& format, const FPaint& fnPaint,
               const FSample& fnSample)
    {
        if (m_pOutput)
            return false; // one clip a writer
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        if (avformat_alloc_output_context2(&m_pOutput, nullptr, format.m_pcContainer, path.string().c_str()) < 0)
            return false;
        m_pFrame = av_frame_alloc();
        m_pPacket = av_packet_alloc();
        m_format = format;
        if (!m_pFrame || !m_pPacket || (format.m_bVideo && !OpenVideo()) || (format.m_bAudio && !OpenAudio()))
            return false;
        if (avio_open(&m_pOutput->pb, path.string().c_str(), AVIO_FLAG_WRITE) < 0 ||
            avformat_write_header(m_pOutput, nullptr) < 0)
            return false;
        const int iFrames = static_cast<int>(format.m_fSeconds * float(format.m_iFps));
        const int iSamples = format.m_bAudio ? static_cast<int>(format.m_fSeconds * 48000.0f) : 0;
        int iSample = 0;
        for (int i = 0; i < iFrames || iSample < iSamples; ++i)
        {
            if (format.m_bVideo && i < iFrames && !WriteVideoFrame(i, fnPaint))
                return false;
            // The audio of the same time span (or the lag earlier), in blocks
            // of 960 samples or the encoder's frame.
            const int iBlock = format.m_bAudio && m_pAudio->frame_size > 0 ? m_pAudio->frame_size : 960;
            const int iUntil = std::min(
                iSamples, static_cast<int>(48000.0f * (float(i + 1) / float(format.m_iFps) - format.m_fAudioLag)));
            for (; iSample < iUntil; iSample += iBlock)
            {
                if (!WriteAudioBlock(iSample, std::min(iBlock, iSamples - iSample), fnSample))
                    return false;
            }
        }
        if ((format.m_bVideo && !Encode(m_pVideo, m_pVideoStream, nullptr)) ||
            (format.m_bAudio && !Encode(m_pAudio, m_pAudioStream, nullptr)))
            return false;
        return av_write_trailer(m_pOutput) == 0;
    }

private:
    bool OpenVideo()
    {
        const AVCodec* pCodec = avcodec_find_encoder(IsMpeg() ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG4);
        m_pVideoStream = avformat_new_stream(m_pOutput, nullptr);
        m_pVideo = pCodec ? avcodec_alloc_context3(pCodec) : nullptr;
        if (!m_pVideo || !m_pVideoStream)
            return false;
        m_pVideo->width = m_format.m_iWidth;
        m_pVideo->height = m_format.m_iHeight;
        m_pVideo->time_base = AVRational{1, m_format.m_iFps};
        m_pVideo->framerate = AVRational{m_format.m_iFps, 1};
        m_pVideo->pix_fmt = AV_PIX_FMT_YUV420P;
        m_pVideo->gop_size = IsMpeg() ? 12 : 5;
        if (m_format.m_iBitRate > 0)
            m_pVideo->bit_rate = m_format.m_iBitRate;
        if (m_pOutput->oformat->flags & AVFMT_GLOBALHEADER)
            m_pVideo->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(m_pVideo, pCodec, nullptr) < 0)
            return false;
        m_pVideoStream->time_base = m_pVideo->time_base;
        m_pVideoStream->avg_frame_rate = m_pVideo->framerate;
        return avcodec_parameters_from_context(m_pVideoStream->codecpar, m_pVideo) >= 0;
    }

    bool OpenAudio()
    {
        const AVCodec* pCodec = avcodec_find_encoder(IsMpeg() ? AV_CODEC_ID_MP2 : AV_CODEC_ID_PCM_S16LE);
        m_pAudioStream = avformat_new_stream(m_pOutput, nullptr);
        m_pAudio = pCodec ? avcodec_alloc_context3(pCodec) : nullptr;
        if (!m_pAudio || !m_pAudioStream)
            return false;
        m_pAudio->sample_fmt = AV_SAMPLE_FMT_S16;
        m_pAudio->sample_rate = 48000;
        av_channel_layout_default(&m_pAudio->ch_layout, m_format.m_iAudioChannels);
        m_pAudio->time_base = AVRational{1, 48000};
        if (avcodec_open2(m_pAudio, pCodec, nullptr) < 0)
            return false;
        m_pAudioStream->time_base = m_pAudio->time_base;
        return avcodec_parameters_from_context(m_pAudioStream->codecpar, m_pAudio) >= 0;
    }

    bool WriteVideoFrame(int iIndex, const FPaint& fnPaint)
    {
        av_frame_unref(m_pFrame);
        m_pFrame->format = AV_PIX_FMT_YUV420P;
        m_pFrame->width = m_format.m_iWidth;
        m_pFrame->height = m_format.m_iHeight;
        if (av_frame_get_buffer(m_pFrame, 0) < 0)
            return false;
        CPicture picture;
        for (int p = 0; p < 3; ++p)
        {
            picture.m_apPlane[p] = m_pFrame->data[p];
            picture.m_aiStride[p] = m_pFrame->linesize[p];
        }
        picture.m_iWidth = m_format.m_iWidth;
        picture.m_iHeight = m_format.m_iHeight;
        fnPaint(iIndex, picture);
        m_pFrame->pts = iIndex;
        return Encode(m_pVideo, m_pVideoStream, m_pFrame);
    }

    bool WriteAudioBlock(int iFirst, int iCount, const FSample& fnSample)
    {
        av_frame_unref(m_pFrame);
        m_pFrame->format = AV_SAMPLE_FMT_S16;
        m_pFrame->sample_rate = 48000;
        m_pFrame->nb_samples = iCount;
        av_channel_layout_default(&m_pFrame->ch_layout, m_format.m_iAudioChannels);
        if (av_frame_get_buffer(m_pFrame, 0) < 0)
            return false;
        auto* psSamples = reinterpret_cast<std::int16_t*>(m_pFrame->data[0]);
        for (int i = 0; i < iCount; ++i)
        {
            for (int c = 0; c < m_format.m_iAudioChannels; ++c)
            {
                const double dValue = std::clamp(fnSample(iFirst + i, c), -1.0, 1.0);
                psSamples[m_format.m_iAudioChannels * i + c] = static_cast<std::int16_t>(dValue * 32767.0);
            }
        }
        m_pFrame->pts = iFirst;
        return Encode(m_pAudio, m_pAudioStream, m_pFrame);
    }

    bool Encode(AVCodecContext* pCodec, AVStream* pStream, const AVFrame* pFrame)
    {
        if (avcodec_send_frame(pCodec, pFrame) < 0)
            return false;
        while (avcodec_receive_packet(pCodec, m_pPacket) >= 0)
        {
            av_packet_rescale_ts(m_pPacket, pCodec->time_base, pStream->time_base);
            m_pPacket->stream_index = pStream->index;
            // Lagging sound is written where it falls, not interleaved.
            if ((m_format.m_fAudioLag > 0.0f ? av_write_frame(m_pOutput, m_pPacket)
                                             : av_interleaved_write_frame(m_pOutput, m_pPacket)) < 0)
                return false;
        }
        return true;
    }

    bool IsMpeg() const { return std::string(m_format.m_pcContainer) == "mpeg"; }

    CClipFormat m_format;
    AVFormatContext* m_pOutput = nullptr;
    AVStream* m_pVideoStream = nullptr;
    AVStream* m_pAudioStream = nullptr;
    AVCodecContext* m_pVideo = nullptr;
    AVCodecContext* m_pAudio = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
};
} // namespace ClipGen
