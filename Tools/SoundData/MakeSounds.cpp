// Writes the game's first sound files: two music loops (".ogg") and the
// interface and effect sounds (".wav"), synthesised here so that the data
// folder holds nothing copied from elsewhere.
//
//   SkarvelMakeSounds <data folder>

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// Synthesises the whole sound set in memory and then encodes it to disk. A builder starts from a
// zeroed buffer made by Silence, mixes or assigns samples into it with the note, drum and noise
// helpers, and returns it by value. main pairs the builders with file names and passes the results
// to Write, which picks the encoding from the extension. Noise generators are local to the
// function that starts them, so the order in which sounds are built does not change their content.
// The writes are chained with &&, so the first failure stops the run.
constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;

// A fixed generator: the files come out the same on every run.
class CNoise
{
public:
    // Steps a 32-bit linear congruential generator, relying on unsigned wrap-around as its
    // modulus. The result lies in [-1, 1), ready to be used as a sample.
    double Next()
    {
        m_uiState = m_uiState * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped. The remaining 24 bits divided by 2^24 give [0, 1), which is then stretched to
        // [-1, 1).
        return double(m_uiState >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

private:
    // The fixed start value means that two fresh generators yield the same sequence.
    std::uint32_t m_uiState = 0x5EED1234u;
};

// The sample count is kept a multiple of the channel count: in stereo, frame f occupies elements
// 2f (left) and 2f + 1 (right).
struct CSound
{
    int m_iChannels = 1;
    std::vector<float> m_vfSamples; // interleaved

    // Samples per channel, not floats in the buffer. The channel count must not be zero.
    std::size_t Frames() const { return m_vfSamples.size() / std::size_t(m_iChannels); }
};

// Fixes the length of a sound for good, since the mixing helpers stop at the end of the buffer and
// don't grow it. Eight seconds in stereo give 352800 frames and 705600 floats.
CSound Silence(double dSeconds, int iChannels)
{
    CSound sound;
    sound.m_iChannels = iChannels;
    // The frame count is truncated before it is multiplied by the channels, so the buffer can't
    // end in the middle of a frame.
    sound.m_vfSamples.assign(std::size_t(dSeconds * RATE) * std::size_t(iChannels), 0.0f);
    return sound;
}

// Equal temperament around note 69 at 440 Hz, where twelve steps double the frequency: note 57
// gives 220 Hz and note 45 gives 110 Hz.
double Midi(int iNote)
{
    return 440.0 * std::pow(2.0, (iNote - 69) / 12.0);
}

// A soft organ-like note with a short attack and release, added at a time.
void AddNote(CSound& sound, double dStart, double dLength, int iNote, double dGain, double dPan)
{
    const double dHz = Midi(iNote);
    const auto uiFirst = std::size_t(dStart * RATE);
    const auto uiCount = std::size_t(dLength * RATE);
    // The second condition cuts off a note that would run past the end of the buffer.
    for (std::size_t i = 0; i < uiCount && uiFirst + i < sound.Frames(); ++i)
    {
        const double t = double(i) / RATE;
        // Rises over the first 20 ms and falls over the last 80 ms, so a note begins and ends near
        // zero without a click. A note of 0.2 seconds starts its release at 0.12. Because t stays
        // below dLength, the release factor doesn't turn negative.
        const double dEnvelope = std::min(1.0, t / 0.02) * std::min(1.0, (dLength - t) / 0.08);
        const double dValue =
            dGain * dEnvelope *
            (std::sin(2 * PI * dHz * t) + 0.3 * std::sin(4 * PI * dHz * t) + 0.1 * std::sin(6 * PI * dHz * t));
        const std::size_t uiFrame = (uiFirst + i) * std::size_t(sound.m_iChannels);
        if (sound.m_iChannels == 2)
        {
            // dPan runs from -1 (left) to 1 (right), and the two shares add up to dValue. At -0.3
            // the left gets 0.65 and the right 0.35. A centred note gets half on each side, the
            // same factor that the mono branch uses.
            sound.m_vfSamples[uiFrame] += float(dValue * (1.0 - dPan) * 0.5);
            sound.m_vfSamples[uiFrame + 1] += float(dValue * (1.0 + dPan) * 0.5);
        }
        else
            sound.m_vfSamples[uiFrame] += float(dValue * 0.5);
    }
}

// A drum hit: decaying noise through a crude low-pass, with a pitch drop.
void AddDrum(CSound& sound, double dStart, double dGain, double dTone, CNoise& noise)
{
    // The generator comes from the caller, so successive hits in one piece draw different noise
    // while the piece as a whole stays repeatable.
    const auto uiFirst = std::size_t(dStart * RATE);
    double dLow = 0.0;
    // A hit is cut after a quarter of a second, when the decay has already fallen to exp(-4.5),
    // about 0.011.
    for (std::size_t i = 0; i < std::size_t(0.25 * RATE) && uiFirst + i < sound.Frames(); ++i)
    {
        const double t = double(i) / RATE;
        // Moves a fifth of the way towards the new noise value, which damps fast changes. The
        // generator is advanced once a frame, not once a channel, so both sides of a stereo sound
        // get the same hit.
        dLow += 0.2 * (noise.Next() - dLow);
        // The phase t * (1 - t) gives a momentary frequency of dTone * (1 - 2t), so a 60 Hz drum
        // has dropped to 30 Hz when it is cut at 0.25 seconds.
        const double dBody = std::sin(2 * PI * dTone * t * (1.0 - t));
        const double dValue = dGain * std::exp(-t * 18.0) * (0.6 * dBody + 0.4 * dLow);
        for (int c = 0; c < sound.m_iChannels; ++c)
            sound.m_vfSamples[(uiFirst + i) * std::size_t(sound.m_iChannels) + std::size_t(c)] += float(dValue);
    }
}

CSound MenuMusic()
{
    // Eight seconds, four chords of two seconds, a slow melody on top.
    CSound sound = Silence(8.0, 2);
    const int aaiChords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}};
    const int aiMelody[8] = {76, 74, 72, 74, 72, 71, 69, 71};
    for (int c = 0; c < 4; ++c)
    {
        // The three chord notes are spread at pans -0.3, 0 and 0.3, and the chord's first note is
        // doubled an octave lower in the centre.
        for (int n = 0; n < 3; ++n)
            AddNote(sound, c * 2.0, 2.0, aaiChords[c][n], 0.10, -0.3 + 0.3 * n);
        AddNote(sound, c * 2.0, 2.0, aaiChords[c][0] - 12, 0.12, 0.0);
    }
    // Notes of 0.9 seconds on a one-second grid leave a short gap between them. All the parts have
    // faded out by the end of the buffer and start from zero, so the loop joins without a jump.
    for (int m = 0; m < 8; ++m)
        AddNote(sound, m * 1.0, 0.9, aiMelody[m], 0.08, 0.2);
    return sound;
}

CSound MatchMusic()
{
    // Six seconds at 120 beats a minute: bass, drums and a riff.
    CSound sound = Silence(6.0, 2);
    // One generator serves all twelve hits, which keeps them from sounding identical.
    CNoise noise;
    const int aiBass[4] = {45, 45, 48, 43};
    for (int b = 0; b < 12; ++b)
    {
        // The bass note changes every three beats: 45 for beats 0 to 5, 48 for beats 6 to 8 and 43
        // for beats 9 to 11.
        AddNote(sound, b * 0.5, 0.45, aiBass[(b / 3) % 4], 0.16, 0.0);
        // Even beats get the loud low drum, odd beats the quieter high one.
        AddDrum(sound, b * 0.5, b % 2 == 0 ? 0.5 : 0.3, b % 2 == 0 ? 60.0 : 180.0, noise);
    }
    const int aiRiff[6] = {69, 72, 74, 72, 76, 74};
    // Four notes a second fill the six seconds with four passes of the six-note riff. One pass
    // lasts 1.5 seconds, or three beats, so it lines up with the bass changes. Neighbouring notes
    // alternate between left and right.
    for (int r = 0; r < 24; ++r)
        AddNote(sound, r * 0.25, 0.2, aiRiff[r % 6], 0.06, r % 2 ? 0.4 : -0.4);
    return sound;
}

CSound Click()
{
    CSound sound = Silence(0.04, 1);
    for (std::size_t i = 0; i < sound.Frames(); ++i)
    {
        const double t = double(i) / RATE;
        // The sine starts at zero, and the decay reaches exp(-6), about 0.0025, by the end of the
        // 40 ms, so neither end needs a fade of its own.
        sound.m_vfSamples[i] = float(0.6 * std::exp(-t * 150.0) * std::sin(2 * PI * 1800.0 * t));
    }
    return sound;
}

// Calls with different tones share the same noise and differ only in the pitch of the drum body.
// The buffer is 50 ms longer than the drum, which leaves a short silent tail.
CSound Hit(double dTone)
{
    CSound sound = Silence(0.3, 1);
    CNoise noise;
    AddDrum(sound, 0.0, 0.8, dTone, noise);
    return sound;
}

CSound Spell()
{
    // A rising sweep with a shimmer.
    CSound sound = Silence(0.8, 1);
    double dPhase = 0.0;
    for (std::size_t i = 0; i < sound.Frames(); ++i)
    {
        const double t = double(i) / RATE;
        // The phase is summed step by step because the frequency changes, from 300 Hz to 1020 Hz
        // over 0.8 seconds. Putting the changing frequency straight into sin(2 * PI * f * t) would
        // make the pitch climb twice as fast.
        dPhase += 2 * PI * (300.0 + 900.0 * t) / RATE;
        const double dEnvelope = std::min(1.0, t / 0.05) * std::exp(-t * 3.0);
        sound.m_vfSamples[i] = float(0.4 * dEnvelope * (std::sin(dPhase) + 0.3 * std::sin(3 * dPhase)));
    }
    return sound;
}

CSound Treasure()
{
    // Two bell tones.
    CSound sound = Silence(0.9, 1);
    for (int n = 0; n < 2; ++n)
    {
        const double dHz = n == 0 ? 988.0 : 1319.0;
        // The second tone enters 0.12 seconds later while the first still rings, which is why the
        // samples are added and not assigned.
        const auto uiFirst = std::size_t(n * 0.12 * RATE);
        for (std::size_t i = 0; uiFirst + i < sound.Frames(); ++i)
        {
            const double t = double(i) / RATE;
            // The upper partial at 2.76 times the base is not a whole multiple, and that gives the
            // tone its metallic colour. At the second strike the first has decayed to about 0.55,
            // so the sum peaks below 0.76 and stays clear of full scale.
            sound.m_vfSamples[uiFirst + i] += float(
                0.35 * std::exp(-t * 5.0) * (std::sin(2 * PI * dHz * t) + 0.4 * std::sin(2 * PI * 2.76 * dHz * t)));
        }
    }
    return sound;
}

// Adds noise through a one-pole low-pass (the smaller the smoothing, the
// deeper the sound), shaped by the envelope of the time in seconds.
template <typename TEnvelope> void AddSoftNoise(CSound& sound, double dSmoothing, TEnvelope envelope)
{
    // A generator of its own keeps the result independent of any noise the caller drew before.
    CNoise noise;
    double dLow = 0.0;
    for (std::size_t i = 0; i < sound.Frames(); ++i)
    {
        const double t = double(i) / RATE;
        dLow += dSmoothing * (noise.Next() - dLow);
        // Adds to what is already in the buffer, so it can be layered over a drum. Frame i is used
        // directly as the sample index, which holds for mono sounds only.
        sound.m_vfSamples[i] += float(envelope(t) * dLow);
    }
}

CSound Step()
{
    CSound sound = Silence(0.12, 1);
    AddSoftNoise(sound, 0.08, [](double t) { return 1.2 * std::exp(-t * 40.0); });
    return sound;
}

// The spells' sounds, one a kind of effect.

// A magic bolt: a falling tone with a crackle of noise.
CSound Bolt()
{
    CSound sound = Silence(0.5, 1);
    CNoise noise;
    double dPhase = 0.0;
    for (std::size_t i = 0; i < sound.Frames(); ++i)
    {
        const double t = double(i) / RATE;
        // Falls from 900 Hz to 400 Hz over the half second. The formula would reach zero at 0.9
        // seconds, so a longer bolt needs a gentler slope.
        dPhase += 2 * PI * (900.0 - 1000.0 * t) / RATE;
        const double dEnvelope = std::min(1.0, t / 0.02) * std::exp(-t * 5.0);
        sound.m_vfSamples[i] = float(dEnvelope * (0.35 * std::sin(dPhase) + 0.12 * noise.Next()));
    }
    return sound;
}

// A thrown thing: a swell of soft noise.
CSound Throw()
{
    CSound sound = Silence(0.35, 1);
    // Half a sine wave over the buffer's length, so the 0.35 must match the one given to Silence.
    // The gain is above 1 because such strong smoothing leaves little of the noise's level.
    AddSoftNoise(sound, 0.05, [](double t) { return 2.5 * std::sin(PI * t / 0.35); });
    return sound;
}

// A blow or a blast: a deep drum and a long rumble.
CSound Blast()
{
    CSound sound = Silence(0.8, 1);
    CNoise noise;
    AddDrum(sound, 0.0, 0.9, 45.0, noise);
    // The drum ends after a quarter of a second, and the rumble carries on alone until it has
    // faded to about 0.04 of its start.
    AddSoftNoise(sound, 0.03, [](double t) { return 1.5 * std::exp(-t * 4.0); });
    return sound;
}

// A lasting blessing: a trembling major chord.
CSound Aura()
{
    CSound sound = Silence(1.0, 1);
    for (std::size_t i = 0; i < sound.Frames(); ++i)
    {
        const double t = double(i) / RATE;
        // Fades in over 0.1 seconds and out over the last 0.3. The 1.0 is the buffer's length and
        // has to change with it.
        const double dEnvelope = std::min(1.0, t / 0.1) * std::min(1.0, (1.0 - t) / 0.3);
        // Swings the level between 0.5 and 1.0 eight times a second.
        const double dTremolo = 0.75 + 0.25 * std::sin(2 * PI * 8.0 * t);
        double dValue = 0.0;
        for (const double dHz : {523.0, 659.0, 784.0})
            dValue += std::sin(2 * PI * dHz * t);
        sound.m_vfSamples[i] = float(0.15 * dEnvelope * dTremolo * dValue);
    }
    return sound;
}

// A tune of plain tones, each note (a frequency, 0 for a rest, and its
// seconds) with a short attack and a decay, for the random events' cues.
struct CNote
{
    double m_dHz;
    double m_dSeconds;
};

// Lays the notes end to end without overlap. A larger dDecay makes them shorter and more plucked:
// at 90 a note of 0.09 seconds has died away before it ends, while at 1 a quarter-second note
// keeps over three quarters of its level.
CSound Tune(std::initializer_list<CNote> notes, double dDecay)
{
    double dTotal = 0.0;
    for (const CNote& note : notes)
        dTotal += note.m_dSeconds;
    CSound sound = Silence(dTotal, 1);
    std::size_t uiFirst = 0;
    for (const CNote& note : notes)
    {
        const auto uiFrames = std::size_t(note.m_dSeconds * RATE);
        // A rest skips the loop and leaves its frames at zero, but uiFirst still moves on by its
        // length.
        for (std::size_t i = 0; note.m_dHz > 0.0 && i < uiFrames && uiFirst + i < sound.Frames(); ++i)
        {
            const double t = double(i) / RATE;
            const double dEnvelope = std::min(1.0, t / 0.01) * std::exp(-t * dDecay);
            sound.m_vfSamples[uiFirst + i] = float(
                0.35 * dEnvelope * (std::sin(2 * PI * note.m_dHz * t) + 0.25 * std::sin(4 * PI * note.m_dHz * t)));
        }
        uiFirst += uiFrames;
    }
    return sound;
}

bool Write(const std::filesystem::path& path, const CSound& sound)
{
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = RATE;
    info.channels = sound.m_iChannels;
    // Any extension other than ".ogg" gives a 16-bit WAV.
    info.format = path.extension() == ".ogg" ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* pFile = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!pFile)
    {
        // With no handle to ask, a null one makes libsndfile report why the last open failed.
        std::fprintf(stderr, "%s: %s\n", path.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    // The two encodings used here share no bits, so this test is true for the Vorbis files only.
    // The quality has to be set before the first samples are written.
    if (info.format & SF_FORMAT_VORBIS)
    {
        double dQuality = 0.3;
        sf_command(pFile, SFC_SET_VBR_ENCODING_QUALITY, &dQuality, sizeof(dQuality));
    }
    const sf_count_t iFrames = sf_count_t(sound.Frames());
    const bool bOk = sf_writef_float(pFile, sound.m_vfSamples.data(), iFrames) == iFrames;
    // The close comes first in the expression so that it also runs after a short write. It can
    // fail as well, and both results must be good for the file to count as written.
    return sf_close(pFile) == 0 && bOk;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "usage: %s <data folder>\n", ppcArgv[0]);
        return 2;
    }
    const std::filesystem::path sounds = std::filesystem::path(ppcArgv[1]) / "Sounds";
    // Evaluated from left to right. After a failure the later files are not attempted, and those
    // already written stay in the folder.
    const bool bOk = Write(sounds / "Music/Menu.ogg", MenuMusic()) && Write(sounds / "Music/Match.ogg", MatchMusic()) &&
                     Write(sounds / "Gui/Click.wav", Click()) && Write(sounds / "FX/Hit.wav", Hit(70.0)) &&
                     Write(sounds / "FX/Hit_01.wav", Hit(95.0)) && Write(sounds / "FX/Hit_02.wav", Hit(120.0)) &&
                     Write(sounds / "FX/Spell.wav", Spell()) && Write(sounds / "FX/Treasure.wav", Treasure()) &&
                     Write(sounds / "FX/Step.wav", Step()) &&
                     // The spells'.
                     Write(sounds / "FX/Bolt.wav", Bolt()) && Write(sounds / "FX/Throw.wav", Throw()) &&
                     Write(sounds / "FX/Blast.wav", Blast()) && Write(sounds / "FX/Aura.wav", Aura()) &&
                     Write(sounds / "FX/Trap.wav", Tune({{650.0, 0.09}, {650.0, 0.11}}, 90.0)) &&
                     Write(sounds / "FX/Heal.wav", Tune({{660.0, 0.1}, {880.0, 0.1}, {1320.0, 0.35}}, 6.0)) &&
                     Write(sounds / "FX/Curse.wav", Tune({{392.0, 0.15}, {330.0, 0.15}, {262.0, 0.45}}, 4.0)) &&
                     Write(sounds / "FX/Summon.wav", Tune({{131.0, 0.2}, {196.0, 0.2}, {262.0, 0.5}}, 3.0)) &&
                     // The random events' cues.
                     Write(sounds / "RandomEvent/Jingle.wav",
                           Tune({{523.0, 0.12}, {659.0, 0.12}, {784.0, 0.12}, {1047.0, 0.3}}, 6.0)) &&
                     Write(sounds / "RandomEvent/PoliceMytho.wav",
                           Tune({{700.0, 0.25}, {950.0, 0.25}, {700.0, 0.25}, {950.0, 0.25}}, 1.0)) &&
                     Write(sounds / "RandomEvent/Bomb.wav", Tune({{1200.0, 0.05},
                                                                  {0.0, 0.2},
                                                                  {1200.0, 0.05},
                                                                  {0.0, 0.2},
                                                                  {1200.0, 0.05},
                                                                  {0.0, 0.2},
                                                                  {1200.0, 0.05},
                                                                  {0.0, 0.2}},
                                                                 30.0)) &&
                     Write(sounds / "RandomEvent/HideAndSeek.wav",
                           Tune({{440.0, 0.2}, {392.0, 0.2}, {349.0, 0.2}, {330.0, 0.4}}, 4.0)) &&
                     Write(sounds / "RandomEvent/Silence.wav", Tune({{110.0, 1.0}}, 3.0)) &&
                     Write(sounds / "RandomEvent/Speedy.wav", Tune({{523.0, 0.06},
                                                                    {587.0, 0.06},
                                                                    {659.0, 0.06},
                                                                    {698.0, 0.06},
                                                                    {784.0, 0.06},
                                                                    {880.0, 0.06},
                                                                    {988.0, 0.06},
                                                                    {1047.0, 0.2}},
                                                                   8.0)) &&
                     Write(sounds / "RandomEvent/DontTouch.wav", Tune({{220.0, 0.3}, {0.0, 0.1}, {220.0, 0.3}}, 2.0));
    return bOk ? 0 : 1;
}
