#include "data/FileMoment.h"

#include <chrono>

namespace {

// FAT keeps times in steps of two seconds; the second more covers the clock
// that stamps them, which lags by a tick of the kernel's timer.
constexpr qint64 CoarsestTimeStep = 3'000'000'000;

qint64 Nanoseconds(auto Time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Time.time_since_epoch()).count();
}

qint64 SteadyNow()
{
    return Nanoseconds(std::chrono::steady_clock::now());
}

}  // namespace

TFileMoment TFileMoment::OfThisMachine()
{
    return {Nanoseconds(std::chrono::system_clock::now()), SteadyNow()};
}

TFileMoment TFileMoment::Stamped(qint64 Modified)
{
    return {Modified, SteadyNow()};
}

TFileMoment TFileMoment::Now() const
{
    if (FFileTime == None)
        return OfThisMachine();
    const qint64 steady = SteadyNow();
    return {FFileTime + (steady - FSteady), steady};
}

bool TFileMoment::Settles(qint64 Modified) const
{
    return FFileTime != None && FFileTime - Modified > CoarsestTimeStep;
}
