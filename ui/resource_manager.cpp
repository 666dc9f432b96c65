/*
 * Finds a skin's files and serves its texts, icons and widget factories. SetResourcePath comes
 * first, because FilePath resolves each name against that folder and gives an empty path without
 * it. Loading a language reads its texts, replaces the table behind GetText and emits
 * languageChanged, on which users can fetch their texts again. SetLanguage reuses the file name of
 * the last successful load, so it fails before there was one.
 */
#include "ui/resource_manager.h"

#include "lang/language_file.h"
#include "ui/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmorant::ui {

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() = default;

void ResourceManager::SetResourcePath(const QString& folder)
{
    // Made absolute and cleaned so that FilePath can compare it as a plain prefix.
    resource_path_ = QDir::cleanPath(QDir(folder).absolutePath());
}

QString ResourceManager::FilePath(QStringView relative_name) const
{
    // Skins name their files with either separator.
    QString name = relative_name.toString();
    name.replace(u'\\', u'/');
    if (name.isEmpty() || QDir::isAbsolutePath(name) || resource_path_.isEmpty())
        return {};
    const QString full = QDir::cleanPath(resource_path_ + u'/' + name);
    // cleanPath has resolved any ".." by now. The added slash matters: with the folder "/skins/a",
    // the name "../ab/x.png" becomes "/skins/ab/x.png", which would match without it.
    if (!full.startsWith(resource_path_ + u'/')) {
        qCWarning(velmorantUi, "skin file name leaves the skin folder: %ls", qUtf16Printable(name));
        return {};
    }
    return full;
}

QString ResourceManager::OwnLanguageFile(QStringView file_name, QStringView language_id) const
{
    const QFileInfo info(FilePath(file_name));
    // Puts the language before the suffix: "main.txt" and "de" give "main_de.txt" in the same
    // folder.
    const QString own = info.path() + u'/' + info.completeBaseName() + u'_' +
                        language_id.toString() + u'.' + info.suffix();
    return info.fileName().isEmpty() || !QFileInfo::exists(own) ? QString() : own;
}

bool ResourceManager::LoadLanguage(QStringView file_name, QStringView language_id)
{
    const QString path = FilePath(file_name);
    if (path.isEmpty())
        return false;
    const QString own = OwnLanguageFile(file_name, language_id);
    LanguageFile file =
        ReadLanguageFile(QFileInfo(own.isEmpty() ? path : own).filesystemAbsoluteFilePath(),
                         language_id.toString().toStdString());
    // Fills gaps with English: merge adds just the keys that the chosen language lacks, so its own
    // texts win.
    if (file.error.empty() && language_id != u"en")
        file.texts.merge(
            ReadLanguageFile(QFileInfo(path).filesystemAbsoluteFilePath(), "en").texts);
    // Returns before anything is changed, so after a failure the previous language stays in use.
    if (!file.error.empty()) {
        qCWarning(velmorantUi, "language %ls of %ls not read: %s",
                  qUtf16Printable(language_id.toString()), qUtf16Printable(path),
                  file.error.c_str());
        return false;
    }
    texts_.clear();
    texts_.reserve(static_cast<qsizetype>(file.texts.size()));
    for (const auto& [key, text] : file.texts)
        texts_.insert(QString::fromStdString(key), QString::fromStdU16String(text));
    // Both are stored before the signal, so that its receivers already find the new state.
    language_file_ = file_name.toString();
    language_id_ = language_id.toString();
    Q_EMIT languageChanged();
    return true;
}

bool ResourceManager::LoadPreferredLanguage(QStringView file_name,
                                            const std::vector<std::string>& ids)
{
    for (const std::string& id : ids) {
        const QString language = QString::fromStdString(id);
        // Takes the first listed language that has its own file; when there is none, English is
        // loaded below.
        if (language != u"en" && !OwnLanguageFile(file_name, language).isEmpty())
            return LoadLanguage(file_name, language);
    }
    return LoadLanguage(file_name, u"en");
}

bool ResourceManager::SetLanguage(QStringView language_id)
{
    if (language_file_.isEmpty())
        return false;
    // Passes a copy, because LoadLanguage assigns to language_file_ while it still holds a view of
    // the name.
    return LoadLanguage(QString(language_file_), language_id);
}

QString ResourceManager::GetText(QStringView key) const
{
    // Looked up without a copy of the key: most controls ask for their text at start-up.
    return texts_.value(QString::fromRawData(key.data(), key.size()));
}

QIcon ResourceManager::Icon(QStringView file_name) const
{
    const QString path = FilePath(file_name);
    const auto found = icons_.find(path);
    if (found != icons_.end())
        return found->second;
    QIcon icon(path);
    // An icon of a file that cannot be read is not null, it has no size.
    if (icon.availableSizes().isEmpty()) {
        qCWarning(velmorantUi, "image %ls cannot be read", qUtf16Printable(file_name.toString()));
        icon = QIcon();
    }
    // A failed image is stored as a null icon too, so the file is not tried again and the warning
    // is not repeated for that path.
    icons_.emplace(path, icon);
    return icon;
}

void ResourceManager::RegisterWidgetClass(const QString& class_name, WidgetFactory factory)
{
    // Registering a name again replaces its factory.
    widget_classes_[class_name] = std::move(factory);
}

const ResourceManager::WidgetFactory*
ResourceManager::FindWidgetClass(const QString& class_name) const
{
    const auto found = widget_classes_.find(class_name);
    // The pointer leads to the stored factory itself and not to a copy; null means that the class
    // is not registered.
    return found == widget_classes_.end() ? nullptr : &found->second;
}

} // namespace velmorant::ui
