#include "shell/report/HtmlEscape.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlEscape, TurnsMarkupCharactersIntoReferencesAndKeepsEveryOtherCharacter)
{
    const struct {
        QString text;
        QString escaped;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("Demo 2024"), QStringLiteral("Demo 2024")},
        {QStringLiteral("Rock & Roll"), QStringLiteral("Rock &amp; Roll")},
        {QStringLiteral("<script>x</script>"), QStringLiteral("&lt;script&gt;x&lt;/script&gt;")},
        {QStringLiteral("\"live\" at Joe's"), QStringLiteral("&quot;live&quot; at Joe&#39;s")},
        // Text that looks escaped is still text: the reader sees "&amp;" as written.
        {QStringLiteral("a &amp; b"), QStringLiteral("a &amp;amp; b")},
        {QStringLiteral("Caff\u00e8 <&> 'Perch\u00e9'"), QStringLiteral("Caff\u00e8 &lt;&amp;&gt; &#39;Perch\u00e9&#39;")},
        // Other scripts and characters beyond the BMP pass whole (no broken surrogates).
        {QStringLiteral("\u6771\u4eac \u2013 \U0001F3B5.mp3"), QStringLiteral("\u6771\u4eac \u2013 \U0001F3B5.mp3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(htmlEscape(c.text), c.escaped) << c.text.toStdString();
}

} // namespace
