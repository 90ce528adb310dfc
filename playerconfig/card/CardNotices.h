#pragma once
#include "playerconfig/card/CardErase.h"
#include "playerconfig/card/CardPlan.h"
#include "playerconfig/card/CardWrite.h"
#include "shell/Result.h"

#include <QString>

// What the card write and erase tell the user, in the language of the texts:
// the notices are made here, from the logic's outcomes, so the windows only
// show them and the wording is tested without a screen.

struct CardNotice {
    QString title;
    QString text;
    bool error = true; // shown in the orange of error texts
};

// The chosen card is no longer the root of a mounted removable volume.
CardNotice cardGoneNotice(const QString& cardRoot);
// The write's check found a problem: nothing was written.
CardNotice planProblemNotice(const CardPlanProblem& problem);
// The probe file could not be written and deleted.
CardNotice probeFailedNotice();
// A write that did not end well (cancelled or failed), naming what failed
// and whether the card now holds part of the project or nothing new; a card
// lost meanwhile is told as pulled.
CardNotice writeEndNotice(const CardWriteResult& result, const QString& cardRoot);

// The two erase questions, naming the card and its volume.
QString eraseFirstQuestion(const QString& cardRoot);
QString eraseSecondQuestion(const QString& cardRoot);
// The erase's result message; a card pulled meanwhile is told as such.
QString eraseResultText(const EraseOutcome& outcome);
