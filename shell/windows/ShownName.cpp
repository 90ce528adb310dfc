/*
 * Fits text into labels and lists. fittedText lays out a text in a QTextLayout at a width and a
 * line count, and ends the last line with "..." when more remains. brokenLongWords applies it only
 * to words too wide for a line, with no line limit. showFitted measures a label and narrows the
 * fit until the label's own measure agrees. showName and addNames add tool tips that hold the
 * whole text.
 */
#include "shell/windows/ShownName.h"
#include "shell/ShownText.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace {

const QString kDots = QStringLiteral("...");

// `text` cut so that it and "..." fit `width`; a pair of surrogates stays whole.
QString cutWithDots(QString text, const QFontMetrics& metrics, int width)
{
    // Each pass chops one character, and a high surrogate left at the end goes too. An empty text
    // ends the loop, giving "..." alone even when that is wider than width.
    while (!text.isEmpty() && metrics.horizontalAdvance(text + kDots) > width) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text + kDots;
}

} // namespace

QString fittedText(const QString& text, const QFont& font, int width, int lines)
{
    // Zero or negative counts and widths are raised to 1, so the layout always has a line and a
    // width to work with.
    lines = std::max(1, lines);
    width = std::max(1, width);
    const QFontMetrics metrics(font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QStringList shown;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const int end = line.textStart() + line.textLength();
            // The line is not the last of the text when more of this paragraph follows or another
            // paragraph comes after it.
            const bool more = end < paragraph.size() || p + 1 < paragraphs.size();
            if (shown.size() == lines - 1 && more) {
                layout.endLayout();
                shown << cutWithDots(paragraph.mid(line.textStart()), metrics, width);
                return shown.join(QLatin1Char('\n'));
            }
            // The blank a line was broken at ends it unseen.
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // Only a line broken inside the paragraph loses its trailing blanks; the paragraph's
            // final line keeps them, since its end equals the paragraph size.
            while (part.size() > 0 && part.back().isSpace() && end < paragraph.size())
                part.chop(1);
            shown << part;
        }
        layout.endLayout();
    }
    return shown.join(QLatin1Char('\n'));
}

QString brokenLongWords(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i).isSpace()) {
            out += text.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(i, end - i);
        // With an unlimited line count, fittedText never cuts; it only puts line breaks inside the
        // wide word. Narrower words and every whitespace character are copied unchanged.
        out += metrics.horizontalAdvance(word) > width
                   ? fittedText(word, font, width, std::numeric_limits<int>::max())
                   : word;
        i = end;
    }
    return out;
}

void showFitted(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->ensurePolished(); // the style sheet's font is the one shown
    const QRect box = label->contentsRect();
    const QFontMetrics metrics(label->font());
    const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    // As the label lays it out; a box lower than a line still shows one.
    const int height = std::max(box.height(), metrics.height());
    const auto fits = [&](const QString& shown) {
        const QRect need = metrics.boundingRect(QRect(0, 0, box.width(), 100000), flags, shown);
        return need.width() <= box.width() && need.height() <= height;
    };
    // A text the label shows whole keeps its own line breaks and wrapping.
    QString shown = text;
    if (!fits(shown)) {
        // When wrapping, the search starts at the lines the height holds: 40 pixels at a line
        // spacing of 16 gives 2. Without wrapping it starts at one line.
        int lines = label->wordWrap() ? std::max(1, height / std::max(1, metrics.lineSpacing())) : 1;
        int width = box.width();
        // The layout and the label may differ by a pixel or a line: fit until the label agrees.
        for (shown = fittedText(text, label->font(), width, lines); !fits(shown) && width > 1;
             shown = fittedText(text, label->font(), width, lines)) {
            // A text that is still too tall loses a line first. Otherwise, or once down to one
            // line, the width drops a pixel per pass until the label agrees or the width reaches
            // 1.
            if (metrics.boundingRect(QRect(0, 0, box.width(), 100000), flags, shown).height() > height && lines > 1)
                --lines;
            else
                width -= 1;
        }
    }
    label->setText(shown);
    label->setAccessibleName(text);
}

void addNames(QListWidget* list, const QStringList& names)
{
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, list);
        item->setToolTip(toolTipShowing(name));
    }
}

void addNames(QComboBox* list, const QStringList& names)
{
    for (const QString& name : names)
        list->addItem(name, QVariant());
    // The new entries are the last names.size() items, so only they get tool tips here.
    for (int i = list->count() - int(names.size()); i < list->count(); ++i)
        list->setItemData(i, toolTipShowing(list->itemText(i)), Qt::ToolTipRole);
    // The property marks a box that is already connected, so repeated calls add at most one
    // connection.
    if (!list->property("tipFollowsEntry").toBool()) {
        list->setProperty("tipFollowsEntry", true);
        QObject::connect(list, &QComboBox::currentIndexChanged, list,
                         [list](int i) { list->setToolTip(i < 0 ? QString() : toolTipShowing(list->itemText(i))); });
    }
    // The tip is set now because adding to an empty box can select an entry before the connection
    // above exists.
    list->setToolTip(list->currentIndex() < 0 ? QString() : toolTipShowing(list->currentText()));
}

void showName(QLabel* label, const QString& name)
{
    showFitted(label, name);
    if (label)
        label->setToolTip(toolTipShowing(name));
}
