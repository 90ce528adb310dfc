/*
 * Plays a preview file through a Qt media player made at the first play, and reports trouble
 * through the base class's failure state. play clears the last failure, then refuses a path that
 * is not a file or a system without an audio output. Otherwise it creates the player if needed and
 * starts the file. End of media and player errors that arrive later reach the base through
 * notifyEndOfMedia and notifyPlaybackFailed.
 */
#include "shell/windows/QtAudioPreview.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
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
    // Returning early keeps a single player, output and pair of signal connections across repeated
    // plays.
    if (m_player)
        return;
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    // The player is each connection's context, so destroying it first in the destructor drops the
    // connections.
    QObject::connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, m_player.get(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia)
                             notifyEndOfMedia();
                     });
    QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                     [this](QMediaPlayer::Error error, const QString& text) {
                         if (error != QMediaPlayer::NoError)
                             notifyPlaybackFailed(Failure::Kind::Unplayable, text);
                     });
}

bool QtAudioPreview::play(const QString& file)
{
    clearFailure();
    if (!QFileInfo(file).isFile()) {
        setFailure(Failure::Kind::Unplayable);
        return false;
    }
    // Without a sound output the back end "plays" a file to its end at once,
    // silently, and reports nothing.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        setFailure(Failure::Kind::NoSoundOutput);
        return false;
    }
    create();
    // Stopping first ends any earlier file before the new source replaces it.
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    m_player->play();
    if (m_player->error() != QMediaPlayer::NoError) {
        setFailure(Failure::Kind::Unplayable, m_player->errorString());
        return false;
    }
    // Testing failure() rather than returning true lets a failure recorded while setSource and
    // play ran still make the result false.
    return failure().kind == Failure::Kind::None;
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
