#pragma once

class QWidget;

namespace velmorant::ui {

class ResourceManager;

// Gives the controls of a skin their names and descriptions for screen readers in the current
// language. A control names its language keys in the skin properties `accessiblekey` and
// `accessibledesckey` (ui/skin_traits.h); "%1" in the text becomes the number its name ends in
// ("ms_1_slider_dpi_3" says stage 3). Controls without them are named by their own text, as Qt
// does.
void NameForScreenReaders(QWidget& root, const ResourceManager& resources);

} // namespace velmorant::ui
