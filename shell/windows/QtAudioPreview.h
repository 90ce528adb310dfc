#pragma once
#include "shell/Platform.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// A preview player over Qt Multimedia. The media player and its audio output
// are made at the first play, so a program that never previews never starts
// the multimedia back end.
class QtAudioPreview final : public AudioPreview {
public:
    QtAudioPreview();
    ~QtAudioPreview() override;
    bool play(const QString& file) override;
    void stop() override;
    bool isPlaying() const override;

private:
    void create();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
};
