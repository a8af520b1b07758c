/*
 * Stores a control's directive tag and help topic in Qt dynamic properties, reads them back, and
 * walks a page's widgets so version gating can switch each tagged control. WidgetTaggedForm wraps
 * each visited widget in a short-lived WidgetControl that gives the gating a control's tag and an
 * enable switch. VerifyAndGateControls checks the catalogue before any gating, so a failed check
 * leaves every control as it was.
 */
#include "frame/ControlTags.h"

#include "frame/SelectedRowButtons.h"
#include "frame/VersionGating.h"
#include "model/CatalogueChecksum.h"
#include "model/CatalogueReader.h"

#include <QVariant>
#include <QWidget>

namespace corvale {

QString ControlTag(const QWidget* control)
{
    return control ? control->property(kTagProperty).toString() : QString();
}

void SetControlTag(QWidget* control, const QString& tag)
{
    control->setProperty(kTagProperty, tag);
}

std::uint32_t HelpContextId(const QWidget* control)
{
    if (!control)
        return 0;
    bool ok = false;
    const qlonglong id = control->property(kHelpContextProperty).toLongLong(&ok);
    // A missing property or one that does not convert reads as 0; a larger stored value is cut to
    // 32 bits.
    return ok ? static_cast<std::uint32_t>(id) : 0;
}

void SetHelpContextId(QWidget* control, std::uint32_t id)
{
    control->setProperty(kHelpContextProperty, static_cast<qlonglong>(id));
}

std::uint32_t HelpContextIdAt(const QWidget* control)
{
    // The first nonzero id going up the parent chain wins, so an id of 0 means none and defers to
    // the enclosing widget.
    for (const QWidget* at = control; at; at = at->parentWidget())
        if (const std::uint32_t id = HelpContextId(at))
            return id;
    return 0;
}

void DeclareControl(QWidget* control, const QString& tag, std::uint32_t helpContextId)
{
    SetControlTag(control, tag);
    // A zero id is not written, so any id the control already carries stays.
    if (helpContextId)
        SetHelpContextId(control, helpContextId);
}

bool IsGatedOff(const QWidget* control)
{
    return control && control->property(kGatedOffProperty).toBool();
}

bool IsOwnEnabled(const QWidget* control)
{
    // WA_ForceDisabled is set only by the widget's own setEnabled(false), so a control inside a
    // disabled group still counts as enabled here.
    return control && !control->testAttribute(Qt::WA_ForceDisabled);
}

void ForEachControlOf(QWidget* root, const std::function<void(QWidget&)>& visit)
{
    if (!root)
        return;
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A child window is skipped along with everything inside it, since the recursion never
        // enters it.
        if (!widget || widget->isWindow())
            continue;
        visit(*widget);
        ForEachControlOf(widget, visit);
    }
}

namespace {

class WidgetControl final : public TaggedControl {
public:
    explicit WidgetControl(QWidget& widget) : m_widget(widget) {}
    std::string Tag() const override { return ControlTag(&m_widget).toStdString(); }
    void SetEnabled(bool enabled) override
    {
        // The gating can only turn a control off; HasNothingToActOn can still keep an allowed
        // control disabled.
        m_widget.setEnabled(enabled && !HasNothingToActOn(&m_widget));
        // Enable rules run after the gating and must not undo it.
        m_widget.setProperty(kGatedOffProperty, !enabled);
    }

private:
    QWidget& m_widget;
};

}  // namespace

void WidgetTaggedForm::ForEachControl(const std::function<void(TaggedControl&)>& visit)
{
    ForEachControlOf(m_root, [&](QWidget& widget) {
        // The wrapper lives only for this call, so `visit` must not keep the reference it is
        // given.
        WidgetControl control(widget);
        visit(control);
    });
}

bool VerifyAndGateControls(QWidget* root, const std::string& apacheVersion, const std::string& parserFileName)
{
    // On a failed check the function returns before the form is built, so no control changes.
    if (!VerifyCatalogueOrWarn(CataloguePath()))
        return false;
    CatalogueReader parser;
    parser.SetFileName(parserFileName);
    WidgetTaggedForm form(root);
    EnableControlsByVersion(form, parser, apacheVersion);
    return true;
}

}  // namespace corvale
