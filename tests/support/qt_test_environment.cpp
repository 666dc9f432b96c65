/*
 * Gives the test program one QApplication and sends Qt's messages through Handle, which drops,
 * captures or passes them on. WarningLog and Handle share the captured list: while a log lives,
 * warnings of the layer's category land there instead of in the output.
 */
#include "tests/support/qt_test_environment.h"

#include <QApplication>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <memory>

namespace velmorant::ui::testing {

namespace {

// Non-null only while a WarningLog lives; there is a single slot, so logs must not overlap.
QStringList* captured = nullptr;
QtMessageHandler default_handler = nullptr;

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform tells of every window call it leaves undone; that is expected here.
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    if (captured != nullptr && type == QtWarningMsg && context.category != nullptr &&
        QLatin1StringView(context.category) == QLatin1StringView("velmorant.ui")) {
        captured->push_back(message);
        return;
    }
    default_handler(type, context, message);
}

// One application for the whole test program, on the offscreen platform: no display needed.
class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Qt picks its platform while QApplication is constructed, so this has to come first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        default_handler = qInstallMessageHandler(Handle);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override
    {
        // The application goes while Handle is still installed, so messages from its shutdown are
        // filtered too.
        application_.reset();
        qInstallMessageHandler(default_handler);
    }

private:
    // QApplication keeps references to argc and argv, so they are members, declared before
    // application_ to outlive it.
    int argc_ = 1;
    char name_[16] = "ui_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// Registered during static initialization, before the tests run; googletest takes ownership and
// deletes the environment.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

QString TestSkinFolder()
{
    return qEnvironmentVariable("VELMORANT_SOURCE_DIR") + QStringLiteral("/tests/ui/skins");
}

WarningLog::WarningLog()
{
    captured = new QStringList;
    QLoggingCategory::setFilterRules(QStringLiteral("velmorant.ui.warning=true"));
}

WarningLog::~WarningLog()
{
    QLoggingCategory::setFilterRules(QString());
    delete captured;
    // Handle tests this pointer, so clearing it sends later warnings to the default handler again.
    captured = nullptr;
}

QStringList WarningLog::messages() const
{
    return *captured;
}

} // namespace velmorant::ui::testing
