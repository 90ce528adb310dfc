#pragma once
#include "shell/windows/Form.h"

#include <QString>
#include <functional>

class Builder;
class ClickableLabel;
class Handler;
class QFrame;

// What the progress windows share (the stage progress window and the
// file-copy window): stage text, bar in its frame, percentage, file counter
// and a Cancel picture with its caption. The controls carry the names the
// progress window's callers know: lblOperazione, picCont, picBar, lblPerc,
// lblNumFile, picAnnulla, lblAnnulla.
class ProgressWindow : public Form {
    Q_OBJECT
public:
    static constexpr int kWidth = 6240; // twips
    static constexpr int kHeight = 2100;
    static constexpr int kBarFull = 5880; // the bar's full width in twips

    // The bar's width in twips (kept in the bar's "twips" property for exactness).
    double barWidth() const;

protected:
    using Form::Form;

    // Describes the controls; Cancel's picture and caption run `cancel`.
    void buildProgressControls(Builder& b, const QString& title, const Handler& cancel);
    // The query-unload of both windows: the close box while the work runs is the
    // user's Cancel (`cancel` runs) and the window stays until the work, seeing
    // the flag, stops and unloads it; were it to go, the work's next step would
    // load it again with the flag cleared. Unloads by code go through.
    static bool allowUnload(UnloadMode mode, const std::function<void()>& cancel);
    // The unload of both windows: off the top, hidden first, since taking the
    // on-top flag off a shown window shows it once more.
    void unloadFromTop();
    void setBarWidth(double twips);

    Control<ClickableLabel> lblOperazione;
    Control<QFrame> picBar;
    Control<ClickableLabel> lblPerc;
    Control<ClickableLabel> lblNumFile;
};
