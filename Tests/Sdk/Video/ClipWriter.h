#pragma once

// Writes small test clips with libavformat: an AVI file with an MPEG-4 video
// stream of moving bars and a 16-bit PCM tone (stereo or mono, silent until
// its start time).

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <filesystem>
#include <string>

namespace Test
{
struct CClipSpec
{
    int m_iWidth = 64;
    int m_iHeight = 48;
    int m_iFps = 20;
    float m_fSeconds = 0.5f;
    bool m_bVideo = true;
    bool m_bAudio = true;
    int m_iAudioChannels = 2;
    float m_fToneStart = 0.0f;
};

class CClipWriter
{
public:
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

    bool Write(const std::filesystem::path& path, const CClipSpec& spec)
    {
        std::filesystem::create_directories(path.parent_path());
        if (avformat_alloc_output_context2(&m_pOutput, nullptr, "avi", path.string().c_str()) < 0)
            return false;
        m_pFrame = av_frame_alloc();
        m_pPacket = av_packet_alloc();
        m_spec = spec;
        if ((spec.m_bVideo && !OpenVideo(spec)) || (spec.m_bAudio && !OpenAudio()))
            return false;
        if (avio_open(&m_pOutput->pb, path.string().c_str(), AVIO_FLAG_WRITE) < 0 ||
            avformat_write_header(m_pOutput, nullptr) < 0)
            return false;
        const int iFrames = static_cast<int>(spec.m_fSeconds * float(spec.m_iFps));
        const int iSamples = static_cast<int>(spec.m_fSeconds * 48000.0f);
        int iSample = 0;
        for (int i = 0; i < iFrames || iSample < iSamples; ++i)
        {
            if (spec.m_bVideo && i < iFrames && !WriteVideoFrame(i, spec))
                return false;
            // The audio of the same time span, in blocks of 960 samples.
            const int iUntil = std::min(iSamples, static_cast<int>(48000.0f * float(i + 1) / float(spec.m_iFps)));
            for (; spec.m_bAudio && iSample < iUntil; iSample += 960)
            {
                if (!WriteAudioBlock(iSample, std::min(960, iSamples - iSample)))
                    return false;
            }
            if (!spec.m_bAudio)
                iSample = iSamples;
        }
        if ((spec.m_bVideo && !Drain(m_pVideo, m_pVideoStream)) || (spec.m_bAudio && !Drain(m_pAudio, m_pAudioStream)))
            return false;
        return av_write_trailer(m_pOutput) == 0;
    }

private:
    bool OpenVideo(const CClipSpec& spec)
    {
        const AVCodec* pCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        m_pVideoStream = avformat_new_stream(m_pOutput, nullptr);
        m_pVideo = pCodec ? avcodec_alloc_context3(pCodec) : nullptr;
        if (!m_pVideo || !m_pVideoStream)
            return false;
        m_pVideo->width = spec.m_iWidth;
        m_pVideo->height = spec.m_iHeight;
        m_pVideo->time_base = AVRational{1, spec.m_iFps};
        m_pVideo->framerate = AVRational{spec.m_iFps, 1};
        m_pVideo->pix_fmt = AV_PIX_FMT_YUV420P;
        m_pVideo->gop_size = 5;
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
        const AVCodec* pCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        m_pAudioStream = avformat_new_stream(m_pOutput, nullptr);
        m_pAudio = pCodec ? avcodec_alloc_context3(pCodec) : nullptr;
        if (!m_pAudio || !m_pAudioStream)
            return false;
        m_pAudio->sample_fmt = AV_SAMPLE_FMT_S16;
        m_pAudio->sample_rate = 48000;
        av_channel_layout_default(&m_pAudio->ch_layout, m_spec.m_iAudioChannels);
        m_pAudio->time_base = AVRational{1, 48000};
        if (avcodec_open2(m_pAudio, pCodec, nullptr) < 0)
            return false;
        m_pAudioStream->time_base = m_pAudio->time_base;
        return avcodec_parameters_from_context(m_pAudioStream->codecpar, m_pAudio) >= 0;
    }

    bool WriteVideoFrame(int iIndex, const CClipSpec& spec)
    {
        av_frame_unref(m_pFrame);
        m_pFrame->format = AV_PIX_FMT_YUV420P;
        m_pFrame->width = spec.m_iWidth;
        m_pFrame->height = spec.m_iHeight;
        if (av_frame_get_buffer(m_pFrame, 0) < 0)
            return false;
        for (int y = 0; y < spec.m_iHeight; ++y)
        {
            for (int x = 0; x < spec.m_iWidth; ++x)
                m_pFrame->data[0][y * m_pFrame->linesize[0] + x] = static_cast<std::uint8_t>((x + iIndex * 8) * 3);
        }
        for (int p = 1; p < 3; ++p)
        {
            for (int y = 0; y < spec.m_iHeight / 2; ++y)
                std::fill_n(m_pFrame->data[p] + y * m_pFrame->linesize[p], spec.m_iWidth / 2, std::uint8_t(128));
        }
        m_pFrame->pts = iIndex;
        return Encode(m_pVideo, m_pVideoStream, m_pFrame);
    }

    bool WriteAudioBlock(int iFirst, int iCount)
    {
        av_frame_unref(m_pFrame);
        m_pFrame->format = AV_SAMPLE_FMT_S16;
        m_pFrame->sample_rate = 48000;
        m_pFrame->nb_samples = iCount;
        av_channel_layout_default(&m_pFrame->ch_layout, m_spec.m_iAudioChannels);
        if (av_frame_get_buffer(m_pFrame, 0) < 0)
            return false;
        auto* psSamples = reinterpret_cast<std::int16_t*>(m_pFrame->data[0]);
        const int iStart = static_cast<int>(m_spec.m_fToneStart * 48000.0f);
        for (int i = 0; i < iCount; ++i)
        {
            const int iSample = iFirst + i;
            const auto sValue = static_cast<std::int16_t>(
                iSample < iStart ? 0.0 : 16000.0 * std::sin(2.0 * 3.14159265 * 440.0 * double(iSample) / 48000.0));
            for (int c = 0; c < m_spec.m_iAudioChannels; ++c)
                psSamples[m_spec.m_iAudioChannels * i + c] = sValue;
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
            if (av_interleaved_write_frame(m_pOutput, m_pPacket) < 0)
                return false;
        }
        return true;
    }

    bool Drain(AVCodecContext* pCodec, AVStream* pStream) { return Encode(pCodec, pStream, nullptr); }

    CClipSpec m_spec;
    AVFormatContext* m_pOutput = nullptr;
    AVStream* m_pVideoStream = nullptr;
    AVStream* m_pAudioStream = nullptr;
    AVCodecContext* m_pVideo = nullptr;
    AVCodecContext* m_pAudio = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
};
} // namespace Test
