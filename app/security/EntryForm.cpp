#include "EntryForm.h"

#include "Guarded.h"
#include "PictureButton.h"
#include "SecurityLook.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace SecurityLook;

EntryForm::EntryForm(QWidget* opener) : Form(opener)
{
    setBackground(this, Background);
}

void EntryForm::addButtons(const QString& saveTip, int right, int top)
{
    const int step = ButtonSize.width() + 8;
    imgBotao[0] = button(this, 0, Pictures::confirm(), saveTip, QPoint(right - 2 * step + 8, top));
    imgBotao[1] = button(this, 1, Pictures::closeScreen(), QStringLiteral("FECHAR TELA"),
                         QPoint(right - step + 8, top));
    connect(imgBotao[0], &PictureButton::clicked, this, &EntryForm::Save);
    connect(imgBotao[1], &PictureButton::clicked, this, &QWidget::close);
}

bool EntryForm::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        Save();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (std::all_of(m_boxes.begin(), m_boxes.end(),
                        [](const QLineEdit* b) { return !b->text().isEmpty(); }))
            Save();
        else
            focusNextChild();
        return true;
    default:
        return Form::handleKey(event);
    }
}

void EntryForm::Save()
{
    std::optional<SecurityReply> reply;
    guarded([&]() {
        try {
            reply = save(m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text());
        } catch (const std::runtime_error&) {
            // No salt could be made for the password.
            reply = SecurityReply::refused(QStringLiteral("Ocorreram erros, confira os dados solicitados"),
                                           QString());
        }
    });
    if (!reply)
        return;
    tell(reply->notice);
    if (reply->done()) {
        close();
        return;
    }
    for (int b : reply->emptied)
        m_boxes[size_t(b)]->clear();
    if (reply->focus)
        refocus(m_boxes[size_t(*reply->focus)]);
}
