#pragma once

#include "ui/control.h"
#include "ui/notification.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <ostream>

// Readable Qt strings in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace velmorant::ui::testing {

// The skin fixtures beside these tests.
QString TestSkinFolder();

// Turns the layer's warnings on for one test and keeps them.
class WarningLog {
public:
    WarningLog();
    ~WarningLog();
    QStringList messages() const;
};

struct Message {
    std::uint32_t message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
};

// A receiver that keeps what reaches it.
class RecordingPage final : public VirtualWindow {
public:
    void Notify(const Notification& notification) override { received.push_back(notification); }
    std::vector<Notification> received;
};

// A window over a fixture skin that keeps every notification, message and timer it gets.
class TestWindow : public Window {
public:
    explicit TestWindow(QString skin_file = QStringLiteral("main.xml"))
        : skin_file_(std::move(skin_file))
    {}

    std::vector<Notification> notified;
    QStringList clicked;
    std::vector<Message> messages;
    std::vector<int> timers_fired;
    int destroyed = 0;

protected:
    QString GetWindowClassName() const override { return QStringLiteral("TestWnd"); }
    QString GetSkinFile() const override { return skin_file_; }
    void Notify(const Notification& notification) override
    {
        notified.push_back(notification);
        Window::Notify(notification);
    }
    void OnClick(const Notification& notification) override
    {
        clicked.push_back(notification.sender->Name());
    }
    std::intptr_t HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam, bool& handled) override
    {
        messages.push_back({message, wparam, lparam});
        handled = true;
        return static_cast<std::intptr_t>(messages.size());
    }
    void OnTimer(int id) override { timers_fired.push_back(id); }
    void OnDestroy() override { ++destroyed; }

private:
    QString skin_file_;
};

// Resources over the fixture skin, with English texts.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.SetResourcePath(TestSkinFolder());
        ASSERT_TRUE(resources.LoadLanguage(u"lan.xml"));
    }
    // Objects that deleted themselves later are gone before the next test.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ResourceManager resources;
};

} // namespace velmorant::ui::testing
