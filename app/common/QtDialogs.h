#pragma once

#include "Dialogs.h"

// Dialogs on QMessageBox and QInputDialog, with Portuguese buttons.
class QtDialogs final : public Dialogs
{
public:
    void information(const QString& text, const QString& title = {}) override;
    void warning(const QString& text, const QString& title = {}) override;
    void error(const QString& text, const QString& title = {}) override;
    void message(const QString& text, const QString& title = {}) override;
    bool question(const QString& text, const QString& title = {},
                  Answer defaultAnswer = Answer::Yes) override;
    QString inputBox(const QString& prompt, const QString& title = {},
                     const QString& defaultText = {}) override;
    void beep() override;
};
