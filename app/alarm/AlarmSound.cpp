#include "app/alarm/AlarmSound.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

// The resources live in a static library; nothing else would pull them in.
static void InitSoundResources()
{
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
    const QAudioDevice Output = QMediaDevices::defaultAudioOutput();
    if (Output.isNull())
        return;
    if (!FEffect) {
        FEffect = std::make_unique<QSoundEffect>(Output);
        FEffect->setSource(QUrl(QString::fromLatin1(Source)));
    }
    FEffect->play();
}
