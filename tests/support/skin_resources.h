#pragma once

#include "tests/support/qt_test_environment.h"
#include "ui/page_stack.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace velmorant::testing {

// The program's own skin from the source tree, with English texts.
class ProgramSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.SetResourcePath(qEnvironmentVariable("VELMORANT_SOURCE_DIR") +
                                  QStringLiteral("/res"));
        ASSERT_TRUE(resources.LoadLanguage(u"lan.xml"));
        // The main window's page container, as the program registers it.
        ui::RegisterPageStack(resources);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ui::ResourceManager resources;
};

// A plain window of the program's skin for the dialogs under test to be made over.
class OwnerWindow final : public ui::Window {
protected:
    QString GetWindowClassName() const override { return QStringLiteral("OwnerWnd"); }
    QString GetSkinFile() const override { return QStringLiteral("DPImsg.xml"); }
};

// A small window or the macro editor over its skin alone, without the window's own code.
class SkinWindow final : public ui::Window {
public:
    explicit SkinWindow(QString skin) : skin_(std::move(skin)) {}

protected:
    QString GetWindowClassName() const override { return QStringLiteral("SkinWnd"); }
    QString GetSkinFile() const override { return skin_; }

private:
    QString skin_;
};

// The shown top-level window whose skin's top widget has this name, or null.
inline QWidget* ShownWindow(const QString& root_name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == root_name)
            return widget;
    }
    return nullptr;
}

} // namespace velmorant::testing
