/*
 * Qt plugin exposing the sound service; CreateSoundEffect returns null when no default audio
 * output exists.
 */
#pragma once

#include "platform/plugins/SoundService.h"

#include <QObject>

// Sound effects through Qt Multimedia.
class TSoundPlugin : public QObject, public ISoundService {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ISoundService_iid)
    Q_INTERFACES(ISoundService)

public:
    std::unique_ptr<ISoundEffect> CreateSoundEffect(const QUrl &Source) override;
};
