#include "ui/skin_loader.h"

#include "ui/logging.h"
#include "ui/resource_manager.h"
#include "ui/skin_look.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUiLoader>
#include <QWidget>

namespace velmorant::ui {

class SkinUiLoader final : public QUiLoader {
public:
    explicit SkinUiLoader(const ResourceManager& resources) : resources_(resources) {}

    void StartFile(QWidget* parent, Qt::WindowFlags flags)
    {
        top_pending_ = true;
        top_parent_ = parent;
        top_flags_ = flags;
    }

    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override
    {
        QWidget* widget = nullptr;
        if (const ResourceManager::WidgetFactory* factory =
                resources_.FindWidgetClass(class_name)) {
            widget = (*factory)(parent);
            widget->setObjectName(name);
        } else {
            widget = QUiLoader::createWidget(class_name, parent, name);
        }
        if (top_pending_ && widget != nullptr) {
            top_pending_ = false;
            if (widget->parentWidget() != top_parent_ || widget->windowFlags() != top_flags_)
                widget->setParent(top_parent_, top_flags_);
            if (widget->isWindow())
                ApplySkinLook(*widget);
        }
        return widget;
    }

private:
    const ResourceManager& resources_;
    bool top_pending_ = false;
    QWidget* top_parent_ = nullptr;
    Qt::WindowFlags top_flags_;
};

SkinLoader::SkinLoader(const ResourceManager& resources) : resources_(resources)
{
    // QUiLoader loads every designer plugin of Qt's plugin folders as it is made; skins use
    // none, so it is made while Qt knows no plugin folder.
    const QStringList library_paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    loader_ = std::make_unique<SkinUiLoader>(resources);
    QCoreApplication::setLibraryPaths(library_paths);
}

SkinLoader::~SkinLoader() = default;

QWidget* SkinLoader::Load(QStringView file_name, QWidget* parent, Qt::WindowFlags flags)
{
    const QString path = resources_.FilePath(file_name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(velmorantUi, "skin file %ls cannot be read",
                  qUtf16Printable(file_name.toString()));
        return nullptr;
    }
    loader_->setWorkingDirectory(QDir(resources_.ResourcePath()));
    loader_->StartFile(parent, flags);
    // The top widget is made with no parent; StartFile gives it the caller's parent and flags.
    QWidget* widget = loader_->load(&file, nullptr);
    if (widget == nullptr)
        qCWarning(velmorantUi, "skin file %ls not built: %ls",
                  qUtf16Printable(file_name.toString()), qUtf16Printable(loader_->errorString()));
    return widget;
}

QWidget* LoadSkinFile(const ResourceManager& resources, QStringView file_name, QWidget* parent,
                      Qt::WindowFlags flags)
{
    return resources.Loader().Load(file_name, parent, flags);
}

} // namespace velmorant::ui
