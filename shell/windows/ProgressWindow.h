#pragma once
#include "shell/windows/Form.h"

#include <QString>
#include <functional>

class Builder;
class Handler;

// The look shared by the progress windows (the stage progress window and the
// file-copy window): stage text, bar in its frame, percentage, file counter
// and a Cancel picture with its caption. The controls carry the names the
// progress window's callers know: lblOperazione, picCont, picBar, lblPerc,
// lblNumFile, picAnnulla, lblAnnulla.
namespace ProgressLook {

inline constexpr int kWidth = 6240;      // twips
inline constexpr int kHeight = 2100;
inline constexpr int kBarFull = 5880;    // the bar's full width in twips

// Describes the controls; Cancel's picture and caption run `cancel`.
void build(Builder& b, const QString& title, const Handler& cancel);
// The query-unload of both windows: the close box while the work runs is the
// user's Cancel (`cancel` runs) and the window stays until the work, seeing
// the flag, stops and unloads it; were it to go, the work's next step would
// load it again with the flag cleared. Unloads by code go through.
bool allowUnload(Form::UnloadMode mode, const std::function<void()>& cancel);
// The unload of both windows: off the top, hidden first, since taking the
// on-top flag off a shown window shows it once more.
void unloadFromTop(QWidget* root);
// The bar's width in twips (kept in the bar's "twips" property for exactness).
void setBarWidth(QWidget* root, double twips);
double barWidth(QWidget* root);

} // namespace ProgressLook
