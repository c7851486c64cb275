#pragma once

#include <functional>

// The root of the objects that string lists carry and that events name as
// their sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject &) = default;
    TObject &operator=(const TObject &) = default;
    virtual ~TObject();
};

// An event with the object that raises it.
using TNotifyEvent = std::function<void(TObject *Sender)>;
