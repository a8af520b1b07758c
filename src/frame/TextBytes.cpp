/*
 * Moves directive text between raw bytes and Qt widgets without losing bytes that are not valid
 * UTF-8. Bytes are decoded as UTF-8, or as Latin-1 when that fails, and the original bytes are
 * stored beside the shown text on the control or item. Reading back returns the stored bytes while
 * the shown text is unchanged, and the UTF-8 of the current text once it differs.
 */
#include "frame/TextBytes.h"

#include "platform/TextUtil.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTreeWidgetItem>

namespace corvale {

namespace {

// Where the original bytes and the text they were shown as are kept.
constexpr const char* kBytesProperty = "_corvaleBytes";
constexpr const char* kShownProperty = "_corvaleShown";
// Roles above Qt::UserRole are free for application data, so the views' own display and edit roles
// are left untouched.
constexpr int kBytesRole = Qt::UserRole + 100;
constexpr int kShownRole = Qt::UserRole + 101;

QByteArray ToByteArray(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Kept(const QVariant& bytes, const QVariant& shown, const QString& now)
{
    // The stored bytes count only while the control still shows exactly the text they were shown
    // as: the single byte 0xE9, shown as "é", reads back as that byte, but after an edit to "é1"
    // the result is the UTF-8 of "é1".
    if (bytes.isValid() && shown.isValid() && shown.toString() == now)
        return bytes.toByteArray().toStdString();
    return TextToBytes(now);
}

QString CurrentText(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return {};
}

}  // namespace

QString BytesToText(std::string_view bytes)
{
    // Decodes the whole buffer at once; any invalid sequence sets hasError, and the whole text is
    // then read as Latin-1, which maps each byte to one character.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!decoder.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string TextToBytes(const QString& text)
{
    return text.toUtf8().toStdString();
}

int SelectComboText(QComboBox* combo, const QString& text)
{
    // MatchFixedString matches without regard to case; with no match the index is -1, and the
    // combo is left with no current item.
    const int index = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
    return index;
}

void SetControlText(QWidget* control, std::string_view bytes)
{
    if (!control)
        return;
    const QString text = BytesToText(bytes);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->isEditable() ? combo->setEditText(text) : static_cast<void>(SelectComboText(combo, text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else
        return;
    // Keep the bytes only while the control shows exactly their text (a
    // selection-only list may show another case, or nothing).
    const bool shown = CurrentText(control) == text;
    control->setProperty(kBytesProperty, shown ? QVariant(ToByteArray(bytes)) : QVariant());
    control->setProperty(kShownProperty, shown ? QVariant(text) : QVariant());
}

std::string ControlText(const QWidget* control)
{
    if (!control)
        return {};
    return Kept(control->property(kBytesProperty), control->property(kShownProperty), CurrentText(control));
}

void SetItemText(QTreeWidgetItem* item, int column, std::string_view bytes)
{
    const QString text = BytesToText(bytes);
    item->setText(column, text);
    item->setData(column, kBytesRole, ToByteArray(bytes));
    item->setData(column, kShownRole, text);
}

std::string ItemText(const QTreeWidgetItem* item, int column)
{
    return Kept(item->data(column, kBytesRole), item->data(column, kShownRole), item->text(column));
}

void SetItemText(QListWidgetItem* item, std::string_view bytes)
{
    const QString text = BytesToText(bytes);
    item->setText(text);
    item->setData(kBytesRole, ToByteArray(bytes));
    item->setData(kShownRole, text);
}

std::string ItemText(const QListWidgetItem* item)
{
    return Kept(item->data(kBytesRole), item->data(kShownRole), item->text());
}

std::string WordOf(const QWidget* field, const std::string& stored)
{
    const std::string text = TrimWhiteSpace(ControlText(field));
    // When the box still shows the stored value (ignoring surrounding blanks), that value is
    // returned as stored; otherwise the typed text goes through OneWordParameter.
    if (!stored.empty() && text == TrimWhiteSpace(stored))
        return TrimWhiteSpace(stored);
    return OneWordParameter(text);
}

std::string WordsOf(const QWidget* field, const std::string& stored)
{
    return WordsParameter(ControlText(field), stored);
}

}  // namespace corvale
