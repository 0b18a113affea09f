#pragma once

// Spectral measurements of the mixer's output for the mixing-quality tests:
// a radix-2 FFT of a Blackman-Harris-windowed stretch of one channel, and
// band powers in dB relative to a full-scale sine (dBFS).

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace Test
{
class CSpectrum
{
public:
    // uiSize frames (a power of two) of one channel of interleaved stereo,
    // from frame uiFirst.
    CSpectrum(const std::vector<float>& vfStereo, int iChannel, std::size_t uiFirst, std::size_t uiSize, int iRate)
        : m_dBinHz(double(iRate) / double(uiSize)), m_vPower(uiSize / 2 + 1)
    {
        std::vector<std::complex<double>> vBins(uiSize);
        double dWindowPower = 0.0;
        for (std::size_t n = 0; n < uiSize; ++n)
        {
            const double dPhase = 2.0 * PI * double(n) / double(uiSize);
            const double dWindow =
                0.35875 - 0.48829 * std::cos(dPhase) + 0.14128 * std::cos(2 * dPhase) - 0.01168 * std::cos(3 * dPhase);
            dWindowPower += dWindow * dWindow;
            vBins[n] = dWindow * double(vfStereo[2 * (uiFirst + n) + std::size_t(iChannel)]);
        }
        Transform(vBins);
        // Parseval: a full-scale sine sums to N * sum(w^2) / 2 over its bins
        // (counting both halves of the spectrum).
        const double dFullScale = double(uiSize) * dWindowPower / 4.0;
        for (std::size_t k = 0; k < m_vPower.size(); ++k)
            m_vPower[k] = std::norm(vBins[k]) / dFullScale;
    }

    // Power between two frequencies, relative to a full-scale sine.
    double Power(double dFromHz, double dToHz) const
    {
        double dSum = 0.0;
        for (std::size_t k = 0; k < m_vPower.size(); ++k)
        {
            const double dHz = double(k) * m_dBinHz;
            if (dHz >= dFromHz && dHz <= dToHz)
                dSum += m_vPower[k];
        }
        return dSum;
    }
    // A tone's power: the bins of its window's main lobe.
    double TonePower(double dHz) const { return Power(dHz - LOBE_BINS * m_dBinHz, dHz + LOBE_BINS * m_dBinHz); }
    // Everything but DC and the tone, relative to the tone (THD+N).
    double NoiseAndDistortionDb(double dHz) const
    {
        const double dTone = TonePower(dHz);
        const double dAll = Power(LOBE_BINS * m_dBinHz, 1e9);
        return Db(std::max(dAll - dTone, 1e-30) / dTone);
    }
    static double Db(double dPower) { return 10.0 * std::log10(std::max(dPower, 1e-30)); }

private:
    static constexpr double PI = 3.14159265358979323846;
    static constexpr double LOBE_BINS = 6.0;

    static void Transform(std::vector<std::complex<double>>& vData)
    {
        const std::size_t uiSize = vData.size();
        for (std::size_t i = 1, j = 0; i < uiSize; ++i)
        {
            std::size_t uiBit = uiSize >> 1;
            for (; j & uiBit; uiBit >>= 1)
                j ^= uiBit;
            j ^= uiBit;
            if (i < j)
                std::swap(vData[i], vData[j]);
        }
        for (std::size_t uiLength = 2; uiLength <= uiSize; uiLength <<= 1)
        {
            const std::complex<double> step = std::polar(1.0, -2.0 * PI / double(uiLength));
            for (std::size_t i = 0; i < uiSize; i += uiLength)
            {
                std::complex<double> twiddle = 1.0;
                for (std::size_t k = 0; k < uiLength / 2; ++k, twiddle *= step)
                {
                    const std::complex<double> a = vData[i + k];
                    const std::complex<double> b = vData[i + k + uiLength / 2] * twiddle;
                    vData[i + k] = a + b;
                    vData[i + k + uiLength / 2] = a - b;
                }
            }
        }
    }

    double m_dBinHz;
    std::vector<double> m_vPower;
};
} // namespace Test
