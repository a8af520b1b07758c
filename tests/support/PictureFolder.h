#pragma once

// Where the picture programs (scripts/screenshots.sh) put the pictures they
// take for people to look at: the folder CORVALE_SCREENSHOT_DIR names.
//
//   PictureFolder pictures;
//   if (!pictures.Named())
//       GTEST_SKIP() << kNoPictureFolder;
//   pictures.Save(dialog, "frmAliases");

#include "support/WindowPicture.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace corvale::test {

inline constexpr const char* kNoPictureFolder = "set CORVALE_SCREENSHOT_DIR to take the pictures";

class PictureFolder {
public:
    bool Named() const { return !m_folder.isEmpty(); }

    // Saves the window as a user sees it, as <folder>/<name>.png. A window
    // shown for an earlier picture that stands over this one (an entry
    // dialog over its page) is closed first: each picture shows only what
    // it is of.
    void Save(QWidget& window, const QString& name)
    {
        for (const QPointer<QWidget>& shown : m_shown)
            if (shown && picture_detail::IsOver(*shown, window))
                Close(*shown);
        EXPECT_TRUE(SaveWindowPicture(window, m_folder + "/" + name + ".png")) << name.toStdString();
        m_shown.push_back(&window);
    }

private:
    static void Close(QWidget& window)
    {
        window.hide();
        EXPECT_TRUE(picture_detail::LookUntil(
            [&] { return !window.windowHandle() || !window.windowHandle()->isExposed(); }, PicturePatience()))
            << picture_detail::NameOf(window).toStdString() << " did not close";
        Pump();
    }

    QString m_folder = QString::fromLocal8Bit(qgetenv("CORVALE_SCREENSHOT_DIR"));
    std::vector<QPointer<QWidget>> m_shown;
};

}  // namespace corvale::test
