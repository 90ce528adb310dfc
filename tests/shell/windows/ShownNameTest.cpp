#include "shell/ShownText.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Controls.h"
#include "shell/windows/ShownName.h"
#include "tests/support/WindowHelpers.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Names a user or a card may bring, as they must show.
const QString kNames[] = {
    QStringLiteral("Tom's <b>quote\".mp3"),
    QStringLiteral("R&B <i>mix</i> & more.mp3"),
    QStringLiteral("&lt;b&gt; not markup.mp3"),
    QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ab"), // 38 characters, no blank
    QString(300, QLatin1Char('x')) + QStringLiteral(".mp3"),
    QStringLiteral("a long name of many words that goes on well past the width of any label.mp3"),
    QStringLiteral("\u00E8\U0001F3B5 note \U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5.mp3"),
};

TEST(ShownNameTest, LabelsShowNamesAsWrittenCutWithDotsWhereTheyHaveNoRoom)
{
    for (const bool wraps : {false, true}) {
        ClickableLabel label;
        label.setObjectName(wraps ? QStringLiteral("twoLines") : QStringLiteral("oneLine"));
        label.setWordWrap(wraps);
        label.resize(140, wraps ? 2 * label.fontMetrics().lineSpacing() + 2 : 24);
        for (const QString& name : kNames) {
            showName(&label, name);
            EXPECT_EQ(nameShownWrong(&label, name), QString()) << name.toStdString();
        }
        showName(&label, kNames[4]);
        EXPECT_TRUE(label.text().endsWith(QStringLiteral("..."))) << label.text().toStdString();
        // Room enough: the name as it is.
        showName(&label, QStringLiteral("a & b.mp3"));
        EXPECT_EQ(label.text(), QStringLiteral("a & b.mp3"));
    }
}

TEST(ShownNameTest, FittedTextBreaksLongWordsKeepsLineBreaksAndCutsWhatIsLeft)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("xxxxxxxxxx"));
    const auto lines = [&](const QString& text, int count) { return fittedText(text, font, width, count).split('\n'); };

    // A word wider than a line goes on in the next one; nothing is lost.
    const QString word(25, QLatin1Char('x'));
    EXPECT_EQ(lines(word, 3).join(QString()), word);
    // The text's own line breaks stay.
    EXPECT_EQ(lines(QStringLiteral("one\ntwo"), 3), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    // Past the last line: cut, ending in "...", every line within the width.
    for (const QString& text : {word, QStringLiteral("one\ntwo\nthree"), QStringLiteral("aaaa bbbb cccc dddd eeee")}) {
        const QStringList shown = lines(text, 2);
        ASSERT_EQ(shown.size(), 2) << text.toStdString();
        EXPECT_TRUE(shown.last().endsWith(QStringLiteral("..."))) << text.toStdString();
        for (const QString& line : shown)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    }
    // A character outside the basic plane is never cut in half.
    const QString notes = QString(12, QChar(0x266A)).replace(QChar(0x266A), QStringLiteral("\U0001F3B5"));
    const QString cut = fittedText(notes, font, width, 1);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_FALSE(cut.chopped(3).back().isHighSurrogate());
}

TEST(ShownNameTest, ToolTipsListsAndTitlesShowNamesAsWritten)
{
    for (const QString& name : kNames)
        EXPECT_EQ(toolTipText(toolTipShowing(name)), name) << name.toStdString();
    EXPECT_EQ(toolTipShowing(QStringLiteral("plain.mp3")), QStringLiteral("plain.mp3"));

    QListWidget list;
    fitEntriesToWidth(&list);
    list.resize(120, 100);
    addNames(&list, {kNames[0], kNames[1], kNames[4]});
    list.show();
    // A long entry is cut at the list's width, not run on behind a scroll bar.
    EXPECT_LE(list.visualItemRect(list.item(2)).width(), list.viewport()->width());
    EXPECT_EQ(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list.item(1)->text(), kNames[1]);
    EXPECT_EQ(toolTipText(list.item(0)->toolTip()), kNames[0]);
    QComboBox box;
    addNames(&box, {kNames[0], kNames[1]});
    EXPECT_EQ(toolTipText(box.itemData(1, Qt::ToolTipRole).toString()), kNames[1]);
    EXPECT_EQ(toolTipText(box.toolTip()), kNames[0]);
    box.setCurrentIndex(1);
    EXPECT_EQ(toolTipText(box.toolTip()), kNames[1]);

    QWidget window;
    window.setWindowTitle(windowTitleShowing(QStringLiteral("Project [*] one")));
    window.show();
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Project [*] one"));
}

} // namespace
