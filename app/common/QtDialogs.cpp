#include "QtDialogs.h"

#include "Platform.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString titleOr(const QString& title) { return title.isEmpty() ? Platform::defaultTitle() : title; }

void show(QMessageBox::Icon icon, const QString& text, const QString& title)
{
    QMessageBox box(icon, titleOr(title), text, QMessageBox::Ok, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

} // namespace

void QtDialogs::information(const QString& text, const QString& title)
{
    show(QMessageBox::Information, text, title);
}

void QtDialogs::warning(const QString& text, const QString& title) { show(QMessageBox::Warning, text, title); }

void QtDialogs::error(const QString& text, const QString& title) { show(QMessageBox::Critical, text, title); }

void QtDialogs::message(const QString& text, const QString& title) { show(QMessageBox::NoIcon, text, title); }

bool QtDialogs::question(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

void QtDialogs::beep() { QApplication::beep(); }
