// Runs every systematic mutation of model files through the model fuzzing's
// exercise (NiStreamExercise.h): every truncation, every single bit flipped,
// and two neighbouring ones, large or special values written at every
// offset, counts one off, and bytes or fields taken out or put in at every
// offset. Run by hand from the
// fuzz build (ASan and UBSan):
//   NiStreamMutations <file>...
// It prints the number of loads and accepted files and the time taken, and
// stops at the first fault.

#include "NiStreamExercise.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{
struct CCounts
{
    uint64_t m_uiLoads = 0;
    uint64_t m_uiAccepted = 0;
};

void Run(const std::vector<uint8_t>& vucBytes, size_t uiSize, CCounts& kCounts)
{
    ++kCounts.m_uiLoads;
    // A copy of the exact size, so that reading past the end is seen.
    std::vector<uint8_t> vucExact(vucBytes.begin(), vucBytes.begin() + static_cast<std::ptrdiff_t>(uiSize));
    if (Fuzz::ExerciseModelBytes(vucExact.data(), vucExact.size()))
        ++kCounts.m_uiAccepted;
}

template <class T> void WriteAt(std::vector<uint8_t>& vucBytes, size_t uiAt, T kValue)
{
    std::memcpy(vucBytes.data() + uiAt, &kValue, sizeof(T));
}

void MutateFile(const std::vector<uint8_t>& vucOriginal, CCounts& kCounts)
{
    const uint8_t aucBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    const uint16_t ausWords[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    const uint32_t auiLongs[] = {0x00000000, 0x00000001, 0x00000002, 0x00000100, 0x00000400, 0x0000FFFF,
                                 0x00010000, 0x40000000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    const float afFloats[] = {std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              3.0e38f,
                              -3.0e38f,
                              1.0e-40f,
                              -1.0f,
                              1.0e9f};
    std::vector<uint8_t> vucBytes = vucOriginal;
    Run(vucBytes, vucBytes.size(), kCounts);
    for (size_t uiLength = 0; uiLength < vucOriginal.size(); ++uiLength)
        Run(vucBytes, uiLength, kCounts);
    for (size_t uiAt = 0; uiAt < vucOriginal.size(); ++uiAt)
    {
        for (unsigned int uiBit = 0; uiBit < 8; ++uiBit)
        {
            vucBytes[uiAt] = static_cast<uint8_t>(vucOriginal[uiAt] ^ (1u << uiBit));
            Run(vucBytes, vucBytes.size(), kCounts);
        }
        for (uint8_t uc : aucBytes)
        {
            vucBytes[uiAt] = uc;
            Run(vucBytes, vucBytes.size(), kCounts);
        }
        vucBytes[uiAt] = vucOriginal[uiAt];
        auto runWide = [&](auto kValue)
        {
            if (uiAt + sizeof(kValue) > vucBytes.size())
                return;
            WriteAt(vucBytes, uiAt, kValue);
            Run(vucBytes, vucBytes.size(), kCounts);
            std::memcpy(vucBytes.data() + uiAt, vucOriginal.data() + uiAt, sizeof(kValue));
        };
        for (uint16_t us : ausWords)
            runWide(us);
        for (uint32_t ui : auiLongs)
            runWide(ui);
        for (float f : afFloats)
            runWide(f);
        // Counts one off either way.
        uint32_t uiLong = 0;
        if (uiAt + 4 <= vucBytes.size())
        {
            std::memcpy(&uiLong, vucOriginal.data() + uiAt, 4);
            runWide(uiLong + 1);
            runWide(uiLong - 1);
        }
        // Two neighbouring bits flipped.
        for (unsigned int uiBit = 0; uiBit < 7; ++uiBit)
        {
            vucBytes[uiAt] = static_cast<uint8_t>(vucOriginal[uiAt] ^ (3u << uiBit));
            Run(vucBytes, vucBytes.size(), kCounts);
        }
        vucBytes[uiAt] = vucOriginal[uiAt];
        // One byte or a whole 32-bit field taken out, a byte repeated, a zero
        // byte or a zero field put in.
        const auto at = [&](const std::vector<uint8_t>& v) { return v.begin() + static_cast<std::ptrdiff_t>(uiAt); };
        for (size_t uiRemoved : {size_t{1}, size_t{4}})
        {
            if (uiAt + uiRemoved > vucOriginal.size())
                continue;
            std::vector<uint8_t> vucShifted = vucOriginal;
            vucShifted.erase(at(vucShifted), at(vucShifted) + static_cast<std::ptrdiff_t>(uiRemoved));
            Run(vucShifted, vucShifted.size(), kCounts);
        }
        for (size_t uiInserted : {size_t{1}, size_t{4}})
        {
            std::vector<uint8_t> vucShifted = vucOriginal;
            vucShifted.insert(at(vucShifted), uiInserted, uint8_t{0});
            Run(vucShifted, vucShifted.size(), kCounts);
        }
        std::vector<uint8_t> vucRepeated = vucOriginal;
        vucRepeated.insert(at(vucRepeated), vucOriginal[uiAt]);
        Run(vucRepeated, vucRepeated.size(), kCounts);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <model file>...\n", argv[0]);
        return 2;
    }
    const auto kStart = std::chrono::steady_clock::now();
    CCounts kCounts;
    for (int i = 1; i < argc; ++i)
    {
        std::ifstream kFile(argv[i], std::ios::binary);
        if (!kFile)
        {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::vector<uint8_t> vucBytes{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        const uint64_t uiBefore = kCounts.m_uiLoads;
        MutateFile(vucBytes, kCounts);
        std::printf("%s: %zu bytes, %llu loads\n", argv[i], vucBytes.size(),
                    static_cast<unsigned long long>(kCounts.m_uiLoads - uiBefore));
    }
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    std::printf("%llu loads, %llu accepted, %.1f s\n", static_cast<unsigned long long>(kCounts.m_uiLoads),
                static_cast<unsigned long long>(kCounts.m_uiAccepted), fSeconds);
    return 0;
}
