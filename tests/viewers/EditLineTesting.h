#pragma once

// Helpers for the tests of the compact lines: a device that hands out its
// bytes in small steps, and the lines of a store as a string list.

#include "viewers/EditLineStore.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <cstring>

// A sequential device that hands out at most Step bytes per read, as a pipe
// may; made failing, it reports a read error once its bytes are out, as a
// disk does that cannot read on.
class TTrickleDevice : public QIODevice {
public:
    enum TEnd { EndOfData, ReadError };

    TTrickleDevice(QByteArray Bytes, qint64 Step, TEnd End = EndOfData)
        : FBytes(std::move(Bytes)), FStep(Step), FEnd(End)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *Data, qint64 MaxSize) override
    {
        if (FPos == FBytes.size())
            return FEnd == ReadError ? -1 : 0;
        const qint64 N = std::min({MaxSize, FStep, qint64(FBytes.size()) - FPos});
        std::memcpy(Data, FBytes.constData() + FPos, size_t(N));
        FPos += N;
        return N;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray FBytes;
    qint64 FStep;
    TEnd FEnd;
    qint64 FPos = 0;
};

inline QStringList Lines(const TEditLineStore &Store)
{
    QStringList Result;
    for (int i = 0; i < Store.Count(); ++i)
        Result.append(Store.Line(i));
    return Result;
}
