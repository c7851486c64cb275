/*
 * Creates sound effects for the default audio output; each effect owns a QSoundEffect bound to
 * that device with its source set once.
 */
#include "platform/plugins/sound/SoundPlugin.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

class TSoundEffect : public ISoundEffect {
public:
    TSoundEffect(const QAudioDevice &Output, const QUrl &Source) : FEffect(Output) { FEffect.setSource(Source); }

    void Play() override { FEffect.play(); }

private:
    QSoundEffect FEffect;
};

}  // namespace

std::unique_ptr<ISoundEffect> TSoundPlugin::CreateSoundEffect(const QUrl &Source)
{
    const QAudioDevice Output = QMediaDevices::defaultAudioOutput();
    // With no output device there is no effect, so callers get null and must check before calling
    // Play.
    if (Output.isNull())
        return nullptr;
    return std::make_unique<TSoundEffect>(Output, Source);
}
