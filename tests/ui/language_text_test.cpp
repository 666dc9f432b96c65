/*
 * Checks how controls turn language keys into shown text. In language text mode a control keeps
 * the key as its own text while its Qt widget shows the translation, so the tests compare
 * Control::Text with what the widget displays. Changing the language on the resource manager
 * reaches the controls of the open window without further calls.
 */
#include "tests/support/qt_test_environment.h"
#include "ui/control.h"

#include <QComboBox>
#include <QLabel>

namespace velmorant::ui::testing {
namespace {

class LanguageTextTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        ASSERT_TRUE(window.Create(resources, nullptr, QString()));
    }

    // Reads the text from the Qt label, past the control. The cast is unchecked, so the name must
    // be that of a control whose widget is a QLabel.
    QString Shown(const char* name)
    {
        return static_cast<QLabel&>(window.FindControl(QString::fromLatin1(name))->widget()).text();
    }

    TestWindow window;
};

TEST_F(LanguageTextTest, ControlShowsTheTextOfItsKeyOrTheKeyItself)
{
    Control& label = *window.FindControl(u"ms_1_label_prate");
    EXPECT_TRUE(label.IsLanguageTextMode());
    EXPECT_EQ(label.Text(), QStringLiteral("prate_1_text"));
    EXPECT_EQ(Shown("ms_1_label_prate"), QStringLiteral("125 Hz"));

    label.SetText(QStringLiteral("prate_2_text"));
    EXPECT_EQ(Shown("ms_1_label_prate"), QStringLiteral("250 Hz"));

    // Leaving the mode shows the stored key at once, without setting the text again.
    label.SetLanguageTextMode(false);
    EXPECT_EQ(Shown("ms_1_label_prate"), QStringLiteral("prate_2_text"));
    label.SetText(QStringLiteral("95%"));
    EXPECT_EQ(Shown("ms_1_label_prate"), QStringLiteral("95%"));

    // A key the language lacks shows nothing, as the resource manager gives nothing for it.
    label.SetLanguageTextMode(true);
    EXPECT_EQ(resources.GetText(u"95%"), QString());
    EXPECT_EQ(Shown("ms_1_label_prate"), QString());
}

TEST_F(LanguageTextTest, ChangingTheLanguageUpdatesControlsInLanguageTextMode)
{
    Control& title = *window.FindControl(u"ms_1_label_prate");
    Control& plain = *window.FindControl(u"ms_1_sleep_label");
    // This text is also a key the language knows. The label is not in language text mode, so it
    // must stay as written when the language changes.
    plain.SetText(QStringLiteral("prate_2_text"));

    ASSERT_TRUE(resources.SetLanguage(u"de"));
    EXPECT_EQ(resources.CurrentLanguage(), QStringLiteral("de"));
    EXPECT_EQ(Shown("ms_1_label_prate"), QStringLiteral("125 Hz (de)"));
    EXPECT_EQ(Shown("ms_1_sleep_label"), QStringLiteral("prate_2_text"));
    // The key survives the change, which is what allows the next language to be looked up.
    EXPECT_EQ(title.Text(), QStringLiteral("prate_1_text"));

    // An unknown language keeps the texts that are there.
    WarningLog log;
    EXPECT_FALSE(resources.SetLanguage(u"xx"));
    EXPECT_EQ(resources.CurrentLanguage(), QStringLiteral("de"));
    EXPECT_EQ(Shown("ms_1_label_prate"), QStringLiteral("125 Hz (de)"));
    EXPECT_EQ(log.messages().size(), 1);
}

TEST_F(LanguageTextTest, SkinTextStandsInForAKeyTheLanguageLacks)
{
    auto& combo = static_cast<QComboBox&>(window.FindControl(u"ms_1_combo_light")->widget());
    // Reads the texts from the widget anew at each call, so the same lambda serves before and
    // after the change.
    const auto items = [&] {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    };
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Off"), QStringLiteral("Steady"),
                                    QStringLiteral("Breathing")}));
    ASSERT_TRUE(resources.SetLanguage(u"de"));
    // Only the middle item changes. The other two keep the texts they had, where a label with an
    // unknown key would show nothing.
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Off"), QStringLiteral("Statisch"),
                                    QStringLiteral("Breathing")}));
    // As with a label, the control answers with the key and not with the shown Statisch.
    EXPECT_EQ(window.FindControl(u"ms_1_combo_light")->ItemText(1),
              QStringLiteral("effect_static_text"));
}

} // namespace
} // namespace velmorant::ui::testing
