#pragma once

#include "ui/skin_loader.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace velmorant::ui {

// The skin's resources: the folder that skins, menus, images and the language file are read
// from, the texts of the current language, and the widget classes of our own that skins use.
// One exists for the program; every window is made with it.
class ResourceManager final : public QObject {
    Q_OBJECT
public:
    using WidgetFactory = std::function<QWidget*(QWidget* parent)>;

    ResourceManager();
    ~ResourceManager() override;

    // The skin folder ("res/" beside the program); relative names are read from here.
    void SetResourcePath(const QString& folder);
    QString ResourcePath() const { return resource_path_; }

    // Full path of a file of the skin, or empty when the name is absolute or leaves the folder.
    QString FilePath(QStringView relative_name) const;

    // Reads the texts of one language from a language file of the skin ("lan.xml"), or from the
    // language's own file beside it ("lan_de.xml") where there is one. English texts of the
    // first file stand in for keys the language lacks. On failure the previous texts stay and
    // false comes back.
    bool LoadLanguage(QStringView file_name, QStringView language_id = u"en");
    // The first of the languages that has a file of its own, else English.
    bool LoadPreferredLanguage(QStringView file_name, const std::vector<std::string>& ids);
    // Reads another language from the same file; the controls in language-text mode follow.
    bool SetLanguage(QStringView language_id);
    QString CurrentLanguage() const { return language_id_; }

    // The text of a language key; empty for a key the language lacks.
    QString GetText(QStringView key) const;

    // An image file of the skin as an icon, decoded once for every window and tray icon that
    // shows it (each size it is shown at is made once from it); null when it cannot be read.
    QIcon Icon(QStringView file_name) const;

    // A widget class that skin files name (a <customwidget> of a UI file) and that we make.
    void RegisterWidgetClass(const QString& class_name, WidgetFactory factory);
    const WidgetFactory* FindWidgetClass(const QString& class_name) const;

    // Where the skin's files are kept as tokens, read faster than their XML (ui/skin_cache.h);
    // none unless set.
    void SetSkinCacheFolder(const QString& folder) { skin_cache_folder_ = folder; }
    QString SkinCacheFolder() const { return skin_cache_folder_; }

    // The one loader of the skin's files.
    const SkinLoader& Loader() const { return loader_; }

Q_SIGNALS:
    void languageChanged();

private:
    QString OwnLanguageFile(QStringView file_name, QStringView language_id) const;

    QString resource_path_;
    QString skin_cache_folder_;
    QString language_file_;
    QString language_id_;
    QHash<QString, QString> texts_;
    std::map<QString, WidgetFactory> widget_classes_;
    mutable std::map<QString, QIcon> icons_;
    SkinLoader loader_{*this};
};

} // namespace velmorant::ui
