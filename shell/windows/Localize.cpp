/*
 * Puts the language texts on the captioned controls and the title of a loaded window.
 */
#include "shell/windows/Localize.h"
#include "shell/windows/Form.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace {

void setCaption(QWidget* w, const QString& text)
{
    // Widgets of other kinds keep their text.
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
}

} // namespace

void LocalizzaForm(Form& form, int windowNumber)
{
    if (!form.widget())
        return;
    // The key is the window number brought to 3 characters and the Tag to 4 by
    // AggiungiZeriIniziali, and the title uses "0000" as its Tag part.
    const QString prefix = AggiungiZeriIniziali(QString::number(windowNumber), 3);
    for (QWidget* w : form.controlsInOrder()) {
        const QString tag = w->property("Tag").toString();
        const QString kind = w->objectName().left(3);
        // Only frames, labels, command and option buttons (by the first three letters of their
        // name) are changed, and only when they have a Tag.
        if (tag.isEmpty() || (kind != QLatin1String("fra") && kind != QLatin1String("lbl") &&
                              kind != QLatin1String("cmd") && kind != QLatin1String("opt")))
            continue;
        const QString text = LeggiStringaLingua(prefix + AggiungiZeriIniziali(tag, 4));
        // An empty text leaves the design's caption in place.
        if (!text.isEmpty())
            setCaption(w, text);
    }
    const QString caption = LeggiStringaLingua(prefix + QStringLiteral("0000")).trimmed();
    if (!caption.isEmpty())
        form.widget()->setWindowTitle(caption);
}
