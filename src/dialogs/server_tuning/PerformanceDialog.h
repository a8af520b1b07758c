#pragma once

#include "frame/SettingsDialog.h"
#include "frame/StepButtons.h"
#include "model/ProcessModuleBlocks.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace corvale {

// "Performance Settings": ExtendedStatus, CacheRoot and eight numbers of the
// server's processes and cache, with a level list whose presets put one
// number into all eight boxes (Low 0, Medium 50, High 100) and which shows,
// after every change of a number, the preset the eight match, or "Custom...".
// The eight boxes take digit keys only; a number pasted is checked as in any
// number box.
// Choosing "On" or "Off" for ExtendedStatus asks for status_module at the
// server level. The six numbers of the server's processes are read and
// written where Apache takes them from: the <IfModule> blocks of the
// multi-processing modules the server may run when they set them
// (ProcessModuleBlocks): the module its file loads, else the one Apache 2
// builds in on the server's system. A number none of those modules takes is
// disabled, as a control the server's version lacks, and never written; one
// whose blocks disagree is shown blank, and a number typed into it goes into
// each of those blocks.
class PerformanceDialog : public SettingsDialog {
public:
    explicit PerformanceDialog(const DialogHost& host, QWidget* parent = nullptr);

protected:
    void LoadUndeclared() override;
    void Activated() override;
    std::unique_ptr<ValueStore> Values() override;

private:
    enum Level { Low = 0, Medium = 1, High = 2, Custom = 3 };

    // One numeric box: its label, text box, spinner and directive.
    struct NumberBox {
        QLabel* label = nullptr;
        QLineEdit* text = nullptr;
        StepButtons* spinner = nullptr;
        const char* key = "";
    };

    // Selects the preset the eight numbers match (or Custom) and reacts to
    // it as to a choice.
    void RecognizeLevel();
    void LevelChosen(int level);
    void ClearValuesToggled(bool ticked);
    void ExtendedStatusChosen();
    bool AllBlank() const;

    // The modules the server may run when its file loads none.
    BuiltInModule ServersBuiltInModule();

    QComboBox* CmbPerformance;
    QCheckBox* ChkClearAll;
    QComboBox* cmbExtendedStatus;
    // The eight in preset order: CacheMaxExpire, CacheSize,
    // MaxRequestsPerChild, ThreadsPerChild, StartServers, MaxClients,
    // MinSpareServers, MaxSpareServers.
    std::array<NumberBox, 8> m_numbers;
    // The boxes no module the server may run takes, as of the last load.
    std::vector<const NumberBox*> m_untaken;
    // Set while the dialog writes the boxes itself: each write is then no
    // new reason to recognise the level.
    bool m_writingBoxes = false;
    // The ExtendedStatus choice a declined module question goes back to.
    int m_acceptedExtendedStatus = -1;
    // A choice was accepted since the load: a declined one then puts back an
    // edit, not the loaded value.
    bool m_extendedStatusChosen = false;
};

}  // namespace corvale
