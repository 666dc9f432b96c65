#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace velmorant::ui {

class ResourceManager;
class SkinTokens;

// Builds the widgets and layouts of one skin file, a Qt Designer UI file, from its tokens (the
// elements as the XML gives them, ui/skin_tokens.h): each widget is made, given the properties
// the file sets through their own setters, and laid out, with no model of the file in between.
// Classes of our own come from the resource manager's widget classes. A class, property or element
// the builder does not know gives one warning naming the file, the line and the widget, and is left
// out (an unknown class becomes a plain QWidget so that what it holds is still built).
class SkinBuilder final {
public:
    SkinBuilder(const ResourceManager& resources, QString file_name);

    // The top widget takes parent and flags as it is made, before its children. Nothing for a
    // malformed file; ErrorString then says what and where.
    QWidget* Build(SkinTokens& tokens, QWidget* parent, Qt::WindowFlags flags);
    QString ErrorString() const { return error_; }

private:
    const ResourceManager& resources_;
    QString file_name_;
    QString error_;
};

} // namespace velmorant::ui
