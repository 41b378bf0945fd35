#pragma once

#include "Form.h"
#include "SecurityReply.h"

#include <array>

class QLineEdit;
class PictureButton;

// What the new-user and change-password screens share: three boxes, F1 or
// button 0 saves, button 1 closes, and Enter saves once all three boxes hold
// something (before that it moves to the next box). A refusal empties the
// boxes its reply names; a save that is done closes the screen.
class EntryForm : public Form
{
    Q_OBJECT
public:
    explicit EntryForm(QWidget* opener);

public slots:
    void Save();

protected:
    // The model's save on the three boxes' texts.
    virtual SecurityReply save(const QString& first, const QString& second, const QString& third) = 0;

    // The two picture buttons, their right edge at right.
    void addButtons(const QString& saveTip, int right, int top);

    bool handleKey(QKeyEvent* event) override;
    bool usesEnter() const override { return true; }

    std::array<QLineEdit*, 3> m_boxes{};
    std::array<PictureButton*, 2> imgBotao{};
};
