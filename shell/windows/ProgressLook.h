#pragma once
#include <QString>

class Builder;
class Handler;
class QWidget;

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
// The bar's width in twips (kept in the bar's "twips" property for exactness).
void setBarWidth(QWidget* root, double twips);
double barWidth(QWidget* root);

} // namespace ProgressLook
