#pragma once

#include "frame/TaggedForm.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace corvale {

class CatalogueReader;

// A control's directive and help topic live in two dynamic properties, so a
// page declares them where it builds the control:
//     txtRoot->setProperty("Tag", "DocumentRoot");
//     txtRoot->setProperty("HelpContextID", 203);
// or DeclareControl(txtRoot, "DocumentRoot", 203). A blank Tag belongs to no
// directive; a missing HelpContextID is 0.
inline constexpr const char* kTagProperty = "Tag";
inline constexpr const char* kHelpContextProperty = "HelpContextID";

QString ControlTag(const QWidget* control);
void SetControlTag(QWidget* control, const QString& tag);
std::uint32_t HelpContextId(const QWidget* control);
void SetHelpContextId(QWidget* control, std::uint32_t id);
// The help F1 opens on a control: its own id, else that of the nearest
// widget around it that has one (a group, a tab, the page or dialog itself,
// then the form that opened the dialog), so a control without a topic of its
// own opens its form's, and an entry dialog's its opener's.
std::uint32_t HelpContextIdAt(const QWidget* control);
void DeclareControl(QWidget* control, const QString& tag, std::uint32_t helpContextId = 0);

// The version gating disabled the control at the last gating.
inline constexpr const char* kGatedOffProperty = "_corvaleGatedOff";
bool IsGatedOff(const QWidget* control);

// The control's own enabled flag, whatever its parents are: what "saved only
// while enabled" looks at.
bool IsOwnEnabled(const QWidget* control);

// Visits the controls of a page or dialog in creation order, depth first,
// leaving out other windows that live inside it (its held dialogs).
void ForEachControlOf(QWidget* root, const std::function<void(QWidget&)>& visit);

// The controls of one page or dialog as the version gating walks them.
class WidgetTaggedForm final : public TaggedForm {
public:
    explicit WidgetTaggedForm(QWidget* root) : m_root(root) {}
    void ForEachControl(const std::function<void(TaggedControl&)>& visit) override;

private:
    QWidget* m_root;
};

// The checksum test and the version gating a page runs when it loads and a
// dialog when it is activated: when the catalogue beside the program passes
// its checksum, every tagged control under `root` is enabled or disabled for
// `apacheVersion` and the answer is true; otherwise the checksum message is
// shown once, no control changes, and the answer is false. A catalogue or
// checksum file that cannot be read fails the test. `parserFileName` is
// recorded on the catalogue reader (it loads the file beside the program).
bool VerifyAndGateControls(QWidget* root, const std::string& apacheVersion, const std::string& parserFileName);

}  // namespace corvale
