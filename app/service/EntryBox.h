#pragma once

#include <QLineEdit>

// A text box that reports the focus coming and going once it has dealt
// with the change itself, so a handler may move the focus again.
class EntryBox : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void focusEntered(Qt::FocusReason reason);
    void focusLeft(Qt::FocusReason reason);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
