#include "tests/support/WindowHelpers.h"
#include "shell/windows/Form.h"

#include "shell/windows/ClickableLabel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

void unloadAllForms()
{
    // Unload handlers may show other windows; a few rounds settle it. A window
    // that refuses to go is hidden and left.
    for (int round = 0; round < 5 && Form::loadedCount() > 0; ++round)
        for (Form* f : Form::loadedForms())
            if (!f->unload())
                f->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void click(Form& form, const QString& name)
{
    QWidget* w = form.control<QWidget>(name);
    if (!w) {
        ADD_FAILURE() << "no control " << name.toStdString() << " in " << form.objectName().toStdString();
        return;
    }
    if (auto* label = qobject_cast<ClickableLabel*>(w))
        label->click();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->click();
    else
        ADD_FAILURE() << name.toStdString() << " cannot be clicked";
}
