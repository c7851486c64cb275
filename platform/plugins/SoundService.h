#pragma once

#include <QtPlugin>

#include <memory>

class QUrl;

// A short sound, ready to be played again and again.
class ISoundEffect {
public:
    virtual ~ISoundEffect() = default;
    // Starts the sound and returns at once.
    virtual void Play() = 0;
};

// The sound plugin.
class ISoundService {
public:
    virtual ~ISoundService() = default;
    // The sound in Source (a file or resource URL) on the default audio
    // output; null when the machine has no audio output.
    virtual std::unique_ptr<ISoundEffect> CreateSoundEffect(const QUrl &Source) = 0;
};

#define ISoundService_iid "org.zentavo.plenvo.SoundService/1.0"
Q_DECLARE_INTERFACE(ISoundService, ISoundService_iid)

// The name of the sound plugin.
inline constexpr char SoundPluginName[] = "plenvo_sound";
