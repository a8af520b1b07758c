#pragma once

#include "frame/DirectivePage.h"

#include <utility>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace corvale {

// "Global Properties (Advanced)" (ppgGlobalProperties_1) of a server
// connection node: the server level's ScoreBoardFile, PidFile and LockFile,
// each with a Browse button offered only for a local server, and the buttons
// that open the modules and performance dialogs for the server level.
class GlobalPropertiesAdvancedPage : public DirectivePage {
public:
    GlobalPropertiesAdvancedPage();

protected:
    std::optional<std::int32_t> ScopeForNode(int tag) const override;

private:
    // The row's box and its Browse button.
    std::pair<QLineEdit*, QPushButton*> AddFileRow(QGridLayout* grid, int row, const char* labelName, const char* caption,
                    const char* boxName, const char* directive, std::uint32_t helpContextId,
                    const char* buttonName);
};

}  // namespace corvale
