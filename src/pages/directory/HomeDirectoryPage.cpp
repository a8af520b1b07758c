#include "pages/directory/HomeDirectoryPage.h"

#include "frame/ControlTags.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "pages/directory/NamedControl.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cctype>

namespace corvale {

namespace {

std::string FirstWord(const std::string& value)
{
    const std::string trimmed = Trim(value);
    const std::size_t blank = trimmed.find_first_of(" \t");
    return blank == std::string::npos ? trimmed : trimmed.substr(0, blank);
}

// A scheme: a letter, then letters, digits, "+", "-" or ".", then "://".
bool HasScheme(const std::string& url)
{
    const std::size_t mark = url.find("://");
    if (mark == std::string::npos || mark == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (std::size_t i = 1; i < mark; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

}  // namespace

std::string RedirectTarget(const std::string& url)
{
    const std::string trimmed = Trim(url);
    return HasScheme(trimmed) ? trimmed : "http://" + trimmed;
}

HomeDirectoryPage::HomeDirectoryPage()
{
    setObjectName("ppgHomeDirectory");
    setWindowTitle("Home Directory");

    Label26 = Named(new QLabel("When connecting to this resource, the content should come from :", this), "Label26");
    optDirectory = Named(new QRadioButton("A directory located on this computer", this), "optDirectory");
    OptUrl = Named(new QRadioButton("A redirection to a URL", this), "OptUrl");
    DirectoryFrame = Named(new QGroupBox("Directory on local computer", this), "DirectoryFrame");
    lblDocumentRoot = Named(new QLabel("DocumentRoot  :", DirectoryFrame), "lblDocumentRoot");
    txtDocumentRoot = Named(new QLineEdit(DirectoryFrame), "txtDocumentRoot");
    lblUserDir = Named(new QLabel("UserDir :", DirectoryFrame), "lblUserDir");
    txtUserDir = Named(new QLineEdit(DirectoryFrame), "txtUserDir");
    lblUser = Named(new QLabel("User :", DirectoryFrame), "lblUser");
    txtUser = Named(new QLineEdit(DirectoryFrame), "txtUser");
    lblGroup = Named(new QLabel("Group :", DirectoryFrame), "lblGroup");
    txtGroup = Named(new QLineEdit(DirectoryFrame), "txtGroup");
    RedirectFrame = Named(new QGroupBox("Redirect to URL", this), "RedirectFrame");
    optSupportRE = Named(new QRadioButton("Support Regular Expression", RedirectFrame), "optSupportRE");
    optDoNotSupportRE = Named(new QRadioButton("Do not Support Regular Expression", RedirectFrame), "optDoNotSupportRE");
    lblStatus = Named(new QLabel("Status :", RedirectFrame), "lblStatus");
    cmbStatus = Named(new QComboBox(RedirectFrame), "cmbStatus");
    cmbStatus->setEditable(true);
    cmbStatus->addItems({"permanent", "temp", "seeother", "gone", " "});
    cmbStatus->setCurrentIndex(-1);
    cmbStatus->clearEditText();
    lblRegularExpression = Named(new QLabel("Regular Expression :", RedirectFrame), "lblRegularExpression");
    txtRegularExpression = Named(new QLineEdit(RedirectFrame), "txtRegularExpression");
    lblUrlPath = Named(new QLabel("URL Path :", RedirectFrame), "lblUrlPath");
    txtUrlPath = Named(new QLineEdit(RedirectFrame), "txtUrlPath");
    lblUrl = Named(new QLabel("URL :", RedirectFrame), "lblUrl");
    txtUrl = Named(new QLineEdit(RedirectFrame), "txtUrl");

    auto fields = [](QGroupBox* frame, std::initializer_list<std::pair<QWidget*, QWidget*>> rows, int first) {
        auto* grid = static_cast<QGridLayout*>(frame->layout());
        int row = first;
        for (auto [label, field] : rows) {
            grid->addWidget(label, row, 0);
            grid->addWidget(field, row, 1);
            ++row;
        }
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(row, 1);
    };
    new QGridLayout(DirectoryFrame);
    fields(DirectoryFrame,
           {{lblDocumentRoot, txtDocumentRoot}, {lblUserDir, txtUserDir}, {lblUser, txtUser}, {lblGroup, txtGroup}}, 0);
    auto* redirect = new QGridLayout(RedirectFrame);
    redirect->addWidget(optSupportRE, 0, 0, 1, 2);
    redirect->addWidget(optDoNotSupportRE, 1, 0, 1, 2);
    fields(RedirectFrame,
           {{lblStatus, cmbStatus}, {lblRegularExpression, txtRegularExpression}, {lblUrlPath, txtUrlPath},
            {lblUrl, txtUrl}},
           2);
    // The two frames take the same place; only the chosen home's shows.
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label26, 0, 0);
    layout->addWidget(optDirectory, 1, 0);
    layout->addWidget(OptUrl, 2, 0);
    layout->addWidget(DirectoryFrame, 3, 0);
    layout->addWidget(RedirectFrame, 3, 0);
    layout->setRowStretch(3, 1);
    RedirectFrame->hide();

    QWidget* previous = optDirectory;
    for (QWidget* next : std::initializer_list<QWidget*>{OptUrl, txtDocumentRoot, txtUserDir, txtUser, txtGroup,
                                                        optSupportRE, optDoNotSupportRE, cmbStatus,
                                                        txtRegularExpression, txtUrlPath, txtUrl}) {
        setTabOrder(previous, next);
        previous = next;
    }

    DeclareText(txtDocumentRoot, "DocumentRoot", {.label = lblDocumentRoot, .help = 209});
    DeclareText(txtUserDir, "UserDir", {.label = lblUserDir, .help = 200});
    DeclareText(txtUser, "User", {.label = lblUser, .help = 225, .fromStored = FirstWord});
    DeclareText(txtGroup, "Group", {.label = lblGroup, .help = 226, .fromStored = FirstWord});
    DeclareTagged(optSupportRE, "RedirectMatch", {.help = 111, .tip = TipSource::None});
    DeclareTagged(optDoNotSupportRE, "Redirect", {.tip = TipSource::None});
    DeclareTagged(cmbStatus, "RedirectMatch", {.label = lblStatus, .help = 110});
    DeclareTagged(txtRegularExpression, "RedirectMatch", {.label = lblRegularExpression, .help = 111});
    DeclareTagged(txtUrlPath, "RedirectMatch", {.label = lblUrlPath, .help = 110});
    DeclareTagged(txtUrl, "RedirectMatch", {.label = lblUrl, .help = 110});

    connect(optDirectory, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseDirectory();
    });
    connect(OptUrl, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseUrl();
    });
    connect(optSupportRE, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseRedirectForm(true);
    });
    connect(optDoNotSupportRE, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseRedirectForm(false);
    });
}

void HomeDirectoryPage::ChooseDirectory()
{
    RedirectFrame->hide();
    DirectoryFrame->show();
}

void HomeDirectoryPage::ChooseUrl()
{
    RedirectFrame->show();
    optDoNotSupportRE->setChecked(true);
    ChooseRedirectForm(false);
    DirectoryFrame->hide();
}

void HomeDirectoryPage::ChooseRedirectForm(bool regularExpression)
{
    QLineEdit* kept = regularExpression ? txtRegularExpression : txtUrlPath;
    QLineEdit* left = regularExpression ? txtUrlPath : txtRegularExpression;
    (regularExpression ? lblRegularExpression : lblUrlPath)->setEnabled(true);
    kept->setEnabled(true);
    SetControlText(left, "");
    left->setEnabled(false);
    (regularExpression ? lblUrlPath : lblRegularExpression)->setEnabled(false);
}

HomeDirectoryPage::Home HomeDirectoryPage::ChosenHome() const
{
    if (!OptUrl->isChecked())
        return Home::Directory;
    return optSupportRE->isChecked() ? Home::RedirectMatch : Home::Redirect;
}

void HomeDirectoryPage::LoadUndeclared()
{
    const ConfigFile& model = *Model();
    const Directive* redirect = model.FindSubDirective("Redirect", ScopeNo());
    const Directive* redirectMatch = model.FindSubDirective("RedirectMatch", ScopeNo());
    for (QWidget* box : {static_cast<QWidget*>(cmbStatus), static_cast<QWidget*>(txtRegularExpression),
                         static_cast<QWidget*>(txtUrlPath), static_cast<QWidget*>(txtUrl)})
        SetControlText(box, "");
    m_loadedRedirect = redirect ? redirect->GetParamList() : "";
    m_loadedRedirectMatch = redirectMatch ? redirectMatch->GetParamList() : "";

    optDirectory->setChecked(true);
    ChooseDirectory();
    txtUrlPath->setEnabled(false);
    txtRegularExpression->setEnabled(false);
    m_loadedHome = Home::Directory;
    // A scope with both forms shows its RedirectMatch.
    const Directive* shown = redirectMatch ? redirectMatch : redirect;
    if (shown) {
        OptUrl->setChecked(true);
        ChooseUrl();
        const bool match = shown == redirectMatch;
        (match ? optSupportRE : optDoNotSupportRE)->setChecked(true);
        ChooseRedirectForm(match);
        lblUrl->setEnabled(true);
        SetControlText(cmbStatus, shown->GetParam(1));
        SetControlText(match ? txtRegularExpression : txtUrlPath, shown->GetParam(2));
        SetControlText(txtUrl, shown->GetParam(3));
        m_loadedHome = match ? Home::RedirectMatch : Home::Redirect;
    }
}

std::string HomeDirectoryPage::RedirectValue(Home home) const
{
    const std::string status = Trim(ControlText(cmbStatus));
    const std::string from = Trim(ControlText(home == Home::RedirectMatch ? txtRegularExpression : txtUrlPath));
    const std::string url = Trim(ControlText(txtUrl));
    if (status.empty() || from.empty() || url.empty())
        return {};
    return status + " " + from + " " + RedirectTarget(url);
}

bool HomeDirectoryPage::SaveUndeclared()
{
    ConfigFile& model = *Model();
    const std::int32_t scope = ScopeNo();
    const Home home = ChosenHome();
    m_savedHome = home;
    auto update = [&](const char* name, const std::string& value) {
        return model.UpdateDirective(name, value, scope) >= 0;
    };
    try {
        if (home == Home::Directory) {
            // The user chose the directory: the redirect shown goes, and so
            // does the other form behind it.
            if (m_loadedHome != Home::Directory)
                return update("Redirect", "") && update("RedirectMatch", "");
            return true;
        }
        if (m_loadedHome == Home::Directory) {
            // The user chose a redirection: the directory lines go, save
            // those the catalogue keeps out of reach.
            for (auto [box, name] : {std::pair{txtDocumentRoot, "DocumentRoot"}, std::pair{txtUserDir, "UserDir"},
                                     std::pair{txtUser, "User"}, std::pair{txtGroup, "Group"}})
                if (IsOwnEnabled(box) && !update(name, ""))
                    return false;
        }
        const bool match = home == Home::RedirectMatch;
        const bool edited = home != m_loadedHome || IsEdited(cmbStatus) || IsEdited(txtUrl) ||
                            IsEdited(match ? txtRegularExpression : txtUrlPath);
        const std::string value = RedirectValue(home);
        if (edited && value != (match ? m_loadedRedirectMatch : m_loadedRedirect) &&
            !update(match ? "RedirectMatch" : "Redirect", value))
            return false;
        // The form the user switched away from goes.
        const Home other = match ? Home::Redirect : Home::RedirectMatch;
        if (m_loadedHome == other && !update(match ? "Redirect" : "RedirectMatch", ""))
            return false;
    } catch (const ModelError& error) {
        ShowMessage(error.Description(), "", MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    return true;
}

void HomeDirectoryPage::Applied(ApplyOutcome outcome)
{
    // What was written is the new ground: read it again as a load would.
    if (outcome != ApplyOutcome::Written || !Model())
        return;
    const Directive* redirect = Model()->FindSubDirective("Redirect", ScopeNo());
    const Directive* redirectMatch = Model()->FindSubDirective("RedirectMatch", ScopeNo());
    m_loadedRedirect = redirect ? redirect->GetParamList() : "";
    m_loadedRedirectMatch = redirectMatch ? redirectMatch->GetParamList() : "";
    m_loadedHome = m_savedHome;
}

}  // namespace corvale
