#pragma once

#include "viewers/FormatEditModel.h"

// One editing operation of the control: its own changes are not outside
// changes, and the lines' change handler runs once at the end.
class TEditFrame {
public:
    explicit TEditFrame(TFormatEditModel &Model)
        : FModel(Model), FUpdate(Model.FUpdate), FAttached(Model.FAttached)
    {
        FModel.FUpdate = false;
        FModel.FAttached = false;
    }
    ~TEditFrame()
    {
        FModel.FAttached = FAttached;
        if (FAttached)
            FModel.LinesChange();
        FModel.FUpdate = FUpdate;
    }
    TEditFrame(const TEditFrame &) = delete;
    TEditFrame &operator=(const TEditFrame &) = delete;

private:
    TFormatEditModel &FModel;
    bool FUpdate;
    bool FAttached;
};
