#pragma once

#include "platform/core/Classes.h"

#include <QString>

// Holds the number of the last error of an object and turns error numbers
// into texts for the user. 0 means no error.
class TError : public TObject {
public:
    ~TError() override;

    int Number() const { return FNumber; }
    void SetNumber(int Value) { FNumber = Value; }

    // Number := ErrCode when IsErr, else 0.
    virtual void MakeError(bool IsErr, int ErrCode) = 0;
    // The text of ErrCode; empty for 0.
    virtual QString ErrorInfo(int ErrCode) const = 0;
    // The text of the current Number.
    virtual QString LastErrorInfo() const = 0;

private:
    int FNumber = 0;
};
