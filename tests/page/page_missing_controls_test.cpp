/*
 * Runs the page over a copy of the skin in which the controls of kMissing carry other names.
 * PrepareSkin edits the copy and installs KeepWarning before the window is built, so the warnings
 * of the build are counted in kept. The test checks those counts, then drives the page through the
 * renamed controls and ends with an apply. TearDown puts the logging back.
 */
#include "tests/page/page_fixture.h"

#include "abi/messages.h"
#include "protocol/profile_session.h"
#include "ui/control.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLoggingCategory>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// Controls of every kind the page drives, taken out of the skin by renaming them.
constexpr const char* kMissing[] = {
    "ms_1_ver_dpi",          "ms_1_key_control_3",     "apply_ring",
    "ms_1_combo_light",      "ms_1_option_dpi_step_4", "ms_1_progress_power",
    "ms_1_check_angle_snap",
};

// Qt's message handler is a plain function with no context argument, so it reaches the fixture's
// map through this pointer.
std::map<std::string, int>* warnings = nullptr;

void KeepWarning(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (warnings != nullptr)
        ++(*warnings)[message.toStdString()];
}

class PageMissingControlsTest : public testing::PageTest {
protected:
    void PrepareSkin() override
    {
        const fs::path skin = skin_folder.path() / "res";
        fs::copy(fs::path(resources.ResourcePath().toStdString()), skin,
                 fs::copy_options::recursive);
        std::ifstream in(skin / "main.xml");
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        for (const char* name : kMissing) {
            // With the quotes in the pattern only the full name matches; name="apply_ring" becomes
            // name="gone_apply_ring".
            const std::string quoted = std::string("name=\"") + name + "\"";
            const std::size_t at = text.find(quoted);
            ASSERT_NE(at, std::string::npos) << name;
            text.replace(at, quoted.size(), std::string("name=\"gone_") + name + "\"");
        }
        std::ofstream(skin / "main.xml") << text;
        resources.SetResourcePath(QString::fromStdString(skin.string()));
        // Set before the handler goes in, since KeepWarning drops messages while the pointer is
        // null.
        warnings = &kept;
        previous_handler = qInstallMessageHandler(KeepWarning);
        QLoggingCategory::setFilterRules(QStringLiteral("velmorant.ui.warning=true"));
    }
    void TearDown() override
    {
        // The window goes first, while the handler and the map it writes to are still in place.
        PageTest::TearDown();
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous_handler);
        warnings = nullptr;
    }

    testing::TempFolder skin_folder;
    std::map<std::string, int> kept;
    QtMessageHandler previous_handler = nullptr;
};

TEST_F(PageMissingControlsTest, ReportsEachMissingControlOnceAndWorksWithoutIt)
{
    for (const char* name : kMissing) {
        int reports = 0;
        // The space before "has" and the match at the end tie a message to one full name. Adding
        // up the counts also catches the same message given twice.
        for (const auto& [message, count] : kept)
            reports += message.ends_with(std::string(" has no control ") + name) ? count : 0;
        EXPECT_EQ(reports, 1) << name;
    }

    // Each call from here to ShowProfile leads to a renamed control: this switch to its body
    // ms_1_ver_dpi, the pointer to highlight 3, stage 4 to its option.
    window->FindControl(u"ms_1_check_dpi")->SetChecked(false, ui::Notify::kYes);
    window->FindControl(u"ms_1_check_dpi")->SetChecked(true, ui::Notify::kYes);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&window->FindControl(u"ms_1_btn_key_3")->widget(), &enter);
    page().ShowDpiStage(4);
    page().ShowLightEffect(2);
    page().link().battery().ShowCharging(40);
    timers.Advance(kChargeAnimationMs);
    page().ShowProfile();

    // Without its ring the apply still runs and sends.
    qobject_cast<QPushButton*>(&window->FindControl(u"ms_1_apply_btn")->widget())->click();
    // No ring was found to watch, so the count stays 0; the reports and the cleared full_apply
    // flag show that the apply ran.
    EXPECT_EQ(FinishApplies(), 0);
    EXPECT_GT(ReportCount(), 0U);
    EXPECT_FALSE(page().session().full_apply());
}

} // namespace
} // namespace velmorant
