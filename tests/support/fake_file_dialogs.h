#pragma once

#include "platform/file_dialogs.h"

#include <filesystem>
#include <optional>

namespace velmorant::testing {

// File dialogs that answer at once with the path the test set (none: cancelled) and keep the
// request they were shown.
class FakeFileDialogs final : public FileDialogs {
public:
    std::optional<std::filesystem::path> ChooseFileToOpen(QWidget*,
                                                          const FileDialogRequest& request) override
    {
        return Answer(request);
    }
    std::optional<std::filesystem::path> ChooseFileToSave(QWidget*,
                                                          const FileDialogRequest& request) override
    {
        return Answer(request);
    }

    std::optional<std::filesystem::path> answer;
    FileDialogRequest last_request;
    int shown = 0;

private:
    std::optional<std::filesystem::path> Answer(const FileDialogRequest& request)
    {
        last_request = request;
        ++shown;
        return answer;
    }
};

} // namespace velmorant::testing
