/*
 * Keeps the rows of the profile list in step with the session's profiles while the user adds,
 * deletes, renames, imports, exports or resets them. Init ties button names to commands in a
 * notify map, and Notify passes notifications to it. Add, import and delete change the session
 * first, then the rows, and then select a row with a notification. That selection comes back
 * through Notify to OnRowSelected, which shows the profile, asks for an apply and saves the store.
 * Without a list control these commands call OnRowSelected themselves.
 */
#include "page/profile_list_group.h"

#include "dialogs/ms_1_profile_name.h"
#include "dialogs/msg_wnd.h"
#include "macro/profile_import.h"
#include "page/page_context.h"
#include "platform/file_dialogs.h"
#include "profile/profile_defaults.h"
#include "profile/profile_file.h"
#include "profile/profile_store.h"
#include "protocol/profile_session.h"
#include "ui/control.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace velmorant {

namespace {

constexpr int kProfileRowHeight = 22;

// Gives the last part of the path for use in messages, decoded from its native bytes the way Qt
// decodes file names.
QString FileName(const std::filesystem::path& path)
{
    return QFile::decodeName(path.filename().c_str());
}

} // namespace

ProfileListGroup::ProfileListGroup(PageContext& context, ProfileListPorts ports)
    : context_(context), ports_(std::move(ports))
{}

void ProfileListGroup::Init(ui::Window& window)
{
    window_ = &window;
    list_ = window.FindControl(u"ms_1_list_profile");
    // The handlers keep this, so the group must stay at its address once Init has run.
    const auto on_click = [this](const char* button, void (ProfileListGroup::*command)()) {
        notify_map_.On(QStringLiteral("click"), QString::fromLatin1(button),
                       [this, command](const ui::Notification&) { (this->*command)(); });
    };
    on_click("ms_1_profile_add_btn", &ProfileListGroup::AddProfile);
    on_click("ms_1_profile_delete_btn", &ProfileListGroup::DeleteProfile);
    on_click("ms_1_profile_rename_btn", &ProfileListGroup::RenameProfile);
    on_click("ms_1_profile_import_btn", &ProfileListGroup::ImportProfile);
    on_click("ms_1_profile_export_btn", &ProfileListGroup::ExportProfile);
    on_click("ms_1_profile_reset_btn", &ProfileListGroup::ResetProfile);
    on_click("ms_1_btn_reset", &ProfileListGroup::ResetProfile);
    // The row arrives in wparam. The signed cast lets a negative row reach OnRowSelected as
    // negative, where it is turned away.
    notify_map_.On(QStringLiteral("itemselect"), QStringLiteral("ms_1_list_profile"),
                   [this](const ui::Notification& notification) {
                       OnRowSelected(
                           static_cast<int>(static_cast<std::intptr_t>(notification.wparam)));
                   });
}

bool ProfileListGroup::Notify(const ui::Notification& notification)
{
    return notification.sender != nullptr && notify_map_.Dispatch(notification);
}

void ProfileListGroup::ShowList()
{
    if (list_ == nullptr)
        return;
    // Emptied first, so that a repeated call does not double the rows.
    list_->RemoveAllItems();
    for (const std::u16string& name : context_.session().ProfileNames())
        list_->AddItem(QString::fromStdU16String(name), kProfileRowHeight);
    // Silent, so that filling the list neither applies nor saves anything.
    list_->Select(context_.session().current_index(), ui::Notify::kNo);
}

// The list control notifies only of selections made by the user or made with a notification
// on purpose, never of its own at start, so every selection that arrives here is a real one.
void ProfileListGroup::OnRowSelected(int row)
{
    ProfileSession& session = context_.session();
    // The sign is tested before the cast, which would turn -1 into a huge number. With no profiles
    // every row is out of range.
    if (row < 0 || static_cast<std::size_t>(row) >= session.profile_count())
        return;
    // Comes first, because show_profile displays whatever profile is current at that moment.
    session.SelectProfile(row);
    ports_.show_profile();
    context_.RequestApply();
    session.SaveStore();
}

// The new profile must already be the session's last one and still lack its row: with three
// profiles in the session, last is 2, the index the added row gets.
void ProfileListGroup::AppendAndSelect(const QString& name)
{
    const int last = static_cast<int>(context_.session().profile_count()) - 1;
    if (list_ == nullptr) {
        OnRowSelected(last);
        return;
    }
    list_->AddItem(name, kProfileRowHeight);
    list_->Select(last, ui::Notify::kYes);
}

void ProfileListGroup::AddProfile()
{
    const QString name = AskForName(QStringLiteral("profile_name_1_text"));
    if (name.isEmpty())
        return;
    context_.session().EditList([&](ProfileList& profiles, std::int32_t& current) {
        auto profile = std::make_unique<ProfileData>();
        MakeNewProfile(*profile, name.toStdU16String());
        profiles.push_back(std::move(profile));
        // The later selection chooses this same index again; it is made for the display, the apply
        // and the save that follow from it.
        current = static_cast<std::int32_t>(profiles.size()) - 1;
    });
    AppendAndSelect(name);
}

void ProfileListGroup::DeleteProfile()
{
    ProfileSession& session = context_.session();
    // The last profile cannot be deleted, so there is one left to be current.
    if (session.profile_count() <= 1) {
        Ask("one_profile_text");
        return;
    }
    if (Ask("delete_profile_text") != 1)
        return;
    // Taken before the edit, which changes the current index.
    const int removed = session.current_index();
    // Of three profiles, removing row 2 leaves two and makes min(2, 1) = 1 current; removing row 0
    // keeps 0, now the former row 1.
    session.EditList([&](ProfileList& profiles, std::int32_t& current) {
        profiles.erase(profiles.begin() + removed);
        // The row that moved into the removed one's place, or the new last row.
        current = std::min(removed, static_cast<int>(profiles.size()) - 1);
    });
    const int next = session.current_index();
    if (list_ == nullptr) {
        OnRowSelected(next);
        return;
    }
    // The row goes before the selection, because next counts in the shortened list.
    list_->RemoveItem(removed);
    list_->Select(next, ui::Notify::kYes);
}

void ProfileListGroup::RenameProfile()
{
    const QString name = AskForName(QStringLiteral("profile_name_2_text"));
    if (name.isEmpty())
        return;
    ProfileSession& session = context_.session();
    session.EditList([&](ProfileList& profiles, std::int32_t& current) {
        profiles[static_cast<std::size_t>(current)]->profile_name.set(name.toStdU16String());
    });
    if (list_ != nullptr)
        list_->SetItemText(session.current_index(), name);
    // A rename selects no row, so OnRowSelected does not run and the store is saved here.
    session.SaveStore();
}

void ProfileListGroup::ImportProfile()
{
    const std::optional<std::filesystem::path> file =
        ports_.file_dialogs.ChooseFileToOpen(window_->widget(), ProfileFileRequest());
    if (!file)
        return;
    ProfileImport imported;
    QString name;
    context_.session().EditList([&](ProfileList& profiles, std::int32_t& current) {
        // The qualified name picks the free function, which this method's own name would hide. On
        // success the new profile is the last in the list; on failure the current index stays as
        // it was.
        imported = velmorant::ImportProfile(*file, profiles, ports_.macros);
        if (imported.profile == nullptr)
            return;
        // Copied inside the edit, so that afterwards the profile pointer is only tested for null
        // and not read through.
        name = QString::fromStdU16String(imported.profile->profile_name.text());
        current = static_cast<std::int32_t>(profiles.size()) - 1;
    });
    if (imported.profile == nullptr) {
        Ask("import_fail_text", FileName(*file));
        return;
    }
    if (imported.macros_added)
        ports_.save_macros();
    AppendAndSelect(name);
}

void ProfileListGroup::ExportProfile()
{
    // A copy, so the file gets the profile as it was when the command began, whatever happens
    // while the dialog is open.
    const ProfileData profile = context_.session().CurrentProfile();
    FileDialogRequest request = ProfileFileRequest();
    // A name is no path: a slash in it would choose a folder instead.
    request.suggested_name = QString::fromStdU16String(profile.profile_name.text())
                                 .replace(QLatin1Char('/'), QLatin1Char('_')) +
                             QStringLiteral(".pro");
    const std::optional<std::filesystem::path> file =
        ports_.file_dialogs.ChooseFileToSave(window_->widget(), request);
    if (file && !WriteProfileFile(*file, profile))
        Ask("export_fail_text", FileName(*file));
}

void ProfileListGroup::ResetProfile()
{
    if (Ask("restore_text") != 1)
        return;
    ProfileSession& session = context_.session();
    session.Edit(velmorant::ResetProfile);
    ports_.show_profile();
    // Set before the request, so that the apply it leads to already finds it.
    session.SetFullApply();
    context_.RequestApply();
    session.SaveStore();
}

FileDialogRequest ProfileListGroup::ProfileFileRequest() const
{
    return {
        .filter_caption = window_->resources().GetText(u"profile_files_text"),
        .patterns = {QStringLiteral("*.pro"), QStringLiteral("*.PRO")},
        .default_suffix = QStringLiteral("pro"),
    };
}

QString ProfileListGroup::AskForName(const QString& title_key)
{
    CMS_1_ProfileName dialog;
    dialog.title_key = title_key;
    dialog.name_taken = [this](std::u16string_view name) {
        return context_.session().HasProfileNamed(name);
    };
    // Any result but 1 gives an empty name, which the callers take as cancelled.
    return RunModalDialog(dialog, *window_) == 1 ? dialog.result_name : QString();
}

// Serves plain notices, whose result is ignored, and questions, where 1 means go ahead. It needs
// the window, so Init must have run before any command.
int ProfileListGroup::Ask(const char* message_key, const QString& argument)
{
    return ShowMessageBox(*window_, QStringLiteral("warning_title_text"),
                          QString::fromLatin1(message_key), argument);
}

} // namespace velmorant
