#include "QtDialogs.h"

#include "Platform.h"
#include "TypeAhead.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString titleOr(const QString& title)
{
    return title.isEmpty() ? Platform::defaultTitle() : title;
}

// A box that hands the keyboard to the window below before it is hidden.
template <class Box> class Handing : public Box
{
public:
    using Box::Box;

protected:
    void done(int result) override
    {
        TypeAhead::instance().handOver(this);
        Box::done(result);
    }
};

// S and N (with or without Alt) answer at once: the toolkit's answer comes
// a tenth of a second later, and the keys typed after it would reach the
// box still open.
class AnswerBox final : public Handing<QMessageBox>
{
public:
    AnswerBox(QMessageBox::Icon icon, const QString& title, const QString& text,
              QMessageBox::StandardButtons buttons, QWidget* parent)
        : Handing<QMessageBox>(icon, title, text, buttons, parent)
    {
        // Names typed by users go into the text: a "<B>" in one is shown, not obeyed.
        setTextFormat(Qt::PlainText);
        // A button's answer hides the box without done().
        connect(this, &QMessageBox::buttonClicked, this, [this]() { TypeAhead::instance().handOver(this); });
    }

    void answerAtOnce()
    {
        for (QAbstractButton* b : buttons())
            b->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
                b->click();
                return true;
            }
        return Handing<QMessageBox>::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            QAbstractButton* answer = nullptr;
            if (event->key() == Qt::Key_S)
                answer = button(QMessageBox::Yes);
            else if (event->key() == Qt::Key_N)
                answer = button(QMessageBox::No);
            if (answer) {
                answer->click();
                return;
            }
        }
        Handing<QMessageBox>::keyPressEvent(event);
    }
};

int runOver(QDialog& box)
{
    return TypeAhead::instance().exec(box);
}

void show(QMessageBox::Icon icon, const QString& text, const QString& title)
{
    AnswerBox box(icon, titleOr(title), text, QMessageBox::Ok, TypeAhead::instance().front());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    runOver(box);
}

} // namespace

void QtDialogs::information(const QString& text, const QString& title)
{
    show(QMessageBox::Information, text, title);
}

void QtDialogs::warning(const QString& text, const QString& title)
{
    show(QMessageBox::Warning, text, title);
}

void QtDialogs::error(const QString& text, const QString& title)
{
    show(QMessageBox::Critical, text, title);
}

void QtDialogs::message(const QString& text, const QString& title)
{
    show(QMessageBox::NoIcon, text, title);
}

bool QtDialogs::question(const QString& text, const QString& title, Answer defaultAnswer)
{
    AnswerBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                  TypeAhead::instance().front());
    // The mnemonics make S and N answer, with or without Alt.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.answerAtOnce();
    return runOver(box) == QMessageBox::Yes;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    Handing<QInputDialog> dialog(TypeAhead::instance().front());
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    // The prompt may quote a user's name; the dialog's label is its only QLabel.
    if (auto* label = dialog.findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (runOver(dialog) != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

void QtDialogs::beep()
{
    QApplication::beep();
}
