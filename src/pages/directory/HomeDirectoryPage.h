#pragma once

#include "frame/DirectivePage.h"

#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace corvale {

// "Home Directory" (ppgHomeDirectory): where the content of the Main Server
// or a virtual host comes from, a directory (DocumentRoot, UserDir, User,
// Group) or a redirection to a URL (the scope's first Redirect or
// RedirectMatch line).
//
// Only what the user edited is written. The lines of the home not shown are
// removed only when the user chose the other home (or the other redirect
// form): a scope that holds both a DocumentRoot and a Redirect keeps both
// through an Apply that left the choice alone.
class HomeDirectoryPage : public DirectivePage {
public:
    HomeDirectoryPage();

    QLabel* Label26;
    QRadioButton* optDirectory;
    QRadioButton* OptUrl;
    QGroupBox* DirectoryFrame;
    QLabel* lblDocumentRoot;
    QLineEdit* txtDocumentRoot;
    QLabel* lblUserDir;
    QLineEdit* txtUserDir;
    QLabel* lblUser;
    QLineEdit* txtUser;
    QLabel* lblGroup;
    QLineEdit* txtGroup;
    QGroupBox* RedirectFrame;
    QRadioButton* optSupportRE;
    QRadioButton* optDoNotSupportRE;
    QLabel* lblStatus;
    QComboBox* cmbStatus;
    QLabel* lblRegularExpression;
    QLineEdit* txtRegularExpression;
    QLabel* lblUrlPath;
    QLineEdit* txtUrlPath;
    QLabel* lblUrl;
    QLineEdit* txtUrl;

protected:
    void LoadUndeclared() override;
    bool SaveUndeclared() override;
    void Applied(ApplyOutcome outcome) override;

private:
    enum class Home { Directory, Redirect, RedirectMatch };
    Home ChosenHome() const;
    void ChooseDirectory();
    void ChooseUrl();
    void ChooseRedirectForm(bool regularExpression);
    // The value the redirect form of `home` would be written with.
    std::string RedirectValue(Home home) const;

    Home m_loadedHome = Home::Directory;
    std::string m_loadedRedirect;
    std::string m_loadedRedirectMatch;
    Home m_savedHome = Home::Directory;
};

// The target URL of a redirect as written: "http://" put in front of a URL
// that names no scheme; one that does (http://, https://, ftp://, ...) is
// kept as typed.
std::string RedirectTarget(const std::string& url);

}  // namespace corvale
