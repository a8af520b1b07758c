/*
 * Builds the performance dialog: a level combo, Extended Status, Cache Root and eight process and
 * cache numbers, each a text box with a step spinner. The level combo and the number boxes keep
 * each other in step: choosing Low, Medium or High writes 0, 50 or 100 into every box, and an edit
 * to a box makes RecognizeLevel pick the matching level, or Custom with its Clear Values box.
 * m_writingBoxes marks the dialog's own writes so they do not trigger recognition. Values are
 * stored through ProcessTuningValues, which sends process numbers to the module blocks that set
 * them; LoadUndeclared finds the numbers no block takes and Activated disables their controls.
 */
#include "dialogs/server_tuning/PerformanceDialog.h"

#include "common/IniValues.h"
#include "dialogs/modules/ModulesDialogOpening.h"
#include "dialogs/server_tuning/HelpIds.h"
#include "frame/EditWatcher.h"
#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"
#include "model/ProcessModuleBlocks.h"
#include "platform/TextUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvale {

namespace {

// Box texts of the Low, Medium and High presets, indexed by level.
constexpr std::array<const char*, 3> kPresetTexts = {"0", "50", "100"};
// The spinners step from 0 to this.
constexpr int kSpinnerMaximum = 20000;

// One number setting: its directive key, the suffix of its control names, its label and its help
// id.
struct NumberRow {
    const char* key;
    const char* name;  // the object names of its label, box and spinner after "lbl", "txt", "spn"
    const char* caption;
    std::uint32_t help;
};

// In preset order.
constexpr std::array<NumberRow, 8> kNumberRows = {{
    {"CacheMaxExpire", "CacheMaxExpire", "Cache Max Expire (in Sec):", help::kCacheMaxExpire},
    {"CacheSize", "CacheSize", "Cache Size (in KB):", help::kCacheSize},
    {"MaxRequestsPerChild", "MaxRequestsPerChild", "Max Requests Per Child:", help::kMaxRequestsPerChild},
    {"ThreadsPerChild", "ThreadsPerChild", "Threads Per Child:", help::kThreadsPerChild},
    {"StartServers", "StartServers", "Start Servers:", help::kStartServers},
    {"MaxClients", "MaxClients", "Max Clients:", help::kMaxClients},
    {"MinSpareServers", "MinSpareServers", "Min SpareServers:", help::kMinSpareServers},
    {"MaxSpareServers", "MaxSpareServers", "Max SpareServers:", help::kMaxSpareServers},
}};

// The scope's lines, with the process numbers taken from, and written to,
// the blocks of the modules the server may run that set them. A number
// none of them takes is never written: Apache would refuse its line.
class ProcessTuningValues final : public ValueStore {
public:
    // builtIn tells BlocksSetting which built-in module to assume; the dialog passes
    // ServersBuiltInModule's answer.
    ProcessTuningValues(ConfigFile& model, std::int32_t scopeNo, BuiltInModule builtIn)
        : m_model(model), m_scopeNo(scopeNo), m_builtIn(builtIn)
    {
    }

    // A number set differently in several blocks reads as no value; one without blocks is read on
    // the scope, and one with blocks is read from the first of them.
    std::optional<std::string> Read(const std::string& key) const override
    {
        const ProcessModuleBlocks blocks = BlocksOf(key);
        if (blocks.differing)
            return std::nullopt;
        if (blocks.sections.empty())
            return ScopeValues(m_model, m_scopeNo).Read(key);
        return ScopeValues(m_model, blocks.sections.front()).Read(key);
    }

    Result Write(const std::string& key, const std::string& value) override
    {
        const ProcessModuleBlocks blocks = BlocksOf(key);
        // A number no block takes is skipped and reported done, so the rest of the save goes on.
        if (blocks.untaken)
            return Result::Done();
        // Without blocks the number is written on the scope itself; otherwise it is written into
        // each block in turn and the first failure is returned.
        if (blocks.sections.empty())
            return ScopeValues(m_model, m_scopeNo).Write(key, value);
        // A block that fails fails the save: the Apply writes none of them.
        for (std::int32_t section : blocks.sections)
            if (Result written = ScopeValues(m_model, section).Write(key, value); !written.IsDone())
                return written;
        return Result::Done();
    }

    ConfigFile* Model() const override { return &m_model; }
    std::int32_t ScopeNo() const override { return m_scopeNo; }

private:
    ProcessModuleBlocks BlocksOf(const std::string& key) const
    {
        // Only process numbers are looked up in blocks; other keys get a default-constructed
        // ProcessModuleBlocks.
        return IsProcessModuleNumber(key) ? BlocksSetting(m_model, key, m_scopeNo, m_builtIn) : ProcessModuleBlocks{};
    }

    ConfigFile& m_model;
    std::int32_t m_scopeNo;
    BuiltInModule m_builtIn;
};

// Where each box stands on the form: row, and left (0) or right (1).
constexpr std::array<std::pair<int, int>, 8> kNumberPlaces = {{
    {0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
}};

}  // namespace

PerformanceDialog::PerformanceDialog(const DialogHost& host, QWidget* parent) : SettingsDialog(host, parent)
{
    setObjectName("frmPerformance");
    DeclareFormHelp(help::kPerformance);
    setWindowTitle("Performance Settings");
    auto* group = new QGroupBox("Settings", this);
    auto* grid = new QGridLayout(group);

    auto* lblPerformance = Make<QLabel>(group, "lblPerformance", "Performance Tuning:");
    CmbPerformance = Make<QComboBox>(group, "CmbPerformance");
    CmbPerformance->addItems({"Low", "Medium", "High", "Custom..."});
    // No level is shown until LoadUndeclared recognizes one from the loaded numbers.
    CmbPerformance->setCurrentIndex(-1);
    ChkClearAll = Make<QCheckBox>(group, "ChkClearAll", "Clear Values");
    // Clear Values is shown only while the level is Custom.
    ChkClearAll->setVisible(false);
    auto* lblExtendedStatus = Make<QLabel>(group, "lblExtendedStatus", "Extended Status:");
    cmbExtendedStatus = Make<QComboBox>(group, "cmbExtendedStatus");
    // The blank third choice stands for no value; ExtendedStatusChosen skips the module check for
    // it.
    cmbExtendedStatus->addItems({"On", "Off", " "});
    cmbExtendedStatus->setCurrentIndex(-1);
    auto* lblCacheRoot = Make<QLabel>(group, "lblCacheRoot", "Cache Root:");
    auto* txtCacheRoot = Make<QLineEdit>(group, "txtCacheRoot");

    grid->addWidget(lblPerformance, 0, 0);
    grid->addWidget(CmbPerformance, 0, 1, 1, 2);
    grid->addWidget(ChkClearAll, 0, 3, 1, 3);
    grid->addWidget(lblExtendedStatus, 1, 0);
    grid->addWidget(cmbExtendedStatus, 1, 1, 1, 2);
    grid->addWidget(lblCacheRoot, 2, 0);
    grid->addWidget(txtCacheRoot, 2, 1, 1, 5);

    // Each row's widgets are named lbl, txt and spn plus its name, e.g. lblCacheSize, txtCacheSize
    // and spnCacheSize.
    for (std::size_t i = 0; i < kNumberRows.size(); ++i) {
        const NumberRow& row = kNumberRows[i];
        NumberBox& box = m_numbers[i];
        box.key = row.key;
        box.label = Make<QLabel>(group, (std::string("lbl") + row.name).c_str(), row.caption);
        box.text = Make<QLineEdit>(group, (std::string("txt") + row.name).c_str());
        box.text->setMaximumWidth(80);
        box.spinner = Make<StepButtons>(group, (std::string("spn") + row.name).c_str(), box.text, 0, kSpinnerMaximum);
        // Rows 0 to 2 hold the level, Extended Status and Cache Root, so the numbers start at row
        // 3, and each side takes three columns. E.g. i = 5 (MaxClients) is {1, 1}: row 4, label in
        // column 3, box in 4, spinner in 5.
        const auto [line, side] = kNumberPlaces[i];
        grid->addWidget(box.label, 3 + line, side * 3);
        grid->addWidget(box.text, 3 + line, side * 3 + 1);
        grid->addWidget(box.spinner, 3 + line, side * 3 + 2, Qt::AlignLeft);
    }
    // The two spinner columns take the spare width, so labels and boxes keep their size.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    QPushButton *cmdOk, *CmdCancel, *cmdApply;
    layout->addLayout(OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply));

    // Saved in this order: ExtendedStatus, CacheRoot, then the numbers.
    DeclareTagged(CmbPerformance, "ExtendedStatus", {.label = lblPerformance, .help = help::kPerformance, .tip = TipSource::None});
    DeclareChoice(cmbExtendedStatus, "ExtendedStatus", {.label = lblExtendedStatus, .help = help::kPerformance});
    DeclarePath(txtCacheRoot, "CacheRoot", {.label = lblCacheRoot, .help = help::kCacheRoot});
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        const NumberBox& box = m_numbers[i];
        DeclareText(box.text, box.key,
                    {.label = box.label, .help = kNumberRows[i].help, .numbers = NumberRange{}, .digitKeysOnly = true});
        DeclareTagged(box.spinner, box.key, {.tip = TipSource::None});
    }
    BindButtons(cmdOk, CmdCancel, cmdApply);
    // The number boxes row by row, left before right; "Clear Values" last.
    DeclareTabOrder({CmbPerformance, cmbExtendedStatus, txtCacheRoot, m_numbers[0].text, m_numbers[4].text,
                     m_numbers[1].text, m_numbers[5].text, m_numbers[2].text, m_numbers[6].text, m_numbers[3].text,
                     m_numbers[7].text, cmdOk, cmdApply, CmdCancel, ChkClearAll});
    // The level and "Clear Values" only fill the boxes, whose own changes
    // are the edits: a number refused and put back leaves no edit behind.
    EditWatcher::Ignore(CmbPerformance);
    EditWatcher::Ignore(ChkClearAll);

    for (const NumberBox& box : m_numbers)
        connect(box.text, &QLineEdit::textChanged, this, [this] {
            // Writes made by LevelChosen or Clear Values set m_writingBoxes, so they do not run
            // recognition again.
            if (!m_writingBoxes)
                RecognizeLevel();
        });
    connect(CmbPerformance, &QComboBox::activated, this, [this](int index) { LevelChosen(index); });
    connect(ChkClearAll, &QCheckBox::toggled, this, [this](bool ticked) { ClearValuesToggled(ticked); });
    connect(cmbExtendedStatus, &QComboBox::activated, this, [this] { ExtendedStatusChosen(); });
}

bool PerformanceDialog::AllBlank() const
{
    return std::all_of(m_numbers.begin(), m_numbers.end(),
                       [](const NumberBox& box) { return TrimWhiteSpace(ControlText(box.text)).empty(); });
}

void PerformanceDialog::RecognizeLevel()
{
    bool anyBlank = false;
    bool allAt[3] = {true, true, true};
    for (const NumberBox& box : m_numbers) {
        const std::string text = TrimWhiteSpace(ControlText(box.text));
        anyBlank = anyBlank || text.empty();
        // Text pasted that is no number ("-5", "0x") matches no level, so
        // no preset writes over it before its check.
        const bool whole =
            !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        // A text that is not all digits gets -1, which matches no preset; "050" is all digits,
        // reads as 50 and counts toward Medium.
        const double number = whole ? LeadingNumberOf(text) : -1;
        allAt[Low] = allAt[Low] && number == 0;
        allAt[Medium] = allAt[Medium] && number == 50;
        allAt[High] = allAt[High] && number == 100;
    }
    // A level is chosen only when every box holds its value, checked from Low up; any other mix is
    // Custom. A blank box reads -1 and so rules out every level.
    int level = Custom;
    if (!anyBlank && allAt[Low])
        level = Low;
    else if (allAt[Medium])
        level = Medium;
    else if (allAt[High])
        level = High;
    // The level doubles as the combo index; LevelChosen then rewrites the boxes for a preset or
    // shows Clear Values for Custom.
    CmbPerformance->setCurrentIndex(level);
    LevelChosen(level);
}

void PerformanceDialog::LevelChosen(int level)
{
    if (level >= Low && level <= High) {
        // The preset's text also replaces its number written otherwise ("050").
        m_writingBoxes = true;
        for (const NumberBox& box : m_numbers)
            SetControlText(box.text, kPresetTexts[static_cast<std::size_t>(level)]);
        m_writingBoxes = false;
        ChkClearAll->setVisible(false);
        return;
    }
    if (level == Custom) {
        ChkClearAll->setVisible(true);
        // Ticked only when every box is blank; a change to ticked emits toggled and runs
        // ClearValuesToggled.
        ChkClearAll->setChecked(AllBlank());
    }
}

void PerformanceDialog::ClearValuesToggled(bool ticked)
{
    // Unticking leaves the boxes as they are.
    if (!ticked)
        return;
    m_writingBoxes = true;
    for (const NumberBox& box : m_numbers)
        SetControlText(box.text, "");
    m_writingBoxes = false;
    // Blank numbers match no preset, so the level becomes Custom and Clear Values stays shown.
    CmbPerformance->setCurrentIndex(Custom);
    ChkClearAll->setVisible(true);
}

void PerformanceDialog::ExtendedStatusChosen()
{
    // Only a non-blank choice needs status_module, and only when a model is open.
    if (!TrimWhiteSpace(ControlText(cmbExtendedStatus)).empty() && Model() &&
        !EnsureModuleLoaded(Host(), this, *Model(), "status_module")) {
        // Declined: the choice goes back to what it was, so a value the file
        // holds (status may be built into the server) is not deleted; back
        // as loaded, it is no edit.
        cmbExtendedStatus->setCurrentIndex(m_acceptedExtendedStatus);
        if (!m_extendedStatusChosen)
            ForgetEdit(cmbExtendedStatus);
        return;
    }
    // An accepted choice becomes the one a later refusal returns to.
    m_acceptedExtendedStatus = cmbExtendedStatus->currentIndex();
    m_extendedStatusChosen = true;
}

BuiltInModule PerformanceDialog::ServersBuiltInModule()
{
    // A version whose leading number is below 2, such as one starting "1.3", gives Any; otherwise
    // the server's platform picks Windows or Unix.
    const std::string server = State().currentServerName;
    // Apache 1.3 has no multi-processing modules.
    if (LeadingNumberOf(ServerVersion()) < 2)
        return BuiltInModule::Any;
    return IsWindowsServer(server) ? BuiltInModule::Windows : BuiltInModule::Unix;
}

std::unique_ptr<ValueStore> PerformanceDialog::Values()
{
    // Built fresh on each call, with the built-in module of the current server.
    return std::make_unique<ProcessTuningValues>(*Model(), ScopeNo(), ServersBuiltInModule());
}

void PerformanceDialog::Activated()
{
    // As a control the server's version lacks.
    for (const NumberBox* box : m_untaken)
        for (QWidget* part : {static_cast<QWidget*>(box->label), static_cast<QWidget*>(box->text),
                              static_cast<QWidget*>(box->spinner)})
            part->setEnabled(false);
}

void PerformanceDialog::LoadUndeclared()
{
    // Rebuilt on each load; it holds pointers into m_numbers, which Activated uses to disable
    // those controls.
    m_untaken.clear();
    const BuiltInModule builtIn = ServersBuiltInModule();
    for (const NumberBox& box : m_numbers)
        if (IsProcessModuleNumber(box.key) && BlocksSetting(*Model(), box.key, ScopeNo(), builtIn).untaken)
            m_untaken.push_back(&box);
    // The loaded Extended Status becomes the value a refusal returns to, and no choice of it
    // counts as made yet.
    m_acceptedExtendedStatus = cmbExtendedStatus->currentIndex();
    m_extendedStatusChosen = false;
    // The check's result is not used here, so the loaded value stays shown even when the module is
    // not loaded.
    if (!TrimWhiteSpace(ControlText(cmbExtendedStatus)).empty())
        EnsureModuleLoaded(Host(), this, *Model(), "status_module");
    // Sets the level from the loaded numbers.
    RecognizeLevel();
}

}  // namespace corvale
