#pragma once

#include "console/ConsoleDialog.h"
#include <QString>

class QLabel;

namespace corvale {

// What the program's version information holds for the about box.
struct ProgramVersionInfo {
    QString productName = "Corvale";
    QString companyName = "Veltrane";
    // The maker's web address, opened by a click on the company name.
    QString comments = "https://veltrane.example/corvale";
    // "major.minor.patch.revision", as the build's project version.
    QString version;
};

// The about box: product title and version, build number, and the company
// name as a link to the maker's web address. OK and Esc close it. Each
// showing takes a fresh box.
class AboutDialog : public ConsoleDialog {
public:
    explicit AboutDialog(const ProgramVersionInfo& info, QWidget* parent = nullptr);

private:
    void ShowVersion();
    void OpenCompanyAddress();

    ProgramVersionInfo m_info;
    QLabel* lblTitle;
    QLabel* lblBuild;
    QLabel* lblCompany;
};

}  // namespace corvale
