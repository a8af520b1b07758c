#pragma once

#include "frame/ApplySequence.h"
#include "frame/DeclaredPage.h"
#include "frame/PageBinding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvale {

// The error a page's failed load is reported with, and the number the
// advanced server page reports it with.
inline constexpr std::uint32_t kErrInitializingProperties = 0x80040011;
inline constexpr std::uint32_t kErrInitializingAdvancedProperties = 0x80040012;
inline constexpr const char* kTextInitializingProperties = "Error while initializing properties";

// Where a page departs from the frame.
struct PageFrameOptions {
    // Also opens on a Files item of the result pane (and notifies that item).
    bool acceptsListItem = false;
    // Sets the help path, server name and local flag, tests the catalogue's
    // checksum and gates the tagged controls.
    bool setsSelectionState = true;
    // F1 on key-up opens help at the focused control's HelpContextID.
    bool contextHelp = true;
    // Sends "RefreshTreeView" after a written Apply.
    bool notifies = true;
    // The number a failed load is reported with ("Error while initializing
    // properties").
    std::uint32_t loadError = kErrInitializingProperties;
};

// The frame every directive page stands on. A page builds its controls in
// its constructor and declares each one in one call (DeclareText,
// DeclarePath, DeclareChoice, DeclareRows, DeclareValue,
// DeclareSettingsButton, DeclareTagged, enable rules): the frame loads and
// saves them in declaration order. What no declaration covers the page
// reads in LoadUndeclared and writes in SaveUndeclared (asking IsEdited).
// See docs/page-declarations.md.
//
// Initialize: the help path into the sheet's selection state; the page's own
//   preparation (PrepareControls).
// SelectionChanged: a fresh model of the node's server loaded from the
//   snapshot; the scope found by the node's Tag (ScopeForNode); the server
//   name into the selection state (whether the server is local the shell
//   put there as it selected the node); the catalogue's checksum
//   test (the checksum message when it fails, and then no gating), the
//   version gating of every tagged control, labels and buttons included, and
//   the enable rules; then the declared controls and LoadUndeclared. A node
//   without a scope (another Tag, a section deleted since) leaves the page
//   empty. A load that fails (a snapshot not read back whole, a step that
//   throws) says so: "Error while initializing properties" with the page's
//   number; what was filled before the failure stays filled.
// Editing: the first edit after the load marks the page changed, which
//   enables the sheet's Apply.
// ApplyChanges: the Apply sequence (reload from the snapshot, SaveControls,
//   write the working copy, write the snapshot), then "RefreshTreeView". An
//   empty page writes nothing; a model whose snapshot cannot be read back
//   whole is never written, nor is a save refused or failed midway. Only
//   values the user edited and the file does not hold already are written;
//   their edits are forgotten once the files were written, and an Apply
//   that wrote nothing for a failure or a refusal answers false (the sheet
//   stays open).
// Help (F1 released anywhere on the page): help at the focused control.
// Terminate: tooltips and the model are released.
// Each step of a handler that fails is passed over; nothing escapes.
class DirectivePage : public DeclaredPage {
public:
    explicit DirectivePage(PageFrameOptions options = {}, QWidget* parent = nullptr);
    ~DirectivePage() override;

    void SelectionChanged() override;
    bool ApplyChanges() override;
    void Terminate() override;

    // Writes the page's edited, enabled controls into Model() under
    // ScopeNo(): the declared ones in order, then SaveUndeclared; stops at
    // the first step that fails and answers it (the section's being gone
    // when it is: SavedIntoScope). Only ApplyChanges calls it.
    Result SaveControls();

    // --- What pages use ----------------------------------------------------
    ConfigFile* Model() const { return m_binding.Model(); }
    bool IsBound() const { return m_binding.IsBound(); }
    std::int32_t ScopeNo() const { return m_binding.ScopeNo(); }
    Directive* Scope() const { return m_binding.Scope(); }

    // The checksum test of the last load passed.
    bool CatalogueTrusted() const { return m_catalogueTrusted; }
    const PageFrameOptions& Options() const { return m_options; }

protected:
    // The scope a node's Tag names; the default is PageBinding::ScopeOfTag.
    virtual std::optional<std::int32_t> ScopeForNode(int tag) const;
    // Reads what no declaration covers, after the declared controls; runs
    // only for a bound page, and is no edit.
    virtual void LoadUndeclared() {}
    // Writes what no declaration covers, after the declared controls; ask
    // IsEdited so that nothing the user left alone is rewritten. A step that
    // fails answers a failure, and the Apply writes nothing.
    virtual Result SaveUndeclared() { return Result::Done(); }
    // After every Apply, with how it ended.
    virtual void Applied(ApplyOutcome) {}

    void OpenOnScope(SettingsDialog& dialog, DialogScope at) override;

private:
    PageFrameOptions m_options;
    PageBinding m_binding;
    bool m_catalogueTrusted = false;
};

}  // namespace corvale
