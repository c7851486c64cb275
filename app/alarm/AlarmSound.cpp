/*
 * Plays the alarm chime from the embedded resources through a sound plugin loaded on demand. The
 * constructor only registers the resources. The first Play loads the plugin and creates the
 * effect, which is then kept and replayed by later calls.
 */
#include "app/alarm/AlarmSound.h"

#include "platform/plugins/PluginLoader.h"
#include "platform/plugins/SoundService.h"

#include <QUrl>

// The resources live in a static library; nothing else would pull them in.
static void InitSoundResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this free function.
    Q_INIT_RESOURCE(resources);
}

const char *const TEffectSound::Source = "qrc:/sounds/alarm.wav";

TEffectSound::TEffectSound()
{
    InitSoundResources();
}

TEffectSound::~TEffectSound() = default;

void TEffectSound::Play()
{
    if (!FEffect) {
        QString Error;
        auto *Service = LoadService<ISoundService>(QString::fromLatin1(SoundPluginName), Error);
        if (!Service) {
            // A missing plugin is reported only once; later Plays retry the load silently.
            if (!FToldUnavailable && OnUnavailable)
                OnUnavailable(QStringLiteral("Der Alarmton kann nicht abgespielt werden: ") + Error);
            FToldUnavailable = true;
            return;
        }
        FEffect = Service->CreateSoundEffect(QUrl(QString::fromLatin1(Source)));
        // With no effect made, the next Play attempts the whole load again.
        if (!FEffect)
            return;
    }
    FEffect->Play();
}
