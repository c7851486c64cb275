#pragma once

#include <QString>

#include <functional>
#include <memory>

class ISoundEffect;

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

// The program's own alarm chime from the resources, through the sound
// plugin and the default audio output. A machine without audio output stays
// silent, without a message. Without the sound plugin it stays silent too,
// and OnUnavailable hears once why. The sound is made on the first Play, so
// creating one needs neither the plugin nor audio.
class TEffectSound : public TAlarmSound {
public:
    TEffectSound();
    ~TEffectSound() override;

    void Play() override;

    // Told "Der Alarmton kann nicht abgespielt werden: " with the reason,
    // the first time the sound plugin is missing.
    std::function<void(const QString &Message)> OnUnavailable;

    // The chime in the resources.
    static const char *const Source;

private:
    std::unique_ptr<ISoundEffect> FEffect;
    bool FToldUnavailable = false;
};
