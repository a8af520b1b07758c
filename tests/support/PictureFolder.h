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
#include <QString>
#include <gtest/gtest.h>

namespace corvale::test {

inline constexpr const char* kNoPictureFolder = "set CORVALE_SCREENSHOT_DIR to take the pictures";

class PictureFolder {
public:
    bool Named() const { return !m_folder.isEmpty(); }

    // Saves the window as a user sees it, as <folder>/<name>.png.
    void Save(QWidget& window, const QString& name) const
    {
        EXPECT_TRUE(SaveWindowPicture(window, m_folder + "/" + name + ".png")) << name.toStdString();
    }

private:
    QString m_folder = QString::fromLocal8Bit(qgetenv("CORVALE_SCREENSHOT_DIR"));
};

}  // namespace corvale::test
