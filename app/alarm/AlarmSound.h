#pragma once

#include <memory>

class QSoundEffect;

// The sound of the date alarm.
class TAlarmSound {
public:
    virtual ~TAlarmSound() = default;
    // Starts the sound and returns at once.
    virtual void Play() = 0;
};

// No sound at all; counts how often it was asked to play.
class TSilentSound : public TAlarmSound {
public:
    void Play() override { ++FPlayCount; }
    int PlayCount() const { return FPlayCount; }

private:
    int FPlayCount = 0;
};

// The program's own alarm chime from the resources, through the default
// audio output. A machine without audio output stays silent, without a
// message. The sound effect is made on the first Play, so creating one
// needs no audio at all.
class TEffectSound : public TAlarmSound {
public:
    TEffectSound();
    ~TEffectSound() override;

    void Play() override;

    // The chime in the resources.
    static const char *const Source;

private:
    std::unique_ptr<QSoundEffect> FEffect;
};
