#include "QtDialogs.h"

#include "Platform.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QString titleOr(const QString& title) { return title.isEmpty() ? Platform::defaultTitle() : title; }

// Runs a box modally and gives the window it covered its activation back:
// without a window manager (a kiosk) nobody else does, and the window's
// focus changes would go unnoticed until it is clicked.
int runOver(QDialog& box, QWidget* window)
{
    QPointer<QWidget> covered = window;
    const int result = box.exec();
    box.hide();
    if (covered && covered->isVisible() && covered->isEnabled()) {
        covered->activateWindow();
        QApplication::setActiveWindow(covered);
    }
    return result;
}

void show(QMessageBox::Icon icon, const QString& text, const QString& title)
{
    QWidget* window = QApplication::activeWindow();
    QMessageBox box(icon, titleOr(title), text, QMessageBox::Ok, window);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    runOver(box, window);
}

} // namespace

void QtDialogs::information(const QString& text, const QString& title)
{
    show(QMessageBox::Information, text, title);
}

void QtDialogs::warning(const QString& text, const QString& title) { show(QMessageBox::Warning, text, title); }

void QtDialogs::error(const QString& text, const QString& title) { show(QMessageBox::Critical, text, title); }

void QtDialogs::message(const QString& text, const QString& title) { show(QMessageBox::NoIcon, text, title); }

bool QtDialogs::question(const QString& text, const QString& title, Answer defaultAnswer)
{
    QWidget* window = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No, window);
    // The mnemonics make S and N answer, with or without Alt.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return runOver(box, window) == QMessageBox::Yes;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QWidget* window = QApplication::activeWindow();
    QInputDialog dialog(window);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (runOver(dialog, window) != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

void QtDialogs::beep() { QApplication::beep(); }
