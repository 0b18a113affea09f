// Loads any bytes as a KFM and a NIF file and uses what loads (NiStreamExercise.h).

#include "NiStreamExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    Fuzz::ExerciseModelBytes(pucData, uiSize);
    return 0;
}
