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
// Only what the user edited is written. The home is one value: choosing it
// writes the chosen home's lines as shown and removes the other home's; a
// scope that holds both a DocumentRoot and a Redirect keeps both through an
// Apply that left the choice alone. The redirect (its form, status, path and
// URL) is another value, written when edited. It shows as Apache 1.3 and 2.0
// read it: a line without a status shows "temp", the status they take for
// it, and keeps none while that is left alone (a redirect made afresh starts
// from it too); "gone" and any other status outside 300 to 399 takes no URL.
// A status they would read as the path, a redirecting number they do not
// know (past 307), a URL beside a status that takes none, a redirecting
// status without one, or a redirect made without its status or path, is
// refused: the Apply writes nothing.
class HomeDirectoryPage : public DirectivePage {
public:
    HomeDirectoryPage();

private:
    enum class Home { Directory, Redirect, RedirectMatch };
    Home ChosenHome() const;
    void ChooseDirectory();
    void ChooseUrl();
    void ChooseRedirectForm(bool regularExpression);
    void ShowHome(const ValueStore& now);
    // The value the redirect form of `home` would be written with. A
    // redirect `made` (the home chosen as it) is never dropped: one the
    // boxes leave incomplete is refused, as is one on a scope that holds
    // none; else an emptied box removes it.
    std::string RedirectValue(Home home, const ValueStore& now, bool made) const;
    ComposedValues ComposeRedirect(const ValueStore& now, bool made) const;

    QRadioButton* optDirectory;
    QRadioButton* OptUrl;
    QGroupBox* DirectoryFrame;
    QGroupBox* RedirectFrame;
    QRadioButton* optSupportRE;
    QRadioButton* optDoNotSupportRE;
    QComboBox* cmbStatus;
    QLabel* lblRegularExpression;
    QLineEdit* txtRegularExpression;
    QLabel* lblUrlPath;
    QLineEdit* txtUrlPath;
    QLabel* lblUrl;
    QLineEdit* txtUrl;
};

// The target URL of a redirect as written, one argument by the rule of a
// one-argument box (OneWordParameter): "http://" put in front of a target
// Apache 1.3 and 2.0 would not take for a full URL (letters, digits, "+", "-"
// or "." up to a colon); one they take (http:, https:, mailto:, news:, ...)
// is kept as typed, and so is the target the line holds (`held`) while the
// box shows it unchanged. Throws UnwritableValue as OneWordParameter does.
std::string RedirectTarget(const std::string& url, const std::string& held = {});

}  // namespace corvale
