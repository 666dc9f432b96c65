#include "ui/skin_loader.h"

#include "ui/logging.h"
#include "ui/resource_manager.h"

#include <QDir>
#include <QFile>
#include <QUiLoader>
#include <QWidget>

namespace velmorant::ui {

namespace {

class SkinUiLoader final : public QUiLoader {
public:
    explicit SkinUiLoader(const ResourceManager& resources) : resources_(resources) {}

    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override
    {
        if (const ResourceManager::WidgetFactory* factory =
                resources_.FindWidgetClass(class_name)) {
            QWidget* widget = (*factory)(parent);
            widget->setObjectName(name);
            return widget;
        }
        return QUiLoader::createWidget(class_name, parent, name);
    }

private:
    const ResourceManager& resources_;
};

} // namespace

QWidget* LoadSkinFile(const ResourceManager& resources, QStringView file_name, QWidget* parent)
{
    const QString path = resources.FilePath(file_name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(velmorantUi, "skin file %ls cannot be read",
                  qUtf16Printable(file_name.toString()));
        return nullptr;
    }
    SkinUiLoader loader(resources);
    loader.setWorkingDirectory(QDir(resources.ResourcePath()));
    QWidget* widget = loader.load(&file, parent);
    if (widget == nullptr)
        qCWarning(velmorantUi, "skin file %ls not built: %ls",
                  qUtf16Printable(file_name.toString()), qUtf16Printable(loader.errorString()));
    return widget;
}

} // namespace velmorant::ui
