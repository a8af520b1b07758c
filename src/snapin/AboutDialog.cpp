/*
 * Builds the about box: a picture beside the title, build and company lines, then the description,
 * a disclaimer between separators, and an OK button. The version info is copied in and read once
 * the widgets exist, to fill the title, build and company labels. The company label acts as a
 * link: clicking it opens the address held in the info's comments text.
 */
#include "snapin/AboutDialog.h"

#include "frame/FormBuilding.h"
#include "platform/ProgramFolder.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include <functional>

namespace corvale {

namespace {

// A label that reads as a link: blue, a hand pointer, and a left click
// handed to the box.
class LinkLabel : public QLabel {
public:
    LinkLabel(std::function<void()> clicked, QWidget* parent) : QLabel(parent), m_clicked(std::move(clicked))
    {
        // A style sheet colours and underlines the label itself, with no HTML link.
        setStyleSheet("color: blue; text-decoration: underline;");
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The click counts only on a left button released inside the label, so dragging off the
        // label before release cancels it. The base handler still runs either way.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_clicked;
};

QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The numbers of a version text "major.minor.patch.revision"; an empty
// text where a part is missing or not a number.
QString VersionPart(const QString& version, int index)
{
    const QStringList parts = version.trimmed().split('.');
    if (index >= parts.size())
        return {};
    bool number = false;
    const uint value = parts[index].toUInt(&number);
    return number ? QString::number(value) : QString();
}

}  // namespace

AboutDialog::AboutDialog(const ProgramVersionInfo& info, QWidget* parent)
    : ConsoleDialog(parent),
      m_info(info),
      lblTitle(Make<QLabel>(this, "lblTitle", "Corvale")),
      lblBuild(Make<QLabel>(this, "lblBuild")),
      lblCompany(Make<LinkLabel>(this, "lblCompany", [this] { OpenCompanyAddress(); }))
{
    setObjectName("frmAbout");
    setWindowTitle("About Corvale");
    auto* description = Make<QLabel>(this, "Label3", "Apache Server Administration Tool");
    auto* disclaimer = Make<QLabel>(this, "lblDisclaimer");
    auto* image = Make<QLabel>(this, "Image1");
    auto* ok = Make<QPushButton>(this, "cmdOK", "OK");

    QFont titleFont = lblTitle->font();
    // The title font is half again the label's default size, and bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    disclaimer->setText("Corvale is provided \"as is\", without warranty of any kind, express or implied. In "
                        "no event shall its makers be liable for any claim, damages or other liability "
                        "arising from its use. Keep a backup of every configuration you change.");
    disclaimer->setWordWrap(true);
    QPixmap picture(QString::fromStdString(ProgramPath("icons/corvale-32.png")));
    // When the icon file cannot be loaded, the style's standard computer icon at 32×32 is shown
    // instead.
    if (picture.isNull())
        picture = style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32);
    image->setPixmap(picture);
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    ok->setDefault(true);

    auto* layout = new QGridLayout(this);
    // The picture spans rows 0 to 3 of column 0, beside the four text lines. The separators, the
    // disclaimer and the button row span both columns.
    layout->addWidget(image, 0, 0, 4, 1);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblBuild, 1, 1);
    layout->addWidget(lblCompany, 2, 1);
    layout->addWidget(description, 3, 1);
    layout->addWidget(Separator(this), 4, 0, 1, 2);
    layout->addWidget(disclaimer, 5, 0, 1, 2);
    layout->addWidget(Separator(this), 6, 0, 1, 2);
    layout->addLayout(RightAlignedRow({ok}), 7, 0, 1, 2);
    layout->setColumnMinimumWidth(1, 320);

    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    ShowVersion();
}

void AboutDialog::ShowVersion()
{
    // The company text is set whatever the version holds, even when it is empty.
    lblCompany->setText(m_info.companyName);
    const QString major = VersionPart(m_info.version, 0);
    const QString minor = VersionPart(m_info.version, 1);
    if (!major.isEmpty() && !minor.isEmpty())
        lblTitle->setText(m_info.productName + " " + major + "." + minor);
    const QString revision = VersionPart(m_info.version, 3);
    if (!revision.isEmpty())
        lblBuild->setText("Build: " + revision);
}

void AboutDialog::OpenCompanyAddress()
{
    // The box stays open whether or not the address could be opened.
    const QString address = m_info.comments.trimmed();
    // Empty comments open nothing, and the result of openUrl is not checked.
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

}  // namespace corvale
