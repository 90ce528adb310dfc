#include "shell/windows/QtAudioPreview.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

QtAudioPreview::QtAudioPreview() = default;

QtAudioPreview::~QtAudioPreview()
{
    // The player goes before the output it plays into.
    m_player.reset();
    m_output.reset();
}

void QtAudioPreview::create()
{
    if (m_player)
        return;
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    QObject::connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, m_player.get(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia)
                             notifyEndOfMedia();
                     });
}

bool QtAudioPreview::play(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return false;
    create();
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    m_player->play();
    return m_player->error() == QMediaPlayer::NoError;
}

void QtAudioPreview::stop()
{
    if (!m_player)
        return;
    // Stopping and dropping the source closes the file without an end-of-media notice.
    m_player->stop();
    m_player->setSource(QUrl());
}

bool QtAudioPreview::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}
