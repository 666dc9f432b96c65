/*
 * Puts one settings group to work inside the real main window skin, with the page and its context
 * replaced by recorders. SetUpGroup has to run first in each test: it loads the resources, creates
 * the window, loads a default profile and connects the group. From then on a control's
 * notification goes through GroupPage to the group, whose requests end up in the counters of
 * FakePageContext.
 */
#include "tests/page/options_fixture.h"

#include "profile/profile_defaults.h"
#include "profile/profile_store.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <memory>

namespace velmorant::testing {

// The session's save callback only counts and reports success, so no test writes a store. The
// counter is declared before session_ and is therefore initialised before the session exists.
FakePageContext::FakePageContext()
    : session_([this](const StoreImage&) {
          ++saves;
          return true;
      })
{}

QString MainSkinWindow::GetWindowClassName() const
{
    return QStringLiteral("VELMORANT Gaming Mouse");
}

QString MainSkinWindow::GetSkinFile() const
{
    return QStringLiteral("main.xml");
}

void GroupPage::Notify(const ui::Notification& notification)
{
    // Recorded before it is forwarded, so the entry is there whatever the group does with it.
    // Until SetUpGroup sets the group, notifications are recorded only.
    received.push_back(notification);
    if (group != nullptr)
        group->Notify(notification);
}

void GroupTest::SetUpGroup(SettingsGroup& group)
{
    // The tests need this variable to name the source root; unset, it reads as empty and the path
    // becomes just "/res".
    resources.SetResourcePath(qEnvironmentVariable("VELMORANT_SOURCE_DIR") +
                              QStringLiteral("/res"));
    ASSERT_TRUE(resources.LoadLanguage(u"lan.xml"));
    ASSERT_TRUE(window.Create(resources, nullptr, QStringLiteral("VELMORANT Gaming Mouse")));
    window.AddVirtualWnd(QStringLiteral("MS_1_Page"), &page);
    window.ShowWindow();

    ProfileList profiles;
    profiles.push_back(std::make_unique<ProfileData>());
    MakeNewProfile(*profiles.back(), u"Profile 1");
    context.session().Load(std::move(profiles), std::vector<std::uint8_t>(kProfileHeadSize, 0));

    page.group = &group;
    group.Init(window);
    group.Show(Current());
    ForgetRequests();
}

void GroupTest::TearDown()
{
    // Objects given to deleteLater wait for an event loop, which a test does not return to. They
    // are deleted here, while the fixture's window and page still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ui::Control& GroupTest::Find(const char* name) const
{
    ui::Control* control = window.FindControl(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
}

std::string GroupTest::Shown(const char* name) const
{
    // Reads the Qt widget, not the control: Control::Text() can give a language key such as
    // "prate_1_text" where the widget shows "125 Hz". Other widget types give an empty string.
    QWidget& widget = Find(name).widget();
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        return button->text().toStdString();
    return {};
}

void GroupTest::Click(const char* name) const
{
    // On the indicator and text, which is where a stretched button takes its clicks.
    QWidget& widget = Find(name).widget();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(6, widget.height() / 2));
}

void GroupTest::ForgetRequests()
{
    page.received.clear();
    context.applies = 0;
    context.deferred_applies.clear();
    context.saves = 0;
}

} // namespace velmorant::testing
